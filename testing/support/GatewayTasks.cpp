#include "GatewayTasks.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayMentions.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>
#include <functional>
#include <mutex>

namespace {

qint64 taskNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

int taskCategoryOf(int btype)
{
    switch (btype) {
    case 706:
    case 709:
    case 734: return 4;
    case 708: return 30;
    default: return 3;
    }
}

bool isTaskChangeType(int btype)
{
    static const QSet<int> types{705, 707, 710, 714, 716, 725, 726, 727};
    return types.contains(btype);
}

}  // namespace

struct GatewayTasks::State {
    std::mutex mutex;
    QString worldCoId;
    GatewayNames names;
    QHash<QString, int> roles;  // in the world's company
    QSet<QString> seeded;       // members of every company
    QSet<QString> colleagues;   // of the world's company
    QMap<qint64, QJsonObject> tasks;
    QMap<qint64, QJsonObject> deleted;  // with "delete_time", restorable by 737
    QHash<qint64, QList<QJsonObject>> progress;  // root entries, replies in "childReplys"
    QHash<qint64, QList<QJsonObject>> files;     // attached files, oldest first
    qint64 nextTk = kFirstTkId;
    qint64 nextRp = kFirstRpId;
    qint64 nextTf = kFirstTfId;
    QHash<QString, QString> mimes;  // of the files the world serves, by key
    // Reminders by member and task: {"rmDate", "rmType"}, or a seeded
    // {"afterLoginSeconds", "rmType"} counted from each 712 until 715 sets one.
    QHash<QString, QMap<qint64, QJsonObject>> reminders;
    // Each member's message switch of a task ("tmRemind"), by "mid+tkId".
    QHash<QString, QString> mutes;
    QHash<QString, int> voiceLengths;  // seconds of the voice notes uploaded with 605, by key
    std::unique_ptr<GatewayMentions> mentions;  // tokens of texts read as "@name"

    using Outbox = QList<QPair<QString, QJsonObject>>;

    QString nameOf(const QString &mid) const { return names.value(mid, mid); }

    QStringList concerned(const QJsonObject &task) const
    {
        QStringList out{GatewayValues::text(task.value("cId")), GatewayValues::text(task.value("prinId"))};
        out += GatewayValues::members(task.value("tMans"));
        out.removeAll(QString());
        out.removeDuplicates();
        return out;
    }

    bool inCompany(const QString &mid, const QString &coId) const
    {
        return seeded.contains(mid) || (coId == worldCoId && colleagues.contains(mid));
    }

    bool canSee(const QString &mid, const QJsonObject &task) const
    {
        if (concerned(task).contains(mid))
            return true;
        return task.value("vb").toInt(1) == 1 && inCompany(mid, GatewayValues::text(task.value("coId")));
    }

    int roleOf(const QString &mid, const QString &coId) const
    {
        return coId == worldCoId ? roles.value(mid, 1) : 1;
    }

    QJsonObject taskWithChildren(qint64 id) const
    {
        QJsonObject task = tasks.value(id);
        QJsonArray children;
        for (auto it = tasks.cbegin(); it != tasks.cend() && children.size() < kEmbeddedChildren; ++it) {
            if (GatewayValues::idOf(GatewayValues::text(it->value("prId"))) == id)
                children.append(*it);
        }
        if (!children.isEmpty())
            task.insert("childTasks", children);
        return task;
    }

    QJsonObject message(int btype, const QJsonObject &content, const QString &warn, const QString &coId) const
    {
        return QJsonObject{{"btype", btype},       {"content", content},         {"warn_type", 1},
                           {"voiceType", 1},       {"warn_content", warn},       {"msgType", taskCategoryOf(btype)},
                           {"coId", coId}};
    }

    // Queues `msg` to the members concerned with the task but the actor, or
    // to the given recipients only.
    void send(Outbox &out, const QJsonObject &task, const QString &from, const QJsonObject &msg,
              const QStringList &only) const
    {
        const QStringList to = only.isEmpty() ? concerned(task) : only;
        for (const QString &mid : to) {
            if (only.isEmpty() && mid == from)
                continue;
            out.append({mid, msg});
        }
    }

    QJsonObject newTask(const QJsonObject &event, const QString &from, qint64 created)
    {
        const qint64 id = nextTk++;
        QJsonObject task{{"tkId", QString::number(id)},
                         {"coId", event.contains("coId") ? GatewayValues::text(event.value("coId")) : worldCoId},
                         {"title", event.value("title").toString()},
                         {"content", event.value("content").toString()},
                         {"cId", from},
                         {"mdId", from},
                         {"prinId", event.contains("prinId") ? GatewayValues::text(event.value("prinId")) : from},
                         {"status", event.value("status").toInt(1)},
                         {"tType", event.value("tType").toInt(1)},
                         {"vb", event.value("vb").toInt(1)},
                         {"cDate", QString::number(created)},
                         {"bDate", QString::number(created)},
                         {"eDate", QString::number(created + 7 * 24 * 3600 * 1000LL)},
                         {"isTop", 2}};
        const QStringList participants = GatewayValues::members(event.value("tMans"));
        task.insert("tMans", participants.join(QLatin1Char(',')));
        QStringList names;
        for (const QString &mid : participants)
            names.append(nameOf(mid));
        task.insert("tManNames", names.join(QLatin1Char(',')));
        task.insert("prinName", nameOf(GatewayValues::text(task.value("prinId"))));
        if (event.contains("prId"))
            task.insert("prId", GatewayValues::text(event.value("prId")));
        if (GatewayValues::idOf(GatewayValues::text(event.value("pjId")))) {
            task.insert("pjId", GatewayValues::text(event.value("pjId")));
            task.insert("pjTitle", event.value("pjTitle").toString());
        }
        tasks.insert(id, task);
        return task;
    }

    QJsonObject newEntry(qint64 tkId, const QString &from, const QString &text, const QString &coId, qint64 when)
    {
        return QJsonObject{{"rpId", QString::number(nextRp++)}, {"tkId", QString::number(tkId)}, {"mid", from},
                           {"content", text}, {"cDate", QString::number(when)}, {"coId", coId}};
    }

