/*
 * Runs the chat of one discussion: it loads pages of messages, follows incoming and withdrawn
 * ones, and keeps the title in step with the server's record. Pages come from the local database
 * until that runs short, then from the server, whose rows are stored too. Both sources end in
 * loadComplete, which merges them into chatArray, the list the table shows. New messages reach the
 * list through notifications, observed from viewDidLoad until the screen is left or destroyed. The
 * discussion must be known by id or record before the view loads, because the first page and the
 * title depend on it.
 */
#include "DiscussProgressViewController.h"

#include "Profession/Chat/Screens/TalkBackgroundStore.h"

#include "DiscussRemoteProgressViewController.h"
#include "DiscussChatSupport.h"

#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "component/control/QVRNavBarTitleRemindViewController.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <vector>

using namespace DiscussChatSupport;

namespace {

// Null before the hub or its database exists; callers then go on without stored data.
QVRDBHelper *database()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

Progress progressOf(const QVariant &value)
{
    return std::dynamic_pointer_cast<DiscussProgressData>(QVRJsonModel::modelFromValue(value));
}

// Tells whether a message with the same server id is in the list. Unsent entries are passed over.
// It serves both the shown chat and a batch still being collected.
bool shownAlready(const QList<std::shared_ptr<PelmoIMModel>> &list, const DiscussProgressData &message)
{
    // Lines the client writes itself have no server id.
    if (message.rpId.isEmpty())
        return false;
    for (const auto &entry : list) {
        const auto *shown = dynamic_cast<const DiscussProgressData *>(entry.get());
        if (shown && !shown->local && shown->rpId == message.rpId)
            return true;
    }
    return false;
}

}  // namespace

DiscussProgressViewController::DiscussProgressViewController(QWidget *parent) : ChatBaseViewController(parent)
{
    setObjectName(kIdentifier);
    m_atContactTool = new AtContactTool(this);
}

// The observers are removed here too, for a screen destroyed without going back.
DiscussProgressViewController::~DiscussProgressViewController()
{
    stopObserving();
}

QVariant DiscussProgressViewController::tkDataValue() const
{
    return QVariant::fromValue(tkData);
}

void DiscussProgressViewController::setTkDataValue(const QVariant &value)
{
    tkData = discussionFromValue(value);
}

// An id set on the screen wins over the record's id, so the chat can open before the record is
// loaded. Empty when neither is known.
QString DiscussProgressViewController::dId() const
{
    if (!m_dId.isEmpty())
        return m_dId;
    return tkData ? tkData->dId : QString();
}

QString DiscussProgressViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

void DiscussProgressViewController::setScreenCoId(const QString &value)
{
    UIViewControllerPelmo::setCoId(this, value);
}

std::shared_ptr<PelmoBaseStorageKeyModel> DiscussProgressViewController::storageKey() const
{
    return std::make_shared<DiscussProgressStorageKeyModel>(dId());
}

// Wraps the discussion's id and company in an otherwise empty message, so the tools learn where
// they work without a real message.
QVariant DiscussProgressViewController::discussDataForTools() const
{
    auto carrier = std::make_shared<DiscussProgressData>();
    carrier->dId = dId();
    if (tkData) {
        carrier->setCoId(tkData->coId());
    }
    return QVariant::fromValue(carrier);
}

