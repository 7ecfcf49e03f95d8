#pragma once

// Contacts for the administration rows without waiting on the server: the
// store's own rows only; the members it lacks are asked for once, off the
// main thread, and the caller redraws when they have arrived.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ContactData;
class QObject;

namespace AttendContacts {

std::shared_ptr<ContactData> stored(const QString &mid, const QString &coId);
// `done` runs on the main thread while `context` lives, only when something
// was asked for.
void fetchMissing(const QStringList &mids, const QString &coId, QObject *context, std::function<void()> done);

}  // namespace AttendContacts
