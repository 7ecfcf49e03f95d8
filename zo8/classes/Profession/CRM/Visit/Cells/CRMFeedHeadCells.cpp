/*
 * Builds the rows above the CRM feeds' records: a banner, three counts with captions, and a
 * client's name with contact persons. The two text rows take their static heights and their inner
 * layout from the same file-local height helpers, so both grow together with the chosen font size.
 * Configuration fills the labels and layoutSubviews() places them; a new size or offset has to go
 * into both the height and the layout.
 */
#include "CRMFeedHeadCells.h"

#include "Profession/CRM/Model/CRMStatisticsData.h"

#include "Core/Screens/PelmoImage.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPainter>

namespace {

// The banner drawn when the picture set has none.
QImage visitBanner(int width, int height)
{
    const QImage named = PelmoImage::imageNamed(QStringLiteral("visit"));
    if (!named.isNull())
        return named;
    // A QImage with a zero side is null and can't be painted on, so a cell without a size yet
    // still gets one pixel.
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0x3C8DDE));
    gradient.setColorAt(1, QColor(0x2A5F9E));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(255, 255, 255, 60));
    painter.setBrush(QColor(255, 255, 255, 30));
    // At 375 by 161 the centre is (307.5, 56.35) and the radius 88.55, so the circle runs past the
    // top and right edges and is clipped.
    painter.drawEllipse(QPointF(width * 0.82, height * 0.35), height * 0.55, height * 0.55);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(20, height / 2 - 40, width - 40, 36), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("客户拜访"));
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(20, height / 2, width - 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("记录每一次拜访与沟通"));
    return image;
}

// A count and its caption: the count 26 high at 18, the caption 18 high at
// 12, each grown with the chosen size.
int statisticsCountHeight() { return ChosenFontScale::grown(26, 18); }
int statisticsCaptionHeight() { return ChosenFontScale::grown(18, 12); }

// The client's name 26 high at 17, and two lines of contact persons 40 high
// at 14, each grown with the chosen size.
int followCompanyHeight() { return ChosenFontScale::grown(26, 17); }
int followLinkManHeight() { return 40 + 2 * (ChosenFontScale::grown(20, 14) - 20); }

Label *countLabel(QWidget *parent, const QString &name, const QColor &color, int size)
{
    auto *label = new Label(parent);
    label->setObjectName(name);
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(size));
    label->setTextFont(font);
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

CRMVisitHeadTableViewCell::CRMVisitHeadTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent), m_banner(new ImageView(contentView()))
{
    m_banner->setContentMode(ImageView::ContentMode::AspectFill);
}

void CRMVisitHeadTableViewCell::configuration()
{
    layoutSubviews();
}

void CRMVisitHeadTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_banner->setGeometry(contentView()->rect());
    // A drawn banner has the view's size, so repeated layouts at one size don't draw it again.
    if (m_banner->image().size() != m_banner->size())
        m_banner->setImage(visitBanner(m_banner->width(), m_banner->height()));
}

CRMStatisticsTableViewCell::CRMStatisticsTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_yesterday(countLabel(contentView(), QStringLiteral("yesterdayLab"), QColor(0x3C8DDE), 18)),
      m_intention(countLabel(contentView(), QStringLiteral("intentionLab"), QColor(0xF29B3A), 18)),
      m_deal(countLabel(contentView(), QStringLiteral("dealLab"), QColor(0x4CB86A), 18))
{
    const QString captions[3] = {QStringLiteral("昨日拜访"), QStringLiteral("意向客户"), QStringLiteral("成交客户")};
    // The captions' order has to match the counts array in layoutSubviews(), which pairs them by
    // index.
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = countLabel(contentView(), QString(), QColor(0x999999), 12);
        m_captions[i]->setText(captions[i]);
    }
}

int CRMStatisticsTableViewCell::height()
{
    // kHeight already holds 26 for the count and 18 for the caption, so just the growth is added:
    // with 30 and 21 the row is 58 + 4 + 3 = 65.
    return kHeight + (statisticsCountHeight() - 26) + (statisticsCaptionHeight() - 18);
}

void CRMStatisticsTableViewCell::configuration(const std::shared_ptr<CRMStatisticsData> &data)
{
    // Null data blanks the counts, so a reused row doesn't keep its earlier numbers.
    m_yesterday->setText(data ? CRMStatisticsData::countText(data->dayAddcustomermsgCount) : QString());
    m_intention->setText(data ? CRMStatisticsData::countText(data->intentionCount) : QString());
    m_deal->setText(data ? CRMStatisticsData::countText(data->makeabargainCount) : QString());
}

void CRMStatisticsTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Whole-number thirds: 320 gives 106 per column and leaves 2 unused at the right.
    const int w = contentView()->width() / 3;
    Label *counts[3] = {m_yesterday, m_intention, m_deal};
    for (int i = 0; i < 3; ++i) {
        counts[i]->setGeometry(i * w, 6, w, statisticsCountHeight());
        m_captions[i]->setGeometry(i * w, 6 + statisticsCountHeight(), w, statisticsCaptionHeight());
    }
}

CRMFollowHeadTableViewCell::CRMFollowHeadTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_company(new Label(contentView())),
      m_linkMan(new Label(contentView()))
{
    m_company->setObjectName(QStringLiteral("companysLab"));
    m_linkMan->setObjectName(QStringLiteral("linkManLab"));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(17));
    font.setBold(true);
    m_company->setTextFont(font);
    m_company->setTextColor(QColor(0x333333));
    font.setPixelSize(ChosenFontScale::rounded(14));
    font.setBold(false);
    m_linkMan->setTextFont(font);
    m_linkMan->setTextColor(QColor(0x666666));
    m_linkMan->setNumberOfLines(2);
}

void CRMFollowHeadTableViewCell::configuration(const QString &company, const QString &linkMan)
{
    m_company->setText(company);
    m_linkMan->setText(linkMan.isEmpty() ? QString() : QStringLiteral("联系人：%1").arg(linkMan));
    m_linkMan->setVisible(!linkMan.isEmpty());
    layoutSubviews();
}

void CRMFollowHeadTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_company->setGeometry(15, 12, qMax(0, w - 30), followCompanyHeight());
    // 44 is 12 + 26 + 6. Adding the name's growth keeps the gap of 6: a name 30 high puts this
    // label at 48.
    m_linkMan->setGeometry(15, 44 + followCompanyHeight() - 26, qMax(0, w - 30), followLinkManHeight());
}

int CRMFollowHeadTableViewCell::heightFor(const QString &linkMan)
{
    const int company = followCompanyHeight() - 26;
    // Has to agree with the layout and with the label's visibility in configuration(). With a name
    // of 30 and contact lines of 48, the row is 92 + 4 + 8 = 104; without contact persons it is
    // 54.
    return linkMan.isEmpty() ? kHeight + company : kLinkManHeight + company + followLinkManHeight() - 40;
}