void DiscussProgressViewController::viewDidLoad()
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    // With no stored message the first page is asked from the server straight away; otherwise
    // loadHistoryDatas begins with the database. A missing database leaves the flag as it was.
    if (QVRDBHelper *db = database()) {
        // Only the login user's rows: another account's copies are not his.
        dbFinish = db->rowCount<DiscussProgressData>(
                       QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me, dId()})) == 0;
    }
    ChatBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    talkType = 1;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    setPalette(palette);

    m_remidTitle = new QVRNavBarTitleRemindViewController;
    m_remidTitle->loadViewIfNeeded();
    m_remidTitle->setFixedHeight(QVRNavBarTitleRemindViewController::kHeight);
    m_remidTitle->setStyleSheet(QStringLiteral("QVRNavBarTitleRemindViewController { background: transparent; }"));
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_remidTitle);
    navigationItem()->setTitleView(holder);

    // The notification centre and the follower may call after the screen has gone, so their
    // handlers hold a guarded pointer.
    QPointer<DiscussProgressViewController> self(this);
    auto &center = NotificationCenter::defaultCenter();
    // The tokens are collected because stopObserving needs them to remove exactly these observers.
    m_tokens << center.addObserver(DiscussModule::kProgressNotification, [self](const Notification &note) {
        if (self)
            self->receiveProgressMsg(note.object);
    });
    m_tokens << center.addObserver(DiscussModule::kWithdrawNotification, [self](const Notification &note) {
        if (self)
            self->receiveChehuiProgressMsg(note.object);
    });
    m_tokens << center.addObserver(DiscussModule::kReadProgressNotification, [self](const Notification &) {
        if (self)
            self->updateRead();
    });

    const QImage menu = PelmoImage::imageNamed(QStringLiteral("title_btn_menu_normal"));
    // Falls back to a text button when the menu picture cannot be loaded.
    auto *detail = menu.isNull() ? new BarButtonItem(QStringLiteral("详情"), [this] { btDetailViewClick(); }, this)
                                 : new BarButtonItem(QIcon(QPixmap::fromImage(menu)), [this] { btDetailViewClick(); }, this);
    auto *history = new BarButtonItem(QStringLiteral("历史"), [this] { lookRemoteHistoryRecords(); }, this);
    history->setObjectName(QStringLiteral("historyButton"));
    navigationItem()->setRightBarButtonItems({detail, history});

    // Shows the title from the record at hand first; loadDiscussDetail then corrects it from the
    // server.
    setTitleLabelText(tkData);
    loadDiscussDetail();
    loadHistoryDatas();
    // A member renames the discussion, changes its members or his own name:
    // the title follows from the server's record, as when the chat opens.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Discussion, PelmoRecordChange::Kind::Member},
        [self](PelmoRecordChange::Kind kind, const QString &id) {
            // A member change counts whatever its id, since it may alter a name in the title. A
            // discussion change counts if it names this discussion or carries no id.
            return self && (kind == PelmoRecordChange::Kind::Member || id.isEmpty() || id == self->dId());
        },
        [self] {
            if (self)
                self->loadDiscussDetail();
        });
}

// The title and background are set again on each return, because a pushed screen may have changed
// the record, the mute state or the chosen picture.
void DiscussProgressViewController::viewWillAppear(bool animated)
{
    ChatBaseViewController::viewWillAppear(animated);
    setTitleLabelText(tkData);
    setupBackground();
}

void DiscussProgressViewController::viewDidAppear(bool animated)
{
    ChatBaseViewController::viewDidAppear(animated);
    // The callback runs on the first appearance only: hasDidAppear becomes true at the end of this
    // method and stays so when a pushed screen is closed.
    if (!hasDidAppear) {
        if (const auto callback = viewDidAppearCallback())
            callback(QVariant::fromValue<QObject *>(this));
    }
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (hub) {
        // Names this discussion as the open chat. It must come before scheduleReadMarking, which
        // gives up while the hub has no open chat.
        hub->setIsChat(dId());
        // Read once it shows, however it was opened (see the chat screen).
        scheduleReadMarking(0);
        if (const auto receive = hub->msgReceiveModule())
            receive->loadUnreadMsg(QString());
    }
    hasDidAppear = true;
}

// Clears the open chat, so that messages arriving while another screen covers this one are not
// marked read by scheduleReadMarking.
void DiscussProgressViewController::viewWillDisappear(bool animated)
{
    ChatBaseViewController::viewWillDisappear(animated);
    if (PelmoMainModule *hub = PelmoMainModule::mainModule())
        hub->setIsChat(QString());
}

void DiscussProgressViewController::setupBackground()
{
    showBackground(TalkBackgroundStore::storedValue(dId()));
}

void DiscussProgressViewController::setTitleLabelText(const std::shared_ptr<DiscussData> &discussion)
{
    if (!discussion || !m_remidTitle)
        return;
    // The mute mark answers the mute record: only "muted" shows it.
    bool muted = false;
    // Looks up the login user's own mute record for this discussion. Without a database or a
    // record the discussion counts as not muted.
    if (QVRDBHelper *db = database()) {
        const auto record = db->searchSingle<DiscussRemindData>(
            QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {PelmoMainModuleProtocol::currentMid(), discussion->dId}),
            QString(), true);
        muted = record && record->mute();
    }
    m_remidTitle->configuration(discussion->getFullTitle(), !muted);
    m_remidTitle->viewDidLayoutSubviews();
}

