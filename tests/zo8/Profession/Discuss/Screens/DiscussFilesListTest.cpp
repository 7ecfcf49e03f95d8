/*
 * Checks a discussion's file list against the fake gateway's 936 answers: paging, refreshing, a
 * failed page, the look of the rows and what a tap opens. FilesServer makes up any number of files
 * and notes each page it is asked for, while tests that pass no server use the files the fixture
 * already has. The server is shared with the gateway's handler, which runs on another thread, so
 * its notes are read through a lock. Screens load asynchronously, so each test waits for one load
 * to end before it starts the next; a pull made too early would blur which page was being asked
 * for.
 */
#include "NoticeScreenFixture.h"

#include "Cache/QVRFileCache.h"
#include "Profession/Discuss/Screens/DiscussFilesViewController.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include <QJsonArray>
#include <mutex>

namespace {

// A 936 answer of `total` files in pages; `failPage` fails once.
struct FilesServer {
    int total = 0;
    // Pages count from 1, so 0 means that no page fails. It is set back to 0 when used, which lets
    // a second request for the same page succeed.
    int failPage = 0;
    // Page numbers in the order they arrived, failed ones included, so a retry shows up as a
    // repeated number.
    QList<int> pagesAsked;
    std::mutex lock;  // the gateway answers on its own thread

    // Returns a copy made under the lock, so the test can compare it while the gateway's thread
    // goes on appending.
    QList<int> asked()
    {
        std::lock_guard guard(lock);
        return pagesAsked;
    }

