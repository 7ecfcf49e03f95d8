/*
 * Shows a caption with an optional second line and keeps the pair vertically centred as the font
 * grows. configuration picks the caption's top for one or two lines, and layoutSubviews corrects
 * it for the real line heights.
 */
#include "SignInDepartHeadCell.h"

#include "utils/ChosenFontScale.h"


#include "ui/Label.h"
#include "ui/UIStyle.h"

SignInDepartHeadCell::SignInDepartHeadCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_departLabel(new Label(contentView())),
      m_detialLabel(new Label(contentView()))
{
    m_departLabel->setObjectName(QStringLiteral("departLabel"));
    // The texts grow with the chosen size, inside the row's 75 points.
    const double scale = ChosenFontScale::factor();
    m_departLabel->setTextFont(UIStyle::font(16 * scale));
    m_departLabel->setText(QStringLiteral("全体员工"));
    m_detialLabel->setObjectName(QStringLiteral("detialLabel"));
    m_detialLabel->setTextFont(UIStyle::font(13 * scale));
    m_detialLabel->setTextColor(QColor(0x999999));
    m_detialLabel->hide();
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void SignInDepartHeadCell::configuration(const QString &depart, const QString &summary)
{
    m_departLabel->setText(depart);
    m_detialLabel->setText(summary);
    m_detialLabel->setVisible(!summary.isEmpty());
    // One line starts at 27 and two at 17, each leaving the text about the middle of the 75-point
    // row.
    m_departTop = summary.isEmpty() ? 27 : 17;
    layoutSubviews();
}

void SignInDepartHeadCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int depart = qMax(22, m_departLabel->fontMetrics().height());
    const int detail = qMax(18, m_detialLabel->fontMetrics().height());
    // Taller lines keep the pair centred where it was.
    const int grow = depart - 22 + (m_detialLabel->isHidden() ? 0 : detail - 18);
    const int top = qMax(0, m_departTop - grow / 2);
    m_departLabel->setGeometry(15, top, w - 30, depart);
    m_detialLabel->setGeometry(15, top + depart + 2, w - 30, detail);
}
