// The visit feed and a client's follow timeline against the gateway's
// records, driven as a person would: rows, summary, replies, likes,
// deletion (also of a record still in the outbox) and the client header.

#include "CRMVisitFixture.h"

#include "Profession/CRM/Visit/Cells/CRMFeedHeadCells.h"
#include "Profession/CRM/Model/CRMStatisticsData.h"
#include "Profession/CRM/Visit/Screens/CRMFollowRecordViewController.h"
#include "Profession/CRM/Visit/Screens/CRMVisitDetailViewController.h"
#include "Profession/CRM/Visit/Screens/CRMVisitRegisterViewController.h"
#include "Profession/CRM/Visit/Editor/CRMNewVisitAndFollowRegisterViewController.h"
#include "Profession/CRM/Visit/Editor/CRMRecordEditorRegistration.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"
#include "Profession/WorkCycle/Screens/WorkCycleReplyToolBar.h"

#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "foundation/NotificationCenter.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRTextView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "GatewayValues.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

// Drives the visit feed, one client's timeline and the record detail in a real window, and
// compares what the screens hold with the gateway's records. The open() helper builds a screen by
// identifier, hands it its properties and company, shows it and waits for the server's data, while
// serverIds() and ids() turn both sides into lists that can be compared. Tests that expect pending
// rows or drafts in the first list store them before open(). Answers arrive asynchronously, so
// server effects are polled with waitUntil(), while changes expected at once are checked straight
// after the call. Refusals are scripted per message number with gateway.on() after the screen has
// loaded.
class CRMRecordFeedScreenTest : public CRMVisitTest {
protected:
    void TearDown() override
    {
        // The window goes before the base class tears down, so it is destroyed while the fixture's
        // database and gateway still exist; settling then lets outstanding events run.
        window.reset();
        ScreenTestHelpers::settle();
        CRMVisitTest::TearDown();
    }

    void show(ViewController *screen)
    {
        // Assigning a new window destroys the previous one, so a test that opens a second screen
        // must not touch the first one afterwards.
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    template <class T>
    T *open(const QString &identifier, const QVariantMap &values = {})
    {
        auto *screen = dynamic_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        EXPECT_TRUE(screen);
        // Properties and company are set before show(), so the first load already runs for the
        // right member, client and company.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            screen->setProperty(it.key().toUtf8().constData(), it.value());
        UIViewControllerPelmo::setCoId(screen, kCoId);
        show(screen);
        // The data source turning to "server" marks the first answer as taken in. A timeout is
        // recorded as a failure, but the screen is still returned, so the calling test runs on.
        EXPECT_TRUE(waitUntil([&] {
            return UIViewControllerPelmo::dataSource(screen) == UIViewControllerPelmo::kDataSourceServer;
        }, 20000));
        return screen;
    }
    // The gateway's records the login member may see, newest first.
    QStringList serverIds(const QString &customerId = QString()) const
    {
        // An empty customerId keeps the records of every client; otherwise only those of the given
        // client stay.
        QList<QJsonObject> all;
        for (const QString &id : visits->recordIds()) {
            const QJsonObject r = visits->record(id);
            if (customerId.isEmpty() || r.value("customerId").toString() == customerId)
                all.append(r);
        }
        // Dates are text holding numbers, so they are compared as numbers: as text "999" would
        // sort above "1000". The stable sort leaves records of equal date in the order recordIds()
        // gave them.
        std::stable_sort(all.begin(), all.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("recordDate").toString().toLongLong() > b.value("recordDate").toString().toLongLong();
        });
        QStringList out;
        for (const QJsonObject &r : all)
            out << r.value("msgId").toString();
        return out;
    }
    static QStringList ids(const CRMRecordFeedViewController *screen)
    {
        QStringList out;
        // A pending row is named by its content with a "local:" prefix, a published one by its
        // msgId, so one list shows both the order and the origin of the rows.
        for (const auto &r : screen->datas())
            out << (r->local ? QStringLiteral("local:") + r->content : r->msgId);
        return out;
    }
    static std::shared_ptr<CRMVisitReplyData> findReply(const std::shared_ptr<CRMVisitData> &record, const QString &content)
    {
        // Returns the first reply with exactly this content, or null, so tests can use it for
        // presence as well as for access.
        for (const auto &r : record->replyRecords())
            if (r->content == content)
                return r;
        return nullptr;
    }
    static CRMRecordFeedViewController::Record find(const CRMRecordFeedViewController *screen, const QString &msgId)
    {
        // Returns null once no row carries the id, which is how the deletion test sees that the
        // row has gone.
        for (const auto &r : screen->datas())
            if (r->msgId == msgId)
                return r;
        return nullptr;
    }
    // An outbox entry of a record as the editor leaves it.
    static std::shared_ptr<PelmoMsgSenderModel> outboxRecord(const QString &content, const QString &customerId,
                                                             quint64 status, const QString &date)
    {
        // The date is a small number given as text; among pending rows the higher one is expected
        // on top.
        auto record = std::make_shared<CRMVisitData>();
        record->content = content;
        record->customerId = customerId;
        record->customerName = QStringLiteral("测试客户");
        record->recordDate = date;
        record->type = QStringLiteral("1");
        auto entry = PelmoMsgSenderModel::initWithObject(record);
        entry->msgType = 19;
        entry->setUserMid(kMid);
        entry->setCoId(kCoId);
        // The tests here rely on four states: 0 and 1 are listed as pending, 2 is listed and
        // counts as failed, and 3 is already sent and is not listed. The status is set before the
        // insert so that the stored row carries it.
        entry->setTransportStatus(status);
        // EXPECT rather than ASSERT, because a fatal assertion may only be used in a function
        // returning void. The entry is returned so that callers can use its transportId or change
        // its status later.
        EXPECT_TRUE(entry->inserToStorage());
        return entry;
    }
    static int storedListCopies()
    {
        // Counts the login member's stored records with temp=0. A pending outbox record does not
        // add to it: the first test shows 15 rows while this gives 14.
        return int(db()->rowCount<CRMVisitData>(QVRDBWhere(QStringLiteral("userMid=? and temp=0"), {kMid})));
    }

