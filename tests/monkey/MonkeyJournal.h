#pragma once

// What the run did last, for the failure report: the seed, the number of the
// event being played and the last 30 events. A failure found by the run (a
// watchdog, a Qt warning, a screen that cannot be left), a crash signal and
// a sanitizer report all end in the same report, which says how to replay.

#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>

class MonkeyJournal {
public:
    static constexpr int kKept = 30;

    static MonkeyJournal &shared();

    void begin(std::uint64_t seed, int events, int largeFrom);
    // The event about to be played (numbered from 1).
    void record(int number, const QString &line);
    // A line about the run that is not an event (a skipped tap, a login).
    void note(const QString &line);
    int eventNumber() const;
    // The login stretch's length, which the replay line must carry: it is
    // drawn from the run's event count.
    void setLoginStretch(int events);

    // Prints the report and ends the process with status 1. Safe from any
    // thread; the first caller reports.
    [[noreturn]] void fail(const QString &reason);
    // What the report names as the place of a failure (the screen on top).
    void setPlace(std::function<QString()> place);

    // Crash signals (or the sanitizers' death callback) print the report.
    void installCrashReport();
    // Every Qt warning and every warning or error line of the client's log
    // fails the run, except the known ones.
    void installMessageCheck();
    // Ends it before the statics it reads are destroyed: a delayed block of
    // the client may still log after main returns.
    void removeMessageCheck();
    // Blocks of "# reason" lines, then regular expressions of the lines
    // they excuse; false (and why) when the file is unreadable or a pattern
    // has no reason.
    bool loadKnownWarnings(const QString &path, QString *error);
    // The same for what the run's judgements find (a stale screen, an item
    // made twice, a text not at the chosen size), each under the issue that
    // mends it.
    bool loadKnownFindings(const QString &path, QString *error);
    // A judgement's finding: printed with its place and replay unless it is
    // a known one; the run fails at its end when there were any.
    void finding(const QString &line);
    int findings() const;
    // Known findings met so far, by pattern (its line in the file).
    QMap<QString, int> knownFindingsMet() const;

private:
    MonkeyJournal() = default;

    std::function<QString()> m_place;
    int m_findings = 0;
};
