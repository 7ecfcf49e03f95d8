/*
 * Fills records from maps or JSON text and turns them back into maps, driven by the property list
 * that QVRJsonModelRuntimeHelper keeps for each class. Incoming values pass through
 * convertForProperty, which fits them to the property's kind, and then writeProperty, which stores
 * them and tells the observers. JSON text is read by a RecordSink that collects the members of one
 * object and applies them at its end. In both ways of filling, properties are written in property
 * order and the "idProperty" member comes last. Export reads each property, leaves out empty
 * values and replaces records by their maps.
 */
#include "QVRJsonModel.h"

#include "QVRFoundationNumber.h"
#include "QVRFoundationString.h"
#include "QVRJsonModelRuntimeHelper.h"
#include "QVRJsonReader.h"
#include "QVRJsonWriter.h"
#include "QVRJSONSerializingArray.h"
#include "QVRPropertyObservationTable.h"
#include "foundation/Dispatch.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QVarLengthArray>
#include <QVariantHash>
#include <algorithm>
#include <atomic>
#include <vector>

using Helper = QVRJsonModelRuntimeHelper;
using Kind = QVRJsonModelRuntimeHelper::Kind;

namespace {

// Covers both a missing value (an invalid QVariant) and the null object that parsed JSON contains.
bool isNullJsonObject(const QVariant &v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

// Values that count as "nothing stored" on export.
bool isNilValue(const QVariant &v)
{
    if (isNullJsonObject(v))
        return true;
    switch (v.typeId()) {
    // A null text counts as nothing, but an empty one that is not null is exported.
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QImage:
        return v.value<QImage>().isNull();
    // Numbers and flags are always exported, 0 and false included, and so are empty lists and
    // maps.
    default:
        return false;
    }
}

// Export of a value held in a list or map: a record becomes its map, the
// rest stands unchanged.
QVariant exportElement(const QVariant &v)
{
    if (auto model = QVRJsonModel::modelFromValue(v))
        return model->toDictionary();
    // Looks one level deep: a list inside the list is returned as it is, together with any records
    // in it.
    return v;
}

// Fits a value to the kind and exact type of property p. A break out of the switch means that no
// conversion exists: ok becomes false and the answer is invalid, which the writing callers take as
// a reason to leave the property alone.
QVariant convertForProperty(const Helper::Property &p, const QVariant &value, bool *ok)
{
    *ok = true;
    const bool number = QVRFoundationNumber::isNumber(value);
    const bool text = value.typeId() == QMetaType::QString;
    switch (p.kind) {
    case Kind::Text:
        if (text)
            return value;
        if (number)
            return QVRFoundationNumber::description(value);
        break;
    case Kind::Int:
    case Kind::UInt:
    case Kind::LongLong:
    case Kind::ULongLong: {
        // Numbers are read at 64 bits, while text for the narrower kinds is clamped to the int
        // range. For an int property the text "3000000000" therefore gives 2147483647, but the
        // number 3000000000 is cut to its low 32 bits below and gives -1294967296.
        QVariant out;
        if (number) {
            out = p.kind == Kind::ULongLong ? QVariant(qulonglong(QVRFoundationNumber::toULongLong(value)))
                                            : QVariant(qlonglong(QVRFoundationNumber::toLongLong(value)));
        } else if (text) {
            const QString s = value.toString();
            if (p.kind == Kind::ULongLong)
                out = QVariant(qulonglong(QVRFoundationString::unsignedLongLongValue(s)));
            else if (p.kind == Kind::LongLong)
                out = QVariant(qlonglong(QVRFoundationString::longLongValue(s)));
            else
                out = QVariant(qlonglong(QVRFoundationString::intValue(s)));
        } else {
            break;
        }
        if (out.metaType() != p.type) {
            // Narrow kinds keep the low bits, as a C cast would.
            const quint64 bits = out.typeId() == QMetaType::ULongLong ? out.toULongLong()
                                                                       : quint64(out.toLongLong());
            // The result must carry the property's exact type, so that writeProperty can store it
            // without another conversion. A 70000 for a short becomes 4464.
            switch (p.type.id()) {
            case QMetaType::Int: return QVariant(int(bits));
            case QMetaType::UInt: return QVariant(uint(bits));
            case QMetaType::Short: return QVariant::fromValue(short(bits));
            case QMetaType::UShort: return QVariant::fromValue(ushort(bits));
            case QMetaType::Char: return QVariant::fromValue(char(bits));
            case QMetaType::SChar: return QVariant::fromValue(static_cast<signed char>(bits));
            case QMetaType::UChar: return QVariant::fromValue(uchar(bits));
            case QMetaType::Long: return QVariant::fromValue(long(bits));
            case QMetaType::ULong: return QVariant::fromValue(ulong(bits));
            case QMetaType::LongLong: return QVariant(qlonglong(bits));
            case QMetaType::ULongLong: return QVariant(qulonglong(bits));
            default: break;
            }
        }
        return out;
    }
    case Kind::Double: {
        double d = 0;
        if (number)
            d = QVRFoundationNumber::toDouble(value);
        else if (text)
            d = QVRFoundationString::doubleValue(value.toString());
        else
            break;
        // A float property needs a QVariant holding a float for the same reason.
        return p.type.id() == QMetaType::Float ? QVariant(float(d)) : QVariant(d);
    }
    case Kind::Bool:
        if (number)
            return QVariant(QVRFoundationNumber::toBool(value));
        if (text)
            return QVariant(QVRFoundationString::boolValue(value.toString()));
        break;
    case Kind::Variant:
        return value;
    case Kind::Map:
        if (value.typeId() == QMetaType::QVariantMap)
            return value;
        // A hash is copied entry by entry, since the property stores a QVariantMap.
        if (value.typeId() == QMetaType::QVariantHash) {
            QVariantMap map;
            const QVariantHash hash = value.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                map.insert(it.key(), it.value());
            return map;
        }
        break;
    case Kind::List:
        if (value.typeId() == QMetaType::QVariantList)
            return value;
        if (value.typeId() == QMetaType::QStringList)
            return QVariant(value.toList());
        break;
    case Kind::StringList:
        if (value.typeId() == QMetaType::QStringList)
            return value;
        // Each element yields one text, so the length is kept. Numbers use their printed form (1.0
        // becomes "1"), and elements without a text form become empty texts.
        if (value.typeId() == QMetaType::QVariantList) {
            QStringList out;
            const QVariantList list = value.toList();
            for (const QVariant &item : list)
                out.append(QVRFoundationNumber::isNumber(item) ? QVRFoundationNumber::description(item)
                                                               : item.toString());
            return out;
        }
        break;
    case Kind::Model: {
        if (value.metaType() == p.type)
            return value;
        // A record held under another pointer type is accepted if its class is p.modelClass or
        // derives from it; a map makes a new record. toPointer then wraps the record in the
        // pointer type the property declares.
        const QVRModelRegistry::Entry entry = QVRModelRegistry::entry(p.modelClass);
        QVRJsonModelPtr model = QVRJsonModel::modelFromValue(value);
        if (!model && value.typeId() == QMetaType::QVariantMap)
            model = QVRJsonModel::objectFromDictionary(p.modelClass, value.toMap());
        if (model && entry.toPointer && model->metaObject()->inherits(p.modelClass))
            return entry.toPointer(model);
        break;
    }
    case Kind::ModelList: {
        if (value.metaType() == p.type)
            return value;
        const QVRModelRegistry::Entry entry = QVRModelRegistry::entry(p.modelClass);
        if (!entry.toList || value.typeId() != QMetaType::QVariantList)
            break;
        QList<QVRJsonModelPtr> models;
        const QVariantList list = value.toList();
        // Elements that are neither records nor maps are skipped, so the list can become shorter.
        for (const QVariant &item : list) {
            QVRJsonModelPtr model = QVRJsonModel::modelFromValue(item);
            if (!model && item.typeId() == QMetaType::QVariantMap)
                model = QVRJsonModel::objectFromDictionary(p.modelClass, item.toMap());
            if (model)
                models.append(model);
        }
        return entry.toList(models);
    }
    case Kind::Other: {
        if (value.metaType() == p.type)
            return value;
        // convert changes the QVariant in place, hence the copy.
        QVariant copy = value;
        if (copy.convert(p.type))
            return copy;
        break;
    }
    }
    *ok = false;
    return QVariant();
}

}  // namespace

QVRJsonModel::QVRJsonModel() = default;

QVRJsonModel::~QVRJsonModel()
{
    // The record owns its observation table, which observationTable makes on demand; for a record
    // without one this deletes null.
    delete m_observations.exchange(nullptr);
}

// The observation table is not copied: observers stay with the original record.
QVRJsonModel::QVRJsonModel(const QVRJsonModel &other)
    : QVRDBRecord(other)
{
}

QVRJsonModel &QVRJsonModel::operator=(const QVRJsonModel &other)
{
    // This record keeps its own observation table.
    QVRDBRecord::operator=(other);
    return *this;
}


QVRJsonModelPtr QVRJsonModel::create(const QMetaObject *cls)
{
    if (!cls)
        return nullptr;
    // A class without a registered factory gives null, which objectFromDictionary passes on, so
    // callers have to test the answer.
    const QVRModelRegistry::Factory factory = QVRModelRegistry::factory(cls);
    return factory ? factory() : nullptr;
}

QVRJsonModelPtr QVRJsonModel::objectFromDictionary(const QMetaObject *cls, const QVariantMap &dictionary)
{
    QVRJsonModelPtr model = create(cls);
    if (model)
        model->initWithDictionary(dictionary);
    return model;
}

// One write through the meta-object, then the observers of the key.
static bool writeProperty(QVRJsonModel *model, const Helper::Property &p, QVariant value)
{
    // The generated setter is called directly when the types match exactly. It reads the raw value
    // as the property's type, so a mismatch here would misread memory; other cases go through
    // writeOnGadget, which can convert.
    if (p.staticMetacall && !p.readOnly && p.type == value.metaType() && p.type != QMetaType::fromType<QVariant>()) {
        // Already of the property's type (most members): nothing to convert.
        int status = -1;
        int flags = 0;
        // The argument layout that QMetaProperty uses for a write: the raw value, the QVariant
        // around it, the status and the flags.
        void *argv[] = {value.data(), &value, &status, &flags};
        // The generated function takes a QObject pointer for gadgets too and casts it back to the
        // class; the record is not used as a QObject.
        p.staticMetacall(reinterpret_cast<QObject *>(model), QMetaObject::WriteProperty, p.relativeIndex, argv);
    } else if (!p.meta.writeOnGadget(model, std::move(value))) {
        return false;
    }
    // Passing false keeps unobserved records from getting a table. Observers are told of every
    // successful write, even one that stores an equal value.
    if (QVRPropertyObservationTable *table = model->observationTable(false))
        table->propertyChanged(p.name);
    return true;
}

namespace {

// Array texts from this length on are read on a few threads at once.
constexpr qsizetype kApartFrom = 64 * 1024;

const QString &idKey()
{
    // The static is initialised once, even when several threads of objectsFromJsonArray arrive
    // here together.
    static const QString key = QStringLiteral("idProperty");
    return key;
}

// Present members by property index, written in property order; the
// values of a parsed text are moved into the record, a map's are copied.
using Present = QVarLengthArray<std::pair<int, const QVariant *>, 32>;
using MovablePresent = QVarLengthArray<std::pair<int, QVariant *>, 32>;

void applyValue(QVRJsonModel *model, const Helper::Property &p, const QVariant &value)
{
    // A null leaves the property as it was, unlike safeSetValue, which clears the kinds that can
    // be empty.
    if (p.readOnly || isNullJsonObject(value))
        return;
    bool ok = false;
    QVariant converted = convertForProperty(p, value, &ok);
    if (ok)
        writeProperty(model, p, std::move(converted));
}

void applyValue(QVRJsonModel *model, const Helper::Property &p, QVariant &&value)
{
    // A text for a text (most members): handed on without a copy.
    if (p.kind == Kind::Text && value.typeId() == QMetaType::QString && !p.readOnly) {
        writeProperty(model, p, std::move(value));
        return;
    }
    // Picks the overload above, which converts the value or drops it.
    applyValue(model, p, std::as_const(value));
}

// The "idProperty" member, as text, into "objectId" (nothing for null).
void applyId(QVRJsonModel &record, const QVariant *id)
{
    if (!id || isNullJsonObject(*id))
        return;
    // A numeric id is stored in its printed form: 42 becomes "42".
    const QString text = id->typeId() == QMetaType::QString ? id->toString()
        : QVRFoundationNumber::isNumber(*id)                ? QVRFoundationNumber::description(*id)
                                                            : id->toString();
    // Runs after the ordinary members, so it replaces an "objectId" that came in the same object.
    // A class without that property ignores it.
    record.safeSetValue(text, QStringLiteral("objectId"));
}

// Writes the collected members in property order. The entries are pointers, so the values they
// point to must stay where they are until this returns.
template <class Members>
void applyPresent(QVRJsonModel *model, const Helper::ClassInfo &info, Members &present)
{
    // Stable: of a repeated name the last counts, as in a parsed map.
    std::stable_sort(present.begin(), present.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < present.size(); ++i) {
        // Equal indexes are adjacent after the sort; of (3, a) and (3, b) just b is written.
        if (i + 1 < present.size() && present[i + 1].first == present[i].first)
            continue;
        // Values from a parsed text belong to the sink and can be moved out, while those of a map
        // still belong to the caller.
        if constexpr (std::is_same_v<Members, MovablePresent>)
            applyValue(model, info.properties.at(present[i].first), std::move(*present[i].second));
        else
            applyValue(model, info.properties.at(present[i].first), *present[i].second);
    }
}

// The member-by-member fill of records from JSON text.
class RecordSink : public QVRJsonReader::MemberSink {
public:
    // The adjust function is held by pointer and must outlive the sink; null means that there is
    // none.
    RecordSink(const QMetaObject *cls, const QVRJsonModel::MemberAdjust *adjust)
        : m_info(Helper::classInfo(cls)), m_adjust(adjust)
    {
    }