    QJsonObject answer(const GatewayRequest &r)
    {
        const int page = r.value("page").toInt();
        const int size = r.value("size").toInt();
        // Held to the end of the answer, since both the page notes and the one-time failure are
        // changed here.
        std::lock_guard guard(lock);
        pagesAsked.append(page);
        if (page == failPage) {
            failPage = 0;
            return QJsonObject{{"ret", -1}, {"msg", "文件加载失败"}};
        }
        QJsonArray list;
        // With 150 files and a size of 100, page 2 gives f100 to f149. With exactly 100 files page
        // 2 starts at 100 and stops at once, so a page past the end is an empty list with ret 0
        // and not an error.
        for (int i = (page - 1) * size; i < total && i < page * size; ++i)
            list.append(QJsonObject{{"id", QStringLiteral("f%1").arg(i)},
                                    {"url", QStringLiteral("zo/docs/f%1.pdf").arg(i)},
                                    {"name", QStringLiteral("f%1.pdf").arg(i)},
                                    {"type", "4"},
                                    {"mid", "10002"},
                                    {"cdate", "1700000000000"}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    }
};

}  // namespace

class DiscussFilesListTest : public NoticeScreenTest {
protected:
    // The server outlives the test body: the gateway may answer after it.
    DiscussFilesViewController *openFiles(const std::shared_ptr<FilesServer> &server, const QString &dId = kWeekly)
    {
        // With a null server the 936 answer stays as the fixture set it, which the tests on
        // plan.pdf and office.jpg rely on. The lambda holds its own shared pointer to the server.
        if (server)
            gateway.on(936, [server](const GatewayRequest &r) { return server->answer(r); });
        return open<DiscussFilesViewController>(QStringLiteral("DiscussFilesViewController"), {{"dId", dId}});
    }
    // Calls the handler the foot control would call, without any scrolling or dragging.
    static void loadMore(DiscussFilesViewController *screen)
    {
        screen->refreshControlBeginLoad(screen->footView());
    }
};

// The answer carries no total, so the screen has to judge from the length of a page whether more
// may follow.
TEST_F(DiscussFilesListTest, PagesOfOneHundredOfferMoreUntilAShortPage)
{
    struct Case {
        int total;
        bool moreAfterFirst;
    };
    // The totals sit on either side of the page size. A full page of 100 must offer more although
    // nothing is left; 99 rows are a short page and end the list.
    for (const Case c : {Case{100, true}, Case{99, false}}) {
        auto serverPtr = std::make_shared<FilesServer>();
        FilesServer &server = *serverPtr;
        server.total = c.total;
        auto *screen = openFiles(serverPtr);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitFor([&] { return screen->datas().size() == c.total; })) << c.total;
        EXPECT_EQ(screen->currentPage(), 1);
        EXPECT_EQ(screen->footView()->hasMore(), c.moreAfterFirst) << c.total;
        // Takes the last request because the loop opens a screen for each case and both ask the
        // gateway for 936.
        const GatewayRequest first = requestsOf(936).last();
        EXPECT_EQ(first.value("size"), "100");
        EXPECT_EQ(first.value("page"), "1");
        EXPECT_EQ(first.value("dId"), kWeekly);
        if (c.total == 100) {
            loadMore(screen);
            // The server notes page 2 before its answer reaches the screen, so the count alone
            // would be too early; loading() tells when the answer has been taken in.
            ASSERT_TRUE(waitFor([&] { return server.asked().size() == 2 && !screen->loading(); }));
            EXPECT_EQ(screen->datas().size(), 100);
            EXPECT_FALSE(screen->footView()->hasMore());
            // An empty page still counts as loaded: the page number moves to 2 while the rows stay
            // at 100.
            EXPECT_EQ(screen->currentPage(), 2);
        }
    }
}

TEST_F(DiscussFilesListTest, PullingDownReplacesTheRowsWithPageOne)
{
    auto serverPtr = std::make_shared<FilesServer>();
    FilesServer &server = *serverPtr;
    server.total = 150;
    auto *screen = openFiles(serverPtr);
    ASSERT_TRUE(waitFor([&] { return screen->datas().size() == 100; }));
    loadMore(screen);
    ASSERT_TRUE(waitFor([&] { return screen->datas().size() == 150; }));
    screen->refreshControlBeginLoad(screen->headView());
    // The third request is the refresh, after pages 1 and 2. Until loading ends the 150 old rows
    // may still be there.
    ASSERT_TRUE(waitFor([&] { return server.asked().size() == 3 && !screen->loading(); }));
    // 100 rows mean the list was replaced; appending page one to what was shown would give 250.
    EXPECT_EQ(screen->datas().size(), 100);
    EXPECT_EQ(screen->datas().first()->name, "f0.pdf");
}

TEST_F(DiscussFilesListTest, AFailedLoadMoreKeepsTheRowsAndIsAskedAgain)
{
    auto serverPtr = std::make_shared<FilesServer>();
    FilesServer &server = *serverPtr;
    server.total = 150;
    // Page 1 loads normally, the first request for page 2 is refused, and the next one for it is
    // answered.
    server.failPage = 2;
    auto *screen = openFiles(serverPtr);
    ASSERT_TRUE(waitFor([&] { return screen->datas().size() == 100; }));
    loadMore(screen);
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "文件加载失败"; }));
    // The toast alone does not show that the load is over, and the retry below needs the screen
    // idle.
    ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
    EXPECT_EQ(screen->datas().size(), 100);
    loadMore(screen);
    ASSERT_TRUE(waitFor([&] { return screen->datas().size() == 150; }));
    // The second 2 is the point: a refused page must not move the page number on, or the retry
    // would ask for page 3 and rows 100 to 149 would be skipped.
    EXPECT_EQ(server.asked(), (QList<int>{1, 2, 2}));
}

TEST_F(DiscussFilesListTest, WithoutADiscussionNothingIsAsked)
{
    auto *screen = openFiles(nullptr, QString());
    ASSERT_TRUE(screen);
    // Lets pending events run first, so that a request sent with a delay would be seen by the
    // checks below.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(requestsOf(936).isEmpty());
    EXPECT_TRUE(screen->datas().isEmpty());
}

