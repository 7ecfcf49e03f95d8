/*
 * Loads the FriendImages resource and then enters ten friend screens in the ControllerManager,
 * each type under the kIdentifier that it declares itself.
 */
#include "FriendRegistration.h"

#include "FriendAddContainerViewController.h"
#include "FriendDetailInfoViewController.h"
#include "FriendInfoEditViewController.h"
#include "FriendNewsViewController.h"
#include "FriendPhoneContactsViewController.h"
#include "FriendValidateViewController.h"
#include "MyFriendContactsViewController.h"
#include "Label/FriendLabelDetailAndEditViewController.h"
#include "Label/FriendLabelListViewController.h"
#include "Label/FriendSelectLabelsViewController.h"

#include "Core/Screens/ControllerManager.h"

// Outside any namespace: the resource's initialiser is a global function.
static void initFriendImages()
{
    // Pulls in the compiled resource by name; when it sits in a static library the linker may
    // otherwise leave it out, and its image paths would not resolve.
    Q_INIT_RESOURCE(FriendImages);
}

void FriendRegistration::registerScreens()
{
    // Comes before the registrations, so the images are in place before a screen can be made from
    // its identifier.
    initFriendImages();
    ControllerManager::registerScreen<MyFriendContactsViewController>(MyFriendContactsViewController::kIdentifier);
    ControllerManager::registerScreen<FriendValidateViewController>(FriendValidateViewController::kIdentifier);
    // FriendSearchDataSource::openProfile pushes the profile by a string literal and not through
    // this constant, so the identifier registered here has to stay equal to that literal.
    ControllerManager::registerScreen<FriendDetailInfoViewController>(FriendDetailInfoViewController::kIdentifier);
    ControllerManager::registerScreen<FriendInfoEditViewController>(FriendInfoEditViewController::kIdentifier);
    ControllerManager::registerScreen<FriendAddContainerViewController>(FriendAddContainerViewController::kIdentifier);
    ControllerManager::registerScreen<FriendNewsViewController>(FriendNewsViewController::kIdentifier);
    ControllerManager::registerScreen<FriendPhoneContactsViewController>(FriendPhoneContactsViewController::kIdentifier);
    ControllerManager::registerScreen<FriendSelectLabelsViewController>(FriendSelectLabelsViewController::kIdentifier);
    ControllerManager::registerScreen<FriendLabelListViewController>(FriendLabelListViewController::kIdentifier);
    ControllerManager::registerScreen<FriendLabelDetailAndEditViewController>(
        FriendLabelDetailAndEditViewController::kIdentifier);
}
