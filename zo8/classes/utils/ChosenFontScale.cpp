#include "ChosenFontScale.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <QtMath>

#include <algorithm>

namespace {
// The screen layer learns the factor from here, once for every screen.
const bool kInstalled = [] {
    UIStyle::setTextScaleSource([] { return ChosenFontScale::factor(); });
    return true;
}();

// The login member; with nobody logged in (the login screen) the member
// whose login name the account field shows, none for a fresh client.
QString sizeOwner()
{
    const QString mid = PelmoMainModuleProtocol::currentMid();
    if (mid != QLatin1String("0"))
        return mid;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString name = defaults.stringForKey(UserDefaultsKeyManager::getPeilmoNamekey());
    if (name.trimmed().isEmpty())
        return mid;
    const QString owner = defaults.stringForKey(UserDefaultsKeyManager::getLoginNameMember(name));
    return owner.isEmpty() ? mid : owner;
}
}  // namespace

quint64 ChosenFontScale::size()
{
    Q_UNUSED(kInstalled)
    return PelmoTabBadges::fontSizeOf(sizeOwner());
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

int ChosenFontScale::holdingSameLines(int standard, double textPoints)
{
    const double line = QFontMetrics(font(textPoints)).lineSpacing();
    const double standardLine = QFontMetrics(UIStyle::font(textPoints)).lineSpacing();
    return std::max(standard, qCeil(standard * line / standardLine));
}

QFont ChosenFontScale::scaled(const QFont &standard)
{
    QFont font = standard;
    if (standard.pixelSize() > 0)
        font.setPixelSize(rounded(standard.pixelSize()));
    else
        font.setPointSizeF(points(standard.pointSizeF()));
    return font;
}

int ChosenFontScale::grown(int standard, const QFont &textFont)
{
    const int growth = QFontMetrics(scaled(textFont)).height() - QFontMetrics(textFont).height();
    return standard + qMax(0, growth);
}
