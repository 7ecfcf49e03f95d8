/*
 * Ranks the members of one company by their on-duty clock-in of a day and keeps the praises given
 * to those clock-ins. rankRows() works the ranking out afresh from the attendance store at each
 * call; the praises are the only state held here. install() hooks request handlers, a timeline
 * filter and a local control call into the gateway, and both the praise request and apply() end in
 * praise(). Code that needs the attendance store's mutex and the praises' mutex together takes
 * them in one scoped_lock, and functions that lock for themselves are called with neither held.
 */
#include "GatewayAttendRank.h"

#include "FakeGateway.h"
#include "GatewayAttendance.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"
#include "GatewayValues.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

using AttendStore = GatewayAttendance::Store;

// Builds a successful answer from a copy of the fields. "ret" and "msg" are written last, so a
// field of either name would be overwritten.
QJsonObject rankOk(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    out.insert("msg", QString());
    return out;
}

// Local midnight of the day that holds the stamp. Midnights in milliseconds serve as day keys for
// the day records and the praises, so a stamp has to pass through here before any lookup.
qint64 rankMidnight(qint64 ms)
{
    return QDateTime(QDateTime::fromMSecsSinceEpoch(ms).date(), QTime(0, 0)).toMSecsSinceEpoch();
}

// The midnight of a "y-M-d" day; nullopt for a text that is no date.
std::optional<qint64> rankDayOfText(const QString &text)
{
    // One-digit months and days are accepted, so "2024-3-5" and "2024-03-05" give the same day.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The pattern checks digits only: "2024-2-30" matches it and is refused here, as QDate knows
    // no such day.
    if (!day.isValid())
        return std::nullopt;
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

// The midnight of the day of a millisecond stamp; nullopt for no stamp.
std::optional<qint64> rankDayOfStamp(const QString &text)
{
    bool ok = false;
    const qint64 ms = text.toLongLong(&ok);
    // Text that is no number, zero and negative values count as no stamp; any moment within a day
    // leads to that day's midnight.
    if (!ok || ms <= 0)
        return std::nullopt;
    return rankMidnight(ms);
}

// Key of the praises for one member's clock-in on one day, such as "7+" followed by the midnight
// in milliseconds. saveState() writes these keys out as they are, so a change of form would orphan
// saved praises.
QString praiseKey(const QString &mid, qint64 midnight)
{
    return mid + QLatin1Char('+') + QString::number(midnight);
}

// The on-duty stamp of a day record or of a ranking row, which both carry it as "gmtOn". Text that
// is no number reads as 0, and 0 means no clock-in throughout this code.
qint64 onDutyOf(const QJsonObject &day)
{
    return GatewayValues::text(day.value("gmtOn")).toLongLong();
}

// The members a rule covers who clocked in on duty that day, earliest
// first; the caller holds both locks.
QJsonArray rankRows(const AttendStore &s, const GatewayAttendRank::Store &r, qint64 midnight)
{
    struct Row {
        QString mid;
        qint64 at;
    };
    QList<Row> rows;
    for (auto it = s.ruleOfMember.cbegin(); it != s.ruleOfMember.cend(); ++it) {
        // The chained value() calls yield an empty record for a member or day without data, which
        // gives 0 and leaves the member out. Nothing is inserted into the store by the lookup.
        const qint64 at = onDutyOf(s.days.value(it.key()).value(midnight));
        if (s.companyMembers.contains(it.key()) && at > 0)
            rows.append({it.key(), at});
    }
    // Equal times are settled by the smaller member number, so the order does not depend on how
    // the rule map is walked. The comparison is numeric: of two members who clocked in at the same
    // millisecond, "9" stands before "10", which a text comparison would reverse.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.at != b.at)
            return a.at < b.at;
        return a.mid.toLongLong() < b.mid.toLongLong();
    });
    QJsonArray out;
    for (const Row &row : rows) {
        const QJsonObject day = s.days.value(row.mid).value(midnight);
        // The position in this array is the rank, so the row itself carries none. A clock-in
        // nobody praised gets an empty "praiseList", the default of value().
        out.append(QJsonObject{{"mid", row.mid},
                               {"coId", s.coId},
                               {"recordDate", QString::number(midnight)},
                               {"gmtOn", QString::number(row.at)},
                               {"statusOn", day.value("statusOn").toInt()},
                               {"locusErrOn", day.value("locusErrOn").toInt()},
                               {"modelErrOn", day.value("modelErrOn").toInt()},
                               {"praiseList", r.praises.value(praiseKey(row.mid, midnight))}});
    }
    return out;
}

