/*
 * Tells the screen factory which class to build for an identifier, and the segue registry which
 * screen a named transition pushes from a given source screen. The two are tied together only by
 * the identifier strings, as are the navigation controllers and their first screens. Registration
 * runs from NewAccount to RegViewController, by Vcode to VcodeViewController and by VerifySuccess
 * to InputNameViewController; RegSuccessViewController then branches to the company screens.
 */
#include "AccountScreens.h"

#include "ChangePasswordViewController.h"
#include "FindPwdByEmailChangeViewController.h"
#include "FindPwdByMsgChangeViewController.h"
#include "FindPwdMsgVodeViewController.h"
#include "FindPwdSendEmailViewController.h"
#include "FindPwdSendMsgViewController.h"
#include "FindPwdVcodeViewController.h"
#include "FirstChangePasswordViewController.h"
#include "InputNameViewController.h"
#include "IntroduceViewController.h"
#include "LoginIssueViewController.h"
#include "LoginRegNavViewController.h"
#include "LoginViewController.h"
#include "RegLoginViewController.h"
#include "RegSuccessViewController.h"
#include "RegViewController.h"
#include "VcodeViewController.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"

// The compiler checks the class names but not the strings. Renaming an identifier means changing
// it in the screen registration, in the navigation registration that starts with it and in each
// segue that names it.
void AccountScreens::registerScreens()
{
    ControllerManager::registerScreen<LoginViewController>(QStringLiteral("LoginViewController"));
    // The second string is the first screen on the stack. LogoutFailedHandle asks for the
    // navigation identifier after a forced logout, so the spelling must stay the same there.
    ControllerManager::registerNavigationScreen<LoginRegNavViewController>(QStringLiteral("LoginRegNavViewController"),
                                                                           QStringLiteral("LoginViewController"));
    ControllerManager::registerScreen<IntroduceViewController>(QStringLiteral("IntroduceViewController"));
    ControllerManager::registerScreen<RegLoginViewController>(QStringLiteral("RegLoginViewController"));
    ControllerManager::registerScreen<LoginIssueViewController>(QStringLiteral("LoginIssueViewController"));
    ControllerManager::registerScreen<RegViewController>(QStringLiteral("RegViewController"));
    ControllerManager::registerScreen<VcodeViewController>(QStringLiteral("VcodeViewController"));
    ControllerManager::registerScreen<InputNameViewController>(QStringLiteral("InputNameViewController"));
    ControllerManager::registerScreen<RegSuccessViewController>(QStringLiteral("RegSuccessViewController"));
    ControllerManager::registerScreen<FindPwdSendMsgViewController>(QStringLiteral("FindPwdSendMsgViewController"));
    ControllerManager::registerScreen<FindPwdMsgVodeViewController>(QStringLiteral("FindPwdMsgVodeViewController"));
    ControllerManager::registerScreen<FindPwdByMsgChangeViewController>(QStringLiteral("FindPwdByMsgChangeViewController"));
    ControllerManager::registerScreen<FindPwdSendEmailViewController>(QStringLiteral("FindPwdSendEmailViewController"));
    ControllerManager::registerScreen<FindPwdVcodeViewController>(QStringLiteral("FindPwdVcodeViewController"));
    ControllerManager::registerScreen<FindPwdByEmailChangeViewController>(QStringLiteral("FindPwdByEmailChangeViewController"));
    // Both recovery flows use the plain BaseNavViewController class; the identifier and the first
    // screen are what tell the mobile flow from the email flow.
    ControllerManager::registerNavigationScreen<BaseNavViewController>(QStringLiteral("FindPwdByMobileNavController"),
                                                                       QStringLiteral("FindPwdSendMsgViewController"));
    ControllerManager::registerNavigationScreen<BaseNavViewController>(QStringLiteral("FindPwdByEmailNavController"),
                                                                       QStringLiteral("FindPwdSendEmailViewController"));
    // The constructor of ChangePasswordViewController sets this same string as its screen
    // identifier, so the two must change together.
    ControllerManager::registerScreen<ChangePasswordViewController>(QStringLiteral("ChangePasswordViewController"));
    ControllerManager::registerScreen<FirstChangePasswordViewController>(QStringLiteral("FirstChangePasswordViewController"));

    ScreenRegistry &registry = ScreenRegistry::shared();
    // NewAccount is registered once for each source screen, because registration can start from
    // LoginViewController or RegLoginViewController. Both lead to RegViewController.
    registry.registerSegue(QStringLiteral("NewAccount"), QStringLiteral("RegViewController"), Segue::Kind::Push,
                           QStringLiteral("LoginViewController"));
    registry.registerSegue(QStringLiteral("NewAccount"), QStringLiteral("RegViewController"), Segue::Kind::Push,
                           QStringLiteral("RegLoginViewController"));
    registry.registerSegue(QStringLiteral("Vcode"), QStringLiteral("VcodeViewController"), Segue::Kind::Push,
                           QStringLiteral("RegViewController"));
    registry.registerSegue(QStringLiteral("VerifySuccess"), QStringLiteral("InputNameViewController"), Segue::Kind::Push,
                           QStringLiteral("VcodeViewController"));
    // From here on only the transitions are registered by this method. The identifiers of the
    // three company screens need a screen registration of their own before a push can build them.
    registry.registerSegue(QStringLiteral("InviteSuccess"), QStringLiteral("CoCompleteViewController"), Segue::Kind::Push,
                           QStringLiteral("RegSuccessViewController"));
    registry.registerSegue(QStringLiteral("JoinCo"), QStringLiteral("JoinCoViewController"), Segue::Kind::Push,
                           QStringLiteral("RegSuccessViewController"));
    registry.registerSegue(QStringLiteral("NewCo"), QStringLiteral("NewCoViewController"), Segue::Kind::Push,
                           QStringLiteral("RegSuccessViewController"));
}
