#include "WorkProgressEntrySupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/WorkProgressData.h"
#include "component/text/TextTitleParserContext.h"

namespace WorkProgressEntrySupport {

QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}

QVariant replyContext(const WorkProgressData &entry, bool root, QVariant &kept)
{
    if (root)
        return {};
    if (!kept.isValid()) {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        const auto entryOf = [&](const QString &member) -> std::optional<ContactNameEntry> {
            const auto person = hub && !member.isEmpty() ? hub->contact(member, entry.coId()) : std::nullopt;
            if (!person)
                return std::nullopt;
            return ContactNameEntry{member, person->displayName, 1};
        };
        kept = TextTitleParserContext::context(entryOf(entry.mid), entryOf(entry.upMid()));
    }
    return kept;
}

QString storageKey(const QString &base, const QString &owner, const QString &entry)
{
    const auto part = [](const QString &text) { return text.isNull() ? QStringLiteral("(null)") : text; };
    return base + QLatin1Char('+') + part(owner) + QLatin1Char('+') + part(entry);
}

}  // namespace WorkProgressEntrySupport
