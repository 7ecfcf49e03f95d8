#include "PublicFixture.h"

#include "Cache/QVRFileCache.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Controls/CustomTypeButton.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Public/BrowseViewController.h"
#include "ui/PdfView.h"
#include "services/DocumentOpener.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Public/PublicRegistration.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/WebView.h"
#include "SourceTree.h"

#include <QWebEngineView>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the paths handed over instead of starting an application. canOpen() follows installed
// while open() does not, so a path recorded with installed at false would mean that the browser
// skipped canOpen().
class BrowseOpener : public DocumentOpener {
public:
    bool canOpen(const QString &) const override { return installed; }
    bool open(const QString &path) override
    {
        opened << path;
        return true;
    }
    bool installed = true;
    QStringList opened;
};

class BrowseTest : public PublicGatewayTest {
protected:
    void SetUp() override
    {
        PublicGatewayTest::SetUp();
        DocumentOpener::setShared(documents);
        PublicRegistration::registerScreens();
        // The factory captures this fixture and is registered in each SetUp, so it refers to the
        // test now running. It notes each list through a QPointer, which turns null when the
        // screen is deleted.
        ControllerManager::registerScreen(QStringLiteral("DownLoadViewController"), [this]() -> ViewController * {
            auto *list = new ViewController();
            list->setObjectName(QStringLiteral("DownLoadViewController"));
            downloadLists << list;
            return list;
        });
        // The bottom of the stack: finding it on top again means that the browser has left.
        root = new ViewController();
        host(root);
    }

    // The share picker the link entries open, stood in for and kept.
    const QList<QPointer<ViewController>> &catchSharePickers()
    {
        ControllerManager::registerScreen(QStringLiteral("ExteriorShareRootViewController"), [this]() -> ViewController * {
            auto *picker = new ViewController();
            sharePickers << picker;
            return picker;
        });
        // A reference to the live list: a picker created later is seen through it without another
        // call.
        return sharePickers;
    }

    BrowseViewController *open(const QString &url)
    {
        auto *browser = new BrowseViewController();
        // The address comes first, so that it is known when the push loads the view.
        browser->setUrl(url);
        navigation->pushViewController(browser, false);
        ScreenTestHelpers::settle();
        return browser;
    }

    static bool pageShown(BrowseViewController *browser, const QString &title)
    {
        // Both conditions are needed: the title may change while the page still loads, and loading
        // may be false before it starts.
        const bool shown = waitUntil([&] { return !browser->isLoading() && browser->navigationItem()->title() == title; }, 20000);
        // ADD_FAILURE() writes down the state and goes on; the caller's ASSERT on the returned
        // false ends the test.
        if (!shown)
            ADD_FAILURE() << "title " << qPrintable(browser->navigationItem()->title()) << " loading " << browser->isLoading()
                          << " url " << qPrintable(browser->webView()->url().toString()) << " probes " << browser->probesStarted();
        return shown;
    }

    static QStringList menuTitles(BrowseViewController *browser)
    {
        QStringList titles;
        // Before the first tap there may be no menu, which gives an empty list.
        if (browser->pupopView())
            for (const auto &item : browser->pupopView()->items())
                titles << item->title;
        return titles;
    }

    void TearDown() override
    {
        // Takes the recorder out of the shared slot, so the next test does not find this one's.
        DocumentOpener::setShared(nullptr);
        PublicGatewayTest::TearDown();
    }

    ViewController *root = nullptr;
    QList<QPointer<ViewController>> downloadLists;
    QList<QPointer<ViewController>> sharePickers;
    std::shared_ptr<BrowseOpener> documents = std::make_shared<BrowseOpener>();
};

