/*
 * Shows one progress entry and its replies as a single table row and brings it up to date by
 * fetching the whole entry again. loadDataFromServer builds the entry from the answer and puts it
 * in m_progress, which the table methods read; while that is null the table has no row.
 * deleteReply changes m_progress at once and asks the server afterwards, with the former list kept
 * for a refusal. Voice playback goes through the player shared with other screens, and m_playData
 * holds the record this screen last started. Network answers can arrive late, so their callbacks
 * hold a QPointer and stop when the screen is gone.
 */
#include "ProjectSingleDetailProgressViewController.h"

#include "ProjectProgressChildTableViewCell.h"
#include "ProjectProgressRootTableViewCell.h"

#include "Profession/Project/Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Voice/PlayAudio.h"

#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QTimer>
#include <QtMath>
#include <algorithm>

namespace {

// Ids are compared by number, not by text: " 12" and "012" both give 12. Empty or non-numeric text
// gives 0.
qint64 entryId(const QString &text)
{
    return text.trimmed().toLongLong();
}

}  // namespace

ProjectSingleDetailProgressViewController::ProjectSingleDetailProgressViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
}

ProjectSingleDetailProgressViewController::~ProjectSingleDetailProgressViewController()
{
    // 0 means that no observer was added, which is the case when the view was never loaded.
    if (m_outboxObserver)
        NotificationCenter::defaultCenter().removeObserver(m_outboxObserver);
    // The player outlives the screen, so a pointer left in it would dangle. The test leaves the
    // delegate alone when another screen has taken the player over since.
    if (PlayAudio::sharePlayAudio()->delegate() == this)
        PlayAudio::sharePlayAudio()->setDelegate(nullptr);
}

void ProjectSingleDetailProgressViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("项目动态"));
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    tableView()->registerCell(ProjectProgressRootTableViewCell::kIdentifier,
                              [] { return new ProjectProgressRootTableViewCell; });
    tableView()->setTableFooterView(new QWidget);
    // Hidden until an answer shows that there is nothing to display.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->hide();
    PlayAudio::sharePlayAudio()->setDelegate(this);
    // The outbox is followed while a composer covers the screen as well.
    QPointer<ProjectSingleDetailProgressViewController> outboxSelf(this);
    // The returned number is what the destructor needs to remove the observer.
    m_outboxObserver = NotificationCenter::defaultCenter().addObserver(
        PelmoTransportNotification::statusName(), [outboxSelf](const Notification &note) {
            if (outboxSelf)
                outboxSelf->followOutbox(note);
        });
    // The opener sets the ids right after making the screen.
    QTimer::singleShot(0, this, [this] { loadDataFromServer(); });
}

void ProjectSingleDetailProgressViewController::viewWillDisappear(bool animated)
{
    // Playback that was not started here is left running. Stopping comes before clearing, so a
    // status reported from within stopPlay still finds its record; later ones are ignored by
    // PlayStatus.
    if (m_playData) {
        PlayAudio::sharePlayAudio()->stopPlay();
        m_playData = nullptr;
    }
    QVRRefreshBaseViewController::viewWillDisappear(animated);
}

// One entry has no further pages, so the next id is ignored. complete runs as soon as the load is
// started, not when its answer arrives; the answer's callbacks end the head view's refresh
// themselves.
void ProjectSingleDetailProgressViewController::loadDataFromService(const QVariant &, Completion complete)
{
    loadDataFromServer();
    if (complete)
        complete(QVariant());
}

