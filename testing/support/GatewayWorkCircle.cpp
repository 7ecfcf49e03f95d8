#include "GatewayWorkCircle.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayResponse.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QString cycleText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

qint64 cycleIdOf(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

QJsonObject cycleFailure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

QString nowText()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace

struct GatewayWorkCircle::State {
    struct Post {
        QJsonObject fields;   // msgId, mid, content, files, place, link, authority, labelIds, warnMans, gmtCreate
        QList<QJsonObject> replies;
        QStringList praisers;
    };
    struct Due {
        qint64 at = 0;
        QJsonObject event;
    };

    std::mutex mutex;
    QMap<qint64, Post> posts;
    QHash<QString, QString> covers;
    QHash<QString, QJsonObject> files;  // world file key -> attachment
    QSet<QString> pulled;
    QStringList seeded;
    QList<QJsonObject> schedule;
    QList<Due> due;
    qint64 nextId = kFirstId;
    qint64 nextReplyId = 1;
    bool stopping = false;
    std::condition_variable wake;
    std::thread worker;

    using Outbox = QList<QPair<QString, QJsonObject>>;

    static QStringList labelIdsOf(GatewayContacts &contacts, const QString &owner, const QString &mid)
    {
        QStringList out;
        const QJsonArray labels = QJsonDocument::fromJson(contacts.labelListOf(owner, mid).toUtf8()).array();
        for (const QJsonValue &label : labels)
            out.append(cycleText(label.toObject().value("lid")));
        return out;
    }

    static bool sees(GatewayContacts &contacts, const QString &viewer, const Post &post)
    {
        const QString author = cycleText(post.fields.value("mid"));
        if (viewer == author)
            return true;
        // Generated people list no friends of their own: either side counts.
        if (!contacts.isFriend(author, viewer) && !contacts.isFriend(viewer, author))
            return false;
        const int authority = post.fields.value("authority").toInt(1);
        if (authority == 1)
            return true;
        if (authority == 2)
            return false;
        const QStringList scope = post.fields.value("labelIds").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        bool inScope = false;
        for (const QString &lid : labelIdsOf(contacts, author, viewer))
            inScope = inScope || scope.contains(lid);
        return authority == 3 ? inScope : !inScope;
    }

    static QJsonObject person(GatewayContacts &contacts, const QString &mid)
    {
        const QJsonObject member = contacts.member(mid);
        return QJsonObject{{"mid", mid}, {"mName", member.value("mName")}, {"mLogo", member.value("mLogo")}};
    }

    QJsonObject json(GatewayContacts &contacts, const Post &post, bool withReplies) const
    {
        QJsonObject out = post.fields;
        QJsonArray praise;
        QJsonArray replies;
        if (withReplies) {
            for (const QString &mid : post.praisers)
                praise.append(person(contacts, mid));
            for (const QJsonObject &reply : post.replies)
                replies.append(reply);
        }
        out.insert("praiseList", praise);
        out.insert("replyList", replies);
        out.insert("replyCnt", QString::number(post.replies.size()));
        return out;
    }

    // Members who see the post, the author aside.
    QStringList audience(GatewayContacts &contacts, const Post &post) const
    {
        const QString author = cycleText(post.fields.value("mid"));
        QStringList out;
        for (const GeneratedPerson &friendOf : contacts.friendsOf(author)) {
            if (sees(contacts, friendOf.mid, post))
                out.append(friendOf.mid);
        }
        for (const QString &mid : seeded) {
            if (mid != author && !out.contains(mid) && sees(contacts, mid, post))
                out.append(mid);
        }
        // Friends made through friend requests.
        for (const QJsonValue &row : contacts.friendRows(author)) {
            const QString mid = cycleText(row.toObject().value("fmid"));
            if (!mid.isEmpty() && mid != author && !out.contains(mid) && sees(contacts, mid, post))
                out.append(mid);
        }
        return out;
    }

    static QJsonObject message(int btype, const QJsonObject &content, int warnType, const QString &alert)
    {
        return QJsonObject{{"btype", btype}, {"content", content}, {"warn_type", warnType}, {"voiceType", warnType},
                           {"warn_content", alert}};
    }

    Post *visiblePost(GatewayContacts &contacts, const QString &viewer, const QString &msId, QJsonObject *failure)
    {
        const qint64 id = cycleIdOf(msId);
        auto it = posts.find(id);
        if (!id || it == posts.end() || !sees(contacts, viewer, *it)) {
            *failure = cycleFailure(QStringLiteral("该动态不存在或已被删除"));
            return nullptr;
        }
        return &*it;
    }

    qint64 newPost(GatewayContacts &contacts, const QString &from, QJsonObject fields, qint64 time)
    {
        const qint64 id = nextId++;
        fields.insert("msgId", QString::number(id));
        fields.insert("mid", from);
        fields.insert("gmtCreate", QString::number(time));
        if (!fields.contains("authority"))
            fields.insert("authority", 1);
        QJsonArray attached;
        for (const QJsonValue &key : fields.value("files").toArray()) {
            const QJsonObject file = files.value(key.toString());
            if (!file.isEmpty())
                attached.append(file);
        }
        fields.insert("files", attached);
        if (fields.contains("place")) {
            const QJsonObject place = fields.take("place").toObject();
            for (const char *key : {"addr", "adName", "px", "py"})
                fields.insert(QLatin1String(key), place.value(QLatin1String(key)));
        }
        if (fields.contains("link"))
            fields.insert("type", 2);
        QJsonArray warn;
        for (const QJsonValue &mid : fields.value("warnMans").toArray())
            warn.append(person(contacts, cycleText(mid.isObject() ? mid.toObject().value("mid") : mid)));
        fields.insert("warnMans", warn);
        posts.insert(id, Post{fields, {}, {}});
        return id;
    }

    // The friend labels (not company ones) the owner put any friend in.
    static QSet<QString> ownLabels(GatewayContacts &contacts, const QString &owner)
    {
        QSet<QString> friends;
        for (const GeneratedPerson &f : contacts.friendsOf(owner))
            friends.insert(f.mid);
        for (const QJsonValue &row : contacts.friendRows(owner))
            friends.insert(cycleText(row.toObject().value("fmid")));
        QSet<QString> out;
        for (const QString &mid : std::as_const(friends)) {
            const QJsonArray labels = QJsonDocument::fromJson(contacts.labelListOf(owner, mid).toUtf8()).array();
            for (const QJsonValue &label : labels)
                if (label.toObject().value("type").toInt() == 0)
                    out.insert(cycleText(label.toObject().value("lid")));
        }
        return out;
    }

    QJsonObject publishLocked(GatewayContacts &contacts, const GatewayRequest &r, const QJsonArray &attached,
                              Outbox &out)
    {
        const QString from = r.value("mid");
        const QString content = r.value("content");
        const bool link = r.value("type") == QLatin1String("2") && !r.value("link").isEmpty();
        if (content.trimmed().isEmpty() && attached.isEmpty() && !link)
            return cycleFailure(QStringLiteral("请选择你要分享的图片！"));
        const int authority = r.value("isPub").isEmpty() ? 1 : r.value("isPub").toInt();
        if (authority < 1 || authority > 4)
            return cycleFailure(QStringLiteral("可见范围不正确"));
        const QStringList labels = r.value("labels").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if ((authority == 3 || authority == 4) && labels.isEmpty())
            return cycleFailure(QStringLiteral("请选择标签"));
        const QSet<QString> own = ownLabels(contacts, from);
        for (const QString &lid : labels)
            if (!own.contains(lid))
                return cycleFailure(QStringLiteral("标签不存在"));
        QJsonObject fields{{"content", content}, {"authority", authority}, {"source", "2"},
                           {"labelIds", authority >= 3 ? labels.join(QLatin1Char(',')) : QString()}};
        if (link) {
            fields.insert("link", r.value("link"));
            fields.insert("type", 2);
        }
        if (!r.value("adName").isEmpty() || !r.value("addr").isEmpty())
            fields.insert("place", QJsonObject{{"addr", r.value("addr")}, {"adName", r.value("adName")},
                                               {"px", r.value("pointx")}, {"py", r.value("pointy")}});
        const qint64 id = newPost(contacts, from, fields, QDateTime::currentMSecsSinceEpoch());
        Post &post = posts[id];
        post.fields.insert("files", attached);
        const QStringList audienceOf = audience(contacts, post);
        QJsonArray warn;
        QSet<QString> reminded;
        for (const QString &mid : r.value("mids").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (reminded.contains(mid) || !audienceOf.contains(mid)
                || (!contacts.isFriend(from, mid) && !contacts.isFriend(mid, from)))
                continue;
            reminded.insert(mid);
            warn.append(person(contacts, mid));
        }
        post.fields.insert("warnMans", warn);
        const QJsonObject posted = json(contacts, post, true);
        for (const QString &to : audienceOf)
            out.append({to, message(1407, posted, reminded.contains(to) ? 1 : 0, QStringLiteral("工作圈有新动态"))});
        // The publish answer names the new post's id as "id".
        QJsonObject answered = posted;
        answered.insert("id", posted.value("msgId"));
        return QJsonObject{{"ret", 0}, {"object", answered}};
    }

    QJsonObject actLocked(GatewayContacts &contacts, const QJsonObject &event, Outbox &out)
    {
        const QString from = cycleText(event.value("from"));
        const QString action = event.value("action").toString();
        if (from.isEmpty() || contacts.member(from).isEmpty())
            return cycleFailure(QStringLiteral("成员不存在"));
        QJsonObject failure;
        if (action == QLatin1String("post")) {
            if (event.value("content").toString().trimmed().isEmpty() && event.value("files").toArray().isEmpty())
                return cycleFailure(QStringLiteral("内容不能为空"));
            QJsonObject fields{{"content", event.value("content")}, {"files", event.value("files")},
                               {"authority", event.value("authority").toInt(1)},
                               {"labelIds", cycleText(event.value("labelIds"))}, {"source", "2"}};
            if (event.contains("warnMans"))
                fields.insert("warnMans", event.value("warnMans"));
            const qint64 id = newPost(contacts, from, fields, QDateTime::currentMSecsSinceEpoch());
            const Post &post = posts[id];
            const QJsonObject content = json(contacts, post, true);
            QSet<QString> reminded;
            for (const QJsonValue &m : post.fields.value("warnMans").toArray())
                reminded.insert(cycleText(m.toObject().value("mid")));
            for (const QString &to : audience(contacts, post))
                out.append({to, message(1407, content, reminded.contains(to) ? 1 : 0, QStringLiteral("工作圈有新动态"))});
            return QJsonObject{{"ret", 0}, {"msgId", QString::number(id)}};
        }
        Post *post = visiblePost(contacts, from, cycleText(event.value("msgId")), &failure);
        if (action == QLatin1String("delete") && !event.value("replyId").toString().isEmpty()) {
            const QString replyId = cycleText(event.value("replyId"));
            for (auto it = posts.begin(); it != posts.end(); ++it) {
                for (int i = 0; i < it->replies.size(); ++i) {
                    const QJsonObject reply = it->replies.at(i);
                    if (cycleText(reply.value("replyId")) != replyId)
                        continue;
                    if (cycleText(reply.value("mid")) != from)
                        return cycleFailure(QStringLiteral("只能删除自己的回复"));
                    it->replies.removeAt(i);
                    const QString author = cycleText(it->fields.value("mid"));
                    if (author != from)
                        out.append({author, message(1410, reply, 0, QString())});
                    return QJsonObject{{"ret", 0}};
                }
            }
            return cycleFailure(QStringLiteral("该回复不存在或已被删除"));
        }
        if (!post)
            return failure;
        const QString author = cycleText(post->fields.value("mid"));
        const QString msgId = cycleText(post->fields.value("msgId"));
        const QString who = cycleText(contacts.member(from).value("mName"));
        if (action == QLatin1String("reply")) {
            const QString text = event.value("content").toString();
            if (text.trimmed().isEmpty())
                return cycleFailure(QStringLiteral("回复内容不能为空"));
            QJsonObject reply{{"replyId", QString::number(nextReplyId++)}, {"msgId", msgId}, {"mid", from},
                              {"content", text}, {"gmtCreate", nowText()}};
            const QString upId = cycleText(event.value("upId"));
            QString upMid;
            if (!upId.isEmpty()) {
                for (const QJsonObject &r : std::as_const(post->replies)) {
                    if (cycleText(r.value("replyId")) == upId)
                        upMid = cycleText(r.value("mid"));
                }
                if (upMid.isEmpty())
                    return cycleFailure(QStringLiteral("该回复不存在或已被删除"));
                reply.insert("upReplyId", upId);
                reply.insert("upReplyerId", upMid);
            }
            post->replies.append(reply);
            QSet<QString> told;
            for (const QString &to : {author, upMid}) {
                if (!to.isEmpty() && to != from && !told.contains(to)) {
                    told.insert(to);
                    out.append({to, message(1409, reply, 1, QStringLiteral("%1回复了你").arg(who))});
                }
            }
            return QJsonObject{{"ret", 0}, {"object", reply}};
        }
        if (action == QLatin1String("praise") || action == QLatin1String("unpraise")) {
            const bool give = action == QLatin1String("praise");
            if (give == post->praisers.contains(from))
                return QJsonObject{{"ret", 0}};
            if (give)
                post->praisers.append(from);
            else
                post->praisers.removeAll(from);
            if (author != from)
                out.append({author, message(give ? 1412 : 1413, QJsonObject{{"msgId", msgId}, {"mid", from}},
                                            give ? 1 : 0, give ? QStringLiteral("%1赞了你").arg(who) : QString())});
            return QJsonObject{{"ret", 0}};
        }
        if (action == QLatin1String("delete")) {
            if (author != from)
                return cycleFailure(QStringLiteral("只能删除自己的动态"));
            for (const QString &to : audience(contacts, *post))
                out.append({to, message(1414, QJsonObject{{"msgId", msgId}}, 0, QString())});
            posts.remove(cycleIdOf(msgId));
            return QJsonObject{{"ret", 0}};
        }
        return cycleFailure(QStringLiteral("未知的操作"));
    }
};

GatewayWorkCircle::GatewayWorkCircle(FakeGateway &gateway, GatewayContacts &contacts, GatewayMessages &messages)
    : m_gateway(gateway), m_contacts(contacts), m_messages(messages), m_state(std::make_shared<State>())
{
}

GatewayWorkCircle::~GatewayWorkCircle()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    if (m_state->worker.joinable())
        m_state->worker.join();
}

