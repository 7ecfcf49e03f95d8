#include "QVRDBMapper.h"

#include "QVRColumnFill.h"
#include "QVRDBUtils.h"
#include "QVRDatabase.h"
#include "QVRResultSet.h"
#include "QVRTableManager.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QDir>
#include <QSet>
#include <cmath>
#include <typeinfo>
#include <limits>
#include <sqlite3.h>

const QString QVRDBMapper::DefaultDBName = QStringLiteral("Pelmo");

namespace {

const QStringList &reservedPropertyNames()
{
    static const QStringList names = {QStringLiteral("description"), QStringLiteral("hash"),
                                      QStringLiteral("superclass"), QStringLiteral("debugDescription")};
    return names;
}

// Either text form: the converted string, or the stored UTF-8 read as
// Latin-1 (its bytes above ASCII never match the ASCII words).
template <class Text>
bool textToBool(const Text &text, bool *ok)
{
    *ok = true;
    if (text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    *ok = false;
    return false;
}


// Whether a column reads its property straight, without a variant.
bool directColumn(const QVRDBProperty &column)
{
    return column.hasDirectAccess() && !column.isUserCalculate();
}

// The value bound for a column, handed to `sink` as a text, a number or,
// for the other kinds, the record's variant. Numbers are bound as numbers:
// in the "integer", "double" and "text" columns the mapper creates SQLite
// stores exactly what their decimal text would give, without the text
// round trip. A null text is stored as the empty text, never NULL.
// `direct`: directColumn(column), worked out once by a caller binding many rows.
template <class Sink>
void readBindValue(const QVRDBProperty &column, bool direct, const QVRDBRecord &record, const void *gadget,
                   Sink &&sink)
{
    if (direct) {
        switch (column.metaTypeId()) {
        case QMetaType::QString: {
            QString value;
            column.readDirect(gadget, &value);
            // Handed on as read: a copy per column would cost a reference
            // count each way.
            if (value.isNull())
                value = QString(QLatin1String(""));
            sink(std::as_const(value));
            return;
        }
        case QMetaType::Int: {
            int value = 0;
            column.readDirect(gadget, &value);
            sink(qint64(value));
            return;
        }
        case QMetaType::LongLong: {
            qint64 value = 0;
            column.readDirect(gadget, &value);
            sink(value);
            return;
        }
        case QMetaType::Bool: {
            bool value = false;
            column.readDirect(gadget, &value);
            sink(qint64(value ? 1 : 0));
            return;
        }
        case QMetaType::ULongLong: {
            quint64 value = 0;
            column.readDirect(gadget, &value);
            if (value <= quint64(std::numeric_limits<qint64>::max())) {
                sink(qint64(value));
                return;
            }
            break;
        }
        case QMetaType::Double: {
            double value = 0;
            column.readDirect(gadget, &value);
            if (std::isfinite(value)) {
                sink(value);
                return;
            }
            break;
        }
        case QMetaType::Float: {
            // Always a "double" column: the value its shortest text gives.
            float value = 0;
            column.readDirect(gadget, &value);
            if (std::isfinite(value)) {
                sink(double(value));
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    sink(QVRRecordClass::modelValueWithProperty(column, record));
}

QVariant bindValueOf(const QVRDBProperty &column, const QVRDBRecord &record, const void *gadget)
{
    QVariant bound;
    readBindValue(column, directColumn(column), record, gadget,
                  [&bound](const auto &value) { bound = QVariant(value); });
    return bound;
}

// The inserts bind straight from the record, without a variant per value.
// A number bound to a text column goes as the text SQLite would make of it.
struct StatementSink {
    QVRDatabase::Values &values;
    bool textColumn = false;
    void operator()(const QString &value) const { values.text(value); }
    void operator()(qint64 value) const { textColumn ? values.decimal(value) : values.integer(value); }
    void operator()(double value) const { values.real(value); }
    void operator()(const QVariant &value) const { values.value(value); }
};

QString buildColumnDefinitions(const QVRRecordClass &cls, const QVRModelInfos &infos)
{
    QStringList definitions;
    const QVRDBRecord &hooks = cls.hooks();
    for (const auto &original : infos.columns()) {
        QVRDBProperty column(*original);
        hooks.columeAttributeWithProperty(column);
        QString definition = QStringLiteral("%1 %2").arg(column.sqlColumeName(), column.sqlColumeType());
        if (column.sqlColumeType() == QLatin1String("text") && column.length > 0)
            definition += QStringLiteral("(%1)").arg(column.length);
        if (column.isNotNull)
            definition += QStringLiteral(" NOT NULL");
        if (column.isUnique)
            definition += QStringLiteral(" UNIQUE");
        if (!column.checkValue.isEmpty())
            definition += QStringLiteral(" CHECK(%1)").arg(column.checkValue);
        if (!column.defaultValue.isEmpty())
            definition += QStringLiteral(" DEFAULT %1").arg(column.defaultValue);
        definitions.append(definition);
    }
    return definitions.join(QLatin1Char(','));
}

} // namespace

QVRColumnFill::Binding QVRColumnFill::bind(const QVRModelInfos &infos, const QString &columnName)
{
    Binding binding;
    auto column = infos.objectWithSqlColumeName(columnName);
    if (!column)
        column = infos.objectWithSqlColumeNameNoCase(columnName);
    if (column && !column->isUserCalculate()) {
        binding.column = column;
        const QMetaProperty &property = column->metaProperty;
        binding.direct = column->hasDirectAccess() && property.isWritable()
                         && !reservedPropertyNames().contains(column->propertyName());
        binding.targetType = property.isValid() ? property.metaType().id() : int(QMetaType::UnknownType);
    } else {
        binding.unknown = column ? *column
                                 : QVRDBProperty(QVRDBProperty::UserCalculate, columnName, QStringLiteral("text"),
                                                 QString(), QString());
    }
    return binding;
}

namespace {

// Fast paths for the common property types; anything else goes through the
// general conversion of the record (modelSetValue). Kept local, so that the
// row loop of a full read can inline it.
void setColumnValue(QVRDBRecord &record, void *gadget, const QVRColumnFill::Binding &binding, QVRResultSet &rs,
                    int index)
{
    const QVRDBProperty &column = *binding.column;
    const QVRResultSet::Column cell = rs.column(index);
    if (binding.direct) {
        const int storage = cell.type();
        const bool number = storage == SQLITE_INTEGER || storage == SQLITE_NULL;
        switch (binding.targetType) {
        case QMetaType::QString:
            if (column.valueKind() == QVRDBProperty::KindText) {
                column.writeDirect(gadget, cell.string());
                return;
            }
            break;
        case QMetaType::Int:
            if (column.valueKind() == QVRDBProperty::KindInteger && number) {
                column.writeDirect(gadget, int(cell.integer()));
                return;
            }
            break;
        case QMetaType::Double:
            // Full double precision: the stored number, not its 15-digit text.
            if (column.valueKind() == QVRDBProperty::KindFloat && (number || storage == SQLITE_FLOAT)) {
                column.writeDirect(gadget, cell.real());
                return;
            }
            break;
        case QMetaType::LongLong:
            if (column.valueKind() == QVRDBProperty::KindText) {
                if (number) {
                    column.writeDirect(gadget, qint64(cell.integer()));
                    return;
                }
                // Stored text is parsed from its UTF-8 as it is: the same
                // digits without a conversion to UTF-16 first.
                bool ok = false;
                const qint64 value = storage == SQLITE_TEXT ? cell.utf8().toLongLong(&ok)
                                                            : cell.string().toLongLong(&ok);
                if (ok) {
                    column.writeDirect(gadget, value);
                    return;
                }
            }
            break;
        case QMetaType::ULongLong:
            // Outbox states and transport ids: every record has them. A
            // negative number has no unsigned text and takes the general
            // conversion.
            if (column.valueKind() == QVRDBProperty::KindText) {
                if (number) {
                    const qint64 value = cell.integer();
                    if (value >= 0) {
                        column.writeDirect(gadget, quint64(value));
                        return;
                    }
                } else if (storage == SQLITE_TEXT) {
                    bool ok = false;
                    const quint64 value = cell.utf8().toULongLong(&ok);
                    if (ok) {
                        column.writeDirect(gadget, value);
                        return;
                    }
                }
            }
            break;
        case QMetaType::Bool:
            if (column.valueKind() == QVRDBProperty::KindText) {
                if (number) {
                    column.writeDirect(gadget, cell.integer() != 0);
                    return;
                }
                bool ok = false;
                const bool value = storage == SQLITE_TEXT ? textToBool(QLatin1String(cell.utf8()), &ok)
                                                          : textToBool(cell.string(), &ok);
                if (ok) {
                    column.writeDirect(gadget, value);
                    return;
                }
            }
            break;
        default:
            break;
        }
    }
    record.modelSetValue(column, cell.string());
}

}  // namespace

void QVRColumnFill::set(QVRDBRecord &record, void *gadget, const Binding &binding, QVRResultSet &rs, int index)
{
    setColumnValue(record, gadget, binding, rs, index);
}

// What an insert of one class needs, worked out once per class and batch.
struct QVRDBMapper::InsertPlan {
    QString table;
    std::shared_ptr<const QVRModelInfos> infos;
    QVRModelInfos::PropertyPtr keyColumn;
    QString sqlWithKey;
    QString sqlWithoutKey;
    // Per column of infos: whether it is stored, and as text.
    QList<bool> storedColumns;
    QList<bool> textColumns;
    // The stored columns in statement order, with what binding each needs
    // worked out once: a pull binds tens of thousands of values.
    struct Bound {
        const QVRDBProperty *column;
        bool text;
        bool key;
        bool directText;  // a text member read straight from the record
        bool direct;      // any member read straight (directColumn)
        bool calculated;  // the record works the value out
    };
    std::vector<Bound> bound;
    // Statements of several rows, by row count, with and without the key.
    QHash<int, QString> rowsWithKey;
    QHash<int, QString> rowsWithoutKey;
    // Whether the table's rowid is a column of its own (a single integer
    // key): its rows then take that value, and a statement of several rows
    // would not tell each row's. Asked once per batch.
    enum { AliasUnknown, NoAlias, Alias } rowidAlias = AliasUnknown;

    bool prepare(const QVRRecordClass &cls)
    {
        table = cls.tableName();
        if (table.isEmpty())
            return false;
        infos = cls.getModelInfos();
        for (const auto &column : infos->columns()) {
            storedColumns.append(!column->sqlColumeName().isEmpty());
            textColumns.append(column->sqlColumeType().compare(QLatin1String("text"), Qt::CaseInsensitive) == 0);
        }
        keyColumn = cls.singlePrimaryKeyProperty();
        for (qsizetype i = 0; i < infos->columns().size(); ++i) {
            const auto &column = infos->columns().at(i);
            if (!storedColumns.at(i))
                continue;
            const bool direct = directColumn(*column);
            bound.push_back({column.get(), textColumns.at(i), column == keyColumn,
                             direct && column->metaTypeId() == QMetaType::QString, direct,
                             column->isUserCalculate()});
        }
        sqlWithKey = statement(nullptr, 1);
        sqlWithoutKey = keyColumn ? statement(keyColumn.get(), 1) : sqlWithKey;
        return true;
    }

    QString statement(const QVRDBProperty *skip, int rows) const
    {
        QString names;
        QString marks;
        for (const auto &column : infos->columns()) {
            if (column->sqlColumeName().isEmpty() || column.get() == skip)
                continue;
            if (!names.isEmpty()) {
                names += QLatin1Char(',');
                marks += QLatin1Char(',');
            }
            names += column->sqlColumeName();
            marks += QLatin1Char('?');
        }
        QString values = QLatin1Char('(') + marks + QLatin1Char(')');
        for (int i = 1; i < rows; ++i)
            values += QLatin1String(",(") + marks + QLatin1Char(')');
        return QStringLiteral("replace into %1(%2) values%3").arg(table, names, values);
    }

    const QString &sqlFor(bool skipKey, int rows)
    {
        if (rows == 1)
            return skipKey ? sqlWithoutKey : sqlWithKey;
        QHash<int, QString> &texts = skipKey && keyColumn ? rowsWithoutKey : rowsWithKey;
        auto found = texts.find(rows);
        if (found == texts.end())
            found = texts.insert(rows, statement(skipKey ? keyColumn.get() : nullptr, rows));
        return *found;
    }

    bool rowidIsAColumn(QVRDatabase *db)
    {
        if (rowidAlias == AliasUnknown) {
            rowidAlias = Alias;
            // A rowid bound by name is the row's whatever the table declares.
            for (const Bound &b : bound) {
                const QString &name = b.column->sqlColumeName();
                if (name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0
                    || name.compare(QLatin1String("oid"), Qt::CaseInsensitive) == 0
                    || name.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0)
                    return true;
            }
            auto rs = db->executeQuery(QStringLiteral("select count(*), max(upper(type)) from pragma_table_info(?) "
                                                      "where pk>0"),
                                       {table});
            if (rs && rs->next())
                rowidAlias = rs->intForColumnIndex(0) == 1
                                     && rs->stringForColumnIndex(1) == QLatin1String("INTEGER")
                                 ? Alias
                                 : NoAlias;
        }
        return rowidAlias == Alias;
    }
};

// The plans of one batch. A batch is mostly of one class: the last record's
// type and plan answer the next record of the same type without look-ups.
struct QVRDBMapper::InsertPlans {
    QHash<const QVRRecordClass *, std::shared_ptr<InsertPlan>> byClass;
    const std::type_info *lastType = nullptr;
    std::shared_ptr<InsertPlan> lastPlan;
};

// One record's values for an insert statement, its key worked out once.
struct QVRDBMapper::InsertRow {
    InsertPlan *plan = nullptr;
    QVRDBRecord *record = nullptr;
    const void *gadget = nullptr;
    bool skipKey = false;
    QVariant key;

    void bind(QVRDatabase::Values &values) const
    {
        static const QString empty(QLatin1String(""));
        StatementSink sink{values};
        for (const InsertPlan::Bound &b : plan->bound) {
            if (b.key) {
                if (skipKey)
                    continue;
                // Not none, or it would have been skipped: the value as
                // modelValueWithProperty gives it.
                if (key.isValid() && b.calculated) {
                    sink(key);
                    continue;
                }
            }
            if (b.directText) {
                // As readBindValue reads it, without its checks per value.
                QString value;
                b.column->readDirect(gadget, &value);
                values.text(value.isNull() ? empty : value);
                continue;
            }
            sink.textColumn = b.text;
            readBindValue(*b.column, b.direct, *record, gadget, sink);
        }
    }
};

// ---- construction ----

QVRDBMapper::QVRDBMapper()
    : QVRDBMapper(DefaultDBName)
{
}

QVRDBMapper::QVRDBMapper(const QString &dbName)
{
    setDBName(dbName);
}

QVRDBMapper::~QVRDBMapper() = default;

QVRDBMapper *QVRDBMapper::sharedDBHelper()
{
    static QVRDBMapper *mapper = new QVRDBMapper();
    return mapper;
}

QString QVRDBMapper::databasePath() const
{
    return QVRDBUtils::getPathForDocuments(dbname_, QStringLiteral("db"));
}

void QVRDBMapper::setDBName(const QString &name)
{
    const QString fileName = name.endsWith(QLatin1String(".db")) ? name : name + QLatin1String(".db");
    if (fileName == dbname_ && bindingQueue_)
        return;
    if (!QVRDBUtils::isSafeFileName(fileName)) {
        Log::warning(QStringLiteral("Refused database name %1").arg(name));
        return;
    }
    dbname_ = fileName;
    tableManager_.reset();
    // The queue is shared with any other mapper on the same file; it closes
    // when its last user lets it go.
    bindingQueue_ = QVRDatabaseReadWriteQueue::sharedQueueForPath(databasePath());
    if (!bindingQueue_)
        return;
    tableManager_ = std::make_unique<QVRTableManager>(this);
}

std::shared_ptr<QVRDatabaseReadWriteQueue> QVRDBMapper::queueForTableName(const QString &) const
{
    return bindingQueue_;
}

// ---- raw execution ----

bool QVRDBMapper::executeDB(const Block &block, const QString &)
{
    return bindingQueue_ && bindingQueue_->writeDatabase(block);
}

bool QVRDBMapper::readExecuteDB(const Block &block, const QString &)
{
    return bindingQueue_ && bindingQueue_->readDatabase(block);
}

bool QVRDBMapper::inTransaction(const TransactionBlock &block, const QString &)
{
    return bindingQueue_ && bindingQueue_->inTransaction(block);
}

void QVRDBMapper::beginTransaction(const QString &tableName)
{
    executeDB([](QVRDatabase *db) { if (db) db->beginTransaction(); }, tableName);
}

void QVRDBMapper::commit(const QString &tableName)
{
    executeDB([](QVRDatabase *db) { if (db) db->commit(); }, tableName);
}

void QVRDBMapper::rollback(const QString &tableName)
{
    executeDB([](QVRDatabase *db) { if (db) db->rollback(); }, tableName);
}

bool QVRDBMapper::executeSQL(const QString &sql, const QVariantList &arguments, const QString &tableName)
{
    bool ok = false;
    executeDB([&](QVRDatabase *db) { ok = db && db->executeUpdate(sql, arguments); }, tableName);
    return ok;
}

QString QVRDBMapper::executeScalarWithSQL(const QString &sql, const QVariantList &arguments, const QString &tableName)
{
    QString result;
    readExecuteDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            auto rs = db->executeQuery(sql, arguments);
            if (rs && rs->next())
                result = rs->stringForColumnIndex(0);
        },
        tableName);
    return result;
}

// ---- tables ----

qint64 QVRDBMapper::currentVersion(const QVRRecordClass &cls) const
{
    return tableManager_ ? tableManager_->versionWithName(cls.tableName()) : 0;
}

bool QVRDBMapper::createTableWithModelClass(const QVRRecordClass &cls)
{
    const QString table = cls.tableName();
    if (table.isEmpty() || !tableManager_)
        return false;
    const int oldVersion = tableManager_->versionWithName(table);
    const int newVersion = cls.hooks().getTableVersion();

    if (oldVersion > 0 && oldVersion != newVersion) {
        switch (cls.hooks().tableUpdateForOldVersion(oldVersion, newVersion)) {
        case 1:
            fixSqlColumesWithClass(cls);
            return false;
        case 4:
            fixSqlColumesWithClass(cls);
            tableManager_->setTableName(table, newVersion);
            return true;
        case 2:
            dropTableWithClass(cls);
            break;
        default:
            break;
        }
    } else if (oldVersion == newVersion) {
        bool exists = false;
        executeDB(
            [&](QVRDatabase *db) {
                if (!db)
                    return;
                auto rs = db->executeQuery(
                    QStringLiteral("select count(name) from sqlite_master where type='table' and name=?"), {table});
                exists = rs && rs->next() && rs->intForColumnIndex(0) > 0;
            },
            table);
        if (exists) {
            fixSqlColumesWithClass(cls);
            return true;
        }
    }

    auto infos = cls.getModelInfos();
    QString keys;
    if (!infos->primaryKeys().isEmpty())
        keys = QStringLiteral(",primary key(%1)").arg(infos->primaryKeysFormat());
    const QString sql =
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1(%2%3)").arg(table, buildColumnDefinitions(cls, *infos), keys);
    const bool ok = executeSQL(sql, {}, table);
    if (ok) {
        // An existing table kept by the upgrade answer gets its new columns too.
        fixSqlColumesWithClass(cls);
        tableManager_->setTableName(table, newVersion);
    }
    return ok;
}

bool QVRDBMapper::fixColumnsOn(QVRDatabase *db, const QVRRecordClass &cls, QStringList *dropped)
{
    const QString table = cls.tableName();
    auto rs = db->executeQuery(QStringLiteral("select * from %1 limit 0").arg(table));
    if (!rs)
        return false;
    // Stepping brings a reused statement up to the current schema before its
    // column names are read.
    rs->next();
    QSet<QString> existing;
    for (int i = 0; i < rs->columnCount(); ++i)
        existing.insert(rs->columnNameForIndex(i).toLower());
    rs->close();
    const bool autoAdd = cls.hooks().getAutoUpdateSqlColume();
    auto infos = cls.getModelInfos();
    for (const auto &column : infos->columns()) {
        const QString lower = column->sqlColumeName().toLower();
        if (lower == QLatin1String("rowid") || existing.contains(lower))
            continue;
        // Added here, inside the same write, so that no later write can
        // run before the column exists and lose its value.
        if (autoAdd)
            db->executeUpdate(QStringLiteral("alter table %1 add column %2 %3 ")
                                  .arg(table, column->sqlColumeName(), column->sqlColumeType()));
        else
            dropped->append(column->sqlColumeName());
    }
    return true;
}

void QVRDBMapper::fixSqlColumesWithClass(const QVRRecordClass &cls)
{
    if (cls.tableName().isEmpty())
        return;
    QStringList dropped;
    executeDB(
        [&](QVRDatabase *db) {
            if (db)
                fixColumnsOn(db, cls, &dropped);
        },
        cls.tableName());
    for (const QString &column : std::as_const(dropped))
        cls.removePropertyWithColumeName(column);
}

bool QVRDBMapper::dropTableWithClass(const QVRRecordClass &cls)
{
    const QString table = cls.tableName();
    if (table.isEmpty())
        return false;
    // Dropping a table that was never made is no fault.
    const bool ok = executeSQL(QStringLiteral("drop table if exists %1").arg(table), {}, table);
    if (ok && tableManager_)
        tableManager_->setTableName(table, 0);
    return ok;
}

void QVRDBMapper::dropAllTable()
{
    executeDB(
        [](QVRDatabase *db) {
            if (!db)
                return;
            QStringList tables;
            auto rs = db->executeQuery(QStringLiteral("select name from sqlite_master where type='table'"));
            while (rs && rs->next())
                tables.append(rs->stringForColumnIndex(0));
            rs.reset();
            for (const QString &table : std::as_const(tables)) {
                if (!table.startsWith(QLatin1String("sqlite_")))
                    db->executeUpdate(QStringLiteral("drop table %1").arg(table));
            }
        },
        QString());
    if (tableManager_)
        tableManager_->clearTableInfos();
}

// ---- statement building ----

QVariantList QVRDBMapper::extractQuery(QString &sql, const QVRDBWhere &where)
{
    QVariantList values;
    const QString condition = where.sql(&values);
    if (!condition.isEmpty()) {
        sql += QLatin1String(" where ");
        sql += condition;
    }
    return values;
}

QString QVRDBMapper::dictionaryToSqlWhere(const QVariantMap &dictionary, QVariantList &values)
{
    return QVRDBWhere::dictionaryToSqlWhere(dictionary, values);
}

void QVRDBMapper::sqlString(QString &sql, const QString &orderBy, int offset, int count)
{
    // Appended piece by piece: a keyed search builds this text every time.
    if (!orderBy.trimmed().isEmpty()) {
        sql += QLatin1String(" order by ");
        sql += orderBy;
    }
    if (count > 0) {
        sql += QLatin1String(" limit ");
        sql += QString::number(count);
        sql += QLatin1String(" offset ");
        sql += QString::number(offset);
    }
}

void QVRDBMapper::asyncBlock(std::function<void()> block)
{
    DispatchQueue::globalQueue()->async(std::move(block));
}

// ---- search ----

namespace {

// The texts of the searches one connection ran, per table and clause: a
// repeated search finds its text without building it, and the connection
// then knows its kept statement by the text's address when it ran last.
// Bounded, since some callers put values in the condition text.
struct SearchTexts {
    struct Key {
        QString table;
        QString condition;
        QString groupBy;
        QString orderBy;
        int offset = 0;
        int count = 0;
        bool operator==(const Key &other) const
        {
            return offset == other.offset && count == other.count && condition == other.condition
                   && table == other.table && orderBy == other.orderBy && groupBy == other.groupBy;
        }
    };
    struct Text {
        QString sql;
        bool bindsArguments = false;  // a blank condition binds nothing
    };
    QHash<Key, Text> texts;
};

size_t qHash(const SearchTexts::Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.table, key.condition, key.groupBy, key.orderBy, key.offset, key.count);
}

QString searchText(const QString &table, const QString &condition, const QString &groupBy, const QString &orderBy,
                   int offset, int count)
{
    QString sql = QLatin1String("select rowid,* from ") + table;
    if (!condition.isEmpty()) {
        sql += QLatin1String(" where ");
        sql += condition;
    }
    if (!groupBy.isEmpty())
        sql += QStringLiteral(" group by %1").arg(groupBy);
    QVRDBMapper::sqlString(sql, orderBy, offset, count);
    return sql;
}

} // namespace

QVRDBMapper::Records QVRDBMapper::searchBase(const QVRRecordClass &cls, const QVRDBWhere &where,
                                             const QString &orderBy, int offset, int count, const QString &groupBy,
                                             bool userCache)
{
    Records records;
    const QString table = cls.tableName();
    if (table.isEmpty())
        return records;
    // One pointer captured: the block fits the function object's own room.
    struct Search {
        QVRDBMapper *mapper;
        const QVRRecordClass &cls;
        const QVRDBWhere &where;
        const QString &table;
        const QString &orderBy;
        const QString &groupBy;
        int offset;
        int count;
        bool userCache;
        Records &records;
    } search{this, cls, where, table, orderBy, groupBy, offset, count, userCache, records};
    readExecuteDB(
        [s = &search](QVRDatabase *db) {
            if (!db)
                return;
            QString sql;
            QVariantList values;
            if (s->where.isDictionary()) {
                const QString condition = s->where.sql(&values);
                sql = searchText(s->table, condition, s->groupBy, s->orderBy, s->offset, s->count);
            } else {
                auto &texts = db->callerState<SearchTexts>().texts;
                SearchTexts::Key key{s->table, s->where.text(), s->groupBy, s->orderBy, s->count > 0 ? s->offset : 0,
                                     std::max(s->count, 0)};
                auto found = texts.constFind(key);
                if (found == texts.constEnd()) {
                    if (texts.size() >= 256)
                        texts.clear();
                    const bool blank = s->where.isEmpty();
                    const SearchTexts::Text made{
                        searchText(s->table, blank ? QString() : key.condition, s->groupBy, s->orderBy, s->offset,
                                   s->count),
                        !blank};
                    found = texts.insert(std::move(key), made);
                }
                sql = found->sql;
                if (found->bindsArguments)
                    values = s->where.arguments();
            }
            auto rs = db->executeQuery(sql, values);
            if (rs)
                s->records = s->mapper->executeResult(*rs, s->cls, s->userCache);
        },
        table);
    return records;
}

QVRDBMapper::Records QVRDBMapper::search(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy,
                                         int offset, int count, bool userCache)
{
    return searchBase(cls, where, orderBy, offset, count, QString(), userCache);
}

void QVRDBMapper::searchCallback(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy,
                                 int offset, int count, RecordsCallback callback, bool userCache)
{
    searchCallback(cls, where, orderBy, offset, count, QString(), std::move(callback), userCache);
}

void QVRDBMapper::searchCallback(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy,
                                 int offset, int count, const QString &groupBy, RecordsCallback callback,
                                 bool userCache)
{
    const QVRRecordClass *c = &cls;
    asyncBlock([this, c, where, orderBy, offset, count, groupBy, callback, userCache] {
        Records records = searchBase(*c, where, orderBy, offset, count, groupBy, userCache);
        if (callback)
            callback(records);
    });
}

QVRRecordPtr QVRDBMapper::searchSingle(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy,
                                       bool userCache)
{
    const Records records = searchBase(cls, where, orderBy, 0, 1, QString(), userCache);
    return records.isEmpty() ? nullptr : records.first();
}

int QVRDBMapper::rowCountBase(const QVRRecordClass &cls, const QVRDBWhere &where)
{
    const QString table = cls.tableName();
    if (table.isEmpty())
        return 0;
    QString sql = QStringLiteral("select count(rowid) from %1").arg(table);
    const QVariantList values = extractQuery(sql, where);
    int count = 0;
    readExecuteDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            auto rs = db->executeQuery(sql, values);
            if (rs && rs->next())
                count = rs->intForColumnIndex(0);
        },
        table);
    return count;
}

