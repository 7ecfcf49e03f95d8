#include "QVRDBProperty.h"

#include <QHash>

const QString QVRDBProperty::Inherit = QStringLiteral("QVRDBInherit");
const QString QVRDBProperty::Binding = QStringLiteral("QVRDBBinding");
const QString QVRDBProperty::UserCalculate = QStringLiteral("QVRDBUserCalculate");

QString QVRSQLTypeFromObjcType(const QString &propertyType)
{
    if (QStringLiteral("int_char_short_long").contains(propertyType))
        return QStringLiteral("integer");
    if (QStringLiteral("float_double_decimal").contains(propertyType))
        return QStringLiteral("double");
    return QStringLiteral("text");
}

QVRDBProperty::QVRDBProperty(const QString &type, const QString &sqlColumeName, const QString &sqlColumeType,
                             const QString &propertyName, const QString &propertyType)
    : type_(type)
    , sqlColumeName_(sqlColumeName)
    , sqlColumeType_(sqlColumeType)
    , propertyName_(propertyName)
    , propertyType_(propertyType)
{
    static const QHash<QString, ValueKind> kinds = {
        {QStringLiteral("int"), KindInteger},       {QStringLiteral("short"), KindInteger},
        {QStringLiteral("char"), KindInteger},      {QStringLiteral("long"), KindInteger},
        {QStringLiteral("float"), KindFloat},       {QStringLiteral("double"), KindFloat},
        {QStringLiteral("decimal"), KindFloat},     {QStringLiteral("NSDate"), KindDate},
        {QStringLiteral("UIImage"), KindImage},     {QStringLiteral("NSData"), KindData},
        {QStringLiteral("NSArray"), KindArray},     {QStringLiteral("NSDictionary"), KindDictionary},
        {QStringLiteral("UIColor"), KindColor},     {QStringLiteral("CGRect"), KindRect},
        {QStringLiteral("CGPoint"), KindPoint},     {QStringLiteral("CGSize"), KindSize},
    };
    kind_ = kinds.value(propertyType, KindText);
}

void QVRDBProperty::setMetaProperty(const QMetaProperty &property)
{
    metaProperty = property;
    staticMetacall_ = nullptr;
    relativeIndex_ = -1;
    metaTypeId_ = property.isValid() ? property.metaType().id() : int(QMetaType::UnknownType);
    const QMetaObject *enclosing = property.isValid() ? property.enclosingMetaObject() : nullptr;
    if (enclosing && enclosing->d.static_metacall) {
        staticMetacall_ = enclosing->d.static_metacall;
        relativeIndex_ = property.propertyIndex() - enclosing->propertyOffset();
    }
}

void QVRDBProperty::enableUserCalculate()
{
    type_ = UserCalculate;
}

bool QVRDBProperty::isUserCalculate() const
{
    return type_ == UserCalculate || propertyName_.isEmpty() || propertyName_ == UserCalculate;
}
