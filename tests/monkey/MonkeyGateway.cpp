/*
 * Runs the gateway program as a child process and learns its address from its standard output.
 * start() finds the program, launches it, blocks until the address line arrives and only then
 * begins counting request lines, which needs a running event loop to go on. stop() ends the
 * process and is also called by the destructor, so the child is gone before its QProcess is
 * deleted.
 */
#include "MonkeyGateway.h"

#include "SourceTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

MonkeyGateway::MonkeyGateway(QObject *parent) : QObject(parent), m_process(new QProcess(this)) {}

MonkeyGateway::~MonkeyGateway()
{
    stop();
}

int MonkeyGateway::stop()
{
    // Makes a repeated call harmless, as when the destructor follows an explicit stop().
    if (m_process->state() == QProcess::NotRunning)
        return 0;
    // It writes its state at the stop; the sanitizers (their leak check at
    // its exit) make that slow.
    m_process->terminate();
    if (!m_process->waitForFinished(60000)) {
        m_process->kill();
        // No time limit: a killed process must still be reaped before its QProcess goes.
        m_process->waitForFinished(-1);
        return -1;
    }
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

QString MonkeyGateway::program()
{
    // Climbs from this program's folder to the root; the nearest folder holding an executable
    // testing/zo8-gateway wins, and an empty string means none did.
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        const QString candidate = dir.filePath(QStringLiteral("testing/zo8-gateway"));
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    } while (dir.cdUp());
    return QString();
}

bool MonkeyGateway::isRunning() const
{
    return m_process->state() == QProcess::Running;
}

bool MonkeyGateway::start(int port, QString *error)
{
    const QString path = program();
    if (path.isEmpty()) {
        *error = QStringLiteral("zo8-gateway is not built next to this program");
        return false;
    }
    // A crash or a failure report ends this process without its destructors:
    // the gateway then ends with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Only stderr is passed through; stdout stays readable here, as the address and the request
    // lines come from it.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(path, {QStringLiteral("--port"), QString::number(port), QStringLiteral("--world"),
                            testingFile(QStringLiteral("world.json"))});
    if (!m_process->waitForStarted(10000)) {
        *error = QStringLiteral("zo8-gateway did not start: ") + m_process->errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on (\\S+)"));
    QByteArray seen;
    // The 15 seconds apply to each wait, not to the whole loop, so other output before the address
    // line extends the time.
    while (m_baseUrl.isEmpty() && m_process->waitForReadyRead(15000)) {
        seen += m_process->readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(seen));
        if (match.hasMatch())
            m_baseUrl = match.captured(1);
    }
    if (m_baseUrl.isEmpty()) {
        *error = QStringLiteral("zo8-gateway did not say where it listens: ") + QString::fromUtf8(seen);
        return false;
    }
    // Paths are appended without a slash of their own, as in "local/made_twice".
    if (!m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl.append(QLatin1Char('/'));
    // Its request lines ("POST /gateWay.do itype=…"): the client's requests
    // are counted, its own control routes are not.
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] {
        // An unfinished line stays buffered until its rest arrives, so no request is judged by
        // half its text.
        while (m_process->canReadLine()) {
            const QByteArray line = m_process->readLine();
            if (line.contains(" itype=") && !line.contains(" /local/"))
                ++m_requests;
        }
    });
    return true;
}
