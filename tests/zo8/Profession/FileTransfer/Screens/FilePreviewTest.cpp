/*
 * Opens the preview screen for a single file and checks its main button, labels, progress area and
 * menu, then the course of a download and the checks before it. open() pushes the screen with its
 * properties set, title() reads the main button and menuTitles() the popup menu. Rights, network
 * kind, free space and stored files are set through the fixture, mostly before open(), since the
 * screen decides its first state and any automatic start while it loads. Results that pass through
 * the gateway are awaited; alerts and toasts that follow a click are read directly.
 */
#include "FileScreenFixture.h"

#include "Profession/FileTransfer/FileAuthManager.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/Public/BrowseViewController.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "services/DocumentOpener.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QProgressBar>

namespace {

// Gives one answer, installed, for every path and keeps the paths it was told to open, in order.
// Its open() reports success without starting anything.
class FakeOpener : public DocumentOpener {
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

}  // namespace

class FilePreviewTest : public FileScreenTest {
protected:
    // Hosts a new window each time, so a screen returned earlier must not be used after the next
    // call. Anything to be compared between two openings has to be copied out first.
    FilePreviewViewController *open(const PelmoFileModelPtr &file, bool autoDownLoad = false,
                                    const QString &talkId = QString(), const QString &dId = QString())
    {
        auto *root = new ViewController();
        host(root);
        auto *screen = new FilePreviewViewController();
        // The model travels as a shared pointer inside the QVariant, so the screen receives this
        // very object and not a copy.
        screen->setProperty("url", QVariant::fromValue(file));
        screen->setProperty("autoDownLoad", autoDownLoad);
        screen->setProperty("talkId", talkId);
        screen->setProperty("dId", dId);
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // Reads the title even while the button is hidden, which the running download relies on: the
    // button is then invisible but already titled "暂停".
    static QString title(FilePreviewViewController *s) { return s->downloadBtn()->titleForState(Button::Normal); }
    // Opens the real popup, copies its titles and hides it again so that it does not stay over the
    // screen. When no popup was made the list is empty.
    QStringList menuTitles(FilePreviewViewController *s)
    {
        s->btnDetialClick();
        QStringList out;
        if (!s->pupopView())
            return out;
        for (const auto &item : s->pupopView()->items())
            out << item->title;
        s->pupopView()->hide();
        return out;
    }
};

TEST_F(FilePreviewTest, PreviewableByExtension)
{
    // Case matters for some extensions only: "a.JPG" passes like "a.jpg", while "a.PDF" and
    // "a.PNG" fail. The last part of the name counts, so "a.tar.doc" passes, and a bare "pdf"
    // without a dot has no extension at all.
    const struct {
        const char *name;
        bool preview;
    } cases[] = {{"a.pdf", true},  {"a.PDF", false}, {"a.jpg", true},   {"a.JPG", true},  {"a.png", true},
                 {"a.PNG", false}, {"a.dot", true},  {"a.mp4", true},   {"a.zip", false}, {"pdf", false},
                 {"", false},      {"a.tar.doc", true}};
    for (const auto &c : cases) {
        PelmoFileModel file;
        file.name = QString::fromUtf8(c.name);
        EXPECT_EQ(FilePreviewViewController::canPreviewFile(&file), c.preview) << c.name;
    }
    EXPECT_FALSE(FilePreviewViewController::canPreviewFile(nullptr));
}

TEST_F(FilePreviewTest, RendersEachStateOfAFile)
{
    struct Case {
        const char *what;
        QString name;
        bool stored;
        int status;  // -1: no download record
        float progress;
        std::optional<FileScreenSupport::FileSystemRights> fileSystem;
        QString title;  // empty: the main button is hidden
        bool progressShown;
        QString progressText;  // prefix
        QString prompt;        // empty: hidden
    };
    // The second value makes the difference: with true this right withholds the download, with
    // false the same string leaves it allowed, as the company file test below shows.
    const FileScreenSupport::FileSystemRights previewOnly{QStringLiteral("0"), true};
    const QString twoLines = QStringLiteral("佩莫暂不支持打开该文件\n你可以用其他应用打开");
    const QString oneLine = QStringLiteral("佩莫暂不支持打开该文件");
    // Without a record, three things decide the main button: whether the file is stored, whether
    // its extension can be previewed, and whether it may be downloaded. If none of them leaves an
    // action, the button is hidden and the prompt drops its second line about other applications.
    // With a record and no stored file, the status decides, and the progress area shows for 0 and
    // 4 but not for 2 or 3.
    const QList<Case> cases = {
        {"stored, previewable", "plan.pdf", true, -1, 0, {}, "预览", false, {}, {}},
        {"stored, other app", "archive.zip", true, -1, 0, {}, "用其他应用打开", false, {}, twoLines},
        {"stored, no right", "archive.zip", true, -1, 0, previewOnly, {}, false, {}, oneLine},
        {"not stored, right", "archive.zip", false, -1, 0, {}, "下载", false, {}, {}},
        {"not stored, preview only", "plan.pdf", false, -1, 0, previewOnly, "预览", false, {}, {}},
        {"not stored, neither", "archive.zip", false, -1, 0, previewOnly, {}, false, {}, oneLine},
        {"not started", "archive.zip", false, 0, 0, {}, "下载", true, "未开始", {}},
        {"not started, part", "archive.zip", false, 0, 0.5f, {}, "下载", true, "未开始下载...(", {}},
        {"failed", "archive.zip", false, 2, 0.3f, {}, "重新下载", false, {}, {}},
        {"done, gone", "archive.zip", false, 3, 1, {}, "预览", false, {}, {}},
        {"paused", "archive.zip", false, 4, 0.4f, {}, "继续下载", true, "暂停下载...(", {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The running number gives each case its own key, so records and rights of earlier cases
        // do not apply. The name stays at the end because its extension drives the outcome.
        auto file = worldFile(QStringLiteral("zo/case/%1/").arg(++n) + c.name, c.name, 2048);
        if (c.fileSystem)
            rights.insert(file->url, *c.fileSystem);
        if (c.stored)
            store(*file);
        if (c.status >= 0)
            record(*file, quint64(c.status), c.progress);
        FilePreviewViewController *screen = open(file);
        EXPECT_EQ(screen->downloadBtn()->isVisible(), !c.title.isEmpty());
        if (!c.title.isEmpty()) {
            EXPECT_EQ(title(screen), c.title);
        }
        EXPECT_EQ(screen->progressBackView()->isVisible(), c.progressShown);
        if (c.progressShown) {
            // Only the start is compared, since figures follow the opening bracket.
            EXPECT_TRUE(screen->progressLabel()->text().startsWith(c.progressText)) << qPrintable(screen->progressLabel()->text());
        }
        EXPECT_EQ(screen->promptLabel()->isVisible(), !c.prompt.isEmpty());
        if (!c.prompt.isEmpty()) {
            EXPECT_EQ(screen->promptLabel()->text(), c.prompt);
        }
        // The failure is announced as soon as the screen opens on such a record, without a click.
        if (c.status == 2) {
            EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("下载失败，请重试"));
        }
        // The case is picked by its label, so this text and the one in the table have to change
        // together; otherwise the two checks below are silently skipped.
        if (QString::fromUtf8(c.what) == QLatin1String("not stored, neither")) {
            EXPECT_FALSE(screen->hasRightButton());
            EXPECT_EQ(screen->promptTop(), -80);
        }
        // 2048 KB divided by 1024 gives the 2.00MB shown.
        EXPECT_EQ(screen->sizeLabel()->text(), QStringLiteral("2.00MB  2023/11/14"));
    }
}

TEST_F(FilePreviewTest, DownloadsPausesResumesAndOpensTheFileWhenDone)
{
    gateway.stallDownload(QStringLiteral("zo/docs/plan.pdf"), 100);
    auto file = plan();
    // The size is in KB and given as text, so the progress is counted against a file of 3 KB.
    file->setFileSize(QStringLiteral("3"));
    FilePreviewViewController *screen = open(file, true, QStringLiteral("77"));
    // The automatic start happens while the screen loads, so the record is there as soon as open()
    // returns.
    ASSERT_TRUE(screen->downloadData());
    EXPECT_EQ(screen->downloadData()->source, 9u);
    // Starting a download also notes, per account and url, that the user may keep the file. A
    // download made only for viewing notes the opposite.
    EXPECT_TRUE(FileAuthManager::hasDownAuth(kMid, file->url));
    ASSERT_TRUE(waitFor([&] { return screen->progressLabel()->text().startsWith(QStringLiteral("正在下载...")); }));
    // While the transfer runs the main button gives way to the separate pause button, which takes
    // the click below.
    EXPECT_FALSE(screen->downloadBtn()->isVisible());
    EXPECT_EQ(title(screen), QStringLiteral("暂停"));
    // The download's record now stands for the file: the date stays the file's.
    EXPECT_TRUE(screen->sizeLabel()->text().endsWith(QStringLiteral("  2023/11/14"))) << qPrintable(screen->sizeLabel()->text());

    ScreenTestHelpers::click(screen->pauseBtn());
    EXPECT_EQ(screen->downloadData()->transportStatus(), 4u);
    EXPECT_TRUE(screen->downloadBtn()->isVisible());
    EXPECT_EQ(title(screen), QStringLiteral("继续下载"));
    EXPECT_TRUE(screen->progressLabel()->text().startsWith(QStringLiteral("暂停下载...")));

    // Cleared before the click, so that the resumed transfer can run to its end.
    gateway.clearDownloadFault(QStringLiteral("zo/docs/plan.pdf"));
    ScreenTestHelpers::click(screen->downloadBtn());
    // Stored after a download made here: a previewable file opens by itself.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<BrowseViewController *>(topScreen()) != nullptr; }));
    auto *browser = qobject_cast<BrowseViewController *>(topScreen());
    EXPECT_EQ(browser->labelTitle(), QStringLiteral("plan.pdf"));
    EXPECT_TRUE(QFileInfo(browser->fileUrl()).isFile());
    // Only a talkId was given, so the finished download marks the chat message and not a
    // discussion.
    EXPECT_TRUE(marks.lines.contains(QStringLiteral("chat 77 2")));
}

TEST_F(FilePreviewTest, ItsUrlStaysTheFileItWasOpenedWithOnceADownloadStarts)
{
    // The stall keeps a download record in place of the file on the screen, which is the state in
    // which the wrong date could leak out through the property.
    gateway.stallDownload(QStringLiteral("zo/docs/plan.pdf"), 100);
    const auto file = plan();
    FilePreviewViewController *screen = open(file, true);
    ASSERT_TRUE(screen->downloadData());
    ASSERT_TRUE(waitFor([&] { return screen->progressLabel()->text().startsWith(QStringLiteral("正在下载...")); }));
    // The same file opened again from what this screen reports it shows: the
    // same name, size and date, not the download's time.
    const auto reported = screen->property("url").value<PelmoFileModelPtr>();
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->cdate, file->cdate);
    // Copied before the second open(), because that replaces the window this screen lives in.
    const QStringList shown{screen->nameLabel()->text(), screen->sizeLabel()->text()};
    gateway.clearDownloadFault(QStringLiteral("zo/docs/plan.pdf"));
    FilePreviewViewController *again = open(reported);
    EXPECT_EQ((QStringList{again->nameLabel()->text(), again->sizeLabel()->text()}), shown);
}

TEST_F(FilePreviewTest, ADownloadEndingUnderAnotherScreenOpensNothingOverIt)
{
    gateway.stallDownload(QStringLiteral("zo/docs/plan.pdf"), 100);
    auto file = plan();
    file->setFileSize(QStringLiteral("3"));
    FilePreviewViewController *screen = open(file, true);
    ASSERT_TRUE(waitFor([&] { return screen->progressLabel()->text().startsWith(QStringLiteral("正在下载...")); }));
    // Pushed while the transfer is still stalled, so the download is certain to end with this
    // screen on top.
    auto *over = new ViewController();
    navigation->pushViewController(over, false);
    ScreenTestHelpers::settle();

    gateway.clearDownloadFault(QStringLiteral("zo/docs/plan.pdf"));
    // The covered screen stays in the stack, so its record can still be followed to status 3.
    ASSERT_TRUE(waitFor([&] { return screen->downloadData()->transportStatus() == 3; }));
    // Gives a browser that should not come the time to appear; without it the next check could
    // pass too early.
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), over);
    // Back on the preview, the stored file is one tap away.
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(title(screen), QStringLiteral("预览"));
}

