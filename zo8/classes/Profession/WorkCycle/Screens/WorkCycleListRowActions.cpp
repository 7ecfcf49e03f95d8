// What the work-circle feed does when a row reports an action, and its
// reply bar. One class with WorkCycleListViewController.cpp.

#include "WorkCycleListViewController.h"

#include "WorkCycleReplyToolBar.h"
#include "../Cells/WorkCycleTableViewCell.h"
#include "../Model/WorkCycleData.h"
#include "../Model/WorkCycleReplyData.h"
#include "../Model/WorkCycleReplyStorageKeyModel.h"
#include "../WorkCycleRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Public/PelmoURLModel.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QCoreApplication>

namespace {

QVRDBMapper *rowActionsDb()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

std::shared_ptr<WorkCycleData> cycleOf(const PelmoShareDisplayPtr &post)
{
    return std::dynamic_pointer_cast<WorkCycleData>(post);
}

std::shared_ptr<WorkCycleReplyData> cycleReplyOf(const PelmoShareReplyPtr &reply)
{
    return std::dynamic_pointer_cast<WorkCycleReplyData>(reply);
}

QString replierName(const QString &mid)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, QString()) : std::nullopt;
    return person ? person->displayName : QString();
}

}  // namespace

int WorkCycleListViewController::rowOf(const std::shared_ptr<WorkCycleData> &post) const
{
    for (int i = 0; i < m_datas.size(); ++i) {
        if (m_datas.at(i) == post)
            return i;
    }
    return -1;
}

void WorkCycleListViewController::shareCellReplyForShare(PelmoBaseShareTableViewCell *, const Post &post)
{
    const auto cycle = cycleOf(post);
    if (!cycle || !m_toolBar)
        return;
    m_currentData = cycle;
    QPointer<WorkCycleListViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(tableView(), tableView()->rectForRow(IndexPath{1, rowOf(cycle)}));
    m_toolBar->showInView(this, QStringLiteral("评论:"),
                          std::make_shared<WorkCycleReplyStorageKeyModel>(cycle->msgId, QString()), [self, cycle] {
                              if (self && self->m_toolBar)
                                  self->reply(cycle, nullptr, self->m_toolBar->text(), QString());
                          });
}

void WorkCycleListViewController::shareCellReplyForReply(PelmoBaseShareTableViewCell *, const Reply &answered,
                                                         const Post &post)
{
    const auto cycle = cycleOf(post);
    const auto entry = cycleReplyOf(answered);
    if (!cycle || !entry || !m_toolBar)
        return;
    m_currentData = cycle;
    const QString name = replierName(entry->mid);
    const QString place = name.isEmpty() ? QStringLiteral("回复:") : QStringLiteral("回复%1:").arg(name);
    QPointer<WorkCycleListViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(tableView(), tableView()->rectForRow(IndexPath{1, rowOf(cycle)}));
    m_toolBar->showInView(this, place, std::make_shared<WorkCycleReplyStorageKeyModel>(cycle->msgId, entry->replyId),
                          [self, cycle, entry] {
                              if (self && self->m_toolBar)
                                  self->reply(cycle, entry->type == 1 ? nullptr : entry, self->m_toolBar->text(),
                                              entry->replyId);
                          });
}

void WorkCycleListViewController::reply(const std::shared_ptr<WorkCycleData> &post,
                                        const std::shared_ptr<WorkCycleReplyData> &answered, const QString &content,
                                        const QString &draftReply)
{
    QVariantMap fields{{QStringLiteral("status"), QStringLiteral("1")},
                       {QStringLiteral("msId"), post->msgId},
                       {QStringLiteral("content"), content}};
    if (answered && !answered->replyId.isEmpty())
        fields.insert(QStringLiteral("upId"), answered->replyId);
    QPointer<WorkCycleListViewController> self(this);
    WorkCycleRequests::send(
        this, WorkCycleRequests::kReply, fields, this,
        [self, post, draftReply](const std::shared_ptr<PelmoResponseModel> &answer) {
            WorkCycleReplyStorageKeyModel sent(post->msgId, draftReply);
            WorkCycleReplyToolBar::draftSent(sent);
            const auto added = answer ? RecordJson::decode<WorkCycleReplyData>(answer->object) : nullptr;
            if (added)
                post->addReply(added);
            if (self)
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void WorkCycleListViewController::shareCellDeleteShare(PelmoBaseShareTableViewCell *, const Post &post)
{
    const auto cycle = cycleOf(post);
    if (!cycle)
        return;
    if (cycle->local) {
        // Only in the outbox: the entry is withdrawn so a send still under
        // way never publishes it; one the server took already is deleted there.
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
        QVRDBMapper *db = rowActionsDb();
        const QString me = PelmoMainModuleProtocol::currentMid();
        const bool mine = db && db->searchSingle<PelmoMsgSenderModel>(
            QVRDBWhere(QStringLiteral("userMid=? and transportId=? and msgType=?"),
                       {me, qint64(cycle->relateTransportId), WorkCycleData::kOutboxType}));
        if (outbox && mine) {
            QPointer<WorkCycleListViewController> self(this);
            outbox->cancelMsg(qint64(cycle->relateTransportId), [self, me](const QVRResponsePtr &answer) {
                const auto answered = std::dynamic_pointer_cast<WorkCycleData>(
                    answer ? answer->getSingleObject(&WorkCycleData::staticMetaObject) : nullptr);
                const QString msgId = answered ? (answered->id.isEmpty() ? answered->msgId : answered->id) : QString();
                if (msgId.isEmpty())
                    return;
                WorkCycleRequests::send(
                    qApp, WorkCycleRequests::kDeletePost, {{QStringLiteral("msId"), msgId}}, nullptr,
                    [self, me, msgId](const std::shared_ptr<PelmoResponseModel> &) {
                        if (QVRDBMapper *store = rowActionsDb())
                            store->deleteWithClass(QVRRecordClass::of<WorkCycleData>(),
                                                   QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {me, msgId}));
                        // A page loaded while the post was out may list it.
                        if (!self)
                            return;
                        for (const auto &shown : self->datas()) {
                            if (!shown->local && shown->msgId == msgId) {
                                self->deleteData(shown);
                                break;
                            }
                        }
                    },
                    nullptr);
            });
        } else if (db) {
            db->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(),
                                QVRDBWhere(QStringLiteral("userMid=? and transportId=? and msgType=?"),
                                           {me, qint64(cycle->relateTransportId), WorkCycleData::kOutboxType}));
        }
        deleteData(cycle);
        return;
    }
    QPointer<WorkCycleListViewController> self(this);
    WorkCycleRequests::send(
        this, WorkCycleRequests::kDeletePost, {{QStringLiteral("msId"), cycle->msgId}}, this,
        [self, cycle](const std::shared_ptr<PelmoResponseModel> &) {
            // The member's stored copies go with it.
            if (QVRDBMapper *db = rowActionsDb())
                db->deleteWithClass(QVRRecordClass::of<WorkCycleData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and msgId=?"),
                                               {PelmoMainModuleProtocol::currentMid(), cycle->msgId}));
            if (self)
                self->deleteData(cycle);
        },
        nullptr);
}

