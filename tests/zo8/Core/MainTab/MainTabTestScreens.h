#pragma once

// A conversation list stand-in that counts the jumps to unread rows.

#include "ui/ViewController.h"

class CountingListScreen : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
    Q_INVOKABLE void jumpToUnread() { ++jumps; }
    int jumps = 0;
};
