#pragma once

// Notification permission and local notifications. Notifications are
// scheduled in-process while the program runs; when one fires it is shown
// through the desktop's notification service (org.freedesktop.Notifications
// on the session bus) when there is one, and handed to the program's
// handler, which decides what it means.
//
// Thousands may be pending: one timer waits for the earliest fire date. The
// pending list is kept in a file of the data root, written once per batch of
// changes (taken on the next turn of the event loop and written on a queue
// of its own, so the main thread never waits on the disk), and read back by restore()
// at start. Nothing runs while the client is closed, so a fire time missed
// meanwhile is shown once on the desktop at the next start, without the
// handler (no pop-up); a repeating notification then goes on.
//
// A desktop asks no permission: authorisation is granted unless the member
// switched notifications off in the preference kEnabledKey.

#include "LocalNotification.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class DispatchQueue;
class QTimer;

class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    // Badge, sound and alert.
    static constexpr int kAllTypes = 7;
    static constexpr const char *kEnabledKey = "UserNotificationsEnabled";

    static UserNotificationCenter *current();

    explicit UserNotificationCenter(QObject *parent = nullptr);
    ~UserNotificationCenter() override;

    // Answers on the main thread.
    void requestAuthorization(int types, std::function<void(bool granted)> completion);
    // The types the member allows now (0 when switched off).
    int enabledTypes() const;
    // The device token of this installation (made once per data root and
    // kept), handed to the completion on the main thread.
    void registerForRemoteNotifications(std::function<void(const QByteArray &token)> completion);

    // Replaces a pending notification of the same identifier. False for one
    // without identifier.
    bool schedule(const LocalNotification &notification);
    void cancel(const QString &identifier);
    // Cancels every pending notification whose user info holds all these
    // values (numbers and their text compare as numbers), except those
    // named in `keep`; returns how many.
    int cancelMatching(const QVariantMap &values, const QSet<QString> &keep = {});
    void cancelAll();
    QList<LocalNotification> pendingNotifications() const;
    // When the next pending notification fires (null when none is pending).
    QDateTime nextFireDate() const;

    // Reads the pending list kept at this path, shows the missed ones, arms
    // the timer, and writes every later change there.
    void restore(const QString &storePath);
    // Writes a batch of changes now instead of on the next turn, and
    // returns once it is on disk.
    void flush();
    // The file current() keeps its list in.
    static QString defaultStorePath();

    // The time the centre goes by (the wall clock unless a test sets one).
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock);
    // Where fired and missed notifications are shown (the desktop service
    // unless a test sets one).
    using Presenter = std::function<void(const LocalNotification &)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

    // Told of every fired notification.
    using Handler = std::function<void(const LocalNotification &)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Whether the desktop offers a notification service.
    static bool desktopServiceAvailable();
    // Shows a text through the desktop service; false when there is none.
    static bool showOnDesktop(const QString &title, const QString &body);

    // Fires a pending notification now.
    void fire(const QString &identifier);
    // Fires every notification due by now (what the timer does).
    void fireDue();

private:
    // Fire time (ms since the epoch) and identifier, earliest first.
    using Key = std::pair<qint64, QString>;
    using Order = std::set<Key>;
    struct Pending {
        LocalNotification notification;
        QDateTime next;
        qint64 fireMs = 0;  // the two dates as instants, worked out once
        qint64 nextMs = 0;
        Order::const_iterator order;  // its place in m_order, left without a search
    };
    QDateTime now() const;
    // Identifiers due by now, earliest first.
    QStringList dueIdentifiers() const;
    void insert(const LocalNotification &notification, const QDateTime &next);
    void remove(const QString &identifier);
    void deliver(const LocalNotification &notification, bool toHandler);
    // Moves a fired or missed notification on: repeats go to their next
    // occurrence after now, others leave. Answers what it moved.
    std::optional<LocalNotification> advance(const QString &identifier);
    void changed();
    void arm();
    // The pending list as the file keeps it.
    QByteArray serialized() const;
    // Writes a batch of changes; `wait` until it is on disk.
    void save(bool wait);

    QHash<QString, Pending> m_pending;
    Order m_order;
    QTimer *m_timer = nullptr;
    qint64 m_armedFor = -1;  // the fire time the timer waits for
    Handler m_handler;
    Presenter m_presenter;
    Clock m_clock;
    QString m_storePath;
    std::shared_ptr<DispatchQueue> m_writer;
    bool m_savePosted = false;
    bool m_dirty = false;
};