    // Holds the window on show; show() replaces it and TearDown() drops it.
    std::unique_ptr<Window> window;
};

TEST_F(CRMRecordFeedScreenTest, TheVisitFeedShowsTheServersFirstPageUnderItsSummaryWithPendingRecordsOnTop)
{
    // Two entries for the same client that differ in status: 1 must appear on top of the list, 3
    // must not appear although its date is higher.
    outboxRecord(QStringLiteral("还在发送"), QStringLiteral("9100000003"), 1, QStringLiteral("1000"));
    outboxRecord(QStringLiteral("已发出"), QStringLiteral("9100000003"), 3, QStringLiteral("2000"));
    auto *feed = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    EXPECT_EQ(feed->title(), QStringLiteral("客户拜访记录"));
    // The pending record first, then the server's first page of 14, newest first.
    const QStringList shown = ids(feed);
    // One pending row plus a page of 14 makes 15. This is fatal because the checks below take the
    // list apart by position.
    ASSERT_EQ(shown.size(), 15);
    EXPECT_EQ(shown.first(), QStringLiteral("local:还在发送"));
    EXPECT_EQ(shown.mid(1), serverIds().mid(0, 14));
    EXPECT_EQ(storedListCopies(), 14);
    // The summary counts came with the records and fill the summary row.
    ASSERT_TRUE(waitUntil([&] { return !feed->statisticsData()->countId.isEmpty(); }, 20000));
    auto *summary = dynamic_cast<CRMStatisticsTableViewCell *>(feed->tableView()->cellForRow(IndexPath{1, 0}));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->intentionLab()->text(), feed->statisticsData()->intentionCount);
    // A following page starts strictly after the last record shown.
    feed->loadDataFromService(feed->nextId(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return feed->datas().size() > 15; }, 20000));
    // Dropping the local row leaves an unbroken run of server ids. The expected length comes from
    // the list itself, so a short second page passes, while a repeated or skipped record at the
    // page border fails.
    EXPECT_EQ(ids(feed).mid(1), serverIds().mid(0, ids(feed).size() - 1));
}

