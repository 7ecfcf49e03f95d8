/*
 * Shows a project's progress feed, merged from stored entries, server pages and the login member's
 * outbox into one list that the table draws. A stored load reads all three kinds of rows from the
 * database at once; a server load stores its page first, then puts unsent roots in front and hangs
 * unsent replies under their roots. Outbox notifications change single rows in between, matched by
 * transport id. Local entries carry that id, which ties a row to its outbox record for updates and
 * resending. Adding and replying open the composer; deleting changes the list first and the server
 * afterwards.
 */
#include "ProjectDetailProgressViewController.h"

#include "ProjectProgressChildTableViewCell.h"
#include "ProjectProgressRootTableViewCell.h"

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Project/Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Share/Feed/WorkProgressEntrySupport.h"
#include "Profession/Share/Feed/WorkProgressFeedSupport.h"
#include "Profession/Share/Feed/PelmoShareCellDelegate.h"
#include "Profession/Voice/PlayAudio.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "Foundation/QVRFoundationMutableArray.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <any>

using WorkProgressFeedSupport::idValue;

ProjectDetailProgressViewController::ProjectDetailProgressViewController(QWidget *parent)
    : WorkProgressFeedViewController(ProjectProgressRootTableViewCell::kIdentifier, [] { return new ProjectProgressRootTableViewCell; }, parent)
{
}

ProjectDetailProgressViewController::~ProjectDetailProgressViewController() = default;

QString ProjectDetailProgressViewController::coId() const
{
    // The screen's own company comes first, then the parent controller's; the project is asked
    // only when there is no parent controller.
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    if (auto *father = qobject_cast<ViewController *>(fatherController()))
        return UIViewControllerPelmo::coId(father);
    return m_project ? m_project->coId() : QString();
}

QVRDBWhere ProjectDetailProgressViewController::where() const
{
    // Selects the member's unread alerting messages of this project; unreadWhere() hands the same
    // condition to the base feed.
    return QVRDBWhere(QStringLiteral("userMid=? and msgType in (7,8) and readed=0 and warn_type=1 and belongId=?"),
                      {PelmoRecordStore::me(), m_pjId});
}

int ProjectDetailProgressViewController::pageSize(int screenWidth)
{
    // The width is compared exactly: 414 gives 20, and any other, such as 375, gives 14.
    return screenWidth == 414 ? 20 : 14;
}

int ProjectDetailProgressViewController::pageSize() const
{
    return pageSize(QVRScreen::width());
}

int ProjectDetailProgressViewController::emptyViewTop() const
{
    // Half of what the screen has beyond 320, plus 100, in whole numbers: 375 gives 27 + 100 =
    // 127, and 414 gives 47 + 100 = 147.
    return (QVRScreen::width() - 320) / 2 + 100;
}

void ProjectDetailProgressViewController::viewDidLoad()
{
    WorkProgressFeedViewController::viewDidLoad();
    // The outbox is followed while a composer covers the screen as well.
    QPointer<ProjectDetailProgressViewController> outboxSelf(this);
    // The callback looks the screen up through a guarded pointer, so a late notification finds
    // null instead of a destroyed screen.
    observe(
        PelmoTransportNotification::statusName(), [outboxSelf](const Notification &note) {
            if (outboxSelf)
                outboxSelf->followOutbox(note);
        });
    // The publish button floats over the list's lower right corner; without
    // a composer in the build there is none.
    if (ControllerManager::contains(composerIdentifier())) {
        auto *publish = new Button(QStringLiteral("发动态"), this);
        publish->setObjectName(QStringLiteral("btnPublish"));
        publish->setTitleColor(Qt::white);
        publish->setBackgroundColor(QColor(0x3C, 0x76, 0xDE));
        // Half of the height of 44 set below, which makes the button's ends round.
        publish->setCornerRadius(22);
        QPointer<ProjectDetailProgressViewController> self(this);
        publish->setAction([self] {
            if (self)
                self->addDynamicAction();
        });
        publish->resize(88, 44);
        publish->show();
        publish->raise();
        // resizeEvent() works through this pointer, and leaves the button alone where none was
        // made.
        m_publish = publish;
    }
}

