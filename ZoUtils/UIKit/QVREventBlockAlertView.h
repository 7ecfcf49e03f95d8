#pragma once

// A block in place of an alert's delegate: it gets the tapped button's
// index and title (the cancel button included) and lives with the alert.

#include "ui/AlertView.h"

class QVREventBlockAlertView {
public:
    using Block = AlertView::Handler;

    // Attaches the block and shows the alert over the key window.
    static void showWithBlock(AlertView *alert, Block block);
    static void setBlock(AlertView *alert, Block block);
    static Block getBlock(AlertView *alert);
};
