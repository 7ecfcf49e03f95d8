#pragma once

// Sends the outbox does not resend by itself (failedAutoRetry off) that
// failed, or that a process killed during the send left unsent: they are not
// dropped silently. The member is asked about each at the launch, and the
// list where the item belongs shows them, to send again once or delete.

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class PelmoMsgSenderModel;
class QWidget;

namespace PelmoOutboxFailures {

// The member's failed entries without automatic resend (with them too when
// asked), newest first; of one kind (msgType) when kind is 0 or more.
QList<std::shared_ptr<PelmoMsgSenderModel>> entries(const QString &member, qint64 kind = -1, bool withAutomatic = false);

// The member's entries of one kind still waiting or being sent, newest first.
QList<std::shared_ptr<PelmoMsgSenderModel>> pending(const QString &member, qint64 kind);

// What the entry publishes, for its row: the entity's or the request's
// title or text, else whom or what a save sets, else the kind's name.
QString titleOf(const std::shared_ptr<PelmoMsgSenderModel> &entry);

// The alert's text about a failed entry: "<kind>“<title>”没有发送成功",
// the kind as its form names it.
QString failureMessage(const std::shared_ptr<PelmoMsgSenderModel> &entry);

// What a form says when its send failed: the server's reason, else that
// the server could not be reached (the entry waits to be sent again).
QString failureText(const QVRResponsePtr &result);

// Sends it again through the outbox (one attempt); done(success, what a
// failure says) on the main thread.
void resend(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void(bool, const QString &)> done = {});
// Deletes it with its attachment set.
void remove(const std::shared_ptr<PelmoMsgSenderModel> &entry);

// Whether the server holds what an entry of a kind published although no
// answer came back (a crash, a time-out, a lost answer). The outbox asks
// before any resend of an entry that may have reached the server, and
// takes it as sent when held, with the item found as the server's answer.
enum class Held { No, Yes, Unknown };
using HeldAnswer = std::function<void(Held held, const QJsonObject &item)>;
using DeliveredCheck =
    std::function<void(const std::shared_ptr<PelmoMsgSenderModel> &entry, HeldAnswer done)>;
void setDeliveredCheck(qint64 kind, DeliveredCheck check);
// The kind's check, empty when none is registered.
DeliveredCheck deliveredCheck(qint64 kind);

// Asks about each failed entry of the member in turn over the host:
// "重新发送", "删除" or "取消" (kept for later). Entries that may have
// reached the server are asked of it first; those it holds are not offered,
// and those it could not be asked about wait and are asked again later.
void offer(QWidget *host, const QString &member);

}  // namespace PelmoOutboxFailures
