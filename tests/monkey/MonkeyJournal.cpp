#include "MonkeyJournal.h"
#include "MonkeyOptions.h"

#include "foundation/Log.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>
#include <QFile>
#include <QRegularExpression>
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Kept as plain bytes so that a signal handler can write them out.
constexpr int kMonkeyLineBytes = 240;
char g_monkeyLines[MonkeyJournal::kKept][kMonkeyLineBytes];
std::atomic<int> g_monkeyLineCount{0};
std::atomic<int> g_monkeyEvent{0};
std::atomic<int> g_monkeyLoginStretch{-1};
std::atomic<int> g_monkeyRunEvents{0};
std::atomic<int> g_monkeyLargeFrom{-1};
char g_monkeySeed[32];
// The screen on top as the event being played began.
char g_monkeyScreen[kMonkeyLineBytes];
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
    if (g_monkeyScreen[0]) {
        monkeyWrite(", which began on ");
        monkeyWrite(g_monkeyScreen);
    }
    monkeyWrite("\nmonkey: the last events, oldest first:\n");
    const int count = g_monkeyLineCount.load();
    for (int i = qMax(0, count - MonkeyJournal::kKept); i < count; ++i) {
        monkeyWrite("  ");
        monkeyWrite(g_monkeyLines[i % MonkeyJournal::kKept]);
        monkeyWrite("\n");
    }
    monkeyWrite("monkey: replay with: zo8-monkey --seed ");
    monkeyWrite(g_monkeySeed);
    // One event more than the failing one: a run of exactly that many
    // walks back to the main tabs after it, where the failing run went on.
    monkeyWrite(" --events ");
    monkeyWriteNumber(qMin(g_monkeyEvent.load() + 1, g_monkeyRunEvents.load()));
    if (g_monkeyLoginStretch.load() >= 0) {
        monkeyWrite(" --login-stretch ");
        monkeyWriteNumber(g_monkeyLoginStretch.load());
    }
    if (g_monkeyLargeFrom.load() >= 0) {
        monkeyWrite(" --large-from ");
        monkeyWriteNumber(g_monkeyLargeFrom.load());
    }
    monkeyWrite("\n");
}

// Cut at a character's start, so that the report prints whole characters.
void monkeyCopy(char *slot, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > kMonkeyLineBytes - 1) {
        qsizetype end = kMonkeyLineBytes - 1;
        while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    std::memcpy(slot, bytes.constData(), size_t(bytes.size()));
    slot[bytes.size()] = '\0';
}

void monkeyStore(const QString &line)
{
    QMutexLocker locker(&g_monkeyMutex);
    const int count = g_monkeyLineCount.load();
    monkeyCopy(g_monkeyLines[count % MonkeyJournal::kKept], line);
    g_monkeyLineCount.store(count + 1);
}

void monkeyOnSignal(int signal)
{
    if (!g_monkeyReported.exchange(true)) {
        monkeyWrite("\nmonkey: signal ");
        monkeyWriteNumber(signal);
        monkeyWriteReport("the client crashed");
        // The stack of the crashing thread: a crash seen once in a loaded
        // run may not come again in its replay.
        monkeyWrite("monkey: the crashing thread is at:\n");
        void *frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#if defined(__SANITIZE_ADDRESS__)
void monkeyOnSanitizerDeath()
{
    if (!g_monkeyReported.exchange(true))
        monkeyWriteReport("a sanitizer report (above)");
}
#endif

// Warnings known to be harmless, from tests/monkey/known-warnings.txt: each
// pattern line (a regular expression) under its reason.
QList<QRegularExpression> &monkeyKnownWarnings()
{
    static QList<QRegularExpression> patterns;
    return patterns;
}

// What the judgements may find and an issue mends, from
// tests/monkey/known-findings.txt, and how often each was met.
QList<QRegularExpression> &monkeyKnownFindings()
{
    static QList<QRegularExpression> patterns;
    return patterns;
}

QMap<QString, int> &monkeyFindingsMet()
{
    static QMap<QString, int> met;
    return met;
}

bool monkeyLoadPatterns(const QString &path, QList<QRegularExpression> *patterns, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    bool reasoned = false;
    int number = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++number;
        if (line.isEmpty()) {
            reasoned = false;
            continue;
        }
        if (line.startsWith(QLatin1Char('#'))) {
            reasoned = true;
            continue;
        }
        const QRegularExpression pattern(line);
        if (!reasoned || !pattern.isValid()) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(number)
                         .arg(reasoned ? QStringLiteral("not a regular expression")
                                       : QStringLiteral("a pattern without a reason above it"));
            return false;
        }
        patterns->append(pattern);
    }
    return true;
}

bool monkeyIsKnownWarning(const QString &line)
{
    for (const QRegularExpression &pattern : std::as_const(monkeyKnownWarnings()))
        if (pattern.match(line).hasMatch())
            return true;
    return false;
}

void monkeyOnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_monkeyPreviousHandler)
        g_monkeyPreviousHandler(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // Matched as Qt prints it: "category: text" outside the default category.
    const QString category = QString::fromLatin1(context.category ? context.category : "default");
    const QString line = category == QLatin1String("default") ? message : category + QStringLiteral(": ") + message;
    if (monkeyIsKnownWarning(line))
        return;
    // A failed assertion or a warning of Qt's own (an index out of range, a
    // reply failed twice) says nothing of where: the stack that asked does.
    std::fputs(type == QtFatalMsg ? "monkey: the fatal message came from:\n" : "monkey: the warning came from:\n", stderr);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_stack_trace();
#else
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
#endif
    MonkeyJournal::shared().fail(QStringLiteral("Qt warning: ") + line);
}

