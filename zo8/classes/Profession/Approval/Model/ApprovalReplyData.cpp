/*
 * Supplies what a reply row shows besides its text: a heading made from the names of the author
 * and the member answered, and the author's picture. Both come from the hub's contacts.
 */
#include "ApprovalReplyData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "component/text/TextTitleParserContext.h"

QVR_MODEL_DEFINE(ApprovalReplyData)
// Created and emptied with the others; replies are kept in memory only.
PELMO_DATABASE_TABLE(ApprovalReplyData)

ApprovalReplyData::ApprovalReplyData() = default;
ApprovalReplyData::~ApprovalReplyData() = default;

QVariant ApprovalReplyData::context() const
{
    // An invalid variant means the heading is not made yet. Once it is, later changes to mid,
    // up_mid or a contact's name do not reach it.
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

PelmoImageStruct ApprovalReplyData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, QString()) : std::nullopt;
    // An unknown author gives a null logo.
    return PelmoImageStruct::imageStruct(0, person ? person->mLogo : QString());
}
