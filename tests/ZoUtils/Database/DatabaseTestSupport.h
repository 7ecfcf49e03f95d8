#pragma once

// Shared helpers of the database tests: log capture and fresh file names.

#include <QString>
#include <QStringList>

// Captures log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString &text) const;
};

// A database name not used before in this test program.
QString freshDatabaseName(const QString &prefix);
