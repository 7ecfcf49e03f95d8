#pragma once

// A discussion's messages as the server keeps them, ten at a time: earlier
// pages at the top, later ones at the bottom. Read-only: nothing it loads is
// stored. It can highlight one message (a search hit, a task's source) and
// opens the history search.
//
// Inputs by key: "tkData" (the discussion), "couldSearch", "prevId" (the
// first page lies below it; none: the latest page) and "selectId" (the
// message to highlight).

#include "Profession/Chat/Screens/ChatDisplayBaseViewController.h"

#include <QVariant>
#include <functional>
#include <memory>

class DiscussData;
class DiscussProgressData;
class QVRAutoRefreshFootControl;

class DiscussRemoteProgressViewController : public ChatDisplayBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant tkData READ tkDataValue WRITE setTkDataValue)
    Q_PROPERTY(QVariant prevId MEMBER prevId)
    Q_PROPERTY(QVariant selectId MEMBER selectId)
    Q_PROPERTY(bool couldSearch MEMBER couldSearch)
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussRemoteProgressViewController");
    static constexpr int kPageSize = 10;
    static inline const QString kGoneText = QStringLiteral("原内容已删除");

    using Progress = std::shared_ptr<DiscussProgressData>;
    using Loaded = std::function<void(bool ok, const QList<Progress> &messages)>;

    explicit DiscussRemoteProgressViewController(QWidget *parent = nullptr);
    ~DiscussRemoteProgressViewController() override;

    std::shared_ptr<DiscussData> tkData;
    QVariant prevId;
    QVariant selectId;
    bool couldSearch = false;
    bool downing() const { return m_downing; }
    QVRAutoRefreshFootControl *footView() const { return m_footView; }

    QVariant tkDataValue() const;
    void setTkDataValue(const QVariant &value);

    // False, sending nothing, while another page is on its way.
    bool loadHistoryFromServer(int size, const QVariant &preId, const QVariant &next, Loaded complete);
    // Puts a page into the list, ordered by server id, each message once.
    void loadComplete(const QList<Progress> &messages, int offset, bool first);
    void setTitleLabelText(const std::shared_ptr<DiscussData> &discussion);
    void searchAction();
    void lookRemoteHistoryRecords();
    void _deleteProgress(const Progress &message);

    void setupBackground() override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void scrollViewDidScroll(TableView *tableView) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    bool couldDeleteForData(const Message &message) const override;

    void talkTableCellDeleteAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellChehuiAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellCreateTaskFor(KDTalkTableViewCell *cell, const Message &message) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void withdrawOrDelete(const Message &message);

    QVRAutoRefreshFootControl *m_footView = nullptr;
    bool m_downing = false;
};
