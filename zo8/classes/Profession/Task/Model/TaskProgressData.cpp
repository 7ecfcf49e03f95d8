#include "TaskProgressData.h"

#include "component/text/MentionText.h"

#include "TaskStore.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/RecordJson.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "component/text/TextTitleParserContext.h"

QVR_MODEL_DEFINE(TaskProgressData)
PELMO_DATABASE_TABLE(TaskProgressData)

namespace {

bool store(const std::shared_ptr<TaskProgressData> &entry)
{
    return TaskStore::insert(entry);
}

}  // namespace

TaskProgressData::TaskProgressData() = default;
TaskProgressData::~TaskProgressData() = default;

QStringList TaskProgressData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("atmans"), QStringLiteral("childReplys")};
}

QString TaskProgressData::createPrimaryKey() const
{
    return userMid() + QLatin1Char('+') + rpId;
}

bool TaskProgressData::couldInsertToDb(const QString &name) const
{
    return name != QLatin1String("images") && name != QLatin1String("isOpen") && name != QLatin1String("uploadFailed")
        && WorkProgressData::couldInsertToDb(name);
}

bool TaskProgressData::inserToStorage()
{
    const auto self = std::static_pointer_cast<TaskProgressData>(shared_from_this());
    if (root)
        insertRootProgressToDb(self);
    else
        insertChildToDb(self, nullptr);
    return true;
}

bool TaskProgressData::insertRootProgressToDb(const std::shared_ptr<TaskProgressData> &entry)
{
    if (!entry)
        return false;
    entry->setUserMid(PelmoMainModuleProtocol::currentMid());
    entry->setPrimaryKey(QString());
    entry->root = true;
    const bool stored = store(entry);
    QList<std::shared_ptr<TaskProgressData>> replies;
    for (const QVariant &item : RecordJson::list(entry->childReplys)) {
        auto reply = RecordJson::decode<TaskProgressData>(item);
        if (!reply)
            continue;
        reply->setCoId(entry->coId());
        insertChildToDb(reply, entry);
        replies.append(reply);
    }
    entry->replys = replies;
    return stored;
}

bool TaskProgressData::insertChildToDb(const std::shared_ptr<TaskProgressData> &reply,
                                       const std::shared_ptr<TaskProgressData> &father)
{
    if (!reply)
        return false;
    reply->root = false;
    reply->setUserMid(PelmoMainModuleProtocol::currentMid());
    if (father) {
        reply->tkId = father->tkId;
        reply->prId = father->rpId;
    }
    reply->setPrimaryKey(QString());
    return store(reply);
}

QString TaskProgressData::contentValue() const
{
    return MentionText::shownText(content);
}

QString TaskProgressData::contentDescription() const
{
    return summaryText(up_mid);
}

QVariant TaskProgressData::context() const
{
    if (root)
        return {};
    if (!m_context.isValid()) {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        const auto entryOf = [&](const QString &member) -> std::optional<ContactNameEntry> {
            const auto person = hub && !member.isEmpty() ? hub->contact(member, coId()) : std::nullopt;
            if (!person)
                return std::nullopt;
            return ContactNameEntry{member, person->displayName, 1};
        };
        m_context = TextTitleParserContext::context(entryOf(mid), entryOf(up_mid));
    }
    return m_context;
}

TaskProgressStorageKeyModel::TaskProgressStorageKeyModel()
{
    type = TypeTaskProgress;
}

TaskProgressStorageKeyModel::TaskProgressStorageKeyModel(const QString &task, const QString &entry)
    : TaskProgressStorageKeyModel()
{
    tkId = task;
    rpId = entry;
}

QString TaskProgressStorageKeyModel::formatKey() const
{
    return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + (tkId.isNull() ? QStringLiteral("(null)") : tkId)
        + QLatin1Char('+') + (rpId.isNull() ? QStringLiteral("(null)") : rpId);
}
