/*
 * Describes record types at run time. A process-wide registry holds one descriptor per registered
 * C++ type, and a descriptor derives its columns from the type's Qt properties and from the
 * answers of one prototype record. The column list is built on first use and then replaced as a
 * whole by the adjusting calls, so a reader can keep working on the list it took. The key helpers
 * read a record through those columns, and the calls at the end check the record's class before
 * handing the work to the mapper.
 */
#include "QVRRecordClass.h"

#include "QVRDBMapper.h"
#include "QVRDBUtils.h"
#include "foundation/Log.h"

#include <QHash>
#include <QMetaProperty>
#include <deque>
#include <shared_mutex>
#include <typeindex>

namespace {

// The deque owns the descriptors and the three maps hold plain pointers to them. Nothing is ever
// removed, and each descriptor has its own allocation, so pointers and references handed out stay
// valid as the registry grows.
struct Registry {
    std::shared_mutex mutex;
    std::deque<std::unique_ptr<QVRRecordClass>> classes;
    std::unordered_map<std::type_index, const QVRRecordClass *> byType;
    QHash<QString, const QVRRecordClass *> byName;
    QHash<const QMetaObject *, const QVRRecordClass *> byMetaObject;
};

Registry &registry()
{
    // Being created on first call, the registry is ready even for registrations made while other
    // static objects are still being built.
    static Registry instance;
    return instance;
}

} // namespace

QVRRecordClass::QVRRecordClass(const QMetaObject *metaObject, Factory factory)
    : metaObject_(metaObject)
    , className_(QString::fromLatin1(metaObject->className()))
    , factory_(std::move(factory))
{
}

const QVRRecordClass &QVRRecordClass::registerClass(const QMetaObject *metaObject, const std::type_info &type,
                                                    Factory factory)
{
    Registry &r = registry();
    std::unique_lock<std::shared_mutex> lock(r.mutex);
    const std::type_index key(type);
    auto found = r.byType.find(key);
    // Registering a type again answers the first descriptor and ignores the new factory, so
    // repeated calls are harmless.
    if (found != r.byType.end())
        return *found->second;
    r.classes.push_back(std::make_unique<QVRRecordClass>(metaObject, std::move(factory)));
    const QVRRecordClass *cls = r.classes.back().get();
    r.byType.emplace(key, cls);
    // When two types share a name, forName keeps answering the first; the second is still found by
    // its type and its meta object.
    if (r.byName.contains(cls->className_))
        Log::warning(QStringLiteral("Record class %1 registered twice (two C++ types of one name)").arg(cls->className_));
    else
        r.byName.insert(cls->className_, cls);
    r.byMetaObject.insert(metaObject, cls);
    return *cls;
}

const QVRRecordClass *QVRRecordClass::forRecord(const QVRDBRecord &record)
{
    Registry &r = registry();
    std::shared_lock<std::shared_mutex> lock(r.mutex);
    // The match is on the exact type. No ancestor is tried, so an unregistered type answers null.
    auto found = r.byType.find(std::type_index(typeid(record)));
    return found == r.byType.end() ? nullptr : found->second;
}

const QVRRecordClass *QVRRecordClass::forName(const QString &className)
{
    Registry &r = registry();
    std::shared_lock<std::shared_mutex> lock(r.mutex);
    return r.byName.value(className);
}

const QVRRecordClass *QVRRecordClass::forMetaObject(const QMetaObject *metaObject)
{
    Registry &r = registry();
    std::shared_lock<std::shared_mutex> lock(r.mutex);
    return r.byMetaObject.value(metaObject);
}

const QVRDBRecord &QVRRecordClass::hooks() const
{
    // The factory runs on the first call rather than at registration, and once even when threads
    // race. All callers then share this one prototype, so it must only be asked, never changed.
    std::call_once(prototypeOnce_, [this] { prototype_ = factory_(); });
    return *prototype_;
}