// A member's settings in the store's company, under the key "mid+coId". Without an entry the
// object is empty and its reminder fields read as 0; since just the value 2 turns a reminder off,
// reminders are on by default.
QJsonObject settingOf(const AttendStore &s, const QString &mid)
{
    return s.settings.value(mid + QLatin1Char('+') + s.coId);
}

}  // namespace

// The three collaborators are kept by reference and must outlive this object. The praises sit
// behind a shared pointer so that handlers can hold them too.
GatewayAttendRank::GatewayAttendRank(FakeGateway &gateway, GatewayAttendance &attendance, GatewayMessages &messages)
    : m_gateway(gateway), m_attendance(attendance), m_messages(messages), m_store(std::make_shared<Store>())
{
}

GatewayAttendRank::~GatewayAttendRank() = default;

// Takes both locks itself, so a caller holding either mutex would block. The midnight must be a
// local one as rankMidnight() yields it; another stamp matches no day key and gives an empty
// array.
QJsonArray GatewayAttendRank::ranking(qint64 midnight) const
{
    const auto attendance = m_attendance.store();
    std::scoped_lock lock(attendance->mutex, m_store->mutex);
    return rankRows(*attendance, *m_store, midnight);
}

// Saves the praises alone. The ranking needs no saving, being derived from the attendance store.
QJsonObject GatewayAttendRank::saveState() const
{
    std::lock_guard lock(m_store->mutex);
    QJsonObject praises;
    for (auto it = m_store->praises.cbegin(); it != m_store->praises.cend(); ++it)
        praises.insert(it.key(), it.value());
    return QJsonObject{{"praises", praises}};
}

// Merges into what is there: a saved list replaces the list under the same key, and praises under
// other keys stay.
void GatewayAttendRank::restoreState(const QJsonObject &state)
{
    const QJsonObject praises = state.value("praises").toObject();
    std::lock_guard lock(m_store->mutex);
    for (auto it = praises.begin(); it != praises.end(); ++it)
        m_store->praises.insert(it.key(), it.value().toArray());
}

// Records one praise and queues the message about it. Checks that the praised member belongs to
// the company, that nobody praises himself and that the praise is new; whether "from" is a member
// must be settled by the caller, as the request handler and apply() both do.
QJsonObject GatewayAttendRank::praise(const QString &from, const QString &to, qint64 midnight)
{
    const auto attendance = m_attendance.store();
    const QHash<QString, QString> people = GatewayWorld::companyPeople(m_gateway.world());
    // Filled under the locks but declared outside, so that it can be sent after they are released.
    QJsonObject message;
    {
        std::scoped_lock lock(attendance->mutex, m_store->mutex);
        if (!attendance->companyMembers.contains(to))
            return GatewayValues::failure(QStringLiteral("该成员不在企业中"));
        if (from == to)
            return GatewayValues::failure(QStringLiteral("不能给自己点赞"));
        // A reference into the hash, creating an empty list for a first praise. It is valid only
        // while the lock is held and no other key is inserted.
        QJsonArray &list = m_store->praises[praiseKey(to, midnight)];
        for (const QJsonValue &v : std::as_const(list))
            if (v.toObject().value("mid").toString() == from)
                return GatewayValues::failure(QStringLiteral("你已经赞过了"));
        // One reading of the clock serves both the stored praise and the message, so their "cDate"
        // values agree.
        const QString now = QString::number(attendance->nowMs());
        // Appending keeps the list in order of arrival, oldest first.
        list.append(QJsonObject{{"mid", from}, {"cDate", now}});
        {
            // A member who turned praise reminders off still gets the
            // message, silently.
            const bool remind = settingOf(*attendance, to).value("praiseRemind").toInt() != 2;
            const QString name = people.value(from);
            message = QJsonObject{{"btype", kPraiseMessage},
                                  {"coId", attendance->coId},
                                  {"warn_type", remind ? 1 : 0},
                                  {"voiceType", remind ? 1 : 0},
                                  {"belongId", from},
                                  {"warn_content", QStringLiteral("%1赞了你的打卡").arg(name)},
                                  {"content", QJsonObject{{"mid", from},
                                                          {"coId", attendance->coId},
                                                          {"nName", name},
                                                          {"memberId", to},
                                                          {"cDate", now},
                                                          {"recordDate", QString::number(midnight)}}}};
        }
    }
    // Queued with both mutexes released, so the message code never runs under them. The timeline
    // filter set in install() locks the same two.
    m_messages.queue(to, message);
    return rankOk();
}

