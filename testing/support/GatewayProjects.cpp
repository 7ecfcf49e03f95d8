/*
 * Plays the project feature of a test gateway: it seeds projects from a world description, answers
 * numbered requests on them and queues the change messages their members receive. Requests, the
 * local control route, seeded messages and timeline events meet in State::applyLocked, which
 * checks the actor, changes the stored project or its feed and collects messages in an outbox.
 * Some routes edit the stored project first and then send a "change" or "notify" event through it,
 * while posting to the feed has its own path. The stored state is shared by the handlers under one
 * non-recursive mutex. Outboxes are queued after that mutex is released.
 */
#include "GatewayProjects.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayProgressFiles.h"
#include "GatewayProjectRecords.h"
#include "GatewayValues.h"
#include "GatewayMentions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QMap>
#include <QSet>

#include <mutex>

namespace {

qint64 projectNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The kinds a "change" event may carry. 811, 812 and 820 are left out because the "delete",
// "deleteProgress" and "progress" actions send those themselves.
bool isProjectChangeType(int btype)
{
    static const QSet<int> types{809, 813, 814, 815, 816, 818, 821};
    return types.contains(btype);
}

// Gives "msgType" from the message kind: the feed's 812 and 820 go under 8, a deleted project's
// 811 under 15, and the rest, such as 809 or 815, under 7.
int projectCategoryOf(int btype)
{
    switch (btype) {
    case 812:
    case 820: return 8;
    case 811: return 15;
    default: return 7;
    }
}

}  // namespace

// Adds to the shared records what this feature alone needs, and turns events into changes and
// messages. Nothing in here takes the mutex: the routes and install() hold it around their calls,
// and taking it again inside would deadlock.
struct GatewayProjects::State : GatewayProjectRecords {
    explicit State(const FakeGateway &gateway) : GatewayProjectRecords(gateway, kFirstPjId, kFirstRpId, 8200000001LL) {}

    // Null until install() has read the world. The posting route uses it without a test, and is
    // registered after it is set.
    std::unique_ptr<GatewayMentions> mentions;  // tokens of texts read as "@name"
    // Goes out as "coName" in the 807 answer, for projects of the world's own company.
    QString worldCoName;
    // Filled once, by install(). Seeded files tabs and the "files" of a progress event are looked
    // up here, and a key it lacks is passed over.
    QHash<QString, QJsonObject> files;  // world file key -> attachment
    QHash<QString, QJsonObject> clients;         // customerId -> {customerId, customerName, coId}
    // Kept apart from the project's JSON because it differs from member to member. projectFor()
    // and message() turn it into "pjRemind" and "voiceType" for the one who receives them.
    QHash<qint64, QSet<QString>> muted;          // members who muted the project
    // Written by the wrapped upload handler and read when an entry is posted, since the posting
    // request names a voice note by its key alone.
    QHash<QString, int> voiceLengths;  // seconds of the voice notes uploaded with 605, by key

    // The project as one member receives it: his own switch in pjRemind.
    QJsonObject projectFor(const QJsonObject &project, const QString &mid) const
    {
        // Works on a copy, so the stored project keeps "memberIds", the list that later member
        // changes start from, while the receiver does not get that field.
        QJsonObject out = project;
        out.remove("memberIds");
        const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
        // "2" means muted and "1" not, the same values request 854 takes.
        out.insert("pjRemind", muted.value(id).contains(mid) ? "2" : "1");
        return out;
    }

    // Builds one message for one receiver. `to` decides nothing but "voiceType", so muting a
    // project changes how its message is marked and does not hold it back. `content` goes in as
    // given; a caller that sends a project must pass it through projectFor() first.
    QJsonObject message(int btype, const QJsonObject &content, const QString &warn, const QJsonObject &project,
                        const QString &from, const QString &to) const
    {
        const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
        return QJsonObject{{"btype", btype},
                           {"content", content},
                           {"warn_type", 1},
                           {"voiceType", muted.value(id).contains(to) ? 2 : 1},
                           {"warn_content", warn},
                           {"msgType", projectCategoryOf(btype)},
                           {"coId", GatewayValues::text(project.value("coId"))},
                           {"belongId", GatewayValues::text(project.value("pjId"))},
                           {"mid", from}};
    }

    // Queues a message built for each receiver: the project's members but
    // the actor, or the given receivers only.
    void send(Outbox &out, const QJsonObject &project, const QString &from, const QStringList &only,
              const std::function<QJsonObject(const QString &to)> &build) const
    {
        // With `only` given the member list is not consulted, and the actor himself can be a
        // receiver. Seeded messages rely on this to reach exactly the member they name.
        const QStringList to = only.isEmpty() ? membersOf(project) : only;
        for (const QString &mid : to) {
            if (only.isEmpty() && mid == from)
                continue;
            // Built anew for each receiver, since the mute marks differ between two members of one
            // project.
            out.append({mid, build(mid)});
        }
    }

    // A file attached or deleted changes the project as an edit does: the
    // other members get its 809, so their open 文件 tabs ask again.
    void tellFilesChanged(Outbox &out, const QJsonObject &project, const QString &from, const QString &warn) const override
    {
        // The two-argument arg() fills both places in one pass, so a name that happens to contain
        // "%2" is not filled in a second time.
        const QString text = warn.arg(nameOf(from), project.value("title").toString());
        send(out, project, from, {},
             [&](const QString &to) { return message(809, projectFor(project, to), text, project, from, to); });
    }

    // Makes a project from an event or a world item and stores it; the object returned is a copy,
    // and later edits to it do not reach the store. Missing fields get defaults: the world's
    // company, the creator as principal, status 1 and "vb" 1. The end date is 30 days after the
    // start: 30 * 24 * 3600 is 2,592,000, and the LL on the last factor is needed because the
    // product, 2,592,000,000, is more than a 32-bit int holds.
    QJsonObject newProject(const QJsonObject &event, const QString &from, qint64 created)
    {
        const qint64 id = nextPj++;
        QJsonObject project{{"pjId", QString::number(id)},
                            {"coId", event.contains("coId") ? GatewayValues::text(event.value("coId")) : worldCoId},
                            {"title", event.value("title").toString()},
                            {"target", event.value("target").toString()},
                            {"cId", from},
                            {"mdId", from},
                            {"prinId", event.contains("prinId") ? GatewayValues::text(event.value("prinId")) : from},
                            {"status", event.value("status").toInt(1)},
                            {"vb", event.value("vb").toInt(1)},
                            {"cDate", QString::number(created)},
                            {"bDate", QString::number(created)},
                            {"eDate", QString::number(created + 30 * 24 * 3600 * 1000LL)}};
        keepNew(id, project, from, event.value("members"));
        // Takes ids as the event gives them, without asking whether they are members.
        for (const QString &mid : GatewayValues::distinctMembers(event.value("muted")))
            muted[id].insert(mid);
        return project;
    }

