#pragma once

// The navigation stack of a tab of the main tab screen; nothing of its own.

#include "BaseNavViewController.h"

class NavWorkViewController : public BaseNavViewController {
    Q_OBJECT
public:
    explicit NavWorkViewController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
};
