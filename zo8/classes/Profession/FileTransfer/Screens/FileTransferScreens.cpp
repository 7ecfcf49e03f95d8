/*
 * Binds each file screen class to the string identifier the screen factory creates it by, and
 * installs the local file selection tool, which has to happen before a screen is requested by
 * name.
 */
#include "FileTransferScreens.h"

#include "DownLoadViewController.h"
#include "FilePreviewViewController.h"
#include "FileSystemFileManagerViewController.h"
#include "FileUpLoadViewController.h"
#include "LocolFileSelectTool.h"
#include "LocolFileSelectViewController.h"

#include "Core/Screens/ControllerManager.h"

void FileTransferScreens::registerScreens()
{
    // The identifiers have to match the strings used at the place of creation exactly: the file
    // manager asks for its two pages by name and goes without a page it does not get.
    ControllerManager::registerScreen<DownLoadViewController>(QStringLiteral("DownLoadViewController"));
    ControllerManager::registerScreen<FilePreviewViewController>(QStringLiteral("FilePreviewViewController"));
    ControllerManager::registerScreen<FileUpLoadViewController>(QStringLiteral("FileUpLoadViewController"));
    ControllerManager::registerScreen<FileSystemFileManagerViewController>(
        QStringLiteral("FileSystemFileManagerViewController"));
    ControllerManager::registerScreen<LocolFileSelectViewController>(QStringLiteral("LocolFileSelectViewController"));
    LocolFileSelectTool::install();
}