// Fetches the discussion's record and refreshes the title. It runs when the chat opens, after a
// read notification and when the follower reports a change. Nothing is sent without a network
// module or an id.
void DiscussProgressViewController::loadDiscussDetail()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || dId().isEmpty())
        return;
    auto param = ServiceParam::param(kDetailCode);
    param->put(QStringLiteral("dId"), dId());
    QPointer<DiscussProgressViewController> self(this);
    auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto record = answer ? DiscussJson::decode<DiscussData>(answer->object) : nullptr;
            if (!record)
                return;
            // The remind value goes to the module before the title is drawn, since
            // setTitleLabelText reads the mute state from the database and not from this record.
            if (const auto module = DiscussRegistration::discussModule())
                module->changeDiscussRemind(record->remind.toLongLong(), record->dId);
            // An existing record is updated in place, so others sharing the pointer see the new
            // values; only a chat opened by bare id takes over the new object.
            if (self->tkData)
                self->tkData->copyData(*record);
            else
                self->tkData = record;
            self->tkData->temp = false;
            self->setTitleLabelText(self->tkData);
        },
        [self](const QVRResponsePtr &error) {
            const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (self && failure && !failure->msg.isEmpty())
                ProgressHUD::showToast(self, failure->msg);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// Loads the next older page, both at the start and when the user pulls at the top. dbFinish
// chooses the source.
void DiscussProgressViewController::loadHistoryDatas()
{
    QVariant anchor;
    // The anchor is the first shown message that has a server id. If the chat begins with an
    // unsent message followed by 120 and 121, the anchor is 120 and the page holds messages before
    // it. Without such a message it stays invalid and the newest page is loaded.
    for (const Message &entry : std::as_const(chatArray)) {
        const auto *message = dynamic_cast<const DiscussProgressData *>(entry.get());
        if (message && !message->local && !message->rpId.isEmpty()) {
            anchor = message->rpId.toLongLong();
            break;
        }
    }
    QPointer<DiscussProgressViewController> self(this);
    if (dbFinish) {
        loadHistoryFromServer(kPageSize, anchor, [self](bool ok, const QList<Progress> &rows) {
            if (!self || !self->headView())
                return;
            self->headView()->loadFinish();
            // A full page suggests that more is left on the server; a shorter one, or a failure,
            // ends the pulling.
            self->headView()->setHasMore(ok && rows.size() > kPageSize - 1);
        });
        return;
    }
    loadHistoryDiscuss(
        [self](const QList<Progress> &rows) {
            if (!self)
                return;
            // A short page means the database is used up, so the next pull goes to the server. If
            // the last stored page is exactly full the flag stays false, and one more pull finds a
            // short or empty page before the server is asked.
            if (rows.size() < kPageSize)
                self->dbFinish = true;
            if (self->headView())
                self->headView()->loadFinish();
        },
        anchor, kPageSize);
}

// Reads one page from the database, merges it into the chat and then calls complete, which may be
// null. Without a database complete receives an empty page and the chat is untouched.
void DiscussProgressViewController::loadHistoryDiscuss(Page complete, const QVariant &preId, int count)
{
    QVRDBHelper *db = database();
    if (!db) {
        if (complete)
            complete({});
        return;
    }
    QString where = QStringLiteral("userMid=? and dId=?");
    QVariantList values{PelmoMainModuleProtocol::currentMid(), dId()};
    // Adding 0 makes the comparison numeric: as text "99" would sort after "100", as numbers it
    // comes before.
    if (preId.isValid()) {
        where += QStringLiteral(" and rpId+0<?");
        values << preId.toLongLong();
    }
    // One row more than the page, for its time only: the page's first
    // message shows a time line only where time passed since that one.
    QList<Progress> rows =
        db->search<DiscussProgressData>(QVRDBWhere(where, values), QStringLiteral("talkId+0 desc"), 0, count + 1, true);
    // Rows come newest first, so the extra row is the last and oldest. With a count of 20 and 21
    // rows found, its time is kept and 20 rows remain. With 20 or fewer there is no earlier
    // message and the value stays -1.
    timeBeforeFirst = -1;
    if (rows.size() > count)
        timeBeforeFirst = rows.takeLast()->time.toLongLong();
    if (const auto module = DiscussRegistration::discussModule())
        for (const auto &row : rows)
            module->recallFailReason(row);
    // Measured before the merge, because loadComplete reloads the table, which asks for row
    // heights.
    measureAgain(rows);
    loadComplete(rows);
    if (complete)
        complete(rows);
}

// Asks the server for a page of messages before preId, or the newest ones when it is invalid. The
// outcome arrives through complete: false with no rows on failure, true with the rows after they
// have been merged. The result is true in either case and tells nothing about success.
bool DiscussProgressViewController::loadHistoryFromServer(int size, const QVariant &preId, ServerPage complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        if (complete)
            complete(false, {});
        return true;
    }
    auto param = ServiceParam::param(DiscussModule::kHistoryCode);
    param->put(QStringLiteral("dId"), dId());
    param->put(QStringLiteral("size"), size);
    if (preId.isValid())
        param->put(QStringLiteral("prevId"), preId.toLongLong());
    QPointer<DiscussProgressViewController> self(this);
    // Taken now, because the answer may come when the screen is gone. The rows are still stored
    // then; only showing them is skipped.
    const QString discussion = dId();
    const QString coId = tkData ? tkData->coId() : screenCoId();
    auto request = network->baseNetworkTask(
        param,
        [self, discussion, coId, complete](const QVRResponsePtr &response) {
            QList<Progress> rows = messagesOfAnswer(response);
            const QString me = PelmoMainModuleProtocol::currentMid();
            QVRDBHelper *db = database();
            for (const Progress &row : std::as_const(rows)) {
                // Stored with the discussion's company, so that the row reads
                // back as the discussion's.
                prepareServerMessage(*row, coId);
                row->soundHeard = true;
                if (row->dId.isEmpty())
                    row->dId = discussion;
                row->setUserMid(me);
                // Without a database the row is still shown, just not stored.
                if (!db)
                    continue;
                // A message stored earlier lends its talkId to the server's copy. A copy with
                // talkId 42 thus updates that record, while one left at 0 is inserted; without
                // this lookup a message fetched twice would be stored twice.
                if (const auto stored = db->searchSingle<DiscussProgressData>(
                        QVRDBWhere(QStringLiteral("userMid=? and dId=? and rpId=?"), {me, discussion, row->rpId})))
                    row->talkId = stored->talkId;
                row->setPrimaryKey(QString());
                if (row->talkId < 1)
                    row->inserToStorage();
                else
                    row->updateToStorage();
            }
            if (!self)
                return;
            self->loadComplete(rows);
            if (complete)
                complete(true, rows);
        },
        [self, complete](const QVRResponsePtr &) {
            if (self && complete)
                complete(false, {});
        });
    UIViewControllerPelmo::setRequest(this, request);
    return true;
}

