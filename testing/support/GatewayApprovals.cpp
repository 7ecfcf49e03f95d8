/*
 * Plays the approval part of a server on the fake gateway, with the approvals and their counters
 * held in one State behind one mutex. Members' actions, seeded messages, timeline entries and the
 * control route all become events for applyLocked(), while forms go through fileLocked(); both
 * create approvals with create() and tell the pending approver with publishTo(). Messages gather
 * in an Outbox under the lock and are delivered by GatewayMessages. Functions ending in Locked
 * expect the caller to hold the mutex. install() has to run before replies are handled, since it
 * builds the mention reader.
 */
#include "GatewayApprovals.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"
#include "GatewayMentions.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

qint64 approvalNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Member ids without repeats.
QStringList approvalMembers(const QJsonValue &value)
{
    // A member listed twice would get two steps, while stepOf() finds just the first one.
    QStringList out = GatewayValues::members(value);
    out.removeDuplicates();
    return out;
}

// The msgType that goes with a message's btype. The default covers 1807, the notice that an
// approval waits for its reader.
int approvalCategoryOf(int btype)
{
    switch (btype) {
    case 1821: return 26;
    case 1822: return 27;
    case 1823: return 28;
    default: return 25;
    }
}

// One approver's step.
struct ApprovalStep {
    QString mid;
    int status = 11;  // 11 not yet, 12 pending, 13 agreed, 14 rejected
    // Stays 0 until the step is decided; json() then leaves the date out.
    qint64 date = 0;
    QString content;
};

// One approval with its chain of approvers. The steps are decided in list order, and create(),
// decide() and the modify action open one step at a time by setting it to 12.
struct GwApproval {
    qint64 aId = 0;
    // 1, 2 or 3, as create() clamps it. Type 2 carries expense lines and an amount, type 3
    // attendance data.
    int aType = 1;
    QString title;
    QString content;
    // The member who filed it; json() answers it as both cId and mid.
    QString cId;
    QString coId;
    // Kept as text. For filed expenses it is the sum of the lines with two decimals, such as
    // "12.05".
    QString amount;
    // 1 open, 3 agreed by the whole chain, 4 rejected, 8 withdrawn. Deciding, modifying,
    // withdrawing and nudging all require 1.
    int aStatus = 1;
    qint64 created = 0;
    QList<ApprovalStep> steps;
    QStringList notified;
    QJsonArray replies;
    // Seeded details the answers carry as given: "files", "detailList",
    // "attendance", "attendanceList", "realAmount".
    QJsonObject extra;

    // The index of the step waiting; -1 when none.
    int current() const
    {
        // A withdrawal leaves the pending step at 12, so an index from here does not prove that
        // the approval is still open; decide() and the nudge check aStatus as well.
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i].status == 12)
                return i;
        }
        return -1;
    }
    // The pointer leads into steps and dies when the list is replaced, so the modify action copies
    // what it needs before assigning the new list. Null for a member who is no approver.
    const ApprovalStep *stepOf(const QString &mid) const
    {
        for (const ApprovalStep &s : steps) {
            if (s.mid == mid)
                return &s;
        }
        return nullptr;
    }
    // Everyone who may open the approval, approvers not yet reached included. Removing repeats
    // keeps a member who is both approver and notified from getting the same reply message twice.
    QStringList concerned() const
    {
        QStringList out{cId};
        for (const ApprovalStep &s : steps)
            out.append(s.mid);
        out += notified;
        out.removeDuplicates();
        return out;
    }
    // 1 filed by him, 2 approver it reached, 3 notified; 0 none.
    int relation(const QString &mid) const
    {
        // The filer comes first: someone who approves his own filing still counts as 1.
        if (mid == cId)
            return 1;
        const ApprovalStep *step = stepOf(mid);
        // An approver whose turn has not come falls through to the notified check, so the approval
        // stays out of his list until the step before his is agreed, unless he is notified too.
        if (step && step->status != 11)
            return 2;
        return notified.contains(mid) ? 3 : 0;
    }
    // What a restart keeps.
    QJsonObject saved() const
    {
        // Ids and times are written as text and read back that way in fromSaved(). A field added
        // to the struct has to be added to both, or a restart loses it.
        QJsonArray stepList;
        for (const ApprovalStep &s : steps)
            stepList.append(QJsonObject{{"mid", s.mid}, {"status", s.status}, {"date", QString::number(s.date)},
                                        {"content", s.content}});
        return QJsonObject{{"aId", QString::number(aId)}, {"aType", aType},       {"title", title},
                           {"content", content},          {"cId", cId},           {"coId", coId},
                           {"amount", amount},            {"aStatus", aStatus},   {"created", QString::number(created)},
                           {"steps", stepList},           {"notified", QJsonArray::fromStringList(notified)},
                           {"replies", replies},          {"extra", extra}};
    }
    // Missing fields fall back to the defaults of a new approval: type 1, status 1, steps at 11.
    // An unusable id is expected to show as 0, which restoreState() drops.
    static GwApproval fromSaved(const QJsonObject &o)
    {
        GwApproval a;
        a.aId = GatewayValues::idOf(GatewayValues::text(o.value("aId")));
        a.aType = o.value("aType").toInt(1);
        a.title = o.value("title").toString();
        a.content = o.value("content").toString();
        a.cId = o.value("cId").toString();
        a.coId = o.value("coId").toString();
        a.amount = o.value("amount").toString();
        a.aStatus = o.value("aStatus").toInt(1);
        a.created = GatewayValues::text(o.value("created")).toLongLong();
        for (const QJsonValue &v : o.value("steps").toArray()) {
            const QJsonObject s = v.toObject();
            a.steps.append(ApprovalStep{s.value("mid").toString(), s.value("status").toInt(11),
                                        GatewayValues::text(s.value("date")).toLongLong(), s.value("content").toString()});
        }
        a.notified = GatewayValues::members(o.value("notified"));
        a.replies = o.value("replies").toArray();
        a.extra = o.value("extra").toObject();
        return a;
    }

    // The approval as `viewer` sees it: dStatus is his own step's status, or 0 if he has none, and
    // mType his relation. The same approval therefore has to be rendered anew for each reader.
    QJsonObject json(const QString &viewer) const
    {
        QJsonArray lMans;
        // Step ids derive from the approval id: approval 70 numbers its steps 701, 702 and so on.
        // Up to nine steps stay clear of approval 71, whose steps begin at 711.
        qint64 amId = aId * 10;
        for (const ApprovalStep &s : steps) {
            QJsonObject entry{{"mid", s.mid}, {"dStatus", QString::number(s.status)}, {"amId", QString::number(++amId)},
                              {"aId", QString::number(aId)}};
            if (s.date)
                entry.insert("date", QString::number(s.date));
            if (!s.content.isEmpty())
                entry.insert("content", s.content);
            lMans.append(entry);
        }
        const ApprovalStep *own = stepOf(viewer);
        QJsonObject out{{"aId", QString::number(aId)},
                        {"aNo", QStringLiteral("SP%1").arg(aId)},
                        {"aType", aType},
                        {"title", title},
                        {"content", content},
                        {"cId", cId},
                        {"mid", cId},
                        {"coId", coId},
                        {"bDate", QString::number(created)},
                        {"gmtCreate", QString::number(created)},
                        {"aStatus", aStatus},
                        {"dStatus", own ? own->status : 0},
                        {"mType", relation(viewer)},
                        {"lMans", lMans},
                        {"lNMans", QJsonArray::fromStringList(notified)},
                        {"files", QJsonArray()}};
        // Types other than 2 carry no amount at all; an expense without one shows "0".
        if (aType == 2)
            out.insert("amount", amount.isEmpty() ? QStringLiteral("0") : amount);
        if (aType == 3)
            out.insert("attendance", QJsonObject{{"reason", 3}, {"duration", 4}});
        // Has to come last: the details in extra replace the empty "files" list and the stock
        // "attendance" set above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            out.insert(it.key(), it.value());
        return out;
    }
};

}  // namespace

