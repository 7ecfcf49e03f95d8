#include "CRMDeleteClientListTableViewCell.h"

#include "Profession/CRM/Model/CRMClientInofData.h"

#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

CRMDeleteClientListTableViewCell::CRMDeleteClientListTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_clientName(new Label(contentView())),
      m_deleteTime(new Label(contentView()))
{
    m_clientName->setObjectName(QStringLiteral("clientName"));
    m_clientName->setTextFont(UIStyle::font(16));
    m_clientName->setTextColor(QColor(0x33, 0x33, 0x33));
    m_deleteTime->setObjectName(QStringLiteral("deleteTime"));
    m_deleteTime->setTextFont(UIStyle::font(12));
    m_deleteTime->setTextColor(QColor(0x99, 0x99, 0x99));
    setSelectionStyle(SelectionStyle::None);
}

QString CRMDeleteClientListTableViewCell::deletedText(const CRMClientInofData &record)
{
    const qint64 when = record.gmtModify.trimmed().toLongLong();
    return QStringLiteral("%1于%2删除").arg(record.mName, when ? QVRTimeUtil::getTimeStr1(when) : QString());
}

void CRMDeleteClientListTableViewCell::configuration(const std::shared_ptr<CRMClientInofData> &record)
{
    m_clientName->setText(record ? record->customerName : QString());
    m_deleteTime->setText(record ? deletedText(*record) : QString());
}

void CRMDeleteClientListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = qMax(0, contentView()->width() - 30);
    m_clientName->setGeometry(15, 8, width, 20);
    m_deleteTime->setGeometry(15, 31, width, 16);
}
