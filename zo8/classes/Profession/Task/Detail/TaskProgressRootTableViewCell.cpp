/*
 * Adds a strip of five score stars to the shared progress row, which does the rest of the drawing
 * and measuring. The constructor builds the strip hidden, customConfiguration lights it from the
 * entry's starLevel, and layoutSubviews places it after the base has laid out its own views. The
 * stars are for display and take no taps.
 */
#include "TaskProgressRootTableViewCell.h"

#include "TaskProgressChildTableViewCell.h"

#include "Profession/Task/Model/TaskProgressData.h"

#include "UIKit/QVRScreen.h"

#include "ui/Button.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <cmath>

namespace {

// A five-pointed star, filled in the colour given.
QPixmap starPicture(const QColor &colour)
{
    QPixmap picture(QSize(28, 28));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between radius 13 (tips) and 5.5 (notches). Corner
    // 0 lies at 90 degrees, at (14, 1), so one tip points straight up; the sine is subtracted
    // because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 13 : 5.5;
        const double angle = M_PI / 2 + i * M_PI / 5;
        star << QPointF(14 + radius * std::cos(angle), 14 - radius * std::sin(angle));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(star);
    // Set after painting, so the coordinates above count real pixels; the 28 pixel picture then
    // shows as 14 by 14 points.
    picture.setDevicePixelRatio(2);
    return picture;
}

}  // namespace

TaskProgressRootTableViewCell::TaskProgressRootTableViewCell(QWidget *parent)
    : WorkProgressRootTableViewCell(kIdentifier, TaskProgressChildTableViewCell::kIdentifier,
                                    [] { return new TaskProgressChildTableViewCell; }, parent),
      m_scoreView(new QWidget(contentView()))
{
    m_scoreView->setObjectName(QStringLiteral("scoreView"));
    for (int i = 0; i < 5; ++i) {
        auto *star = new Button(m_scoreView);
        star->setObjectName(QStringLiteral("btnScore_%1").arg(i + 1));
        star->setBackgroundColor(Qt::transparent);
        // Touches pass through the star to what lies beneath it.
        star->setAttribute(Qt::WA_TransparentForMouseEvents);
        star->setGeometry(i * 16, 0, 16, 16);
        m_stars.append(star);
    }
    m_scoreView->hide();
}

std::shared_ptr<TaskProgressData> TaskProgressRootTableViewCell::entry() const
{
    // Null when the row holds no entry or one of another type.
    return std::dynamic_pointer_cast<TaskProgressData>(workEntry());
}

float TaskProgressRootTableViewCell::calculate(const TaskProgressData &entry)
{
    return WorkProgressRootTableViewCell::calculate(entry);
}

float TaskProgressRootTableViewCell::heightForReply(const TaskProgressData &entry)
{
    return WorkProgressRootTableViewCell::heightForReply(entry);
}

void TaskProgressRootTableViewCell::customConfiguration(const Post &post)
{
    WorkProgressRootTableViewCell::customConfiguration(post);
    const auto e = std::dynamic_pointer_cast<TaskProgressData>(post);
    if (!e)
        return;
    if (e->starLevel == 0) {
        m_scoreView->hide();
    } else if (e->starLevel >= 1 && e->starLevel <= 5) {
        m_scoreView->show();
        // Level 3 lights stars 0, 1 and 2 and greys 3 and 4. Both states are set each time, since
        // a reused row still carries the previous entry's stars.
        for (int i = 0; i < m_stars.size(); ++i) {
            const bool on = i < e->starLevel;
            m_stars[i]->setProperty("selected", on);
            // Drawn once on first use and shared by the rows. A QPixmap needs the running GUI
            // application, so these cannot be globals built at program start.
            static const QPixmap lit = starPicture(QColor(0xFF, 0xB4, 0x00));
            static const QPixmap unlit = starPicture(QColor(0xDD, 0xDD, 0xDD));
            m_stars[i]->setImage(on ? lit : unlit);
        }
    }
}

void TaskProgressRootTableViewCell::layoutSubviews()
{
    WorkProgressRootTableViewCell::layoutSubviews();
    // The stars sit at the right of the name line.
    m_scoreView->setGeometry(QVRScreen::width() - 10 - 80, 10, 80, 16);
    // Raised last, so that views of the base row do not cover the strip. Its 80 points are five
    // stars of 16; on a screen 375 wide it runs from 285 to 365.
    m_scoreView->raise();
}
