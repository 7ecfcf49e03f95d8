#include "OverlayView.h"

#include "UIStyle.h"
#include "Window.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

OverlayView::OverlayView(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    if (parent)
        attach(parent);
}

void OverlayView::attach(QWidget *host)
{
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (!host)
        return;
    setParent(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    layoutContent();
}

void OverlayView::setDimColor(const QColor &color)
{
    m_dim = color;
    update();
}

QWidget *OverlayView::defaultHost()
{
    if (Window *window = Window::keyWindow())
        return window;
    return QApplication::activeWindow();
}

bool OverlayView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        layoutContent();
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayView::paintEvent(QPaintEvent *)
{
    if (m_dim.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_dim);
}

void OverlayView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    backgroundTapped();
}
