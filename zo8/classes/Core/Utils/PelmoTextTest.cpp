#include "PelmoTextTest.h"

bool PelmoTextTest::notEmptyOrNull(const QString &text)
{
    if (text.isNull())
        return false;
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("null") && t != QLatin1String("(null)");
}

bool PelmoTextTest::notEmptyOrNull(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return notEmptyOrNull(value.toString());
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

qint64 PelmoTextTest::integerValue(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    if (value.typeId() != QMetaType::QString) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        return ok ? n : 0;
    }
    const QString text = value.toString().trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    while (end < text.size() && text[end].unicode() >= '0' && text[end].unicode() <= '9')
        ++end;
    bool ok = false;
    const qint64 n = text.left(end).toLongLong(&ok);
    return ok ? n : 0;
}
