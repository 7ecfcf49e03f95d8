// The side screens of a one-to-one chat against the fake gateway: details
// (608/609, clearing, background, history, starting a discussion), the chat
// settings' return-key switch and the history search (610 with a keyword).

#include "../ChatFixture.h"

#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Chat/Screens/ChatDisplayBaseViewController.h"
#include "Profession/Chat/Settings/ChatSettingsViewController.h"
#include "Profession/Chat/Settings/ChatSideRegistration.h"
#include "Profession/Chat/Settings/TalkBackgroundViewController.h"
#include "Profession/Chat/Settings/TalkDetailViewController.h"
#include "Profession/Chat/History/TalkSearchTableViewCell.h"
#include "Profession/Chat/Settings/TalkSearchViewController.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "Profession/Chat/Screens/TalkBackgroundStore.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"

#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QTest>

namespace {

// Stands in for the screens other parts build; what it was given stays as
// dynamic properties.
class StandIn : public BaseViewController {
public:
    // A property that was never set answers an invalid QVariant, while one set to an empty string
    // answers a valid, empty one. The tests rely on that difference to tell "for all chats" from
    // "nothing was passed".
    QVariant given(const char *key) const { return property(key); }
};

// Every test gets a phone-sized window with a navigation controller over a plain root screen. Real
// screens are pushed on it by identifier, as the registry builds them, and answers come from the
// fake gateway that ChatTest provides.
class ChatSideTest : public ChatTest {
protected:
    static void SetUpTestSuite()
    {
        ChatTest::SetUpTestSuite();
        ChatSideRegistration::registerScreens();
        // These two identifiers lead out of the tested screens, so they only need to record what
        // they were handed. The background picker tested further down has another identifier,
        // TalkBackgroundViewController, and is the real class.
        for (const char *id : {"TalkBackgroundModeViewController", "TalkRemoteHistoryViewController"})
            ControllerManager::registerScreen(QString::fromLatin1(id), [] { return new StandIn(); });
    }

    void SetUp() override
    {
        ChatTest::SetUp();
        window = std::make_unique<Window>();
        window->resize(375, 667);
        root = new BaseViewController;
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }

    void TearDown() override
    {
        // The window goes before the base fixture, and the event loop is settled in between, so
        // that pending work of the screens runs while the gateway and the database of ChatTest are
        // still there.
        window.reset();
        ScreenTestHelpers::settle();
        // The creator is kept statically and the one set by a test captures that test's local list
        // by reference. Left in place, it would be called in a later test with a dangling
        // reference.
        MainShortcutTool::setDiscussCreator(nullptr);
        ChatTest::TearDown();
    }

