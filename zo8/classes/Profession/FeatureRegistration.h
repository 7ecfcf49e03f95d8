#pragma once

// The program's list of features: each plugs its modules, handlers and
// screens into the hub and the screen registry. The program's main and the
// whole-program tests call this one list, so they start the same client.
namespace FeatureRegistration {

// Once per process, before the application delegate starts.
void registerAll();

}  // namespace FeatureRegistration
