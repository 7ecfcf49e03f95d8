// The send-to screen over the discussion fixture's hub and gateway: the
// recent rows and their search, the chat road confirmed and cancelled, the
// link road with its card, and files from outside the inbox.

#include "../../Discuss/DiscussFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/ShareInbox.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Contact/ContactRegistration.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Share/Forward/ForwardTool.h"
#include "Profession/Chat/Link/UrlShareViewController.h"
#include "Profession/Share/Picker/ExteriorShareRootViewController.h"

#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

// Drives the send-to screen inside a real window, with recent rows put in the local database and
// messages sent through the fixture's gateways. A test first stores its rows, then opens the
// screen with the item to send, then taps a row or calls the jump method that leads on to a person
// or discussion. Results are read in three places: the messages stored locally, the count held by
// the gateway, and which screen is on top of the window. The question before a send is an alert,
// where button 0 refuses and button 1 confirms. Closing is checked against the window's root,
// since a finished send takes the screen away.
class PickerTest : public DiscussTest {
protected:
    // The base set-up runs first because the user's mid is read from the main module right after
    // it. The chat screen is registered under its identifier before a test can ask for one.
    void SetUp() override
    {
        DiscussTest::SetUp();
        ControllerManager::registerScreen<TalkViewController>(TalkViewController::kIdentifier);
        me = PelmoMainModule::mainModule()->mid();
        window = std::make_unique<Window>();
        // The link test passes the same 375 to panelWidth, so a change of width here has to be
        // made there too.
        window->resize(375, 667);
        host = new BaseViewController;
        window->setRootViewController(new NavigationController(host));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the window and its screens go first, and pending events are run
        // while the base fixture is still up.
        window.reset();
        ScreenTestHelpers::settle();
        DiscussTest::TearDown();
    }

    // Presents a picker from the host and returns it once events have settled. The pointer is
    // borrowed: after a confirmed send closes the screen, tests look at the window and no longer
    // at the picker.
    ExteriorShareRootViewController *open(const std::function<void(ExteriorShareRootViewController *)> &set)
    {
        // The item is set before the screen is presented, so the picker already has it when it
        // loads. The inbox test depends on this: a refused path is already emptied when this
        // method returns.
        auto *picker = new ExteriorShareRootViewController;
        set(picker);
        host->presentViewController(new BaseNavViewController(picker), false);
        ScreenTestHelpers::settle();
        return picker;
    }

    // Stores one recent row for the signed-in user. Type 1 keeps the id in friendId; the other
    // types keep it in entityId. Rows go in before the picker is opened, since the tests read its
    // list straight after.
    void addRow(quint64 type, const QString &id, const QString &title, qint64 sort)
    {
        auto row = std::make_shared<PelmoMsgGroupData>();
        row->mid = me;
        row->dataType = type;
        (type == 1 ? row->friendId : row->entityId) = id;
        row->title = title;
        row->sortIndex = sort;
        // The time grows with the sort index, so both give the same order: sort 3 is stored as
        // 1797570000003, one more than sort 2.
        row->currentTime = QString::number(1797570000000 + sort);
        db()->insertToDB(row);
    }

    // Reads the messages this user sent to one friend from the local database, not from the
    // gateway. A test can therefore tell "stored once" from "delivered once".
    QList<std::shared_ptr<TalkData>> sentTo(const QString &friendId) const
    {
        // Adding 0 makes the database compare the ids as numbers, so 10 comes after 9, where a
        // text order would put it first. The link test needs this order to tell the link from its
        // note.
        return db()->search<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=? and fromSelf=1"), {me, friendId}),
                                      QStringLiteral("talkId+0"));
    }

    // Content type 0 is plain text; a note sent along with a link is stored under the same type.
    static std::shared_ptr<TalkData> textItem(const QString &text)
    {
        auto talk = std::make_shared<TalkData>();
        talk->contentType = 0;
        talk->content = text;
        return talk;
    }

    // The chat screens alive anywhere, shown or not.
    static int chatScreens()
    {
        int n = 0;
        // allWidgets also lists hidden widgets and those without a parent, so a chat screen that
        // nobody shows or owns is still counted. A walk down from the window would miss it.
        for (QWidget *widget : QApplication::allWidgets())
            n += qobject_cast<TalkViewController *>(widget) != nullptr;
        return n;
    }

    // Waits up to three seconds and returns null if no alert came, so callers assert on it before
    // use. It takes whichever alert is visible, even one that is still closing; tests that ask
    // twice therefore wait for a pointer other than the first.
    AlertView *alert() const
    {
        AlertView *found = nullptr;
        waitUntil([&] { return (found = ScreenTestHelpers::visibleAlert(window.get())) != nullptr; }, 3000);
        return found;
    }

    QString me;
    std::unique_ptr<Window> window;
    // Not owned here: it is handed to the navigation controller that serves as the window's root.
    // A test that sets a new root must point this at the new screen, or open() would present from
    // the old one.
    BaseViewController *host = nullptr;
};