TEST_F(BrowseTest, ProbeDecidesByContentType)
{
    // page means shown in the web view, panel the file panel; with both false the address leads to
    // neither. name is the file name expected on the panel.
    struct Case {
        const char *path;
        bool page;
        bool panel;
        const char *name;
    };
    // /web/report has no ending of its own: the name report.pdf and the PDF type come from the
    // server's answer.
    const Case cases[] = {
        {"/web/news.html", true, false, ""},
        {"/web/office.jpg", false, true, "office.jpg"},
        {"/web/plan.pdf", false, true, "plan.pdf"},
        {"/web/report", false, true, "report.pdf"},  // the server's "../../etc/" is dropped
        {"/web/font.woff", false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        BrowseViewController *browser = open(page(QString::fromLatin1(c.path)));
        if (c.page) {
            ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
            EXPECT_FALSE(browser->fileBackView()->isVisible());
        } else if (c.panel) {
            ASSERT_TRUE(waitUntil([&] { return browser->fileBackView()->isVisible(); }));
            EXPECT_EQ(browser->navigationItem()->title(), QStringLiteral("文件预览"));
            EXPECT_EQ(browser->fileNameLabel()->text(), QString::fromLatin1(c.name));
            EXPECT_EQ(browser->probedFile()->mime, QString::fromLatin1(c.path).endsWith(".jpg")
                                                       ? QStringLiteral("image/jpeg")
                                                       : QStringLiteral("application/pdf"));
            EXPECT_TRUE(browser->fileSizeLabel()->text().endsWith(QLatin1String("KB")));
            EXPECT_TRUE(browser->webView()->url().isEmpty());
        } else {
            // Nothing will happen that could be waited for, so a fixed half second gives a wrong
            // reaction time to show.
            QTest::qWait(500);
            EXPECT_FALSE(browser->fileBackView()->isVisible());
            EXPECT_TRUE(browser->webView()->url().isEmpty());
        }
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(BrowseTest, OneProbePerAddressAndTheUserAgentMark)
{
    auto *browser = new BrowseViewController();
    browser->setUrl(page(QStringLiteral("/web/news.html")));
    navigation->pushViewController(browser, false);  // loading the view asks again
    ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
    // setUrl() and the loading view both ask for the same address, and the second must not start
    // another probe.
    EXPECT_EQ(browser->probesStarted(), 1);
    EXPECT_TRUE(browser->webView()->userAgent().endsWith(QLatin1String("pelmo")));
    const auto loads = gateway.requests();
    // Searched from the end, as the probe and the page load ask for the same path and the later
    // one is wanted.
    const auto agent = std::find_if(loads.rbegin(), loads.rend(), [](const GatewayRequest &r) {
        return r.path == QLatin1String("/web/news.html");
    });
    ASSERT_NE(agent, loads.rend());
    EXPECT_TRUE(agent->headers.value(QStringLiteral("user-agent")).endsWith(QLatin1String("pelmo")));
}

TEST_F(BrowseTest, FailedProbeShowsTheFailurePageAndATapRetries)
{
    const QString address = page(QStringLiteral("/web/news.html"));
    // The port is part of the address, so the gateway has to come back on the same one for the
    // retry to reach it.
    const quint16 port = gateway.port();
    gateway.stop();
    BrowseViewController *browser = open(address);
    ASSERT_TRUE(waitUntil([&] { return browser->failureView()->isVisible(); }));
    EXPECT_FALSE(browser->isLoading());

    ASSERT_TRUE(gateway.start(port));
    // The pages are installed again after the restart, before the tap asks for one.
    web->install();
    browser->handleSingleTapFrom();
    // Counted as soon as the tap returns: the failed probe was the first, the retry is the second.
    EXPECT_EQ(browser->probesStarted(), 2);
    ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
    EXPECT_FALSE(browser->failureView()->isVisible());
}

TEST_F(BrowseTest, BarItemsFollowTheHistory)
{
    BrowseViewController *browser = open(page(QStringLiteral("/web/news.html")));
    ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
    NavigationItem *item = browser->navigationItem();
    EXPECT_EQ(item->leftBarButtonItems(), (QList<BarButtonItem *>{browser->backItem()}));
    EXPECT_EQ(item->rightBarButtonItems(), (QList<BarButtonItem *>{browser->rightItem()}));

    // Loaded in the web view itself, which adds a second entry to its history and with it the
    // close item beside back.
    browser->webView()->loadUrl(QUrl(page(QStringLiteral("/web/second.html"))));
    ASSERT_TRUE(pageShown(browser, QStringLiteral("第二篇")));
    EXPECT_EQ(item->leftBarButtonItems(), (QList<BarButtonItem *>{browser->backItem(), browser->closeItem()}));
    EXPECT_EQ(item->rightBarButtonItems(), (QList<BarButtonItem *>{browser->rightItem(), browser->rightEmptyItem()}));

    browser->backItem()->trigger();  // back one page, not out
    ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
    EXPECT_EQ(item->leftBarButtonItems(), (QList<BarButtonItem *>{browser->backItem()}));
    EXPECT_EQ(item->rightBarButtonItems(), (QList<BarButtonItem *>{browser->rightItem()}));

    // Back on the first page the screen has no close item; a second page is needed to bring it
    // back before it is pressed.
    browser->webView()->loadUrl(QUrl(page(QStringLiteral("/web/second.html"))));
    ASSERT_TRUE(pageShown(browser, QStringLiteral("第二篇")));
    browser->closeItem()->trigger();  // close leaves whatever the history
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), root);
}

TEST_F(BrowseTest, FixedTitleAndHiddenMenuButton)
{
    auto *browser = new BrowseViewController();
    browser->setLabelTitle(QStringLiteral("计划书"));
    browser->setUrl(page(QStringLiteral("/web/news.html")));
    navigation->pushViewController(browser, false);
    // The given title stays: the page's own one is 示例科技发布新版办公平台, as the other tests see it.
    ASSERT_TRUE(pageShown(browser, QStringLiteral("计划书")));
    ASSERT_NE(browser->rightItem(), nullptr);
    browser->setHideRightButton(true);
    EXPECT_TRUE(browser->rightItem()->isHidden());

    BrowseViewController *help = open(BrowseViewController::helpCentreUrl());
    ASSERT_TRUE(pageShown(help, QStringLiteral("帮助中心")));
    // The help centre has no menu item; a 联系客服 button takes its place on the right.
    EXPECT_EQ(help->rightItem(), nullptr);
    ASSERT_NE(UIViewControllerPelmo::rightBtn(help), nullptr);
    EXPECT_EQ(UIViewControllerPelmo::rightBtn(help)->titleForState(Button::Normal), QStringLiteral("联系客服"));
    help->customerService();  // no service friend: a toast, nothing opened
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), help);
}

