/*
 * Keeps typed values in memory and mirrors them to one JSON file. A setter passes its value
 * through normalise(), stores it under the mutex and calls changed(), which queues a write on the
 * store's serial queue; flush() then snapshots the map and writes it through encode(). Getters
 * read memory only, and load() fills the map once, in the constructor, through decode(). Two
 * counters tell whether the file lags behind. Where locks nest, the order is standardMutex(),
 * writeMutex, mutex. encode() knows only the types normalise() produces, so the two must change
 * together.
 */
#include "UserDefaults.h"

#include "AppFolders.h"
#include "Log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// File format: one JSON object, key → encoded value. Strings, booleans,
// doubles and lists are plain JSON; every JSON object is a one-key type tag so
// nothing is ambiguous: {"$int":"<decimal>"} keeps 64-bit integers exact
// (JSON numbers are doubles), {"$map":{...}}, {"$double":"nan"|"inf"|"-inf"},
// {"$bytes":"<base64>"}, {"$date":"<ISO 8601 with ms>"}.

namespace {

const QString kInt = QStringLiteral("$int");
const QString kMap = QStringLiteral("$map");
const QString kDouble = QStringLiteral("$double");
const QString kBytes = QStringLiteral("$bytes");
const QString kDate = QStringLiteral("$date");

bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Brings a value into the stored vocabulary; false for types preferences do not hold.
bool normalise(const QVariant &in, QVariant &out)
{
    // Reduces many Qt types to a few, recursing into containers: integers become qlonglong, float
    // becomes double, a string list becomes a QVariantList and a hash becomes a map. encode() and
    // the typed getters test for exactly these types; a plain int that skipped this step would be
    // written as null.
    const int id = in.metaType().id();
    // Null counts as success with an invalid result: setObject() turns it into a removal,
    // registerDefaults() turns it down, and inside a list or map it stays as an element.
    if (!in.isValid() || id == QMetaType::Nullptr) {
        out = QVariant();
        return true;
    }
    if (isIntegerType(id)) {
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            const qulonglong u = in.toULongLong();
            // The stored integer is signed, so 9223372036854775807 is the largest unsigned value
            // accepted; 9223372036854775808 would turn negative in the cast and is refused.
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return false;
            out = QVariant(qlonglong(u));
        } else {
            out = QVariant(in.toLongLong());
        }
        return true;
    }
    switch (id) {
    case QMetaType::Bool:
        out = QVariant(in.toBool());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        out = QVariant(in.toDouble());
        return true;
    case QMetaType::QString:
        out = QVariant(in.toString());
        return true;
    case QMetaType::QByteArray:
        out = QVariant(in.toByteArray());
        return true;
    case QMetaType::QDateTime:
        out = QVariant(in.toDateTime());
        return true;
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : in.toList()) {
            QVariant n;
            if (!normalise(item, n))
                return false;
            list.append(n);
        }
        out = list;
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = in.toMap();
        for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
            QVariant n;
            if (!normalise(it.value(), n))
                return false;
            map.insert(it.key(), n);
        }
        out = map;
        return true;
    }
    default:
        return false;
    }
}

// Expects a normalised value. For example, the map {a: 5, b: [true]} becomes
// {"$map":{"a":{"$int":"5"},"b":[true]}}, which decode() turns back into the same map.
QJsonValue encode(const QVariant &value)
{
    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::LongLong:
        return QJsonObject{{kInt, QString::number(value.toLongLong())}};
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isnan(d))
            return QJsonObject{{kDouble, QStringLiteral("nan")}};
        if (std::isinf(d))
            return QJsonObject{{kDouble, d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf")}};
        return d;
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{kBytes, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        return QJsonObject{{kDate, value.toDateTime().toString(Qt::ISODateWithMs)}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(encode(item));
        return array;
    }
    // The wrapper keeps a stored map apart from a type tag: a map whose only key is "$int" is
    // written inside "$map", where decode() takes the key as data.
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            object.insert(it.key(), encode(it.value()));
        return QJsonObject{{kMap, object}};
    }
    default:
        return QJsonValue::Null;
    }
}

