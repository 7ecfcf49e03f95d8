#include "TaskSentLookup.h"

#include "TaskNewOrEditViewController.h"
#include "Profession/Task/Model/TaskArray.h"
#include "Profession/Task/Detail/TaskDetailPorgressViewController.h"
#include "Profession/Task/Progress/ReplyProgressViewController.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"

namespace TaskSentLookup {

namespace {

// The newest tasks the member issued: a cut-off send is among the first.
constexpr int kNewest = 20;
// The outbox kind of a file added to a task (TaskDetailFileViewController).
constexpr qint64 kFileMsgType = 14;

// No deadline reads as empty or "0" on either side.
qint64 deadlineOf(const QJsonValue &value)
{
    return OutboxSentLookup::textOf(value).toLongLong();
}

}  // namespace

void install()
{
    OutboxSentLookup::Match match;
    match.listCode = TaskArray::kListRequest;
    match.list = [](ServiceParam &param, const QJsonObject &request) {
        param.put(QStringLiteral("page"), QStringLiteral("1"));
        param.setSize(kNewest);
        param.put(QStringLiteral("btype"), QStringLiteral("2"));
        // A sub-task is listed under its parent only.
        const QString parent = OutboxSentLookup::textOf(request.value("prId"));
        if (parent.isEmpty()) {
            param.put(QStringLiteral("taskClass"), QStringLiteral("1"));
        } else {
            param.put(QStringLiteral("taskClass"), QStringLiteral("2"));
            param.put(QStringLiteral("prId"), parent);
        }
    };
    match.same = {{QStringLiteral("title"), QStringLiteral("title")}, {QStringLiteral("prin"), QStringLiteral("prinId")}};
    match.madeAt = QStringLiteral("cDate");
    match.also = [](const QJsonObject &task, const QJsonObject &request, const PelmoMsgSenderModel &) {
        return deadlineOf(task.value("eDate")) == deadlineOf(request.value("eDate"));
    };
    OutboxSentLookup::install(TaskNewOrEditViewController::kNewMsgType, match);

    // An edit shows in the task itself.
    OutboxSentLookup::Match edited =
        OutboxSentLookup::shownIn(702, QStringLiteral("tkId"), {{QStringLiteral("title"), QStringLiteral("title")}});
    edited.also = [](const QJsonObject &task, const QJsonObject &request, const PelmoMsgSenderModel &) {
        return deadlineOf(task.value("eDate")) == deadlineOf(request.value("eDate"));
    };
    OutboxSentLookup::install(TaskNewOrEditViewController::kEditMsgType, edited);

    // A progress note among the task's newest entries.
    OutboxSentLookup::install(ReplyProgressViewController::kOutboxType,
                              OutboxSentLookup::noteAmong(int(TaskDetailPorgressViewController::kListRequest),
                                                          QStringLiteral("tkId")));

    // A file added to the task on its own.
    OutboxSentLookup::install(kFileMsgType, OutboxSentLookup::fileAmong(720, QStringLiteral("tkId"), QStringLiteral("cdate")));
}

}  // namespace TaskSentLookup
