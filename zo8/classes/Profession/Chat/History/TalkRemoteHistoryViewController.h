#pragma once

// A one-to-one conversation as the server keeps it (610), independent of the
// device's records: starts before "prevId" (the newest page without it),
// highlights the message "selectId", and pages earlier at the top and later
// at the foot. Offers withdraw, delete and new task on its bubbles; the
// messages live only in this screen's list.

#include "Profession/Chat/Screens/ChatDisplayBaseViewController.h"

#include <QVariant>

class QVRAutoRefreshFootControl;
class RemoteTalkData;

class TalkRemoteHistoryViewController : public ChatDisplayBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString friendMid MEMBER friendMid)
    Q_PROPERTY(QVariant prevId MEMBER prevId)
    Q_PROPERTY(QVariant selectId MEMBER selectId)
    Q_PROPERTY(bool couldSearch MEMBER couldSearch)
public:
    static inline const QString kIdentifier = QStringLiteral("TalkRemoteHistoryViewController");
    static inline const QString kMissingText = QStringLiteral("原内容已删除");
    // A page this long may have more behind it.
    static constexpr int kFullPage = 10;

    explicit TalkRemoteHistoryViewController(QWidget *parent = nullptr);
    ~TalkRemoteHistoryViewController() override;

    QString friendMid;
    QVariant prevId;    // read once, for the first page
    QVariant selectId;  // read once, for the first page
    bool couldSearch = false;

    QVRAutoRefreshFootControl *footView() const { return m_footView; }

    using Page = QList<std::shared_ptr<RemoteTalkData>>;
    // One page and its merge; `complete` gets the page, or nothing after a
    // failure (ok false).
    void loadDatasFromService(const QVariant &nextId, const QVariant &preId,
                              std::function<void(const Page &page, bool ok)> complete = {});
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void scrollViewDidScroll(TableView *tableView) override;
    void searchAction();
    void setupBackground() override;

    void talkTableCellDeleteAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellChehuiAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellCreateTaskFor(KDTalkTableViewCell *cell, const Message &message) override;

protected:
    void viewDidLoad() override;

private:
    void loadFirstPage();
    QString sendNoAt(qsizetype index) const;

    QVRAutoRefreshFootControl *m_footView = nullptr;
};
