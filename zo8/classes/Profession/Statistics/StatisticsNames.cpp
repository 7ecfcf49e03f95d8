/*
 * Finds a member's shown name by going from the main module to its contact module, giving an empty
 * string when a link is missing or the id is blank.
 */
#include "StatisticsNames.h"

#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/PelmoMainModule.h"

namespace StatisticsNames {

QString displayName(const QString &mid, const QString &coId)
{
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    const auto contacts = hub ? hub->contactModule() : nullptr;
    if (!contacts || mid.trimmed().isEmpty())
        return QString();
    const auto person = contacts->getContact(mid, coId);
    return person ? person->displayName : QString();
}

}