void ProjectDetailProgressViewController::resizeEvent(QResizeEvent *event)
{
    WorkProgressFeedViewController::resizeEvent(event);
    if (m_publish) {
        // Keeps 16 free at the right and the bottom: in a width of 375 the button, 88 wide, starts
        // at 271. It is raised again so that the list does not cover it.
        m_publish->move(width() - m_publish->width() - 16, height() - m_publish->height() - 16);
        m_publish->raise();
    }
}

// ---------------------------------------------------------------- loading

std::optional<ProjectDetailProgressViewController::Entries> ProjectDetailProgressViewController::localDatas() const
{
    // The member's unsent roots for this project. No database or no outbox record gives nullopt;
    // records of which none fits give an empty list.
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!db)
        return std::nullopt;
    // Status 3 means sent, and such a note is left out because the server's page brings it.
    const auto records = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and msgType=? and belongId=? and transportStatus!=3"),
                   {PelmoRecordStore::me(), getMsgType(), QString::number(idValue(m_pjId))}),
        QString(), 0, 10000);
    if (records.isEmpty())
        return std::nullopt;
    Entries out;
    for (const auto &record : records) {
        // A record that does not decode, holds a reply or names another project is passed over.
        const Entry entry = record ? WorkProgressFeedSupport::entryFromOutbox<ProjectProgressData>(*record) : nullptr;
        if (!entry || !entry->root || idValue(entry->pjId) != idValue(m_pjId))
            continue;
        entry->local = true;
        // appendProgress() finds the shown row again by this id, and resend() finds the record by
        // it.
        entry->relateTransportId = quint64(record->transportId());
        entry->files = PelmoFileUploadModule::files(record->transportId());
        entry->setCoId(coId());
        // The layout is computed before the entry reaches the table.
        ProjectProgressRootTableViewCell::calculate(*entry);
        out.append(entry);
    }
    return out;
}

ProjectDetailProgressViewController::Entries ProjectDetailProgressViewController::ownReplies() const
{
    // Replies are looked for under two message types, the feed's own and the one just below it.
    const qint64 msgType = getMsgType();
    return WorkProgressFeedSupport::ownReplies<ProjectProgressData>(
        PelmoRecordStore::db(),
        QVRDBWhere(QStringLiteral("userMid=? and (msgType=? or msgType=?) and transportStatus in (1, 2)"),
                   {PelmoRecordStore::me(), msgType, msgType - 1}),
        [this](const PelmoMsgSenderModel &record, const ProjectProgressData &entry) {
            // The query does not narrow by project or company, so each record is tested here for
            // both.
            return idValue(entry.pjId) == idValue(m_pjId) && record.coId() == coId();
        });
}

void ProjectDetailProgressViewController::sortEntries(Entries &entries, bool byTransportFirst)
{
    // Gives 1, -1 or 0 by comparing, not by subtracting, which could overflow with 64-bit ids.
    const auto compare = [](qint64 a, qint64 b) { return a > b ? 1 : a < b ? -1 : 0; };
    using Keys = std::pair<qint64, qint64>;  // transport, id
    // Sorts in descending order by two keys. Entries with (transport, id) of (5, 90) and (3, 120)
    // keep that order when transport comes first and swap when the id does. If one has only a
    // transport and the other only an id, as (5, 0) and (0, 120), neither key decides, and the
    // stable sort leaves the two as they came.
    QVRFoundationMutableArray::stableSortByKey(
        entries, [](const Entry &e) { return Keys(qint64(e->relateTransportId), idValue(e->rpId)); },
        [&](const Keys &a, const Keys &b) {
            // A key missing on either side lets the next one decide.
            const int byTransport = a.first && b.first ? compare(a.first, b.first) : 0;
            // Zero counts as missing, not as the smallest id, so an entry without an id does not
            // sink to the end by this key.
            const int byId = a.second && b.second ? compare(a.second, b.second) : 0;
            const int first = byTransportFirst ? byTransport : byId;
            return (first ? first : byTransportFirst ? byId : byTransport) > 0;
        });
}

