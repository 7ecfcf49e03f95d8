/*
 * Answers requests 932 to 936 for notices and discussion files from one in-memory state, seeded
 * from the world's JSON by install(). The handlers share that state through a shared pointer and
 * lock its mutex for each request, so they can outlive the object that registered them. Members
 * and messages are read from GatewayDiscussion at request time, and publishing also posts a
 * message there before the notice is stored. restoreState() merges saved notices over those
 * present, so it belongs after install(): run earlier, seeds with the same readId would replace
 * the saved ones.
 */
#include "GatewayDiscussionNotices.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayDiscussion.h"
#include "GatewayWorld.h"
#include "GatewayRequest.h"
#include "SourceTree.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QMimeDatabase>
#include <algorithm>
#include <limits>
#include <mutex>

namespace {

QJsonObject noticeFailure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

// Ids come as JSON numbers or as text, and both end up as the same string: 7101 and "7101" give
// "7101". Null or a missing key gives an empty string.
QString noticeText(const QJsonValue &value)
{
    return value.toVariant().toString();
}

// Keeps the order of "tMans", which the paging of 934 relies on. A discussion without that list
// gives no members, so each membership test on it fails.
QStringList membersOf(const QJsonObject &discussion)
{
    QStringList mids;
    for (const QJsonValue &v : discussion.value("tMans").toArray())
        mids.append(noticeText(v.toObject().value("mid")));
    return mids;
}

// Page numbers and sizes from the request, within sane bounds.
int boundedInt(const QString &value, int fallback, int low, int high)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    // Only a parsed number is clamped; empty or non-numeric text takes the fallback as it is. With
    // the bounds 1 to 100, "500" gives 100, "0" gives 1 and "" gives the fallback.
    return ok ? std::clamp(n, low, high) : fallback;
}

}  // namespace

// The mutex guards all other fields. Methods ending in Locked expect the caller to hold it
// already; it is not recursive, so they must not lock again.
struct GatewayDiscussionNotices::State {
    struct Notice {
        // gmtCreate is milliseconds since the epoch, written as text. rpId stays empty for notices
        // seeded from the world, because no message is posted for those.
        QString readId, dId, mid, title, content, rpId, gmtCreate;
        QJsonArray files;
        QMap<QString, QString> readers;  // mid -> read time
    };
    std::mutex mutex;
    GatewayDiscussion *discussions = nullptr;  // null once this side is gone
    QString coId;
    GatewayNames names;
    QHash<QString, QString> logos;
    // Keyed by the number and not the text, so iteration runs from the lowest id to the highest;
    // 935 walks it backwards for its newest-first order.
    QMap<qint64, Notice> notices;  // by readId
    // Must stay above the ids in use, or a new notice would replace an old one in the map.
    // install() and restoreState() both raise it and never lower it.
    qint64 nextReadId = 7101;
    QHash<QString, QString> worldMimes;
    QHash<QString, QString> worldPaths;  // key -> file under testing/

    QJsonObject objectLocked(const Notice &n, const QStringList &members) const
    {
        // The sender is left out of the count, as he is never asked to read his own notice. With
        // members A, B and C and sender A, others is 2; one reader then gives an unread count of
        // 1.
        int others = 0;
        for (const QString &m : members)
            others += m != n.mid ? 1 : 0;
        // Readers who have since left the discussion still count here, so read can exceed others.
        // With 2 others and 3 readers the difference is -1, which the max below turns into 0.
        const int read = int(n.readers.size());
        return QJsonObject{{"readId", n.readId},
                           {"rpId", n.rpId},
                           {"dId", n.dId},
                           {"coId", coId},
                           {"mid", n.mid},
                           {"mName", names.value(n.mid)},
                           {"mLogo", logos.value(n.mid)},
                           {"readTitle", n.title},
                           {"readContent", n.content},
                           {"gmtCreate", n.gmtCreate},
                           {"readCount", QString::number(read)},
                           {"unReadCount", QString::number(std::max(0, others - read))},
                           {"files", n.files}};
    }

