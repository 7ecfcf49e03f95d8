#include "QVRDatabase.h"

#include "QVRResultSet.h"
#include "foundation/Log.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <atomic>
#include <sqlite3.h>

namespace {
std::atomic<qint64> g_queryCount{0};
}

qint64 QVRDatabase::queryCount()
{
    return g_queryCount.load();
}

QVRDatabase::QVRDatabase(const QString &path)
    : path_(path)
{
}

QVRDatabase::~QVRDatabase()
{
    close();
}

bool QVRDatabase::open()
{
    return openWithFlags(DefaultOpenFlags);
}

bool QVRDatabase::openWithFlags(int flags)
{
    if (db_)
        return true;
    sqlite3 *db = nullptr;
    const QByteArray file = path_.toUtf8();
    // The database is private like the other files of the data root: made
    // owner-only before SQLite writes a byte (its journals copy the mode).
    if ((flags & SQLITE_OPEN_CREATE) && !path_.isEmpty() && path_ != QLatin1String(":memory:")
        && !path_.startsWith(QLatin1String("file:"))) {
        QFile f(path_);
        if (f.exists() || f.open(QIODevice::WriteOnly)) {
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, BusyRetryMilliseconds);
        // Opening is lazy in SQLite: read the schema now so that a file that
        // is not a database is refused here, before anything writes to it.
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        lastErrorCode_ = rc;
        lastErrorMessage_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        Log::warning(QStringLiteral("Could not open the database at %1: %2 (%3)")
                         .arg(path_, lastErrorMessage_)
                         .arg(rc));
        if (db)
            sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    return true;
}

void QVRDatabase::close()
{
    if (!db_)
        return;
    for (const CachedStatement &cached : std::as_const(statements_)) {
        if (!cached.inUse)
            sqlite3_finalize(cached.stmt);
    }
    statements_.clear();
    forgetLastEntry();
    // Result sets still open keep their statements and finalise them when
    // they end; close_v2 frees the connection once they are.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void QVRDatabase::recordError(const QString &sql)
{
    lastErrorCode_ = db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE;
    lastErrorMessage_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("no open database");
    // A read, change or removal in a table nobody created yet (a feature
    // that has not stored anything, a launch repair on a fresh install)
    // finds nothing to read or change: no error line for it.
    if (lastErrorMessage_.startsWith(QLatin1String("no such table"))) {
        const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
        if (verb == QLatin1String("select") || verb == QLatin1String("update") || verb == QLatin1String("delete"))
            return;
    }
    Log::warning(QStringLiteral("DB Error: %1 \"%2\" in statement: %3").arg(lastErrorCode_).arg(lastErrorMessage_, sql));
}

QVRDatabase::CachedStatement *QVRDatabase::cachedEntry(const QString &sql)
{
    // A batch runs one text (one shared string) over and over: it is known
    // by its address without hashing and comparing the whole text again.
    if (lastEntry_ && sql.constData() == lastSql_.constData() && sql.size() == lastSql_.size())
        return lastEntry_;
    const auto it = statements_.find(sql);
    if (it == statements_.end())
        return nullptr;
    lastSql_ = sql;
    lastEntry_ = &*it;
    return lastEntry_;
}

void QVRDatabase::forgetLastEntry()
{
    lastEntry_ = nullptr;
    lastSql_.clear();
}

sqlite3_stmt *QVRDatabase::prepare(const QString &sql, bool *fromCache)
{
    *fromCache = false;
    if (!db_) {
        recordError(sql);
        return nullptr;
    }
    CachedStatement *entry = cachedEntry(sql);
    if (entry && !entry->inUse) {
        entry->inUse = true;
        *fromCache = true;
        return entry->stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        recordError(sql);
        if (stmt)
            sqlite3_finalize(stmt);
        return nullptr;
    }
    // The same text already running (a nested read) gets a statement of its
    // own, finalised when it is done.
    if (!entry && !sql.isEmpty() && statements_.size() <= 64) {
        // Adding may move the entries.
        forgetLastEntry();
        CachedStatement kept;
        kept.stmt = stmt;
        kept.inUse = true;
        statements_.insert(sql, std::move(kept));
        *fromCache = true;
    }
    return stmt;
}

void QVRDatabase::releaseStatement(sqlite3_stmt *stmt, bool cached, const QString &sql)
{
    if (!stmt)
        return;
    // After a close the cache is empty or holds the new connection's
    // statements: an old one is finalised.
    CachedStatement *entry = cached && db_ ? cachedEntry(sql) : nullptr;
    if (!entry || entry->stmt != stmt) {
        sqlite3_finalize(stmt);
        return;
    }
    // The bindings stay: each use binds every value again before it steps
    // (a count that falls short is refused unrun), and clearing a statement
    // of several rows walks over a thousand of them.
    sqlite3_reset(stmt);
    entry->inUse = false;
}

char *QVRDatabase::textSpace(qsizetype n)
{
    if (textUsed_ + n > qsizetype(text_.size())) {
        // SQLite may still point into the full block: it is kept, not grown.
        if (textUsed_ > 0)
            textFull_.push_back(std::move(text_));
        text_ = std::vector<char>(size_t(std::max<qsizetype>(n, 4096) * 2));
        textUsed_ = 0;
    }
    char *space = text_.data() + textUsed_;
    textUsed_ += n;
    return space;
}

namespace {

// The UTF-8 of text at out, its end returned; out has room for three bytes
// a unit. Most stored texts (ids, numbers, times) are ASCII: narrowed here
// without the encoder.
char *writeUtf8(char *out, QStringView text)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && in[i] < 0x80) {
        out[i] = char(in[i]);
        ++i;
    }
    if (i == n)
        return out + n;
    thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return utf8.appendToBuffer(out + i, text.mid(i));
}

}  // namespace

