/*
 * Plays the server's part in group discussions: it keeps them with their members and messages in
 * memory, answers the numbered requests about them, and queues notices to the members through
 * GatewayMessages. The data sits in one State, shared by this object, the numbered handlers and
 * the threads of delayed automatic answers; methods ending in "Locked" expect its mutex to be
 * held. install() fills the State from the world before it registers the handlers. A new message
 * from a request, a test or an automatic answer goes through postLocked(), which numbers it,
 * stores it and queues it as 906. saveState() and restoreState() carry the changing part over a
 * restart.
 */
#include "GatewayDiscussion.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayMentions.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// ret is -1 for an ordinary refusal and kGoneRet where 930 or 907 reports that the discussion is
// gone.
QJsonObject discussionFailure(int ret, const QString &msg)
{
    return QJsonObject{{"ret", ret}, {"msg", msg}};
}

// Ids may stand in the JSON as numbers or as text. Going through QVariant turns both 30101 and
// "30101" into the same string, where QJsonValue::toString() would give an empty one for the
// number. A missing value becomes empty text.
QString discussionText(const QJsonValue &value)
{
    return value.toVariant().toString();
}

// Attachment type of a file by its MIME type or name: 1 picture, 2 voice,
// 3 video, 4 other.
QString typeFor(const QString &mime, const QString &name)
{
    // Only the part after the last dot counts, in lower case: "A.JPG" is a picture even without a
    // MIME type. "a.gif" needs its MIME type to be one, otherwise it falls through to 4.
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (mime.startsWith(QLatin1String("image/")) || suffix == "png" || suffix == "jpg" || suffix == "jpeg")
        return QStringLiteral("1");
    if (mime.startsWith(QLatin1String("audio/")) || suffix == "amr")
        return QStringLiteral("2");
    if (mime.startsWith(QLatin1String("video/")) || suffix == "mp4" || suffix == "mov")
        return QStringLiteral("3");
    return QStringLiteral("4");
}

}  // namespace

// Held through shared_ptr, so a handler still registered or an answer still waiting can use it
// after the GatewayDiscussion is gone.
struct GatewayDiscussion::State {
    std::unique_ptr<GatewayMentions> mentions;  // tokens of texts read as "@name"
    using Discussion = GatewayDiscussion::Fields;
    // An automatic answer: when "when" posts in dId, "from" posts text "after" seconds later.
    struct Reply {
        QString dId, from, when, text;
        double after = 3;
    };

    // Not recursive. The public methods take it themselves, so code that already holds it must use
    // the Locked methods instead.
    mutable std::mutex mutex;
    GatewayMessages *messages = nullptr;  // null once the gateway side is gone
    FakeGateway *gateway = nullptr;
    // Shared by all discussions, so a message id is unique over all of them and grows with each
    // stored message; the paging in 903 compares these ids.
    qint64 nextRpId = kFirstRpId;
    // Kept above the numeric ids that come from the world, from add() and from a saved state.
    qint64 nextDId = 30101;
    QString coId;
    QString coName;
    QHash<QString, Discussion> discussions;
    QHash<QString, QList<QJsonObject>> rows;  // by dId, oldest first
    // From the world's members only. Anyone else counts as role 1 when 908 asks.
    QHash<QString, int> roles;
    // Also decides who can be invited: 904 refuses an id that is not in here.
    GatewayNames names;
    QHash<QString, QString> worldFiles;  // key -> MIME type
    QHash<QString, QString> reminds;     // "mid/dId" -> "1" or "2"
    QList<Reply> replies;

    // The discussion as clients receive it. tMans and tManNames list everybody, manIds stops at
    // the first nine: twelve members give twelve entries and nine ids. remind is a fixed "1" here,
    // since the object goes to many members; 902 puts the asking member's own value in its place.
    QJsonObject objectLocked(const Discussion &d) const
    {
        QJsonArray mans, ids;
        QStringList shown;
        for (const QString &m : d.members) {
            const QString name = names.value(m);
            mans.append(QJsonObject{{"mid", m}, {"mName", name}});
            if (ids.size() < 9)
                ids.append(m);
            shown.append(name);
        }
        return QJsonObject{{"dId", d.dId},        {"coId", d.coId},       {"coName", coName},
                           {"title", d.title},    {"prinId", d.prinId},   {"cId", d.cId},
                           {"cDate", d.cDate},    {"mdId", d.mdId},       {"delName", d.delName},
                           {"addMan", d.addMan},  {"tMans", mans},        {"manIds", ids},
                           {"tManNames", shown.join(QLatin1Char(','))}, {"remind", "1"},
                           {"content", d.content}, {"status", d.status}};
    }