// Asks for the entry by project and entry id and rebuilds m_progress from the answer. The new
// entry is filled completely before it replaces the old one, so the table does not see it without
// its replies.
void ProjectSingleDetailProgressViewController::loadDataFromServer()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(getProjectListTag());
    param->setSize(QVRScreen::width() == 414 ? 20 : 14);
    param->put(QStringLiteral("pjId"), m_pjId);
    // Ids above 2^31 go whole.
    param->put(QStringLiteral("rpId"), QString::number(entryId(m_rpId)));
    QPointer<ProjectSingleDetailProgressViewController> self(this);
    // Shared by a failed request and an answer without a usable entry. It also ends the
    // pull-to-refresh, which would otherwise keep spinning.
    const auto showEmpty = [self] {
        if (!self)
            return;
        if (ImageView *empty = UIViewControllerPelmo::noDataView(self))
            empty->show();
        if (self->headView())
            self->headView()->loadFinish();
    };
    const auto request = network->baseNetworkTask(
        param,
        [self, showEmpty](const QVRResponsePtr &response) {
            if (!self)
                return;
            // A response of another class gives a null answer, then an empty list, and so ends in
            // showEmpty like an answer with no entries.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto list = answer ? RecordJson::decodeList<ProjectProgressData>(answer->list)
                                     : QList<std::shared_ptr<ProjectProgressData>>();
            if (list.isEmpty() || !list.first()) {
                showEmpty();
                return;
            }
            if (ImageView *empty = UIViewControllerPelmo::noDataView(self))
                empty->hide();
            // The answer is a list, but the screen shows its first element alone. The company
            // comes from the screen and is handed on to each reply below.
            const auto entry = list.first();
            entry->root = true;
            entry->setCoId(UIViewControllerPelmo::coId(self));
            // tsReplys stands in only for a missing childReplys.
            const QVariantList items =
                RecordJson::list(entry->childReplys.trimmed().isEmpty() ? entry->tsReplys : entry->childReplys);
            QList<std::shared_ptr<ProjectProgressData>> replies;
            for (const QVariant &item : items) {
                // An item that does not decode is skipped, so one bad reply does not cost the
                // others.
                if (auto reply = RecordJson::decode<ProjectProgressData>(item)) {
                    reply->root = false;
                    reply->setCoId(entry->coId());
                    replies.append(reply);
                }
            }
            entry->replys = replies;
            // The replies are attached first, so that the calculation works on the complete entry.
            // Its result, the row height, is not needed until heightForRow.
            ProjectProgressRootTableViewCell::calculate(*entry);
            // Each load installs a new object. The failure callback in deleteReply relies on this:
            // a different pointer tells it that a reload came in between.
            self->m_progress = entry;
            self->tableView()->reloadData();
            if (self->headView())
                self->headView()->loadFinish();
            // The single entry is the whole content, so the foot view has nothing more to fetch.
            if (self->footView())
                self->footView()->setHasMore(false);
        },
        [showEmpty](const QVRResponsePtr &) { showEmpty(); });
    UIViewControllerPelmo::setRequest(this, request);
}

void ProjectSingleDetailProgressViewController::uploadStatusChanged(const Notification &)
{
    // Followed by the screen's own observer, which stays while it is covered.
}

void ProjectSingleDetailProgressViewController::followOutbox(const Notification &notification)
{
    // A notification about anything but an outgoing record casts to null and is dropped. Of the
    // records, those of this screen's message type (10 unless a subclass overrides getMsgType)
    // with transport status 3 cause a reload.
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (record && record->msgType == getMsgType() && record->transportStatus() == 3)
        loadDataFromServer();
}

int ProjectSingleDetailProgressViewController::numberOfRowsInSection(TableView *, int)
{
    return m_progress ? 1 : 0;
}

int ProjectSingleDetailProgressViewController::heightForRow(TableView *, const IndexPath &)
{
    // Rounded up, so that a fractional height does not cut the last line: 120.2 becomes 121.
    return m_progress ? qCeil(ProjectProgressRootTableViewCell::calculate(*m_progress)) : 0;
}

TableViewCell *ProjectSingleDetailProgressViewController::cellForRow(TableView *table, const IndexPath &)
{
    // The cast gives null both for an empty reuse queue and for a cell of another class; either
    // way a new cell is made. A reused cell still carries its former settings, so all of them are
    // set again before configuration fills it.
    auto *cell = qobject_cast<ProjectProgressRootTableViewCell *>(
        table->dequeueReusableCell(ProjectProgressRootTableViewCell::kIdentifier));
    if (!cell)
        cell = new ProjectProgressRootTableViewCell;
    cell->setContainerViewController(this);
    cell->setTableView(table);
    cell->palyaudio = PlayAudio::sharePlayAudio();
    // The same identifier is instantiated in replyAction, so a reply is offered only where its
    // composer can be opened.
    cell->canReply = ControllerManager::contains(getReplyViewControllerIdentifier());
    cell->canCopy = true;
    cell->voiceController = this;
    cell->setDelegate(this);
    QPointer<ProjectSingleDetailProgressViewController> self(this);
    // The cell reports its choice as text: "删除" deletes, and every other action opens the
    // composer. A record that is no project progress becomes null here, which both targets ignore.
    cell->replyAction = [self](const WorkProgressRootTableViewCell::WorkEntry &chosen,
                               const WorkProgressRootTableViewCell::WorkEntry &, const QString &action) {
        const auto reply = std::dynamic_pointer_cast<ProjectProgressData>(chosen);
        if (!self)
            return;
        if (action == QStringLiteral("删除"))
            self->deleteReply(reply);
        else
            self->replyAction(reply);
    };
    cell->configuration(m_progress);
    return cell;
}

