#include "TaskDetailPorgressViewController.h"

#include "TaskProgressChildTableViewCell.h"
#include "TaskProgressRootTableViewCell.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Model/TaskMsgGroupData.h"
#include "Profession/Task/Model/TaskProgressData.h"
#include "Profession/Task/Model/TaskStore.h"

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
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Share/Feed/WorkProgressEntrySupport.h"
#include "Profession/Share/Feed/WorkProgressFeedSupport.h"
#include "Profession/Share/Feed/PelmoShareCellDelegate.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Voice/PlayAudio.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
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
#include <utility>

using WorkProgressFeedSupport::idValue;

TaskDetailPorgressViewController::TaskDetailPorgressViewController(QWidget *parent)
    : WorkProgressFeedViewController(TaskProgressRootTableViewCell::kIdentifier, [] { return new TaskProgressRootTableViewCell; }, parent)
{
}

TaskDetailPorgressViewController::~TaskDetailPorgressViewController() = default;

QVariant TaskDetailPorgressViewController::taskValue() const
{
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

void TaskDetailPorgressViewController::setTaskValue(const QVariant &value)
{
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
    if (m_task && !m_task->tkId.isEmpty())
        tkId = m_task->tkId;
}

QString TaskDetailPorgressViewController::coId() const
{
    return m_task ? m_task->coId() : QString();
}

void TaskDetailPorgressViewController::viewDidLoad()
{
    WorkProgressFeedViewController::viewDidLoad();
    QPointer<TaskDetailPorgressViewController> self(this);
    observe(kActionNotification, [self](const Notification &note) {
        if (!self)
            return;
        if (!note.object.toString().isEmpty())
            self->tkId = note.object.toString();
        const std::optional<QString> shown = std::exchange(self->m_reveal, std::nullopt);
        self->loadDataFromService(QVariant(), [self, shown](const QVariant &) {
            if (self && shown)
                self->reveal(*shown);
        });
    });
    // The outbox is followed while the composer covers the screen as well.
    observe(PelmoTransportNotification::statusName(), [self](const Notification &note) {
        if (self)
            self->followOutbox(note);
    });
}

void TaskDetailPorgressViewController::followOutbox(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != kMsgType || record->userMid() != TaskStore::me() || !m_progressDatas)
        return;
    const quint64 transport = quint64(record->transportId());
    if (record->transportStatus() == 3) {
        // Sent once it had failed (sent again, or found on the server): the
        // server's page brings it with its own id. A send that went at once
        // is reloaded by the composer's notice.
        if (m_failedShown.remove(transport))
            QTimer::singleShot(0, this, [this] { loadDataFromService(QVariant(), {}); });
        else
            tableView()->reloadData();
        return;
    }
    const Entry entry = WorkProgressFeedSupport::ownEntryFromOutbox<TaskProgressData>(*record);
    if (!entry || idValue(entry->tkId) != idValue(tkId))
        return;
    if (record->transportStatus() == 2) {
        m_failedShown.insert(transport);
        // An answer lost on the way back: the server may hold the reply.
        QPointer<TaskDetailPorgressViewController> self(this);
        settleLostSend(record, [self] {
            if (self)
                self->loadDataFromService(QVariant(), {});
        });
    }
    if (!entry->root && !WorkProgressFeedSupport::hangOwnReply(*m_progressDatas, entry))
        return;
    // A pending root's row reads its new state from the record.
    tableView()->reloadData();
}

// ---------------------------------------------------------------- loading

