#include "MentionText.h"

#include <QRegularExpression>

QString MentionText::shownText(const QString &content)
{
    if (!content.contains(QLatin1String("@[")))
        return content;
    // Label first (it would also read as a department), then department,
    // then person; a person's name runs to the last ASCII colon. No part
    // crosses a bracket, so a stray "@[" costs one pass.
    static const QRegularExpression token(
        QStringLiteral("@\\[(?:标签：([^\\[\\]]+)：\\d+|([^\\[\\]]+)：\\d+|([^\\[\\]]+):[^\\[\\]:]+)\\]"));
    QString out;
    qsizetype from = 0;
    auto it = token.globalMatch(content);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(content).mid(from, m.capturedStart() - from);
        for (int group = 1; group <= 3; ++group) {
            if (m.hasCaptured(group)) {
                out += QLatin1Char('@') + m.captured(group);
                break;
            }
        }
        from = m.capturedEnd();
    }
    out += QStringView(content).mid(from);
    return out;
}