TEST_F(CRMRecordFeedScreenTest, CountsShowNineHundredNinetyNinePlusFromOneThousandAndTitlesFollowTheMember)
{
    // The border lies between 999, shown as it is, and 1000, shown as "999+". Empty text and text
    // that is no number come back unchanged.
    const struct {
        const char *count, *shown;
    } counts[] = {{"999", "999"}, {"1000", "999+"}, {"25000", "999+"}, {"0", "0"}, {"", ""}, {"abc", "abc"}};
    for (const auto &c : counts)
        EXPECT_EQ(CRMStatisticsData::countText(QString::fromUtf8(c.count)), QString::fromUtf8(c.shown)) << c.count;

    // With the login member's own id the title speaks of "my" visits; with another member's id, as
    // below, it is that member's name.
    auto *mine = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier, {{"mid", kMid}});
    EXPECT_EQ(mine->title(), QStringLiteral("我的客户拜访"));
    for (const auto &r : mine->datas())
        EXPECT_EQ(r->mid, kMid);
    auto *other = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier, {{"mid", "10002"}});
    EXPECT_EQ(other->title(), QStringLiteral("李娜"));
    // The loop below would pass on an empty list, so rows are required first.
    ASSERT_FALSE(other->datas().isEmpty());
    for (const auto &r : other->datas())
        EXPECT_EQ(r->mid, QStringLiteral("10002"));
}

TEST_F(CRMRecordFeedScreenTest, ARefusedFirstPageKeepsTheStoredCopiesAndTheRowsShown)
{
    auto *feed = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    // The list and the 14 stored copies are taken after a successful load; they are what the
    // refusal must leave alone.
    const QStringList before = ids(feed);
    ASSERT_EQ(storedListCopies(), 14);
    // The gateway refuses the next page of this company.
    gateway.on(1509, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("服务器忙")); });
    // Marked as local again, so the refused answer meets a screen that does not count as loaded
    // from the server.
    UIViewControllerPelmo::setDataSource(feed, UIViewControllerPelmo::kDataSourceLocal);
    bool answered = false;
    // An empty QVariant instead of a cursor asks for the first page. The callback also has to run
    // on a refusal, otherwise the wait below times out.
    feed->loadDataFromService(QVariant(), [&](const QVariant &) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }, 20000));
    EXPECT_EQ(storedListCopies(), 14);
    EXPECT_EQ(ids(feed), before);
}

TEST_F(CRMRecordFeedScreenTest, RepliesLikesAndDeletionsReachTheServerAndRefusalsUndoTheLike)
{
    auto *feed = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    // The test keeps the shared record object itself. The waits below read that object, so they
    // only succeed when the feed changes it in place.
    const auto record = feed->datas().first();
    // Reply: an empty text is not sent; a sent one comes back as a row.
    feed->shareCellReplyForShare(nullptr, record);
    WorkCycleReplyToolBar *bar = feed->toolBar();
    ASSERT_TRUE(bar && bar->isShowing());
    // The text goes into the bar's own text view and send() is called directly; the tap on the
    // button has its own test further down.
    bar->internalTextView()->setPlainText(QStringLiteral("跟进得好"));
    bar->send();
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &r : record->replyRecords())
            if (r->content == QStringLiteral("跟进得好"))
                return true;
        return false;
    }, 20000));
    // Read from the gateway again, because the row on the screen alone would not prove that the
    // reply was stored there under the login member's id.
    const QJsonArray replies = visits->record(record->msgId).value("replyList").toArray();
    ASSERT_FALSE(replies.isEmpty());
    EXPECT_EQ(replies.last().toObject().value("mid").toString(), kMid);

    // Like, then take it back; the server follows.
    const auto likers = [&] {
        // Each call reads the gateway's like list afresh, so the waits below follow the server and
        // not the screen.
        QStringList out;
        for (const QJsonValue &v : visits->record(record->msgId).value("praiseList").toArray())
            out << v.toObject().value("mid").toString();
        return out;
    };
    // The starting state is remembered and not assumed, so the two toggles work for a record that
    // was liked already as well as for one that was not.
    const bool liked = record->isFavourAlready();
    feed->shareCellFavour(nullptr, record);
    // The like flips before any answer has come; only the server's side needs waiting for.
    EXPECT_NE(record->isFavourAlready(), liked);
    ASSERT_TRUE(waitUntil([&] { return likers().contains(kMid) != liked; }, 20000));
    feed->shareCellFavour(nullptr, record);
    ASSERT_TRUE(waitUntil([&] { return likers().contains(kMid) == liked; }, 20000));

    // A record gone from the server: the like shows, then goes back.
    const auto gone = feed->datas().at(1);
    ASSERT_EQ(visits->act(QJsonObject{{"from", gone->mid}, {"action", "record"}, {"content", "x"},
                                      {"customerId", gone->customerId}}).value("ret").toInt(), 0);
    // The handler refuses every like from here on, whatever the record; a like set before this
    // line still gets the normal answer.
    gateway.on(1513, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("记录不存在或已被删除")); });
    const bool goneLiked = gone->isFavourAlready();
    feed->shareCellFavour(nullptr, gone);
    // The undo is followed from the unliked state: the like shows at once, then the refusal takes
    // it back.
    if (!goneLiked) {
        EXPECT_TRUE(gone->isFavourAlready());
        ASSERT_TRUE(waitUntil([&] { return !gone->isFavourAlready(); }, 20000));
    }

    // Deleting an own published record: gone from the server, the list and the store.
    CRMRecordFeedViewController::Record own;
    // Without a break the loop ends on the last published row of the login member. Pending rows
    // are left out, because deleting those goes to the outbox instead.
    for (const auto &r : feed->datas())
        if (r->mid == kMid && !r->local)
            own = r;
    ASSERT_TRUE(own);
    feed->shareCellDeleteShare(nullptr, own);
    // The shared pointer keeps the record alive after its row has gone, so its msgId can still be
    // used for the two checks that follow.
    ASSERT_TRUE(waitUntil([&] { return !find(feed, own->msgId); }, 20000));
    EXPECT_TRUE(visits->record(own->msgId).isEmpty());
    EXPECT_EQ(copies(own->msgId), 0);
}

