/*
 * Measures how many of a label's lines its wrapped text leaves free and fills them with blank
 * ones, after the text or before it. The padding becomes part of the label's text, so whoever
 * reads that text back gets it too. A label without a positive line limit is left as it is.
 */
#include "VerticalLabel.h"

#include "ui/Label.h"

#include <QFontMetricsF>

int VerticalLabel::freeLines(const Label *label)
{
    if (!label || label->numberOfLines() <= 0)
        return 0;
    const QFontMetricsF metrics(label->font());
    const double line = metrics.height();
    if (line <= 0)
        return 0;
    const double total = line * label->numberOfLines();
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, qMax(1, label->width()), total),
                                               Qt::TextWordWrap, label->text());
    // Text taller than the permitted lines counts as filling them, which leaves none free.
    const double used = qMin(total, needed.height());
    // Only whole lines count: with three lines of 20 and text 20 high, (60 - 20) / 20 gives 2.
    return qMax(0, int((total - used) / line));
}

void VerticalLabel::alignTop(Label *label)
{
    const int free = freeLines(label);
    if (free > 0)
        label->setText(label->text() + QStringLiteral("\n ").repeated(free));
}

void VerticalLabel::alignBottom(Label *label)
{
    const int free = freeLines(label);
    if (free > 0)
        label->setText(QStringLiteral(" \n").repeated(free) + label->text());
}
