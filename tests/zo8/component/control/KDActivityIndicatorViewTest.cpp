// The busy indicator: spinning, the check mark's fade, and restarts.

#include "component/control/KDActivityIndicatorView.h"

#include "TestSupport.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Both cases drive a real indicator inside a shown host and let the event loop run its animations,
// polling with waitUntil because neither the next frame nor the end of the fade comes at a known
// moment. The first goes through the whole cycle from hidden to spinning to fading and back to
// hidden; the second interrupts the fade.
TEST(KDActivityIndicatorViewTest, SpinsThenFadesOutAsACheckMark)
{
    QWidget host;
    host.resize(100, 100);
    auto *indicator = new KDActivityIndicatorView(QRect(10, 10, 20, 20), &host);
    host.show();
    EXPECT_FALSE(indicator->isVisible());

    indicator->startAnimating();
    indicator->startAnimating();  // the second turn replaces the first
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->animationKeys(), QStringList({"rotationAnimation"}));
    EXPECT_EQ(indicator->findChildren<QVariantAnimation *>(QStringLiteral("rotationAnimation")).size(), 1);
    EXPECT_EQ(indicator->image(), indicator->waitImage());
    EXPECT_DOUBLE_EQ(indicator->opacity(), 1.0);
    // Comparing with an angle read just before shows that the animation runs without depending on
    // its speed.
    const qreal firstAngle = indicator->rotationAngle();
    EXPECT_TRUE(waitUntil([&] { return indicator->rotationAngle() != firstAngle; }, 10000));

    indicator->stopAnimating();
    EXPECT_TRUE(indicator->animationKeys().isEmpty());
    EXPECT_EQ(indicator->image(), indicator->doneImage());
    EXPECT_TRUE(indicator->isVisible());  // the check mark shows while it fades
    EXPECT_TRUE(waitUntil([&] { return !indicator->isVisible(); }, 10000));
    EXPECT_NEAR(indicator->opacity(), 0.0, 0.01);
}

// stopAnimating leaves a fade pending that ends by hiding the view, so a restart has to cancel it,
// not just swap the image back.
TEST(KDActivityIndicatorViewTest, StartingDuringTheFadeStaysVisible)
{
    QWidget host;
    auto *indicator = new KDActivityIndicatorView(QRect(0, 0, 20, 20), &host);
    host.show();
    indicator->startAnimating();
    indicator->stopAnimating();
    indicator->startAnimating();
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_DOUBLE_EQ(indicator->opacity(), 1.0);
    EXPECT_EQ(indicator->image(), indicator->waitImage());
    EXPECT_FALSE(indicator->isFading());
    // Well past the fade's time the restarted spinner is still there.
    QObject timer;
    // A leftover fade would hide the view only at its end, so an immediate check would pass either
    // way.
    bool elapsed = false;
    QTimer::singleShot(1500, &timer, [&elapsed] { elapsed = true; });
    waitUntil([&] { return elapsed; }, 10000);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->animationKeys(), QStringList({"rotationAnimation"}));
}

}  // namespace
