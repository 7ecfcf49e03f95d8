/*
 * Finds the outbox entries that failed for a member and offers them one alert at a time, to be
 * resent, deleted or left alone. An offer reads the failed entries from the store and first puts
 * those that may have reached the server to the check registered for their kind. Entries the
 * server holds are ended as sent, entries it could not be asked about are asked again later, and
 * the rest join a queue that feeds the alerts. The queue and the table of checks are static and
 * shared by every caller, so a kind's check has to be registered before an offer for that offer to
 * use it.
 */
#include "PelmoOutboxFailures.h"

#include "PelmoMsgSenderModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/File/TransferStorage.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/NetErrorHandle.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include "ui/AlertView.h"
#include "ui/Window.h"

#include "foundation/Log.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace PelmoOutboxFailures {

namespace {

// Null when there is no hub yet or its sender is of another class, so each caller tests the result
// before using it.
std::shared_ptr<PelmoMsgSenderModule> outbox()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
}

QHash<qint64, DeliveredCheck> &deliveredChecks()
{
    static QHash<qint64, DeliveredCheck> checks;
    return checks;
}

// Going through QVariant makes the number 1826 and the string "1826" read alike, and a missing key
// reads as empty text.
QString requestText(const QJsonValue &value)
{
    return value.toVariant().toString().trimmed();
}

// What an entry of the kind is called where it is made; one kind serves
// two forms, told apart by the request, and a progress note answering an
// entry (its "upId") is a reply rather than an entry of its own.
QString kindName(qint64 kind, const QJsonObject &request)
{
    // A missing or non-numeric value becomes 0, which matches neither code tested below, so kinds
    // 24 and 26 then take their second name.
    const int code = requestText(request.value("itype")).toInt();
    const bool reply = !requestText(request.value("upId")).isEmpty();
    switch (kind) {
    case 0: return QStringLiteral("同事圈");
    case 1: return QStringLiteral("公告");
    case 2: return QStringLiteral("新项目");
    case 3: return QStringLiteral("项目修改");
    case 4: return QStringLiteral("新任务");
    case 5: return QStringLiteral("任务修改");
    case 6: return reply ? QStringLiteral("任务进展回复") : QStringLiteral("任务进展");
    case 7: return QStringLiteral("讨论组公告");
    case 10: return reply ? QStringLiteral("项目进展回复") : QStringLiteral("项目进展");
    case 11: return QStringLiteral("新造价项目");
    case 12: return QStringLiteral("造价项目修改");
    case 13: return reply ? QStringLiteral("造价项目进展回复") : QStringLiteral("造价项目进展");
    case 14: return QStringLiteral("任务文件");
    case 15: return QStringLiteral("项目文件");
    case 16: return QStringLiteral("造价项目文件");
    case 17: return QStringLiteral("文件");
    case 18: return QStringLiteral("工作圈");
    case 19: return QStringLiteral("客户记录");
    case 20: return QStringLiteral("联系人");
    case 21: return QStringLiteral("审批");
    case 22:
    case 25: return QStringLiteral("客户");
    case 23: return QStringLiteral("客户查看权限");
    case 24: return code == 1826 ? QStringLiteral("报销单自定义") : QStringLiteral("客户信息项");
    case 26: return code == 2131 ? QStringLiteral("考勤报表查看人") : QStringLiteral("考勤管理员");
    default: return QStringLiteral("内容");
    }
}