// The rows are stored out of order, with sort indexes 1, 3, 2 and 9, so the expected list proves
// both the sorting and the filtering by type.
TEST_F(PickerTest, RecentRowsAndSearch)
{
    addRow(1, kFriend, QStringLiteral("李娜"), 1);
    addRow(3, QStringLiteral("d1"), QStringLiteral("产品讨论"), 3);
    addRow(3, QStringLiteral("d2"), QStringLiteral("周例会"), 2);
    // A type that cannot be sent to. Its sort index of 9 is the highest, so it would head the list
    // if it were let through.
    addRow(5, QStringLiteral("x"), QStringLiteral("审批"), 9);

    auto *picker = open([](ExteriorShareRootViewController *p) { p->sendTalkData = textItem(QStringLiteral("hi")); });
    QStringList titles;
    for (const auto &row : picker->datas)
        titles << row->title;
    // Highest sort index first: 3, 2, 1, with the row of type 5 left out.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("产品讨论"), QStringLiteral("周例会"), QStringLiteral("李娜")}));
    EXPECT_EQ(picker->numberOfSections(picker->tableView()), 2);
    // Section 0 holds the action rows and section 1 the recent rows. A text item gets two actions,
    // contacts and discussions.
    EXPECT_EQ(picker->numberOfRowsInSection(picker->tableView(), 0), 2);

    // Only "产品讨论" contains the typed text. While a search has hits the table shrinks to one
    // section, so the action rows are not offered.
    picker->searchBarTextDidChange(QStringLiteral("讨论"));
    ASSERT_EQ(picker->searchDatas.size(), 1);
    EXPECT_EQ(picker->searchDatas[0]->entityId, QStringLiteral("d1"));
    EXPECT_EQ(picker->numberOfSections(picker->tableView()), 1);
    // Clearing the text ends the search: the hits are dropped and both sections return.
    picker->searchBarTextDidChange(QString());
    EXPECT_TRUE(picker->searchDatas.isEmpty());
    EXPECT_EQ(picker->numberOfSections(picker->tableView()), 2);

    // A read notice offers discussions only.
    auto notice = std::make_shared<DiscussProgressData>();
    // The read notice is a discussion item of type 7 that carries a readId, unlike the plain text
    // item above.
    notice->contentType = 7;
    notice->readId = QStringLiteral("r1");
    auto *second = open([&](ExteriorShareRootViewController *p) { p->sendTalkData = notice; });
    // Of the four stored rows only d1 and d2 remain: the friend's row, listed for a text, is
    // dropped for a notice.
    EXPECT_EQ(second->datas.size(), 2);
    EXPECT_EQ(second->actions(), QStringList{ExteriorShareRootViewController::kCellSelectDiscuss});
}

