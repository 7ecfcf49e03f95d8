// The attachment editor's source sheet: every entry opens its picker or
// chooser, and type 1 opens the camera at once.

#include "../../../../platform/ui/ScreenTestFixture.h"
#include "../../../Core/Hub/FakeMainModule.h"

#include "MediaFakes.h"
#include "TestSupport.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/FileTransfer/Screens/LocolFileSelectTool.h"
#include "Profession/FileTransfer/Screens/LocolFileSelectViewController.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/control/attach/QVRShowFileCells.h"
#include "component/control/media/QVRMutiImagePickerViewController.h"
#include "component/control/media/SelectSourceTools.h"

namespace {

class AttachSheetSourcesTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        hub.setDbModule(QVRDBHelper::shareDBHelper());
        hub.login(QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("k"));
        screen = new BaseViewController();
        host(screen);
        editor = new QVRAddFileSubView(screen);
        editor->setGeometry(0, 0, 375, 100);
        editor->controller = screen;
        editor->maxFileCount = 9;
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        SelectGroupFileTool::setFileToolFactory({});
        ScreenTestFixture::TearDown();
    }

    // A screen inside a stack presents through the stack.
    ViewController *presented() const { return navigation->presentedViewController(); }

    FakeMainModule hub;
    MediaFakesScope fakes;
    BaseViewController *screen = nullptr;
    QVRAddFileSubView *editor = nullptr;
};

}  // namespace

TEST_F(AttachSheetSourcesTest, EverySheetEntryOpensItsSource)
{
    ControllerManager::registerScreen<LocolFileSelectViewController>(QStringLiteral("LocolFileSelectViewController"));
    LocolFileSelectTool::install();
    using Source = MediaPicker::SourceType;
    using Media = MediaPicker::MediaType;
    struct Case {
        QString entry;
        std::function<bool(ViewController *)> opened;
    };
    FakeMediaPicker *fake = fakes.picker.get();
    auto picker = [fake](Source source, Media media) {
        return [fake, source, media](ViewController *shown) {
            return shown && fake->requests.size() == 1 && fake->requests.first().sourceType == source
                   && fake->requests.first().mediaType == media;
        };
    };
    const QList<Case> cases = {
        {QStringLiteral("拍照"), picker(Source::Camera, Media::Image)},
        {QStringLiteral("视频"), picker(Source::Camera, Media::Movie)},
        {QStringLiteral("相册中选取视频"), picker(Source::PhotoLibrary, Media::Movie)},
        {QStringLiteral("相册中选取图片"),
         [](ViewController *shown) { return qobject_cast<QVRMutiImagePickerViewController *>(shown) != nullptr; }},
        {QStringLiteral("文件"),
         [](ViewController *shown) {
             auto *stack = qobject_cast<BaseNavViewController *>(shown);
             auto *chooser = stack ? qobject_cast<LocolFileSelectViewController *>(stack->topViewController()) : nullptr;
             // The room left in the editor is the chooser's maximum.
             return chooser && chooser->maxSelectCount == 8;
         }},
    };
    editor->setType(31);
    editor->emptyShow = true;
    auto record = std::make_shared<PelmoFileModel>();
    record->url = QStringLiteral("zo/docs/plan.pdf");
    record->name = QStringLiteral("plan.pdf");
    record->type = QStringLiteral("4");
    editor->addFile(QVariant::fromValue(record));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        fakes.picker->requests.clear();
        editor->cells()[editor->getFilesCount()]->tap();
        ScreenTestHelpers::settle();
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(c.entry, window.get()));
        ScreenTestHelpers::settle();
        ViewController *shown = presented();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(c.opened(shown));
        navigation->dismissViewController(false);
        ScreenTestHelpers::settle();
    }

    // The chooser's "确定" closes it and adds what was chosen.
    editor->cells()[editor->getFilesCount()]->tap();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("文件"), window.get()));
    ScreenTestHelpers::settle();
    auto *stack = qobject_cast<BaseNavViewController *>(presented());
    ASSERT_TRUE(stack);
    auto *chooser = qobject_cast<LocolFileSelectViewController *>(stack->topViewController());
    ASSERT_TRUE(chooser);
    chooser->makeAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(presented(), nullptr);

    // Type 1: a tap opens the camera at once.
    editor->setType(1);
    editor->reloadData();
    fakes.picker->requests.clear();
    editor->cells()[editor->getFilesCount()]->tap();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(picker(Source::Camera, Media::Image)(presented()));
}
