// Asking, finding and accepting people: the friend request, the friend
// search, new friends page by page, and the phone-book friends.

#include "../../ChosenFontSizeFixture.h"

#include "FriendScreensFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Friend/FriendAddContainerViewController.h"
#include "Profession/Friend/FriendNewsViewController.h"
#include "Profession/Friend/FriendPhoneContactTableViewCell.h"
#include "Profession/Friend/FriendPhoneContactsViewController.h"
#include "Profession/Friend/FriendSearchDataSource.h"
#include "Profession/Friend/NewFriendTableViewCell.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "services/AddressBook.h"

#include "foundation/Dispatch.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <atomic>
#include <memory>

namespace {

// Stands in for the device's phone book. `granted` is read at the time of each call, so a test can
// refuse consent by changing it before it opens a screen.
class FakeAddressBook : public AddressBook {
public:
    void requestAccess(const QString &, AccessCallback callback) override
    {
        // The answer comes from a background queue, never from within the call, so code under test
        // must handle a late answer on another thread. The task holds a bare `this`; the fixture's
        // shared pointer keeps the book alive.
        DispatchQueue::globalQueue()->async([this, callback] { callback(granted); });
    }
    QList<AddressBookPerson> copyArrayOfAllPeople(const QString &) override
    {
        // Without consent the list is empty, even if `people` has been filled.
        return granted ? people : QList<AddressBookPerson>();
    }
    bool granted = true;
    QList<AddressBookPerson> people;
};

}  // namespace

// Adds a phone book with one person and default gateway answers to the friend screens' fixture.
// Tests replace an answer or the people before they open a screen.
class FriendAddingTest : public FriendScreensTest {
protected:
    void SetUp() override
    {
        FriendScreensTest::SetUp();
        // User defaults outlast a test; a change date left by an earlier one could make this
        // test's phone book look already read.
        UserDefaults::standardUserDefaults().removeObjectForKey(
            UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(kMe));
        book = std::make_shared<FakeAddressBook>();
        AddressBookPerson zhao;
        zhao.recordId = 7;
        zhao.compositeName = QStringLiteral("赵磊");
        // Written with dashes on purpose: the tests further down expect the plain 13900000101 in
        // what is sent.
        zhao.firstPhone = QStringLiteral("139-0000-0101");
        book->people = {zhao};
        AddressBook::setShared(book);
        answer(1253, {{QStringLiteral("object"), QJsonObject{{QStringLiteral("mid"), kPal}}}});
        answer(356, {{QStringLiteral("list"), QJsonArray()}});
        // An empty list says that none of the numbers asked about belongs to a member, so a
        // phone-book entry ends up as NotRegistered.
        answer(1306, {{QStringLiteral("list"), QJsonArray()}});
    }
    void TearDown() override
    {
        FriendScreensTest::TearDown();
        // Cleared last, so the book stays in place while the base fixture closes down.
        AddressBook::setShared(nullptr);
    }
    // Stores a new-friend entry for kMe and returns the live object. The time grows with `n`, so a
    // higher number is a newer entry: n=3 gives 1700000000003 and sorts ahead of n=2.
    static std::shared_ptr<NewFriendData> entry(int n, quint64 status = 0, quint64 flag = 0)
    {
        auto e = std::make_shared<NewFriendData>();
        e->setUserMid(kMe);
        e->mid = QStringLiteral("n%1").arg(n);
        e->mName = QStringLiteral("新%1").arg(n);
        e->entryStatus = status;
        e->flag = flag;
        e->time = QString::number(1700000000000LL + n);
        e->inserToStorage();
        return e;
    }
    // Reads the row anew, so it shows what was saved and not what a screen holds in memory; null
    // when there is none.
    std::shared_ptr<NewFriendData> readEntry(const QString &mid)
    {
        return hub.dbModule()->searchSingle<NewFriendData>(QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, mid}));
    }
    // The verification screen presented over the stack, told it succeeded.
    void requestSucceeds()
    {
        ScreenTestHelpers::settle();
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        auto *presented = qobject_cast<BaseNavViewController *>(nav->presentedViewController());
        ASSERT_NE(presented, nullptr);
        auto *request = qobject_cast<FriendValidateViewController *>(presented->topViewController());
        ASSERT_NE(request, nullptr);
        // Calls the finish callback directly, so no friend request is sent: only the opener's
        // reaction to success is under test.
        request->finishActionCallback()(QVariant());
    }
    std::shared_ptr<FakeAddressBook> book;
};

