// The screens around one client against the fake gateway, driven as a
// person would: the change history (sections, paging, a failed page), the
// deleted clients (cache first, the server's page replacing it, restore by
// swipe, offline load-more, a refused restore), the client files (listing,
// an upload through the outbox, deletes refused and allowed) and the
// location-and-time picker (locate, time, choose, untick, a failed time
// request).

#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"
#include "../Screens/CRMScreensFixture.h"

#include "Profession/CRM/Cells/CRMAmendManTableViewCell.h"
#include "Profession/CRM/Cells/CRMHistoryAmendLogTableViewCell.h"
#include "Profession/CRM/Model/CRMClientInofData.h"
#include "Profession/CRM/Model/CRMHistoryAmendLogData.h"
#include "Profession/CRM/Model/CRMPurviewData.h"
#include "Profession/CRM/Periphery/CRMDeleteClientListTableViewCell.h"
#include "Profession/CRM/Periphery/CRMDeleteClientListViewController.h"
#include "Profession/CRM/Periphery/CRMFileViewController.h"
#include "Profession/CRM/Periphery/CRMHistoryAmendLogViewController.h"
#include "Profession/CRM/Periphery/CRMMapOrientationViewController.h"
#include "Profession/CRM/Periphery/CRMNavigationPlaceMapViewController.h"
#include "Profession/FileTransfer/Model/WorkFileData.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "UIKit/QVRAutoRefreshFootControl.h"

#include "GatewayAttendance.h"
#include "GatewayCrmPeriphery.h"
#include "GatewayFiles.h"
#include "GatewayOutbox.h"

#include "Network/QVRUploadFileModule.h"
#include "foundation/AppFolders.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/TableView.h"

#include <QFile>
#include <QUrlQuery>

// The screen below the deleted clients: counts the reloads it is asked for.
class CRMListStandIn : public BaseViewController {
public:
    // Counts calls of update(), so a test can tell one reload from none or two.
    int updates = 0;
    void update() override { ++updates; }
};

// Adds to the client screens' fixture the server side and the modules that the screens around one
// client need. The fakes answer on the one gateway, while sending and uploading run through the
// program's own modules, which replace those of the hub for the length of a test.
class CRMPeripheryTest : public CRMScreensTest {
protected:
    void SetUp() override
    {
        CRMScreensTest::SetUp();
        // The outbox comes first because the files and periphery fakes are constructed from it.
        outbox = std::make_unique<GatewayOutbox>(gateway);
        outbox->install();
        files = std::make_unique<GatewayFiles>(gateway, *outbox);
        files->install();
        periphery = std::make_unique<GatewayCrmPeriphery>(gateway, *crm, *outbox);
        periphery->install();
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        QVRDBHelper *db = hub.dbModule();
        // The tables are created before they are emptied, so the delete has a table to work on.
        // Without the emptying, rows cached by an earlier test would appear in the cache-first
        // lists and change their counts.
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<PelmoMsgSenderModel>(), &QVRRecordClass::of<CRMClientInofData>(),
                                          &QVRRecordClass::of<FileUploadRequest>(), &QVRRecordClass::of<PelmoUploadFileModel>()}) {
            db->createTableWithModelClass(*cls);
            db->deleteWithClass(*cls, QVRDBWhere());
        }
        // The hub outlives the test, so its modules are remembered here and put back in TearDown.
        savedOutbox = hub.msgSenderMoudle();
        hub.setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        savedUploads = hub.fileUploadModule();
        FileTransferRegistration::configureSharedModules();
        QVRUploadFileModule::shareModule()->setResponseClass(&PelmoResponseModel::staticMetaObject);
        hub.setFileUploadModule(std::make_shared<PelmoFileUploadModule>());
    }
    // The base fixture is taken down first, while this test's modules are still in the hub. Then
    // the remembered modules return for whatever test runs next.
    void TearDown() override
    {
        CRMScreensTest::TearDown();
        hub.setMsgSenderMoudle(savedOutbox);
        hub.setFileUploadModule(savedUploads);
    }

    // Creates the screen registered under the identifier, lets the caller prepare it and pushes it
    // onto the navigation. Returns null when the identifier gives no screen of class T, so tests
    // assert the result before using it.
    template <class T>
    T *push(const QString &identifier, std::function<void(T *)> before = {})
    {
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        if (!screen)
            return nullptr;
        // Runs before the push, because values such as customerId must be in place when the screen
        // loads and sends its first request.
        if (before)
            before(screen);
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // Returns as soon as the condition holds and gives up after 20 seconds. The event loop runs
    // meanwhile, which is what lets replies and timers arrive.
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 20000); }
    // A client this member follows (the first in creation order).
    QString followedBy(const QString &mid) const
    {
        // The list of followers is split at its commas and compared entry by entry. A plain text
        // search would find 100 inside 10001. An empty result means that no client has this
        // follower.
        for (const QJsonObject &c : crm->clients())
            if (c.value("mids").toString().split(QLatin1Char(',')).contains(mid))
                return c.value("customerId").toString();
        return {};
    }
    // The list mixes two kinds of rows: files known to the server and records of uploads still
    // under way. The second kind reads "pending" here, so a test can wait for a row to turn from
    // one into the other.
    static QStringList fileNames(const CRMFileViewController *screen)
    {
        QStringList out;
        for (const QVariant &row : screen->fileDatas()) {
            if (const auto file = std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(row)))
                out << file->name;
            else
                out << QStringLiteral("pending");
        }
        return out;
    }

    // Members are destroyed in reverse order, so the outbox outlives the files and periphery fakes
    // built from it. Keep it declared before them.
    std::unique_ptr<GatewayOutbox> outbox;
    std::unique_ptr<GatewayFiles> files;
    std::unique_ptr<GatewayCrmPeriphery> periphery;
    std::unique_ptr<GatewayAttendance> attendance;
    // decltype takes the type from the getter, so the remembered value can be handed to the setter
    // unchanged.
    decltype(PelmoMainModule::mainModule()->msgSenderMoudle()) savedOutbox;
    decltype(PelmoMainModule::mainModule()->fileUploadModule()) savedUploads;
};

// ---------------------------------------------------------------- history