    // A message may consist of files or a link alone; the notice then shows a placeholder instead
    // of an empty line.
    static QString preview(const QJsonObject &m)
    {
        const QString content = discussionText(m.value("content"));
        return content.isEmpty() ? QStringLiteral("[消息]") : content;
    }

    // Queues to every member; the sender gets his copy silently.
    void queueLocked(const Discussion &d, int btype, const QJsonObject &content, const QString &from,
                     const QStringList &extra = {})
    {
        // Null after the destructor ran; storing still works then, but nobody is told.
        if (!messages)
            return;
        // A copy, so the extra receivers do not become members. The check keeps someone who is in
        // both lists from getting the notice twice.
        QStringList to = d.members;
        for (const QString &m : extra) {
            if (!to.contains(m))
                to.append(m);
        }
        for (const QString &m : std::as_const(to))
            queueOneLocked(m, d, btype, content, from);
    }

    // A warn_type of 0 marks the sender's own copy, 1 that of the others. For 906 the warning text
    // is the message itself, for the other types the discussion's title.
    void queueOneLocked(const QString &m, const Discussion &d, int btype, const QJsonObject &content,
                        const QString &from)
    {
        if (messages) {
            messages->queue(m, {{"btype", btype},
                                {"warn_type", m == from ? 0 : 1},
                                {"voiceType", 1},
                                {"warn_content", btype == 906 ? preview(content) : d.title},
                                {"belongId", d.dId},
                                {"coId", d.coId},
                                {"content", content}});
        }
    }

    // The caller has to make sure that the discussion exists and that the sender may post.
    // insert() overwrites, so an rpId, dId, mid or cDate already in the message gives way to the
    // values set here. The returned object is the stored row, from which callers read the new
    // rpId.
    QJsonObject postLocked(const QString &dId, const QString &from, QJsonObject message)
    {
        message.insert("rpId", QString::number(nextRpId++));
        message.insert("dId", dId);
        message.insert("mid", from);
        message.insert("cDate", QString::number(nowMs()));
        rows[dId].append(message);
        queueLocked(discussions.value(dId), 906, message, from);
        return message;
    }

    // Called with the mutex held; self is this same State, passed as a shared_ptr so the threads
    // can keep it alive. The answers go straight to postLocked(), not through the 906 handler, so
    // an automatic answer does not set off another one.
    void scheduleReplies(const QString &dId, const QString &from, const std::shared_ptr<State> &self)
    {
        for (const Reply &reply : std::as_const(replies)) {
            // The last condition keeps a member from answering himself.
            if (reply.dId != dId || reply.when != from || reply.from == from)
                continue;
            // One detached thread for each answer, with its own copy of the entry. An afterSeconds
            // of 1.5 sleeps 1500 ms. The mutex is taken after the sleep, so waiting answers do not
            // hold up requests.
            std::thread([self, reply] {
                std::this_thread::sleep_for(std::chrono::milliseconds(qint64(reply.after * 1000)));
                std::lock_guard lock(self->mutex);
                // Checked again after the sleep, because meanwhile the discussion may have been
                // deleted or the GatewayDiscussion destroyed. Without the check postLocked() would
                // start a new row list for a deleted discussion.
                if (self->messages && self->discussions.contains(reply.dId))
                    self->postLocked(reply.dId, reply.from, {{"content", reply.text}});
            }).detach();
        }
    }
};

GatewayDiscussion::GatewayDiscussion(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
    m_state->messages = &messages;
    m_state->gateway = &gateway;
}

// Handlers and waiting answers may still hold the State. Clearing the pointers under the mutex
// waits for a running Locked call to finish, and those that come later find null and queue
// nothing.
GatewayDiscussion::~GatewayDiscussion()
{
    std::lock_guard lock(m_state->mutex);
    m_state->messages = nullptr;
    m_state->gateway = nullptr;
    m_state->names.bind(nullptr);
}

