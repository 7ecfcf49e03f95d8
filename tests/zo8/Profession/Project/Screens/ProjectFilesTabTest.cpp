// The project's files tab inside the real detail against the gateway: the
// id loads the first page at once in the container's company, pages go on
// from the last file, only this project's pending uploads are listed,
// picked files go through the outbox to the project, and a delete waits
// for the server.

#include "ProjectScreensFixture.h"

#include "Profession/Project/Detail/ProjectDetailFileViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/FileTransfer/Model/WorkFileData.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "ui/AlertView.h"
#include "GatewayFileSystem.h"
#include "foundation/AppFolders.h"
#include "SourceTree.h"

#include <QFile>
#include <QScopeGuard>

// Every test here reads the tab through fileDatas(), which mixes server files and unsent outbox
// records in one list. The tests tell them apart by casting each row, so a check on names covers
// both the order and the kind of the rows.
class ProjectFilesTabTest : public ProjectScreensTest {
protected:
    static void SetUpTestSuite()
    {
        // A static suite set-up hides the base class's one, and the test framework calls only the
        // derived version, so the base has to be called by hand. Registering afterwards makes the
        // real screen the last one put under this identifier.
        ProjectScreensTest::SetUpTestSuite();
        // Another suite of this program puts a stand-in here.
        ControllerManager::registerScreen<ProjectDetailFileViewController>(ProjectDetailFileViewController::kIdentifier);
    }
    // Reaches the tab the way a member does, by pushing the detail, waiting for its 807 request
    // and only then selecting the files tab. The result is null when the tab holds another type of
    // screen, which is why callers assert it before use.
    ProjectDetailFileViewController *openFiles(const QString &pjId)
    {
        auto *detail = push<ProjectDetailViewController>(ProjectDetailViewController::kIdentifier,
                                                        [&](ProjectDetailViewController *s) { s->setPjId(pjId); });
        waitForRequests(807, 1);
        detail->selectTab(ProjectDetailViewController::Files);
        return qobject_cast<ProjectDetailFileViewController *>(detail->tab(ProjectDetailViewController::Files));
    }
    // Flattens the mixed list into strings that can be compared at once: a server file gives its
    // name, an unsent upload gives "pending:" and its transport id, for example "pending:902". A
    // row of neither type is skipped, so the result can be shorter than fileDatas().
    static QStringList names(const ProjectDetailFileViewController *files)
    {
        QStringList out;
        for (const QVariant &row : files->fileDatas()) {
            if (const auto file = std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(row)))
                out << file->name;
            else if (const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(row)))
                out << QStringLiteral("pending:%1").arg(record->transportId());
        }
        return out;
    }
    // A stored outbox record of this member.
    void pending(qint64 transportId, const QString &belongId, qint64 msgType, quint64 status)
    {
        // The record goes straight into the database and not through the outbox module, so the
        // test chooses its id and status freely. It has to be stored before the tab opens to be
        // part of the first load.
        auto record = std::make_shared<PelmoMsgSenderModel>();
        record->setUserMid(kMid);
        record->setTransportId(transportId);
        record->belongId = belongId;
        record->msgType = msgType;
        record->setTransportStatus(status);
        db()->insertToDB(record);
    }
};

