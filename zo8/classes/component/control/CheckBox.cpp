/*
 * Toggles its own selected state through a connection to its clicked signal.
 */
#include "CheckBox.h"

CheckBox::CheckBox(QWidget *parent) : Button(parent)
{
    initilization();
}

void CheckBox::initilization()
{
    // Removes an earlier connection first; two would flip the state twice per tap.
    disconnect(this, &Button::clicked, this, nullptr);
    connect(this, &Button::clicked, this, [this] { onClick(); });
}

void CheckBox::onClick()
{
    setSelected(!isSelected());
}