TEST_F(PickerTest, RecentRowsAreAsHighAsTheirCellsAtEveryFontSize)
{
    addRow(1, kFriend, QStringLiteral("李娜"), 1);
    addRow(3, QStringLiteral("d1"), QStringLiteral("产品讨论"), 3);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Made before the picker opens, so its rows are built under this size, and kept to the end
        // of the pass.
        ChosenFontSize chosen(c.size, me);
        auto *picker = open([](ExteriorShareRootViewController *p) { p->sendTalkData = textItem(QStringLiteral("hi")); });
        // Asserted first, because the loop below asks for the cells at rows 0 and 1 of this
        // section.
        ASSERT_EQ(picker->numberOfRowsInSection(picker->tableView(), 1), 2);
        for (int row : {0, 1}) {
            auto *cell = dynamic_cast<PelmoBaseMsgGroupTableViewCell *>(picker->tableView()->cellForRow({1, row}));
            ASSERT_TRUE(cell);
            // The height is 61 at size 16 and scales with the font: a size of 20 would give 76.25,
            // rounded to 76. Dividing by 16.0 keeps the fraction until qRound.
            EXPECT_EQ(cell->height(), qRound(61 * c.size / 16.0));
            // The picture keeps a margin to the rows around it; the preview ends above the separator.
            EXPECT_GE(cell->mlogo()->y(), 4);
            EXPECT_LE(cell->mlogo()->geometry().bottom(), cell->contentView()->height() - 5);
            EXPECT_LE(cell->content()->geometry().bottom(), cell->contentView()->height() - 1);
        }
        // The host presents a new picker in the next pass, so this one is dismissed first.
        host->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

// Asks the same question twice on one picker. The first answer must leave everything as it was, or
// the second question could not be asked.
TEST_F(PickerTest, ChatRoadCancelledThenConfirmed)
{
    auto *picker = open([](ExteriorShareRootViewController *p) { p->sendTalkData = textItem(QStringLiteral("转给你")); });
    // Calls the step that leads to a person directly, without a tap, so no recent row has to be
    // stored.
    picker->jumpToTalkViewController(kFriend, picker->navigationController());
    AlertView *first = alert();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->title().startsWith(QStringLiteral("是否发送给:")));
    first->clickButton(0);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(sentTo(kFriend).isEmpty());
    // After a refusal the picker is still presented over the root.
    EXPECT_NE(window->topViewController(), window->rootViewController());

    // Counted just before the confirmed send, so messages already in the conversation do not
    // matter.
    const auto before = chatGateway->conversation(me, kFriend).size();
    picker->jumpToTalkViewController(kFriend, picker->navigationController());
    AlertView *second = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        second = ScreenTestHelpers::visibleAlert(window.get());
        // The refused alert may still be found for a moment, so only a different one counts as the
        // second question.
        return second && second != first;
    }, 3000));
    second->clickButton(1);
    ASSERT_TRUE(waitUntil([&] { return chatGateway->conversation(me, kFriend).size() == before + 1; }, 10000));
    const auto sent = sentTo(kFriend);
    // Exactly one stored message over both questions: the refused one left nothing behind.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]->content, QStringLiteral("转给你"));
    // The picker closes after the send.
    EXPECT_TRUE(waitUntil([&] { return window->topViewController() == window->rootViewController(); }, 3000));
}

// Sent from the colleagues' picker, which came over the send-to screen:
// both close, and the screen it was opened from shows again.
TEST_F(PickerTest, TheColleagueRoadClosesBothPickers)
{
    // The colleagues' picker is one of the registered screens, so this must come before the tap
    // that opens it.
    ContactRegistration::registerScreens();
    auto *picker = open([](ExteriorShareRootViewController *p) { p->sendTalkData = textItem(QStringLiteral("转给你")); });
    // Row 0 of section 0 is the contacts action. It is there although no recent row was stored.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath{0, 0}));
    NavigationController *colleagues = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The cast gives null while another screen is on top, so the wait ends only when the
        // colleagues' picker is both topmost and visible.
        colleagues = qobject_cast<NavContactViewController *>(window->topViewController());
        return colleagues && colleagues->isVisible();
    }, 3000)) << ScreenTestHelpers::tableRowTexts(picker->tableView()).join(QLatin1Char('|')).toStdString() << " top "
              << (window->topViewController() ? window->topViewController()->metaObject()->className() : "none");
    // What the picker does with the colleague chosen.
    picker->jumpToTalkViewController(kFriend, colleagues);
    // The navigation controller handed over is the colleagues' one, not the picker's own. This
    // makes the send close two layers where the chat road test closes one.
    ASSERT_TRUE(alert());
    const auto before = chatGateway->conversation(me, kFriend).size();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return chatGateway->conversation(me, kFriend).size() == before + 1; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return window->topViewController() == window->rootViewController(); }, 3000));
    // The root being on top is not enough: nothing may remain presented over the host either.
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(sentTo(kFriend).size(), 1);
}

