/*
 * Answers the gateway codes that list or change a task's progress entries, files and members. A
 * change that people must hear of runs through changeAndQueue and gets an outbox to fill; the
 * lists and the file deletion just hold the mutex. Handlers that deal with files look them up at
 * the gateway first, so the Locked methods receive finished data. Uploads of itype 605 are watched
 * on their way through, because the length they carry is needed later, when a 706 entry names that
 * file.
 */
#include "GatewayTasks.h"
#include "GatewayTasksState.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"

#include <QMimeDatabase>

#include <algorithm>
#include <functional>

// Looks through the roots and their direct replies. That depth is enough, since publishLocked
// files an answer to a reply under the same root. Ids are compared as text, so rpId must be in
// plain decimal form. Returns the task's id, or 0 when nothing matches, in which case author is
// left untouched.
qint64 GatewayTasks::State::entryOwner(const QString &rpId, QString *author) const
{
    for (auto it = progress.cbegin(); it != progress.cend(); ++it) {
        // restoreState loads the entries of deleted tasks into this same map, and those must not
        // be found.
        if (!tasks.contains(it.key()))
            continue;
        for (const QJsonObject &entry : *it) {
            if (GatewayValues::text(entry.value("rpId")) == rpId) {
                *author = GatewayValues::text(entry.value("mid"));
                return it.key();
            }
            for (const QJsonValue &reply : entry.value("childReplys").toArray()) {
                if (GatewayValues::text(reply.toObject().value("rpId")) == rpId) {
                    *author = GatewayValues::text(reply.toObject().value("mid"));
                    return it.key();
                }
            }
        }
    }
    return 0;
}

QJsonObject GatewayTasks::State::deleteEntryLocked(const GatewayRequest &r, Outbox &out)
{
    const QString me = r.value("mid");
    // The trip through a number gives the id the form that entryOwner compares. What idOf reads as
    // 0 turns into "0" and skips the search.
    const QString rpId = QString::number(GatewayValues::idOf(r.value("rpId")));
    QString author;
    const qint64 id = rpId == QLatin1String("0") ? 0 : entryOwner(rpId, &author);
    if (!id)
        return GatewayValues::failure(QStringLiteral("该进展不存在或已被删除"));
    // Authors may delete their own entries; for someone else's entry the caller needs a role of at
    // least 2 in the task's company.
    if (author != me && roleOf(me, GatewayValues::text(tasks.value(id).value("coId"))) < 2)
        return GatewayValues::failure(QStringLiteral("没有权限删除该进展"));
    // The removal is left to applyLocked, which gets the outbox for its messages. An error from it
    // is passed on whole, while a success is cut down to ret 0.
    const QJsonObject answer = applyLocked(
        QJsonObject{{"action", "deleteProgress"}, {"from", me}, {"tkId", QString::number(id)}, {"rpId", rpId}}, out);
    return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
}

