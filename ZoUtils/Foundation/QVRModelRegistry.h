#pragma once

// Process-wide table of record classes declared with QVR_MODEL: how to make
// one from its meta-object, and how to get records out of QVariants holding
// std::shared_ptr<T> or QList<std::shared_ptr<T>> of such a class.

#include <QMetaObject>
#include <QMetaType>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QVRJsonModel;

class QVRModelRegistry {
public:
    using Factory = std::shared_ptr<QVRJsonModel> (*)();
    using FromPointer = std::shared_ptr<QVRJsonModel> (*)(const QVariant &);
    using FromList = QVariantList (*)(const QVariant &);
    // A QVariant of the class's own pointer or list type, from records (null
    // pointers for records of another class).
    using ToPointer = QVariant (*)(const std::shared_ptr<QVRJsonModel> &);
    using ToList = QVariant (*)(const QList<std::shared_ptr<QVRJsonModel>> &);

    struct Entry {
        const QMetaObject *cls = nullptr;
        Factory factory = nullptr;
        QMetaType pointerType;
        QMetaType listType;
        FromPointer fromPointer = nullptr;
        FromList fromList = nullptr;
        ToPointer toPointer = nullptr;
        ToList toList = nullptr;
    };

    static void registerClass(const Entry &entry);
    // The entry of a class; an empty entry (null cls) when not registered.
    static Entry entry(const QMetaObject *cls);

    static Factory factory(const QMetaObject *cls);
    // The record class whose std::shared_ptr type is `type`; null otherwise.
    static const QMetaObject *classOfPointerType(QMetaType type);
    // The record class whose QList<std::shared_ptr> type is `type`.
    static const QMetaObject *classOfListType(QMetaType type);
    static QMetaType pointerTypeOfClass(const QMetaObject *cls);
    static QMetaType listTypeOfClass(const QMetaObject *cls);

    // Null when the variant holds no registered record pointer.
    static std::shared_ptr<QVRJsonModel> modelFromPointerValue(const QVariant &value);
    // False when the variant holds no registered record list.
    static bool modelListFromValue(const QVariant &value, QVariantList *out);
};
