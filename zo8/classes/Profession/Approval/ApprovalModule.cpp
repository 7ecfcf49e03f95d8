/*
 * Keeps the member's single approval entry in the conversation list in step with the latest event.
 * Both the message handler and approvalHavePublish() end in updatePelmoMsgGroup(), which changes
 * the entry found by talkListEntry() or makes one. While an ApprovalBatch is current, the entry is
 * shared through it and a new entry is announced only after the commit.
 */
#include "ApprovalModule.h"

#include "Model/ApprovalData.h"
#include "Model/ApprovalMsgGroupData.h"
#include "Model/ApprovalStore.h"

#include "Profession/Message/Model/PelmoMsgGroupData.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <QDateTime>

ApprovalModule::ApprovalModule() = default;
ApprovalModule::~ApprovalModule() = default;

std::shared_ptr<PelmoMsgGroupData> ApprovalModule::talkListEntry()
{
    QVRDBMapper *d = ApprovalStore::db();
    if (!d)
        return nullptr;
    // The first message of a group searches the database; later ones get the object kept in the
    // batch, including an entry made earlier in the group and not yet committed.
    ApprovalBatch *batch = ApprovalBatch::current();
    if (batch && batch->entry)
        return batch->entry;
    auto entry = d->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {ApprovalStore::me(), kListType}), QString(), true);
    if (batch && entry) {
        batch->entry = entry;
        batch->found(entry->primaryKeyValue());
    }
    return entry;
}

void ApprovalModule::updatePelmoMsgGroup(const QString &text, const QString &lastTime)
{
    if (auto entry = talkListEntry()) {
        entry->lastMessage = text;
        entry->currentTime = lastTime;
        if (ApprovalBatch::current()) {
            // As the entry's own update: its count is stale.
            entry->shouldCalculateAgain = true;
            ApprovalStore::update(entry);
        } else {
            entry->updateToStorage();
        }
        return;
    }
    auto entry = std::make_shared<PelmoMsgGroupData>();
    entry->dataType = kListType;
    entry->setUserMid(ApprovalStore::me());
    entry->title = QStringLiteral("审批");
    entry->lastMessage = text;
    entry->currentTime = lastTime;
    entry->shouldCalculateAgain = true;
    // Live before the conversation list takes it, so that later look-ups
    // change the object it shows (a read of the list in between would make
    // another one live). Announced without waiting for the main thread.
    const auto announce = [entry] {
        ApprovalStore::keepLive(entry);
        const QVariant object = QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(entry));
        dispatchMainAsync([object] { NotificationCenter::defaultCenter().post(PelmoMsgGroupData::kAddNotification, object); });
    };
    // Keeping the new entry in the batch lets the next message update it instead of making a
    // second one. Without a batch it is announced only if the insert reports success.
    if (ApprovalBatch *batch = ApprovalBatch::current()) {
        ApprovalStore::insert(entry);
        batch->entry = entry;
        batch->afterCommit(announce);
    } else if (entry->BaseData::inserToStorage()) {
        announce();
    }
}

void ApprovalModule::approvalHavePublish(const std::shared_ptr<ApprovalData> &approval)
{
    if (!approval)
        return;
    // The integer division cuts the time to whole seconds but keeps it in milliseconds:
    // 1700000000123 becomes 1700000000000.
    const QString now = QString::number(QDateTime::currentMSecsSinceEpoch() / 1000 * 1000);
    // An existing row is left as it is; the shared entry below still takes the text and time.
    if (!ApprovalMsgGroupData::rowOf(approval->aId)) {
        auto row = std::make_shared<ApprovalMsgGroupData>();
        // The copy comes first, because the lines after it replace values that would otherwise be
        // the approval's, such as its primary key.
        row->copyData(*approval);
        row->setUserMid(ApprovalStore::me());
        row->temp = false;
        row->setPrimaryKey(QString());
        row->currentTime = now;
        row->lastMessage = kPublishedText;
        row->inserToStorage();
    }
    updatePelmoMsgGroup(kPublishedText, now);
}