QJsonObject GatewayWorkCircle::act(const QJsonObject &event)
{
    State::Outbox out;
    QJsonObject answer;
    {
        std::lock_guard lock(m_state->mutex);
        answer = m_state->actLocked(m_contacts, event, out);
    }
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    return answer;
}

QJsonObject GatewayWorkCircle::publish(const GatewayRequest &r)
{
    const QString mid = r.value("mid");
    const QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (keys.size() > 9)
        return cycleFailure(QStringLiteral("最多只能分享9个文件"));
    // Only files this member uploaded, with the type he uploaded them as.
    QJsonArray attached;
    const QList<GatewayRequest> seen = m_gateway.requests();
    for (const QString &key : keys) {
        const QString name = QFileInfo(key).fileName();
        QString mime;
        for (const GatewayRequest &u : seen) {
            if (u.endpoint != QLatin1String("fileUpload.do") || u.value("mid") != mid)
                continue;
            for (const GatewayUploadPart &part : u.parts)
                if (!part.fileName.isEmpty() && QFileInfo(part.fileName).fileName() == name)
                    mime = part.contentType;
        }
        if (mime.isEmpty() || key.contains(QLatin1String("..")) || !m_gateway.hasFile(key))
            return cycleFailure(QStringLiteral("文件不存在"));
        const QString type = mime.startsWith(QLatin1String("video/")) ? QStringLiteral("3") : QStringLiteral("1");
        attached.append(QJsonObject{{"id", key}, {"url", key}, {"name", name}, {"mime", mime}, {"type", type}});
    }
    State::Outbox out;
    QJsonObject answer;
    {
        std::lock_guard lock(m_state->mutex);
        answer = m_state->publishLocked(m_contacts, r, attached, out);
    }
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    return answer;
}

