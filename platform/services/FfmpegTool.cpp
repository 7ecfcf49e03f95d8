/*
 * Runs a program found on the PATH to its end or its time limit and reports how far it got in an
 * Outcome. Each early return leaves the later fields at their defaults, so ok() is true only for a
 * normal exit with code 0. durationMs() builds on run() and parses what ffprobe prints.
 */
#include "FfmpegTool.h"

#include <QProcess>
#include <QStandardPaths>

FfmpegTool::Outcome FfmpegTool::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Outcome outcome;
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return outcome;
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    // ffmpeg reads key commands from standard input; the null device gives it none to wait for.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(5000))
        return outcome;
    outcome.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        outcome.errors = process.readAllStandardError();
        return outcome;
    }
    // A crash also ends the wait, but leaves this false.
    outcome.finished = process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.output = process.readAllStandardOutput();
    outcome.errors = process.readAllStandardError();
    return outcome;
}

bool FfmpegTool::available(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString FfmpegTool::fileInput(const QString &path)
{
    // The "file:" protocol keeps a name like "-x" or "http:..." a local file.
    return QStringLiteral("file:") + path;
}

qint64 FfmpegTool::durationMs(const QString &path)
{
    const Outcome probe = run(QStringLiteral("ffprobe"),
                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                               QStringLiteral("format=duration"), QStringLiteral("-of"),
                               QStringLiteral("default=noprint_wrappers=1:nokey=1"), fileInput(path)},
                              15000);
    if (!probe.ok())
        return -1;
    bool ok = false;
    // Text that is no number, such as "N/A", fails here and gives -1.
    const double seconds = QString::fromUtf8(probe.output).trimmed().toDouble(&ok);
    if (!ok || seconds < 0)
        return -1;
    // The fraction is cut off: "12.3456" gives 12345.
    return static_cast<qint64>(seconds * 1000.0);
}