TEST_F(CRMPeripheryTest, HistoryShowsEachEditAsASectionAndPagesFromTheLastEntry)
{
    // Empty when nobody's list holds this member; the assert stops the test before it would edit a
    // client without an id.
    const QString id = followedBy(kMid);
    ASSERT_FALSE(id.isEmpty());
    // Another follower's edit is the newest entry.
    QString other;
    for (const QJsonObject &c : crm->clients())
        if (c.value("customerId").toString() == id)
            other = c.value("mids").toString().split(QLatin1Char(',')).first();
    ASSERT_EQ(crm->edit({{"from", other}, {"customerId", id}, {"busiStatus", "5"}}).value("ret").toInt(), 0);

    auto *history = push<CRMHistoryAmendLogViewController>(CRMHistoryAmendLogViewController::kIdentifier,
                                                            [&](auto *s) { s->setProperty("customerId", id); });
    ASSERT_TRUE(history);
    // Three seeded entries and the edit just made on the server.
    ASSERT_TRUE(waitFor([&] { return history->datas().size() == 4; }));
    EXPECT_EQ(history->navigationItem()->title(), QStringLiteral("历史修改日志"));
    const auto request = gateway.lastRequest(1516);
    EXPECT_EQ(request->value("customerId"), id);
    EXPECT_EQ(request->value("mCoId"), kCoId);
    // The request carries its values as text, hence the number is converted before comparing.
    EXPECT_EQ(request->value("size"), QString::number(history->pageSize()));

    TableView *table = history->tableView();
    ASSERT_EQ(history->numberOfSections(table), 4);
    // Newest first: the edit just made, one changed item.
    EXPECT_EQ(history->datas().first()->mid, other);
    // The first row of a section names the editor and each changed item adds one row. One item
    // makes two rows, three items make four.
    ASSERT_EQ(history->numberOfRowsInSection(table, 0), 2);
    auto *item = qobject_cast<CRMHistoryAmendLogTableViewCell *>(history->cellForRow(table, {0, 1}));
    ASSERT_TRUE(item);
    // Only the two ends of the text are compared. The old status between them depends on the
    // seeded client.
    EXPECT_TRUE(item->amend()->text().startsWith(QStringLiteral("跟进进度: 由“"))) << qPrintable(item->amend()->text());
    EXPECT_TRUE(item->amend()->text().endsWith(QStringLiteral("改为“暂缓”")));
    // The seeded edit with three items gives four rows; the creation two.
    EXPECT_EQ(history->numberOfRowsInSection(table, 1), 4);
    EXPECT_EQ(history->numberOfRowsInSection(table, 3), 2);
    EXPECT_TRUE(qobject_cast<CRMAmendManTableViewCell *>(history->cellForRow(table, {1, 0})));

    // The next page starts after the last entry; nothing older is left.
    const QVariant next = history->nextId();
    EXPECT_EQ(next.toLongLong(), history->datas().last()->historyId.toLongLong());
    // Paging is driven by hand: the id of the last entry is passed as the starting point, as a
    // pull at the end of the list would do.
    history->loadDataFromService(next, {});
    ASSERT_TRUE(waitForRequests(1516, 2));
    EXPECT_EQ(gateway.lastRequest(1516)->value("nextId"), history->datas().last()->historyId);
    EXPECT_EQ(history->datas().size(), 4);

    // A failed page leaves the entries and says why.
    gateway.on(1516, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "服务繁忙"}}; });
    // The same starting point is asked for again, now with the refusing handler. The toast marks
    // the moment when the failure has been dealt with, and only then are the entries counted.
    history->loadDataFromService(next, {});
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("服务繁忙"); }));
    EXPECT_EQ(history->datas().size(), 4);
}

TEST_F(CRMPeripheryTest, HistoryRowsShowTheirTextsWholeAtTheChosenSize)
{
    const QString id = followedBy(kMid);
    ASSERT_FALSE(id.isEmpty());
    for (const FontSizeCase &c : kLargeFontSizes) {
        SCOPED_TRACE(c.name);
        // Set before the screen is pushed, so that the cells are built and measured at this size.
        // The object lives for one pass of the loop.
        ChosenFontSize chosen(c.size);
        auto *history = push<CRMHistoryAmendLogViewController>(CRMHistoryAmendLogViewController::kIdentifier,
                                                                [&](auto *s) { s->setProperty("customerId", id); });
        ASSERT_TRUE(history);
        ASSERT_TRUE(waitFor([&] { return !history->datas().isEmpty(); }));
        ScreenTestHelpers::settle();
        // Counts the labels of changed items. Without the check after the loop, a table that drew
        // none of them would pass.
        int amends = 0;
        for (const FontCensus::Text &t : FontCensus::read(history->tableView())) {
            amends += t.path.contains(QStringLiteral("#amend")) ? 1 : 0;
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.path) << " " << qPrintable(t.cut);
            // The edits at 14, the editor and the time at 15.
            EXPECT_GE(t.pixels, 14 * c.size / 16.0 - 1) << qPrintable(t.path);
        }
        EXPECT_GT(amends, 0);
        // Leaves the screen while this pass's font size still applies, so the next pass starts
        // from the same place with a new screen.
        history->navigationController()->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CRMPeripheryTest, ASaveThatChangedNothingLoggedIsNoEntry)
{
    const QString id = followedBy(kMid);
    ASSERT_FALSE(id.isEmpty());
    // The present status is read from the server, so the first save repeats it whatever the seed
    // holds.
    QString status;
    for (const QJsonObject &c : crm->clients())
        if (c.value("customerId").toString() == id)
            status = c.value("busiStatus").toString();
    // Saved again as it was, then changed for real.
    ASSERT_EQ(crm->edit({{"from", kMid}, {"customerId", id}, {"busiStatus", status}}).value("ret").toInt(), 0);
    // Picks a value that surely differs: 4 if the client already stands at 5, otherwise 5. Had
    // both saves been equal, the test would have no real change to find.
    ASSERT_EQ(crm->edit({{"from", kMid}, {"customerId", id}, {"busiStatus", status == "5" ? "4" : "5"}}).value("ret").toInt(), 0);

    auto *history = push<CRMHistoryAmendLogViewController>(CRMHistoryAmendLogViewController::kIdentifier,
                                                            [&](auto *s) { s->setProperty("customerId", id); });
    ASSERT_TRUE(history);
    ASSERT_TRUE(waitFor([&] { return !history->datas().isEmpty(); }));
    ScreenTestHelpers::settle();
    TableView *table = history->tableView();
    // The seeded three and the real change; each under its name a line at least.
    EXPECT_EQ(history->numberOfSections(table), 4);
    // A section of one row would be an editor's name with no change under it, the form an empty
    // history entry would take.
    for (int section = 0; section < history->numberOfSections(table); ++section)
        EXPECT_GE(history->numberOfRowsInSection(table, section), 2) << "section " << section;
}

