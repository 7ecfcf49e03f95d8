/*
 * Feeds a two-section table directly from shownEntries() and the record store, so each reload asks
 * again for the rows, their heights and the unread count. Events from entry rows return by two
 * paths: WorkProgressCellOwner for an entry's own controls, and the replyAction closure for its
 * replies. Both end in the same subclass methods: deleteProgress(), resend() and reply(). The
 * player is shared across the app and has one delegate, so the tab claims it on load and again at
 * each play or stop. m_playData ties the player's status reports to the entry they concern.
 */
#include "WorkProgressFeedViewController.h"

#include "CellUnreadMsg.h"
#include "PelmoShareCellDelegate.h"
#include "WorkProgressChildTableViewCell.h"
#include "WorkProgressRootTableViewCell.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Core/Model/WorkProgressData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Voice/PlayAudio.h"

#include "Core/Network/PelmoResponseModel.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"

#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QtMath>

// The entry rows' delegate: a child of the tab, so the rows forget it with
// the tab.
class WorkProgressCellOwner : public QObject, public PelmoShareCellDelegate, public PelmoTableViewCellDelegate {
public:
    explicit WorkProgressCellOwner(WorkProgressFeedViewController *tab) : QObject(tab), m_tab(tab) {}

    // A post of another type comes out as null and is passed on as null, so the overrides of
    // reply(), deleteProgress() and resend() have to expect it.
    static WorkProgressFeedViewController::WorkEntry entryOf(const Post &post)
    {
        return std::dynamic_pointer_cast<WorkProgressData>(post);
    }
    void shareCellReplyForShare(PelmoBaseShareTableViewCell *, const Post &post) override { m_tab->reply(entryOf(post)); }
    void shareCellDeleteShare(PelmoBaseShareTableViewCell *, const Post &post) override
    {
        m_tab->deleteProgress(entryOf(post));
    }
    void shareCellFailedToResend(PelmoBaseShareTableViewCell *, const Post &post) override { m_tab->resend(entryOf(post)); }
    void tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object) override
    {
        // A variant holding some other type gives a null pointer here, which openPlace() takes as
        // an entry without a place.
        if (operationType == QStringLiteral("placeClickAction"))
            m_tab->openPlace(entryOf(object.value<PelmoShareDisplayPtr>()));
    }

private:
    WorkProgressFeedViewController *m_tab;
};

// The cell factory is kept as well as registered, because cellForRow() calls it directly when the
// table has no cell to give.
WorkProgressFeedViewController::WorkProgressFeedViewController(const QString &entryCellIdentifier,
                                                               MakeEntryCell makeEntryCell, QWidget *parent)
    : QVRRefreshBaseViewController(parent), m_entryCellIdentifier(entryCellIdentifier),
      m_makeEntryCell(std::move(makeEntryCell)), m_cellOwner(new WorkProgressCellOwner(this))
{
}

WorkProgressFeedViewController::~WorkProgressFeedViewController()
{
    // Without this, a notification arriving later would run a handler whose tab is gone.
    for (int observer : std::as_const(m_observers))
        NotificationCenter::defaultCenter().removeObserver(observer);
    // Another screen may have claimed the player since; its delegate must not be cleared.
    if (PlayAudio::sharePlayAudio()->delegate() == this)
        PlayAudio::sharePlayAudio()->setDelegate(nullptr);
}

ViewController *WorkProgressFeedViewController::container() const
{
    if (ViewController *father = fatherController())
        return father;
    // Callers need a mutable controller to present from, though the method is const; hence the
    // cast.
    return const_cast<WorkProgressFeedViewController *>(this);
}

void WorkProgressFeedViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setImage(PelmoImage::imageNamed(QStringLiteral("data_null_canAdd_icon")));
        // 72 is half the picture's width of 143, rounded up, which centres it: on a screen 400
        // wide x is 200 - 72 = 128, leaving 129 on the right.
        empty->setGeometry(QVRScreen::width() / 2 - 72, emptyViewTop(), 143, 134);
        empty->setParent(tableView());
        // Hidden until numberOfRowsInSection() knows that the list is really empty.
        empty->hide();
    }
    tableView()->registerCell(QStringLiteral("unreadMsg"), [] { return new CellUnreadMsg; });
    // The closure holds its own copy of the factory and not the controller, so making a cell does
    // not depend on the tab.
    tableView()->registerCell(m_entryCellIdentifier, [make = m_makeEntryCell]() -> TableViewCell * { return make(); });
    auto *footer = new QWidget;
    footer->setFixedSize(QVRScreen::width(), 100);
    tableView()->setTableFooterView(footer);
    PlayAudio::sharePlayAudio()->setDelegate(this);
}