// Merges a page into chatArray, sorts the result and reloads the table. The page may come in any
// order, and its messages may already be shown.
void DiscussProgressViewController::loadComplete(const QList<Progress> &rows)
{
    // Merged against the list as it is now, so that nothing appended while
    // the page was on its way is lost. A message is known by its local id
    // while unsent and by its server id once sent.
    struct Entry {
        qint64 talkId;
        qint64 rpId;
        Message message;
    };
    QSet<qint64> unsentIds;
    QSet<qint64> sentIds;
    std::vector<Entry> merged;
    merged.reserve(size_t(rows.size() + chatArray.size()));
    // Adds a message unless one with the same id was taken before. Two sets are kept because an
    // unsent talkId and a sent rpId may be the same number and still belong to different messages.
    auto take = [&](const Message &message) {
        const auto *progress = dynamic_cast<const DiscussProgressData *>(message.get());
        if (!progress)
            return;
        const qint64 rpId = progress->rpId.toLongLong();
        if (progress->local) {
            if (unsentIds.contains(progress->talkId))
                return;
            unsentIds.insert(progress->talkId);
        } else if (!progress->rpId.isEmpty()) {
            if (sentIds.contains(rpId))
                return;
            sentIds.insert(rpId);
        }
        merged.push_back({progress->talkId, rpId, message});
    };
    // The page goes first, so where a message is in both, the freshly read copy replaces the shown
    // one. This is how updateRead brings new read states into the chat.
    for (const Progress &row : rows)
        take(row);
    const int before = int(chatArray.size());
    for (const Message &entry : std::as_const(chatArray))
        take(entry);
    // Oldest first by local id, with the server id deciding between equal ones: the pairs 5/30,
    // 3/40 and 5/10 become 3/40, 5/10, 5/30.
    std::stable_sort(merged.begin(), merged.end(), [](const Entry &a, const Entry &b) {
        return a.talkId != b.talkId ? a.talkId < b.talkId : a.rpId < b.rpId;
    });
    QList<Message> result;
    result.reserve(qsizetype(merged.size()));
    for (const Entry &entry : merged)
        result.append(entry.message);
    chatArray = result;
    // Passes on how many rows the chat grew by. With 20 shown and a page of 15, of which 5 were
    // known, the result has 30 rows and 10 is passed. The lower bound keeps the number from going
    // below zero.
    reloadData(std::max(0, int(result.size()) - before));
}

