// A replay line plays the run again up to its failing event: with the
// largest text size chosen at the same event as in the run.

#include "MonkeyOptions.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the line apart at spaces, so an option value here cannot itself hold a space. The result
// is the parser's own, false for a refused line.
bool parse(const QString &line, MonkeyOptions *options)
{
    // A program's arguments begin with its own name, so a word stands in that place before the
    // options.
    QList<QByteArray> words{"zo8-monkey"};
    for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << word.toUtf8();
    // The pointers borrow the bytes held in words, which therefore has to outlive the call, and
    // argv ends without a null entry.
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    return parseMonkeyOptions(int(argv.size()), argv.data(), options);
}

}  // namespace

TEST(MonkeyReplay, AReplayChoosesTheLargestSizeAtTheRunsEventWhereverItEnds)
{
    // largeFrom is the event expected of both the run and its replay. Without --large-from it is
    // half the events, 1500 giving 750.
    struct Row {
        const char *run;
        int failingEvent;
        int largeFrom;
    };
    const Row rows[] = {
        {"--seed 20261217 --events 1500", 760, 750},
        {"--seed 20261217 --events 1500", 120, 750},
        {"--seed 7 --events 5000 --login-stretch 90", 4999, 2500},
        {"--seed 7 --events 900 --large-from 100", 300, 100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.run);
        MonkeyOptions run;
        ASSERT_TRUE(parse(QString::fromLatin1(row.run), &run));
        EXPECT_EQ(run.largeFromEvent(), row.largeFrom);
        // The replay is shorter than the run, so the event has to travel in the line. Failing at
        // 120 leaves 121 events, whose half would be 60 instead of 750.
        const QString line = monkeyReplayArguments(QString::number(run.seed), row.failingEvent, run.events,
                                                   run.loginStretch, run.largeFromEvent());
        MonkeyOptions replay;
        ASSERT_TRUE(parse(line, &replay)) << line.toStdString();
        EXPECT_EQ(replay.seed, run.seed);
        // Events count from 0, so failing at 760 takes 761 of them. Failing at 4999 of 5000 takes
        // the whole run.
        EXPECT_EQ(replay.events, qMin(row.failingEvent + 1, run.events));
        EXPECT_EQ(replay.loginStretch, run.loginStretch);
        EXPECT_EQ(replay.largeFromEvent(), row.largeFrom) << line.toStdString();
    }
}

TEST(MonkeyReplay, RefusesALargestSizeEventThatIsNoCount)
{
    // In turn: the value missing, not a number, and negative.
    for (const char *line : {"--large-from", "--large-from x", "--large-from -3"}) {
        MonkeyOptions options;
        EXPECT_FALSE(parse(QString::fromLatin1(line), &options)) << line;
    }
}