// ---------------------------------------------------------------- deleted clients

TEST_F(CRMPeripheryTest, DeletedClientsShowTheCacheThenTheServersPageAndRestoreBySwipe)
{
    // A stale cached row, gone from the server.
    auto stale = std::make_shared<CRMClientInofData>();
    // The row gets this member and company, so it looks like one the screen itself had cached
    // earlier.
    stale->setUserMid(kMid);
    stale->setCoId(kCoId);
    stale->customerId = QStringLiteral("1");
    stale->customerName = QStringLiteral("旧缓存客户");
    // One second after the epoch in milliseconds, far older than a real deletion.
    stale->gmtModify = QStringLiteral("1000");
    stale->inserToStorage();

    // Lies under the deleted clients in the navigation, where the screen that must be reloaded
    // after a restore would be.
    auto *list = new CRMListStandIn();
    home->pushViewController(list, false);
    auto *deleted = push<CRMDeleteClientListViewController>(CRMDeleteClientListViewController::kIdentifier);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->navigationItem()->title(), QStringLiteral("已删除客户"));
    // The cached row alone gives a count of 1. Waiting for 3 means waiting for the server's page,
    // and a stale row kept beside it would make 4.
    ASSERT_TRUE(waitFor([&] { return deleted->deleDatas().size() == 3; }));
    // The first page is asked for without a starting time.
    EXPECT_TRUE(gateway.lastRequest(1522)->value("nextDate").isEmpty());
    // Newest deletion first, as the seeded deletions were made.
    const QList<QJsonObject> gone = crm->deletedClients();
    // The fake lists deletions in the order they were made, so its last one has to be the screen's
    // first.
    EXPECT_EQ(deleted->deleDatas().first()->customerId, gone.last().value("customerId").toString());
    EXPECT_EQ(deleted->deleDatas().first()->mName, QStringLiteral("王强"));
    // The cache now holds exactly that page.
    const auto cached = hub.dbModule()->search(QVRRecordClass::of<CRMClientInofData>(), QVRDBWhere(), QString(), 0, 100);
    // The search has no condition and room for 100 rows, so the stale client would be counted if
    // it had stayed in the table.
    EXPECT_EQ(cached.size(), 3);

    // Restore by swipe: the row goes, the list below reloads, the server has it back.
    TableView *table = deleted->tableView();
    // The id is kept now, because the row is gone from the list once the restore succeeds.
    const QString restored = deleted->deleDatas().at(1)->customerId;
    const auto actions = deleted->trailingSwipeActions(table, {0, 1});
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().title, QStringLiteral("恢复"));
    // Calls the action's handler directly with the row's index path, in place of the gesture.
    actions.first().handler({0, 1});
    ASSERT_TRUE(waitFor([&] { return deleted->deleDatas().size() == 2; }));
    EXPECT_EQ(gateway.lastRequest(1523)->value("customerId"), restored);
    // One successful restore gives exactly one reload. The same number is checked again after the
    // refusal, which must not cause another.
    EXPECT_EQ(list->updates, 1);
    // The restored client has to be among the server's live clients again, not just missing from
    // the screen.
    bool back = false;
    for (const QJsonObject &c : crm->clients())
        back = back || c.value("customerId").toString() == restored;
    EXPECT_TRUE(back);

    // A refused restore keeps the row and says why.
    gateway.on(1523, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "只有跟进人或管理员可以恢复客户"}}; });
    // Two rows are left, so row 0 exists. It has to stay, since the server now answers with an
    // error.
    deleted->trailingSwipeActions(table, {0, 0}).first().handler({0, 0});
    ASSERT_TRUE(waitFor([&] {
        return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("只有跟进人或管理员可以恢复客户");
    }));
    EXPECT_EQ(deleted->deleDatas().size(), 2);
    EXPECT_EQ(list->updates, 1);
}

TEST_F(CRMPeripheryTest, DeletedClientsCellReadsWhoDeletedAndWhen)
{
    CRMClientInofData record;
    record.mName = QStringLiteral("李娜");
    // The time is made from a local date and clock time, so the expected text does not depend on
    // the time zone of the machine.
    record.gmtModify = QString::number(QDateTime(QDate(2024, 3, 1), QTime(10, 5)).toMSecsSinceEpoch());
    EXPECT_EQ(CRMDeleteClientListTableViewCell::deletedText(record), QStringLiteral("李娜于2024-03-01 10:05删除"));
    // Zero stands for no time. The text then leaves the time out instead of showing a date in
    // 1970.
    record.gmtModify = QStringLiteral("0");
    EXPECT_EQ(CRMDeleteClientListTableViewCell::deletedText(record), QStringLiteral("李娜于删除"));
}

