// The camera and album tools against the fake platform picker and exporter:
// the picker each option set asks for, the photo handed back, the video
// map and its file, and the answers (or silence) on cancel and refusal.

#include "../../../../platform/ui/ScreenTestFixture.h"

#include "MediaFakes.h"
#include "TestSupport.h"

#include "component/control/media/QVRSingleImageSelectTools.h"
#include "component/control/media/QVRVedioSelectTools.h"

#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVRImageSelectResult.h"

#include "foundation/AppFolders.h"
#include "ui/AlertView.h"

#include <QFileInfo>
#include <QTest>

namespace {

using Options = QVRBaseSelectImageToolMutableDictionary;

class CameraAlbumToolsTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        screen = new BaseViewController();
        host(screen);
        ScreenTestHelpers::settle();
    }
    QVRImageSelectResultPtr photoOf(const Answers &answers) const
    {
        return answers.results.isEmpty() ? nullptr : answers.results.last().value<QVRImageSelectResultPtr>();
    }

    MediaFakesScope fakes;
    BaseViewController *screen = nullptr;
};

TEST_F(CameraAlbumToolsTest, PhotoOptionsChooseThePickerAndThePhotoHandedBack)
{
    // A 3000 x 2000 shot is reduced (to half its sides) unless bit 1 keeps it.
    const QImage shot = solidPicture(3000, 2000, Qt::darkGreen);
    const QImage crop = solidPicture(900, 900, Qt::darkRed);
    struct Case {
        const char *name;
        bool camera;
        std::function<void(QVariantMap &)> init;
        bool editing;
        MediaPicker::CameraDevice device;
        QSize handedBack;
    };
    const QList<Case> cases = {
        {"camera, no init", true, {}, false, MediaPicker::CameraDevice::Rear, QSize(1500, 1000)},
        {"camera, keep and crop", true, [](QVariantMap &o) { Options::setSelectImageOption(o, 3); }, true,
         MediaPicker::CameraDevice::Rear, QSize(900, 900)},
        {"camera, crop only", true, [](QVariantMap &o) { Options::setSelectImageOption(o, 2); }, true,
         MediaPicker::CameraDevice::Rear, QSize(720, 720)},
        {"camera, front", true, [](QVariantMap &o) { Options::setDefaultCamera(o, 1); }, false,
         MediaPicker::CameraDevice::Front, QSize(1500, 1000)},
        {"album, keep; camera key ignored", false,
         [](QVariantMap &o) {
             Options::setSelectImageOption(o, 1);
             Options::setDefaultCamera(o, 1);
         },
         false, MediaPicker::CameraDevice::Rear, QSize(3000, 2000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        std::shared_ptr<QVRSingleImageSelectTool> tool;
        if (c.camera)
            tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
        else
            tool = std::make_shared<QVRSingleImageSelectFromLibraryTool>();
        tool->operate(screen, c.init, answers.callback());
        ASSERT_FALSE(fakes.picker->requests.isEmpty());
        const MediaPicker::Request request = fakes.picker->requests.takeLast();
        EXPECT_EQ(request.sourceType, c.camera ? MediaPicker::SourceType::Camera : MediaPicker::SourceType::PhotoLibrary);
        EXPECT_EQ(request.mediaType, MediaPicker::MediaType::Image);
        EXPECT_EQ(request.allowsEditing, c.editing);
        EXPECT_EQ(request.cameraDevice, c.device);
        EXPECT_EQ(screen->controlTool(), tool);

        fakes.picker->answerImage(shot, c.editing ? crop : QImage());
        ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
        const QVRImageSelectResultPtr photo = photoOf(answers);
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->image().size(), c.handedBack);
        EXPECT_EQ(photo->bigImage().size(), c.handedBack);
        EXPECT_TRUE(photo->filename().isEmpty());
        EXPECT_TRUE(photo->imageCacheKey().isEmpty());
        EXPECT_EQ(topScreen(), screen) << "the picker is dismissed first";
    }
}

TEST_F(CameraAlbumToolsTest, CancelledPhotoAnswersNothingAsResultAndTheToolOutlivesItsScreen)
{
    Answers answers;
    auto tool = std::make_shared<QVRSingleImageSelectFromLibraryTool>();
    tool->operate(screen, {}, answers.callback());
    screen->setControlTool(nullptr);
    tool.reset();  // the open pick keeps the tool
    fakes.picker->cancel();
    ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
    EXPECT_FALSE(answers.results.first().isValid());
}

TEST_F(CameraAlbumToolsTest, CameraRefusedOrMissingShowsItsAlertAndNeverAnswers)
{
    struct Case {
        bool available;
        MediaPicker::Authorization status;
        bool video;
        QString alert;  // empty: the picker opens
    };
    const QList<Case> cases = {
        {true, MediaPicker::Authorization::NotDetermined, false, {}},
        {true, MediaPicker::Authorization::Denied, false, QStringLiteral("相册权限未开启")},
        {true, MediaPicker::Authorization::Restricted, true, QStringLiteral("相册权限未开启")},
        {false, MediaPicker::Authorization::Authorized, false, QStringLiteral("该设备不能拍照")},
        {false, MediaPicker::Authorization::Authorized, true, QStringLiteral("该设备不能摄像")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alert.toStdString());
        fakes.picker->cameraAvailable = c.available;
        fakes.picker->camera = c.status;
        fakes.picker->requests.clear();
        Answers answers;
        std::shared_ptr<QVRBaseTool> tool;
        if (c.video)
            tool = std::make_shared<QVRVedioSelectFromCameraTool>();
        else
            tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
        tool->operate(screen, {}, answers.callback());
        ScreenTestHelpers::settle();
        AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
        if (c.alert.isEmpty()) {
            EXPECT_EQ(alert, nullptr);
            EXPECT_EQ(fakes.picker->requests.size(), 1);
            fakes.picker->cancel();
            continue;
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), c.alert);
        if (c.available) {
            EXPECT_EQ(alert->message(), QStringLiteral("请在手机设置－隐私－相机开启相册权限"));
        }
        EXPECT_EQ(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        EXPECT_TRUE(fakes.picker->requests.isEmpty());
        EXPECT_EQ(screen->controlTool(), tool) << "the tool stays registered";
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
        ScreenTestHelpers::settle();
        EXPECT_EQ(answers.calls(), 0);
    }
}

TEST_F(CameraAlbumToolsTest, VideoToolsAskForMoviesWithTheirLimitAndHandBackTheConvertedFile)
{
    struct Case {
        bool camera;
        std::function<void(QVariantMap &)> init;
        double limit;
    };
    const QList<Case> cases = {
        {true, {}, 31},
        {true, [](QVariantMap &o) { o.insert(QStringLiteral("QVRVedioMaximumDuration"), 10); }, 10},
        {false, [](QVariantMap &o) { o.insert(QStringLiteral("QVRVedioMaximumDuration"), 10); }, 0},
    };
    QStringList files;
    for (const Case &c : cases) {
        Answers answers;
        std::shared_ptr<QVRVedioSelectTool> tool;
        if (c.camera)
            tool = std::make_shared<QVRVedioSelectFromCameraTool>();
        else
            tool = std::make_shared<QVRVedioSelectFromLibraryTool>();
        tool->operate(screen, c.init, answers.callback());
        const MediaPicker::Request request = fakes.picker->requests.takeLast();
        EXPECT_EQ(request.mediaType, MediaPicker::MediaType::Movie);
        EXPECT_EQ(request.videoMaximumDuration, c.limit);

        fakes.picker->answerMovie(QStringLiteral("/tmp/picked.mov"));
        ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
        const QVariantMap result = answers.results.first().toMap();
        EXPECT_EQ(result.size(), 2);
        EXPECT_EQ(result.value(QStringLiteral("QVRVedioSelectVedioDuration")).toLongLong(), 30) << "30.6 s is cut";
        const QString path = result.value(QStringLiteral("QVRVedioSelectFilePath")).toString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(AppFolders::documents() + "/QVRVedioCache").absolutePath());
        EXPECT_TRUE(path.endsWith(QStringLiteral("Vedio.mp4")));
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(fakes.exporter->sources.last(), QStringLiteral("/tmp/picked.mov"));
        files << path;
    }
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 3) << "each pick gets a new file; the earlier ones stay";
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(CameraAlbumToolsTest, VideoCancelAndFailedExportNeverCallBack)
{
    Answers answers;
    auto tool = std::make_shared<QVRVedioSelectFromLibraryTool>();
    tool->operate(screen, {}, answers.callback());
    fakes.picker->cancel();
    EXPECT_EQ(topScreen(), screen);
    EXPECT_TRUE(fakes.exporter->sources.isEmpty());

    fakes.exporter->outcome = {MovieExporter::Status::Failed, 0, 0};
    auto camera = std::make_shared<QVRVedioSelectFromCameraTool>();
    camera->operate(screen, {}, answers.callback());
    fakes.picker->answerMovie(QStringLiteral("/tmp/recorded.mov"));
    ASSERT_TRUE(waitUntil([&] { return fakes.exporter->sources.size() == 1; }));
    QTest::qWait(100);
    ScreenTestHelpers::settle();
    EXPECT_EQ(answers.calls(), 0);
}

