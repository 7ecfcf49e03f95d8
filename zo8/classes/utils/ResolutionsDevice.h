#pragma once

// The device's screen class, so that screens can pick pictures made for a
// screen height:
//   1 phone at most 480 pixels tall, or a screen without a scale
//   2 phone more than 480 and at most 960 pixels tall
//   3 phone more than 960 pixels tall
//   4 tablet without a scale, 5 tablet with one.
// The desktop client counts as a phone; its screen is the key window's
// height in points at the display's scale.

#include <QtGlobal>
#include <optional>

class ResolutionsDevice {
public:
    enum Resolution : quint64 {
        PhoneSmall = 1,
        PhoneRetina = 2,
        PhoneTall = 3,
        TabletStandard = 4,
        TabletRetina = 5,
    };

    static quint64 currentResolution();
    static bool isRunningOniPhone5();
    static bool isRunningOniPhone();

    // The rule itself: a phone or not, the screen's scale when it reports
    // one, and its height in points.
    static quint64 resolutionFor(bool phone, std::optional<double> scale, double heightPoints);
};
