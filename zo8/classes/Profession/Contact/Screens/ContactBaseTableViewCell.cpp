/*
 * Fills and lays out one colleague row from a contact record, scaling its text and role mark with
 * the chosen font size. configuration() stores the record, sets texts, pictures and visibility,
 * works out the name width and the mark's side, then calls layoutSubviews(), which turns these
 * values into geometry and can run again later from what was stored. rowHeight() uses the same
 * fonts and line heights as the layout, so the two have to change together.
 */
#include "ContactBaseTableViewCell.h"

#include "ContactRowSupport.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/PelmoImage.h"
#include "UIKit/QVRScreen.h"
#include "component/control/attach/AvatarImageView.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

namespace {

QFont colleagueNameFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(int(ChosenFontScale::size()));
    return font;
}

QFont colleagueDetailFont()
{
    return ChosenFontScale::font(12);
}

int colleagueNameLineHeight(const QFont &font)
{
    return std::max(22, QFontMetrics(font).height());
}

int colleagueDetailLineHeight(const QFont &font)
{
    return std::max(16, QFontMetrics(font).height());
}

}  // namespace

ContactBaseTableViewCell::ContactBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_detail(new Label(contentView()))
    , m_manager(new ImageView(contentView()))
    , m_btnSelect(ContactRowSupport::makeTickButton(contentView()))
{
    ContactRowSupport::initImages();
    m_logo->setObjectName(QStringLiteral("mlogo"));
    // What every configuration shows first, taken when the cell is made (a
    // list waiting for its rows makes its cells ahead).
    m_logo->setImage(AvatarImageView::placeholder());
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(colleagueNameFont());
    m_detail->setObjectName(QStringLiteral("departmentName"));
    m_detail->setTextFont(colleagueDetailFont());
    m_detail->setTextColor(QColor(0xAAAAAA));
    m_manager->setObjectName(QStringLiteral("manager"));
    m_manager->hide();
    m_btnSelect->hide();
    // The circle only shows the state: a tap on it is a tap on the row.
    m_btnSelect->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ContactBaseTableViewCell::roleMarkName(quint64 roleId)
{
    switch (roleId) {
    case 2:
        return QStringLiteral("manage");
    case 3:
        return QStringLiteral("super_manage");
    case 4:
        return QStringLiteral("profession_manage");
    default:
        return {};
    }
}


int ContactBaseTableViewCell::rowHeight()
{
    // Asked for each of thousands of rows: measured once per chosen size.
    thread_local quint64 measuredFor = 0;
    thread_local int height = 55;
    const quint64 size = ChosenFontScale::size();
    // The remembered size starts at 0, so the first call with a real size measures. The sum is the
    // two lines, 1 point between them and 4 to spare: lines of 22 and 16 need 43 and the row stays
    // at 55, lines of 32 and 24 need 61.
    if (size != measuredFor) {
        measuredFor = size;
        height = std::max(55, colleagueNameLineHeight(colleagueNameFont()) + 1
                                  + colleagueDetailLineHeight(colleagueDetailFont()) + 4);
    }
    return height;
}

int ContactBaseTableViewCell::nameWidthFor(int measured, int screenWidth)
{
    // On a 320-point screen a text of 161 gets 166 and one of 162 the fixed 175; on 375 points 219
    // gives 224 and 220 gives 226. Other screen widths have no cap here, but layoutSubviews()
    // still cuts the result to the row's room.
    if (screenWidth == 320 && measured > 161)
        return 175;
    if (screenWidth == 375 && measured > 219)
        return 226;
    return measured + 5;
}

// A null record is allowed: it leaves name and department empty, the placeholder as avatar and the
// tick box unticked. Texts, pictures and visibility are set in both directions, so a reused cell
// keeps none of the earlier record's.
void ContactBaseTableViewCell::configuration(const std::shared_ptr<ContactData> &contact, int contactType)
{
    m_btnSelect->setEnabled(true);
    m_contact = contact;
    ContactRowSupport::showThumbnail(m_logo, contact ? contact->mLogoValue() : QString(), AvatarImageView::placeholder());
    const QString name = contact ? contact->displayName() : QString();
    m_name->setText(name);
    // Measured in the face the label draws with, at the user's size.
    const QFont font = colleagueNameFont();
    m_name->setTextFont(font);
    m_detail->setTextFont(colleagueDetailFont());
    const int measured = int(std::ceil(QFontMetricsF(font).horizontalAdvance(name)));
    // The caps are the standard size's; a grown name takes the row's room
    // up to the role mark after it, which grows with the text from its 16
    // points.
    m_nameWidth = ChosenFontScale::factor() > 1.0 ? measured + 5 : nameWidthFor(measured, QVRScreen::width());
    m_markSide = ChosenFontScale::rounded(16);
    m_btnSelect->setSelected(contact && contact->selected);
    // The type is tested for the bit of value 4: 5 or 6 shows the box, 3 hides it.
    m_btnSelect->setVisible((contactType & 4) != 0);
    ContactRowSupport::setAlpha(m_btnSelect, 1.0);
    // Role and department are read from a company contact; for another kind of contact, or null,
    // the cast gives null and both stay empty.
    const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(contact);
    const QString role = colleague ? roleMarkName(colleague->role_idValue()) : QString();
    if (role.isEmpty()) {
        m_manager->hide();
    } else {
        m_manager->setImage(PelmoImage::imageNamed(role));
        PelmoImage::setImageName(m_manager, role);
        m_manager->show();
    }
    const QString department = colleague ? colleague->departmentNameValue() : QString();
    m_detail->setText(department);
    m_nameCenter = department.isEmpty() ? 0 : -8;
    layoutSubviews();
}

void ContactBaseTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    const int textX = ContactRowSupport::layoutTickAndLogo(m_btnSelect, m_logo, h);
    const int room = std::max(0, contentView()->width() - textX - 30);
    const int mark = m_markSide;
    // isHidden() reads the mark's own flag, which holds even before the row is on screen.
    // isVisible() would be false then, and the name would run into the mark's place.
    const int nameWidth = std::max(0, std::min(m_manager->isHidden() ? room : room - mark - 4, m_nameWidth));
    // 22 and 16 points at the standard size; taller where the chosen
    // size's lines need it.
    const int nameHeight = colleagueNameLineHeight(m_name->font());
    const int detailHeight = colleagueDetailLineHeight(m_detail->font());
    const bool detail = !m_detail->text().isEmpty();
    // In a row of 55 with lines of 22 and 16 the pair starts at 8 and the department at 31;
    // without a department the name starts at 16. A pair taller than the row starts at 0 instead
    // of above it.
    const int nameTop = detail ? std::max(0, (h - nameHeight - 1 - detailHeight) / 2) : (h - nameHeight) / 2;
    m_name->setGeometry(textX, nameTop, nameWidth, nameHeight);
    m_detail->setGeometry(textX, nameTop + nameHeight + 1, room, detailHeight);
    m_detail->setVisible(detail);
    m_manager->setGeometry(textX + nameWidth + 4, nameTop + (nameHeight - mark) / 2, mark, mark);
}
