#include "CellNewContact.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

CellNewContact::CellNewContact(QWidget *parent)
    : TableViewCell(CellStyle::Default, kIdentifier, parent)
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_reason(new Label(contentView()))
    , m_operate(new Label(contentView()))
    , m_agree(new Button(QStringLiteral("同意"), contentView()))
    , m_refuse(new Button(QStringLiteral("拒绝"), contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    m_logo->setObjectName(QStringLiteral("ivLogo"));
    m_logo->setCornerRadius(3);
    m_name->setObjectName(QStringLiteral("tvName"));
    m_name->setTextFont(UIStyle::font(16));
    m_reason->setObjectName(QStringLiteral("tvReason"));
    m_reason->setTextFont(UIStyle::font(12));
    m_reason->setTextColor(QColor(0x88, 0x88, 0x88));
    m_operate->setObjectName(QStringLiteral("tvOperate"));
    m_operate->setTextFont(UIStyle::font(14));
    m_operate->setTextColor(QColor(0x99, 0x99, 0x99));
    m_operate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_agree->setObjectName(QStringLiteral("btAgree"));
    m_refuse->setObjectName(QStringLiteral("btDisAg"));
    for (Button *button : {m_agree, m_refuse}) {
        button->setTitleFont(UIStyle::font(13));
        button->setTitleColor(Qt::white);
    }
    m_agree->setBackgroundColor(QColor(0x18, 0x9A, 0xEC));
    m_refuse->setBackgroundColor(QColor(0xB0, 0xB0, 0xB0));
}

void CellNewContact::setNameCenterConstraint(int offset)
{
    m_nameOffset = offset;
    layoutSubviews();
}

void CellNewContact::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_logo->setGeometry(10, (h - 40) / 2, 40, 40);
    const int right = w - 10;
    const int buttons = 2 * 50 + 8;
    m_refuse->setGeometry(right - 50, (h - 28) / 2, 50, 28);
    m_agree->setGeometry(right - buttons, (h - 28) / 2, 50, 28);
    m_operate->setGeometry(right - 70, 0, 70, h);
    const int textLeft = 60;
    const int textWidth = std::max(0, right - buttons - 8 - textLeft);
    m_name->setGeometry(textLeft, h / 2 - 11 + m_nameOffset, textWidth, 22);
    m_reason->setGeometry(textLeft, h / 2 + 3, textWidth, 18);
}
