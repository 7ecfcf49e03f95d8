#include "WorkCompanyListTableViewCell.h"

#include "CompanySupport.h"

#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

QImage pendingMark()
{
    return ContactRowSupport::tagImage(QStringLiteral("待审核"), ChosenFontScale::rounded(30), ChosenFontScale::points(7));
}


}  // namespace

WorkCompanyListTableViewCell::WorkCompanyListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_wait(new ImageView(contentView()))
{
    m_logo->setObjectName(QStringLiteral("mlogo"));
    m_logo->setCornerRadius(4);
    m_name->setObjectName(QStringLiteral("name"));
    m_wait->setObjectName(QStringLiteral("waitImage"));
    m_wait->hide();
}

int WorkCompanyListTableViewCell::nameWidthFor(int measured, int screenWidth)
{
    if (screenWidth == 320)
        return measured > 243 ? 235 : measured + 1;
    if (screenWidth == 375)
        return measured > 298 ? 290 : measured + 1;
    return 285;
}

void WorkCompanyListTableViewCell::configuration(const std::shared_ptr<CoInfoData> &company)
{
    m_wait->setVisible(company && company->status == CoInfoData::kStatusApplied);
    // Drawn at the size chosen now: the size may have changed since the row was made.
    if (!m_wait->isHidden())
        m_wait->setImage(pendingMark());
    CompanySupport::showLogo(m_logo, company ? company->coLogo : QString(), QStringLiteral("enterprise_default.png"));
    const QString name = company ? company->coName : QString();
    m_name->setText(name);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(int(std::lround(17.0 * ChosenFontScale::factor())));
    m_name->setTextFont(font);
    const int measured = int(std::ceil(QFontMetricsF(font).horizontalAdvance(name)));
    m_nameWidth = nameWidthFor(measured, QVRScreen::width());
    layoutSubviews();
}

int WorkCompanyListTableViewCell::calculate(const std::shared_ptr<CoInfoData> &)
{
    return 65;
}

void WorkCompanyListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height() > 0 ? contentView()->height() : 65;
    m_logo->setGeometry(15, (h - 45) / 2, 45, 45);
    // The content already ends before a check mark; the name takes what is
    // left up to the row's margin, less the marker's room when it shows.
    // The marker's view is as big as the marker drawn, so a grown one
    // leaves the name all the room it can.
    const QSize mark = m_wait->image().deviceIndependentSize().toSize();
    const int right = contentView()->width() - (accessoryType() == AccessoryType::None ? 15 : 4);
    const int available = std::max(0, right - 70 - (m_wait->isHidden() ? 0 : 4 + mark.width()));
    const int width = std::min(m_nameWidth, available > 0 ? available : m_nameWidth);
    const int nameHeight = ChosenFontScale::grown(24, 17);
    m_name->setGeometry(70, (h - nameHeight) / 2, width, nameHeight);
    m_wait->setGeometry(70 + width + 4, (h - mark.height()) / 2, mark.width(), mark.height());
}
