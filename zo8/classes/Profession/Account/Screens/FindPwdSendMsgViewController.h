#pragma once

// Password recovery by SMS, step 1: the mobile number; asks for the code
// (107). With isMobileLogin set it is the first step of the SMS-code login
// instead and asks for a login code (221).

#include "Core/Screens/BaseViewController.h"

class Button;
class TextField;

class FindPwdSendMsgViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString isMobileLogin READ isMobileLogin WRITE setIsMobileLogin)
public:
    explicit FindPwdSendMsgViewController(QWidget *parent = nullptr);
    ~FindPwdSendMsgViewController() override;

    QString isMobileLogin() const { return m_isMobileLogin; }
    void setIsMobileLogin(const QString &value) { m_isMobileLogin = value; }
    bool loginMode() const { return !m_isMobileLogin.isNull(); }

    TextField *phone() const { return m_phone; }
    Button *btnNext() const { return m_btnNext; }

    void btnNextAction();

protected:
    void viewDidLoad() override;

private:
    QString m_isMobileLogin;
    TextField *m_phone = nullptr;
    Button *m_btnNext = nullptr;
};
