#pragma once

// Registration step 1: the phone number and the consent to the user
// agreement; asks the server to send a verification code (request 101).

#include "Core/Screens/BaseViewController.h"

class AlertView;
class Button;
class TextField;

class RegViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile)
public:
    // The answer that still leads on to step 2 after its alert.
    static constexpr int kCodeAlreadySent = -251;
    static constexpr int kLeadOnAlertTag = 100;

    explicit RegViewController(QWidget *parent = nullptr);
    ~RegViewController() override;

    QString mobile() const { return m_mobile; }
    void setMobile(const QString &mobile) { m_mobile = mobile; }

    // The address of the user agreement page.
    static QString agreementUrl();
    // Whether a remembered login name is a mobile number to offer here.
    static bool isRememberableMobile(const QString &name);

    TextField *etPhone() const { return m_etPhone; }
    Button *btCheck() const { return m_btCheck; }
    Button *btNext() const { return m_btNext; }
    Button *btnServerSelect() const { return m_btnServerSelect; }
    QWidget *qqLoginbackView() const { return m_qqLoginbackView; }

    void ivCheckClick();
    void btnProlicyClick();
    void bgClick();
    void btNextClick();
    void btnServerSelectAction();
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(const Segue &segue, QObject *sender) override;

private:
    QString m_mobile;
    TextField *m_etPhone = nullptr;
    Button *m_btCheck = nullptr;
    Button *m_btNext = nullptr;
    Button *m_btnServerSelect = nullptr;
    QWidget *m_qqLoginbackView = nullptr;
};
