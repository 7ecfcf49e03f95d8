/*
 * Fills an existing client database with a large made-up account that depends only on the seed,
 * the sizes, the two ids passed in and the local keys already stored. Persons come from
 * WorldGenerator, while ids, texts and times are computed from loop counters. fill() sends its
 * rows through one TableWriter per set of columns, inside a single transaction that it commits or
 * rolls back at the end. The list and length methods compute the same ids and message counts that
 * fill() uses, so a caller can learn what was stored without reading the database.
 */
#include "BigAccountGenerator.h"
#include "WorldGenerator.h"

#include <QHash>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kFirstDepartment = 40001;
constexpr qint64 kFirstDiscussion = 7000001;
// Milliseconds since 1970. A fixed start instead of the current time gives the same stored times
// on each run.
constexpr qint64 kStartMs = 1700000000000LL;
constexpr int kSmallLength = 20;
// The received feature messages carry a message category, not a row kind:
// task (3), approval (25), notice (12) and project (7) messages.
constexpr int kFeatureCategories[] = {3, 25, 12, 7};

const char16_t *const kTexts[] = {
    u"好的，我下午三点到会议室",
    u"收到[微笑]",
    u"明天上午九点在三楼开会，记得带上电脑和上周的数据，会后把纪要发到群里",
    u"方案见 https://zo8.example.cn/doc/123",
    u"季度报表已上传，请各位查收",
    u"客户那边确认了，下周二去现场",
};

// Picks by remainder, so message 19 of any conversation gets kTexts[1] (19 % 6). A conversation's
// last text can therefore be computed again from its length alone. The index must not be negative.
QString text(qint64 i)
{
    return QString::fromUtf16(kTexts[i % qint64(std::size(kTexts))]);
}

// Returns text, not a number, so TableWriter::insert() binds these times through its string
// branch.
QString ms(qint64 value)
{
    return QString::number(value);
}

// One table's insert: the named columns, checked against the table the
// client made, bound from one row of values at a time.
class TableWriter {
public:
    // `keepStored`: a row whose key is stored already is left as it is.
    TableWriter(sqlite3 *db, const QString &table, const QStringList &columns, QString *error, bool keepStored = false)
        : m_columns(columns.size())
    {
        QStringList present;
        sqlite3_stmt *info = nullptr;
        const QByteArray pragma = QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
        if (sqlite3_prepare_v2(db, pragma.constData(), -1, &info, nullptr) == SQLITE_OK)
            while (sqlite3_step(info) == SQLITE_ROW)
                present << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 1)));
        sqlite3_finalize(info);
        if (present.isEmpty()) {
            *error = QStringLiteral("no table %1").arg(table);
            // Leaving early keeps m_insert null, so ok() turns false and insert() refuses each
            // row. Callers have to ask ok() because a constructor has no result.
            return;
        }
        for (const QString &column : columns) {
            if (!present.contains(column)) {
                *error = QStringLiteral("no column %1.%2").arg(table, column);
                return;
            }
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // For table T with columns a and b this gives INSERT INTO "T"(a,b) VALUES(?,?). With OR
        // IGNORE a row whose key exists is skipped and the step still ends as done, so insert()
        // reports success for it.
        const QByteArray sql = QStringLiteral("INSERT %1INTO \"%2\"(%3) VALUES(%4)")
                                   .arg(QLatin1String(keepStored ? "OR IGNORE " : ""), table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &m_insert, nullptr) != SQLITE_OK)
            *error = QStringLiteral("%1: %2").arg(table, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // SQLite refuses to close a connection that still has open statements, so each writer must be
    // gone before the connection is closed.
    ~TableWriter() { sqlite3_finalize(m_insert); }
    // A copy would finalize the same statement twice.
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    bool ok() const { return m_insert != nullptr; }

    // Values in the order of the columns: text or whole numbers.
    bool insert(std::initializer_list<QVariant> values)
    {
        // The count must match exactly: a parameter left unbound would keep the value of the row
        // before, as resetting a statement does not clear its bindings.
        if (!m_insert || int(values.size()) != m_columns)
            return false;
        // SQLite numbers its parameters from 1.
        int index = 1;
        for (const QVariant &value : values) {
            if (value.typeId() == QMetaType::QString) {
                const QByteArray utf8 = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is
                // destroyed at the end of this block, before the statement is stepped.
                sqlite3_bind_text(m_insert, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(m_insert, index, value.toLongLong());
            }
            ++index;
        }
        const bool done = sqlite3_step(m_insert) == SQLITE_DONE;
        // Makes the statement ready for the next row, after a failed step as well as a good one.
        sqlite3_reset(m_insert);
        return done;
    }

private:
    int m_columns;
    sqlite3_stmt *m_insert = nullptr;
};

// A stored key as the records build theirs: the parts joined by "+".
QString key(std::initializer_list<QString> parts)
{
    // Parts "7", "9" and "0" give "7+9+0". Empty parts at the front leave no separator, since one
    // is added only once there is some output.
    QString out;
    for (const QString &part : parts) {
        if (!out.isEmpty())
            out += QLatin1Char('+');
        out += part;
    }
    return out;
}

// The largest local key stored in the table, as a number; 0 for none.
qint64 largestKey(sqlite3 *db, const char *table)
{
    sqlite3_stmt *query = nullptr;
    // Adding 0 makes SQLite compare numbers even where the keys are stored as text, where "9"
    // would rank above "10". On an empty table max() still returns one row, a NULL that reads as
    // 0.
    const QByteArray sql = QByteArray("SELECT max(talkId+0) FROM ") + table;
    qint64 out = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
        out = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    return out;
}

QStringList cols(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','));
}

}  // namespace

