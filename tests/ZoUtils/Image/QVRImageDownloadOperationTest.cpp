// One picture download against a server that refuses or cuts it: the
// operation answers once with the failure and leaves Qt's reply with one
// error, whichever of the refusal's error and its headers comes first.

#include "ImageTestKit.h"

#include "Image/QVRImageDownloadOperation.h"

#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <atomic>

#include "FakeGateway.h"
#include "TestSupport.h"

namespace {

QMutex g_warningsLock;
QStringList g_warnings;

void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    QMutexLocker locker(&g_warningsLock);
    g_warnings << text;
}

// Qt's warnings of the downloads' threads, kept while it lives.
class WarningsKept {
public:
    WarningsKept()
    {
        QMutexLocker locker(&g_warningsLock);
        g_warnings.clear();
        m_previous = qInstallMessageHandler(&collectWarning);
    }
    ~WarningsKept() { qInstallMessageHandler(m_previous); }
    QStringList all() const
    {
        QMutexLocker locker(&g_warningsLock);
        return g_warnings;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// Answers every request with headers for `announced` bytes, sends `sent`
// of them and closes: a transfer cut by the server.
class CuttingServer : public QTcpServer {
public:
    CuttingServer(int announced, int sent) : m_announced(announced), m_sent(sent)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(m_announced) + "\r\n\r\n" + QByteArray(m_sent, 'x'));
                    socket->flush();
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    int m_announced;
    int m_sent;
};

struct Outcome {
    int answers = 0;
    QVRImageError error;
    bool gotImage = false;
};

Outcome download(const QUrl &url)
{
    auto outcome = std::make_shared<Outcome>();
    auto lock = std::make_shared<QMutex>();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    QVRImageDownloadOperation::enqueue(
        url, {},
        [outcome, lock, ended](const QImage &image, const QByteArray &, const QVRImageError &error, bool finished, int) {
            if (!finished)
                return;
            QMutexLocker locker(lock.get());
            ++outcome->answers;
            outcome->error = error;
            outcome->gotImage = !image.isNull();
            *ended = true;
        },
        {}, 0);
    waitUntil([&] { return ended->load(); }, 10000);
    waitUntil([] { return false; }, 5);  // a second answer would come now
    QMutexLocker locker(lock.get());
    return *outcome;
}

TEST(QVRImageDownloadOperationTest, ARefusedOrCutDownloadFailsOnceAndLeavesQtNothingToWarnOf)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    CuttingServer cutting(5000, 40);
    ASSERT_TRUE(cutting.listen(QHostAddress::LocalHost));
    struct Case {
        const char *name;
        int status;  // the refusal's HTTP status, 0: the server cuts the transfer
        int rounds;  // the refusal's error reaches the reply before its headers in some
    };
    const Case cases[] = {{"forbidden", 403, 60}, {"not found", 404, 40}, {"server error", 500, 40}, {"cut", 0, 10}};
    const WarningsKept warnings;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QUrl url(QStringLiteral("http://127.0.0.1:%1/cut.png").arg(cutting.serverPort()));
        if (c.status) {
            const QString path = QStringLiteral("refused-%1.png").arg(c.status);
            gateway.addFile(path, pngBytes(makePicture(20, 20)), QStringLiteral("image/png"));
            gateway.failDownload(path, c.status);
            url = QUrl(gateway.fileUrl(path));
        }
        for (int round = 0; round < c.rounds; ++round) {
            const Outcome outcome = download(url);
            ASSERT_EQ(outcome.answers, 1) << "round " << round;
            EXPECT_FALSE(outcome.gotImage);
            EXPECT_EQ(outcome.error.domain, QVRURLErrorDomain);
            if (c.status) {
                EXPECT_EQ(outcome.error.code, c.status);
            }
        }
    }
    EXPECT_TRUE(warnings.all().isEmpty()) << warnings.all().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