TEST_F(CRMPeripheryTest, OfflineLoadMoreReadsTheCachedRowsAfterTheLastShownOne)
{
    // More deleted clients than a page, so the cache grows past it.
    const QList<QJsonObject> clients = crm->clients();
    // Sixteen removals and the three seeded ones make 19 rows. The ids come from the list copied
    // above, since removing changes the server's own. The times lie one minute apart, so no two of
    // these rows share the value that paging goes by.
    for (int i = 0; i < 16; ++i)
        crm->remove(kMid, clients.at(i).value("customerId").toString(), 1700000000000LL + i * 60000LL);
    auto *deleted = push<CRMDeleteClientListViewController>(CRMDeleteClientListViewController::kIdentifier);
    ASSERT_TRUE(deleted);
    // The size is taken from the screen. The test relies on its being below 19, so that one page
    // does not hold all the rows.
    const int page = deleted->pageSize();
    ASSERT_TRUE(waitFor([&] { return deleted->deleDatas().size() == page; }));
    // Pages continue from the modification time of the last row, not from its id.
    EXPECT_EQ(deleted->nextId().toString(), deleted->deleDatas().last()->gmtModify);
    // The next server page fills the cache with the older rows.
    deleted->loadDataFromService(deleted->nextId(), {});
    ASSERT_TRUE(waitFor([&] { return deleted->deleDatas().size() == 19; }));
    // Row page - 1 is the last of the first page. The request has to start from its time, though
    // the list has grown since then.
    EXPECT_EQ(gateway.lastRequest(1522)->value("nextDate"), deleted->deleDatas().at(page - 1)->gmtModify);

    // Reopened offline: the cache's first page; load-more goes on after its last row.
    home->popViewController(false);
    ScreenTestHelpers::settle();
    // From here on the screen has to take its rows from the cache.
    NetworkUtil::setStatusOverride([] { return false; });
    auto *again = push<CRMDeleteClientListViewController>(CRMDeleteClientListViewController::kIdentifier);
    ASSERT_TRUE(waitFor([&] { return again->deleDatas().size() == page; }));
    // A cache read gives no key to go on from.
    EXPECT_FALSE(again->nextId().isValid());
    // Taken from the last row by hand, because nextId() is invalid after a cache read.
    const QString lastShown = again->deleDatas().last()->gmtModify;
    again->loadDataFromDB(lastShown, {});
    ASSERT_TRUE(waitFor([&] { return again->deleDatas().size() == 19; }));
    // A set drops repeated ids, so 19 ids for 19 rows proves that the second read did not bring
    // back a row of the first.
    QSet<QString> ids;
    for (const auto &row : again->deleDatas())
        ids.insert(row->customerId);
    EXPECT_EQ(ids.size(), 19) << "no row twice";
    // Index page is the first row of the second read. Strictly older means that the row given as
    // the starting point is itself left out.
    EXPECT_LT(again->deleDatas().at(page)->gmtModify.toLongLong(), lastShown.toLongLong());
}

// ---------------------------------------------------------------- files

TEST_F(CRMPeripheryTest, FilesListTheClientsFilesAndTakeAnUploadThroughTheOutbox)
{
    // The seeded client already has three files, which the upload below brings to four.
    const QString id = followedBy(kMid);
    auto *screen = push<CRMFileViewController>(CRMFileViewController::kIdentifier,
                                               [&](auto *s) { s->setProperty("customerId", id); });
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return screen->fileDatas().size() == 3; }));
    const auto request = gateway.lastRequest(1535);
    EXPECT_EQ(request->value("customerId"), id);
    EXPECT_EQ(request->value("mCoId"), kCoId);

    const QString target = AppFolders::documentsSubfolder(QStringLiteral("picked")) + QStringLiteral("/notes.txt");
    // QFile::copy does not overwrite. A copy left by an earlier run would make the next line fail.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("files/notes.txt")), target));
    screen->uploadFiles({target});
    // Checked without waiting: the new row must be in the list when uploadFiles returns, before
    // the server has heard of the file.
    ASSERT_EQ(screen->fileDatas().size(), 4);
    // The new row is on top and is an outbox record rather than a file. Its belongId ties it to
    // the client.
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(screen->fileDatas().first()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->msgType, 27);
    EXPECT_EQ(record->belongId, id);
    // Exactly one request registers the file with the client. A second one would mean that it was
    // sent twice.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1534).size() == 1; }));
    EXPECT_EQ(gateway.requests(1534).first().value("customerId"), id);
    EXPECT_EQ(gateway.requests(1534).first().value("mCoId"), kCoId);
    // value(0) gives an empty text for an empty list, so this may be asked at any moment. The wait
    // ends when the outbox record on top has become the server's file.
    ASSERT_TRUE(waitFor([&] { return fileNames(screen).value(0) == QStringLiteral("notes.txt"); }));
    // Still four: the finished file takes the place of its record and is not added beside it.
    EXPECT_EQ(screen->fileDatas().size(), 4);
    EXPECT_EQ(periphery->files(id).size(), 4);
}

TEST_F(CRMPeripheryTest, AFileDeleteIsRefusedToOthersAndAllowedToItsUploader)
{
    // lina, no administrator, on a client she follows with someone else.
    QString id;
    // The first client with more than one follower, one of them kLi, so that a file there may
    // belong to somebody else.
    for (const QJsonObject &c : crm->clients()) {
        const QStringList mids = c.value("mids").toString().split(QLatin1Char(','));
        if (id.isEmpty() && mids.size() > 1 && mids.contains(kLi))
            id = c.value("customerId").toString();
    }
    ASSERT_FALSE(id.isEmpty());
    // The gateway has to know a key for the new member before she becomes the logged-in user and
    // her requests arrive.
    gateway.setSessionKey(kLi, kKey);
    // Works on a copy, so the login object already in the hub keeps its own member.
    auto user = std::make_shared<LoginUserData>(*hub.loginUser());
    user->mid = kLi;
    user->setUserMid(kLi);
    hub.setLoginUser(user);
    std::shared_ptr<WorkFileData> mine, others;
    auto *screen = push<CRMFileViewController>(CRMFileViewController::kIdentifier,
                                               [&](auto *s) { s->setProperty("customerId", id); });
    ASSERT_TRUE(waitFor([&] { return screen->fileDatas().size() == 3; }));
    // Sorts the files into hers and those of others. If there are several of a kind the last one
    // stays, which is enough, as one of each is needed.
    for (const QVariant &row : screen->fileDatas()) {
        const auto file = std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(row));
        ASSERT_TRUE(file);
        (file->mid == kLi ? mine : others) = file;
    }
    ASSERT_TRUE(others);
    // The screen offers the action without looking at the uploader. Whether the delete is allowed
    // is decided by the server's answer.
    ASSERT_FALSE(screen->trailingSwipeActions(screen->tableView(), {0, 0}).isEmpty()) << "offered to everyone";

    // deleteFile asks before it acts, so the test has to confirm with "确定" before a refusal can
    // arrive.
    screen->deleteFile(others);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitFor([&] {
        return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("只有上传者或管理员可以删除该文件");
    }));
    EXPECT_EQ(screen->fileDatas().size(), 3);
    // Whether she has a file here depends on the seed. The refusal has been checked by now, and
    // only the allowed delete is skipped.
    if (!mine)
        GTEST_SKIP() << "no file of hers on this client";
    screen->deleteFile(mine);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitFor([&] { return screen->fileDatas().size() == 2; }));
    // The server's own list is counted too, so a row merely taken off the screen would not pass.
    EXPECT_EQ(periphery->files(id).size(), 2);
}