    // Builds an entry without filing it; the caller puts it into the feed. It uses up an "rpId" at
    // once, so an event refused afterwards leaves a gap in the numbers. "prId" starts as "0",
    // which marks a root.
    QJsonObject newEntry(qint64 pjId, const QString &from, const QJsonObject &event, const QString &coId, qint64 when)
    {
        // "text" stands in when "content" is absent or not a string. A "content" that is an empty
        // string is still a string and is kept.
        QJsonObject entry{{"rpId", QString::number(nextRp++)}, {"pjId", QString::number(pjId)}, {"mid", from},
                          {"content", event.value("content").toString(event.value("text").toString())},
                          {"cDate", QString::number(when)}, {"coId", coId}, {"prId", "0"}};
        QJsonArray attached;
        for (const QJsonValue &key : event.value("files").toArray()) {
            if (files.contains(key.toString()))
                attached.append(files.value(key.toString()));
        }
        // The value is the length in seconds. It goes on the file, typed "2" as the posting route
        // types a voice note, and on the entry itself.
        if (event.value("voice").toDouble() > 0) {
            // The world's voice note: a key the file routes serve.
            attached.append(QJsonObject{{"id", "zo/voice/voice.amr"}, {"url", "zo/voice/voice.amr"},
                                        {"name", "voice.amr"}, {"type", "2"},
                                        {"playTime", event.value("voice").toInt()}});
            entry.insert("playTime", event.value("voice").toDouble());
        }
        // The field is left out when nothing was attached, because the "progress" action tells an
        // entry with files from one without by the key's presence.
        if (!attached.isEmpty())
            entry.insert("files", attached);
        // Of a place only the fields the event has are written, as text, so an entry without a
        // place carries none of the four keys.
        const QJsonObject place = event.value("place").toObject();
        for (const char *key : {"adName", "addr", "px", "py"}) {
            if (place.contains(QLatin1String(key)))
                entry.insert(QLatin1String(key), GatewayValues::text(place.value(QLatin1String(key))));
        }
        return entry;
    }

    // Applies an event; the messages it sends go to `out`.
    QJsonObject applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {}) override
    {
        // Runs one action with the mutex held by the caller. The refusals return before send(), so
        // a negative "ret" means that `out` got nothing from this event. `only` is passed on
        // unchanged and narrows the receivers, not the change that is made.
        const QString action = event.value("action").toString();
        const QString from = GatewayValues::text(event.value("from"));
        if (from.isEmpty())
            return GatewayValues::failure(QStringLiteral("from is missing"));
        // Handled ahead of the project lookup below, since a new project has no "pjId" to look up
        // yet.
        if (action == QLatin1String("create")) {
            if (event.value("title").toString().isEmpty())
                return GatewayValues::failure(QStringLiteral("title is missing"));
            const QJsonObject project = newProject(event, from, projectNowMs());
            const QString warn = QStringLiteral("%1邀请你加入项目：%2").arg(nameOf(from), project.value("title").toString());
            // The others did not start it: they hear that they were added,
            // which their notices row shows, not the starter's own words.
            send(out, project, from, only,
                 [&](const QString &to) { return message(815, projectFor(project, to), warn, project, from, to); });
            return QJsonObject{{"ret", 0}, {"pjId", project.value("pjId")}};
        }
        // A deleted project is refused here as well, because it has left `projects`. Recovery must
        // therefore move it back before sending an event about it.
        const qint64 id = GatewayValues::idOf(GatewayValues::text(event.value("pjId")));
        if (!id || !projects.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
        // A copy: what the "change" action writes into it takes effect when it is put back into
        // `projects`.
        QJsonObject project = projects.value(id);
        const QString coId = GatewayValues::text(project.value("coId"));
        // Read before any change is made. When an event renames the project and gives no text, the
        // default text therefore names the old title.
        const QString title = project.value("title").toString();
        const bool member = membersOf(project).contains(from);
        // Sends a message and leaves the project as it is. The actor does not have to be a member.
        if (action == QLatin1String("notify")) {
            const int btype = event.value("btype").toInt(806);
            const QString text = event.value("text").toString();
            const QString warn = text.isEmpty() ? QStringLiteral("%1邀请你加入项目：%2").arg(nameOf(from), title) : text;
            // A new project reaches its creator as such; the others hear
            // they were added (see create).
            const QString creator = GatewayValues::text(project.value("cId"));
            send(out, project, from, only, [&](const QString &to) {
                // Chosen for each receiver. If B sends an 806 about a project that A created and C
                // belongs to, A gets 806 and C gets 815. Other kinds go out as asked.
                const int kind = btype == 806 && to != creator ? 815 : btype;
                return message(kind, projectFor(project, to), warn, project, from, to);
            });
            return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
        }
        if (action == QLatin1String("change")) {
            const int btype = event.value("btype").toInt(809);
            // Tested before anything is written, so an unknown kind neither changes the project
            // nor sends a message.
            if (!isProjectChangeType(btype))
                return GatewayValues::failure(QStringLiteral("not a change type"));
            // Someone who is not a member may still make changes with a role of 2 or more in the
            // project's company.
            if (!member && roleOf(from, coId) < 2)
                return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
            QString text = event.value("text").toString();
            // 813 completes the project (status 2) and 814 reopens it (status 1). An explicit
            // "status" in the event is applied after this and wins over both.
            if (btype == 813) {
                project.insert("status", 2);
                if (text.isEmpty())
                    text = QStringLiteral("%1完成了项目：%2").arg(nameOf(from), title);
            } else if (btype == 814) {
                project.insert("status", 1);
                if (text.isEmpty())
                    text = QStringLiteral("%1重启了项目：%2").arg(nameOf(from), title);
            }
            if (event.contains("status"))
                project.insert("status", event.value("status").toInt());
            if (!event.value("title").toString().isEmpty())
                project.insert("title", event.value("title").toString());
            // With another kind, "members" in the event is ignored. Removing someone who is not
            // listed changes nothing.
            if (event.contains("members") && (btype == 815 || btype == 816)) {
                QStringList members = GatewayValues::distinctMembers(project.value("memberIds"));
                for (const QString &mid : GatewayValues::distinctMembers(event.value("members"))) {
                    if (btype == 815)
                        members.append(mid);
                    else
                        members.removeAll(mid);
                }
                // Members already listed may be added again: [1, 2] with 2 and 3 added becomes [1,
                // 2, 2, 3] and then [1, 2, 3], the first place being kept.
                members.removeDuplicates();
                writeMembers(project, members);
            }
            // Moves the principal and nothing else. Route 818 lists the new principal as a member
            // itself, before it sends this event.
            if (btype == 818 && event.contains("prinId"))
                project.insert("prinId", GatewayValues::text(event.value("prinId")));
            project.insert("mdId", from);
            project.insert("mdDate", QString::number(projectNowMs()));
            // Stored before the messages are built. These work from the same changed copy, so the
            // receivers come from the new member list and see the new fields.
            projects.insert(id, project);
            if (text.isEmpty())
                text = QStringLiteral("%1更新了项目：%2").arg(nameOf(from), title);
            send(out, project, from, only,
                 [&](const QString &to) { return message(btype, projectFor(project, to), text, project, from, to); });
            return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
        }
        if (action == QLatin1String("progress")) {
            if (!member)
                return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
            QJsonObject entry = newEntry(id, from, event, coId, projectNowMs());
            // An entry needs text or a file. A place alone is refused here, while the posting
            // route accepts an address by itself.
            if (entry.value("content").toString().isEmpty() && !entry.contains("files"))
                return GatewayValues::failure(QStringLiteral("text is missing"));
            // "rpId" names the entry that is answered. The entry is filed before the message goes
            // out, so an unknown one is refused with nobody told.
            if (!GatewayValues::fileEntry(progress[id], entry, GatewayValues::text(event.value("rpId"))))
                return GatewayValues::failure(QStringLiteral("no such entry"));
            const QString text = entry.value("content").toString();
            // An entry without text shows a placeholder in the notice, after the author's name.
            const QString warn = QStringLiteral("%1：%2").arg(nameOf(from), text.isEmpty() ? QStringLiteral("[图片]") : text);
            send(out, project, from, only, [&](const QString &to) { return message(820, entry, warn, project, from, to); });
            return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}, {"rpId", entry.value("rpId")}};
        }
        if (action == QLatin1String("deleteProgress")) {
            const QString rpId = GatewayValues::text(event.value("rpId"));
            if (!GatewayValues::idOf(rpId))
                return GatewayValues::failure(QStringLiteral("no such entry"));
            // The test runs on the author of the entry found: he may delete it himself, and so may
            // a role of 2 or more in the project's company.
            const auto removal = GatewayValues::removeEntry(
                progress[id], rpId, [&](const QString &author) { return author == from || roleOf(from, coId) >= 2; });
            if (removal == GatewayValues::Removal::Refused)
                return GatewayValues::failure(QStringLiteral("没有权限删除该进展"));
            if (removal == GatewayValues::Removal::Missing)
                return GatewayValues::failure(QStringLiteral("no such entry"));
            // The entry is gone by now, so the message carries just the ids a receiver needs to
            // drop it from his feed.
            const QJsonObject content{{"rpId", rpId}, {"pjId", QString::number(id)}};
            const QString warn = QStringLiteral("%1删除了一条项目进展").arg(nameOf(from));
            send(out, project, from, only, [&](const QString &to) { return message(812, content, warn, project, from, to); });
            return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}, {"rpId", rpId}};
        }
        if (action == QLatin1String("delete")) {
            // Being a member or the principal is not enough; it takes the creator or a role of 2
            // or more.
            if (GatewayValues::text(project.value("cId")) != from && roleOf(from, coId) < 2)
                return GatewayValues::failure(QStringLiteral("没有权限删除该项目"));
            // Only the project itself moves. Its feed, files and mutes stay under the same id, so
            // they are there again once request 852 brings it back.
            projects.remove(id);
            const QString warn = QStringLiteral("%1删除了项目：%2").arg(nameOf(from), title);
            // Built from the copy made before the deletion, so the members receive the project
            // with the status it last had, not with 3.
            send(out, project, from, only,
                 [&](const QString &to) { return message(811, projectFor(project, to), warn, project, from, to); });
            QJsonObject gone = project;
            // Keeps the way back: a completed project is stored with "statusBefore" 2 and status
            // 3, and recovery reads the 2 again.
            gone.insert("statusBefore", project.value("status"));
            gone.insert("status", 3);
            gone.insert("mdId", from);
            gone.insert("mdDate", QString::number(projectNowMs()));
            deleted.insert(id, gone);
            return QJsonObject{{"ret", 0}, {"pjId", QString::number(id)}};
        }
        return GatewayValues::failure(QStringLiteral("unknown action"));
    }
};