    // The record being filled, not owned through this pointer. The caller sets it to read one
    // object; with made set, beginObject replaces it for each object.
    QVRJsonModel *target = nullptr;
    // Set when each object makes a new record of the class.
    QList<QVRJsonModelPtr> *made = nullptr;

    void beginObject() override
    {
        m_values.clear();
        if (made) {
            m_record = QVRJsonModel::create(m_info->cls);
            target = m_record.get();
        }
    }

    void member(const QString &name, QVariant &&value) override
    {
        // The function sees every member before it is looked up, including names for which the
        // class has no property.
        if (m_adjust && *m_adjust)
            (*m_adjust)(name, value);
        // Stored as a copy under index -1, which no property has, because the class may also have
        // a property of this name and the original is moved to it below.
        if (name == idKey())
            m_values.append({-1, value});
        const auto index = m_info->indexByName.constFind(name);
        // Members without a matching property are dropped here.
        if (index != m_info->indexByName.cend())
            m_values.append({*index, std::move(value)});
    }

    void endObject() override
    {
        if (!target)
            return;
        // Pointers into m_values are taken only now that the object is complete, since a later
        // append could move the stored values.
        MovablePresent present;
        const QVariant *id = nullptr;
        for (auto &[index, value] : m_values) {
            // With a repeated id the last one counts, as for the other members.
            if (index < 0)
                id = &value;
            else
                present.append({index, &value});
        }
        applyPresent(target, *m_info, present);
        applyId(*target, id);
        if (made && m_record)
            made->append(std::move(m_record));
        // Must follow applyPresent and applyId, which read through pointers into these values.
        m_values.clear();
    }

private:
    const Helper::ClassInfo *m_info;
    const QVRJsonModel::MemberAdjust *m_adjust;
    // Holds the new record from beginObject until endObject moves it into the list.
    QVRJsonModelPtr m_record;
    // Property index and value in the order of the text. Up to 32 members fit without a heap
    // allocation.
    QVarLengthArray<std::pair<int, QVariant>, 32> m_values;
};

}  // namespace

void QVRJsonModel::initWithDictionary(const QVariantMap &dictionary)
{
    const Helper::ClassInfo *info = Helper::classInfo(metaObject());
    const QVariant *id = nullptr;
    // With 5 keys and 40 properties this does 5 hash lookups instead of 40 map searches. The
    // second test requires all property names to differ: the hash gives one index per name, while
    // the other branch writes each property that bears it.
    if (dictionary.size() < info->properties.size() && info->indexByName.size() == info->properties.size()) {
        // Fewer keys than properties (a server object against a wide
        // record): the keys are looked up by hash, and still written in
        // property order. The walk over the keys also finds the id.
        Present present;
        for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
            const auto index = info->indexByName.constFind(it.key());
            if (index != info->indexByName.cend())
                present.append({*index, &it.value()});
            if (it.key() == idKey())
                id = &it.value();
        }
        applyPresent(this, *info, present);
    } else {
        for (const Helper::Property &p : info->properties) {
            const auto it = dictionary.constFind(p.name);
            if (it != dictionary.cend())
                applyValue(this, p, *it);
        }
        if (const auto it = dictionary.constFind(idKey()); it != dictionary.cend())
            id = &*it;
    }
    applyId(*this, id);
}