bool QVRRecordClass::inherits(const QVRRecordClass &other) const
{
    // A class also counts as inheriting itself.
    return metaObject_->inherits(other.metaObject_);
}

// ---- columns ----

QString QVRRecordClass::propertyTypeName(const QMetaType &type)
{
    // The names returned here are the property types from which buildModelInfos derives the SQL
    // column type, and which setUserCalculateForPTN compares with. Changing one therefore changes
    // the columns of new tables and the matches of that call.
    switch (type.id()) {
    case QMetaType::QString:
        return QStringLiteral("NSString");
    case QMetaType::Int:
        return QStringLiteral("int");
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("short");
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QStringLiteral("char");
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QStringLiteral("NSString");
    case QMetaType::Double:
        return QStringLiteral("double");
    case QMetaType::Float:
        return QStringLiteral("float");
    case QMetaType::QDateTime:
        return QStringLiteral("NSDate");
    case QMetaType::QImage:
        return QStringLiteral("UIImage");
    case QMetaType::QByteArray:
        return QStringLiteral("NSData");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        return QStringLiteral("NSArray");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("NSDictionary");
    case QMetaType::QColor:
        return QStringLiteral("UIColor");
    case QMetaType::QRect:
    case QMetaType::QRectF:
        return QStringLiteral("CGRect");
    case QMetaType::QPoint:
    case QMetaType::QPointF:
        return QStringLiteral("CGPoint");
    case QMetaType::QSize:
    case QMetaType::QSizeF:
        return QStringLiteral("CGSize");
    case QMetaType::QVariant:
    // An empty name marks a type that cannot be stored; getSelfPropertys leaves such a property
    // out.
    case QMetaType::UnknownType:
        return QString();
    default:
        break;
    }
    // Types not listed above are tried as containers, list before map, so a type convertible to
    // both is treated as a list. Whatever remains keeps its own Qt type name.
    if (QMetaType::canConvert(type, QMetaType::fromType<QVariantList>()))
        return QStringLiteral("NSArray");
    if (QMetaType::canConvert(type, QMetaType::fromType<QVariantMap>()))
        return QStringLiteral("NSDictionary");
    return QString::fromLatin1(type.name());
}

void QVRRecordClass::getSelfPropertys(QStringList &names, QStringList &types) const
{
    // The walk goes from the class towards QVRDBRecord and stops before it. An ancestor that is
    // not registered is judged by the hooks of the nearest registered class below it.
    const QVRDBRecord *levelHooks = &hooks();
    for (const QMetaObject *level = metaObject_; level && level != &QVRDBRecord::staticMetaObject;
         level = level->superClass()) {
        // A registered ancestor decides for the properties it declares.
        if (const QVRRecordClass *cls = forMetaObject(level))
            levelHooks = &cls->hooks();
        // propertyCount includes inherited properties, so starting at the offset gives those of
        // this level only: with 2 inherited and 3 own properties, the loop visits 2, 3 and 4.
        for (int i = level->propertyOffset(); i < level->propertyCount(); ++i) {
            const QMetaProperty property = level->property(i);
            const QString name = QString::fromLatin1(property.name());
            // A name already collected came from a more derived class and wins over the
            // ancestor's. The rowid is left out because buildModelInfos adds it when it is a key.
            if (!levelHooks->couldInsertToDb(name) || name == QLatin1String("rowid") || names.contains(name))
                continue;
            const QString type = propertyTypeName(property.metaType());
            if (type.isEmpty())
                continue;
            names.append(name);
            types.append(type);
        }
        if (!levelHooks->isContainParent())
            break;
    }
}