TEST_F(BrowseTest, MenuEntriesByModeAndLoading)
{
    BrowseViewController *browser = open(page(QStringLiteral("/web/news.html")));
    // The menu is to be opened while the page loads, when it has two entries; the four for sending
    // and sharing come once the page is in.
    ASSERT_TRUE(waitUntil([&] { return browser->isLoading(); }));
    browser->btDetailViewClick();
    EXPECT_EQ(menuTitles(browser), (QStringList{QStringLiteral("在浏览器中打开"), QStringLiteral("复制链接")}));
    browser->btDetailViewClick();  // a second tap hides it
    EXPECT_FALSE(browser->pupopView()->show());

    ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
    browser->btDetailViewClick();
    EXPECT_EQ(menuTitles(browser),
              (QStringList{QStringLiteral("发送给"), QStringLiteral("分享到同事圈"), QStringLiteral("分享到工作圈"),
                           QStringLiteral("分享到其他应用"), QStringLiteral("在浏览器中打开"), QStringLiteral("复制链接")}));
    // Counted from 0 among the six entries, 4 is 在浏览器中打开.
    browser->pupopView()->items().at(4)->selectAction();
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.value(0), QUrl(page(QStringLiteral("/web/news.html"))));
    browser->pupopView()->hide();

    // A local file: without a record, or one the cache does not hold, only
    // the desktop entry.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile::copy(testingFile(QStringLiteral("files/notes.txt")), path);
    auto *local = new BrowseViewController();
    local->setFileUrl(path);
    navigation->pushViewController(local, false);
    ScreenTestHelpers::settle();
    // The address alone may be set before the content is in, so the end of loading is awaited as
    // well.
    ASSERT_TRUE(waitUntil([&] { return local->webView()->url() == QUrl::fromLocalFile(path) && !local->isLoading(); }));
    local->btDetailViewClick();
    EXPECT_EQ(menuTitles(local), QStringList{QStringLiteral("用其他应用打开")});
    local->pupopView()->hide();
    auto file = std::make_shared<PelmoFileModel>();
    file->url = QStringLiteral("zo/docs/notes.txt");
    QFile bytes(path);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    // The record's url is the cache key; with the bytes stored under it the menu gains 转发, which
    // moves the opening entry from 0 to 1.
    QVRFileCache::shareCache().storeFileToDisk(bytes.readAll(), file->url);
    local->setProperty("file", QVariant::fromValue(file));  // as openers set it by key
    local->btDetailViewClick();
    EXPECT_EQ(menuTitles(local), (QStringList{QStringLiteral("转发"), QStringLiteral("用其他应用打开")}));
    local->pupopView()->items().at(1)->selectAction();
    EXPECT_EQ(documents->opened.value(0), QFileInfo(path).absoluteFilePath());
    // No application for the file: the user is told.
    documents->installed = false;
    local->btDetailViewClick();
    local->pupopView()->items().at(1)->selectAction();
    // Still the one from before: without an application open() is not called.
    EXPECT_EQ(documents->opened.size(), 1);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("没有安装可以打开本文件的应用"));
    documents->installed = true;
}

