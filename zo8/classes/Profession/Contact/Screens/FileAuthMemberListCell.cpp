#include "FileAuthMemberListCell.h"

#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PublicImages.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Screens/PelmoImage.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <typeinfo>

FileAuthMemberListCell::FileAuthMemberListCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_logo(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_detail(new Label(contentView()))
{
    m_name->setObjectName(QStringLiteral("nameL"));
    m_detail->setObjectName(QStringLiteral("detialL"));
    m_name->setTextFont(UIStyle::font(16));
    m_detail->setTextFont(UIStyle::font(12));
    m_detail->setTextColor(QColor(0x99, 0x99, 0x99));
}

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

void FileAuthMemberListCell::configuration(const std::shared_ptr<BaseData> &entry)
{
    const auto person = std::dynamic_pointer_cast<ContactData>(entry);
    m_name->setText(nameOf(entry));
    if (person) {
        const auto known = person->mName.isEmpty() ? ContactData::getContact(person->mid, person->coId()) : nullptr;
        ContactRowSupport::showThumbnail(m_logo, (known ? known : person)->mLogoValue(), publicImage(QStringLiteral("people")));
        m_nameCenter = -10;
    } else {
        m_logo->setImage(PelmoImage::imageNamed(QStringLiteral("Department.png")));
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
    m_name->setGeometry(64, h / 2 - 11 + m_nameCenter, qMax(0, w - 79), 22);
    m_detail->setGeometry(64, h / 2 + 4, qMax(0, w - 79), 18);
    m_detail->setVisible(m_nameCenter != 0);
}