// Returns false for an object without exactly one key, for an unknown tag and for a tag whose
// content does not convert. A failure in a nested element fails the whole entry, and load() then
// drops that top-level key alone.
bool decode(const QJsonValue &json, QVariant &out)
{
    switch (json.type()) {
    case QJsonValue::Null:
        out = QVariant();
        return true;
    case QJsonValue::Bool:
        out = QVariant(json.toBool());
        return true;
    case QJsonValue::Double:
        out = QVariant(json.toDouble());
        return true;
    case QJsonValue::String:
        out = QVariant(json.toString());
        return true;
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : json.toArray()) {
            QVariant v;
            if (!decode(item, v))
                return false;
            list.append(v);
        }
        out = list;
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (object.size() != 1)
            return false;
        const QString tag = object.begin().key();
        const QJsonValue inner = object.begin().value();
        if (tag == kInt) {
            bool ok = false;
            const qlonglong n = inner.toString().toLongLong(&ok);
            if (!ok)
                return false;
            out = QVariant(n);
            return true;
        }
        if (tag == kMap) {
            if (!inner.isObject())
                return false;
            QVariantMap map;
            const QJsonObject members = inner.toObject();
            for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
                QVariant v;
                if (!decode(it.value(), v))
                    return false;
                map.insert(it.key(), v);
            }
            out = map;
            return true;
        }
        if (tag == kDouble) {
            const QString s = inner.toString();
            if (s == QLatin1String("nan"))
                out = QVariant(std::nan(""));
            else if (s == QLatin1String("inf"))
                out = QVariant(std::numeric_limits<double>::infinity());
            else if (s == QLatin1String("-inf"))
                out = QVariant(-std::numeric_limits<double>::infinity());
            else
                return false;
            return true;
        }
        if (tag == kBytes) {
            auto result = QByteArray::fromBase64Encoding(inner.toString().toLatin1());
            if (!result)
                return false;
            out = QVariant(*result);
            return true;
        }
        if (tag == kDate) {
            const QDateTime date = QDateTime::fromString(inner.toString(), Qt::ISODateWithMs);
            if (!date.isValid())
                return false;
            out = QVariant(date);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// The rename itself must reach the disk too.
void syncFolder(const QString &filePath)
{
    // Syncing a file does not cover its name, which lives in the folder, so the folder itself is
    // opened and synced. encodeName() gives the path bytes that the system call expects.
    const QByteArray dir = QFile::encodeName(QFileInfo(filePath).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QMutex &standardMutex()
{
    static QMutex mutex;
    return mutex;
}

// Guarded by standardMutex() and never deleted, so the destructor of the shared store does not
// run; its last write comes from synchronizeAll() at exit.
UserDefaults *s_standard = nullptr;

// Stores replaced by a data root change stay alive: callers may hold references.
std::vector<UserDefaults *> &retiredStores()
{
    static std::vector<UserDefaults *> stores;
    return stores;
}

QString standardFilePath()
{
    return AppFolders::dataRoot() + QStringLiteral("/preferences.json");
}

// One JSON file, flushed to disk and renamed over the old one.
bool writeFile(const QString &path, const QVariantMap &values)
{
    QJsonObject object;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), encode(it.value()));
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Indented);

    if (!AppFolders::ensureFolder(QFileInfo(path).absolutePath())) {
        Log::error(QStringLiteral("Preferences could not be written to %1: no folder").arg(path));
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes a temporary file, flushes it to disk and renames it over the old one.
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        // Set before the first byte is written, so the content is not readable by other users in
        // the meantime, and the file keeps this mode after the rename.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A short write counts as failure: cancelWriting() and the skipped commit() leave the old
        // file in place.
        ok = file.write(data) == data.size();
        ok = ok ? file.commit() : (file.cancelWriting(), false);
    }
    if (ok)
        syncFolder(path);
    else
        Log::error(QStringLiteral("Preferences could not be written to %1: %2").arg(path, file.errorString()));
    return ok;
}

}  // namespace

// Shared between the store and the block waiting on its queue. enable_shared_from_this lets
// changed() give that block a weak pointer, which works only while a shared_ptr owns the object,
// as the constructor arranges.
struct UserDefaults::Private : std::enable_shared_from_this<UserDefaults::Private> {
    QString path;
    mutable QMutex mutex;  // values, defaults and the change counts
    QMutex writeMutex;     // one write of the file at a time, in order
    QVariantMap values;
    QVariantMap defaults;
    quint64 changes = 0;  // every change counts one
    quint64 written = 0;  // the changes the file holds
    // True while a block is waiting to run. flush() clears it under the same lock that takes the
    // snapshot, so a change made after the snapshot queues a new block.
    bool queued = false;
    std::shared_ptr<DispatchQueue> queue;

    void load();
    // Under `mutex`: counts a change and queues the file's write.
    void changed();
    // Writes the file when it lags behind; true when it holds every change.
    bool flush();

    // Every open store, for synchronizeAll().
    static QMutex &openMutex();
    static std::vector<std::weak_ptr<Private>> &openStores();
    static void registerStore(const std::shared_ptr<Private> &store);
};

