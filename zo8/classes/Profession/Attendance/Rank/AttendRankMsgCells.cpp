#include "AttendRankMsgCells.h"

#include "AttendRankSupport.h"

#include "Profession/Attendance/Rank/Model/AttendRankMsgGroupData.h"

#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

// A rounded backing drawn by hand: style sheets on every card of a long list
// cost more than the rest of the card.
class Backing : public QWidget {
public:
    Backing(QWidget *parent, const QColor &fill, qreal radius, const QColor &border = QColor())
        : QWidget(parent), m_fill(fill), m_border(border), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_border.isValid() ? QPen(m_border, 0.5) : QPen(Qt::NoPen));
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};

Label *label(QWidget *parent, qreal size, const QColor &colour, Qt::Alignment align = Qt::AlignCenter)
{
    auto *text = new Label(parent);
    text->setTextFont(ChosenFontScale::font(size));
    text->setTextColor(colour);
    text->setTextAlignment(align);
    return text;
}

int cardWidth()
{
    return QVRScreen::width() - 20;
}

// What a line of the designed size grows by at the chosen size.
int growth(double points)
{
    return ChosenFontScale::grown(0, points);
}

// The cards' heights at one chosen size: the list asks for every row's at
// each layout, so they are worked out again only when the size changed.
struct CardHeights {
    quint64 size = 0;
    int header = 0;
    int rank = 0;
    int praise = 0;
};

const CardHeights &cardHeights()
{
    thread_local CardHeights kept;
    const quint64 size = ChosenFontScale::size();
    if (kept.size != size) {
        kept.size = size;
        kept.header = AttendRankMsgCardBase::kHeaderHeight + growth(12);
        kept.rank = 191 + growth(15) + growth(26) + growth(12);
        kept.praise = 70;
    }
    return kept;
}

}  // namespace

int AttendRankMsgCardBase::headerHeight()
{
    return cardHeights().header;
}

AttendRankMsgCardBase::AttendRankMsgCardBase(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(QColor(0xF5F5F5));
    m_timeBackView = new Backing(contentView(), QColor(206, 206, 206), 2);
    m_timeLabel = label(m_timeBackView, 12, Qt::white);
}

void AttendRankMsgCardBase::fillTime(const AttendRankMsgGroupData &record)
{
    m_showTime = record.showTime;
    m_timeBackView->setVisible(record.showTime);
    m_timeLabel->setText(record.showTime ? QVRTimeUtil::timeString(record.cDate.toLongLong()) : QString());
}

void AttendRankMsgCardBase::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    if (QWidget *line = separatorView()) {
        line->setGeometry(0, line->y(), width(), line->height());
        line->setStyleSheet(QStringLiteral("background:#F5F5F5;"));
        line->show();
        line->raise();
    }
    if (!m_timeBackView->isHidden()) {
        const int back = qCeil(QFontMetricsF(m_timeLabel->font()).horizontalAdvance(m_timeLabel->text())) + 12;
        const int high = 20 + growth(12);
        m_timeBackView->setGeometry((QVRScreen::width() - back) / 2, 10, back, high);
        m_timeLabel->setGeometry(0, 0, back, high);
    }
}

// --- rank card

AttendRankMsgGroupCell::AttendRankMsgGroupCell(QWidget *parent) : AttendRankMsgCardBase(kIdentifier, parent)
{
    m_detailBackView = new Backing(contentView(), Qt::white, 4, QColor(0xE6E6E6));
    m_mlogo = new ImageView(m_detailBackView);
    m_mlogo->setCornerRadius(4);
    m_championLabel = label(m_detailBackView, 15, QColor(0x333333));
    m_dvLine = new Backing(m_detailBackView, QColor(0xE6E6E6), 0);
    m_rankLabel = label(m_detailBackView, 26, QColor(0xFF8A3D));
    m_rankCaption = label(m_detailBackView, 12, QColor(0x999999));
    m_rankCaption->setText(QStringLiteral("排名"));
    m_gmtOnLabel = label(m_detailBackView, 26, QColor(0x1EACFA));
    m_dakashijianLabel = label(m_detailBackView, 12, QColor(0x999999));
    m_dakashijianLabel->setText(QStringLiteral("打卡时间"));
}

