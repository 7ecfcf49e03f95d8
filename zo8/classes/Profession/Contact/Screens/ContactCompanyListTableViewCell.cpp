/*
 * Shows one company as a row with logo, name and a small drawn mark when it is the current
 * company. configuration() decides on the mark by comparing the company's id with the main
 * module's, measures the name, and ends in layoutSubviews(), which places the mark right behind
 * the name and so depends on the stored name width and the mark's image.
 */
#include "ContactCompanyListTableViewCell.h"

#include "ContactRowSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Model/Company/CoInfoData.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

// 16 by 10 points with a 7-point text at the standard size, growing with
// the chosen size as the name beside it does.
QImage currentMark()
{
    const double scale = ChosenFontScale::factor();
    return ContactRowSupport::tagImage(QStringLiteral("当前"), qRound(16 * scale), 7 * scale);
}

}  // namespace

ContactCompanyListTableViewCell::ContactCompanyListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_mark(new ImageView(contentView()))
{
    ContactRowSupport::initImages();
    m_logo->setObjectName(QStringLiteral("mlogo"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(UIStyle::font(16));
    m_mark->setObjectName(QStringLiteral("currentCompanyMarkView"));
    m_mark->hide();
}

int ContactCompanyListTableViewCell::nameWidthFor(int measured, int screenWidth)
{
    // On 320 points a name of 200 gets 205 and one of 240 the fixed 225; on 375 points a name of
    // 320 gets 280. The row's room limits the result once more in layoutSubviews().
    if (screenWidth == 320 && measured > 224)
        return 225;
    if (screenWidth == 375 && measured > 299)
        return 280;
    return measured + 5;
}

void ContactCompanyListTableViewCell::configuration(const std::shared_ptr<CoInfoData> &company)
{
    ContactRowSupport::showThumbnail(m_logo, company ? company->coLogo : QString(),
                                     PelmoImage::imageNamed(QStringLiteral("enterprise_default.png")));
    const auto *hub = PelmoMainModuleProtocol::mainModule();
    // The id must not be empty: otherwise a company without an id would count as current while the
    // main module has none either.
    m_mark->setVisible(company && hub && !company->coId().isEmpty() && company->coId() == hub->coId());
    // isVisibleTo() tells whether the mark would show once the cell does, so the image is also
    // drawn for a cell not yet on screen. It is drawn anew here because its size follows the
    // chosen font size.
    if (m_mark->isVisibleTo(this))
        m_mark->setImage(currentMark());
    const QString name = company ? company->coName : QString();
    m_name->setText(name);
    const int size = int(ChosenFontScale::size());
    m_name->setTextFont(UIStyle::font(size));
    // The name is measured in this face and in the label's own, and the wider result counts. The
    // cast to float before rounding up drops a double's tiny excess, so that 100.0000001 gives 100
    // and not 101.
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(size);
    // Where the face drawn is wider than the one measured, the name still
    // shows whole.
    const int measured = int(std::ceil(float(std::max(QFontMetricsF(font).horizontalAdvance(name),
                                                      QFontMetricsF(m_name->font()).horizontalAdvance(name)))));
    m_nameWidth = nameWidthFor(measured, QVRScreen::width());
    layoutSubviews();
}

float ContactCompanyListTableViewCell::calculate(const std::shared_ptr<CoInfoData> &company)
{
    Q_UNUSED(company)
    return 55.0F;
}

void ContactCompanyListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    m_logo->setGeometry(10, (h - 40) / 2, 40, 40);
    const int room = std::max(0, contentView()->width() - 60 - 30);
    m_name->setGeometry(60, 0, std::min(m_nameWidth, room), h);
    // Image pixels are turned into points: 32 by 20 pixels at a ratio of 2 take 16 by 10.
    const QSize mark = m_mark->image().isNull() ? QSize(18, 18) : m_mark->image().deviceIndependentSize().toSize();
    // QRect's right() is the last point inside: a name of 100 at 60 ends at 159, so the mark
    // starts at 163.
    m_mark->setGeometry(m_name->geometry().right() + 4, (h - mark.height()) / 2, mark.width(), mark.height());
}