namespace {

void synchronizeAtExit()
{
    UserDefaults::synchronizeAll();
}

}  // namespace

QMutex &UserDefaults::Private::openMutex()
{
    static auto *mutex = new QMutex;  // lives until exit, as the stores may
    return *mutex;
}

std::vector<std::weak_ptr<UserDefaults::Private>> &UserDefaults::Private::openStores()
{
    static auto *stores = new std::vector<std::weak_ptr<Private>>;
    return *stores;
}

// The static initialiser runs once per process, so the exit hooks are added with the first store
// only. Both hooks may fire; the second run finds written equal to changes for the stores already
// saved and writes nothing for them.
void UserDefaults::Private::registerStore(const std::shared_ptr<Private> &store)
{
    // At the application's end (everything still alive), else the process's.
    static const bool hooked = [] {
        qAddPostRoutine(&synchronizeAtExit);
        std::atexit(&synchronizeAtExit);
        return true;
    }();
    Q_UNUSED(hooked)
    QMutexLocker locker(&openMutex());
    std::erase_if(openStores(), [](const std::weak_ptr<Private> &p) { return p.expired(); });
    openStores().push_back(store);
}

// Runs in the constructor before the store is registered or handed out, so it takes no lock. A
// missing file gives an empty store without a message. The counters stay untouched, so loading
// alone causes no write.
void UserDefaults::Private::load()
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(QStringLiteral("Preferences not readable: %1").arg(path));
        return;
    }
    const QByteArray data = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    bool ok = error.error == QJsonParseError::NoError && doc.isObject();
    QVariantMap loaded;
    if (ok) {
        const QJsonObject object = doc.object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            QVariant v;
            if (!decode(it.value(), v)) {
                // One unreadable entry costs that entry, not the whole store.
                Log::warning(QStringLiteral("Preferences: dropped an unreadable value for \"%1\"").arg(it.key()));
                continue;
            }
            if (v.isValid())
                loaded.insert(it.key(), v);
        }
    } else {
        // Keep the damaged file for inspection; it would be overwritten by the next write.
        const QString aside = path + QStringLiteral(".corrupt");
        // QFile::copy() refuses to overwrite, so an older copy must go first or the newly damaged
        // file would not be kept. Only the latest copy survives.
        QFile::remove(aside);
        QFile::copy(path, aside);
        Log::warning(QStringLiteral("Preferences file is damaged (%1); starting empty, copy kept at %2")
                         .arg(error.errorString(), aside));
    }
    values = loaded;
}

void UserDefaults::Private::changed()
{
    ++changes;
    if (queued)
        return;
    queued = true;
    // Writes behind the caller: a burst of changes costs one write, and the
    // main thread never waits for the disk.
    std::weak_ptr<Private> weak = shared_from_this();
    queue->async([weak] {
        // The weak pointer keeps a queued write from prolonging the life of a destroyed store. The
        // destructor has flushed by then, so a failed lock() means there is nothing to do here.
        if (auto self = weak.lock())
            self->flush();
    });
}

// Holds writeMutex throughout but mutex only to copy and to record, so getters and setters go on
// while the disk is busy. A second caller waits for the running write, then takes its own
// snapshot. An older snapshot therefore cannot replace a newer one.
bool UserDefaults::Private::flush()
{
    QMutexLocker writing(&writeMutex);
    QVariantMap snapshot;
    quint64 target = 0;
    {
        QMutexLocker locker(&mutex);
        queued = false;
        if (written == changes)
            return true;
        snapshot = values;
        // Remembers which state the snapshot holds. If changes goes from 3 to 4 during the write,
        // written becomes 3 afterwards, so the file still counts as lagging and the block queued
        // by change 4 writes it.
        target = changes;
    }
    if (!writeFile(path, snapshot))
        return false;  // the next change or synchronize() tries again
    QMutexLocker locker(&mutex);
    written = target;
    return true;
}

// Compares the path on every call, so a new data root is noticed even without
// resetStandardUserDefaults(). Flush, retirement and creation happen under standardMutex(), so two
// threads calling at once get the same store.
UserDefaults &UserDefaults::standardUserDefaults()
{
    const QString path = standardFilePath();
    QMutexLocker locker(&standardMutex());
    if (!s_standard || s_standard->filePath() != path) {
        if (s_standard) {
            // The next store reads the file: what this one holds goes first.
            s_standard->synchronize();
            retiredStores().push_back(s_standard);
        }
        s_standard = new UserDefaults(path);
    }
    return *s_standard;
}