// The chat screen made to send through, for a recent row tapped, goes with
// the question however it closes: answered, or dismissed unanswered by a
// new root of the window (it stayed, and the sanitizer reported it at exit).
TEST_F(PickerTest, TheScreenMadeToSendGoesWithTheQuestion)
{
    struct Case {
        const char *answer;  // empty: dismissed by a new root
        // How many messages this answer adds, not the total in the database.
        int sends;
    };
    addRow(1, kFriend, QStringLiteral("李娜"), 1);
    for (const Case &c : {Case{"取消", 0}, Case{"确定", 1}, Case{"", 0}}) {
        const QString answer = QString::fromUtf8(c.answer);
        SCOPED_TRACE(answer.isEmpty() ? "dismissed by a new root" : c.answer);
        // A new root for each question: a confirmed send closes the picker.
        host = new BaseViewController;
        window->setRootViewController(new NavigationController(host));
        ScreenTestHelpers::settle();
        auto *picker = open([](ExteriorShareRootViewController *p) { p->sendTalkData = textItem(QStringLiteral("转给你")); });
        ASSERT_EQ(picker->datas.size(), 1);
        // Counted afresh in each pass, since the database is kept between them: the totals go from
        // 0 to 0, then 0 to 1, then stay at 1.
        const auto sent = sentTo(kFriend).size();
        // Section 1, row 0 is the first recent row. The tap takes the whole way from the table,
        // where other tests call the jump method.
        ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath{1, 0}));
        ASSERT_TRUE(alert());
        // The screen exists while the question is up although it is not shown. Without this check,
        // a count of zero later would prove nothing.
        EXPECT_EQ(chatScreens(), 1);
        // After a new root is set, host no longer names the window's root screen. The next pass
        // would set it again before opening a picker.
        if (answer.isEmpty())
            window->setRootViewController(new NavigationController(new BaseViewController));
        else
            ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(answer, window.get()));
        ScreenTestHelpers::settle();
        EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
        // Waited for, because a widget may be deleted by a later event and not within the call
        // that closes the alert.
        EXPECT_TRUE(waitUntil([&] { return chatScreens() == 0; }, 3000));
        EXPECT_EQ(sentTo(kFriend).size(), sent + c.sends);
    }
}

// A recent row naming nobody (left by a chat message that named no partner)
// leads nowhere, and no chat screen is left behind for it (one was made and
// never freed: the sanitizer reported it at exit).
TEST_F(PickerTest, ARecentRowNamingNobodyLeavesNoChatScreenBehind)
{
    // Sort index 2 puts the nameless row above the friend's row, so it is both datas[0] and the
    // row tapped at section 1, row 0.
    addRow(1, QString(), QString(), 2);
    addRow(1, kFriend, QStringLiteral("李娜"), 1);
    auto *picker = open([](ExteriorShareRootViewController *p) { p->sendTalkData = textItem(QStringLiteral("转给你")); });
    // The nameless row is listed like the other one; it is the tap that has to do nothing.
    ASSERT_EQ(picker->datas.size(), 2);
    ASSERT_TRUE(picker->datas[0]->friendId.isEmpty());
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath{1, 0}));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
    EXPECT_EQ(window->topViewController(), picker->navigationController());
    // The picker is closed before counting, so a chat screen found afterwards is one that outlived
    // it.
    host->dismissViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(chatScreens(), 0);
    EXPECT_TRUE(sentTo(QString()).isEmpty());
}