// Adds an entry to a task, as a new root or, with an upId, as a reply. The caller must be
// concerned with the task; a colleague who can merely see it is turned down. The fileObjects
// arrive ready-made from the 706 handler.
QJsonObject GatewayTasks::State::publishLocked(const GatewayRequest &r, const QJsonArray &fileObjects, Outbox &out)
{
    const QString me = r.value("mid");
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !tasks.contains(id))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    const QJsonObject task = tasks.value(id);
    if (!concerned(task).contains(me))
        return GatewayValues::failure(QStringLiteral("不是任务成员"));
    // While no mentions object is set, the content is taken as typed and nobody counts as
    // mentioned.
    const GatewayMentions::Resolved said = mentions ? mentions->resolve(r.value("content"))
                                                    : GatewayMentions::Resolved{r.value("content"), {}};
    const QString text = said.text;
    // An entry without text is still valid when it carries a file or an address.
    if (text.trimmed().isEmpty() && fileObjects.isEmpty() && r.value("addr").isEmpty())
        return GatewayValues::failure(QStringLiteral("内容不能为空"));
    const QString coId = GatewayValues::text(task.value("coId"));
    // This uses up an rpId, so a reply refused further down leaves a gap in the numbering.
    QJsonObject entry = newEntry(id, me, text, coId, taskNowMs());
    if (!said.mids.isEmpty())
        entry.insert("atmans", mentions->people(said, names));
    // The list is stored as JSON text and not as an array, the same form install gives seeded
    // entries.
    if (!fileObjects.isEmpty())
        entry.insert("files", QString::fromUtf8(QJsonDocument(fileObjects).toJson(QJsonDocument::Compact)));
    for (const char *key : {"addr", "adName", "prov", "city", "dist", "street", "stNum"}) {
        if (!r.value(key).isEmpty())
            entry.insert(key, r.value(key));
    }
    if (!r.value("pointx").isEmpty()) {
        entry.insert("px", r.value("pointx"));
        entry.insert("py", r.value("pointy"));
    }
    // The brackets create an empty list for a task without entries. The reference is used down to
    // the append, so nothing in between may add to or remove from progress.
    QList<QJsonObject> &entries = progress[id];
    const QString upId = r.value("upId");
    if (GatewayValues::idOf(upId)) {
        // The answered entry is a root or one of its replies.
        qsizetype root = -1;
        QString answeredAuthor;
        for (qsizetype i = 0; i < entries.size() && root < 0; ++i) {
            if (GatewayValues::idOf(GatewayValues::text(entries[i].value("rpId"))) == GatewayValues::idOf(upId)) {
                root = i;
                answeredAuthor = GatewayValues::text(entries[i].value("mid"));
            }
            // Once a match is found, root is set and the rest of this scan changes nothing, so
            // answeredAuthor stays with the first match.
            for (const QJsonValue &reply : entries[i].value("childReplys").toArray()) {
                if (root < 0
                    && GatewayValues::idOf(GatewayValues::text(reply.toObject().value("rpId"))) == GatewayValues::idOf(upId)) {
                    root = i;
                    answeredAuthor = GatewayValues::text(reply.toObject().value("mid"));
                }
            }
        }
        if (root < 0)
            return GatewayValues::failure(QStringLiteral("该进展不存在或已被删除"));
        // Threads stay one level deep: prId names the root and upId the entry really answered. If
        // root 10 has reply 11, an answer to 11 gets prId 10, upId 11 and the author of 11 as
        // up_mid, and is stored next to 11.
        entry.insert("prId", entries[root].value("rpId"));
        entry.insert("upId", QString::number(GatewayValues::idOf(upId)));
        entry.insert("up_mid", answeredAuthor);
        // Qt's JSON values are copies, so the extended array has to be put back into the root or
        // the reply would be lost.
        QJsonArray replies = entries[root].value("childReplys").toArray();
        replies.append(entry);
        entries[root].insert("childReplys", replies);
    } else {
        entry.insert("root", true);
        entries.append(entry);
    }
    const QString shown = text.isEmpty() ? QStringLiteral("[附件]") : text;
    const QJsonObject told = message(706, entry, QStringLiteral("%1：%2").arg(nameOf(me), shown), coId);
    // An empty last argument makes send address the people concerned with the task, except the
    // sender.
    send(out, task, me, told, {});
    // The people mentioned hear of it too, when they may see the task.
    const QStringList members = concerned(task);
    for (const QString &mid : said.mids) {
        // Members were already served by send and would get the message twice. A mentioned person
        // who can't see the task isn't told of it.
        if (mid != me && !members.contains(mid) && canSee(mid, task))
            out.append({mid, told});
    }
    return QJsonObject{{"ret", 0}, {"object", entry}};
}

// Builds the record of a file from its arguments alone and reads no shared state, so it can be
// called without the lock. It sets no tfId; callers that store the record in files add one.
QJsonObject GatewayTasks::State::fileFor(const QString &key, const QString &from, qint64 tkId, qint64 when, const QString &mime,
                                         qint64 bytes) const
{
    const QString name = key.section(QLatin1Char('/'), -1);
    // The type follows the first half of the mime name: image/png gives "1", audio/amr "2",
    // video/mp4 "3", and anything else, an empty mime included, "4".
    const QString type = mime.startsWith(QLatin1String("image/"))   ? QStringLiteral("1")
                         : mime.startsWith(QLatin1String("audio/")) ? QStringLiteral("2")
                         : mime.startsWith(QLatin1String("video/")) ? QStringLiteral("3")
                                                                    : QStringLiteral("4");
    // The key serves as both id and url. The size is text in units of 1024 bytes with two
    // decimals, so 1536 bytes become "1.50".
    return QJsonObject{{"id", key},     {"url", key},   {"name", name},
                       {"mime", mime},  {"type", type}, {"mid", from},
                       {"task_id", QString::number(tkId)},
                       {"cdate", QString::number(when)}, {"createDate", QString::number(when)},
                       {"fileSize", QString::number(double(bytes) / 1024.0, 'f', 2)}};
}

