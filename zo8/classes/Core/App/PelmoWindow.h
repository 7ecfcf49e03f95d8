#pragma once

// The application's one window; nothing of its own beyond the platform's.

#include "ui/Window.h"

class PelmoWindow : public Window {
    Q_OBJECT
public:
    explicit PelmoWindow(QWidget *parent = nullptr);
};
