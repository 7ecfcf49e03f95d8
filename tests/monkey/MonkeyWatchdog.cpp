#include "MonkeyWatchdog.h"

#include "MonkeyJournal.h"

#include <QFile>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Runs on the stalled main thread.
void monkeyPrintMainStack(int)
{
    static const char title[] = "\nmonkey: the main thread is at:\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, title, sizeof title - 1);
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
}

}  // namespace

MonkeyWatchdog::MonkeyWatchdog(int limitMs, QObject *parent)
    : QObject(parent), m_limitMs(limitMs), m_beat(new QTimer(this))
{
    m_beat->setInterval(100);
    connect(m_beat, &QTimer::timeout, this, [this] { m_lastBeat.store(nowMs()); });
}

MonkeyWatchdog::~MonkeyWatchdog()
{
    stop();
}

void MonkeyWatchdog::stop()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

qint64 MonkeyWatchdog::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void MonkeyWatchdog::start()
{
    if (m_thread.joinable())
        return;
    m_mainThread = pthread_self();
    m_mainTid = int(::syscall(SYS_gettid));
    std::signal(SIGUSR2, &monkeyPrintMainStack);
    m_lastBeat.store(nowMs());
    m_beat->start();
    m_thread = std::thread([this] { watch(); });
}

qint64 MonkeyWatchdog::mainWaitedForCoreMs() const
{
    // "time on a core, time waiting for one, slices" in nanoseconds.
    QFile stats(QStringLiteral("/proc/self/task/%1/schedstat").arg(m_mainTid));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() / 1000000 : 0;
}

QString MonkeyWatchdog::mainKernelSide() const
{
    // A thread blocked inside the kernel (a disk flush, a lock) runs no
    // signal handler, so its user stack stays unprinted: say where the
    // kernel holds it instead.
    const auto read = [this](const char *name) {
        QFile file(QStringLiteral("/proc/self/task/%1/%2").arg(m_mainTid).arg(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
    };
    const QString stat = read("stat");
    const int close = stat.lastIndexOf(QLatin1Char(')'));
    const QString state = close >= 0 ? stat.mid(close + 2, 1) : QString();
    QString out = QStringLiteral("state %1, system call %2, waiting in %3")
                      .arg(state, read("syscall").section(QLatin1Char(' '), 0, 0), read("wchan"));
    const QString stack = read("stack");
    if (!stack.isEmpty())
        out += QStringLiteral("\n") + stack;
    return out;
}

void MonkeyWatchdog::watch()
{
    qint64 seenBeat = m_lastBeat.load();
    qint64 waitedAtBeat = mainWaitedForCoreMs();
    while (!m_stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 beat = m_lastBeat.load();
        const qint64 waited = mainWaitedForCoreMs();
        if (beat != seenBeat) {
            seenBeat = beat;
            waitedAtBeat = waited;
            continue;
        }
        const qint64 silent = nowMs() - beat;
        const qint64 starved = waited - waitedAtBeat;
        if (silent - starved > m_limitMs) {
            const QString kernel = mainKernelSide();
            pthread_kill(m_mainThread, SIGUSR2);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            MonkeyJournal::shared().fail(
                QStringLiteral("the main thread did not answer for %1 ms (%2 ms of it waiting for a core); kernel side: %3")
                    .arg(silent)
                    .arg(starved)
                    .arg(kernel));
        }
    }
}