TEST_F(CRMRecordFeedScreenTest, DeletingAPendingRecordWithdrawsItsOutboxEntryOnly)
{
    // Two failed entries for one client; only the dates 1000 and 2000 decide their order, so the
    // second one comes out on top.
    const auto first = outboxRecord(QStringLiteral("第一条"), QStringLiteral("9100000003"), 2, QStringLiteral("1000"));
    const auto second = outboxRecord(QStringLiteral("第二条"), QStringLiteral("9100000003"), 2, QStringLiteral("2000"));
    auto *feed = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    ASSERT_EQ(ids(feed).mid(0, 2), (QStringList{QStringLiteral("local:第二条"), QStringLiteral("local:第一条")}));
    EXPECT_TRUE(feed->datas().first()->uploadFailed());
    // Counted before the deletion, to show afterwards that nothing was removed at the gateway.
    const int serverRecords = int(visits->recordIds().size());
    feed->shareCellDeleteShare(nullptr, feed->datas().first());
    // Checked without waiting: withdrawing a pending record needs no answer from the server, so
    // the next row moves up at once.
    EXPECT_EQ(ids(feed).first(), QStringLiteral("local:第一条"));
    // The entry is looked up by transportId, so exactly the deleted record's entry must be gone
    // while its neighbour for the same client stays.
    EXPECT_FALSE(db()->searchSingle<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("transportId=?"), {second->transportId()}), QString(), true));
    EXPECT_TRUE(db()->searchSingle<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("transportId=?"), {first->transportId()}), QString(), true));
    EXPECT_EQ(int(visits->recordIds().size()), serverRecords);
}

TEST_F(CRMRecordFeedScreenTest, TheTimelineShowsOneClientUnderItsHeaderAndRefusesRecordsForAnUnknownClient)
{
    // The client is taken from the newest record, so its timeline has at least one published row.
    const QString client = visits->record(serverIds().first()).value("customerId").toString();
    // One entry for this client and one for client "1" with equal status and date, so only the
    // client can decide which is listed.
    outboxRecord(QStringLiteral("本客户的"), client, 1, QStringLiteral("1000"));
    outboxRecord(QStringLiteral("别的客户的"), QStringLiteral("1"), 1, QStringLiteral("1000"));
    auto *timeline = open<CRMFollowRecordViewController>(CRMFollowRecordViewController::kIdentifier,
                                                         {{"customerId", client}, {"customerName", "旧名"}});
    EXPECT_EQ(timeline->title(), QStringLiteral("客户跟进记录"));
    EXPECT_EQ(ids(timeline).first(), QStringLiteral("local:本客户的"));
    EXPECT_FALSE(ids(timeline).contains(QStringLiteral("local:别的客户的")));
    // The first page holds at most 14 rows; mid() simply gives fewer when the client has fewer
    // records, so both cases compare correctly.
    EXPECT_EQ(ids(timeline).mid(1), serverIds(client).mid(0, 14));
    // The header follows answer 1517: the server's name and contact persons.
    ASSERT_TRUE(waitUntil([&] { return timeline->busiStatus().has_value(); }, 20000));
    EXPECT_NE(timeline->customerName(), QStringLiteral("旧名"));
    // The header row takes 92 with contact persons and 50 without, so the expected height depends
    // on what the server sent.
    EXPECT_EQ(timeline->tableView()->rectForRow(IndexPath{0, 0}).height(),
              timeline->linkman().isEmpty() ? 50 : 92);

    // Without a client: nothing asked, and "+" refuses with the Part's message.
    auto *unknown = dynamic_cast<CRMFollowRecordViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(CRMFollowRecordViewController::kIdentifier));
    unknown->setProperty("customerName", QStringLiteral("某客户"));
    UIViewControllerPelmo::setCoId(unknown, kCoId);
    // Shown with show() and not open(), since open() waits for a server answer and this screen has
    // no client to ask for.
    show(unknown);
    // No status and the short header of 50 show that the client's details were not filled in.
    EXPECT_FALSE(unknown->busiStatus().has_value());
    EXPECT_EQ(unknown->tableView()->rectForRow(IndexPath{0, 0}).height(), 50);
}

