/*
 * Keeps one dictionary per member in the user defaults, and both questions are answered from it by
 * comparing stored text. A url that was not written yet makes both readers return false, so
 * neither is the opposite of the other.
 */
#include "FileAuthManager.h"

#include "foundation/UserDefaults.h"

#include <QVariantMap>

void FileAuthManager::setAuthFor(const QString &userKey, const QString &url, bool downAuth)
{
    if (userKey.isEmpty())
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // The dictionary is read, changed and written back whole, which keeps the entries of the
    // member's other urls.
    QVariantMap rights = defaults.dictionaryForKey(userKey);
    rights.insert(url, downAuth ? QStringLiteral("YES") : QStringLiteral("NO"));
    defaults.setObject(userKey, rights);
    defaults.synchronize();
}

namespace {

bool fileAuthHolds(const QString &userKey, const QString &url, QLatin1String text)
{
    if (userKey.isEmpty())
        return false;
    const QVariant value = UserDefaults::standardUserDefaults().dictionaryForKey(userKey).value(url);
    // A stored value of another type counts as no answer and is not converted to text.
    return value.typeId() == QMetaType::QString && value.toString() == text;
}

}  // namespace

bool FileAuthManager::hasDownAuth(const QString &userKey, const QString &url)
{
    return fileAuthHolds(userKey, url, QLatin1String("YES"));
}

bool FileAuthManager::fetchedToView(const QString &userKey, const QString &url)
{
    return fileAuthHolds(userKey, url, QLatin1String("NO"));
}
