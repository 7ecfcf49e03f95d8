/*
 * Keeps one string per key in the user defaults and turns it into a picture when asked. Both store
 * methods and the bulk removal go through replaceValue, which also deletes the picture file that
 * the old value named. Reading goes from storedValue to imageForValue, which tries the picture
 * folder first and the bundled preset list second. The keys contain the current member id, so each
 * call works on the entries of whoever is logged in at that moment.
 */
#include "TalkBackgroundStore.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/AppFolders.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Global: the resource initialiser lives outside any namespace.
void TalkBackgroundStore::registerResources()
{
    // The static makes the initialiser run once, however often and from wherever this is called.
    static const bool registered = [] {
        Q_INIT_RESOURCE(chat_screens);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {

// Parsed on first use and kept for the life of the process. If the resource cannot be opened the
// empty object is kept too, and there are no presets.
const QJsonObject &presetList()
{
    static const QJsonObject list = [] {
        TalkBackgroundStore::registerResources();
        QFile file(QStringLiteral(":/zo8/chat/talkBackground_img.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return list;
}

QString folderPath()
{
    return AppFolders::documentsSubfolder(TalkBackgroundStore::kFolder);
}

// Our picture names: a base name ending in ".png" (what we write).
bool isOwnPictureName(const QString &value)
{
    // The fileName comparison rejects a value with a folder part, such as "a/b.png". A preset
    // identifier without the ending fails here as well, so replaceValue never takes it for a file
    // to delete.
    return !value.isEmpty() && QFileInfo(value).fileName() == value && value.endsWith(QLatin1String(".png"))
        && value != QLatin1String(".png");
}

}  // namespace

QList<TalkBackgroundStore::Preset> TalkBackgroundStore::presets()
{
    const QJsonObject list = presetList().value(QStringLiteral("list")).toObject();
    QStringList order;
    for (const QJsonValue &key : presetList().value(QStringLiteral("order")).toArray())
        order << key.toString();
    // Presets that the "order" array leaves out follow at the end. With order [b] and list entries
    // a, b and c the result is b, a, c.
    for (const QString &key : list.keys())
        if (!order.contains(key))
            order << key;
    QList<Preset> result;
    for (const QString &name : std::as_const(order)) {
        const QJsonObject entry = list.value(name).toObject();
        // A name in "order" without an entry in "list" is skipped.
        if (entry.isEmpty())
            continue;
        result.append({entry.value(QStringLiteral("key")).toString(name), entry.value(QStringLiteral("yuantu")).toString()});
    }
    return result;
}

QString TalkBackgroundStore::defaultPresetKey()
{
    return presetList().value(QStringLiteral("default")).toString();
}

QString TalkBackgroundStore::storedValue(const QString &friendMid)
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (!friendMid.isNull()) {
        const QString own = defaults.stringForKey(UserDefaultsKeyManager::getTalkBackImageKey(me, friendMid));
        // An empty string counts as no own background and falls through to the shared entry.
        if (!own.isEmpty())
            return own;
    }
    return defaults.stringForKey(UserDefaultsKeyManager::getTalkBackImageKey(me, QString()));
}

QImage TalkBackgroundStore::imageForValue(const QString &value)
{
    TalkBackgroundStore::registerResources();
    // A stored name never leaves the folder.
    if (isOwnPictureName(value)) {
        QImage own;
        const QString path = QDir(folderPath()).filePath(value);
        if (QFileInfo::exists(path) && own.load(path))
            return own;
    }
    // Also reached when an own picture is missing or unreadable: its file name is no preset name,
    // so the default preset is shown.
    const QJsonObject list = presetList().value(QStringLiteral("list")).toObject();
    QJsonObject entry = list.value(value).toObject();
    if (entry.isEmpty())
        entry = list.value(defaultPresetKey()).toObject();
    return PelmoImage::imageNamed(entry.value(QStringLiteral("yuantu")).toString());
}

void TalkBackgroundStore::replaceValue(const QString &key, const QString &value)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString old = defaults.stringForKey(key);
    // Null removes the entry, while an empty non-null string is stored as a value.
    if (value.isNull())
        defaults.removeObjectForKey(key);
    else
        defaults.setString(key, value);
    // The new value is written out before the old file goes, so an interruption between the two
    // leaves a spare file and not an entry naming a deleted one. Storing the same value again
    // keeps its file.
    defaults.synchronize();
    // A picture nothing names any more goes with its entry.
    if (old != value && isOwnPictureName(old))
        QFile::remove(QDir(folderPath()).filePath(old));
}

void TalkBackgroundStore::storePreset(const QString &friendMid, const QString &presetKey)
{
    replaceValue(UserDefaultsKeyManager::getTalkBackImageKey(PelmoMainModuleProtocol::currentMid(), friendMid),
                 presetKey);
}

bool TalkBackgroundStore::storePicture(const QString &friendMid, const QImage &image, const QSize &bounds)
{
    if (image.isNull() || !AppFolders::ensureFolder(folderPath()))
        return false;
    const QString key = UserDefaultsKeyManager::getTalkBackImageKey(PelmoMainModuleProtocol::currentMid(), friendMid);
    QImage scaled = image;
    // Scaled until both sides cover the bounds: 4000x3000 with bounds 1200x1500 becomes 2000x1500.
    // Invalid bounds leave the size alone.
    if (bounds.isValid() && (image.width() > bounds.width() || image.height() > bounds.height())) {
        scaled = image.scaled(bounds, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    // One file per entry, named from the key (conversation ids stay out of
    // the path); a new name each time, so a shown picture is never half written.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("%1-%2.png").arg(QString::fromLatin1(digest)).arg(QDateTime::currentMSecsSinceEpoch());
    if (!scaled.save(QDir(folderPath()).filePath(name), "PNG")) {
        Log::warning(QStringLiteral("chat background: the picture could not be written"));
        return false;
    }
    // Only after the file is saved, since this call deletes the previous picture. A failed save
    // leaves the old background in place.
    replaceValue(key, name);
    return true;
}

int TalkBackgroundStore::removeConversationEntries()
{
    // The empty literal is not a null string, so it asks for the conversation form of the key and
    // not for the shared one.
    const QString prefix = UserDefaultsKeyManager::getTalkBackImageKey(PelmoMainModuleProtocol::currentMid(), QStringLiteral(""));
    // "<mid>+1:" followed by the conversation.
    const QString own = prefix.left(prefix.indexOf(QLatin1Char(':')));
    int removed = 0;
    for (const QString &key : UserDefaults::standardUserDefaults().allKeys()) {
        // Compares the whole part before the first colon, so member 12 does not match the keys of
        // member 112, as a search within the key would.
        if (key.split(QLatin1Char(':')).first() != own)
            continue;
        replaceValue(key, QString());
        ++removed;
    }
    return removed;
}
