#pragma once

// Base of every record: fills its Q_GADGET properties from a JSON map by
// name, exports them back into a map, and carries the block-based property
// observations registered on it.
//
// A record class is declared like this:
//
//   class TaskData : public QVRBaseModel {
//       Q_GADGET
//       QVR_MODEL(TaskData)
//       Q_PROPERTY(QString title MEMBER title)
//       Q_PROPERTY(qint64 taskId MEMBER taskId)
//   public:
//       QString title;
//       qint64 taskId = 0;
//   };
//
// and its source file (one file per class) says QVR_MODEL_DEFINE(TaskData).
//
// Supported property types: QString, the integer kinds, double, bool,
// QVariant (takes anything), QVariantMap, QVariantList, QStringList,
// std::shared_ptr<R> and QList<std::shared_ptr<R>> of another record class R
// (filled from a nested map or list of maps), and any type Qt can convert to.
// QVRJsonModel must be the first base class of a record.
//
// Q_GADGET must be written out (moc looks for it literally); QVR_MODEL adds
// the run-time class hook and registers the class so that it can be made
// from its meta-object and so that std::shared_ptr<TaskData> values export
// as maps. The class must be default-constructible. Records are held by
// std::shared_ptr.

#include "QVRModelRegistry.h"
#include "Database/datastorage/db/QVRDBRecord.h"
#include "Database/datastorage/db/QVRRecordClass.h"

#include <QMetaObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QVRJsonModel;
class QVRPropertyObservationTable;
using QVRJsonModelPtr = std::shared_ptr<QVRJsonModel>;
Q_DECLARE_METATYPE(QVRJsonModelPtr)

// Every record is also a database record, so that any record class can be
// stored through the mapper without a second declaration of its fields.
class QVRJsonModel : public QVRDBRecord {
    Q_GADGET
public:
    QVRJsonModel();
    virtual ~QVRJsonModel();
    // Copying a record copies its values, never its observers.
    QVRJsonModel(const QVRJsonModel &other);
    QVRJsonModel &operator=(const QVRJsonModel &other);

    // The meta-object of the most derived class (QVR_MODEL overrides it).
    const QMetaObject *metaObject() const override { return &staticMetaObject; }

    // A new default-constructed record of the class `cls` (a class declared
    // with QVR_MODEL that derives from QVRJsonModel); null otherwise.
    static QVRJsonModelPtr create(const QMetaObject *cls);
    // initWithDictionary: on a new instance of `cls`; null for an unknown class.
    static QVRJsonModelPtr objectFromDictionary(const QMetaObject *cls, const QVariantMap &dictionary);
    template <class T>
    static std::shared_ptr<T> objectFromDictionary(const QVariantMap &dictionary)
    {
        auto model = std::make_shared<T>();
        model->initWithDictionary(dictionary);
        return model;
    }

    // Fills the declared, writable properties from the map (missing and null
    // values leave a property as it is; keys naming no property are ignored),
    // then "idProperty" into "objectId" when the class declares it.
    void initWithDictionary(const QVariantMap &dictionary);
    // initWithDictionary from the text of a JSON object, without the map in
    // between. `adjust`, when set, may change a member's value first. False
    // when the text is not one JSON object; the record is then left partly
    // filled and should be dropped.
    using MemberAdjust = std::function<void(const QString &name, QVariant &value)>;
    bool initWithJson(QStringView object, const MemberAdjust &adjust = {});
    // A record of `cls` per object element of a JSON array text, filled as
    // initWithJson fills one; other elements are passed over. Nothing when
    // the text is not one JSON array or `cls` is unknown.
    static std::optional<QList<QVRJsonModelPtr>> objectsFromJsonArray(const QMetaObject *cls, QStringView array);
    template <class T>
    static std::optional<QList<std::shared_ptr<T>>> objectsFromJsonArray(QStringView array)
    {
        const auto made = objectsFromJsonArray(&T::staticMetaObject, array);
        if (!made)
            return std::nullopt;
        QList<std::shared_ptr<T>> records;
        records.reserve(made->size());
        for (const QVRJsonModelPtr &record : *made)
            records.append(std::static_pointer_cast<T>(record));
        return records;
    }
    // Assigns one value to one property with the number/text conversions;
    // false when the class has no writable property of that name or the
    // value cannot be stored in it.
    bool safeSetValue(const QVariant &value, const QString &key);
    // The value converted towards the type of a property (see the .cpp).
    static QVariant valueConvertToType(const QVariant &value, QMetaType type);
    // Assigning nothing: empties a text, list, map or pointer property and
    // leaves a number or flag property unchanged.
    void setNilValueForKey(const QString &key);