// ---------------------------------------------------------------- location-and-time picker

class CRMMapOrientationTest : public CRMPeripheryTest {
protected:
    // Makes the map service reachable and lets each look-up of a coordinate answer with the same
    // address and two nearby places, in this order. The row numbers used in the tests rest on that
    // order.
    void SetUp() override
    {
        CRMPeripheryTest::SetUp();
        maps->reachable = true;
        maps->search->reverse = [](const QGeoCoordinate &c) {
            return resultAround(c, QStringLiteral("杭州市西湖区文一路8号"), {QStringLiteral("西溪湿地"), QStringLiteral("文一广场")});
        };
    }
    // Opens the picker, by default with nothing handed in. A property is set only if the caller
    // gives a value, so the screen can tell "no place" from an empty one.
    CRMMapOrientationViewController *open(const PelmoAddressModelPtr &address = nullptr, const QList<PlacePoi> &pois = {})
    {
        return push<CRMMapOrientationViewController>(CRMMapOrientationViewController::kIdentifier, [&](auto *s) {
            if (address)
                s->setProperty("address", QVariant::fromValue(address));
            if (!pois.isEmpty())
                s->setProperty("pois", QVariant::fromValue(pois));
            // Results are appended rather than overwritten, so a test can also see that nothing
            // was handed back, or that it happened once.
            s->setFinishActionCallback([this](const QVariant &value) { handed.append(value.toMap()); });
        });
    }
    // The fix comes, its address is found, then the server's time answers.
    void locate()
    {
        // The screen must be listening first; a fix sent earlier would have no receiver.
        ASSERT_TRUE(waitFor([&] { return bool(maps->source->onFix); }));
        maps->fix(kHereLat, kHereLon);
        // Look-ups wait in pending until the test answers them, which makes the order of events
        // certain. A failed ASSERT here leaves just this helper, so the tests go on to wait for
        // the result they need.
        ASSERT_TRUE(waitFor([&] { return !maps->search->pending.isEmpty(); }));
        maps->search->answerAll();
    }
    QList<QVariantMap> handed;
};

TEST_F(CRMMapOrientationTest, LocatesAsksTheTimeAndHandsBackTheChosenPlace)
{
    auto *picker = open();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->navigationItem()->title(), QStringLiteral("地图定位"));
    EXPECT_EQ(picker->timeLab()->text(), QStringLiteral("00-00 00:00"));
    locate();
    // The places appear after both the address and the server's time have come, so this wait
    // covers the two answers.
    ASSERT_TRUE(waitFor([&] { return picker->pois().size() == 2; }));
    EXPECT_EQ(gateway.requests(1550).size(), 1);
    EXPECT_NE(picker->timeLab()->text(), QStringLiteral("00-00 00:00"));
    EXPECT_EQ(picker->numberOfRowsInSection(picker->tableView(), 0), 3) << "the current position, then the places";
    // After locating, the current position is marked without a tap.
    EXPECT_EQ(picker->selectRow(), 0);

    // Choosing a place ends the screen with its own name, address and coordinate.
    picker->didSelectRow(picker->tableView(), {0, 2});
    // Answers the look-up started for the chosen place, which supplies its region.
    maps->search->answerAll();
    ASSERT_EQ(handed.size(), 1);
    const auto address = handed.first().value("address").value<PelmoAddressModelPtr>();
    ASSERT_TRUE(address);
    // Row 0 is the current position, so row 2 of the table is place 1 of pois().
    const PlacePoi chosen = picker->pois().at(1);
    EXPECT_EQ(address->adName, QStringLiteral("文一广场"));
    EXPECT_EQ(address->addr, chosen.address);
    // "%f" writes six decimals, the form in which the coordinate is handed over as text.
    EXPECT_EQ(address->pointx, QString::asprintf("%f", chosen.coordinate.latitude()));
    EXPECT_EQ(address->pointy, QString::asprintf("%f", chosen.coordinate.longitude()));
    EXPECT_EQ(address->city, QStringLiteral("杭州市"));
    EXPECT_GT(address->time.toLongLong(), 0);
    // This outer addr belongs to the located position, while the address object above describes
    // the chosen place.
    EXPECT_EQ(handed.first().value("addr").toString(), QStringLiteral("杭州市西湖区文一路8号"));
    EXPECT_EQ(handed.first().value("pois").value<QList<PlacePoi>>().size(), 2) << "no current-position entry";
    // The hand-back comes first and the screen leaves the navigation some time later, hence the
    // wait.
    ASSERT_TRUE(waitFor([&] { return top() != picker; }));
}

