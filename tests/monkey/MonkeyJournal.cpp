#include "MonkeyJournal.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Kept as plain bytes so that a signal handler can write them out.
constexpr int kMonkeyLineBytes = 240;
char g_monkeyLines[MonkeyJournal::kKept][kMonkeyLineBytes];
std::atomic<int> g_monkeyLineCount{0};
std::atomic<int> g_monkeyEvent{0};
char g_monkeySeed[32];
std::atomic<bool> g_monkeyReported{false};
QMutex g_monkeyMutex;
QtMessageHandler g_monkeyPreviousHandler = nullptr;

void monkeyWrite(const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

void monkeyWriteNumber(long long value)
{
    char digits[24];
    int at = int(sizeof digits) - 1;
    digits[at] = '\0';
    bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[--at] = char('0' + v % 10);
        v /= 10;
    } while (v && at > 1);
    if (negative)
        digits[--at] = '-';
    monkeyWrite(digits + at);
}

// Async-signal-safe: only write(2) of what is already formatted.
void monkeyWriteReport(const char *reason)
{
    monkeyWrite("\nmonkey: FAILED: ");
    monkeyWrite(reason);
    monkeyWrite("\nmonkey: seed ");
    monkeyWrite(g_monkeySeed);
    monkeyWrite(", event ");
    monkeyWriteNumber(g_monkeyEvent.load());
    monkeyWrite("\nmonkey: the last events, oldest first:\n");
    const int count = g_monkeyLineCount.load();
    for (int i = qMax(0, count - MonkeyJournal::kKept); i < count; ++i) {
        monkeyWrite("  ");
        monkeyWrite(g_monkeyLines[i % MonkeyJournal::kKept]);
        monkeyWrite("\n");
    }
    monkeyWrite("monkey: replay with: zo8-monkey --seed ");
    monkeyWrite(g_monkeySeed);
    monkeyWrite(" --events ");
    monkeyWriteNumber(g_monkeyEvent.load());
    monkeyWrite("\n");
}

void monkeyStore(const QString &line)
{
    QMutexLocker locker(&g_monkeyMutex);
    const int count = g_monkeyLineCount.load();
    char *slot = g_monkeyLines[count % MonkeyJournal::kKept];
    const QByteArray bytes = line.toUtf8().left(kMonkeyLineBytes - 1);
    std::memcpy(slot, bytes.constData(), size_t(bytes.size()));
    slot[bytes.size()] = '\0';
    g_monkeyLineCount.store(count + 1);
}

#if !defined(__SANITIZE_ADDRESS__)
void monkeyOnSignal(int signal)
{
    if (!g_monkeyReported.exchange(true)) {
        monkeyWrite("\nmonkey: signal ");
        monkeyWriteNumber(signal);
        monkeyWriteReport("the client crashed");
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#else
void monkeyOnSanitizerDeath()
{
    if (!g_monkeyReported.exchange(true))
        monkeyWriteReport("a sanitizer report (above)");
}
#endif

// Qt's own warnings of a use after delete or of an event without receiver.
bool monkeyIsLifetimeWarning(const QString &message)
{
    static const QStringList marks = {QStringLiteral("null receiver"), QStringLiteral("nullptr parameter"),
                                      QStringLiteral("null parameter"), QStringLiteral("deleted"),
                                      QStringLiteral("destroyed while")};
    for (const QString &mark : marks)
        if (message.contains(mark, Qt::CaseInsensitive))
            return true;
    return false;
}

void monkeyOnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_monkeyPreviousHandler)
        g_monkeyPreviousHandler(type, context, message);
    if ((type == QtWarningMsg || type == QtCriticalMsg) && monkeyIsLifetimeWarning(message))
        MonkeyJournal::shared().fail(QStringLiteral("Qt warning: ") + message);
}

}  // namespace

MonkeyJournal &MonkeyJournal::shared()
{
    static MonkeyJournal journal;
    return journal;
}

void MonkeyJournal::begin(std::uint64_t seed)
{
    std::snprintf(g_monkeySeed, sizeof g_monkeySeed, "%llu", (unsigned long long)seed);
    g_monkeyLineCount.store(0);
    g_monkeyEvent.store(0);
}

void MonkeyJournal::record(int number, const QString &line)
{
    g_monkeyEvent.store(number);
    monkeyStore(QStringLiteral("#%1 ").arg(number) + line);
}

void MonkeyJournal::note(const QString &line)
{
    monkeyStore(QStringLiteral("   (") + line + QLatin1Char(')'));
}

int MonkeyJournal::eventNumber() const
{
    return g_monkeyEvent.load();
}

void MonkeyJournal::fail(const QString &reason)
{
    if (!g_monkeyReported.exchange(true))
        monkeyWriteReport(reason.toUtf8().constData());
    // No exit handlers: the client's objects may be what failed.
    std::_Exit(1);
}

void MonkeyJournal::installCrashReport()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers catch the signals themselves and report first.
    __sanitizer_set_death_callback(&monkeyOnSanitizerDeath);
#else
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, &monkeyOnSignal);
#endif
}

void MonkeyJournal::installMessageCheck()
{
    g_monkeyPreviousHandler = qInstallMessageHandler(&monkeyOnMessage);
}