// A save that sets a state names whom or what it sets: the people it is
// for, or the options it keeps.
QString subjectOf(const PelmoMsgSenderModel &entry, const QJsonObject &request)
{
    // Used by titleOf only when neither the texts nor a file name the entry. Text that does not
    // parse as JSON yields an empty array or object and so no names, which lets titleOf fall back
    // to the kind's name.
    QStringList names;
    if (entry.msgType == 24) {
        const QJsonArray options = QJsonDocument::fromJson(requestText(request.value("info")).toUtf8()).array();
        for (const QJsonValue &option : options)
            names << requestText(option.toObject().value("dictValue"));
    } else if (entry.msgType == 20) {
        // A contact person's save: the person it names.
        const QJsonObject person = QJsonDocument::fromJson(requestText(request.value("linkMans")).toUtf8()).object();
        names << requestText(person.value("linkName")).simplified();
    } else if (entry.msgType == 23 || entry.msgType == 26) {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        const QString company = entry.coId().isEmpty() ? requestText(request.value("mCoId")) : entry.coId();
        // Each key may hold one id or a comma-separated list: "12, 15" is looked up as 12 and 15.
        // Ids the hub has no contact for, or whose contact has no display name, are left out.
        for (const char *key : {"empId", "memberId", "mIds"}) {
            for (const QString &mid : requestText(request.value(QLatin1String(key))).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto person = hub ? hub->contact(mid.trimmed(), company) : std::nullopt;
                if (person && !person->displayName.isEmpty())
                    names << person->displayName;
            }
        }
    }
    // Blank names would leave doubled separators, or a title made of nothing but separators that
    // titleOf would take as found.
    names.removeAll(QString());
    return names.join(QStringLiteral("、"));
}

