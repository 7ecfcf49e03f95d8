#pragma once

// The sign-in screen of the login flow: account and password, a "more"
// sheet (SMS code, WeChat when installed, QQ, server configuration, help),
// registration and password recovery. It sends no request itself: every
// login goes through the user module, which shows the messages and decides
// what comes next.

#include "ui/ViewController.h"

class Button;
class QFrame;
class TextField;

class LoginViewController : public ViewController {
    Q_OBJECT
public:
    explicit LoginViewController(QWidget *parent = nullptr);
    ~LoginViewController() override;

    TextField *etName() const { return m_etName; }
    TextField *etPassword() const { return m_etPassword; }
    Button *btLogin() const { return m_btLogin; }
    Button *btQQLogin() const { return m_btQQLogin; }
    Button *btnMore() const { return m_btnMore; }
    Button *registerBtn() const { return m_registerBtn; }
    Button *btForgetPw() const { return m_btForgetPw; }
    QWidget *qqLoginbackView() const { return m_qqLoginbackView; }

    // The "more" sheet's items for the installed social apps, in order.
    static QStringList moreItems(bool weixinInstalled);

    // Actions.
    void btLoginClick();
    void moreBtnClick();
    void btForgetPwClick();
    void btRegisterClick();
    void bgClick();
    // The login screen cannot be left backwards.
    void backAction() override;

    // Operations the "more" sheet calls by name.
    void mobileLogin();
    void weixinLogin();
    void btQQLoginClick();
    void btnServerSelectAction();
    void loginIssueAction();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(const Segue &segue, QObject *sender) override;

private:
    void buildLayout();
    bool flowWantsBack() const;

    TextField *m_etName = nullptr;
    TextField *m_etPassword = nullptr;
    Button *m_btLogin = nullptr;
    Button *m_btQQLogin = nullptr;
    Button *m_btnMore = nullptr;
    Button *m_registerBtn = nullptr;
    Button *m_btForgetPw = nullptr;
    QWidget *m_qqLoginbackView = nullptr;
    QFrame *m_lineLabel = nullptr;
    QFrame *m_lineLabel1 = nullptr;
};
