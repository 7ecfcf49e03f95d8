/*
 * Builds a grey box of picture, two-line title and button, placed by hand on each resize.
 */
#include "PelmoShareLinkBox.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

PelmoShareLinkBox::PelmoShareLinkBox(std::function<void()> tapAction, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("urlView"));
    // A QWidget subclass needs this to paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#urlView { background: #F3F3F5; }"));
    m_image = new ImageView(this);
    m_image->setContentMode(ImageView::ContentMode::AspectFill);
    m_title = new Label(this);
    m_title->setNumberOfLines(2);
    m_title->setTextColor(QColor(0x333333));
    // Made last, so it lies above the others and takes their taps.
    m_button = new Button(this);
    m_button->setObjectName(QStringLiteral("btnUrl"));
    m_button->setAction(std::move(tapAction));
}

void PelmoShareLinkBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Height 50 gives inset 5, picture side 40 and a title starting at 50.
    const int inset = height() >= 42 ? 5 : 4;
    const int side = height() - 2 * inset;
    m_image->setGeometry(inset, inset, side, side);
    m_title->setGeometry(side + 2 * inset, 0, width() - side - 3 * inset, height());
    m_button->setGeometry(rect());
}
