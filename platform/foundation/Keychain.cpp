#include "Keychain.h"

#include "AppFolders.h"
#include "Log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <atomic>
#include <sys/stat.h>

#ifdef ZO_HAVE_LIBSECRET
// GLib uses "signals" as a member name; Qt defines it as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace {

QMutex &storeMutex()
{
    static QMutex mutex;
    return mutex;
}

std::atomic<bool> s_fileOnly{false};

// ---------------------------------------------------------------------------
// File store: keychain.json in the data root, mode 0600, key → base64 value.

QString storePath()
{
    return AppFolders::dataRoot() + QStringLiteral("/keychain.json");
}

QJsonObject readFileStore(const QString &path, bool *readable = nullptr)
{
    if (readable)
        *readable = true;
    QFile file(path);
    if (!file.exists())
        return {};
    // Tighten a file that someone made readable by others.
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), 0600);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(QStringLiteral("Keychain file not readable: %1").arg(path));
        if (readable)
            *readable = false;
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        Log::warning(QStringLiteral("Keychain file is damaged: %1").arg(path));
        if (readable)
            *readable = false;
        return {};
    }
    return doc.object();
}

bool writeFileStore(const QString &path, const QJsonObject &object)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Log::error(QStringLiteral("Keychain file could not be opened: %1").arg(path));
        return false;
    }
    // The temporary file gets the mode before any secret is written to it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (file.write(data) != data.size() || !file.commit()) {
        file.cancelWriting();
        Log::error(QStringLiteral("Keychain file could not be written: %1").arg(path));
        return false;
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return true;
}

bool fileSet(const QString &key, const QByteArray &value)
{
    const QString path = storePath();
    QJsonObject object = readFileStore(path);
    object.insert(key, QString::fromLatin1(value.toBase64()));
    return writeFileStore(path, object);
}

// 1 found, 0 missing, -1 the file or the item cannot be read.
int fileRead(const QString &key, QByteArray *value)
{
    bool readable = true;
    const QJsonObject object = readFileStore(storePath(), &readable);
    if (!readable)
        return -1;
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return 0;
    if (!it->isString())
        return -1;
    auto decoded = QByteArray::fromBase64Encoding(it->toString().toLatin1());
    if (!decoded)
        return -1;
    if (value)
        *value = *decoded;
    return 1;
}

bool fileGet(const QString &key, QByteArray *value)
{
    return fileRead(key, value) == 1;
}

bool fileRemove(const QString &key)
{
    const QString path = storePath();
    QJsonObject object = readFileStore(path);
    if (!object.contains(key))
        return true;
    object.remove(key);
    return writeFileStore(path, object);
}

#ifdef ZO_HAVE_LIBSECRET
// ---------------------------------------------------------------------------
// Secret Service. Items carry the data root so separate roots stay separate.