// Control entry point for a praise by a colleague. The member numbers may come as JSON numbers or
// as text, hence the conversion through text().
QJsonObject GatewayAttendRank::apply(const QJsonObject &action)
{
    if (action.value("action").toString() != QLatin1String("praise"))
        return GatewayValues::failure(QStringLiteral("unknown action"));
    const QString from = GatewayValues::text(action.value("from"));
    const QString to = GatewayValues::text(action.value("to"));
    {
        // The lock ends with this block because praise() takes the same mutex again.
        const auto attendance = m_attendance.store();
        std::lock_guard lock(attendance->mutex);
        if (!attendance->companyMembers.contains(from))
            return GatewayValues::failure(QStringLiteral("该成员不在企业中"));
    }
    // Without "back" the praise goes to yesterday's clock-in. 0 means today, and text that is no
    // number also reads as 0.
    const int back = action.contains("back") ? GatewayValues::text(action.value("back")).toInt() : 1;
    const qint64 today = rankMidnight(m_attendance.nowMs());
    // Counts back in steps of 24 hours and adds twelve to land near noon. With "back" 1 that is
    // today's midnight minus 24 plus 12 hours: around noon yesterday, even if a clock change made
    // that day 23 or 25 hours long. rankMidnight() then finds the right midnight, where plain
    // subtraction could miss it by an hour or fall into the day before.
    return praise(from, to, rankMidnight(today - qint64(back) * 86400000LL + 43200000LL));
}

