/*
 * Reads the scale and height of the current screen and leaves the choice to resolutionFor, which
 * depends on its arguments alone. Nothing is cached, so each call reflects the screen of that
 * moment. As isRunningOniPhone always answers true, currentResolution yields only the phone
 * classes.
 */
#include "ResolutionsDevice.h"

#include "UIKit/QVRScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

quint64 ResolutionsDevice::resolutionFor(bool phone, std::optional<double> scale, double heightPoints)
{
    if (!phone)
        return scale ? TabletRetina : TabletStandard;
    if (!scale)
        return PhoneSmall;
    // 480 points at scale 2 make 960 pixels, still PhoneRetina; 568 points make 1136, PhoneTall.
    const double pixels = heightPoints * *scale;
    if (pixels <= 480)
        return PhoneSmall;
    if (pixels > 960)
        return PhoneTall;
    return PhoneRetina;
}

quint64 ResolutionsDevice::currentResolution()
{
    // Stays empty when neither the key window nor the application has a screen, which ends in
    // PhoneSmall.
    std::optional<double> scale;
    QWidget *window = QVRScreen::keyWindow();
    if (window && window->screen())
        scale = window->screen()->devicePixelRatio();
    else if (QGuiApplication::primaryScreen())
        scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    return resolutionFor(isRunningOniPhone(), scale, QVRScreen::height());
}

bool ResolutionsDevice::isRunningOniPhone5()
{
    return currentResolution() == PhoneTall;
}

bool ResolutionsDevice::isRunningOniPhone()
{
    // The desktop reports no idiom: it counts as a phone.
    return true;
}