int QVRDBMapper::rowCount(const QVRRecordClass &cls, const QVRDBWhere &where)
{
    return rowCountBase(cls, where);
}

void QVRDBMapper::rowCountCallback(const QVRRecordClass &cls, const QVRDBWhere &where, CountCallback callback)
{
    const QVRRecordClass *c = &cls;
    asyncBlock([this, c, where, callback] {
        const int count = rowCountBase(*c, where);
        if (callback)
            callback(count);
    });
}

bool QVRDBMapper::isExistsClass(const QVRRecordClass &cls, const QVRDBWhere &where)
{
    const QString table = cls.tableName();
    if (table.isEmpty())
        return false;
    // One row answers: a count walks every match (thousands of colleagues
    // at each opening of a list).
    QString sql = QStringLiteral("select exists(select 1 from %1").arg(table);
    const QVariantList values = extractQuery(sql, where);
    sql += QLatin1Char(')');
    bool found = false;
    readExecuteDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            auto rs = db->executeQuery(sql, values);
            found = rs && rs->next() && rs->intForColumnIndex(0) != 0;
        },
        table);
    return found;
}

bool QVRDBMapper::isExistsModel(const QVRRecordPtr &record)
{
    if (!record)
        return false;
    const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
    if (!cls || cls->tableName().isEmpty())
        return false;
    if (record->rowid() > 0)
        return true;
    QVariantList values;
    const QString where = primaryKeyWhereSQLWithModel(*record, values);
    if (where.isEmpty())
        return false;
    return isExistsClass(*cls, QVRDBWhere(where, values));
}