void WorkCycleListViewController::deleteData(const std::shared_ptr<WorkCycleData> &post)
{
    const int row = rowOf(post);
    if (row < 0)
        return;
    m_datas.removeAt(row);
    tableView()->deleteRows({IndexPath{1, row}});
    if (m_datas.isEmpty())
        loadDataFromService(QVariant(), nullptr);
}

void WorkCycleListViewController::shareCellDeleteReply(PelmoBaseShareTableViewCell *, const Reply &reply, const Post &post)
{
    const auto cycle = cycleOf(post);
    const auto entry = cycleReplyOf(reply);
    if (!cycle || !entry || entry->replyId.isEmpty())
        return;
    QPointer<WorkCycleListViewController> self(this);
    WorkCycleRequests::send(
        this, WorkCycleRequests::kDeleteReply, {{QStringLiteral("replyId"), entry->replyId}}, this,
        [self, cycle, entry](const std::shared_ptr<PelmoResponseModel> &) {
            cycle->deleteReply(entry);
            if (self)
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void WorkCycleListViewController::shareCellFavour(PelmoBaseShareTableViewCell *, const Post &post)
{
    const auto cycle = cycleOf(post);
    if (!cycle)
        return;
    QPointer<WorkCycleListViewController> self(this);
    WorkCycleRequests::togglePraise(
        this, cycle,
        [self] {
            if (self)
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void WorkCycleListViewController::shareCellFailedToResend(PelmoBaseShareTableViewCell *, const Post &post)
{
    const auto cycle = cycleOf(post);
    if (!cycle)
        return;
    QVRDBMapper *db = rowActionsDb();
    const auto record = db ? db->searchSingle<PelmoMsgSenderModel>(
                                 QVRDBWhere(QStringLiteral("userMid=? and transportId=? and msgType=?"),
                                            {PelmoMainModuleProtocol::currentMid(), cycle->relateTransportId,
                                             WorkCycleData::kOutboxType}),
                                 QString(), true)
                           : nullptr;
    const auto sender = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (sender)
        sender->sendMsgRetry(record ? record->transportId() : 0, {});
}

void WorkCycleListViewController::shareCellHideTool(PelmoBaseShareTableViewCell *)
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
}

void WorkCycleListViewController::shareCellLookURLAction(PelmoBaseShareTableViewCell *,
                                                         const std::shared_ptr<PelmoURLModel> &link)
{
    if (!link)
        return;
    if (ViewController *browser = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"))) {
        browser->setProperty("url", link->url);
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(browser, true);
    }
}

void WorkCycleListViewController::shareCellTapEmptyAction(PelmoBaseShareTableViewCell *, const Post &)
{
    hideTools();
}

void WorkCycleListViewController::hideTools()
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
    for (TableViewCell *cell : tableView()->visibleCells()) {
        if (auto *row = qobject_cast<WorkCycleTableViewCell *>(cell))
            row->hideReply();
    }
}

void WorkCycleListViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    if (m_toolBar && m_toolBar->isShowing())
        hideTools();
}

void WorkCycleListViewController::tableViewCell(TableViewCell *, const QString &operation, const QVariant &object)
{
    const auto post = cycleOf(object.value<PelmoShareDisplayPtr>());
    if (!post)
        return;
    ViewController *next = nullptr;
    if (operation == QStringLiteral("placeClickAction")) {
        const auto place = post->address();
        if (!place)
            return;
        next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
        if (next)
            next->setProperty("address", QVariant::fromValue(place));
    } else if (operation == QStringLiteral("lookMans")) {
        next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("WorkCycleRemindMansViewController"));
        if (next) {
            next->setProperty("labels", post->friendLabelIds());
            if (post->authority == WorkCycleData::HiddenFromLabels)
                next->setTitle(QStringLiteral("不给谁看"));
            else if (post->authority == WorkCycleData::ShownToLabels)
                next->setTitle(QStringLiteral("谁可以看"));
        }
    }
    if (!next)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}
