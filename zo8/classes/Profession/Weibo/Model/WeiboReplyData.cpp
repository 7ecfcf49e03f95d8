/*
 * Turns a stored reply into what the feed and the message centre show. Names and logos are looked
 * up by member and company through the main module, so they are missing while there is no hub or
 * no such contact. The context is built from two such lookups and then kept in the record; title
 * and image are looked up on each call.
 */
#include "WeiboReplyData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/RecordJson.h"
#include "component/text/TextTitleParserContext.h"

QVR_MODEL_DEFINE(WeiboReplyData)
PELMO_DATABASE_TABLE(WeiboReplyData)

WeiboReplyData::WeiboReplyData() = default;
WeiboReplyData::~WeiboReplyData() = default;
WeiboReplyData::WeiboReplyData(const WeiboReplyData &other) = default;
WeiboReplyData &WeiboReplyData::operator=(const WeiboReplyData &other) = default;

QStringList WeiboReplyData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("atmans")};
}

qint64 WeiboReplyData::replyNumber() const
{
    bool ok = false;
    const qint64 id = replyId.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

QVariant WeiboReplyData::context() const
{
    // A valid context is kept for good: later changes to mid, up_mid or a contact's name no longer
    // show here, and a copy of the record takes it along.
    if (!m_context.isValid()) {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        const auto entryOf = [&](const QString &member) -> std::optional<ContactNameEntry> {
            const auto person = hub && !member.isEmpty() ? hub->contact(member, coId()) : std::nullopt;
            // An empty or unknown member gives no entry, so a reply to the post passes none for
            // up_mid.
            if (!person)
                return std::nullopt;
            return ContactNameEntry{member, person->displayName, 1};
        };
        m_context = TextTitleParserContext::context(entryOf(mid), entryOf(up_mid));
    }
    return m_context;
}

QString WeiboReplyData::displayTitle() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, coId()) : std::nullopt;
    return person ? person->displayName : QString();
}

PelmoImageStruct WeiboReplyData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, coId()) : std::nullopt;
    return PelmoImageStruct::imageStruct(0, person ? person->mLogo : QString());
}

QVariantList WeiboReplyData::displayFiles() const
{
    return RecordJson::list(files);
}

QVariantMap WeiboReplyData::toDictionary() const
{
    return toDictionaryWithProperty([](const QString &) { return true; });
}
