/*
 * Shows one attendance rule as a name line and a detail line with its work times and, where known,
 * who changed it. configuration looks the modifier up in the contact store and lets the static
 * text helpers build the detail line. height and layoutSubviews use the same two line heights, so
 * the row grows together with the chosen font size.
 */
#include "AttendRuleListCell.h"

#include "AttendContacts.h"

#include "Profession/Attendance/Model/AttendanceRuleData.h"

#include "Core/Model/Contact/ContactData.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

AttendRuleListCell::AttendRuleListCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_name(new Label(contentView())),
      m_detial(new Label(contentView()))
{
    m_name->setTextFont(ChosenFontScale::font(15));
    m_detial->setTextFont(ChosenFontScale::font(12));
    m_detial->setTextColor(QColor(0x99, 0x99, 0x99));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

namespace {
int nameHeight() { return ChosenFontScale::grown(22, 15.0); }
int detailHeight() { return ChosenFontScale::grown(18, 12.0); }
}  // namespace

int AttendRuleListCell::height()
{
    // Only the growth beyond 22 and 18 is added: lines of 26 and 21 give 55 + 4 + 3 = 62.
    return kHeight + (nameHeight() - 22) + (detailHeight() - 18);
}

QString AttendRuleListCell::nextDayForm(const QString &time)
{
    if (time.size() < 2)
        return time;
    // "25:30" has hour 25 and becomes "次日01:30"; mid(3) skips the two hour digits and the
    // separator. Text without a numeric hour converts to 0 and is returned unchanged.
    const int hour = time.left(2).toInt();
    if (hour < 24)
        return time;
    return QStringLiteral("次日%1:%2").arg(hour - 24, 2, 10, QLatin1Char('0')).arg(time.mid(3));
}

QString AttendRuleListCell::timesText(const AttendanceRuleData &rule)
{
    // Type 2 has a break and so shows two spans. The first start time is printed as it is, while
    // the later times may fall past midnight.
    if (rule.attendType.toInt() == 2)
        return QStringLiteral("%1-%2 %3-%4")
            .arg(rule.onTime, nextDayForm(rule.offTimeNoon), nextDayForm(rule.onTimeNoon), nextDayForm(rule.offTime));
    return QStringLiteral("%1-%2").arg(rule.onTime, nextDayForm(rule.offTime));
}

QString AttendRuleListCell::modifierMid(const AttendanceRuleData &rule)
{
    // A rule without a creator names nobody, even if modifyMid is filled.
    return rule.createMid.isEmpty() ? QString() : rule.modifyMid;
}

QString AttendRuleListCell::detailText(const AttendanceRuleData &rule, const QString &modifier)
{
    const QString times = timesText(rule);
    return modifier.isEmpty() ? times : QStringLiteral("%1 修改人:%2").arg(times, modifier);
}

void AttendRuleListCell::configuration(const std::shared_ptr<AttendanceRuleData> &rule, const QString &coId)
{
    // Both labels are cleared so that a reused cell does not keep the previous rule's text.
    if (!rule) {
        m_name->setText(QString());
        m_detial->setText(QString());
        return;
    }
    m_name->setText(rule->rName);
    const auto modifier = AttendContacts::stored(modifierMid(*rule), coId);
    m_detial->setText(detailText(*rule, modifier ? modifier->mName : QString()));
}

void AttendRuleListCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_name->setGeometry(15, 8, w - 30, nameHeight());
    // With heights of 22 and 18 this line runs from 30 to 48 in the 55 high row.
    m_detial->setGeometry(15, 8 + nameHeight(), w - 30, detailHeight());
}