    // Builds a notice's file object from its key alone, without opening any file. "a/b.png"
    // becomes the name "b.png", and the MIME type decides the type code.
    QJsonObject fileFor(const QString &key) const
    {
        const QString name = QFileInfo(key).fileName();
        QString mime = worldMimes.value(key);
        // A key the world doesn't list has no stored MIME type, so it is told from the extension
        // of the name.
        if (mime.isEmpty())
            mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
        const QString type = mime.startsWith(QLatin1String("image/")) ? QStringLiteral("1")
                             : mime.startsWith(QLatin1String("video/")) ? QStringLiteral("3")
                                                                        : QStringLiteral("4");
        return QJsonObject{{"id", key}, {"url", key}, {"name", name}, {"mime", mime}, {"type", type}};
    }
};

GatewayDiscussionNotices::GatewayDiscussionNotices(FakeGateway &gateway, GatewayDiscussion &discussions)
    : m_gateway(gateway), m_discussions(discussions), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

// Taking the lock waits for a handler that is still using the discussions. The state itself lives
// on in the registered handlers, which see the null pointer from then on and refuse.
GatewayDiscussionNotices::~GatewayDiscussionNotices()
{
    std::lock_guard lock(m_state->mutex);
    m_state->discussions = nullptr;
}

// Saves only what requests can change. Names, logos and the file tables are left out, since
// install() reads them from the world again.
QJsonObject GatewayDiscussionNotices::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray list;
    for (const State::Notice &n : std::as_const(m_state->notices)) {
        QJsonObject readers;
        for (auto it = n.readers.cbegin(); it != n.readers.cend(); ++it)
            readers.insert(it.key(), it.value());
        list.append(QJsonObject{{"readId", n.readId}, {"dId", n.dId}, {"mid", n.mid}, {"title", n.title},
                                {"content", n.content}, {"rpId", n.rpId}, {"gmtCreate", n.gmtCreate},
                                {"files", n.files}, {"readers", readers}});
    }
    // The id goes out as text and must stay so: restoreState() reads it with toString(), which
    // gives an empty string for a JSON number.
    return QJsonObject{{"notices", list}, {"nextReadId", QString::number(m_state->nextReadId)}};
}

// Adds to the notices already there. A saved one replaces a seed of the same readId, along with
// its readers, and other seeds remain.
void GatewayDiscussionNotices::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    for (const QJsonValue &v : saved.value("notices").toArray()) {
        const QJsonObject o = v.toObject();
        State::Notice n;
        n.readId = noticeText(o.value("readId"));
        n.dId = noticeText(o.value("dId"));
        n.mid = noticeText(o.value("mid"));
        n.title = o.value("title").toString();
        n.content = o.value("content").toString();
        n.rpId = noticeText(o.value("rpId"));
        n.gmtCreate = noticeText(o.value("gmtCreate"));
        n.files = o.value("files").toArray();
        const QJsonObject readers = o.value("readers").toObject();
        for (auto it = readers.constBegin(); it != readers.constEnd(); ++it)
            n.readers.insert(it.key(), noticeText(it.value()));
        // Text that isn't a number converts to 0, so this drops entries without a usable id
        // instead of filing them all under key 0.
        if (n.readId.toLongLong() > 0)
            m_state->notices.insert(n.readId.toLongLong(), n);
    }
    // A missing value converts to 0 and leaves the counter alone. From 7101, a saved "7105" moves
    // it to 7105.
    m_state->nextReadId = std::max(m_state->nextReadId, saved.value("nextReadId").toString().toLongLong());
}