// Everything the handlers share. It is held by shared_ptr and captured by them, and the mutex
// guards all the members below it.
struct GatewayApprovals::State {
    std::mutex mutex;
    QString worldCoId;
    std::unique_ptr<GatewayMentions> mentions;  // tokens of texts read as "@name"
    QSet<QString> companies;    // of the seeded members
    // Ids from the world's "members". They count as belonging to each company in `companies`,
    // while colleagues belong to the world's company alone.
    QSet<QString> seeded;
    QSet<QString> colleagues;   // of the world's company
    GatewayNames names;
    QHash<QString, int> roles;  // in the world's company
    // Sorted by id, which is the order of approvalIds() and of the saved list; the member lists
    // use newestFirst() instead.
    QMap<qint64, GwApproval> approvals;
    // The form's settings of the world's company: enabled expense items,
    // option lists by "dictKey", default approvers and notified by kind.
    QJsonArray items;
    // Arrays of options under their dictKey; 1825 answers them and optionValue() looks up single
    // entries.
    QJsonObject options;
    QJsonObject defaults;
    // Uploaded file keys: who uploaded them and the file object answered.
    QHash<QString, QPair<QString, QJsonObject>> uploads;
    qint64 nextId = kFirstAId;
    // Starts 50 million above the first approval id, so reply ids and approval ids do not meet
    // until that many approvals have been filed.
    qint64 nextRp = kFirstAId + 50000000LL;

    using Outbox = QList<QPair<QString, QJsonObject>>;

    // A member without a known name appears under his id.
    QString nameOf(const QString &mid) const { return names.value(mid, mid); }

    bool inCompany(const QString &mid, const QString &coId) const
    {
        // Seeded members are decided here for good; the colleague check below is for the others.
        if (seeded.contains(mid))
            return companies.contains(coId);
        return coId == worldCoId && colleagues.contains(mid);
    }

    // The envelope shared by all approval messages. `content` differs by btype: a whole approval
    // for 1807, an object from reply() for the rest. belongId ties the message to its approval.
    static QJsonObject message(int btype, const QJsonObject &content, const QString &warn, const GwApproval &a)
    {
        return QJsonObject{{"btype", btype},       {"content", content},      {"warn_type", 1},
                           {"voiceType", 1},       {"warn_content", warn},    {"msgType", approvalCategoryOf(btype)},
                           {"coId", a.coId},       {"belongId", QString::number(a.aId)}};
    }

    // To `to`, unless the only recipient allowed is someone else.
    static void send(Outbox &out, const QString &to, const QJsonObject &msg, const QStringList &only)
    {
        if (!to.isEmpty() && (only.isEmpty() || only.contains(to)))
            out.append({to, msg});
    }

    // Sends the approval to the member whose turn it is, rendered for him. Without a pending step
    // it does nothing, so callers can use it after any decision, the last one included.
    void publishTo(Outbox &out, const GwApproval &a, const QStringList &only) const
    {
        const int at = a.current();
        if (at < 0)
            return;
        const QString to = a.steps[at].mid;
        send(out, to, message(1807, a.json(to), QStringLiteral("%1提交了审批：%2").arg(nameOf(a.cId), a.title), a), only);
    }

    // Builds a reply object but does not store it. Each call uses up an rpId, also for decisions,
    // withdrawals and nudges that merely travel in a message, so the ids in a.replies can have
    // gaps.
    QJsonObject reply(const GwApproval &a, const QString &from, const QString &text)
    {
        return QJsonObject{{"rpId", QString::number(nextRp++)}, {"aId", QString::number(a.aId)},
                           {"mid", from},                       {"content", text},
                           {"title", a.title},                  {"coId", a.coId},
                           {"cDate", QString::number(approvalNowMs())}};
    }

    // Stores an approval with its first step pending, without checking the event and without
    // sending anything; both are up to the caller. The returned reference points into `approvals`,
    // so use it while the mutex is held.
    GwApproval &create(const QJsonObject &o, const QString &from, qint64 created)
    {
        GwApproval a;
        a.aId = nextId++;
        // A missing type becomes 1, and one out of range moves to the nearest end: 0 gives 1 and 7
        // gives 3.
        a.aType = std::clamp(o.value("aType").toInt(1), 1, 3);
        a.title = o.value("title").toString();
        a.content = o.value("content").toString();
        a.cId = from;
        a.coId = o.contains("coId") ? GatewayValues::text(o.value("coId")) : worldCoId;
        a.amount = GatewayValues::text(o.value("amount"));
        a.created = created;
        for (const QString &mid : approvalMembers(o.value("approvers")))
            a.steps.append(ApprovalStep{mid, 11, 0, {}});
        a.notified = approvalMembers(o.value("notified"));
        // Only these keys are carried over; a new detail that json() should answer needs its name
        // here.
        for (const char *key : {"files", "detailList", "attendance", "attendanceList", "realAmount"}) {
            if (o.contains(QLatin1String(key)))
                a.extra.insert(QLatin1String(key), o.value(QLatin1String(key)));
        }
        // Without approvers no step is pending and the approval simply stays open.
        if (!a.steps.isEmpty())
            a.steps[0].status = 12;
        return approvals[a.aId] = a;
    }

    // Decides the current step; false when it is not `from`'s turn.
    bool decide(GwApproval &a, const QString &from, int decision, const QString &text, qint64 when)
    {
        const int at = a.current();
        // All three conditions matter: the approval is open, a step waits, and that step belongs
        // to `from`. An approver who comes too early or decides twice is turned away here.
        if (a.aStatus != 1 || at < 0 || a.steps[at].mid != from)
            return false;
        a.steps[at].status = decision;
        a.steps[at].date = when;
        a.steps[at].content = text;
        // A rejection closes the approval at once and later steps are not opened. With steps A and
        // B, A's 13 sets B to 12; B's 13 then gives aStatus 3, or his 14 gives 4.
        if (decision == 14)
            a.aStatus = 4;
        else if (at + 1 < a.steps.size())
            a.steps[at + 1].status = 12;
        else
            a.aStatus = 3;
        return true;
    }

