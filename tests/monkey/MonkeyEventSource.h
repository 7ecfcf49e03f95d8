#pragma once

// The seeded stream of events: the same seed gives the same events in the
// same order, whatever the client does with them, so a failing run replays
// with --seed and --events.

#include "MonkeyEvent.h"

#include <cstdint>
#include <random>

class MonkeyEventSource {
public:
    explicit MonkeyEventSource(std::uint64_t seed);

    MonkeyEvent next();
    // Where the next stretch starts.
    MonkeyEvent entry();

private:
    double unit();
    int between(int low, int high);  // inclusive
    QPointF anywhere();
    QString someText();

    std::mt19937_64 m_random;
};
