/*
 * Ties identifier strings to screen classes, so that other code can create a screen through
 * ControllerManager by name, without including its header.
 */
#include "DiscussScreens.h"

#include "DiscussApplyListAdapter.h"

#include "DiscussApplyListViewController.h"
#include "DiscussCodeViewController.h"
#include "DiscussEditViewController.h"
#include "DiscussMembersViewController.h"
#include "DiscussSearchCells.h"
#include "DiscussSearchViewController.h"
#include "DiscussTextEditors.h"

#include "Core/Screens/ControllerManager.h"

// Has to run before one of these identifiers is asked for. The compiler does not check the strings
// against their users, so a changed identifier must be changed here and wherever it is requested.
void DiscussScreens::registerScreens()
{
    DiscussApplyListAdapter::install();
    ControllerManager::registerScreen<DiscussEditViewController>(QStringLiteral("DiscussEditViewController"));
    ControllerManager::registerScreen<DiscussTitleEditViewController>(QStringLiteral("DiscussTitleEditViewController"));
    ControllerManager::registerScreen<DiscussRemarkEditViewController>(QStringLiteral("DiscussRemarkEditViewController"));
    ControllerManager::registerScreen<DiscussMembersViewController>(QStringLiteral("DiscussMembersViewController"));
    ControllerManager::registerScreen<DiscussCodeViewController>(QStringLiteral("DiscussCodeViewController"));
    ControllerManager::registerScreen<DiscussSearchViewController>(QStringLiteral("DiscussSearchViewController"));
    // This class is implemented in DiscussSearchCells.cpp, beside the search result cell.
    ControllerManager::registerScreen<DiscussInputVerificationViewController>(
        QStringLiteral("DiscussInputVerificationViewController"));
    ControllerManager::registerScreen<DiscussApplyListViewController>(QStringLiteral("DiscussApplyListViewController"));
}
