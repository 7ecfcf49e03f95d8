/*
 * Collects log lines for the database tests and hands out unused database names. The sink is a
 * free function, so lines gather in one list under a mutex. Each new capture empties that list and
 * each ending one removes the sink, so captures must not overlap.
 */
#include "DatabaseTestSupport.h"

#include "foundation/Log.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex captureMutex;
QStringList captured;

void sink(const QString &line)
{
    std::lock_guard<std::mutex> guard(captureMutex);
    captured.append(line);
}
} // namespace

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> guard(captureMutex);
    captured.clear();
    Log::setSink(&sink);
}

LogCapture::~LogCapture()
{
    Log::setSink(nullptr);
}

QStringList LogCapture::lines() const
{
    std::lock_guard<std::mutex> guard(captureMutex);
    return captured;
}

bool LogCapture::contains(const QString &text) const
{
    // Searching a copy leaves the mutex free for threads still logging.
    const QStringList all = lines();
    for (const QString &line : all) {
        if (line.contains(text))
            return true;
    }
    return false;
}

QString freshDatabaseName(const QString &prefix)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1_%2").arg(prefix).arg(++counter);
}