    // Carries out one event and answers as the server would. The caller holds the mutex and
    // delivers `out` afterwards. A non-empty `only` limits who gets messages, not what changes:
    // seeded and timeline events pass the one member they are meant for.
    QJsonObject applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {})
    {
        const QString action = event.value("action").toString();
        const QString from = GatewayValues::text(event.value("from"));
        if (from.isEmpty())
            return GatewayValues::failure(QStringLiteral("from is missing"));
        // Filing comes before the aId lookup, as it is the one action that has no approval yet.
        if (action == QLatin1String("file")) {
            const QStringList approvers = approvalMembers(event.value("approvers"));
            if (event.value("title").toString().isEmpty() || approvers.isEmpty())
                return GatewayValues::failure(QStringLiteral("title or approvers missing"));
            if (approvers.size() > kMaxApprovers || approvalMembers(event.value("notified")).size() > kMaxApprovers)
                return GatewayValues::failure(QStringLiteral("审批人和知会人最多9人"));
            // An event without coId files into the world's company. One with an empty coId keeps
            // the empty value and has to pass inCompany() with it.
            const QString coId = event.contains("coId") ? GatewayValues::text(event.value("coId")) : worldCoId;
            if (!inCompany(from, coId))
                return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
            const GwApproval &a = create(event, from, approvalNowMs());
            publishTo(out, a, only);
            return QJsonObject{{"ret", 0}, {"aId", QString::number(a.aId)}};
        }
        const qint64 id = GatewayValues::idOf(GatewayValues::text(event.value("aId")));
        if (!id || !approvals.contains(id))
            return GatewayValues::failure(QStringLiteral("审批不存在或已被删除"));
        // Map access with [] would insert a blank approval for an unknown id; the contains() check
        // above rules that out.
        GwApproval &a = approvals[id];
        // Sends the pending approver his notice once more and changes nothing.
        if (action == QLatin1String("notify")) {
            publishTo(out, a, only);
            return QJsonObject{{"ret", 0}, {"aId", QString::number(id)}};
        }
        if (action == QLatin1String("decide")) {
            // Anything but 14 counts as agreement, a missing or unreadable value included. Request
            // 1822 lets just 13 and 14 through, so this matters for seeded and control events.
            const int decision = event.value("decision").toInt(13) == 14 ? 14 : 13;
            const QString text = event.value("text").toString();
            if (!decide(a, from, decision, text, approvalNowMs()))
                return GatewayValues::failure(QStringLiteral("还没有轮到你审批"));
            const QString verdict = decision == 13 ? QStringLiteral("同意") : QStringLiteral("驳回");
            // Without a text the verdict word itself is the content. This object goes to the filer
            // but is not added to the approval's replies.
            QJsonObject deal = reply(a, from, text.isEmpty() ? verdict : text);
            send(out, a.cId,
                 message(1822, deal, QStringLiteral("%1%2了你的审批：%3").arg(nameOf(from), verdict, a.title), a), only);
            // Now the next approver is current and gets his 1807; after a rejection or the last
            // agreement there is none and nothing is sent.
            publishTo(out, a, only);
            return QJsonObject{{"ret", 0}, {"aId", QString::number(id)}};
        }
        if (action == QLatin1String("reply")) {
            // The text is stored with its mentions resolved, and the length limit below applies to
            // the result, not to what was typed. `mentions` is null until install() has created
            // it.
            const QString text = mentions->resolve(event.value("text").toString()).text;
            if (text.isEmpty())
                return GatewayValues::failure(QStringLiteral("text is missing"));
            if (text.size() > kMaxReply)
                return GatewayValues::failure(QStringLiteral("请不要评论超过1000字"));
            // An outsider reads the same text as for an approval that does not exist.
            if (!a.concerned().contains(from))
                return GatewayValues::failure(QStringLiteral("审批不存在或已被删除"));
            QJsonObject entry = reply(a, from, text);
            const QString upId = GatewayValues::text(event.value("upId"));
            if (!upId.isEmpty()) {
                // The answered reply has to belong to this approval. Its author is copied into
                // up_mid, so the new entry still names him after the old reply is deleted.
                const std::optional<QJsonObject> up = replyOf(a, upId);
                if (!up)
                    return GatewayValues::failure(QStringLiteral("回复不存在或已被删除"));
                entry.insert("upId", upId);
                entry.insert("up_mid", up->value("mid"));
            }
            a.replies.append(entry);
            // Reaches approvers whose turn has not come as well; the author himself is left out.
            for (const QString &mid : a.concerned()) {
                if (mid != from)
                    send(out, mid, message(1821, entry, QStringLiteral("%1回复了审批：%2").arg(nameOf(from), a.title), a),
                         only);
            }
            return QJsonObject{{"ret", 0}, {"aId", QString::number(id)}, {"rpId", entry.value("rpId")}, {"object", entry}};
        }
        if (action == QLatin1String("modify")) {
            // The filer or any approver on the chain may change it, the latter whether or not his
            // turn has come.
            if ((a.cId != from && !a.stepOf(from)) || a.aStatus != 1)
                return GatewayValues::failure(QStringLiteral("该审批不能修改"));
            const QStringList approvers = approvalMembers(event.value("approvers"));
            const QStringList notified = approvalMembers(event.value("notified"));
            if (approvers.size() > kMaxApprovers || notified.size() > kMaxApprovers)
                return GatewayValues::failure(QStringLiteral("审批人和知会人最多9人"));
            QList<ApprovalStep> steps;
            for (const QString &mid : approvers) {
                const ApprovalStep *kept = a.stepOf(mid);
                // Decided steps move over with their date and text. The rest start again at 11,
                // the pending one too, because the new order may put someone else first.
                steps.append(kept && kept->status >= 13 ? *kept : ApprovalStep{mid, 11, 0, {}});
            }
            // Looks at the old list, since a dropped approver no longer appears in the new one. No
            // rejected step can turn up here: a rejection has already ended status 1.
            for (const ApprovalStep &old : std::as_const(a.steps)) {
                if (old.status >= 13 && !approvers.contains(old.mid))
                    return GatewayValues::failure(QStringLiteral("已审批的审批人不能删除"));
            }
            // An empty list of lines leaves them as they are.
            const bool someLines = !QJsonDocument::fromJson(event.value("info").toString().toUtf8()).array().isEmpty();
            if (someLines && a.aType == 2) {
                QJsonArray lines;
                qint64 cents = 0;
                const QString refused = linesOf(event.value("info").toString(), lines, cents);
                if (!refused.isEmpty())
                    return GatewayValues::failure(refused);
                a.extra.insert("detailList", lines);
                a.amount = centsText(cents);
            }
            if (event.contains("realamount")) {
                // Present but empty is accepted and clears the amount, while an absent key leaves
                // it unchanged. The event spells the key "realamount", the stored detail
                // "realAmount".
                const QString real = event.value("realamount").toString();
                static const QRegularExpression amount(QStringLiteral("^[0-9]{1,13}(\\.[0-9]{1,2})?$"));
                if (!real.isEmpty() && !amount.match(real).hasMatch())
                    return GatewayValues::failure(QStringLiteral("金额不正确"));
                a.extra.insert("realAmount", real);
            }
            // Has to be gathered before a.steps is replaced, or approvers taken off the chain
            // would not hear of it.
            QStringList told;  // every approver before or after the change
            for (const ApprovalStep &step : std::as_const(a.steps))
                told.append(step.mid);
            for (const ApprovalStep &step : std::as_const(steps))
                if (!told.contains(step.mid))
                    told.append(step.mid);
            a.steps = steps;
            a.notified = notified;
            // Finds the first step still at 11. Example: with A agreed and the new order A, C, B,
            // the index is 1 and C becomes pending.
            int next = -1;
            for (int i = 0; i < a.steps.size() && next < 0; ++i) {
                if (a.steps[i].status == 11)
                    next = i;
            }
            // If the change leaves only agreed steps, nobody is left to ask and the approval is
            // complete.
            if (next >= 0)
                a.steps[next].status = 12;
            else if (!a.steps.isEmpty())
                a.aStatus = 3;
            publishTo(out, a, only);
            // The other approvers' open details and lists follow the new flow;
            // the one whose turn it is has the approval itself.
            const QString current = a.current() >= 0 ? a.steps[a.current()].mid : QString();
            // Built once, so all the recipients get the same rpId.
            const QJsonObject changed = reply(a, from, QStringLiteral("修改了审批人"));
            for (const QString &mid : std::as_const(told))
                if (mid != from && mid != current)
                    send(out, mid,
                         message(1822, changed, QStringLiteral("%1修改了审批人：%2").arg(nameOf(from), a.title), a), only);
            return QJsonObject{{"ret", 0}, {"aId", QString::number(id)}};
        }
        if (action == QLatin1String("withdraw")) {
            if (a.cId != from || a.aStatus != 1)
                return GatewayValues::failure(QStringLiteral("该审批不能撤回"));
            // The steps are left as they are; it is aStatus that stops further decisions.
            a.aStatus = 8;
            // Its approvers' lists and open details follow the withdrawal.
            const QJsonObject withdrawn = reply(a, from, QStringLiteral("撤回了审批"));
            // Goes to the whole chain, whether an approver had been reached or not.
            for (const ApprovalStep &step : std::as_const(a.steps))
                send(out, step.mid,
                     message(1822, withdrawn, QStringLiteral("%1撤回了审批：%2").arg(nameOf(from), a.title), a), only);
            return QJsonObject{{"ret", 0}, {"aId", QString::number(id)}};
        }
        if (action == QLatin1String("deleteReply")) {
            const QString rpId = GatewayValues::text(event.value("rpId"));
            for (int i = 0; i < a.replies.size(); ++i) {
                const QJsonObject r = a.replies.at(i).toObject();
                if (GatewayValues::text(r.value("rpId")) != rpId)
                    continue;
                // A reply can be deleted by its author or by a member with role 2 or higher in the
                // approval's company.
                if (GatewayValues::text(r.value("mid")) != from && roleOf(from, a.coId) < 2)
                    return GatewayValues::failure(QStringLiteral("没有权限删除该回复"));
                // Removing shifts the later entries, which does no harm as the loop is left right
                // away. Replies that answered this one stay and keep their upId.
                a.replies.removeAt(i);
                return QJsonObject{{"ret", 0}, {"aId", QString::number(id)}};
            }
            return GatewayValues::failure(QStringLiteral("回复不存在或已被删除"));
        }
        if (action == QLatin1String("nudge")) {
            const int at = a.current();
            // The filer alone may nudge, and only while somebody's decision is due.
            if (a.cId != from || a.aStatus != 1 || at < 0)
                return GatewayValues::failure(QStringLiteral("该审批不能催办"));
            QJsonObject nudge = reply(a, from, QStringLiteral("请尽快审批"));
            // The nudge names its approval under bId instead of aId, together with the bt field.
            nudge.remove("aId");
            nudge.insert("bt", "24");
            nudge.insert("bId", QString::number(id));
            send(out, a.steps[at].mid, message(1823, nudge, QStringLiteral("%1催你审批：%2").arg(nameOf(from), a.title), a),
                 only);
            return QJsonObject{{"ret", 0}, {"aId", QString::number(id)}};
        }
        // Checked after the lookup, so an unknown action on an unknown id is reported as a missing
        // approval.
        return GatewayValues::failure(QStringLiteral("unknown action"));
    }

    // Gives a copy, so changing the result does not touch the approval. An empty optional means no
    // reply has that id.
    static std::optional<QJsonObject> replyOf(const GwApproval &a, const QString &rpId)
    {
        for (const QJsonValue &v : a.replies) {
            if (GatewayValues::text(v.toObject().value("rpId")) == rpId)
                return v.toObject();
        }
        return std::nullopt;
    }

    int roleOf(const QString &mid, const QString &coId) const
    {
        // Roles are known for the world's company alone; elsewhere, and for members without an
        // entry, the role is 1.
        return coId == worldCoId ? roles.value(mid, 1) : 1;
    }

    // ---- the form ----

    bool everyoneInCompany(const QStringList &mids, const QString &coId) const
    {
        // True for an empty list, which lets a form without notified members pass; fileLocked()
        // refuses an empty approver list by itself.
        return std::all_of(mids.cbegin(), mids.cend(), [&](const QString &mid) { return inCompany(mid, coId); });
    }

    // An id that is not among the options gives an empty text, not an error, so the line is still
    // shown with a blank value.
    QString optionValue(const QString &dictKey, const QString &setId) const
    {
        for (const QJsonValue &v : options.value(dictKey).toArray()) {
            if (GatewayValues::text(v.toObject().value("setId")) == setId)
                return v.toObject().value("dictValue").toString();
        }
        return QString();
    }

    // The expense lines of "info" as the detail shows them, and their sum in
    // cents; an error text when a line is missing its amount or malformed.
    QString linesOf(const QString &info, QJsonArray &out, qint64 &cents) const
    {
        // Returns an empty text on success. `out` and `cents` are added to, so callers start them
        // empty and at 0, and ignore them after an error, when part of the lines may already be
        // in.
        const QJsonDocument doc = QJsonDocument::fromJson(info.toUtf8());
        if (!doc.isArray())
            return QStringLiteral("明细格式不正确");
        const QJsonArray lines = doc.array();
        if (lines.isEmpty())
            return QStringLiteral("请添加明细");
        if (lines.size() > 20)
            return QStringLiteral("明细最多二十个");
        static const QRegularExpression amount(QStringLiteral("^[0-9]{1,13}(\\.[0-9]{1,2})?$"));
        int n = 0;
        for (const QJsonValue &v : lines) {
            const QJsonObject line = v.toObject();
            const QString money = GatewayValues::text(line.value("money"));
            // The length limit is tighter than the pattern, as it counts the dot and decimals too:
            // "1234567890.12" has 13 characters and passes, "12345678901.12" has 14 and is
            // refused.
            if (money.isEmpty() || money.size() > 13 || !amount.match(money).hasMatch())
                return QStringLiteral("金额不正确");
            const qsizetype dot = money.indexOf(QLatin1Char('.'));
            const QString fraction = dot < 0 ? QString() : money.mid(dot + 1);
            // Whole cents avoid the rounding of floating point. "12.5" gives 12 * 100 plus "500"
            // cut to "50", so 1250; "12.05" gives 1205 and "12" gives 1200. Twenty lines of 13
            // digits stay far below the limit of qint64.
            cents += (dot < 0 ? money : money.left(dot)).toLongLong() * 100 +
                     (fraction + QStringLiteral("00")).left(2).toLongLong();
            // Details are numbered from 1 within their approval, in the order sent.
            QJsonObject shown{{"detailId", QString::number(++n)},
                              {"money", money},
                              {"happenDate", GatewayValues::text(line.value("happenDate"))},
                              {"content", line.value("content").toString()}};
            const QString costId = GatewayValues::text(line.value("costId"));
            // An optional field left empty is omitted entirely, label included. Where it is set,
            // the id, a fixed label and the looked-up text go in together.
            if (!costId.isEmpty()) {
                shown.insert("costId", costId);
                shown.insert("costType", QStringLiteral("费用类型"));
                shown.insert("costValue", optionValue(QStringLiteral("approve_cost"), costId));
            }
            const QString method = GatewayValues::text(line.value("paymentMethodId"));
            if (!method.isEmpty()) {
                shown.insert("paymentMethodId", method);
                shown.insert("paymentMethodType", QStringLiteral("支付方式"));
                shown.insert("paymentMethodValue", optionValue(QStringLiteral("approve_method"), method));
            }
            const QString type = GatewayValues::text(line.value("paymentTypeId"));
            if (!type.isEmpty()) {
                shown.insert("paymentTypeId", type);
                shown.insert("paymentType", QStringLiteral("付款类型"));
                shown.insert("paymentTypeValue", optionValue(QStringLiteral("approve_type"), type));
            }
            if (!line.value("source").toString().isEmpty()) {
                // Here the key "source" holds the label and the member's own text moves to
                // "sourceValue"; "opposite" works the same way.
                shown.insert("source", QStringLiteral("资金来源"));
                shown.insert("sourceValue", line.value("source").toString());
            }
            if (!line.value("opposite").toString().isEmpty()) {
                shown.insert("opposite", QStringLiteral("对方单位"));
                shown.insert("oppositeValue", line.value("opposite").toString());
            }
            out.append(shown);
        }
        return QString();
    }

    static QString centsText(qint64 cents)
    {
        // Pads the cents to two digits: 1205 gives "12.05" and 5 gives "0.05". The amounts summed
        // carry no sign, so the remainder is not negative.
        return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    }

    // 1807, 1828 and 1833 from the member's form.
    QJsonObject fileLocked(const GatewayRequest &r, int aType, const QJsonArray &records, Outbox &out)
    {
        // All the checks stand before create(), so a refused form stores nothing and uses up no
        // approval id.
        const QString from = r.value("mid");
        const QString coId = companyOf(r);
        if (!inCompany(from, coId))
            return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
        if (r.value("title").trimmed().isEmpty())
            return GatewayValues::failure(QStringLiteral("请输入审批标题"));
        const QStringList approvers = approvalMembers(r.value("lMans"));
        const QStringList notified = approvalMembers(r.value("lNMans"));
        if (approvers.isEmpty())
            return GatewayValues::failure(QStringLiteral("请选择审批人"));
        if (approvers.size() > kMaxApprovers || notified.size() > kMaxApprovers)
            return GatewayValues::failure(QStringLiteral("审批人和知会人最多9人"));
        // One stranger among the approvers or the notified refuses the whole form.
        if (!everyoneInCompany(approvers, coId) || !everyoneInCompany(notified, coId))
            return GatewayValues::failure(QStringLiteral("审批人不是该企业成员"));
        QJsonObject event{{"aType", aType},
                          {"title", r.value("title")},
                          {"content", r.value("content")},
                          {"coId", coId},
                          {"approvers", QJsonArray::fromStringList(approvers)},
                          {"notified", QJsonArray::fromStringList(notified)}};
        QJsonArray files;
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // The form sends keys; the approval stores the file objects the upload answered. A key
            // recorded for another member is refused just like an unknown one, and a single bad
            // key refuses the form.
            const auto up = uploads.constFind(key);
            if (up == uploads.cend() || (!up->first.isEmpty() && up->first != from))
                return GatewayValues::failure(QStringLiteral("附件不存在"));
            files.append(up->second);
        }
        if (!files.isEmpty())
            event.insert("files", files);
        if (aType == 2) {
            QJsonArray lines;
            qint64 cents = 0;
            const QString refused = linesOf(r.value("info"), lines, cents);
            if (!refused.isEmpty())
                return GatewayValues::failure(refused);
            event.insert("detailList", lines);
            // The total is worked out from the lines; an amount sent with the form is not read.
            event.insert("amount", centsText(cents));
            // An expense is described by its lines, so its approval is created with empty content.
            event.remove("content");
        }
        if (aType == 3) {
            event.insert("attendance", QJsonObject{{"reason", r.value("reason").toInt()},
                                                   {"duration", r.value("duration").toDouble()},
                                                   {"rDate", r.value("rDate")},
                                                   {"aTypes", r.value("aTypes")}});
            event.insert("attendanceList", records);
        }
        GwApproval &a = create(event, from, approvalNowMs());
        if (aType == 3)
            a.extra.insert("attendance", event.value("attendance"));
        // An empty list means no limit on the recipient.
        publishTo(out, a, {});
        return QJsonObject{{"ret", 0}, {"object", a.json(from)}};
    }

    QJsonObject defaultsLocked(const GatewayRequest &r) const
    {
        const QString from = r.value("mid");
        const QString coId = companyOf(r);
        if (!inCompany(from, coId))
            return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
        const QString kind = r.value("aType");
        if (kind != QLatin1String("1") && kind != QLatin1String("2") && kind != QLatin1String("3"))
            return GatewayValues::failure(QStringLiteral("审批类型不正确"));
        if (kind == QLatin1String("3") && r.value("ruId").isEmpty())
            return GatewayValues::failure(QStringLiteral("考勤规则不存在"));
        // Defaults exist for the world's company; for another company the member belongs to, the
        // answer succeeds with two empty lists.
        const QJsonObject chain = coId == worldCoId ? defaults.value(kind).toObject() : QJsonObject();
        const auto people = [&](const char *key) {
            QJsonArray list;
            for (const QString &mid : approvalMembers(chain.value(QLatin1String(key)))) {
                // The asker is left out, so he is not offered as approver of his own filing.
                if (mid != from)
                    list.append(QJsonObject{{"mid", mid}});
            }
            return list;
        };
        return QJsonObject{{"ret", 0},
                           {"object", QJsonObject{{"approvalMans", people("approvers")},
                                                  {"approvalNotifyMans", people("notified")}}}};
    }

    // ---- requests ----

    // The approval of "aId" when the caller is one it names.
    const GwApproval *named(const GatewayRequest &r) const
    {
        // The pointer leads into `approvals` and holds while the caller keeps the lock. Approvers
        // not yet reached are let in here, although the list hides the approval from them.
        const qint64 id = GatewayValues::idOf(r.value("aId"));
        const auto it = approvals.constFind(id);
        if (it == approvals.cend() || !it->concerned().contains(r.value("mid")))
            return nullptr;
        return &*it;
    }

    // Why named() found nothing: the approval is gone, or the member is no
    // longer on it (he took himself off its approvers).
    QJsonObject missing(const GatewayRequest &r) const
    {
        const auto it = approvals.constFind(GatewayValues::idOf(r.value("aId")));
        return GatewayValues::failure(it == approvals.cend() ? QStringLiteral("审批不存在或已被删除")
                                                             : QStringLiteral("你已不是此审批的审批人或知会人"));
    }

    QString approvalOfReply(const QString &rpId) const
    {
        // Reply ids come from one counter, so the first approval that holds the id is the right
        // one.
        for (const GwApproval &a : approvals) {
            if (replyOf(a, rpId))
                return QString::number(a.aId);
        }
        return QString();
    }

    QString companyOf(const GatewayRequest &r) const
    {
        // A request without mCoId is about the world's company.
        return r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
    }

    QJsonObject listLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const QString coId = companyOf(r);
        if (!inCompany(asker, coId))
            return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
        const int kind = r.value("mType").toInt();
        const QString keyword = r.value("keyword");
        // 0, as for a missing nextId, starts at the newest row.
        const qint64 after = GatewayValues::idOf(r.value("nextId"));
        // No size, or one below 1, gives 14 rows; more than 100 is cut to 100. So "-3" gives 14
        // and "250" gives 100.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        // Newest first by filing time; a page goes on after the row whose id
        // the client names (its last row), wherever that row lies.
        const QList<const GwApproval *> order = newestFirst();
        qsizetype start = 0;
        if (after) {
            // The position is looked up among all approvals, before any filter, so the cursor row
            // is found even if it no longer matches the filters. An unknown id gives an empty page
            // instead of starting over.
            const auto named = std::find_if(order.cbegin(), order.cend(),
                                            [after](const GwApproval *a) { return a->aId == after; });
            start = named == order.cend() ? order.size() : (named - order.cbegin()) + 1;
        }
        QJsonArray list;
        // Skipped rows do not count towards size, so a page is short only when the approvals run
        // out.
        for (qsizetype i = start; i < order.size() && list.size() < size; ++i) {
            const GwApproval &a = *order.at(i);
            if (a.coId != coId)
                continue;
            const int relation = a.relation(asker);
            // A kind outside 1 to 3 asks for all the approvals the member has a relation to.
            if (relation == 0 || (kind >= 1 && kind <= 3 && relation != kind))
                continue;
            // The search looks in title and content and is case-sensitive.
            if (!keyword.isEmpty() && !a.title.contains(keyword) && !a.content.contains(keyword))
                continue;
            list.append(a.json(asker));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    }

    QJsonObject recentLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const QString coId = companyOf(r);
        if (!inCompany(asker, coId))
            return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
        QJsonArray list;
        for (const GwApproval *a : newestFirst()) {
            // The ten latest that the asker filed himself in this company, whatever their status.
            if (list.size() >= 10)
                break;
            if (a->coId == coId && a->cId == asker)
                list.append(a->json(asker));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    }

    // The approvals by filing time, newest first (ids break ties): seeded
    // approvals may carry higher ids than later filings.
    QList<const GwApproval *> newestFirst() const
    {
        // Holds pointers, not copies, so the list is good only under the lock and as long as
        // `approvals` is not changed.
        QList<const GwApproval *> order;
        order.reserve(approvals.size());
        for (const GwApproval &a : approvals)
            order.append(&a);
        std::stable_sort(order.begin(), order.end(), [](const GwApproval *l, const GwApproval *r) {
            return l->created != r->created ? l->created > r->created : l->aId > r->aId;
        });
        return order;
    }
};

