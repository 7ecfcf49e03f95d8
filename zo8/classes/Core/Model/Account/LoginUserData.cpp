#include "LoginUserData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONDeserializingString.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "foundation/Keychain.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <atomic>

QVR_MODEL_DEFINE(LoginUserData)

namespace {

const QString kKeyProperty = QStringLiteral("key");

QVRDBMapper *loginUserDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QVariantMap withoutKey(QVariantMap dictionary)
{
    dictionary.remove(kKeyProperty);
    return dictionary;
}

// The stored dictionary: the keychain entry, else a plain preference that
// an earlier version wrote (moved to the keychain once read).
QVariantMap readStoredDictionary()
{
    const QString name = UserDefaultsKeyManager::getLoginUserDataKey();
    const QByteArray json = Keychain::value(name);
    if (!json.isEmpty()) {
        const QVariant parsed = QVRJSONDeserializingString::objectFromJSONString(QString::fromUtf8(json));
        if (parsed.typeId() == QMetaType::QVariantMap)
            return parsed.toMap();
        Log::warning(QStringLiteral("LoginUserData: stored session dictionary is not a JSON object"));
        return {};
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (!defaults.contains(name))
        return {};
    const QVariantMap legacy = defaults.dictionaryForKey(name);
    defaults.removeObjectForKey(name);
    if (!legacy.isEmpty())
        Keychain::setValue(name, QVRJSONSerializingDictionary::QVRJSONString(withoutKey(legacy)).toUtf8());
    return legacy;
}

}  // namespace

LoginUserData::LoginUserData() = default;
LoginUserData::~LoginUserData() = default;

QString LoginUserData::createPrimaryKey() const
{
    return mid;
}

bool LoginUserData::couldInsertToDb(const QString &name) const
{
    return BaseData::couldInsertToDb(name) && name != kKeyProperty;
}

bool LoginUserData::mustChangePassword() const
{
    return NSStrUtil::trimString(isModifypwd).toLongLong() == 2;
}

QVariantMap LoginUserData::storedDictionary() const
{
    return withoutKey(toDictionary());
}

QString LoginUserData::sessionKeyName(const QString &mid)
{
    return QStringLiteral("sessionKey:%1").arg(mid);
}

bool LoginUserData::saveKey() const
{
    if (NSStrUtil::isEmptyOrNull(mid))
        return false;
    if (key.isEmpty()) {
        Keychain::remove(sessionKeyName(mid));
        return true;
    }
    return Keychain::setValue(sessionKeyName(mid), key.toUtf8());
}

void LoginUserData::restoreKey()
{
    if (NSStrUtil::isEmptyOrNull(mid))
        return;
    if (!key.isEmpty()) {
        // Left in a row or dictionary by an earlier version.
        saveKey();
        return;
    }
    key = QString::fromUtf8(Keychain::value(sessionKeyName(mid)));
}

void LoginUserData::removeKey(const QString &mid)
{
    if (!NSStrUtil::isEmptyOrNull(mid))
        Keychain::remove(sessionKeyName(mid));
}

std::shared_ptr<LoginUserData> LoginUserData::loadStored()
{
    std::shared_ptr<LoginUserData> user;
    QVRDBMapper *db = loginUserDatabase();
    // Asked from inside a write of the same database (a row that names its
    // member, written as the member logged out): no read can run there, so
    // the preferences' copy answers.
    const auto queue = db ? db->bindingQueue() : nullptr;
    if (db && !(queue && queue->isInsideBlock())) {
        // While nobody is logged in every read of the member comes here;
        // creating the table is a write, so it is done once per database.
        static std::atomic<QVRDBMapper *> created{nullptr};
        if (created.load() != db && db->createTableWithModelClass<LoginUserData>())
            created.store(db);
        user = db->searchSingle<LoginUserData>();
    }
    if (!user) {
        const QVariantMap dictionary = readStoredDictionary();
        if (dictionary.isEmpty())
            return nullptr;
        user = QVRJsonModel::objectFromDictionary<LoginUserData>(dictionary);
    }
    user->restoreKey();
    return user;
}

void LoginUserData::storeToPreferences() const
{
    saveKey();
    Keychain::setValue(UserDefaultsKeyManager::getLoginUserDataKey(),
                       QVRJSONSerializingDictionary::QVRJSONString(storedDictionary()).toUtf8());
}

void LoginUserData::clearStored(const QString &mid)
{
    if (QVRDBMapper *db = loginUserDatabase())
        db->deleteWithClass(QVRRecordClass::of<LoginUserData>(), QVRDBWhere());
    const QString name = UserDefaultsKeyManager::getLoginUserDataKey();
    Keychain::remove(name);
    UserDefaults::standardUserDefaults().removeObjectForKey(name);
    removeKey(mid);
}