void GatewayWorkCircle::useOutbox(GatewayOutbox &outbox)
{
    outbox.setAnswer(1407, [this](const GatewayRequest &r) { return publish(r); });
}

QJsonObject GatewayWorkCircle::post(const QString &msgId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto it = m_state->posts.constFind(cycleIdOf(msgId));
    return it == m_state->posts.cend() ? QJsonObject() : m_state->json(m_contacts, *it, true);
}

QStringList GatewayWorkCircle::postIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (auto it = m_state->posts.cend(); it != m_state->posts.cbegin();) {
        --it;
        out.append(QString::number(it.key()));
    }
    return out;
}

QJsonObject GatewayWorkCircle::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray posts;
    for (const State::Post &post : std::as_const(m_state->posts)) {
        QJsonArray replies;
        for (const QJsonObject &reply : post.replies)
            replies.append(reply);
        posts.append(QJsonObject{{"fields", post.fields},
                                 {"replies", replies},
                                 {"praisers", QJsonArray::fromStringList(post.praisers)}});
    }
    QJsonObject covers;
    for (auto it = m_state->covers.cbegin(); it != m_state->covers.cend(); ++it)
        covers.insert(it.key(), it.value());
    return QJsonObject{{"posts", posts},
                       {"covers", covers},
                       {"nextId", QString::number(m_state->nextId)},
                       {"nextReplyId", QString::number(m_state->nextReplyId)},
                       {"schedule", GatewayValues::scheduleProgress(m_state->pulled, m_state->due)}};
}

