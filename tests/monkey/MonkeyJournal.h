#pragma once

// What the run did last, for the failure report: the seed, the number of the
// event being played and the last 30 events. A failure found by the run (a
// watchdog, a Qt warning, a screen that cannot be left), a crash signal and
// a sanitizer report all end in the same report, which says how to replay.

#include <QString>

#include <cstdint>

class MonkeyJournal {
public:
    static constexpr int kKept = 30;

    static MonkeyJournal &shared();

    void begin(std::uint64_t seed);
    // The event about to be played (numbered from 1).
    void record(int number, const QString &line);
    // A line about the run that is not an event (a skipped tap, a login).
    void note(const QString &line);
    int eventNumber() const;

    // Prints the report and ends the process with status 1. Safe from any
    // thread; the first caller reports.
    [[noreturn]] void fail(const QString &reason);

    // Crash signals (or the sanitizers' death callback) print the report.
    void installCrashReport();
    // Qt warnings about a deleted object or a null receiver fail the run.
    void installMessageCheck();

private:
    MonkeyJournal() = default;
};
