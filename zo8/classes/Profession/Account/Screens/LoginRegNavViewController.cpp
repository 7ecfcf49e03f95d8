/*
 * Hands the navigation base its root at construction, making an unparented LoginViewController
 * there when the caller passes null.
 */
#include "LoginRegNavViewController.h"

#include "LoginViewController.h"

LoginRegNavViewController::LoginRegNavViewController(ViewController *rootViewController, QWidget *parent)
    : BaseNavViewController(rootViewController ? rootViewController : new LoginViewController(), parent)
{
}

LoginRegNavViewController::~LoginRegNavViewController() = default;