// Goes through the request once with a reason and once without, then through a refusal by the
// server. The fixture collects delayed actions instead of running them, so the second before
// closing costs no real time.
TEST_F(FriendAddingTest, RequestSendsTheReasonTellsTheOpenerAndClosesASecondLater)
{
    hub.loginUser()->mName = QStringLiteral("张伟");
    answer(1301);
    for (const QString &reason : {QStringLiteral("我是张伟"), QString()}) {
        SCOPED_TRACE(reason.toStdString());
        // Both lists are emptied for each round, or the check for exactly one delay of 1000 ms
        // would also count the round before.
        delays.clear();
        delayed.clear();
        auto *root = new ViewController();
        host(root, 0);
        auto *request = new FriendValidateViewController();
        request->setMid(kPal);
        bool told = false;
        request->setFinishActionCallback([&](const QVariant &) { told = true; });
        root->presentViewController(new BaseNavViewController(request), false);
        ScreenTestHelpers::settle();
        // The field is prefilled from the login user's name, which is why the name is set at the
        // start of the test.
        EXPECT_EQ(request->speakingWho()->text(), QStringLiteral("我是张伟"));
        request->speakingWho()->setText(reason);
        request->publishValidateAction();
        ASSERT_TRUE(waitUntil([&] { return told; }, 20000));
        const GatewayRequest sentRequest = gateway.requests(1301).last();
        EXPECT_EQ(sentRequest.value("friendMemberId"), kPal);
        // An empty reason must leave the pair out altogether, not send it with an empty value.
        EXPECT_EQ(sentRequest.pairs.contains("joinReason"), !reason.isEmpty());
        EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("已发送"));
        // Still open until the second has passed.
        ASSERT_EQ(delays, QList<int>{1000});
        EXPECT_NE(nav->presentedViewController(), nullptr);
        // Runs the held action by hand; only now may the screen close.
        delayed.first()();
        ScreenTestHelpers::settle();
        EXPECT_EQ(nav->presentedViewController(), nullptr);
    }

    // A refusal shows the server's own text, schedules no closing and leaves the screen open for
    // another try.
    answer(1301, {}, QStringLiteral("对方已经是你的好友"));
    delays.clear();
    auto *root = new ViewController();
    host(root, 0);
    auto *request = new FriendValidateViewController();
    request->setMid(kPal);
    root->presentViewController(new BaseNavViewController(request), false);
    ScreenTestHelpers::settle();
    request->publishValidateAction();
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "对方已经是你的好友"; }, 20000));
    EXPECT_TRUE(delays.isEmpty());
    EXPECT_NE(nav->presentedViewController(), nullptr);
}

TEST_F(FriendAddingTest, SearchFindsOnTheServerAndThePhoneBookOnlyAfterwards)
{
    // The handler reads this list by reference at each request, so changing it between searches
    // changes the next answer.
    QJsonArray found;
    gateway.on(1300, [&found](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("list"), found}};
    });
    auto *screen = open<FriendAddContainerViewController>(QStringLiteral("FriendAddContainerViewController"));
    FriendSearchDataSource *search = screen->searchDataSource();
    // Before the first search the phone book has not been read, so typing a name that is in it
    // still finds nothing.
    search->searchBarTextDidChange(QStringLiteral("赵"));
    EXPECT_TRUE(search->datas().isEmpty());

    // Nobody: the alert, and the text is emptied.
    screen->searchBar()->setText(QStringLiteral("nobody"));
    search->search();
    ASSERT_TRUE(sent(1300));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; }, 20000));
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_TRUE(screen->searchBar()->text().isEmpty());
    EXPECT_TRUE(search->searchText().isEmpty());
    EXPECT_EQ(gateway.requests(1300).last().value("keyword"), "nobody");

    // The address book was read by that search: typing now finds its entries.
    search->searchBarTextDidChange(QStringLiteral("赵"));
    ASSERT_EQ(search->datas().size(), 1);

    // An answer to a text the member has changed since is dropped.
    found = QJsonArray{QJsonObject{{QStringLiteral("mid"), kPal}}};
    // The order matters: the search starts with the full number, then the text loses its last
    // digit before the answer is handled.
    screen->searchBar()->setText(QStringLiteral("13900000101"));
    search->search();
    screen->searchBar()->setText(QStringLiteral("1390000010"));
    // The count includes the first search for "nobody", so this one is the second request.
    ASSERT_TRUE(sent(1300, 2));
    ScreenTestHelpers::settle();
    // The answer did contain a person, so staying on this screen shows that it was dropped and not
    // merely empty.
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(screen->searchBar()->text(), QStringLiteral("1390000010"));

    // Found: the first person's profile opens.
    found.append(QJsonObject{{QStringLiteral("mid"), QStringLiteral("second")}});
    search->search();
    ASSERT_TRUE(sent(1300, 3));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != screen; }, 20000));
    EXPECT_EQ(nav->topViewController()->property("friendMid").toString(), kPal);
}

