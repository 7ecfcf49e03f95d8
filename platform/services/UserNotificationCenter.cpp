#include "UserNotificationCenter.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

#include <charconv>

namespace {
const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
// Qt timers take a signed 32-bit interval.
constexpr qint64 kMaxTimerMs = 0x7fffffff;

using Repeat = LocalNotification::Repeat;

// User info read back from the file holds numbers as doubles and callers
// may hold them as text, so numbers compare by value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Equal texts need no number parsing (the common case: "type" values).
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString
        && a.toString() == b.toString())
        return true;
    bool okA = false, okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

QDateTime occurrence(const QDateTime &anchor, Repeat repeat, qint64 k)
{
    switch (repeat) {
    case Repeat::Day:
        return anchor.addDays(k);
    case Repeat::Week:
        return anchor.addDays(7 * k);
    case Repeat::Month:
        return anchor.addMonths(int(k));
    case Repeat::Year:
        return anchor.addYears(int(k));
    case Repeat::None:
        break;
    }
    return anchor;
}

// The first occurrence after `after`, counted from the anchor so a monthly
// one on the 31st comes back to the 31st after a shorter month.
QDateTime nextAfter(const QDateTime &anchor, Repeat repeat, const QDateTime &after)
{
    if (repeat == Repeat::None || anchor > after)
        return anchor;
    const QDate a = anchor.date(), t = after.date();
    qint64 k = 0;
    switch (repeat) {
    case Repeat::Day:
        k = a.daysTo(t);
        break;
    case Repeat::Week:
        k = a.daysTo(t) / 7;
        break;
    case Repeat::Month:
        k = qint64(t.year() - a.year()) * 12 + t.month() - a.month();
        break;
    case Repeat::Year:
        k = t.year() - a.year();
        break;
    case Repeat::None:
        break;
    }
    k = qMax<qint64>(0, k - 1);
    while (occurrence(anchor, repeat, k) <= after)
        ++k;
    return occurrence(anchor, repeat, k);
}

const char *const kRepeatNames[] = {"", "day", "week", "month", "year"};

QString repeatName(Repeat repeat)
{
    return QString::fromLatin1(kRepeatNames[int(repeat)]);
}

Repeat repeatFromName(const QString &name)
{
    for (int i = 1; i < 5; ++i) {
        if (name == QLatin1String(kRepeatNames[i]))
            return Repeat(i);
    }
    return Repeat::None;
}
}

UserNotificationCenter *UserNotificationCenter::current()
{
    static QPointer<UserNotificationCenter> center;
    if (!center) {
        center = new UserNotificationCenter(QCoreApplication::instance());
        center->restore(defaultStorePath());
    }
    return center;
}

UserNotificationCenter::UserNotificationCenter(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UserNotificationCenter::fireDue);
}

UserNotificationCenter::~UserNotificationCenter()
{
    flush();
}

void UserNotificationCenter::requestAuthorization(int types, std::function<void(bool)> completion)
{
    const bool granted = types != 0 && enabledTypes() != 0;
    if (completion)
        dispatchMainAsync([completion, granted] { completion(granted); });
}

int UserNotificationCenter::enabledTypes() const
{
    const QString key = QString::fromLatin1(kEnabledKey);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.contains(key) && !defaults.boolForKey(key))
        return 0;
    return kAllTypes;
}

void UserNotificationCenter::registerForRemoteNotifications(std::function<void(const QByteArray &)> completion)
{
    const QString key = QStringLiteral("UserNotificationDeviceToken");
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QByteArray token = QByteArray::fromHex(defaults.stringForKey(key).toLatin1());
    if (token.size() != 32) {
        token = QUuid::createUuid().toRfc4122() + QUuid::createUuid().toRfc4122();
        defaults.setString(key, QString::fromLatin1(token.toHex()));
    }
    if (completion)
        dispatchMainAsync([completion, token] { completion(token); });
}

bool UserNotificationCenter::schedule(const LocalNotification &notification)
{
    if (notification.identifier.isEmpty())
        return false;
    remove(notification.identifier);
    insert(notification, notification.fireDate);
    changed();
    return true;
}

void UserNotificationCenter::cancel(const QString &identifier)
{
    if (!m_pending.contains(identifier))
        return;
    remove(identifier);
    changed();
}

int UserNotificationCenter::cancelMatching(const QVariantMap &values)
{
    QStringList matched;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        const QVariantMap &info = it->notification.userInfo;
        bool all = true;
        for (auto v = values.cbegin(); v != values.cend() && all; ++v) {
            const auto found = info.constFind(v.key());
            all = found != info.cend() && sameValue(*found, v.value());
        }
        if (all)
            matched.append(it.key());
    }
    for (const QString &id : std::as_const(matched))
        remove(id);
    if (!matched.isEmpty())
        changed();
    return int(matched.size());
}

void UserNotificationCenter::cancelAll()
{
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    m_order.clear();
    changed();
}

