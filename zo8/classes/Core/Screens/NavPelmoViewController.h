#pragma once

// The navigation stack of a tab of the main tab screen; nothing of its own.

#include "BaseNavViewController.h"

class NavPelmoViewController : public BaseNavViewController {
    Q_OBJECT
public:
    explicit NavPelmoViewController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
};
