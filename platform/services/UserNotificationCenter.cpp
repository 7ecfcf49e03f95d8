#include "UserNotificationCenter.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace {
const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
// Qt timers take a signed 32-bit interval.
constexpr qint64 kMaxTimerMs = 0x7fffffff;
}

UserNotificationCenter *UserNotificationCenter::current()
{
    static QPointer<UserNotificationCenter> center;
    if (!center)
        center = new UserNotificationCenter(QCoreApplication::instance());
    return center;
}

UserNotificationCenter::UserNotificationCenter(QObject *parent) : QObject(parent) {}

UserNotificationCenter::~UserNotificationCenter() = default;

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
    cancel(notification.identifier);
    Pending pending{notification, new QTimer(this)};
    pending.timer->setSingleShot(true);
    const QString id = notification.identifier;
    connect(pending.timer, &QTimer::timeout, this, [this, id] { fire(id); });
    const qint64 delay = qBound<qint64>(0, QDateTime::currentDateTime().msecsTo(notification.fireDate), kMaxTimerMs);
    pending.timer->start(int(delay));
    m_pending.insert(id, pending);
    return true;
}

void UserNotificationCenter::cancel(const QString &identifier)
{
    const auto it = m_pending.find(identifier);
    if (it == m_pending.end())
        return;
    it->timer->stop();
    it->timer->deleteLater();
    m_pending.erase(it);
}

void UserNotificationCenter::cancelAll()
{
    const auto ids = m_pending.keys();
    for (const QString &id : ids)
        cancel(id);
}

QList<LocalNotification> UserNotificationCenter::pendingNotifications() const
{
    QList<LocalNotification> out;
    for (const Pending &p : m_pending)
        out.append(p.notification);
    return out;
}

void UserNotificationCenter::fire(const QString &identifier)
{
    const auto it = m_pending.find(identifier);
    if (it == m_pending.end())
        return;
    const LocalNotification notification = it->notification;
    // A timer that fires early (the interval was capped) waits again.
    const qint64 left = QDateTime::currentDateTime().msecsTo(notification.fireDate);
    if (left > 1000 && it->timer->isActive() == false && sender() == it->timer) {
        it->timer->start(int(qMin(left, kMaxTimerMs)));
        return;
    }
    cancel(identifier);
    if (enabledTypes() != 0)
        showOnDesktop(notification.title, notification.body);
    if (m_handler)
        m_handler(notification);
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
