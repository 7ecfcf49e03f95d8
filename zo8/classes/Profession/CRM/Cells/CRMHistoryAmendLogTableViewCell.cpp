/*
 * Shows one changed item as wrapped text beside an empty left column. The row's height follows the
 * chosen text size and not the text, so configuration needs no new layout.
 */
#include "CRMHistoryAmendLogTableViewCell.h"

#include "Profession/CRM/Model/CRMHistoryAmendLogData.h"

#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

CRMHistoryAmendLogTableViewCell::CRMHistoryAmendLogTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent), m_amend(new Label(contentView()))
{
    m_amend->setObjectName(QStringLiteral("amend"));
    m_amend->setTextFont(ChosenFontScale::font(kTextPoints));
    m_amend->setTextColor(QColor(0x66, 0x66, 0x66));
    // A change reads "old 改为 new": two lines keep the new value readable.
    m_amend->setWordWrap(true);
    m_amend->setNumberOfLines(2);
}

// A line that grows by 3 makes grown() return 57, and the row 54 + 2 * 3 = 60 high.
int CRMHistoryAmendLogTableViewCell::height()
{
    // Both lines grow at the chosen size.
    return 54 + 2 * (ChosenFontScale::grown(54, kTextPoints) - 54);
}

void CRMHistoryAmendLogTableViewCell::configuration(const std::shared_ptr<CRMHistoryAmendLogData> &line)
{
    m_amend->setText(line ? QStringLiteral("%1: %2").arg(line->editType, line->opDetail) : QString());
}

void CRMHistoryAmendLogTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Starting at 63 and 78 narrower than the row, the text ends 15 before the right edge.
    m_amend->setGeometry(63, 0, qMax(0, contentView()->width() - 78), contentView()->height());
}
