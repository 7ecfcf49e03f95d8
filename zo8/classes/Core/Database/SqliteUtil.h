#pragma once

// Reads an SQLite file that is not the program's own database (the region
// database): opens it by path, read-only, and hands every result row of a
// query to the delegate. Used by one thread at a time.

#include "Core/Database/SqliteUtilDelegate.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

struct sqlite3;

class SqliteUtil {
public:
    // Opens the file read-only; an open failure is logged ("数据库打开失败！")
    // and every later query answers nullopt. A missing file is not created.
    explicit SqliteUtil(const QString &fileName);
    ~SqliteUtil();
    SqliteUtil(const SqliteUtil &) = delete;
    SqliteUtil &operator=(const SqliteUtil &) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // Held strongly.
    std::shared_ptr<SqliteUtilDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<SqliteUtilDelegate> delegate) { m_delegate = std::move(delegate); }

    // The list the delegate filled row by row (empty without a delegate or
    // without rows); nullopt when the query cannot be prepared ("查询出错！").
    // A step error ends the rows early and answers what was read until then.
    std::optional<QVariantList> fetch(const QString &query);
    // The same with "?" placeholders bound in order (numbers as integers,
    // everything else as text).
    std::optional<QVariantList> fetch(const QString &query, const QVariantList &values);

private:
    sqlite3 *m_db = nullptr;
    std::shared_ptr<SqliteUtilDelegate> m_delegate;
};