TEST_F(FilePreviewTest, AutomaticStartOnlyOnWifiAndOnlyForAFileNotStored)
{
    // The stall keeps a download, should one start by mistake, from ending and changing the title.
    // The network kind is set before open() because the start is decided during loading.
    gateway.stallDownload(QStringLiteral("zo/docs/plan.pdf"), 0);
    mobile = true;
    FilePreviewViewController *screen = open(plan(), true);
    EXPECT_FALSE(screen->downloadData());
    EXPECT_EQ(title(screen), QStringLiteral("下载"));

    mobile = false;
    auto stored = minutes();
    store(*stored);
    screen = open(stored, true);
    EXPECT_FALSE(screen->downloadData());
    EXPECT_EQ(title(screen), QStringLiteral("预览"));
    // Covers both openings: neither the mobile network case nor the stored file asked the gateway
    // for bytes.
    EXPECT_TRUE(requestsTo(QStringLiteral("files")).isEmpty());
}

TEST_F(FilePreviewTest, SpaceAndMobileNetworkChecksBeforeADownload)
{
    struct Case {
        const char *what;
        qint64 sizeKb;
        qint64 freeMb;
        bool onMobile;
        QString alert;   // empty: none
        QString choose;  // the alert button pressed
        bool started;
    };
    // 15360 KB is 15 MB, so with the 10 MB margin 25 MB are needed: 26 pass and 24 raise the
    // alert. On a mobile network the limit includes its own value, so 10240 KB, exactly 10 MB,
    // starts without a question and 10241 KB asks first. The 100 MB free in those cases keep the
    // space check out of the way.
    const QList<Case> cases = {
        {"room for the file and 10 MB", 15360, 26, false, {}, {}, true},
        {"less than the file and 10 MB", 15360, 24, false, "系统可用空间不足", "取消", false},
        {"10 MB on a mobile network", 10240, 100, true, {}, {}, true},
        {"more than 10 MB, cancelled", 10241, 100, true, "您正在使用2G/3G/4G网络", "取消", false},
        {"more than 10 MB, confirmed", 10241, 100, true, "您正在使用2G/3G/4G网络", "继续预览", true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freeBytes = c.freeMb * kMB;
        mobile = c.onMobile;
        FilePreviewViewController *screen =
            open(worldFile(QStringLiteral("zo/missing/%1.zip").arg(++n), QStringLiteral("big.zip"), c.sizeKb));
        ScreenTestHelpers::click(screen->downloadBtn());
        AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
        // A missing alert becomes an empty string, which matches the cases that expect none.
        EXPECT_EQ(alert ? alert->title() : QString(), c.alert);
        if (alert)
            ScreenTestHelpers::chooseAlertButton(c.choose, window.get());
        // A record exists only once a download has begun, so it tells whether the checks let it
        // through.
        EXPECT_EQ(screen->downloadData() != nullptr, c.started);
        if (c.choose == QStringLiteral("取消") && c.onMobile) {
            // Declining the mobile network question leaves the button offering to continue,
            // although no record was made.
            EXPECT_EQ(title(screen), QStringLiteral("继续下载"));
        }
    }
}

TEST_F(FilePreviewTest, DownloadAgainGoesThroughTheSameChecks)
{
    auto file = worldFile(QStringLiteral("zo/missing/again.zip"), QStringLiteral("again.zip"), 15360);
    const auto failed = record(*file, 2);
    // 20 MB is less than the 25 MB that a 15 MB file needs with its margin, so the first click
    // meets the alert.
    freeBytes = 20 * kMB;
    FilePreviewViewController *screen = open(file);
    ASSERT_EQ(title(screen), QStringLiteral("重新下载"));
    ScreenTestHelpers::click(screen->downloadBtn());
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert(window.get()));
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get());
    // The old record must survive a cancelled attempt, so it may be replaced only after the checks
    // have passed.
    EXPECT_EQ(screen->downloadData()->transportId(), failed->transportId());

    freeBytes = 100 * kMB;
    ScreenTestHelpers::click(screen->downloadBtn());
    ASSERT_TRUE(screen->downloadData());
    // A new id shows that the download starts over with a record of its own instead of reviving
    // the failed one.
    EXPECT_NE(screen->downloadData()->transportId(), failed->transportId());
    EXPECT_TRUE(FileAuthManager::hasDownAuth(kMid, file->url));
}

