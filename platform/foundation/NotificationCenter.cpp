/*
 * Calls registered callbacks by notification name, synchronously on the thread that posts.
 * Registrations sit in a map behind one mutex and are held by shared_ptr, so that a post can copy
 * the matching ones, release the lock and then call them. An observer added during a delivery
 * therefore first hears the next post, while one removed during it is skipped through its flag.
 */
#include "NotificationCenter.h"

#include "Log.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <exception>
#include <map>
#include <vector>

namespace {

struct Registration {
    QString name;
    NotificationCenter::Observer observer;
    std::atomic<bool> removed{false};
};

}  // namespace

struct NotificationCenter::Private {
    QMutex mutex;
    // Ordered by token, so observers are called in the order they registered.
    std::map<Token, std::shared_ptr<Registration>> registrations;
    // Starts at 1 because addObserver() returns 0 for an empty callback, so 0 never names a
    // registration.
    Token nextToken = 1;
};

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter *center = new NotificationCenter;  // used until exit, from any thread
    return *center;
}

NotificationCenter::NotificationCenter() : d(std::make_unique<Private>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, Observer observer)
{
    if (!observer)
        return 0;
    auto registration = std::make_shared<Registration>();
    registration->name = name;
    registration->observer = std::move(observer);
    QMutexLocker locker(&d->mutex);
    const Token token = d->nextToken++;
    d->registrations.emplace(token, std::move(registration));
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    // Declared outside the lock's scope so that the observer, with whatever it captured, is not
    // destroyed while the mutex is held; a destructor that calls the center would otherwise
    // deadlock.
    std::shared_ptr<Registration> removed;
    {
        QMutexLocker locker(&d->mutex);
        auto it = d->registrations.find(token);
        if (it == d->registrations.end())
            return;
        removed = std::move(it->second);
        d->registrations.erase(it);
    }
    // A delivery in progress holds its own list; the flag keeps it from
    // calling this observer afterwards.
    removed->removed.store(true);
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification &notification)
{
    // Observers run without the lock so they may add, remove and post.
    std::vector<std::shared_ptr<Registration>> targets;
    {
        QMutexLocker locker(&d->mutex);
        for (const auto &[token, registration] : d->registrations) {
            if (registration->name.isEmpty() || registration->name == notification.name)
                targets.push_back(registration);
        }
    }
    for (const auto &registration : targets) {
        if (registration->removed.load())
            continue;
        // A throwing observer is logged and the loop goes on, so the remaining observers still get
        // the notification.
        try {
            registration->observer(notification);
        } catch (const std::exception &e) {
            Log::error(QStringLiteral("An observer of \"%1\" threw: %2")
                           .arg(notification.name, QString::fromUtf8(e.what())));
        } catch (...) {
            Log::error(QStringLiteral("An observer of \"%1\" threw").arg(notification.name));
        }
    }
}