TEST_F(ProjectFilesTabTest, TheIdLoadsAtOnceInTheContainersCompanyAndPagesGoOnFromTheLastFile)
{
    // Stand-alone, never shown: the id alone asks for the first page.
    ProjectDetailFileViewController alone;
    alone.setPjId(kOffice);
    // Waiting for the two rows rather than for the request means the answer has been handled
    // before the requests are counted, so a second load started meanwhile would show in the count
    // below.
    ASSERT_TRUE(waitFor([&] { return alone.fileDatas().size() == 2; }));
    ASSERT_EQ(gateway.requests(822).size(), 1);
    EXPECT_EQ(gateway.requests(822).first().value("pjId"), kOffice);
    EXPECT_EQ(gateway.requests(822).first().value("size"), QString::number(ProjectDetailFileViewController::pageRows()));

    ProjectDetailFileViewController *files = openFiles(kOffice);
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitFor([&] { return files->fileDatas().size() == 2; }));
    EXPECT_EQ(names(files), (QStringList{"whiteboard.jpg", "office.jpg"})) << "newest first";
    // The stand-alone controller's request is already in the log, so the tab's own is read with
    // last() and not with first().
    EXPECT_EQ(gateway.requests(822).last().value("mCoId"), kCoId);
    EXPECT_TRUE(gateway.requests(822).last().value("nextId").isEmpty());

    const auto last = std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(files->fileDatas().last()));
    ASSERT_TRUE(last);
    // Both controllers have written to the same log, so the wait is relative: if two requests are
    // there now, it is for the third.
    const int before = int(gateway.requests(822).size());
    files->loadDataFromService(files->nextId(), {});
    waitForRequests(822, before + 1);
    // The cursor sent must be the tfId of the oldest row on show, since the next page starts after
    // it.
    EXPECT_EQ(gateway.requests(822).last().value("nextId"), last->tfId);
    EXPECT_EQ(names(files), (QStringList{"whiteboard.jpg", "office.jpg"})) << "an empty further page adds nothing";
}

TEST_F(ProjectFilesTabTest, OnlyThisProjectsUnsentUploadsAreListedNewestFirst)
{
    // Row 901 is the pattern and each later row changes one field of it: 902 and 903 the status,
    // 904 the project, 905 the message type. A wrong row in the list therefore points to the one
    // condition that failed to filter it.
    const struct {
        qint64 id;
        QString belongId;
        qint64 msgType;
        quint64 status;
    } records[] = {
        {901, kOffice, 15, 2},   // failed: listed
        {902, kOffice, 15, 1},   // sending: listed
        {903, kOffice, 15, 3},   // sent: among the server's files
        {904, kMeeting, 15, 2},  // another project
        {905, kOffice, 14, 2},   // a task of the same id
    };
    for (const auto &r : records)
        pending(r.id, r.belongId, r.msgType, r.status);
    ProjectDetailFileViewController *files = openFiles(kOffice);
    ASSERT_TRUE(files);
    // Four rows are the two uploads that pass the filter, 901 and 902, and the office project's
    // two server files.
    ASSERT_TRUE(waitFor([&] { return files->fileDatas().size() == 4; }));
    // Uploads stand above the server's files, and among themselves the higher transport id comes
    // first.
    EXPECT_EQ(names(files), (QStringList{"pending:902", "pending:901", "whiteboard.jpg", "office.jpg"}));
}

TEST_F(ProjectFilesTabTest, PickedFilesGoThroughTheOutboxToTheProjectAndComeBackAsItsFiles)
{
    auto *hub = PelmoMainModule::mainModule();
    const auto savedOutbox = hub->msgSenderMoudle();
    // The outbox belongs to the main module, which outlives this test, so a fresh real one is put
    // in for the test alone. It is set before the tab opens, so that whatever the screens fetch
    // from the hub while opening is already the new one.
    hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    // A failed ASSERT leaves the test body early; the guard puts the former outbox back on that
    // path too.
    const auto restore = qScopeGuard([&] { hub->setMsgSenderMoudle(savedOutbox); });
    ProjectDetailFileViewController *files = openFiles(kMeeting);
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitFor([&] { return files->fileDatas().size() == 2; }));

    const QString target = AppFolders::documentsSubfolder(QStringLiteral("picked")) + QStringLiteral("/notes.txt");
    // QFile::copy does not overwrite and returns false when the target exists, so a copy left from
    // an earlier run has to go first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("files/notes.txt")), target));
    files->uploadFiles({target});
    // There is no wait here on purpose: the upload must be listed by the time uploadFiles()
    // returns, so two files become three rows at once.
    ASSERT_EQ(files->fileDatas().size(), 3);
    // While the upload is under way the first row is the outbox record itself; the cast gives null
    // if a server file stands there.
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(files->fileDatas().first()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->msgType, 15);
    EXPECT_EQ(record->belongId, kMeeting);

    ASSERT_TRUE(waitFor([&] { return gateway.requests(823).size() == 1; }));
    EXPECT_EQ(gateway.requests(823).first().value("pjId"), kMeeting);
    EXPECT_EQ(gateway.requests(823).first().value("mCoId"), kCoId);
    // The first name changes from "pending:" and an id to "notes.txt" when the server's file takes
    // the record's place. The full list below then shows that the record has gone and the file is
    // not listed twice.
    ASSERT_TRUE(waitFor([&] { return names(files).value(0) == QStringLiteral("notes.txt"); }));
    EXPECT_EQ(names(files), (QStringList{"notes.txt", "minutes.docx", "plan.pdf"}));
}

