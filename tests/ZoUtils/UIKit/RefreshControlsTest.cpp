/*
 * Feeds made-up scroll positions to the refresh controls and checks when they ask their delegate
 * to load. A control that has asked stays in its loading state and refuses further requests until
 * loadFinish() is called or its watchdog runs out. The foot control starts near the bottom, the
 * head control near the top, and the pull control when a drag is released far enough. The pull
 * control's indicator is a shared object, so its state can pass from one test to another. The last
 * tests cover the spinner on its own, before it has a parent and after it has stopped.
 */
#include "TestSupport.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "UIKit/QVRLoadWatchdog.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshControlDelegate.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"

#include <QLabel>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Stands in for the screen that owns the controls. It only records who asked and never ends a
// load, so each test decides when loadFinish() comes.
class Owner : public QVRRefreshControlDelegate {
public:
    QList<QVRRefreshControlProtocol *> asked;
    int nothingnessAsked = 0;
    bool supplyView = true;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override { asked.append(control); }
    // Makes a new label on each call, so the counter shows whether a control kept the first one or
    // asked again.
    QWidget *refreshControlNothingnessView(QVRRefreshControlProtocol *) override
    {
        ++nothingnessAsked;
        if (!supplyView)
            return nullptr;
        auto *view = new QLabel(QStringLiteral("没有更多了"));
        view->resize(100, 20);
        return view;
    }
};

// With the defaults the bottom is at offset 1000 - 500 = 500.
QVRScrollMetrics at(double offset, double contentHeight = 1000, double frameHeight = 500)
{
    return QVRScrollMetrics{offset, contentHeight, frameHeight};
}

TEST(QVRAutoRefreshFootControl, AsksOncePerLoadNearTheBottom)
{
    Owner owner;
    QVRAutoRefreshFootControl footer(QRect(0, 0, 375, 44));
    footer.setDelegate(&owner);
    // Loading starts 20 before the bottom: 479 is still too far away, and 480 is the first offset
    // that counts.
    EXPECT_FALSE(footer.scrollViewDidScroll(at(479)));
    EXPECT_TRUE(footer.scrollViewDidScroll(at(480)));
    EXPECT_TRUE(footer.loading());
    EXPECT_TRUE(footer.indicator()->isAnimating());
    // The footer is never shown in this test, so isVisible() would be false either way. isHidden()
    // reads the label's own flag.
    EXPECT_FALSE(footer.loadText()->isHidden());
    EXPECT_EQ(footer.loadText()->text(), QStringLiteral("正在加载..."));
    // Back and forth while loading: no second request.
    EXPECT_FALSE(footer.scrollViewDidScroll(at(470)));
    EXPECT_FALSE(footer.scrollViewDidScroll(at(500)));
    EXPECT_EQ(owner.asked.size(), 1);
    footer.loadFinish();
    EXPECT_FALSE(footer.indicator()->isAnimating());
    EXPECT_TRUE(footer.loadText()->isHidden());
    // Ending the load is what arms the control again; the offset 500 was refused a moment ago.
    EXPECT_TRUE(footer.scrollViewDidScroll(at(500)));
    EXPECT_EQ(owner.asked.size(), 2);
}

TEST(QVRAutoRefreshFootControl, ShortListStartsAtOnceAndNoMoreNeverStarts)
{
    Owner owner;
    QVRAutoRefreshFootControl footer(QRect(0, 0, 375, 44));
    EXPECT_FALSE(footer.scrollViewDidScroll(at(0, 100, 500)));  // no owner
    footer.setDelegate(&owner);
    // The content is shorter than the frame, so its bottom is at 100 - 500 = -400 and offset 0 is
    // already past the starting point.
    EXPECT_TRUE(footer.scrollViewDidScroll(at(0, 100, 500)));
    footer.loadFinish();
    footer.setHasMore(false);
    // Offset 5000 is far beyond the bottom, so only the hasMore flag can be holding the load back.
    EXPECT_FALSE(footer.scrollViewDidScroll(at(5000)));
    EXPECT_EQ(owner.asked.size(), 1);
}

TEST(QVRAutoRefreshFootControl, LaysOutOnACentred320PointRow)
{
    QVRAutoRefreshFootControl footer(QRect(0, 0, 320, 44));
    footer.resize(414, 44);
    // Resizing a hidden widget leaves its resize event pending, and show() delivers it.
    footer.show();
    // The 320 point row is centred in 414, which leaves (414 - 320) / 2 = 47 on each side. The
    // indicator sits 120 into the row, and (44 - 20) / 2 = 12 centres it vertically.
    EXPECT_EQ(footer.indicator()->geometry(), QRect(47 + 120, 12, 20, 20));
    EXPECT_EQ(footer.loadText()->geometry(), QRect(47 + 145, 0, 100, 44));
}