// A link takes another way than a text: the chat screen is pushed inside the picker's own
// navigation and shows a card, with no alert in between.
TEST_F(PickerTest, LinkRoadSendsTheLinkAndTheNote)
{
    auto link = std::make_shared<PelmoURLModel>();
    link->url = QStringLiteral("https://a.example/p");
    link->title = QStringLiteral("页面");
    auto *picker = open([&](ExteriorShareRootViewController *p) { p->sendURLModel = link; });
    picker->jumpToTalkViewController(kFriend, picker->navigationController());
    ScreenTestHelpers::settle();
    auto *talk = qobject_cast<TalkViewController *>(picker->navigationController()->topViewController());
    ASSERT_TRUE(talk);
    auto *card = talk->shareController();
    ASSERT_TRUE(card);
    // The window was made 375 wide in SetUp, and the card's width is worked out from that.
    EXPECT_EQ(card->shareView()->width(), UrlShareViewController::panelWidth(375));
    // The note field is opened before any text is put into it.
    card->textBtnClick();
    card->textMessage()->setPlainText(QStringLiteral(" "));  // spaces still go
    const auto before = chatGateway->conversation(me, kFriend).size();
    card->sendClick();
    // The link and the note travel as two messages, hence two more and not one.
    ASSERT_TRUE(waitUntil([&] { return chatGateway->conversation(me, kFriend).size() == before + 2; }, 10000));
    const auto sent = sentTo(kFriend);
    ASSERT_EQ(sent.size(), 2);
    // The link, type 6, goes first and the note, type 0, after it. The single space arrives
    // untrimmed.
    EXPECT_EQ(sent[0]->contentType, 6);
    EXPECT_EQ(sent[1]->contentType, 0);
    EXPECT_EQ(sent[1]->content, QStringLiteral(" "));
    // Back to the picker.
    EXPECT_TRUE(waitUntil([&] { return picker->navigationController()->topViewController() == picker; }, 3000));
}

TEST_F(PickerTest, LinkCardCancelSendsNothing)
{
    auto link = std::make_shared<PelmoURLModel>();
    link->url = QStringLiteral("https://a.example/p");
    auto *picker = open([&](ExteriorShareRootViewController *p) { p->sendURLModel = link; });
    picker->jumpToTalkViewController(kFriend, picker->navigationController());
    ScreenTestHelpers::settle();
    auto *talk = qobject_cast<TalkViewController *>(picker->navigationController()->topViewController());
    // Both pointers are checked here because the next line goes through them.
    ASSERT_TRUE(talk && talk->shareController());
    talk->shareController()->cancelClick();
    EXPECT_TRUE(waitUntil([&] { return picker->navigationController()->topViewController() == picker; }, 3000));
    // Gives a late send the chance to show up before the messages are counted.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(sentTo(kFriend).isEmpty());
}

TEST_F(PickerTest, FilesFromOutsideTheInboxAreDropped)
{
    // The folder and the file in it are removed when the test ends.
    QTemporaryDir outside;
    const QString path = outside.filePath(QStringLiteral("a.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a");
    // Closing writes the byte out before the path is offered and copied.
    file.close();
    // The file exists and can be read, so a refusal can only come from where it lies.
    auto *refused = open([&](ExteriorShareRootViewController *p) { p->sendFilePath = path; });
    EXPECT_TRUE(refused->sendFilePath.isEmpty());

    // The same file is accepted once copied into the inbox, and the copy's path is left unchanged
    // by the screen.
    const QString kept = ShareInbox::copyIn(path);
    auto *accepted = open([&](ExteriorShareRootViewController *p) { p->sendFilePath = kept; });
    EXPECT_EQ(accepted->sendFilePath, kept);
    EXPECT_EQ(accepted->actions().size(), 3);
}

// Goes through the forwarding tool and the people picker; the send-to screen takes no part here.
TEST_F(PickerTest, InteractiveForwardAsksThenSends)
{
    auto tool = std::make_shared<ForwardTool>();
    std::shared_ptr<TalkData> delivered;
    ContactRegistration::registerScreens();
    // The callback writes to a local of this test by reference, so the test must not end while a
    // send is still under way.
    tool->forwardMessage(textItem(QStringLiteral("一个人")), host, [&](const std::shared_ptr<TalkData> &m) { delivered = m; });
    ScreenTestHelpers::settle();
    // The tool puts the people picker straight on top of the window.
    auto *picker = qobject_cast<NavContactViewController *>(window->topViewController());
    ASSERT_TRUE(picker);
    // A colleague filled in by hand and handed to the picker, so no contact list has to be loaded.
    // The name is what the question must show.
    auto person = std::make_shared<ContactData>();
    person->mid = kFriend;
    person->mName = QStringLiteral("李娜");

    // "否" sends nothing and leaves the people picker open.
    picker->singleSelectContact(person);
    AlertView *no = alert();
    ASSERT_TRUE(no);
    EXPECT_EQ(no->title(), ForwardTool::kConfirmTitle);
    EXPECT_EQ(no->message(), QStringLiteral("李娜"));
    no->clickButton(0);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(sentTo(kFriend).isEmpty());
    EXPECT_EQ(window->topViewController(), picker);

    const auto before = chatGateway->conversation(me, kFriend).size();
    picker->singleSelectContact(person);
    AlertView *yes = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        yes = ScreenTestHelpers::visibleAlert(window.get());
        // The first alert may still be around, so the wait is for another one.
        return yes && yes != no;
    }, 3000));
    yes->clickButton(1);
    // Set by the callback, so the gateway is read only after the tool has reported the message.
    ASSERT_TRUE(waitUntil([&] { return delivered != nullptr; }, 10000));
    EXPECT_EQ(delivered->content, QStringLiteral("一个人"));
    EXPECT_EQ(chatGateway->conversation(me, kFriend).size(), before + 1);
    EXPECT_TRUE(waitUntil([&] { return window->topViewController() == window->rootViewController(); }, 3000));
}

