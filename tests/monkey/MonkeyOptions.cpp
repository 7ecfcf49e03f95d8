#include "MonkeyOptions.h"

#include <QByteArray>

#include <cstring>

bool parseMonkeyOptions(int argc, char **argv, MonkeyOptions *options)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(arg, "--verbose")) {
            options->verbose = true;
        } else if (!std::strcmp(arg, "--findings-report-only")) {
            options->findingsReportOnly = true;
        } else if (!std::strcmp(arg, "--seed") && hasValue) {
            bool ok = false;
            options->seed = QByteArray(argv[++i]).toULongLong(&ok);
            options->seedGiven = ok;
            if (!ok)
                return false;
        } else if (!std::strcmp(arg, "--events") && hasValue) {
            options->events = QByteArray(argv[++i]).toInt();
        } else if (!std::strcmp(arg, "--login-stretch") && hasValue) {
            options->loginStretch = QByteArray(argv[++i]).toInt();
        } else if (!std::strcmp(arg, "--large-from") && hasValue) {
            bool ok = false;
            options->largeFrom = QByteArray(argv[++i]).toInt(&ok);
            if (!ok || options->largeFrom < 0)
                return false;
        } else if (!std::strcmp(arg, "--port") && hasValue) {
            options->port = QByteArray(argv[++i]).toInt();
        } else if (!std::strcmp(arg, "--watchdog-ms") && hasValue) {
            options->watchdogMs = QByteArray(argv[++i]).toInt();
        } else if (!std::strcmp(arg, "--data-root") && hasValue) {
            options->dataRoot = QString::fromLocal8Bit(argv[++i]);
        } else {
            return false;
        }
    }
    return options->events >= 0 && options->watchdogMs > 0;
}

QString monkeyReplayArguments(const QString &seed, int event, int runEvents, int loginStretch, int largeFrom)
{
    QString out = QStringLiteral("--seed %1 --events %2").arg(seed).arg(qMin(event + 1, runEvents));
    if (loginStretch >= 0)
        out += QStringLiteral(" --login-stretch %1").arg(loginStretch);
    if (largeFrom >= 0)
        out += QStringLiteral(" --large-from %1").arg(largeFrom);
    return out;
}