int AttendRankMsgGroupCell::calculate(const AttendRankMsgGroupData &record)
{
    const CardHeights &heights = cardHeights();
    return record.showTime ? heights.rank + heights.header : heights.rank;
}

void AttendRankMsgGroupCell::configuration(const std::shared_ptr<AttendRankMsgGroupData> &record)
{
    if (!record)
        return;
    fillTime(*record);
    m_rankLabel->setText(record->rank);
    m_gmtOnLabel->setText(AttendRankSupport::clockTime(record->gmtOnDuty.toLongLong()));
    // The placeholder for a champion the store does not know: never the
    // previous row's face.
    AttendRankSupport::showAvatar(m_mlogo, AttendRankSupport::contact(record->firstMemberId, record->coId()));
    m_championLabel->setText(
        QStringLiteral("夺得%1打卡排行冠军").arg(QVRTimeUtil::getMDStr(record->recordDate.toLongLong())));
    const bool hidden = AttendRankSupport::timeHidden(record->coId());
    m_gmtOnLabel->setHidden(hidden);
    m_dakashijianLabel->setHidden(hidden);
    layoutSubviews();
}

void AttendRankMsgGroupCell::layoutSubviews()
{
    AttendRankMsgCardBase::layoutSubviews();
    const int w = cardWidth();
    // Each line pushes the ones below it down by what it grows.
    const int champion = growth(15);
    const int figure = growth(26);
    const int caption = growth(12);
    m_detailBackView->setGeometry(10, cardTop() + 10, w, 181 + champion + figure + caption);
    m_mlogo->setGeometry((w - 56) / 2, 14, 56, 56);
    m_championLabel->setGeometry(10, 76, w - 20, 22 + champion);
    const qreal hairline = 1.0 / qMax<qreal>(1, devicePixelRatioF());
    m_dvLine->setGeometry(15, 108 + champion, w - 30, qMax(1, qRound(hairline)));
    const bool timeShown = !m_gmtOnLabel->isHidden();
    const int half = timeShown ? w / 2 : w;
    const int figureTop = 116 + champion;
    const int captionTop = 150 + champion + figure;
    m_rankLabel->setGeometry(0, figureTop, half, 34 + figure);
    m_rankCaption->setGeometry(0, captionTop, half, 18 + caption);
    m_gmtOnLabel->setGeometry(half, figureTop, w - half, 34 + figure);
    m_dakashijianLabel->setGeometry(half, captionTop, w - half, 18 + caption);
}

// --- praise card

AttendPraiseMsgGroupCell::AttendPraiseMsgGroupCell(QWidget *parent) : AttendRankMsgCardBase(kIdentifier, parent)
{
    m_praiseBackView = new Backing(contentView(), Qt::white, 4, QColor(0xE6E6E6));
    m_mLogo = new ImageView(m_praiseBackView);
    m_mLogo->setCornerRadius(4);
    m_detialLabel = label(m_praiseBackView, 15, QColor(0x333333), Qt::AlignLeft | Qt::AlignVCenter);
}

int AttendPraiseMsgGroupCell::calculate(const AttendRankMsgGroupData &record)
{
    const CardHeights &heights = cardHeights();
    return record.showTime ? heights.praise + heights.header : heights.praise;
}

void AttendPraiseMsgGroupCell::configuration(const std::shared_ptr<AttendRankMsgGroupData> &record)
{
    if (!record)
        return;
    fillTime(*record);
    AttendRankSupport::showAvatar(m_mLogo, AttendRankSupport::contact(record->mid, record->coId()));
    m_detialLabel->setText(QStringLiteral("%1刚刚赞了你").arg(record->nName));
    layoutSubviews();
}

void AttendPraiseMsgGroupCell::layoutSubviews()
{
    AttendRankMsgCardBase::layoutSubviews();
    const int w = cardWidth();
    m_praiseBackView->setGeometry(10, cardTop() + 5, w, 60);
    m_mLogo->setGeometry(10, 10, 40, 40);
    m_detialLabel->setGeometry(60, 0, w - 70, 60);
}