TEST_F(PickerTest, DiscussionRowCancelledThenConfirmed)
{
    // Registered by name before the jump to a discussion asks for this screen.
    ControllerManager::registerScreen<DiscussProgressViewController>(QStringLiteral("DiscussProgressViewController"));
    addRow(3, kWeekly, QStringLiteral("周例会"), 1);
    auto place = std::make_shared<TalkData>();
    // Type 3 is a place, with its content held as JSON text. A place is used because its fields
    // are renamed on the way out, which is checked at the end.
    place->contentType = 3;
    place->content = QStringLiteral(R"({"lat":"30.27","lon":"120.15","addr":"西湖"})");
    auto *picker = open([&](ExteriorShareRootViewController *p) { p->sendTalkData = place; });
    ASSERT_EQ(picker->datas.size(), 1);
    const auto before = discussGateway->messages(kWeekly).size();

    // The whole row is passed, not just an id: the question shows the row's title.
    picker->jumpToDiscussProgressViewController(picker->datas[0]);
    AlertView *first = alert();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->title().startsWith(QStringLiteral("确定发送到:")));
    EXPECT_TRUE(first->title().contains(QStringLiteral("周例会")));
    first->clickButton(0);
    ScreenTestHelpers::settle();
    // Compared with the count taken at the start, as the discussion may already hold messages.
    EXPECT_EQ(discussGateway->messages(kWeekly).size(), before);

    picker->jumpToDiscussProgressViewController(picker->datas[0]);
    AlertView *second = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        second = ScreenTestHelpers::visibleAlert(window.get());
        return second && second != first;
    }, 3000));
    second->clickButton(1);
    ASSERT_TRUE(waitUntil([&] { return discussGateway->messages(kWeekly).size() == before + 1; }, 10000));
    // The request is recorded once its answer is made, just after the message is stored.
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(906).has_value(); }, 10000));
    // lastRequest gives an optional, and the wait above made sure that it holds a value.
    const auto sent = *gateway.lastRequest(906);
    // The place is a JSON text inside the request, so it has to be parsed again before a field can
    // be read.
    const QVariantMap locus = QJsonDocument::fromJson(sent.value("locusContent").toUtf8()).object().toVariantMap();
    // The address given as "addr" leaves under the key "adName": "西湖" goes in under one and must
    // come out under the other.
    EXPECT_EQ(locus.value(QStringLiteral("adName")).toString(), QStringLiteral("西湖"));
    EXPECT_TRUE(waitUntil([&] { return window->topViewController() == window->rootViewController(); }, 3000));
}
