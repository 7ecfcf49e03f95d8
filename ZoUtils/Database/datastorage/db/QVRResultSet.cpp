#include "QVRResultSet.h"

#include "QVRDatabase.h"

#include <sqlite3.h>

#include <algorithm>

QVRResultSet::QVRResultSet(QVRDatabase *db, sqlite3_stmt *stmt, bool cachedStatement, const QString &sql)
    : db_(db)
    , stmt_(stmt)
    , cached_(cachedStatement)
    , sql_(sql)
{
}

QVRResultSet::~QVRResultSet()
{
    close();
}

void QVRResultSet::close()
{
    if (!stmt_)
        return;
    db_->releaseStatement(stmt_, cached_, sql_);
    --db_->openResultSets_;
    stmt_ = nullptr;
}

bool QVRResultSet::next()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        db_->recordError(QString::fromUtf8(sqlite3_sql(stmt_)));
    }
    return false;
}

int QVRResultSet::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString QVRResultSet::columnNameForIndex(int index) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, index)) : QString();
}

int QVRResultSet::columnIndexForName(const QString &name) const
{
    if (!stmt_ || name.isEmpty())
        return -1;
    if (name == lastName_)
        return lastIndex_;
    int found = -1;
    const int count = columnCount();
    for (int i = 0; i < count && found < 0; ++i) {
        // An ASCII name is compared as it is, without a converted copy.
        const char *utf8 = sqlite3_column_name(stmt_, i);
        if (!utf8)
            continue;
        const QByteArrayView bytes(utf8);
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        const int order = ascii ? name.compare(QLatin1StringView(bytes), Qt::CaseInsensitive)
                                : QString::fromUtf8(bytes).compare(name, Qt::CaseInsensitive);
        if (order == 0)
            found = i;
    }
    lastName_ = name;
    lastIndex_ = found;
    return found;
}

int QVRResultSet::columnTypeForIndex(int index) const
{
    return stmt_ ? sqlite3_column_type(stmt_, index) : SQLITE_NULL;
}

bool QVRResultSet::columnIndexIsNull(int index) const
{
    return columnTypeForIndex(index) == SQLITE_NULL;
}

QString QVRResultSet::stringForColumnIndex(int index) const
{
    return stmt_ ? column(index).string() : QString();
}

QByteArrayView QVRResultSet::utf8TextForColumnIndex(int index) const
{
    return stmt_ ? column(index).utf8() : QByteArrayView();
}

int QVRResultSet::compileCount() const
{
    return sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
}

std::shared_ptr<void> QVRResultSet::statementPlan(const void *owner) const
{
    if (!stmt_ || !cached_)
        return nullptr;
    const QVRDatabase::CachedStatement *entry = db_->cachedEntry(sql_);
    if (!entry || entry->stmt != stmt_ || entry->planOwner != owner || entry->planCompiles != compileCount())
        return nullptr;
    return entry->plan;
}

void QVRResultSet::setStatementPlan(const void *owner, std::shared_ptr<void> plan)
{
    if (!stmt_ || !cached_)
        return;
    QVRDatabase::CachedStatement *entry = db_->cachedEntry(sql_);
    if (!entry || entry->stmt != stmt_)
        return;
    entry->planOwner = owner;
    entry->planCompiles = compileCount();
    entry->plan = std::move(plan);
}

QVRResultSet::Column QVRResultSet::column(int index) const
{
    return Column(sqlite3_column_value(stmt_, index));
}

// The value of the current row as the statement holds it, read without the
// connection's lock: a connection serves one thread at a time (the queue
// lends each one whole), and one call per column instead of three.
int QVRResultSet::Column::type() const
{
    return sqlite3_value_type(value_);
}

QString QVRResultSet::Column::string() const
{
    const int storage = type();
    if (storage == SQLITE_NULL)
        return QString();
    // The file keeps UTF-8: Qt's decoder is far cheaper than SQLite's
    // conversion to UTF-16 and the buffer it allocates per value.
    if (storage != SQLITE_BLOB) {
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(value_));
        if (!utf8)
            return QString(QLatin1String(""));
        return QString::fromUtf8(utf8, sqlite3_value_bytes(value_));
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(value_));
    const int bytes = sqlite3_value_bytes16(value_);
    if (!text)
        return QString(QLatin1String(""));
    return QString(reinterpret_cast<const QChar *>(text), bytes / int(sizeof(char16_t)));
}

QByteArrayView QVRResultSet::Column::utf8() const
{
    if (type() != SQLITE_TEXT)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value_));
    return QByteArrayView(text, text ? sqlite3_value_bytes(value_) : 0);
}

qint64 QVRResultSet::Column::integer() const
{
    return sqlite3_value_int64(value_);
}

double QVRResultSet::Column::real() const
{
    return sqlite3_value_double(value_);
}

qint64 QVRResultSet::longLongIntForColumnIndex(int index) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, index) : 0;
}

int QVRResultSet::intForColumnIndex(int index) const
{
    return stmt_ ? sqlite3_column_int(stmt_, index) : 0;
}

double QVRResultSet::doubleForColumnIndex(int index) const
{
    return stmt_ ? sqlite3_column_double(stmt_, index) : 0.0;
}

QByteArray QVRResultSet::dataForColumnIndex(int index) const
{
    if (!stmt_ || sqlite3_column_type(stmt_, index) == SQLITE_NULL)
        return QByteArray();
    const void *blob = sqlite3_column_blob(stmt_, index);
    const int bytes = sqlite3_column_bytes(stmt_, index);
    return QByteArray(static_cast<const char *>(blob), bytes);
}

QVariant QVRResultSet::objectForColumnIndex(int index) const
{
    switch (columnTypeForIndex(index)) {
    case SQLITE_INTEGER:
        return QVariant(longLongIntForColumnIndex(index));
    case SQLITE_FLOAT:
        return QVariant(doubleForColumnIndex(index));
    case SQLITE_BLOB:
        return QVariant(dataForColumnIndex(index));
    case SQLITE_TEXT:
        return QVariant(stringForColumnIndex(index));
    default:
        return QVariant();
    }
}