// Delegates so that one State is made and the same pointer reaches both the base class and
// m_state.
GatewayProjects::GatewayProjects(FakeGateway &gateway, GatewayMessages &messages)
    : GatewayProjects(gateway, messages, std::make_shared<State>(gateway))
{
}

GatewayProjects::GatewayProjects(FakeGateway &gateway, GatewayMessages &messages, const std::shared_ptr<State> &state)
    : GatewayProjectFeature(gateway, messages, state), m_state(state)
{
}

GatewayProjects::~GatewayProjects() = default;

// Gives a copy of a live project, or an empty object when the id is unknown or the project
// deleted. As no member is asking, it has no "pjRemind".
QJsonObject GatewayProjects::project(const QString &pjId) const
{
    std::lock_guard lock(m_state->mutex);
    QJsonObject out = m_state->projects.value(GatewayValues::idOf(pjId));
    out.remove("memberIds");
    return out;
}


// Fills the state from the world under the lock, queues the seeded messages, and then registers
// the routes. Inside the lock the order matters: people come before the projects that fall back on
// worldCoId, files before the feeds and tabs that name them, and clients before the projects
// linked to them.
void GatewayProjects::install()
{
    // Handlers capture this shared pointer by value, which keeps the state alive as long as a
    // handler exists.
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("projects").toObject();
    QList<QJsonObject> timeline;
    State::Outbox out;
    {
        std::lock_guard lock(state->mutex);
        state->readPeople(world, true);
        state->worldCoName = world.value("company").toObject().value("coName").toString();
        state->mentions = std::make_unique<GatewayMentions>(world);
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            const QString key = f.value("key").toString();
            const QString mime = f.value("mime").toString();
            // Images are "1" and other files "4". "2" is for voice notes, which are typed
            // elsewhere.
            const QString type = mime.startsWith(QLatin1String("image/")) ? QStringLiteral("1") : QStringLiteral("4");
            // With the stored file's size, as an upload answers it.
            QJsonObject file = GatewayProjectRecords::attachment(m_gateway, key);
            file.insert("mime", mime);
            file.insert("type", type);
            state->files.insert(key, file);
        }
        // Seeded projects were made over the last days, oldest first.
        const QJsonArray list = section.value("list").toArray();
        // The step is 21,600,000 ms, so projects next to each other in the list were made six
        // hours apart.
        GatewayProjectRecords::seedEach(list, projectNowMs(), 6 * 3600 * 1000, [&](const QJsonObject &o, qint64 when) {
            const QJsonObject project = state->newProject(o, GatewayValues::text(o.value("cId")), when);
            const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
            const QString coId = GatewayValues::text(project.value("coId"));
            // Passed by reference to seedProgress, which moves it on, so the files below are dated
            // after the feed. If it comes back as T, the first two known files get T + 60,000 and
            // T + 120,000.
            qint64 at = when;
            state->seedProgress(id, o.value("progress").toArray(), at, [&](const QJsonObject &p, qint64 stamp) {
                return state->newEntry(id, GatewayValues::text(p.value("from")), p, coId, stamp);
            });
            for (const QJsonValue &fv : o.value("files").toArray()) {
                const QString key = fv.toString();
                // The clock moves inside the call, so a key the world does not hold adds no file
                // and uses up no minute.
                if (state->files.contains(key))
                    state->addFile(id, GatewayValues::text(o.value("cId")), state->files.value(key), at += 60 * 1000);
            }
        });
        for (const QJsonValue &v : section.value("clients").toArray()) {
            QJsonObject c = v.toObject();
            // A client without a company belongs to the world's. The field must be there, as
            // request 855 compares it with the project's company.
            if (!c.contains("coId"))
                c.insert("coId", state->worldCoId);
            state->clients.insert(GatewayValues::text(c.value("customerId")), c);
        }
        for (const QJsonValue &v : section.value("deleted").toArray()) {
            const QJsonObject o = v.toObject();
            const QString by = GatewayValues::text(o.value("cId"));
            // Made through newProject so that it has the same fields as a live one, then taken out
            // of `projects` again and given what the "delete" action would write. It counts as
            // made three days ago and deleted one day ago.
            QJsonObject project = state->newProject(o, by, projectNowMs() - 3 * 24 * 3600 * 1000LL);
            const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
            state->projects.remove(id);
            project.insert("statusBefore", project.value("status"));
            project.insert("status", 3);
            project.insert("mdId", by);
            project.insert("mdDate", QString::number(projectNowMs() - 24 * 3600 * 1000LL));
            state->deleted.insert(id, project);
        }
        // newProject does not keep "customerId", so the link is made in a second pass, now that
        // the clients are known. Projects are matched by title, and all live ones sharing it get
        // the client.
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            if (o.contains("customerId")) {
                const QJsonObject client = state->clients.value(GatewayValues::text(o.value("customerId")));
                for (auto it = state->projects.begin(); it != state->projects.end(); ++it)
                    if (it->value("title") == o.value("title")) {
                        // For a customer the world does not list, both values are undefined, and
                        // inserting an undefined value removes the key, so the project stays
                        // without a client.
                        it->insert("customerId", client.value("customerId"));
                        it->insert("customerName", client.value("customerName"));
                    }
            }
        }
        // These are real events: besides queuing a message for the member in "to", they change the
        // seeded projects and feeds.
        for (const QJsonValue &v : section.value("messages").toArray()) {
            const QJsonObject m = v.toObject();
            state->applyLocked(m.value("event").toObject(), out, {GatewayValues::text(m.value("to"))});
        }
        for (const QJsonValue &v : section.value("timeline").toArray())
            timeline.append(v.toObject());
    }
    // Done after the block above has released the mutex, so the state is not locked while the
    // message queue works.
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    m_messages.addTimeline(timeline);

    // Project timeline events are applied when due and reach their member;
    // the others go on to the filters set before.
    GatewayProjectRecords::followTimeline(m_messages, QStringLiteral("projectEvent"), state);

    m_gateway.on(850, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->detailAnswer(r, [&](const QJsonObject &project) { return state->projectFor(project, r.value("mid")); });
    });
    // Asks first whether the member may see the project, so an outsider gets refusalFor's code
    // instead of the general refusal. The lock ends before apply(), which is called without it
    // throughout these routes.
    m_gateway.on(811, [this](const GatewayRequest &r) {
        const QString pjId = r.value("pjId");
        if (!GatewayValues::idOf(pjId))
            return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
        {
            std::lock_guard lock(m_state->mutex);
            const qint64 id = GatewayValues::idOf(pjId);
            // An unknown project passes through here without an answer and gets its -604 from the
            // "delete" action below.
            if (m_state->projects.contains(id)) {
                const int refusal = m_state->refusalFor(r.value("mid"), m_state->projects.value(id));
                if (refusal)
                    return GatewayValues::failure(QStringLiteral("没有权限删除该项目"), refusal);
            }
        }
        const QJsonObject answer = apply(QJsonObject{{"action", "delete"}, {"from", r.value("mid")}, {"pjId", pjId}});
        // A refusal goes back as it is, while a success is cut down to "ret" without the "pjId"
        // the action adds.
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
    installScreens();
    installMembers();
    installProgress();
    // applyLocked reads these three with toInt and a default, and a string yields the default.
    // Left as text, a "btype" of "813" would be taken as 809 and would not complete the project.
    m_gateway.onLocal(QStringLiteral("project"), [this](const GatewayRequest &r) {
        // Form values arrive as text.
        const QJsonObject answer = apply(GatewayValues::controlBody(r, {"btype", "status", "vb"}));
        // The control route also reports a refusal in its HTTP status, 400 in place of 200.
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

// Gathers projects as stored, "memberIds" included, since restoreState() puts them back unchanged.
// The next file id is not saved, because restoring works it out from the files. Clients and the
// world's files are not saved either; install() reads those from the world.
QJsonObject GatewayProjects::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray projects;
    for (auto it = m_state->projects.cbegin(); it != m_state->projects.cend(); ++it) {
        QJsonArray entries;
        for (const QJsonObject &e : m_state->progress.value(it.key()))
            entries.append(e);
        QStringList muted(m_state->muted.value(it.key()).cbegin(), m_state->muted.value(it.key()).cend());
        QJsonArray files;
        for (const QJsonObject &f : m_state->tabFiles.value(it.key()))
            files.append(f);
        projects.append(QJsonObject{{"project", *it}, {"progress", entries}, {"muted", QJsonArray::fromStringList(muted)},
                                    {"files", files}});
    }
    QJsonArray deleted;
    for (const QJsonObject &project : std::as_const(m_state->deleted))
        deleted.append(project);
    return QJsonObject{{"projects", projects},
                       {"deleted", deleted},
                       {"nextPj", QString::number(m_state->nextPj)},
                       {"nextRp", QString::number(m_state->nextRp)}};
}

// Replaces the seeded projects with the saved ones. Without a "projects" key nothing is touched,
// while an empty list there does clear what was seeded.
void GatewayProjects::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    if (!saved.contains("projects"))
        return;
    // Cleared first because the loop below appends: a seeded project that was also saved would
    // otherwise show its entries and files twice.
    m_state->projects.clear();
    m_state->progress.clear();
    m_state->tabFiles.clear();
    m_state->muted.clear();
    for (const QJsonValue &v : saved.value("projects").toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonObject project = o.value("project").toObject();
        const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId")));
        // A record without a usable id is dropped along with its feed, mutes and files.
        if (!id)
            continue;
        m_state->projects.insert(id, project);
        for (const QJsonValue &e : o.value("progress").toArray())
            m_state->progress[id].append(e.toObject());
        for (const QJsonValue &m : o.value("muted").toArray())
            m_state->muted[id].insert(m.toString());
        for (const QJsonValue &f : o.value("files").toArray()) {
            m_state->tabFiles[id].append(f.toObject());
            // Keeps new file ids above the restored ones: a "tfId" of 8200000005 moves the counter
            // to 8200000006, and a lower one leaves it where it is.
            m_state->nextTf = qMax(m_state->nextTf, GatewayValues::idOf(f.toObject().value("tfId").toString()) + 1);
        }
    }
    m_state->deleted.clear();
    for (const QJsonValue &v : saved.value("deleted").toArray()) {
        const QJsonObject project = v.toObject();
        if (const qint64 id = GatewayValues::idOf(GatewayValues::text(project.value("pjId"))))
            m_state->deleted.insert(id, project);
    }
    // The counters do not fall below the first ids, even when the saved value is missing or
    // smaller.
    m_state->nextPj = qMax(GatewayValues::idOf(saved.value("nextPj").toString()), kFirstPjId);
    m_state->nextRp = qMax(GatewayValues::idOf(saved.value("nextRp").toString()), kFirstRpId);
}

// ------------------------------------------------------------ screens

namespace {

// The fields request 829 may change. A name in here serves both as the request's parameter and as
// the key in the project, so other keys such as "cId" stay out of its reach.
const QSet<QString> &projectFieldNames()
{
    static const QSet<QString> names{"title", "target", "bDate", "eDate", "vb"};
    return names;
}

}  // namespace

void GatewayProjects::installScreens()
{
    const auto state = m_state;
    // A change by the creator or the principal: the fields are written, the
    // change message goes to the other members. Null answer: refused.
    const auto change = [this, state](const GatewayRequest &r, int btype, const QString &text,
                                      const std::function<QJsonObject(QJsonObject &project)> &edit) {
        // Shared by the editing routes: it checks the member, lets `edit` write the project, then
        // sends a "change" event that stamps the modifier and builds the messages. The edit must
        // come first, because the event reads the project from the store and sends what it finds
        // there.
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(state->mutex);
            const qint64 id = GatewayValues::idOf(r.value("pjId"));
            if (!id || !state->projects.contains(id))
                return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
            // A reference to the stored project, with nothing to undo a write. An `edit` must
            // therefore finish its checks before its first insert, as those below do.
            QJsonObject &project = state->projects[id];
            const QString mid = r.value("mid");
            if (const int refusal = state->refusalFor(mid, project))
                return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), refusal);
            // Stricter than the "change" action, which is content with any member. Having passed
            // here, the actor also passes that later test, as the creator and the principal count
            // as members.
            if (GatewayValues::text(project.value("cId")) != mid && GatewayValues::text(project.value("prinId")) != mid)
                return GatewayValues::failure(QStringLiteral("只有项目的创建人或负责人可以修改项目"));
            answer = edit(project);
            if (answer.value("ret").toInt() < 0)
                return answer;
            // Read after the edit, so a renamed project is announced under its new title.
            const QString title = project.value("title").toString();
            state->applyLocked(QJsonObject{{"action", "change"}, {"btype", btype}, {"from", mid}, {"pjId", r.value("pjId")},
                                           {"text", text.arg(state->nameOf(mid), title)}},
                               out);
        }
        for (const auto &[to, message] : std::as_const(out))
            m_messages.queue(to, message);
        return answer;
    };
    // The creator or a role of 2 or more; being the principal does not count. Listing deleted
    // projects, copying and recovering go by this rule.
    const auto mayManage = [state](const QString &mid, const QJsonObject &project) {
        return GatewayValues::text(project.value("cId")) == mid || state->roleOf(mid, GatewayValues::text(project.value("coId"))) > 1;
    };

    m_gateway.on(805, [state, mayManage](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->listAnswer(r, true, [&](const QJsonObject &project, bool gone, const State::ListQuery &q) {
            // A deleted project is listed for its members and for those who may manage it. The
            // company and visibility rule then applies to live and deleted ones alike.
            if ((gone && !mayManage(q.mid, project) && !state->membersOf(project).contains(q.mid))
                || state->refusalFor(q.mid, project))
                return QJsonObject();
            const bool member = state->membersOf(project).contains(q.mid);
            const int st = project.value("status").toInt();
            bool wanted = false;
            // The first case that fits decides. A search ignores "btype" and "status"; its title
            // matches as a case-sensitive part and its principal exactly, and an empty one does
            // not filter. Without a search, "btype" 3 needs no membership and 12 does. With
            // another "btype", a "status" of "2" gives the member's own completed projects.
            if (q.search)
                wanted = (q.title.isEmpty() || project.value("title").toString().contains(q.title))
                         && (q.prin.isEmpty() || GatewayValues::text(project.value("prinId")) == q.prin);
            else if (gone)
                wanted = st == 3;
            else if (q.btype == QLatin1String("3"))
                wanted = true;  // every project the member may see
            else if (q.btype == QLatin1String("12"))
                wanted = member;  // the member's own, ongoing and completed
            else
                wanted = member && QString::number(st) == q.status;  // collaboration: by status
            // An empty object is how a row tells listAnswer to leave the project out.
            return wanted ? state->projectFor(project, q.mid) : QJsonObject();
        });
    });
    m_gateway.on(807, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->detailAnswer(r, [&](const QJsonObject &project) {
            QJsonObject out = state->projectFor(project, r.value("mid"));
            // The world describes one company, so a project of another one goes out without a name
            // for its company.
            if (GatewayValues::text(project.value("coId")) == state->worldCoId)
                out.insert("coName", state->worldCoName);
            return out;
        });
    });
    // The request code doubles as the message kind. The edit does nothing and succeeds, because
    // the "change" event sets the status for 813 and 814 by itself.
    for (const int code : {813, 814}) {
        m_gateway.on(code, [change, code](const GatewayRequest &r) {
            const QString text = code == 813 ? QStringLiteral("%1完成了项目：%2") : QStringLiteral("%1重启了项目：%2");
            return change(r, code, text, [](QJsonObject &) { return QJsonObject{{"ret", 0}}; });
        });
    }
    // Changes one field: "edName" names it, and the value comes in the parameter of that name, as
    // in edName=title with title=Plan.
    m_gateway.on(829, [change](const GatewayRequest &r) {
        const QString field = r.value("edName");
        if (!projectFieldNames().contains(field))
            return GatewayValues::failure(QStringLiteral("不能修改该字段"));
        // The edit holds `r` by reference. That works because `change` runs it before returning
        // and does not keep it.
        return change(r, 809, QStringLiteral("%1更新了项目：%2"), [&r, field](QJsonObject &project) {
            const QString value = r.value(field);
            if (field == QLatin1String("title") && value.trimmed().isEmpty())
                return GatewayValues::failure(QStringLiteral("项目标题不能为空"));
            // Stored as a number, unlike the other fields, which stay text as they came.
            if (field == QLatin1String("vb")) {
                if (value != QLatin1String("1") && value != QLatin1String("2"))
                    return GatewayValues::failure(QStringLiteral("可见性不正确"));
                project.insert("vb", value.toInt());
            } else {
                project.insert(field, value);
            }
            return QJsonObject{{"ret", 0}};
        });
    });
    // Changes several fields at once. Testing for the key tells an absent field, which is left
    // alone, from an empty one, which clears the stored value; an empty title is refused.
    m_gateway.on(809, [change](const GatewayRequest &r) {
        return change(r, 809, QStringLiteral("%1编辑了项目：%2"), [&r](QJsonObject &project) {
            if (r.pairs.contains("title") && r.value("title").trimmed().isEmpty())
                return GatewayValues::failure(QStringLiteral("项目标题不能为空"));
            for (const QString &field : {QStringLiteral("title"), QStringLiteral("target"), QStringLiteral("bDate"),
                                         QStringLiteral("eDate"), QStringLiteral("customerId")})
                if (r.pairs.contains(field))
                    project.insert(field, r.value(field));
            // A value other than 1 or 2 is passed over here, while request 829 answers it with a
            // refusal.
            if (r.value("vb") == QLatin1String("1") || r.value("vb") == QLatin1String("2"))
                project.insert("vb", r.value("vb").toInt());
            return QJsonObject{{"ret", 0}, {"object", project}};
        });
    });
    // Links a client of the project's own company. An unknown client and one of another company
    // get the same refusal, and the id and name are written together so that they stay a pair.
    m_gateway.on(855, [change, state](const GatewayRequest &r) {
        return change(r, 809, QStringLiteral("%1修改了项目：%2的关联客户"), [&r, state](QJsonObject &project) {
            const QJsonObject client = state->clients.value(r.value("customerId"));
            if (client.isEmpty() || GatewayValues::text(client.value("coId")) != GatewayValues::text(project.value("coId")))
                return GatewayValues::failure(QStringLiteral("客户不存在"));
            project.insert("customerId", client.value("customerId"));
            project.insert("customerName", client.value("customerName"));
            return QJsonObject{{"ret", 0}};
        });
    });
    // The member's own switch: "2" mutes, any other value unmutes. The project itself is not
    // changed, so no message goes out.
    m_gateway.on(854, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("pjId"));
        if (!id || !state->projects.contains(id))
            return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
        const QString mid = r.value("mid");
        if (!state->membersOf(state->projects.value(id)).contains(mid))
            return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
        if (r.value("pjRemind") == QLatin1String("2"))
            state->muted[id].insert(mid);
        else
            state->muted[id].remove(mid);
        return QJsonObject{{"ret", 0}};
    });
    // Creates through the "create" event, which also refuses an empty title, and then fills in
    // what that event does not read: the dates and the customer. The lock is released around
    // apply() and taken again afterwards.
    m_gateway.on(806, [this, state](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        // Without a company: the member's own company.
        const QString coId = r.value("mCoId").isEmpty() ? state->worldCoId : r.value("mCoId");
        QJsonObject event{{"action", "create"}, {"from", mid}, {"title", r.value("title")}, {"target", r.value("target")}};
        {
            std::lock_guard lock(state->mutex);
            if (!state->inCompany(mid, coId))
                return GatewayValues::failure(QStringLiteral("你不在该企业"), -625);
            event.insert("coId", coId);
            // Another value is left out of the event, and newProject then uses 1.
            if (r.value("vb") == QLatin1String("1") || r.value("vb") == QLatin1String("2"))
                event.insert("vb", r.value("vb").toInt());
        }
        const QJsonObject answer = apply(event);
        if (answer.value("ret").toInt() < 0)
            return answer;
        std::lock_guard lock(state->mutex);
        QJsonObject &project = state->projects[GatewayValues::idOf(GatewayValues::text(answer.value("pjId")))];
        // Empty parameters are skipped, so the dates newProject chose, from now until 30 days on,
        // stay in place.
        for (const char *field : {"bDate", "eDate", "customerId"})
            if (!r.value(QLatin1String(field)).isEmpty())
                project.insert(QLatin1String(field), r.value(QLatin1String(field)));
        const QJsonObject client = state->clients.value(r.value("customerId"));
        if (!client.isEmpty())
            project.insert("customerName", client.value("customerName"));
        return QJsonObject{{"ret", 0}, {"object", state->projectFor(project, mid)}};
    });
    // Copies a project by creating a new one from its company, title, target, "vb" and members.
    // The one who copies becomes the creator. Status and dates start afresh, and the feed, files
    // and customer are not taken along.
    m_gateway.on(826, [this, state, mayManage](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        QJsonObject event;
        {
            std::lock_guard lock(state->mutex);
            const qint64 id = GatewayValues::idOf(r.value("pjId"));
            if (!id || !state->projects.contains(id))
                return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
            const QJsonObject project = state->projects.value(id);
            if (!mayManage(mid, project))
                return GatewayValues::failure(QStringLiteral("没有权限复制该项目"));
            // With "pcType" 2 the one who copies becomes the principal too; otherwise the copy
            // keeps the principal of the first project.
            const QString prin = r.value("pcType") == QLatin1String("2") ? mid : GatewayValues::text(project.value("prinId"));
            event = QJsonObject{{"action", "create"},
                                {"from", mid},
                                {"coId", project.value("coId")},
                                {"title", project.value("title")},
                                {"target", project.value("target")},
                                {"vb", project.value("vb")},
                                {"prinId", prin},
                                {"members", project.value("memberIds")}};
        }
        const QJsonObject answer = apply(event);
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}, {"pjId", answer.value("pjId")}};
    });
    // Brings back a deleted project, which is looked up among the deleted ones, so a live
    // project's id is answered with -604 here.
    m_gateway.on(852, [this, state, mayManage](const GatewayRequest &r) {
        State::Outbox out;
        {
            std::lock_guard lock(state->mutex);
            const qint64 id = GatewayValues::idOf(r.value("pjId"));
            if (!id || !state->deleted.contains(id))
                return GatewayValues::failure(QStringLiteral("项目不存在或未被删除"), -604);
            const QString mid = r.value("mid");
            QJsonObject project = state->deleted.value(id);
            if (!mayManage(mid, project))
                return GatewayValues::failure(QStringLiteral("没有权限恢复该项目"));
            // Goes back to the status kept at deletion, so a completed project returns as
            // completed; 1 is used if none was kept.
            project.insert("status", project.value("statusBefore").toInt(1));
            project.remove("statusBefore");
            state->deleted.remove(id);
            // Must come before the event below, since applyLocked finds live projects only and
            // would otherwise refuse with -604.
            state->projects.insert(id, project);
            // Sent as 806 and split by receiver in the "notify" action: the creator gets 806, the
            // other members 815, and the one who recovered it nothing.
            state->applyLocked(QJsonObject{{"action", "notify"},
                                           {"btype", 806},
                                           {"from", mid},
                                           {"pjId", QString::number(id)},
                                           {"text", QStringLiteral("%1恢复了项目：%2")
                                                        .arg(state->nameOf(mid), project.value("title").toString())}},
                               out);
        }
        for (const auto &[to, message] : std::as_const(out))
            m_messages.queue(to, message);
        return QJsonObject{{"ret", 0}};
    });
    // The files tab: the project's files page by page ("nextId" the last
    // "tfId" shown), attaching files the member uploaded (823 with "fiIds"
    // after uploads made with 825) or company files he may hand on, deleting one (827) by its uploader, the
    // creator or the principal.
    m_gateway.on(822, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->filesAnswer(r);
    });
    // Just acknowledges the request. A file reaches the tab through 823, which names it by key.
    m_gateway.on(825, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    m_gateway.on(823, [this, state](const GatewayRequest &r) {
        const QString mid = r.value("mid");
        // Of the uploads, only files this member uploaded.
        const QList<GatewayRequest> seen = m_gateway.requests();
        // Looks for proof of the upload in the requests received so far: one to the upload
        // endpoint, by the same member, with a part whose file name equals the last piece of the
        // key. For "uploads/plan.pdf" that is a part named plan.pdf. Keys outside "uploads/" do
        // not count as his.
        const auto mine = [&](const QString &key) {
            const QString name = QFileInfo(key).fileName();
            bool uploaded = false;
            for (const GatewayRequest &u : seen) {
                if (u.endpoint != QLatin1String("fileUpload.do") || u.value("mid") != mid)
                    continue;
                // Parts without a file name are skipped; a key that ends in a slash has an empty
                // last piece too, and the two would match.
                for (const GatewayUploadPart &part : u.parts)
                    uploaded = uploaded || (!part.fileName.isEmpty() && QFileInfo(part.fileName).fileName() == name);
            }
            return uploaded && key.startsWith(QLatin1String("uploads/"));
        };
        QJsonObject refused;
        // Runs before the lock is taken. One file that fails refuses the request as a whole, so a
        // part of the list is not attached on its own.
        const QList<QJsonObject> attached = GatewayProjectRecords::attachable(m_gateway, r, mine, m_sharedFiles, &refused);
        if (attached.isEmpty())
            return refused;
        // changeAndQueue is handed the mutex, so the function passed to it does not lock.
        return m_messages.changeAndQueue(state->mutex, [&](State::Outbox &out) {
            return state->attachFiles(r, attached, projectNowMs(), out);
        });
    });
    m_gateway.on(827, [this, state](const GatewayRequest &r) {
        return m_messages.changeAndQueue(state->mutex, [&](State::Outbox &out) {
            const QString mid = r.value("mid");
            // Covers the creator and the principal. removeFile lets the uploader through by
            // itself.
            const auto may = [&](const QJsonObject &project) {
                return GatewayValues::text(project.value("cId")) == mid || GatewayValues::text(project.value("prinId")) == mid;
            };
            switch (state->removeFile(r, may, out)) {
            case GatewayProjectRecords::Removal::Refused: return GatewayValues::failure(QStringLiteral("没有权限删除该文件"));
            case GatewayProjectRecords::Removal::None: return GatewayValues::failure(QStringLiteral("文件不存在"), -604);
            default: return QJsonObject{{"ret", 0}};
            }
        });
    });
}