GatewayApprovals::GatewayApprovals(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_messages(messages), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

GatewayApprovals::~GatewayApprovals() = default;

QJsonObject GatewayApprovals::apply(const QJsonObject &event)
{
    // Hands over the mutex with the change instead of locking here, so a caller must not hold it
    // already. The messages gathered in `out` go the same way.
    return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
        return m_state->applyLocked(event, out);
    });
}

QJsonObject GatewayApprovals::approval(const QString &aId, const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    const qint64 id = GatewayValues::idOf(aId);
    // An unknown id gives an empty object. `mid` merely sets the point of view and is not checked
    // against the members concerned.
    return m_state->approvals.contains(id) ? m_state->approvals.value(id).json(mid) : QJsonObject();
}

QStringList GatewayApprovals::approvalIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (const qint64 id : m_state->approvals.keys())
        out.append(QString::number(id));
    return out;
}

QList<QJsonObject> GatewayApprovals::attendanceHandlings(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    QList<QJsonObject> out;
    for (const GwApproval &a : std::as_const(m_state->approvals)) {
        // A withdrawn explanation no longer counts for its day; a rejected one is still reported,
        // with aStatus 4.
        if (a.aType != 3 || a.cId != mid || a.aStatus == 8)
            continue;
        const QJsonObject attendance = a.extra.value("attendance").toObject();
        // Ends at the last step that was reached: for A agreed and B pending it is B, after a
        // rejection the member who rejected.
        QString last;
        for (const ApprovalStep &step : a.steps)
            if (step.status != 11)
                last = step.mid;
        out.append(QJsonObject{{"aId", QString::number(a.aId)},
                               {"rDate", GatewayValues::text(attendance.value("rDate"))},
                               {"aTypes", GatewayValues::text(attendance.value("aTypes"))},
                               {"aStatus", QString::number(a.aStatus)},
                               {"reason", GatewayValues::text(attendance.value("reason"))},
                               {"duration", GatewayValues::decimalText(attendance.value("duration"))},
                               {"lastMid", last}});
    }
    return out;
}