BigAccountSizes BigAccountSizes::divided(int divisor) const
{
    // Whole division with a floor of 1: by 100, 250 becomes 2 and 7 becomes 1, so no kind
    // disappears. The divisor must not be 0.
    const auto part = [divisor](int value) { return std::max(1, value / divisor); };
    BigAccountSizes out;
    out.colleagues = part(colleagues);
    out.departments = part(departments);
    out.friends = part(friends);
    out.chats = part(chats);
    out.discussions = part(discussions);
    out.messages = part(messages);
    // The number of long conversations is not divided, only capped: 3 long chats stay 3 unless
    // fewer chats remain. Their length does shrink, below.
    out.longChats = std::min(longChats, out.chats);
    out.longDiscussions = std::min(longDiscussions, out.discussions);
    out.longLength = part(longLength);
    out.tasks = part(tasks);
    out.approvals = part(approvals);
    out.featureMessages = part(featureMessages);
    return out;
}

BigAccountGenerator::BigAccountGenerator(quint64 seed, const BigAccountSizes &sizes)
    : m_seed(seed)
    , m_sizes(sizes)
{
}

// The messages left after the long conversations, spread over the others;
// the last short one of each kind holds 20, a small conversation beside the
// long ones.
int BigAccountGenerator::shortLength(int n, bool chat) const
{
    const int chatShorts = m_sizes.chats - m_sizes.longChats;
    const int discussionShorts = m_sizes.discussions - m_sizes.longDiscussions;
    // The small conversation is set aside only if its kind has two or more short ones; a single
    // short one takes a normal share instead.
    const bool chatSmall = chatShorts >= 2;
    const bool discussionSmall = discussionShorts >= 2;
    if (n < (chat ? m_sizes.longChats : m_sizes.longDiscussions))
        return m_sizes.longLength;
    if (chat ? chatSmall && n == m_sizes.chats - 1 : discussionSmall && n == m_sizes.discussions - 1)
        return kSmallLength;
    // Example: 5 chats and 4 discussions, one of each long at 100, 503 messages. Two long and two
    // small ones take 240, leaving 263 for 5 conversations: 52 each and 3 over. The floor of 1
    // prevents a division by zero when no conversation is left to share.
    const int spread = std::max(1, chatShorts + discussionShorts - int(chatSmall) - int(discussionSmall));
    const int left = std::max(0, m_sizes.messages - (m_sizes.longChats + m_sizes.longDiscussions) * m_sizes.longLength
                                     - kSmallLength * (int(chatSmall) + int(discussionSmall)));
    // Numbers the sharing conversations in one row, chats first, so the remainder goes to the
    // first ones. In the example chats 1 to 3 get index 0 to 2 and 53 messages, discussions 1 and
    // 2 get index 3 and 4 and 52.
    const int index = chat ? n - m_sizes.longChats : chatShorts - int(chatSmall) + n - m_sizes.longDiscussions;
    return std::max(1, left / spread + (index < left % spread ? 1 : 0));
}