// Only lets go of the current store. The next standardUserDefaults() call opens a new one and
// reads the file afresh, even if the path is the same.
void UserDefaults::resetStandardUserDefaults()
{
    QMutexLocker locker(&standardMutex());
    if (s_standard) {
        s_standard->synchronize();
        retiredStores().push_back(s_standard);
        s_standard = nullptr;
    }
}

void UserDefaults::synchronizeAll()
{
    // Strong references are collected first and flushed after openMutex() is released, so disk
    // writes do not hold up the opening of other stores, and no store's data vanishes in
    // mid-flush.
    std::vector<std::shared_ptr<Private>> stores;
    {
        QMutexLocker locker(&Private::openMutex());
        for (const auto &weak : Private::openStores())
            if (auto store = weak.lock())
                stores.push_back(std::move(store));
    }
    for (const auto &store : stores)
        store->flush();
}

UserDefaults::UserDefaults(const QString &filePath) : d(std::make_shared<Private>())
{
    d->path = filePath;
    d->queue = DispatchQueue::createSerial(QStringLiteral("preferences"));
    d->load();
    Private::registerStore(d);
}

UserDefaults::~UserDefaults()
{
    d->flush();
}
// Both maps are looked up under one lock and the result is returned by value, so it stays valid
// when another thread changes the key. A stored value hides the default; removing it brings the
// default back.
QVariant UserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker locker(&d->mutex);
    auto it = d->values.constFind(key);
    if (it != d->values.constEnd())
        return it.value();
    return d->defaults.value(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits are enough to read back the same double, at the price of
        // long forms: 0.1 gives 0.10000000000000001.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // The bound is 2^63, one past the largest qint64, where the cast would be undefined; such
        // values, NaN and infinity give 0. Within it the cast drops the fraction: 2.9 gives 2 and
        // -2.9 gives -2.
        if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d <= -9.2233720368547758e18)
            return 0;
        return qint64(d);
    }
    case QMetaType::QString: {
        bool ok = false;
        // Tried as an integer first so that large values keep every digit. Text such as "3.7" or
        // "1e3" goes through double instead, giving 3 and 1000.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) && std::fabs(d) < 9.2233720368547758e18 ? qint64(d) : 0;
    }
    default:
        return 0;
    }
}

double UserDefaults::doubleForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        return double(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
        return v.toLongLong() != 0;
    case QMetaType::Double:
        return v.toDouble() != 0.0;
    case QMetaType::QString: {
        // Accepts yes and true in any letter case, and any nonzero integer: " Yes " and "-1" are
        // true. "0", "no" and "on" are false, since text that is not an integer converts to 0.
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("yes") || s == QLatin1String("true") || s.toLongLong() != 0;
    }
    default:
        return false;
    }
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker locker(&d->mutex);
    return d->values.contains(key);
}

QStringList UserDefaults::allKeys() const
{
    QMutexLocker locker(&d->mutex);
    return d->values.keys();
}

void UserDefaults::setObject(const QString &key, const QVariant &value)
{
    QVariant stored;
    if (!normalise(value, stored)) {
        Log::error(QStringLiteral("Preferences cannot hold a value of type %1 (key \"%2\")")
                       .arg(QString::fromLatin1(value.typeName()), key));
        return;
    }
    // Must come before the lock below: removeObjectForKey() takes the same non-recursive mutex and
    // would deadlock.
    if (!stored.isValid()) {
        removeObjectForKey(key);
        return;
    }
    QMutexLocker locker(&d->mutex);
    d->values.insert(key, stored);
    d->changed();
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::setInteger(const QString &key, qint64 value)
{
    setObject(key, QVariant(qlonglong(value)));
}

void UserDefaults::setDouble(const QString &key, double value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::setBool(const QString &key, bool value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    QMutexLocker locker(&d->mutex);
    // Removing an absent key counts as no change and causes no write.
    if (d->values.remove(key) > 0)
        d->changed();
}

// Merges into the defaults already registered, the later call winning for a repeated key.
// changed() is not called because defaults are never written to the file, so they have to be
// registered again on each run.
void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    QMutexLocker locker(&d->mutex);
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        QVariant n;
        if (normalise(it.value(), n) && n.isValid())
            d->defaults.insert(it.key(), n);
        else
            Log::warning(QStringLiteral("Preferences: default for \"%1\" has an unsupported type").arg(it.key()));
    }
}

bool UserDefaults::synchronize()
{
    // A failed write is tried again, so the caller learns whether the data is on disk now.
    return d->flush();
}

QString UserDefaults::filePath() const
{
    return d->path;
}