QString GatewayApprovals::seedAttendanceHandling(const QJsonObject &handling)
{
    std::lock_guard lock(m_state->mutex);
    const QString mid = GatewayValues::text(handling.value("mid"));
    const QString approver = GatewayValues::text(handling.value("lastMid"));
    const qint64 rDate = GatewayValues::text(handling.value("rDate")).toLongLong();
    const QJsonObject attendance{{"reason", GatewayValues::text(handling.value("reason")).toInt()},
                                 {"duration", GatewayValues::decimalText(handling.value("duration")).toDouble()},
                                 {"rDate", QString::number(rDate)},
                                 {"aTypes", GatewayValues::text(handling.value("aTypes"))}};
    // Filed 20 hours after rDate, so a seeded explanation sorts by its own day and not by the time
    // the test started. No message is sent for it.
    GwApproval &a = m_state->create(QJsonObject{{"aType", 3},
                                                {"title", QStringLiteral("考勤异常说明")},
                                                {"content", QStringLiteral("考勤异常处理")},
                                                {"approvers", QJsonArray{approver}},
                                                {"attendance", attendance},
                                                {"attendanceList", handling.value("attendanceList").toArray()}},
                                    mid, rDate + 20 * 3600 * 1000);
    const int status = GatewayValues::text(handling.value("aStatus")).toInt();
    // 3 and 4 are reached through a real decision, dated an hour after the filing, so the step and
    // the approval agree. Any other status leaves the approval open.
    if (status == 3 || status == 4)
        m_state->decide(a, approver, status == 3 ? 13 : 14, QString(), a.created + 3600 * 1000);
    return QString::number(a.aId);
}

