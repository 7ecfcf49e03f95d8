/*
 * Centres a title, and the mute sign when reminders are off, inside whatever width the bar gives.
 * Loading picks a preferred width from the screen and offers it through the size hints. A resize
 * lays out at once, while configuration stores the new state and queues a layout, and both end in
 * viewDidLayoutSubviews, which reads the stored title and flag.
 */
#include "QVRNavBarTitleRemindViewController.h"

#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QPainter>
#include <QTimer>

namespace {
QImage muteSign()
{
    // 32 pixels at ratio 2 make 16 points, the size of the mark's frame, so the coordinates below
    // are in points.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(6, 6), QPointF(10, 2), QPointF(10, 14), QPointF(6, 10),
                                   QPointF(2, 10)}));
    painter.drawLine(QPointF(12, 5), QPointF(15, 11));
    painter.drawLine(QPointF(15, 5), QPointF(12, 11));
    return image;
}
}  // namespace

QVRNavBarTitleRemindViewController::QVRNavBarTitleRemindViewController(QWidget *parent)
    : ViewController(parent), m_titleLabel(new Label(this)), m_remindView(new ImageView(muteSign(), this))
{
    QFont font;
    font.setPixelSize(19);
    font.setBold(true);
    m_titleLabel->setTextFont(font);
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setGeometry(0, 0, 0, kHeight);
    m_remindView->setGeometry(0, (kHeight - 16) / 2, 16, 16);
    resize(200, kHeight);
}

void QVRNavBarTitleRemindViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const int screen = QVRScreen::width();
    m_preferredWidth = screen == 414 ? 280 : (screen == 375 ? 230 : 180);
    // At most that wide: the bar may give less beside its items, and the
    // text is then cut inside what it gives.
    setMaximumWidth(m_preferredWidth);
    setGeometry(x(), y(), m_preferredWidth, height());
    updateGeometry();
}

QSize QVRNavBarTitleRemindViewController::sizeHint() const
{
    return QSize(m_preferredWidth, kHeight);
}

QSize QVRNavBarTitleRemindViewController::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the title below the width in sizeHint.
    return QSize(0, kHeight);
}

void QVRNavBarTitleRemindViewController::configuration(const QString &title, bool remind)
{
    setTitle(title);
    m_remind = remind;
    QPointer<QVRNavBarTitleRemindViewController> self(this);
    // Several calls in a row may queue several layouts; each reads the state current when it runs,
    // so the last title and flag win.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->viewDidLayoutSubviews();
    });
}

void QVRNavBarTitleRemindViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    viewDidLayoutSubviews();
}

void QVRNavBarTitleRemindViewController::viewDidLayoutSubviews()
{
    const int w = width();
    // The 25 covers the 5 point gap and the 16 point mark. With the mark, width 230 and text 100:
    // room is 205, x is (230 - 125) / 2 = 52 and the mark starts at 157. Text measuring 300 is cut
    // to 205, and x becomes 0.
    const int room = m_remind ? w : w - 25;
    m_remindView->setVisible(!m_remind);
    const int measured = UIStyle::textWidth(m_titleLabel->font(), title());
    const int textWidth = qMin(measured, room);
    const int x = m_remind ? (w - textWidth) / 2 : (w - textWidth - 25) / 2;
    QRect label = m_titleLabel->geometry();
    m_titleLabel->setGeometry(x, label.y(), textWidth, label.height());
    m_titleLabel->setText(title());
    QRect mark = m_remindView->geometry();
    mark.moveLeft(x + textWidth + 5);
    m_remindView->setGeometry(mark);
}