QList<QJsonObject> GatewayDiscussion::messages(const QString &dId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->rows.value(dId);
}

// An unknown id gives an empty object. remind is the general "1" here, not a member's own setting.
QJsonObject GatewayDiscussion::discussion(const QString &dId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->discussions.constFind(dId);
    return it == m_state->discussions.cend() ? QJsonObject() : m_state->objectLocked(*it);
}

// Returns the new rpId, or empty text when the discussion is unknown or from is not a member.
// Unlike 906 it neither resolves mentions nor starts automatic answers.
QString GatewayDiscussion::post(const QString &from, const QString &dId, const QString &content)
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->discussions.constFind(dId);
    if (it == m_state->discussions.cend() || !it->members.contains(from))
        return {};
    return discussionText(m_state->postLocked(dId, from, {{"content", content}}).value("rpId"));
}

// Same check as post(), but the message may carry any fields, such as files or msgType. It returns
// the whole stored row.
QJsonObject GatewayDiscussion::postMessage(const QString &from, const QString &dId, const QJsonObject &message)
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->discussions.constFind(dId);
    if (it == m_state->discussions.cend() || !it->members.contains(from))
        return {};
    return m_state->postLocked(dId, from, message);
}

// Does nothing for an id that is missing or already taken, so adding the same object twice keeps
// the first. fields() and add() each take the mutex, so it must not be held here.
void GatewayDiscussion::addDiscussion(const QJsonObject &o)
{
    Fields d;
    d.dId = discussionText(o.value("dId"));
    if (d.dId.isEmpty() || fields(d.dId))
        return;
    d.title = o.value("title").toString();
    d.prinId = discussionText(o.value("prinId"));
    d.cId = discussionText(o.value("cId"));
    d.addMan = o.value("addMan").toInt(1);
    if (o.contains("cDate"))
        d.cDate = discussionText(o.value("cDate"));
    for (const QJsonValue &m : o.value("members").toArray())
        d.members.append(discussionText(m));
    add(d);
}