// A place picked from the nearby list carries its own region, not the fix's.
TEST_F(CRMMapOrientationTest, APickedPlaceCarriesItsOwnRegion)
{
    struct Case {
        const char *what;
        bool lookUpFails;
        QStringList region;  // province, city, district, street, number
    };
    // When the look-up fails, the city is still that of the chosen entry. District, street and
    // number stay empty, since those of the fix would be wrong for a place in another city.
    const QList<Case> cases = {
        {"looked up", false, {"浙江省", "湖州市", "德清县", "武康路", "3号"}},
        {"look-up failed", true, {"浙江省", "湖州市", "", "", ""}},
    };
    const QGeoCoordinate here(kHereLat, kHereLon);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both passes share the fixture, so the result and the error set by the pass before are
        // cleared first.
        handed.clear();
        maps->search->reverseError = FakePlaceSearch::NoError;
        // The one function serves two look-ups. Within a metre of the fix it describes the fix,
        // and farther away it describes the picked place. The coordinate is captured by value
        // because the function stays installed after the loop.
        maps->search->reverse = [here](const QGeoCoordinate &at) {
            ReverseGeoCodeResult r =
                resultAround(at, QStringLiteral("杭州市西湖区文一路8号"), {QStringLiteral("西溪湿地"), QStringLiteral("德清站")});
            if (at.distanceTo(here) > 1) {
                r.address = QStringLiteral("湖州市德清县武康路3号");
                r.addressDetail = {QStringLiteral("浙江省"), QStringLiteral("湖州市"), QStringLiteral("德清县"),
                                   QStringLiteral("武康路"), QStringLiteral("3号")};
            }
            // Gives the two entries different cities, so a result that took the fix's city for the
            // picked place would be noticed.
            for (PlacePoi &poi : r.poiList)
                poi.city = poi.name == QStringLiteral("德清站") ? QStringLiteral("湖州市") : QStringLiteral("杭州市");
            return r;
        };
        auto *picker = open();
        locate();
        ASSERT_TRUE(waitFor([&] { return picker->pois().size() == 2; }));
        // Set after the fix has been answered. Any earlier, locating itself would fail and there
        // would be no list to pick from.
        if (c.lookUpFails)
            maps->search->reverseError = FakePlaceSearch::Refused;
        ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath{0, 2}));
        // The tap starts a second look-up, for the picked place. Until it is answered, with
        // success or with the error, the picker has nothing to hand back.
        ASSERT_TRUE(waitFor([&] { return !maps->search->pending.isEmpty(); }));
        maps->search->answerAll();
        ASSERT_TRUE(waitFor([&] { return handed.size() == 1; }));
        const auto address = handed.first().value("address").value<PelmoAddressModelPtr>();
        ASSERT_TRUE(address);
        EXPECT_EQ(address->adName, QStringLiteral("德清站"));
        EXPECT_EQ((QStringList{address->prov, address->city, address->dist, address->street, address->stNum}), c.region);
        ASSERT_TRUE(waitFor([&] { return top() != picker; }));
    }
}

TEST_F(CRMMapOrientationTest, TheCurrentPositionTakesTheFixWhenOpenedWithoutAPlace)
{
    auto *picker = open();
    locate();
    ASSERT_TRUE(waitFor([&] { return picker->pois().size() == 2; }));
    // Row 0 needs no further look-up: its result is there at once, with no answer given in
    // between.
    picker->didSelectRow(picker->tableView(), {0, 0});
    ASSERT_EQ(handed.size(), 1);
    const auto address = handed.first().value("address").value<PelmoAddressModelPtr>();
    EXPECT_EQ(address->adName, QStringLiteral("杭州市西湖区文一路8号"));
    // The current position has no name of its own, so its address serves as both name and address.
    EXPECT_EQ(address->addr, address->adName);
    EXPECT_EQ(address->pointx, QString::asprintf("%f", kHereLat)) << "not 0, 0";
    EXPECT_EQ(address->pointy, QString::asprintf("%f", kHereLon));
}

TEST_F(CRMMapOrientationTest, UntickingLeavesNothingChosenAndARowWithoutTimeOnlyWarns)
{
    auto address = std::make_shared<PelmoAddressModel>();
    address->adName = QStringLiteral("文一广场");
    address->pointx = QStringLiteral("30.274100");
    address->pointy = QStringLiteral("120.155100");
    const ReverseGeoCodeResult around = resultAround(QGeoCoordinate(kHereLat, kHereLon), QStringLiteral("杭州市西湖区文一路8号"),
                                                     {QStringLiteral("西溪湿地"), QStringLiteral("文一广场")});
    // Hands in a place together with its list, which puts the picker in the state of a second
    // visit with an earlier choice.
    auto *picker = open(address, around.poiList);
    // Handed in: nothing is located until "刷新"; its place is marked.
    EXPECT_EQ(maps->source->starts, 0);
    // The handed-in place is the second of the list, and the row of the current position comes
    // before it: 1 + 1 = 2.
    EXPECT_EQ(picker->selectRow(), 2);
    EXPECT_EQ(picker->timeLab()->text(), QStringLiteral("00-00 00:00"));

    picker->didSelectRow(picker->tableView(), {0, 2});
    // Choosing the marked row again takes the mark off. -1 stands for no row, and hasInfo()
    // follows it.
    EXPECT_EQ(picker->selectRow(), -1);
    EXPECT_FALSE(picker->hasInfo());
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(top(), picker);

    // No time yet: choosing only warns.
    picker->didSelectRow(picker->tableView(), {0, 1});
    // The choice is stopped because the time still reads 00-00 00:00. Neither a result nor a
    // closed screen may follow.
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), CRMMapOrientationViewController::kNoTime);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(top(), picker);
}

TEST_F(CRMMapOrientationTest, AFailedTimeRequestKeepsListAndTime)
{
    // The position and its address are found as usual; just the time request is refused.
    gateway.on(1550, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "获取服务器时间失败"}}; });
    auto *picker = open();
    locate();
    ASSERT_TRUE(waitFor([&] {
        return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("获取服务器时间失败");
    }));
    // The address look-up did bring places, but they are shown only together with a time. Row 0
    // for the current position is missing as well.
    EXPECT_TRUE(picker->pois().isEmpty());
    EXPECT_EQ(picker->numberOfRowsInSection(picker->tableView(), 0), 0);
    EXPECT_EQ(picker->timeLab()->text(), QStringLiteral("00-00 00:00"));

    // A failed locate changes nothing either.
    attendance->install();
    // The working time handler is back in place, so a time request sent from here on would succeed
    // and fill the list.
    picker->refurbishAction();
    // Goes on once the second attempt is under way. Advancing the clock before that would let no
    // timeout run out.
    ASSERT_TRUE(waitFor([&] { return bool(maps->source->onError) || maps->source->starts >= 2; }));
    // Moves the fake clock to the time limit, so the attempt fails without real waiting.
    maps->clock.advance(NSMapUtil::kLocationTimeoutMs);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(picker->pois().isEmpty());
    // Still the one request of the first attempt: without a position the time is not asked for.
    EXPECT_EQ(gateway.requests(1550).size(), 1);
}

