/*
 * Lays out two rows whose controls sit in the content view and get their geometry by hand in
 * layoutSubviews. The title row keeps its right margin in a field that setAccessoryType changes
 * before laying out again; the button row hands its click on to a callback set from outside.
 */
#include "DepartmentSectionCells.h"

#include "utils/ChosenFontScale.h"
#include "utils/ViewUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"

DepartmentTitleCell::DepartmentTitleCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
    , m_titleLabel(new Label(contentView()))
{
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFont(ChosenFontScale::font(16));
    m_titleLabel->setTextColor(QColor(0x33, 0x33, 0x33));
}

void DepartmentTitleCell::setAccessoryType(AccessoryType type)
{
    QVRNoneSeparatorCell::setAccessoryType(type);
    if (type == AccessoryType::None)
        m_right = 10;
    else if (type == AccessoryType::DisclosureIndicator)
        m_right = 0;
    layoutSubviews();
}

void DepartmentTitleCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    // At a content width of 320 and a margin of 10 the title gets 295; the max keeps the width
    // from going negative in a cell narrower than the margins.
    m_titleLabel->setGeometry(15, 0, std::max(0, w - 15 - m_right), contentView()->height());
}

ContactsNewDiscussTableViewCell::ContactsNewDiscussTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
    , m_button(new Button(contentView()))
{
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setTitle(QStringLiteral("发起讨论"));
    m_button->setTitleColor(Qt::white);
    ViewUtil::setBtnBigBg(m_button);
    setSelectionStyle(SelectionStyle::None);
    connect(m_button, &Button::clicked, this, [this] { newDiscussAction(); });
}

void ContactsNewDiscussTableViewCell::newDiscussAction()
{
    // While no callback is set, a press does nothing.
    if (newDiscussCallback)
        newDiscussCallback();
}

void ContactsNewDiscussTableViewCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_button->setGeometry(15, 25, std::max(0, w - 30), 44);
}
