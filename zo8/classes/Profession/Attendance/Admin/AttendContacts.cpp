#include "AttendContacts.h"

#include "Profession/Contact/ContactModule.h"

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
    DispatchQueue::globalQueue()->async([missing, owner, done] {
        if (ContactModule *contacts = ContactModule::shared())
            contacts->loadCacheContacts(missing);
        DispatchQueue::mainQueue()->async([owner, done] {
            if (owner && done)
                done();
        });
    });
}

}  // namespace AttendContacts