// ---------------------------------------------------------------- client address map

class CRMAddressMapTest : public CRMMapOrientationTest {
protected:
    // Opens the map. With an address it starts in show mode, with null in pick mode. The place
    // handed back on finishing is collected in places.
    CRMNavigationPlaceMapViewController *openMap(const PelmoAddressModelPtr &address)
    {
        return push<CRMNavigationPlaceMapViewController>(CRMNavigationPlaceMapViewController::kIdentifier, [&](auto *s) {
            if (address)
                s->setProperty("address", QVariant::fromValue(address));
            s->setFinishActionCallback([this](const QVariant &value) { places.append(value.value<PelmoAddressModelPtr>()); });
        });
    }
    // Makes a new object on each call, so a test may change its place without touching another's.
    // The name equals the second nearby place of the fixture, which lets the map find it again in
    // the list.
    static PelmoAddressModelPtr clientPlace()
    {
        auto place = std::make_shared<PelmoAddressModel>();
        place->adName = QStringLiteral("文一广场");
        place->addr = QStringLiteral("杭州市西湖区文一路8号");
        place->pointx = QStringLiteral("30.274112");
        place->pointy = QStringLiteral("120.155187");
        return place;
    }
    // Looks a button up by its title, since its index depends on which map applications are
    // present. -1 means that the sheet does not offer it.
    static int buttonIndex(const ActionSheet *sheet, const QString &title)
    {
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == title)
                return i;
        return -1;
    }
    QList<PelmoAddressModelPtr> places;
};

TEST_F(CRMAddressMapTest, ShowModeOffersOnlyTheMapApplicationsPresent)
{
    auto *map = openMap(clientPlace());
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->pickMode());
    EXPECT_TRUE(map->tableView()->isHidden());
    EXPECT_EQ(maps->source->starts, 0) << "show mode does not locate";
    ASSERT_TRUE(map->callout());
    EXPECT_EQ(map->callout()->findChild<Label *>(QStringLiteral("calloutName"))->text(), QStringLiteral("文一广场"));

    // Neither handler: only "取消".
    ActionSheet *sheet = map->navAction();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("导航到 文一广场 的位置 "));
    EXPECT_EQ(buttonIndex(sheet, QStringLiteral("百度地图")), -1);
    EXPECT_EQ(buttonIndex(sheet, QStringLiteral("苹果地图")), -1);
    sheet->clickButton(buttonIndex(sheet, QStringLiteral("取消")));
    ScreenTestHelpers::settle();

    // Both present: the walking entry hands the place to the desktop map.
    maps->opener->schemes = {QStringLiteral("baidumap"), QStringLiteral("geo")};
    sheet = map->navAction();
    sheet->clickButton(buttonIndex(sheet, QStringLiteral("苹果地图")));
    // This entry needs no position: the link is opened during the click.
    ASSERT_EQ(maps->opener->opened.size(), 1);
    EXPECT_EQ(maps->opener->opened.first().scheme(), QStringLiteral("geo"));
    EXPECT_TRUE(maps->opener->opened.first().toString().startsWith(QStringLiteral("geo:30.274112,120.155187")));

    // The directions entry waits for a fix, then hands off from there.
    sheet = map->navAction();
    sheet->clickButton(buttonIndex(sheet, QStringLiteral("百度地图")));
    // The directions need a starting point, so locating begins only now. Until the fix comes, the
    // number of opened links stays at 1.
    ASSERT_TRUE(waitFor([&] { return bool(maps->source->onFix); }));
    maps->fix(kHereLat, kHereLon);
    maps->search->answerAll();
    ASSERT_TRUE(waitFor([&] { return maps->opener->opened.size() == 2; }));
    const QUrl directions = maps->opener->opened.last();
    EXPECT_EQ(directions.scheme(), QStringLiteral("baidumap"));
    // The value is compared decoded, because the name is percent-encoded inside the link.
    EXPECT_TRUE(QUrlQuery(directions).queryItemValue(QStringLiteral("destination"), QUrl::FullyDecoded)
                    .endsWith(QStringLiteral("|name:文一广场")));
}

TEST_F(CRMAddressMapTest, TheCalloutGrowsWithItsTextsAndItsButtonStillNavigates)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Chosen before the map is opened, so the callout is laid out at this size from the start.
        ChosenFontSize chosen(c.size);
        auto place = clientPlace();
        place->addr = QStringLiteral("杭州市西湖区文一西路998号");
        auto *map = openMap(place);
        ASSERT_TRUE(map && map->callout());
        QWidget *callout = map->callout();
        auto *name = callout->findChild<Label *>(QStringLiteral("calloutName"));
        auto *address = callout->findChild<Label *>(QStringLiteral("calloutAddress"));
        auto *nav = callout->findChild<Button *>(QStringLiteral("navButton"));
        ASSERT_TRUE(name && address && nav);
        // As wide as the chat's callout: the window less 73 points.
        const int width = window->width() - 73;
        EXPECT_EQ(callout->width(), width);
        // At 16 the layout is fixed to the pixel. The labels start at 10 and are width - 67 wide,
        // which leaves 57 points on the right for the button. The name ends at 5 + 15 = 20, and
        // the address starts at 23. Other sizes are held to relations instead of numbers.
        if (c.size == 16) {
            EXPECT_EQ(callout->height(), 56);
            EXPECT_EQ(name->geometry(), QRect(10, 5, width - 67, 15));
            EXPECT_EQ(address->geometry(), QRect(10, 23, width - 67, 15));
        } else {
            EXPECT_GT(callout->height(), 56);
        }
        EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(15));
        EXPECT_EQ(address->font().pixelSize(), ChosenFontScale::rounded(12));
        // QRect::bottom() is the last row inside the rectangle, for example 5 + 15 - 1 = 19, so
        // this still allows the address to begin directly under the name.
        EXPECT_LE(name->geometry().bottom(), address->y());
        EXPECT_TRUE(callout->rect().contains(address->geometry()));
        // text() is not virtual in QLabel, so the cast reads what the underlying QLabel holds.
        // That has to be the whole address, not a shortened one.
        EXPECT_EQ(static_cast<const QLabel *>(address)->text(), place->addr);
        EXPECT_TRUE(callout->rect().contains(nav->geometry()));
        // The sheet can be answered only if the click opened it, so the next assert proves that
        // the button still works after the callout has grown.
        nav->click();
        ScreenTestHelpers::settle();
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CRMAddressMapTest, AHostileNameCannotAddFieldsToTheDirections)
{
    auto place = clientPlace();
    // The name contains the characters that separate fields in a link: "&", "=" and "#". Each has
    // to arrive as part of the name.
    place->adName = QStringLiteral("A&mode=driving&x=1#frag");
    const QUrl url = CRMNavigationPlaceMapViewController::baiduDirectionUrl(QGeoCoordinate(kHereLat, kHereLon), *place);
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Three fields are expected. An unencoded "&" would split the name and add a second mode and
    // an x, making five.
    ASSERT_EQ(items.size(), 3) << qPrintable(url.toString());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("mode"), QUrl::FullyDecoded), QStringLiteral("transit"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("destination"), QUrl::FullyDecoded),
              QStringLiteral("latlng:30.274112,120.155187|name:A&mode=driving&x=1#frag"));
    // An unencoded "#" would end the query and move the rest of the name into the fragment.
    EXPECT_TRUE(url.fragment().isEmpty());
}

