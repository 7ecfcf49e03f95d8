// The source sheets: their entries, the tool each entry opens with which
// options, what reaches the caller, and silence on "取消".

#include "../../../../platform/ui/ScreenTestFixture.h"

#include "MediaFakes.h"
#include "TestSupport.h"

#include "component/control/media/QVRMutiImagePickerViewController.h"
#include "component/control/media/QVRMutiImageSelectTool.h"
#include "component/control/media/QVRSingleImageSelectTools.h"
#include "component/control/media/QVRVedioSelectTools.h"
#include "component/control/media/SelectSourceTools.h"

#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"

#include "ui/ActionSheet.h"

namespace {

using Options = QVRBaseSelectImageToolMutableDictionary;

// Hosts one plain screen in a test window and puts a fake picker behind the sheets. A test taps an
// entry, reads the request the tool left in fakes.picker->requests, then plays the user by
// answering or cancelling it.
class SourceSheetsTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        screen = new BaseViewController();
        host(screen);
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        // The factory is static and would outlive the test, so it is emptied here;
        // FileEntryOpensTheInstalledChooserElseNothing begins by relying on there being none.
        SelectGroupFileTool::setFileToolFactory({});
        ScreenTestFixture::TearDown();
    }
    // Opens the sheet (the tool itself is dropped at once) and taps an entry.
    void choose(std::shared_ptr<QVRSelectSourceTool> tool, const QString &entry, QVRBaseTool::InitCallback init,
                Answers &answers)
    {
        tool->operate(screen, std::move(init), answers.callback());
        // Drops only this function's reference. When the argument was a temporary, the test now
        // holds none, so the open sheet has to manage without help from the caller. In the table
        // tests the case list still holds another.
        tool.reset();
        ScreenTestHelpers::settle();
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with its next line.
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(entry, window.get())) << entry.toStdString();
        ScreenTestHelpers::settle();
    }

    // Collects the picker requests and lets a test answer them by hand, so no camera or photo
    // library takes part.
    MediaFakesScope fakes;
    FixtureAlbum album;
    BaseViewController *screen = nullptr;
};

// Calls operate() directly instead of choose(), because the sheet has to be looked at before an
// entry is tapped.
TEST_F(SourceSheetsTest, EachSheetListsItsEntriesUnderNoTitleWithCancel)
{
    struct Case {
        std::shared_ptr<QVRSelectSourceTool> tool;
        QStringList entries;
    };
    const QList<Case> cases = {
        {std::make_shared<SelectSingleImageTool>(), {"拍照", "相册中选取"}},
        {std::make_shared<SelectSingleImageEditedTool>(), {"拍照", "相册中选取"}},
        {std::make_shared<SelectMutiImagesTool>(), {"拍照", "相册中选取"}},
        {std::make_shared<SelectVedioTool>(), {"视频", "相册中选取视频"}},
        {std::make_shared<SelectGroupFileTool>(), {"拍照", "视频", "文件", "相册中选取图片", "相册中选取视频"}},
    };
    for (const Case &c : cases) {
        Answers answers;
        // An empty init is valid and means that the caller sets no options.
        c.tool->operate(screen, {}, answers.callback());
        ScreenTestHelpers::settle();
        ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet(window.get());
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->title().isEmpty());
        QStringList shown = sheet->buttonTitles();
        EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消"));
        // The cancel button was checked through its index above; without it the rest can be
        // compared with the table, order included. For 视频, 相册中选取视频, 取消 this leaves the first two.
        shown.removeAll(QStringLiteral("取消"));
        EXPECT_EQ(shown, c.entries);
        EXPECT_EQ(screen->controlTool(), nullptr) << "a sheet does not register with the screen";

        // Dismissing the sheet also clears the way for the next case, whose visibleActionSheet()
        // must find its own sheet.
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
        ScreenTestHelpers::settle();
        // Cancelling the sheet leaves no trace: no picker request, no new screen and no call to
        // the caller. Cancelling the picker behind an entry is different and does reach the
        // caller.
        EXPECT_TRUE(fakes.picker->requests.isEmpty());
        EXPECT_EQ(topScreen(), screen);
        EXPECT_EQ(answers.calls(), 0);
    }
}