void ProjectDetailProgressViewController::setEntries(Entries entries, bool byTransportFirst)
{
    sortEntries(entries, byTransportFirst);
    // Even an empty list fills the optional, which tells a loaded feed without entries from one
    // that forgetEntries() has reset.
    m_progressDatas = entries;
    tableView()->reloadData();
}

// Works from its arguments alone and reads nothing from the screen. The roots are ordered by
// rpId+0, which makes the database compare the ids as numbers: 100 comes before 99, where a
// comparison as text would put 99 first.
ProjectDetailProgressViewController::Entries ProjectDetailProgressViewController::storedEntries(const QString &pjId,
                                                                                              const QString &me,
                                                                                              const QString &coId,
                                                                                              qint64 msgType)
{
    Entries roots;
    QVRDBMapper *db = PelmoRecordStore::db();
    // Without a database or a project id the feed is empty, not an error.
    if (!db || pjId.isEmpty())
        return roots;
    // Three reads: the roots, all their replies, this member's outbox.
    roots = db->search<ProjectProgressData>(QVRDBWhere(QStringLiteral("pjId=? and userMid=? and root=1"), {pjId, me}),
                                            QStringLiteral("rpId+0 desc"));
    // Replies are grouped by the number of the root they belong to, so those from the outbox can
    // be added to the same groups below.
    QHash<qint64, Entries> replies =
        WorkProgressFeedSupport::storedReplies<ProjectProgressData>(db, QStringLiteral("pjId"), pjId, me);
    // Reads the outbox for both message types without a project condition; the project is taken
    // from each decoded entry in the loop.
    const auto records = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and (msgType=? or msgType=?) and transportStatus!=3"),
                   {me, msgType, msgType - 1}),
        QString(), 0, 10000);
    Entries pending;
    for (const auto &record : records) {
        const Entry entry = record ? WorkProgressFeedSupport::entryFromOutbox<ProjectProgressData>(*record) : nullptr;
        if (!entry || idValue(entry->pjId) != idValue(pjId))
            continue;
        // A root must also match by the record's own type and project, while a reply is judged by
        // its entry's project, its state and its company.
        if (entry->root && record->msgType == msgType && idValue(record->belongId) == idValue(pjId)) {
            entry->local = true;
            entry->relateTransportId = quint64(record->transportId());
            entry->setCoId(coId);
            pending.append(entry);
        } else if (!entry->root && WorkProgressFeedSupport::showsOwnReply(*record) && record->coId() == coId) {
            // Replies being sent, or failed, hang under their roots after the stored ones.
            entry->local = true;
            entry->relateTransportId = quint64(record->transportId());
            // The index operator creates an empty group when the root has no stored replies yet,
            // so a first reply needs no special case.
            replies[idValue(entry->prId)].append(entry);
        }
    }
    // Heights are laid out when the table asks for them.
    roots = WorkProgressFeedSupport::withPending(roots, replies, pending, coId);
    // Transport comes first here, so two unsent roots stand newest first; where either lacks a
    // transport id, the entry ids decide.
    sortEntries(roots, true);
    return roots;
}

void ProjectDetailProgressViewController::loadDataFromDB(const QVariant &, Completion complete)
{
    // Set before the entries, because setEntries() reloads the table at once and the reload should
    // already see the right source.
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    // The key is ignored: a stored load is not paged and always brings the whole feed.
    const Entries entries = storedEntries(m_pjId, PelmoRecordStore::me(), coId(), getMsgType());
    setEntries(entries, true);
    if (complete)
        complete(WorkProgressFeedSupport::asRecords(entries));
}

void ProjectDetailProgressViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto network = WorkProgressFeedViewController::network();
    if (!network || m_pjId.isEmpty())
        return;
    const QString company = coId();
    auto param = ServiceParam::param(getProjectListTag(), company);
    // An invalid or null key means a fresh first page; only later pages send a key.
    const bool first = !nextId.isValid() || nextId.isNull();
    if (!first)
        param->setNextId(nextId);
    param->setSize(pageSize());
    param->put(QStringLiteral("pjId"), m_pjId);
    param->put(QStringLiteral("prViewType"), QStringLiteral("2"));
    // Project, member and company are copied for the storing callback, which therefore does not
    // depend on the screen still being there.
    const QString project = m_pjId;
    const QString me = PelmoRecordStore::me();
    QPointer<ProjectDetailProgressViewController> self(this);
    // The first callback stores the page and returns the entries in a std::any; the second shows
    // them if the screen is still there.
    const auto request = network->baseNetworkTaskPreComplete(
        param,
        [first, project, me, company](const QVRResponsePtr &response) -> std::any {
            return WorkProgressFeedSupport::storePage<ProjectProgressData>(response, first, QStringLiteral("pjId"),
                                                                            project, me, company);
        },
        [self, first](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            // The cast needs exactly this type: if storePage() returned anything else,
            // std::bad_any_cast would be thrown.
            const Entries server = std::any_cast<Entries>(result);
            Entries page = server;
            if (first) {
                // Unsent roots join the first page only; joined to each page, they would appear
                // again and again.
                if (const auto pending = self->localDatas())
                    page = *pending + page;
            }
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            if (self->footView())
                self->footView()->setHasMore(page.size() >= 10);
            // A first page starts the list afresh, a later one extends what is shown; a list that
            // was reset counts as empty.
            Entries all = first ? Entries() : self->m_progressDatas.value_or(Entries());
            all += page;
            if (first) {
                // The member's replies on their way or failed stay under their roots.
                for (const Entry &reply : self->ownReplies())
                    WorkProgressFeedSupport::hangOwnReply(all, reply);
            }
            // Ids come first for server pages. An unsent root without an id is not moved by the id
            // key, so it stays in front, where it was put.
            self->setEntries(all, false);
            self->loadFinished();
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            // The loading state ends before the failure is shown, and the rows already on screen
            // stay.
            self->loadFinished();
            showFailure(self->container(), error);
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

QVariant ProjectDetailProgressViewController::nextId()
{
    // A local entry at the end has no server id to page from, so the answer is the invalid value,
    // which loads the first page again.
    if (!m_progressDatas || m_progressDatas->isEmpty() || m_progressDatas->last()->local)
        return QVariant();
    return QVariant(idValue(m_progressDatas->last()->rpId));
}

void ProjectDetailProgressViewController::forgetEntries()
{
    // Empties the optional itself, so the feed counts as not loaded instead of as loaded without
    // entries.
    m_progressDatas.reset();
}

bool ProjectDetailProgressViewController::shouldUpdateForPushData(qint64 kinds)
{
    // Tests one bit: kinds of 24 (16 + 8) asks for an update, while 15 does not.
    return (kinds & 16) != 0;
}

// ---------------------------------------------------------------- outbox

void ProjectDetailProgressViewController::uploadStatusChanged(const Notification &)
{
    // Followed by the screen's own observer, which stays while it is covered.
}

void ProjectDetailProgressViewController::followOutbox(const Notification &notification)
{
    // A notification that carries another kind of model gives null here and is ignored.
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != getMsgType())
        return;
    // The row is brought up to date first, so its new state shows before a possibly lost answer is
    // looked into.
    appendProgress(record);
    // Only status 2 is decoded for this; in any other state the pointer is null and the step below
    // is skipped.
    const auto sent = record->transportStatus() == 2
                          ? WorkProgressFeedSupport::entryFromOutbox<ProjectProgressData>(*record)
                          : nullptr;
    if (sent && idValue(sent->pjId) == idValue(m_pjId)) {
        // An answer lost on the way back: the server may hold the note.
        QPointer<ProjectDetailProgressViewController> self(this);
        // If the callback is run, the first page is fetched again, through a guarded pointer since
        // the screen may be gone by then.
        settleLostSend(record, [self] {
            if (self)
                self->loadDataFromService(QVariant(), {});
        });
    }
}

void ProjectDetailProgressViewController::appendProgress(const std::shared_ptr<PelmoMsgSenderModel> &record)
{
    // An outbox record can belong to any project of the member, so the decoded entry has to name
    // this one.
    const Entry entry = record ? WorkProgressFeedSupport::entryFromOutbox<ProjectProgressData>(*record) : nullptr;
    if (!entry || idValue(entry->pjId) != idValue(m_pjId))
        return;
    // Once sent, the record holds the server's answer, which names no root:
    // a root is what answers nothing.
    entry->root = entry->root || idValue(entry->prId) == 0;
    // The row reads its state (waiting, sending, failed) from the record.
    entry->local = true;
    // The same transport id comes with each notification of a record, which lets the loop below
    // recognise a note that is already shown.
    entry->relateTransportId = quint64(record->transportId());
    entry->files = PelmoFileUploadModule::files(record->transportId());
    // This copies the list but not its entries: they are shared, so a change made to one through
    // this copy shows in the table.
    Entries list = m_progressDatas.value_or(Entries());
    if (entry->root && record->transportStatus() == 3) {
        // Sent: the server's page brings it with its own id, so that it can
        // be answered, and a later stored load still finds it. Asked once the
        // outbox has finished with its answer.
        QTimer::singleShot(0, this, [this] { loadDataFromService(QVariant(), {}); });
        return;
    }
    if (entry->root) {
        for (const Entry &shown : std::as_const(list)) {
            // A retry or a new state of a shown note updates its row in place; without this match
            // each notification would add another row.
            if (shown->local && shown->relateTransportId == entry->relateTransportId) {
                shown->files = entry->files;
                shown->content = entry->content;
                // Files and content have just changed, so the row's layout is cleared and computed
                // again before the table reloads.
                ProjectProgressRootTableViewCell::clearup({shown});
                ProjectProgressRootTableViewCell::calculate(*shown);
                tableView()->reloadData();
                return;
            }
        }
        entry->setCoId(coId());
        ProjectProgressRootTableViewCell::calculate(*entry);
        // A new note goes to the top without a sort, as the newest one.
        m_progressDatas = Entries{entry} + list;
        tableView()->reloadData();
        // The list now has at least this row, so the empty view has to go.
        if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
            empty->hide();
        return;
    }
    // The reply is hung on a shared root entry, so the copied list needs no writing back. If its
    // root is not among the rows shown, the first page is fetched instead.
    if (WorkProgressFeedSupport::hangOwnReply(list, entry))
        tableView()->reloadData();
    else
        loadDataFromService(QVariant(), {});
}

// ---------------------------------------------------------------- table

QString ProjectDetailProgressViewController::itemId() const
{
    return m_pjId;
}

QVRDBWhere ProjectDetailProgressViewController::unreadWhere() const
{
    return where();
}

QList<WorkProgressFeedViewController::WorkEntry> ProjectDetailProgressViewController::shownEntries() const
{
    // Turns the optional list into the base feed's entry type for the shared table code.
    return WorkProgressEntrySupport::entries(m_progressDatas);
}

// ---------------------------------------------------------------- actions

void ProjectDetailProgressViewController::addDynamicAction()
{
    ViewController *composer = ControllerManager::instantiateViewControllerWithIdentifier(composerIdentifier());
    // viewDidLoad() makes no publish button without a composer, but the action can be called in
    // other ways, so it is tested here too.
    if (!composer) {
        Log::info(QStringLiteral("projects: the progress composer is not in this build"));
        return;
    }
    // The composer is filled by property name, which keeps this screen free of its class; the
    // names have to match the composer's properties.
    composer->setProperty("pjId", m_pjId);
    if (m_project)
        composer->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(m_project)));
    // Passes on the company this screen resolved, so the new note is written for the same one.
    UIViewControllerPelmo::setCoId(composer, coId());
    presentViewController(new BaseNavViewController(composer), true);
}

