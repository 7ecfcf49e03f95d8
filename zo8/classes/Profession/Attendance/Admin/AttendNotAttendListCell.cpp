/*
 * Fills and lays out a row with an avatar, two text lines and a right-hand department column.
 * configuration looks up both people in the local store only, so it does not wait for the server;
 * a contact that arrives later shows once the row is configured again. Positions are set apart
 * from the content, in layoutSubviews, from the shared row metrics.
 */
#include "AttendNotAttendListCell.h"

#include "AttendContacts.h"

#include "Profession/Attendance/Model/AttendNotAttendData.h"

#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

AttendNotAttendListCell::AttendNotAttendListCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_mLogo(new ImageView(contentView())),
      m_nameLabel(new Label(contentView())),
      m_createrNameLabel(new Label(contentView())),
      m_belongDepartLabel(new Label(contentView()))
{
    m_nameLabel->setTextFont(ChosenFontScale::font(15));
    m_createrNameLabel->setTextFont(ChosenFontScale::font(12));
    m_createrNameLabel->setTextColor(QColor(0x99, 0x99, 0x99));
    m_belongDepartLabel->setTextFont(ChosenFontScale::font(12));
    m_belongDepartLabel->setTextColor(QColor(0x99, 0x99, 0x99));
    m_belongDepartLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString AttendNotAttendListCell::departmentText(const AttendNotAttendData &record)
{
    const QVariant &name = record.departmentName;
    // Only a null or invalid name gets the fallback; an empty string is shown as empty.
    return !name.isValid() || name.isNull() ? QStringLiteral("未分配部门") : name.toString();
}

void AttendNotAttendListCell::configuration(const std::shared_ptr<AttendNotAttendData> &record)
{
    // A null record leaves the row's present content untouched.
    if (!record)
        return;
    const auto member = AttendContacts::stored(record->mid, record->coId());
    const auto creator = AttendContacts::stored(record->createMid, record->coId());
    AvatarImageView::setMlogo(m_mLogo, member);
    // An unknown member clears the name, so a reused row does not keep the former member's.
    m_nameLabel->setText(member ? member->mName : QString());
    // Until the store knows the creator the line keeps its label alone.
    m_createrNameLabel->setText(QStringLiteral("创建人: %1").arg(creator ? creator->mName : QString()));
    m_belongDepartLabel->setText(departmentText(*record));
}

void AttendNotAttendListCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    // Centres the 39-point avatar in the row: at the standard height of 55 its top is (55 - 39) /
    // 2 = 8.
    m_mLogo->setGeometry(12, (calculate() - 39) / 2, 39, 39);
    // The 180 is the 60 before the text plus the 120 kept for the department. In a content view
    // 375 wide the name runs from 60 to 255, where the department column starts; that is 110 wide
    // and leaves 10 at the right edge.
    m_nameLabel->setGeometry(60, 8, w - 180, AttendAdminRow::nameHeight());
    // Starts where the name line ends, at 8 + 22 = 30 for the standard size, and moves down as
    // that line grows.
    m_createrNameLabel->setGeometry(60, 8 + AttendAdminRow::nameHeight(), w - 180, AttendAdminRow::detailHeight());
    m_belongDepartLabel->setGeometry(w - 120, 0, 110, calculate());
}