void GatewayProjects::installMembers()
{
    const auto state = m_state;
    // The creator, the principal or a role above 2 in the project's company.
    const auto mayStaff = [state](const QString &mid, const QJsonObject &project) {
        // Asks for a higher role than mayManage: 2 is enough to copy or recover a project but not
        // to change its members. The principal counts here.
        return GatewayValues::text(project.value("cId")) == mid || GatewayValues::text(project.value("prinId")) == mid
               || state->roleOf(mid, GatewayValues::text(project.value("coId"))) > 2;
    };
    m_gateway.on(817, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->membersAnswer(r);
    });
    // 815 adds, 816 removes "pjmans", 818 hands the project to "prin"; each
    // queues its change message to the members.
    for (const int code : {815, 816, 818}) {
        // Checks the whole request first, then sends one "change" event that does the work. The
        // route's code serves as the kind, and all three are among the change types.
        m_gateway.on(code, [this, state, mayStaff, code](const GatewayRequest &r) {
            State::Outbox out;
            QJsonObject answer;
            {
                std::lock_guard lock(state->mutex);
                const qint64 id = GatewayValues::idOf(r.value("pjId"));
                if (!id || !state->projects.contains(id))
                    return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
                const QJsonObject project = state->projects.value(id);
                const QString mid = r.value("mid");
                const QString coId = GatewayValues::text(project.value("coId"));
                if (!mayStaff(mid, project))
                    return GatewayValues::failure(QStringLiteral("没有权限修改项目成员"));
                // 818 takes one person and the others a comma-separated list. A missing "prin"
                // gives a list holding one empty string, which the next line removes, so it is
                // refused as an empty choice.
                QStringList people = code == 818 ? QStringList{r.value("prin")}
                                                 : r.value("pjmans").split(QLatin1Char(','), Qt::SkipEmptyParts);
                people.removeAll(QString());
                if (people.isEmpty())
                    return GatewayValues::failure(QStringLiteral("请选择项目成员"));
                // The first person who fails refuses the request before anything is written. This
                // holds for removals too: the one to be removed must still be in the project's
                // company.
                for (const QString &person : std::as_const(people)) {
                    if (!state->inCompany(person, coId))
                        return GatewayValues::failure(QStringLiteral("只能选择该项目所属企业的同事"));
                    // A project keeps its principal among its members; to remove him, it has to be
                    // handed to someone else with 818 first.
                    if (code == 816 && person == GatewayValues::text(project.value("prinId")))
                        return GatewayValues::failure(QStringLiteral("不能移除项目负责人"));
                }
                QJsonObject event{{"action", "change"}, {"btype", code}, {"from", mid}, {"pjId", r.value("pjId")}};
                const QString title = project.value("title").toString();
                if (code == 818) {
                    event.insert("prinId", people.first());
                    // The new principal is a member too.
                    event.insert("text", QStringLiteral("%1把项目“%2”交给了%3负责").arg(state->nameOf(mid), title,
                                                                                 state->nameOf(people.first())));
                    QStringList members = GatewayValues::distinctMembers(project.value("memberIds"));
                    if (!members.contains(people.first())) {
                        members.append(people.first());
                        // Written to the stored project because `project` is a copy here. It has
                        // to happen before applyLocked, which reads the store again and picks its
                        // receivers from that list.
                        QJsonObject &stored = state->projects[id];
                        state->writeMembers(stored, members);
                    }
                } else {
                    event.insert("members", QJsonArray::fromStringList(people));
                    event.insert("text", code == 815 ? QStringLiteral("%1添加了项目成员：%2").arg(state->nameOf(mid), title)
                                                     : QStringLiteral("%1移除了项目成员：%2").arg(state->nameOf(mid), title));
                }
                answer = state->applyLocked(event, out);
                if (answer.value("ret").toInt() < 0)
                    return answer;
            }
            for (const auto &[to, message] : std::as_const(out))
                m_messages.queue(to, message);
            return QJsonObject{{"ret", 0}};
        });
    }
    // 851: the projects of the task's company the member may see, newest
    // first, paged by "nextId" (the last id shown).
    m_gateway.on(851, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const QString mid = r.value("mid");
        // A "mCoId" of "0" counts as none given and stands for the world's company.
        const QString coId = r.value("mCoId").isEmpty() || r.value("mCoId") == QLatin1String("0") ? state->worldCoId
                                                                                                    : r.value("mCoId");
        if (!state->inCompany(mid, coId))
            return GatewayValues::failure(QStringLiteral("你不在该企业"), -625);
        const qint64 after = GatewayValues::idOf(r.value("nextId"));
        // A missing, zero or negative size becomes 14, and a size of 500 is cut to 100.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QJsonArray list;
        // The map is ordered by id, and ids grow with each new project, so walking back from the
        // end gives the newest first. The iterator steps back before it is read because cend()
        // points past the last project. Skipped projects do not count towards the size.
        for (auto it = state->projects.cend(); it != state->projects.cbegin() && list.size() < size;) {
            --it;
            // With ids 101 to 105 and a size of 2, the first page holds 105 and 104; a "nextId" of
            // 104 then leaves out 104 and above and gives 103 and 102.
            if ((after && it.key() >= after) || GatewayValues::text(it->value("coId")) != coId || state->refusalFor(mid, *it))
                continue;
            list.append(state->projectFor(*it, mid));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
}

void GatewayProjects::installProgress()
{
    const auto state = m_state;
    FakeGateway &gateway = m_gateway;
    GatewayMessages &messages = m_messages;
    // Posts an entry or a reply in three steps: the files are collected, the entry is made and
    // filed under the lock, and the messages are queued once it is released. It does not go
    // through applyLocked, as it also handles mentions, addresses and voice notes uploaded before.
    m_gateway.on(820, [state, &gateway, &messages](const GatewayRequest &r) {
        const QString me = r.value("mid");
        QJsonArray attached;
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QJsonObject file = GatewayProgressFiles::fileFor(gateway, key);
            // One unknown file refuses the post while nothing has been stored yet.
            if (file.isEmpty())
                return GatewayValues::failure(QStringLiteral("文件不存在"));
            // Held for this lookup and freed at the end of each turn, so the lock below is not
            // taken twice by the same thread.
            std::lock_guard lock(state->mutex);
            // The upload said that this key is a voice note, so the file is retyped to "2" and
            // given its length in seconds.
            if (state->voiceLengths.contains(key)) {
                file.insert("type", "2");
                file.insert("playTime", state->voiceLengths.value(key));
            }
            attached.append(file);
        }
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(state->mutex);
            const qint64 id = GatewayValues::idOf(r.value("pjId"));
            if (!id || !state->projects.contains(id))
                return GatewayValues::failure(QStringLiteral("项目不存在或已被删除"), -604);
            const QJsonObject project = state->projects.value(id);
            if (!state->membersOf(project).contains(me))
                return GatewayValues::failure(QStringLiteral("你不是该项目的成员"), -617);
            const GatewayMentions::Resolved said = state->mentions->resolve(r.value("content"));
            const QString text = said.text;
            // Text of blanks alone counts as none, but a file or an address is enough to post
            // without text.
            if (text.trimmed().isEmpty() && attached.isEmpty() && r.value("addr").isEmpty())
                return GatewayValues::failure(QStringLiteral("内容不能为空"));
            const QString coId = GatewayValues::text(project.value("coId"));
            // Built with the same basic fields as newEntry. The counter is shared by all projects,
            // so an "rpId" names one entry across the feeds. A reply refused below leaves its
            // number unused.
            QJsonObject entry{{"rpId", QString::number(state->nextRp++)}, {"pjId", QString::number(id)}, {"mid", me},
                              {"content", text}, {"cDate", QString::number(projectNowMs())}, {"coId", coId},
                              {"prId", "0"}};
            if (!attached.isEmpty())
                entry.insert("files", attached);
            if (!said.mids.isEmpty())
                entry.insert("atmans", state->mentions->people(said, state->names));
            // Parts that were not sent are left out instead of being stored empty.
            for (const char *key : {"addr", "adName", "prov", "city", "dist", "street", "stNum"}) {
                if (!r.value(key).isEmpty())
                    entry.insert(QLatin1String(key), r.value(key));
            }
            // The request says pointx and pointy where entries say "px" and "py", the names seeded
            // places use too.
            if (!r.value("pointx").isEmpty()) {
                entry.insert("px", r.value("pointx"));
                entry.insert("py", r.value("pointy"));
            }
            QList<QJsonObject> &entries = state->progress[id];
            const qint64 upId = GatewayValues::idOf(r.value("upId"));
            if (upId) {
                QString author;
                // `upId` may name a root or a reply, and in both cases the root is what is found,
                // so replies stay one level deep. With root 10 holding reply 11, an answer to 11
                // is filed under 10 with "prId" "10" and "upId" "11".
                const qsizetype root = State::rootHolding(entries, upId, &author);
                if (root < 0)
                    return GatewayValues::failure(QStringLiteral("该动态不存在或已被删除"));
                entry.insert("upId", QString::number(upId));
                // The answered one's author, whatever the request said, as
                // the task and cost-project feeds file it.
                entry.insert("up_mid", author);
                // Takes the entry by reference to write "prId" into it, so it must run before the
                // message and the answer below are made from the entry.
                State::fileReply(entries, root, entry);
            } else {
                // Roots are appended, which keeps the stored feed oldest first; the files tab is
                // kept the other way round.
                entries.append(entry);
            }
            const QString warn =
                QStringLiteral("%1：%2").arg(state->nameOf(me), text.isEmpty() ? QStringLiteral("[附件]") : text);
            // Goes to the members other than the author, who gets the same entry in the answer.
            state->send(out, project, me, {},
                        [&](const QString &to) { return state->message(820, entry, warn, project, me, to); });
            answer = QJsonObject{{"ret", 0}, {"object", entry}};
        }
        for (const auto &[to, message] : std::as_const(out))
            messages.queue(to, message);
        return answer;
    });
    m_gateway.on(808, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->feedAnswer(r);
    });
    m_gateway.on(812, [this, state](const GatewayRequest &r) {
        return state->deleteEntry(m_messages, r);
    });
    // Voice notes come up with 605 and their length.
    const FakeGateway::RawHandler upload = m_gateway.uploadHandler();
    // Wraps the upload handler that was set before. That one has to be fetched first: asked for
    // after this call, it would be the wrapper itself, calling itself without end.
    m_gateway.onUploadRaw([state, upload](const GatewayRequest &r) {
        const GatewayResponse response = upload(r);
        if (r.itype == 605) {
            // The key is known only once the upload has been answered, so it is read from the
            // response. An answer without an object id gives an empty key, and no length is
            // recorded.
            const QString key =
                GatewayValues::text(QJsonDocument::fromJson(response.body).object().value("object").toObject().value("id"));
            std::lock_guard lock(state->mutex);
            if (!key.isEmpty())
                state->voiceLengths.insert(key, r.value("playTime").toInt());
        }
        // The uploader gets the answer unchanged, whether or not a length was noted.
        return response;
    });
}
