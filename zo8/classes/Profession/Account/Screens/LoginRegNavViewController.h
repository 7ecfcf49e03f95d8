#pragma once

// The navigation stack that holds the login and registration flow; it
// becomes the window's root whenever the user must log in. It may carry a
// callback that takes over after a successful login made with the flow as
// the login's controller (the user module asks for it).

#include "Core/Hub/LoginFlowProtocol.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Profession/Account/LoginSuccessCallbackOwner.h"

class LoginRegNavViewController : public BaseNavViewController,
                                  public LoginSuccessCallbackOwner,
                                  public LoginFlowProtocol {
    Q_OBJECT
    Q_PROPERTY(bool bBack READ bBack WRITE setBBack)
public:
    // The root is the login screen when none is given.
    explicit LoginRegNavViewController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
    ~LoginRegNavViewController() override;

    // Set: the login screen presents the main screen when it comes into view
    // and the after-registration screen may go back.
    bool bBack() const { return m_bBack; }
    void setBBack(bool value) override { m_bBack = value; }

    LoginSuccessCallback loginSuccessCallback() const override { return m_loginSuccessCallback; }
    void setLoginSuccessCallback(LoginSuccessCallback callback) override { m_loginSuccessCallback = std::move(callback); }

private:
    bool m_bBack = false;
    LoginSuccessCallback m_loginSuccessCallback;
};