void GatewayApprovals::install()
{
    // A local copy for the handlers to capture, so that those using it keep the state alive by
    // themselves.
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("approvals").toObject();
    QList<QJsonObject> timeline;
    // Filled under the lock and delivered after it is released.
    State::Outbox out;
    {
        std::lock_guard lock(state->mutex);
        state->worldCoId = GatewayValues::text(world.value("company").toObject().value("coId"));
        state->companies.insert(state->worldCoId);
        for (const QJsonValue &v : world.value("otherCompanies").toArray())
            state->companies.insert(GatewayValues::text(v.toObject().value("coId")));
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            state->seeded.insert(GatewayValues::text(m.value("mid")));
            state->names.insert(GatewayValues::text(m.value("mid")), m.value("mName").toString());
            state->roles.insert(GatewayValues::text(m.value("mid")), m.value("roleId").toInt(1));
        }
        // Must exist before the seeded messages below are applied, as one of them may be a reply.
        state->mentions = std::make_unique<GatewayMentions>(world);
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            state->colleagues.insert(it.key());
            // A name from the seeded members wins over the one in the company's people.
            if (!state->names.contains(it.key()))
                state->names.insert(it.key(), it.value());
        }
        // Seeded approvals were filed over the last days, oldest first.
        const QJsonArray list = section.value("list").toArray();
        // Spaces the filings three hours apart, the last one three hours ago. With three approvals
        // the start is 12 hours back, and they get 9, 6 and 3 hours ago.
        qint64 when = approvalNowMs() - qint64(list.size() + 1) * 3 * 3600 * 1000;
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            when += 3 * 3600 * 1000;
            // Ids are given out in list order from kFirstAId, so reordering the seeded list
            // changes the ids that messages and tests refer to.
            GwApproval &a = state->create(o, GatewayValues::text(o.value("cId")), when);
            qint64 at = when;
            // Each decision is made in the name of whoever is current, one minute after the
            // previous. Surplus entries find no pending step and have no effect.
            for (const QJsonValue &d : o.value("decisions").toArray())
                state->decide(a, a.steps.value(a.current()).mid, d.toInt(13), QString(), at += 60000);
            // Set after the decisions, because decide() refuses once the status is not 1.
            if (o.value("aStatus").toInt() == 8)
                a.aStatus = 8;
            for (const QJsonValue &rv : o.value("replies").toArray()) {
                const QJsonObject r = rv.toObject();
                a.replies.append(state->reply(a, GatewayValues::text(r.value("from")), r.value("content").toString()));
            }
        }
        for (const QJsonValue &v : section.value("messages").toArray()) {
            const QJsonObject m = v.toObject();
            // Applied after the list, so the events can refer to the seeded approvals. Just the
            // message for `to` is kept, even where the event would tell others as well.
            state->applyLocked(m.value("approvalEvent").toObject(), out, {GatewayValues::text(m.value("to"))});
        }
        for (const QJsonValue &v : section.value("timeline").toArray())
            timeline.append(v.toObject());
        state->items = section.value("items").toArray();
        state->options = section.value("options").toObject();
        state->defaults = section.value("defaults").toObject();
    }
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    m_messages.addTimeline(timeline);

    // Timeline approval events are applied when due and reach their member.
    m_messages.followTimelineEvents(QStringLiteral("approvalEvent"), [state](const QJsonObject &event, const QString &to) {
        State::Outbox out;
        std::lock_guard lock(state->mutex);
        state->applyLocked(event, out, {to});
        return out;
    });

    m_gateway.on(1811, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->listLocked(r);
    });
    m_gateway.on(1830, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->recentLocked(r);
    });
    m_gateway.on(1815, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const GwApproval *a = state->named(r);
        if (!a)
            return state->missing(r);
        return QJsonObject{{"ret", 0}, {"object", a->json(r.value("mid"))}};
    });
    m_gateway.on(1816, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const GwApproval *a = state->named(r);
        if (!a)
            return state->missing(r);
        // Up to 100 replies, oldest first since they are stored in the order they were added; a
        // smaller size cuts off the newest.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 100, 1, 100);
        QJsonArray list;
        for (const QJsonValue &v : a->replies) {
            if (list.size() >= size)
                break;
            list.append(v);
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    // The member's own actions go through the same events as the control
    // route, with the signed caller as their author.
    const auto act = [this](const GatewayRequest &r, const QString &action, QJsonObject event) {
        // from and aId are written over whatever the event held, so a handler cannot pass on
        // another author by mistake.
        event.insert("action", action);
        event.insert("from", r.value("mid"));
        event.insert("aId", r.value("aId"));
        {
            std::lock_guard lock(m_state->mutex);
            // Tells a member taken off the chain that he is no longer on it. An empty aId passes
            // and is refused by applyLocked(). The lock ends with this block because apply() hands
            // the same mutex on.
            if (!r.value("aId").isEmpty() && !m_state->named(r))
                return m_state->missing(r);
        }
        return apply(event);
    };
    m_gateway.on(1821, [act](const GatewayRequest &r) {
        return act(r, QStringLiteral("reply"), QJsonObject{{"text", r.value("content")}, {"upId", r.value("upId")}});
    });
    m_gateway.on(1822, [act](const GatewayRequest &r) {
        const int status = r.value("aStatus").toInt();
        // Withdrawing shares its request with deciding, told apart by the status. It goes on to
        // the withdraw action, which demands the filer rather than the current approver.
        if (status == 8)
            return act(r, QStringLiteral("withdraw"), {});
        if (status != 13 && status != 14)
            return GatewayValues::failure(QStringLiteral("审批状态不正确"));
        return act(r, QStringLiteral("decide"), QJsonObject{{"decision", status}, {"text", r.value("content")}});
    });
    // The client names just the reply, so its approval is searched first and added to a copy of
    // the request; from there it runs like the other actions.
    m_gateway.on(1818, [this, act](const GatewayRequest &r) {
        QString aId;
        {
            std::lock_guard lock(m_state->mutex);
            aId = m_state->approvalOfReply(r.value("rpId"));
        }
        if (aId.isEmpty())
            return GatewayValues::failure(QStringLiteral("回复不存在或已被删除"));
        GatewayRequest named = r;
        named.pairs.insert(QStringLiteral("aId"), aId);
        return act(named, QStringLiteral("deleteReply"), QJsonObject{{"rpId", r.value("rpId")}});
    });
    m_gateway.on(1823, [act](const GatewayRequest &r) { return act(r, QStringLiteral("nudge"), {}); });
    m_gateway.on(1829, [act](const GatewayRequest &r) {
        QJsonObject change{{"approvers", r.value("lMans")}, {"notified", r.value("lNMans")}};
        // Both keys are passed on only when the client sent them, since for realamount the modify
        // action takes a present but empty value as a wish to clear it.
        if (r.pairs.contains("info"))
            change.insert("info", r.value("info"));
        if (r.pairs.contains("realamount"))
            change.insert("realamount", r.value("realamount"));
        return act(r, QStringLiteral("modify"), change);
    });
    // The form: filing, defaults, enabled items and option lists.
    for (const int code : {1807, 1828, 1833}) {
        // 1807 files type 1, 1828 type 2 and 1833 type 3; all three share one handler body.
        const int aType = code == 1807 ? 1 : code == 1828 ? 2 : 3;
        m_gateway.on(code, [this, aType](const GatewayRequest &r) {
            State::Outbox out;
            QJsonObject answer;
            // Read before taking the lock: the attendance part asks the
            // approvals about days under its own.
            const QJsonArray records =
                aType == 3 && m_dayRecords
                    ? m_dayRecords(r.value("mid"), r.value("rDate").toLongLong(),
                                   r.value("aTypes").split(QLatin1Char(','), Qt::SkipEmptyParts))
                    : QJsonArray();
            {
                std::lock_guard lock(m_state->mutex);
                answer = m_state->fileLocked(r, aType, records, out);
            }
            // Outside the lock, which covers just the filing itself. After a refusal the outbox is
            // empty.
            for (const auto &[to, message] : std::as_const(out))
                m_messages.queue(to, message);
            return answer;
        });
    }
    m_gateway.on(1831, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->defaultsLocked(r);
    });
    m_gateway.on(1824, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString coId = state->companyOf(r);
        if (!state->inCompany(r.value("mid"), coId))
            return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
        // A member of another company gets an empty list rather than an error.
        return QJsonObject{{"ret", 0}, {"list", coId == state->worldCoId ? state->items : QJsonArray()}};
    });
    m_gateway.on(1825, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString coId = state->companyOf(r);
        if (!state->inCompany(r.value("mid"), coId))
            return GatewayValues::failure(QStringLiteral("你不是该企业成员"));
        // Every item key has a list; the text items' lists are empty.
        static const QStringList known{"approve_cost",   "approve_method", "approve_type",     "approve_source",
                                       "approve_unit",   "approve_realamount", "attendance_reason"};
        const QString key = r.value("dictKey");
        // An unknown key is an error, whereas a known one without seeded options answers an empty
        // list.
        if (!known.contains(key))
            return GatewayValues::failure(QStringLiteral("字典不存在"));
        return QJsonObject{{"ret", 0}, {"list", coId == state->worldCoId ? state->options.value(key).toArray() : QJsonArray()}};
    });
    // Who uploaded which file, so that a filing names only its own uploads.
    const FakeGateway::RawHandler previousUpload = m_gateway.uploadHandler();
    m_gateway.onUploadRaw([state, previousUpload](const GatewayRequest &r) {
        // The original handler runs first and without the lock; its answer goes back unchanged. An
        // answer without a file id records nothing.
        GatewayResponse answer = previousUpload(r);
        const QJsonObject file = QJsonDocument::fromJson(answer.body).object().value("object").toObject();
        const QString key = GatewayValues::text(file.value("id"));
        if (!key.isEmpty()) {
            std::lock_guard lock(state->mutex);
            state->uploads.insert(key, {r.value("mid"), file});
        }
        return answer;
    });
    m_gateway.onLocal(QStringLiteral("approval"), [this](const GatewayRequest &r) {
        // Form values arrive as text.
        const QJsonObject answer = apply(GatewayValues::controlBody(r, {"aType", "decision"}));
        // A refused event shows as HTTP 400, so a test driving the route notices it without
        // reading the body.
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

QJsonObject GatewayApprovals::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray list;
    // Members, options and uploads are not part of this: the first two come from the world in
    // install(), and approvals carry their own copies of the files.
    for (const GwApproval &a : std::as_const(m_state->approvals))
        list.append(a.saved());
    return QJsonObject{{"approvals", list},
                       {"nextId", QString::number(m_state->nextId)},
                       {"nextRp", QString::number(m_state->nextRp)}};
}

void GatewayApprovals::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    // A saved state without approvals keeps what install() seeded. An empty list, on the other
    // hand, does clear them.
    if (!saved.contains("approvals"))
        return;
    m_state->approvals.clear();
    for (const QJsonValue &v : saved.value("approvals").toArray()) {
        const GwApproval a = GwApproval::fromSaved(v.toObject());
        // An entry without a usable id could not be addressed by any request, so it is dropped.
        if (a.aId)
            m_state->approvals.insert(a.aId, a);
    }
    // A missing or lower counter falls back to the first id.
    m_state->nextId = qMax(GatewayValues::idOf(saved.value("nextId").toString()), kFirstAId);
    // Compared with the running counter, not the starting value: seeding has used up reply ids by
    // now, and the counter must not step back behind them.
    m_state->nextRp = qMax(GatewayValues::idOf(saved.value("nextRp").toString()), m_state->nextRp);
}