void GatewayDiscussionNotices::install()
{
    // The handlers capture this copy and not the object, which is what lets them run after it is
    // destroyed.
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    {
        std::lock_guard lock(state->mutex);
        state->discussions = &m_discussions;
        state->coId = noticeText(world.value("company").toObject().value("coId"));
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            state->names.insert(noticeText(m.value("mid")), m.value("mName").toString());
            state->logos.insert(noticeText(m.value("mid")), m.value("mLogo").toString());
        }
        // Names from "members" were inserted first and win; these people only fill the gaps.
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            if (!state->names.contains(it.key()))
                state->names.insert(it.key(), it.value());
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            state->worldMimes.insert(f.value("key").toString(), f.value("mime").toString());
            state->worldPaths.insert(f.value("key").toString(), f.value("file").toString());
        }
        // Read once, so that all seeds are dated back from the same moment and keep their
        // distances.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const QJsonValue &v : world.value("discussionNotices").toObject().value("list").toArray()) {
            const QJsonObject o = v.toObject();
            State::Notice n;
            n.readId = noticeText(o.value("readId"));
            n.dId = noticeText(o.value("dId"));
            // The world calls the sender "from", while the saved state uses "mid" for the same
            // field.
            n.mid = noticeText(o.value("from"));
            n.title = o.value("title").toString();
            n.content = o.value("content").toString();
            n.files = o.value("files").toArray();
            // Fractions of a day work: 0.5 gives 43,200,000 ms before now. Without "daysAgo" the
            // notice is one day old.
            const qint64 sent = now - qint64(o.value("daysAgo").toDouble(1) * 24 * 3600 * 1000);
            n.gmtCreate = QString::number(sent);
            // Seeds name just the readers, so each gets a read time one hour after the notice was
            // sent.
            for (const QJsonValue &r : o.value("readers").toArray())
                n.readers.insert(noticeText(r), QString::number(sent + 3600 * 1000));
            state->notices.insert(n.readId.toLongLong(), n);
            // Moves the counter past the seed: one with readId 7200 makes the next published
            // notice 7201.
            state->nextReadId = std::max(state->nextReadId, n.readId.toLongLong() + 1);
        }
    }

    // Every handler holds the state's lock while it uses the discussions.
    const QJsonObject gone = noticeFailure(QStringLiteral("服务不可用"));

    m_gateway.on(932, [state, gone](const GatewayRequest &r) {
        const QString from = r.value("mid");
        std::lock_guard lock(state->mutex);
        if (!state->discussions)
            return gone;
        // Membership is looked up on each request, so someone who has left the discussion is
        // refused from then on.
        const QStringList members = membersOf(state->discussions->discussion(r.value("dId")));
        if (!members.contains(from))
            return noticeFailure(QStringLiteral("你不是会议参与人"));
        // Trimming serves the test alone; the title is stored and posted as it was sent.
        if (r.value("title").trimmed().isEmpty())
            return noticeFailure(QStringLiteral("请输入标题"));
        State::Notice n;
        // Taken after the checks, so a refused request uses up no id.
        n.readId = QString::number(state->nextReadId++);
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts))
            n.files.append(state->fileFor(key));
        n.dId = r.value("dId");
        n.mid = from;
        n.title = r.value("title");
        n.content = r.value("content");
        n.gmtCreate = QString::number(QDateTime::currentMSecsSinceEpoch());
        // The readId has to exist before this call, as the message carries it, and the notice is
        // stored after it, as rpId comes from the answer.
        const QJsonObject message = state->discussions->postMessage(
            from, n.dId, {{"content", n.title}, {"msgType", "3"}, {"readId", n.readId}});
        n.rpId = noticeText(message.value("rpId"));
        state->notices.insert(n.readId.toLongLong(), n);
        return QJsonObject{{"ret", 0}, {"object", state->objectLocked(n, members)}};
    });

    m_gateway.on(933, [state, gone](const GatewayRequest &r) {
        const QString from = r.value("mid");
        std::lock_guard lock(state->mutex);
        if (!state->discussions)
            return gone;
        const auto it = state->notices.find(r.value("readId").toLongLong());
        if (it == state->notices.end())
            return noticeFailure(QStringLiteral("通告不存在"));
        const QStringList members = membersOf(state->discussions->discussion(it->dId));
        if (!members.contains(from))
            return noticeFailure(QStringLiteral("你不是会议参与人"));
        // The first read time is kept when a reader asks again, and the sender never becomes a
        // reader. This comes before the answer is built, so the counts already include the asker.
        if (from != it->mid && !it->readers.contains(from))
            it->readers.insert(from, QString::number(QDateTime::currentMSecsSinceEpoch()));
        return QJsonObject{{"ret", 0}, {"object", state->objectLocked(*it, members)}};
    });

    m_gateway.on(934, [state, gone](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        if (!state->discussions)
            return gone;
        const auto it = state->notices.constFind(r.value("readId").toLongLong());
        if (it == state->notices.cend())
            return noticeFailure(QStringLiteral("通告不存在"));
        const QStringList members = membersOf(state->discussions->discussion(it->dId));
        // Anything but "1" asks for the non-readers.
        const bool readers = r.value("type") == QLatin1String("1");
        QJsonArray all;
        for (const QString &m : members) {
            // Skips the sender and those on the other side: for readers, members without a read
            // time; for non-readers, members with one.
            if (m == it->mid || it->readers.contains(m) != readers)
                continue;
            QJsonObject row{{"mid", m}, {"coId", state->coId}, {"mName", state->names.value(m)},
                            {"mLogo", state->logos.value(m)}};
            if (readers)
                row.insert("gmtCreate", it->readers.value(m));
            all.append(row);
        }
        const int size = boundedInt(r.value("size"), 14, 1, 100);
        const int page = boundedInt(r.value("page"), 1, 1, 100000);
        QJsonArray list;
        // Page 2 of size 14 covers the indexes 14 to 27. The bounds above keep page * size at
        // 10,000,000 or less, well within an int.
        for (int i = (page - 1) * size; i < all.size() && i < page * size; ++i)
            list.append(all.at(i));
        return QJsonObject{{"ret", 0}, {"list", list}};
    });

    m_gateway.on(935, [state, gone](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        if (!state->discussions)
            return gone;
        const QStringList members = membersOf(state->discussions->discussion(r.value("dId")));
        if (!members.contains(r.value("mid")))
            return noticeFailure(QStringLiteral("你不是会议参与人"));
        const int size = boundedInt(r.value("size"), 14, 1, 100);
        // Without "nextId" the limit is the largest value, so the test below lets all ids through.
        const qint64 before = r.value("nextId").isEmpty() ? std::numeric_limits<qint64>::max()
                                                          : r.value("nextId").toLongLong();
        QJsonArray list;
        // The end iterator can't be read, so the step back comes first. With 7101, 7102 and 7103
        // and size 2, the answer is 7103 and 7102; "nextId" 7102 then gives 7101.
        for (auto it = state->notices.cend(); it != state->notices.cbegin() && list.size() < size;) {
            --it;
            if (it->dId == r.value("dId") && it.key() < before)
                list.append(state->objectLocked(*it, members));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });

    m_gateway.on(936, [state, gone](const GatewayRequest &r) {
        const QString dId = r.value("dId");
        std::lock_guard lock(state->mutex);
        if (!state->discussions)
            return gone;
        if (!membersOf(state->discussions->discussion(dId)).contains(r.value("mid")))
            return noticeFailure(QStringLiteral("你不是会议参与人"));
        QJsonArray all;
        const QList<QJsonObject> messages = state->discussions->messages(dId);
        // Messages are walked from last to first, while the files within one message keep their
        // own order.
        for (auto m = messages.crbegin(); m != messages.crend(); ++m) {
            for (const QJsonValue &f : m->value("files").toArray()) {
                QJsonObject file = f.toObject();
                // The size in KB, from the world's file when the message gives none.
                bool numeric = false;
                // Just the flag matters; the converted number is thrown away. Empty text counts as
                // not numeric.
                noticeText(file.value("fileSize")).toDouble(&numeric);
                const QString path = state->worldPaths.value(noticeText(file.value("url")));
                const QFileInfo stored(path.isEmpty() ? QString() : testingFile(path));
                // A size the message gives is kept. Otherwise 1536 bytes become "1.50".
                if (!numeric && !path.isEmpty() && stored.exists())
                    file.insert("fileSize", QString::number(double(stored.size()) / 1024.0, 'f', 2));
                // The file objects inside a message are extended with that message's sender and
                // date, so each row stands on its own.
                file.insert("mid", m->value("mid"));
                file.insert("cdate", m->value("cDate"));
                all.append(file);
            }
        }
        const int size = boundedInt(r.value("size"), 100, 1, 100);
        const int page = boundedInt(r.value("page"), 1, 1, 100000);
        QJsonArray list;
        for (int i = (page - 1) * size; i < all.size() && i < page * size; ++i)
            list.append(all.at(i));
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
}