std::optional<TaskDetailPorgressViewController::Entries> TaskDetailPorgressViewController::localDatas() const
{
    QVRDBMapper *db = TaskStore::db();
    if (!db)
        return std::nullopt;
    // The composer files progress without a belongId, so only the task and
    // root tests below pick the entries.
    const auto records = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus!=3"),
                   {TaskStore::me(), coId(), kMsgType}),
        QString(), 0, 10000);
    if (records.isEmpty())
        return std::nullopt;
    Entries out;
    for (const auto &record : records) {
        const Entry entry = record ? WorkProgressFeedSupport::entryFromOutbox<TaskProgressData>(*record) : nullptr;
        if (!entry || !entry->root || idValue(entry->tkId) != idValue(tkId))
            continue;
        entry->local = true;
        entry->relateTransportId = quint64(record->transportId());
        entry->setCoId(coId());
        out.append(entry);
    }
    return out;
}

TaskDetailPorgressViewController::Entries TaskDetailPorgressViewController::ownReplies() const
{
    return WorkProgressFeedSupport::ownReplies<TaskProgressData>(
        TaskStore::db(),
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus in (1, 2)"),
                   {TaskStore::me(), coId(), kMsgType}),
        [this](const PelmoMsgSenderModel &, const TaskProgressData &entry) { return idValue(entry.tkId) == idValue(tkId); });
}

void TaskDetailPorgressViewController::sortEntries(Entries &entries)
{
    using Keys = std::pair<quint64, qint64>;  // transport, id
    QVRFoundationMutableArray::stableSortByKey(
        entries, [](const Entry &e) { return Keys(e->relateTransportId, idValue(e->rpId)); },
        [](const Keys &a, const Keys &b) { return a > b; });
}

void TaskDetailPorgressViewController::setEntries(Entries entries)
{
    sortEntries(entries);
    m_progressDatas = entries;
    tableView()->reloadData();
}

TaskDetailPorgressViewController::Entries TaskDetailPorgressViewController::storedEntries(const QString &tkId,
                                                                                        const QString &me,
                                                                                        const QString &coId, int limit)
{
    Entries roots;
    QVRDBMapper *db = TaskStore::db();
    if (!db || tkId.isEmpty())
        return roots;
    // Three reads: the roots, all their replies, this member's outbox.
    roots = db->search<TaskProgressData>(QVRDBWhere(QStringLiteral("tkId=? and userMid=? and root=1"), {tkId, me}),
                                         QStringLiteral("rpId+0 desc"), 0, limit);
    QHash<qint64, Entries> replies = WorkProgressFeedSupport::storedReplies<TaskProgressData>(db, QStringLiteral("tkId"), tkId, me);
    // The composer files progress without a belongId, so only the task and
    // root tests pick the outbox's entries.
    const auto records = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus!=3"), {me, coId, kMsgType}),
        QString(), 0, 10000);
    Entries pending;
    for (const auto &record : records) {
        const Entry entry = record ? WorkProgressFeedSupport::entryFromOutbox<TaskProgressData>(*record) : nullptr;
        if (!entry || idValue(entry->tkId) != idValue(tkId))
            continue;
        if (entry->root) {
            entry->local = true;
            entry->relateTransportId = quint64(record->transportId());
            entry->setCoId(coId);
            pending.append(entry);
        } else if (WorkProgressFeedSupport::showsOwnReply(*record)) {
            // Replies being sent, or failed, hang under their roots after the stored ones.
            entry->local = true;
            entry->relateTransportId = quint64(record->transportId());
            replies[idValue(entry->prId)].append(entry);
        }
    }
    roots = WorkProgressFeedSupport::withPending(roots, replies, pending, coId);
    sortEntries(roots);
    return roots;
}

void TaskDetailPorgressViewController::loadDataFromDB(const QVariant &, Completion complete)
{
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    const int n = qMax(10, int(m_progressDatas ? m_progressDatas->size() : 0) + 1);
    const Entries entries = storedEntries(tkId, TaskStore::me(), coId(), n);
    setEntries(entries);
    if (complete)
        complete(WorkProgressFeedSupport::asRecords(entries));
}

void TaskDetailPorgressViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto network = WorkProgressFeedViewController::network();
    if (!network)
        return;
    if (tkId.isEmpty() && m_task)
        tkId = m_task->tkId;
    auto param = ServiceParam::param(kListRequest);
    param->setNextId(nextId);
    param->setSize(kPage);
    param->put(QStringLiteral("tkId"), tkId);
    param->put(QStringLiteral("prViewType"), QStringLiteral("2"));
    const bool first = !nextId.isValid() || nextId.isNull();
    const QString task = tkId;
    const QString me = TaskStore::me();
    const QString company = coId();
    QPointer<TaskDetailPorgressViewController> self(this);
    const auto request = network->baseNetworkTaskPreComplete(
        param,
        [first, task, me, company](const QVRResponsePtr &response) -> std::any {
            return WorkProgressFeedSupport::storePage<TaskProgressData>(response, first, QStringLiteral("tkId"), task, me,
                                                                         company);
        },
        [self, first, complete](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            Entries page = std::any_cast<Entries>(result);
            if (first) {
                if (const auto pending = self->localDatas())
                    page = *pending + page;
            }
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            Entries all = first ? Entries() : self->m_progressDatas.value_or(Entries());
            all += page;
            if (first) {
                // The member's replies on their way or failed stay under their roots.
                for (const Entry &reply : self->ownReplies())
                    WorkProgressFeedSupport::hangOwnReply(all, reply);
            }
            self->setEntries(all);
            if (complete)
                complete(WorkProgressFeedSupport::asRecords(page));
            if (self->footView())
                self->footView()->setHasMore(page.size() >= kPage);
            self->loadFinished();
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->loadFinished();
            if (complete)
                complete(QVariant());
            showFailure(QVRScreen::keyWindow(), error);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

QVariant TaskDetailPorgressViewController::nextId()
{
    if (!m_progressDatas || m_progressDatas->isEmpty())
        return QVariant();
    return QVariant(idValue(m_progressDatas->last()->rpId));
}

void TaskDetailPorgressViewController::forgetEntries()
{
    m_progressDatas.reset();
}

bool TaskDetailPorgressViewController::shouldUpdateForPushData(qint64 kinds)
{
    return (kinds & 4) != 0;
}

// ---------------------------------------------------------------- table

QString TaskDetailPorgressViewController::itemId() const
{
    return tkId;
}

QVRDBWhere TaskDetailPorgressViewController::unreadWhere() const
{
    return TaskMsgGroupData::unreadWhere(tkId);
}

QList<WorkProgressFeedViewController::WorkEntry> TaskDetailPorgressViewController::shownEntries() const
{
    return WorkProgressEntrySupport::entries(m_progressDatas);
}

// ---------------------------------------------------------------- actions

void TaskDetailPorgressViewController::compose()
{
    if (!m_task)
        return;
    ViewController *composer = ControllerManager::instantiateViewControllerWithIdentifier(kReplyComposer);
    if (!composer) {
        Log::info(QStringLiteral("the progress composer is not in this build"));
        return;
    }
    composer->setProperty("tkData", taskValue());
    UIViewControllerPelmo::setCoId(composer, coId());
    m_reveal = QString();
    ViewController *host = fatherController() ? fatherController() : this;
    host->presentViewController(new BaseNavViewController(composer), true);
}

void TaskDetailPorgressViewController::reply(const WorkEntry &chosen)
{
    const Entry answered = std::dynamic_pointer_cast<TaskProgressData>(chosen);
    if (!answered)
        return;
    // The composer comes with the progress composers; until then nothing opens.
    ViewController *composer = ControllerManager::instantiateViewControllerWithIdentifier(kReplyComposer);
    if (!composer) {
        Log::info(QStringLiteral("the progress reply composer is not in this build"));
        return;
    }
    composer->setProperty("progressData", QVariant::fromValue(QVRJsonModelPtr(answered)));
    m_reveal = answered->root ? answered->rpId : answered->prId;
    composer->setProperty("tkData", taskValue());
    UIViewControllerPelmo::setCoId(composer, coId());
    auto *navigation = new BaseNavViewController(composer);
    ViewController *host = fatherController() ? fatherController() : this;
    host->presentViewController(navigation, true);
}

void TaskDetailPorgressViewController::deleteProgress(WorkEntry chosen)
{
    const Entry entry = std::dynamic_pointer_cast<TaskProgressData>(chosen);
    if (!entry || !m_progressDatas)
        return;
    Entries &list = *m_progressDatas;
    if (entry->root) {
        if (!WorkProgressFeedSupport::dropRoot(list, entry, tableView()))
            return;
    } else if (entry->local) {
        WorkProgressFeedSupport::dropOwnReply(list, entry);
        tableView()->reloadData();
        return;
    } else {
        bool removed = false;
        WorkProgressFeedSupport::dropReply(list, entry, &removed);
        if (removed)
            tableView()->reloadData();
    }
    const auto network = WorkProgressFeedViewController::network();
    if (!network)
        return;
    const auto param = WorkProgressFeedSupport::deleteParam(kDeleteRequest, coId(), entry->rpId);
    QPointer<TaskDetailPorgressViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, entry](const QVRResponsePtr &) {
            if (QVRDBMapper *db = TaskStore::db())
                db->deleteToDB(entry);
            if (self)
                self->tableView()->reloadData();
        },
        [self, entry](const QVRResponsePtr &error) {
            if (!self)
                return;
            ViewController *host = self->fatherController() ? self->fatherController() : self.data();
            showFailure(host, error);
            // The entry comes back at its place.
            if (self->m_progressDatas && entry->root) {
                const bool shown = std::any_of(self->m_progressDatas->cbegin(), self->m_progressDatas->cend(),
                                               [&](const Entry &e) { return e == entry; });
                if (!shown)
                    self->setEntries(*self->m_progressDatas + Entries{entry});
            } else if (self->m_progressDatas) {
                for (const Entry &root : *self->m_progressDatas) {
                    if (idValue(root->rpId) != idValue(entry->prId))
                        continue;
                    Entries replies = root->replys.value_or(Entries());
                    if (!replies.contains(entry)) {
                        replies.append(entry);
                        std::stable_sort(replies.begin(), replies.end(),
                                         [](const Entry &a, const Entry &b) { return idValue(a->rpId) > idValue(b->rpId); });
                        root->replys = replies;
                    }
                    break;
                }
                self->tableView()->reloadData();
            }
        });
}

