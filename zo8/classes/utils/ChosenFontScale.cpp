#include "ChosenFontScale.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <QHash>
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
    // Both lines are the system font at a whole pixel size, so what one grows
    // by depends on the two sizes alone. Measuring a font looks it up in the
    // font database each time, and lists ask once or more for every row, so
    // each thread keeps what it measured.
    const int chosenPixels = qMax(1, qRound(points(textPoints)));
    const int standardPixels = qMax(1, qRound(textPoints));
    thread_local QHash<quint64, int> measured;
    const quint64 key = (quint64(quint32(chosenPixels)) << 32) | quint32(standardPixels);
    auto it = measured.constFind(key);
    if (it == measured.cend()) {
        const int growth = QFontMetrics(UIStyle::font(chosenPixels)).height() -
                           QFontMetrics(UIStyle::font(standardPixels)).height();
        it = measured.insert(key, qMax(0, growth));
    }
    return standard + *it;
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