QVRRecordPtr QVRDBMapper::bindingModel(QVRResultSet &, const QVRRecordClass &cls, const QString &,
                                       bool *shouldUpdateMemory)
{
    *shouldUpdateMemory = true;
    return cls.create();
}

QVRRecordPtr QVRDBMapper::adoptLoadedModel(QVRResultSet &, const QVRRecordClass &, const QVRRecordPtr &record)
{
    return record;
}

namespace {

// How the columns of a statement's rows reach the records of one class,
// kept with the connection's statement (QVRResultSet::statementPlan).
struct RowPlan {
    std::shared_ptr<const QVRModelInfos> infos;
    int columnCount = 0;
    std::vector<QVRColumnFill::Binding> bindings;
};

// The owner mark of the plans above.
const char rowPlanOwner = 0;

} // namespace

QVRDBMapper::Records QVRDBMapper::executeResult(QVRResultSet &rs, const QVRRecordClass &cls, bool userCache)
{
    Records records;
    auto infos = cls.getModelInfos();
    std::shared_ptr<const RowPlan> plan;
    const QString className = cls.className();
    bool firstRow = true;
    while (rs.next()) {
        if (firstRow) {
            // Worked out after the first step: a reused statement reports
            // the current columns only once it has run. The plan of the
            // statement's last run holds while the class's columns and the
            // statement are the same.
            firstRow = false;
            const int columnCount = rs.columnCount();
            plan = std::static_pointer_cast<const RowPlan>(rs.statementPlan(&rowPlanOwner));
            if (!plan || plan->infos != infos || plan->columnCount != columnCount) {
                auto made = std::make_shared<RowPlan>();
                made->infos = infos;
                made->columnCount = columnCount;
                made->bindings.resize(std::max(columnCount, 1));
                for (int i = 1; i < columnCount; ++i)
                    made->bindings[i] = QVRColumnFill::bind(*infos, rs.columnNameForIndex(i));
                rs.setStatementPlan(&rowPlanOwner, made);
                plan = std::move(made);
            }
        }
        bool fill = true;
        bool fresh = true;
        QVRRecordPtr record;
        if (userCache) {
            record = bindingModel(rs, cls, className, &fill);
            fresh = false;
        } else {
            record = cls.create();
        }
        if (!record)
            continue;
        record->setRowid(int(rs.longLongIntForColumnIndex(0)));
        const int columnCount = plan->columnCount;
        if (fill && columnCount > 1) {
            void *gadget = record->gadget();
            for (int i = 1; i < columnCount; ++i) {
                const QVRColumnFill::Binding &binding = plan->bindings[i];
                if (binding.column)
                    setColumnValue(*record, gadget, binding, rs, i);
                else
                    record->userSetValueForModel(binding.unknown, rs.stringForColumnIndex(i));
            }
        }
        if (!fresh)
            record = adoptLoadedModel(rs, cls, record);
        records.append(record);
    }
    return records;
}