std::shared_ptr<QVRModelInfos> QVRRecordClass::buildModelInfos() const
{
    auto infos = std::make_shared<QVRModelInfos>();
    QStringList names;
    QStringList types;
    getSelfPropertys(names, types);
    const QVRDBRecord &h = hooks();

    // A union of keys takes precedence; the single key is asked for only when the union yields
    // nothing.
    QStringList keys = h.getPrimaryKeyUnionArray();
    keys.removeAll(QString());
    if (keys.isEmpty()) {
        const QString key = h.getPrimaryKey().trimmed();
        if (!key.isEmpty())
            keys.append(key);
    }
    infos->setPrimaryKeys(keys);

    auto bind = [&](const QString &type, const QString &column, const QString &property) {
        // A mapping may name a property that getSelfPropertys left out. The column is still added,
        // with an empty property type, and gets its meta property if the class declares one.
        const int at = names.indexOf(property);
        const QString ptype = at >= 0 ? types.at(at) : QString();
        auto added = infos->addDBPropertyWithType(type, column, QVRSQLTypeFromObjcType(ptype), property, ptype);
        const int index = metaObject_->indexOfProperty(property.toLatin1().constData());
        if (index >= 0)
            added->setMetaProperty(metaObject_->property(index));
    };

    const QList<QPair<QString, QString>> mapping = h.getTableMapping();
    // With a mapping, only the columns it lists exist; without one, every collected property
    // becomes a column of the same name. For example, the pair ("uid", "userId") binds column uid
    // to property userId, while ("name", Inherit) uses name for both.
    if (!mapping.isEmpty()) {
        for (const auto &[column, rawValue] : mapping) {
            QString value = rawValue;
            if (value.isEmpty()) {
                Log::error(QStringLiteral("#ERROR sql colume name %1 mapping value is empty,automatically converted QVRDBInherit")
                               .arg(column));
                value = QVRDBProperty::Inherit;
            }
            if (value == QVRDBProperty::UserCalculate)
                infos->addDBPropertyWithType(QVRDBProperty::UserCalculate, column, QStringLiteral("text"), QString(), QString());
            else if (value == QVRDBProperty::Inherit || value == QVRDBProperty::Binding)
                bind(QVRDBProperty::Inherit, column, column);
            else
                bind(QVRDBProperty::Binding, column, value);
        }
    } else {
        for (const QString &name : std::as_const(names))
            bind(QVRDBProperty::Inherit, name, name);
    }

    // A rowid key was skipped during collection, so it is added here as an integer column, in the
    // spelling the class used.
    for (const QString &key : std::as_const(keys)) {
        if (key.toLower() == QLatin1String("rowid") && !infos->objectWithSqlColumeName(key))
            infos->addDBPropertyWithType(QVRDBProperty::Inherit, key, QStringLiteral("integer"), key, QStringLiteral("int"));
    }
    return infos;
}

std::shared_ptr<const QVRModelInfos> QVRRecordClass::getModelInfos() const
{
    // The list is built while the lock is held and the mutex is not recursive, so no hook used by
    // buildModelInfos may ask the same class for its columns.
    std::lock_guard<std::mutex> lock(infosMutex_);
    if (!infos_)
        infos_ = buildModelInfos();
    return infos_;
}

template <class F>
void QVRRecordClass::adjustInfos(F change) const
{
    std::lock_guard<std::mutex> lock(infosMutex_);
    // Readers keep the snapshot they took; the change goes into a copy.
    auto copy = std::make_shared<QVRModelInfos>(infos_ ? *infos_ : *buildModelInfos());
    // The copied list still shares its column objects with earlier snapshots. A change must
    // therefore replace a column and not edit it in place. It also runs under the lock and must
    // not call getModelInfos.
    change(*copy);
    infos_ = copy;
}

void QVRRecordClass::setUserCalculateForCN(const QString &columeName) const
{
    adjustInfos([&](QVRModelInfos &infos) {
        if (auto column = infos.objectWithSqlColumeName(columeName)) {
            // The flag is set on a copy because older snapshots still point at the original
            // column.
            auto changed = std::make_shared<QVRDBProperty>(*column);
            changed->enableUserCalculate();
            infos.removeWithColumeName(columeName);
            infos.addDBPropertyWithType(changed->type(), changed->sqlColumeName(), changed->sqlColumeType(),
                                        changed->propertyName(), changed->propertyType());
        }
    });
}

