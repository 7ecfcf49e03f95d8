/*
 * Carries a record to its table row: an insert or update first runs willStorage(), then targetOf()
 * pairs the hub's mapper with a shared pointer to the record, and the mapper does the writing.
 * Deletion skips willStorage(). The primary key and the owner are filled on first read and cached
 * in mutable members, so the fields a key is built from must be set before anything reads it.
 * uploadFinish() merges another record in memory and stores nothing.
 */
#include "BaseData.h"

#include <QMetaProperty>

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Foundation/NSStrUtil.h"

#include "foundation/Log.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBRecord.h"
#include "Database/datastorage/db/QVRDBWhere.h"

#include <QJsonDocument>

QVR_MODEL_DEFINE(BaseData)


namespace {

// The record as the mapper takes it; null when it is not held by a shared_ptr.
QVRRecordPtr recordOf(BaseData *self)
{
    // shared_from_this() throws for a record on the stack or in a unique_ptr. The null returned
    // instead makes Target::ok() false, so storing fails without an exception.
    try {
        return std::static_pointer_cast<QVRDBRecord>(self->shared_from_this());
    } catch (const std::bad_weak_ptr &) {
        return nullptr;
    }
}

struct Target {
    QVRDBMapper *mapper = nullptr;
    QVRRecordPtr record;
    bool ok() const { return mapper && record; }
};

Target targetOf(BaseData *self)
{
    // Both halves are checked here once for the sync and async calls, and the warning is logged
    // here, so callers only have to pass the failure on.
    Target t{self->getUsingQVRDBMapper(), recordOf(self)};
    if (!t.ok())
        Log::warning(QStringLiteral("%1: no database helper or record not shared; not stored").arg(self->className()));
    return t;
}

}  // namespace

BaseData::BaseData() = default;
BaseData::~BaseData() = default;
BaseData::BaseData(const BaseData &other) = default;
BaseData &BaseData::operator=(const BaseData &other) = default;

QString BaseData::primaryKeyValue() const
{
    // Null means "not computed yet", while an empty text is a finished key. Changing mid after the
    // first read leaves the old key in place until setPrimaryKey(QString()) resets it.
    if (m_primaryKey.isNull()) {
        m_primaryKey = createPrimaryKey();
        // A subclass that answers nothing still gets a key that is not "unset".
        if (m_primaryKey.isNull())
            m_primaryKey = QLatin1String("");
    }
    return m_primaryKey;
}

void BaseData::setPrimaryKey(const QString &value)
{
    m_primaryKey = value;
}

QString BaseData::userMid() const
{
    // Whatever id is current at the first read sticks: a record first read before login keeps "0"
    // as its owner even after someone logs in.
    if (m_userMid.isNull())
        m_userMid = PelmoMainModuleProtocol::currentMid();
    return m_userMid;
}

void BaseData::setUserMid(const QString &value)
{
    m_userMid = value;
}

QString BaseData::coId() const
{
    // The fallback is not saved in m_coId, so a later change of gCoId still shows through.
    return NSStrUtil::isEmptyOrNull(m_coId) ? gCoId : m_coId;
}

void BaseData::setCoId(const QString &value)
{
    m_coId = value;
}

QString BaseData::createPrimaryKey() const
{
    // Records of a class that does not override this all share the key "0", so their rows cannot
    // be told apart by key.
    return QStringLiteral("0");
}

void BaseData::willStorage() {}

QString BaseData::msgMid() const
{
    return mid;
}

QString BaseData::remotePrimarykey() const
{
    return QString();
}

bool BaseData::validation(QString *) const
{
    return true;
}

bool BaseData::isRuntimePropertyName(const QString &name)
{
    // A subclass property with one of these names gets neither a column nor a copy in
    // uploadFinish() under the base hooks.
    return name == QLatin1String("description") || name == QLatin1String("debugDescription")
        || name == QLatin1String("superclass") || name == QLatin1String("hash");
}

bool BaseData::propertyCouldCopy(const QString &name) const
{
    return !isRuntimePropertyName(name);
}

