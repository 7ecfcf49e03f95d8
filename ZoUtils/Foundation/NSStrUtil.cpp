/*
 * Sorts loosely typed values into usable and empty ones, and makes trimmed or tagged text from
 * them. The QVariant functions look at the held type before reading text, and the QVariant
 * emptiness test hands text on to the QString overload, which holds the actual rule. Both MIME
 * checks share one substring search and differ only in their word lists.
 */
#include "NSStrUtil.h"

#include "QVRFoundationNumber.h"

#include <initializer_list>

bool NSStrUtil::notEmptyOrNull(const QString &text)
{
    if (text.isNull())
        return false;
    // A view: asked of every record's company on every store.
    const QStringView trimmed = QStringView(text).trimmed();
    // Compared after trimming and with case: " null " counts as empty, while "NULL" and "0" count
    // as content.
    return !trimmed.isEmpty() && trimmed != QLatin1String("null") && trimmed != QLatin1String("(null)");
}

bool NSStrUtil::notEmptyOrNull(const QVariant &value)
{
    if (QVRFoundationNumber::isNumber(value))
        return true;
    if (value.typeId() != QMetaType::QString)
        return false;
    return notEmptyOrNull(value.toString());
}

QString NSStrUtil::trimString(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return QString();
    return value.toString().trimmed();
}

QString NSStrUtil::makeNode(const QVariant &value)
{
    const QString printed = QVRFoundationNumber::isNumber(value) ? QVRFoundationNumber::description(value)
        : value.typeId() == QMetaType::Nullptr                  ? QStringLiteral("<null>")
        : !value.isValid()                                       ? QStringLiteral("(null)")
                                                                 : value.toString();
    return QStringLiteral("<node>%1</node>").arg(printed);
}

static bool containsAny(const QVariant &value, std::initializer_list<const char *> needles)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    for (const char *needle : needles) {
        // A match anywhere is enough, so parameters do no harm: "text/html; charset=utf-8" is
        // showable through "html", and "application/xhtml+xml" passes both checks.
        if (text.contains(QLatin1String(needle), Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool NSStrUtil::couldDownloadFile(const QVariant &mimeType)
{
    return containsAny(mimeType, {"application", "audio", "video", "image", "text/xml", "text/css", "text/javascript"});
}

bool NSStrUtil::couldShow(const QVariant &mimeType)
{
    return containsAny(mimeType, {"html", "text/plain", "text/xml", "text/css", "text/javascript"});
}