// Fills the record straight from the text without building a map of the object first. The sink's
// made stays null, so beginObject keeps this record as the target.
bool QVRJsonModel::initWithJson(QStringView object, const MemberAdjust &adjust)
{
    RecordSink sink(metaObject(), &adjust);
    sink.target = this;
    return QVRJsonReader::readObject(object, sink);
}

// No value means a class that cannot be made or an array that could not be read; an array without
// objects gives an empty list instead.
std::optional<QList<QVRJsonModelPtr>> QVRJsonModel::objectsFromJsonArray(const QMetaObject *cls, QStringView array)
{
    if (!cls || !QVRModelRegistry::factory(cls))
        return std::nullopt;
    QList<QVRJsonModelPtr> made;
    if (array.size() < kApartFrom) {
        RecordSink sink(cls, nullptr);
        sink.made = &made;
        if (!QVRJsonReader::readObjects(array, sink))
            return std::nullopt;
        return made;
    }
    // A long answer: its elements are found first, then read on a few
    // threads at once, each into its own place.
    const auto elements = QVRJsonReader::arrayElements(array);
    if (!elements)
        return std::nullopt;
    // One slot per element: each call writes to its own index, so the slots need no lock and the
    // records keep the order of the array.
    std::vector<QVRJsonModelPtr> records(size_t(elements->size()));
    std::atomic<bool> whole{true};
    // The block captures locals by reference, and whole and records are read right after the call,
    // so dispatchApply has to return only when every element is done.
    dispatchApply(elements->size(), [&](qsizetype i) {
        const QStringView element = elements->at(i);
        // After one failure the answer has no value in any case, so the remaining elements are
        // skipped.
        if (!whole.load(std::memory_order_relaxed))
            return;
        // Relies on every element being non-empty and starting at its first significant character.
        if (element.front() != u'{') {
            // Not an object: checked and passed over.
            if (!QVRJsonReader::parse(element).isValid())
                whole = false;
            return;
        }
        QVRJsonModelPtr record = create(cls);
        RecordSink sink(cls, nullptr);
        sink.target = record.get();
        // The null test comes first, so the sink never reads an object without a target.
        if (!record || !QVRJsonReader::readObject(element, sink))
            whole = false;
        records[size_t(i)] = std::move(record);
    });
    if (!whole)
        return std::nullopt;
    made.reserve(qsizetype(records.size()));
    for (QVRJsonModelPtr &record : records) {
        // Slots of elements that are not objects stayed null: [{...}, 5, {...}] gives two records.
        if (record)
            made.append(std::move(record));
    }
    return made;
}

