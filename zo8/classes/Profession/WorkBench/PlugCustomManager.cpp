/*
 * Splits the company's current entries into a shown and a hidden list by the names in the stored
 * layout. Both lists are worked out afresh on each call, and the only state held here is the
 * replaceable source. The layout supplies just names and their order, while the entries come from
 * the company's list, so one the company has dropped disappears by itself. saveLayout writes both
 * lists, but only the shown one is read back here; the hidden one is whatever remains.
 */
#include "PlugCustomManager.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {
const QString kStatistics = QStringLiteral("统计");

// A static inside the function is built on first use, so setSource works even when called during
// another file's static initialisation.
PlugCustomManager::Source &source()
{
    static PlugCustomManager::Source s;
    return s;
}

// An installed source wins over the application's list, and the default entries serve when there
// is no application or it has no list.
PlugCustomManager::Plugs companyPlugs(const QString &coId)
{
    if (source())
        return source()(coId);
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    if (app && app->workPlugs())
        return app->workPlugs()->workPlugs(coId);
    return PelmoWorkPlugs::_defaultWorkPlugs();
}

// The stored names of the shown list; nullopt when none is stored. A value
// that is not a JSON array gives no names.
std::optional<QStringList> storedNames()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const QString mid = hub ? hub->mid() : QString();
    const QString coId = hub ? hub->coId() : QString();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = UserDefaultsKeyManager::getVisiblePlugs(mid, coId);
    // This keeps "nothing saved" apart from "saved empty": the first shows every entry, while a
    // stored [] shows none and leaves them to hiddenPlugs.
    if (!defaults.contains(key))
        return std::nullopt;
    QStringList names;
    const QJsonDocument doc = QJsonDocument::fromJson(defaults.stringForKey(key).toUtf8());
    for (const QJsonValue &element : doc.array())
        names.append(element.toObject().value(QStringLiteral("plugName")).toString());
    return names;
}

QString currentCoId()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->coId() : QString();
}

// Drops the first entry named "统计" (and that same record wherever it stands).
void dropStatistics(PlugCustomManager::Plugs &plugs)
{
    for (const auto &plug : plugs)
        if (plug->plugName == kStatistics) {
            // The pointer is copied because plug refers into the list that removeAll is changing.
            // The return is needed as well, since the removal invalidates the loop's iterators.
            const auto record = plug;
            plugs.removeAll(record);
            return;
        }
}

QString layoutText(const PlugCustomManager::Plugs &plugs)
{
    QJsonArray array;
    for (const auto &plug : plugs)
        array.append(QJsonObject::fromVariantMap(plug->toDictionary()));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}
}

void PlugCustomManager::setSource(Source s)
{
    source() = std::move(s);
}

PlugCustomManager::Plugs PlugCustomManager::visiblePlugs()
{
    const auto names = storedNames();
    const Plugs company = companyPlugs(currentCoId());
    if (!names)
        return company;
    Plugs out;
    // The stored names drive the outer loop, so the user's order wins over the company's. With B,
    // A stored and a company list of A, B, C the result is B, A, and C turns up in hiddenPlugs.
    for (const QString &name : *names)
        for (const auto &plug : company)
            if (plug->plugName == name)
                out.append(plug);
    dropStatistics(out);
    return out;
}

PlugCustomManager::Plugs PlugCustomManager::hiddenPlugs()
{
    const auto names = storedNames();
    if (!names)
        return {};
    Plugs out;
    // Hidden entries keep the company's order, not the order in which they were hidden.
    for (const auto &plug : companyPlugs(currentCoId()))
        if (!names->contains(plug->plugName))
            out.append(plug);
    dropStatistics(out);
    return out;
}

// Builds the whole shown list on every call, so a caller testing many names does better to fetch
// visiblePlugs once.
bool PlugCustomManager::isPlugVisible(const QString &name)
{
    for (const auto &plug : visiblePlugs())
        if (plug->plugName == name)
            return true;
    return false;
}

// The keys are built from the same member and company ids that storedNames uses, so a layout saved
// in one company is not applied in another. Without a hub both ids are empty strings.
void PlugCustomManager::saveLayout(const Plugs &visible, const Plugs &hidden)
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const QString mid = hub ? hub->mid() : QString();
    const QString coId = hub ? hub->coId() : QString();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getVisiblePlugs(mid, coId), layoutText(visible));
    defaults.setString(UserDefaultsKeyManager::getHiddenPlugs(mid, coId), layoutText(hidden));
    defaults.synchronize();
}
