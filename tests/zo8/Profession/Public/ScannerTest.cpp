/*
 * Drives the scanner screen from a fake camera or a fake album picker through the look-up on the
 * fake server to the screen or alert that results. Frames enter through the frame source, photos
 * through the picker, and some tests hand the decoded text straight to the scanner. The target
 * screens are replaced by one recording class, so a test can read which screen opened and with
 * what value. Camera and torch presence are read when the scanner creates its source, so a test
 * sets them before opening it.
 */
#include "PublicFixture.h"

#include "../../component/control/media/MediaFakes.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Public/PelmoQRCodeTool.h"
#include "Profession/Public/ZTAvScanView.h"
#include "Profession/Public/ZTAvScanViewController.h"

#include "services/ScanFrameSource.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

#include <QPainter>
#include <QTimer>

namespace {

// A camera the test feeds frame by frame.
class FakeFrameSource : public ScanFrameSource {
public:
    bool isAvailable() const override { return available; }
    QString errorString() const override { return QStringLiteral("no camera here"); }
    void start() override { running = true; ++starts; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    bool hasTorch() const override { return torch; }
    void setTorchOn(bool on) override { torchOn = on; }
    // A stopped source drops the frame, as a stopped camera would, so a test can keep feeding
    // without reaching the scanner.
    void feed(const QImage &frame)
    {
        if (running)
            emit frameReady(frame);
    }

    bool available = true;
    bool running = false;
    bool torch = false;
    bool torchOn = false;
    int starts = 0;
};

// A camera picture of 640 x 480 holding the code where the scan frame of
// the view shows it (the frame sits 120 points above the centre).
QImage cameraFrame(const QString &text, const QSize &view)
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(90, 90, 80));
    QPainter painter(&frame);
    // The preview fills the view from this frame.
    const double scale = std::max(view.width() / 640.0, view.height() / 480.0);
    // The larger factor fills the view and the overhang is cut off evenly. A view of 320 x 480
    // gives scale 1 and dx = -160, so 160 camera pixels are hidden on either side.
    const double dx = (view.width() - 640 * scale) / 2;
    const double dy = (view.height() - 480 * scale) / 2;
    // The 200 point scan frame, inset by 20 on its sides, leaves 160 for the code.
    const QRectF inView(view.width() / 2 - 100 + 20, view.height() / 2 - 120 + 20, 160, 160);
    // Undoes the preview's shift and scale. In the 320 x 480 view the code starts at (80, 140),
    // which is (240, 140) in the camera picture.
    const QRectF inFrame((inView.x() - dx) / scale, (inView.y() - dy) / scale, inView.width() / scale,
                         inView.height() / scale);
    // QR readers need a light margin round the code, and the background here is dark.
    painter.fillRect(inFrame.adjusted(-8, -8, 8, 8), Qt::white);
    painter.drawImage(inFrame, PelmoQRCodeTool::makeQrCodeImage(text, 200));
    return frame;
}

class FakeScreen : public ViewController {
    Q_OBJECT
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString coNo MEMBER coNo)
    Q_PROPERTY(QString dId MEMBER dId)
    Q_PROPERTY(QString friendMid MEMBER friendMid)
public:
    QString url, coNo, dId, friendMid;
};

// Scanner tests with the camera, album picker and target screens replaced. The flags and pointers
// below are shared between the factory lambda and the test bodies.
class ScannerTest : public PublicGatewayTest {
protected:
    void SetUp() override
    {
        PublicGatewayTest::SetUp();
        for (const char *id : {"BrowseViewController", "CoInfoDetailViewController", "DiscussSearchViewController",
                               "FriendDetailInfoViewController"}) {
            const QString identifier = QString::fromLatin1(id);
            ControllerManager::registerScreen(identifier, [identifier]() -> ViewController * {
                // The identifier becomes the object name, which is how opened() tells the four
                // screens apart.
                auto *screen = new FakeScreen();
                screen->setObjectName(identifier);
                return screen;
            });
        }
        // Runs when a frame source is asked for, not here, so it picks up the flags as the test
        // has set them by then. It captures this fixture and is cleared in TearDown.
        ScanFrameSource::setFactory([this] {
            source = new FakeFrameSource();
            source->available = cameraPresent;
            source->torch = torchPresent;
            return source;
        });
        picker = std::make_shared<FakeMediaPicker>();
        MediaPicker::setShared(picker);
    }
    void TearDown() override
    {
        PublicGatewayTest::TearDown();
        ScanFrameSource::setFactory({});
        MediaPicker::setShared(nullptr);
    }
    // Puts a plain screen underneath, so the scanner is a pushed screen like in normal navigation.
    ZTAvScanViewController *openScanner()
    {
        root = new ViewController();
        host(root);
        scanner = new ZTAvScanViewController();
        navigation->pushViewController(scanner, false);
        ScreenTestHelpers::settle();
        return scanner;
    }
    // Null while the top screen is something else, such as the scanner itself, so callers check it
    // before reading a field.
    FakeScreen *top() const { return qobject_cast<FakeScreen *>(topScreen()); }
    // Waits until the named screen is on top. It hides the base fixture's list of opened links,
    // which has the same name.
    bool opened(const char *id) { return waitUntil([&] { return top() && top()->objectName() == QLatin1String(id); }); }
    AlertView *alert() const { return ScreenTestHelpers::visibleAlert(window.get()); }

