#pragma once

// A new task whose send was cut off (the process ended, the answer was
// lost) may have been made by the server all the same. Before the outbox
// offers it again, the member's newest tasks are asked for: one with the
// same title, principal and deadline, made after the send began, is the
// task sent, and the entry counts as sent.

#include <QJsonArray>
#include <QJsonObject>

namespace TaskSentLookup {

// Registers the look-up with the outbox's failed-send offer.
void install();

// Whether one of the listed tasks is the one the request made; `since` is
// when the send began (ms since 1970).
bool madeBy(const QJsonArray &tasks, const QJsonObject &request, qint64 since);

}  // namespace TaskSentLookup