    // Applies an event; the messages it sends go to `out`.
    QJsonObject applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {})
    {
        const QString action = event.value("action").toString();
        const QString from = GatewayValues::text(event.value("from"));
        if (from.isEmpty())
            return GatewayValues::failure(QStringLiteral("from is missing"));
        if (action == QLatin1String("restore")) {
            // As 737 from the member, with his rights.
            GatewayRequest asked;
            asked.pairs = {{"mid", from}, {"tkId", GatewayValues::text(event.value("tkId"))}};
            return restoreLocked(asked, out);
        }
        if (action == QLatin1String("create")) {
            if (event.value("title").toString().isEmpty())
                return GatewayValues::failure(QStringLiteral("title is missing"));
            const QJsonObject task = newTask(event, from, taskNowMs());
            send(out, task, from,
                 message(704, task, QStringLiteral("%1给你分配了任务：%2").arg(nameOf(from), task.value("title").toString()),
                         GatewayValues::text(task.value("coId"))),
                 only);
            return QJsonObject{{"ret", 0}, {"tkId", task.value("tkId")}};
        }
        const qint64 id = GatewayValues::idOf(GatewayValues::text(event.value("tkId")));
        if (action == QLatin1String("deleteProgress")) {
            const QString rpId = GatewayValues::text(event.value("rpId"));
            if (!id || !tasks.contains(id) || !GatewayValues::idOf(rpId))
                return GatewayValues::failure(QStringLiteral("no such task or entry"));
            QList<QJsonObject> &entries = progress[id];
            bool found = false;
            for (qsizetype i = 0; i < entries.size() && !found; ++i) {
                if (GatewayValues::text(entries[i].value("rpId")) == rpId) {
                    entries.removeAt(i);
                    found = true;
                    break;
                }
                QJsonArray replies = entries[i].value("childReplys").toArray();
                for (qsizetype j = 0; j < replies.size(); ++j) {
                    if (GatewayValues::text(replies[j].toObject().value("rpId")) == rpId) {
                        replies.removeAt(j);
                        entries[i].insert("childReplys", replies);
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                return GatewayValues::failure(QStringLiteral("no such entry"));
            const QJsonObject task = tasks.value(id);
            send(out, task, from,
                 message(709, QJsonObject{{"rpId", rpId}, {"tkId", QString::number(id)}},
                         QStringLiteral("%1删除了一条任务动态").arg(nameOf(from)), GatewayValues::text(task.value("coId"))),
                 only);
            return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}, {"rpId", rpId}};
        }
        if (!id || !tasks.contains(id))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        QJsonObject task = tasks.value(id);
        const QString coId = GatewayValues::text(task.value("coId"));
        const QString title = task.value("title").toString();
        if (action == QLatin1String("notify")) {
            const int btype = event.value("btype").toInt(704);
            send(out, task, from,
                 message(btype, taskWithChildren(id),
                         event.value("text").toString().isEmpty()
                             ? QStringLiteral("%1给你分配了任务：%2").arg(nameOf(from), title)
                             : event.value("text").toString(),
                         coId),
                 only);
            return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
        }
        if (action == QLatin1String("change")) {
            const int btype = event.value("btype").toInt(705);
            if (!isTaskChangeType(btype))
                return GatewayValues::failure(QStringLiteral("not a change type"));
            if (event.contains("status"))
                task.insert("status", event.value("status").toInt());
            if (!event.value("title").toString().isEmpty())
                task.insert("title", event.value("title").toString());
            task.insert("mdId", from);
            task.insert("mdDate", QString::number(taskNowMs()));
            tasks.insert(id, task);
            const QString text = event.value("text").toString();
            send(out, task, from,
                 message(btype, task, text.isEmpty() ? QStringLiteral("%1更新了任务：%2").arg(nameOf(from), title) : text,
                         coId),
                 only);
            return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
        }
        if (action == QLatin1String("progress")) {
            const QString text = event.value("text").toString();
            if (text.isEmpty())
                return GatewayValues::failure(QStringLiteral("text is missing"));
            QJsonObject entry = newEntry(id, from, text, coId, taskNowMs());
            const QString replyTo = GatewayValues::text(event.value("rpId"));
            QList<QJsonObject> &entries = progress[id];
            if (GatewayValues::idOf(replyTo)) {
                qsizetype root = -1;
                for (qsizetype i = 0; i < entries.size(); ++i) {
                    if (GatewayValues::text(entries[i].value("rpId")) == replyTo)
                        root = i;
                }
                if (root < 0)
                    return GatewayValues::failure(QStringLiteral("no such entry"));
                entry.insert("prId", replyTo);
                entry.insert("upId", replyTo);
                entry.insert("up_mid", GatewayValues::text(entries[root].value("mid")));
                QJsonArray replies = entries[root].value("childReplys").toArray();
                replies.append(entry);
                entries[root].insert("childReplys", replies);
            } else {
                entry.insert("root", true);
                entries.append(entry);
            }
            send(out, task, from, message(706, entry, QStringLiteral("%1：%2").arg(nameOf(from), text), coId), only);
            return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}, {"rpId", entry.value("rpId")}};
        }
        if (action == QLatin1String("urge")) {
            const QJsonObject content{{"bt", "25"},  {"bId", QString::number(id)}, {"title", title},
                                      {"mid", from}, {"coId", coId},               {"rpId", QString::number(nextRp++)}};
            const QString principal = GatewayValues::text(task.value("prinId"));
            const QStringList to = only.isEmpty() ? QStringList{principal} : only;
            if (only.isEmpty() && principal == from)
                return GatewayValues::failure(QStringLiteral("the principal urges nobody"));
            for (const QString &mid : to)
                out.append({mid, message(734, content, QStringLiteral("%1催办了任务：%2").arg(nameOf(from), title), coId)});
            return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
        }
        if (action == QLatin1String("delete")) {
            if (GatewayValues::text(task.value("cId")) != from && roleOf(from, coId) < 2)
                return GatewayValues::failure(QStringLiteral("没有权限删除该任务"));
            // Its entries and files wait with it: a restore brings them back.
            keepDeleted(task, from);
            tasks.remove(id);
            send(out, task, from, message(708, task, QStringLiteral("%1删除了任务：%2").arg(nameOf(from), title), coId),
                 only);
            return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
        }
        return GatewayValues::failure(QStringLiteral("unknown action"));
    }

    // ---- reminders (712, 715) ----

    QJsonObject remindersLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10000, 1, 10000);
        const qint64 now = taskNowMs();
        QJsonArray list;
        const QMap<qint64, QJsonObject> mine = reminders.value(asker);
        for (auto it = mine.cbegin(); it != mine.cend() && list.size() < size; ++it) {
            if (!tasks.contains(it.key()) || !canSee(asker, tasks.value(it.key())))
                continue;
            QJsonObject remind{{"rmType", it->value("rmType").toInt()}, {"mid", asker}};
            remind.insert("rmDate", it->contains("afterLoginSeconds")
                                        ? QString::number(now + qint64(it->value("afterLoginSeconds").toDouble()) * 1000)
                                        : GatewayValues::text(it->value("rmDate")));
            QJsonObject task = tasks.value(it.key());
            task.insert("remind", remind);
            list.append(task);
        }
        return QJsonObject{{"ret", 0}, {"list", list}, {"total", list.size()}};
    }

    QJsonObject setReminderLocked(const GatewayRequest &r)
    {
        const QString asker = r.value("mid");
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !tasks.contains(id) || !canSee(asker, tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        bool typeOk = false;
        const int type = r.value("remindType").trimmed().toInt(&typeOk);
        if (!typeOk || type < 1 || type > 7)
            return GatewayValues::failure(QStringLiteral("提醒类型不正确"));
        bool dateOk = false;
        const QString date = r.value("remindDate").trimmed();
        const qint64 ms = date.toLongLong(&dateOk);
        // Milliseconds between 1970 and the year 10000.
        if (!dateOk || ms <= 0 || ms > 253402300799999LL)
            return GatewayValues::failure(QStringLiteral("提醒时间不正确"));
        reminders[asker].insert(id, QJsonObject{{"rmDate", QString::number(ms)}, {"rmType", type}});
        return QJsonObject{{"ret", 0}};
    }

    void seedReminders(const QJsonArray &seeds)
    {
        for (const QJsonValue &v : seeds) {
            const QJsonObject o = v.toObject();
            const QString mid = GatewayValues::text(o.value("mid"));
            const qint64 id = GatewayValues::idOf(GatewayValues::text(o.value("tkId")));
            if (mid.isEmpty() || !id)
                continue;
            QJsonObject remind{{"rmType", o.value("rmType").toInt(1)}};
            if (o.contains("rmDate"))
                remind.insert("rmDate", GatewayValues::text(o.value("rmDate")));
            else
                remind.insert("afterLoginSeconds", o.value("afterLoginSeconds").toDouble());
            reminders[mid].insert(id, remind);
        }
    }

    QJsonArray savedReminders() const
    {
        QJsonArray out;
        for (auto m = reminders.cbegin(); m != reminders.cend(); ++m) {
            for (auto it = m->cbegin(); it != m->cend(); ++it) {
                QJsonObject o = *it;
                o.insert("mid", m.key());
                o.insert("tkId", QString::number(it.key()));
                out.append(o);
            }
        }
        return out;
    }

    // ---- requests ----

    QJsonObject listLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const int page = qMax(1, r.value("page").toInt());
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QList<QJsonObject> found;
        const QString parent = r.value("prId");
        if (parent.isEmpty() && r.value("taskClass") == QLatin1String("2") && r.value("btype") == QLatin1String("4"))
            return searchLocked(r);
        if (parent.isEmpty() && r.value("taskClass") == QLatin1String("2") && r.value("pj") == QLatin1String("1"))
            return projectTasksLocked(r);
        if (!parent.isEmpty() || r.value("taskClass") == QLatin1String("2")) {
            const qint64 root = GatewayValues::idOf(parent);
            if (!root || !tasks.contains(root))
                return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
            if (!canSee(asker, tasks.value(root)))
                return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
            for (auto it = tasks.cbegin(); it != tasks.cend(); ++it) {
                if (GatewayValues::idOf(GatewayValues::text(it->value("prId"))) == root)
                    found.append(*it);
            }
        } else {
            const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
            const int kind = r.value("btype").toInt();
            const int status = r.value("tstatus").toInt();
            const QString prin = r.value("prin");
            const QString project = r.value("pjId");
            const bool collaborating = kind == 4 && r.value("st") == QLatin1String("2");
            // "2": the member hides the tasks that sit in projects.
            const bool outsideProjects = project.isEmpty() && r.value("showTaskInProject") == QLatin1String("2");
            for (auto it = tasks.cbegin(); it != tasks.cend(); ++it) {
                const QJsonObject &t = *it;
                if (!GatewayValues::text(t.value("prId")).isEmpty() || GatewayValues::text(t.value("coId")) != company || !canSee(asker, t))
                    continue;
                const bool mine = concerned(t).contains(asker);
                const int tStatus = t.value("status").toInt();
                if ((kind == 1 && !mine) || (kind == 2 && GatewayValues::text(t.value("cId")) != asker)
                    || (kind == 3 && GatewayValues::text(t.value("prinId")) != asker) || (kind == 5 && (!mine || tStatus != 7)))
                    continue;
                // "st" 2: the tasks the caller takes part in.
                if (collaborating && !GatewayValues::members(t.value("tMans")).contains(asker))
                    continue;
                if ((status && tStatus != status) || (!prin.isEmpty() && GatewayValues::text(t.value("prinId")) != prin)
                    || (!project.isEmpty() && GatewayValues::text(t.value("pjId")) != project))
                    continue;
                if (outsideProjects && GatewayValues::idOf(GatewayValues::text(t.value("pjId"))))
                    continue;
                found.append(taskWithChildren(it.key()));
            }
            std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
                return GatewayValues::text(a.value("cDate")).toLongLong() > GatewayValues::text(b.value("cDate")).toLongLong();
            });
        }
        QJsonArray list;
        for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
            list.append(found.at(i));
        return QJsonObject{{"ret", 0}, {"list", list}, {"total", found.size()}};
    }

    // ---- list operations: complete, restart, pin, waiting count ----

    bool mayEdit(const QString &mid, const QJsonObject &task) const
    {
        return GatewayValues::text(task.value("cId")) == mid || GatewayValues::text(task.value("prinId")) == mid
               || roleOf(mid, GatewayValues::text(task.value("coId"))) > 2;
    }

    // 709 (to awaiting acceptance) and 710 (back to be completed).
    QJsonObject statusLocked(const GatewayRequest &r, bool restart, Outbox &out)
    {
        const QString from = r.value("mid");
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !tasks.contains(id) || !canSee(from, tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        QJsonObject &task = tasks[id];
        if (!mayEdit(from, task))
            return GatewayValues::failure(QStringLiteral("没有权限操作此任务"));
        const int status = task.value("status").toInt();
        if (restart ? (status != 3 && status != 7) : (status != 1 && status != 2))
            return GatewayValues::failure(restart ? QStringLiteral("任务未完成，无需重启") : QStringLiteral("任务已完成"));
        task.insert("status", restart ? 2 : 3);
        task.insert("mdDate", QString::number(taskNowMs()));
        const QString title = task.value("title").toString();
        const QString warn = restart ? QStringLiteral("%1重启了任务：%2").arg(nameOf(from), title)
                                     : QStringLiteral("%1完成了任务：%2").arg(nameOf(from), title);
        send(out, task, from, message(restart ? 710 : 705, task, warn, GatewayValues::text(task.value("coId"))), {});
        return QJsonObject{{"ret", 0}};
    }

    // 732: "isTop" 1 pins, 2 unpins.
    QJsonObject pinLocked(const GatewayRequest &r)
    {
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        const QString top = r.value("isTop");
        if (!id || !tasks.contains(id) || !canSee(r.value("mid"), tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        if (top != QLatin1String("1") && top != QLatin1String("2"))
            return GatewayValues::failure(QStringLiteral("isTop must be 1 or 2"));
        tasks[id].insert("isTop", top.toInt());
        return QJsonObject{{"ret", 0}};
    }

    // 735: the caller's tasks awaiting his acceptance.
    QJsonObject waitingLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        int count = 0;
        for (const QJsonObject &t : tasks)
            if (t.value("status").toInt() == 3 && GatewayValues::text(t.value("cId")) == asker)
                ++count;
        return QJsonObject{{"ret", 0}, {"object", count}};
    }

    // ---- search (701 with "title" or "prin", every task of the company) ----

    QJsonObject searchLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const QString title = r.value("title");
        const QString prin = r.value("prin");
        if (title.isEmpty() && prin.isEmpty())
            return GatewayValues::failure(QStringLiteral("请输入搜索条件"));
        const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
        QList<QJsonObject> found;
        for (const QJsonObject &t : tasks) {
            if (GatewayValues::text(t.value("coId")) != company || !canSee(asker, t))
                continue;
            if (!title.isEmpty() && !t.value("title").toString().contains(title, Qt::CaseInsensitive))
                continue;
            if (!prin.isEmpty() && GatewayValues::text(t.value("prinId")) != prin)
                continue;
            found.append(t);
        }
        std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return GatewayValues::text(a.value("cDate")).toLongLong() > GatewayValues::text(b.value("cDate")).toLongLong();
        });
        const int page = qMax(1, r.value("page").toInt());
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QJsonArray list;
        for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
            list.append(found.at(i));
        return QJsonObject{{"ret", 0}, {"list", list}, {"total", found.size()}};
    }

    // ---- a project's tasks (701 "pj" 1, "taskClass" 2) and moves (730) ----

    QJsonObject projectTasksLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const QString project = r.value("pjId");
        if (!GatewayValues::idOf(project))
            return GatewayValues::failure(QStringLiteral("项目不存在"));
        QList<QJsonObject> found;
        for (const QJsonObject &t : tasks)
            if (GatewayValues::text(t.value("pjId")) == project && canSee(asker, t))
                found.append(t);
        const int page = qMax(1, r.value("page").toInt());
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QJsonArray list;
        for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
            list.append(found.at(i));
        return QJsonObject{{"ret", 0}, {"list", list}, {"total", found.size()}};
    }

    // Into a project ("pjId") and, with "prId", under one of its tasks;
    // never under the task itself or one of its descendants.
    QJsonObject moveLocked(const GatewayRequest &r, Outbox &out)
    {
        const QString from = r.value("mid");
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !tasks.contains(id) || !canSee(from, tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        if (!mayEdit(from, tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("没有权限移动此任务"));
        const QString project = r.value("pjId");
        if (!GatewayValues::idOf(project))
            return GatewayValues::failure(QStringLiteral("项目不存在"));
        const qint64 parent = GatewayValues::idOf(r.value("prId"));
        if (!r.value("prId").isEmpty()) {
            if (!parent || !tasks.contains(parent) || !canSee(from, tasks.value(parent)))
                return GatewayValues::failure(QStringLiteral("上级任务不存在"));
            for (qint64 at = parent; at; at = GatewayValues::idOf(GatewayValues::text(tasks.value(at).value("prId"))))
                if (at == id)
                    return GatewayValues::failure(QStringLiteral("不能移到自己或子任务下"));
        }
        QJsonObject &task = tasks[id];
        task.insert("pjId", project);
        task.insert("prId", parent ? QString::number(parent) : QString());
        send(out, task, from,
             message(705, task, QStringLiteral("%1移动了任务：%2").arg(nameOf(from), task.value("title").toString()),
                     GatewayValues::text(task.value("coId"))),
             {});
        return QJsonObject{{"ret", 0}};
    }

    // ---- deleted tasks (736, 737) ----

    void keepDeleted(QJsonObject task, const QString &by)
    {
        task.insert("delete_time", QString::number(taskNowMs()));
        task.insert("prinName", nameOf(GatewayValues::text(task.value("prinId"))));
        task.insert("deletedBy", by);
        deleted.insert(GatewayValues::idOf(GatewayValues::text(task.value("tkId"))), task);
    }

    // The company's deleted tasks the caller may see, latest deletion first.
    QJsonObject deletedLocked(const GatewayRequest &r) const
    {
        const QString asker = r.value("mid");
        const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
        if (!inCompany(asker, company))
            return GatewayValues::failure(QStringLiteral("不是该企业的成员"));
        QList<QJsonObject> found;
        for (const QJsonObject &t : deleted)
            if (GatewayValues::text(t.value("coId")) == company && canSee(asker, t))
                found.append(t);
        std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return GatewayValues::text(a.value("delete_time")).toLongLong()
                   > GatewayValues::text(b.value("delete_time")).toLongLong();
        });
        const int page = qMax(1, r.value("page").toInt());
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QJsonArray list;
        for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
            list.append(found.at(i));
        return QJsonObject{{"ret", 0}, {"list", list}, {"total", found.size()}};
    }

    // The creator or a role above 1 puts a deleted task back.
    QJsonObject restoreLocked(const GatewayRequest &r, Outbox &out)
    {
        const QString from = r.value("mid");
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !deleted.contains(id) || !canSee(from, deleted.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已恢复"));
        QJsonObject task = deleted.value(id);
        const QString coId = GatewayValues::text(task.value("coId"));
        if (GatewayValues::text(task.value("cId")) != from && roleOf(from, coId) < 2)
            return GatewayValues::failure(QStringLiteral("没有权限恢复该任务"));
        deleted.remove(id);
        for (const char *key : {"delete_time", "deletedBy"})
            task.remove(QLatin1String(key));
        tasks.insert(id, task);
        // A change, not a new task: the others' rows then show the restore
        // and its time instead of the task's first "启动了任务".
        send(out, task, from,
             message(705, task, QStringLiteral("%1恢复了任务：%2").arg(nameOf(from), task.value("title").toString()), coId),
             {});
        return QJsonObject{{"ret", 0}};
    }

    QJsonObject progressLocked(const GatewayRequest &r) const
    {
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !tasks.contains(id) || !canSee(r.value("mid"), tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        return QJsonObject{{"ret", 0}, {"list", pageOf(progress.value(id), r, "rpId")}};
    }

    // A page of records kept oldest first, newest first: those older than
    // "nextId" when it is given, else the "page"-th page from the newest.
    static QJsonArray pageOf(const QList<QJsonObject> &records, const GatewayRequest &r, const char *idKey)
    {
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10, 1, 100);
        const qint64 before = GatewayValues::idOf(r.value("nextId"));
        qsizetype skip = before ? 0 : qsizetype(qMax(1, r.value("page").toInt()) - 1) * size;
        QJsonArray list;
        for (qsizetype i = records.size() - 1; i >= 0 && list.size() < size; --i) {
            if (before && GatewayValues::idOf(GatewayValues::text(records.at(i).value(idKey))) >= before)
                continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            list.append(records.at(i));
        }
        return list;
    }

    // ---- the detail's tabs: entries (708), files (720, 721, 728), members (724-727) ----

    // The task holding an entry or reply, and the entry's author; 0 when none.
    qint64 entryOwner(const QString &rpId, QString *author) const
    {
        for (auto it = progress.cbegin(); it != progress.cend(); ++it) {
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

    QJsonObject deleteEntryLocked(const GatewayRequest &r, Outbox &out)
    {
        const QString me = r.value("mid");
        const QString rpId = QString::number(GatewayValues::idOf(r.value("rpId")));
        QString author;
        const qint64 id = rpId == QLatin1String("0") ? 0 : entryOwner(rpId, &author);
        if (!id)
            return GatewayValues::failure(QStringLiteral("该进展不存在或已被删除"));
        if (author != me && roleOf(me, GatewayValues::text(tasks.value(id).value("coId"))) < 2)
            return GatewayValues::failure(QStringLiteral("没有权限删除该进展"));
        const QJsonObject answer = applyLocked(
            QJsonObject{{"action", "deleteProgress"}, {"from", me}, {"tkId", QString::number(id)}, {"rpId", rpId}}, out);
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    }

    // 706: a new entry of a task, or a reply ("upId") to an entry or a
    // reply; members of the task only, and never an empty entry.
    QJsonObject publishLocked(const GatewayRequest &r, const QJsonArray &fileObjects, Outbox &out)
    {
        const QString me = r.value("mid");
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !tasks.contains(id))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        const QJsonObject task = tasks.value(id);
        if (!concerned(task).contains(me))
            return GatewayValues::failure(QStringLiteral("不是任务成员"));
        const GatewayMentions::Resolved said = mentions ? mentions->resolve(r.value("content"))
                                                        : GatewayMentions::Resolved{r.value("content"), {}};
        const QString text = said.text;
        if (text.trimmed().isEmpty() && fileObjects.isEmpty() && r.value("addr").isEmpty())
            return GatewayValues::failure(QStringLiteral("内容不能为空"));
        const QString coId = GatewayValues::text(task.value("coId"));
        QJsonObject entry = newEntry(id, me, text, coId, taskNowMs());
        if (!said.mids.isEmpty())
            entry.insert("atmans", mentions->people(said, names));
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
            entry.insert("prId", entries[root].value("rpId"));
            entry.insert("upId", QString::number(GatewayValues::idOf(upId)));
            entry.insert("up_mid", answeredAuthor);
            QJsonArray replies = entries[root].value("childReplys").toArray();
            replies.append(entry);
            entries[root].insert("childReplys", replies);
        } else {
            entry.insert("root", true);
            entries.append(entry);
        }
        const QString shown = text.isEmpty() ? QStringLiteral("[附件]") : text;
        const QJsonObject told = message(706, entry, QStringLiteral("%1：%2").arg(nameOf(me), shown), coId);
        send(out, task, me, told, {});
        // The people mentioned hear of it too, when they may see the task.
        const QStringList members = concerned(task);
        for (const QString &mid : said.mids) {
            if (mid != me && !members.contains(mid) && canSee(mid, task))
                out.append({mid, told});
        }
        return QJsonObject{{"ret", 0}, {"object", entry}};
    }

    QJsonObject fileFor(const QString &key, const QString &from, qint64 tkId, qint64 when, const QString &mime,
                        qint64 bytes) const
    {
        const QString name = key.section(QLatin1Char('/'), -1);
        const QString type = mime.startsWith(QLatin1String("image/"))   ? QStringLiteral("1")
                             : mime.startsWith(QLatin1String("audio/")) ? QStringLiteral("2")
                             : mime.startsWith(QLatin1String("video/")) ? QStringLiteral("3")
                                                                        : QStringLiteral("4");
        return QJsonObject{{"id", key},     {"url", key},   {"name", name},
                           {"mime", mime},  {"type", type}, {"mid", from},
                           {"task_id", QString::number(tkId)},
                           {"cdate", QString::number(when)}, {"createDate", QString::number(when)},
                           {"fileSize", QString::number(double(bytes) / 1024.0, 'f', 2)}};
    }

    QJsonObject filesLocked(const GatewayRequest &r) const
    {
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !tasks.contains(id) || !canSee(r.value("mid"), tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        return QJsonObject{{"ret", 0}, {"list", pageOf(files.value(id), r, "tfId")}};
    }

    QJsonObject attachLocked(const GatewayRequest &r, const QHash<QString, QString> &mimes,
                             const QHash<QString, qint64> &sizes, Outbox &out)
    {
        const QString me = r.value("mid");
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !tasks.contains(id) || !canSee(me, tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        const QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (keys.isEmpty())
            return GatewayValues::failure(QStringLiteral("没有文件"));
        for (const QString &key : keys) {
            if (!mimes.contains(key))
                return GatewayValues::failure(QStringLiteral("文件不存在"));
        }
        const qint64 now = taskNowMs();
        for (const QString &key : keys) {
            QJsonObject file = fileFor(key, me, id, now, mimes.value(key), sizes.value(key));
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

    QJsonObject deleteFileLocked(const GatewayRequest &r)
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
                if (GatewayValues::text(it->at(i).value("mid")) != me && GatewayValues::text(task.value("prinId")) != me
                    && roleOf(me, GatewayValues::text(task.value("coId"))) < 2)
                    return GatewayValues::failure(QStringLiteral("没有权限删除该文件"));
                it->removeAt(i);
                return QJsonObject{{"ret", 0}};
            }
        }
        return GatewayValues::failure(QStringLiteral("文件不存在或已被删除"));
    }

    // The principal first, then the participants.
    QStringList membersOf(const QJsonObject &task) const
    {
        QStringList out{GatewayValues::text(task.value("prinId"))};
        out += GatewayValues::members(task.value("tMans"));
        out.removeAll(QString());
        out.removeDuplicates();
        return out;
    }

    QJsonObject membersLocked(const GatewayRequest &r) const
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

    void setParticipants(QJsonObject &task, const QStringList &participants) const
    {
        QStringList names;
        for (const QString &mid : participants)
            names.append(nameOf(mid));
        task.insert("tMans", participants.join(QLatin1Char(',')));
        task.insert("tManNames", names.join(QLatin1Char(',')));
    }

    // 725 adds, 726 removes participants, 727 hands the task to "prin"; the
    // creator, the principal or a role above 2, people of the task's company.
    QJsonObject membersChangeLocked(const GatewayRequest &r, int code, Outbox &out)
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
        const QStringList before = concerned(tasks.value(id));
        tasks.insert(id, task);
        // Those removed hear of it too.
        QStringList to = concerned(task);
        for (const QString &mid : before) {
            if (!to.contains(mid))
                to.append(mid);
        }
        to.removeAll(me);
        if (!to.isEmpty())
            send(out, task, me, message(code, task, text, coId), to);
        return QJsonObject{{"ret", 0}};
    }
};

