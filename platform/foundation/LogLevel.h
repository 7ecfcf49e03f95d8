#pragma once

// How much the log writes besides warnings and errors: info lines unless
// switched off (the program switches them off, so that a user's terminal
// shows only what he should act on), debug lines only when switched on
// (Log::setDebugEnabled).

class LogLevel {
public:
    static void setInfoEnabled(bool enabled);
    static bool infoEnabled();
    // The program's levels from ZO8_LOG: "debug" (everything), "info", and
    // anything else or nothing: warnings and errors only.
    static void applyEnvironment();
};
