#pragma once

// The progress tab of a work item (a task, a project): the item's entries,
// newest first, each with its replies, and above them a banner with the
// item's notices not yet read, which opens them in the message list. The
// subclass loads its entries, deletes and resends them and opens its
// composer; this base shows them, plays their voice notes one at a time and
// routes the rows' reports back to it.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Network/QVRNetworkProtocol.h"

#include "Profession/Voice/PlayAudioDelegate.h"
#include "Profession/Voice/ZTVoicePlayDelete.h"

#include <QList>
#include <functional>
#include <memory>

class Notification;
class PelmoMsgSenderModel;
class PelmoNetModule;
class QVRDBWhere;
class WorkProgressCellOwner;
class WorkProgressData;
class WorkProgressRootTableViewCell;

class WorkProgressFeedViewController : public QVRRefreshBaseViewController,
                                       public ZTVoicePlayDelete,
                                       public PlayAudioDelegate {
    Q_OBJECT
public:
    using WorkEntry = std::shared_ptr<WorkProgressData>;
    using MakeEntryCell = std::function<WorkProgressRootTableViewCell *()>;

    // The entry rows are made by `makeEntryCell` under `entryCellIdentifier`.
    WorkProgressFeedViewController(const QString &entryCellIdentifier, MakeEntryCell makeEntryCell, QWidget *parent);
    ~WorkProgressFeedViewController() override;

    // The item's id; no banner without one.
    virtual QString itemId() const = 0;
    // This member's unread notices of the item.
    virtual QVRDBWhere unreadWhere() const = 0;
    int unreadCount() const;
    // The unread notices, newest first, in the message list; then read.
    void msgCenterAction();

    // The entry rows' reports. A root of this member still in the outbox
    // leaves it; the rest ask the server.
    virtual void deleteProgress(WorkEntry entry) = 0;  // a copy: the entry may be an element of the list it leaves
    virtual void resend(const WorkEntry &entry) = 0;
    virtual void reply(const WorkEntry &answered) = 0;
    // Pushes the map of the entry's place.
    void openPlace(const WorkEntry &entry);

    // Table: section 0 the banner, section 1 the entries.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

    // Voice, one entry at a time.
    void voicePlayViewPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data,
                                      ReadyCallback readyCallback) override;
    void voicePlayViewStopPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data) override;
    void voicePlayViewPlayModeChange(QWidget *, const std::shared_ptr<WorkProgressData> &) override {}
    std::shared_ptr<WorkProgressData> playData() const { return m_playData; }
    void update() override;
    void clear() override;
    // 0: playing; anything else (ended, stopped, failed): the entry's voice
    // view shows stopped again.
    void PlayStatus(int status) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // The container screen when there is one, else this tab.
    ViewController *container() const;

    // The entries shown.
    virtual QList<WorkEntry> shownEntries() const = 0;
    // The composer of entries and replies; without it in the build no reply
    // is offered.
    virtual QString composerIdentifier() const = 0;
    // The hub's network module; null before the hub has one.
    static std::shared_ptr<PelmoNetModule> network();
    // Follows a notification while the tab lives.
    void observe(const QString &name, std::function<void(const Notification &)> handler);
    // Forgets the entries shown (their text layouts are dropped by clear()).
    virtual void forgetEntries() = 0;
    // The refresh controls stop turning.
    void loadFinished();
    // A send of the member's that failed after it may have reached the
    // server (its answer lost) is asked of the server; `sent` runs when the
    // server holds it and the outbox took it as sent.
    static void settleLostSend(const std::shared_ptr<PelmoMsgSenderModel> &record, std::function<void()> sent);
    // The failure's text in a dialog over `host`.
    static void showFailure(QWidget *host, const QVRResponsePtr &error);
    // Where the empty picture stands.
    virtual int emptyViewTop() const { return 100; }

private:
    QString m_entryCellIdentifier;
    MakeEntryCell m_makeEntryCell;
    std::shared_ptr<WorkProgressData> m_playData;
    QList<int> m_observers;
    WorkProgressCellOwner *m_cellOwner = nullptr;  // a child QObject
};