QJsonObject GatewayTasks::State::filesLocked(const GatewayRequest &r) const
{
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !tasks.contains(id) || !canSee(r.value("mid"), tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    return QJsonObject{{"ret", 0}, {"list", pageOf(files.value(id), r, "tfId")}};
}

// Adds uploaded files to a task. Being able to see the task is enough here, a wider circle than
// publishLocked accepts. The maps are filled by the 728 handler, and a key absent from mimes means
// that the gateway has no such file.
QJsonObject GatewayTasks::State::attachLocked(const GatewayRequest &r, const QHash<QString, QString> &mimes,
                                              const QHash<QString, qint64> &sizes, Outbox &out)
{
    const QString me = r.value("mid");
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !tasks.contains(id) || !canSee(me, tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    const QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (keys.isEmpty())
        return GatewayValues::failure(QStringLiteral("没有文件"));
    // The keys are checked in a loop of their own before anything is stored, so one unknown key
    // leaves the task without half of the files.
    for (const QString &key : keys) {
        if (!mimes.contains(key))
            return GatewayValues::failure(QStringLiteral("文件不存在"));
    }
    const qint64 now = taskNowMs();
    for (const QString &key : keys) {
        QJsonObject file = fileFor(key, me, id, now, mimes.value(key), sizes.value(key));
        // The tfId belongs to the attachment, not to the file: one key attached twice yields two
        // records that can be deleted one by one.
        file.insert("tfId", QString::number(nextTf++));
        files[id].append(file);
    }
    const QJsonObject task = tasks.value(id);
    send(out, task, me,
         message(705, task, QStringLiteral("%1上传了文件：%2").arg(nameOf(me), task.value("title").toString()),
                 GatewayValues::text(task.value("coId"))),
         {});
    return QJsonObject{{"ret", 0}};
}

// The request names no task, so the files of the existing tasks are searched for the tfId, which
// one counter hands out for the whole world. A tfId of 0 skips the loop and ends in the failure
// below. The deletion sends no message.
QJsonObject GatewayTasks::State::deleteFileLocked(const GatewayRequest &r)
{
    const QString me = r.value("mid");
    const qint64 tfId = GatewayValues::idOf(r.value("tfId"));
    for (auto it = files.begin(); tfId && it != files.end(); ++it) {
        if (!tasks.contains(it.key()))
            continue;
        for (qsizetype i = 0; i < it->size(); ++i) {
            if (GatewayValues::idOf(GatewayValues::text(it->at(i).value("tfId"))) != tfId)
                continue;
            const QJsonObject task = tasks.value(it.key());
            // Allowed are the member who added the file, the one in the task's prinId, and a role
            // of at least 2 in the company.
            if (GatewayValues::text(it->at(i).value("mid")) != me && GatewayValues::text(task.value("prinId")) != me
                && roleOf(me, GatewayValues::text(task.value("coId"))) < 2)
                return GatewayValues::failure(QStringLiteral("没有权限删除该文件"));
            // Removing shifts the later indexes, so the search has to stop here.
            it->removeAt(i);
            return QJsonObject{{"ret", 0}};
        }
    }
    return GatewayValues::failure(QStringLiteral("文件不存在或已被删除"));
}

// Differs from concerned in leaving out the creator, unless the creator is also in prinId or
// tMans. The prinId comes first in the list.
QStringList GatewayTasks::State::membersOf(const QJsonObject &task) const
{
    QStringList out{GatewayValues::text(task.value("prinId"))};
    out += GatewayValues::members(task.value("tMans"));
    out.removeAll(QString());
    out.removeDuplicates();
    return out;
}

QJsonObject GatewayTasks::State::membersLocked(const GatewayRequest &r) const
{
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !tasks.contains(id) || !canSee(r.value("mid"), tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    const QJsonObject task = tasks.value(id);
    QJsonArray list;
    for (const QString &mid : membersOf(task))
        list.append(QJsonObject{{"mid", mid}, {"mName", nameOf(mid)}, {"coId", task.value("coId")}});
    return QJsonObject{{"ret", 0}, {"list", list}};
}

// Writes the ids and the names together and in the same order, so that the two comma lists keep
// matching position by position. It changes the task passed in; storing it is up to the caller.
void GatewayTasks::State::setParticipants(QJsonObject &task, const QStringList &participants) const
{
    QStringList names;
    for (const QString &mid : participants)
        names.append(nameOf(mid));
    task.insert("tMans", participants.join(QLatin1Char(',')));
    task.insert("tManNames", names.join(QLatin1Char(',')));
}

// Handles three codes on a copy of the task: 725 adds participants, 726 removes them and 727
// replaces the prinId. The caller must be the creator, the current prinId or have a role of at
// least 3, one step more than deleting entries or files asks for.
QJsonObject GatewayTasks::State::membersChangeLocked(const GatewayRequest &r, int code, Outbox &out)
{
    const QString me = r.value("mid");
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !tasks.contains(id))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    QJsonObject task = tasks.value(id);
    const QString coId = GatewayValues::text(task.value("coId"));
    if (GatewayValues::text(task.value("cId")) != me && GatewayValues::text(task.value("prinId")) != me
        && roleOf(me, coId) < 3)
        return GatewayValues::failure(QStringLiteral("没有权限修改任务成员"));
    const QStringList people = GatewayValues::members(code == 727 ? r.value("prin") : r.value("tmans"));
    if (people.isEmpty() || (code == 727 && people.size() != 1))
        return GatewayValues::failure(QStringLiteral("请选择成员"));
    // Code 726 skips the company test, so someone who is no longer in the company can still be
    // removed. The loop ends before anything changes, so one refusal rejects the whole request.
    for (const QString &mid : people) {
        if (code != 726 && !inCompany(mid, coId))
            return GatewayValues::failure(QStringLiteral("%1不是该企业的成员").arg(nameOf(mid)));
    }
    QStringList participants = GatewayValues::members(task.value("tMans"));
    QString text;
    if (code == 727) {
        task.insert("prinId", people.first());
        task.insert("prinName", nameOf(people.first()));
        text = QStringLiteral("%1把任务交给了%2：%3").arg(nameOf(me), nameOf(people.first()), task.value("title").toString());
    } else if (code == 725) {
        // People already listed aren't added again: "5,7" with "7,9" added becomes "5,7,9".
        for (const QString &mid : people) {
            if (!participants.contains(mid))
                participants.append(mid);
        }
        text = QStringLiteral("%1添加了任务成员：%2").arg(nameOf(me), task.value("title").toString());
    } else {
        for (const QString &mid : people)
            participants.removeAll(mid);
        text = QStringLiteral("%1移除了任务成员：%2").arg(nameOf(me), task.value("title").toString());
    }
    setParticipants(task, participants);
    task.insert("mdId", me);
    task.insert("mdDate", QString::number(taskNowMs()));
    // This reads the stored task and so must come before the insert, which overwrites the old
    // members.
    const QStringList before = concerned(tasks.value(id));
    tasks.insert(id, task);
    // Those removed hear of it too.
    QStringList to = concerned(task);
    // Say creator 1 hands a task from 2 to 4 while 3 takes part: before is 1, 2, 3 and the new
    // circle 1, 4, 3. Adding 2 and dropping the caller leaves 4, 3 and 2 to be told.
    for (const QString &mid : before) {
        if (!to.contains(mid))
            to.append(mid);
    }
    // When send is given a list it doesn't leave out the sender, so the caller is taken out here.
    to.removeAll(me);
    if (!to.isEmpty())
        send(out, task, me, message(code, task, text, coId), to);
    return QJsonObject{{"ret", 0}};
}

void GatewayTasks::installTabs()
{
    const auto state = m_state;
    // Runs a change under the lock and queues its messages after.
    const auto changing = [this](std::function<QJsonObject(State::Outbox &)> change) {
        return m_messages.changeAndQueue(m_state->mutex, change);
    };
    m_gateway.on(708, [state, changing](const GatewayRequest &r) {
        return changing([&](State::Outbox &out) { return state->deleteEntryLocked(r, out); });
    });
    m_gateway.on(720, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->filesLocked(r);
    });
    m_gateway.on(721, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->deleteFileLocked(r);
    });
    FakeGateway &gateway = m_gateway;
    m_gateway.on(728, [state, changing, &gateway](const GatewayRequest &r) {
        // Uploaded files are served under their keys; the world's carry a
        // known type, the others one from their name.
        QHash<QString, QString> mimes;
        QHash<QString, qint64> sizes;
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // A missing file is just left out of the maps; attachLocked then finds its key without
            // a mime and refuses the request.
            if (!gateway.hasFile(key))
                continue;
            sizes.insert(key, gateway.file(key).size());
            QString mime;
            {
                // The lock covers this one lookup and is released at the brace, because changing
                // needs the same mutex later.
                std::lock_guard lock(state->mutex);
                mime = state->mimes.value(key);
            }
            // The extension alone decides, as in "a/photo.jpg" giving image/jpeg; the content
            // isn't looked at.
            if (mime.isEmpty())
                mime = QMimeDatabase().mimeTypeForFile(key.section(QLatin1Char('/'), -1), QMimeDatabase::MatchExtension).name();
            mimes.insert(key, mime);
        }
        return changing([&](State::Outbox &out) { return state->attachLocked(r, mimes, sizes, out); });
    });
    m_gateway.on(706, [state, changing, &gateway](const GatewayRequest &r) {
        QJsonArray fileObjects;
        const qint64 now = taskNowMs();
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Here a missing file ends the request at once, before an entry is made.
            if (!gateway.hasFile(key))
                return GatewayValues::failure(QStringLiteral("文件不存在"));
            const QString mime =
                QMimeDatabase().mimeTypeForFile(key.section(QLatin1Char('/'), -1), QMimeDatabase::MatchExtension).name();
            QJsonObject file = state->fileFor(key, r.value("mid"), GatewayValues::idOf(r.value("tkId")), now, mime,
                                              gateway.file(key).size());
            // Held until the end of this pass of the loop, so the mutex is free again when
            // changing needs it.
            std::lock_guard lock(state->mutex);
            // A key that came up as a voice note is marked as audio whatever its extension
            // suggests, and gets the length noted at upload.
            if (state->voiceLengths.contains(key)) {
                file.insert("type", "2");
                file.insert("playTime", state->voiceLengths.value(key));
            }
            fileObjects.append(file);
        }
        return changing([&](State::Outbox &out) { return state->publishLocked(r, fileObjects, out); });
    });
    // Voice notes come up with 605 and their length.
    const FakeGateway::RawHandler upload = m_gateway.uploadHandler();
    // Wraps the upload handler that was fetched above, before this one took its place. The wrapped
    // handler runs first and without the lock; its response is returned unchanged and read just
    // for the key.
    m_gateway.onUploadRaw([state, upload](const GatewayRequest &r) {
        const GatewayResponse response = upload(r);
        if (r.itype == 605) {
            // A response without object.id yields an empty key, and then no length is noted.
            const QString key = GatewayValues::text(QJsonDocument::fromJson(response.body).object().value("object").toObject().value("id"));
            std::lock_guard lock(state->mutex);
            if (!key.isEmpty())
                state->voiceLengths.insert(key, r.value("playTime").toInt());
        }
        return response;
    });
    m_gateway.on(724, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->membersLocked(r);
    });
    for (const int code : {725, 726, 727}) {
        // The code is captured by value, since one method serves the three codes and needs to know
        // which was called.
        m_gateway.on(code, [state, changing, code](const GatewayRequest &r) {
            return changing([&](State::Outbox &out) { return state->membersChangeLocked(r, code, out); });
        });
    }
}
