#pragma once

// The "登录遇到问题" help page: how to reach customer service. The support
// telephone number is a link that offers to call or to send a message.

#include "Core/Screens/BaseViewController.h"

#include "UIKit/RichText/QVRCoreLabelDelegate.h"

class QVRCoreLabel;

class LoginIssueViewController : public BaseViewController, public QVRCoreLabelDelegate {
    Q_OBJECT
public:
    // The operator's support contacts.
    static inline const QString kSupportPhone = QStringLiteral("0571-88886666");
    static inline const QString kSupportQQ = QStringLiteral("885566");
    static inline const QString kOfficialAccount = QStringLiteral("佩莫");

    explicit LoginIssueViewController(QWidget *parent = nullptr);
    ~LoginIssueViewController() override;

    static QString helpText();
    QVRCoreLabel *textLabel() const { return m_textLabel; }

    // QVRCoreLabelDelegate: a telephone number offers a call or a message.
    void phoneClick(QVRCoreLabel *label, const QString &text) override;
    void mobieClick(QVRCoreLabel *label, const QString &text) override;

protected:
    void viewDidLoad() override;

private:
    QVRCoreLabel *m_textLabel = nullptr;
};