    bool cameraPresent = true;
    bool torchPresent = false;
    // A QPointer, so it turns null if the source is deleted along with its owner.
    QPointer<FakeFrameSource> source;
    std::shared_ptr<FakeMediaPicker> picker;
    ViewController *root = nullptr;
    QPointer<ZTAvScanViewController> scanner;
};

TEST_F(ScannerTest, ABurstOfCameraReadsSendsOneLookUp)
{
    openScanner();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isRunning());
    // Built from the scanner's real size, because the place of the code in the picture depends on
    // how the preview is scaled.
    const QImage frame = cameraFrame(QStringLiteral("https://qr.zo8.example/m/lina"), scanner->size());
    for (int i = 0; i < 6; ++i) {
        source->feed(frame);
        // Lets the event loop run between frames, so the later ones arrive while the first read is
        // being handled.
        QTest::qWait(30);
    }
    ASSERT_TRUE(opened("FriendDetailInfoViewController"));
    EXPECT_EQ(top()->friendMid, QStringLiteral("10002"));  // "sType" came as the text "3"
    EXPECT_EQ(gateway.requests(2200).size(), 1);
    EXPECT_EQ(gateway.lastRequest(2200)->value(QStringLiteral("qrcode")), QStringLiteral("https://qr.zo8.example/m/lina"));
    // A second request follows the look-up: it searches for the name taken from the code and
    // yields the member id 10002 that the screen received.
    EXPECT_EQ(gateway.lastRequest(1300)->value(QStringLiteral("keyword")), QStringLiteral("lina"));
    EXPECT_FALSE(source->isRunning());
    EXPECT_TRUE(scanner->lastResut());

    // Back on the scanner the camera runs again.
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(source->isRunning());
}

