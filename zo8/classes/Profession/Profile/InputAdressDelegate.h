#pragma once

// Where the province and city picker and the detailed-address editor hand
// their result: the profile screen, the company information screen and the
// project form. Both calls come on the main thread; the defaults ignore them.

#include <QString>

class ViewController;

class InputAdressDelegate {
public:
    virtual ~InputAdressDelegate() = default;
    // A city was chosen; `selectText` is the province name followed by the
    // city name (the province name alone when it has one city).
    virtual void changeCityViewController(ViewController *picker, int selectId, const QString &selectText)
    {
        Q_UNUSED(picker) Q_UNUSED(selectId) Q_UNUSED(selectText)
    }
    // A detailed address was confirmed; `address` is the city text directly
    // followed by the street.
    virtual void inputDetailAdress(ViewController *editor, int cityId, int provId, const QString &address)
    {
        Q_UNUSED(editor) Q_UNUSED(cityId) Q_UNUSED(provId) Q_UNUSED(address)
    }
};
