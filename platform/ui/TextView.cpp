/*
 * Gives a plain multi-line input the shared text look, passes each text change to one handler, and
 * measures the height its wrapped text needs.
 */
#include "TextView.h"

#include "UIStyle.h"

#include <QFontMetrics>
#include <QTextDocument>

TextView::TextView(QWidget *parent) : QPlainTextEdit(parent)
{
    UIStyle::ensureInstalled();
    setFont(UIStyle::font(16));
    setFrameShape(QFrame::NoFrame);
    UIStyle::applyTextInputLook(this, Qt::white);
    setTabChangesFocus(true);
    document()->setDocumentMargin(6);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_changedHandler)
            m_changedHandler(toPlainText());
    });
}

void TextView::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

int TextView::contentHeight() const
{
    const int margin = qRound(document()->documentMargin());
    const int width = qMax(1, viewport()->width() - 2 * margin);
    // An empty text still takes its one line.
    const QString text = toPlainText().isEmpty() ? QStringLiteral(" ") : toPlainText();
    // The box is 2^20 tall, so only the width limits the wrapping. With the margin of 6 and no
    // frame, a text measuring 20 high gives 20 + 12 + 0 = 32.
    const QRect used = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    return used.height() + 2 * margin + 2 * frameWidth();
}