// A screen presented over the open picker (a reminder's task opened over
// the camera) goes with the picker when it answers: asked of the picker, the
// dismissal took that screen only, and the camera stayed with its cancel dead.
TEST_F(CameraAlbumToolsTest, AnAnswerClosesThePickerWithWhatCameOverIt)
{
    for (const bool photo : {true, false}) {
        SCOPED_TRACE(photo ? "a photo taken" : "a video cancelled");
        Answers answers;
        std::shared_ptr<QVRBaseTool> tool;
        if (photo)
            tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
        else
            tool = std::make_shared<QVRVedioSelectFromCameraTool>();
        tool->operate(screen, {}, answers.callback());
        ASSERT_TRUE(fakes.picker->picker);
        auto *over = new BaseViewController();
        fakes.picker->picker->presentViewController(over, false);
        ScreenTestHelpers::settle();
        ASSERT_EQ(topScreen(), over);
        if (photo)
            fakes.picker->answerImage(solidPicture(300, 200, Qt::blue));
        else
            fakes.picker->cancel();
        EXPECT_EQ(topScreen(), screen);
        EXPECT_FALSE(fakes.picker->picker) << "the picker is gone";
        EXPECT_EQ(answers.calls(), photo ? 1 : 0);
    }
}

TEST(QVRVedioSelectTool, DurationIsCutToWholeSecondsAndAnUnknownScaleGivesZero)
{
    struct Case {
        qint64 value;
        qint32 scale;
        qint64 seconds;
    };
    for (const Case &c : {Case{29, 10, 2}, Case{306, 10, 30}, Case{31000, 1000, 31}, Case{500, 0, 0}}) {
        const QVariantMap result = QVRVedioSelectTool::vedioResult(QStringLiteral("/x.mp4"), c.value, c.scale);
        EXPECT_EQ(result.value(QVRVedioSelectTool::durationKey()).toLongLong(), c.seconds);
    }
}

}  // namespace