QVRDBMapper *BaseData::getUsingQVRDBMapper() const
{
    // Null until the hub exists; targetOf() then refuses the storage call.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QString BaseData::getTableName() const
{
    return className();
}

QString BaseData::getPrimaryKey() const
{
    return QStringLiteral("primaryKey");
}

int BaseData::getTableVersion() const
{
    return kTableVersion;
}

bool BaseData::couldInsertToDb(const QString &name) const
{
    // The base's transfer state lives in memory only; classes that declare
    // their own transportStatus store theirs.
    return !isRuntimePropertyName(name) && name != QLatin1String("transportStatus");
}

void BaseData::uploadFinish(const BaseData &other)
{
    const QMetaObject *mine = metaObject();
    // One class must be the other or derive from it. A CompanyContactData can take values from a
    // plain ContactData, but two sibling classes leave this record unchanged.
    const QMetaObject *theirs = other.metaObject();
    if (!mine->inherits(theirs) && !theirs->inherits(mine))
        return;
    for (int i = 0; i < theirs->propertyCount(); ++i) {
        const QMetaProperty theirProperty = theirs->property(i);
        const QString name = QString::fromLatin1(theirProperty.name());
        const int index = mine->indexOfProperty(theirProperty.name());
        if (index < 0 || !propertyCouldCopy(name) || !mine->property(index).isWritable())
            continue;
        // Only null or invalid counts as absent. A number 0 or an empty, non-null text is a value:
        // merging a record whose status is 0 into one with status 1 leaves 0.
        const QVariant value = other.valueForKey(name);
        // An absent value never clears a field.
        if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
            continue;
        setValue(name, value);
    }
}

QString BaseData::primaryKey() const
{
    return getPrimaryKey();
}

bool BaseData::isEntity() const
{
    return true;
}

QString BaseData::entityPrimaryKey() const
{
    return getPrimaryKey();
}

bool BaseData::inserToStorage()
{
    willStorage();
    const Target t = targetOf(this);
    return t.ok() && t.mapper->insertToDB(t.record);
}

bool BaseData::insertNewKeyedToStorage(const QString &keyProperty)
{
    willStorage();
    const Target t = targetOf(this);
    // The cast of a null mapper just gives null, so it may come before the ok() test. The second
    // warning is for a mapper of another kind; a missing one was already logged by targetOf().
    auto *helper = dynamic_cast<QVRDBHelper *>(t.mapper);
    if (t.ok() && !helper)
        Log::warning(QStringLiteral("%1: the database hands out no local keys; not stored").arg(className()));
    return t.ok() && helper && helper->insertNewKeyed({t.record}, keyProperty);
}

void BaseData::inserToStorageAsync(Completion complete)
{
    willStorage();
    const Target t = targetOf(this);
    // This failure is reported at once, on the caller's thread and before the function returns,
    // unlike the mapper's own callback. Callers must cope with both.
    if (!t.ok()) {
        if (complete)
            complete(false);
        return;
    }
    // The lambda copies the callback and does not capture this, so it never touches the record.
    t.mapper->insertToDBCallback(t.record, [complete](bool ok) {
        if (complete)
            complete(ok);
    });
}

bool BaseData::updateToStorage()
{
    willStorage();
    const Target t = targetOf(this);
    // The row is found by the cached key. If a key field changed after the key was first read, the
    // update still goes to the row under the old key.
    return t.ok() && t.mapper->updateToDB(t.record, QVRDBWhere(QVariantMap{{getPrimaryKey(), primaryKeyValue()}}));
}

void BaseData::updateToStorageAsync(Completion complete)
{
    willStorage();
    const Target t = targetOf(this);
    if (!t.ok()) {
        if (complete)
            complete(false);
        return;
    }
    t.mapper->updateToDBCallback(t.record, QVRDBWhere(QVariantMap{{getPrimaryKey(), primaryKeyValue()}}),
                                 [complete](bool ok) {
                                     if (complete)
                                         complete(ok);
                                 });
}

bool BaseData::deleteToStorage()
{
    const Target t = targetOf(this);
    return t.ok() && t.mapper->deleteToDB(t.record);
}

void BaseData::deleteToStorageAsync(Completion complete)
{
    const Target t = targetOf(this);
    if (!t.ok()) {
        if (complete)
            complete(false);
        return;
    }
    t.mapper->deleteToDBCallback(t.record, [complete](bool ok) {
        if (complete)
            complete(ok);
    });
}

QVariantMap BaseData::toDictionary() const
{
    return toDictionaryWithProperty([](const QString &name) { return name != QLatin1String("primaryKey"); });
}

QString BaseData::toString() const
{
    const QJsonDocument doc = QJsonDocument::fromVariant(toDictionary());
    if (doc.isNull()) {
        Log::warning(QStringLiteral("Got an error: %1").arg(QStringLiteral("record is not JSON")));
        return QString();
    }
    // Spaces and backslashes inside values go too: "Ann Lee" becomes "AnnLee", and an escaped
    // quote loses its escape. The result is for reading only and may not parse as JSON.
    QString text = QString::fromUtf8(doc.toJson(QJsonDocument::Indented)).trimmed();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\\'));
    text.remove(QLatin1Char(' '));
    return text;
}
