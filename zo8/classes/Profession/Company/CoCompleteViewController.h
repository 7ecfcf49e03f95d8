#pragma once

// The one result screen after a password was set (type 1), a company was
// joined (2) or created (3), or an application was sent (4). Its button
// carries on into the program: it logs in again with the remembered
// account, or, for a session opened by SMS code, QQ or WeChat, opens the
// main screen at once. A type-4 screen has no way back; it leaves for the
// root of its stack once the company it waits for (the screen's coId)
// becomes the member's current one, as 进入企业 on the approval makes it.

#include "Core/Screens/BaseViewController.h"

#include "Network/QVRNetworkResponseParserProtocol.h"
#include "foundation/NotificationCenter.h"

class Button;
class Label;

class CoCompleteViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 type MEMBER m_type)
    Q_PROPERTY(QString coName MEMBER m_coName)
public:
    static inline const QString kIdentifier = QStringLiteral("CoCompleteViewController");

    explicit CoCompleteViewController(QWidget *parent = nullptr);
    ~CoCompleteViewController() override;

    qint64 type() const { return m_type; }
    Label *tvSuccess() const { return m_tvSuccess; }
    Label *waitAudit() const { return m_waitAudit; }
    Button *btSuccess() const { return m_btSuccess; }

    void btCompleteClick();
    void commonLogin();
    void loginSuccess(const QVRResponsePtr &response, qint64 itype);

protected:
    void viewDidLoad() override;

private:
    void leaveOnceEntered();

    qint64 m_type = 0;
    QString m_coName;
    Label *m_tvSuccess = nullptr;
    Label *m_waitAudit = nullptr;
    Button *m_btSuccess = nullptr;
    NotificationCenter::Token m_companyToken = 0;
};
