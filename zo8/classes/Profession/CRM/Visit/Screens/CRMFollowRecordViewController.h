#pragma once

// One client's follow timeline: the client's name and contact persons, the
// member's drafts for this client, and the client's visit and communication
// records, newest first. "+" offers a visit or a communication record for
// the client once the client is known to exist. The client saved by anyone
// (its contact persons too) is read again for the header, and so is the
// client on a pull and when the screen shows again.

#include "CRMRecordFeedViewController.h"

#include <memory>
#include <optional>

class PelmoRecordChangeFollower;
class QVRShortcutsPupopViewController;

class CRMFollowRecordViewController : public CRMRecordFeedViewController {
    Q_OBJECT
    Q_PROPERTY(QString customerId READ customerId WRITE setCustomerIdOnly)
    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMFollowRecordViewController");
    static constexpr qint64 kClientRequest = 1517;
    static constexpr qint64 kClientOutbox = 22;
    // A contact person saved on the client's detail.
    static constexpr qint64 kLinkManOutbox = 20;
    static inline const char *kClientScreen = "CRMClientNewOrEditTabelViewController";

    explicit CRMFollowRecordViewController(QWidget *parent = nullptr);
    ~CRMFollowRecordViewController() override;

    void setCustomerName(const QString &name) { setCustomer(customerId(), name); }
    QString linkman() const { return m_linkman; }
    // The client's status text; none until the client was loaded.
    std::optional<QString> busiStatus() const { return m_busiStatus; }
    QVRShortcutsPupopViewController *pupopView() const { return m_pupopView; }

    void followClientLinkmanLoadData();
    void rightBtnClickAction();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    // "拜访记录" (visit) or "沟通记录".
    void addRecord(bool visit);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int headerSections() const override { return 1; }
    int headerRows(int) const override { return 1; }
    TableViewCell *headerCell(TableView *table, const IndexPath &indexPath) override;
    int headerHeight(const IndexPath &indexPath) const override;
    void headerSelected(const IndexPath &indexPath) override;
    int recordMargin() const override { return 0; }
    QString cellKind() const override { return QStringLiteral("2"); }
    QString replyType() const override { return QStringLiteral("2"); }
    int localPageSize() const override { return 100; }
    void addPageFilter(ServiceParam &param) const override;
    void addLocalFilter(QString &clause, QVariantList &values, bool first) const override;
    QList<Draft> readDrafts() const override;
    bool watches(qint64 msgType) const override
    {
        return msgType == kRecordOutbox || msgType == kClientOutbox || msgType == kLinkManOutbox;
    }
    bool showsPending(const CRMVisitData &record) const override;
    void entrySent(const std::shared_ptr<PelmoMsgSenderModel> &entry) override;
    void pageFailed(const QString &message) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;

private:
    // Asks for the client when it changed since the last ask and the screen shows.
    void askClientIfChanged();

    QString m_linkman;
    std::optional<QString> m_busiStatus;
    bool m_appeared = false;
    bool m_clientChanged = false;
    bool m_clientAskQueued = false;
    QVRShortcutsPupopViewController *m_pupopView = nullptr;
    std::unique_ptr<PelmoRecordChangeFollower> m_clientFollower;
};
