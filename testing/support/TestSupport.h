#pragma once

// Helpers shared by the test programs.

#include <functional>

// Runs the event loop until predicate() is true or timeoutMs has passed;
// answers the predicate's last value. Deferred deletions run meanwhile.
bool waitUntil(std::function<bool()> predicate, int timeoutMs = 10000);