TEST_F(CRMRecordFeedScreenTest, TappingSendInTheReplyBarSendsTheReply)
{
    auto *feed = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    const auto record = feed->datas().first();
    feed->shareCellReplyForShare(nullptr, record);
    WorkCycleReplyToolBar *bar = feed->toolBar();
    ASSERT_TRUE(bar && bar->isShowing());
    // Unlike the earlier reply test, which calls send(), this one goes through the button with a
    // real mouse event and so also covers its connection.
    bar->internalTextView()->setPlainText(QStringLiteral("点了发送"));
    // Pending events run first, so the bar has taken in the new text and its layout before the
    // click lands.
    ScreenTestHelpers::settle();
    QTest::mouseClick(bar->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &r : record->replyRecords())
            if (r->content == QStringLiteral("点了发送"))
                return true;
        return false;
    }, 20000));
}

TEST_F(CRMRecordFeedScreenTest, TheDetailLoadsTheRecordAndKeepsLikesAndRepliesInStepWithTheServer)
{
    // A record of lina's, answered by her.
    QString msgId;
    // The isEmpty() check keeps the first match, which is her newest record, as serverIds() puts
    // the newest first.
    for (const QString &id : serverIds())
        if (visits->record(id).value("mid").toString() == QStringLiteral("10002") && msgId.isEmpty())
            msgId = id;
    ASSERT_FALSE(msgId.isEmpty());
    // The reply is filed at the gateway before the detail opens, so it has to arrive with the
    // first load.
    ASSERT_EQ(visits->act(QJsonObject{{"from", "10002"}, {"action", "reply"}, {"msgId", msgId}, {"content", "收到"}})
                  .value("ret").toInt(), 0);
    auto *detail = dynamic_cast<CRMVisitDetailViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(CRMVisitDetailViewController::kIdentifier));
    ASSERT_TRUE(detail);
    detail->setProperty("msgId", msgId);
    UIViewControllerPelmo::setCoId(detail, kCoId);
    show(detail);
    EXPECT_EQ(detail->title(), QStringLiteral("拜访记录详情"));
    // The detail is awaited through data(), which is null until the record has loaded.
    ASSERT_TRUE(waitUntil([&] { return detail->data() != nullptr; }, 20000));
    EXPECT_EQ(detail->tableView()->numberOfSections(), 3);
    const auto record = detail->data();
    // Searches the record object held above, so it sees replies added to or removed from that
    // object, not those of an object loaded later.
    const auto replyOf = [&](const QString &content) -> std::shared_ptr<CRMVisitReplyData> {
        for (const auto &r : record->replyRecords())
            if (r->content == content)
                return r;
        return nullptr;
    };
    ASSERT_TRUE(replyOf(QStringLiteral("收到")));

    // Answering a reply sends its id as "upId".
    detail->replyAction(replyOf(QStringLiteral("收到")));
    ASSERT_TRUE(detail->toolBar()->isShowing());
    // The placeholder names the author of the reply being answered, which shows that the bar is
    // aimed at that reply and not at the whole record.
    EXPECT_EQ(detail->toolBar()->prePlaceStr(), QStringLiteral("回复李娜:"));
    detail->toolBar()->internalTextView()->setPlainText(QStringLiteral("好的"));
    detail->toolBar()->send();
    ASSERT_TRUE(waitUntil([&] { return replyOf(QStringLiteral("好的")) != nullptr; }, 20000));
    // The new reply has to point at the replyId of the one it answers, so the link has survived
    // the round through the server.
    EXPECT_EQ(replyOf(QStringLiteral("好的"))->upReplyId, replyOf(QStringLiteral("收到"))->replyId);

    // The own reply goes, on the server too.
    detail->deleteReplyAction(replyOf(QStringLiteral("好的")));
    // Polls the gateway's list and not the screen, because the wait is for the deletion to arrive
    // there.
    ASSERT_TRUE(waitUntil([&] {
        for (const QJsonValue &v : visits->record(msgId).value("replyList").toArray())
            if (v.toObject().value("content").toString() == QStringLiteral("好的"))
                return false;
        return true;
    }, 20000));

    // A CRM message loads the record again from the server.
    ASSERT_EQ(visits->act(QJsonObject{{"from", "10002"}, {"action", "reply"}, {"msgId", msgId}, {"content", "再看看"}})
                  .value("ret").toInt(), 0);
    // The argument is a bit mask: 2 alone brings no reload, while 1 and 4 together (5) do.
    EXPECT_FALSE(detail->shouldUpdateForPushData(2));
    ASSERT_TRUE(detail->shouldUpdateForPushData(1 | 4));
    detail->update();
    ASSERT_TRUE(waitUntil([&] {
        // Goes through detail->data() on every poll and not through the record kept earlier, as a
        // reload may put a new object in its place.
        for (const auto &r : detail->data()->replyRecords())
            if (r->content == QStringLiteral("再看看"))
                return true;
        return false;
    }, 20000));

    // A refused deletion puts the reply back at its place.
    const auto others = findReply(detail->data(), QStringLiteral("收到"));
    // The index is taken before the deletion, so the check at the end can tell a reply put back in
    // place from one appended to the end.
    const int place = int(detail->data()->replyRecords().indexOf(others));
    const FakeGateway::JsonHandler refuse = [](const GatewayRequest &) {
        return GatewayValues::failure(QStringLiteral("只能删除自己的回复"));
    };
    // Set only now, since the deletion further up needed the gateway's normal answer to the same
    // message.
    gateway.on(1512, refuse);
    detail->deleteReplyAction(others);
    // The reply disappears at once; only the refusal, which arrives later, brings it back.
    EXPECT_FALSE(findReply(detail->data(), QStringLiteral("收到")));
    ASSERT_TRUE(waitUntil([&] { return findReply(detail->data(), QStringLiteral("收到")) != nullptr; }, 20000));
    EXPECT_EQ(int(detail->data()->replyRecords().indexOf(findReply(detail->data(), QStringLiteral("收到")))), place);
}

