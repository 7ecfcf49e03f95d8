#include "ChosenFontScale.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/PelmoTabBadges.h"

#include "ui/UIStyle.h"

#include <QFontMetrics>

namespace {
// The screen layer learns the factor from here, once for every screen.
const bool kInstalled = [] {
    UIStyle::setTextScaleSource([] { return ChosenFontScale::factor(); });
    return true;
}();
}  // namespace

quint64 ChosenFontScale::size()
{
    Q_UNUSED(kInstalled)
    return PelmoTabBadges::fontSizeOf(PelmoMainModuleProtocol::currentMid());
}

double ChosenFontScale::factor()
{
    return double(size()) / double(kStandard);
}

QFont ChosenFontScale::font(double standard, bool bold)
{
    return UIStyle::font(points(standard), bold);
}

int ChosenFontScale::grown(int standard, double textPoints)
{
    const int growth = QFontMetrics(font(textPoints)).height() - QFontMetrics(UIStyle::font(textPoints)).height();
    return standard + qMax(0, growth);
}
