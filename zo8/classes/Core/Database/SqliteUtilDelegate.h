#pragma once

// Turns the current result row of a SqliteUtil query into whatever the
// caller needs and appends it to the list being built.

#include <QVariantList>

struct sqlite3_stmt;

class SqliteUtilDelegate {
public:
    virtual ~SqliteUtilDelegate() = default;
    // `statement` stands on the current row; read its columns only.
    virtual void fetchData(QVariantList &list, sqlite3_stmt *statement) = 0;
};
