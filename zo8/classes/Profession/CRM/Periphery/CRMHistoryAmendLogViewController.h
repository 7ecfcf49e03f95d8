#pragma once

// "历史修改日志" of one client (1516) on the edit-log base. Input by key:
// "customerId".

#include "CRMPurviewHistoryViewController.h"

class CRMHistoryAmendLogViewController : public CRMPurviewHistoryViewController {
    Q_OBJECT
    Q_PROPERTY(QString customerId MEMBER m_customerId)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMHistoryAmendLogViewController");
    static constexpr qint64 kLoadCode = 1516;

    explicit CRMHistoryAmendLogViewController(QWidget *parent = nullptr);
    ~CRMHistoryAmendLogViewController() override;

protected:
    std::shared_ptr<ServiceParam> pageParam() const override;

private:
    QString m_customerId;
};
