#include "TrailCells.h"

#include "TrailData.h"
#include "TrailMapDrawing.h"

#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The place label answers a tap.
class TrailTapLabel : public Label {
public:
    using Label::Label;
    std::function<void()> tapped;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        Label::mouseReleaseEvent(event);
        if (tapped && rect().contains(event->position().toPoint()))
            tapped();
    }
};

QString trailClock(const QString &ms)
{
    const qint64 value = ms.toLongLong();
    return value ? QVRTimeUtil::getTimeStrOnlyTime(value) : QString();
}

QImage trailMoveIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x54, 0x95, 0xF3), 2));
    painter.drawLine(QPointF(8, 2), QPointF(8, 14));
    painter.drawLine(QPointF(4, 10), QPointF(8, 14));
    painter.drawLine(QPointF(12, 10), QPointF(8, 14));
    return image;
}

}  // namespace

TrailLocationDeptEmplTableViewCell::TrailLocationDeptEmplTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent), m_deptEmpl(new Label(contentView()))
{
    m_deptEmpl->setTextFont(ChosenFontScale::font(13));
    m_deptEmpl->setTextAlignment(Qt::AlignCenter);
}

void TrailLocationDeptEmplTableViewCell::resizeEvent(QResizeEvent *event)
{
    QVRCustomSeparatorCell::resizeEvent(event);
    m_deptEmpl->setGeometry(0, 0, width(), kHeight);
}

TrailLocationLineTableViewCell::TrailLocationLineTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_sTime(new Label(contentView())),
      m_eTime(new Label(contentView())),
      m_mTime(new Label(contentView())),
      m_addrName(new TrailTapLabel(contentView())),
      m_movetime(new Label(contentView())),
      m_moveImage(new ImageView(contentView()))
{
    for (Label *label : {m_sTime, m_eTime}) {
        label->setTextFont(ChosenFontScale::font(13));
        label->setTextColor(QColor(0x38, 0x38, 0x38));
    }
    // The times' column and the place's lines grow with the chosen size;
    // the move below them starts where the taller of the two ends.
    const int timeWidth = ChosenFontScale::rounded(50);
    const int clockHeight = ChosenFontScale::grown(18, 13);
    const int stayHeight = 34 + 2 * (ChosenFontScale::grown(17, 11) - 17);
    m_sTime->setGeometry(10, 8, timeWidth, clockHeight);
    m_mTime->setGeometry(10, 10 + clockHeight, timeWidth, stayHeight);
    m_mTime->setNumberOfLines(2);
    m_mTime->setTextFont(ChosenFontScale::font(11));
    m_mTime->setTextColor(QColor(0x99, 0x99, 0x99));
    m_eTime->setGeometry(10, 12 + clockHeight + stayHeight, timeWidth, clockHeight);
    m_addrName->setObjectName(QStringLiteral("addrName"));
    m_addrName->setGeometry(16 + timeWidth, 8, 220, 74 + 3 * (clockHeight - 18));
    m_addrName->setNumberOfLines(3);
    m_addrName->setTextFont(ChosenFontScale::font(13));
    m_addrName->setTextColor(QColor(0x18, 0x9A, 0xEC));
    static_cast<TrailTapLabel *>(m_addrName)->tapped = [this] { showLocation(); };
    const int below = stayGrowth();
    m_moveImage->setGeometry(14, 96 + below, 16, 16);
    m_moveImage->setImage(trailMoveIcon());
    m_movetime->setGeometry(36, 92 + below, 220, ChosenFontScale::grown(24, 12));
    m_movetime->setTextFont(ChosenFontScale::font(12));
    m_movetime->setTextColor(QColor(0x54, 0x95, 0xF3));
}

TrailLocationLineTableViewCell::~TrailLocationLineTableViewCell() = default;

int TrailLocationLineTableViewCell::stayGrowth()
{
    const int clock = ChosenFontScale::grown(18, 13) - 18;
    const int stay = 2 * (ChosenFontScale::grown(17, 11) - 17);
    return qMax(2 * clock + stay, 3 * clock);
}

int TrailLocationLineTableViewCell::calculate(const TrailLocationList *, const TrailLocationList *next)
{
    return next ? 130 + stayGrowth() + ChosenFontScale::grown(24, 12) - 24 : 87 + stayGrowth();
}

void TrailLocationLineTableViewCell::configuration(const std::shared_ptr<TrailLocationList> &stay,
                                                   const std::shared_ptr<TrailLocationList> &next)
{
    if (!stay)
        return;
    m_sTime->setText(trailClock(stay->sTime));
    m_mTime->setText(TrailMapDrawing::stayText(stay->eTime.toLongLong() - stay->sTime.toLongLong()));
    m_addrName->setText(stay->info);
    m_data = stay;
    m_eTime->setText(trailClock(stay->eTime));
    if (next) {
        m_movetime->setText(TrailMapDrawing::moveText(next->sTime.toLongLong() - stay->eTime.toLongLong()));
        m_movetime->show();
        m_moveImage->show();
    } else {
        m_movetime->hide();
        m_moveImage->hide();
    }
}

void TrailLocationLineTableViewCell::showLocation()
{
    if (delegate)
        delegate(QStringLiteral("lookPlace"), m_data);
}
