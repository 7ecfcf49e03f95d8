#pragma once

// The CRM message list: the received CRM messages (new records, replies,
// likes) its opener hands over under "datas", newest first; it loads
// nothing itself. A row shows the record beside the message when its
// message copy is stored. A long press deletes one message, "清空" all of
// them; a tap opens the record's detail.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QVariant>
#include <memory>

class PelmoMsgReceivedModel;

class CRMMsgGroupViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant datas READ datasValue WRITE setDatasValue)
public:
    using Message = std::shared_ptr<PelmoMsgReceivedModel>;
    static inline const char *kIdentifier = "CRMMsgGroupViewController";
    static inline const char *kDetailScreen = "CRMVisitDetailViewController";

    explicit CRMMsgGroupViewController(QWidget *parent = nullptr);
    ~CRMMsgGroupViewController() override;

    QList<Message> datas() const { return m_datas; }
    void setDatas(const QList<Message> &messages) { m_datas = messages; }
    // "datas" by key: a list of messages (QVariantList of QVRJsonModelPtr).
    QVariant datasValue() const;
    void setDatasValue(const QVariant &value);

    // Asks, then deletes every message and calls the finish callback.
    void clearAction();
    // The long press of the row showing this message: asks, then deletes it.
    void longPressBegan(const Message &message);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    // A held row asks what to do with its message.
    bool pressHeldOnRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void deleteMessage(const Message &message);
    void openMessage(const Message &message);

    QList<Message> m_datas;
};
