/*
 * Checks which stored downloads the file management page and the local file chooser show, and what
 * the chooser gives back. A test first writes download records that differ in source, member,
 * company, status or presence on disk, then opens the screen and compares file names. Records and
 * rights go in before the screen is presented, because no test refreshes a list afterwards. The
 * chooser tests build on the download fixture and receive their result through a finish callback
 * that fills two fixture fields.
 */
#include "FileScreenFixture.h"

#include "Profession/FileTransfer/FileAuthManager.h"
#include "Profession/FileTransfer/Screens/DownLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileSystemFileManagerViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewController.h"
#include "Profession/FileTransfer/Screens/LocolFileSelectViewController.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

class TransferListTest : public FileScreenTest {
protected:
    // A download of its own file id, stored or not.
    std::shared_ptr<PelmoDownloadFileModel> download(const QString &name, quint64 status, bool stored,
                                                     quint64 source = 9, const QString &mid = kMid,
                                                     const QString &coId = QStringLiteral("20001"))
    {
        // The name becomes part of the path, so downloads within one test need different names to
        // be different files. When the store step is skipped the record is still written, which is
        // how a download without its file is set up.
        auto file = worldFile(QStringLiteral("zo/t/") + name, name);
        if (stored)
            store(*file);
        // Status 3 is a finished download and gets progress 1; any other status is recorded as
        // half done.
        return record(*file, status, status == 3 ? 1 : 0.5f, source, mid, coId);
    }
    static QStringList names(const QList<PelmoFileModelPtr> &files)
    {
        QStringList out;
        for (const auto &f : files)
            out << f->name;
        return out;
    }
    bool recordExists(const std::shared_ptr<PelmoDownloadFileModel> &r)
    {
        // Asks the database by url rather than the screen, because a download left off the list
        // may still keep its record.
        return db()->rowCount<PelmoDownloadFileModel>(QVRDBWhere(QStringLiteral("url=?"), {r->url})) > 0;
    }
};

TEST_F(TransferListTest, DownloadPageListsStoredSource9DownloadsOfTheMemberAndCompany)
{
    // Just a.pdf and h.pdf meet every condition. b.pdf and c.pdf have no file, d.pdf and e.pdf
    // carry sources 11 and 0, f.pdf belongs to another member and g.pdf to another company. h.pdf
    // has status 1, so the file being there is what counts, not a finished status.
    const auto older = download(QStringLiteral("a.pdf"), 3, true);
    const auto paused = download(QStringLiteral("b.pdf"), 4, false);
    const auto gone = download(QStringLiteral("c.pdf"), 3, false);
    download(QStringLiteral("d.pdf"), 3, true, 11);
    download(QStringLiteral("e.pdf"), 3, true, 0);
    download(QStringLiteral("f.pdf"), 3, true, 9, QStringLiteral("10002"));
    download(QStringLiteral("g.pdf"), 3, true, 9, kMid, QStringLiteral("20002"));
    const auto newer = download(QStringLiteral("h.pdf"), 1, true);

    auto *screen = new FileSystemFileManagerViewController();
    UIViewControllerPelmo::setCoId(screen, QStringLiteral("20001"));
    auto *root = new ViewController();
    host(root);
    root->presentViewController(new BaseNavViewController(screen), false);
    ScreenTestHelpers::settle();

    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("文件管理"));
    ASSERT_TRUE(screen->fileDownloadView());
    // Newest first: h.pdf was recorded last, a.pdf first.
    EXPECT_EQ(names(screen->fileDownloadView()->files()), (QStringList{QStringLiteral("h.pdf"), QStringLiteral("a.pdf")}));
    EXPECT_EQ(screen->fileDownloadView()->source, 9u);
    EXPECT_EQ(screen->fileUploadView()->type, 17);
    EXPECT_EQ(screen->fileUploadView()->source, 9u);
    // A finished download whose file went is forgotten; an unfinished one stays.
    EXPECT_FALSE(recordExists(gone));
    EXPECT_TRUE(recordExists(paused));
    EXPECT_TRUE(recordExists(older));

    ScreenTestHelpers::click(screen->btnDownload());
    EXPECT_TRUE(screen->fileDownloadView()->isVisible());
    EXPECT_FALSE(screen->fileUploadView()->isVisible());
    EXPECT_TRUE(screen->btnDownload()->isSelected());
    // Clicking the tab that is already selected must leave its list showing, not toggle it away.
    ScreenTestHelpers::click(screen->btnDownload());
    EXPECT_TRUE(screen->fileDownloadView()->isVisible());
    ScreenTestHelpers::click(screen->btnUpload());
    EXPECT_TRUE(screen->fileUploadView()->isVisible());
    EXPECT_FALSE(screen->fileDownloadView()->isVisible());

    // Without a company nothing matches.
    EXPECT_TRUE(FileSystemFileManagerViewController::storedDownloads(kMid, QString()).isEmpty());
    Q_UNUSED(newer)
}