TEST_F(BrowseTest, LocalPdfIsDrawnAndWhatCannotBeDrawnSaysSoAndOpensElsewhere)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    const QString docx = dir.filePath(QStringLiteral("minutes.docx"));
    const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
    ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("files/plan.pdf")), pdf));
    ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("files/minutes.docx")), docx));
    QFile bad(broken);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A proper header with the rest cut off: the ending and first bytes look like a PDF, yet it
    // cannot be drawn.
    bad.write("%PDF-1.4\n1 0 obj truncated");
    bad.close();
    auto show = [&](const QString &path) {
        auto *browser = new BrowseViewController();
        browser->setFileUrl(path);
        browser->setLabelTitle(QFileInfo(path).fileName());
        navigation->pushViewController(browser, false);
        ScreenTestHelpers::settle();
        return browser;
    };

    BrowseViewController *plan = show(pdf);
    ASSERT_TRUE(plan->pdfView());
    EXPECT_TRUE(plan->pdfView()->isVisible());
    EXPECT_FALSE(plan->webView()->isVisible());
    EXPECT_FALSE(plan->unavailableView());
    EXPECT_GE(plan->pdfView()->pageCount(), 1);
    // The page has ink on it, not a blank white sheet.
    const QImage first = plan->pdfView()->renderFirstPage(300);
    ASSERT_FALSE(first.isNull());
    int ink = 0;
    // Each comparison adds 1 for a pixel darker than mid-grey, 128 of 255, and 0 otherwise; a
    // white sheet gives 0, while a drawn page has to give more than 100.
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            ink += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(ink, 100);
    EXPECT_EQ(plan->navigationItem()->title(), QStringLiteral("plan.pdf"));

    // A format without a viewer and a damaged PDF must end alike: no PDF view, the notice, and a
    // button that opens the file elsewhere.
    for (const QString &path : {docx, broken}) {
        SCOPED_TRACE(path.toStdString());
        BrowseViewController *other = show(path);
        EXPECT_FALSE(other->pdfView());
        ASSERT_TRUE(other->unavailableView());
        EXPECT_TRUE(other->unavailableView()->isVisible());
        auto *text = other->unavailableView()->findChild<Label *>(QStringLiteral("unavailableText"));
        ASSERT_TRUE(text);
        // Just the beginning is compared, so the text may go on with details.
        EXPECT_TRUE(text->text().startsWith(QStringLiteral("无法预览此文件")));
        auto *button = other->unavailableView()->findChild<Button *>(QStringLiteral("openWithOtherApp"));
        ASSERT_TRUE(button);
        ScreenTestHelpers::click(button);
        EXPECT_EQ(documents->opened.last(), QFileInfo(path).absoluteFilePath());
    }
}

TEST_F(BrowseTest, LinkEntriesHandOverTheRecordOfThePageShown)
{
    const QList<QPointer<ViewController>> &pickers = catchSharePickers();
    BrowseViewController *browser = open(page(QStringLiteral("/web/news.html")));
    ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
    browser->btDetailViewClick();
    // value(0) gives an empty string for a missing menu, so the test stops here before at(0) is
    // reached.
    ASSERT_EQ(menuTitles(browser).value(0), QStringLiteral("发送给"));
    browser->pupopView()->items().at(0)->selectAction();
    // The picker opens after the page has been read for its record, so it comes later than the
    // tap.
    ASSERT_TRUE(waitUntil([&] { return !pickers.isEmpty() && pickers.first(); }));
    // QVariant hands the record out under the type it was stored as, here the shared pointer.
    const auto record = pickers.first()->property("sendURLModel").value<std::shared_ptr<PelmoURLModel>>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->url, page(QStringLiteral("/web/news.html")));
    EXPECT_EQ(record->title, QStringLiteral("示例科技发布新版办公平台"));
    EXPECT_EQ(record->image, page(QStringLiteral("/web/office.jpg")));
    // Presented in a navigation stack of its own.
    ASSERT_NE(pickers.first()->navigationController(), nullptr);
    EXPECT_NE(pickers.first()->navigationController(), navigation.data());
}

