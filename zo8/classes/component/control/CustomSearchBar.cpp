/*
 * Draws a search field over an image stretched to its bounds, or over a flat fill when the image
 * is null, and restyles the inherited cancel button. The constructor loads the image; afterwards
 * event() calls layoutSubviews() on layout requests, resizes and shows, which is when a stored
 * cancel title reaches the button. The display controller is only held here.
 */
#include "CustomSearchBar.h"

#include "CustomSearchDisplayController.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRUIKit.h"
#include "UIKit/SettingColor.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

CustomSearchBar::CustomSearchBar(QWidget *parent)
    : SearchBar(parent)
{
    m_background = QVRUIKit::mainBundleImageNamed(backgroundImageName());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SettingColor::colorWithIntegerValue(0xF2F2F4, 1));
    setPalette(palette);
    layoutSubviews();
}

QString CustomSearchBar::backgroundImageName()
{
    return QVRScreen::width() == 375 ? QStringLiteral("searchBar_background_375")
                                     : QStringLiteral("searchBar_background");
}

void CustomSearchBar::setDisplayController(CustomSearchDisplayController *controller)
{
    m_displayController = controller;
    if (controller && !controller->parent())
        controller->setParent(this);
}

void CustomSearchBar::layoutSubviews()
{
    QPushButton *cancel = cancelButton();
    if (!cancel)
        return;
    // A null text keeps the button's own title, while an empty but non-null one replaces it.
    if (!m_cancelText.isNull() && cancel->text() != m_cancelText)
        setCancelButtonTitle(m_cancelText);
    // Setting a sheet polishes the button again, even the same sheet; this
    // runs on every resize and show.
    const QString sheet = QStringLiteral("color: #1685FE;");
    if (cancel->styleSheet() != sheet)
        cancel->setStyleSheet(sheet);
}

bool CustomSearchBar::event(QEvent *event)
{
    const bool handled = SearchBar::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Show:
        layoutSubviews();
        break;
    default:
        break;
    }
    return handled;
}

void CustomSearchBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawImage(rect(), m_background);
    else
        painter.fillRect(rect(), SettingColor::colorWithIntegerValue(0xF2F2F4, 1));
    // A hairline border of 0.5 points.
    QPen border(SettingColor::colorWithIntegerValue(0xDFDFDD, 1));
    border.setWidthF(0.5);
    painter.setPen(border);
    // The pen straddles the line, so an inset of 0.25 keeps the whole stroke inside: at the left
    // edge it covers 0 to 0.5.
    painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    // Ended first because two painters cannot be active on one widget at once.
    painter.end();
    SearchBar::paintEvent(event);
}
