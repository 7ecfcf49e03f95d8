// What the CRM record feeds do when a record row reports an action, and
// their reply bar. One class with CRMRecordFeedViewController.cpp.

#include "CRMRecordFeedViewController.h"

#include "../Cells/CRMVisitListTableViewCell.h"
#include "../Model/CRMBaseStorageKeyModel.h"
#include "../Model/CRMVisitData.h"
#include "../Model/CRMVisitReplyData.h"
#include "../CRMVisitRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/WorkCycle/Screens/WorkCycleReplyToolBar.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

namespace {

using Record = CRMRecordFeedViewController::Record;

Record recordOf(const PelmoShareDisplayPtr &post)
{
    return std::dynamic_pointer_cast<CRMVisitData>(post);
}

std::shared_ptr<CRMVisitReplyData> replyOf(const PelmoShareReplyPtr &reply)
{
    return std::dynamic_pointer_cast<CRMVisitReplyData>(reply);
}

QString replierName(const QString &mid, const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, coId) : std::nullopt;
    return person ? person->displayName : QString();
}

// One request of the screen's company.
void sendFor(QObject *owner, const QString &coId, qint64 itype, const QVariantMap &fields, QWidget *overlay,
             CRMVisitRequests::Success success, CRMVisitRequests::Failure failure)
{
    CRMVisitRequests::send(owner, coId, itype, fields, overlay, std::move(success), std::move(failure));
}

}  // namespace

int CRMRecordFeedViewController::rowOf(const Record &record) const
{
    for (int i = 0; i < m_datas.size(); ++i) {
        if (m_datas.at(i) == record)
            return i;
    }
    return -1;
}

void CRMRecordFeedViewController::shareCellReplyForShare(PelmoBaseShareTableViewCell *, const Post &post)
{
    const Record record = recordOf(post);
    if (!record || !m_toolBar)
        return;
    m_currentData = record;
    QPointer<CRMRecordFeedViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(tableView(), tableView()->rectForRow(IndexPath{recordSection(), rowOf(record)}));
    m_toolBar->showInView(this, QStringLiteral("评论:"), std::make_shared<CRMBaseStorageKeyModel>(record->msgId, QString()),
                          [self, record] {
                              if (self && self->m_toolBar)
                                  self->reply(record, nullptr, self->m_toolBar->text());
                          });
}

void CRMRecordFeedViewController::shareCellReplyForReply(PelmoBaseShareTableViewCell *, const Reply &answered,
                                                         const Post &post)
{
    const Record record = recordOf(post);
    const auto entry = replyOf(answered);
    if (!record || !entry || !m_toolBar)
        return;
    // The likes row has no author: answering it comments on the record.
    if (entry->isLikesRow()) {
        shareCellReplyForShare(nullptr, post);
        return;
    }
    m_currentData = record;
    const QString name = replierName(entry->mid, record->coId());
    const QString place = name.isEmpty() ? QStringLiteral("回复:") : QStringLiteral("回复%1:").arg(name);
    QPointer<CRMRecordFeedViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(tableView(), tableView()->rectForRow(IndexPath{recordSection(), rowOf(record)}));
    m_toolBar->showInView(this, place, std::make_shared<CRMBaseStorageKeyModel>(record->msgId, entry->replyId),
                          [self, record, entry] {
                              if (self && self->m_toolBar)
                                  self->reply(record, entry, self->m_toolBar->text());
                          });
}