// The order of the keys is the order of preference. Text is simplified before the test, so a value
// of blanks or line breaks counts as empty and the next key is tried; the result always fits on
// one line.
QString firstText(const QJsonObject &object)
{
    for (const char *key : {"title", "content", "text", "name", "customerName"}) {
        const QString text = object.value(QLatin1String(key)).toVariant().toString().simplified();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// The entries waiting for the member's answer, one alert at a time, also
// when a later pass (a look-up asked again) adds to them.
struct Offering {
    QPointer<QWidget> host;
    QList<std::shared_ptr<PelmoMsgSenderModel>> left;
    // Gone with its window too, which ends the wait for it.
    QPointer<AlertView> shown;
};

Offering &offering()
{
    static Offering queue;
    return queue;
}

void offerNext()
{
    Offering &queue = offering();
    // Cleared even when no entry follows: enqueue opens an alert only while none is shown, so a
    // stale pointer here would hold up entries added later.
    queue.shown.clear();
    if (!queue.host || queue.left.isEmpty())
        return;
    // Taken off the queue before it is shown, so whichever button is pressed the next call moves
    // on to another entry.
    const auto entry = queue.left.takeFirst();
    auto *alert = new AlertView(QStringLiteral("发送失败"), failureMessage(entry),
                                QStringLiteral("取消"), {QStringLiteral("删除"), QStringLiteral("重新发送")},
                                [entry](int, const QString &title) {
                                    if (title == QStringLiteral("重新发送"))
                                        resend(entry);
                                    else if (title == QStringLiteral("删除"))
                                        remove(entry);
                                    // Runs after cancel as well, which leaves the entry failed in
                                    // the store and only moves on to the next one.
                                    offerNext();
                                });
    queue.shown = alert;
    alert->show(queue.host);
}

void enqueue(const QPointer<QWidget> &host, const QList<std::shared_ptr<PelmoMsgSenderModel>> &entries)
{
    Offering &queue = offering();
    // Entries queued for another window are dropped from memory only; their stored rows stay
    // failed and a later offer reads them again.
    if (queue.host != host) {
        queue.left.clear();
        queue.shown.clear();
        queue.host = host;
    }
    for (const auto &entry : entries) {
        const bool queued = std::any_of(queue.left.cbegin(), queue.left.cend(), [&entry](const auto &known) {
            return known->transportId() == entry->transportId();
        });
        if (!queued)
            queue.left.append(entry);
    }
    // While an alert is open the new entries just wait, since its button handler calls offerNext.
    if (!queue.shown)
        offerNext();
}

// A look-up that could not be answered (the server away, the session not
// ready yet) is asked again after a while, longer each time.
constexpr int kFirstAskAgainMs = 2000;
constexpr int kLongestAskAgainMs = 60000;

// One pass over the failed entries: the checks run side by side, and the last answer to arrive
// queues what is left. Each check has to call back exactly once; without a call the count never
// reaches 0 and nothing of this pass is offered.
void offerChecked(QPointer<QWidget> host, const QList<std::shared_ptr<PelmoMsgSenderModel>> &all, int askAgainMs)
{
    if (!host)
        return;
    // One count for the loop itself, so a check that answers at once does
    // not end the wait before the others are asked.
    auto waiting = std::make_shared<int>(1);
    auto delivered = std::make_shared<QSet<qint64>>();
    auto unknown = std::make_shared<QList<std::shared_ptr<PelmoMsgSenderModel>>>();
    // Shared by the loop and every check's callback. With two checks the count goes 1, 2, 3, and
    // only the third call gets past the test below.
    const auto finish = [host, all, waiting, delivered, unknown, askAgainMs] {
        if (--*waiting > 0)
            return;
        QList<std::shared_ptr<PelmoMsgSenderModel>> left;
        for (const auto &entry : all) {
            const bool asked = std::any_of(unknown->cbegin(), unknown->cend(), [&entry](const auto &later) {
                return later->transportId() == entry->transportId();
            });
            if (!delivered->contains(entry->transportId()) && !asked)
                left.append(entry);
        }
        enqueue(host, left);
        if (unknown->isEmpty() || !host)
            return;
        // Nothing is offered that the server may hold: those wait for an answer.
        const auto again = *unknown;
        // With the host as context the timer is dropped when the window goes. The waits run 2, 4,
        // 8, 16, 32 and then 60 seconds, as 64 is cut to the longest.
        QTimer::singleShot(askAgainMs, host, [host, again, askAgainMs] {
            QList<std::shared_ptr<PelmoMsgSenderModel>> still;
            for (const auto &entry : again)
                if (entry->transportStatus() == 2)
                    still.append(entry);
            offerChecked(host, still, std::min(askAgainMs * 2, kLongestAskAgainMs));
        });
    };
    for (const auto &entry : all) {
        const DeliveredCheck check = deliveredChecks().value(entry->msgType);
        // Without a check, or when no attempt can have reached the server, there is nothing to ask
        // and the entry is offered straight away.
        if (!check || entry->sentAt <= 0)
            continue;
        ++*waiting;
        check(entry, [entry, delivered, unknown, finish](Held held, const QJsonObject &item) {
            const auto module = outbox();
            // The answer may come much later, so the status is read again: only an entry that is
            // still failed may be ended as sent.
            if (held == Held::Yes && entry->transportStatus() == 2 && module) {
                module->takeAsSent(entry, item);
                delivered->insert(entry->transportId());
            } else if (held == Held::Unknown) {
                Log::info(QStringLiteral("outbox: entry %1 not offered yet, the server could not be asked")
                              .arg(entry->transportId()));
                unknown->append(entry);
            }
            finish();
        });
    }
    // Gives back the loop's own count; when no check was started this call queues all the entries
    // at once.
    finish();
}

}  // namespace

// The member's failed entries (status 2), highest transportId first and at most 1000. A negative
// kind means all kinds; without withAutomatic those the outbox resends by itself are left out.
QList<std::shared_ptr<PelmoMsgSenderModel>> entries(const QString &member, qint64 kind, bool withAutomatic)
{
    QVRDBMapper *db = TransferStorage::db();
    if (member.isEmpty() || !db || !TransferStorage::hasTable(QStringLiteral("PelmoMsgSenderModel")))
        return {};
    QString clause = QStringLiteral("userMid=? and transportStatus=?");
    // The values bind to the question marks by position, so each clause added below appends its
    // value in the same step.
    QVariantList values{member, 2};
    if (!withAutomatic) {
        clause += QStringLiteral(" and failedAutoRetry=?");
        values.append(0);
    }
    if (kind >= 0) {
        clause += QStringLiteral(" and msgType=?");
        values.append(kind);
    }
    return db->search<PelmoMsgSenderModel>(QVRDBWhere(clause, values), QStringLiteral("transportId desc"), 0, 1000);
}

// Like entries, but for those still waiting or being sent (status 0 or 1) and always for a single
// kind.
QList<std::shared_ptr<PelmoMsgSenderModel>> pending(const QString &member, qint64 kind)
{
    QVRDBMapper *db = TransferStorage::db();
    if (member.isEmpty() || !db || !TransferStorage::hasTable(QStringLiteral("PelmoMsgSenderModel")))
        return {};
    return db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and msgType=? and transportStatus in (0, 1)"), {member, kind}),
        QStringLiteral("transportId desc"), 0, 1000);
}

