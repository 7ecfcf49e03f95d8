/*
 * Turns a stored record change into a notification posted on the main thread, and lets a screen
 * answer a burst of them with one reload. A follower's observer filters by kind and by the shows
 * callback, collects the id, then schedules a zero-delay timer or, for a hidden screen, sets
 * pending. The show watcher turns pending back into a schedule when the screen appears. Both paths
 * end in the timer callback, which tests visibility again before it hands over the ids.
 */
#include "Core/Hub/PelmoRecordChange.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace PelmoRecordChange {

void announce(Kind kind, const QString &id)
{
    // Kind and id are captured by copy because a post queued from another thread runs after the
    // caller's arguments may be gone.
    auto post = [kind, id] {
        NotificationCenter::defaultCenter().post(kNotification, {},
                                                 {{kKindKey, int(kind)}, {kIdKey, id}});
    };
    if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
}

} // namespace PelmoRecordChange

namespace {

// Takes a pending change when the screen shows again.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget *screen, std::function<void()> shown) : QObject(screen), m_shown(std::move(shown))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_shown)
            m_shown();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

} // namespace

struct PelmoRecordChangeFollower::Private {
    QPointer<QWidget> screen;
    QList<Kind> kinds;
    Shows shows;
    Reload reload;
    ReloadIds reloadIds;
    QStringList ids;  // followed since the last reload
    NotificationCenter::Token token = 0;
    QPointer<ShowWatcher> watcher;
    bool pending = false;
    bool scheduled = false;
    // Dies with this struct, so a timer that fires after the follower was destroyed finds its weak
    // guard expired and returns before touching a member.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void schedule()
    {
        if (scheduled)
            return;
        scheduled = true;
        std::weak_ptr<bool> guard = alive;
        QTimer::singleShot(0, screen, [this, guard] {
            if (guard.expired())
                return;
            // Reset before the reload runs, so a change announced during the reload can schedule
            // another turn.
            scheduled = false;
            if (!screen)
                return;
            // The screen may have been hidden since the timer was set. The ids stay collected, and
            // pending leaves them to the next show.
            if (!screen->isVisible()) {
                pending = true;
                return;
            }
            pending = false;
            QStringList taken;
            // Emptied before the callback, so ids arriving during it wait for the next turn.
            // Changes A, B, A are handed over as A, B.
            taken.swap(ids);
            taken.removeDuplicates();
            if (reloadIds)
                reloadIds(taken);
            else if (reload)
                reload();
        });
    }
};

PelmoRecordChangeFollower::PelmoRecordChangeFollower(QWidget *screen, QList<Kind> kinds, Shows shows, Reload reload)
    : d(new Private)
{
    d->screen = screen;
    d->kinds = std::move(kinds);
    d->shows = std::move(shows);
    d->reload = std::move(reload);
    if (screen) {
        Private *p = d;
        d->watcher = new ShowWatcher(screen, [p] {
            if (p->pending)
                p->schedule();
        });
    }
    Private *p = d;
    d->token = NotificationCenter::defaultCenter().addObserver(
        PelmoRecordChange::kNotification, [p](const Notification &n) {
            const auto kind = Kind(n.userInfo.value(PelmoRecordChange::kKindKey).toInt());
            if (!p->kinds.contains(kind) || !p->screen)
                return;
            const QString id = n.userInfo.value(PelmoRecordChange::kIdKey).toString();
            if (p->shows && !p->shows(kind, id))
                return;
            p->ids.append(id);
            if (p->screen->isVisible())
                p->schedule();
            else
                p->pending = true;
        });
}

PelmoRecordChangeFollower::~PelmoRecordChangeFollower()
{
    NotificationCenter::defaultCenter().removeObserver(d->token);
    // The screen owns the watcher as its parent. If the screen went first, this pointer is null
    // and the delete does nothing; otherwise the watcher must go before the struct its callback
    // points to.
    delete d->watcher.data();
    delete d;
}

PelmoRecordChangeFollower::PelmoRecordChangeFollower(QWidget *screen, QList<Kind> kinds, Shows shows,
                                                     ReloadIds reload)
    : PelmoRecordChangeFollower(screen, std::move(kinds), std::move(shows), Reload())
{
    d->reloadIds = std::move(reload);
}

std::unique_ptr<PelmoRecordChangeFollower> PelmoRecordChangeFollower::followingOne(
    QWidget *screen, QList<Kind> kinds, std::function<void(const QString &id)> follow)
{
    return std::make_unique<PelmoRecordChangeFollower>(
        screen, std::move(kinds), Shows(), ReloadIds([follow = std::move(follow)](const QStringList &changed) {
            // Duplicates are already removed here: A, A gives follow(A), while A, B gives an empty
            // id.
            follow(changed.size() == 1 ? changed.first() : QString());
        }));
}

std::unique_ptr<PelmoRecordChangeFollower> PelmoRecordChangeFollower::followingPeople(QWidget *screen, Reload redraw)
{
    return std::make_unique<PelmoRecordChangeFollower>(screen, QList<Kind>{Kind::Member, Kind::Friend}, Shows(),
                                                       std::move(redraw));
}

bool PelmoRecordChangeFollower::isPending() const
{
    return d->pending;
}
