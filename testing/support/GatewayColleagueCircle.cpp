/*
 * Plays one company's colleague circle: posts with replies and praise, follows, covers and
 * reminder settings, kept in a mutex-guarded State that the handlers and the schedule thread
 * share. Members' requests, the local control and the schedule change posts through actLocked,
 * which checks the event, changes the post and collects the messages for others in an Outbox. Its
 * callers queue those messages before they release the lock, so they arrive in the order of the
 * changes. install() fills State from the world, seeds the posts and wraps some handlers
 * registered earlier, so it runs after those handlers and before restoreState().
 */
#include "GatewayColleagueCircle.h"

#include "GatewayNames.h"

#include "GatewayOutbox.h"

#include "FakeGateway.h"
#include "GatewayMentions.h"
#include "GatewayMessages.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <algorithm>
#include <functional>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Reads an id that may be a JSON number or a string: 10023 and "10023" both give "10023". A
// fraction is cut off, and a missing value gives an empty string.
QString circleText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

// Returns 0 for anything but a positive number, and the callers use 0 as "no id". " 42 " gives 42;
// "", "abc" and "-5" give 0.
qint64 circleIdOf(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

// A negative "ret" marks a refusal; the local control handler turns it into HTTP status 400.
QJsonObject circleFailure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

qint64 circleNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

// Its methods take no lock themselves and expect the caller to hold the mutex; the exception is
// the thread started by startSchedule(), which locks for itself. The gateway and inbox pointers
// are not owned and become null when the outer object is destroyed.
struct GatewayColleagueCircle::State {
    std::mutex mutex;
    FakeGateway *gateway = nullptr;
    GatewayMessages *messages = nullptr;
    QString worldCoId;
    QStringList seeded;                  // in world order
    QStringList generated;               // generated colleagues, sorted
    GatewayNames names;  // everyone of the company
    QHash<QString, int> roles;           // seeded members
    QHash<QString, QJsonObject> files;   // world file key -> attachment
    QList<QJsonObject> places;
    QList<QJsonObject> links;
    QList<QJsonObject> categories;
    // Sorted by post id. Ids grow as posts are made, so walking back from the end gives the newest
    // first, which paging and postIdOf() rely on.
    QMap<qint64, QJsonObject> posts;
    QHash<QString, QJsonObject> covers;  // member -> cover record
    // Lets request 516 accept a picture just from the member who uploaded it.
    QHash<QString, QString> coverUploads;  // key uploaded under 519 -> member
    // The "uploader" entry is there for the ownership check in publish(), which removes it before
    // the file goes into a post.
    QHash<QString, QJsonObject> uploads;   // key uploaded under 501 -> its file object with "uploader"
    QHash<QString, int> reminders;         // member "+" company -> wType (2 when never set)
    QHash<QString, QMap<qint64, QString>> follows;  // member -> attentId -> followed member
    qint64 nextAttentId = kFirstAttentId;

    // Searches by the followed member, which is the map's value and not its key. Uses constFind so
    // that asking does not create an entry for the member.
    bool follows_(const QString &mid, const QString &other) const
    {
        const auto it = follows.constFind(mid);
        return it != follows.cend() && std::find(it->cbegin(), it->cend(), other) != it->cend();
    }
    std::unique_ptr<GatewayMentions> mentions;
    QList<QJsonObject> schedule;
    bool scheduleStarted = false;
    // Also the index of the next entry to run, so the order of the world's schedule must stay the
    // same between a save and a restore.
    int scheduleDone = 0;                // entries acted on in this world, kept across restarts
    qint64 nextMsgId = kFirstMsgId;
    qint64 nextReplyId = kFirstReplyId;
    qint64 nextSetId = 1;

    using Outbox = QList<QPair<QString, QJsonObject>>;

    // Just the world's own company counts: another company id is refused even for a known member.
    bool inCompany(const QString &mid, const QString &coId) const
    {
        return coId == worldCoId && names.contains(mid);
    }

    // The people a text names: its tokens' members, and seeded members
    // written as "@name" (the world's own texts).
    QJsonArray mentioned(const GatewayMentions::Resolved &text) const
    {
        // Starts with the members found through tokens; the loop adds seeded members named in
        // plain text. Generated colleagues can be mentioned through tokens alone.
        QStringList mids = text.mids;
        for (const QString &mid : seeded) {
            const QString name = names.value(mid);
            // The check for an empty name matters, because a bare "@" in the text would otherwise
            // count as naming that member.
            if (!name.isEmpty() && !mids.contains(mid) && text.text.contains(QLatin1Char('@') + name))
                mids.append(mid);
        }
        QJsonArray out;
        for (const QString &mid : std::as_const(mids))
            out.append(QJsonObject{{"mid", mid}, {"name", names.value(mid)}});
        return out;
    }
    GatewayMentions::Resolved resolved(const QString &content) const
    {
        // Until install() has created the resolver, the text passes through unchanged and names
        // nobody.
        return mentions ? mentions->resolve(content) : GatewayMentions::Resolved{content, {}};
    }

    QJsonObject person(const QString &mid) const
    {
        return QJsonObject{{"mid", mid}, {"mName", names.value(mid)}, {"coId", worldCoId}};
    }

    // Builds the inbox envelope around a content object. The belongId is left out when empty; a
    // new post passes its category id there.
    QJsonObject message(int btype, const QString &to, const QJsonObject &content, int warn, const QString &alert,
                        const QString &belongId = QString()) const
    {
        QJsonObject m{{"btype", btype}, {"content", content}, {"warn_type", warn}, {"voiceType", 1},
                      {"warn_content", alert}, {"coId", worldCoId}, {"mid", to}};
        if (!belongId.isEmpty())
            m.insert("belongId", belongId);
        return m;
    }

    // Builds a post from an event and stores it without checking anything; actLocked() does the
    // checks for live posts. It returns a copy, so a caller who changes the result must store it
    // again, as seed() does.
    QJsonObject newPost(const QString &from, const QJsonObject &event, qint64 when)
    {
        const qint64 id = nextMsgId++;
        const GatewayMentions::Resolved text = resolved(event.value("content").toString());
        const QString content = text.text;
        QJsonObject post{{"msgId", QString::number(id)},
                         {"id", QString::number(id)},
                         {"mid", from},
                         {"coId", worldCoId},
                         {"content", content},
                         {"gmtCreate", QString::number(when)},
                         {"fmt_gmt_create", QDateTime::fromMSecsSinceEpoch(when).toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                         {"isPublic", "1"},
                         {"type", 0},
                         {"source", "1"},
                         {"replyCnt", "0"},
                         {"replyList", QJsonArray()},
                         {"praiseList", QJsonArray()},
                         {"tMans", mentioned(text)}};
        // Without a category the post goes into the first one; if the world has none, the id stays
        // empty.
        const QString clId = circleText(event.value("clId"));
        post.insert("clId", clId.isEmpty() ? circleText(categories.value(0).value("clId")) : clId);
        QJsonArray attached;
        // These are world file keys, and a key the world does not know is skipped. "uploaded"
        // below holds complete file objects instead.
        for (const QJsonValue &key : event.value("files").toArray()) {
            const QJsonObject file = files.value(key.toString());
            if (!file.isEmpty())
                attached.append(file);
        }
        for (const QJsonValue &file : event.value("uploaded").toArray())
            attached.append(file);
        post.insert("files", attached);
        // Must come after the literal above, because an "isPublic" in the event replaces the
        // default "1".
        for (const char *key : {"addr", "adName", "px", "py", "isPublic"})
            if (event.contains(QLatin1String(key)))
                post.insert(QLatin1String(key), event.value(QLatin1String(key)));
        // "linkText" is the link as the client sent it and is kept word for word, while "link"
        // further down is an index into the world's links.
        if (event.contains("linkText")) {
            post.insert("type", 2);
            post.insert("link", event.value("linkText"));
        }
        // An index into the world's places, whose name and position replace those set from the
        // event above.
        if (event.contains("place")) {
            const QJsonObject place = places.value(event.value("place").toInt());
            for (const char *key : {"adName", "addr", "px", "py"})
                post.insert(QLatin1String(key), place.value(QLatin1String(key)));
        }
        if (event.contains("link")) {
            // "{base}" stays until the post is answered: the port is known then.
            const QJsonObject link = links.value(event.value("link").toInt());
            post.insert("type", 2);
            post.insert("link", QString::fromUtf8(QJsonDocument(link).toJson(QJsonDocument::Compact)));
        }
        posts.insert(id, post);
        return post;
    }

    // Appends a reply to the post it is given and returns the reply. The post is changed by
    // reference: in actLocked() that is the stored post, in seed() a copy that is stored
    // afterwards.
    QJsonObject newReply(QJsonObject &post, const QString &from, const QString &content, const QString &upReplyId,
                         qint64 when)
    {
        QString upMid;
        // Finds who wrote the reply being answered. If it is not among the post's replies, both
        // "up_mid" and "upReplyId" stay empty and this becomes a plain comment.
        for (const QJsonValue &v : post.value("replyList").toArray()) {
            if (circleText(v.toObject().value("replyId")) == upReplyId)
                upMid = circleText(v.toObject().value("mid"));
        }
        const QJsonObject reply{{"replyId", QString::number(nextReplyId++)},
                                {"msgId", post.value("msgId")},
                                {"mid", from},
                                {"up_mid", upMid},
                                {"upReplyId", upMid.isEmpty() ? QString() : upReplyId},
                                {"content", content},
                                {"gmtCreate", QString::number(when)},
                                {"coId", worldCoId}};
        // toArray() gives a copy, so the longer array has to be put back. The count is taken from
        // the array, which keeps the two in step.
        QJsonArray replies = post.value("replyList").toArray();
        replies.append(reply);
        post.insert("replyList", replies);
        post.insert("replyCnt", QString::number(replies.size()));
        return reply;
    }

    // The post as answered: "{base}" in its link names the gateway.
    QJsonObject answered(QJsonObject post) const
    {
        // Works on a copy of the post, so the stored link keeps its "{base}" and fits whatever
        // address the gateway has when the post is next answered.
        QString base = gateway ? gateway->baseUrl() : QString();
        // The trailing slash goes, so that "{base}/x" does not end up with two.
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        if (post.contains("link"))
            post.insert("link", post.value("link").toString().replace(QStringLiteral("{base}"), base));
        return post;
    }

    // Newest first, below "nextId", "size" of them (at most 80), those the
    // filter keeps.
    QJsonObject pageLocked(const GatewayRequest &r, const std::function<bool(const QJsonObject &)> &keep) const
    {
        // An empty "mCoId" stands for the world's company. The filter runs while the lock is held
        // and must not take it again.
        const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
        if (!inCompany(r.value("mid"), company))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        const QString next = r.value("nextId");
        const qint64 before = next.isEmpty() ? 0 : circleIdOf(next);
        // A "nextId" that was sent but cannot be read is refused; treating it as absent would
        // serve the first page again.
        if (!next.isEmpty() && !before)
            return circleFailure(QStringLiteral("nextId is malformed"));
        // A missing, zero or negative size becomes 10, and 500 becomes 80.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10, 1, 80);
        QJsonArray list;
        // The end iterator points past the last post, hence the step back before reading. Posts
        // the filter drops do not use up the size: with ids 1 to 5, nextId 4 and size 2, the page
        // is 3 and 2.
        for (auto it = posts.cend(); it != posts.cbegin() && list.size() < size;) {
            --it;
            if ((before && it.key() >= before) || !keep(*it))
                continue;
            list.append(answered(*it));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    }

    // "latestOf:<mid>": that member's newest post; else the id itself.
    qint64 postIdOf(const QJsonValue &value) const
    {
        const QString text = circleText(value);
        if (!text.startsWith(QLatin1String("latestOf:")))
            return circleIdOf(text);
        // Skips the nine characters of "latestOf:". An author without posts gives 0, which
        // actLocked() answers as a missing post.
        const QString author = text.mid(9);
        for (auto it = posts.cend(); it != posts.cbegin();) {
            --it;
            if (circleText(it->value("mid")) == author)
                return it.key();
        }
        return 0;
    }

    // Carries out one event and adds the resulting messages to the outbox for the caller to queue.
    // The checks of an action come before its changes, so a refused event leaves the posts and the
    // outbox as they were.
    QJsonObject actLocked(const QJsonObject &event, Outbox &out)
    {
        QString from = circleText(event.value("from"));
        // Lets the world name a generated colleague by position: "generated:3" is the fourth in
        // the sorted list. A position outside the list gives an empty id.
        if (from.startsWith(QLatin1String("generated:")))
            from = generated.value(from.mid(10).toInt());
        if (!inCompany(from, worldCoId))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        const QString action = event.value("action").toString();
        const QString fromName = names.value(from);
        if (action == QLatin1String("post")) {
            // A post without text is accepted when it carries files, uploads or a link text.
            if (event.value("content").toString().trimmed().isEmpty() && event.value("files").toArray().isEmpty()
                && event.value("uploaded").toArray().isEmpty() && !event.contains("linkText"))
                return circleFailure(QStringLiteral("内容不能为空"));
            const QJsonObject post = newPost(from, event, circleNow());
            QStringList alerted;
            for (const QJsonValue &m : post.value("tMans").toArray())
                alerted.append(circleText(m.toObject().value("mid")));
            // Each seeded member except the author hears of the post, but just those it mentions
            // get it with warn_type 1. Generated colleagues are sent nothing.
            for (const QString &mid : std::as_const(seeded)) {
                if (mid != from)
                    out.append({mid, message(502, mid, answered(post), alerted.contains(mid) ? 1 : 0,
                                             QStringLiteral("%1发布了同事圈").arg(fromName), circleText(post.value("clId")))});
            }
            return QJsonObject{{"ret", 0}, {"msgId", post.value("msgId")}};
        }
        const qint64 id = postIdOf(event.value("msgId"));
        if (action == QLatin1String("deleteReply")) {
            const QString replyId = circleText(event.value("replyId"));
            // This action needs no post id: it looks through the posts for the reply, which is why
            // it stands before the check that the post exists.
            for (auto it = posts.begin(); it != posts.end(); ++it) {
                QJsonArray replies = it->value("replyList").toArray();
                for (qsizetype i = 0; i < replies.size(); ++i) {
                    const QJsonObject reply = replies.at(i).toObject();
                    if (circleText(reply.value("replyId")) != replyId)
                        continue;
                    const QString author = circleText(it->value("mid"));
                    // The reply's author, the post's author and members with a role of 2 or more
                    // may delete. Anyone without a recorded role, such as a generated colleague,
                    // counts as role 1.
                    if (circleText(reply.value("mid")) != from && author != from && roles.value(from, 1) < 2)
                        return circleFailure(QStringLiteral("没有权限删除该评论"));
                    replies.removeAt(i);
                    // Stores the shortened array and its new count together, then returns, so the
                    // loops do not go on over data that has just changed.
                    it->insert("replyList", replies);
                    it->insert("replyCnt", QString::number(replies.size()));
                    for (const QString &to : QStringList{author, circleText(reply.value("mid"))}) {
                        if (seeded.contains(to) && to != from)
                            out.append({to, message(507, to, reply, 0, QStringLiteral("%1删除了评论").arg(fromName))});
                    }
                    return QJsonObject{{"ret", 0}, {"replyId", replyId}};
                }
            }
            return circleFailure(QStringLiteral("评论不存在或已被删除"));
        }
        // The actions from here on need an existing post, so an unknown action with a bad post id
        // is answered as a missing post.
        if (!id || !posts.contains(id))
            return circleFailure(QStringLiteral("该同事圈不存在或已被删除"));
        // A reference into the map, so changes reach the stored post directly. It becomes invalid
        // once the post is removed.
        QJsonObject &post = posts[id];
        const QString author = circleText(post.value("mid"));
        if (action == QLatin1String("reply")) {
            const GatewayMentions::Resolved text = resolved(event.value("content").toString());
            const QString content = text.text;
            if (content.trimmed().isEmpty())
                return circleFailure(QStringLiteral("评论内容不能为空"));
            // Counted in UTF-16 units, after the mention tokens have been resolved.
            if (content.size() > 1000)
                return circleFailure(QStringLiteral("评论不能超过1000字"));
            // An answer names a reply of this very post.
            if (const QString upReplyId = circleText(event.value("upReplyId")); !upReplyId.isEmpty()) {
                // The ids are compared as numbers; an unreadable one becomes 0 and matches no
                // reply.
                bool known = false;
                for (const QJsonValue &v : post.value("replyList").toArray())
                    known = known || circleIdOf(circleText(v.toObject().value("replyId"))) == circleIdOf(upReplyId);
                if (!known)
                    return circleFailure(QStringLiteral("评论不存在或已被删除"));
            }
            const QJsonObject reply = newReply(post, from, content, circleText(event.value("upReplyId")), circleNow());
            // Collects the post's author, the author of the answered reply and the people
            // mentioned. Removing duplicates gives one message to a member who is, say, both the
            // author and mentioned; an empty "up_mid" drops out at the seeded check.
            QStringList to{author, circleText(reply.value("up_mid"))};
            for (const QJsonValue &m : mentioned(text))
                to.append(circleText(m.toObject().value("mid")));
            to.removeDuplicates();
            for (const QString &mid : std::as_const(to)) {
                if (seeded.contains(mid) && mid != from)
                    out.append({mid, message(505, mid, reply, 1, QStringLiteral("%1评论了你：%2").arg(fromName, content))});
            }
            return QJsonObject{{"ret", 0}, {"replyId", reply.value("replyId")}, {"object", reply}};
        }
        if (action == QLatin1String("delete")) {
            if (author != from && roles.value(from, 1) < 2)
                return circleFailure(QStringLiteral("没有权限删除该同事圈"));
            // Built before the removal, because "post" refers to the map entry that is about to
            // go.
            const QJsonObject gone{{"msgId", post.value("msgId")}, {"mid", author}};
            posts.remove(id);
            for (const QString &mid : std::as_const(seeded)) {
                if (mid != from)
                    out.append({mid, message(506, mid, gone, 0, QStringLiteral("%1删除了同事圈").arg(fromName))});
            }
            return QJsonObject{{"ret", 0}, {"msgId", QString::number(id)}};
        }
        if (action == QLatin1String("praise") || action == QLatin1String("unpraise")) {
            const bool praise = action == QLatin1String("praise");
            QJsonArray praisers = post.value("praiseList").toArray();
            qsizetype at = -1;
            for (qsizetype i = 0; i < praisers.size(); ++i) {
                if (circleText(praisers.at(i).toObject().value("mid")) == from)
                    at = i;
            }
            // Refuses both cases where nothing would change: praising when already in the list,
            // and withdrawing when not in it. With praise true and a position found, or praise
            // false and none found, the two sides are equal.
            if (praise == (at >= 0))
                return circleFailure(praise ? QStringLiteral("已经赞过了") : QStringLiteral("还没有赞过"));
            if (praise)
                praisers.append(person(from));
            else
                praisers.removeAt(at);
            post.insert("praiseList", praisers);
            const QJsonObject content{{"msgId", post.value("msgId")}, {"mid", from}, {"coId", worldCoId}};
            // Just the post's author is told, and not when he praises himself. The message type is
            // the number of the request with the same effect, 522 or 523.
            if (seeded.contains(author) && author != from)
                out.append({author, message(praise ? 522 : 523, author, content, praise ? 1 : 0,
                                            praise ? QStringLiteral("%1赞了你的同事圈").arg(fromName)
                                                   : QStringLiteral("%1取消了赞").arg(fromName))});
            return QJsonObject{{"ret", 0}, {"msgId", post.value("msgId")}};
        }
        return circleFailure(QStringLiteral("unknown action"));
    }

    // Fills an empty circle with posts of varied kinds, spread over the configured days before
    // now. It draws on the members, categories, files, places and links, so install() loads those
    // first.
    void seed(const QJsonObject &section)
    {
        const QJsonArray texts = section.value("texts").toArray();
        const QJsonArray replies = section.value("replies").toArray();
        const QJsonArray pictures = section.value("pictures").toArray();
        const QJsonArray videos = section.value("videos").toArray();
        // No texts means no posts, which also keeps the modulo by the number of texts below from
        // dividing by zero.
        const int count = texts.isEmpty() ? 0 : section.value("count").toInt(80);
        // Widened before multiplying, because 90 days are 7,776,000,000 ms, more than a 32-bit int
        // holds.
        const qint64 span = qint64(section.value("days").toInt(90)) * 24 * 3600 * 1000;
        const qint64 now = circleNow();
        quint64 random = quint64(section.value("seed").toInteger(34));
        // A linear congruential generator that relies on unsigned wrap-around. The shift drops the
        // low bits, which repeat soonest, and leaves 31, so the result fits an int. The state
        // moves on with each call, even for a bound of 0, so adding a call changes the picks that
        // follow it.
        const auto next = [&random](int bound) {
            random = random * 6364136223846793005ULL + 1442695040888963407ULL;
            return bound > 0 ? int((random >> 33) % quint64(bound)) : 0;
        };
        QStringList everyone = seeded + generated;
        for (int i = 0; i < count; ++i) {
            // Posts 3, 10, 17 and so on come from seeded members and the rest from generated
            // colleagues, or from seeded ones when nobody was generated. qMax avoids a modulo by
            // zero.
            const QString from = (i % 7 == 3 || generated.isEmpty()) ? seeded.value(i % qMax(1, int(seeded.size())))
                                                                      : generated.value(next(int(generated.size())));
            QJsonObject event{{"content", texts.at(i % texts.size()).toString()},
                              {"clId", categories.value(next(int(categories.size()))).value("clId")}};
            QJsonArray keys;
            // The kind repeats every six posts: 1 and 4 carry pictures, 2 a place, 3 a link, 5 the
            // video on every second turn (posts 5, 17, 29), and 0 is text alone.
            const int kind = i % 6;
            if (kind == 1 || kind == 4) {
                // One to three neighbouring pictures, wrapping round at the end of the list.
                for (int p = 0, n = 1 + next(3); p < n && !pictures.isEmpty(); ++p)
                    keys.append(pictures.at((i + p) % pictures.size()));
            } else if (kind == 5 && !videos.isEmpty() && i % 12 == 5) {
                keys.append(videos.at(0));
            }
            event.insert("files", keys);
            if (kind == 2 && !places.isEmpty())
                event.insert("place", next(int(places.size())));
            if (kind == 3 && !links.isEmpty())
                event.insert("link", next(int(links.size())));
            // Spaces the posts evenly inside the span without touching its ends: three posts over
            // four days fall 3, 2 and 1 days ago. The times rise with the ids, so the newest id is
            // also the latest post.
            const qint64 when = now - span + span * (i + 1) / (count + 1);
            QJsonObject post = newPost(from, event, when);
            const qint64 id = circleIdOf(post.value("msgId").toString());
            QJsonArray praisers;
            // Draws up to four people; one drawn twice counts once, so a post may end up with
            // fewer.
            for (int p = 0, n = next(5); p < n; ++p) {
                const QString who = everyone.value(next(int(everyone.size())));
                bool known = false;
                for (const QJsonValue &v : std::as_const(praisers))
                    known = known || circleText(v.toObject().value("mid")) == who;
                if (!known)
                    praisers.append(person(who));
            }
            post.insert("praiseList", praisers);
            // Up to three replies, dated 10, 20 and 30 minutes after the post.
            for (int r = 0, n = replies.isEmpty() ? 0 : next(4); r < n; ++r)
                newReply(post, everyone.value(next(int(everyone.size()))), replies.at(next(int(replies.size()))).toString(),
                         QString(), when + (r + 1) * 600000);
            // newPost() stored the post before praise and replies were added to this copy, so it
            // is written again under the same id.
            posts.insert(id, post);
        }
    }

    // Runs the schedule once, from its own thread; the gateway's stop or
    // this class's end cuts it short.
    void startSchedule(const std::shared_ptr<State> &self)
    {
        // Called with the lock held on each pull of a seeded member, so it must do nothing once
        // the thread has started or no entries are left.
        if (scheduleStarted || scheduleDone >= schedule.size())
            return;
        scheduleStarted = true;
        // Skips the entries done before a restart and copies the rest, so the thread can read them
        // without the lock.
        const QList<QJsonObject> entries = schedule.mid(scheduleDone);
        std::thread([self, entries] {
            const qint64 start = circleNow();
            for (const QJsonObject &entry : entries) {
                // Each time counts from the start of the thread, not from the previous entry, so
                // entries should stand in rising order; one due earlier than its predecessor runs
                // right after it. After a restart the count begins again at the new start.
                const qint64 due = start + qint64(entry.value("afterSeconds").toDouble() * 1000);
                // Waits in steps of 100 ms with the lock released in between, so requests go on
                // and a stop is noticed soon.
                while (circleNow() < due) {
                    {
                        std::lock_guard lock(self->mutex);
                        if (!self->messages || !self->gateway || self->gateway->isStopping())
                            return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                Outbox out;
                std::lock_guard lock(self->mutex);
                // Tested again, because the object may have gone since the last check in the loop,
                // and that loop does not run at all for an entry already due.
                if (!self->messages)
                    return;
                // The answer is ignored, and a refused entry counts as done as well, so it is not
                // tried again after a restart.
                self->actLocked(entry, out);
                ++self->scheduleDone;
                for (const auto &[to, message] : std::as_const(out))
                    self->messages->queue(to, message);
            }
        }).detach();
    }
};

GatewayColleagueCircle::GatewayColleagueCircle(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
    m_state->gateway = &gateway;
    // The gateway and the inbox must outlive this object; its destructor clears both pointers.
    m_state->messages = &messages;
}

GatewayColleagueCircle::~GatewayColleagueCircle()
{
    // Waits for an action under way. The schedule thread sees the null pointers at its next check
    // and ends.
    std::lock_guard lock(m_state->mutex);
    m_state->messages = nullptr;
    m_state->gateway = nullptr;
}

// Takes the lock itself, and the mutex is not recursive, so a caller that already holds it would
// block. Queueing happens under the same lock as the change, which keeps messages in the order of
// the actions.
QJsonObject GatewayColleagueCircle::act(const QJsonObject &event)
{
    State::Outbox out;
    QJsonObject answer;
    std::lock_guard lock(m_state->mutex);
    answer = m_state->actLocked(event, out);
    if (m_state->messages) {
        for (const auto &[to, message] : std::as_const(out))
            m_state->messages->queue(to, message);
    }
    return answer;
}

// Gives the post as stored, with "{base}" still in its link, or an empty object for an unknown or
// unreadable id.
QJsonObject GatewayColleagueCircle::post(const QString &msgId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->posts.value(circleIdOf(msgId));
}

QStringList GatewayColleagueCircle::postIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    // The map is sorted, so the ids come oldest first.
    for (const qint64 id : m_state->posts.keys())
        out.append(QString::number(id));
    return out;
}

QJsonObject GatewayColleagueCircle::cover(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->covers.value(mid);
}

void GatewayColleagueCircle::install()
{
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("colleagueCircle").toObject();
    {
        std::lock_guard lock(state->mutex);
        state->worldCoId = circleText(world.value("company").toObject().value("coId"));
        state->mentions = std::make_unique<GatewayMentions>(world);
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            state->names.insert(it.key(), it.value());
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            const QString mid = circleText(m.value("mid"));
            // Members whom the company's people do not include are left out of the seeded list and
            // get no role.
            if (!people.contains(mid))
                continue;
            state->seeded.append(mid);
            state->roles.insert(mid, m.value("roleId").toInt(1));
        }
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            // Whoever is in the company but not listed as a member counts as generated.
            if (!state->seeded.contains(it.key()))
                state->generated.append(it.key());
        }
        // A hash has no dependable order. Sorting keeps "generated:3" and the picks of seed() on
        // the same colleagues from one run to the next.
        std::sort(state->generated.begin(), state->generated.end());
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            const QString key = f.value("key").toString();
            const QString mime = f.value("mime").toString();
            // The attachment type follows the MIME type: 1 image, 2 audio, 3 video, 4 anything
            // else.
            const QString type = mime.startsWith(QLatin1String("image/"))   ? QStringLiteral("1")
                : mime.startsWith(QLatin1String("audio/"))                   ? QStringLiteral("2")
                : mime.startsWith(QLatin1String("video/"))                   ? QStringLiteral("3")
                                                                             : QStringLiteral("4");
            state->files.insert(key, QJsonObject{{"id", key}, {"url", key}, {"name", QFileInfo(key).fileName()},
                                                 {"mime", mime}, {"type", type}});
        }
        for (const QJsonValue &v : section.value("places").toArray())
            state->places.append(v.toObject());
        for (const QJsonValue &v : section.value("links").toArray())
            state->links.append(v.toObject());
        // Category ids follow the world's order, so inserting a category in the middle moves the
        // ids of those after it.
        qint64 clId = kFirstClId;
        for (const QJsonValue &v : section.value("categories").toArray())
            state->categories.append(QJsonObject{{"clId", QString::number(clId++)}, {"name", v.toString()},
                                                 {"icon", ""}, {"coId", state->worldCoId}});
        for (const QJsonValue &v : section.value("covers").toArray()) {
            const QJsonObject c = v.toObject();
            const QString mid = circleText(c.value("mid"));
            state->covers.insert(mid, QJsonObject{{"setId", QString::number(state->nextSetId++)}, {"mid", mid},
                                                  {"coId", state->worldCoId}, {"photo", c.value("file").toString()}});
        }
        // Every seeded member follows the other seeded members.
        for (const QString &mid : std::as_const(state->seeded))
            for (const QString &other : std::as_const(state->seeded))
                if (other != mid)
                    state->follows[mid].insert(state->nextAttentId++, other);
        // Needs everything loaded above and has to come before the schedule, whose "latestOf:"
        // entries refer to the seeded posts.
        state->seed(section);
        // A scheduled answer names a seeded post: "latestOf:<mid>" is fixed
        // now, before the member's own posts could take its place.
        for (const QJsonValue &v : section.value("schedule").toArray()) {
            QJsonObject entry = v.toObject();
            // An author without a post gives "0" here, and the entry is then refused when its turn
            // comes.
            if (circleText(entry.value("msgId")).startsWith(QLatin1String("latestOf:")))
                entry.insert("msgId", QString::number(state->postIdOf(entry.value("msgId"))));
            state->schedule.append(entry);
        }
    }

    // The schedule starts with the first pull of a seeded member.
    const FakeGateway::RawHandler pull = m_gateway.rawHandler(371);
    // Wraps the handler that was registered for 371 before install(). The lock is given up before
    // that handler runs, so other requests are not held up meanwhile.
    m_gateway.onRaw(371, [state, pull](const GatewayRequest &r) {
        {
            std::lock_guard lock(state->mutex);
            if (state->seeded.contains(r.value("mid")))
                state->startSchedule(state);
        }
        return pull ? pull(r) : GatewayResponse::json(circleFailure(QStringLiteral("unhandled request code 371")));
    });
    m_gateway.on(504, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = circleIdOf(r.value("msId"));
        if (!id || !state->posts.contains(id))
            return circleFailure(QStringLiteral("该同事圈不存在或已被删除"));
        const QJsonObject post = state->posts.value(id);
        // Checks the asker against the company of the post itself, not one named in the request.
        if (!state->inCompany(r.value("mid"), circleText(post.value("coId"))))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        return QJsonObject{{"ret", 0}, {"object", state->answered(post)}};
    });
    m_gateway.on(503, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString clId = r.value("clId");
        const QString keyword = r.value("keyword");
        const QString oid = r.value("oid");
        // An empty filter lets every post through, and those that are set must all match. Category
        // ids are compared as numbers.
        return state->pageLocked(r, [&](const QJsonObject &post) {
            return (clId.isEmpty() || circleIdOf(circleText(post.value("clId"))) == circleIdOf(clId))
                && (keyword.isEmpty() || post.value("content").toString().contains(keyword))
                && (oid.isEmpty() || circleText(post.value("mid")) == oid);
        });
    });
    // A colleague's page tells whether the asker follows him ("attentStatus").
    if (const FakeGateway::RawHandler detail = m_gateway.rawHandler(831)) {
        m_gateway.onRaw(831, [state, detail](const GatewayRequest &r) {
            GatewayResponse answer = detail(r);
            QJsonObject body = QJsonDocument::fromJson(answer.body).object();
            QJsonObject object = body.value("object").toObject();
            // An answer without an object, such as a refusal, is passed on untouched.
            if (object.isEmpty())
                return answer;
            {
                std::lock_guard lock(state->mutex);
                // 1 when the asker follows this colleague, 2 when not.
                object.insert("attentStatus", state->follows_(r.value("mid"), r.value("memberId")) ? 1 : 2);
            }
            body.insert("object", object);
            answer.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            return answer;
        });
    }
    m_gateway.on(513, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString asker = r.value("mid");
        // Posts of the members the asker follows; his own are left out.
        return state->pageLocked(r, [&](const QJsonObject &post) {
            const QString author = circleText(post.value("mid"));
            return author != asker && state->follows_(asker, author);
        });
    });
    m_gateway.on(514, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString asker = r.value("mid");
        const QString author = r.value("memberId");
        // Posts that mention the asker, narrowed to one author when "memberId" is sent.
        return state->pageLocked(r, [&](const QJsonObject &post) {
            bool mentioned = false;
            for (const QJsonValue &m : post.value("tMans").toArray())
                mentioned = mentioned || circleText(m.toObject().value("mid")) == asker;
            return mentioned && (author.isEmpty() || circleText(post.value("mid")) == author);
        });
    });
    // A post published through the outbox: its uploaded files by "fiIds".
    m_gateway.on(502, [this](const GatewayRequest &r) { return publish(r); });
    // The member's own actions: the same checks and messages as the control's.
    const auto action = [this](const char *name, const char *idKey, const char *field) {
        // Makes a handler that turns a request into an event for act(). The idKey is the name of
        // the id in the request and field its name in the event: for 505, "msId" becomes "msgId".
        // The captured pointers are string literals and stay valid; the captured object must still
        // exist when a request arrives.
        return [this, name, idKey, field](const GatewayRequest &r) {
            QJsonObject event{{"from", r.value("mid")}, {"action", QLatin1String(name)}};
            event.insert(QLatin1String(field), r.value(QLatin1String(idKey)));
            if (QLatin1String(name) == QLatin1String("reply")) {
                event.insert("content", r.value("content"));
                event.insert("upReplyId", r.value("upId"));
            }
            return act(event);
        };
    };
    // The request numbers are the same as the types of the inbox messages these actions send to
    // others.
    m_gateway.on(505, action("reply", "msId", "msgId"));
    m_gateway.on(506, action("delete", "msId", "msgId"));
    m_gateway.on(507, action("deleteReply", "reId", "replyId"));
    m_gateway.on(522, action("praise", "msId", "msgId"));
    m_gateway.on(523, action("unpraise", "msId", "msgId"));
    // Following: 511 follows ("status" 1) or unfollows (2) a colleague of the
    // same company; 512 pages the asking member's follows by attentId.
    m_gateway.on(511, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        const QString other = r.value("memberId");
        const QString company = r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId");
        // Both the asker and the member to be followed must belong to the company.
        if (!state->inCompany(mid, company) || !state->inCompany(other, company))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        if (other == mid)
            return circleFailure(QStringLiteral("不能关注自己"));
        const QString status = r.value("status");
        auto &mine = state->follows[mid];
        if (status == QLatin1String("1")) {
            // Following someone twice succeeds without a change, so the first entry keeps its id
            // and its place in the 512 pages.
            if (!state->follows_(mid, other))
                mine.insert(state->nextAttentId++, other);
        } else if (status == QLatin1String("2")) {
            // erase() returns the next position, so the loop steps forward itself just when it
            // keeps an entry. Unfollowing someone who is not followed succeeds too.
            for (auto it = mine.begin(); it != mine.end();)
                it = it.value() == other ? mine.erase(it) : std::next(it);
        } else {
            return circleFailure(QStringLiteral("参数错误"));
        }
        return QJsonObject{{"ret", 0}};
    });
    m_gateway.on(512, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        const QString company = r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId");
        if (!state->inCompany(mid, company))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        // Unlike the post pages, an unreadable "nextId" is not refused here: it becomes 0 and the
        // page starts at the newest follow.
        const qint64 before = circleIdOf(r.value("nextId"));
        // The default is 14 follows a page and the limit 50.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 50);
        QJsonArray list;
        const QMap<qint64, QString> mine = state->follows.value(mid);
        for (auto it = mine.cend(); it != mine.cbegin() && list.size() < size;) {
            --it;
            if (before && it.key() >= before)
                continue;
            list.append(QJsonObject{{"attentId", QString::number(it.key())}, {"attentMid", it.value()},
                                    {"mid", mid}, {"coId", company}});
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    // The reminder setting of the asking member in his company.
    m_gateway.on(517, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        const QString company = r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId");
        if (!state->inCompany(mid, company))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        // A member who has set nothing gets 2.
        const int wType = state->reminders.value(mid + QLatin1Char('+') + company, 2);
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"mid", mid}, {"coId", company}, {"wType", wType}}}};
    });
    m_gateway.on(518, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        const QString company = r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId");
        if (!state->inCompany(mid, company))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        const QString wType = r.value("wType");
        // Since no other text passes, the toInt() below gives 1 or 2.
        if (wType != QLatin1String("1") && wType != QLatin1String("2"))
            return circleFailure(QStringLiteral("参数错误"));
        state->reminders.insert(mid + QLatin1Char('+') + company, wType.toInt());
        return QJsonObject{{"ret", 0}};
    });
    m_gateway.on(509, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString company = r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId");
        if (!state->inCompany(r.value("mid"), company))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        // Categories page upwards, the opposite of posts: "nextId" is the last id already seen,
        // and 0 starts at the first category.
        const qint64 after = circleIdOf(r.value("nextId"));
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10, 1, 100);
        QJsonArray list;
        for (const QJsonObject &category : std::as_const(state->categories)) {
            if (list.size() < size && circleIdOf(category.value("clId").toString()) > after)
                list.append(category);
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    m_gateway.on(515, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        if (!state->inCompany(mid, r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId")))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        QJsonObject answer{{"ret", 0}};
        // Without a cover the answer still succeeds but has no "object".
        if (state->covers.contains(mid))
            answer.insert("object", state->covers.value(mid));
        return answer;
    });
    m_gateway.on(516, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        const QString key = r.value("fileId");
        if (!state->inCompany(mid, r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId")))
            return circleFailure(QStringLiteral("不是本企业的成员"));
        // The key must come from an upload under 519 by this same member; an unknown key finds an
        // empty name and is refused as well.
        if (key.isEmpty() || state->coverUploads.value(key) != mid)
            return circleFailure(QStringLiteral("只能设置自己上传的封面"));
        // Replacing a cover keeps its "setId"; a new id is taken just for a member's first cover.
        QJsonObject cover = state->covers.value(mid);
        if (cover.isEmpty())
            cover = QJsonObject{{"setId", QString::number(state->nextSetId++)}, {"mid", mid}, {"coId", state->worldCoId}};
        // The key: its address is the viewer's own lookup (files need a session).
        cover.insert("photo", key);
        state->covers.insert(mid, cover);
        return QJsonObject{{"ret", 0}, {"object", cover}};
    });
    // Cover pictures: the uploads of 519 are remembered by their uploader.
    const FakeGateway::RawHandler upload = m_gateway.uploadHandler();
    // Adds to the upload handler present at install time, which still does the upload and makes
    // the answer. It runs before the lock is taken, so a long upload does not block other
    // requests.
    m_gateway.onUploadRaw([state, upload](const GatewayRequest &r) {
        const GatewayResponse response = upload(r);
        if (r.itype == 501) {
            QJsonObject file = QJsonDocument::fromJson(response.body).object().value("object").toObject();
            // A failed upload has no id in its answer, so the key is empty and nothing is
            // remembered.
            const QString key = circleText(file.value("id"));
            const QString mime = file.value("mime").toString();
            file.insert("url", file.value("url").toString().isEmpty() ? key : file.value("url"));
            file.insert("type", mime.startsWith(QLatin1String("image/")) ? "1" : mime.startsWith(QLatin1String("video/")) ? "3" : "4");
            file.insert("uploader", r.value("mid"));
            std::lock_guard lock(state->mutex);
            if (!key.isEmpty())
                state->uploads.insert(key, file);
        }
        if (r.itype == 519) {
            const QString key = circleText(QJsonDocument::fromJson(response.body).object().value("object").toObject().value("id"));
            std::lock_guard lock(state->mutex);
            if (!key.isEmpty())
                state->coverUploads.insert(key, r.value("mid"));
        }
        return response;
    });
    m_gateway.onLocal(QStringLiteral("colleague_circle"), [this](const GatewayRequest &r) {
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // Without a JSON object in the body, the event is built from the request's key and value
        // pairs, where the values are text. The readers in actLocked() go through circleText() for
        // ids and so take either form.
        if (body.isEmpty()) {
            for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
                body.insert(it.key(), it.value());
        }
        const QJsonObject answer = act(body);
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

QJsonObject GatewayColleagueCircle::saveState() const
{
    // Members, files, categories and the schedule itself are not saved, since install() reads them
    // from the world again.
    std::lock_guard lock(m_state->mutex);
    QJsonArray posts;
    for (const QJsonObject &post : std::as_const(m_state->posts))
        posts.append(post);
    QJsonObject covers;
    for (auto it = m_state->covers.cbegin(); it != m_state->covers.cend(); ++it)
        covers.insert(it.key(), it.value());
    QJsonObject reminders;
    for (auto it = m_state->reminders.cbegin(); it != m_state->reminders.cend(); ++it)
        reminders.insert(it.key(), it.value());
    QJsonObject follows;
    for (auto it = m_state->follows.cbegin(); it != m_state->follows.cend(); ++it) {
        QJsonObject mine;
        // JSON object keys are text, so the follow ids are written as decimal strings and parsed
        // again on restore.
        for (auto f = it->cbegin(); f != it->cend(); ++f)
            mine.insert(QString::number(f.key()), f.value());
        follows.insert(it.key(), mine);
    }
    return QJsonObject{{"posts", posts},
                       {"covers", covers},
                       {"reminders", reminders},
                       {"follows", follows},
                       {"nextAttentId", QString::number(m_state->nextAttentId)},
                       {"nextMsgId", QString::number(m_state->nextMsgId)},
                       {"nextReplyId", QString::number(m_state->nextReplyId)},
                       {"nextSetId", QString::number(m_state->nextSetId)},
                       {"scheduleDone", m_state->scheduleDone}};
}

void GatewayColleagueCircle::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    // A state without posts is ignored as a whole, which leaves the freshly seeded circle in
    // place.
    if (!saved.contains("posts"))
        return;
    // The saved posts include the seeds that were still there, so the new seeds must go; otherwise
    // a deleted one would come back.
    m_state->posts.clear();
    for (const QJsonValue &v : saved.value("posts").toArray()) {
        const QJsonObject post = v.toObject();
        // A saved post without a readable id is dropped, because 0 is no valid key.
        if (const qint64 id = circleIdOf(circleText(post.value("msgId"))))
            m_state->posts.insert(id, post);
    }
    const QJsonObject covers = saved.value("covers").toObject();
    for (auto it = covers.begin(); it != covers.end(); ++it)
        m_state->covers.insert(it.key(), it.value().toObject());
    const QJsonObject reminders = saved.value("reminders").toObject();
    for (auto it = reminders.begin(); it != reminders.end(); ++it)
        m_state->reminders.insert(it.key(), it.value().toInt());
    // A state that has no follows keeps those install() made among the seeded members. When they
    // are present, they replace the defaults together with their id counter.
    if (saved.contains("follows")) {
        m_state->follows.clear();
        const QJsonObject follows = saved.value("follows").toObject();
        for (auto it = follows.begin(); it != follows.end(); ++it) {
            const QJsonObject mine = it.value().toObject();
            for (auto f = mine.begin(); f != mine.end(); ++f)
                m_state->follows[it.key()].insert(circleIdOf(f.key()), f.value().toString());
        }
        m_state->nextAttentId = qMax(circleIdOf(saved.value("nextAttentId").toString()), kFirstAttentId);
    }
    // Falls back to the first id when the saved counter is missing or unreadable.
    m_state->nextMsgId = qMax(circleIdOf(saved.value("nextMsgId").toString()), kFirstMsgId);
    m_state->nextReplyId = qMax(circleIdOf(saved.value("nextReplyId").toString()), kFirstReplyId);
    m_state->nextSetId = qMax(circleIdOf(saved.value("nextSetId").toString()), qint64(1));
    // The larger value wins, so entries already carried out here are not run a second time.
    m_state->scheduleDone = qMax(saved.value("scheduleDone").toInt(), m_state->scheduleDone);
}

// Turns a 502 request into a "post" event and hands it to act(). It serves both the direct request
// and the outbox, so the two follow the same checks.
QJsonObject GatewayColleagueCircle::publish(const GatewayRequest &r)
{
    const auto state = m_state;
    QJsonObject event{{"from", r.value("mid")}, {"action", "post"}, {"content", r.value("content")}};
    const QString clId = r.value("clId");
    QJsonArray attached;
    {
        // Held just for this block: act() below takes the same lock and would block if it were
        // still held.
        std::lock_guard lock(state->mutex);
        if (!clId.isEmpty()) {
            bool known = false;
            for (const QJsonObject &category : std::as_const(state->categories))
                known = known || circleIdOf(category.value("clId").toString()) == circleIdOf(clId);
            if (!known)
                return circleFailure(QStringLiteral("分类不存在"));
            event.insert("clId", clId);
        }
        const QStringList ids = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Empty parts of "fiIds" were dropped before counting, so a trailing comma does not count
        // as an attachment.
        if (ids.size() > 9)
            return circleFailure(QStringLiteral("最多只能上传9个附件"));
        for (const QString &id : ids) {
            QJsonObject file = state->uploads.value(id);
            // Refuses an unknown id and another member's upload with the same answer. One bad id
            // refuses the whole post before anything is stored.
            if (file.value("uploader").toString() != r.value("mid"))
                return circleFailure(QStringLiteral("附件不存在"));
            // The owner was needed for the check above and would otherwise show in the post.
            file.remove("uploader");
            attached.append(file);
        }
    }
    event.insert("uploaded", attached);
    for (const char *key : {"addr", "adName"})
        if (!r.value(QLatin1String(key)).isEmpty())
            event.insert(QLatin1String(key), r.value(QLatin1String(key)));
    // The position is taken as a pair, and "pointx" alone decides whether there is one.
    if (!r.value("pointx").isEmpty()) {
        event.insert("px", r.value("pointx"));
        event.insert("py", r.value("pointy"));
    }
    // Just type 2 carries a link; for other types a "link" parameter is ignored.
    if (r.value("type") == QLatin1String("2"))
        event.insert("linkText", r.value("link"));
    event.insert("isPublic", r.value("isPub").isEmpty() ? QStringLiteral("1") : r.value("isPub"));
    QJsonObject answer = act(event);
    // post() takes the lock again after act() has released it, and gives the stored form of the
    // new post.
    if (answer.value("ret").toInt() == 0)
        answer.insert("object", post(answer.value("msgId").toString()));
    return answer;
}

void GatewayColleagueCircle::useOutbox(GatewayOutbox &outbox)
{
    // The outbox calls back into this object, so the object must exist for as long as the outbox
    // may answer 502.
    outbox.setAnswer(502, [this](const GatewayRequest &r) { return publish(r); });
}