// Each case clears the table, stores its entries and loads page after page. The lists in a case
// have one value per load, and the first load is the one made by opening the screen.
TEST_F(FriendAddingTest, NewFriendsPageByTenNewestFirst)
{
    struct Case {
        int stored;
        QList<int> shownAfterEachLoad;
        QList<bool> moreAfterEachLoad;
    };
    // A full page counts as "there may be more": with exactly 10 stored, the first load shows 10
    // and reports more, and the second adds nothing and ends it. With 25, the short third page of
    // 5 ends it at once.
    const Case cases[] = {
        {0, {0}, {false}},
        {10, {10, 10}, {true, false}},
        {25, {10, 20, 25}, {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Entries of the previous case would otherwise be counted in this one.
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<NewFriendData>(), QVRDBWhere());
        for (int n = 1; n <= c.stored; ++n)
            entry(n);
        auto *screen = open<FriendNewsViewController>(QStringLiteral("FriendNewsViewController"));
        for (int i = 0; i < c.shownAfterEachLoad.size(); ++i) {
            if (i > 0)
                screen->loadData();
            EXPECT_EQ(screen->datas().size(), c.shownAfterEachLoad.at(i)) << i;
            EXPECT_EQ(screen->footView()->hasMore(), c.moreAfterEachLoad.at(i)) << i;
        }
        if (c.stored > 0) {
            // Entry numbers rise with time, so the last one stored, such as n25, must come first.
            EXPECT_EQ(screen->datas().first()->mid, QStringLiteral("n%1").arg(c.stored));
            // The gap above the list exists only when there are entries.
            EXPECT_EQ(screen->heightForHeaderInSection(screen->tableView(), 0), 20);
        } else {
            EXPECT_EQ(screen->heightForHeaderInSection(screen->tableView(), 0), 0);
        }
    }
}

// Follows three paths on one screen: agreeing to a request, asking someone oneself, and a refresh
// that picks up an entry written behind the screen's back.
TEST_F(FriendAddingTest, NewFriendsAgreeAddAndShowRequestsThatArriveMeanwhile)
{
    answer(1303);
    // Status 1 with flag 2 gives a row with the agree button; the second entry, with status 0, is
    // the one to be added.
    auto asked = entry(1, 1, 2);
    entry(2, 0);
    auto *screen = open<FriendNewsViewController>(QStringLiteral("FriendNewsViewController"));
    ASSERT_EQ(screen->datas().size(), 2);

    // The newest entry is on top, so n2 is row 0 and n1 is row 1.
    auto *row = qobject_cast<NewFriendTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->btnAgree()->isHidden());
    row->btnAgreeAction();
    ASSERT_TRUE(sent(1303));
    EXPECT_EQ(gateway.requests(1303).last().value("status"), "2");
    EXPECT_EQ(gateway.requests(1303).last().value("friendMemberId"), QStringLiteral("n1"));
    // The change is stored only after the server has answered, so the row is polled instead of
    // being read once.
    ASSERT_TRUE(waitUntil([&] { return readEntry("n1")->entryStatus == 2; }, 20000));
    // Agreeing also writes one line into the chat with the new friend.
    ASSERT_EQ(chat->lines.size(), 1);
    EXPECT_EQ(chat->lines.first(), qMakePair(QStringLiteral("n1"), QStringLiteral("你已添加了新1，现在可以开始聊天了。")));
    // Table rows are reused, so after a reload this cell may show another entry; its label is
    // checked only while it still belongs to n1.
    if (row->model() == asked) {
        EXPECT_EQ(row->status()->text(), QStringLiteral("已添加"));
    }

    // The first entry is n2. Nothing is sent here, because `requestSucceeds` reports success on
    // behalf of the verification screen.
    screen->add(nullptr, screen->datas().first());
    requestSucceeds();
    EXPECT_EQ(readEntry("n2")->entryStatus, 1u);
    EXPECT_EQ(readEntry("n2")->flag, 1u);

    // A request written meanwhile shows on the contacts refresh.
    entry(3, 1, 2);
    EXPECT_TRUE(screen->shouldUpdateForPushData(128));
    screen->update();
    EXPECT_EQ(screen->datas().size(), 3);
    EXPECT_EQ(screen->datas().first()->mid, QStringLiteral("n3"));
}

