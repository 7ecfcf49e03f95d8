#pragma once

// Named notifications with an object and a user-info map. Observers are
// callbacks; each registration returns a token used to remove it. Delivery
// runs synchronously on the posting thread.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // An empty name observes every notification.
    Token addObserver(const QString &name, Observer observer);
    // Removing inside a delivery is safe; the removed observer is not called again.
    void removeObserver(Token token);
    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});
    void post(const Notification &notification);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