void GatewayWorkCircle::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    if (!saved.contains("posts"))
        return;
    m_state->posts.clear();
    for (const QJsonValue &v : saved.value("posts").toArray()) {
        const QJsonObject o = v.toObject();
        State::Post post;
        post.fields = o.value("fields").toObject();
        for (const QJsonValue &reply : o.value("replies").toArray())
            post.replies.append(reply.toObject());
        for (const QJsonValue &mid : o.value("praisers").toArray())
            post.praisers.append(mid.toString());
        if (const qint64 id = cycleIdOf(cycleText(post.fields.value("msgId"))))
            m_state->posts.insert(id, post);
    }
    m_state->covers.clear();
    const QJsonObject covers = saved.value("covers").toObject();
    for (auto it = covers.begin(); it != covers.end(); ++it)
        m_state->covers.insert(it.key(), it.value().toString());
    m_state->nextId = std::max(m_state->nextId, cycleIdOf(saved.value("nextId").toString()));
    m_state->nextReplyId = std::max<qint64>(m_state->nextReplyId, saved.value("nextReplyId").toString().toLongLong());
    GatewayValues::restoreScheduleProgress(saved.value("schedule").toObject(), m_state->pulled, m_state->due);
    m_state->wake.notify_all();
}

void GatewayWorkCircle::install()
{
    const auto state = m_state;
    GatewayContacts &contacts = m_contacts;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("workCircle").toObject();
    QStringList seeded;
    for (const QJsonValue &v : world.value("members").toArray())
        seeded.append(cycleText(v.toObject().value("mid")));
    const QJsonArray friendsOf = section.value("friendsOf").toArray();
    for (int i = 0; i < friendsOf.size(); ++i)
        for (int j = i + 1; j < friendsOf.size(); ++j)
            contacts.addFriendship(cycleText(friendsOf.at(i)), cycleText(friendsOf.at(j)));
    {
        std::lock_guard lock(state->mutex);
        state->seeded = seeded;
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            const QString key = f.value("key").toString();
            const QString mime = f.value("mime").toString();
            const QString type = mime.startsWith(QLatin1String("image/")) ? QStringLiteral("1")
                : mime.startsWith(QLatin1String("video/"))               ? QStringLiteral("3")
                : mime.startsWith(QLatin1String("audio/"))               ? QStringLiteral("2")
                                                                          : QStringLiteral("4");
            state->files.insert(key, QJsonObject{{"id", key}, {"url", key}, {"name", QFileInfo(key).fileName()},
                                                 {"mime", mime}, {"type", type}});
        }
        // Authors in turn: the seeded members and the first friends of each.
        QStringList authors;
        for (const QString &mid : seeded) {
            authors.append(mid);
            const QList<GeneratedPerson> friends = contacts.friendsOf(mid);
            for (int i = 0; i < std::min<qsizetype>(3, friends.size()); ++i)
                authors.append(friends.at(i).mid);
        }
        const QJsonArray templates = section.value("templates").toArray();
        const QJsonArray replies = section.value("replies").toArray();
        const int count = templates.isEmpty() || authors.isEmpty() ? 0 : section.value("count").toInt(int(templates.size()));
        const qint64 span = qint64(section.value("days").toInt(30)) * 24 * 3600 * 1000;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < count; ++i) {
            // Each round of authors moves on two templates: with as many
            // authors as templates, everyone would write the same kind of
            // post every time, and nobody's own posts would be scoped.
            const qsizetype round = i / authors.size();
            QJsonObject fields = templates.at((i + 2 * round) % templates.size()).toObject();
            const QString author = authors.at(i % authors.size());
            const int authority = fields.value("authority").toInt(1);
            if (authority == 3 || authority == 4) {
                // Scopes over the author's own labels where he has some.
                QStringList lids;
                for (const GeneratedPerson &f : contacts.friendsOf(author))
                    for (const QString &lid : State::labelIdsOf(contacts, author, f.mid))
                        if (!lids.contains(lid))
                            lids.append(lid);
                if (lids.isEmpty())
                    fields.insert("authority", 1);
                else
                    fields.insert("labelIds", lids.first());
            }
            const qint64 id = state->newPost(contacts, author, fields, now - span + span * (i + 1) / (count + 1));
            State::Post &post = state->posts[id];
            // The friends who see it praise and answer now and then.
            const QStringList audience = state->audience(contacts, post);
            for (int k = 0; k < audience.size() && k < (i % 4); ++k)
                post.praisers.append(audience.at(k));
            for (int k = 0; k < audience.size() && k < (i % 3) && !replies.isEmpty(); ++k)
                post.replies.append(QJsonObject{{"replyId", QString::number(state->nextReplyId++)},
                                                {"msgId", QString::number(id)}, {"mid", audience.at(k)},
                                                {"content", replies.at((i + k) % replies.size()).toString()},
                                                {"gmtCreate", QString::number(now - span + span * (i + 1) / (count + 1) + 60000 * (k + 1))}});
        }
        for (const QJsonValue &v : section.value("schedule").toArray())
            state->schedule.append(v.toObject());
    }

    m_gateway.on(1408, [this, state](const GatewayRequest &r) {
        const QString asker = r.value("mid");
        QJsonArray list;
        bool first = false;
        {
            std::lock_guard lock(state->mutex);
            const QString next = r.value("nextId");
            const qint64 before = next.isEmpty() ? 0 : cycleIdOf(next);
            if (!next.isEmpty() && !before && next != QLatin1String("0"))
                return cycleFailure(QStringLiteral("nextId is malformed"));
            const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10, 1, 100);
            const bool withReplies = r.value("forReply") == QLatin1String("1");
            // With "oid": one member's album, only what the asker may see.
            const QString owner = r.value("oid");
            if (next != QLatin1String("0")) {
                for (auto it = state->posts.cend(); it != state->posts.cbegin() && list.size() < size;) {
                    --it;
                    if ((before && it.key() >= before) || !State::sees(m_contacts, asker, *it))
                        continue;
                    if (!owner.isEmpty() && cycleText(it->fields.value("mid")) != owner)
                        continue;
                    list.append(state->json(m_contacts, *it, withReplies));
                }
            }
            if (!state->pulled.contains(asker) && !state->schedule.isEmpty()) {
                state->pulled.insert(asker);
                first = true;
            }
        }
        if (first) {
            // Who acts and on which post is fixed now, so that what the
            // member posts meanwhile does not take the named post's place.
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            QList<State::Due> armed;
            for (QJsonObject event : std::as_const(state->schedule)) {
                event.insert("member", asker);
                armed.append(State::Due{now + qint64(event.value("afterSeconds").toDouble(5) * 1000), scheduled(event)});
            }
            std::lock_guard lock(state->mutex);
            state->due.append(armed);
            state->wake.notify_all();
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    m_gateway.on(1407, [this](const GatewayRequest &r) { return publish(r); });
    m_gateway.on(1409, [this](const GatewayRequest &r) {
        return act(QJsonObject{{"from", r.value("mid")}, {"action", "reply"}, {"msgId", r.value("msId")},
                               {"content", r.value("content")}, {"upId", r.value("upId")}});
    });
    m_gateway.on(1410, [this](const GatewayRequest &r) {
        if (r.value("replyId").isEmpty())
            return cycleFailure(QStringLiteral("该回复不存在或已被删除"));
        return act(QJsonObject{{"from", r.value("mid")}, {"action", "delete"}, {"replyId", r.value("replyId")}});
    });
    m_gateway.on(1412, [this](const GatewayRequest &r) {
        return act(QJsonObject{{"from", r.value("mid")}, {"action", "praise"}, {"msgId", r.value("msId")}});
    });
    m_gateway.on(1413, [this](const GatewayRequest &r) {
        return act(QJsonObject{{"from", r.value("mid")}, {"action", "unpraise"}, {"msgId", r.value("msId")}});
    });
    m_gateway.on(1414, [this](const GatewayRequest &r) {
        return act(QJsonObject{{"from", r.value("mid")}, {"action", "delete"}, {"msgId", r.value("msId")}});
    });
    m_gateway.on(1415, [this, state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        QJsonObject failure;
        const State::Post *post = state->visiblePost(m_contacts, r.value("mid"), r.value("msId"), &failure);
        return post ? QJsonObject{{"ret", 0}, {"object", state->json(m_contacts, *post, true)}} : failure;
    });
    m_gateway.on(1416, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("oid").isEmpty() ? r.value("mid") : r.value("oid");
        return QJsonObject{{"ret", 0},
                           {"object", QJsonObject{{"photo", state->covers.value(mid)}, {"setId", "wc" + mid}}}};
    });
    m_gateway.on(1417, [state](const GatewayRequest &r) {
        const QString fileId = r.value("fileId");
        if (fileId.isEmpty() || fileId.contains(QLatin1String("..")))
            return cycleFailure(QStringLiteral("请先上传封面"));
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        state->covers.insert(mid, fileId);
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"photo", fileId}, {"setId", "wc" + mid}}}};
    });
    m_gateway.onLocal(QStringLiteral("work_circle"), [this](const GatewayRequest &r) {
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (body.isEmpty()) {
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                body.insert(it.key(), it.value());
        }
        const QJsonObject answer = act(body);
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });

    // The schedule: due events become actions of the member's friends.
    state->worker = std::thread([this, state] {
        std::unique_lock lock(state->mutex);
        while (!state->stopping) {
            state->wake.wait_for(lock, std::chrono::milliseconds(500));
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            QList<QJsonObject> ready;
            for (int i = state->due.size() - 1; i >= 0; --i) {
                if (state->due.at(i).at <= now)
                    ready.prepend(state->due.takeAt(i).event);
            }
            if (ready.isEmpty())
                continue;
            lock.unlock();
            for (const QJsonObject &action : ready)
                if (!action.isEmpty())
                    act(action);
            lock.lock();
        }
    });
}

