#pragma once

// The rows of one query. Closes itself (and hands its statement back to the
// connection) when destroyed; the connection must outlive it.

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3_stmt;
struct sqlite3_value;
class QVRDatabase;

class QVRResultSet {
public:
    enum ColumnType { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

    QVRResultSet(QVRDatabase *db, sqlite3_stmt *stmt, bool cachedStatement, const QString &sql);
    ~QVRResultSet();
    QVRResultSet(const QVRResultSet &) = delete;
    QVRResultSet &operator=(const QVRResultSet &) = delete;

    bool next();
    // A step ended in an error rather than at the last row.
    bool failed() const { return failed_; }
    void close();

    int columnCount() const;
    QString columnNameForIndex(int index) const;
    // The index of the column of that name, any case (-1 when none). The
    // last name asked is remembered: row readers ask the same one per row.
    int columnIndexForName(const QString &name) const;
    int columnTypeForIndex(int index) const;
    bool columnIndexIsNull(int index) const;
    // Null QString for a NULL column.
    QString stringForColumnIndex(int index) const;
    // The stored UTF-8 of a text column, without a conversion; valid until
    // the next row. Empty for other storage classes.
    QByteArrayView utf8TextForColumnIndex(int index) const;
    qint64 longLongIntForColumnIndex(int index) const;
    int intForColumnIndex(int index) const;
    double doubleForColumnIndex(int index) const;
    QByteArray dataForColumnIndex(int index) const;
    QVariant objectForColumnIndex(int index) const;

    // One column of the row next() stepped to, looked up once for several
    // reads (its storage class, then its value); valid until the next step.
    class Column {
    public:
        int type() const;
        QString string() const;        // as stringForColumnIndex
        QByteArrayView utf8() const;   // as utf8TextForColumnIndex
        qint64 integer() const;
        double real() const;

    private:
        friend class QVRResultSet;
        explicit Column(sqlite3_value *value) : value_(value) {}
        sqlite3_value *value_;
    };
    Column column(int index) const;

    // What a caller worked out for the rows of this statement (the mapper's
    // column bindings), kept with the connection's statement of this text so
    // that the next query of the text finds it: null when none is kept for
    // `owner`, or when the statement was compiled again since (a changed
    // schema). Asked after the first next(). Statements of their own (a
    // nested read of the same text) keep nothing.
    std::shared_ptr<void> statementPlan(const void *owner) const;
    void setStatementPlan(const void *owner, std::shared_ptr<void> plan);

private:
    int compileCount() const;

    QVRDatabase *db_;
    sqlite3_stmt *stmt_;
    bool cached_;
    bool failed_ = false;
    QString sql_;
    mutable QString lastName_;
    mutable int lastIndex_ = -1;
};