int QVRDatabase::bindText(sqlite3_stmt *stmt, int index, const QString &text, bool inPlace)
{
    // A null pointer would be NULL, not the empty text.
    if (text.isEmpty())
        return sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC);
    // Converted here, in one pass: SQLite's own conversion of a UTF-16 text
    // costs several times as much (a query's key lists bind hundreds).
    const qsizetype room = 3 * text.size();
    char *start = textSpace(room);
    char *end = writeUtf8(start, text);
    if (!inPlace) {
        // SQLite keeps a copy: the statement may outlive the buffer's next use.
        const int rc = sqlite3_bind_text(stmt, index, start, int(end - start), SQLITE_TRANSIENT);
        textUsed_ -= room;
        return rc;
    }
    textUsed_ -= room - (end - start);
    return sqlite3_bind_text(stmt, index, start, int(end - start), SQLITE_STATIC);
}

int QVRDatabase::bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, bool inPlace)
{
    // The texts are read in place; a null text or data is no value, as
    // QVRDBUtils::isNoneValue tells.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(value.constData());
        if (s.isNull())
            return sqlite3_bind_null(stmt, index);
        return bindText(stmt, index, s, inPlace);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max())) {
            const QByteArray text = QByteArray::number(v);
            return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        return sqlite3_bind_int64(stmt, index, qint64(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray &data = *static_cast<const QByteArray *>(value.constData());
        if (data.isNull())
            return sqlite3_bind_null(stmt, index);
        return sqlite3_bind_blob(stmt, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QByteArray text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    default:
        return bindText(stmt, index, value.toString(), inPlace);
    }
}

bool QVRDatabase::bindArguments(sqlite3_stmt *stmt, const QVariantList &arguments, const QString &sql)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != arguments.size()) {
        lastErrorCode_ = SQLITE_RANGE;
        lastErrorMessage_ = QStringLiteral("the statement takes %1 values, %2 were given").arg(expected).arg(arguments.size());
        Log::warning(QStringLiteral("DB Error: %1 in statement: %2").arg(lastErrorMessage_, sql));
        return false;
    }
    for (int i = 0; i < arguments.size(); ++i) {
        if (bindValue(stmt, i + 1, arguments.at(i), false) != SQLITE_OK) {
            recordError(sql);
            return false;
        }
    }
    return true;
}

void QVRDatabase::Values::text(const QString &value)
{
    if (next())
        check(value.isNull() ? sqlite3_bind_null(stmt_, index_) : db_->bindText(stmt_, index_, value, true));
}

void QVRDatabase::Values::integer(qint64 value)
{
    if (next())
        check(sqlite3_bind_int64(stmt_, index_, value));
}

void QVRDatabase::Values::decimal(qint64 value)
{
    if (!next())
        return;
    char *start = db_->textSpace(20);
    const auto written = std::to_chars(start, start + 20, value);
    db_->textUsed_ -= 20 - (written.ptr - start);
    check(sqlite3_bind_text(stmt_, index_, start, int(written.ptr - start), SQLITE_STATIC));
}

