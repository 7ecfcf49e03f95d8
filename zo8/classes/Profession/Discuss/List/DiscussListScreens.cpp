/*
 * Makes the list, group and label screens available by identifier: registerScreens() loads the
 * compiled-in images, then hands each screen class to ControllerManager.
 */
#include "DiscussListScreens.h"

#include "DiscussGroupViewController.h"
#include "DiscussLabelViewController.h"
#include "DiscussViewController.h"

#include "Core/Screens/ControllerManager.h"

#include <QtGlobal>

// Kept at file level because Q_INIT_RESOURCE can't be used inside a namespace.
static void initDiscussListImages()
{
    Q_INIT_RESOURCE(DiscussListImages);
}

void DiscussListScreens::registerScreens()
{
    initDiscussListImages();
    ControllerManager::registerScreen<DiscussViewController>(DiscussViewController::kIdentifier);
    ControllerManager::registerScreen<DiscussGroupViewController>(DiscussGroupViewController::kIdentifier);
    ControllerManager::registerScreen<DiscussLabelViewController>(DiscussLabelViewController::kIdentifier);
}
