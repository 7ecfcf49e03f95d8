/*
 * Derives what a task shows and how its row is keyed and stored. The display methods decode the
 * JSON text in files and originObject afresh on each call, so they follow a changed field at once.
 * couldEdit and alertSetting go through the main module and fall back to a refusal or null without
 * it.
 */
#include "TaskData.h"

#include "TaskAlertData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/QVRJsonReader.h"

QVR_MODEL_DEFINE(TaskData)
QVR_MODEL_DEFINE(TaskSourceData)
QVR_MODEL_DEFINE(TaskSourceFromChat)
QVR_MODEL_DEFINE(TaskSourceFromDiscuss)
QVR_MODEL_DEFINE(TaskCountData)
PELMO_DATABASE_TABLE(TaskData)

TaskData::TaskData() = default;
TaskData::~TaskData() = default;

QStringList TaskData::jsonKeys()
{
    return {QStringLiteral("childTasks"), QStringLiteral("files"), QStringLiteral("remind")};
}

// A value without a name, such as 0 or 4, gives a null string.
QString TaskData::statusName(qint64 status)
{
    switch (status) {
    case kToReceive: return QStringLiteral("待接收");
    case kToComplete: return QStringLiteral("待完成");
    case kToAccept: return QStringLiteral("待验收");
    case kAccepted: return QStringLiteral("已验收");
    default: return {};
    }
}

QString TaskData::urgencyName(qint64 type)
{
    return type == kUrgent ? QStringLiteral("紧急任务") : QStringLiteral("普通任务");
}

// An empty part is left out together with its separator: member 12, task 345 and temp set give
// "12+345+1", without the task id "12+1". Both ids must be in place before the key is used.
QString TaskData::createPrimaryKey() const
{
    QStringList parts;
    if (!userMid().isEmpty())
        parts.append(userMid());
    if (!tkId.isEmpty())
        parts.append(tkId);
    parts.append(QLatin1String(temp ? "1" : "0"));
    return parts.join(QLatin1Char('+'));
}

bool TaskData::couldInsertToDb(const QString &name) const
{
    return name != QLatin1String("isRootShow") && name != QLatin1String("hasChild") && WorkBaseData::couldInsertToDb(name);
}

// Besides the two display flags bType is held back, so a copy that asks here leaves the target's
// own value.
bool TaskData::propertyCouldCopy(const QString &name) const
{
    return name != QLatin1String("hasChild") && name != QLatin1String("isRootShow") && name != QLatin1String("bType")
        && WorkBaseData::propertyCouldCopy(name);
}

bool TaskData::couldEdit() const
{
    if (WorkBaseData::couldEdit())
        return true;
    // Reached only when the base rule refuses: role 3 is enough, role 2 is not.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub && hub->userRoleId(coId()) > 2;
}

QList<std::shared_ptr<PelmoFileModel>> TaskData::displayFileModels() const
{
    if (files.isEmpty())
        return {};
    return RecordJson::fileModels(files);
}

QVariantList TaskData::displayFiles() const
{
    return files.isEmpty() ? QVariantList() : RecordJson::list(files);
}

QString TaskData::voiceKeyFilesDescription() const
{
    // The loop does not stop at a match, so of several files with type 2 the last one's url is
    // returned.
    QString url;
    for (const auto &file : displayFileModels()) {
        if (file->type.toLongLong() == 2)
            url = file->url;
    }
    return url.isEmpty() ? QString() : url;
}

std::shared_ptr<TaskSourceData> TaskData::taskSource() const
{
    const QVariant parsed = QVRJsonReader::parse(QStringView(originObject));
    // Whatever originType says, the text must hold a JSON object; an array or a plain value gives
    // null.
    if (parsed.typeId() != QMetaType::QVariantMap)
        return nullptr;
    if (originType == 1)
        return QVRJsonModel::objectFromDictionary<TaskSourceFromChat>(parsed.toMap());
    if (originType == 2)
        return QVRJsonModel::objectFromDictionary<TaskSourceFromDiscuss>(parsed.toMap());
    return nullptr;
}

QString TaskData::getTaskSourceName() const
{
    if (originType == 1)
        return QStringLiteral("聊天");
    if (originType == 2)
        return QStringLiteral("微会议");
    return {};
}

std::shared_ptr<TaskAlertData> TaskData::alertSetting() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    bool ok = false;
    // The id makes a round trip through a number: "0345" is searched as "345", and a non-numeric
    // id gives null without a query.
    const qint64 id = tkId.toLongLong(&ok);
    if (!db || !ok)
        return nullptr;
    return db->searchSingle<TaskAlertData>(
        QVRDBWhere(QStringLiteral("userMid=? and tkId=?"), {PelmoMainModuleProtocol::currentMid(), QString::number(id)}));
}

QString TaskEnum::getTaskVisual(quint64 value)
{
    switch (value) {
    case 1: return QStringLiteral("所有同事可见");
    case 2: return QStringLiteral("任务成员可见");
    case 3: return QStringLiteral("项目成员可见");
    default: return QString(QLatin1String(""));
    }
}