// Pulling at the top loads an older page. The check leaves any other refresh control to the base
// class.
void DiscussProgressViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    ChatBaseViewController::refreshControlBeginLoad(control);
    if (control == headView())
        loadHistoryDatas();
}

int DiscussProgressViewController::heightForRow(TableView *table, const IndexPath &indexPath)
{
    return ChatBaseViewController::heightForRow(table, indexPath);
}

// The base class builds the cell; the sender is then shown as the discussion's company knows him.
// The range check covers rows that are not messages of chatArray.
TableViewCell *DiscussProgressViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    TableViewCell *cell = ChatBaseViewController::cellForRow(table, indexPath);
    if (indexPath.row >= 0 && indexPath.row < chatArray.size())
        showSender(cell, *chatArray.at(indexPath.row), tkData ? tkData->coId() : screenCoId(), this);
    return cell;
}

// Compares the ids as numbers, so "007" and "7" are the same discussion. An empty id is refused
// first, as it would read as 0.
bool DiscussProgressViewController::sameDiscussion(const QString &other) const
{
    return !other.isEmpty() && other.toLongLong() == dId().toLongLong();
}

// Takes a notification that carries either one message or a list. Messages of other discussions
// and ones already shown are left out.
void DiscussProgressViewController::receiveProgressMsg(const QVariant &object)
{
    if (!onStack())
        return;
    if (object.typeId() == QMetaType::QVariantList) {
        QList<Message> fresh;
        // The batch is checked against itself as well. If it holds 7, 7 and 8 while 8 is already
        // shown, one message 7 is added. The rest then go in with a single call.
        for (const QVariant &value : object.toList()) {
            const auto message = progressOf(value);
            if (!message || !sameDiscussion(message->dId) || shownAlready(chatArray, *message)
                || shownAlready(fresh, *message))
                continue;
            fresh.append(message);
        }
        if (!fresh.isEmpty())
            receiveNewDatas(fresh);
    } else {
        const auto message = progressOf(object);
        if (!message || !sameDiscussion(message->dId))
            return;
        if (!shownAlready(chatArray, *message))
            receiveNewData(message);
    }
    // Reached also when the messages were already shown, so they are still marked read.
    scheduleReadMarking();
}

// Plans marking the received messages as read after delayMs. It does nothing unless the hub names
// an open chat, which this screen sets on appearing and clears on leaving.
void DiscussProgressViewController::scheduleReadMarking(int delayMs)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (!hub || hub->isChat().isEmpty())
        return;
    // Uses the screen's own id if it is the open chat, and the record's id otherwise.
    const QString discussion = hub->isChat() == m_dId && !m_dId.isEmpty() ? m_dId : (tkData ? tkData->dId : QString());
    if (discussion.isEmpty())
        return;
    markReceivedReadLater(6, discussion, delayMs);
}

