/*
 * Waits by pumping the event loop in short turns, and makes video clips by running ffmpeg as a
 * child process.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

bool waitUntil(std::function<bool()> predicate, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (predicate())
            return true;
        // The last look lets a condition that came true just before the deadline still count. A
        // timeout of -1 does not expire.
        if (deadline.hasExpired())
            return predicate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() alone leaves deleteLater() objects alive when no outer event loop runs,
        // so their deletion is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
}

bool makeTestClip(const QString &path, const QString &source)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        return false;
    QProcess make;
    make.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                          QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                          QStringLiteral("-i"), source, QStringLiteral("-pix_fmt"),
                                          QStringLiteral("yuv420p"), path});
    // A failed start or a minute's overrun makes waitForFinished() false.
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
}