TEST_F(ProjectFilesTabTest, ACompanyFileIsAttachedWithoutUploadAndAFailedOneIsNamedAtTheNextLaunch)
{
    GatewayFileSystem companyFiles(gateway);
    companyFiles.install();
    // Whether a member may hand on a stored file is answered by companyFiles, so the project
    // gateway and the file system agree on which keys are his.
    projectsGateway->setSharedFiles(
        [&companyFiles](const QString &mid, const QString &key) { return companyFiles.mayHandOn(mid, key); });
    auto *hub = PelmoMainModule::mainModule();
    const auto savedOutbox = hub->msgSenderMoudle();
    hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    const auto restore = qScopeGuard([&] { hub->setMsgSenderMoudle(savedOutbox); });
    ProjectDetailFileViewController *files = openFiles(kMeeting);
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitFor([&] { return files->fileDatas().size() == 2; }));

    files->uploadFiles({companyFile(QStringLiteral("zo/docs/notes.txt"), QStringLiteral("notes.txt"))});
    ASSERT_TRUE(waitFor([&] { return gateway.requests(823).size() == 1; }));
    // The key of the existing file is sent as it is, in place of an id that an upload would have
    // returned.
    EXPECT_EQ(gateway.requests(823).first().value("fiIds"), QStringLiteral("zo/docs/notes.txt"));
    // The wait is for the whole list, so the passing state with a pending row on top does not end
    // it early; on a timeout the names seen last are printed.
    ASSERT_TRUE(waitFor([&] { return names(files) == QStringList{"notes.txt", "minutes.docx", "plan.pdf"}; }))
        << qPrintable(names(files).join(','));
    // This walks the complete request log, so an upload made at any point up to here would be
    // found.
    for (const GatewayRequest &r : gateway.requests())
        EXPECT_NE(r.endpoint, QStringLiteral("fileUpload.do")) << "nothing to upload";

    // A file that is no company file of his is refused and stays failed.
    files->uploadFiles({companyFile(QStringLiteral("zo/avatar/lina.png"), QStringLiteral("lina.png"))});
    ASSERT_TRUE(waitFor([&] { return gateway.requests(823).size() == 2; }));
    // The request is logged before its refusal has come back and been stored, so the failure entry
    // needs a wait of its own.
    ASSERT_TRUE(waitFor([&] {
        const auto failed = PelmoOutboxFailures::entries(kMid, 15);
        return failed.size() == 1;
    }));
    // The next launch offers it by kind and file name.
    PelmoOutboxFailures::offer(window.get(), kMid);
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; }));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(), QStringLiteral("项目文件“lina.png”没有发送成功"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
}