TEST_F(BrowseTest, AScreenLeftWhileItReadsItsPageSendsNothing)
{
    const QList<QPointer<ViewController>> &pickers = catchSharePickers();
    BrowseViewController *browser = open(page(QStringLiteral("/web/news.html")));
    ASSERT_TRUE(pageShown(browser, QStringLiteral("示例科技发布新版办公平台")));
    // A server of plain HTTP elsewhere: the page's own reading script, the
    // page asked at once.
    const QString server = PelmoBaseRequestConfiguration::baseURL();
    // Changed after the page has been shown, so it affects how the page is read and not how it was
    // loaded. The former address is put back below for the tests that follow.
    PelmoAppSettings::useServer(QStringLiteral("http://192.0.2.1/"));
    browser->btDetailViewClick();
    ASSERT_EQ(menuTitles(browser).value(0), QStringLiteral("发送给"));
    // Starts the reading of the page, which is still unanswered when the browser is deleted.
    browser->pupopView()->items().at(0)->selectAction();
    // Gone before the page has answered: the page answers as it goes.
    delete browser;
    PelmoAppSettings::useServer(server);
    // Runs the pending events, so that a late answer would have its chance to open a picker.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(pickers.isEmpty());
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(BrowseTest, FilePanelDownloadAndBack)
{
    BrowseViewController *browser = open(page(QStringLiteral("/web/plan.pdf")));
    ASSERT_TRUE(waitUntil([&] { return browser->fileBackView()->isVisible(); }));
    EXPECT_EQ(browser->downloadButton()->titleForState(Button::Normal), QStringLiteral("下载"));

    // Another screen over the browser: the button pushes nothing.
    auto *over = new ViewController();
    navigation->pushViewController(over, false);
    // The browser is still in the stack but not on top, and a push from here would land over the
    // other screen.
    browser->downloadButton()->click();
    EXPECT_TRUE(downloadLists.isEmpty());
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    browser->downloadButton()->click();
    ASSERT_EQ(downloadLists.size(), 1);
    ViewController *list = downloadLists.first();
    EXPECT_EQ(list->property("source").toUInt(), 11u);
    EXPECT_TRUE(list->property("autoDownLoad").toBool());
    const auto files = list->property("files").value<QList<std::shared_ptr<PelmoFileModel>>>();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first()->url, page(QStringLiteral("/web/plan.pdf")));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    browser->backAction();  // closes the panel, the screen stays
    EXPECT_FALSE(browser->fileBackView()->isVisible());
    EXPECT_EQ(topScreen(), browser);
}