void DiscussProgressViewController::receiveChehuiProgressMsg(const QVariant &object)
{
    if (!onStack())
        return;
    const auto withdrawn = progressOf(object);
    if (!withdrawn || !sameDiscussion(withdrawn->dId))
        return;
    const qint64 id = withdrawn->rpId.toLongLong();
    // Searches from the newest end and replaces the first row with the same server id. A message
    // not loaded in the chat needs no change here.
    for (qsizetype i = chatArray.size() - 1; i >= 0; --i) {
        const auto *entry = dynamic_cast<const DiscussProgressData *>(chatArray.at(i).get());
        if (!entry || entry->rpId.toLongLong() != id)
            continue;
        // The replacement takes over the time line setting of the old row, so the line above it
        // neither appears nor vanishes. Its height is forgotten because a withdrawn message is
        // laid out differently.
        withdrawn->showTime = chatArray.at(i)->showTime;
        withdrawn->forgetHeight();
        // The list must hold the new message before the row is reloaded, since cellForRow reads it
        // from there.
        chatArray[i] = withdrawn;
        tableView()->reloadRows({IndexPath{0, int(i)}});
        return;
    }
}

// Reads the newest page from the database again, without an anchor; the merge swaps the fresh
// copies in for the shown ones. The discussion's record is fetched anew as well.
void DiscussProgressViewController::updateRead()
{
    loadHistoryDiscuss(nullptr, QVariant(), kPageSize);
    loadDiscussDetail();
}

// A second call finds no tokens and does nothing, so both backAction and the destructor may call
// it.
void DiscussProgressViewController::stopObserving()
{
    auto &center = NotificationCenter::defaultCenter();
    for (NotificationCenter::Token token : std::as_const(m_tokens))
        center.removeObserver(token);
    m_tokens.clear();
}

// Hands the last message and the remind value to the module before leaving. An empty chat
// publishes nothing.
void DiscussProgressViewController::backAction()
{
    if (!chatArray.isEmpty()) {
        const auto last = std::dynamic_pointer_cast<DiscussProgressData>(chatArray.last());
        const auto module = DiscussRegistration::discussModule();
        if (last && module)
            module->discussProgressPublish(last, tkData ? tkData->remind : QString());
    }
    stopObserving();
    // A caller that set a callback closes the screen itself; the base class goes back only when
    // there is none.
    if (const auto callback = backActionCallback()) {
        callback(QVariant());
        return;
    }
    ChatBaseViewController::backAction();
}

void DiscussProgressViewController::btDetailViewClick()
{
    const QString identifier = QStringLiteral("DiscussEditViewController");
    if (!ControllerManager::contains(identifier) || !navigationController()) {
        Log::info(QStringLiteral("discussion: the information screen is not in this build"));
        return;
    }
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!detail)
        return;
    // The information screen gets the id and not the record. It gives a changed record back
    // through the callback below.
    detail->setProperty("dId", dId());
    QPointer<DiscussProgressViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(detail)) {
        // If the answer's map has emptyRecord set, the history was emptied there, so the shown
        // messages are cleared too. Other answers change nothing.
        comm->setFinishActionCallback([self](const QVariant &value) {
            if (!self || !value.toMap().value(QStringLiteral("emptyRecord")).toBool())
                return;
            self->clear();
            self->tableView()->reloadData();
        });
        // A returned record replaces the one held here. The title follows in viewWillAppear, when
        // this screen is shown again.
        comm->setBackActionCallback([self](const QVariant &value) {
            if (!self)
                return;
            if (auto record = discussionFromValue(value))
                self->tkData = record;
        });
    }
    navigationController()->pushViewController(detail, true);
}

void DiscussProgressViewController::lookRemoteHistoryRecords()
{
    ViewController *browser =
        ControllerManager::instantiateViewControllerWithIdentifier(DiscussRemoteProgressViewController::kIdentifier);
    if (!browser || !navigationController()) {
        // Without a navigation controller nobody would take the new screen over, so it is deleted
        // here; deleting null does nothing.
        delete browser;
        return;
    }
    browser->setProperty("tkData", QVariant::fromValue(tkData));
    browser->setProperty("couldSearch", true);
    // The browser starts before the oldest shown message, if that has a server id. With an empty
    // chat, or an unsent message at the top, prevId is not set.
    if (!chatArray.isEmpty()) {
        if (const auto *first = dynamic_cast<const DiscussProgressData *>(chatArray.first().get());
            first && !first->rpId.isEmpty())
            browser->setProperty("prevId", first->rpId.toLongLong());
    }
    navigationController()->pushViewController(browser, true);
}
