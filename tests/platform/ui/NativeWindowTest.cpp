// The window stays one native window when a web view first shows in it.
// Only a platform with graphics contexts replaces a window for a web view:
// the test runs itself again on X, under a virtual display of its own.

#include "ScreenTestFixture.h"

#include "ui/WebView.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWindow>

namespace {

const char kOnX[] = "ZO_NATIVE_WINDOW_ON_X";

class NativeWindowTest : public ScreenTestFixture {};

}  // namespace

TEST_F(NativeWindowTest, AWebViewShownLaterKeepsTheWindowsNativeWindow)
{
    if (!qEnvironmentVariableIsSet(kOnX))
        GTEST_SKIP() << "run by WindowIsNotReplacedOnX";
    // Where no graphics context can be made, the window keeps no texture
    // holder and nothing here is to be checked.
    QOpenGLContext probe;
    if (!probe.create())
        GTEST_SKIP() << "no graphics context on this display";
    window = std::make_unique<Window>();
    window->compositeWithTextures();
    auto *screen = new ViewController();
    navigation = new NavigationController(screen);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    ScreenTestHelpers::settle();
    const QPointer<QWindow> handle = window->windowHandle();
    ASSERT_TRUE(handle);
    const WId id = window->winId();

    auto *web = new WebView(screen);
    web->resize(375, 500);
    web->show();
    bool finished = false;
    web->setDidFinishLoadHandler([&](bool ok) { finished = ok; });
    web->loadHtml("<html><body>text</body></html>", QUrl("http://localhost/"));
    ASSERT_TRUE(waitUntil([&] { return finished; }, 60000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(window->windowHandle(), handle.data());
    EXPECT_EQ(window->winId(), id);
}

TEST(NativeWindowOnX, WindowIsNotReplacedOnX)
{
    if (qEnvironmentVariableIsSet(kOnX))
        GTEST_SKIP();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb";
    // Xvfb picks a free display and writes its number to the descriptor.
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb gave no display";

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kOnX), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=NativeWindowTest.AWebViewShownLaterKeepsTheWindowsNativeWindow")});
    const bool ended = child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    server.terminate();
    server.waitForFinished(5000);
    ASSERT_TRUE(ended) << output.toStdString();
    if (output.contains("[  SKIPPED ] 1 test"))
        GTEST_SKIP() << "no graphics context under Xvfb";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
