#pragma once

// What every fuzz program needs before its first input: an application
// object on the offscreen platform and a private data root.

void fuzzInitialiseApplication();

// Stops the run with a message when a property that must hold does not.
void fuzzCheck(bool holds, const char *what);
