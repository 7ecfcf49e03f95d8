/*
 * Posts a transfer record to its observers on the main thread, at once when already there,
 * otherwise through a blocking dispatch.
 */
#include "PelmoTransportNotification.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

void PelmoTransportNotification::postOnMain(const QString &name, const QVRJsonModelPtr &record)
{
    auto post = [name, record] { NotificationCenter::defaultCenter().post(name, QVariant::fromValue(record)); };
    if (isMainThread())
        post();
    else
        dispatchMainSync(post);
}