bool QVRJsonModel::safeSetValue(const QVariant &value, const QString &key)
{
    const Helper::Property *p = Helper::classInfo(metaObject())->property(key);
    if (!p || p->readOnly)
        return false;
    // Null clears the property where its kind allows that. The answer is true even for a number
    // property, which keeps its value.
    if (isNullJsonObject(value)) {
        setNilValueForKey(key);
        return true;
    }
    bool ok = false;
    QVariant converted = convertForProperty(*p, value, &ok);
    return ok && writeProperty(this, *p, std::move(converted));
}

// Builds a temporary property that has just type, kind and model class, which is what
// convertForProperty reads. If the conversion fails the original value comes back, so the answer
// need not have the requested type.
QVariant QVRJsonModel::valueConvertToType(const QVariant &value, QMetaType type)
{
    Helper::Property p;
    p.type = type;
    p.kind = Helper::kindOfType(type);
    if (p.kind == Kind::Model)
        p.modelClass = QVRModelRegistry::classOfPointerType(type);
    else if (p.kind == Kind::ModelList)
        p.modelClass = QVRModelRegistry::classOfListType(type);
    bool ok = false;
    QVariant converted = convertForProperty(p, value, &ok);
    return ok ? converted : value;
}

void QVRJsonModel::setNilValueForKey(const QString &key)
{
    const Helper::Property *p = Helper::classInfo(metaObject())->property(key);
    if (!p || p->readOnly)
        return;
    switch (p->kind) {
    case Kind::Int:
    case Kind::UInt:
    case Kind::LongLong:
    case Kind::ULongLong:
    case Kind::Double:
    case Kind::Bool:
        return;  // a number keeps its value
    case Kind::Variant:
        writeProperty(this, *p, QVariant());
        return;
    default:
        // A default-constructed value of the property's own type: a null text, a null pointer or
        // an empty list.
        writeProperty(this, *p, QVariant(p->type));
        return;
    }
}