void QVRDatabase::Values::real(double value)
{
    if (next())
        check(sqlite3_bind_double(stmt_, index_, value));
}

void QVRDatabase::Values::value(const QVariant &value)
{
    if (next())
        check(db_->bindValue(stmt_, index_, value, true));
}

bool QVRDatabase::Values::next()
{
    // Counted on after a failure, so that a wrong count is told as such.
    ++index_;
    return ok_;
}

void QVRDatabase::Values::check(int rc)
{
    ok_ = rc == SQLITE_OK;
}

bool QVRDatabase::stepUpdate(sqlite3_stmt *stmt, bool cacheable, const QString &sql)
{
    int rc = sqlite3_step(stmt);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        recordError(sql);
    releaseStatement(stmt, cacheable, sql);
    return ok;
}

bool QVRDatabase::executeUpdate(const QString &sql, const QVariantList &arguments)
{
    return executeUpdate(sql, [&arguments](Values &values) {
        for (const QVariant &argument : arguments)
            values.value(argument);
    });
}

bool QVRDatabase::executeUpdate(const QString &sql, const std::function<void(Values &)> &bind)
{
    bool cacheable = false;
    sqlite3_stmt *stmt = prepare(sql, &cacheable);
    if (!stmt)
        return false;
    textUsed_ = 0;
    textFull_.clear();
    Values values(this, stmt);
    if (bind)
        bind(values);
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (values.index_ != expected || !values.ok_) {
        if (values.index_ != expected) {
            lastErrorCode_ = SQLITE_RANGE;
            lastErrorMessage_ =
                QStringLiteral("the statement takes %1 values, %2 were given").arg(expected).arg(values.index_);
            Log::warning(QStringLiteral("DB Error: %1 in statement: %2").arg(lastErrorMessage_, sql));
        } else {
            recordError(sql);
        }
        releaseStatement(stmt, cacheable, sql);
        return false;
    }
    return stepUpdate(stmt, cacheable, sql);
}

std::unique_ptr<QVRResultSet> QVRDatabase::executeQuery(const QString &sql, const QVariantList &arguments)
{
    g_queryCount.fetch_add(1, std::memory_order_relaxed);
    bool cacheable = false;
    sqlite3_stmt *stmt = prepare(sql, &cacheable);
    if (!stmt)
        return nullptr;
    // A result set keeps its values while other statements run: SQLite
    // keeps copies of them.
    if (!bindArguments(stmt, arguments, sql)) {
        releaseStatement(stmt, cacheable, sql);
        return nullptr;
    }
    ++openResultSets_;
    return std::make_unique<QVRResultSet>(this, stmt, cacheable, sql);
}

qint64 QVRDatabase::lastInsertRowId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int QVRDatabase::changes() const
{
    return db_ ? sqlite3_changes(db_) : 0;
}

bool QVRDatabase::beginTransaction()
{
    return executeUpdate(QStringLiteral("begin exclusive transaction"));
}

bool QVRDatabase::beginDeferredTransaction()
{
    return executeUpdate(QStringLiteral("begin deferred transaction"));
}

bool QVRDatabase::commit()
{
    return executeUpdate(QStringLiteral("commit transaction"));
}

bool QVRDatabase::rollback()
{
    return executeUpdate(QStringLiteral("rollback transaction"));
}

static QString quotedSavePoint(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return escaped;
}

bool QVRDatabase::executeSavePointStatement(const QString &sql, QString *error)
{
    const bool ok = executeUpdate(sql);
    if (!ok && error)
        *error = lastErrorMessage_;
    return ok;
}

bool QVRDatabase::startSavePointWithName(const QString &name, QString *error)
{
    return executeSavePointStatement(QStringLiteral("savepoint '%1';").arg(quotedSavePoint(name)), error);
}

bool QVRDatabase::releaseSavePointWithName(const QString &name, QString *error)
{
    return executeSavePointStatement(QStringLiteral("release savepoint '%1';").arg(quotedSavePoint(name)), error);
}

bool QVRDatabase::rollbackToSavePointWithName(const QString &name, QString *error)
{
    return executeSavePointStatement(QStringLiteral("rollback transaction to savepoint '%1';").arg(quotedSavePoint(name)), error);
}
