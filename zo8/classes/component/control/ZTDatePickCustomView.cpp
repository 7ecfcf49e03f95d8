/*
 * Slides a bottom panel with date wheels and a confirm button into a window and hands the chosen
 * date to a callback. show() attaches the view and raises the panel; the button and a tap on the
 * shade both end in dissmiss(), which lowers the panel and then deletes the view. m_shown and
 * m_dismissing tell layoutContent() where the panel belongs, and m_dismissing also stops a second
 * close or a second result.
 */
#include "ZTDatePickCustomView.h"

#include "UIKit/SettingColor.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/UIStyle.h"

#include <QPropertyAnimation>

ZTDatePickCustomView::ZTDatePickCustomView() : OverlayView(nullptr)
{
    setDimColor(QColor(0, 0, 0, 77));  // black at 30 %
    m_pickerView = new QWidget(this);
    m_pickerView->setObjectName(QStringLiteral("datePickPanel"));
    m_pickerView->setAttribute(Qt::WA_StyledBackground);
    m_pickerView->setStyleSheet(QStringLiteral("#datePickPanel { background: %1; }")
                                    .arg(SettingColor::colorWithIntegerValue(0xE6E6E7, 1.0).name()));
    // Presses on the panel stay on the panel; only the shade closes the view.
    m_pickerView->setAttribute(Qt::WA_NoMousePropagation);

    m_datePick = new DatePicker(DatePicker::Mode::Date, m_pickerView);
    m_confirmButton = new Button(QStringLiteral("确定"), m_pickerView);
    m_confirmButton->setTitleColor(SettingColor::colorWithIntegerValue(0x44ADFF, 1.0));
    m_confirmButton->setTitleFont(UIStyle::font(16));
    m_confirmButton->setAction([this] { selectAddressProvince(); });
}

void ZTDatePickCustomView::layoutContent()
{
    const int W = width();
    const int H = height();
    // At rest on the bottom edge only between show() and dissmiss(), otherwise just below the
    // view. With H = 800 the top is at 560 or at 800.
    m_pickerView->setGeometry(0, m_shown && !m_dismissing ? H - kPanelHeight : H, W, kPanelHeight);
    m_datePick->setGeometry(wheelFrame(W));
    m_confirmButton->setGeometry(confirmFrame(W));
}

void ZTDatePickCustomView::show(QWidget *host)
{
    QWidget *window = host ? host : OverlayView::defaultHost();
    if (!window) {
        Log::warning(QStringLiteral("ZTDatePickCustomView: no window to show in"));
        // The slide that normally ends in deletion never runs here, so the view is released at
        // once.
        deleteLater();
        return;
    }
    attach(window);
    QWidget::show();
    raise();
    // Set after attach(), so that a layout before this line still keeps the panel below the edge.
    m_shown = true;
    auto *slide = new QPropertyAnimation(m_pickerView, "pos", this);
    slide->setDuration(kShowMilliseconds);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(QPoint(0, height()));
    slide->setEndValue(QPoint(0, height() - kPanelHeight));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZTDatePickCustomView::dissmiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    auto *slide = new QPropertyAnimation(m_pickerView, "pos", this);
    slide->setDuration(kDismissMilliseconds);
    slide->setEasingCurve(QEasingCurve::InCubic);
    // Starts where the panel is now, so closing during the opening slide causes no jump.
    slide->setStartValue(m_pickerView->pos());
    slide->setEndValue(QPoint(0, height()));
    connect(slide, &QAbstractAnimation::finished, this, [this] {
        hide();
        // The animation is a child of the view and is still emitting its signal, so the deletion
        // has to wait for the event loop.
        deleteLater();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZTDatePickCustomView::selectAddressProvince()
{
    // One result per chooser, however often the button is tapped.
    if (m_dismissing)
        return;
    if (m_block)
        m_block(m_datePick->date());
    dissmiss();
}

void ZTDatePickCustomView::handleSingleTapFrom()
{
    dissmiss();
}

void ZTDatePickCustomView::backgroundTapped()
{
    handleSingleTapFrom();
}