// For each font size, the button must show its title uncut, lie within the row and leave the name
// clear. The two entries bring up both kinds of button.
TEST_F(FriendAddingTest, NewFriendsButtonsShowTheirWholeTitleAtEveryFontSize)
{
    entry(1, 1, 2);
    entry(2, 0);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Holds the chosen size for this round; the screen is opened after it, so its rows are
        // laid out with that size.
        ChosenFontSize chosen(c.size, kMe);
        auto *screen = open<FriendNewsViewController>(QStringLiteral("FriendNewsViewController"));
        ASSERT_EQ(screen->datas().size(), 2);
        for (int index : {0, 1}) {
            auto *row = qobject_cast<NewFriendTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, index}));
            ASSERT_NE(row, nullptr);
            // A row shows either agree or add, so whichever is not hidden is the one to measure.
            Button *button = row->btnAgree()->isHidden() ? row->btnAdd() : row->btnAgree();
            // The shown title differs from the current one when it has been shortened to fit.
            EXPECT_EQ(button->shownTitle(), button->currentTitle());
            // Only the size 16 has a fixed width; at other sizes the button may take the room its
            // title needs.
            if (c.size == 16) {
                EXPECT_EQ(button->width(), 55);
            }
            // Mapped into the row's coordinates, since the button need not be a direct child of
            // the row.
            const QRect inRow(button->mapTo(row, QPoint()), button->size());
            EXPECT_TRUE(row->rect().contains(inRow));
            EXPECT_LE(row->name()->geometry().right(), button->geometry().left());
        }
    }
}

// One cell is configured with each state in turn, as happens when rows are reused, so an element
// left visible from the state before would be found.
TEST_F(FriendAddingTest, PhoneBookRowsShowTheirStateOnly)
{
    const struct {
        quint64 fStatus;
        const char *shown;
    } cases[] = {{1, "btnApply"}, {2, "btnAdd"}, {3, "applying"}, {4, "btnCheck"},
                 {5, "hasAdd"},   {6, "blacklist"}, {0, nullptr}};
    FriendPhoneContactTableViewCell cell;
    for (const auto &c : cases) {
        auto e = std::make_shared<LocalPhoneContactData>();
        e->recordId = 1;
        e->fStatus = c.fStatus;
        // Asked moments ago: no look-up now.
        e->updateTime = QString::number(QDateTime::currentMSecsSinceEpoch());
        cell.configuration(e);
        // The elements are looked up by object name, so renaming one in the cell breaks this test.
        for (const char *name : {"btnApply", "btnAdd", "applying", "btnCheck", "hasAdd", "blacklist"}) {
            auto *element = cell.findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(element, nullptr);
            // With state 0 `shown` is null, the right side is false for each name, and all six
            // elements must be hidden.
            EXPECT_EQ(!element->isHidden(), c.shown && QLatin1String(name) == QLatin1String(c.shown))
                << c.fStatus << " " << name;
        }
    }
    // Lets pending work run first; a look-up started by the cell would otherwise be missed by the
    // check that follows.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(1306).isEmpty());
}

