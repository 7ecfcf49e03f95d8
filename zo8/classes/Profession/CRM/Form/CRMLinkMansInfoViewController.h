#pragma once

// Adds a contact person to a stored client (1507) or changes one (1504),
// through the outbox as kind 20; the client form reloads its contact persons
// when such an entry changes. Typed text lives in a draft, never in
// `linkData`. Saving again after a failure resends the same outbox entry.

#include "Core/Screens/BaseTableViewController.h"

#include <QVariant>
#include <memory>

class CRMCreateTableViewCell;
class CRMLinkData;
class LocalPhoneContactData;

class CRMLinkMansInfoViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant linkData READ linkDataValue WRITE setLinkDataValue)
    Q_PROPERTY(QString customerId MEMBER m_customerId)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMLinkMansInfoViewController");
    static constexpr qint64 kOutboxKind = 20;

    explicit CRMLinkMansInfoViewController(QWidget *parent = nullptr);
    ~CRMLinkMansInfoViewController() override;

    bool isEdit() const { return m_linkData != nullptr; }
    const std::shared_ptr<CRMLinkData> &draft() const { return m_draft; }
    void rightBtnAccomplishAction();
    void phoneLeadAction();
    // A phone-book entry: only the fields it has replace the typed ones.
    void takeEntry(const LocalPhoneContactData &entry);
    qint64 pendingTransportId() const { return m_transportId; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 44; }

protected:
    void viewDidLoad() override;

private:
    QVariant linkDataValue() const;
    void setLinkDataValue(const QVariant &value);

    std::shared_ptr<CRMLinkData> m_linkData;
    std::shared_ptr<CRMLinkData> m_draft;
    QString m_customerId;
    qint64 m_transportId = 0;
    bool m_sending = false;
};