void QVRRecordClass::setUserCalculateForPTN(const QString &propertyTypeName) const
{
    adjustInfos([&](QVRModelInfos &infos) {
        // The loop walks its own copy of the list, since removing and adding would otherwise
        // disturb the iteration.
        const auto columns = infos.columns();
        for (const auto &column : columns) {
            if (column->propertyType() != propertyTypeName)
                continue;
            const QString name = column->sqlColumeName();
            infos.removeWithColumeName(name);
            infos.addDBPropertyWithType(QVRDBProperty::UserCalculate, name, column->sqlColumeType(),
                                        column->propertyName(), column->propertyType());
        }
    });
}

void QVRRecordClass::removePropertyWithColumeName(const QString &columeName) const
{
    adjustInfos([&](QVRModelInfos &infos) { infos.removeWithColumeName(columeName); });
}

// ---- single primary key ----

QVRModelInfos::PropertyPtr QVRRecordClass::singlePrimaryKeyProperty() const
{
    // A class with a joint key or with no key has no single key column and answers null.
    auto infos = getModelInfos();
    if (infos->primaryKeys().size() != 1)
        return nullptr;
    return infos->objectWithSqlColumeName(infos->primaryKeys().first());
}

// A column's value in the record: computed by the record for a calculated
// column (rowid is SQLite's own), else the property's.
static QVariant columnValue(const QVRDBProperty &column, const QVRDBRecord &record)
{
    return column.isUserCalculate() && column.propertyName() != QLatin1String("rowid")
               ? record.userGetValueForModel(column)
               : record.modelGetValue(column);
}

QVariant QVRRecordClass::singlePrimaryKeyValue(const QVRDBRecord &record) const
{
    auto column = singlePrimaryKeyProperty();
    return column ? columnValue(*column, record) : QVariant();
}

bool QVRRecordClass::singlePrimaryKeyValueIsEmpty(const QVRDBRecord &record) const
{
    auto column = singlePrimaryKeyProperty();
    // False also means that there is no single key column, so it does not prove that a key value
    // is present.
    return column && primaryKeyValueIsEmpty(*column, record);
}

bool QVRRecordClass::primaryKeyValueIsEmpty(const QVRDBProperty &column, const QVRDBRecord &record)
{
    return primaryKeyValueIsEmpty(column, record, nullptr);
}

bool QVRRecordClass::primaryKeyValueIsEmpty(const QVRDBProperty &column, const QVRDBRecord &record,
                                            QVariant *computed)
{
    const bool integer = column.sqlColumeType() == QLatin1String("integer");
    // A text key read straight from the record: what modelGetValue answers
    // for it, without the variant.
    if (!integer && column.hasDirectAccess() && !column.isUserCalculate() && column.metaProperty.isValid()
        && column.metaTypeId() == QMetaType::QString) {
        // On this path only a null string counts as empty, and computed is left unwritten.
        QString value;
        column.readDirect(record.gadget(), &value);
        return value.isNull();
    }
    const QVariant value = columnValue(column, record);
    if (computed)
        *computed = value;
    if (integer) {
        if (QVRDBUtils::isNoneValue(value))
            return true;
        // A whole number needs no text to tell zero.
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return value.toLongLong() == 0;
        default:
            break;
        }
        // Other types are judged by their text: " 0 " trims to "0" and is empty, "17" is a value,
        // and text that is no number parses to 0 and counts as empty.
        const QString text = value.toString().trimmed();
        return text.isEmpty() || text.toLongLong() == 0;
    }
    return QVRDBUtils::isNoneValue(value);
}

QVariant QVRRecordClass::modelValueWithProperty(const QVRDBProperty &column, const QVRDBRecord &record)
{
    const QVariant value = columnValue(column, record);
    // The caller gets an empty text in place of a missing value, never a null variant.
    if (QVRDBUtils::isNoneValue(value))
        return QVariant(QString(QLatin1String("")));
    return value;
}

