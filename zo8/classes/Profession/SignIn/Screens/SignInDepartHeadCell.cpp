#include "SignInDepartHeadCell.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

SignInDepartHeadCell::SignInDepartHeadCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_departLabel(new Label(contentView())),
      m_detialLabel(new Label(contentView()))
{
    m_departLabel->setObjectName(QStringLiteral("departLabel"));
    m_departLabel->setTextFont(UIStyle::font(16));
    m_departLabel->setText(QStringLiteral("全体员工"));
    m_detialLabel->setObjectName(QStringLiteral("detialLabel"));
    m_detialLabel->setTextFont(UIStyle::font(13));
    m_detialLabel->setTextColor(QColor(0x999999));
    m_detialLabel->hide();
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void SignInDepartHeadCell::configuration(const QString &depart, const QString &summary)
{
    m_departLabel->setText(depart);
    m_detialLabel->setText(summary);
    m_detialLabel->setVisible(!summary.isEmpty());
    m_departTop = summary.isEmpty() ? 27 : 17;
    layoutSubviews();
}

void SignInDepartHeadCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_departLabel->setGeometry(15, m_departTop, w - 30, 22);
    m_detialLabel->setGeometry(15, m_departTop + 24, w - 30, 18);
}
