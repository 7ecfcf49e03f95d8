#pragma once

// Where the transfer records are stored: the hub's database helper.

#include <QString>
#include <QtGlobal>

class QVRDBMapper;

namespace TransferStorage {

// Null without a hub or a database.
QVRDBMapper *db();
// Whether the table exists yet (a fresh install runs the start-up
// corrections before the tables are made).
bool hasTable(const QString &table);
// Sets every row of the table in state 0 or 1 to 2; nothing without the table.
void failUnfinished(const QString &table);
// The next id of the one sequence shared by every transfer record: uploads,
// downloads and the outbox.
qint64 newTransportId();

}  // namespace TransferStorage
