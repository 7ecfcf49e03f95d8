#pragma once

// Registration step 2: checks the SMS code (request 102); after a minute's
// countdown the user may ask for the code by voice call instead.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class QTimer;
class TextField;
class VoiceCodeButton;

class VcodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile)
public:
    static constexpr qint64 kCountdownSeconds = 60;

    explicit VcodeViewController(QWidget *parent = nullptr);
    ~VcodeViewController() override;

    QString mobile() const { return m_mobile; }
    void setMobile(const QString &mobile) { m_mobile = mobile; }
    qint64 timeSurplus() const { return m_timeSurplus; }

    Label *tvPhone() const { return m_tvPhone; }
    TextField *etVcode() const { return m_etVcode; }
    Button *btNext() const { return m_btNext; }
    VoiceCodeButton *btnNotReceiveSms() const { return m_btnNotReceiveSms; }
    QTimer *timer() const { return m_timer; }

    // One tick of the countdown (the timer runs it every second).
    void _timeUpdate();
    void btNextClick();
    void btNotReceiveSms();
    void bgClick();

protected:
    void viewDidLoad() override;
    void prepareForSegue(const Segue &segue, QObject *sender) override;

private:
    QString m_mobile;
    qint64 m_timeSurplus = kCountdownSeconds;
    Label *m_tvPhone = nullptr;
    TextField *m_etVcode = nullptr;
    Button *m_btNext = nullptr;
    VoiceCodeButton *m_btnNotReceiveSms = nullptr;
    QTimer *m_timer = nullptr;
};