// A phone-book row shows its button or state whole at every size, beside
// the name: at the largest sizes "邀请" was cut down to "…".
TEST_F(FriendAddingTest, PhoneBookRowsShowTheirStateWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMe);
        auto *screen = open<FriendPhoneContactsViewController>(QStringLiteral("FriendPhoneContactsViewController"));
        ASSERT_TRUE(waitUntil([&] { return screen->phoneContacts().size() == 1; }, 20000));
        // Not a member: the row invites him.
        ASSERT_TRUE(waitUntil([&] { return screen->phoneContacts().first()->fStatus == LocalPhoneContactData::NotRegistered; },
                              20000));
        ScreenTestHelpers::settle();
        const auto entry = screen->phoneContacts().first();
        for (quint64 state : {LocalPhoneContactData::NotRegistered, LocalPhoneContactData::CanAdd,
                              LocalPhoneContactData::Pending, LocalPhoneContactData::WaitsForMe,
                              LocalPhoneContactData::IsFriend, LocalPhoneContactData::Blacklisted}) {
            SCOPED_TRACE(state);
            entry->fStatus = state;
            screen->tableView()->reloadData();
            ScreenTestHelpers::settle();
            // Sections follow the alphabet from A = 0, so 25 is Z, where 赵 (Zhao) is filed.
            auto *row = qobject_cast<FriendPhoneContactTableViewCell *>(screen->tableView()->cellForRow(IndexPath{25, 0}));
            ASSERT_NE(row, nullptr);
            QWidget *shown = nullptr;
            for (QWidget *element : {static_cast<QWidget *>(row->btnApply()), static_cast<QWidget *>(row->btnAdd()),
                                     static_cast<QWidget *>(row->btnCheck()), static_cast<QWidget *>(row->hasAdd()),
                                     static_cast<QWidget *>(row->applying()), static_cast<QWidget *>(row->blacklist())})
                if (element->isVisibleTo(row))
                    shown = element;
            ASSERT_NE(shown, nullptr);
            if (auto *button = qobject_cast<Button *>(shown)) {
                EXPECT_EQ(button->shownTitle(), button->currentTitle());
            } else {
                auto *label = static_cast<Label *>(shown);
                // QLabel's own text is what gets painted, while Label's `text()` is the full one;
                // a shortened label makes them differ. The width is checked too, because a label
                // can also be clipped without its text being changed.
                EXPECT_EQ(label->QLabel::text(), label->text());
                EXPECT_GE(label->width(), UIStyle::textWidth(label->font(), label->text()));
            }
            const QRect inRow(shown->mapTo(row, QPoint()), shown->size());
            EXPECT_TRUE(row->rect().contains(inRow));
            EXPECT_LE(row->name()->geometry().right(), shown->geometry().left());
            if (c.size == 16) {
                // At size 16 the element is 60 by 30, centred vertically, and starts 75 from the
                // right edge, which leaves a margin of 15. In a row 60 high its top is at (60 -
                // 30) / 2 = 15.
                EXPECT_EQ(shown->geometry(), QRect(row->contentView()->width() - 75, (row->contentView()->height() - 30) / 2, 60, 30));
            }
        }
    }
}

