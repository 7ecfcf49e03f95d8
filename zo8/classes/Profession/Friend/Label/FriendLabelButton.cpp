/*
 * Draws one label tag, with its look worked out anew from two inputs: the label's own chosen flag
 * and the removal mark. Both setters store their value and then restyle the button.
 */
#include "FriendLabelButton.h"

#include "utils/ChosenFontScale.h"

#include "ui/UIStyle.h"

FriendLabelButton::FriendLabelButton(QWidget *parent) : Button(parent)
{
    setTitleFont(titleFont());
    setCornerRadius(kHeight / 2.0);
    applyLook();
}

QFont FriendLabelButton::titleFont()
{
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(kFontSize));
    return font;
}

// A title 12 wide gives 40, and one 50 wide gives 70; exactly 20 gives 40 by either branch, so the
// width does not jump.
int FriendLabelButton::tagWidth(const QString &title)
{
    const int w = UIStyle::textWidth(titleFont(), title);
    return w < kMinimumWidth - kPadding ? kMinimumWidth : w + kPadding;
}

void FriendLabelButton::setData(const FriendLabelDataPtr &data)
{
    m_data = data;
    setTitle(data ? data->title : QString());
    applyLook();
}

void FriendLabelButton::setWillDelete(bool willDelete)
{
    m_willDelete = willDelete;
    applyLook();
}

QSize FriendLabelButton::expectSize() const
{
    return QSize(tagWidth(m_data ? m_data->title : QString()), kHeight);
}

// The removal mark wins over the chosen state, hence the early return.
void FriendLabelButton::applyLook()
{
    const bool chosen = m_data && m_data->selected;
    const QColor blue{kChosenColor};
    if (m_willDelete) {
        setBackgroundColor(blue);
        setTitleColor(Qt::white);
        setBorder(blue, 0.7);
        return;
    }
    setBackgroundColor(Qt::transparent);
    setTitleColor(chosen ? blue : QColor(Qt::black));
    setBorder(chosen ? blue : QColor(Qt::lightGray), 0.7);
}