TEST_F(CRMAddressMapTest, PickModeListsNearbyPlacesFindsByKeywordAndHandsBackTheChoice)
{
    auto *map = openMap(nullptr);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->pickMode());
    ASSERT_TRUE(map->searchBar());
    locate();
    // Here the list itself contains the current position: one entry for it and two nearby places
    // make 3. The time picker keeps that entry out of pois().
    ASSERT_TRUE(waitFor([&] { return map->pois().size() == 3; }));
    EXPECT_EQ(map->selectRow(), 0) << "the current position first";
    EXPECT_EQ(map->labelAccuracy()->text(), QStringLiteral("精确到35米"));

    // Unticking leaves nothing chosen; "确定" then hands back an empty place.
    map->didSelectRow(map->tableView(), {0, 0});
    EXPECT_FALSE(map->hasInfo());
    // Picks a nearby place again, so there is an earlier choice whose parts could wrongly be
    // carried over to the keyword place chosen later.
    map->didSelectRow(map->tableView(), {0, 2});
    EXPECT_EQ(map->selectRow(), 2);

    // A late answer to an earlier keyword is dropped.
    maps->search->suggest = [](const QString &keyword) {
        // The answer consists of lists that run in parallel: index 0 of each describes the one
        // place. Its name is built from the keyword, which shows whose answer arrived.
        PlaceSuggestionResult r;
        r.keys = {keyword + QStringLiteral("大厦")};
        r.cities = {QStringLiteral("上海市")};
        r.districts = {QStringLiteral("浦东新区")};
        r.uids = {QStringLiteral("s1")};
        r.coordinates = {QGeoCoordinate(31.2304, 121.4737)};
        return r;
    };
    map->keywordChanged(QStringLiteral("东"));
    map->keywordChanged(QStringLiteral("东方"));
    // Answers the oldest waiting request, the one for the first keyword. It then leaves the queue,
    // so the second answer(0) serves the later keyword.
    maps->search->answer(0);
    EXPECT_TRUE(map->searchDatas().isEmpty());
    maps->search->answer(0);
    ASSERT_EQ(map->searchDatas().size(), 1);
    EXPECT_EQ(map->searchDatas().first().name, QStringLiteral("东方大厦"));

    // A keyword place chosen before its surroundings arrive keeps its own parts.
    map->didSelectRow(map->resultsTable(), {0, 0});
    // Choosing a result closes the result list and brings the map's own list back into use.
    EXPECT_TRUE(map->resultsTable()->isHidden());
    // Confirms while the look-up around the new place is still unanswered, so the result has to be
    // built from the suggestion alone.
    map->makeSureAction();
    ASSERT_EQ(places.size(), 1);
    ASSERT_TRUE(places.first());
    EXPECT_EQ(places.first()->adName, QStringLiteral("东方大厦"));
    EXPECT_EQ(places.first()->city, QStringLiteral("上海市"));
    EXPECT_NE(places.first()->dist, QStringLiteral("西湖区")) << "not the parts of the place located before";
    // Written with six decimals, so 31.2304 becomes 31.230400.
    EXPECT_EQ(places.first()->pointx, QStringLiteral("31.230400"));
    EXPECT_EQ(places.first()->pointy, QStringLiteral("121.473700"));
}

TEST_F(CRMAddressMapTest, ModifyMarksTheClientsPlaceAndBackHandsNothing)
{
    auto *map = openMap(clientPlace());
    // Turns the map from show mode into pick mode while it keeps the client's place, which is
    // looked for among the nearby ones below.
    map->modifyAction();
    EXPECT_TRUE(map->pickMode());
    EXPECT_FALSE(map->tableView()->isHidden());
    locate();
    ASSERT_TRUE(waitFor([&] { return map->pois().size() == 3; }));
    // The current position is entry 0 and the nearby places follow, so the second of them is row
    // 2, not the default row 0.
    EXPECT_EQ(map->selectRow(), 2) << "the place named like the client's";
    map->backAction();
    ASSERT_TRUE(waitFor([&] { return top() != map; }));
    // Going back is no choice, even though a row was marked.
    EXPECT_TRUE(places.isEmpty());

    // Nothing chosen: an empty place comes back.
    auto *again = openMap(nullptr);
    locate();
    ASSERT_TRUE(waitFor([&] { return again->pois().size() == 3; }));
    // Row 0 is marked after locating, so choosing it once more takes the mark off.
    again->didSelectRow(again->tableView(), {0, 0});
    again->makeSureAction();
    // Exactly one result in all: this confirmation gives it, and the earlier way back added none.
    ASSERT_EQ(places.size(), 1);
    // What comes back is a place object without an address, not null, so the receiver can tell a
    // cleared place by its empty description.
    EXPECT_TRUE(places.first()->addrDescription().isEmpty());
}
