/*
 * Joins a label and a close button into one strip, with resizeEvent placing both from the strip's
 * current size.
 */
#include "QVRMapPlaceShowView.h"

#include "ui/Button.h"
#include "ui/Label.h"

#include <QScreen>
#include <QWindow>

QVRMapPlaceShowView::QVRMapPlaceShowView(QWidget *parent)
    : ViewController(parent), m_placeLabel(new Label(this)), m_closeButton(new Button(this))
{
    m_closeButton->setObjectName(QStringLiteral("closePlace"));
    m_closeButton->setTitle(QStringLiteral("×"));
    m_closeButton->setTitleColor(QColor(0x99, 0x99, 0x99));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { btnCloseAction(); });
    resize(375, 30);
}

void QVRMapPlaceShowView::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_placeLabel->setTextColor(QColor(0x3C, 0x76, 0xDE));
    // The strip keeps its origin and height and spans the screen.
    const int screenWidth = parentWidget() ? parentWidget()->width() : width();
    setGeometry(x(), y(), screenWidth, height());
}

void QVRMapPlaceShowView::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // At width 375 the label takes 10 to 335 and the button 339 to 369, so the text never runs
    // under the button.
    m_placeLabel->setGeometry(10, 0, width() - 50, height());
    m_closeButton->setGeometry(width() - 36, (height() - 30) / 2, 30, 30);
}

void QVRMapPlaceShowView::btnCloseAction()
{
    hide();
    m_placeLabel->setText(QString());
    // Called last, so the host finds the strip already hidden and its label empty.
    if (m_closeCallback)
        m_closeCallback();
}
