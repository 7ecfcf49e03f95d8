#pragma once

// Helpers shared by the test programs.

#include <functional>

class QString;

// Runs the event loop until predicate() is true or timeoutMs has passed;
// answers the predicate's last value. Deferred deletions run meanwhile.
bool waitUntil(std::function<bool()> predicate, int timeoutMs = 10000);

// Draws a short video into path with ffmpeg's lavfi source (for example
// "testsrc=size=320x240:rate=10:duration=3"); false when ffmpeg is missing
// or fails.
bool makeTestClip(const QString &path, const QString &source);