TEST_F(DiscussFilesListTest, TheWorldsFilesAreListedWithTheirRows)
{
    auto *screen = openFiles(nullptr);
    ASSERT_TRUE(waitFor([&] { return !screen->datas().isEmpty(); }));
    QStringList names;
    for (const auto &file : screen->datas())
        names << file->name;
    EXPECT_TRUE(names.contains("plan.pdf")) << qPrintable(names.join(','));
    EXPECT_TRUE(names.contains("office.jpg")) << qPrintable(names.join(','));
    EXPECT_FALSE(emptyImageShown(screen));
    // Only the last row shows the bottom line.
    auto *table = screen->tableView();
    // The cell is asked from the screen by section and row, so the check does not depend on what
    // is scrolled into view.
    auto *first = static_cast<FileSingleTableViewCell *>(screen->cellForRow(table, {0, 0}));
    EXPECT_TRUE(first->buttonLine()->isHidden());
    const int last = int(screen->datas().size()) - 1;
    auto *lastCell = static_cast<FileSingleTableViewCell *>(screen->cellForRow(table, {0, last}));
    EXPECT_FALSE(lastCell->buttonLine()->isHidden());
    EXPECT_TRUE(lastCell->rightUtilityButtons().isEmpty());
}

// The three taps build on each other: plan.pdf has to be tapped before it is stored, or the
// download case could not be seen.
TEST_F(DiscussFilesListTest, TapsOpenEachKindOfFileItsOwnWay)
{
    auto *screen = openFiles(nullptr);
    ASSERT_TRUE(waitFor([&] { return !screen->datas().isEmpty(); }));
    const auto rowOf = [&](const QString &name) {
        for (int i = 0; i < screen->datas().size(); ++i)
            if (screen->datas().at(i)->name == name)
                return i;
        // No such row. Callers assert that the result is at least 0 before they use it as a row
        // number.
        return -1;
    };

    // A picture: the viewer with the file's address.
    ASSERT_GE(rowOf("office.jpg"), 0);
    screen->didSelectRow(screen->tableView(), {0, rowOf("office.jpg")});
    ASSERT_TRUE(waitFor([&] { return topScreen() != screen; }));
    // The viewer is recognised by its class name as text, so renaming the class breaks this line
    // when the test runs, not when it is compiled.
    EXPECT_EQ(QString::fromLatin1(topScreen()->metaObject()->className()), "KDImageLookViewController");
    EXPECT_EQ(topScreen()->property("bigUrl").toString(), "zo/pictures/office.jpg");
    // The list has to be on top again before the next tap, because the following wait takes any
    // other top screen as the one just opened.
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return topScreen() == screen; }));

    // A file not yet downloaded: the preview screen, downloading.
    const int plan = rowOf("plan.pdf");
    ASSERT_GE(plan, 0);
    screen->didSelectRow(screen->tableView(), {0, plan});
    ASSERT_TRUE(waitFor([&] { return topScreen() != screen; }));
    auto *preview = qobject_cast<FilePreviewViewController *>(topScreen());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->property("autoDownLoad").toBool());
    ASSERT_TRUE(preview->url());
    EXPECT_EQ(preview->url()->url, "zo/docs/plan.pdf");
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return topScreen() == screen; }));

    // A stored PDF opens in the built-in viewer at once.
    QVRFileCache::shareCache().storeFileToDisk(QByteArrayLiteral("%PDF-1.4 stored"), "zo/docs/plan.pdf");
    // The bytes were stored under the file's url, the same text the preview was given above, and
    // that is how the screen finds them for the row.
    screen->didSelectRow(screen->tableView(), {0, plan});
    ASSERT_TRUE(waitFor([&] { return topScreen() != screen; }));
    EXPECT_EQ(qobject_cast<FilePreviewViewController *>(topScreen()), nullptr);
    // Empties the cache so the stored plan.pdf does not turn a later test's download case into an
    // opened file.
    QVRFileCache::shareCache().clearCache();
}
