/*
 * Puts a download list on a hosted navigation stack and checks what its rows show, which menu they
 * offer and what their actions do. list() builds the screen and row() fetches a cell from its
 * table; the tests then act on the cell or the screen and read back labels, the download record,
 * the mark log and the gateway's requests. Cache entries, records and rights are normally put in
 * place before list(), because the rows take their first look from them. Downloads run through the
 * event loop, so their results are awaited with waitFor(), while menu choices and toasts from
 * local checks are read at once.
 */
#include "FileScreenFixture.h"

#include "Profession/FileTransfer/Screens/DownLoadCell.h"
#include "Profession/FileTransfer/Screens/DownLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileArrowMenu.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/Public/BrowseViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class DownLoadListTest : public FileScreenTest {
protected:
    // Each call goes through host(), which replaces the fixture's window. Screens and cells from
    // an earlier call belong to the old window, so the tests take the new return value and fetch
    // their rows again.
    DownLoadViewController *list(const QList<PelmoFileModelPtr> &files, bool autoDownLoad = false,
                                 const QString &talkId = QString(), const QString &dId = QString())
    {
        auto *root = new ViewController();
        host(root);
        auto *screen = qobject_cast<DownLoadViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DownLoadViewController")));
        QVariantList values;
        for (const auto &f : files)
            values.append(QVariant::fromValue(f));
        // The properties are set by name and before the push, so the screen has them when it first
        // loads. QObject::setProperty() turns a name the class does not declare into a dynamic
        // property without an error, so these strings have to match the screen's own.
        screen->setProperty("files", values);
        // This value comes back in the source field of the record that a row's download creates,
        // where the menu test checks for 11.
        screen->setProperty("source", 11u);
        screen->setProperty("autoDownLoad", autoDownLoad);
        screen->setProperty("talkId", talkId);
        screen->setProperty("dId", dId);
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // The cast gives null when the cell is of another class, which is why tests assert on the
    // result before reading it.
    static DownLoadCell *row(DownLoadViewController *screen, int index = 0)
    {
        return qobject_cast<DownLoadCell *>(screen->tableView()->cellForRow({0, index}));
    }
};

TEST_F(DownLoadListTest, DocumentsPreviewOnlineByExactExtension)
{
    // The extension is compared with its case: "a.pdf" passes and "a.PDF" does not. Pictures and
    // videos are refused here, although the preview screen accepts "a.jpg" and "a.mp4".
    const struct {
        const char *name;
        bool preview;
    } cases[] = {{"a.pdf", true}, {"a.PDF", false}, {"a.xlsx", true}, {"a.txt", true},
                 {"a.jpg", false}, {"a.mp4", false}, {"", false}};
    for (const auto &c : cases) {
        PelmoFileModel file;
        file.name = QString::fromUtf8(c.name);
        EXPECT_EQ(DownLoadViewController::canPreviewFile(&file), c.preview) << c.name;
    }
}

TEST_F(DownLoadListTest, EmptyListShowsTheEmptyPicture)
{
    DownLoadViewController *screen = list({});
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(UIViewControllerPelmo::noDataView(screen));
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("文件列表"));
}

