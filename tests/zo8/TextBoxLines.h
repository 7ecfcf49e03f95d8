#pragma once

// How many whole lines of its own font a text box shows at once: what a
// post box must keep at a grown text size.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

inline int linesShown(const QAbstractScrollArea *box)
{
    double margin = 0;
    if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        margin = rich->document()->documentMargin();
    else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        margin = plain->document()->documentMargin();
    const double room = box->viewport()->height() - 2 * margin;
    return int(room / QFontMetrics(box->font()).lineSpacing());
}

// Goes through the sizes from the standard one: the box's text takes the
// chosen size, the standard box keeps its designed height, and a larger size
// shows at least the lines the standard one did.
class BoxLinesAtEverySize {
public:
    void check(const QAbstractScrollArea *box, int size, int designedPixels, int designedHeight)
    {
        EXPECT_GE(QFontInfo(box->font()).pixelSize(), qFloor(designedPixels * size / 16.0));
        const int lines = linesShown(box);
        if (size == 16) {
            EXPECT_EQ(box->height(), designedHeight);
            m_standard = lines;
        } else {
            EXPECT_GE(lines, m_standard);
        }
    }

private:
    int m_standard = 0;
};