void GatewayDiscussion::install()
{
    // The numbered handlers capture this shared_ptr and not this, so they stay usable after the
    // object is destroyed.
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    {
        // The lock ends with this block, before the handlers are registered. Seeding has to come
        // first, since 906 uses mentions without checking it for null.
        std::lock_guard lock(state->mutex);
        const QJsonObject company = world.value("company").toObject();
        state->coId = discussionText(company.value("coId"));
        state->coName = company.value("coName").toString();
        state->mentions = std::make_unique<GatewayMentions>(world);
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            state->roles.insert(discussionText(m.value("mid")), m.value("roleId").toInt(1));
            state->names.insert(discussionText(m.value("mid")), m.value("mName").toString());
        }
        // Whoever the contacts list as a colleague can take part.
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            // The world's own members were entered above, and their names win over those of the
            // contacts.
            if (!state->names.contains(it.key()))
                state->names.insert(it.key(), it.value());
        }
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            state->worldFiles.insert(f.value("key").toString(), f.value("mime").toString());
        }
        const QJsonObject section = world.value("discussions").toObject();
        // Seeded discussions begin three days ago and their messages follow 11 minutes apart: the
        // first at start + 11 minutes, the second at start + 22. Some 390 messages fit in before
        // the times would reach the present.
        const qint64 start = nowMs() - 3 * 24 * 3600 * 1000LL;
        for (const QJsonValue &v : section.value("list").toArray()) {
            const QJsonObject o = v.toObject();
            State::Discussion d;
            d.dId = discussionText(o.value("dId"));
            d.coId = state->coId;
            d.title = o.value("title").toString();
            d.prinId = discussionText(o.value("prinId"));
            d.cId = discussionText(o.value("cId"));
            d.mdId = d.cId;
            d.addMan = o.value("addMan").toInt(1);
            d.cDate = QString::number(start);
            for (const QJsonValue &m : o.value("members").toArray())
                d.members.append(discussionText(m));
            state->discussions.insert(d.dId, d);
            // A seeded "30105" moves the next id to 30106. An id that is no number reads as 0 and
            // changes nothing.
            state->nextDId = std::max(state->nextDId, d.dId.toLongLong() + 1);
            // Seeded messages are the server's record only: nothing is queued.
            qint64 when = start;
            for (const QJsonValue &mv : o.value("messages").toArray()) {
                QJsonObject m = mv.toObject();
                // take() removes "from" from the message; the stored row names its author in mid,
                // as postLocked() does.
                const QString from = discussionText(m.take("from"));
                when += 11 * 60 * 1000;
                // Seeded messages draw on the same counter as later ones, so they sort before
                // everything posted afterwards.
                m.insert("rpId", QString::number(state->nextRpId++));
                m.insert("dId", d.dId);
                m.insert("mid", from);
                m.insert("cDate", QString::number(when));
                state->rows[d.dId].append(m);
            }
        }
        for (const QJsonValue &v : section.value("autoReply").toArray()) {
            const QJsonObject o = v.toObject();
            // A member who can log in would see words he never wrote.
            if (GatewayWorld::isSeededMember(world, discussionText(o.value("from")))) {
                std::fprintf(stderr, "zo8-gateway: automatic answer of seeded member %s in %s left out\n",
                             qPrintable(discussionText(o.value("from"))), qPrintable(discussionText(o.value("dId"))));
                continue;
            }
            state->replies.append({discussionText(o.value("dId")), discussionText(o.value("from")), discussionText(o.value("when")),
                                   o.value("text").toString(), o.value("afterSeconds").toDouble(3)});
        }
    }

    // The file objects a post names by id or address.
    const auto filesFor = [state](const GatewayRequest &r) {
        // fiUrls counts only when fiIds names nothing; the two are not mixed.
        QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (keys.isEmpty())
            keys = r.value("fiUrls").split(QLatin1Char(','), Qt::SkipEmptyParts);
        QJsonArray files;
        const QList<GatewayRequest> seen = state->gateway ? state->gateway->requests() : QList<GatewayRequest>();
        for (const QString &key : std::as_const(keys)) {
            // The last part of the path: "a/b/x.jpg" gives "x.jpg". This is also what the uploads
            // are compared by.
            const QString name = QFileInfo(key).fileName();
            QJsonObject file{{"id", key}, {"url", key}, {"name", name}};
            // A file of the world has a known MIME type, so the recorded requests need not be
            // searched.
            if (state->worldFiles.contains(key)) {
                file.insert("mime", state->worldFiles.value(key));
                file.insert("type", typeFor(state->worldFiles.value(key), name));
            } else {
                file.insert("type", typeFor(QString(), name));
                // The upload that made it tells the attachment type.
                for (auto it = seen.crbegin(); it != seen.crend(); ++it) {
                    // The requests are walked from the newest back and the search ends at the
                    // first match, so the latest of several uploads with one name decides.
                    if (it->endpoint != QLatin1String("fileUpload.do"))
                        continue;
                    bool match = false;
                    for (const GatewayUploadPart &part : it->parts)
                        match = match || (!part.fileName.isEmpty() && QFileInfo(part.fileName).fileName() == name);
                    if (!match)
                        continue;
                    // What the uploader stated goes before the guess from the suffix, which stays
                    // when fileType is empty.
                    if (!it->value("fileType").isEmpty())
                        file.insert("type", it->value("fileType"));
                    if (!it->value("playTime").isEmpty())
                        file.insert("playTime", it->value("playTime").toInt());
                    break;
                }
            }
            files.append(file);
        }
        return files;
    };

    // The discussion of the request when the member belongs to it.
    const auto memberOf = [state](const GatewayRequest &r, State::Discussion *out) {
        // The mutex must be held. out receives a copy: it stays valid when the stored entry is
        // changed or removed, but changes to it do not reach the State.
        const auto it = state->discussions.constFind(r.value("dId"));
        if (it == state->discussions.cend() || !it->members.contains(r.value("mid")))
            return false;
        *out = *it;
        return true;
    };

    m_gateway.on(902, [state, memberOf](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        State::Discussion d;
        if (!memberOf(r, &d))
            return discussionFailure(-1, QStringLiteral("你不是会议参与人"));
        QJsonObject object = state->objectLocked(d);
        // The member's own setting, stored by setRemind() under the same "mid/dId" key; "1" when
        // he set none.
        object.insert("remind", state->reminds.value(r.value("mid") + QLatin1Char('/') + d.dId, QStringLiteral("1")));
        return QJsonObject{{"ret", 0}, {"object", object}};
    });

    m_gateway.on(930, [state, memberOf](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        State::Discussion d;
        // Someone who is no longer a member gets the same answer as for a deleted discussion.
        if (!memberOf(r, &d))
            return discussionFailure(kGoneRet, QStringLiteral("会议已不存在"));
        return QJsonObject{{"ret", 0}, {"object", state->objectLocked(d)}};
    });

    m_gateway.on(903, [state, memberOf](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        State::Discussion d;
        if (!memberOf(r, &d))
            return discussionFailure(-1, QStringLiteral("你不是会议参与人"));
        const qint64 prevId = r.value("prevId").toLongLong();
        const qint64 nextId = r.value("nextId").toLongLong();
        // An empty size means 20, anything else is held between 1 and 200. "500" gives 200, and
        // "0" or text that is no number gives 1.
        const int size = qBound(1, r.value("size").isEmpty() ? 20 : r.value("size").toInt(), 200);
        const QString keyword = r.value("keyword");
        QList<QJsonObject> matching;
        for (const QJsonObject &m : state->rows.value(d.dId)) {
            const qint64 id = discussionText(m.value("rpId")).toLongLong();
            // Both limits are exclusive, so a client passes the id of its oldest or newest row and
            // does not get that row again.
            if ((prevId > 0 && id >= prevId) || (nextId > 0 && id <= nextId))
                continue;
            // Filtered before the page is cut, so a page fills up with hits. A row without text
            // content never matches a keyword.
            if (!keyword.isEmpty() && !m.value("content").toString().contains(keyword))
                continue;
            matching.append(m);
        }
        // Older pages take the newest rows below prevId.
        matching = nextId <= 0 && matching.size() > size ? matching.mid(matching.size() - size) : matching.mid(0, size);
        // Rows are stored oldest first and the list keeps that order. With ids 1 to 50 and size
        // 20, prevId 31 gives 11 to 30, nextId 10 also gives 11 to 30, and neither gives 31 to 50.
        // total counts this page, not the whole discussion.
        QJsonArray list;
        for (const QJsonObject &m : std::as_const(matching))
            list.append(m);
        return QJsonObject{{"ret", 0}, {"list", list}, {"total", list.size()}};
    });

    m_gateway.on(904, [state](const GatewayRequest &r) {
        const QString from = r.value("mid");
        std::lock_guard lock(state->mutex);
        // The creator comes first and is not added again: mid 7 with tmans "8,7,8" gives 7 and 8.
        // One unknown id refuses the whole request before an id is used up.
        QStringList members{from};
        for (const QString &m : r.value("tmans").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!state->names.contains(m))
                return discussionFailure(-1, QStringLiteral("参与人不存在"));
            if (!members.contains(m))
                members.append(m);
        }
        // The creator is already in the list, so fewer than two means that nobody else was named.
        if (members.size() < 2)
            return discussionFailure(-1, QStringLiteral("没有选中参与人"));
        State::Discussion d;
        d.dId = QString::number(state->nextDId++);
        d.coId = r.value("mCoId").isEmpty() ? state->coId : r.value("mCoId");
        d.title = QStringLiteral("未命名");
        d.prinId = d.cId = d.mdId = from;
        d.cDate = QString::number(nowMs());
        d.members = members;
        state->discussions.insert(d.dId, d);
        const QJsonObject object = state->objectLocked(d);
        // The creator is a member too, so he gets the notice as well, with warn_type 0.
        state->queueLocked(d, 904, object, from);
        return QJsonObject{{"ret", 0}, {"object", object}};
    });

    m_gateway.on(906, [state, memberOf, filesFor](const GatewayRequest &r) {
        const QString from = r.value("mid");
        const QJsonArray files = filesFor(r);
        std::lock_guard lock(state->mutex);
        State::Discussion d;
        if (!memberOf(r, &d))
            return discussionFailure(-1, QStringLiteral("你不是会议参与人"));
        QJsonObject message;
        // Empty fields are left out rather than stored empty, so that the check for an empty
        // message below works.
        for (const char *key : {"content", "msgType", "universal"}) {
            if (!r.value(key).isEmpty())
                message.insert(key, r.value(key));
        }
        // These two arrive as JSON text. Missing or malformed text gives no object and the field
        // is dropped without refusing the post.
        for (const char *key : {"locusContent", "link"}) {
            const QJsonDocument doc = QJsonDocument::fromJson(r.value(key).toUtf8());
            if (doc.isObject())
                message.insert(key, doc.object());
        }
        if (!files.isEmpty())
            message.insert("files", files);
        // Files or a link alone are enough; content is not required.
        if (message.isEmpty())
            return discussionFailure(-1, QStringLiteral("消息内容为空"));
        // Guarded because insert() would otherwise give a post of files alone an empty content
        // field.
        if (message.contains("content"))
            message.insert("content", state->mentions->resolve(message.value("content").toString()).text);
        const QJsonObject stored = state->postLocked(d.dId, from, message);
        // Comes after the message is stored, and the mutex is held until the handler returns, so
        // even an answer without delay follows the message it answers.
        state->scheduleReplies(d.dId, from, state);
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"rpId", stored.value("rpId")}}}};
    });

    m_gateway.on(940, [state, memberOf](const GatewayRequest &r) {
        const QString from = r.value("mid");
        std::lock_guard lock(state->mutex);
        State::Discussion d;
        if (!memberOf(r, &d) || r.value("readId").isEmpty())
            return discussionFailure(-1, QStringLiteral("通告不存在"));
        // The notice is an ordinary message in the rows and reaches the members as 906; msgType
        // and readId tell it apart. Automatic answers are not started for it.
        const QJsonObject stored = state->postLocked(
            d.dId, from, {{"content", QStringLiteral("通告")}, {"msgType", "3"}, {"readId", r.value("readId")}});
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"rpId", stored.value("rpId")}}}};
    });

    m_gateway.on(907, [state](const GatewayRequest &r) {
        const QString from = r.value("mid");
        std::lock_guard lock(state->mutex);
        const auto it = state->discussions.constFind(r.value("dId"));
        if (it == state->discussions.cend())
            return discussionFailure(kGoneRet, QStringLiteral("会议已不存在"));
        if (it->prinId != from)
            return discussionFailure(-1, QStringLiteral("只有管理员可以删除会议"));
        // The copy is needed because remove() ends the life of the entry that the iterator points
        // to, while the notice still needs its members and title.
        const State::Discussion d = *it;
        state->discussions.remove(d.dId);
        state->rows.remove(d.dId);
        state->queueLocked(d, 907, state->objectLocked(d), from);
        return QJsonObject{{"ret", 0}};
    });

    m_gateway.on(925, [state, memberOf](const GatewayRequest &r) {
        const QString from = r.value("mid");
        std::lock_guard lock(state->mutex);
        State::Discussion d;
        if (!memberOf(r, &d))
            return discussionFailure(-1, QStringLiteral("你不是会议参与人"));
        // 907 accepts nobody but the administrator, so if he left, no remaining member could
        // delete the discussion.
        if (d.prinId == from)
            return discussionFailure(-1, QStringLiteral("管理员不能退出会议"));
        // memberOf() gave a copy; the change has to be made in the stored entry.
        State::Discussion &live = state->discussions[d.dId];
        live.members.removeAll(from);
        live.mdId = from;
        // The object is built after the removal and shows the remaining members. The one who left
        // is no longer among them, so he is passed as an extra receiver and still gets his copy.
        state->queueLocked(live, 918, state->objectLocked(live), from, {from});
        return QJsonObject{{"ret", 0}};
    });

    m_gateway.on(908, [state, memberOf](const GatewayRequest &r) {
        const QString from = r.value("mid");
        std::lock_guard lock(state->mutex);
        State::Discussion d;
        if (!memberOf(r, &d))
            return discussionFailure(-1, QStringLiteral("你不是会议参与人"));
        // A reference to the stored list, so the removals below take effect. Each of them returns
        // at once, so the loop does not go on over shifted positions.
        QList<QJsonObject> &rows = state->rows[d.dId];
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (discussionText(rows[i].value("rpId")) != r.value("rpId"))
                continue;
            const bool own = discussionText(rows[i].value("mid")) == from;
            if (own) {
                // The time limit holds for one's own messages only, also when the administrator
                // withdraws his own.
                if (nowMs() - discussionText(rows[i].value("cDate")).toLongLong() > kWithdrawMs)
                    return discussionFailure(-1, QStringLiteral("发送时间超过两分钟不能撤回"));
                // takeAt() removes the row and hands it back, so the notice can carry the
                // withdrawn message.
                const QJsonObject withdrawn = rows.takeAt(i);
                state->queueLocked(d, 908, withdrawn, from);
                return QJsonObject{{"ret", 0}};
            }
            // Another member's message can be removed by the discussion's administrator or by
            // someone of role 2 or more. There is no time limit for this, and no notice is queued.
            if (d.prinId != from && state->roles.value(from, 1) <= 1)
                return discussionFailure(-1, QStringLiteral("没有删除权限"));
            rows.removeAt(i);
            return QJsonObject{{"ret", 0}};
        }
        return discussionFailure(-1, QStringLiteral("消息不存在"));
    });

    // Lets a test speak as a member from outside. It captures this because it calls post(), so
    // unlike the numbered handlers it needs the GatewayDiscussion itself to be alive.
    m_gateway.onLocal(QStringLiteral("discuss"), [this](const GatewayRequest &r) {
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // The fields may come as a JSON object in the body or, when that gives nothing, as
        // ordinary request pairs.
        if (body.isEmpty()) {
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                body.insert(it.key(), it.value());
        }
        const QString rpId = post(discussionText(body.value("from")), discussionText(body.value("dId")), body.value("text").toString());
        if (rpId.isEmpty())
            return GatewayResponse::json(discussionFailure(-1, QStringLiteral("from must be a member of dId")), 400);
        return GatewayResponse::json(QJsonObject{{"ret", 0}, {"rpId", rpId}});
    });
}