// ---- table versions and columns ----

void QVRRecordClass::tableUpdateAddColumeWithPN(const QString &propertyName) const
{
    // An unknown property is passed over silently, and the result of the alter statement is not
    // reported.
    auto column = getModelInfos()->objectWithPropertyName(propertyName);
    if (column)
        tableUpdateAddColumeWithName(column->sqlColumeName(), column->sqlColumeType());
}

bool QVRRecordClass::tableUpdateAddColumeWithName(const QString &name, const QString &sqliteType) const
{
    QVRDBMapper *m = mapper();
    if (!m)
        return false;
    // SQL parameters cannot stand for identifiers, so the names are written into the statement:
    // name age and type integer give "alter table T add column age integer" for a table T.
    return m->executeSQL(QStringLiteral("alter table %1 add column %2 %3 ").arg(tableName(), name, sqliteType), {},
                         tableName());
}

// ---- class-side shorthand ----

bool QVRRecordClass::checkModelClass(const QVRDBRecord &record) const
{
    // Only a record of exactly this class passes; one of a subclass is refused with a log line.
    const QVRRecordClass *own = forRecord(record);
    if (own == this)
        return true;
    Log::warning(QStringLiteral("%1 can not use %2").arg(className_, own ? own->className() : record.className()));
    return false;
}

int QVRRecordClass::rowCountWithWhere(const QVRDBWhere &where) const
{
    QVRDBMapper *m = mapper();
    // Without a mapper the count is 0, which the caller cannot tell from a table without matches.
    return m ? m->rowCount(*this, where) : 0;
}

QList<QVRRecordPtr> QVRRecordClass::searchWithWhere(const QVRDBWhere &where, const QString &orderBy, int offset,
                                                    int count) const
{
    QVRDBMapper *m = mapper();
    return m ? m->search(*this, where, orderBy, offset, count) : QList<QVRRecordPtr>();
}

QVRRecordPtr QVRRecordClass::searchSingleWithWhere(const QVRDBWhere &where, const QString &orderBy) const
{
    QVRDBMapper *m = mapper();
    return m ? m->searchSingle(*this, where, orderBy) : nullptr;
}

bool QVRRecordClass::insertToDB(const QVRRecordPtr &record) const
{
    QVRDBMapper *m = mapper();
    // The order matters: the null test guards the dereference in checkModelClass, and the mapper
    // is tested before it is used. The other calls that take a record follow the same chain.
    return record && checkModelClass(*record) && m && m->insertToDB(record);
}

bool QVRRecordClass::insertWhenNotExists(const QVRRecordPtr &record) const
{
    QVRDBMapper *m = mapper();
    return record && checkModelClass(*record) && m && m->insertWhenNotExists(record);
}

bool QVRRecordClass::updateToDB(const QVRRecordPtr &record, const QVRDBWhere &where) const
{
    QVRDBMapper *m = mapper();
    return record && checkModelClass(*record) && m && m->updateToDB(record, where);
}

bool QVRRecordClass::updateToDBWithSet(const QString &set, const QVRDBWhere &where) const
{
    QVRDBMapper *m = mapper();
    // There is no record here to check, so the class itself tells the mapper which table is meant.
    return m && m->updateToDB(*this, set, where);
}

bool QVRRecordClass::deleteToDB(const QVRRecordPtr &record) const
{
    QVRDBMapper *m = mapper();
    return record && checkModelClass(*record) && m && m->deleteToDB(record);
}

bool QVRRecordClass::deleteWithWhere(const QVRDBWhere &where) const
{
    QVRDBMapper *m = mapper();
    return m && m->deleteWithClass(*this, where);
}

bool QVRRecordClass::isExistsWithModel(const QVRRecordPtr &record) const
{
    QVRDBMapper *m = mapper();
    // False can also mean a null record, one of another class or no mapper, not just a missing
    // row.
    return record && checkModelClass(*record) && m && m->isExistsModel(record);
}