void ProjectSingleDetailProgressViewController::replyAction(const std::shared_ptr<ProjectProgressData> &answered)
{
    if (!answered)
        return;
    ViewController *composer = ControllerManager::instantiateViewControllerWithIdentifier(getReplyViewControllerIdentifier());
    if (!composer) {
        Log::info(QStringLiteral("projects: the progress composer is not in this build"));
        return;
    }
    // The record is passed under a property name, so a name the composer does not read would go
    // unnoticed by the compiler. It is wrapped as the base pointer type QVRJsonModelPtr.
    composer->setProperty("progressData", QVariant::fromValue(QVRJsonModelPtr(answered)));
    UIViewControllerPelmo::setCoId(composer, UIViewControllerPelmo::coId(this));
    presentViewController(new BaseNavViewController(composer), true);
}

// The cell's post is not needed, since the one row is m_progress. Before the first load that is
// null and replyAction returns.
void ProjectSingleDetailProgressViewController::shareCellReplyForShare(PelmoBaseShareTableViewCell *, const Post &)
{
    replyAction(m_progress);
}

// Takes the reply off the screen before the server has answered and puts it back on failure. With
// replies 5, 6 and 7, deleting 6 shows 5 and 7 at once; a refusal shows 5, 6 and 7 again.
void ProjectSingleDetailProgressViewController::deleteReply(const std::shared_ptr<ProjectProgressData> &reply)
{
    if (!m_progress || !reply)
        return;
    // QList copies on write, so erasing from replies leaves kept as it was. An entry without a
    // reply list counts as an empty one.
    const QList<std::shared_ptr<ProjectProgressData>> kept = m_progress->replys.value_or(QList<std::shared_ptr<ProjectProgressData>>());
    QList<std::shared_ptr<ProjectProgressData>> replies = kept;
    // Matched by id rather than by pointer, because a reload may have replaced the objects since
    // the cell was filled. When the id is not found, nothing is sent.
    const auto it = std::find_if(replies.begin(), replies.end(),
                                 [&](const auto &r) { return entryId(r->rpId) == entryId(reply->rpId); });
    if (it == replies.end())
        return;
    replies.erase(it);
    m_progress->replys = replies;
    // Called after each change of replys and before the table reloads, here and in the failure
    // callback.
    ProjectProgressRootTableViewCell::clearup({m_progress});
    tableView()->reloadData();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(getProjectDeleteReplyTag());
    param->put(QStringLiteral("rpId"), QString::number(entryId(reply->rpId)));
    QPointer<ProjectSingleDetailProgressViewController> self(this);
    const auto entry = m_progress;
    network->baseNetworkTask(
        param, [](const QVRResponsePtr &) {},
        [self, entry, kept](const QVRResponsePtr &) {
            // After a reload m_progress is another object with the server's own list, so the old
            // list must not be written over it.
            if (!self || self->m_progress != entry)
                return;
            entry->replys = kept;
            ProjectProgressRootTableViewCell::clearup({entry});
            self->tableView()->reloadData();
        });
}

void ProjectSingleDetailProgressViewController::voicePlayViewPalySoundAction(
    QWidget *, const std::shared_ptr<WorkProgressData> &data, ReadyCallback readyCallback)
{
    PlayAudio *player = PlayAudio::sharePlayAudio();
    player->stopPlay();
    player->setDelegate(this);
    // The record played before goes back to 0. Starting the same record again leaves its state to
    // the caller.
    if (m_playData && m_playData != data)
        m_playData->soundStatu = 0;
    m_playData = data;
    if (!data)
        return;
    // An empty std::function throws when called, hence the test.
    player->play(data->voiceKeyFilesDescription(), [readyCallback](bool ready) {
        if (readyCallback)
            readyCallback(ready);
    });
}

void ProjectSingleDetailProgressViewController::voicePlayViewStopPalySoundAction(QWidget *,
                                                                                 const std::shared_ptr<WorkProgressData> &)
{
    // The delegate is set before stopping and the record cleared after it, so a status reported
    // during the stop arrives here with the record still known.
    PlayAudio *player = PlayAudio::sharePlayAudio();
    player->setDelegate(this);
    player->stopPlay();
    m_playData = nullptr;
}

void ProjectSingleDetailProgressViewController::PlayStatus(int status)
{
    // Status 0 changes nothing. Any other one resets the record's sound state, stores it and
    // redraws; m_playData stays set until playback is stopped or the screen disappears.
    if (status == 0 || !m_playData)
        return;
    m_playData->soundStatu = 0;
    m_playData->updateToStorage();
    tableView()->reloadData();
}