void CRMRecordFeedViewController::reply(const Record &record, const std::shared_ptr<CRMVisitReplyData> &answered,
                                        const QString &content)
{
    // An empty reply is never sent; the bar kept its (blank) draft.
    if (content.trimmed().isEmpty())
        return;
    QVariantMap fields{{QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid()},
                       {QStringLiteral("msgId"), record->msgId},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("type"), replyType()}};
    const QString answeredId = answered ? answered->replyId : QString();
    if (!answeredId.isEmpty())
        fields.insert(QStringLiteral("upId"), answeredId);
    QPointer<CRMRecordFeedViewController> self(this);
    sendFor(
        this, companyId(), kReplyRequest, fields, this,
        [self, record, answeredId](const std::shared_ptr<PelmoResponseModel> &answer) {
            // The draft goes only now that the reply is in.
            CRMBaseStorageKeyModel sent(record->msgId, answeredId);
            WorkCycleReplyToolBar::draftSent(sent);
            const auto added = answer ? RecordJson::decode<CRMVisitReplyData>(answer->object) : nullptr;
            if (added)
                record->addReply(added);
            if (self)
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void CRMRecordFeedViewController::shareCellFavour(PelmoBaseShareTableViewCell *, const Post &post)
{
    const Record record = recordOf(post);
    if (!record)
        return;
    const bool withdraw = record->isFavourAlready();
    if (withdraw)
        record->cancelFavour();
    else
        record->favour();
    tableView()->reloadData();
    QPointer<CRMRecordFeedViewController> self(this);
    sendFor(this, companyId(), withdraw ? kUnlikeRequest : kLikeRequest, {{QStringLiteral("msgId"), record->msgId}},
            nullptr, nullptr, [self, record, withdraw](const QString &message) {
                // Refused: the like goes back to what it was.
                if (withdraw)
                    record->favour();
                else
                    record->cancelFavour();
                if (!self)
                    return;
                self->toast(message);
                self->tableView()->reloadData();
            });
}

void CRMRecordFeedViewController::shareCellDeleteShare(PelmoBaseShareTableViewCell *, const Post &post)
{
    const Record record = recordOf(post);
    if (!record)
        return;
    if (record->local) {
        // Still in the outbox: the entry is withdrawn so a send under way
        // never publishes it; one the server took already is deleted there.
        const auto entry = outboxEntry(qint64(record->relateTransportId));
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
        if (entry && outbox) {
            const QString coId = companyId();
            outbox->cancelMsg(entry->transportId(), [coId](const QVRResponsePtr &answer) {
                const auto taken = std::dynamic_pointer_cast<CRMVisitData>(
                    answer ? answer->getSingleObject(&CRMVisitData::staticMetaObject) : nullptr);
                if (!taken || taken->msgId.isEmpty())
                    return;
                sendFor(nullptr, coId, kDeleteRequest, {{QStringLiteral("msgId"), taken->msgId}}, nullptr, nullptr,
                        nullptr);
            });
        } else if (entry) {
            entry->deleteToStorage();
        }
        deleteData(record);
        return;
    }
    deleteOnServer(record->msgId, record);
}

void CRMRecordFeedViewController::deleteOnServer(const QString &msgId, const Record &record)
{
    QPointer<CRMRecordFeedViewController> self(this);
    sendFor(this, companyId(), kDeleteRequest, {{QStringLiteral("msgId"), msgId}}, this,
            [self, record](const std::shared_ptr<PelmoResponseModel> &) {
                if (self)
                    self->deleteData(record);
            },
            nullptr);
}

void CRMRecordFeedViewController::deleteData(const Record &record)
{
    int row = -1;
    for (int i = 0; i < m_datas.size() && row < 0; ++i) {
        const Record &shown = m_datas.at(i);
        if (shown->local != record->local)
            continue;
        const bool same = record->local ? shown->relateTransportId == record->relateTransportId
                                        : shown->msgId.toLongLong() == record->msgId.toLongLong();
        if (same)
            row = i;
    }
    if (row < 0)
        return;
    m_datas.removeAt(row);
    tableView()->reloadData();
    if (!record->local) {
        // Every stored copy of the member goes, not only the one shown.
        if (QVRDBMapper *db = PelmoMainModuleProtocol::mainModule()->dbModule())
            db->deleteWithClass(QVRRecordClass::of<CRMVisitData>(),
                                QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgId=?"),
                                           {PelmoMainModuleProtocol::currentMid(), companyId(), record->msgId}));
    }
    if (m_datas.isEmpty())
        loadDataFromService(QVariant(), nullptr);
}

void CRMRecordFeedViewController::shareCellDeleteReply(PelmoBaseShareTableViewCell *, const Reply &reply, const Post &post)
{
    const Record record = recordOf(post);
    const auto entry = replyOf(reply);
    if (!record || !entry || entry->replyId.isEmpty())
        return;
    QPointer<CRMRecordFeedViewController> self(this);
    sendFor(
        this, companyId(), kDeleteReplyRequest, {{QStringLiteral("replyId"), entry->replyId}}, this,
        [self, record, entry](const std::shared_ptr<PelmoResponseModel> &) {
            record->deleteReply(entry);
            if (self)
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void CRMRecordFeedViewController::shareCellFailedToResend(PelmoBaseShareTableViewCell *, const Post &post)
{
    const Record record = recordOf(post);
    if (!record)
        return;
    const auto entry = outboxEntry(qint64(record->relateTransportId));
    const auto sender = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (sender && entry)
        sender->sendMsgRetry(entry->transportId(), {});
}

void CRMRecordFeedViewController::shareCellHideTool(PelmoBaseShareTableViewCell *)
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
}

void CRMRecordFeedViewController::shareCellTapEmptyAction(PelmoBaseShareTableViewCell *, const Post &)
{
    hideTools();
}

void CRMRecordFeedViewController::hideTools()
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
    for (TableViewCell *cell : tableView()->visibleCells()) {
        if (auto *row = qobject_cast<CRMVisitListTableViewCell *>(cell))
            row->hideReply();
    }
}

void CRMRecordFeedViewController::tableViewCell(TableViewCell *, const QString &operation, const QVariant &object)
{
    const Record record = recordOf(object.value<PelmoShareDisplayPtr>());
    if (!record || operation != QStringLiteral("placeClickAction"))
        return;
    const auto place = record->address();
    if (!place)
        return;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (next)
        next->setProperty("address", QVariant::fromValue(place));
    push(next);
}
