#include "AttendDepartHeadCell.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

AttendDepartHeadCell::AttendDepartHeadCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_departLabel(new Label(contentView())),
      m_detialLabel(new Label(contentView()))
{
    m_departLabel->setObjectName(QStringLiteral("departLabel"));
    m_departLabel->setTextFont(UIStyle::font(15));
    m_departLabel->setTextColor(QColor(0x33, 0x9E, 0xE2));
    m_departLabel->setGeometry(15, 0, 150, kHeight);
    m_departLabel->setText(QStringLiteral("选择"));
    m_detialLabel->setObjectName(QStringLiteral("detialLabel"));
    m_detialLabel->setTextFont(UIStyle::font(13));
    m_detialLabel->setTextColor(QColor(0x59, 0x59, 0x59));
    m_detialLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_detialLabel->setGeometry(165, 0, 195, kHeight);
}

AttendDepartHeadCell::~AttendDepartHeadCell() = default;