// ---- insert ----

QString QVRDBMapper::primaryKeyWhereSQLWithModel(const QVRDBRecord &record, QVariantList &values)
{
    const QVRRecordClass *cls = QVRRecordClass::forRecord(record);
    if (!cls)
        return QString();
    auto infos = cls->getModelInfos();
    QStringList terms;
    for (const QString &key : infos->primaryKeys()) {
        if (key.isEmpty())
            continue;
        auto column = infos->objectWithSqlColumeName(key);
        if (!column)
            continue;
        const QVariant value = column->isUserCalculate() ? record.userGetValueForModel(*column)
                                                         : record.modelGetValue(*column);
        if (QVRDBUtils::isNoneValue(value))
            continue;
        terms.append(QStringLiteral(" %1=? ").arg(key));
        values.append(value);
    }
    return terms.join(QLatin1String("and"));
}

bool QVRDBMapper::insertSingleBase(QVRDatabase *db, const QVRRecordPtr &record)
{
    InsertPlans plans;
    return insertWithPlans(db, record, &plans);
}

QList<bool> QVRDBMapper::insertEachOn(QVRDatabase *db, const Records &records)
{
    QList<bool> stored(records.size(), false);
    if (!db)
        return stored;
    // Neighbours of one class go in statements of several rows (a pull
    // stores hundreds at once, and each statement costs a run of its own);
    // sizes are powers of two, so that few statement texts are kept, and a
    // statement that fails is tried again row by row.
    constexpr qsizetype kMostRows = 32;
    constexpr qsizetype kFewestRows = 4;
    InsertPlans plans;
    std::vector<InsertRow> rows(size_t(records.size()));
    std::vector<bool> started(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        started[size_t(i)] = startInsertRow(records.at(i), &plans, &rows[size_t(i)]);
    qsizetype i = 0;
    while (i < records.size()) {
        if (!started[size_t(i)]) {
            ++i;
            continue;
        }
        const InsertRow &first = rows[size_t(i)];
        qsizetype end = i + 1;
        while (end < records.size() && end - i < kMostRows && started[size_t(end)]
               && rows[size_t(end)].plan == first.plan && rows[size_t(end)].skipKey == first.skipKey)
            ++end;
        qsizetype take = 1;
        if (end - i >= kFewestRows && !first.plan->rowidIsAColumn(db)) {
            take = kFewestRows;
            while (take * 2 <= end - i)
                take *= 2;
        }
        if (take > 1 && insertRowsOn(db, rows.data() + i, int(take))) {
            for (qsizetype k = i; k < i + take; ++k)
                stored[k] = true;
        } else {
            for (qsizetype k = i; k < i + take; ++k)
                stored[k] = insertRowsOn(db, rows.data() + k, 1);
        }
        for (qsizetype k = i; k < i + take; ++k)
            rows[size_t(k)].record->dbDidInserted(stored.at(k));
        i += take;
    }
    return stored;
}

bool QVRDBMapper::startInsertRow(const QVRRecordPtr &record, InsertPlans *plans, InsertRow *row)
{
    if (!record)
        return false;
    const std::type_info &type = typeid(*record);
    std::shared_ptr<InsertPlan> plan;
    if (plans->lastType && *plans->lastType == type) {
        plan = plans->lastPlan;
    } else {
        const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
        if (!cls) {
            Log::warning(QStringLiteral("Cannot store %1: its class is not registered").arg(record->className()));
            return false;
        }
        plan = plans->byClass.value(cls);
        if (!plan) {
            plan = std::make_shared<InsertPlan>();
            if (!plan->prepare(*cls))
                return false;
            plans->byClass.insert(cls, plan);
        }
        plans->lastType = &type;
        plans->lastPlan = plan;
    }
    record->dbWillInsert();
    row->plan = plan.get();
    row->record = record.get();
    row->gadget = record->gadget();
    // A single key without a value is left out so that SQLite assigns it.
    // A calculated key is worked out once, for the test and the value.
    row->skipKey = plan->keyColumn && QVRRecordClass::primaryKeyValueIsEmpty(*plan->keyColumn, *record, &row->key);
    return true;
}

bool QVRDBMapper::insertRowsOn(QVRDatabase *db, InsertRow *rows, int count)
{
    const QString &sql = rows->plan->sqlFor(rows->skipKey, count);
    // One pointer captured: the binder fits the function object's own room.
    struct Run {
        InsertRow *rows;
        int count;
    } run{rows, count};
    auto bind = [r = &run](QVRDatabase::Values &values) {
        for (int k = 0; k < r->count; ++k)
            r->rows[k].bind(values);
    };
    if (!db->executeUpdate(sql, bind))
        return false;
    // The rows of one statement take consecutive rowids, the last one's
    // reported.
    const qint64 last = db->lastInsertRowId();
    for (int k = 0; k < count; ++k)
        rows[k].record->setRowid(int(last - (count - 1 - k)));
    return true;
}

bool QVRDBMapper::insertWithPlans(QVRDatabase *db, const QVRRecordPtr &record, InsertPlans *plans)
{
    InsertRow row;
    if (!startInsertRow(record, plans, &row))
        return false;
    bool ok = false;
    auto run = [&](QVRDatabase *connection) {
        if (connection)
            ok = insertRowsOn(connection, &row, 1);
    };
    if (db)
        run(db);
    else
        executeDB(run, row.plan->table);
    record->dbDidInserted(ok);
    return ok;
}

bool QVRDBMapper::insertBase(const QVRRecordPtr &record)
{
    return insertSingleBase(nullptr, record);
}

bool QVRDBMapper::insertToDB(const QVRRecordPtr &record)
{
    return insertBase(record);
}

void QVRDBMapper::insertToDBCallback(const QVRRecordPtr &record, BoolCallback callback)
{
    asyncBlock([this, record, callback] {
        const bool ok = insertToDB(record);
        if (callback)
            callback(ok);
    });
}

bool QVRDBMapper::insertArrayToDB(const Records &records)
{
    if (records.isEmpty() || !records.last())
        return false;
    const QVRRecordClass *last = QVRRecordClass::forRecord(*records.last());
    bool ok = true;
    const bool ran = inTransaction(
        [&](QVRDatabase *db, bool *rollback) {
            if (!db) {
                ok = false;
                return;
            }
            InsertPlans plans;
            for (const auto &record : records) {
                if (!insertWithPlans(db, record, &plans)) {
                    ok = false;
                    *rollback = true;
                    return;
                }
            }
        },
        last ? last->tableName() : QString());
    return ran && ok;
}

void QVRDBMapper::insertArrayToDBCallback(const Records &records, BoolCallback callback)
{
    asyncBlock([this, records, callback] {
        const bool ok = insertArrayToDB(records);
        if (callback)
            callback(ok);
    });
}

bool QVRDBMapper::insertWhenNotExists(const QVRRecordPtr &record)
{
    if (isExistsModel(record))
        return false;
    return insertToDB(record);
}

void QVRDBMapper::insertWhenNotExistsCallback(const QVRRecordPtr &record, BoolCallback callback)
{
    asyncBlock([this, record, callback] {
        const bool ok = insertWhenNotExists(record);
        if (callback)
            callback(ok);
    });
}

bool QVRDBMapper::insertSingleBaseNotExists(QVRDatabase *db, const QVRRecordPtr &record)
{
    if (!record || !db)
        return false;
    const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
    if (!cls || cls->tableName().isEmpty())
        return false;
    if (record->rowid() > 0)
        return false;
    QVariantList values;
    const QString where = primaryKeyWhereSQLWithModel(*record, values);
    if (!where.isEmpty()) {
        // The existence test runs on the transaction's own connection.
        auto rs = db->executeQuery(QStringLiteral("select count(rowid) from %1 where %2").arg(cls->tableName(), where),
                                   values);
        if (rs && rs->next() && rs->intForColumnIndex(0) > 0)
            return false;
    }
    return insertSingleBase(db, record);
}

bool QVRDBMapper::insertArrayToDBNotExists(const Records &records)
{
    if (records.isEmpty() || !records.last())
        return false;
    const QVRRecordClass *last = QVRRecordClass::forRecord(*records.last());
    bool ok = true;
    const bool ran = inTransaction(
        [&](QVRDatabase *db, bool *rollback) {
            if (!db) {
                ok = false;
                return;
            }
            for (const auto &record : records) {
                if (!record)
                    continue;
                const bool existed = record->rowid() > 0 || [&] {
                    const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
                    QVariantList values;
                    const QString where = primaryKeyWhereSQLWithModel(*record, values);
                    if (!cls || where.isEmpty())
                        return false;
                    auto rs = db->executeQuery(
                        QStringLiteral("select count(rowid) from %1 where %2").arg(cls->tableName(), where), values);
                    return rs && rs->next() && rs->intForColumnIndex(0) > 0;
                }();
                if (existed)
                    continue;
                if (!insertSingleBase(db, record)) {
                    ok = false;
                    *rollback = true;
                    return;
                }
            }
        },
        last ? last->tableName() : QString());
    return ran && ok;
}

void QVRDBMapper::insertArrayToDBNotExistsCallback(const Records &records, BoolCallback callback)
{
    asyncBlock([this, records, callback] {
        const bool ok = insertArrayToDBNotExists(records);
        if (callback)
            callback(ok);
    });
}

// ---- update ----

bool QVRDBMapper::updateToDBBase(const QVRRecordPtr &record, const QVRDBWhere &where)
{
    if (!record)
        return false;
    const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
    if (!cls || cls->tableName().isEmpty())
        return false;
    const QString table = cls->tableName();
    record->dbWillUpdate();

    auto infos = cls->getModelInfos();
    QStringList sets;
    QVariantList values;
    const void *gadget = record->gadget();
    for (const auto &column : infos->columns()) {
        sets.append(QStringLiteral("%1=?").arg(column->sqlColumeName()));
        values.append(bindValueOf(*column, *record, gadget));
    }
    QString sql = QStringLiteral("update %1 set %2 where ").arg(table, sets.join(QLatin1Char(',')));
    if (!where.isEmpty()) {
        sql += where.sql(&values);
    } else if (record->rowid() > 0) {
        sql += QStringLiteral(" rowid=%1").arg(record->rowid());
    } else {
        const QString keyWhere = primaryKeyWhereSQLWithModel(*record, values);
        if (keyWhere.isEmpty())
            return false;
        sql += keyWhere;
    }
    const bool ok = executeSQL(sql, values, table);
    record->dbDidUpdated(ok);
    return ok;
}

bool QVRDBMapper::updateToDB(const QVRRecordPtr &record, const QVRDBWhere &where)
{
    return updateToDBBase(record, where);
}

void QVRDBMapper::updateToDBCallback(const QVRRecordPtr &record, const QVRDBWhere &where, BoolCallback callback)
{
    asyncBlock([this, record, where, callback] {
        const bool ok = updateToDB(record, where);
        if (callback)
            callback(ok);
    });
}

bool QVRDBMapper::updateToDB(const QVRRecordClass &cls, const QString &set, const QVRDBWhere &where)
{
    const QString table = cls.tableName();
    if (table.isEmpty())
        return false;
    QString sql = QStringLiteral("update %1 set %2 ").arg(table, set);
    const QVariantList values = extractQuery(sql, where);
    return executeSQL(sql, values, table);
}

// ---- delete ----

bool QVRDBMapper::deleteToDBBase(const QVRRecordPtr &record)
{
    if (!record)
        return false;
    const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
    if (!cls || cls->tableName().isEmpty())
        return false;
    const QString table = cls->tableName();
    record->dbWillDelete();
    QString sql = QStringLiteral("delete from %1 where ").arg(table);
    QVariantList values;
    if (record->rowid() > 0) {
        sql += QStringLiteral("rowid = %1").arg(record->rowid());
    } else {
        const QString keyWhere = primaryKeyWhereSQLWithModel(*record, values);
        if (keyWhere.isEmpty())
            return false;
        sql += keyWhere;
    }
    const bool ok = executeSQL(sql, values, table);
    record->dbDidIDeleted(ok);
    return ok;
}

bool QVRDBMapper::deleteToDB(const QVRRecordPtr &record)
{
    return deleteToDBBase(record);
}

void QVRDBMapper::deleteToDBCallback(const QVRRecordPtr &record, BoolCallback callback)
{
    asyncBlock([this, record, callback] {
        const bool ok = deleteToDB(record);
        if (callback)
            callback(ok);
    });
}

bool QVRDBMapper::deleteWithClass(const QVRRecordClass &cls, const QVRDBWhere &where)
{
    const QString table = cls.tableName();
    if (table.isEmpty())
        return false;
    QString sql = QStringLiteral("delete from %1").arg(table);
    const QVariantList values = extractQuery(sql, where);
    return executeSQL(sql, values, table);
}

void QVRDBMapper::deleteWithClassCallback(const QVRRecordClass &cls, const QVRDBWhere &where, BoolCallback callback)
{
    const QVRRecordClass *c = &cls;
    asyncBlock([this, c, where, callback] {
        const bool ok = deleteWithClass(*c, where);
        if (callback)
            callback(ok);
    });
}

// ---- class-side table data and files ----

void QVRDBMapper::clearTableData(const QVRRecordClass &cls)
{
    QVRDBMapper *mapper = cls.mapper();
    const QString table = cls.tableName();
    if (mapper && !table.isEmpty())
        mapper->executeSQL(QStringLiteral("DELETE FROM %1").arg(table), {}, table);
}

void QVRDBMapper::clearNoneImage(const QVRRecordClass &cls, const QStringList &columes)
{
    clearFileWithTable(cls, columes, 1);
}

void QVRDBMapper::clearNoneData(const QVRRecordClass &cls, const QStringList &columes)
{
    clearFileWithTable(cls, columes, 2);
}

void QVRDBMapper::clearFileWithTable(const QVRRecordClass &cls, const QStringList &columes, int type)
{
    if (type != 1 && type != 2)
        return;
    const QVRRecordClass *c = &cls;
    asyncBlock([c, columes, type] { clearFileWithTableNow(*c, columes, type); });
}

int QVRDBMapper::clearFileWithTableNow(const QVRRecordClass &cls, const QStringList &columes, int type)
{
    if ((type != 1 && type != 2) || columes.isEmpty())
        return -1;
    QVRDBMapper *mapper = cls.mapper();
    const QString table = cls.tableName();
    if (!mapper || table.isEmpty())
        return -1;
    const QString folder = QVRDBUtils::getDirectoryForDocuments(
        (type == 1 ? QStringLiteral("dbimg/") : QStringLiteral("dbdata/")) + cls.className());
    const QStringList files = QVRDBUtils::getFilenamesWithDir(folder);

    QStringList terms;
    for (const QString &column : columes)
        terms.append(QStringLiteral(" %1 != '' ").arg(column));
    const QString sql =
        QStringLiteral("select %1 from %2 where %3").arg(columes.join(QLatin1Char(',')), table, terms.join(QLatin1String("or")));
    bool queried = false;
    QSet<QString> named;
    mapper->executeDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            auto rs = db->executeQuery(sql);
            if (!rs)
                return;
            queried = true;
            while (rs->next()) {
                for (int i = 0; i < rs->columnCount(); ++i) {
                    const QString name = rs->stringForColumnIndex(i);
                    if (!name.isEmpty())
                        named.insert(name);
                }
            }
        },
        table);
    if (!queried)
        return -1;
    int deleted = 0;
    for (const QString &file : files) {
        if (!named.contains(file) && QVRDBUtils::deleteWithFilepath(QDir(folder).filePath(file)))
            ++deleted;
    }
    return deleted;
}