    // Builds the registered screen and shows it without animation. An identifier registered for
    // some other class makes the cast answer null, which the expectation reports.
    template <class T>
    T *push(const QString &identifier, const QString &friendMid)
    {
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        EXPECT_NE(screen, nullptr);
        // The property is set before the push, so the screen already knows its conversation when
        // it appears and sends its first request. An empty friendMid is set as well, not left out.
        screen->setProperty("friendMid", friendMid);
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    // With `report` given, the map is filled only when the screen calls its back callback, so a
    // test reads it after backAction(). The map must outlive the screen, because the callback
    // keeps the bare pointer.
    TalkDetailViewController *openDetails(QVariantMap *report = nullptr)
    {
        auto *details = push<TalkDetailViewController>(QStringLiteral("TalkDetailViewController"), kFriend);
        if (report)
            details->setBackActionCallback([report](const QVariant &v) { *report = v.toMap(); });
        return details;
    }

    // Counts over all requests the gateway has recorded so far, not just the latest. A test that
    // opens a screen repeatedly therefore compares with a count taken before.
    int requestsOf(int itype) const
    {
        int n = 0;
        for (const GatewayRequest &r : gateway.requests())
            n += r.itype == itype ? 1 : 0;
        return n;
    }

    std::unique_ptr<Window> window;
    BaseViewController *root = nullptr;
    NavigationController *nav = nullptr;
};

TEST_F(ChatSideTest, DetailsReadTheNotificationStateFromTheServer)
{
    // Only the value 1 means on. The other rows cover the plain off value 2, an answer without the
    // field, and a value outside the two known ones, here 7.
    struct Case {
        QJsonObject object;
        bool on;
    } cases[] = {{{{"remind", 1}}, true}, {{{"remind", 2}}, false}, {{}, false}, {{{"remind", 7}}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.object).toJson().constData());
        // The handler captures `c` by value, since it stays installed at the gateway after this
        // pass of the loop ends. It is set before the screen opens, because opening is what
        // triggers the read.
        gateway.on(608, [c](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"object", c.object}}; });
        const int before = requestsOf(608);
        auto *details = openDetails();
        ASSERT_TRUE(waitUntil([&] { return requestsOf(608) > before; }, 10000));
        EXPECT_EQ(gateway.lastRequest(608)->pairs.value("fromMid"), kFriend);
        // The switch may not exist yet when the request is seen, so the condition checks the
        // pointer first.
        ASSERT_TRUE(waitUntil([&] { return details->switchSound() && details->switchSound()->isChecked() == c.on; }, 10000));
        // The predicate is never true, so this simply lets 100 ms of events pass. The wait above
        // can already be met by the state the switch had before the answer was applied; the check
        // after the pause shows that the state holds.
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(details->switchSound()->isChecked(), c.on);
        nav->popViewController(false);
        ScreenTestHelpers::settle();
    }
    // A refused read: the server's message, the switch off.
    gateway.on(608, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "读取失败"}}; });
    auto *details = openDetails();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "读取失败"; }, 10000));
    EXPECT_FALSE(details->switchSound()->isChecked());
}

TEST_F(ChatSideTest, SwitchSetsTheStateAndARefusalPutsTheServersBack)
{
    // Declared before the screen is opened, as the back callback writes through its address.
    QVariantMap report;
    auto *details = openDetails(&report);
    ASSERT_TRUE(waitUntil([&] { return details->soundRemind; }, 10000)) << "on until set";
    // Off: "2", stored as the chat's mute record.
    ScreenTestHelpers::click(details->switchSound());
    ASSERT_TRUE(waitUntil([&] { return !details->soundRemind; }, 10000));
    EXPECT_EQ(gateway.lastRequest(609)->pairs.value("remind"), QStringLiteral("2"));
    // One click makes exactly one request. A switch that sent again when its own state was updated
    // would show up here as 2.
    EXPECT_EQ(requestsOf(609), 1);
    // The record is looked up by member and friend together, the pair that identifies one chat's
    // setting.
    auto mute = db()->searchSingle<ChatRemindData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMid, kFriend}));
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->remind, 2);
    // On again: "1".
    ScreenTestHelpers::click(details->switchSound());
    ASSERT_TRUE(waitUntil([&] { return details->soundRemind; }, 10000));
    EXPECT_EQ(gateway.lastRequest(609)->pairs.value("remind"), QStringLiteral("1"));

    // Refused: the message shows and the switch goes back to on.
    gateway.on(609, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "设置失败"}}; });
    ScreenTestHelpers::click(details->switchSound());
    // The switch moves on the click itself, before the refusal is in. It then returns to on when
    // the answer is handled, which is why the toast is awaited before the second check.
    EXPECT_FALSE(details->switchSound()->isChecked());
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "设置失败"; }, 10000));
    EXPECT_TRUE(details->switchSound()->isChecked());
    mute = db()->searchSingle<ChatRemindData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMid, kFriend}));
    // The refused change must not reach the store: the record still holds the 1 from the last
    // accepted setting.
    EXPECT_EQ(mute->remind, 1);
    // The report is handed over on leaving. The refused switch-off counts as no change, so
    // talkRemind is true, and the two things not touched in this test are reported as false.
    details->backAction();
    EXPECT_EQ(report.value("talkRemind"), QVariant(true));
    EXPECT_EQ(report.value("talkClear"), QVariant(false));
    EXPECT_EQ(report.value("backgroundChange"), QVariant(false));
}