TEST_F(CRMRecordFeedScreenTest, TheTimelineKeepsToItsClientWhenOtherEntriesAreSentAndMatchesDraftsById)
{
    const QString client = visits->record(serverIds().first()).value("customerId").toString();
    // Drafts: by client id, by name only when a draft has no id.
    const auto draft = [&](const QString &draftId, const QString &customerId, const QString &name) {
        auto d = std::make_shared<CRMDraftData>();
        d->setUserMid(kMid);
        d->setCoId(kCoId);
        d->draftId = draftId;
        d->customerId = customerId;
        d->customerName = name;
        // The draft's number doubles as its date, so draft 2 is newer than draft 1 and has to come
        // first.
        d->recordDate = draftId;
        ASSERT_TRUE(d->inserToStorage());
    };
    // Draft 1 carries the client's id under an old name and belongs here; draft 2 has no id and
    // matches by name; draft 3 has the right name but another client's id and must stay out. This
    // leaves 2 and 1, newest first.
    draft(QStringLiteral("1"), client, QStringLiteral("改名前"));
    draft(QStringLiteral("2"), QString(), QStringLiteral("当前名"));
    draft(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("当前名"));
    auto *timeline = open<CRMFollowRecordViewController>(CRMFollowRecordViewController::kIdentifier,
                                                         {{"customerId", client}, {"customerName", "当前名"}});
    QStringList drafts;
    for (const auto &d : timeline->draftData())
        drafts << d->draftId;
    EXPECT_EQ(drafts, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));

    // Another client's record is sent: the timeline stays on its client.
    auto other = outboxRecord(QStringLiteral("别处"), QStringLiteral("1"), 3, QStringLiteral("5"));
    // The notification is posted by hand with the entry as its object, as no real sending takes
    // place here.
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::transportStatusNotificationName(),
                                                         QVariant::fromValue(QVRJsonModelPtr(other)));
    ScreenTestHelpers::settle();
    EXPECT_EQ(timeline->customerId(), client);
    // One of this client's starts sending: it shows at once, then failed in the same row.
    auto mine = outboxRecord(QStringLiteral("本客户新记录"), client, 1, QStringLiteral("6"));
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::transportStatusNotificationName(),
                                                         QVariant::fromValue(QVRJsonModelPtr(mine)));
    // Checked without settling, so the row has to be there by the time post() returns.
    EXPECT_EQ(ids(timeline).first(), QStringLiteral("local:本客户新记录"));
    const int rows = int(timeline->datas().size());
    // The same entry is announced again with status 2. An unchanged row count shows that it was
    // matched to its row and not added a second time.
    mine->setTransportStatus(2);
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::transportStatusNotificationName(),
                                                         QVariant::fromValue(QVRJsonModelPtr(mine)));
    EXPECT_EQ(int(timeline->datas().size()), rows);
    EXPECT_TRUE(timeline->datas().first()->uploadFailed());
}