TEST_F(DownLoadListTest, RowTextAndMenuFollowTheDownloadState)
{
    struct Case {
        const char *what;
        // 9 exists only in this table: it selects store() instead of record() below and is not
        // written to a record.
        int status;  // -1 no record, 9 stored in the cache
        float progress;
        // Left empty, nothing goes into the rights map, so the recogniser answers nullopt for the
        // file.
        std::optional<FileScreenSupport::FileSystemRights> fileSystem;
        QString text;
        QStringList items;
        bool button;
    };
    const QStringList stored = {"打开", "发送给", "重新下载", "删除"};
    // Progress decides between two texts for status 0: with 0.3 the row reads as paused at 30%,
    // with 0 as not downloaded. Status 3 without bytes in the cache counts as failed, yet offers a
    // plain download. A stored file changes its text, but not its menu, when it has company
    // rights.
    const QList<Case> cases = {
        {"no record", -1, 0, {}, "未下载", {"下载"}, true},
        {"waiting, part", 0, 0.3f, {}, "暂停下载 30%", {"下载"}, true},
        {"waiting, none", 0, 0, {}, "未下载", {"下载"}, true},
        {"failed", 2, 0.2f, {}, "下载失败", {"重新下载", "删除"}, true},
        {"done, file gone", 3, 1, {}, "下载失败", {"下载"}, true},
        {"paused", 4, 0.4f, {}, "暂停下载 40%", {"继续下载", "删除"}, true},
        {"stored", 9, 0, {}, "点击查看", stored, true},
        {"stored company file", 9, 0, FileScreenSupport::FileSystemRights{"1", true}, "下载完成", stored, true},
        {"company file without right", -1, 0, FileScreenSupport::FileSystemRights{"2", true}, "未下载", {"下载"}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new key for each case keeps the records, cache entries and rights of earlier rows away
        // from this one, since they are cleared only in TearDown().
        auto file = worldFile(QStringLiteral("zo/row/%1.zip").arg(++n), QStringLiteral("row.zip"), 40);
        if (c.fileSystem)
            rights.insert(file->url, *c.fileSystem);
        if (c.status == 9)
            store(*file);
        else if (c.status >= 0)
            record(*file, quint64(c.status), c.progress);
        DownLoadCell *cell = row(list({file}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->progress()->text(), c.text);
        EXPECT_EQ(cell->name()->text(), QStringLiteral("row.zip"));
        // 40 is the size in KB, and the date comes from the 1700000000000 ms that worldFile()
        // sets, 14 November 2023 in UTC.
        EXPECT_EQ(cell->fileSize()->text(), QStringLiteral("40.00KB  2023/11/14"));
        EXPECT_EQ(cell->menuTitles(), c.items);
        EXPECT_EQ(cell->operation()->isVisible(), c.button);
    }
}

TEST_F(DownLoadListTest, MenuPopsOverTheButtonAndRunsTheChosenAction)
{
    // The stall keeps the download from finishing, so the running and paused states can be checked
    // without racing it.
    gateway.stallDownload(QStringLiteral("zo/docs/plan.pdf"), 0);
    DownLoadViewController *screen = list({plan()});
    DownLoadCell *cell = row(screen);
    ScreenTestHelpers::click(cell->operation());
    FileArrowMenu *menu = FileArrowMenu::visibleMenu(window.get());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(), QStringList{QStringLiteral("下载")});
    ASSERT_TRUE(menu->choose(QStringLiteral("下载")));
    ASSERT_TRUE(cell->downloadRecord());
    EXPECT_EQ(cell->downloadRecord()->source, 11u);
    EXPECT_TRUE(cell->progress()->text().startsWith(QStringLiteral("正在下载")));

    // The menu is built from the row's state at each click, so it has to be opened and looked up
    // again to see the pause entry.
    ScreenTestHelpers::click(cell->operation());
    menu = FileArrowMenu::visibleMenu(window.get());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titles(), QStringList{QStringLiteral("暂停")});
    menu->choose(QStringLiteral("暂停"));
    EXPECT_EQ(cell->downloadRecord()->transportStatus(), 4u);
    EXPECT_EQ(cell->progress()->text(), QStringLiteral("暂停下载 0%"));
    EXPECT_EQ(cell->menuTitles(), (QStringList{QStringLiteral("继续下载"), QStringLiteral("删除")}));

    // The stall has to go before the download resumes, or the wait below would run into its time
    // limit.
    gateway.clearDownloadFault(QStringLiteral("zo/docs/plan.pdf"));
    cell->downloadAction();
    ASSERT_TRUE(waitFor([&] { return cell->progress()->text() == QStringLiteral("点击查看"); }));
    // "重新下载" deletes the stored file and starts again.
    cell->downloadAgainAction();
    // Read before the event loop runs again, so the new download cannot yet have put the file
    // back.
    EXPECT_FALSE(QVRFileCache::shareCache().fileCached(plan()->url));
    ASSERT_TRUE(waitFor([&] { return cell->progress()->text() == QStringLiteral("点击查看"); }));
}

TEST_F(DownLoadListTest, AnotherFilesNotificationLeavesTheRowAlone)
{
    DownLoadViewController *screen = list({plan()});
    DownLoadCell *cell = row(screen);
    // Another file's record at status 1 would turn the text into a running download if the row
    // took notifications without comparing files.
    const auto other = record(*minutes(), 1, 0.5f);
    PelmoTransportNotification::postOnMain(PelmoTransportNotification::statusName(), other);
    EXPECT_EQ(cell->progress()->text(), QStringLiteral("未下载"));
    EXPECT_EQ(cell->file()->url, plan()->url);

    // Its own record takes the row over, with the record's own date.
    auto own = record(*plan(), 1, 0.25f);
    // Set after record() has written the row to the table, so this date can reach the cell only
    // through the posted object. The value is noon UTC on 10 March 2024.
    own->cdate = QStringLiteral("1710072000000");
    PelmoTransportNotification::postOnMain(PelmoTransportNotification::progressName(), own);
    EXPECT_EQ(cell->file(), own);
    EXPECT_TRUE(cell->fileSize()->text().endsWith(QStringLiteral("2024/03/10")));
}