// Fills the gaps that a caller left: the company, the current time, and the creator as the last to
// change it. An existing discussion with the same dId is replaced; addDiscussion() checks for that
// beforehand.
void GatewayDiscussion::add(Fields fields)
{
    std::lock_guard lock(m_state->mutex);
    if (fields.coId.isEmpty())
        fields.coId = m_state->coId;
    if (fields.cDate.isEmpty())
        fields.cDate = QString::number(nowMs());
    if (fields.mdId.isEmpty())
        fields.mdId = fields.cId;
    // A discussion made later never takes the id of one given here.
    m_state->nextDId = std::max(m_state->nextDId, fields.dId.toLongLong() + 1);
    m_state->discussions.insert(fields.dId, fields);
}

// edit works on a copy that is stored only when it returns true, so a refused edit leaves no
// half-made change. It runs with the mutex held and must not call this object's public methods,
// which would lock again. It should leave dId alone, because the entry stays under its old key.
bool GatewayDiscussion::change(const QString &dId, const std::function<bool(Fields &)> &edit)
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->discussions.find(dId);
    if (it == m_state->discussions.end())
        return false;
    Fields copy = *it;
    if (!edit(copy))
        return false;
    *it = copy;
    return true;
}

// Returns a copy; changes go through change().
std::optional<GatewayDiscussion::Fields> GatewayDiscussion::fields(const QString &dId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->discussions.constFind(dId);
    if (it == m_state->discussions.cend())
        return std::nullopt;
    return *it;
}