TEST_F(CRMRecordFeedScreenTest, PendingRecordsCarryTheirAttachmentsAsTheUploadModuleListsThem)
{
    // The inserts below need this table, so it is created before anything is stored in it.
    db()->createTableWithModelClass(QVRRecordClass::of<PelmoUploadFileModel>());
    // Status 0 and status 2 are both listed as pending, but only the second counts as failed.
    const auto withFiles = outboxRecord(QStringLiteral("带图片"), QStringLiteral("1"), 0, QStringLiteral("1"));
    const auto without = outboxRecord(QStringLiteral("无图片"), QStringLiteral("1"), 2, QStringLiteral("2"));
    for (int i = 0; i < 2; ++i) {
        auto upload = std::make_shared<PelmoUploadFileModel>();
        // Each upload needs a transportId of its own, so the two are set off by 100 and 101 from
        // the record's; relateTransportId is what ties them to the record.
        upload->setTransportId(withFiles->transportId() + 100 + i);
        upload->relateTransportId = quint64(withFiles->transportId());
        upload->param = QStringLiteral("第%1张").arg(i);
        ASSERT_TRUE(upload->inserToStorage());
    }
    const auto pending = CRMRecordFeedViewController::pendingRecords(db(), kMid, kCoId);
    ASSERT_EQ(pending.size(), 2);
    // Each record is recognised by the outbox id it carries, so the check does not depend on the
    // order of the list.
    for (const auto &record : pending) {
        const qint64 id = qint64(record->relateTransportId);
        EXPECT_EQ(record->files, PelmoFileUploadModule::files(id)) << qPrintable(record->content);
        // Two stored uploads give an array of 2. An empty text does not parse and yields an empty
        // array, so the record without uploads counts 0 either way.
        EXPECT_EQ(QJsonDocument::fromJson(record->files.toUtf8()).array().size(), id == withFiles->transportId() ? 2 : 0);
        EXPECT_EQ(record->uploadFailed(), id == without->transportId());
    }
}

TEST_F(CRMRecordFeedScreenTest, TappingADraftRowOpensTheEditorWithTheDraftsContent)
{
    const QString client = visits->record(serverIds().first()).value("customerId").toString();
    auto d = std::make_shared<CRMDraftData>();
    d->setUserMid(kMid);
    d->setCoId(kCoId);
    d->draftId = QStringLiteral("7");
    d->customerId = client;
    d->customerName = QStringLiteral("草稿客户");
    d->content = QStringLiteral("拜访草稿的内容");
    d->type = QStringLiteral("1");
    d->recordDate = QStringLiteral("7");
    ASSERT_TRUE(d->inserToStorage());
    // The editor has to be registered before the tap, because the tapped row opens it.
    CRMRecordEditorRegistration::registerScreens();
    auto *timeline = open<CRMFollowRecordViewController>(CRMFollowRecordViewController::kIdentifier,
                                                         {{"customerId", client}, {"customerName", "草稿客户"}});
    ASSERT_EQ(timeline->draftData().size(), 1);
    // The section is asked from the timeline and not written as a number, so the test does not
    // depend on how the sections are arranged.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(timeline->tableView(), IndexPath{timeline->draftSection(), 0}));
    ScreenTestHelpers::settle();
    auto *editor = dynamic_cast<CRMNewVisitAndFollowRegisterViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(editor);
    // Content, client name and the "delete draft" title together show that the editor took over
    // the stored draft and did not start an empty record.
    EXPECT_EQ(editor->textView()->text(), QStringLiteral("拜访草稿的内容"));
    EXPECT_EQ(editor->textName()->text(), QStringLiteral("草稿客户"));
    EXPECT_EQ(editor->depositAndDeleteDraftButton()->titleForState(Button::Normal), QStringLiteral("删除草稿"));
}