// Sends the three actions of a row to the screen by name, as its cells do, and checks the entry's
// state or the text composer after each.
TEST_F(FriendAddingTest, PhoneBookAddsAgreesAndInvitesByText)
{
    answer(1303);
    auto *screen = open<FriendPhoneContactsViewController>(QStringLiteral("FriendPhoneContactsViewController"));
    ASSERT_TRUE(waitUntil([&] { return screen->phoneContacts().size() == 1; }, 20000));
    // The shown row asks for the entry's member state; its answer (not a
    // member) would undo the state set below if it came later.
    ASSERT_TRUE(waitUntil([&] { return !screen->phoneContacts().first()->updateTime.isEmpty(); }, 20000));
    EXPECT_EQ(screen->sectionIndexTitles(screen->tableView()), QStringList{QStringLiteral("Z")});
    EXPECT_EQ(screen->titleForHeaderInSection(screen->tableView(), 25), QStringLiteral("Z"));
    EXPECT_TRUE(screen->titleForHeaderInSection(screen->tableView(), 0).isEmpty());
    auto e = screen->phoneContacts().first();
    // The default answer names no member for this number, so the test supplies the id that
    // agreeing and adding need.
    e->mobileMid = kPal;

    screen->tableViewCell(nullptr, QStringLiteral("checkFriend"), QVariant::fromValue(e));
    ASSERT_TRUE(sent(1303));
    EXPECT_EQ(gateway.requests(1303).last().value("friendMemberId"), kPal);
    // The state moves only once the server has accepted, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return e->fStatus == LocalPhoneContactData::IsFriend; }, 20000));

    screen->tableViewCell(nullptr, QStringLiteral("addFriend"), QVariant::fromValue(e));
    requestSucceeds();
    // Asking a person makes the entry wait for the other side; it does not yet make a friend.
    EXPECT_EQ(e->fStatus, quint64(LocalPhoneContactData::Pending));

    screen->tableViewCell(nullptr, QStringLiteral("applyFriend"), QVariant::fromValue(e));
    ASSERT_TRUE(waitUntil([&] { return composer->opened.size() == 1; }, 20000));
    EXPECT_EQ(composer->opened.first().first, QStringList{e->mobile});
    EXPECT_TRUE(composer->opened.first().second.startsWith(QStringLiteral("佩莫，你的工作助手")));
    EXPECT_TRUE(composer->opened.first().second.contains(QStringLiteral("，记得安装后加我的佩莫号:")));

    // A device that cannot send texts opens no composer.
    composer->can = false;
    screen->tableViewCell(nullptr, QStringLiteral("applyFriend"), QVariant::fromValue(e));
    ScreenTestHelpers::settle();
    EXPECT_EQ(composer->opened.size(), 1);
}

// A member look-up asked before the member agreed answers the old state; it
// must not turn the new friend back into a stranger.
TEST_F(FriendAddingTest, AgreeingWhileTheRowsLookUpRunsKeepsTheNewState)
{
    // The gateway's handlers share these flags with the test, possibly across threads, hence
    // atomics. They are held by shared pointers copied into the handlers, so a handler that
    // outlasts the test body does not touch dead locals.
    const auto agreed = std::make_shared<std::atomic<bool>>(false);
    const auto released = std::make_shared<std::atomic<bool>>(false);
    const auto asked = std::make_shared<std::atomic<int>>(0);
    gateway.on(1303, [agreed](const GatewayRequest &) {
        agreed->store(true);
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
    });
    gateway.on(1306, [this, agreed, released, asked](const GatewayRequest &) {
        asked->fetch_add(1);
        QJsonArray list;
        // Decided when the look-up arrives: one asked before the agreement is held and then
        // answers with an empty list, the old state. One asked after it gets IsFriend at once, and
        // so cannot block the screen.
        if (agreed->load()) {
            list.append(QJsonObject{{QStringLiteral("mobile"), QStringLiteral("13900000101")},
                                    {QStringLiteral("fStatus"), int(LocalPhoneContactData::IsFriend)},
                                    {QStringLiteral("mobileMid"), kPal}});
        } else {
            // The wait ends after 20 seconds even if nobody releases it, so a failed ASSERT below
            // does not hang the gateway for good.
            gateway.waitFor(20000, [released] { return released->load(); });
        }
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("list"), list}};
    });
    auto *screen = open<FriendPhoneContactsViewController>(QStringLiteral("FriendPhoneContactsViewController"));
    ASSERT_TRUE(waitUntil([&] { return screen->phoneContacts().size() == 1; }, 20000));
    // The store's look-up of the new number and the shown row's own, both held.
    ASSERT_TRUE(waitUntil([&] { return asked->load() == 2; }, 20000));
    auto e = screen->phoneContacts().first();
    e->mobileMid = kPal;
    e->fStatus = LocalPhoneContactData::WaitsForMe;

    screen->tableViewCell(nullptr, QStringLiteral("checkFriend"), QVariant::fromValue(e));
    // The agreement has to be complete before the old answers are let go, so that they really
    // arrive last.
    ASSERT_TRUE(waitUntil([&] { return e->fStatus == LocalPhoneContactData::IsFriend; }, 20000));
    // The flag is set before the waiters are woken, because they test it on waking.
    released->store(true);
    gateway.notifyWaiters();
    // The condition is never true, so this simply gives the stale answers half a second to arrive
    // and do damage if they can.
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(e->fStatus, quint64(LocalPhoneContactData::IsFriend));
    EXPECT_EQ(e->mobileMid, kPal);
}