QList<LocalNotification> UserNotificationCenter::pendingNotifications() const
{
    QList<LocalNotification> out;
    out.reserve(m_pending.size());
    for (const Pending &p : m_pending)
        out.append(p.notification);
    return out;
}

QDateTime UserNotificationCenter::nextFireDate() const
{
    if (m_order.empty())
        return {};
    return m_pending.value(m_order.begin()->second).next;
}

void UserNotificationCenter::setClock(Clock clock)
{
    m_clock = std::move(clock);
    arm();
}

QDateTime UserNotificationCenter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void UserNotificationCenter::insert(const LocalNotification &notification, const QDateTime &next)
{
    // Working out an instant of a local date costs a time-zone look-up.
    const qint64 nextMs = next.toMSecsSinceEpoch();
    const qint64 fireMs = next == notification.fireDate ? nextMs : notification.fireDate.toMSecsSinceEpoch();
    m_pending.insert(notification.identifier, Pending{notification, next, fireMs, nextMs});
    m_order.emplace(nextMs, notification.identifier);
}

void UserNotificationCenter::remove(const QString &identifier)
{
    const auto it = m_pending.find(identifier);
    if (it == m_pending.end())
        return;
    m_order.erase(Key(it->nextMs, identifier));
    m_pending.erase(it);
}

void UserNotificationCenter::fire(const QString &identifier)
{
    if (const auto notification = advance(identifier))
        deliver(*notification, true);
}

QStringList UserNotificationCenter::dueIdentifiers() const
{
    const qint64 at = now().toMSecsSinceEpoch();
    QStringList due;
    for (const Key &key : m_order) {
        if (key.first > at)
            break;
        due.append(key.second);
    }
    return due;
}

void UserNotificationCenter::fireDue()
{
    const QStringList due = dueIdentifiers();
    // A handler may schedule or cancel; fire() skips what left meanwhile.
    for (const QString &id : std::as_const(due))
        fire(id);
    arm();
}

void UserNotificationCenter::deliver(const LocalNotification &notification, bool toHandler)
{
    if (enabledTypes() != 0) {
        if (m_presenter)
            m_presenter(notification);
        else
            showOnDesktop(notification.title, notification.body);
    }
    if (toHandler && m_handler)
        m_handler(notification);
}

std::optional<LocalNotification> UserNotificationCenter::advance(const QString &identifier)
{
    const auto it = m_pending.constFind(identifier);
    if (it == m_pending.cend())
        return std::nullopt;
    const LocalNotification notification = it->notification;
    remove(identifier);
    if (notification.repeat != LocalNotification::Repeat::None)
        insert(notification, nextAfter(notification.fireDate, notification.repeat, now()));
    changed();
    return notification;
}

void UserNotificationCenter::changed()
{
    m_dirty = true;
    arm();
    if (m_storePath.isEmpty() || m_savePosted)
        return;
    m_savePosted = true;
    QTimer::singleShot(0, this, [this] {
        m_savePosted = false;
        save(false);
    });
}

void UserNotificationCenter::arm()
{
    if (m_order.empty()) {
        m_timer->stop();
        m_armedFor = -1;
        return;
    }
    // A batch of changes behind the earliest date leaves the timer alone.
    const qint64 first = m_order.begin()->first;
    if (m_timer->isActive() && first == m_armedFor && !m_clock)
        return;
    // An interval capped below the real wait just makes fireDue() find
    // nothing and arm again.
    const qint64 delay = qBound<qint64>(0, first - now().toMSecsSinceEpoch(), kMaxTimerMs);
    m_armedFor = first;
    m_timer->start(int(delay));
}

QString UserNotificationCenter::defaultStorePath()
{
    return AppFolders::dataRoot() + QStringLiteral("/pending-notifications.json");
}

void UserNotificationCenter::restore(const QString &storePath)
{
    m_storePath = storePath;
    QFile file(storePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("pending")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        LocalNotification n;
        n.identifier = o.value(QLatin1String("identifier")).toString();
        n.title = o.value(QLatin1String("title")).toString();
        n.body = o.value(QLatin1String("body")).toString();
        n.soundName = o.value(QLatin1String("sound")).toString();
        n.fireDate = QDateTime::fromMSecsSinceEpoch(qint64(o.value(QLatin1String("fireDate")).toDouble()));
        n.userInfo = o.value(QLatin1String("userInfo")).toObject().toVariantMap();
        n.repeat = repeatFromName(o.value(QLatin1String("repeat")).toString());
        const QJsonValue nextValue = o.value(QLatin1String("next"));
        const QDateTime next =
            nextValue.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(nextValue.toDouble())) : n.fireDate;
        if (n.identifier.isEmpty() || !n.fireDate.isValid() || m_pending.contains(n.identifier))
            continue;
        insert(n, next);
    }
    // Missed while the client was closed: shown once, without the handler.
    const QStringList missed = dueIdentifiers();
    for (const QString &id : std::as_const(missed)) {
        if (const auto notification = advance(id))
            deliver(*notification, false);
    }
    arm();
}

