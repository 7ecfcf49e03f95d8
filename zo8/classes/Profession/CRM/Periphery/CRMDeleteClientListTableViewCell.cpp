#include "CRMDeleteClientListTableViewCell.h"

#include "Profession/CRM/Model/CRMClientInofData.h"

#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetrics>

CRMDeleteClientListTableViewCell::CRMDeleteClientListTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_clientName(new Label(contentView())),
      m_deleteTime(new Label(contentView()))
{
    m_clientName->setObjectName(QStringLiteral("clientName"));
    m_clientName->setTextFont(ChosenFontScale::font(16));
    m_clientName->setTextColor(QColor(0x33, 0x33, 0x33));
    m_deleteTime->setObjectName(QStringLiteral("deleteTime"));
    m_deleteTime->setTextFont(ChosenFontScale::font(12));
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

namespace {

// A line designed `standard` high for a text of `points`: at a grown size
// it grows with the text and holds its glyphs whole.
int lineHeight(int standard, double points)
{
    if (ChosenFontScale::factor() <= 1.0)
        return standard;
    const QFontMetrics metrics(ChosenFontScale::font(points));
    return qMax(ChosenFontScale::grown(standard, points), metrics.ascent() + metrics.descent());
}

}  // namespace

int CRMDeleteClientListTableViewCell::calculate(const void *)
{
    return kHeight + (lineHeight(20, 16) - 20) + (lineHeight(16, 12) - 16);
}

void CRMDeleteClientListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = qMax(0, contentView()->width() - 30);
    const int name = lineHeight(20, 16);
    m_clientName->setGeometry(15, 8, width, name);
    m_deleteTime->setGeometry(15, 11 + name, width, lineHeight(16, 12));
}
