#pragma once

// Password recovery by SMS, step 2: checks the code (102) and goes on to
// the new password. In login mode (forLogin set) the code logs in through
// the user module; a number without an account goes on to the name entry
// of the registration. After a minute's countdown the code may be asked for
// by voice call.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class QTimer;
class TextField;
class VoiceCodeButton;

class FindPwdMsgVodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone WRITE setPhone)
    Q_PROPERTY(QString forLogin READ forLogin WRITE setForLogin)
public:
    static constexpr qint64 kCountdownSeconds = 60;

    explicit FindPwdMsgVodeViewController(QWidget *parent = nullptr);
    ~FindPwdMsgVodeViewController() override;

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone) { m_phone = phone; }
    QString forLogin() const { return m_forLogin; }
    void setForLogin(const QString &value) { m_forLogin = value; }
    bool loginMode() const { return !m_forLogin.isNull(); }
    qint64 timeSurplus() const { return m_timeSurplus; }

    TextField *vcode() const { return m_vcode; }
    Button *btnNext() const { return m_btnNext; }
    Label *labelPhone() const { return m_labelPhone; }
    VoiceCodeButton *btnNotReceiveSms() const { return m_btnNotReceiveSms; }
    QTimer *timer() const { return m_timer; }

    void _timeUpdate();
    void btnNextAction();
    void btNotReceiveSms();

protected:
    void viewDidLoad() override;

private:
    QString m_phone;
    QString m_forLogin;
    qint64 m_timeSurplus = kCountdownSeconds;
    TextField *m_vcode = nullptr;
    Button *m_btnNext = nullptr;
    Label *m_labelPhone = nullptr;
    VoiceCodeButton *m_btnNotReceiveSms = nullptr;
    QTimer *m_timer = nullptr;
};
