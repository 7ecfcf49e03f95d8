/*
 * Serves the task form: 704 creates a task and 705 edits one. Both handlers look up the named
 * files first, then work inside `changing`, where `fill` checks and copies the fields, `attach`
 * adds the files, the task is stored and the notice goes to the outbox. The file lookup has to
 * stay outside `changing`, because it locks the state's mutex itself and `changing` hands that
 * same mutex to changeAndQueue().
 */
#include "GatewayTasks.h"
#include "GatewayTasksState.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"

#include <QMimeDatabase>

#include <algorithm>
#include <functional>

void GatewayTasks::installForm()
{
    const auto state = m_state;
    FakeGateway &gateway = m_gateway;
    // The uploaded files a request names, with their types; false when one
    // is unknown.
    const auto uploaded = [state, &gateway](const GatewayRequest &r, QHash<QString, QString> &mimes,
                                            QHash<QString, qint64> &sizes) {
        // Empty parts are skipped: "a,,b" names a and b, and an empty fiIds passes with no files
        // at all.
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!gateway.hasFile(key))
                return false;
            sizes.insert(key, gateway.file(key).size());
            QString mime;
            {
                // Held just for this read and released before the gateway is asked about the next
                // file.
                std::lock_guard lock(state->mutex);
                mime = state->mimes.value(key);
            }
            // With no type recorded, the name's extension decides: "x/y/photo.png" is cut to
            // "photo.png" and gives image/png. The contents are not looked at.
            if (mime.isEmpty())
                mime = QMimeDatabase().mimeTypeForFile(key.section(QLatin1Char('/'), -1), QMimeDatabase::MatchExtension).name();
            mimes.insert(key, mime);
        }
        return true;
    };
    // Captures `this`, and both handlers keep a copy of it, so the GatewayTasks object must
    // outlive them.
    const auto changing = [this](std::function<QJsonObject(State::Outbox &)> change) {
        return m_messages.changeAndQueue(m_state->mutex, change);
    };
    // The fields both requests carry; false with `error` set when refused.
    const auto fill = [state](QJsonObject &task, const GatewayRequest &r, const QString &coId, QString *error) {
        // All checks come before the first insert, so a refusal leaves `task` untouched. `error`
        // is written without a null check and must point to a string.
        const QString prin = r.value("prin");
        if (prin.isEmpty() || !state->inCompany(prin, coId)) {
            *error = QStringLiteral("负责人不在该企业");
            return false;
        }
        const QStringList participants = GatewayValues::members(QJsonValue(r.value("tmans")));
        for (const QString &mid : participants) {
            if (!state->inCompany(mid, coId)) {
                *error = QStringLiteral("参与人不在该企业");
                return false;
            }
        }
        if (r.value("title").isEmpty()) {
            *error = QStringLiteral("任务描述不能为空");
            return false;
        }
        task.insert("title", r.value("title"));
        task.insert("prinId", prin);
        task.insert("prinName", state->nameOf(prin));
        state->setParticipants(task, participants);
        task.insert("tType", r.value("tType") == QLatin1String("2") ? 2 : 1);
        task.insert("isSms", r.value("isSms").toInt());
        // Only 1 to 3 are kept. A missing value, "0" or "7" becomes 2.
        const int vb = r.value("vb").toInt();
        task.insert("vb", vb >= 1 && vb <= 3 ? vb : 2);
        task.insert("content", r.value("content"));
        // A date is written only when the request has a usable one. An edit without it therefore
        // keeps the old date, while for a new task the absent key tells the 704 handler to drop
        // the date.
        for (const char *key : {"bDate", "eDate"}) {
            if (GatewayValues::idOf(r.value(QLatin1String(key))))
                task.insert(QLatin1String(key), r.value(QLatin1String(key)));
        }
        return true;
    };
    // Files named by the request go to the task; an audio one is its voice.
    const auto attach = [state](QJsonObject &task, qint64 id, const GatewayRequest &r, const QHash<QString, QString> &mimes,
                                const QHash<QString, qint64> &sizes) {
        const QString me = r.value("mid");
        // Starts from the files the task already shows, so an edit adds to them and does not
        // replace them.
        QJsonArray shown = task.value("files").toArray();
        const qint64 now = taskNowMs();
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QJsonObject file = state->fileFor(key, me, id, now, mimes.value(key), sizes.value(key));
            // A voice file gets its playing time and is shown on the task, but it takes no tfId
            // and stays out of state->files. Other files go to both places under a new tfId.
            if (file.value("type").toString() == QLatin1String("2")) {
                file.insert("playTime", r.value("playTime").toInt());
                shown.append(file);
                continue;
            }
            file.insert("tfId", QString::number(state->nextTf++));
            state->files[id].append(file);
            shown.append(file);
        }
        if (!shown.isEmpty())
            task.insert("files", shown);
    };
    m_gateway.on(704, [state, uploaded, changing, fill, attach](const GatewayRequest &r) {
        QHash<QString, QString> mimes;
        QHash<QString, qint64> sizes;
        if (!uploaded(r, mimes, sizes))
            return GatewayValues::failure(QStringLiteral("文件不存在"));
        return changing([&](State::Outbox &out) {
            const QString me = r.value("mid");
            const QString coId = r.value("mCoId");
            if (coId.isEmpty() || !state->inCompany(me, coId))
                return GatewayValues::failure(QStringLiteral("你不在该企业"));
            // A draft with the company only. `fill` works on it before newTask() is called, so a
            // refused form creates nothing.
            QJsonObject task{{"coId", coId}};
            QString error;
            if (!fill(task, r, coId, &error))
                return GatewayValues::failure(error);
            // 0 means no parent. Any other id must belong to a live task.
            const qint64 prId = GatewayValues::idOf(r.value("prId"));
            if (prId && !state->tasks.contains(prId))
                return GatewayValues::failure(QStringLiteral("父任务不存在"));
            QJsonObject event{{"title", task.value("title")}, {"coId", coId}, {"prinId", task.value("prinId")},
                              {"tType", task.value("tType")}, {"vb", task.value("vb")}, {"content", task.value("content")}};
            if (prId)
                event.insert("prId", QString::number(prId));
            if (GatewayValues::idOf(r.value("pjId")))
                event.insert("pjId", r.value("pjId"));
            QJsonObject created = state->newTask(event, me, taskNowMs());
            const qint64 id = GatewayValues::idOf(GatewayValues::text(created.value("tkId")));
            // Lays the checked form over what newTask() made, which also brings in fields the
            // event did not carry, such as prinName and isSms.
            for (auto it = task.constBegin(); it != task.constEnd(); ++it)
                created.insert(it.key(), it.value());
            // The form's times, or none.
            for (const char *key : {"bDate", "eDate"}) {
                if (!task.contains(QLatin1String(key)))
                    created.remove(QLatin1String(key));
            }
            created.insert("originType", r.value("originType").toInt());
            if (!r.value("originObject").isEmpty())
                created.insert("originObject", r.value("originObject"));
            // Needs the id from newTask(), and has to precede the insert and the notice so that
            // both contain the files.
            attach(created, id, r, mimes, sizes);
            state->tasks.insert(id, created);
            state->send(out, created, me,
                        state->message(704, created,
                                       QStringLiteral("%1给你分配了任务：%2").arg(state->nameOf(me), created.value("title").toString()),
                                       coId),
                        {});
            // The parent's members see its sub-tasks change.
            if (prId) {
                const QJsonObject parent = state->tasks.value(prId);
                QStringList others;
                // Leaves out those the new task already concerns, since its 704 is meant for them.
                // If the parent concerns 1, 2 and 3, the sub-task 1 and 2, and 1 creates it, only
                // 3 is listed.
                for (const QString &mid : state->concerned(parent))
                    if (mid != me && !state->concerned(created).contains(mid))
                        others.append(mid);
                // An empty list is what the unrestricted calls pass, so sending with one here
                // would not mean "nobody".
                if (!others.isEmpty())
                    state->send(out, parent, me,
                                state->message(705, parent,
                                               QStringLiteral("%1添加了子任务：%2").arg(state->nameOf(me), created.value("title").toString()),
                                               coId),
                                others);
            }
            return QJsonObject{{"ret", 0}, {"object", created}};
        });
    });
    m_gateway.on(705, [state, uploaded, changing, fill, attach](const GatewayRequest &r) {
        QHash<QString, QString> mimes;
        QHash<QString, qint64> sizes;
        if (!uploaded(r, mimes, sizes))
            return GatewayValues::failure(QStringLiteral("文件不存在"));
        return changing([&](State::Outbox &out) {
            const QString me = r.value("mid");
            const qint64 id = GatewayValues::idOf(r.value("tkId"));
            // A missing task answers with its own code, -552, unlike the other refusals here,
            // which use failure().
            if (!id || !state->tasks.contains(id))
                return QJsonObject{{"ret", -552}, {"msg", QStringLiteral("任务不存在或已被删除")}};
            // Edited as a copy, so a refusal by `fill` leaves the stored task unchanged.
            QJsonObject task = state->tasks.value(id);
            const QString coId = GatewayValues::text(task.value("coId"));
            // The same rule as mayEdit(): the creator, the principal or a role above 2.
            if (GatewayValues::text(task.value("cId")) != me && GatewayValues::text(task.value("prinId")) != me
                && state->roleOf(me, coId) <= 2)
                return GatewayValues::failure(QStringLiteral("没有权限修改该任务"));
            QString error;
            if (!fill(task, r, coId, &error))
                return GatewayValues::failure(error);
            attach(task, id, r, mimes, sizes);
            state->tasks.insert(id, task);
            state->send(out, task, me,
                        state->message(705, task,
                                       QStringLiteral("%1编辑了任务：%2").arg(state->nameOf(me), task.value("title").toString()),
                                       coId),
                        {});
            return QJsonObject{{"ret", 0}};
        });
    });
}