void TaskDetailPorgressViewController::resend(const WorkEntry &entry)
{
    if (!entry || !entry->relateTransportId)
        return;
    if (auto sender = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle()))
        sender->sendMsgRetry(qint64(entry->relateTransportId), {});
}

void TaskDetailPorgressViewController::reveal(const QString &rootId)
{
    TableView *table = tableView();
    int row = -1;
    if (!rootId.isEmpty()) {
        const Entries entries = m_progressDatas.value_or(Entries());
        for (int i = 0; i < entries.size() && row < 0; ++i) {
            if (entries.at(i) && !entries.at(i)->rpId.isEmpty() && idValue(entries.at(i)->rpId) == idValue(rootId))
                row = i;
        }
    }
    if (row < 0) {
        table->setContentOffsetY(0);
        return;
    }
    // A reply is the last line of its root: the root's bottom must be in
    // view, even when the root is taller than the list.
    const QRect rect = table->rectForRow(IndexPath{1, row});
    const int height = table->viewport()->height();
    const int offset = table->contentOffsetY();
    if (rect.isNull() || (rect.top() >= offset && rect.bottom() + 1 <= offset + height))
        return;
    table->setContentOffsetY(qMax(rect.top(), rect.bottom() + 1 - height));
}

void TaskDetailPorgressViewController::scrollViewDidScroll(TableView *table)
{
    WorkProgressFeedViewController::scrollViewDidScroll(table);
    if (auto *container = qobject_cast<TaskDetailViewController *>(fatherController()))
        container->slideHead(table->contentOffsetY());
}
