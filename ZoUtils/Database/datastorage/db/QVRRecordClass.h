#pragma once

// The class object of a record class: its meta-object, a factory, a
// prototype instance whose hooks answer for the class, its cached columns,
// and the class-side operations. Classes are registered on first use of
// QVRRecordClass::of<T>() (every typed mapper call does it) or at start-up
// with QVR_REGISTER_RECORD(T) in a source file, which also lets the mapper
// create records by class name.

#include "QVRDBRecord.h"
#include "QVRDBWhere.h"
#include "QVRModelInfos.h"

#include <functional>
#include <mutex>
#include <typeinfo>
#include <type_traits>

class QVRRecordClass {
public:
    using Factory = std::function<QVRRecordPtr()>;

    template <class T>
    static const QVRRecordClass &of()
    {
        static_assert(std::is_base_of_v<QVRDBRecord, T>, "a record class derives from QVRDBRecord");
        // A QVR_MODEL class makes its class object in its own source file,
        // so the factory is not generated again in every file that uses it.
        if constexpr (requires { requires std::is_same_v<typename T::QvrModelClass, T>; })
            return T::qvrRecordClass();
        else
            return made<T>();
    }
    // The class object of T, made on first use; call of<T>().
    template <class T>
    static const QVRRecordClass &made()
    {
        static const QVRRecordClass &cls =
            registerClass(&T::staticMetaObject, typeid(T), [] { return QVRRecordPtr(std::make_shared<T>()); });
        return cls;
    }
    static const QVRRecordClass &registerClass(const QMetaObject *metaObject, const std::type_info &type, Factory factory);
    // Null when the record's dynamic type was never registered.
    static const QVRRecordClass *forRecord(const QVRDBRecord &record);
    static const QVRRecordClass *forName(const QString &className);
    static const QVRRecordClass *forMetaObject(const QMetaObject *metaObject);

    QString className() const { return className_; }
    const QMetaObject *metaObject() const { return metaObject_; }
    QVRRecordPtr create() const { return factory_(); }
    // The class's hooks, answered by a prototype instance.
    const QVRDBRecord &hooks() const;
    // True when this class is the other one or derives from it.
    bool inherits(const QVRRecordClass &other) const;

    QString tableName() const { return hooks().getTableName(); }
    QVRDBMapper *mapper() const { return hooks().getUsingQVRDBMapper(); }

    // ---- columns ----
    // Built on first use and kept for the process; adjustments replace it.
    std::shared_ptr<const QVRModelInfos> getModelInfos() const;
    // Stored property names and type names of the class (and of its ancestors
    // while isContainParent answers true).
    void getSelfPropertys(QStringList &names, QStringList &types) const;
    // Column type name of a property: QString "NSString", int "int", double
    // "double", qint64 and bool "NSString", QDateTime "NSDate", QImage
    // "UIImage", QByteArray "NSData", lists "NSArray", maps "NSDictionary";
    // empty for untyped (QVariant) properties, which are not stored.
    static QString propertyTypeName(const QMetaType &type);
    void setUserCalculateForCN(const QString &columeName) const;
    void setUserCalculateForPTN(const QString &propertyTypeName) const;
    void removePropertyWithColumeName(const QString &columeName) const;

    // ---- single primary key ----
    QVRModelInfos::PropertyPtr singlePrimaryKeyProperty() const;
    QVariant singlePrimaryKeyValue(const QVRDBRecord &record) const;
    bool singlePrimaryKeyValueIsEmpty(const QVRDBRecord &record) const;
    // The same for a key column already looked up (inserts of many records).
    static bool primaryKeyValueIsEmpty(const QVRDBProperty &column, const QVRDBRecord &record);
    // The same; a value the record had to compute is handed back in
    // `computed` (invalid otherwise), so that an insert computes it once.
    static bool primaryKeyValueIsEmpty(const QVRDBProperty &column, const QVRDBRecord &record, QVariant *computed);
    // Column value of a column for a record: the user-calculated value or the
    // converted property value; "" for none, so that nothing is written NULL.
    static QVariant modelValueWithProperty(const QVRDBProperty &column, const QVRDBRecord &record);

    // ---- table versions and columns ----
    void tableUpdateAddColumeWithPN(const QString &propertyName) const;
    bool tableUpdateAddColumeWithName(const QString &name, const QString &sqliteType) const;

    // ---- class-side shorthand, on the class's own mapper ----
    // False (and a log line "<class> can not use <class>") for a record of
    // another class, a subclass included.
    bool checkModelClass(const QVRDBRecord &record) const;
    int rowCountWithWhere(const QVRDBWhere &where) const;
    QList<QVRRecordPtr> searchWithWhere(const QVRDBWhere &where, const QString &orderBy, int offset, int count) const;
    QVRRecordPtr searchSingleWithWhere(const QVRDBWhere &where, const QString &orderBy) const;
    bool insertToDB(const QVRRecordPtr &record) const;
    bool insertWhenNotExists(const QVRRecordPtr &record) const;
    bool updateToDB(const QVRRecordPtr &record, const QVRDBWhere &where) const;
    bool updateToDBWithSet(const QString &set, const QVRDBWhere &where) const;
    bool deleteToDB(const QVRRecordPtr &record) const;
    bool deleteWithWhere(const QVRDBWhere &where) const;
    bool isExistsWithModel(const QVRRecordPtr &record) const;

    QVRRecordClass(const QMetaObject *metaObject, Factory factory);
    QVRRecordClass(const QVRRecordClass &) = delete;
    QVRRecordClass &operator=(const QVRRecordClass &) = delete;

private:
    std::shared_ptr<QVRModelInfos> buildModelInfos() const;
    template <class F>
    void adjustInfos(F change) const;

    const QMetaObject *metaObject_;
    QString className_;
    Factory factory_;
    mutable std::once_flag prototypeOnce_;
    mutable QVRRecordPtr prototype_;
    mutable std::mutex infosMutex_;
    mutable std::shared_ptr<const QVRModelInfos> infos_;
};

#define QVR_RECORD_CONCAT_INNER(a, b) a##b
#define QVR_RECORD_CONCAT(a, b) QVR_RECORD_CONCAT_INNER(a, b)
// Registers a record class at start-up; put it in one source file.
#define QVR_REGISTER_RECORD(T)                                                                    \
    namespace {                                                                                   \
    [[maybe_unused]] const bool QVR_RECORD_CONCAT(qvrRecordRegistered_, __COUNTER__) =            \
        (QVRRecordClass::of<T>(), true);                                                          \
    }
