#pragma once

// Binding, changing and unbinding the member's phone number, each proved by
// an SMS (or voice) code. Status screens: "BindMobileHaveNoViewController"
// (no number) and "BindMobieHaveAlreadyViewController" (change, unbind);
// then the number entry (314) and the code entry, which confirms a bind or
// change (315) or an unbind (317) and returns to the status screen.
// Numbers and codes go to the server as typed; it decides.

#include "Core/Screens/BaseViewController.h"

#include <memory>

class Button;
class Label;
class SecondTicker;
class TextField;
class VoiceCodeButton;

class BindMobileHaveNoViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit BindMobileHaveNoViewController(QWidget *parent = nullptr);
    Button *btnNext() const { return m_btnNext; }
    void btnNextAction();
    // Back to the profile once a number is bound.
    void update() override;

protected:
    void viewDidLoad() override;

private:
    Button *m_btnNext = nullptr;
};

class BindMobieHaveAlreadyViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString phoneNumber MEMBER phoneNumber)
public:
    explicit BindMobieHaveAlreadyViewController(QWidget *parent = nullptr);
    QString phoneNumber;
    Label *mobie() const { return m_mobie; }
    void btnNextAction();
    void btnUnbindAction();
    // Shows the record's number; back to the profile once none is bound.
    void update() override;

protected:
    void viewDidLoad() override;

private:
    Label *m_mobie = nullptr;
};

class BindMobieInputPhoneViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString phoneNumber MEMBER phoneNumber)
public:
    explicit BindMobieInputPhoneViewController(QWidget *parent = nullptr);
    QString phoneNumber;  // the bound number when changing; not shown, not sent
    TextField *phoneField() const { return m_phoneField; }
    void btnNextActon();

protected:
    void viewDidLoad() override;

private:
    TextField *m_phoneField = nullptr;
};

class BindMobieVcodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString phoneNumber MEMBER phoneNumber)
    Q_PROPERTY(qint64 type MEMBER type)
public:
    static constexpr qint64 kCountdownSeconds = 60;
    static inline const QString kBoundToast = QStringLiteral("手机号绑定成功!");
    static inline const QString kUnboundToast = QStringLiteral("手机号解绑成功!");

    explicit BindMobieVcodeViewController(QWidget *parent = nullptr);
    ~BindMobieVcodeViewController() override;

    QString phoneNumber;
    qint64 type = 0;  // 1 confirms an unbind; anything else a bind or change

    qint64 timeSurplus() const { return m_timeSurplus; }
    Label *mobie() const { return m_mobie; }
    TextField *vcodeField() const { return m_vcodeField; }
    VoiceCodeButton *btnNotReceiveSms() const { return m_btnNotReceiveSms; }
    bool isCounting() const;

    void _timeUpdate();
    void btnNextAction();
    void btnNotReceiveAction();
    // Leaving the stack stops the countdown.
    void clear() override;

protected:
    void viewDidLoad() override;

private:
    qint64 m_timeSurplus = kCountdownSeconds;
    Label *m_mobie = nullptr;
    TextField *m_vcodeField = nullptr;
    VoiceCodeButton *m_btnNotReceiveSms = nullptr;
    std::unique_ptr<SecondTicker> m_ticker;
};
