#include "ContactGridControlCell.h"

#include "ui/Button.h"

#include <QPainter>

namespace {

constexpr int kNameHeight = 20;

// A dashed rounded square with a plus or a minus.
QPixmap controlImage(bool plus)
{
    constexpr int side = 48;
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(0xB0, 0xB0, 0xB0);
    p.setPen(QPen(grey, 1.5, Qt::DashLine));
    p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 6, 6);
    p.setPen(QPen(grey, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, side / 2.0), QPointF(side - 14, side / 2.0));
    if (plus)
        p.drawLine(QPointF(side / 2.0, 14), QPointF(side / 2.0, side - 14));
    return pixmap;
}

}  // namespace

ContactGridControlCell::ContactGridControlCell(const QString &reuseIdentifier, const QString &buttonName, bool plus,
                                               QWidget *parent)
    : CollectionViewCell(reuseIdentifier, parent)
    , m_button(new Button(contentView()))
{
    m_button->setObjectName(buttonName);
    m_button->setBackgroundImage(controlImage(plus));
    m_button->setAction([this] { buttonAction(); });
}

void ContactGridControlCell::setButtonTrailing(int points)
{
    m_buttonTrailing = points;
    layoutSubviews();
}

void ContactGridControlCell::layoutSubviews()
{
    if (hasArrow && m_buttonTrailing == 0)
        m_buttonTrailing = kArrowTrailing;
    const int side = qMax(0, qMin(width() - m_buttonTrailing, height() - kNameHeight));
    // Beside an arrow it keeps to the trailing edge; in an item wider than
    // its control (a grown size) it stands in the middle, as the avatars do.
    const int spare = width() - m_buttonTrailing - side;
    m_button->setGeometry(hasArrow ? spare : spare / 2, 0, side, side);
}

void ContactGridControlCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    layoutSubviews();
}
