#include "ProjectProgressData.h"

#include "component/text/MentionText.h"

#include "Core/Model/Contact/ContactData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/RecordJson.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "component/text/TextTitleParserContext.h"

QVR_MODEL_DEFINE(ProjectProgressData)
PELMO_DATABASE_TABLE(ProjectProgressData)

ProjectProgressData::ProjectProgressData() = default;
ProjectProgressData::~ProjectProgressData() = default;

QStringList ProjectProgressData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("atmans"), QStringLiteral("childReplys"),
            QStringLiteral("tsReplys")};
}

QString ProjectProgressData::createPrimaryKey() const
{
    return userMid() + QLatin1Char('+') + rpId + QLatin1Char('+') + QLatin1String(local ? "1" : "0");
}

bool ProjectProgressData::couldInsertToDb(const QString &name) const
{
    return name != QLatin1String("isOpen") && name != QLatin1String("uploadFailed")
        && WorkProgressData::couldInsertToDb(name);
}

bool ProjectProgressData::inserToStorage()
{
    const auto self = std::static_pointer_cast<ProjectProgressData>(shared_from_this());
    return root ? insertRootProgressToDb(self) : insertChildToDb(self, nullptr);
}

bool ProjectProgressData::insertRootProgressToDb(const std::shared_ptr<ProjectProgressData> &entry)
{
    if (!entry)
        return false;
    entry->setUserMid(PelmoMainModuleProtocol::currentMid());
    entry->setPrimaryKey(QString());
    entry->root = true;
    const bool stored = PelmoWriteBatch::insert(entry);
    // tsReplys only stands in for a missing childReplys: an empty array
    // there means no replies.
    const QVariantList items = RecordJson::list(entry->childReplys.trimmed().isEmpty() ? entry->tsReplys
                                                                                        : entry->childReplys);
    QList<std::shared_ptr<ProjectProgressData>> replies;
    for (const QVariant &item : std::as_const(items)) {
        auto reply = RecordJson::decode<ProjectProgressData>(item);
        if (!reply)
            continue;
        reply->setCoId(entry->coId());
        insertChildToDb(reply, entry);
        replies.append(reply);
    }
    entry->replys = replies;
    return stored;
}

bool ProjectProgressData::insertChildToDb(const std::shared_ptr<ProjectProgressData> &reply,
                                          const std::shared_ptr<ProjectProgressData> &father)
{
    if (!reply)
        return false;
    reply->root = false;
    reply->setUserMid(PelmoMainModuleProtocol::currentMid());
    if (father) {
        reply->pjId = father->pjId;
        reply->prId = father->rpId;
    }
    reply->setPrimaryKey(QString());
    return PelmoWriteBatch::insert(reply);
}

QString ProjectProgressData::displayChildKey() const
{
    return prId.trimmed().toLongLong() > 0 ? prId : rpId;
}

PelmoImageStruct ProjectProgressData::displayImage() const
{
    const auto author = ContactData::getContact(mid, coId());
    return PelmoImageStruct::imageStruct(0, author ? author->mLogoValue() : QString());
}

QVariantList ProjectProgressData::displayFiles() const
{
    return RecordJson::list(files);
}

QString ProjectProgressData::contentValue() const
{
    return MentionText::shownText(content);
}

QString ProjectProgressData::contentDescription() const
{
    // The author of the entry speaks in the conversation row.
    return summaryText(mid);
}

QVariant ProjectProgressData::context() const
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

ProjectProgressStorageKeyModel::ProjectProgressStorageKeyModel()
{
    type = TypeProjectProgress;
}

ProjectProgressStorageKeyModel::ProjectProgressStorageKeyModel(const QString &project, const QString &entry)
    : ProjectProgressStorageKeyModel()
{
    pjId = project;
    rpId = entry;
}

QString ProjectProgressStorageKeyModel::formatKey() const
{
    return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + (pjId.isNull() ? QStringLiteral("(null)") : pjId)
        + QLatin1Char('+') + (rpId.isNull() ? QStringLiteral("(null)") : rpId);
}