TEST_F(FilePreviewTest, MenuFollowsRightsAndTheStoredFile)
{
    auto file = worldFile(QStringLiteral("zo/docs/archive.zip"), QStringLiteral("archive.zip"));
    // Each step opens the screen again, so its menu is built from the rights and the cache as they
    // are then.
    EXPECT_EQ(menuTitles(open(file)), QStringList{QStringLiteral("转发")});
    store(*file);
    EXPECT_EQ(menuTitles(open(file)),
              (QStringList{QStringLiteral("转发"), QStringLiteral("删除本地文件"), QStringLiteral("其他应用打开")}));
    rights.insert(file->url, {QStringLiteral("0"), true});
    // Without the download right, forwarding and other applications disappear even for a stored
    // file; only removing the local copy is left.
    EXPECT_EQ(menuTitles(open(file)), QStringList{QStringLiteral("删除本地文件")});
}

TEST_F(FilePreviewTest, OpensInAnotherApplicationOnlyAStoredFileWithAHandler)
{
    auto opener = std::make_shared<FakeOpener>();
    // The opener is shared by the whole process, so the last line of the test takes the fake out
    // again.
    DocumentOpener::setShared(opener);
    auto file = worldFile(QStringLiteral("zo/docs/archive.zip"), QStringLiteral("archive.zip"));
    FilePreviewViewController *screen = open(file);
    // Called directly, because the main button of a file that is not stored offers the download
    // and would not lead here.
    screen->openInOtherApp(file);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("找不到当前文件"));

    store(*file);
    screen = open(file);
    ASSERT_EQ(title(screen), QStringLiteral("用其他应用打开"));
    ScreenTestHelpers::click(screen->downloadBtn());
    ASSERT_EQ(opener->opened.size(), 1);
    // The other application is handed the path inside the cache, not the file's url.
    EXPECT_EQ(opener->opened.first(), QVRFileCache::shareCache().filePathForKey(file->url));

    // Changed under the open screen: the handler is asked for at each click, so the same button
    // now ends in the toast.
    opener->installed = false;
    ScreenTestHelpers::click(screen->downloadBtn());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("没有安装可以打开本文件的应用"));
    DocumentOpener::setShared(nullptr);
}

