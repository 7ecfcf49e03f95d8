#pragma once

// The level 1 to 8 shown for a peak power in decibels: the linear amplitude
// 10^(dB/20) against the bounds 0.1, 0.2, 0.3, 0.4, 0.55, 0.7, 0.85 (each
// inclusive), 8 above.

int voiceLevelForPeakPower(float decibels);