// Falls back to the connection text when there is no response, no error object or an empty error,
// so the member never sees a blank reason.
QString failureText(const QVRResponsePtr &result)
{
    const QVariant error = result ? result->getErrorObject() : QVariant();
    const QString text = error.isValid() ? error.toString() : QString();
    return text.isEmpty() ? NetErrorHandle::kConnectionText : text;
}

// Tries the entity, the request, the file's name, the subject and finally the kind's name, from
// the most specific to the least.
QString titleOf(const std::shared_ptr<PelmoMsgSenderModel> &entry)
{
    if (!entry)
        return QString();
    const QJsonObject request = QJsonDocument::fromJson(entry->param.toUtf8()).object();
    QString text = firstText(QJsonDocument::fromJson(entry->entity.toUtf8()).object());
    if (text.isEmpty())
        text = firstText(request);
    // A file sent on its own carries no entity: its upload record names it.
    if (text.isEmpty()) {
        if (const auto file = entry->firstFile())
            text = file->name.simplified();
    }
    if (text.isEmpty())
        text = subjectOf(*entry, request);
    if (text.isEmpty())
        text = kindName(entry->msgType, request);
    // A text of 30 characters stays whole; one of 31 is cut to 30 plus the ellipsis.
    return text.size() > 30 ? text.left(30) + QStringLiteral("…") : text;
}

QString failureMessage(const std::shared_ptr<PelmoMsgSenderModel> &entry)
{
    if (!entry)
        return QString();
    const QJsonObject request = QJsonDocument::fromJson(entry->param.toUtf8()).object();
    // Both values go into one arg call, which fills the places in a single pass; with chained
    // calls a title containing "%2" would be taken for a place to fill.
    return QStringLiteral("%1“%2”没有发送成功").arg(kindName(entry->msgType, request), titleOf(entry));
}

void resend(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void(bool, const QString &)> done)
{
    const auto module = outbox();
    if (!entry || !module) {
        if (done)
            done(false, failureText(nullptr));
        return;
    }
    const auto sent = module->sendMsgRetry(entry->transportId(), [done](bool ok, const QVRResponsePtr &result) {
        if (done)
            done(ok, ok ? QString() : failureText(result));
    });
    // A null return means no resend was started, so the failure is reported here, before resend
    // returns.
    if (!sent && done)
        done(false, failureText(nullptr));
}

void remove(const std::shared_ptr<PelmoMsgSenderModel> &entry)
{
    if (const auto module = outbox(); entry && module)
        module->cancelMsg(entry->transportId());
}

// A second check for the same kind replaces the first, and an empty one counts as none.
void setDeliveredCheck(qint64 kind, DeliveredCheck check)
{
    deliveredChecks().insert(kind, std::move(check));
}

// Returns an empty function for a kind without a check, so test it before calling.
DeliveredCheck deliveredCheck(qint64 kind)
{
    return deliveredChecks().value(kind);
}

void offer(QWidget *host, const QString &member)
{
    if (host)
        offerChecked(host, entries(member), kFirstAskAgainMs);
}

}  // namespace PelmoOutboxFailures
