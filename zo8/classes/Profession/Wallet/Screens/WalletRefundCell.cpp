/*
 * Draws a wallet notice as a card and computes the row height it needs. layoutFor() chooses
 * titles, caption width and detail rows from the notice kind; calculate() and configuration() both
 * start from it, so the measured height and the shown rows agree. configuration() fills the
 * labels, gathers the row heights and then calls layoutSubviews(), which stacks the rows from
 * those heights. The figures in calculate() and layoutSubviews() describe the same card and have
 * to change together.
 */
#include "WalletRefundCell.h"

#include "WalletColumnCell.h"

#include "Profession/Wallet/Model/WalletRefundData.h"
#include "UIKit/QVRScreen.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
constexpr int kHeaderHeight = 148;   // title, time and amount above the rows
constexpr int kTableMargins = 20;    // empty header and footer of the rows
constexpr int kFootHeight = 44;      // the card's foot
constexpr int kTableInset = 10;

int cardWidth()
{
    return QVRScreen::width() - 30;
}

// A rounded backing drawn by hand: style sheets on every card of a long
// list cost more than the rest of the card.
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
        // An invalid border colour, the default, means no outline.
        painter.setPen(m_border.isValid() ? QPen(m_border, 0.5) : QPen(Qt::NoPen));
        painter.setBrush(m_fill);
        // Half of the 0.5-point outline falls outside the path, so the 0.25 inset keeps it within
        // the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};

Label *label(QWidget *parent, qreal size, const QColor &colour)
{
    auto *text = new Label(parent);
    text->setTextFont(UIStyle::font(size));
    text->setTextColor(colour);
    return text;
}
}  // namespace

// A withdrawal that has started uses the wide captions, the other kinds the narrow ones. The
// caption width also decides how values wrap, so it affects the card's height.
WalletRefundCell::Layout WalletRefundCell::layoutFor(const WalletRefundData &r)
{
    Layout layout;
    if (r.myWalletType == WalletRefundData::kWithdrawStarted) {
        layout.title = QStringLiteral("零钱提现发起");
        layout.fundTitle = QStringLiteral("提现金额:");
        layout.captionWidth = WalletColumnCell::kWideCaption;
        layout.rows = {{QStringLiteral("提现银行："), r.bankCardNo},
                       {QStringLiteral("提现时间："), r.redeemTime},
                       {QStringLiteral("预计到账时间:"), r.returnTime}};
        // Returns ahead of the remark step, so this kind has three rows even when a summary was
        // delivered.
        return layout;
    }
    layout.captionWidth = WalletColumnCell::kNarrowCaption;
    if (r.myWalletType == WalletRefundData::kWithdrawArrived) {
        layout.title = QStringLiteral("零钱提现到账");
        layout.fundTitle = QStringLiteral("提现金额:");
        layout.rows = {{QStringLiteral("提现银行："), r.bankCardNo},
                       {QStringLiteral("提现时间："), r.redeemTime},
                       {QStringLiteral("到账时间："), r.returnTime}};
    } else {
        // Any kind that is not one of the two withdrawals ends up here, an empty one included, and
        // is shown as a refund.
        layout.title = QStringLiteral("红包过期退还通知");
        layout.fundTitle = QStringLiteral("退款金额:");
        layout.rows = {{QStringLiteral("退款方式："), r.returnType},
                       {QStringLiteral("到账时间："), r.returnTime},
                       {QStringLiteral("退款原因："), r.returnCause},
                       {QStringLiteral("交易单号："), r.tradeno}};
    }
    // A remark counts when it was delivered at all, empty included.
    if (!r.summary.isNull())
        layout.rows.append({QStringLiteral("备注："), r.summary});
    return layout;
}

// Reads showTime, so headers must be marked before heights are taken. An arrived withdrawal with
// three 27-point rows and no remark needs 148 + 15 + 20 + 81 + 44 = 308, or 337 with a time
// header.
float WalletRefundCell::calculate(const WalletRefundData &record)
{
    const Layout layout = layoutFor(record);
    float rows = 0;
    for (const Row &row : layout.rows)
        rows += WalletColumnCell::calculate(row.value, layout.captionWidth);
    return float(kHeaderHeight + (record.showTime ? kTimeTop : kPlainTop) + kTableMargins) + rows + kFootHeight;
}

WalletRefundCell::WalletRefundCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
    m_timeBackView = new Backing(contentView(), QColor(206, 206, 206), 2);
    m_timeLabel = label(m_timeBackView, 12, Qt::white);
    m_timeLabel->setTextAlignment(Qt::AlignCenter);
    m_detailBackView = new Backing(contentView(), Qt::white, 4, QColor(230, 230, 230));
    m_titleL = label(m_detailBackView, 17, QColor(0x33, 0x33, 0x33));
    m_timeL = label(m_detailBackView, 13, QColor(0x99, 0x99, 0x99));
    m_fundTitle = label(m_detailBackView, 14, QColor(0x99, 0x99, 0x99));
    m_fundTitle->setTextAlignment(Qt::AlignCenter);
    m_amountL = label(m_detailBackView, 30, QColor(0x33, 0x33, 0x33));
    m_amountL->setTextAlignment(Qt::AlignCenter);
    m_divider = new Backing(m_detailBackView, QColor(230, 230, 230), 0);
    m_table = new QWidget(m_detailBackView);
    m_foot = label(m_detailBackView, 15, QColor(0x33, 0x33, 0x33));
    m_foot->setText(QStringLiteral("查看详情"));
}