// Editing follows from the tool and the source from the entry: both entries of
// SelectSingleImageEditedTool ask for editing, both of SelectSingleImageTool do not.
TEST_F(SourceSheetsTest, PhotoSheetsIgnoreOrFixTheOptionsAndHandTheSingleResultOn)
{
    auto keep = [](QVariantMap &o) { Options::setSelectImageOption(o, Options::FullResolution); };
    struct Case {
        std::shared_ptr<QVRSelectSourceTool> tool;
        QString entry;
        MediaPicker::SourceType source;
        bool editing;
    };
    const QList<Case> cases = {
        {std::make_shared<SelectSingleImageTool>(), "拍照", MediaPicker::SourceType::Camera, false},
        {std::make_shared<SelectSingleImageTool>(), "相册中选取", MediaPicker::SourceType::PhotoLibrary, false},
        {std::make_shared<SelectSingleImageEditedTool>(), "拍照", MediaPicker::SourceType::Camera, true},
        {std::make_shared<SelectSingleImageEditedTool>(), "相册中选取", MediaPicker::SourceType::PhotoLibrary, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        Answers answers;
        choose(c.tool, c.entry, keep, answers);
        ASSERT_EQ(fakes.picker->requests.size(), 1);
        // Taking the request out leaves the list empty, so the size check of the next case counts
        // only its own request.
        const MediaPicker::Request request = fakes.picker->requests.takeFirst();
        EXPECT_EQ(request.sourceType, c.source);
        EXPECT_EQ(request.allowsEditing, c.editing);
        // The caller's "keep" is never used: a 3000-wide photo comes back reduced.
        const QImage big = solidPicture(3000, 2000, Qt::blue);
        // Both arguments carry the same picture, so the expected width of 1500 holds whichever of
        // them the tool reads.
        fakes.picker->answerImage(big, big);
        // The result may arrive only after further turns of the event loop, so it is waited for
        // and not read straight away.
        ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
        const auto photo = answers.results.first().value<QVRImageSelectResultPtr>();
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->image().width(), 1500);
    }
}

// The two tools share the entry 拍照 but differ in what they return: a list with one photo against
// the bare photo. Callers unpack the QVariant by type, so the two forms are not interchangeable.
TEST_F(SourceSheetsTest, MutiImagesCameraWrapsTheOnePhotoInAListAndGroupFileCameraDoesNot)
{
    Answers multi;
    choose(std::make_shared<SelectMutiImagesTool>(), QStringLiteral("拍照"),
           [](QVariantMap &o) { Options::setSelectImageOption(o, Options::FullResolution); }, multi);
    fakes.picker->answerImage(solidPicture(40, 30, Qt::red));
    ASSERT_TRUE(waitUntil([&] { return multi.calls() == 1; }));
    const auto list = multi.results.first().value<QList<QVRImageSelectResultPtr>>();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first()->image().size(), QSize(40, 30)) << "the caller's options reach the camera tool";

    // The same Answers object is used again, which is why the next wait is for a second call.
    choose(std::make_shared<SelectMutiImagesTool>(), QStringLiteral("拍照"), {}, multi);
    fakes.picker->cancel();
    ASSERT_TRUE(waitUntil([&] { return multi.calls() == 2; }));
    // Cancelling the camera is reported as an invalid QVariant, not as an empty list, so a caller
    // can tell it from a result with isValid().
    EXPECT_FALSE(multi.results.last().isValid());

    Answers group;
    choose(std::make_shared<SelectGroupFileTool>(), QStringLiteral("拍照"), {}, group);
    fakes.picker->answerImage(solidPicture(40, 30, Qt::red));
    ASSERT_TRUE(waitUntil([&] { return group.calls() == 1; }));
    // value() gives a null pointer when the variant holds another type, so a photo wrapped in a
    // list would fail here.
    EXPECT_TRUE(group.results.first().value<QVRImageSelectResultPtr>());
}