TEST_F(ScannerTest, EachKindOpensItsScreen)
{
    openScanner();
    const QString news = page(QStringLiteral("/web/news.html"));
    struct Case {
        QString text;
        const char *screen;  // null: the alert
        QString expect;
    };
    // Three codes that the server resolves to a company, a discussion and a member, then a text
    // with two addresses, of which the first opens, a text without a web address, which is shown
    // as it is, and a member the server does not know.
    const Case cases[] = {
        {QStringLiteral("https://qr.zo8.example/c/886001"), "CoInfoDetailViewController", QStringLiteral("886001")},
        {QStringLiteral("https://qr.zo8.example/d/30001"), "DiscussSearchViewController", QStringLiteral("30001")},
        {QStringLiteral("https://qr.zo8.example/m/wangqiang"), "FriendDetailInfoViewController", QStringLiteral("10003")},
        {QStringLiteral("看看 ") + news + QStringLiteral(" 和 https://b.example/x"), "BrowseViewController", news},
        {QStringLiteral("javascript:alert(1) 没有网址"), nullptr, QStringLiteral("javascript:alert(1) 没有网址")},
        {QStringLiteral("https://qr.zo8.example/m/nobody"), nullptr, QStringLiteral("用户不存在")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        scanner->AVCodeUrl(c.text);
        if (c.screen) {
            ASSERT_TRUE(opened(c.screen));
            const QString value = QString::fromLatin1(c.screen) == QLatin1String("CoInfoDetailViewController") ? top()->coNo
                : QString::fromLatin1(c.screen) == QLatin1String("DiscussSearchViewController")                 ? top()->dId
                : QString::fromLatin1(c.screen) == QLatin1String("FriendDetailInfoViewController")              ? top()->friendMid
                                                                                                                 : top()->url;
            EXPECT_EQ(value, c.expect);
            if (QString::fromLatin1(c.screen) == QLatin1String("DiscussSearchViewController")) {
                EXPECT_EQ(UIViewControllerPelmo::coId(top()), QStringLiteral("20001"));
            }
            navigation->popViewController(false);
            ScreenTestHelpers::settle();
        } else {
            ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
            EXPECT_EQ(alert()->title(), QStringLiteral("二维码扫描"));
            EXPECT_EQ(alert()->message(), c.expect);
            // Stopped by hand, so that the running state checked below can only come from closing
            // the alert.
            source->stop();
            ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
            EXPECT_TRUE(source->isRunning());  // closing the alert restarts the camera
        }
    }
}

TEST_F(ScannerTest, WithoutACameraTheAlbumStillReadsCodes)
{
    // Set before the scanner opens, since the factory copies it into the new source.
    cameraPresent = false;
    openScanner();
    EXPECT_EQ(scanner->captureSession(), nullptr);
    EXPECT_TRUE(scanner->findChildren<ZTAvScanView *>().isEmpty());

    scanner->albumImage();
    ASSERT_EQ(picker->requests.size(), 1);
    QImage photo(900, 700, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QPainter painter(&photo);
    painter.drawImage(300, 200, PelmoQRCodeTool::makeQrCodeImage(QStringLiteral("https://qr.zo8.example/c/886001"), 300));
    painter.end();
    picker->answerImage(photo);
    ASSERT_TRUE(opened("CoInfoDetailViewController"));
    EXPECT_EQ(top()->coNo, QStringLiteral("886001"));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    scanner->albumImage();
    QImage blank(400, 400, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    picker->answerImage(blank);
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->message(), QStringLiteral("未发现二维码"));
    // The single look-up belongs to the first photo; the blank one ended in the alert without
    // asking the server.
    EXPECT_EQ(gateway.requests(2200).size(), 1);
}

TEST_F(ScannerTest, TheOverlayTorchAndScanLine)
{
    openScanner();
    ZTAvScanView *overlay = scanner->avScanView();
    const int w = overlay->width();
    const int h = overlay->height();
    EXPECT_EQ(overlay->scanFrame(), QRect(w / 2 - 100, h / 2 - 120, 200, 200));
    EXPECT_EQ(scanner->cropRect(), overlay->scanFrame());  // the camera reads what is drawn
    EXPECT_TRUE(overlay->lineTimer()->isActive());

    // Without a torch the bar still flips its text and icon.
    overlay->tapAction();
    EXPECT_EQ(overlay->sgdLab()->text(), QStringLiteral("关闭闪光灯"));
    EXPECT_EQ(overlay->sgdImageName(), QStringLiteral("icon_sgd_sel"));
    EXPECT_FALSE(source->torchOn);
    overlay->tapAction();
    EXPECT_EQ(overlay->sgdLab()->text(), QStringLiteral("开启闪光灯"));

    // The line runs one point a step and starts again past H/2 + 76.
    overlay->lineTimer()->stop();
    const double top = h / 2 - 120;
    int steps = 0;
    // The step limit ends the loop if the line never moves.
    while (overlay->qrLineY() <= h / 2 + 76 && steps < 1000) {
        overlay->show_();
        ++steps;
    }
    EXPECT_EQ(overlay->qrLineY(), h / 2 + 77);  // the lowest position
    overlay->show_();
    // The step after the lowest position goes back to the top and moves one point. At a height of
    // 568 the line runs from 164 down to 361, then shows at 165.
    EXPECT_EQ(overlay->qrLineY(), top + 1);

    // Off the window the timer stops.
    overlay->lineTimer()->start();
    navigation->pushViewController(new ViewController(), false);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(overlay->lineTimer()->isActive());
}

TEST_F(ScannerTest, ATorchIsSwitchedWhenThereIsOne)
{
    torchPresent = true;
    openScanner();
    scanner->avScanView()->tapAction();
    EXPECT_TRUE(source->torchOn);
    scanner->avScanView()->tapAction();
    EXPECT_FALSE(source->torchOn);
}

TEST_F(ScannerTest, AFailedLookUpGoesToTheFallback)
{
    openScanner();
    gateway.on(2200, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "二维码已过期"}}; });
    // The text holds no web address, so the alert's message can only be the server's.
    scanner->AVCodeUrl(QStringLiteral("anything"));
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->message(), QStringLiteral("二维码已过期"));
    EXPECT_TRUE(scanner->lastResut());
}

}  // namespace

#include "ScannerTest.moc"
