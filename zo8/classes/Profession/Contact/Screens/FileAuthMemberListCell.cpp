/*
 * Draws a list row with a picture, a name and, for a person, a second line below the name.
 * configuration() resolves the name through nameOf(), notes in m_nameCenter whether the entry is a
 * person and then calls layoutSubviews(), which reads that note to place the labels and to show or
 * hide the second one. calculate() builds the row height from the same fonts and line heights as
 * the layout, so the two have to change together.
 */
#include "FileAuthMemberListCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PublicImages.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Screens/PelmoImage.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <typeinfo>

namespace {

QFont memberNameFont()
{
    return ChosenFontScale::font(16);
}

QFont memberDetailFont()
{
    return ChosenFontScale::font(12);
}

// 22 and 18 points at the standard size, or what the chosen size needs.
int memberNameLineHeight(const QFont &font)
{
    return qMax(22, QFontMetrics(font).height());
}

int memberDetailLineHeight(const QFont &font)
{
    return qMax(18, QFontMetrics(font).height());
}

}  // namespace

FileAuthMemberListCell::FileAuthMemberListCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_logo(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_detail(new Label(contentView()))
{
    m_name->setObjectName(QStringLiteral("nameL"));
    m_detail->setObjectName(QStringLiteral("detialL"));
    m_name->setTextFont(memberNameFont());
    m_detail->setTextFont(memberDetailFont());
    m_detail->setTextColor(QColor(0x99, 0x99, 0x99));
}

// The entry's own name wins; the stored record is looked up by id just when that name is empty,
// and the id itself is the last resort. A null entry fails both casts and gives an empty string.
QString FileAuthMemberListCell::nameOf(const std::shared_ptr<BaseData> &entry)
{
    if (const auto person = std::dynamic_pointer_cast<ContactData>(entry)) {
        if (!person->mName.isEmpty())
            return person->mName;
        const auto known = ContactData::getContact(person->mid, person->coId());
        return known && !known->mName.isEmpty() ? known->mName : person->mid;
    }
    if (const auto department = std::dynamic_pointer_cast<DepartmentData>(entry)) {
        if (!department->departmentName.isEmpty())
            return department->departmentName;
        const auto known = DepartmentData::departmentDataWithDpId(department->departmentId);
        return known && !known->departmentName.isEmpty() ? known->departmentName
                                                         : QString::number(department->departmentId);
    }
    return {};
}

// With line heights of 22 and 18 the sum is 22 + 3 + 18 + 4 = 47, so the row stays at 55; heights
// of 30 and 24 give 61 and the row grows.
int FileAuthMemberListCell::calculate(const void *)
{
    return qMax(55, memberNameLineHeight(memberNameFont()) + 3 + memberDetailLineHeight(memberDetailFont()) + 4);
}

void FileAuthMemberListCell::configuration(const std::shared_ptr<BaseData> &entry)
{
    // A kept row takes a size chosen since it was made.
    m_name->setTextFont(memberNameFont());
    m_detail->setTextFont(memberDetailFont());
    const auto person = std::dynamic_pointer_cast<ContactData>(entry);
    m_name->setText(nameOf(entry));
    if (person) {
        // A nameless person is looked up for his picture too; the given record serves when the
        // lookup finds nothing.
        const auto known = person->mName.isEmpty() ? ContactData::getContact(person->mid, person->coId()) : nullptr;
        ContactRowSupport::showThumbnail(m_logo, (known ? known : person)->mLogoValue(), publicImage(QStringLiteral("people")));
        m_nameCenter = -10;
    } else {
        m_logo->setImage(PelmoImage::imageNamed(QStringLiteral("Department.png")));
        // Zero marks a row with one line. layoutSubviews() tests for zero or not, and does not use
        // the -10 as an offset.
        m_nameCenter = 0;
        m_detail->setText(QString());
    }
    // Exactly a colleague record: his department below the name.
    if (person && typeid(*person) == typeid(CompanyContactData))
        m_detail->setText(static_cast<const CompanyContactData &>(*person).departmentNameValue());
    else
        m_detail->setText(QString());
    layoutSubviews();
}

void FileAuthMemberListCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_logo->setGeometry(15, (h - 39) / 2, 39, 39);
    const int nameHeight = memberNameLineHeight(m_name->font());
    const int detailHeight = memberDetailLineHeight(m_detail->font());
    // A person's name over his department, a department's name alone, both
    // centred in the row.
    const bool detail = m_nameCenter != 0;
    // In a row 55 high with lines of 22 and 18, a person's name starts at (55 - 22 - 3 - 18) / 2 =
    // 6 and the second line at 31; a department's name starts at 16.
    const int nameTop = detail ? qMax(0, (h - nameHeight - 3 - detailHeight) / 2) : (h - nameHeight) / 2;
    // The 79 is the left edge of 64 plus a right margin of 15; a row narrower than that gets width
    // 0, not a negative one.
    m_name->setGeometry(64, nameTop, qMax(0, w - 79), nameHeight);
    m_detail->setGeometry(64, nameTop + nameHeight + 3, qMax(0, w - 79), detailHeight);
    m_detail->setVisible(detail);
}
