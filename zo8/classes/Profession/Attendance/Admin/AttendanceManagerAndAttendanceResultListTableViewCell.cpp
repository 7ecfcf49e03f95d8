#include "AttendanceManagerAndAttendanceResultListTableViewCell.h"

#include "AttendContacts.h"
#include "AttendManageRange.h"

#include "Profession/Attendance/Model/ManageResultData.h"

#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

AttendanceManagerAndAttendanceResultListTableViewCell::AttendanceManagerAndAttendanceResultListTableViewCell(
    QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_image(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_founder(new Label(contentView())),
      m_dept(new Label(contentView()))
{
    m_name->setTextFont(ChosenFontScale::font(15));
    m_founder->setTextFont(ChosenFontScale::font(12));
    m_founder->setTextColor(QColor(0x99, 0x99, 0x99));
    m_dept->setTextFont(ChosenFontScale::font(12));
    m_dept->setTextColor(QColor(0x99, 0x99, 0x99));
    m_dept->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void AttendanceManagerAndAttendanceResultListTableViewCell::configuration(const std::shared_ptr<ManageResultData> &entry)
{
    if (!entry)
        return;
    const auto member = AttendContacts::stored(entry->mid, entry->coId());
    AvatarImageView::setMlogo(m_image, member);
    m_name->setText(member ? member->displayName() : QString());
    const QString changer = entry->modifyMid.trimmed().isEmpty() ? entry->createMid : entry->modifyMid;
    const auto modifier = AttendContacts::stored(changer, entry->coId());
    m_founder->setText(QStringLiteral("修改人：%1").arg(modifier ? modifier->displayName() : QString()));
    // A reused row never keeps the range of the row it showed before.
    m_dept->setText(AttendManageRange::read(entry->getDeptLst(), entry->coId()).text());
}

void AttendanceManagerAndAttendanceResultListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_image->setGeometry(12, (calculate() - 39) / 2, 39, 39);
    // The name and the modifier keep their room (w - 190) and take more
    // when their texts need it; the range, right-aligned, gives way down to
    // three characters and its ellipsis.
    const int room = qMax(0, w - 70);
    const int deptText = m_dept->fontMetrics().horizontalAdvance(m_dept->text());
    const int deptLeast = qMin(deptText, m_dept->fontMetrics().horizontalAdvance(QStringLiteral("总经办…")));
    const int texts = qMax(m_name->fontMetrics().horizontalAdvance(m_name->text()),
                           m_founder->fontMetrics().horizontalAdvance(m_founder->text()));
    int left = qMax(0, w - 190);
    if (texts > left)
        left = qMax(left, qMin(texts + 8, room - deptLeast));
    m_name->setGeometry(60, 8, left, AttendAdminRow::nameHeight());
    m_founder->setGeometry(60, 8 + AttendAdminRow::nameHeight(), left, AttendAdminRow::detailHeight());
    m_dept->setGeometry(60 + left, 0, qMax(0, room - left), calculate());
}
