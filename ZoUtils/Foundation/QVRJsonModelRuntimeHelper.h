#pragma once

// Property metadata of record classes, worked out once per class from the
// meta-object and kept for the life of the process. Safe under concurrent
// first use from several threads.

#include <QHash>
#include <QMetaObject>
#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

class QVRJsonModelRuntimeHelper {
public:
    // How a value is converted on its way into a property.
    enum class Kind {
        Text,       // QString
        Int,        // int, short, char and the like
        UInt,       // unsigned int and smaller unsigned
        LongLong,   // qint64, long
        ULongLong,  // quint64, unsigned long
        Double,     // double, float
        Bool,
        Variant,    // QVariant: takes anything unchanged
        Map,        // QVariantMap
        List,       // QVariantList
        StringList, // QStringList
        Model,      // std::shared_ptr of a record class
        ModelList,  // QList<std::shared_ptr<...>> of a record class
        Other       // anything else: Qt's own conversion
    };

    struct Property {
        QString name;
        QMetaProperty meta;
        QMetaType type;
        Kind kind = Kind::Other;
        bool readOnly = true;
        const QMetaObject *modelClass = nullptr;  // for Model and ModelList
        // The declaring class's own call, for a write of a value of the
        // property's exact type without the checks of QMetaProperty::write.
        QMetaObject::Data::StaticMetacallFunction staticMetacall = nullptr;
        int relativeIndex = -1;
    };

    struct ClassInfo {
        const QMetaObject *cls = nullptr;
        // Own properties first, then the superclass's, up to the model base
        // (or the root class for classes outside the model hierarchy).
        QVector<Property> properties;
        QStringList names;
        // First property of each name in list order.
        QHash<QString, int> indexByName;

        const Property *property(const QString &name) const
        {
            const auto it = indexByName.constFind(name);
            return it == indexByName.cend() ? nullptr : &properties[*it];
        }
    };

    // The cached metadata of a class; never null for a non-null class.
    static const ClassInfo *classInfo(const QMetaObject *cls);

    static QStringList propertyNames(const QMetaObject *cls);
    // The declared type of the property; an invalid type when the class has
    // no property of that name.
    static QMetaType propertyTypeForPropertyName(const QString &name, const QMetaObject *cls);
    static bool isPropertyReadOnly(const QMetaObject *cls, const QString &name);
    static bool isPropertyExist(const QMetaObject *cls, const QString &name);

    static Kind kindOfType(QMetaType type);

private:
    static const ClassInfo *lookUp(const QMetaObject *cls);
};
