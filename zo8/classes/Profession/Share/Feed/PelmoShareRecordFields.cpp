/*
 * Stateless helpers with which post records read and write JSON array texts and tell which fields
 * to leave out.
 */
#include "PelmoShareRecordFields.h"

#include "Core/Model/RecordJson.h"
#include "Foundation/QVRFoundationString.h"

#include <QJsonDocument>

namespace PelmoShareRecordFields {

bool inMemoryOnly(const QString &name)
{
    return name == QLatin1String("linesLimit") || name == QLatin1String("willDisplay")
        || name == QLatin1String("replys");
}

QVariantList objectsOf(const QString &text)
{
    QVariantList out;
    for (const QVariant &item : RecordJson::list(text)) {
        // Items that are not objects are dropped: [{"mid":1},5] gives one entry.
        if (item.typeId() == QMetaType::QVariantMap)
            out.append(item);
    }
    return out;
}

QString midOf(const QVariant &person)
{
    const QVariant mid = person.toMap().value(QStringLiteral("mid"));
    // Text is kept as it came; a number is printed as a whole number, and a missing or null id
    // gives empty text.
    if (mid.typeId() == QMetaType::QString)
        return mid.toString();
    return mid.isValid() && !mid.isNull() ? QString::number(QVRFoundationString::integerValue(mid)) : QString();
}

QString jsonText(const QVariantList &list)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(list).toJson(QJsonDocument::Compact));
}

}  // namespace PelmoShareRecordFields
