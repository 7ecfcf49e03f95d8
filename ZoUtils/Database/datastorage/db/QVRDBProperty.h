#pragma once

// One column of a record class's table and how it binds to the record.

#include <QMetaProperty>
#include <QString>

// Column type from a property type name: "integer" for int, char, short and
// long, "double" for float, double and decimal, "text" for everything else.
QString QVRSQLTypeFromObjcType(const QString &propertyType);

class QVRDBProperty {
public:
    static const QString Inherit;        // "QVRDBInherit": column named after the property
    static const QString Binding;        // "QVRDBBinding": column mapped to another property
    static const QString UserCalculate;  // "QVRDBUserCalculate": the record computes the value

    // How a value of the property's type becomes column text and back.
    enum ValueKind { KindText, KindInteger, KindFloat, KindDate, KindImage, KindData, KindArray,
                     KindDictionary, KindColor, KindRect, KindPoint, KindSize };

    QVRDBProperty(const QString &type, const QString &sqlColumeName, const QString &sqlColumeType,
                  const QString &propertyName, const QString &propertyType);

    QString type() const { return type_; }
    QString sqlColumeName() const { return sqlColumeName_; }
    QString sqlColumeType() const { return sqlColumeType_; }
    QString propertyName() const { return propertyName_; }
    QString propertyType() const { return propertyType_; }

    void enableUserCalculate();
    bool isUserCalculate() const;

    // Column constraints a record class may set before its table is created.
    bool isUnique = false;
    bool isNotNull = false;
    int length = 0;
    QString defaultValue;
    QString checkValue;

    ValueKind valueKind() const { return kind_; }
    // The bound property of the record class's meta-object; invalid for none
    // (user-calculated columns and the "rowid" key column).
    QMetaProperty metaProperty;
    void setMetaProperty(const QMetaProperty &property);

    // Typed access to the bound property without a QVariant; T must be the
    // property's exact type (metaProperty.metaType()). The gadget is the
    // record's address (QVRDBRecord::gadget()).
    template <class T>
    void readDirect(const void *gadget, T *value) const
    {
        void *argv[] = {value, nullptr};
        staticMetacall_(reinterpret_cast<QObject *>(const_cast<void *>(gadget)), QMetaObject::ReadProperty,
                        relativeIndex_, argv);
    }
    template <class T>
    void writeDirect(void *gadget, const T &value) const
    {
        int status = -1;
        int flags = 0;
        void *argv[] = {const_cast<T *>(&value), nullptr, &status, &flags};
        staticMetacall_(reinterpret_cast<QObject *>(gadget), QMetaObject::WriteProperty, relativeIndex_, argv);
    }
    bool hasDirectAccess() const { return staticMetacall_ != nullptr; }
    int metaTypeId() const { return metaTypeId_; }

private:
    QMetaObject::Data::StaticMetacallFunction staticMetacall_ = nullptr;
    int relativeIndex_ = -1;
    int metaTypeId_ = QMetaType::UnknownType;
    ValueKind kind_ = KindText;
    QString type_;
    QString sqlColumeName_;
    QString sqlColumeType_;
    QString propertyName_;
    QString propertyType_;
};
