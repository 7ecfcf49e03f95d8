#pragma once

// A button that flips its selected state on every tap; its two looks are
// its normal and selected images or titles.

#include "ui/Button.h"

class CheckBox : public Button {
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);

    void onClick();

private:
    void initilization();
};
