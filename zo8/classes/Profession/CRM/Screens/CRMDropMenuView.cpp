/*
 * Draws and runs a drop-down menu laid over its host. The constructor makes a button per title,
 * show() attaches the overlay and lays the rows out, and box() gives layout and painting the same
 * rectangle. A tapped row goes through pick(), which closes the menu and then reports the title; a
 * tap on the background goes straight to dismiss().
 */
#include "CRMDropMenuView.h"

#include "ui/Button.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

CRMDropMenuView::CRMDropMenuView(const QStringList &titles, const QRect &anchor,
                                 std::function<void(const QString &title)> picked)
    : m_titles(titles), m_anchor(anchor), m_picked(std::move(picked))
{
    setObjectName(QStringLiteral("CRMDropMenuView"));
    setDimColor(Qt::transparent);
    for (int i = 0; i < m_titles.size(); ++i) {
        auto *row = new Button(m_titles.at(i), this);
        row->setObjectName(QStringLiteral("menuItem%1").arg(i));
        row->setTitleColor(QColor(0x33, 0x33, 0x33));
        QPointer<CRMDropMenuView> self(this);
        row->setAction([self, i] {
            if (self)
                self->pick(i);
        });
        m_rows.append(row);
    }
}

void CRMDropMenuView::show(QWidget *host)
{
    attach(host ? host : defaultHost());
    layoutContent();
    QWidget::show();
    raise();
}

int CRMDropMenuView::rowHeight() const
{
    int height = kRowHeight;
    for (const Button *row : m_rows)
        height = qMax(height, row->sizeHint().height());
    return height;
}

QRect CRMDropMenuView::box() const
{
    // Designed 130 wide; wider where a title grown at the chosen size needs it.
    int boxWidth = kWidth;
    for (const Button *row : m_rows)
        boxWidth = qMax(boxWidth, row->sizeHint().width());
    const int height = int(m_titles.size()) * rowHeight();
    // Centred under the anchor, then kept 4 points off both edges: in a 320 wide overlay, a 130
    // wide box for an anchor centred at 300 would start at 235 and is moved to 186. The inner qMax
    // keeps the upper bound from falling below 4 when the overlay is too narrow.
    int x = m_anchor.center().x() - boxWidth / 2;
    x = qBound(4, x, qMax(4, width() - boxWidth - 4));
    return QRect(x, m_anchor.bottom() + kArrow, boxWidth, height);
}

void CRMDropMenuView::layoutContent()
{
    const QRect r = box();
    const int row = rowHeight();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(r.x(), r.y() + i * row, r.width(), row);
}

void CRMDropMenuView::paintEvent(QPaintEvent *event)
{
    OverlayView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = box();
    QPainterPath path;
    path.addRoundedRect(QRectF(r), 4, 4);
    // At least 10 points inside the box, so the 8 point half-width of the arrow stays clear of the
    // rounded corners.
    const qreal tip = qBound(qreal(r.left() + 10), qreal(m_anchor.center().x()), qreal(r.right() - 10));
    QPainterPath arrow;
    arrow.moveTo(tip - kArrow, r.top());
    arrow.lineTo(tip, r.top() - kArrow);
    arrow.lineTo(tip + kArrow, r.top());
    arrow.closeSubpath();
    path = path.united(arrow);
    painter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 0.5));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    painter.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 0.5));
    for (int i = 1; i < m_rows.size(); ++i)
        painter.drawLine(r.left() + 8, r.top() + i * rowHeight(), r.right() - 8, r.top() + i * rowHeight());
}

void CRMDropMenuView::pick(int index)
{
    const QString title = m_titles.value(index);
    // Copied before the menu closes; the callback runs last, with the menu already hidden.
    const auto picked = m_picked;
    dismiss();
    if (picked)
        picked(title);
}

void CRMDropMenuView::backgroundTapped()
{
    dismiss();
}

void CRMDropMenuView::dismiss()
{
    hide();
    deleteLater();
}