// With consent refused, the list must stay empty and no number may reach the server.
TEST_F(FriendAddingTest, RefusedConsentShowsNoPhoneBookAndAsksNothing)
{
    // Has to be set before the screen opens, since opening it is what asks for access.
    book->granted = false;
    auto *screen = open<FriendPhoneContactsViewController>(QStringLiteral("FriendPhoneContactsViewController"));
    ScreenTestHelpers::settle();
    // Consent is answered on a background queue, so an empty list right after opening would prove
    // little; the pause gives a wrong load time to show.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(screen->phoneContacts().isEmpty());
    EXPECT_TRUE(gateway.requests(1306).isEmpty());
}

TEST_F(FriendAddingTest, UnregisteredEntryFoundInSearchIsInvitedByText)
{
    gateway.on(1300, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("list"), QJsonArray()}};
    });
    auto *screen = open<FriendAddContainerViewController>(QStringLiteral("FriendAddContainerViewController"));
    FriendSearchDataSource *search = screen->searchDataSource();
    // This search finds nobody on the server and serves only to have the phone book read, which
    // makes the local hit below possible.
    screen->searchBar()->setText(QStringLiteral("x"));
    search->search();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; }, 20000));
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get());
    search->searchBarTextDidChange(QStringLiteral("赵"));
    ASSERT_EQ(search->datas().size(), 1);
    // Reading the phone book may already have caused look-ups, so the test counts from here
    // instead of expecting a fixed number.
    const qsizetype asked = gateway.requests(1306).size();
    search->didSelectRow(screen->displayViewController()->searchResultsTableView(), IndexPath{1, 0});
    ASSERT_TRUE(sent(1306, asked + 1));
    // The entries travel as JSON text inside one form value, so it is parsed before it is
    // compared.
    const QJsonArray manMsg = QJsonDocument::fromJson(gateway.requests(1306).last().value("manMsg").toUtf8()).array();
    ASSERT_EQ(manMsg.size(), 1);
    EXPECT_EQ(manMsg.first().toObject().value("mobile").toString(), QStringLiteral("13900000101"));
    // The entry has no member id, and the field is left out rather than sent empty.
    EXPECT_FALSE(manMsg.first().toObject().contains("fmid"));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; }, 20000));
    // The look-up answers with an empty list, so the person is not a member and the alert offers
    // to invite. The text goes out only after this choice.
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("去邀请"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return composer->opened.size() == 1; }, 20000));
    EXPECT_EQ(composer->opened.first().first, QStringList{QStringLiteral("13900000101")});
}

