#include "SettingColor.h"

#include <algorithm>

QColor SettingColor::colorWithIntegerValue(quint32 value, double alpha)
{
    QColor color(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}