// The client's own log: its lines still reach stderr; a warning or an error
// fails the run.
void monkeyOnLogLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    const bool bad = line.startsWith(QLatin1String("Warning: ")) || line.startsWith(QLatin1String("Error: "));
    if (bad && !monkeyIsKnownWarning(line))
        MonkeyJournal::shared().fail(QStringLiteral("client log: ") + line);
}

}  // namespace

MonkeyJournal &MonkeyJournal::shared()
{
    static MonkeyJournal journal;
    return journal;
}

void MonkeyJournal::begin(std::uint64_t seed, int events, int largeFrom)
{
    g_monkeyLargeFrom.store(largeFrom);
    std::snprintf(g_monkeySeed, sizeof g_monkeySeed, "%llu", (unsigned long long)seed);
    g_monkeyLineCount.store(0);
    g_monkeyEvent.store(0);
    g_monkeyLoginStretch.store(-1);
    g_monkeyRunEvents.store(events);
}

void MonkeyJournal::record(int number, const QString &line)
{
    // Kept before the event is played: a halt inside it can no longer ask
    // the screens.
    if (m_place) {
        const QString place = m_place();
        QMutexLocker locker(&g_monkeyMutex);
        monkeyCopy(g_monkeyScreen, place);
    }
    g_monkeyEvent.store(number);
    monkeyStore(QStringLiteral("#%1 ").arg(number) + line);
}

void MonkeyJournal::note(const QString &line)
{
    monkeyStore(QStringLiteral("   (") + line + QLatin1Char(')'));
}

void MonkeyJournal::setLoginStretch(int events)
{
    g_monkeyLoginStretch.store(events);
}

int MonkeyJournal::eventNumber() const
{
    return g_monkeyEvent.load();
}

void MonkeyJournal::setPlace(std::function<QString()> place)
{
    m_place = std::move(place);
}

void MonkeyJournal::fail(const QString &reason)
{
    QString where;
    // The screens may only be read on the thread that owns them.
    if (m_place && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        where = QStringLiteral("\nmonkey: on ") + m_place();
    if (!g_monkeyReported.exchange(true))
        monkeyWriteReport((reason + where).toUtf8().constData());
    // No exit handlers: the client's objects may be what failed.
    std::_Exit(1);
}

void MonkeyJournal::installCrashReport()
{
    // backtrace() loads its unwinder on first use, which a signal handler
    // must not be the one to do.
    void *frame = nullptr;
    backtrace(&frame, 1);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer catches the faults itself and reports first.
    __sanitizer_set_death_callback(&monkeyOnSanitizerDeath);
    // The undefined-behaviour sanitizer is a runtime of its own, with its
    // own death callback: set through the exported name alone, a halt of
    // its own ended the run without the report.
    if (void *ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        using SetDeathCallback = void (*)(void (*)());
        if (auto set = reinterpret_cast<SetDeathCallback>(dlsym(ubsan, "__sanitizer_set_death_callback")))
            set(&monkeyOnSanitizerDeath);
    }
    // An abort (an exception nobody caught) is left to the program.
    for (int signal : {SIGABRT, SIGILL})
        std::signal(signal, &monkeyOnSignal);
#else
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, &monkeyOnSignal);
#endif
}

bool MonkeyJournal::loadKnownWarnings(const QString &path, QString *error)
{
    return monkeyLoadPatterns(path, &monkeyKnownWarnings(), error);
}

bool MonkeyJournal::loadKnownFindings(const QString &path, QString *error)
{
    return monkeyLoadPatterns(path, &monkeyKnownFindings(), error);
}

void MonkeyJournal::finding(const QString &line)
{
    for (const QRegularExpression &pattern : std::as_const(monkeyKnownFindings()))
        if (pattern.match(line).hasMatch()) {
            QMutexLocker locker(&g_monkeyMutex);
            ++monkeyFindingsMet()[pattern.pattern()];
            return;
        }
    // Each with its own place and replay; the run goes on to find the
    // others and fails at its end.
    const int event = g_monkeyEvent.load();
    const QString replay = monkeyReplayArguments(QString::fromLatin1(g_monkeySeed), event, g_monkeyRunEvents.load(),
                                                 g_monkeyLoginStretch.load(), g_monkeyLargeFrom.load());
    const QString report = QStringLiteral("monkey: FINDING: %1\nmonkey:   on %2\nmonkey:   seed %3, event %4; replay with: "
                                          "zo8-monkey %5\n")
                               .arg(line, m_place ? m_place() : QStringLiteral("(unknown)"),
                                    QString::fromLatin1(g_monkeySeed))
                               .arg(event)
                               .arg(replay);
    std::fputs(report.toUtf8().constData(), stderr);
    std::fflush(stderr);
    ++m_findings;
}

int MonkeyJournal::findings() const
{
    return m_findings;
}

QMap<QString, int> MonkeyJournal::knownFindingsMet() const
{
    QMutexLocker locker(&g_monkeyMutex);
    return monkeyFindingsMet();
}

void MonkeyJournal::installMessageCheck()
{
    g_monkeyPreviousHandler = qInstallMessageHandler(&monkeyOnMessage);
    Log::setSink(&monkeyOnLogLine);
}

void MonkeyJournal::removeMessageCheck()
{
    // Under the log's lock: no line is in the sink once it returns.
    Log::setSink(nullptr);
    qInstallMessageHandler(g_monkeyPreviousHandler);
}
