#pragma once

// A styled text for the rich-text layout: the characters and the character
// formats laid over ranges of them. Formats added later are merged over the
// earlier ones where they overlap, as QTextLayout resolves them.

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>

class QVRAttributedString {
public:
    QVRAttributedString() = default;
    explicit QVRAttributedString(const QString &text) : m_text(text) {}
    QVRAttributedString(const QString &text, const QTextCharFormat &format);

    const QString &string() const { return m_text; }
    int length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // Appends the other text with its formats moved behind this text.
    void append(const QVRAttributedString &other);
    void append(const QString &text, const QTextCharFormat &format = QTextCharFormat());
    // Merges the format over [location, location + length), clipped to the text.
    void addAttributes(const QTextCharFormat &format, int location, int length);

    const QList<QTextLayout::FormatRange> &formats() const { return m_formats; }
    // Every format that covers the position, merged in order.
    QTextCharFormat formatAt(int position) const;

private:
    QString m_text;
    QList<QTextLayout::FormatRange> m_formats;
};