int BigAccountGenerator::chatLength(int n) const
{
    return shortLength(n, true);
}

int BigAccountGenerator::discussionLength(int n) const
{
    return shortLength(n, false);
}

QStringList BigAccountGenerator::colleagueIds() const
{
    QStringList out;
    for (const GeneratedPerson &p : WorldGenerator(m_seed).people(m_sizes.colleagues))
        out << p.mid;
    return out;
}

QStringList BigAccountGenerator::chatPartners() const
{
    // Colleagues who have not left.
    QStringList out;
    // Stops at the wanted number of chats, and returns fewer if too few colleagues have status 1.
    // The order matters: position n here is the n of chatLength().
    for (const GeneratedPerson &p : WorldGenerator(m_seed).people(m_sizes.colleagues)) {
        if (out.size() == m_sizes.chats)
            break;
        if (p.status == 1)
            out << p.mid;
    }
    return out;
}

QStringList BigAccountGenerator::discussionIds() const
{
    QStringList out;
    for (int i = 0; i < m_sizes.discussions; ++i)
        out << QString::number(kFirstDiscussion + i);
    return out;
}

bool BigAccountGenerator::fill(const QString &path, const QString &mid, const QString &coId, QString *error) const
{
    QString failure;
    sqlite3 *raw = nullptr;
    // Without the create flag a missing file is an error rather than a new empty database; the
    // tables must exist already.
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // too.
        sqlite3_close(raw);
        if (error)
            *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, sqlite3_close);
    sqlite3_busy_timeout(raw, 10000);
    // Takes the write lock at the start, waiting up to the ten seconds set above, so that no other
    // writer adds keys between largestKey() and the inserts. One transaction also spares a commit
    // per row.
    sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The writers live inside this lambda, so their statements are finalized on each way out,
    // before the commit or rollback below.
    const auto run = [&]() -> bool {
        const QList<GeneratedPerson> people = WorldGenerator(m_seed).people(m_sizes.colleagues);

        TableWriter company(raw, QStringLiteral("CoInfoData"), cols("primaryKey,userMid,coId,coName,status"), &failure,
                            true);
        if (!company.ok() || !company.insert({key({mid, coId}), mid, coId, QStringLiteral("示例集团有限公司"), 1}))
            return false;

        TableWriter departments(raw, QStringLiteral("DepartmentData"),
                                cols("primaryKey,userMid,coId,departmentId,parentId,departmentName,orderNum,status"), &failure,
                                true);
        if (!departments.ok())
            return false;
        // Index 23 gets id 40024 and parent 40004 (23 % 10 = 3). Parents have the lowest indexes,
        // so they are stored before their children.
        for (int d = 0; d < m_sizes.departments; ++d) {
            // Ten top departments, the rest below them.
            const qint64 parent = d < 10 ? 0 : kFirstDepartment + d % 10;
            if (!departments.insert({key({mid, QString::number(kFirstDepartment + d)}), mid, coId, kFirstDepartment + d, parent,
                                     QStringLiteral("部门%1").arg(d + 1), d, 1}))
                return false;
        }

        TableWriter colleagues(raw, QStringLiteral("CompanyContactData"),
                               cols("primaryKey,userMid,mid,coId,mName,pinyin,name_acronym,mobile,email,departmentId,"
                                    "departmentName,orderNum,status"),
                               &failure, true);
        if (!colleagues.ok())
            return false;
        for (int i = 0; i < people.size(); ++i) {
            const GeneratedPerson &p = people.at(i);
            // Deals the people out over the departments in turn, so there must be at least one
            // department. The name written below is built from the same d as in the department's
            // own row.
            const int d = i % m_sizes.departments;
            if (!colleagues.insert({key({mid, p.mid, coId}), mid, p.mid, coId, p.mName, p.pinyin, p.name_acronym, p.mobile, p.email,
                                    kFirstDepartment + d, QStringLiteral("部门%1").arg(d + 1), p.orderNum,
                                    p.status}))
                return false;
        }

        // Friends: people of no company, from a stream of their own.
        TableWriter friends(raw, QStringLiteral("FriendContactData"),
                            cols("primaryKey,userMid,mid,fmid,mName,pinyin,name_acronym,mobile,status"), &failure);
        if (!friends.ok())
            return false;
        for (const GeneratedPerson &p : WorldGenerator(m_seed + 1).people(m_sizes.friends, false))
            if (!friends.insert({key({mid, p.mid}), mid, p.mid, p.mid, p.mName, p.pinyin, p.name_acronym, p.mobile, 1}))
                return false;

        TableWriter rows(raw, QStringLiteral("PelmoMsgGroupData"),
                         cols("primaryKey,userMid,dataType,friendId,entityId,title,lastMessage,currentTime,sortIndex"), &failure);
        TableWriter talks(raw, QStringLiteral("TalkData"),
                          cols("primaryKey,userMid,talkId,friendId,friend_id,me_id,fromSelf,content,contentType,time,readed,"
                               "reachStatu,type"),
                          &failure);
        TableWriter discussions(raw, QStringLiteral("DiscussData"), cols("primaryKey,userMid,coId,dId,title,manIds"), &failure);
        // The copies the conversation list keeps of its discussions, as a
        // client holds them once it has shown the list: else each count of
        // a discussion row asks the server for its discussion again.
        TableWriter copies(raw, QStringLiteral("DiscussData"), cols("primaryKey,userMid,coId,dId,title,manIds,temp"),
                           &failure);
        TableWriter progress(raw, QStringLiteral("DiscussProgressData"),
                             cols("primaryKey,userMid,dId,rpId,talkId,mid,fromSelf,content,contentType,time,readed"), &failure);
        if (!rows.ok() || !talks.ok() || !discussions.ok() || !copies.ok() || !progress.ok())
            return false;
        QHash<QString, QString> names;
        for (const GeneratedPerson &p : people)
            names.insert(p.mid, p.mName);
        const QStringList partners = chatPartners();
        // Local keys above what a login stored before.
        qint64 talkId = std::max(largestKey(raw, "TalkData"), largestKey(raw, "DiscussProgressData")) + 1;
        // Start time of the current conversation. It moves on by a few seconds per conversation,
        // so that conversations of equal length do not end at the same moment.
        qint64 clock = kStartMs;
        for (int c = 0; c < partners.size(); ++c) {
            const QString &partner = partners.at(c);
            const int length = chatLength(c);
            for (int m = 0; m < length; ++m) {
                const bool mine = m % 3 == 0;
                if (!talks.insert({QString::number(talkId), mid, talkId, partner, partner, mid, mine ? 1 : 0, text(m), 0,
                                   ms(clock + m * 30000LL), 1, 2, QStringLiteral("0")}))
                    return false;
                // The counter runs on through all chats and then the discussions, so no local key
                // is used twice across the two tables.
                ++talkId;
            }
            // Time of message length - 1, so the list row shows the same last text and time as the
            // conversation: 20 messages end 570000 ms after the clock.
            const qint64 last = clock + (length - 1) * 30000LL;
            if (!rows.insert({key({mid, partner, QStringLiteral("1")}), mid, 1, partner, partner, names.value(partner), text(length - 1), ms(last), 0}))
                return false;
            clock += 7919;
        }
        const QStringList dIds = discussionIds();
        for (int g = 0; g < dIds.size(); ++g) {
            const QString &dId = dIds.at(g);
            // The user comes first, followed by eight colleagues from a window that moves by eight
            // and wraps round: with 20 people, the third discussion takes 16 to 19 and then 0 to
            // 3. The list of people must not be empty.
            QStringList members{mid};
            for (int k = 0; k < 8; ++k)
                members << people.at((g * 8 + k) % people.size()).mid;
            const QString title = QStringLiteral("讨论组%1").arg(g + 1);
            // Both rows go to the same table; the last part of the key, 0 or 1, keeps them apart.
            if (!discussions.insert({key({mid, dId, QStringLiteral("0")}), mid, coId, dId, title, members.join(QLatin1Char(','))})
                || !copies.insert({key({mid, dId, QStringLiteral("1")}), mid, coId, dId, title, members.join(QLatin1Char(',')), 1}))
                return false;
            const int length = discussionLength(g);
            // Senders take turns through the nine members, so the user writes messages 0, 9, 18
            // and so on. The reply ids start again at 5000000001 in each discussion, which is why
            // the key also carries the discussion id.
            for (int m = 0; m < length; ++m) {
                const QString &from = members.at(m % members.size());
                if (!progress.insert({key({dId, ms(5000000001LL + m), QStringLiteral("0"), QString::number(talkId)}), mid, dId, ms(5000000001LL + m), talkId, from, from == mid ? 1 : 0, text(m), 0,
                                      ms(clock + m * 60000LL), 1}))
                    return false;
                ++talkId;
            }
            const qint64 last = clock + (length - 1) * 60000LL;
            if (!rows.insert({key({mid, dId, QStringLiteral("3")}), mid, 3, dId, dId, QStringLiteral("讨论组%1").arg(g + 1), text(length - 1), ms(last), 0}))
                return false;
            clock += 6007;
        }

        TableWriter tasks(raw, QStringLiteral("TaskData"), cols("primaryKey,userMid,coId,tkId,title,content,status,cDate,prinId"),
                          &failure);
        if (!tasks.ok())
            return false;
        for (int t = 0; t < m_sizes.tasks; ++t)
            if (!tasks.insert({key({mid, QString::number(8000001 + t), QStringLiteral("0")}), mid, coId, QString::number(8000001 + t), QStringLiteral("任务 %1").arg(t + 1), text(t),
                               t % 4, ms(kStartMs + t * 3600000LL), people.at(t % people.size()).mid}))
                return false;

        TableWriter approvals(raw, QStringLiteral("ApprovalData"),
                              cols("primaryKey,userMid,coId,aId,aNo,aType,aStatus,content,gmtCreate"), &failure);
        if (!approvals.ok())
            return false;
        // Type and status both follow from the index, so they move together: approval 7 has type 1
        // and status 1, and the pattern repeats after six.
        for (int a = 0; a < m_sizes.approvals; ++a)
            if (!approvals.insert({key({mid, coId, QStringLiteral("0"), QString::number(9000001 + a)}), mid, coId, QString::number(9000001 + a), QString::number(20260001 + a), a % 6,
                                   a % 3, text(a), ms(kStartMs + a * 600000LL)}))
                return false;

        TableWriter received(raw, QStringLiteral("PelmoMsgReceivedModel"),
                             cols("primaryKey,userMid,send_no,btype,msgType,warn_type,readed,belongId,content,warn_content,"
                                  "gmtCreate"),
                             &failure);
        if (!received.ok())
            return false;
        // Categories repeat every four messages and the read flag every two, so categories 3 and
        // 12 are stored with 0 and 25 and 7 with 1. The belongId cycles through the task ids
        // written above.
        for (int r = 0; r < m_sizes.featureMessages; ++r) {
            const int category = kFeatureCategories[r % int(std::size(kFeatureCategories))];
            if (!received.insert({QString::number(100000001 + r) + QStringLiteral("+0"), mid, QString::number(100000001 + r), QString::number(300 + r % 5), category, 1, r % 2,
                                  QString::number(8000001 + r % std::max(1, m_sizes.tasks)), QStringLiteral("{}"),
                                  text(r), ms(kStartMs + r * 60000LL)}))
                return false;
        }
        return true;
    };
    // A failed run skips the commit, and a failed commit ends in the rollback as well.
    const bool ok = run() && sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // TableWriter fills in the message only when its setup fails. For a failed insert or
        // commit the text comes from the connection, and must be read before ROLLBACK replaces it.
        if (failure.isEmpty())
            failure = QString::fromUtf8(sqlite3_errmsg(raw));
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        if (error)
            *error = failure;
    }
    return ok;
}
