// A program of its own, as it leaves a stored login behind.
// The whole program with the demo's seeded album: after a login, "扫一扫" of
// the "+" menu opens the scanner; "相册" reads the seeded QR pictures: the
// sample page's code opens the browser, a member's code sends 2200 and
// 1300, a discussion's code opens the search for that discussion. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Profession/Home/PelmoViewController.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Public/BrowseViewController.h"
#include "Profession/Public/ZTAvScanViewController.h"
#include "Core/Controls/CustomTypeButton.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayWeb.h"
#include "TestSupport.h"

#include "Image/QVRPhotoAlbum.h"
#include "services/LocalMediaPicker.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TabBarController.h"
#include "SourceTree.h"

#include <QDir>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void save(QWidget *window, const QString &name)
{
    QTest::qWait(600);
    E2eLaunch::saveScreenshot(window, name);
}

// Picks the album picture of that name through the scanner's "相册".
bool pickFromAlbum(PelmoWindow *window, ZTAvScanViewController *scanner, const QString &name)
{
    UIViewControllerPelmo::rightBtn(scanner)->click();
    MediaLibraryGridScreen *library = nullptr;
    if (!waitUntil([&] {
            library = qobject_cast<MediaLibraryGridScreen *>(ScreenTestHelpers::topScreen(window));
            return library != nullptr;
        }))
        return false;
    ScreenTestHelpers::settle();
    save(window, QStringLiteral("scanner-album"));
    const int index = int(library->files().indexOf(QRegularExpression(QStringLiteral(".*/") + name)));
    if (index < 0)
        return false;
    library->choose(index);
    ScreenTestHelpers::settle();
    return true;
}

}  // namespace

TEST(ScannerWholeProgram, SeededQRPicturesOpenThePageAndTheMember)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");  // the GStreamer one hangs offscreen
    QTemporaryDir root;
    const QString album = root.filePath(QStringLiteral("PhotoAlbum"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {sourceFile(QStringLiteral("scripts/seed-album.sh")), album}),
              0);
    ASSERT_TRUE(QFile::exists(album + QStringLiteral("/QR_news.png")));
    QVRPhotoAlbum::setPath(album);

    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayWeb>();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    ScreenTestHelpers::settle();

    // "扫一扫" of the conversation tab's "+" menu.
    PelmoViewController *tab = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
        return tab && tab->shortCutTool();
    }));
    tab->shortCutTool()->showOrHide();
    ScreenTestHelpers::settle();
    save(window, QStringLiteral("scanner-menu"));
    QVRBasePupopItemPtr scan;
    for (const auto &item : tab->shortCutTool()->pupopView()->items())
        if (item->title == QStringLiteral("扫一扫"))
            scan = item;
    ASSERT_TRUE(scan);
    tab->shortCutTool()->hide();
    scan->selectAction();
    ZTAvScanViewController *scanner = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        scanner = qobject_cast<ZTAvScanViewController *>(ScreenTestHelpers::topScreen(window));
        return scanner != nullptr;
    }));
    save(window, QStringLiteral("scanner"));

    // The sample page's code: the browser with its address.
    ASSERT_TRUE(pickFromAlbum(window, scanner, QStringLiteral("QR_news.png")));
    BrowseViewController *browser = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        browser = qobject_cast<BrowseViewController *>(ScreenTestHelpers::topScreen(window));
        return browser != nullptr;
    }));
    EXPECT_EQ(browser->url(), QStringLiteral("http://127.0.0.1:18080/web/news.html"));
    EXPECT_EQ(gateway.lastRequest(2200)->value(QStringLiteral("qrcode")), browser->url());
    save(window, QStringLiteral("scanner-browser"));
    browser->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    // A member's code: 2200, then 1300 with the member's number.
    ASSERT_TRUE(pickFromAlbum(window, scanner, QStringLiteral("QR_member_lina.png")));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1300).size() == 1; }));
    EXPECT_EQ(gateway.requests(2200).size(), 2);
    EXPECT_EQ(gateway.lastRequest(1300)->value(QStringLiteral("keyword")), QStringLiteral("lina"));

    // A discussion's code: its search screen, asked for that discussion.
    ScreenTestHelpers::settle();
    ASSERT_TRUE(pickFromAlbum(window, scanner, QStringLiteral("QR_discuss.png")));
    ASSERT_TRUE(waitUntil([&] {
        ViewController *top = ScreenTestHelpers::topScreen(window);
        return top && top->objectName() == QStringLiteral("DiscussSearchViewController");
    }));
    EXPECT_EQ(gateway.lastRequest(2200)->value(QStringLiteral("qrcode")), QStringLiteral("https://qr.zo8.example/d/30004"));
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(926).has_value(); }));
    EXPECT_EQ(gateway.lastRequest(926)->value(QStringLiteral("dId")), QStringLiteral("30004"));
    NetworkUtil::setStatusOverride({});
}