// The screen is held through a QPointer and not owned: once it is destroyed this returns null.
ViewController *WalletRefundCell::containerViewController() const
{
    return m_container;
}

void WalletRefundCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

// Tests each row's own hidden flag instead of isVisible(), which would also be false whenever the
// card itself is not on screen.
QList<WalletColumnCell *> WalletRefundCell::detailRows() const
{
    QList<WalletColumnCell *> shown;
    for (WalletColumnCell *row : m_rows) {
        if (!row->isHidden())
            shown.append(row);
    }
    return shown;
}

void WalletRefundCell::configuration(const std::shared_ptr<WalletRefundData> &record)
{
    m_data = record;
    if (!record)
        return;
    const qint64 created = record->creatTime.toLongLong();
    m_timeBackView->setVisible(record->showTime);
    if (record->showTime)
        m_timeLabel->setText(QVRTimeUtil::timeString(created));
    // layoutSubviews() places the card from this value, so it is set before the call at the end.
    m_detailTop = record->showTime ? kTimeTop : kPlainTop;
    const Layout layout = layoutFor(*record);
    m_titleL->setText(layout.title);
    m_fundTitle->setText(layout.fundTitle);
    // A creation time that is zero or no number parses to 0 and leaves the line blank.
    m_timeL->setText(created > 0 ? QVRTimeUtil::getTimeStr1WithoutYear(created) : QString());
    m_amountL->setText(QStringLiteral("%1元").arg(record->tradeAmount));
    // Rows are kept for reuse and the pool only grows. A card that showed a refund with four rows
    // and now shows a withdrawal with three hides the fourth instead of deleting it.
    while (m_rows.size() < layout.rows.size()) {
        auto *row = new WalletColumnCell(WalletColumnCell::kIdentifier, m_table);
        m_rows.append(row);
    }
    // Holds heights for shown rows only. Those always come first in m_rows, so the same index fits
    // both lists.
    m_rowHeights.clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        WalletColumnCell *row = m_rows.at(i);
        const bool shown = i < layout.rows.size();
        // Needed for new rows too: Qt leaves a child invisible when it is created after its parent
        // was shown.
        row->setVisible(shown);
        if (!shown)
            continue;
        const Row &data = layout.rows.at(i);
        row->configuration(data.caption, data.value, layout.captionWidth);
        m_rowHeights.append(WalletColumnCell::calculate(data.value, layout.captionWidth));
    }
    layoutSubviews();
}

void WalletRefundCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = cardWidth();
    if (!m_timeBackView->isHidden()) {
        const qreal textWidth = QFontMetricsF(m_timeLabel->font()).horizontalAdvance(m_timeLabel->text());
        // The backing fits the text with 6 points either side: a text 70.3 wide gives 71 + 12 =
        // 83, which starts at 146 on a 375-point screen.
        const int back = qCeil(textWidth) + 12;
        m_timeBackView->setGeometry((QVRScreen::width() - back) / 2, 12, back, 20);
        m_timeLabel->setGeometry(0, 0, back, 20);
    }
    m_titleL->setGeometry(15, 12, width - 30, 24);
    m_timeL->setGeometry(15, 38, width - 30, 18);
    m_fundTitle->setGeometry(0, 66, width, 20);
    m_amountL->setGeometry(0, 88, width, 44);
    // One device pixel: the logical point is one pixel here.
    m_divider->setGeometry(15, kHeaderHeight - 1, width - 30, 1);
    int y = kTableInset;
    for (qsizetype i = 0; i < m_rowHeights.size() && i < m_rows.size(); ++i) {
        // WalletColumnCell::calculate() already returns whole points, so rounding here adds
        // nothing to the total that calculate() promised.
        const int height = qCeil(m_rowHeights.at(i));
        m_rows.at(i)->setGeometry(0, y, width - 2, height);
        y += height;
    }
    // Inside the card's border.
    m_table->setGeometry(1, kHeaderHeight, width - 2, y + kTableInset);
    // With three 27-point rows y is 91, so the card is 148 + 91 + 10 + 34 = 283 high. Placed at 15
    // in a 308-point row, it leaves 10 points free below. The foot takes the last 34 points,
    // starting at 249 where the row table ends.
    const int cardHeight = kHeaderHeight + y + kTableInset + kFootHeight - 10;
    m_foot->setGeometry(15, cardHeight - kFootHeight + 10, width - 30, kFootHeight - 10);
    m_detailBackView->setGeometry(15, m_detailTop, width, cardHeight);
}