GatewayTasks::GatewayTasks(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_messages(messages), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

GatewayTasks::~GatewayTasks() = default;

QJsonObject GatewayTasks::apply(const QJsonObject &event)
{
    State::Outbox out;
    QJsonObject answer;
    {
        std::lock_guard lock(m_state->mutex);
        answer = m_state->applyLocked(event, out);
    }
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    return answer;
}

QJsonObject GatewayTasks::task(const QString &tkId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->tasks.value(GatewayValues::idOf(tkId));
}

QList<QJsonObject> GatewayTasks::progressOf(const QString &tkId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->progress.value(GatewayValues::idOf(tkId));
}

QStringList GatewayTasks::taskIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (const qint64 id : m_state->tasks.keys())
        out.append(QString::number(id));
    return out;
}

void GatewayTasks::install(Reminders reminders)
{
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("tasks").toObject();
    QList<QJsonObject> timeline;
    State::Outbox out;
    {
        std::lock_guard lock(state->mutex);
        state->worldCoId = GatewayValues::text(world.value("company").toObject().value("coId"));
        state->mentions = std::make_unique<GatewayMentions>(world);
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            const QString mid = GatewayValues::text(m.value("mid"));
            state->names.insert(mid, m.value("mName").toString());
            state->roles.insert(mid, m.value("roleId").toInt(1));
            state->seeded.insert(mid);
        }
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            state->colleagues.insert(it.key());
            if (!state->names.contains(it.key()))
                state->names.insert(it.key(), it.value());
        }
        for (const QJsonValue &v : world.value("files").toArray())
            state->mimes.insert(v.toObject().value("key").toString(), v.toObject().value("mime").toString());
        // Seeded tasks were made over the last days, oldest first.
        const QJsonArray list = section.value("list").toArray();
        qint64 when = taskNowMs() - qint64(list.size() + 1) * 3600 * 1000;
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            when += 3600 * 1000;
            QJsonObject task = state->newTask(o, GatewayValues::text(o.value("cId")), when);
            const qint64 id = GatewayValues::idOf(GatewayValues::text(task.value("tkId")));
            // A voice note shows in the task's own files; an origin names
            // the chat message or discussion reply the task was made from.
            if (o.contains("voice")) {
                const QJsonObject voice = o.value("voice").toObject();
                const QString key = voice.value("key").toString();
                QJsonObject file = state->fileFor(key, GatewayValues::text(o.value("cId")), id, when, QStringLiteral("audio/amr"),
                                                  m_gateway.file(key).size());
                file.insert("playTime", voice.value("playTime").toInt());
                task.insert("files", QJsonArray{file});
            }
            if (o.contains("origin")) {
                const QJsonObject origin = o.value("origin").toObject();
                task.insert("originType", origin.value("type").toInt());
                task.insert("originObject",
                            QString::fromUtf8(QJsonDocument(origin.value("object").toObject()).toJson(QJsonDocument::Compact)));
            }
            state->tasks.insert(id, task);
            const QString coId = GatewayValues::text(task.value("coId"));
            if (o.value("deleted").toBool()) {
                state->keepDeleted(task, GatewayValues::text(o.value("cId")));
                state->tasks.remove(id);
                continue;
            }
            for (int i = 1; i <= o.value("children").toInt(); ++i) {
                QJsonObject child{{"title", QStringLiteral("%1 · 子任务%2").arg(task.value("title").toString()).arg(i)},
                                  {"prinId", task.value("prinId")},
                                  {"coId", coId},
                                  {"status", 2},
                                  {"prId", QString::number(id)}};
                state->newTask(child, GatewayValues::text(task.value("cId")), when + i);
            }
            qint64 at = when;
            // Attachments are kept as the JSON text of their list, places
            // and scores as given.
            const auto extras = [](const QJsonObject &from, QJsonObject &to) {
                if (from.contains("files"))
                    to.insert("files", QString::fromUtf8(QJsonDocument(from.value("files").toArray()).toJson(QJsonDocument::Compact)));
                for (const char *key : {"addr", "adName", "px", "py", "starLevel"}) {
                    if (from.contains(key))
                        to.insert(key, from.value(key));
                }
            };
            for (const QJsonValue &pv : o.value("progress").toArray()) {
                const QJsonObject p = pv.toObject();
                QJsonObject entry = state->newEntry(id, GatewayValues::text(p.value("from")), p.value("content").toString(), coId, ++at);
                entry.insert("root", true);
                extras(p, entry);
                QJsonArray replies;
                for (const QJsonValue &rv : p.value("replies").toArray()) {
                    const QJsonObject reply = rv.toObject();
                    QJsonObject r = state->newEntry(id, GatewayValues::text(reply.value("from")), reply.value("content").toString(), coId, ++at);
                    extras(reply, r);
                    r.insert("prId", entry.value("rpId"));
                    r.insert("upId", entry.value("rpId"));
                    r.insert("up_mid", entry.value("mid"));
                    replies.append(r);
                }
                if (!replies.isEmpty())
                    entry.insert("childReplys", replies);
                state->progress[id].append(entry);
            }
            for (const QJsonValue &fv : o.value("files").toArray()) {
                const QJsonObject f = fv.toObject();
                const QString key = f.value("key").toString();
                QJsonObject file = state->fileFor(key, GatewayValues::text(f.value("from")), id, ++at,
                                                  state->mimes.value(key), m_gateway.file(key).size());
                file.insert("tfId", QString::number(state->nextTf++));
                state->files[id].append(file);
            }
        }
        // Messages waiting in the inboxes when the server starts.
        for (const QJsonValue &v : section.value("messages").toArray()) {
            const QJsonObject m = v.toObject();
            state->applyLocked(m.value("event").toObject(), out, {GatewayValues::text(m.value("to"))});
        }
        for (const QJsonValue &v : section.value("timeline").toArray())
            timeline.append(v.toObject());
        if (reminders == Reminders::Seeded)
            state->seedReminders(section.value("reminders").toArray());
    }
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    m_messages.addTimeline(timeline);

    // Timeline task events are applied when due and reach their member.
    const GatewayMessages::EntryFilter before = m_messages.timelineFilter();
    m_messages.setTimelineFilter([state, before](const QJsonObject &entry) {
        if (!entry.contains(QStringLiteral("event")))
            return before ? before(entry) : entry;
        const QString to = GatewayValues::text(entry.value("to"));
        State::Outbox out;
        {
            std::lock_guard lock(state->mutex);
            state->applyLocked(entry.value("event").toObject(), out, {to});
        }
        return GatewayValues::firstMessageTo(to, out);
    });

    m_gateway.on(701, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->listLocked(r);
    });
    m_gateway.on(703, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->progressLocked(r);
    });
    m_gateway.on(729, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !state->tasks.contains(id) || !state->canSee(r.value("mid"), state->tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        return QJsonObject{{"ret", 0}, {"object", state->tasks.value(id)}};
    });
    m_gateway.on(707, [this](const GatewayRequest &r) {
        const QString tkId = r.value("tkId");
        if (!GatewayValues::idOf(tkId))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        const QJsonObject answer =
            apply(QJsonObject{{"action", "delete"}, {"from", r.value("mid")}, {"tkId", tkId}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
    installReminders();
    installListOperations();
    installDetail();
    installTabs();
    installForm();
    m_gateway.onLocal(QStringLiteral("task"), [this](const GatewayRequest &r) {
        // Form values arrive as text.
        const QJsonObject answer = apply(GatewayValues::controlBody(r, {"btype", "status", "tType", "vb"}));
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

void GatewayTasks::installListOperations()
{
    for (const bool restart : {false, true}) {
        m_gateway.on(restart ? 710 : 709, [this, restart](const GatewayRequest &r) {
            State::Outbox out;
            QJsonObject answer;
            {
                std::lock_guard lock(m_state->mutex);
                answer = m_state->statusLocked(r, restart, out);
            }
            for (const auto &[to, message] : std::as_const(out))
                m_messages.queue(to, message);
            return answer;
        });
    }
    const auto state = m_state;
    m_gateway.on(732, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->pinLocked(r);
    });
    m_gateway.on(735, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->waitingLocked(r);
    });
    m_gateway.on(730, [this](const GatewayRequest &r) {
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(m_state->mutex);
            answer = m_state->moveLocked(r, out);
        }
        for (const auto &[to, message] : std::as_const(out))
            m_messages.queue(to, message);
        return answer;
    });
    m_gateway.on(736, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->deletedLocked(r);
    });
    m_gateway.on(737, [this](const GatewayRequest &r) {
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(m_state->mutex);
            answer = m_state->restoreLocked(r, out);
        }
        for (const auto &[to, message] : std::as_const(out))
            m_messages.queue(to, message);
        return answer;
    });
}

void GatewayTasks::installReminders()
{
    const auto state = m_state;
    m_gateway.on(712, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->remindersLocked(r);
    });
    m_gateway.on(715, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->setReminderLocked(r);
    });
}