namespace {
// The pending list is written by hand: Qt's JSON objects cost more than the
// rest of scheduling thousands of notifications.
void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, qsizetype(end - digits));
}

// UTF-8 straight into the buffer, JSON escapes on the way: written through a
// pointer into room made once (six bytes at most per UTF-16 unit), as
// appending byte by byte cost more than the rest of the list.
void appendJsonString(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size() * 6 + 2);
    char *o = out.data() + start;
    *o++ = '"';
    const QChar *c = text.constData();
    const QChar *const end = c + text.size();
    for (; c < end; ++c) {
        char32_t u = c->unicode();
        if (u < 0x80) {
            if (u == '"' || u == '\\') {
                *o++ = '\\';
                *o++ = char(u);
            } else if (u < 0x20) {
                *o++ = '\\';
                *o++ = 'u';
                *o++ = '0';
                *o++ = '0';
                *o++ = "0123456789abcdef"[u >> 4];
                *o++ = "0123456789abcdef"[u & 0xf];
            } else {
                *o++ = char(u);
            }
            continue;
        }
        if (c->isHighSurrogate() && c + 1 < end && (c + 1)->isLowSurrogate()) {
            u = QChar::surrogateToUcs4(*c, *(c + 1));
            ++c;
        } else if (c->isSurrogate()) {
            u = 0xFFFD;  // a lone half of a pair
        }
        if (u < 0x800) {
            *o++ = char(0xC0 | (u >> 6));
        } else if (u < 0x10000) {
            *o++ = char(0xE0 | (u >> 12));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
        } else {
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
        }
        *o++ = char(0x80 | (u & 0x3F));
    }
    *o++ = '"';
    out.resize(o - out.constData());
}

void appendJsonValue(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        appendJsonString(out, value.toString());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        appendNumber(out, value.toLongLong());
        return;
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    default: {
        // Anything else as Qt writes it, inside a one-element array.
        const QByteArray text = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
        out += text.mid(1, text.size() - 2);
        return;
    }
    }
}
}  // namespace

QByteArray UserNotificationCenter::serialized() const
{
    QByteArray out;
    out.reserve(qsizetype(m_pending.size()) * 512 + 16);
    out += "{\"pending\":[";
    bool first = true;
    for (const Pending &p : std::as_const(m_pending)) {
        const LocalNotification &n = p.notification;
        if (!first)
            out += ',';
        first = false;
        out += "{\"identifier\":";
        appendJsonString(out, n.identifier);
        out += ",\"title\":";
        appendJsonString(out, n.title);
        out += ",\"body\":";
        appendJsonString(out, n.body);
        out += ",\"sound\":";
        appendJsonString(out, n.soundName);
        out += ",\"fireDate\":";
        appendNumber(out, p.fireMs);
        out += ",\"next\":";
        appendNumber(out, p.nextMs);
        out += ",\"repeat\":";
        appendJsonString(out, repeatName(n.repeat));
        out += ",\"userInfo\":{";
        bool firstKey = true;
        for (auto it = n.userInfo.cbegin(); it != n.userInfo.cend(); ++it) {
            if (!firstKey)
                out += ',';
            firstKey = false;
            appendJsonString(out, it.key());
            out += ':';
            appendJsonValue(out, it.value());
        }
        out += "}}";
    }
    out += "]}";
    return out;
}

namespace {
// Writes the list owner-only and whole (a reader never sees half a file).
void writePending(const QString &path, const QByteArray &bytes)
{
    AppFolders::ensureFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Log::warning(QStringLiteral("pending notifications not saved"));
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        Log::warning(QStringLiteral("pending notifications not saved"));
}
}  // namespace

void UserNotificationCenter::save(bool wait)
{
    if (!m_dirty || m_storePath.isEmpty())
        return;
    m_dirty = false;
    // The list is taken here; the disk work runs on the centre's own queue,
    // in order, so a later list never lands before an earlier one.
    const QString path = m_storePath;
    const QByteArray bytes = serialized();
    if (!m_writer)
        m_writer = DispatchQueue::createSerial(QStringLiteral("pending-notifications"));
    if (wait)
        m_writer->sync([path, bytes] { writePending(path, bytes); });
    else
        m_writer->async([path, bytes] { writePending(path, bytes); });
}

void UserNotificationCenter::flush()
{
    save(true);
}

bool UserNotificationCenter::desktopServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
}

bool UserNotificationCenter::showOnDesktop(const QString &title, const QString &body)
{
    if (!desktopServiceAvailable())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << uint(0) << QString() << title << body << QStringList()
         << QVariantMap() << int(-1);
    const bool sent = QDBusConnection::sessionBus().send(call);
    if (!sent)
        Log::warning(QStringLiteral("desktop notification not sent"));
    return sent;
}
