#include "TextView.h"

#include "UIStyle.h"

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