TEST_F(ChatSideTest, ClearingDeletesOnlyThisChatOnThisDevice)
{
    auto stored = [](const QString &owner, const QString &friendId, qint64 id) {
        auto t = std::make_shared<TalkData>();
        t->setUserMid(owner);
        t->friendId = friendId;
        t->talkId = id;
        t->content = QStringLiteral("m%1").arg(id);
        EXPECT_TRUE(t->inserToStorage());
    };
    // Two rows belong to the chat being cleared. The third differs only in the friend and the
    // fourth only in the owner, so a deletion that matched on one column alone would take one of
    // them too.
    stored(kMid, kFriend, 1);
    stored(kMid, kFriend, 2);
    stored(kMid, QStringLiteral("10003"), 3);
    stored(QStringLiteral("10009"), kFriend, 4);
    auto entry = std::make_shared<PelmoMsgGroupData>();
    entry->dataType = PelmoMsgGroupData::kTypeChat;
    entry->friendId = kFriend;
    entry->lastMessage = QStringLiteral("m2");
    entry->setUserMid(kMid);
    ASSERT_TRUE(entry->inserToStorage());

    QVariantMap report;
    auto *details = openDetails(&report);
    // Counts the whole table, not just this chat, so rows lost elsewhere are noticed: 4 after
    // cancelling, then 4 - 2 = 2 after confirming.
    const auto count = [] { return db()->rowCount<TalkData>(); };
    ScreenTestHelpers::tapRow(details->tableView(), {3, 0});
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("清空本地聊天记录"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    EXPECT_EQ(count(), 4);
    // Cancelling must leave the flag alone too, since it is what the screen reports to the
    // conversation on the way back.
    EXPECT_FALSE(details->talkClear);

    ScreenTestHelpers::tapRow(details->tableView(), {3, 0});
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db()->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMid, kFriend})), 0);
    const auto row = db()->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMid, kFriend}));
    ASSERT_NE(row, nullptr);
    // The entry in the conversation list outlives the clearing and keeps its last message,
    // although the message rows themselves are gone.
    EXPECT_EQ(row->lastMessage, QStringLiteral("m2"));
    details->backAction();
    EXPECT_EQ(report.value("talkClear"), QVariant(true));
}

TEST_F(ChatSideTest, EntriesOpenBackgroundAndHistory)
{
    QVariantMap report;
    auto *details = openDetails(&report);
    ScreenTestHelpers::tapRow(details->tableView(), {1, 0});
    ScreenTestHelpers::settle();
    // StandIn has no Q_OBJECT macro, so it is recognised with dynamic_cast; qobject_cast could not
    // tell it from its base class.
    auto *background = dynamic_cast<StandIn *>(nav->topViewController());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->given("friendMid").toString(), kFriend);
    // Back without choosing anything still reports the background as changed.
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    ScreenTestHelpers::tapRow(details->tableView(), {1, 1});
    ScreenTestHelpers::settle();
    auto *history = dynamic_cast<StandIn *>(nav->topViewController());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->given("friendMid").toString(), kFriend);
    EXPECT_TRUE(history->given("couldSearch").toBool());
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    details->backAction();
    EXPECT_EQ(report.value("backgroundChange"), QVariant(true));
}