TEST(QVRAutoRefreshHeadControl, StartsBelow40AndShowsTheOwnersNothingnessView)
{
    Owner owner;
    QVRAutoRefreshHeadControl head(QRect(0, 0, 375, 40));
    head.setDelegate(&owner);
    // The limit is strict: 40 does not start a load and 39.9 does.
    EXPECT_FALSE(head.scrollViewDidScroll(at(40)));
    EXPECT_TRUE(head.scrollViewDidScroll(at(39.9)));
    // Offset 0 is well within the limit, but the load begun on the line before is still running.
    EXPECT_FALSE(head.scrollViewDidScroll(at(0)));
    head.loadFinish();

    head.setHasMore(false);
    ASSERT_NE(head.nothingnessView(), nullptr);
    EXPECT_FALSE(head.nothingnessView()->isHidden());
    EXPECT_EQ(head.nothingnessView()->parentWidget(), &head);
    // Centres are whole pixels, so halving odd sizes can shift each axis by one; a distance of 2
    // allows for that.
    EXPECT_LE((head.nothingnessView()->geometry().center() - head.rect().center()).manhattanLength(), 2);
    // Repeating the same value must not ask the owner for a second view.
    head.setHasMore(false);
    EXPECT_EQ(owner.nothingnessAsked, 1);
    EXPECT_FALSE(head.scrollViewDidScroll(at(0)));
    head.setHasMore(true);
    // The view is hidden and not dropped, so the control still holds it when more data turns up.
    EXPECT_TRUE(head.nothingnessView()->isHidden());
}

TEST(QVRAutoRefreshHeadControl, HasMoreFromAnotherThreadLandsOnTheMainThread)
{
    Owner owner;
    // The owner answers null here, which the control must accept: it still takes the new value and
    // simply has no view to show.
    owner.supplyView = false;
    QVRAutoRefreshHeadControl head(QRect(0, 0, 375, 40));
    head.setDelegate(&owner);
    std::thread worker([&head] { head.setHasMore(false); });
    worker.join();
    // join() only proves that the call returned. The change itself lands on the main thread, so it
    // is waited for.
    EXPECT_TRUE(waitUntil([&head] { return !head.hasMore(); }, 10000));
    EXPECT_EQ(head.nothingnessView(), nullptr);
    EXPECT_EQ(owner.nothingnessAsked, 1);
}

TEST(QVRPullRefreshHeadControl, RefreshesOncePerPullBeyond80)
{
    Owner owner;
    QVRPullRefreshHeadControl pull;
    pull.setDelegate(&owner);
    ASSERT_NE(pull.view(), nullptr);
    // Asking with another frame gives back the same indicator, not a second one.
    EXPECT_EQ(pull.view(), QVRRefreshIndicatorView::sharedManagerWithFrame(QRect(1, 2, 3, 4)));

    // A pull to exactly 80 is not enough.
    EXPECT_TRUE(pull.scrollViewDidScroll(at(-80)));
    // The scroll call returns true when the pull is followed, while the release returns true only
    // when it starts a load. Exactly 80 is followed but does not load.
    EXPECT_FALSE(pull.scrollViewDidEndDragging(at(-80)));
    EXPECT_TRUE(owner.asked.isEmpty());

    // One gesture: the pull follows, the release asks once.
    for (double y = 0; y >= -100; y -= 10)
        EXPECT_TRUE(pull.scrollViewDidScroll(at(y)));
    // Eleven scroll calls went from 0 to -100 without a request. The release does the asking, and
    // -80.5 is just past the limit.
    EXPECT_TRUE(pull.scrollViewDidEndDragging(at(-80.5)));
    EXPECT_EQ(owner.asked.size(), 1);
    EXPECT_TRUE(pull.loading());
    EXPECT_TRUE(pull.view()->isSpinning());

    // While loading the pull is not followed and nothing starts.
    EXPECT_FALSE(pull.scrollViewDidScroll(at(-50)));
    EXPECT_FALSE(pull.scrollViewDidEndDragging(at(-120)));
    // A refresh started from code obeys the same rule as a pull and is refused while a load runs.
    EXPECT_FALSE(pull.refresh());
    EXPECT_EQ(owner.asked.size(), 1);

    pull.loadFinish();
    EXPECT_FALSE(pull.view()->isSpinning());
    EXPECT_TRUE(pull.refresh());
    EXPECT_EQ(owner.asked.size(), 2);
    // The indicator is shared, so the load is ended here to keep it from spinning on into other
    // tests.
    pull.loadFinish();
}