TEST_F(FilePreviewTest, MarksTheDiscussionMessageAndPostsItsNotice)
{
    auto file = minutes();
    store(*file);
    // With a dId the mark goes to the discussion module, and opening a file that is already stored
    // sets it to "2" without any download.
    FilePreviewViewController *screen = open(file, false, QStringLiteral("5"), QStringLiteral("9000000000001"));
    EXPECT_EQ(marks.lines, QStringList{QStringLiteral("discuss 5 9000000000001 2")});
    // Downloaded: the notice comes two seconds later.
    EXPECT_EQ(discussNotices, 0);
    // 4000 ms leaves room for the two second delay.
    ASSERT_TRUE(waitFor([&] { return discussNotices == 1; }, 4000));

    screen->deleteAction();
    EXPECT_EQ(marks.lines.last(), QStringLiteral("discuss 5 9000000000001 1"));
    // The deletion posts its notice at once, so the count is read without waiting.
    EXPECT_EQ(discussNotices, 2);
    EXPECT_FALSE(QVRFileCache::shareCache().fileCached(file->url));
    EXPECT_EQ(title(screen), QStringLiteral("下载"));
}

TEST_F(FilePreviewTest, CompanyFileRightsDecideDownloadOrPreview)
{
    auto file = plan();
    // With false as second value the restriction does not apply and the file can be downloaded
    // like any other.
    rights.insert(file->url, {QStringLiteral("0"), false});
    FilePreviewViewController *screen = open(file);
    EXPECT_TRUE(screen->hasDownAuth());
    EXPECT_EQ(title(screen), QStringLiteral("下载"));

    rights.insert(file->url, {QStringLiteral("0"), true});
    // Keeps the download for viewing under way, so its record can be checked before a finished
    // file opens by itself.
    gateway.stallDownload(file->url, 0);
    screen = open(file);
    EXPECT_FALSE(screen->hasDownAuth());
    ASSERT_EQ(title(screen), QStringLiteral("预览"));
    // Preview without the right: downloaded for viewing, the right noted as missing.
    ScreenTestHelpers::click(screen->downloadBtn());
    EXPECT_TRUE(screen->downloadData());
    EXPECT_FALSE(FileAuthManager::hasDownAuth(kMid, file->url));
}

TEST_F(FilePreviewTest, ClassOperationOpensStoredFilesAndRefusesMissingArguments)
{
    auto *root = new ViewController();
    host(root);
    // A toast still appears without a controller, so the message does not depend on the missing
    // argument.
    FilePreviewViewController::previewFile(plan(), nullptr);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("未指定控制器"));
    FilePreviewViewController::previewFile(nullptr, root);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("未选择文件"));

    auto file = plan();
    store(*file);
    // These rights hide the download button in the list, yet a file that is already stored still
    // opens.
    rights.insert(file->url, {QStringLiteral("2"), true});
    FilePreviewViewController::previewFile(file, root);
    auto *browser = qobject_cast<BrowseViewController *>(navigation->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->labelTitle(), QStringLiteral("plan.pdf"));
    EXPECT_TRUE(browser->hideRightButton());
    // The browser holds an absolute path, so the cache's path is made absolute before the two are
    // compared.
    EXPECT_EQ(browser->fileUrl(), QFileInfo(QVRFileCache::shareCache().filePathForKey(file->url)).absoluteFilePath());
}