// Registers the handlers, each of which works on shared copies of the two stores. The praise
// handlers and the control call also capture this object, so it must live as long as the gateway
// may call them.
void GatewayAttendRank::install()
{
    const auto attendance = m_attendance.store();
    const std::shared_ptr<Store> store = m_store;
    // Refusal text for a caller who names another company or is no member, empty for a member. It
    // locks and releases the attendance mutex, so handlers call it before taking their own lock.
    const auto outsider = [attendance](const GatewayRequest &r) -> QString {
        std::lock_guard lock(attendance->mutex);
        if (r.value("mCoId") != attendance->coId || !attendance->companyMembers.contains(r.value("mid")))
            return QStringLiteral("你不是该企业的成员");
        return {};
    };
    const auto refusedDate = QStringLiteral("日期有误");

    m_gateway.on(kRankList, [attendance, store, outsider, refusedDate](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return GatewayValues::failure(refused);
        const auto day = rankDayOfText(r.value("rDate"));
        if (!day)
            return GatewayValues::failure(refusedDate);
        const int size = r.value("size").toInt();
        const int page = r.value("page").toInt();
        // Missing or unreadable numbers read as 0 and are refused here. Pages count from 1.
        if (size < 1 || size > kMaxPage || page < 1)
            return GatewayValues::failure(QStringLiteral("分页有误"));
        std::scoped_lock lock(attendance->mutex, store->mutex);
        const QJsonArray all = rankRows(*attendance, *store, *day);
        QJsonArray list;
        // Page 2 with size 20 covers indexes 20 to 39. The product is formed in qsizetype so that
        // a large page number does not overflow an int, and a page past the end gives an empty
        // list with success.
        for (qsizetype i = qsizetype(page - 1) * size; i < all.size() && i < qsizetype(page) * size; ++i)
            list.append(all.at(i));
        return rankOk({{"list", list}});
    });

    m_gateway.on(kRankDetail, [attendance, store, outsider, refusedDate](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return GatewayValues::failure(refused);
        if (r.value("memberId") != r.value("mid"))
            return GatewayValues::failure(QStringLiteral("只能查看自己的排名"));
        const auto day = rankDayOfStamp(r.value("rDate"));
        if (!day)
            return GatewayValues::failure(refusedDate);
        std::scoped_lock lock(attendance->mutex, store->mutex);
        const QJsonArray all = rankRows(*attendance, *store, *day);
        // The answer for a member without a clock-in: empty rank, time "0". "firstMemberId" is
        // added below only if somebody clocked in that day.
        QJsonObject mine{{"mid", r.value("mid")}, {"coId", attendance->coId}, {"rank", QString()},
                         {"gmtOnDuty", "0"}, {"statusOn", 0}};
        if (!all.isEmpty() && onDutyOf(all.first().toObject()) > 0)
            mine.insert("firstMemberId", all.first().toObject().value("mid"));
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QJsonObject row = all.at(i).toObject();
            if (row.value("mid").toString() != r.value("mid"))
                continue;
            if (onDutyOf(row) > 0) {
                // Rows are sorted earliest first, so the row at index 2 has rank "3".
                mine.insert("rank", QString::number(i + 1));
                mine.insert("gmtOnDuty", row.value("gmtOn"));
                mine.insert("statusOn", row.value("statusOn"));
            }
            break;
        }
        return rankOk({{"object", mine}});
    });

    m_gateway.on(kOnDutyDetail, [attendance, outsider, refusedDate](const GatewayRequest &r) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return GatewayValues::failure(refused);
        const auto day = rankDayOfStamp(r.value("rDate"));
        if (!day)
            return GatewayValues::failure(refusedDate);
        std::lock_guard lock(attendance->mutex);
        const QString member = r.value("memberId");
        if (!attendance->companyMembers.contains(member))
            return GatewayValues::failure(QStringLiteral("该成员不在企业中"));
        const QJsonObject record = attendance->days.value(member).value(*day);
        // Reads the day record directly, so a member without a rule is answered too. A day without
        // a record still succeeds, with time "0", zeros and empty texts.
        QJsonObject out{{"mid", member},
                        {"coId", attendance->coId},
                        {"recordDate", QString::number(*day)},
                        {"gmtOn", record.value("gmtOn").toString("0")},
                        {"statusOn", record.value("statusOn").toInt()},
                        {"locusErrOn", record.value("locusErrOn").toInt()},
                        {"modelErrOn", record.value("modelErrOn").toInt()},
                        {"extra", record.value("extra").toInt()},
                        {"addrOn", record.value("addrOn").toString()},
                        {"modelOn", record.value("modelOn").toString()}};
        return rankOk({{"object", out}});
    });

    // Shared by praise and withdrawal, which need the same caller and date checks.
    const auto praiseRequest = [this, outsider, refusedDate](const GatewayRequest &r, bool add) {
        if (const QString refused = outsider(r); !refused.isEmpty())
            return GatewayValues::failure(refused);
        const auto day = rankDayOfStamp(r.value("rDate"));
        if (!day)
            return GatewayValues::failure(refusedDate);
        const QString from = r.value("mid");
        const QString to = r.value("memberId");
        // Has to come before the lock below, because praise() takes the praises' mutex itself.
        if (add)
            return praise(from, to, *day);
        std::lock_guard lock(m_store->mutex);
        QJsonArray &list = m_store->praises[praiseKey(to, *day)];
        // Stopping at the first match is enough, since praise() admits one praise per colleague
        // and clock-in.
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).toObject().value("mid").toString() == from) {
                list.removeAt(i);
                return rankOk();
            }
        }
        return GatewayValues::failure(QStringLiteral("你还没有赞过"));
    };
    m_gateway.on(kPraise, [praiseRequest](const GatewayRequest &r) { return praiseRequest(r, true); });
    m_gateway.on(kWithdraw, [praiseRequest](const GatewayRequest &r) { return praiseRequest(r, false); });

    // Ranking messages of the world's timeline take the day's ranking.
    const QHash<QString, QString> people = GatewayWorld::companyPeople(m_gateway.world());
    // The filter set earlier is kept and called for the other message types, so installing this
    // one does not switch it off. Ranking and praise entries do not reach it.
    const GatewayMessages::EntryFilter before = m_messages.timelineFilter();
    m_messages.setTimelineFilter([attendance, store, people, before](const QJsonObject &entry) -> QJsonObject {
        const int btype = GatewayValues::text(entry.value("btype")).toInt();
        if (btype != kRankMessage && btype != kPraiseMessage)
            return before ? before(entry) : entry;
        QJsonObject out = entry;
        std::scoped_lock lock(attendance->mutex, store->mutex);
        const qint64 now = attendance->nowMs();
        // The same default and noon arithmetic as in apply(), but "back" has to be a JSON number
        // here: toInt() turns a text into 0, which is today.
        const int back = entry.contains("back") ? entry.value("back").toInt() : 1;
        const qint64 midnight = rankMidnight(rankMidnight(now) - qint64(back) * 86400000LL + 43200000LL);
        const QString to = GatewayValues::text(entry.value("to"));
        QJsonObject content = entry.value("content").toObject();
        content.insert("coId", attendance->coId);
        content.insert("recordDate", QString::number(midnight));
        content.insert("cDate", QString::number(now));
        content.insert("memberId", to);
        // Reminders turned off: the message comes silently.
        const char *remindKey = btype == kRankMessage ? "rankRemind" : "praiseRemind";
        // Only the value 2 changes anything; otherwise the entry keeps the warn_type and voiceType
        // it came with.
        if (settingOf(*attendance, to).value(QLatin1String(remindKey)).toInt() == 2) {
            out.insert("warn_type", 0);
            out.insert("voiceType", 0);
        }
        if (btype == kRankMessage) {
            const QJsonArray all = rankRows(*attendance, *store, midnight);
            const QJsonObject first = all.isEmpty() ? QJsonObject() : all.first().toObject();
            // An empty object has no "gmtOn" and reads as 0, so a day without clock-ins takes the
            // other branch.
            if (onDutyOf(first) > 0) {
                content.insert("firstMemberId", first.value("mid"));
                content.insert("gmtOnDuty", first.value("gmtOn"));
                content.insert("rank", "1");
                const QDate date = QDateTime::fromMSecsSinceEpoch(midnight).date();
                // Replaces a text the entry brought along, unlike the branch for an empty day,
                // which fills in a missing one.
                out.insert("warn_content", QStringLiteral("%1夺得%2月%3日打卡排行冠军")
                                               .arg(people.value(first.value("mid").toString()))
                                               .arg(date.month())
                                               .arg(date.day()));
            } else if (!out.contains("warn_content")) {
                // Nobody clocked in that day: the message still says what it is.
                const QDate date = QDateTime::fromMSecsSinceEpoch(midnight).date();
                out.insert("warn_content",
                           QStringLiteral("%1月%2日打卡排行").arg(date.month()).arg(date.day()));
            }
        } else {
            const QString from = GatewayValues::text(entry.value("from"));
            content.insert("mid", from);
            content.insert("nName", people.value(from));
            // The praise the message speaks of is put into the store as well, so the ranking shows
            // it. The search first keeps a second run over the same entry from adding it twice.
            QJsonArray &list = store->praises[praiseKey(to, midnight)];
            bool had = false;
            for (const QJsonValue &v : std::as_const(list))
                had = had || v.toObject().value("mid").toString() == from;
            if (!had)
                list.append(QJsonObject{{"mid", from}, {"cDate", QString::number(now)}});
            if (!out.contains("warn_content"))
                out.insert("warn_content", QStringLiteral("%1赞了你的打卡").arg(people.value(from)));
        }
        out.insert("content", content);
        // "back" and "from" only steer this filter; their results are already in the content.
        out.remove("back");
        out.remove("from");
        return out;
    });

    m_gateway.onLocal(QStringLiteral("attendrank"), [this](const GatewayRequest &r) {
        const QJsonObject answer = apply(GatewayValues::controlBody(r, {}));
        // A negative "ret" marks a refusal and becomes status 400.
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}