class ChooserTest : public TransferListTest {
protected:
    LocolFileSelectViewController *chooser(qint64 max, const QString &coId = QString())
    {
        auto *root = new ViewController();
        host(root);
        auto *screen = new LocolFileSelectViewController();
        // The limit and the company are set before the screen is presented, so they are in place
        // when it first builds its list. An empty coId leaves the company unset, which is a case
        // of its own.
        screen->setProperty("maxSelectCount", max);
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(screen, coId);
        auto *holder = new BaseNavViewController(screen);
        // The callback sits on the presented navigation controller, not on the chooser inside it.
        // The fields it fills are not reset between choosers, so a test that opens two sees the
        // count add up.
        holder->setFinishActionCallback([this](const QVariant &v) {
            handedOver = v;
            ++handOvers;
        });
        root->presentViewController(holder, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    QVariant handedOver;
    // Tells one hand-over from two, which handedOver cannot, since a second call would overwrite
    // it.
    int handOvers = 0;
};

TEST_F(ChooserTest, OffersStoredDownloadsFetchedWithTheRight)
{
    const auto own = download(QStringLiteral("own.pdf"), 3, true);
    FileAuthManager::setAuthFor(kMid, own->url, true);
    const auto noRight = download(QStringLiteral("noright.pdf"), 3, true);
    FileAuthManager::setAuthFor(kMid, noRight->url, false);
    // No right is recorded for this one, and that must keep it off the list just as a refused
    // right does.
    download(QStringLiteral("never.pdf"), 3, true);
    const auto gone = download(QStringLiteral("gone.pdf"), 3, false);
    const auto elsewhere = download(QStringLiteral("elsewhere.pdf"), 3, true, 11, kMid, QStringLiteral("20002"));
    FileAuthManager::setAuthFor(kMid, elsewhere->url, true);
    const auto running = download(QStringLiteral("running.pdf"), 1, true);
    FileAuthManager::setAuthFor(kMid, running->url, true);
    const auto other = download(QStringLiteral("other.pdf"), 3, true, 9, QStringLiteral("10002"));
    // The right is recorded for kMid although the download belongs to 10002, so it is the record's
    // member that keeps it off the list.
    FileAuthManager::setAuthFor(kMid, other->url, true);

    LocolFileSelectViewController *screen = chooser(5, QStringLiteral("20001"));
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("本地文件"));
    QStringList listed;
    for (const auto &f : screen->files())
        listed << f->name;
    EXPECT_EQ(listed, QStringList{QStringLiteral("own.pdf")});
    EXPECT_FALSE(recordExists(gone));

    // Without a company, every company's.
    screen = chooser(5);
    listed.clear();
    for (const auto &f : screen->files())
        listed << f->name;
    // Sorted because the order is not under test here. elsewhere.pdf has source 11, so unlike the
    // download page the chooser does not filter by source.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("elsewhere.pdf"), QStringLiteral("own.pdf")}));
}

TEST_F(ChooserTest, ChoosesUpToTheLimitAndHandsTheRecordsOver)
{
    for (const QString &name : {QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")}) {
        const auto r = download(name, 3, true);
        FileAuthManager::setAuthFor(kMid, r->url, true);
    }
    LocolFileSelectViewController *screen = chooser(2);
    ASSERT_EQ(screen->files().size(), 3);
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 1});
    // With a limit of 2 the third tap raises the alert and leaves the first two choices as they
    // were.
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 2});
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), QStringLiteral("你最多能选择2张图片"));
    alert->dismiss();
    EXPECT_EQ(screen->selectIdDatas.size(), 2);
    // Unchoosing works at the limit.
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    // Rows 0 and 1 were chosen and row 0 is taken back, so row 1 alone remains. That frees a place
    // for row 2.
    EXPECT_EQ(screen->selectIdDatas, QStringList{screen->files().at(1)->id});
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 2});

    screen->makeAction();
    // Nothing is settled between these two lines, so the hand-over has to happen before makeAction
    // returns.
    const auto chosen = PelmoFileModel::filesIn(handedOver.toList());
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(0)->id, screen->files().at(1)->id);
    EXPECT_EQ(chosen.at(1)->id, screen->files().at(2)->id);
    // The items must still be download records, not plain file models made from them.
    EXPECT_TRUE(std::dynamic_pointer_cast<PelmoDownloadFileModel>(chosen.at(0)));

    // A maximum of 0 sets no limit.
    screen = chooser(0);
    for (int i = 0; i < 3; ++i)
        ScreenTestHelpers::tapRow(screen->tableView(), {0, i});
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
    EXPECT_EQ(screen->selectDatas.size(), 3);
}

TEST_F(ChooserTest, ConfirmingNothingHandsOverAnEmptyList)
{
    LocolFileSelectViewController *screen = chooser(3);
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
    screen->makeAction();
    // The field starts as an invalid QVariant, so a valid but empty list proves that the callback
    // ran.
    EXPECT_TRUE(handedOver.isValid());
    EXPECT_TRUE(handedOver.toList().isEmpty());
}

// A second tap on 确定 before the chooser has gone hands nothing over again:
// the files chosen are sent once.
TEST_F(ChooserTest, ASecondTapOnConfirmHandsTheChosenFilesOverOnce)
{
    const auto r = download(QStringLiteral("a.pdf"), 3, true);
    FileAuthManager::setAuthFor(kMid, r->url, true);
    LocolFileSelectViewController *screen = chooser(3);
    ASSERT_EQ(screen->files().size(), 1);
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("确定")));
    // The result is not checked, because the button may already be gone after the first press.
    // What counts is the number of hand-overs once things settle.
    ScreenTestHelpers::pressButton(window.get(), QStringLiteral("确定"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(PelmoFileModel::filesIn(handedOver.toList()).size(), 1);
}