    // Reads a property by name; an invalid QVariant when there is none.
    QVariant valueForKey(const QString &key) const;
    // Writes a property by name without conversion and reports the change to
    // the observers of `key` (see QVRKVOObject). Observed properties must be
    // changed through setValue: plain member writes bypass the observers.
    bool setValue(const QString &key, const QVariant &value);

    QVariantMap toDictionary() const;
    // Export; `filter` (when set) answers whether a property is exported.
    QVariantMap toDictionaryWithProperty(const std::function<bool(const QString &)> &filter) const;

    // Keyed coding: the writable properties by name.
    void encodeWithCoder(QVariantMap &coder) const;
    void initWithCoder(const QVariantMap &coder);

    // "#<ClassName: {...}>" with the printed form of toDictionary.
    virtual QString description() const;

    // Whether a QVariant holds a record (a QVRJsonModelPtr or a
    // std::shared_ptr of a QVR_MODEL class), and the record itself.
    static bool isModelValue(const QVariant &value);
    static QVRJsonModelPtr modelFromValue(const QVariant &value);

    // Observation table of this record (made on first use when `create`).
    QVRPropertyObservationTable *observationTable(bool create) const;

    // Registration done by QVR_MODEL; not for direct use.
    template <class T>
    static bool registerModelClass()
    {
        // Properties are read and written with `this` of the model base as
        // the gadget address, so the base must sit at the start of T.
        Q_ASSERT(static_cast<const void *>(static_cast<QVRJsonModel *>(reinterpret_cast<T *>(0x1000)))
                 == reinterpret_cast<const void *>(0x1000));
        QVRModelRegistry::Entry e;
        e.cls = &T::staticMetaObject;
        e.factory = [] { return QVRJsonModelPtr(std::make_shared<T>()); };
        e.pointerType = QMetaType::fromType<std::shared_ptr<T>>();
        e.listType = QMetaType::fromType<QList<std::shared_ptr<T>>>();
        e.fromPointer = [](const QVariant &v) -> QVRJsonModelPtr { return v.value<std::shared_ptr<T>>(); };
        e.fromList = [](const QVariant &v) {
            QVariantList out;
            const auto list = v.value<QList<std::shared_ptr<T>>>();
            out.reserve(list.size());
            for (const auto &item : list)
                out.append(QVariant::fromValue(QVRJsonModelPtr(item)));
            return out;
        };
        e.toPointer = [](const QVRJsonModelPtr &m) { return QVariant::fromValue(std::dynamic_pointer_cast<T>(m)); };
        e.toList = [](const QList<QVRJsonModelPtr> &models) {
            QList<std::shared_ptr<T>> out;
            out.reserve(models.size());
            for (const auto &m : models) {
                if (auto t = std::dynamic_pointer_cast<T>(m))
                    out.append(t);
            }
            return QVariant::fromValue(out);
        };
        QVRModelRegistry::registerClass(e);
        QVRRecordClass::of<T>();
        return true;
    }

private:
    mutable std::atomic<QVRPropertyObservationTable *> m_observations{nullptr};
};

// Every file that includes a record's header registers the class at
// start-up through qvr_model_registered_; the registration itself (its
// lambdas, the meta-types of the pointer and list, the record class's
// factory) is generated once, in the one source file that says
// QVR_MODEL_DEFINE(ClassName), rather than in every file that includes the
// header.
#define QVR_MODEL(ClassName) \
public: \
    const QMetaObject *metaObject() const override \
    { \
        (void)qvr_model_registered_; \
        return &staticMetaObject; \
    } \
    using QvrModelClass = ClassName; \
    static const QVRRecordClass &qvrRecordClass(); \
    static bool qvrRegisterModelClass(); \
    static inline const bool qvr_model_registered_ = qvrRegisterModelClass(); \
private:

#define QVR_MODEL_DEFINE(ClassName) \
    const QVRRecordClass &ClassName::qvrRecordClass() { return QVRRecordClass::made<ClassName>(); } \
    bool ClassName::qvrRegisterModelClass() { return QVRJsonModel::registerModelClass<ClassName>(); }
