/*
 * Keeps a two-way table between image names and typed codes, with insert() updating both
 * directions. fromPlist() fills it while streaming through the XML, and builtIn() holds on to one
 * such result.
 */
#include "QVRFaceMap.h"

#include "QVRUIKit.h"
#include "foundation/Log.h"

#include <QFile>
#include <QXmlStreamReader>

void QVRFaceMap::insert(const QString &key, const QString &value)
{
    // A known key keeps its place in the order. Its old reverse entry goes only if this key owns
    // it: with a and b both at x, x belongs to a, so moving b to y leaves x alone.
    if (!m_values.contains(key))
        m_keys.append(key);
    else if (m_byValue.value(m_values.value(key)) == key)
        m_byValue.remove(m_values.value(key));
    m_values.insert(key, value);
    // An earlier key keeps a code that it already owns.
    if (!m_byValue.contains(value))
        m_byValue.insert(value, key);
}

QVRFaceMap QVRFaceMap::fromPlist(const QString &path)
{
    QVRFaceMap map;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return map;
    QXmlStreamReader xml(&file);
    QString key;
    bool inDict = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("dict")) {
            inDict = true;
        } else if (inDict && name == QLatin1String("key")) {
            key = xml.readElementText();
        } else if (inDict && name == QLatin1String("string")) {
            // The key is cleared after each text, so a text without a key of its own is ignored.
            const QString value = xml.readElementText();
            if (!key.isNull())
                map.insert(key, value);
            key = QString();
        }
    }
    // The loop also ends on a parse error, and the pairs read so far are then dropped as a whole.
    if (xml.hasError()) {
        Log::warning(QStringLiteral("face map %1 is malformed: %2").arg(path, xml.errorString()));
        return QVRFaceMap();
    }
    return map;
}

const QVRFaceMap &QVRFaceMap::builtIn()
{
    // An empty result is kept too, so a failed read is not tried again.
    static const QVRFaceMap map = fromPlist(QVRUIKit::pathForResource(QStringLiteral("faceMap_ch"), QStringLiteral("plist")));
    return map;
}

QRegularExpression QVRFaceMap::regularForExpression()
{
    // In "[[ok][no way]" only "[ok]" matches: the outer bracket cannot be part of a code, and the
    // second has a space.
    return QRegularExpression(QStringLiteral("\\[[^\\[\\]\\s]+\\]"),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}