TEST_F(CRMRecordFeedScreenTest, ARecordNamesItsClientAsRenamedByTheMember)
{
    const QString client = visits->record(serverIds().first()).value("customerId").toString();
    QJsonObject stored;
    for (const QJsonObject &c : crmGateway->clients())
        if (c.value("customerId").toString() == client)
            stored = c;
    // An empty object would mean that the client of the newest record is not among the gateway's
    // clients, and the save below would have no followers to send.
    ASSERT_FALSE(stored.isEmpty());
    // The member renames the client (the client form's save).
    auto param = ServiceParam::param(1503, kCoId);
    param->put(QStringLiteral("customerId"), client);
    // The client's fields travel as compact JSON text inside one parameter; only the name is in
    // it. The followers go along as they are stored.
    param->put(QStringLiteral("customer"), QString::fromUtf8(QJsonDocument(QJsonObject{{"customerName", "改名后的客户"}})
                                                                 .toJson(QJsonDocument::Compact)));
    param->put(QStringLiteral("mids"), stored.value("mids").toString());
    bool saved = false;
    // A refusal has an empty handler and leaves "saved" false, so it shows up as a timeout of the
    // wait below.
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param, [&](const QVRResponsePtr &) { saved = true; }, [&](const QVRResponsePtr &) {});
    ASSERT_TRUE(waitUntil([&] { return saved; }, 20000));

    // Opened only after the save was answered, so the very first page has to carry the new name.
    auto *feed = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    int row = -1;
    for (int i = 0; i < feed->datas().size(); ++i)
        if (feed->datas().at(i)->customerId == client)
            row = i;
    ASSERT_GE(row, 0);
    const IndexPath path{feed->recordSection(), row};
    // The row may lie below the visible part, so it is scrolled into view before its cell is asked
    // for.
    feed->tableView()->scrollToRow(path, TableView::ScrollPosition::Top, false);
    ScreenTestHelpers::settle();
    // The row's client button carries the name.
    TableViewCell *cell = feed->tableView()->cellForRow(path);
    ASSERT_TRUE(cell);
    QAbstractButton *name = ScreenTestHelpers::findButton(cell, QStringLiteral("改名后的客户"));
    EXPECT_TRUE(name && name->isVisibleTo(cell)) << ScreenTestHelpers::cellText(cell).toStdString();
}

TEST_F(CRMRecordFeedScreenTest, AColleaguesNewRecordReachesAManagersOpenFeedWithNoInput)
{
    // A client lina follows and the login member (a manager) does not.
    QString customerId;
    for (const QJsonObject &c : crmGateway->clients()) {
        // The followers are one comma-separated text. Splitting it compares whole ids, where a
        // plain text search would also find "10002" inside a longer number.
        const QStringList followers = c.value("mids").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (followers.contains(QStringLiteral("10002")) && !followers.contains(kMid))
            customerId = c.value("customerId").toString();
    }
    ASSERT_FALSE(customerId.isEmpty());
    // The feed is open and filled before the colleague files the record, so the new row can only
    // come from an update of the open screen.
    auto *feed = open<CRMVisitRegisterViewController>(CRMVisitRegisterViewController::kIdentifier);
    ASSERT_FALSE(feed->datas().isEmpty());
    const QJsonObject filed = visits->act(QJsonObject{{"from", "10002"}, {"action", "record"}, {"content", "周三回访，确认了报价"},
                                                      {"customerId", customerId}});
    ASSERT_EQ(filed.value("ret").toInt(), 0);
    const QString msgId = filed.value("msgId").toString();
    // After this the test calls nothing on the feed but only watches its first row.
    pull(kMid);
    // The list is checked for rows on every poll, since first() must not be called on an empty
    // list. If the wait fails, the ids on screen are printed.
    ASSERT_TRUE(waitUntil([&] { return !feed->datas().isEmpty() && feed->datas().first()->msgId == msgId; }, 10000))
        << qPrintable(ids(feed).join(QLatin1Char(' ')));
    // The data holding the record is not enough; its text must also be found in the rows of the
    // table.
    EXPECT_TRUE(ScreenTestHelpers::tableRowTexts(feed->tableView()).join(QLatin1Char('\n')).contains(QStringLiteral("周三回访，确认了报价")));
}
