/*
 * Replaces the gateway's handler for 721 with one that wraps it. The new handler first finds the
 * task that holds the file by asking the old 720 handler, then lets the old 721 handler delete,
 * and on success queues a message to the creator, the principal and the participants, leaving out
 * the member who deleted.
 */
#include "GatewayTaskFileNotices.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "GatewayValues.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject answerOf(const GatewayResponse &response)
{
    return QJsonDocument::fromJson(response.body).object();
}

}  // namespace

GatewayTaskFileNotices::GatewayTaskFileNotices(FakeGateway &gateway, GatewayTasks &tasks, GatewayMessages &messages)
    : m_gateway(gateway)
    , m_tasks(tasks)
    , m_messages(messages)
{
}

void GatewayTaskFileNotices::install()
{
    // Both old handlers are kept by value inside the new one. If either is absent, nothing is
    // replaced.
    const FakeGateway::RawHandler files = m_gateway.rawHandler(720);
    const FakeGateway::RawHandler remove = m_gateway.rawHandler(721);
    if (!files || !remove)
        return;
    // Local references keep `this` out of the lambda, so the object may go away after install().
    GatewayTasks &tasks = m_tasks;
    GatewayMessages &messages = m_messages;
    FakeGateway &gateway = m_gateway;
    m_gateway.onRaw(721, [&tasks, &messages, &gateway, files, remove](const GatewayRequest &r) {
        // The task the file belongs to, as its creator lists its files.
        QString tkId;
        // This search must run before remove(r), since a deleted file can no longer be found in a
        // list.
        for (const QString &id : tasks.taskIds()) {
            GatewayRequest list;
            list.itype = 720;
            list.pairs = {{"mid", GatewayValues::text(tasks.task(id).value("cId"))}, {"tkId", id}, {"size", "100"}};
            // Walks the list 100 files at a time, each request continuing from the last tfId seen.
            // With 250 files and no match the pages hold 100, 100 and 50, and the short one ends
            // the walk.
            for (QJsonArray page = answerOf(files(list)).value("list").toArray(); !page.isEmpty() && tkId.isEmpty();) {
                for (const QJsonValue &file : std::as_const(page))
                    if (GatewayValues::text(file.toObject().value("tfId")) == r.value("tfId"))
                        tkId = id;
                list.pairs.insert("nextId", GatewayValues::text(page.last().toObject().value("tfId")));
                page = page.size() < 100 ? QJsonArray() : answerOf(files(list)).value("list").toArray();
            }
            if (!tkId.isEmpty())
                break;
        }
        const GatewayResponse response = remove(r);
        // An answer without a ret counts as -1, so it is passed on without a notice.
        if (tkId.isEmpty() || answerOf(response).value("ret").toInt(-1) != 0)
            return response;
        const QJsonObject task = tasks.task(tkId);
        const QString from = r.value("mid");
        QStringList to{GatewayValues::text(task.value("cId")), GatewayValues::text(task.value("prinId"))};
        to += GatewayValues::members(task.value("tMans"));
        // Unset ids go first, then the deleter. A creator who is also the principal is told once.
        to.removeAll(QString());
        to.removeAll(from);
        to.removeDuplicates();
        const QJsonObject message{
            {"btype", 705},
            {"content", task},
            {"warn_type", 1},
            {"voiceType", 1},
            {"warn_content", QStringLiteral("%1删除了文件：%2").arg(gateway.memberName(from, from), task.value("title").toString())},
            {"msgType", 3},
            {"coId", GatewayValues::text(task.value("coId"))}};
        for (const QString &mid : std::as_const(to))
            messages.queue(mid, message);
        return response;
    });
}
