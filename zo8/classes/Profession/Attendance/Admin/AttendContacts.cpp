/*
 * Reads contacts from the local store and loads the absent ones in the background. fetchMissing
 * filters the ids under a lock, loads on the global queue and then hops to the main queue to call
 * back. Rows read through stored again after that callback.
 */
#include "AttendContacts.h"

#include "Profession/Contact/ContactModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "foundation/Dispatch.h"

#include <QMutex>
#include <QPointer>
#include <QSet>

namespace AttendContacts {

std::shared_ptr<ContactData> stored(const QString &mid, const QString &coId)
{
    ContactModule *contacts = ContactModule::shared();
    return contacts && !mid.isEmpty() ? contacts->contact(mid, coId, false) : nullptr;
}

void fetchMissing(const QStringList &mids, const QString &coId, QObject *context, std::function<void()> done)
{
    static QMutex lock;
    // Shared by all callers and never emptied, so a member is requested at most once per company
    // while the program runs.
    static QSet<QString> asked;
    QStringList missing;
    {
        QMutexLocker guard(&lock);
        for (const QString &mid : mids) {
            const QString key = mid + QLatin1Char('+') + coId;
            if (mid.isEmpty() || asked.contains(key) || stored(mid, coId))
                continue;
            // Marking the key while the lock is held also stops a duplicate later in the same
            // list, or a second caller, from asking again.
            asked.insert(key);
            missing.append(mid);
        }
    }
    if (missing.isEmpty())
        return;
    // The hub's store asks, and is held until its answer is in: the hub may
    // replace it meanwhile, and the last hold goes on the main thread.
    auto contacts = std::dynamic_pointer_cast<ContactModule>(PelmoMainModule::mainModule()->contactModule());
    if (!contacts)
        return;
    QPointer<QObject> owner(context);
    DispatchQueue::globalQueue()->async([missing, owner, done, contacts]() mutable {
        contacts->loadCacheContacts(missing);
        DispatchQueue::mainQueue()->async([owner, done, contacts = std::move(contacts)]() mutable {
            contacts.reset();
            // The context is checked here, on the main thread, just before the call.
            if (owner && done)
                done();
        });
    });
}

}  // namespace AttendContacts
