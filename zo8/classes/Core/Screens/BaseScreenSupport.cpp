/*
 * Empties one property of a screen, found by name at run time, unless its type is a number or
 * flag.
 */
#include "BaseScreenSupport.h"

#include <QMetaProperty>
#include <QObject>

void BaseScreenSupport::setNilValueForKey(QObject *screen, const QString &key)
{
    if (!screen)
        return;
    const QMetaObject *meta = screen->metaObject();
    const int index = meta->indexOfProperty(key.toUtf8().constData());
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    switch (property.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return;
    default:
        // The variant holds a default-constructed value of the property's own type, such as an
        // empty text for a QString.
        property.write(screen, QVariant(property.metaType()));
    }
}
