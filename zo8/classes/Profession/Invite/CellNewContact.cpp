/*
 * Builds one table row from plain child widgets and places them by hand. The constructor sets
 * fonts and colours, while layoutSubviews() works out each position from the content view's
 * current size. Row height and layout draw on the same two box helpers, so a larger chosen text
 * size raises the row and its texts together. The buttons and the state label share the right
 * edge, and whoever fills the row decides which of them shows.
 */
#include "CellNewContact.h"

#include "utils/ChosenFontScale.h"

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
    m_name->setTextFont(ChosenFontScale::font(kNamePoints));
    m_reason->setObjectName(QStringLiteral("tvReason"));
    m_reason->setTextFont(ChosenFontScale::font(kReasonPoints));
    m_reason->setTextColor(QColor(0x88, 0x88, 0x88));
    m_operate->setObjectName(QStringLiteral("tvOperate"));
    m_operate->setTextFont(ChosenFontScale::font(14));
    m_operate->setTextColor(QColor(0x99, 0x99, 0x99));
    m_operate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_agree->setObjectName(QStringLiteral("btAgree"));
    m_refuse->setObjectName(QStringLiteral("btDisAg"));
    for (Button *button : {m_agree, m_refuse}) {
        button->setTitleFont(ChosenFontScale::font(kButtonPoints));
        button->setTitleColor(Qt::white);
    }
    m_agree->setBackgroundColor(QColor(0x18, 0x9A, 0xEC));
    m_refuse->setBackgroundColor(QColor(0xB0, 0xB0, 0xB0));
}

namespace {

// The name's box above the middle and the reason's below it, each as high as
// its text at the chosen size.
int nameBox()
{
    return ChosenFontScale::grown(22, CellNewContact::kNamePoints);
}

int reasonBox()
{
    return ChosenFontScale::grown(18, CellNewContact::kReasonPoints);
}

// The larger of the two halves counts, because the texts are placed from the row's middle. At the
// standard size that is max(22, 3 + 18) = 22, so height() adds nothing to 60. With boxes of 33 and
// 27 it is 33, and the row becomes 60 + 2 * 11 = 82.
int halfOfTexts()
{
    return std::max(nameBox(), 3 + reasonBox());
}

// A button as wide as its title needs, never narrower than designed.
int buttonWidth(const Button *button)
{
    return button->fittingWidth(50);
}

}  // namespace

int CellNewContact::height()
{
    // 60 at the standard size, growing with the two lines.
    return kHeight + 2 * (halfOfTexts() - 22);
}

// The offset is given for a name box of 22. Layout runs at once, so set the texts and the button
// visibility first.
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
    const int buttonHeight = ChosenFontScale::grown(28, kButtonPoints);
    const int refuseWidth = buttonWidth(m_refuse);
    const int agreeWidth = buttonWidth(m_agree);
    m_refuse->setGeometry(right - refuseWidth, (h - buttonHeight) / 2, refuseWidth, buttonHeight);
    m_agree->setGeometry(right - refuseWidth - 8 - agreeWidth, (h - buttonHeight) / 2, agreeWidth, buttonHeight);
    const int operateWidth = std::max(70, UIStyle::textWidth(m_operate->font(), m_operate->text()) + 4);
    m_operate->setGeometry(right - operateWidth, 0, operateWidth, h);
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false while
    // the row is not yet on screen, and the wrong width would be reserved.
    const int buttons = m_agree->isHidden() ? operateWidth : refuseWidth + 8 + agreeWidth;
    const int textLeft = 60;
    // At least the room of two 50-wide buttons is kept free, so short state texts leave the name
    // as wide as small buttons do.
    const int textWidth = std::max(0, right - std::max(buttons, 2 * 50 + 8) - 8 - textLeft);
    // The offset moves the name by its share of the grown box.
    const int name = nameBox();
    // An offset of -11 with a name box of 33 gives -16, as the division drops the fraction.
    const int offset = m_nameOffset * name / 22;
    m_name->setGeometry(textLeft, h / 2 - name / 2 + offset, textWidth, name);
    m_reason->setGeometry(textLeft, h / 2 + 3, textWidth, reasonBox());
}