QList<GatewayDiscussion::Fields> GatewayDiscussion::all() const
{
    std::lock_guard lock(m_state->mutex);
    QList<Fields> out = m_state->discussions.values();
    // A QHash has no fixed order, so the list is sorted to be the same each time. Ids compare as
    // text: "30101" comes before "30102", but "100" before "99".
    std::sort(out.begin(), out.end(), [](const Fields &a, const Fields &b) { return a.dId < b.dId; });
    return out;
}

// Neither the member nor the discussion is checked; 902 is where the value is read.
void GatewayDiscussion::setRemind(const QString &mid, const QString &dId, const QString &remind)
{
    std::lock_guard lock(m_state->mutex);
    m_state->reminds.insert(mid + QLatin1Char('/') + dId, remind);
}

// Goes to all members and to extra. Empty content stands for the discussion's present object. An
// unknown dId queues nothing, so a notice about a deletion has to be queued before the discussion
// is removed.
void GatewayDiscussion::queue(const QString &dId, int btype, const QString &from, const QStringList &extra,
                              const QJsonObject &content)
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->discussions.constFind(dId);
    if (it == m_state->discussions.cend())
        return;
    m_state->queueLocked(*it, btype, content.isEmpty() ? m_state->objectLocked(*it) : content, from, extra);
}

