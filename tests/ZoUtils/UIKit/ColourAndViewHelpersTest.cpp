/*
 * Exercises static helpers for colours, image views and plain views on real widgets. The
 * image-view tests choose a sizing mode by number, then change the picture or the width and read
 * back two things that must agree: the widget's size and the rules recorded for that view. The
 * last test covers a view's link to its controller object and its rendering into an image.
 */
#include "TestImageWidget.h"
#include "UIKit/QVRUIKitImageView.h"
#include "UIKit/QVRUIKitView.h"
#include "UIKit/SettingColor.h"

#include <QPainter>
#include <gtest/gtest.h>

TEST(SettingColor, FromIntegerValue)
{
    // Bits above the low 24 are ignored: 0xAB123456 gives 0x12, 0x34, 0x56, and the opacity comes
    // from the alpha argument alone.
    const struct {
        quint32 value;
        double alpha;
        QColor expected;
    } cases[] = {
        {0xFFFFFF, 1.0, QColor(255, 255, 255)},
        {0x000000, 1.0, QColor(0, 0, 0)},
        {0xC7C7CD, 1.0, QColor(0xC7, 0xC7, 0xCD)},
        {0xAB123456, 1.0, QColor(0x12, 0x34, 0x56)},
        {0x102030, 0.5, QColor(0x10, 0x20, 0x30, 128)},
    };
    for (const auto &c : cases) {
        const QColor color = SettingColor::colorWithIntegerValue(c.value, c.alpha);
        // QColor::rgb() reports full opacity whatever the alpha, so alpha needs its own check.
        EXPECT_EQ(color.rgb(), c.expected.rgb()) << std::hex << c.value;
        EXPECT_NEAR(color.alphaF(), c.alpha, 0.01);
    }
}

TEST(QVRUIKitImageView, NaturalSizeFollowsTheImage)
{
    TestImageWidget view;
    view.setImage(QImage(40, 30, QImage::Format_ARGB32));
    QVRUIKitImageView::autoLayoutAdaptiveImage(&view, 3);
    EXPECT_EQ(view.size(), QSize(40, 30));
    EXPECT_EQ(QVRUIKitImageView::currentConstraints(&view).size(), 2);

    view.setImage(QImage(10, 20, QImage::Format_ARGB32));
    EXPECT_EQ(view.size(), QSize(10, 20));
    EXPECT_EQ(QVRUIKitImageView::currentConstraints(&view).size(), 2);  // replaced, not added

    view.setImage(QImage());  // a null image keeps the last rules
    EXPECT_EQ(view.size(), QSize(10, 20));
    EXPECT_EQ(QVRUIKitImageView::currentConstraints(&view).size(), 2);
}

TEST(QVRUIKitImageView, HeightFollowsWidth)
{
    TestImageWidget view;
    view.resize(200, 10);
    view.show();  // hidden widgets get their resize events only when shown
    QVRUIKitImageView::autoLayoutAdaptiveImage(&view, 1);
    EXPECT_TRUE(QVRUIKitImageView::currentConstraints(&view).isEmpty());  // no image yet
    // Mode 1 keeps the width and derives the height: 50 / 100 = 0.5, so 200 wide gives 100 high
    // and 300 wide gives 150.
    view.setImage(QImage(100, 50, QImage::Format_ARGB32));
    EXPECT_EQ(view.height(), 100);
    view.setFixedWidth(300);
    EXPECT_EQ(view.height(), 150);
    const auto rules = QVRUIKitImageView::currentConstraints(&view);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_DOUBLE_EQ(rules.first().multiplier, 0.5);

    TestImageWidget other;
    // A mode number such as 9 records no rules, even once a picture arrives.
    QVRUIKitImageView::autoLayoutAdaptiveImage(&other, 9);
    other.setImage(QImage(5, 5, QImage::Format_ARGB32));
    EXPECT_TRUE(QVRUIKitImageView::currentConstraints(&other).isEmpty());
}

TEST(QVRUIKitView, ViewControllerAndContentImage)
{
    QWidget view;
    EXPECT_EQ(QVRUIKitView::viewController(&view), nullptr);
    auto *screen = new QObject;
    QVRUIKitView::setViewController(&view, screen);
    EXPECT_EQ(QVRUIKitView::viewController(&view), screen);
    // The view must not hold on to a dead pointer: once the controller is deleted, the lookup
    // gives null.
    delete screen;
    EXPECT_EQ(QVRUIKitView::viewController(&view), nullptr);

    view.resize(20, 10);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::red);
    view.setPalette(palette);
    const QImage image = QVRUIKitView::contentImage(&view);
    // Divides out the device pixel ratio, so the size also matches on a high-density screen.
    EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(20, 10));
    EXPECT_EQ(image.pixelColor(5, 5).rgb(), QColor(Qt::red).rgb());
}
