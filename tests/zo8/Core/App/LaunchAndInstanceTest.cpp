// The command line and the one running client per data root.

#include "Core/App/PelmoLaunchOptions.h"
#include "Core/App/PelmoSingleInstance.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(PelmoLaunchOptionsTest, ReadsRootServerAndUrls)
{
    const auto options = PelmoLaunchOptions::parse(
        {QStringLiteral("zo8"), QStringLiteral("--data-root"), QStringLiteral("/tmp/zo8-root"),
         QStringLiteral("--server=http://127.0.0.1:18080"), QStringLiteral("file:///tmp/a.pdf"),
         QStringLiteral("zo8pay://safepay/?resultStatus=9000"), QStringLiteral("--photo-album"),
         QStringLiteral("/tmp/zo8-root/PhotoAlbum"), QStringLiteral("--verbose")});
    EXPECT_EQ(options.dataRoot, QStringLiteral("/tmp/zo8-root"));
    EXPECT_EQ(options.server, QStringLiteral("http://127.0.0.1:18080"));
    EXPECT_EQ(options.photoAlbum, QStringLiteral("/tmp/zo8-root/PhotoAlbum"));
    ASSERT_EQ(options.urls.size(), 2) << "the album folder is no file to open";
    EXPECT_EQ(options.urls.at(0).toLocalFile(), QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(options.urls.at(1).host(), QStringLiteral("safepay"));
}

TEST(PelmoLaunchOptionsTest, APlainPathBecomesAFileUrl)
{
    const auto options = PelmoLaunchOptions::parse({QStringLiteral("zo8"), QStringLiteral("/tmp/report.xls")});
    ASSERT_EQ(options.urls.size(), 1);
    EXPECT_TRUE(options.urls.first().isLocalFile());
    EXPECT_TRUE(options.urls.first().toString().startsWith(QStringLiteral("file:///")));
}

TEST(PelmoSingleInstanceTest, HandsUrlsToTheClientOfTheSameDataRoot)
{
    QTemporaryDir root;
    QTemporaryDir other;
    PelmoSingleInstance running(root.path());
    QStringList received;
    int messages = 0;
    ASSERT_TRUE(running.listen([&](const QStringList &urls) {
        received = urls;
        ++messages;
    }));

    // The sender blocks while it writes, so it runs beside the event loop.
    bool sent = false;
    std::thread sender([&] {
        PelmoSingleInstance later(root.path());
        sent = later.sendToRunning({QStringLiteral("file:///tmp/a.pdf"), QStringLiteral("x://safepay/?a=1")});
    });
    EXPECT_TRUE(waitUntil([&] { return messages == 1; }, 20000));
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received, (QStringList{QStringLiteral("file:///tmp/a.pdf"), QStringLiteral("x://safepay/?a=1")}));

    PelmoSingleInstance elsewhere(other.path());
    EXPECT_NE(elsewhere.serverName(), running.serverName());
    EXPECT_FALSE(elsewhere.sendToRunning({QStringLiteral("file:///tmp/b.pdf")}, 500));
}

TEST(PelmoSingleInstanceTest, SocketLivesInTheDataRootAndGoesAtTheEnd)
{
    QTemporaryDir root;
    const QString socket = QDir(root.path()).filePath(QStringLiteral("zo8.socket"));
    {
        PelmoSingleInstance running(root.path());
        EXPECT_EQ(running.serverName(), socket);
        ASSERT_TRUE(running.listen([](const QStringList &) {}));
        EXPECT_TRUE(QFileInfo::exists(socket));
    }
    EXPECT_FALSE(QFileInfo::exists(socket));
}

}  // namespace
