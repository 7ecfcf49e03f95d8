#pragma once

// Runs Debian's ffmpeg and ffprobe: arguments as a list (never a shell), a
// time limit, and the output read back. Any thread; blocks the caller.

#include <QByteArray>
#include <QString>
#include <QStringList>

class FfmpegTool {
public:
    struct Outcome {
        bool started = false;
        bool finished = false;  // false: killed at the time limit
        int exitCode = -1;
        QByteArray output;      // standard output
        QByteArray errors;      // standard error (ffmpeg talks there)
        bool ok() const { return started && finished && exitCode == 0; }
    };

    // program: "ffmpeg" or "ffprobe".
    static Outcome run(const QString &program, const QStringList &arguments, int timeoutMs);
    static bool available(const QString &program = QStringLiteral("ffmpeg"));

    // A local path as an input or output argument.
    static QString fileInput(const QString &path);

    // Whole media duration in milliseconds, -1 when unknown.
    static qint64 durationMs(const QString &path);
};