const SecretSchema *schema()
{
    static const SecretSchema s = {
        "com.zo8.Keychain",
        SECRET_SCHEMA_NONE,
        {
            {"root", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SecretSchemaAttributeType(0)},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Whether a Secret Service answers on the session bus; asked once, with a
// short time-out, on a helper thread (a missing service can stall D-Bus calls).
bool secretServiceAvailable()
{
    static const bool available = [] {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return false;
        struct Probe {
            std::mutex mutex;
            std::condition_variable cv;
            bool finished = false;
            bool ok = false;
            GCancellable *cancellable = g_cancellable_new();
            ~Probe() { g_object_unref(cancellable); }
        };
        auto probe = std::make_shared<Probe>();
        std::thread([probe] {
            GError *error = nullptr;
            SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, probe->cancellable, &error);
            bool ok = service != nullptr && error == nullptr;
            if (ok) {
                // Storing into a missing or locked collection would wait for a
                // password prompt; such a keyring counts as unavailable.
                SecretCollection *collection = secret_collection_for_alias_sync(
                    service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, probe->cancellable, &error);
                ok = collection != nullptr && error == nullptr && !secret_collection_get_locked(collection);
                if (collection)
                    g_object_unref(collection);
            }
            if (service)
                g_object_unref(service);
            if (error)
                g_error_free(error);
            std::lock_guard<std::mutex> lock(probe->mutex);
            probe->finished = true;
            probe->ok = ok;
            probe->cv.notify_all();
        }).detach();
        std::unique_lock<std::mutex> lock(probe->mutex);
        if (!probe->cv.wait_for(lock, std::chrono::seconds(2), [&] { return probe->finished; })) {
            g_cancellable_cancel(probe->cancellable);
            Log::info(QStringLiteral("Secret Service did not answer; keychain uses the file store"));
            return false;
        }
        if (!probe->ok)
            Log::info(QStringLiteral("No usable Secret Service (absent or locked); keychain uses the file store"));
        return probe->ok;
    }();
    return available;
}

bool useSecretService()
{
    return !s_fileOnly.load() && secretServiceAvailable();
}

bool secretSet(const QString &key, const QByteArray &value)
{
    const QByteArray root = AppFolders::dataRoot().toUtf8();
    const QByteArray k = key.toUtf8();
    const QByteArray label = QByteArrayLiteral("zo8 ") + k;
    const QByteArray encoded = value.toBase64();
    GError *error = nullptr;
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   encoded.constData(), nullptr, &error, "root", root.constData(),
                                                   "key", k.constData(), nullptr);
    if (error) {
        Log::warning(QStringLiteral("Secret Service store failed: %1").arg(QString::fromUtf8(error->message)));
        g_error_free(error);
        return false;
    }
    return ok;
}

// 1 found, 0 missing, -1 failed.
int secretGet(const QString &key, QByteArray *value)
{
    const QByteArray root = AppFolders::dataRoot().toUtf8();
    const QByteArray k = key.toUtf8();
    GError *error = nullptr;
    gchar *password = secret_password_lookup_sync(schema(), nullptr, &error, "root", root.constData(), "key",
                                                  k.constData(), nullptr);
    if (error) {
        Log::warning(QStringLiteral("Secret Service lookup failed: %1").arg(QString::fromUtf8(error->message)));
        g_error_free(error);
        return -1;
    }
    if (!password)
        return 0;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(password));
    secret_password_free(password);
    if (!decoded)
        return -1;
    if (value)
        *value = *decoded;
    return 1;
}

bool secretRemove(const QString &key)
{
    const QByteArray root = AppFolders::dataRoot().toUtf8();
    const QByteArray k = key.toUtf8();
    GError *error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "root", root.constData(), "key", k.constData(), nullptr);
    if (error) {
        Log::warning(QStringLiteral("Secret Service removal failed: %1").arg(QString::fromUtf8(error->message)));
        g_error_free(error);
        return false;
    }
    return true;
}
#endif

bool lookup(const QString &key, QByteArray *value)
{
#ifdef ZO_HAVE_LIBSECRET
    if (useSecretService() && secretGet(key, value) == 1)
        return true;
#endif
    // Also holds what was stored while the Secret Service failed.
    return fileGet(key, value);
}

}  // namespace

bool Keychain::setValue(const QString &key, const QByteArray &value)
{
    if (key.isEmpty())
        return false;
    QMutexLocker locker(&storeMutex());
#ifdef ZO_HAVE_LIBSECRET
    if (useSecretService()) {
        if (secretSet(key, value)) {
            fileRemove(key);  // no stale copy left behind in the file
            return true;
        }
        Log::warning(QStringLiteral("Keychain falls back to the file store"));
    }
#endif
    return fileSet(key, value);
}

QByteArray Keychain::value(const QString &key)
{
    QMutexLocker locker(&storeMutex());
    QByteArray result;
    if (!lookup(key, &result))
        return {};
    return result;
}

Keychain::ReadResult Keychain::read(const QString &key, QByteArray *value)
{
    QMutexLocker locker(&storeMutex());
    int secret = 0;
#ifdef ZO_HAVE_LIBSECRET
    if (useSecretService()) {
        secret = secretGet(key, value);
        if (secret == 1)
            return ReadResult::Found;
    }
#endif
    // The file also holds what was stored while the Secret Service failed.
    const int file = fileRead(key, value);
    if (file == 1)
        return ReadResult::Found;
    return secret < 0 || file < 0 ? ReadResult::Unavailable : ReadResult::NotFound;
}

bool Keychain::contains(const QString &key)
{
    QMutexLocker locker(&storeMutex());
    return lookup(key, nullptr);
}

bool Keychain::remove(const QString &key)
{
    QMutexLocker locker(&storeMutex());
    bool ok = true;
#ifdef ZO_HAVE_LIBSECRET
    if (useSecretService())
        ok = secretRemove(key);
#endif
    return fileRemove(key) && ok;
}

void Keychain::setUseFileStoreOnly(bool fileOnly)
{
    s_fileOnly.store(fileOnly);
}
