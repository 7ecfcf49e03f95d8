// The attachment views over pictures the gateway serves, grabbed as PNG
// files into $ZO_SCREENSHOT_DIR when it is set.

#include "../../../Profession/FileTransfer/TransferFixture.h"

#include "component/control/attach/ImageViewers.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/control/attach/QVRGrouplogoImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/control/attach/ZTSearchShowCollectionView.h"

#include "Image/CacheImageView.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRImageScroller.h"
#include "UIKit/QVRImageSelectResult.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"
#include "SourceTree.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The condition of the wait is never true, so it lets events run for the whole fade plus 300 ms,
// and the grab shows the picture at full strength. The wait takes place even when no folder is
// set; just the file is left out.
void save(QWidget *widget, const char *name)
{
    // Pictures from the network fade in over two seconds.
    waitUntil([] { return false; }, CacheImageView::kFadeDurationMs + 300);
    const QString dir = qEnvironmentVariable("ZO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Looks at picture cells alone: cells of another kind count as loaded, and so does an empty list.
// One indicator still turning is enough for false.
bool allLoaded(const QList<QWidget *> &cells)
{
    for (QWidget *w : cells) {
        if (auto *cell = qobject_cast<QVRShowImageCell *>(w)) {
            if (cell->indicator()->isAnimating())
                return false;
        }
    }
    return true;
}

// A fixed group of three whose manIds and picture addresses stand in the same order. The addresses
// are paths the gateway serves, so the logo loads real avatars.
class WorldMembers : public GroupLogoDiscussion {
public:
    QString dId() const override { return QStringLiteral("shot"); }
    QVariant manIds() const override { return QStringLiteral("10001,10002,10003"); }
    QStringList getJoinManUrls() override
    {
        return {QStringLiteral("zo/avatar/zhangwei.png"), QStringLiteral("zo/avatar/lina.png"),
                QStringLiteral("zo/avatar/wangqiang.png")};
    }
};

using AttachmentScreenshots = TransferGatewayTest;

}  // namespace

// Puts the views on one screen in turn. The grid, strip, editor and logo are each deleted before
// the next is made, because they overlap and would otherwise appear in each other's pictures.
TEST_F(AttachmentScreenshots, GridStripEditorViewersAndLogo)
{
    Window window;
    auto *screen = new BaseViewController();
    screen->setTitle(QStringLiteral("附件"));
    auto *nav = new NavigationController(screen);
    window.setRootViewController(nav);
    window.resize(375, 667);
    window.show();

    // Four pictures, a video, two files and a voice, so one list brings out the different kinds of
    // cell in both the grid and the strip.
    const QString list = QStringLiteral(
        R"([{"url":"zo/pictures/office.jpg","type":"1"},{"url":"zo/pictures/whiteboard.jpg","type":"1"},)"
        R"({"url":"zo/avatar/lina.png","type":"1"},{"url":"zo/avatar/wangqiang.png","type":"1"},)"
        R"({"url":"zo/video/meeting.mp4","type":"3","preFileUrl":"zo/video/meeting_still.jpg"},{"url":"zo/docs/plan.pdf","type":"4","name":"plan.pdf"},)"
        R"({"url":"zo/docs/notes.txt","type":"4","name":"notes.txt"},{"url":"zo/voice/voice.amr","type":"2","playTime":6}])");
    auto *grid = new QVRShowImageControl(screen);
    // The size tag and the controller go in before the list, because setting the list builds the
    // cells and starts their loads.
    grid->smallTag = 3;
    grid->controller = screen;
    grid->move(12, 60);
    grid->setImagesFileStr(list);
    grid->show();
    ASSERT_TRUE(waitUntil([&] { return allLoaded(grid->cells()); }, 30000));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(grid->grab().isNull());
    save(&window, "attachment_grid");
    delete grid;

    auto *strip = new ZTSearchShowCollectionView(screen);
    strip->smallTag = 3;
    strip->move(12, 60);
    strip->setImagesFileStr(list);
    strip->show();
    ASSERT_TRUE(waitUntil([&] { return allLoaded(strip->cells()); }, 30000));
    ScreenTestHelpers::settle();
    save(&window, "search_strip");
    delete strip;

    auto *editor = new QVRAddFileSubView(screen);
    editor->setGeometry(0, 60, 375, 100);
    editor->controller = screen;
    editor->maxFileCount = 9;
    editor->emptyShow = true;
    QImage office(testingFile(QStringLiteral("files/office.jpg")));
    auto picked = std::make_shared<QVRImageSelectResult>();
    picked->setImage(office);
    auto doc = std::make_shared<PelmoFileModel>();
    doc->url = QStringLiteral("zo/docs/plan.pdf");
    doc->name = QStringLiteral("plan.pdf");
    doc->type = QStringLiteral("4");
    // Takes both forms of attachment in one call: a picture just picked, held as an image, and a
    // record that already has an address on the gateway.
    editor->addFile(QVariantList{QVariant::fromValue(picked), QVariant::fromValue(doc)});
    editor->show();
    ScreenTestHelpers::settle();
    // Two files were added, so the expected four cells include more than the files themselves.
    ASSERT_EQ(editor->cells().size(), 4);
    save(&window, "attachment_editor");
    delete editor;

    auto *logo = new QVRGrouplogoImageView(QSize(50, 50), screen);
    logo->move(20, 80);
    logo->show();
    logo->showIcon(std::make_shared<WorldMembers>());
    ASSERT_TRUE(waitUntil(
        [&] {
            // The group has three members, so three tiles get a picture. Waiting for a further one
            // would run into the time limit.
            for (ImageView *tile : logo->imageViews().mid(0, 3)) {
                if (tile->image().isNull())
                    return false;
            }
            return true;
        },
        30000));
    ScreenTestHelpers::settle();
    save(&window, "group_logo");
    delete logo;

    auto *viewer = new KDImageLookViewController();
    viewer->setProperty("bigUrl", QStringLiteral("zo/pictures/office.jpg"));
    viewer->setProperty("moreLook", QStringLiteral("zo/avatar/zhangwei.png"));
    viewer->setTitle(QStringLiteral("个人头像"));
    // The two viewers are not deleted but stay on the navigation stack; the second is pushed over
    // the first, so a grab of the window shows the one on top.
    nav->pushViewController(viewer, false);
    ASSERT_TRUE(waitUntil([&] { return !viewer->imageScroller()->imageView()->image().isNull(); }, 30000));
    ScreenTestHelpers::settle();
    save(&window, "image_viewer");

    auto *plain = new LookDetailImageViewController();
    nav->pushViewController(plain, false);
    // The page is on screen before it gets its address, so this also covers a picture set on a
    // viewer that is already showing.
    ScreenTestHelpers::settle();
    plain->setImageWithRUL(QStringLiteral("zo/pictures/whiteboard.jpg"));
    ASSERT_TRUE(waitUntil([&] { return !plain->imageView()->imageView()->image().isNull(); }, 30000));
    ScreenTestHelpers::settle();
    save(&window, "photo_viewer");
}