QJsonObject GatewayWorkCircle::scheduled(const QJsonObject &event)
{
    const QString member = event.value("member").toString();
    const QList<GeneratedPerson> friends = m_contacts.friendsOf(member);
    if (friends.isEmpty())
        return {};
    // "from": a friend's id, else a position in the member's friend list.
    QString from = event.value("from").isString() ? event.value("from").toString() : QString();
    if (from.isEmpty() || !m_contacts.isFriend(member, from))
        from = friends.at(std::clamp(event.value("from").toInt(0), 0, int(friends.size()) - 1)).mid;
    QJsonObject action{{"from", from}, {"action", event.value("action")}, {"content", event.value("content")}};
    if (event.value("action").toString() != QLatin1String("post")) {
        // The member's newest own post, else the newest one he sees.
        const QString target = event.value("target").toString();
        QString msgId;
        {
            std::lock_guard lock(m_state->mutex);
            for (auto it = m_state->posts.cend(); it != m_state->posts.cbegin() && msgId.isEmpty();) {
                --it;
                const QString author = cycleText(it->fields.value("mid"));
                const bool wanted = target == QLatin1String("own") ? author == member
                                                                   : State::sees(m_contacts, member, *it);
                if (wanted && State::sees(m_contacts, from, *it))
                    msgId = QString::number(it.key());
            }
        }
        if (msgId.isEmpty())
            return {};
        action.insert("msgId", msgId);
    } else {
        action.insert("warnMans", QJsonArray{member});
    }
    return action;
}
