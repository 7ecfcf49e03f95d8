#include "CustomTypeButton.h"

CustomTypeButton::CustomTypeButton(QWidget *parent) : Button(parent) {}

QMargins CustomTypeButton::alignmentRectInsets() const
{
    if (m_customInsets)
        return *m_customInsets;
    return QMargins(0, 10, 15, 10);
}
