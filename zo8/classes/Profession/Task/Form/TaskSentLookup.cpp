#include "TaskSentLookup.h"

#include "TaskNewOrEditViewController.h"
#include "Profession/Task/Model/TaskArray.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

#include <QJsonDocument>

namespace TaskSentLookup {

namespace {

// The server's clock may run a little behind the device's.
constexpr qint64 kClockSlackMs = 60 * 1000;
// The newest tasks the member issued: a cut-off send is among the first.
constexpr int kNewest = 20;

QString textOf(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString().trimmed();
}

// No deadline reads as empty or "0" on either side.
qint64 deadlineOf(const QJsonValue &value)
{
    return textOf(value).toLongLong();
}

QJsonArray listOf(const QVRResponsePtr &response)
{
    const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
    if (!answer)
        return {};
    if (answer->list.typeId() == QMetaType::QString)
        return QJsonDocument::fromJson(answer->list.toString().toUtf8()).array();
    return QJsonArray::fromVariantList(answer->list.toList());
}

}  // namespace

bool madeBy(const QJsonArray &tasks, const QJsonObject &request, qint64 since)
{
    const QString title = textOf(request.value("title"));
    const QString principal = textOf(request.value("prin"));
    const qint64 deadline = deadlineOf(request.value("eDate"));
    for (const QJsonValue &v : tasks) {
        const QJsonObject task = v.toObject();
        if (textOf(task.value("title")) == title && textOf(task.value("prinId")) == principal
            && deadlineOf(task.value("eDate")) == deadline
            && textOf(task.value("cDate")).toLongLong() >= since - kClockSlackMs)
            return true;
    }
    return false;
}

void install()
{
    PelmoOutboxFailures::setDeliveredCheck(
        TaskNewOrEditViewController::kNewMsgType,
        [](const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void(bool)> done) {
            PelmoMainModule *hub = PelmoMainModule::mainModule();
            const auto network = hub ? hub->networkModule() : nullptr;
            const QJsonObject request = QJsonDocument::fromJson(entry->param.toUtf8()).object();
            if (!network || request.isEmpty()) {
                done(false);
                return;
            }
            auto param = ServiceParam::param(TaskArray::kListRequest, textOf(request.value("mCoId")));
            param->put(QStringLiteral("page"), QStringLiteral("1"));
            param->setSize(kNewest);
            param->put(QStringLiteral("btype"), QStringLiteral("2"));
            // A sub-task is listed under its parent only.
            const QString parent = textOf(request.value("prId"));
            if (parent.isEmpty()) {
                param->put(QStringLiteral("taskClass"), QStringLiteral("1"));
            } else {
                param->put(QStringLiteral("taskClass"), QStringLiteral("2"));
                param->put(QStringLiteral("prId"), parent);
            }
            const qint64 since = entry->sentAt;
            network->baseNetworkTask(
                param, [done, request, since](const QVRResponsePtr &answer) { done(madeBy(listOf(answer), request, since)); },
                [done](const QVRResponsePtr &) { done(false); });
        });
}

}  // namespace TaskSentLookup