TEST_F(ChatSideTest, AddTileStartsADiscussionWithTheOtherPartyFirst)
{
    // Each call of the creator appends its list of members, so both the number of starts and the
    // order of the members can be checked.
    QList<QStringList> created;
    MainShortcutTool::setDiscussCreator(
        [&](const QStringList &mids, const QString &, NavigationController *, std::function<void()>) { created.append(mids); });
    auto *details = openDetails();
    auto other = std::make_shared<ContactData>();
    other->mid = kFriend;
    // The list is set by hand, so the test does not depend on the contact being loaded first.
    details->contacts = {other};
    auto added = std::make_shared<ContactData>();
    added->mid = QStringLiteral("10003");
    details->_addContacts({added}, {}, nullptr);
    // Departments alone add nobody.
    details->_addContacts({}, {std::shared_ptr<DepartmentData>()}, nullptr);
    // Each call starts a discussion, even the one with departments alone. The first turns {friend}
    // into {friend, 10003}; the second adds nobody and so sends the same two again.
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[0], (QStringList{kFriend, "10003"}));
    EXPECT_EQ(created[1], (QStringList{kFriend, "10003"}));
    EXPECT_EQ(details->collectionViewDataSource()->contacts.size(), 2);
    EXPECT_TRUE(details->collectionViewDataSource()->couldEdit);
    EXPECT_EQ(details->collectionViewDataSource()->addContactsDescription, QStringLiteral("添加会议人员"));
    // The same person picked again after a refused start is listed and sent once.
    auto again = std::make_shared<ContactData>();
    // This is a new object with the mid of the one added before, so the repeat has to be
    // recognised by the mid and not by the pointer.
    again->mid = QStringLiteral("10003");
    details->_addContacts({again}, {}, nullptr);
    ASSERT_EQ(created.size(), 3);
    EXPECT_EQ(created[2], (QStringList{kFriend, "10003"}));
    EXPECT_EQ(details->collectionViewDataSource()->contacts.size(), 2);

    // A fresh screen with only departments chosen: the other party alone.
    created.clear();
    // The first screen has kept 10003 in its list, so a new one is needed to see what departments
    // alone give.
    auto *second = openDetails();
    second->contacts = {other};
    second->_addContacts({}, {std::shared_ptr<DepartmentData>()}, nullptr);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0], QStringList{kFriend});
}

TEST_F(ChatSideTest, ReturnKeySettingIsPerMember)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = UserDefaultsKeyManager::getEnterSettings(kMid);
    // Defaults outlive a single test, so the key is removed first to see the unset case, and again
    // at the end to leave nothing behind.
    defaults.removeObjectForKey(key);
    auto *settings = push<ChatSettingsViewController>(QStringLiteral("ChatSettingsViewController"), QString());
    EXPECT_EQ(settings->title(), QStringLiteral("聊天设置"));
    ASSERT_NE(settings->enter(), nullptr);
    EXPECT_TRUE(settings->enter()->isChecked()) << "no stored value sends";
    ScreenTestHelpers::click(settings->enter());
    // The stored text is "1" when the return key does not send and "2" when it does. With no value
    // it sends, so the first click goes from unset to "1" and the next one to "2".
    EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("1"));
    EXPECT_FALSE(ChatSettingsViewController::returnKeySends(kMid));
    ScreenTestHelpers::click(settings->enter());
    EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("2"));
    EXPECT_TRUE(ChatSettingsViewController::returnKeySends(kMid));
    // Another member keeps his own.
    defaults.setString(UserDefaultsKeyManager::getEnterSettings(QStringLiteral("10002")), QStringLiteral("1"));
    EXPECT_FALSE(ChatSettingsViewController::returnKeySends(QStringLiteral("10002")));
    EXPECT_TRUE(ChatSettingsViewController::returnKeySends(kMid));
    // The background row opens the chooser for all chats.
    ScreenTestHelpers::tapRow(settings->tableView(), {0, 0});
    ScreenTestHelpers::settle();
    auto *chooser = dynamic_cast<StandIn *>(nav->topViewController());
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->given("friendMid").toString().isEmpty());
    // The empty friendMid must really have been passed: an unset property would also read as an
    // empty string, but it would not be valid.
    EXPECT_TRUE(chooser->given("friendMid").isValid());
    defaults.removeObjectForKey(key);
}