TEST(QVRRefreshIndicatorView, FollowsThePullAndTurnsBeyond65)
{
    QVRRefreshIndicatorView *indicator = QVRRefreshIndicatorView::sharedManagerWithFrame(QRect(0, -15, 30, 30));
    indicator->followScrollViewDidScroll(-64);
    // The height is read from the indicator and not taken as 30, because the shared object may
    // have been made earlier with another frame.
    EXPECT_DOUBLE_EQ(indicator->center().y(), 64 - indicator->height());
    EXPECT_DOUBLE_EQ(indicator->center().x(), QVRScreen::width() - 35);
    const QPointF placed = indicator->center();
    // Past 65 the indicator stays where the pull to 64 put it and turns instead. At 100 it has
    // turned 70 degrees, twice the 35 points beyond the limit.
    indicator->followScrollViewDidScroll(-100);
    EXPECT_EQ(indicator->center(), placed);
    EXPECT_NEAR(indicator->rotationDegrees(), 70, 1e-9);
    // A positive offset is ordinary scrolling and not a pull, so the indicator does not move.
    indicator->followScrollViewDidScroll(10);
    EXPECT_EQ(indicator->center(), placed);
}

TEST(QVRLoadWatchdog, LoadTheOwnerNeverEndsIsEndedAndLogged)
{
    // Static, so that the sink below can reach it without a capture. It keeps its lines if the
    // test is repeated in one run, hence the clear().
    static QStringList lines;
    lines.clear();
    Log::setSink([](const QString &line) { lines.append(line); });
    Owner owner;
    QVRAutoRefreshFootControl footer(QRect(0, 0, 375, 44));
    footer.setDelegate(&owner);
    // Shortened from the default of 60000 ms so that the test need not wait a minute.
    footer.watchdog()->setTimeoutMs(50);
    EXPECT_EQ(QVRRefreshControlProtocol::kDefaultLoadTimeoutMs, 60000);
    ASSERT_TRUE(footer.scrollViewDidScroll(at(1000)));
    EXPECT_TRUE(waitUntil([&footer] { return !footer.loading(); }, 10000));
    EXPECT_FALSE(footer.indicator()->isAnimating());
    // The sink is taken off before the lines are read, so later messages do not land in this list.
    Log::setSink(nullptr);
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("did not end its load")));
    // The next scroll may load again.
    EXPECT_TRUE(footer.scrollViewDidScroll(at(1000)));
    // Ends the second load by hand, without waiting for the watchdog.
    footer.loadFinish();
}

} // namespace

// A spinner started before anything holds it (a bar item's, before its bar
// takes it) is no window of its own; it shows once it is in a view.
TEST(QVRActivityIndicatorView, AParentlessSpinnerStartsWithoutAWindow)
{
    auto *spinner = new QVRActivityIndicatorView();
    spinner->resize(32, 32);
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isVisible());
    // Qt sets this attribute once a widget has been created in the window system, so its absence
    // shows that animating did not open a window.
    EXPECT_FALSE(spinner->testAttribute(Qt::WA_WState_Created));

    QWidget bar;
    bar.resize(200, 44);
    bar.show();
    // setParent() hands ownership to the bar, which deletes the spinner with itself. It also
    // leaves the widget hidden, so it has to be shown again explicitly.
    spinner->setParent(&bar);
    spinner->setVisible(true);  // as the bar does when it takes an item's view
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isAnimating());
}

// A bar item's view is shown again when its screen reappears: a stopped
// spinner must still draw nothing.
TEST(QVRActivityIndicatorView, AStoppedSpinnerShownAgainDrawsNothing)
{
    QWidget host;
    // A plain white background means that any pixel of another colour was drawn by the spinner.
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::white);
    host.setPalette(palette);
    host.resize(40, 40);
    auto *spinner = new QVRActivityIndicatorView(&host);
    spinner->resize(32, 32);
    const auto drawn = [&] {
        const QImage image = host.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    return true;
        return false;
    };
    spinner->startAnimating();
    // Proves that the pixel check can see the spinner at all; without it the last check would also
    // pass for a spinner that never draws.
    EXPECT_TRUE(drawn());
    spinner->stopAnimating();
    spinner->show();
    EXPECT_FALSE(drawn());
}
