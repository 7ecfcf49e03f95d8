#pragma once

// The reminder-time variant of the time-selection screen; it differs only
// in the identifier it is opened under.

#include "SelectTimeViewController.h"

class AlertTimeSettingViewController : public SelectTimeViewController {
    Q_OBJECT
public:
    explicit AlertTimeSettingViewController(QWidget *parent = nullptr);
};