TEST_F(BrowseTest, APannedFileAlreadyCachedIsShownFromTheCache)
{
    QFile pdf(testingFile(QStringLiteral("files/plan.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Stored under the page address itself, which is the key the browser looks the file up by; the
    // panel then offers 列表中查看 instead of 下载.
    QVRFileCache::shareCache().storeFileToDisk(pdf.readAll(), page(QStringLiteral("/web/plan.pdf")));
    BrowseViewController *browser = open(page(QStringLiteral("/web/plan.pdf")));
    ASSERT_TRUE(waitUntil([&] { return browser->fileBackView()->isVisible(); }));
    EXPECT_EQ(browser->downloadButton()->titleForState(Button::Normal), QStringLiteral("列表中查看"));
    // Opened by web address, the browser now also has a local path, which is why the menu can
    // offer another application.
    EXPECT_FALSE(browser->fileUrl().isEmpty());
    browser->btDetailViewClick();
    EXPECT_EQ(menuTitles(browser), QStringList{QStringLiteral("用其他应用打开")});
}

TEST_F(BrowseTest, FirstPageBackReturnsToAMatchingScreen)
{
    auto *task = new TaskDetailViewController();
    // From the bottom the stack is root, task, plain screen, browser; going back has to skip the
    // plain screen and stop at the task.
    navigation->pushViewController(task, false);
    navigation->pushViewController(new ViewController(), false);  // a preview between
    auto *browser = new BrowseViewController();
    browser->setFileUrl(testingFile(QStringLiteral("web/help.html")));
    navigation->pushViewController(browser, false);
    ScreenTestHelpers::settle();
    browser->_backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), task);

    // A matching screen at the root is not looked at: one screen is popped.
    auto *taskRoot = new TaskDetailViewController();
    // Now the matching screen is the bottom one. With three screens in the stack one pop leaves 2,
    // while a return to the match would leave 1.
    host(taskRoot);
    navigation->pushViewController(new ViewController(), false);
    auto *second = new BrowseViewController();
    navigation->pushViewController(second, false);
    ScreenTestHelpers::settle();
    second->_backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

TEST_F(BrowseTest, SchemesOutsideTheWebAreRefused)
{
    using D = BrowseViewController::SchemeDecision;
    QTemporaryDir dir;
    // Two files with the same content: of local files only the one being shown may load, and the
    // path decides.
    const QString own = dir.filePath(QStringLiteral("own.html"));
    QFile::copy(testingFile(QStringLiteral("web/help.html")), own);
    const QString other = dir.filePath(QStringLiteral("other.html"));
    QFile::copy(testingFile(QStringLiteral("web/help.html")), other);
    // QUrl lowercases the scheme, so HTTP passes like http. For tel and mailto the address itself
    // counts too: 12;rm and nobody are refused although their schemes are allowed.
    const std::pair<QUrl, D> cases[] = {
        {QUrl(QStringLiteral("https://a.example/x")), D::Load},
        {QUrl(QStringLiteral("HTTP://a.example/x")), D::Load},
        {QUrl(QStringLiteral("about:blank")), D::Load},
        {QUrl(QStringLiteral("about:config")), D::Refuse},
        {QUrl::fromLocalFile(own), D::Load},
        {QUrl::fromLocalFile(other), D::Refuse},
        {QUrl(QStringLiteral("file:///etc/passwd")), D::Refuse},
        {QUrl(QStringLiteral("tel:13800000001")), D::Desktop},
        {QUrl(QStringLiteral("tel:12;rm")), D::Refuse},
        {QUrl(QStringLiteral("mailto:lina@example.com")), D::Desktop},
        {QUrl(QStringLiteral("mailto:nobody")), D::Refuse},
        {QUrl(QStringLiteral("javascript:alert(1)")), D::Refuse},
        {QUrl(QStringLiteral("ftp://a.example/x")), D::Refuse},
        {QUrl(QStringLiteral("data:text/html,hi")), D::Refuse},
    };
    for (const auto &[url, decision] : cases)
        EXPECT_EQ(BrowseViewController::decide(url, own), decision) << qPrintable(url.toString());

    // In a shown page: a tapped tel link goes to the desktop, a tapped ftp
    // link nowhere, a navigation to a local file is refused.
    BrowseViewController *browser = open(page(QStringLiteral("/web/second.html")));
    ASSERT_TRUE(pageShown(browser, QStringLiteral("第二篇")));
    // Clicks the element with the given id as a user would; false means that it or the engine's
    // widget was not found.
    auto tap = [&](const QString &id) {
        QVariant centre;
        // The answer comes later through the callback. An invalid one is turned into an empty
        // list, so the wait ends at once and the size check reports it.
        browser->webView()->evaluateJavaScript(
            QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                           "return [r.left+r.width/2, r.top+r.height/2];})()").arg(id),
            [&](const QVariant &v) { centre = v.isValid() ? v : QVariant(QVariantList{}); });
        if (!waitUntil([&] { return centre.isValid(); }) || centre.toList().size() != 2)
            return false;
        const QPoint at(centre.toList().at(0).toInt(), centre.toList().at(1).toInt());
        // QWebEngineView passes input on to an inner widget, its focus proxy; a click on the view
        // itself would not reach the page.
        QWidget *target = browser->webView()->engineView()->focusProxy();
        if (!target)
            return false;
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        return true;
    };
    ASSERT_TRUE(tap(QStringLiteral("tel")));
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("tel:13800000001"))});
    ASSERT_TRUE(tap(QStringLiteral("ftp")));
    // A refused tap gives no sign, so time is allowed for a wrong one.
    QTest::qWait(800);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(browser->webView()->url(), QUrl(page(QStringLiteral("/web/second.html"))));
    // Emptied so that the earlier tel address is not taken for the one expected at the end.
    opened.clear();
    browser->webView()->loadUrl(QUrl::fromLocalFile(other));
    QTest::qWait(500);
    EXPECT_EQ(browser->webView()->url(), QUrl(page(QStringLiteral("/web/second.html"))));
    // A well-formed phone address as the first address goes to the desktop.
    open(QStringLiteral("tel:13800000001"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("tel:13800000001"))});

    // A refused first address starts no probe.
    BrowseViewController *refused = open(QStringLiteral("javascript:alert(1)"));
    // The decision comes before the probe: nothing is asked of the network for a refused address.
    EXPECT_EQ(refused->probesStarted(), 0);
}

}  // namespace

