/*
 * Ties six screen classes to string identifiers in ControllerManager, so that code holding just an
 * identifier can have the screen made. The strings are plain literals, so a changed one must be
 * changed wherever it is asked for.
 */
#include "DiscussNoticeScreens.h"

#include "ChatReadDetailsViewController.h"
#include "ChatReadStatisticsMainViewController.h"
#include "ChatReadViewController.h"
#include "DiscussFilesViewController.h"
#include "DiscussReadListViewController.h"

#include "Core/Screens/ControllerManager.h"

void DiscussNoticeScreens::registerScreens()
{
    ControllerManager::registerScreen<DiscussFilesViewController>(QStringLiteral("DiscussFilesViewController"));
    ControllerManager::registerScreen<DiscussReadListViewController>(QStringLiteral("DiscussReadListViewController"));
    ControllerManager::registerScreen<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"));
    ControllerManager::registerScreen<ChatReadViewController>(QStringLiteral("ChatReadViewController"));
    // One letter apart from the entry above, yet a separate class with its own identifier.
    ControllerManager::registerScreen<CharReadViewController>(QStringLiteral("CharReadViewController"));
    ControllerManager::registerScreen<ChatUnReadViewController>(QStringLiteral("ChatUnReadViewController"));
}
