/*
 * Lays out a title and its arrow as one centred pair under a button that covers the whole view.
 * Loading runs the stored load block, a resize places the pair again, and a tap goes from the
 * button through tapAction to the stored action.
 */
#include "QVRNavBarTitleSubViewController.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPainter>

namespace {
QImage downArrow()
{
    QImage image(24, 16, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(1, 2), QPointF(11, 2), QPointF(6, 7)}));
    return image;
}
}  // namespace

QVRNavBarTitleSubViewController::QVRNavBarTitleSubViewController(QWidget *parent)
    : ViewController(parent)
    , m_titleLabel(new Label(this))
    , m_button(new Button(this))
    , m_image(new ImageView(downArrow(), this))
{
    QFont font;
    font.setPixelSize(19);
    font.setBold(true);
    m_titleLabel->setTextFont(font);
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setGeometry(0, 0, 0, kHeight);
    m_image->setGeometry(0, (kHeight - 8) / 2, 12, 8);
    m_button->setObjectName(QStringLiteral("titleButton"));
    m_button->setAction([this] { tapAction(); });
    resize(200, kHeight);
}

void QVRNavBarTitleSubViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Calling an empty std::function throws, so both stored blocks are tested before they run.
    if (m_viewDidLoadBlock)
        m_viewDidLoadBlock();
}

void QVRNavBarTitleSubViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    viewDidLayoutSubviews();
}

void QVRNavBarTitleSubViewController::viewDidLayoutSubviews()
{
    const int w = width();
    const int textWidth = m_titleLabel->fontMetrics().horizontalAdvance(m_titleLabel->text());
    // The 10 is the 5 point gap before the arrow plus 5 more after it. Width 200 and text 80 give
    // a group of 102, x 49 and the arrow at 134.
    const int group = textWidth + m_image->width() + 10;
    const int x = (w - group) / 2;
    QRect label = m_titleLabel->geometry();
    m_titleLabel->setGeometry(x, label.y(), textWidth, label.height());
    QRect arrow = m_image->geometry();
    arrow.moveLeft(x + textWidth + 5);
    m_image->setGeometry(arrow);
    m_button->setGeometry(rect());
    // The arrow is created after the button and so starts above it; raising the button lets it
    // take taps there too.
    m_button->raise();
}

void QVRNavBarTitleSubViewController::tapAction()
{
    if (m_tapAction)
        m_tapAction();
}