TEST_F(SourceSheetsTest, AlbumEntriesOpenTheAlbumPickerWithTheCallersMaximum)
{
    album.add(QStringLiteral("a.png"));
    for (const auto &[tool, entry] :
         QList<std::pair<std::shared_ptr<QVRSelectSourceTool>, QString>>{
             {std::make_shared<SelectMutiImagesTool>(), "相册中选取"},
             {std::make_shared<SelectGroupFileTool>(), "相册中选取图片"}}) {
        Answers answers;
        choose(tool, entry, [](QVariantMap &o) { QVRMutiImageSelectTool::setMutiSelectMaxCount(o, 3); }, answers);
        QVRMutiImagePickerViewController *picker = nullptr;

        ASSERT_TRUE(waitUntil([&] {
            // The album picker is itself a navigation controller, so it is reached through the
            // screen on top. Until it is up, the cast yields null and the wait goes on.
            picker = qobject_cast<QVRMutiImagePickerViewController *>(topScreen() ? topScreen()->navigationController() : nullptr);
            return picker != nullptr;
        }));
        EXPECT_EQ(picker->maxSelectCount(), 3);
        picker->rootViewController()->cancelAction();
        ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
        // Lets the picker finish closing before the next pass looks at the top screen again.
        ScreenTestHelpers::settle();
    }
}

// Every case passes the same option of 10. SelectVedioTool still records with its own 31, while
// SelectGroupFileTool lets the 10 through; the two library entries carry 0.
TEST_F(SourceSheetsTest, VideoEntriesRecordAtTheDefaultLimitOrPassTheCallersOptions)
{
    auto ten = [](QVariantMap &o) { o.insert(QStringLiteral("QVRVedioMaximumDuration"), 10); };
    struct Case {
        std::shared_ptr<QVRSelectSourceTool> tool;
        QString entry;
        MediaPicker::SourceType source;
        double limit;
    };
    const QList<Case> cases = {
        {std::make_shared<SelectVedioTool>(), "视频", MediaPicker::SourceType::Camera, 31},
        {std::make_shared<SelectVedioTool>(), "相册中选取视频", MediaPicker::SourceType::PhotoLibrary, 0},
        {std::make_shared<SelectGroupFileTool>(), "视频", MediaPicker::SourceType::Camera, 10},
        {std::make_shared<SelectGroupFileTool>(), "相册中选取视频", MediaPicker::SourceType::PhotoLibrary, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        Answers answers;
        choose(c.tool, c.entry, ten, answers);
        ASSERT_EQ(fakes.picker->requests.size(), 1);
        const MediaPicker::Request request = fakes.picker->requests.takeFirst();
        EXPECT_EQ(request.sourceType, c.source);
        EXPECT_EQ(request.mediaType, MediaPicker::MediaType::Movie);
        EXPECT_EQ(request.videoMaximumDuration, c.limit);
        fakes.picker->answerMovie(QStringLiteral("/tmp/clip.mov"));
        ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
        // A video comes back as a map, with the path of the clip under this key.
        EXPECT_TRUE(answers.results.first().toMap().contains(QStringLiteral("QVRVedioSelectFilePath")));
    }
}

// A file chooser stand-in: answers its options' maximum at once.
class FakeFileTool : public QVRBaseTool {
public:
    // Runs init on its own map to see what the caller asked for, then completes before returning.
    // With an empty init the map has no such key and the caller receives an invalid QVariant.
    void operate(QObject *viewController, InitCallback init, CompleteCallback complete) override
    {
        QVariantMap options;
        if (init)
            init(options);
        // Passes init and complete on as copies, not moved, since complete is still needed below.
        // The fake does nothing with viewController itself and leaves it to the base class.
        QVRBaseTool::operate(viewController, init, complete);
        if (complete)
            complete(options.value(QStringLiteral("QVRMutiSelectMaxCount")));
    }
};

TEST_F(SourceSheetsTest, FileEntryOpensTheInstalledChooserElseNothing)
{
    Answers answers;
    // With no factory installed the entry is still listed and can be tapped, but no tool starts
    // and no answer comes.
    choose(std::make_shared<SelectGroupFileTool>(), QStringLiteral("文件"), {}, answers);
    EXPECT_EQ(answers.calls(), 0);
    EXPECT_EQ(screen->controlTool(), nullptr);

    SelectGroupFileTool::setFileToolFactory([] { return std::make_shared<FakeFileTool>(); });
    choose(std::make_shared<SelectGroupFileTool>(), QStringLiteral("文件"),
           [](QVariantMap &o) { o.insert(QStringLiteral("QVRMutiSelectMaxCount"), 4); }, answers);
    // Nothing was counted for the first tap, so this one call belongs to the installed chooser. No
    // wait is needed, as the fake answers inside operate().
    ASSERT_EQ(answers.calls(), 1);
    EXPECT_EQ(answers.results.first().toInt(), 4);
    EXPECT_NE(screen->controlTool(), nullptr);
}

}  // namespace
