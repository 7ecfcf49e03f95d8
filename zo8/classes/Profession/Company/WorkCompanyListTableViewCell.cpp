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

// Its text at 9 points reads on a phone and leaves a company name of eight
// characters its room at 320 wide at every size; the tag is as wide as its
// text with 2 points each side, so it grows with the size.
QImage pendingMark()
{
    const QString text = QStringLiteral("待审核");
    const double points = ChosenFontScale::points(9);
    const int width = int(std::ceil(QFontMetricsF(UIStyle::font(points)).horizontalAdvance(text)))
                      + 2 * ChosenFontScale::rounded(2);
    return ContactRowSupport::tagImage(text, width, points);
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

int WorkCompanyListTableViewCell::nameWidthFor(int measured, int rowWidth)
{
    // 235 past 243 on a row 320 wide, 290 past 298 on one 375 wide: the same
    // margins on any other width.
    return measured > rowWidth - 77 ? rowWidth - 85 : measured + 1;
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
    m_measuredName = int(std::ceil(QFontMetricsF(font).horizontalAdvance(name)));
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
    // A check mark takes only its own room: the name may reach 4 points
    // before it, where the content would otherwise leave a wider gap.
    const QWidget *check = findChild<QWidget *>(QStringLiteral("checkmark"), Qt::FindDirectChildrenOnly);
    if (check && !check->isHidden())
        contentView()->resize(check->x() - 4 - contentView()->x(), contentView()->height());
    m_nameWidth = nameWidthFor(m_measuredName, width() > 0 ? width() : QVRScreen::width());
    // The name takes what is left up to the row's margin or the check mark,
    // less the marker's room when it shows. The marker's view is as big as
    // the marker drawn, so a grown one leaves the name all the room it can.
    const QSize mark = m_wait->image().deviceIndependentSize().toSize();
    const int right = contentView()->width() - (accessoryType() == AccessoryType::None ? 15 : 0);
    const int available = std::max(0, right - 70 - (m_wait->isHidden() ? 0 : 4 + mark.width()));
    const int width = std::min(m_nameWidth, available > 0 ? available : m_nameWidth);
    const int nameHeight = ChosenFontScale::grown(24, 17);
    m_name->setGeometry(70, (h - nameHeight) / 2, width, nameHeight);
    m_wait->setGeometry(70 + width + 4, (h - mark.height()) / 2, mark.width(), mark.height());
}
