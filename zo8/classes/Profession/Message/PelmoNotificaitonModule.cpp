/*
 * Lets the first request for a key schedule one post and drops later requests for that key until
 * the post has run. The pending keys sit behind a mutex, since requests may come from several
 * threads while the scheduled block removes its key.
 */
#include "PelmoNotificaitonModule.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <QVariant>

PelmoNotificaitonModule::PelmoNotificaitonModule()
    : PelmoNotificaitonModule([](int msec, std::function<void()> block) {
          dispatchAfter(msec, DispatchQueue::mainQueue(), std::move(block));
      })
{
}

PelmoNotificaitonModule::PelmoNotificaitonModule(Scheduler scheduler)
    : m_scheduler(std::move(scheduler)), m_state(std::make_shared<State>())
{
}

PelmoNotificaitonModule::~PelmoNotificaitonModule() = default;

QString PelmoNotificaitonModule::keyFor(const QString &name, const QVariant &object)
{
    // The type of the object decides, not its text: an int 8 and a 64-bit 8 give the same key,
    // while the string "8" falls to the bare name.
    switch (object.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return QStringLiteral("%1-%2").arg(name).arg(object.toULongLong());
    default:
        return name;
    }
}

bool PelmoNotificaitonModule::isPending(const QString &key) const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->willPostNotificationNames.contains(key);
}

bool PelmoNotificaitonModule::State::_addWillPostNotification(const QString &key)
{
    // Test and insert share one lock, so of two threads asking at once for a key just one gets
    // true and schedules.
    std::lock_guard<std::mutex> guard(lock);
    if (willPostNotificationNames.contains(key))
        return false;
    willPostNotificationNames.insert(key, true);
    return true;
}

void PelmoNotificaitonModule::State::_deletePostNotification(const QString &key)
{
    std::lock_guard<std::mutex> guard(lock);
    willPostNotificationNames.remove(key);
}

void PelmoNotificaitonModule::willPostNotification(const QString &name, const QVariant &object)
{
    if (name.isNull())
        return;
    const QString key = keyFor(name, object);
    // Absorbed by the pending post, which carries the first object.
    if (!m_state->_addWillPostNotification(key))
        return;
    m_scheduler(kDelayMs, [state = m_state, name, object, key] {
        auto post = [&] { NotificationCenter::defaultCenter().post(name, object); };
        if (isMainThread())
            post();
        else
            dispatchMainSync(post);
        // The key stays pending until the post has returned; the next request for it then starts a
        // new delay.
        state->_deletePostNotification(key);
    });
}
