#include "CRMHistoryAmendLogTableViewCell.h"

#include "Profession/CRM/Model/CRMHistoryAmendLogData.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

CRMHistoryAmendLogTableViewCell::CRMHistoryAmendLogTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent), m_amend(new Label(contentView()))
{
    m_amend->setObjectName(QStringLiteral("amend"));
    m_amend->setTextFont(UIStyle::font(14));
    m_amend->setTextColor(QColor(0x66, 0x66, 0x66));
    // A change reads "old 改为 new": two lines keep the new value readable.
    m_amend->setWordWrap(true);
    m_amend->setNumberOfLines(2);
}

void CRMHistoryAmendLogTableViewCell::configuration(const std::shared_ptr<CRMHistoryAmendLogData> &line)
{
    m_amend->setText(line ? QStringLiteral("%1: %2").arg(line->editType, line->opDetail) : QString());
}

void CRMHistoryAmendLogTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_amend->setGeometry(63, 0, qMax(0, contentView()->width() - 78), contentView()->height());
}
