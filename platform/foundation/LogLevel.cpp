/*
 * Turns one environment variable into the debug and info switches and keeps the info one as an
 * atomic flag, so any thread may read or change it without a lock.
 */
#include "LogLevel.h"

#include "Log.h"

#include <QString>
#include <QtGlobal>

#include <atomic>

namespace {

std::atomic<bool> s_logInfoEnabled{true};

}  // namespace

void LogLevel::setInfoEnabled(bool enabled)
{
    s_logInfoEnabled.store(enabled);
}

bool LogLevel::infoEnabled()
{
    return s_logInfoEnabled.load();
}

void LogLevel::applyEnvironment()
{
    const QString level = qEnvironmentVariable("ZO8_LOG").trimmed().toLower();
    Log::setDebugEnabled(level == QLatin1String("debug"));
    setInfoEnabled(level == QLatin1String("debug") || level == QLatin1String("info"));
}
