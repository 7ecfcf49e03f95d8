/*
 * Lays out a row of two labels whose split follows the text on the left. Setting the texts runs
 * the layout again, because the count line starts where the department's text ends.
 */
#include "AttendDepartHeadCell.h"

#include "utils/ChosenFontScale.h"


#include "ui/Label.h"
#include "ui/UIStyle.h"

AttendDepartHeadCell::AttendDepartHeadCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_departLabel(new Label(contentView())),
      m_detialLabel(new Label(contentView()))
{
    m_departLabel->setObjectName(QStringLiteral("departLabel"));
    const double scale = ChosenFontScale::factor();
    m_departLabel->setTextFont(UIStyle::font(15 * scale));
    m_departLabel->setTextColor(QColor(0x33, 0x9E, 0xE2));
    m_departLabel->setGeometry(15, 0, 150, kHeight);
    m_departLabel->setText(QStringLiteral("选择"));
    m_detialLabel->setObjectName(QStringLiteral("detialLabel"));
    m_detialLabel->setTextFont(UIStyle::font(13 * scale));
    m_detialLabel->setTextColor(QColor(0x59, 0x59, 0x59));
    m_detialLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_detialLabel->setGeometry(165, 0, 195, kHeight);
}

AttendDepartHeadCell::~AttendDepartHeadCell() = default;

void AttendDepartHeadCell::setTexts(const QString &depart, const QString &detail)
{
    m_departLabel->setText(depart);
    m_detialLabel->setText(detail);
    layoutSubviews();
}

void AttendDepartHeadCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Before the row has a width, 375 stands in for it.
    const int w = contentView()->width() > 0 ? contentView()->width() : 375;
    // The text's width plus 4, capped at 150, decides where the count line begins. A text 60
    // points wide gives 64, so on a 375-point row the count line starts at 87 and is 273 wide.
    const int depart = qMin(150, m_departLabel->fontMetrics().horizontalAdvance(m_departLabel->text()) + 4);
    m_departLabel->setGeometry(15, 0, 150, kHeight);
    m_detialLabel->setGeometry(15 + depart + 8, 0, qMax(0, w - 15 - (15 + depart + 8)), kHeight);
}
