#pragma once

// A label that counts up to a number: 0 to the target in ten steps of
// 0.05 seconds, then the target itself. The callback, when given, turns
// each shown number into the text to show.

#include <QString>
#include <functional>

class QLabel;

class QVRAnimationLabel {
public:
    using Callback = std::function<QString(const QString &)>;

    // Counts when animate is on and the text is an unsigned integer (digits,
    // not all zeros); the same target again does nothing. Any other text is
    // shown at once (through the callback).
    static void setText(QLabel *label, const QString &text, bool animate, Callback callback = {});
    // One step of the count.
    static void time(QLabel *label);
    static bool isCounting(QLabel *label);
};
