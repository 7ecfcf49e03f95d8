#pragma once

// One SQLite connection. Statements run with bound values only; a failing
// statement is logged (its text holds no outside value) and reported through
// the return value, never thrown. Prepared statements are kept per text and
// reused.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QVRResultSet;

class QVRDatabase {
public:
    // SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
    static constexpr int DefaultOpenFlags = 0x00000002 | 0x00000004;
    // The default flags and SQLITE_OPEN_NOMUTEX, for a connection that one
    // thread at a time uses.
    static constexpr int WriterOpenFlags = DefaultOpenFlags | 0x00008000;
    // SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX. Not a shared cache: readers
    // in one cache share one snapshot, so a read that starts after a commit
    // would miss it while an older read is still open.
    static constexpr int ReaderOpenFlags = 0x00008001;
    static constexpr int BusyRetryMilliseconds = 2000;

    explicit QVRDatabase(const QString &path);
    ~QVRDatabase();
    QVRDatabase(const QVRDatabase &) = delete;
    QVRDatabase &operator=(const QVRDatabase &) = delete;

    // Opens with the default flags (read, write, create). A file that is not
    // a database is refused and left untouched.
    bool open();
    bool openWithFlags(int flags);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString databasePath() const { return path_; }
    // For connection settings this class has no call of its own for.
    sqlite3 *sqliteHandle() const { return db_; }

    bool executeUpdate(const QString &sql, const QVariantList &arguments = {});

    // The values of one statement, set in order by the caller. Texts are
    // converted to UTF-8 once into a buffer of the connection that SQLite
    // reads in place until the statement is done.
    class Values {
    public:
        // A null text is NULL, as executeUpdate binds it.
        void text(const QString &value);
        void integer(qint64 value);
        // The decimal text of a number, as SQLite stores it in a text column.
        void decimal(qint64 value);
        void real(double value);
        void value(const QVariant &value);

    private:
        friend class QVRDatabase;
        Values(QVRDatabase *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
        bool next();
        void check(int rc);
        QVRDatabase *db_;
        sqlite3_stmt *stmt_;
        int index_ = 0;
        bool ok_ = true;
    };
    // Binds through `bind` in place of a list of variants: no variant per
    // value for callers that hold typed values (the mapper's inserts).
    bool executeUpdate(const QString &sql, const std::function<void(Values &)> &bind);
    // Null when the statement cannot be prepared or bound.
    std::unique_ptr<QVRResultSet> executeQuery(const QString &sql, const QVariantList &arguments = {});
    // Queries run by every connection of the process so far (tests and
    // benchmarks tell with it how many reads an operation costs).
    static qint64 queryCount();
    qint64 lastInsertRowId() const;
    int changes() const;
    bool hasOpenResultSets() const { return openResultSets_ > 0; }

    // State a caller keeps with this connection, one per type (the mapper's
    // statement texts per search), made on first use and freed with the
    // connection. Used as the connection is: by one thread at a time.
    template <class T>
    T &callerState()
    {
        for (const auto &[type, state] : callerStates_) {
            if (*type == typeid(T))
                return *static_cast<T *>(state.get());
        }
        auto state = std::make_shared<T>();
        T &made = *state;
        callerStates_.emplace_back(&typeid(T), std::move(state));
        return made;
    }

    int lastErrorCode() const { return lastErrorCode_; }
    QString lastErrorMessage() const { return lastErrorMessage_; }

    bool beginTransaction();          // exclusive
    bool beginDeferredTransaction();
    bool commit();
    bool rollback();
    bool startSavePointWithName(const QString &name, QString *error);
    bool releaseSavePointWithName(const QString &name, QString *error);
    bool rollbackToSavePointWithName(const QString &name, QString *error);

private:
    friend class QVRResultSet;
    sqlite3_stmt *prepare(const QString &sql, bool *fromCache);
    bool bindArguments(sqlite3_stmt *stmt, const QVariantList &arguments, const QString &sql);
    bool stepUpdate(sqlite3_stmt *stmt, bool cacheable, const QString &sql);
    int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, bool inPlace);
    int bindText(sqlite3_stmt *stmt, int index, const QString &text, bool inPlace);
    // Room for n bytes of UTF-8 that stays put until the next update.
    char *textSpace(qsizetype n);
    void releaseStatement(sqlite3_stmt *stmt, bool cached, const QString &sql);
    void recordError(const QString &sql);
    bool executeSavePointStatement(const QString &sql, QString *error);

    QString path_;
    sqlite3 *db_ = nullptr;
    // A kept statement stays in the cache while it runs, marked in use, so
    // that running it again costs one look-up instead of taking it out and
    // putting it back. A caller's plan for its rows (QVRResultSet::
    // statementPlan) stays with it, marked with its owner and with how often
    // SQLite had compiled the statement when the plan was made: a changed
    // schema compiles it again, with other columns.
    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
        const void *planOwner = nullptr;
        int planCompiles = -1;
        std::shared_ptr<void> plan;
    };
    QHash<QString, CachedStatement> statements_;
    // The entry found last and its text; forgotten whenever entries move.
    CachedStatement *cachedEntry(const QString &sql);
    void forgetLastEntry();
    QString lastSql_;
    CachedStatement *lastEntry_ = nullptr;
    std::vector<std::pair<const std::type_info *, std::shared_ptr<void>>> callerStates_;
    int openResultSets_ = 0;
    // UTF-8 of the texts of the update being run. A full block is kept
    // (SQLite still reads it) until the next update starts.
    std::vector<char> text_;
    qsizetype textUsed_ = 0;
    std::vector<std::vector<char>> textFull_;
    int lastErrorCode_ = 0;
    QString lastErrorMessage_;
};
