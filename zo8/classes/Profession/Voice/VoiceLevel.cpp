#include "VoiceLevel.h"

#include <cmath>

int voiceLevelForPeakPower(float decibels)
{
    static constexpr double kBounds[7] = {0.1, 0.2, 0.3, 0.4, 0.55, 0.7, 0.85};
    // Rounded to single precision as the meter reports it, so that -20 dB
    // lands on 0.1 itself.
    const float amplitude = float(std::pow(10.0, 0.05 * double(decibels)));
    for (int i = 0; i < 7; ++i) {
        if (amplitude <= float(kBounds[i]))
            return i + 1;
    }
    return 8;
}