TEST_F(DownLoadListTest, AutomaticDownloadStartsOnceAndMarksTheMessage)
{
    // The id is 2^62 + 1. A double cannot hold it and would round it to ...904, so the mark lines
    // below also prove that the id stays an integer all the way. With no dId the mark goes to the
    // chat module.
    DownLoadViewController *screen = list({plan()}, true, QStringLiteral("4611686018427387905"));
    // The screen clears the flag once it has used it, so a later reload of the rows does not start
    // a second download; the single request counted below confirms it.
    EXPECT_FALSE(screen->autoDownLoad);
    ASSERT_TRUE(row(screen)->downloadRecord());
    // The row is fetched anew on each check, as the table may have replaced the cell in the
    // meantime.
    ASSERT_TRUE(waitFor([&] { return row(screen)->progress()->text() == QStringLiteral("点击查看"); }));
    EXPECT_EQ(requestsTo(QStringLiteral("files")).size(), 1);
    EXPECT_TRUE(marks.lines.contains(QStringLiteral("chat 4611686018427387905 2")));

    // Deleting sets the mark back to "1", where the finished download had set "2".
    row(screen)->deleteAction();
    EXPECT_EQ(marks.lines.last(), QStringLiteral("chat 4611686018427387905 1"));
    EXPECT_EQ(row(screen)->progress()->text(), QStringLiteral("未下载"));
}

TEST_F(DownLoadListTest, OpenPreviewsOnlineOrFromTheDeviceOrSaysToDownload)
{
    DownLoadViewController *screen = list({plan()});
    screen->previewFile(plan());
    // The preview address is asked from the gateway first, so the browser appears only after an
    // answer.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<BrowseViewController *>(topScreen()) != nullptr; }));
    auto *browser = qobject_cast<BrowseViewController *>(topScreen());
    // The page's address holds the member's session.
    EXPECT_EQ(browser->url(), gateway.sessionAddress(kMid, QStringLiteral("/preview/zo/docs/plan.pdf.html")));
    EXPECT_TRUE(browser->url().contains(QLatin1String("?mid=") + kMid + QLatin1String("&token=")));
    EXPECT_EQ(browser->labelTitle(), QStringLiteral("plan.pdf"));
    EXPECT_TRUE(browser->hideRightButton());
    EXPECT_EQ(gateway.lastRequest(2400)->value(QStringLiteral("fileUrl")), QStringLiteral("zo/docs/plan.pdf"));

    // A refused preview shows the server's text.
    screen = list({plan()});
    screen->previewFile(worldFile(QStringLiteral("zo/none/x.pdf"), QStringLiteral("x.pdf")));
    ASSERT_TRUE(waitFor([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("文件不存在"));

    auto archive = worldFile(QStringLiteral("zo/docs/archive.zip"), QStringLiteral("archive.zip"));
    screen = list({archive});
    // A zip has no online preview and nothing is stored yet, so the refusal comes without a
    // request and the toast can be read at once.
    row(screen)->openAction();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("无法预览当前文件，请下载后打开"));
    // The file is stored while the list is already showing. That the same row now opens it shows
    // that openAction() looks into the cache at the time of the call.
    store(*archive);
    row(screen)->openAction();
    browser = qobject_cast<BrowseViewController *>(topScreen());
    ASSERT_TRUE(browser);
    EXPECT_TRUE(QFileInfo(browser->fileUrl()).isFile());
}

TEST_F(DownLoadListTest, TapOpensAStoredViewableFileOrItsPreview)
{
    auto stored = plan();
    store(*stored);
    DownLoadViewController *screen = list({stored, minutes()});
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    EXPECT_TRUE(qobject_cast<BrowseViewController *>(navigation->topViewController()));

    screen = list({stored, minutes()});
    // The stall holds the preview at its running download; otherwise the finished file could open
    // a browser over it. The list was built again because the first tap left a browser on top.
    gateway.stallDownload(minutes()->url, 0);
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 1});
    auto *preview = qobject_cast<FilePreviewViewController *>(navigation->topViewController());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->url()->url, minutes()->url);
    // The tap passes the automatic start on to the preview, so a record exists without another
    // click.
    EXPECT_TRUE(preview->autoDownLoad);
    EXPECT_TRUE(preview->downloadData());
}
