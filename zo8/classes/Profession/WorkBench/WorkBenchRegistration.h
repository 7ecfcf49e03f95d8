#pragma once

// Plugs the work bench into the hub (feature switches) and registers its
// screens (the work-bench tab, plug management).

namespace WorkBenchRegistration {
void registerWithHub();
void registerScreens();
}