void GatewayDiscussion::queueTo(const QString &to, int btype, const QString &from, const QJsonObject &content)
{
    std::lock_guard lock(m_state->mutex);
    // An unknown dId gives empty fields instead of ending here as in queue(), so one person can
    // still be told about a discussion that is not stored. The id and the company are then filled
    // in by hand, and the title stays empty.
    State::Discussion d = m_state->discussions.value(content.value("dId").toString());
    d.dId = content.value("dId").toString();
    if (d.coId.isEmpty())
        d.coId = m_state->coId;
    m_state->queueOneLocked(to, d, btype, content, from);
}

// Saves what changes at run time. Names, roles, world files and automatic answers are left out,
// since install() reads them from the world again.
QJsonObject GatewayDiscussion::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray list;
    for (const Fields &f : std::as_const(m_state->discussions)) {
        list.append(QJsonObject{{"dId", f.dId},         {"coId", f.coId},     {"title", f.title},
                                {"content", f.content}, {"prinId", f.prinId}, {"cId", f.cId},
                                {"cDate", f.cDate},     {"mdId", f.mdId},     {"delName", f.delName},
                                {"members", QJsonArray::fromStringList(f.members)},
                                {"addMan", f.addMan},   {"status", f.status}});
    }
    QJsonObject rows;
    for (auto it = m_state->rows.cbegin(); it != m_state->rows.cend(); ++it) {
        QJsonArray messages;
        for (const QJsonObject &m : it.value())
            messages.append(m);
        rows.insert(it.key(), messages);
    }
    QJsonObject reminds;
    for (auto it = m_state->reminds.cbegin(); it != m_state->reminds.cend(); ++it)
        reminds.insert(it.key(), it.value());
    return QJsonObject{{"nextRpId", QString::number(m_state->nextRpId)},
                       {"nextDId", QString::number(m_state->nextDId)},
                       {"list", list},
                       {"rows", rows},
                       {"reminds", reminds}};
}