void ProjectDetailProgressViewController::reply(const WorkEntry &chosen)
{
    // An entry of another feed's type gives null, and nothing opens.
    const Entry answered = std::dynamic_pointer_cast<ProjectProgressData>(chosen);
    if (!answered)
        return;
    ViewController *composer = ControllerManager::instantiateViewControllerWithIdentifier(composerIdentifier());
    if (!composer) {
        Log::info(QStringLiteral("projects: the progress composer is not in this build"));
        return;
    }
    // The answered entry is passed in place of a project id, which is what makes the composer's
    // note a reply.
    composer->setProperty("progressData", QVariant::fromValue(QVRJsonModelPtr(answered)));
    if (m_project)
        composer->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(m_project)));
    UIViewControllerPelmo::setCoId(composer, coId());
    container()->presentViewController(new BaseNavViewController(composer), true);
}

void ProjectDetailProgressViewController::deleteProgress(WorkEntry chosen)
{
    // The list may drop its own pointer to the entry below; this one keeps it alive until the
    // server has answered.
    const Entry entry = std::dynamic_pointer_cast<ProjectProgressData>(chosen);
    if (!entry || !m_progressDatas)
        return;
    // A reference, not a copy: what is dropped here is gone from the shown list at once.
    Entries &list = *m_progressDatas;
    if (entry->root) {
        // When dropRoot() answers false, the deletion ends here and the server is not asked.
        if (!WorkProgressFeedSupport::dropRoot(list, entry, tableView()))
            return;
    } else if (entry->local) {
        // An unsent reply has no server row, so it is dropped locally and no request follows.
        WorkProgressFeedSupport::dropOwnReply(list, entry);
        tableView()->reloadData();
        return;
    } else {
        bool removed = false;
        if (const auto root = WorkProgressFeedSupport::dropReply(list, entry, &removed)) {
            // The root has one reply fewer, so its layout is cleared before the table draws it
            // again.
            ProjectProgressRootTableViewCell::clearup({root});
            tableView()->reloadData();
        } else {
            loadDataFromService(QVariant(), {});
        }
    }
    const auto network = WorkProgressFeedViewController::network();
    if (!network)
        return;
    const auto param = WorkProgressFeedSupport::deleteParam(getDeleteReplyTag(), coId(), entry->rpId);
    QPointer<ProjectDetailProgressViewController> self(this);
    // The stored row is deleted only after the server has agreed; until then it is what brings the
    // entry back on failure. The success callback holds the entry and not the screen, so it also
    // works once the screen is closed.
    network->baseNetworkTask(
        param,
        [entry](const QVRResponsePtr &) {
            if (QVRDBMapper *db = PelmoRecordStore::db())
                db->deleteToDB(entry);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            // The stored feed still holds the entry: it comes back.
            self->loadDataFromDB(QVariant(), {});
            showFailure(self->container(), error);
        });
}

void ProjectDetailProgressViewController::resend(const WorkEntry &entry)
{
    // Only an entry that came from the outbox has a transport id; there is nothing to send again
    // for a server entry.
    if (!entry || !entry->relateTransportId)
        return;
    QVRDBMapper *db = PelmoRecordStore::db();
    // The record is read afresh by member and transport id, since the entry holds only the number.
    const auto record = db ? db->searchSingle<PelmoMsgSenderModel>(
                                 QVRDBWhere(QStringLiteral("userMid=? and transportId=?"),
                                            {PelmoRecordStore::me(), qint64(entry->relateTransportId)}),
                                 QString())
                           : nullptr;
    // The record may have left the outbox since the row was drawn; then there is nothing to retry.
    if (!record)
        return;
    // The retry reuses the same record, so a later status notification carries the same transport
    // id and appendProgress() updates the existing row.
    if (auto sender = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle()))
        sender->sendMsgRetry(record->transportId(), {});
}