// Scrolls twice through a long phone book. The first pass may ask once for each entry shown; the
// second must not ask again for those already answered.
TEST_F(FriendAddingTest, ScrollingTwoThousandEntriesAsksEachShownOnceAndNoneWithinFiveDays)
{
    book->people.clear();
    for (int i = 0; i < 2000; ++i) {
        AddressBookPerson p;
        p.recordId = 100 + i;
        // Padding to four digits makes names and numbers distinct and equally long: i = 7 gives
        // 人0007 and 13700000007.
        p.compositeName = QStringLiteral("人%1").arg(i, 4, 10, QLatin1Char('0'));
        p.firstPhone = QStringLiteral("1370000%1").arg(i, 4, 10, QLatin1Char('0'));
        book->people.append(p);
    }
    auto *screen = open<FriendPhoneContactsViewController>(QStringLiteral("FriendPhoneContactsViewController"));
    ASSERT_TRUE(waitUntil([&] { return screen->phoneContacts().size() == 2000; }, 20000));
    TableView *table = screen->tableView();
    const auto scrollThrough = [&] {
        QSet<QString> shown;
        // Moves on by one screen height at a time and settles after each step, so that the rows of
        // that position are filled before they are read.
        for (int y = 0; y <= table->contentHeight(); y += table->viewport()->height()) {
            table->setContentOffsetY(y);
            ScreenTestHelpers::settle();
            for (TableViewCell *cell : table->visibleCells())
                if (auto *row = qobject_cast<FriendPhoneContactTableViewCell *>(cell); row && row->model())
                    shown.insert(row->model()->mobile);
        }
        return shown;
    };
    // One-entry look-ups only: the rows' own.
    const auto rowLookups = [&] {
        QStringList mobiles;
        for (const GatewayRequest &r : gateway.requests(1306)) {
            const QJsonArray asked = QJsonDocument::fromJson(r.value("manMsg").toUtf8()).array();
            // Requests with several entries come from the store asking for new numbers in bulk and
            // say nothing about the rows.
            if (asked.size() == 1)
                mobiles << asked.first().toObject().value("mobile").toString();
        }
        return mobiles;
    };
    const QSet<QString> shown = scrollThrough();
    // Look-ups started by the last rows may still be under way; they must be counted in the first
    // pass, not in the second.
    waitUntil([] { return false; }, 500);
    const QStringList first = rowLookups();
    EXPECT_GT(first.size(), 0);
    // As a set the numbers must be as many as in the list; one asked twice would make the set
    // smaller.
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), first.size());
    for (const QString &mobile : first)
        EXPECT_TRUE(shown.contains(mobile)) << mobile.toStdString();

    // Entries answered moments ago are not asked again; only those whose
    // look-up was cancelled when their row moved on may be.
    QSet<QString> answered;
    // An entry gets its update time when a look-up has been answered, so an empty one marks those
    // whose answer never arrived.
    for (const auto &e : screen->phoneContacts())
        if (!e->updateTime.isEmpty())
            answered.insert(e->mobile);
    // Guards the loop at the end, which would pass without checking anything if nothing had been
    // answered.
    EXPECT_GT(answered.size(), 0);
    scrollThrough();
    waitUntil([] { return false; }, 500);
    // The request log only grows, so skipping as many look-ups as the first pass had leaves those
    // of the second.
    const QStringList again = rowLookups().mid(first.size());
    for (const QString &mobile : again)
        EXPECT_FALSE(answered.contains(mobile)) << mobile.toStdString();
}

// A request accepted in the new friends list leaves the phone book's entry
// of that person as a friend, not as a request still to accept.
TEST_F(FriendAddingTest, AgreeingInNewFriendsShowsThePhoneBookEntryAsAFriend)
{
    answer(1303);
    // This local hides the fixture's address book of the same name; from here on `book` is the
    // screen.
    auto *book = open<FriendPhoneContactsViewController>(QStringLiteral("FriendPhoneContactsViewController"));
    ASSERT_TRUE(waitUntil([&] { return book->phoneContacts().size() == 1; }, 20000));
    // The row's first look-up says "not a member"; arriving later, it would undo the state set
    // below.
    ASSERT_TRUE(waitUntil([&] { return !book->phoneContacts().first()->updateTime.isEmpty(); }, 20000));
    const auto phone = book->phoneContacts().first();
    // His request arrived: the phone book waits for my check.
    phone->fStatus = LocalPhoneContactData::WaitsForMe;
    phone->mobileMid = kPal;
    // Agreeing happens on another screen, so the waiting state must be in the database and not
    // only in this object.
    phone->updateToStorage();
    auto asked = entry(1, 1, 2);
    // The helper has named the person n1; here he becomes kPal with the phone book's number, so
    // both records mean the same person.
    asked->mid = kPal;
    asked->mobile = phone->mobile;
    asked->updateToStorage();

    auto *news = open<FriendNewsViewController>(QStringLiteral("FriendNewsViewController"));
    ASSERT_EQ(news->datas().size(), 1);
    auto *row = qobject_cast<NewFriendTableViewCell *>(news->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    // Goes through a real click, so the button's connection is covered as well as its action.
    ScreenTestHelpers::click(row->btnAgree());
    ASSERT_TRUE(sent(1303));
    // Checks for null first, because `readEntry` gives null while no row matches.
    ASSERT_TRUE(waitUntil([&] { return readEntry(kPal) && readEntry(kPal)->entryStatus == 2; }, 20000));
    // Read back from the table: the change has to be saved, not just shown on the open phone-book
    // screen.
    const auto stored = hub.dbModule()->searchSingle<LocalPhoneContactData>(
        QVRDBWhere(QStringLiteral("mobile=?"), {phone->mobile}));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->fStatus, quint64(LocalPhoneContactData::IsFriend));
}
