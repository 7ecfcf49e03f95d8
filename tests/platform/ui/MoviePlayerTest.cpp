// The movie player covers the window without a bar: Escape and the back
// key leave it, also once the picture's own window has shown (it takes the
// activation) and wherever the key focus moved inside the player.

#include "ScreenTestFixture.h"

#include "ui/MoviePlayerViewController.h"

#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class MoviePlayerTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        // The program's media backend (the GStreamer one fails to start here).
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    }
};

TEST_F(MoviePlayerTest, EscapeAndBackLeaveItWhereverTheFocusIs)
{
    host(new ViewController());
    ViewController *opener = topScreen();
    struct Case {
        const char *name;
        Qt::Key key;
        int tabs;  // Tab presses before the key
        bool tapPicture;
    };
    const Case cases[] = {
        {"escape", Qt::Key_Escape, 0, false},
        {"back", Qt::Key_Back, 0, false},
        {"escape after tabs", Qt::Key_Escape, 3, false},
        {"escape after a tap on the picture", Qt::Key_Escape, 1, true},
    };
    for (const Case &c : cases) {
        auto *player = new MoviePlayerViewController(QUrl(QStringLiteral("file:///nowhere.mp4")));
        opener->presentViewController(player, false);
        ScreenTestHelpers::settle();
        ASSERT_EQ(window->topViewController(), player) << c.name;
        for (int i = 0; i < c.tabs; ++i)
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        if (c.tapPicture)
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(180, 400));
        QTest::keyClick(window->windowHandle(), c.key);
        ScreenTestHelpers::settle();
        EXPECT_EQ(window->topViewController(), navigation.data()) << c.name;
        if (window->topViewController() != navigation.data())
            opener->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The player draws the movie's frames itself, fitted on black.
TEST_F(MoviePlayerTest, TheMoviesPicturesAreDrawn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    if (!makeTestClip(path, QStringLiteral("color=c=white:size=160x120:rate=10:duration=3")))
        GTEST_SKIP() << "no ffmpeg to draw a video with";
    host(new ViewController());
    auto *player = new MoviePlayerViewController(QUrl::fromLocalFile(path));
    topScreen()->presentViewController(player, false);
    const QPoint middle(player->width() / 2, player->height() / 2);
    EXPECT_TRUE(waitUntil([&] { return player->grab().toImage().pixelColor(middle).lightness() > 200; }, 20000));
    // Around the fitted picture: black.
    EXPECT_EQ(player->grab().toImage().pixelColor(middle.x(), 60), QColor(Qt::black));
}

// Left at every moment of its life: before its first picture, while it
// plays, once the movie ended; its window closes under the decoder each
// time.
TEST_F(MoviePlayerTest, ItCanBeLeftAtAnyMomentOfTheMovie)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg missing";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess make;
    make.start(QStringLiteral("ffmpeg"), {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                          "testsrc=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
                                          "sine=frequency=440:duration=1", "-pix_fmt", "yuv420p", "-shortest", path});
    ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0);
    host(new ViewController());
    ViewController *opener = topScreen();
    for (const int playMs : {0, 80, 400, 1800}) {
        for (int round = 0; round < 2; ++round) {
            QPointer<MoviePlayerViewController> player(new MoviePlayerViewController(QUrl::fromLocalFile(path)));
            opener->presentViewController(player, false);
            QTest::qWait(playMs + round * 7);
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !player; }, 10000)) << playMs;
            EXPECT_EQ(window->topViewController(), navigation.data()) << playMs;
        }
    }
}