QVariant QVRJsonModel::valueForKey(const QString &key) const
{
    const Helper::Property *p = Helper::classInfo(metaObject())->property(key);
    // Read-only properties can be read as well; an unknown key gives an invalid QVariant.
    return p ? p->meta.readOnGadget(this) : QVariant();
}

bool QVRJsonModel::setValue(const QString &key, const QVariant &value)
{
    return safeSetValue(value, key);
}

QVariantMap QVRJsonModel::toDictionary() const
{
    // An empty function means no filter.
    return toDictionaryWithProperty({});
}

QVariantMap QVRJsonModel::toDictionaryWithProperty(const std::function<bool(const QString &)> &filter) const
{
    static const QStringList skipped = {QStringLiteral("description"), QStringLiteral("hash"),
                                        QStringLiteral("superclass"), QStringLiteral("debugDescription")};
    QVariantMap out;
    const Helper::ClassInfo *info = Helper::classInfo(metaObject());
    for (const Helper::Property &p : info->properties) {
        // Asked before the property is read, so the getter of a rejected property does not run.
        if (filter && !filter(p.name))
            continue;
        // When two properties share a name, the first one that has a value is kept.
        if (skipped.contains(p.name) || out.contains(p.name))
            continue;
        QVariant value = p.meta.readOnGadget(this);
        if (isNilValue(value))
            continue;
        if (p.kind == Kind::Model) {
            // isNilValue does not recognise a null record pointer; it is left out here.
            if (auto model = modelFromValue(value))
                out.insert(p.name, model->toDictionary());
            continue;
        }
        QVariantList models;
        if (p.kind == Kind::ModelList && QVRModelRegistry::modelListFromValue(value, &models)) {
            for (QVariant &item : models)
                item = exportElement(item);
            out.insert(p.name, models);
            continue;
        }
        // Reached by properties whose content is known only at run time, such as a QVariant that
        // may hold a record, a list or a map.
        if (auto model = modelFromValue(value)) {
            out.insert(p.name, model->toDictionary());
        } else if (value.typeId() == QMetaType::QVariantList) {
            QVariantList list = value.toList();
            for (QVariant &item : list)
                item = exportElement(item);
            out.insert(p.name, list);
        } else if (value.typeId() == QMetaType::QVariantMap) {
            QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it)
                *it = exportElement(*it);
            out.insert(p.name, map);
        } else {
            out.insert(p.name, value);
        }
    }
    return out;
}

