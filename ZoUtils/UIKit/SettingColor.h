#pragma once

// The colour constructor used by every screen: 0xRRGGBB and an alpha.

#include <QColor>

class SettingColor {
public:
    // Red from bits 16-23, green from 8-15, blue from 0-7; higher bits are
    // ignored. Alpha in [0, 1].
    static QColor colorWithIntegerValue(quint32 value, double alpha = 1.0);
};
