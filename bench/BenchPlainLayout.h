#pragma once

// The reference the text benchmarks measure against: a plain QTextLayout of
// a text at a width, wrapped anywhere, no formats, nothing cached. Answers
// the height of its lines.

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

inline double plainLayoutHeight(const QString &text, const QFont &font, qreal width)
{
    static const QTextOption option = [] {
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAnywhere);
        return o;
    }();
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + 1;
    }
    layout.endLayout();
    return y;
}