// Unlike toDictionary this stores the values as they are, with records as pointers and not as
// maps. Entries already in the coder are kept, so whoever writes a key first decides its value.
void QVRJsonModel::encodeWithCoder(QVariantMap &coder) const
{
    const Helper::ClassInfo *info = Helper::classInfo(metaObject());
    for (const Helper::Property &p : info->properties) {
        if (p.readOnly || coder.contains(p.name))
            continue;
        QVariant value = p.meta.readOnGadget(this);
        if (!isNilValue(value))
            coder.insert(p.name, value);
    }
}

void QVRJsonModel::initWithCoder(const QVariantMap &coder)
{
    // The id is restored before the other properties, so it is already set when they are written;
    // the loop below may write it once more.
    const auto id = coder.constFind(QStringLiteral("objectId"));
    if (id != coder.cend() && !isNullJsonObject(*id))
        safeSetValue(*id, QStringLiteral("objectId"));
    const Helper::ClassInfo *info = Helper::classInfo(metaObject());
    for (const Helper::Property &p : info->properties) {
        if (p.readOnly)
            continue;
        const auto it = coder.constFind(p.name);
        // Missing and null entries leave the property unchanged instead of clearing it.
        if (it != coder.cend() && !isNullJsonObject(*it))
            safeSetValue(*it, p.name);
    }
}

