// The photo-picking tools' shared ground: the options map with its typed
// keys, the tool keeping what its caller filled in, and the result's
// fallbacks.

#include "UIKit/QVRBaseSelectImageTool.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVRImageSelectResult.h"

#include "Foundation/QVRViewControllerToolOwnerDelegate.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

using Options = QVRBaseSelectImageToolMutableDictionary;

// Filled with one colour, so that pictures of different size or colour compare unequal and a check
// can tell which one came back.
QImage picture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A minimal screen that stores whichever tool registers with it. It shares ownership through the
// shared_ptr, so a tool stays alive as long as its screen holds it.
class OwnerScreen : public QObject, public QVRViewControllerToolOwnerDelegate {
public:
    std::shared_ptr<QVRViewControllerToolProtocol> controlTool() const override { return tool; }
    void setControlTool(std::shared_ptr<QVRViewControllerToolProtocol> t) override { tool = std::move(t); }
    std::shared_ptr<QVRViewControllerToolProtocol> tool;
};

TEST(ImageSelectOptions, FlagsReadAsZeroWhenAbsentAndSettersReplace)
{
    QVariantMap options;
    EXPECT_EQ(Options::selectImageOption(options), 0u);  // reduce, no crop editing

    Options::setSelectImageOption(options, Options::FullResolution | Options::AllowsEditing);
    // The two flags are separate bits, 1 for full resolution and 2 for editing: 1 | 2 = 3.
    EXPECT_EQ(Options::selectImageOption(options), 3u);
    EXPECT_TRUE(Options::selectImageOption(options) & Options::FullResolution);
    EXPECT_TRUE(Options::selectImageOption(options) & Options::AllowsEditing);
    // Setting replaces the whole value and does not add bits: after 3, writing 2 gives 2, so the
    // full-resolution bit is gone.
    Options::setSelectImageOption(options, Options::AllowsEditing);
    EXPECT_EQ(Options::selectImageOption(options), 2u);

    Options::setDefaultCamera(options, 1);
    // Zero is stored as a real value, not treated as a removal, which is why the map still has two
    // entries at the end.
    Options::setDefaultCamera(options, 0);
    // Tools read the camera as a number under its text key.
    EXPECT_EQ(options.value(QStringLiteral("defaultCamera")).toLongLong(), 0);
    EXPECT_EQ(options.value(QStringLiteral("selectImageOption")).toUInt(), 2u);
    EXPECT_EQ(options.size(), 2);
}

TEST(QVRBaseSelectImageTool, KeepsTheOptionsItsCallerFilledAndJoinsItsScreen)
{
    OwnerScreen screen;
    auto tool = std::make_shared<QVRBaseSelectImageTool>();
    bool startedEmpty = false;
    tool->operate(
        &screen,
        [&](QVariantMap &options) {
            // Taken before anything is written, so it shows the state in which the tool hands the
            // map over.
            startedEmpty = options.isEmpty();
            Options::setSelectImageOption(options, Options::FullResolution);
            Options::setDefaultCamera(options, 1);
            options.insert(QStringLiteral("maxCount"), 9);  // a picking tool's own key
        },
        {});
    EXPECT_TRUE(startedEmpty);
    EXPECT_EQ(Options::selectImageOption(tool->object()), 1u);
    EXPECT_EQ(tool->object().value(QStringLiteral("defaultCamera")).toInt(), 1);
    // Keys the typed setters do not know pass through untouched.
    EXPECT_EQ(tool->object().value(QStringLiteral("maxCount")).toInt(), 9);
    EXPECT_EQ(tool->viewController(), &screen);
    // operate() itself registers the tool with the screen; the test makes no call to
    // setControlTool.
    EXPECT_EQ(screen.tool, tool);

    // A second operation starts from a fresh map, not from the last one.
    tool->operate(&screen, [&](QVariantMap &options) { startedEmpty = options.isEmpty(); }, {});
    EXPECT_TRUE(startedEmpty);
    // The three entries of the first operation are gone, because this fill function wrote nothing.
    EXPECT_TRUE(tool->object().isEmpty());
    // The fill function may be empty; the tool then runs with an empty map.
    tool->operate(&screen, {}, {});
    EXPECT_TRUE(tool->object().isEmpty());
}

TEST(QVRImageSelectResult, ThumbnailAndBigImageFallBackToTheImage)
{
    const QImage image = picture(400, 300, Qt::red);
    const QImage thumbnail = picture(40, 30, Qt::green);
    const QImage big = picture(800, 600, Qt::blue);

    QVRImageSelectResult oneImage;  // what the one-image tools hand over
    oneImage.setImage(image);
    EXPECT_EQ(oneImage.image(), image);
    // With only the image set, both other getters return it, so a caller can ask for any size
    // without checking which tool produced the result.
    EXPECT_EQ(oneImage.thumbnailImage(), image);
    EXPECT_EQ(oneImage.bigImage(), image);
    // Unset text is null, not merely empty, so it can be told from a name that was set to "".
    EXPECT_TRUE(oneImage.filename().isNull());
    EXPECT_TRUE(oneImage.imageCacheKey().isNull());

    QVRImageSelectResult withThumbnail;
    withThumbnail.setImage(image);
    withThumbnail.setThumbnailImage(thumbnail);
    EXPECT_EQ(withThumbnail.thumbnailImage(), thumbnail);
    // The big image falls back to the 400 x 300 image, not to the 40 x 30 thumbnail, although both
    // are set.
    EXPECT_EQ(withThumbnail.bigImage(), image);

    // Several-images tool, full resolution: no image, a big one and its cache key.
    QVRImageSelectResult full;
    full.setFilename(QStringLiteral("IMG_0001.JPG"));
    full.setThumbnailImage(thumbnail);
    full.setBigImage(big);
    full.setImageCacheKey(QStringLiteral("asset://IMG_0001.JPG"));
    EXPECT_EQ(full.bigImage(), big);
    EXPECT_EQ(full.thumbnailImage(), thumbnail);
    // The fallback runs one way: image() stays null even though a thumbnail and a big image are
    // present.
    EXPECT_TRUE(full.image().isNull());
    EXPECT_EQ(full.filename(), QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(full.imageCacheKey(), QStringLiteral("asset://IMG_0001.JPG"));

    // With nothing to fall back on, the getters give a null image.
    QVRImageSelectResult empty;
    EXPECT_TRUE(empty.thumbnailImage().isNull());
    EXPECT_TRUE(empty.bigImage().isNull());
}

}  // namespace