// Keys typed go to the search field each time the search comes to the
// top, with no tap on the field first.
TEST_F(ChatSideTest, TheSearchFieldTakesTheKeysEachTimeTheSearchAppears)
{
    auto *search = push<TalkSearchViewController>(QStringLiteral("TalkSearchViewController"), kFriend);
    const auto type = [](const QString &keys) {
        // The keys go to whichever widget has the focus, not to the search bar directly. If the
        // search did not take the focus on appearing, the text would end up elsewhere or the
        // assertion would fail.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, keys);
        ScreenTestHelpers::settle();
    };
    type(QStringLiteral("ab"));
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("ab"));

    // Another screen covers the search and is removed again. The field must regain the focus, keep
    // "ab" and put the next key after it, giving "abc".
    nav->pushViewController(new BaseViewController, false);
    ScreenTestHelpers::settle();
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    type(QStringLiteral("c"));
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("abc"));
}

TEST_F(ChatSideTest, SearchShowsPromptThenHitsAndOpensTheHistoryAtAHit)
{
    auto *search = push<TalkSearchViewController>(QStringLiteral("TalkSearchViewController"), kFriend);
    TableView *table = search->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    search->searchBar()->setText(QStringLiteral("abc"));
    // The change handler is called directly after the text is set, in place of typing. It switches
    // the table to the single prompt row that quotes the text.
    search->searchBarTextDidChange(QStringLiteral("abc"));
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(table), QStringList{QStringLiteral("搜索：“abc”")});
    ScreenTestHelpers::tapRow(table, {0, 0});
    EXPECT_EQ(nav->topViewController(), search) << "the prompt row does nothing";

    // The seeded pair: one own and one received message hold "发".
    search->searchBar()->setText(QStringLiteral("发"));
    search->searchBarTextDidChange(QStringLiteral("发"));
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete; }, 10000));
    const auto request = gateway.lastRequest(610);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->pairs.value("keyword"), QStringLiteral("发"));
    EXPECT_EQ(request->pairs.value("toMan"), kFriend);
    // A new search carries no prevId, so it is not limited to messages before a given one.
    EXPECT_FALSE(request->pairs.contains("prevId"));
    ASSERT_EQ(search->datas.size(), 2);
    for (const auto &hit : std::as_const(search->datas)) {
        // A hit is the member's own exactly when its me_id is his mid. friendId holds the sender
        // of the message in both cases, so for an own message it equals kMid and not the other
        // party.
        EXPECT_EQ(hit->fromSelf, hit->me_id == kMid);
        EXPECT_EQ(hit->friendId, hit->me_id);
        EXPECT_EQ(hit->mid, kMid);
    }
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);

    // Editing hides the hits at once.
    search->searchBarTextDidChange(QStringLiteral("发x"));
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete; }, 10000));

    // A hit opens the history ending at it.
    search->searchBar()->setText(QStringLiteral("周报"));
    search->searchBarSearchButtonClicked();
    // searchComplete may still be true from the search before, so the number of hits is awaited as
    // well: that one found 2, this one finds 1.
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete && search->datas.size() == 1; }, 10000));
    const qint64 sendNo = search->datas.first()->sendNo.toLongLong();
    ScreenTestHelpers::tapRow(table, {0, 0});
    ScreenTestHelpers::settle();
    auto *history = dynamic_cast<StandIn *>(nav->topViewController());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->given("friendMid").toString(), kFriend);
    // prevId is one above the hit so that the hit itself is included in the history that ends
    // there: for a send number of 500 the screen gets prevId 501 and selectId 500.
    EXPECT_EQ(history->given("prevId").toLongLong(), sendNo + 1);
    EXPECT_EQ(history->given("selectId").toLongLong(), sendNo);
    nav->popViewController(false);
    ScreenTestHelpers::settle();

    // A refused search shows the server's message and keeps the hits.
    gateway.on(610, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "搜索失败"}}; });
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "搜索失败"; }, 10000));
    // The single hit of the search before is still there; a refusal does not empty the list.
    EXPECT_EQ(search->datas.size(), 1);
}

