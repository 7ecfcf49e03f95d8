#pragma once

// A tap on a plain view: a press and a release inside it run the action.
// The view takes both events; the helper lives as long as the view.

#include <functional>

class QWidget;

class QVRTapAction {
public:
    static void add(QWidget *view, std::function<void()> action);
};
