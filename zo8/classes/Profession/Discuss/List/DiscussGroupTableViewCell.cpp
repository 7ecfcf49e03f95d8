/*
 * Draws a group row as an arrow image and a title, both children of the content view. The table
 * sets angle, indent and group separately, and each setter takes effect at once, so the order of
 * the calls does not matter. A null group leaves the title empty.
 */
#include "DiscussGroupTableViewCell.h"

#include "Core/Screens/PelmoImage.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "Foundation/NSStrUtil.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QTransform>

DiscussGroupTableViewCell::DiscussGroupTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_arrow(new ImageView(contentView())),
      m_title(new Label(contentView()))
{
    m_arrow->setObjectName(QStringLiteral("runImage"));
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextColor(QColor(0x33, 0x33, 0x33));
    setArrowAngle(0);
}

QString DiscussGroupTableViewCell::titleFor(const DiscussGroupLabelData &group)
{
    // The arguments go in together, so a percent sign inside a name is not taken for a place
    // marker. Parent A, name B and total 5 give "A>B(5)".
    if (NSStrUtil::notEmptyOrNull(group.parentName))
        return QStringLiteral("%1>%2(%3)").arg(group.parentName, group.classifyName, group.total);
    return QStringLiteral("%1(%2)").arg(group.classifyName, group.total);
}

void DiscussGroupTableViewCell::configuration(const std::shared_ptr<DiscussGroupLabelData> &group)
{
    m_group = group;
    m_title->setText(group ? titleFor(*group) : QString());
}

void DiscussGroupTableViewCell::setRunLeftInterval(int left)
{
    m_left = left;
    layoutSubviews();
}

void DiscussGroupTableViewCell::setArrowAngle(double angle)
{
    // The turn starts from the named image each time, so angles do not add up when a cell is
    // reused.
    m_angle = angle;
    const QImage arrow = PelmoImage::imageNamed(QStringLiteral("icon_group_arrow"));
    m_arrow->setImage(arrow.transformed(QTransform().rotateRadians(angle), Qt::SmoothTransformation));
}

void DiscussGroupTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    // With left 12 and height 44 the arrow sits at x 12, y 14. The title starts at 36 and ends 10
    // short of the right edge.
    m_arrow->setGeometry(m_left, (h - 16) / 2, 16, 16);
    m_title->setGeometry(m_left + 24, 0, qMax(0, contentView()->width() - m_left - 34), h);
}