// A file whose attach answer was lost is among the server's files: the tab
// shows it once, never a 上传失败 row above the server's. One whose server
// could not be asked at the load shows failed, and a 重新上传 that finds it
// held sends nothing and takes the row away at once.
TEST_F(ProjectFilesTabTest, AFileWhoseAnswerWasLostShowsOnceAndASettledRetryLeavesAtOnce)
{
    auto *hub = PelmoMainModule::mainModule();
    const auto savedOutbox = hub->msgSenderMoudle();
    hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    const auto restore = qScopeGuard([&] { hub->setMsgSenderMoudle(savedOutbox); });
    // From here on each attach request goes out but its answer does not come back, for both files
    // picked below. The server may hold a file that the outbox cannot yet count as sent.
    gateway.loseAnswers(823);
    ProjectDetailFileViewController *files = openFiles(kMeeting);
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitFor([&] { return files->fileDatas().size() == 2; }));
    // Reads the drawn table rather than the data behind it, and settles first so that pending
    // layout and reloads are done. Inside waitFor this happens again on each try.
    const auto rows = [&] {
        ScreenTestHelpers::settle();
        return ScreenTestHelpers::tableRowTexts(files->tableView());
    };
    const auto failedRows = [&] { return rows().filter(QStringLiteral("上传失败")).size(); };
    const auto pick = [&](const QString &name) {
        const QString target = AppFolders::documentsSubfolder(QStringLiteral("picked")) + QLatin1Char('/') + name;
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(testingFile(QStringLiteral("files/notes.txt")), target));
        files->uploadFiles({target});
    };

    pick(QStringLiteral("notes.txt"));
    ASSERT_TRUE(waitFor([&] { return gateway.requests(823).size() == 1; }));
    // Three names alone would also fit a list with the record still pending, so the empty failure
    // list is awaited with them and the exact names are checked afterwards.
    ASSERT_TRUE(waitFor([&] { return PelmoOutboxFailures::entries(kMid, 15).isEmpty() && names(files).size() == 3; }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(names(files), (QStringList{"notes.txt", "minutes.docx", "plan.pdf"}));
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(failedRows(), 0);

    // The look-up (the files asked 20 at a time) fails while the list loads.
    const auto list = gateway.rawHandler(822);
    // Only requests with size 20 get the 503; others go on to the saved handler. The tab's own
    // page thus still loads while the outbox cannot learn whether its file arrived.
    gateway.onRaw(822, [list](const GatewayRequest &r) {
        if (r.value("size") != QStringLiteral("20"))
            return list(r);
        GatewayResponse away;
        away.status = 503;
        return away;
    });
    pick(QStringLiteral("agenda.txt"));
    ASSERT_TRUE(waitFor([&] { return gateway.requests(823).size() == 2; }));
    // The five rows are the failed upload, the server's agenda.txt and notes.txt, and the
    // project's two original files. The same file shows twice here because the look-up that would
    // have matched them failed.
    ASSERT_TRUE(waitFor([&] { return failedRows() == 1 && rows().size() == 5; })) << qPrintable(rows().join('/'));
    EXPECT_EQ(names(files).value(1), QStringLiteral("agenda.txt"));

    // The look-up must work again before the retry, because the retry asks it first and sends only
    // what the server does not hold.
    gateway.onRaw(822, list);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(files->tableView(), IndexPath{0, 0}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("重新上传"), window.get()));
    ASSERT_TRUE(waitFor([&] { return rows().size() == 4; })) << qPrintable(rows().join('/'));
    EXPECT_EQ(failedRows(), 0);
    EXPECT_EQ(names(files), (QStringList{"agenda.txt", "notes.txt", "minutes.docx", "plan.pdf"}));
    // Still two, one for each picked file: the retry was settled by the look-up alone.
    EXPECT_EQ(gateway.requests(823).size(), 2) << "nothing sent again";
}

TEST_F(ProjectFilesTabTest, ADeleteAsksThenWaitsForTheServer)
{
    ProjectDetailFileViewController *files = openFiles(kOffice);
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitFor([&] { return files->fileDatas().size() == 2; }));
    // The pointer is kept for all three attempts, so its tfId can still be compared after the row
    // has left the list.
    const auto newest = std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(files->fileDatas().first()));
    ASSERT_TRUE(newest);

    // Cancelled: nothing is sent.
    files->deleteFile(newest);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    // Settling gives a request sent by mistake time to reach the log before it is checked for
    // being empty.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(827).isEmpty());

    // Refused: the row stays.
    gateway.on(827, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "没有权限删除该文件"}}; });
    files->deleteFile(newest);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(827, 1);
    EXPECT_EQ(files->fileDatas().size(), 2);

    // Installing the project gateway again replaces the refusing handler for 827, so the third
    // attempt is carried out.
    projectsGateway->install();
    files->deleteFile(newest);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitFor([&] { return files->fileDatas().size() == 1; }));
    // The refused attempt is in the log as well, so the request that succeeded is the last one.
    EXPECT_EQ(gateway.requests(827).last().value("tfId"), newest->tfId);
    EXPECT_EQ(gateway.requests(827).last().value("mCoId"), kCoId);
    EXPECT_EQ(names(files), QStringList{"office.jpg"});
}