void WorkProgressFeedViewController::viewWillDisappear(bool animated)
{
    // m_playData is dropped only after stopPlay(): a stop reported during that call still finds
    // its entry in PlayStatus(), while one reported later is ignored.
    if (m_playData) {
        PlayAudio::sharePlayAudio()->stopPlay();
        m_playData = nullptr;
    }
    QVRRefreshBaseViewController::viewWillDisappear(animated);
}

void WorkProgressFeedViewController::update()
{
    loadDataFromDB(QVariant(), {});
}

void WorkProgressFeedViewController::clear()
{
    // The order matters: clearup() walks shownEntries(), which forgetEntries() is about to empty.
    WorkProgressRootTableViewCell::clearup(shownEntries());
    forgetEntries();
}

std::shared_ptr<PelmoNetModule> WorkProgressFeedViewController::network()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->networkModule() : nullptr;
}

void WorkProgressFeedViewController::observe(const QString &name, std::function<void(const Notification &)> handler)
{
    // The id is the only handle for unregistering, so it is kept for the destructor.
    m_observers.append(NotificationCenter::defaultCenter().addObserver(name, std::move(handler)));
}

// `sent` is not tied to the lifetime of a tab, as the method is static; a caller has to guard
// whatever its closure captures.
void WorkProgressFeedViewController::settleLostSend(const std::shared_ptr<PelmoMsgSenderModel> &record,
                                                    std::function<void()> sent)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
    // Returns without asking, and without calling `sent`, unless the status is 2 and a send time
    // is recorded. A record with status 2 and sentAt 0, for example, stops here.
    if (!record || !outbox || record->transportStatus() != 2 || record->sentAt <= 0)
        return;
    outbox->settleIfHeld(record, [sent = std::move(sent)](bool held) {
        if (held && sent)
            sent();
    });
}

void WorkProgressFeedViewController::loadFinished()
{
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
}

void WorkProgressFeedViewController::showFailure(QWidget *host, const QVRResponsePtr &error)
{
    // An error that is null or of another type leads to an empty text.
    const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    DialogUtil::sharedInstance()->showDlgTextOnly(host, failure ? failure->msg : QString());
}

// ---------------------------------------------------------------- banner

int WorkProgressFeedViewController::unreadCount() const
{
    QVRDBMapper *db = PelmoRecordStore::db();
    // Zero also stands for no store or no item id; the filter is not built in those cases.
    return db && !itemId().isEmpty() ? db->rowCount<PelmoMsgReceivedModel>(unreadWhere()) : 0;
}

void WorkProgressFeedViewController::msgCenterAction()
{
    QVRDBMapper *db = PelmoRecordStore::db();
    NavigationController *navigation = container()->navigationController();
    if (!db || !navigation)
        return;
    // One filter serves both the search and the marking as read. The search has to come first,
    // because messages already marked would no longer match it.
    const QVRDBWhere unread = unreadWhere();
    QVariantList datas;
    for (const auto &message : db->search<PelmoMsgReceivedModel>(unread, QStringLiteral("gmtCreate desc"), 0, 1000))
        datas.append(QVariant::fromValue(QVRJsonModelPtr(message)));
    ViewController *centre =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController"));
    // Leaving here keeps the notices unread, since nobody has seen them.
    if (!centre)
        return;
    // The screen is made by identifier and its class is unknown here, so the list travels as a
    // property, set before the push so that the screen has it when it appears.
    centre->setProperty("datas", datas);
    navigation->pushViewController(centre, true);
    if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get()))
        receive->readMessagesForWhere(unread);
    // The reload counts the unread notices again, so the banner row goes once none is left.
    tableView()->reloadData();
}

// ---------------------------------------------------------------- table

int WorkProgressFeedViewController::numberOfSections(TableView *)
{
    return 2;
}

int WorkProgressFeedViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return unreadCount() > 0 ? 1 : 0;
    const int rows = int(shownEntries().size());
    // Counting rows also switches the empty picture. No rows from the local store keep it hidden,
    // as the server may still deliver some; no rows from the server show it; three rows hide it
    // from either source.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(rows == 0
                          && UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer);
    return rows;
}

int WorkProgressFeedViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return 60;
    const WorkEntry entry = shownEntries().value(indexPath.row);
    // value() gives null for a row past the end, which then gets height 0. Fractions round up,
    // 120.2 to 121, so that the text is not cut off.
    return entry ? qCeil(WorkProgressRootTableViewCell::calculate(*entry)) : 0;
}

TableViewCell *WorkProgressFeedViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The closures below stay in the cells and may run after the tab is gone, so they hold a
    // guarded pointer.
    QPointer<WorkProgressFeedViewController> self(this);
    if (indexPath.section == 0) {
        // The base lays the table out before this screen registers its rows.
        auto *banner = qobject_cast<CellUnreadMsg *>(table->dequeueReusableCell(QStringLiteral("unreadMsg")));
        if (!banner)
            banner = new CellUnreadMsg;
        banner->setContainerViewController(container());
        banner->msgCount()->setText(QStringLiteral("%1条新消息").arg(unreadCount()));
        banner->button()->setAction([self] {
            if (self)
                self->msgCenterAction();
        });
        QVRDBMapper *db = PelmoRecordStore::db();
        // The banner presents the newest unread notice; the count above covers them all.
        banner->configuration(db ? db->searchSingle<PelmoMsgReceivedModel>(unreadWhere(), QStringLiteral("gmtCreate desc"))
                                 : nullptr);
        return banner;
    }
    auto *cell = qobject_cast<WorkProgressRootTableViewCell *>(table->dequeueReusableCell(m_entryCellIdentifier));
    if (!cell)
        cell = m_makeEntryCell();
    cell->setContainerViewController(container());
    cell->setDelegate(m_cellOwner);
    cell->setTableView(table);
    cell->palyaudio = PlayAudio::sharePlayAudio();
    // The composer comes with its own screens; without it no reply is offered.
    cell->canReply = ControllerManager::contains(composerIdentifier());
    cell->voiceController = this;
    // The action is the title tapped in the sheet of
    // WorkProgressRootTableViewCell::didSelectRow(), so the strings must match there. A title
    // other than these two, such as "回复", counts as a reply.
    cell->replyAction = [self](const WorkEntry &reply, const WorkEntry &, const QString &action) {
        if (!self)
            return;
        if (action == QStringLiteral("删除"))
            self->deleteProgress(reply);
        else if (action == QStringLiteral("重新发送"))
            self->resend(reply);
        else
            self->reply(reply);
    };
    // Must come last: configuring the cell reads canReply, palyaudio, voiceController and the
    // table set above.
    cell->configuration(shownEntries().value(indexPath.row));
    return cell;
}

// ---------------------------------------------------------------- actions

void WorkProgressFeedViewController::openPlace(const WorkEntry &entry)
{
    const auto place = entry ? entry->address() : nullptr;
    NavigationController *navigation = navigationController();
    // Inside a container the tab may have no navigation controller of its own; the container's is
    // used then.
    if (!navigation)
        navigation = container()->navigationController();
    WorkProgressChildTableViewCell::showPlace(navigation, place);
}

// ---------------------------------------------------------------- voice

void WorkProgressFeedViewController::voicePlayViewPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &data,
                                                                  ReadyCallback readyCallback)
{
    PlayAudio *player = PlayAudio::sharePlayAudio();
    // Stopping before the delegate changes hands lets a stop reported during the call reach
    // whoever started the sound.
    player->stopPlay();
    player->setDelegate(this);
    // The entry played before is reset here because later reports will be about the new one.
    // Starting the same entry again leaves its state alone.
    if (m_playData && m_playData != data)
        m_playData->soundStatu = 0;
    m_playData = data;
    // A null entry just stops the current sound.
    if (!data)
        return;
    player->play(data->voiceKeyFilesDescription(), [readyCallback](bool ready) {
        if (readyCallback)
            readyCallback(ready);
    });
}

void WorkProgressFeedViewController::voicePlayViewStopPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &)
{
    PlayAudio *player = PlayAudio::sharePlayAudio();
    player->setDelegate(this);
    // As in viewWillDisappear(), the entry is let go after the stop, so that a report made during
    // the call can still reset it.
    player->stopPlay();
    m_playData = nullptr;
}

void WorkProgressFeedViewController::PlayStatus(int status)
{
    // A start changes nothing here, and a report without an entry belongs to a sound already let
    // go.
    if (status == 0 || !m_playData)
        return;
    m_playData->soundStatu = 0;
    // The reset state is stored before the reload, so rows built from the store or from memory
    // agree. m_playData stays set; a second report only repeats the reset.
    m_playData->updateToStorage();
    tableView()->reloadData();
}