// Belongs after install(): the saved list and rows replace the seeded ones, while a later
// install() would write the seeded discussions over them and append the seeded messages once more.
void GatewayDiscussion::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_state->mutex);
    // An empty array counts as saved and clears the seeded discussions; a state without a list
    // leaves them in place. The rows below follow the same rule.
    if (state.value("list").isArray()) {
        m_state->discussions.clear();
        for (const QJsonValue &v : state.value("list").toArray()) {
            const QJsonObject o = v.toObject();
            Fields f;
            f.dId = discussionText(o.value("dId"));
            // The id is the key, so an entry without one cannot be stored.
            if (f.dId.isEmpty())
                continue;
            f.coId = o.value("coId").toString();
            f.title = o.value("title").toString();
            f.content = o.value("content").toString();
            f.prinId = o.value("prinId").toString();
            f.cId = o.value("cId").toString();
            f.cDate = o.value("cDate").toString();
            f.mdId = o.value("mdId").toString();
            f.delName = o.value("delName").toString();
            f.members = o.value("members").toVariant().toStringList();
            f.addMan = o.value("addMan").toInt(1);
            f.status = o.value("status").toInt(2);
            m_state->discussions.insert(f.dId, f);
        }
    }
    if (state.value("rows").isObject()) {
        m_state->rows.clear();
        const QJsonObject rows = state.value("rows").toObject();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            QList<QJsonObject> messages;
            for (const QJsonValue &m : it.value().toArray())
                messages.append(m.toObject());
            m_state->rows.insert(it.key(), messages);
        }
    }
    // Merged into the present settings, not put in their place: a saved value wins for its key and
    // the others stay.
    const QJsonObject reminds = state.value("reminds").toObject();
    for (auto it = reminds.begin(); it != reminds.end(); ++it)
        m_state->reminds.insert(it.key(), it.value().toString());
    // Ids never go back: clients know messages and discussions by them.
    m_state->nextRpId = std::max(m_state->nextRpId, discussionText(state.value("nextRpId")).toLongLong());
    // The larger value wins: 30104 after seeding and a saved 30110 give 30110, and a missing or
    // smaller saved value leaves 30104.
    m_state->nextDId = std::max(m_state->nextDId, discussionText(state.value("nextDId")).toLongLong());
}