void GatewayTasks::installDetail()
{
    const auto state = m_state;
    const auto gone = [] { return QJsonObject{{"ret", -552}, {"msg", QStringLiteral("任务不存在或已被删除")}}; };
    // A copy of the asked task; empty when there is none.
    const auto taskOf = [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->tasks.value(GatewayValues::idOf(r.value("tkId")));
    };
    m_gateway.on(702, [state, gone](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !state->tasks.contains(id))
            return gone();
        if (!state->canSee(r.value("mid"), state->tasks.value(id)))
            return QJsonObject{{"ret", -568}, {"msg", QStringLiteral("你没有权限查看该任务")}};
        QJsonObject task = state->taskWithChildren(id);
        task.insert("gCoId", task.value("coId"));
        task.insert("tmRemind", state->mutes.value(r.value("mid") + QLatin1Char('+') + QString::number(id), QStringLiteral("1")));
        return QJsonObject{{"ret", 0}, {"object", task}};
    });
    m_gateway.on(731, [state, gone](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !state->tasks.contains(id))
            return gone();
        const QString value = r.value("tmRemind");
        if (!state->concerned(state->tasks.value(id)).contains(r.value("mid")))
            return GatewayValues::failure(QStringLiteral("你不是该任务的成员"));
        if (value != QLatin1String("1") && value != QLatin1String("2"))
            return GatewayValues::failure(QStringLiteral("tmRemind is 1 or 2"));
        state->mutes.insert(r.value("mid") + QLatin1Char('+') + QString::number(id), value);
        return QJsonObject{{"ret", 0}};
    });
    // One field per request, by those who may edit the task.
    m_gateway.on(723, [this, state, gone](const GatewayRequest &r) {
        static const QStringList kFields{"title", "content", "bDate", "eDate", "vb", "tType"};
        const QString me = r.value("mid");
        const QString field = r.value("edName");
        QString title;
        {
            std::lock_guard lock(state->mutex);
            const qint64 id = GatewayValues::idOf(r.value("tkId"));
            if (!id || !state->tasks.contains(id))
                return gone();
            QJsonObject task = state->tasks.value(id);
            const QString coId = GatewayValues::text(task.value("coId"));
            const bool mayEdit = GatewayValues::text(task.value("cId")) == me
                                 || GatewayValues::text(task.value("prinId")) == me || state->roleOf(me, coId) > 2;
            if (!mayEdit)
                return GatewayValues::failure(QStringLiteral("没有权限修改该任务"));
            if (!kFields.contains(field))
                return GatewayValues::failure(QStringLiteral("unknown field"));
            const QString value = r.value(field);
            if (field == QLatin1String("vb") || field == QLatin1String("tType"))
                task.insert(field, value.toInt());
            else
                task.insert(field, value);
            state->tasks.insert(id, task);
            title = task.value("title").toString();
        }
        const QJsonObject answer = apply(QJsonObject{{"action", "change"}, {"btype", 705}, {"from", me},
                                                     {"tkId", r.value("tkId")},
                                                     {"text", QStringLiteral("修改了任务：%1").arg(title)}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
    // The status steps: who may take which step from which status.
    const auto step = [this, state, gone, taskOf](const GatewayRequest &r, int to) {
        const QString me = r.value("mid");
        const QJsonObject task = taskOf(r);
        if (task.isEmpty())
            return gone();
        const int status = task.value("status").toInt();
        const bool creator = GatewayValues::text(task.value("cId")) == me;
        const bool principal = GatewayValues::text(task.value("prinId")) == me;
        const QString coId = GatewayValues::text(task.value("coId"));
        bool allowed = false;
        QString verb;
        if (to == 2) {
            allowed = principal && (status == 1 || status == 6);
            verb = QStringLiteral("接收了");
        } else if (to == 3) {
            allowed = (creator || principal) && status != 3 && status != 7;
            verb = QStringLiteral("完成了");
        } else if (to == 7) {
            const int stars = r.value("starLevel").toInt();
            allowed = status == 3 && (creator || state->roleOf(me, coId) > 1) && stars >= 1 && stars <= 5;
            verb = QStringLiteral("验收了");
        } else if (to == -2) {
            allowed = (creator || principal) && (status == 3 || status == 7);
            verb = QStringLiteral("重启了");
            to = 2;
        }
        if (!allowed)
            return GatewayValues::failure(QStringLiteral("没有权限进行该操作"));
        // The others read who took the step.
        QString name;
        {
            std::lock_guard lock(state->mutex);
            name = state->nameOf(me);
        }
        const QJsonObject answer = apply(QJsonObject{{"action", "change"}, {"btype", 705}, {"from", me},
                                                     {"tkId", r.value("tkId")}, {"status", to},
                                                     {"text", QStringLiteral("%1%2任务：%3").arg(name, verb, task.value("title").toString())}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    };
    m_gateway.on(733, [step](const GatewayRequest &r) {
        const int us = r.value("us").toInt();
        return us == 2 || us == 3 || us == 7 ? step(r, us) : GatewayValues::failure(QStringLiteral("unknown step"));
    });
    m_gateway.on(710, [step](const GatewayRequest &r) { return step(r, -2); });
    m_gateway.on(734, [this, gone, taskOf](const GatewayRequest &r) {
        const QJsonObject task = taskOf(r);
        if (task.isEmpty())
            return gone();
        // Rights are checked where the task lives.
        if (GatewayValues::text(task.value("cId")) != r.value("mid")
            || r.value("mCoId") != GatewayValues::text(task.value("coId")))
            return GatewayValues::failure(QStringLiteral("没有权限催办该任务"));
        const QJsonObject answer = apply(QJsonObject{{"action", "urge"}, {"from", r.value("mid")}, {"tkId", r.value("tkId")}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
}

void GatewayTasks::installTabs()
{
    const auto state = m_state;
    // Runs a change under the lock and queues its messages after.
    const auto changing = [this](std::function<QJsonObject(State::Outbox &)> change) {
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(m_state->mutex);
            answer = change(out);
        }
        for (const auto &[to, message] : std::as_const(out))
            m_messages.queue(to, message);
        return answer;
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
            if (!gateway.hasFile(key))
                continue;
            sizes.insert(key, gateway.file(key).size());
            QString mime;
            {
                std::lock_guard lock(state->mutex);
                mime = state->mimes.value(key);
            }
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
            if (!gateway.hasFile(key))
                return GatewayValues::failure(QStringLiteral("文件不存在"));
            const QString mime =
                QMimeDatabase().mimeTypeForFile(key.section(QLatin1Char('/'), -1), QMimeDatabase::MatchExtension).name();
            QJsonObject file = state->fileFor(key, r.value("mid"), GatewayValues::idOf(r.value("tkId")), now, mime,
                                              gateway.file(key).size());
            std::lock_guard lock(state->mutex);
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
    m_gateway.onUploadRaw([state, upload](const GatewayRequest &r) {
        const GatewayResponse response = upload(r);
        if (r.itype == 605) {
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
        m_gateway.on(code, [state, changing, code](const GatewayRequest &r) {
            return changing([&](State::Outbox &out) { return state->membersChangeLocked(r, code, out); });
        });
    }
}

void GatewayTasks::installForm()
{
    const auto state = m_state;
    FakeGateway &gateway = m_gateway;
    // The uploaded files a request names, with their types; false when one
    // is unknown.
    const auto uploaded = [state, &gateway](const GatewayRequest &r, QHash<QString, QString> &mimes,
                                            QHash<QString, qint64> &sizes) {
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!gateway.hasFile(key))
                return false;
            sizes.insert(key, gateway.file(key).size());
            QString mime;
            {
                std::lock_guard lock(state->mutex);
                mime = state->mimes.value(key);
            }
            if (mime.isEmpty())
                mime = QMimeDatabase().mimeTypeForFile(key.section(QLatin1Char('/'), -1), QMimeDatabase::MatchExtension).name();
            mimes.insert(key, mime);
        }
        return true;
    };
    const auto changing = [this](std::function<QJsonObject(State::Outbox &)> change) {
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(m_state->mutex);
            answer = change(out);
        }
        for (const auto &[to, message] : std::as_const(out))
            m_messages.queue(to, message);
        return answer;
    };
    // The fields both requests carry; false with `error` set when refused.
    const auto fill = [state](QJsonObject &task, const GatewayRequest &r, const QString &coId, QString *error) {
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
        const int vb = r.value("vb").toInt();
        task.insert("vb", vb >= 1 && vb <= 3 ? vb : 2);
        task.insert("content", r.value("content"));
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
        QJsonArray shown = task.value("files").toArray();
        const qint64 now = taskNowMs();
        for (const QString &key : r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QJsonObject file = state->fileFor(key, me, id, now, mimes.value(key), sizes.value(key));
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
            QJsonObject task{{"coId", coId}};
            QString error;
            if (!fill(task, r, coId, &error))
                return GatewayValues::failure(error);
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
                for (const QString &mid : state->concerned(parent))
                    if (mid != me && !state->concerned(created).contains(mid))
                        others.append(mid);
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
            if (!id || !state->tasks.contains(id))
                return QJsonObject{{"ret", -552}, {"msg", QStringLiteral("任务不存在或已被删除")}};
            QJsonObject task = state->tasks.value(id);
            const QString coId = GatewayValues::text(task.value("coId"));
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

QJsonObject GatewayTasks::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    // A task with its entries and files, deleted ones too.
    const auto withParts = [this](const QMap<qint64, QJsonObject> &kept) {
        QJsonArray out;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            QJsonArray entries;
            for (const QJsonObject &e : m_state->progress.value(it.key()))
                entries.append(e);
            QJsonArray files;
            for (const QJsonObject &f : m_state->files.value(it.key()))
                files.append(f);
            out.append(QJsonObject{{"task", *it}, {"progress", entries}, {"files", files}});
        }
        return out;
    };
    return QJsonObject{{"tasks", withParts(m_state->tasks)},
                       {"deletedTasks", withParts(m_state->deleted)},
                       {"reminders", m_state->savedReminders()},
                       {"mutes", QJsonObject::fromVariantHash(QVariantHash(m_state->mutes.cbegin(), m_state->mutes.cend()))},
                       {"nextTk", QString::number(m_state->nextTk)},
                       {"nextRp", QString::number(m_state->nextRp)},
                       {"nextTf", QString::number(m_state->nextTf)}};
}

void GatewayTasks::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    if (!saved.contains("tasks"))
        return;
    m_state->tasks.clear();
    m_state->deleted.clear();
    m_state->progress.clear();
    m_state->files.clear();
    const auto readParts = [this](const QJsonArray &kept, QMap<qint64, QJsonObject> &into) {
        for (const QJsonValue &v : kept) {
            const QJsonObject o = v.toObject();
            const QJsonObject task = o.value("task").toObject();
            const qint64 id = GatewayValues::idOf(GatewayValues::text(task.value("tkId")));
            if (!id)
                continue;
            into.insert(id, task);
            for (const QJsonValue &e : o.value("progress").toArray())
                m_state->progress[id].append(e.toObject());
            for (const QJsonValue &f : o.value("files").toArray())
                m_state->files[id].append(f.toObject());
        }
    };
    readParts(saved.value("tasks").toArray(), m_state->tasks);
    readParts(saved.value("deletedTasks").toArray(), m_state->deleted);
    // A state kept before deleted tasks kept their parts: the tasks alone.
    for (const QJsonValue &v : saved.value("deleted").toArray()) {
        const QJsonObject task = v.toObject();
        if (const qint64 id = GatewayValues::idOf(GatewayValues::text(task.value("tkId"))))
            m_state->deleted.insert(id, task);
    }
    if (saved.contains("reminders")) {
        m_state->reminders.clear();
        m_state->seedReminders(saved.value("reminders").toArray());
    }
    m_state->mutes.clear();
    const QJsonObject mutes = saved.value("mutes").toObject();
    for (auto it = mutes.constBegin(); it != mutes.constEnd(); ++it)
        m_state->mutes.insert(it.key(), it.value().toString());
    m_state->nextTk = qMax(GatewayValues::idOf(saved.value("nextTk").toString()), kFirstTkId);
    m_state->nextRp = qMax(GatewayValues::idOf(saved.value("nextRp").toString()), kFirstRpId);
    m_state->nextTf = qMax(GatewayValues::idOf(saved.value("nextTf").toString()), kFirstTfId);
}
