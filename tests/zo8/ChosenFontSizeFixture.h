#pragma once

// The member's chosen text size for the length of a test: set through the
// member's own preference key (as the font-size screen stores it) and put
// back as it was when the scope ends. `kFontSizes` are the sizes screen
// tests go through: the standard one and the two largest.

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "utils/ChosenFontScale.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <QVariant>

struct FontSizeCase {
    const char *name;
    int size;
};
inline constexpr FontSizeCase kFontSizes[] = {{"标准", 16}, {"超大", 20}, {"特大", 22}};
inline constexpr FontSizeCase kLargeFontSizes[] = {{"超大", 20}, {"特大", 22}};

class ChosenFontSize {
public:
    // The member's size; the login member's when `mid` is empty.
    explicit ChosenFontSize(int size = 16, const QString &mid = QString())
        : m_key(UserDefaultsKeyManager::getFontSelect(mid.isEmpty() ? PelmoMainModuleProtocol::currentMid() : mid,
                                                      QString())),
          m_before(UserDefaults::standardUserDefaults().objectForKey(m_key))
    {
        set(size);
    }
    ~ChosenFontSize()
    {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        if (m_before.isValid())
            defaults.setObject(m_key, m_before);
        else
            defaults.removeObjectForKey(m_key);
    }
    ChosenFontSize(const ChosenFontSize &) = delete;
    ChosenFontSize &operator=(const ChosenFontSize &) = delete;

    void set(int size) { UserDefaults::standardUserDefaults().setString(m_key, QString::number(size)); }
    // No size chosen: the standard one applies.
    void clear() { UserDefaults::standardUserDefaults().removeObjectForKey(m_key); }
    const QString &key() const { return m_key; }

private:
    QString m_key;
    QVariant m_before;
};

// Whether a text drawn in the view reaches its top or bottom row: a line
// whose box is lower than its glyphs (a descender, "g") shows cut there.
inline bool drawnToItsEdgeRows(QWidget *view)
{
    const QImage drawn = view->grab().toImage();
    for (int y : {0, drawn.height() - 1})
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) < 200)
                return true;
    return false;
}