TEST_F(ChatSideTest, BackgroundChoicePerConversationAndForAllChats)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString own = UserDefaultsKeyManager::getTalkBackImageKey(kMid, kFriend);
    const QString all = UserDefaultsKeyManager::getTalkBackImageKey(kMid, QString());
    defaults.removeObjectForKey(own);
    defaults.removeObjectForKey(all);
    QString defaultKey;
    const auto presets = TalkBackgroundViewController::presets(&defaultKey);
    // At least two presets are needed, since the test has to choose one that is not the default.
    ASSERT_GE(presets.size(), 2);

    // Nothing stored: the default preset is marked.
    auto *picker = push<TalkBackgroundViewController>(QStringLiteral("TalkBackgroundViewController"), kFriend);
    EXPECT_EQ(picker->title(), QStringLiteral("选择背景图"));
    EXPECT_EQ(picker->selectKey, defaultKey);
    // Three presets go in a row and the division rounds up: 6 presets give (6 + 2) / 3 = 2 rows,
    // and 7 give 3.
    ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), int((presets.size() + 2) / 3));

    // A choice for the conversation goes under its key only.
    const qsizetype other = presets.first().key == defaultKey ? 1 : 0;
    // `other` is a list index from 0, while slots count from 1. Index 1 is thus row 1 / 3 = 0 and
    // slot 1 % 3 + 1 = 2.
    auto *row = qobject_cast<TalkBackgroundViewCell *>(picker->tableView()->cellForRow({0, int(other / 3)}));
    ASSERT_NE(row, nullptr);
    ScreenTestHelpers::click(row->slot(int(other % 3) + 1));
    EXPECT_EQ(defaults.stringForKey(own), presets.at(other).key);
    EXPECT_FALSE(defaults.contains(all));
    // The cell is fetched anew after the choice, so the check looks at what the table shows now
    // and does not rely on the earlier cell.
    row = qobject_cast<TalkBackgroundViewCell *>(picker->tableView()->cellForRow({0, int(other / 3)}));
    EXPECT_FALSE(row->mark(int(other % 3) + 1)->isHidden());
    // The marked one again: nothing stored.
    defaults.removeObjectForKey(own);
    // The key was removed just before, so any write would be visible. The value is put back
    // afterwards, because the next part needs the conversation to have a choice of its own.
    picker->tableViewCell(row, QStringLiteral("select"), int(other % 3) + 1);
    EXPECT_FALSE(defaults.contains(own));
    defaults.setString(own, presets.at(other).key);
    nav->popViewController(false);
    ScreenTestHelpers::settle();

    // For all chats: the all-chats key; the conversation keeps its own.
    auto *forAll = push<TalkBackgroundViewController>(QStringLiteral("TalkBackgroundViewController"), QString());
    // `third` is always another preset than `other`, so the two keys end up with different values.
    // With other = 1 it is 2 when there are more than two presets, and 2 % 2 = 0 when there are
    // just two.
    const qsizetype third = (other + 1) % presets.size() == 0 ? 2 % presets.size() : (other + 1) % presets.size();
    auto *cell = qobject_cast<TalkBackgroundViewCell *>(forAll->tableView()->cellForRow({0, int(third / 3)}));
    ASSERT_NE(cell, nullptr);
    forAll->tableViewCell(cell, QStringLiteral("select"), int(third % 3) + 1);
    EXPECT_EQ(defaults.stringForKey(all), presets.at(third).key);
    EXPECT_EQ(defaults.stringForKey(own), presets.at(other).key);
    // With both keys stored, the conversation's own choice wins over the one for all chats.
    EXPECT_EQ(TalkBackgroundStore::storedValue(kFriend), presets.at(other).key);
    nav->popViewController(false);
    ScreenTestHelpers::settle();

    // An own picture marks no preset.
    defaults.setString(own, QStringLiteral("mine.png"));
    auto *mine = push<TalkBackgroundViewController>(QStringLiteral("TalkBackgroundViewController"), kFriend);
    EXPECT_TRUE(mine->selectKey.isEmpty());

    // Seven presets: three rows, the last showing one slot; a full row shows
    // all three again.
    mine->imageArray.clear();
    // The list is replaced by hand so that the layout can be checked with fixed sizes, whatever
    // number of presets is supplied.
    for (int i = 0; i < 7; ++i)
        mine->imageArray.append({presets.first().thumb, QStringLiteral("k%1").arg(i)});
    mine->tableView()->reloadData();
    ASSERT_EQ(mine->tableView()->numberOfRowsInSection(0), 3);
    auto *last = qobject_cast<TalkBackgroundViewCell *>(mine->tableView()->cellForRow({0, 2}));
    ASSERT_NE(last, nullptr);
    // Seven entries fill indexes 0 to 6, and the third row starts at index 6, so only its first
    // slot has something to show.
    EXPECT_FALSE(last->slot(1)->isHidden());
    EXPECT_TRUE(last->slot(2)->isHidden());
    EXPECT_TRUE(last->slot(3)->isHidden());
    // A slot beyond the list does nothing.
    mine->tableViewCell(last, QStringLiteral("select"), 3);
    // Slot 3 of the third row stands for index 2 * 3 + 2 = 8, past the last index 6, so the stored
    // picture must be unchanged.
    EXPECT_EQ(defaults.stringForKey(own), QStringLiteral("mine.png"));
    mine->imageArray.append({presets.first().thumb, QStringLiteral("k7")});
    mine->imageArray.append({presets.first().thumb, QStringLiteral("k8")});
    mine->tableView()->reloadData();
    // With nine entries the third row is full. Slots hidden for the shorter list must be shown
    // again, also if the table reuses the same cell.
    last = qobject_cast<TalkBackgroundViewCell *>(mine->tableView()->cellForRow({0, 2}));
    EXPECT_FALSE(last->slot(3)->isHidden());
    defaults.removeObjectForKey(own);
    defaults.removeObjectForKey(all);
}

}  // namespace

