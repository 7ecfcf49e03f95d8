// The CRM message list on the offscreen platform: rows in the given order,
// the record shown beside a message once its copy is stored, deleting one
// message and clearing all of them.

#include "CRMVisitFixture.h"

#include "Core/Screens/ControllerManager.h"
#include "Profession/CRM/Visit/Screens/CRMMsgGroupViewController.h"
#include "Profession/Home/PelmoConversationOpening.h"
#include "Profession/Message/MessageCentre/PelmoMsgCells.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

// Adds a window and stored messages to the visit fixture. A message has to pass the handler before
// it is stored and shown, as storedMessage does it.
class CRMMsgGroupScreenTest : public CRMVisitTest {
protected:
    void TearDown() override
    {
        // The screen has to go while the base fixture's state is still up; settling then lets what
        // is left of it finish before the base is torn down.
        window.reset();
        ScreenTestHelpers::settle();
        CRMVisitTest::TearDown();
    }

    // A received CRM message as the engine stores it after the handler.
    std::shared_ptr<PelmoMsgReceivedModel> storedMessage(const QString &btype, const QJsonObject &content,
                                                         const QString &warn, const QString &time)
    {
        auto m = crmMessage(btype, content, warn);
        // Set before the message is handled and stored, so that the handler and the stored row see
        // the same time; the order of the list depends on it.
        m->gmtCreate = time;
        // The handler fills in fields such as msgType on the object, so it runs before the row is
        // written.
        CRMMessageHandle().handle(m);
        EXPECT_TRUE(m->inserToStorage());
        return m;
    }

    // Rows are shown in the order given here; this helper does not sort them.
    CRMMsgGroupViewController *open(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &rows)
    {
        auto *screen = qobject_cast<CRMMsgGroupViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMMsgGroupViewController")));
        EXPECT_TRUE(screen);
        QVariantList handed;
        // The screen takes its messages through a property, so each pointer is cast to the base
        // model type before it goes into the variant.
        for (const auto &m : rows)
            handed.append(QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(m)));
        // Handed over before the screen gets its window, so the rows are there when it is first
        // shown.
        screen->setProperty("datas", handed);
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }

    std::unique_ptr<Window> window;
};

// Two messages are enough to follow each step: deleting one leaves 1 row on screen and 1 in the
// database, and clearing leaves none in either.
TEST_F(CRMMsgGroupScreenTest, ShowsTheMessagesWithTheirRecordsAndDeletesOneOrAll)
{
    // A record pushed (its copy stored), then a reply to a record whose copy
    // is not here.
    const auto push = storedMessage("1508", recordJson("9500000201", "10002"), QStringLiteral("李娜提交了拜访记录"),
                                    QStringLiteral("1700000000000"));
    // The reply's record is not stored, so handling the reply asks for it; the refusal keeps it
    // missing, and the row stays one without a record.
    gateway.on(GatewayCrmVisits::kRecordRequest, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "no"}}; });
    const auto reply = storedMessage("1511", replyJson("9500000299", "9600000201", "10003", "收到"),
                                     QStringLiteral("王强回复了拜访记录"), QStringLiteral("1700000100000"));
    auto *screen = open({reply, push});
    EXPECT_EQ(screen->title(), QStringLiteral("客户"));
    TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    // Row 0 is the reply, shown without its record, and row 1 the push, whose copy is stored and
    // shown beside it.
    EXPECT_TRUE(qobject_cast<PelmoMsgTableViewCell *>(table->cellForRow({0, 0})));
    EXPECT_TRUE(qobject_cast<PelmoMsgWithDetailTableViewCell *>(table->cellForRow({0, 1})));

    // Deleting one: a sheet, then the row and the stored message go.
    screen->longPressBegan(reply);
    // The long press by itself deletes nothing; the message goes when the sheet's item is chosen.
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(), 1);

    // Clearing asks first.
    int finished = 0;
    // Counts the callbacks over both attempts: the total of 1 at the end shows that cancelling did
    // not report a finish.
    screen->setFinishActionCallback([&](const QVariant &) { ++finished; });
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("清空")));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    EXPECT_EQ(screen->datas().size(), 1);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("清空")));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(), 0);
    // The record copies stay.
    EXPECT_EQ(copies("9500000201"), 2);
}

// Opens the list through the conversation row and not with rows given by hand, so the loading, the
// order and the marking as read are the program's own.
TEST_F(CRMMsgGroupScreenTest, TheConversationRowOpensTheListNewestFirstAndMarksItRead)
{
    // Stored with times ending in 000000, 200000 and 100000, out of order on purpose: the
    // newest-first list must show the second, the third and then the first.
    storedMessage("1508", recordJson("9500000202", kMid), QStringLiteral("新记录"), QStringLiteral("1700000000000"));
    storedMessage("1511", replyJson("9500000202", "9600000202", "10002", "第一条回复"), QStringLiteral("李娜回复"),
                  QStringLiteral("1700000200000"));
    storedMessage("1513", replyJson("9500000202", "", "10003"), QStringLiteral("王强赞了"),
                  QStringLiteral("1700000100000"));
    const auto row = conversationRow();
    ASSERT_TRUE(row);
    // The count is worked out on request, so it is asked for again before each reading; all three
    // messages are unread at first.
    row->calculateUnReadCount();
    EXPECT_EQ(row->unReadCount, 3);

    // The real hub again: marking read goes through its receive module.
    contacts.reset();
    auto *host = new ViewController();
    window = std::make_unique<Window>();
    auto *nav = new NavigationController(host);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    PelmoConversationOpening opening;
    // The opening pushes the screen onto this stack, so the window and its navigation have to be
    // there first.
    opening.nav = nav;
    auto *screen = qobject_cast<CRMMsgGroupViewController *>(opening.open(row));
    ASSERT_TRUE(screen);
    ScreenTestHelpers::settle();
    QStringList alerts;
    for (const auto &m : screen->datas())
        alerts.append(m->alert());
    EXPECT_EQ(alerts, (QStringList{"李娜回复", "王强赞了", "新记录"}));
    // Marking as read may finish after the screen has opened, so the count is worked out anew on
    // each poll until it reaches 0.
    EXPECT_TRUE(waitUntil(
        [&] {
            row->calculateUnReadCount();
            return row->unReadCount == 0;
        },
        20000));
}
