#pragma once

// Registration step 3: the user's name and a password; registers through
// the user module and logs the new user in. In forLogin mode (an SMS-code
// login for a number without an account) it registers and logs in with
// request 223 instead.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class TextField;

class InputNameViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile)
    Q_PROPERTY(QString forLogin READ forLogin WRITE setForLogin)
public:
    explicit InputNameViewController(QWidget *parent = nullptr);
    ~InputNameViewController() override;

    QString mobile() const { return m_mobile; }
    void setMobile(const QString &mobile) { m_mobile = mobile; }
    QString forLogin() const { return m_forLogin; }
    void setForLogin(const QString &value) { m_forLogin = value; }

    // 2 to 20 characters, each a basic CJK ideograph, a Latin letter, a
    // digit, "_", "." or "-".
    static bool isValidName(const QString &name);

    Label *tvPhone() const { return m_tvPhone; }
    TextField *etName() const { return m_etName; }
    TextField *etPw() const { return m_etPw; }
    Button *btNext() const { return m_btNext; }

    void btNextClick();
    void registerUser();
    void btBgClick();

protected:
    void viewDidLoad() override;

private:
    QString m_mobile;
    QString m_forLogin;
    Label *m_tvPhone = nullptr;
    TextField *m_etName = nullptr;
    TextField *m_etPw = nullptr;
    Button *m_btNext = nullptr;
};