// A hit shows its whole text when the row holds it, else as much as fits
// on the line with "…" after it.
TEST_F(ChatSideTest, SearchHitsShowTheirWholeTextOrCutWithAnEllipsis)
{
    // The short text has 10 characters and the long one 80. Both contain the keyword searched for
    // below, so one search returns the pair.
    const QString shortText = QStringLiteral("你好李娜，测试消息一");
    const QString longText = QStringLiteral("测试").repeated(40);
    for (const QString &text : {shortText, longText}) {
        const auto message = module->createIMModel(kFriend, PelmoIMModel::Text);
        message->content = text;
        module->sendMessage(message, QVariant(), nullptr);
        // Each message must be completely sent before the next step, as the search asks the
        // gateway and expects both to be found.
        ASSERT_TRUE(waitUntil([&] { return message->dataStatu == PelmoIMModel::StatuDone; }, 10000));
    }
    auto *search = push<TalkSearchViewController>(QStringLiteral("TalkSearchViewController"), kFriend);
    // How much of the long text fits depends on the width, so the test first makes sure of the one
    // it was written for.
    ASSERT_EQ(search->width(), 375);
    search->searchBar()->setText(QStringLiteral("测试"));
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete && search->datas.size() == 2; }, 10000));
    ScreenTestHelpers::settle();
    QStringList shown;
    for (int row = 0; row < 2; ++row) {
        auto *cell = qobject_cast<TalkSearchTableViewCell *>(search->tableView()->cellForRow({0, row}));
        ASSERT_NE(cell, nullptr);
        // This reads the text the label displays, not the message behind it, since the cut is made
        // only for display.
        shown << cell->content()->text();
    }
    // The order of the hits is not assumed. The short text must be present uncut, and once it is
    // removed the entry left over is the long one.
    ASSERT_TRUE(shown.contains(shortText)) << qPrintable(shown.join(QLatin1Char('|')));
    shown.removeOne(shortText);
    const QString cut = shown.first();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("…"))) << qPrintable(cut);
    // chopped(1) takes off the ellipsis, which is one character. What remains must be an unchanged
    // beginning of the long text.
    EXPECT_TRUE(longText.startsWith(cut.chopped(1))) << qPrintable(cut);
    // A label with nothing but "…" would pass both checks above, because every text starts with
    // the empty string. This asks for a useful part of the message as well.
    EXPECT_GT(cut.size(), 10);
}
