#pragma once

// The run's command line, and the one that replays it up to an event.

#include <QString>

#include <cstdint>

struct MonkeyOptions {
    std::uint64_t seed = 0;
    bool seedGiven = false;
    int events = 2000;
    int port = 0;
    QString dataRoot;
    int watchdogMs = 2000;
    int loginStretch = -1;
    // The event from which the largest text size is chosen; half the run's
    // events unless given, so that a replay ending earlier keeps the switch
    // where the run had it.
    int largeFrom = -1;
    bool findingsReportOnly = false;
    bool verbose = false;

    int largeFromEvent() const { return largeFrom >= 0 ? largeFrom : events / 2; }
};

bool parseMonkeyOptions(int argc, char **argv, MonkeyOptions *options);

// The arguments replaying a run through `event`: one event more than it
// (a run of exactly that many walks back to the main tabs after it, where
// the run went on), and each switch the run drew from its own length.
QString monkeyReplayArguments(const QString &seed, int event, int runEvents, int loginStretch, int largeFrom);
