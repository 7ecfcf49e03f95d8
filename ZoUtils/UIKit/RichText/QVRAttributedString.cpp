/*
 * Keeps the characters and a flat list of format ranges over them. Overlapping ranges stay
 * separate entries, and the list order alone decides which one wins, so it must be preserved.
 */
#include "QVRAttributedString.h"

QVRAttributedString::QVRAttributedString(const QString &text, const QTextCharFormat &format) : m_text(text)
{
    addAttributes(format, 0, text.size());
}

void QVRAttributedString::append(const QVRAttributedString &other)
{
    // Read before the text grows; afterwards the copied ranges would land too far right.
    const int shift = m_text.size();
    m_text += other.m_text;
    for (QTextLayout::FormatRange range : other.m_formats) {
        range.start += shift;
        m_formats.append(range);
    }
}

void QVRAttributedString::append(const QString &text, const QTextCharFormat &format)
{
    const int start = m_text.size();
    m_text += text;
    addAttributes(format, start, text.size());
}

void QVRAttributedString::addAttributes(const QTextCharFormat &format, int location, int length)
{
    const int start = qMax(0, location);
    // On a 5-character text, location 3 with length 10 is stored as start 3, length 2, and
    // location -2 with length 5 as start 0, length 3.
    const int end = qMin(m_text.size(), location + length);
    if (end <= start || !format.isValid() || format.propertyCount() == 0)
        return;
    m_formats.append(QTextLayout::FormatRange{start, end - start, format});
}

QTextCharFormat QVRAttributedString::formatAt(int position) const
{
    QTextCharFormat merged;
    for (const QTextLayout::FormatRange &range : m_formats) {
        if (position >= range.start && position < range.start + range.length)
            merged.merge(range.format);
    }
    return merged;
}
