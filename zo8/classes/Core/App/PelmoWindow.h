#pragma once

// The application's one window. Its one addition: a shortcut that shakes
// the screen on top (shake to share).

#include "ui/Window.h"

class PelmoWindow : public Window {
    Q_OBJECT
public:
    static constexpr const char *kShakeShortcut = "Ctrl+Alt+S";
    explicit PelmoWindow(QWidget *parent = nullptr);
};
