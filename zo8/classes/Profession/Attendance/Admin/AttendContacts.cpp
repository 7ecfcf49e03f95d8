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
    static QSet<QString> asked;
    QStringList missing;
    {
        QMutexLocker guard(&lock);
        for (const QString &mid : mids) {
            const QString key = mid + QLatin1Char('+') + coId;
            if (mid.isEmpty() || asked.contains(key) || stored(mid, coId))
                continue;
            asked.insert(key);
            missing.append(mid);
        }
    }
    if (missing.isEmpty())
        return;
    QPointer<QObject> owner(context);
    // The store asking is held until its answer is in: the hub may replace
    // its module meanwhile, and the last hold goes on the main thread.
    std::shared_ptr<ContactModuleProtocol> held = PelmoMainModule::mainModule()->contactModule();
    if (held.get() != static_cast<ContactModuleProtocol *>(ContactModule::shared()))
        held.reset();
    DispatchQueue::globalQueue()->async([missing, owner, done, held]() mutable {
        if (ContactModule *contacts = held ? static_cast<ContactModule *>(held.get()) : ContactModule::shared())
            contacts->loadCacheContacts(missing);
        DispatchQueue::mainQueue()->async([owner, done, held = std::move(held)]() mutable {
            held.reset();
            if (owner && done)
                done();
        });
    });
}

}  // namespace AttendContacts