QString QVRJsonModel::description() const
{
    bool keep = false;
    // The map can still hold dates, bytes or nested records, which the writer does not take.
    const QVariant safe = QVRJSONSerializingArray::jsonSafeValue(toDictionary(), &keep);
    // Both texts go into one arg call, so a "%2" inside the first is not taken for a placeholder.
    return QStringLiteral("#<%1: %2>").arg(className(), QString::fromUtf8(QVRJsonWriter::write(safe, false)));
}

bool QVRJsonModel::isModelValue(const QVariant &value)
{
    return modelFromValue(value) != nullptr;
}

QVRJsonModelPtr QVRJsonModel::modelFromValue(const QVariant &value)
{
    if (!value.isValid())
        return nullptr;
    const int t = value.typeId();
    // Common kinds first: they never hold a record.
    if (t < QMetaType::User && t != QMetaType::UnknownType)
        return nullptr;
    // Types registered at run time, shared pointers to records among them, have ids from
    // QMetaType::User on; the registry tells which of them are records.
    return QVRModelRegistry::modelFromPointerValue(value);
}

// Answers the table, making it on first use when create is set. Several threads may ask at once
// without a lock, and all of them get the same table.
QVRPropertyObservationTable *QVRJsonModel::observationTable(bool create) const
{
    QVRPropertyObservationTable *table = m_observations.load(std::memory_order_acquire);
    if (table || !create)
        return table;
    auto *made = new QVRPropertyObservationTable(const_cast<QVRJsonModel *>(this));
    // The strong form fails only if another thread has stored its table first. In that case it
    // loads that pointer into table, so this thread deletes its own and answers the stored one.
    // The weak form could fail with table still null.
    if (m_observations.compare_exchange_strong(table, made, std::memory_order_acq_rel))
        return made;
    delete made;
    return table;
}
