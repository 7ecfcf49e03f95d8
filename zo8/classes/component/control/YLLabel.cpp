/*
 * Lays the text out in a temporary QTextDocument at each paint, so a changed width, font or colour
 * takes effect at the next drawing. formatString() sets up the document, and paintEvent() draws
 * its lines one by one until the height is used up.
 */
#include "YLLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

YLLabel::YLLabel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void YLLabel::setText(const QString &text)
{
    m_string = text;
    update();
}

void YLLabel::formatString(QTextDocument &document)
{
    // The fallback is stored, so font() returns it from the first layout on.
    if (!m_font) {
        QFont bold;
        bold.setPixelSize(12);
        bold.setBold(true);
        m_font = bold;
    }
    document.setDocumentMargin(0);
    document.setDefaultFont(*m_font);
    document.setPlainText(m_string);
    // Takes off 8 points per side, so a width of 100 wraps at 84. A negative text width would mean
    // no wrapping, hence the lower limit of 0.
    document.setTextWidth(qMax(0, width() - 16));
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignJustify);
    block.setTextIndent(0);
    block.setIndent(0);
    block.setBottomMargin(11);
    block.setTopMargin(0);
    cursor.mergeBlockFormat(block);
    QTextCharFormat chars;
    chars.setFont(*m_font);
    chars.setForeground(m_textColor.value_or(palette().color(QPalette::WindowText)));
    cursor.mergeCharFormat(chars);
}

void YLLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QTextDocument document;
    formatString(document);
    QPainter painter(this);
    painter.translate(8, 0);
    const QRectF clip(0, 0, width() - 16, height());
    painter.setClipRect(clip);
    painter.setPen(m_textColor.value_or(palette().color(QPalette::WindowText)));
    // Whole lines only: a line that does not fit in the height is left out.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        QTextLayout *layout = b.layout();
        const QPointF origin = document.documentLayout()->blockBoundingRect(b).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Ends the whole drawing, later paragraphs included. With 15-point lines and a height
            // of 40, lines ending at 15 and 30 are drawn and one ending at 45 is not.
            if (origin.y() + line.y() + line.height() > height())
                return;
            line.draw(&painter, origin);
        }
    }
}
