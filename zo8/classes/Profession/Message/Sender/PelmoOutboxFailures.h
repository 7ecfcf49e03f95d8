#pragma once

// Sends the outbox does not resend by itself (failedAutoRetry off) that
// failed, or that a process killed during the send left unsent: they are not
// dropped silently. The member is asked about each at the launch, and the
// list where the item belongs shows them, to send again once or delete.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class PelmoMsgSenderModel;
class QWidget;

namespace PelmoOutboxFailures {

// The member's failed entries without automatic resend, newest first; of
// one kind (msgType) when kind is 0 or more.
QList<std::shared_ptr<PelmoMsgSenderModel>> entries(const QString &member, qint64 kind = -1);

// What the entry publishes, for its row: the entity's or the request's
// title or text, else the kind's name.
QString titleOf(const std::shared_ptr<PelmoMsgSenderModel> &entry);

// Sends it again through the outbox (one attempt); done(success) on the
// main thread.
void resend(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void(bool)> done = {});
// Deletes it with its attachment set.
void remove(const std::shared_ptr<PelmoMsgSenderModel> &entry);

// Whether the server holds what a failed entry of a kind published all the
// same (its answer was lost): done(true) takes the entry as sent.
using DeliveredCheck =
    std::function<void(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void(bool delivered)> done)>;
void setDeliveredCheck(qint64 kind, DeliveredCheck check);

// Asks about each failed entry of the member in turn over the host:
// "重新发送", "删除" or "取消" (kept for later). Entries of a kind with a
// check are asked of the server first; those it holds are not offered.
void offer(QWidget *host, const QString &member);

}  // namespace PelmoOutboxFailures
