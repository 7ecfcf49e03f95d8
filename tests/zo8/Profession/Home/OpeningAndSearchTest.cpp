// Opening each kind of conversation from the list and from the search,
// with the back callbacks; the search groups, more rows, detail mode, the
// look-up row rule and a late look-up answer.

#include "HomeFixture.h"

#include "Profession/Home/PelmoConversationOpening.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Home/PelmoViewLocalSearchDataSource.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Home/PelmoSearchCells.h"
#include "Profession/Message/MsgGroup/SearchMsgGroupCells.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QFontInfo>
#include <QJsonArray>
#include <QScopeGuard>
#include <QJsonObject>

namespace {
// The result is the list's own shared object, not a copy made here, so callers see later changes
// to its unread count. The first match in display order wins, and a kind that is not listed gives
// null.
std::shared_ptr<PelmoMsgGroupData> rowOfKind(PelmoViewController *list, quint64 kind)
{
    for (const auto &r : list->datas())
        if (r->dataType == kind)
            return r;
    return nullptr;
}

// Shared pointers compare by address, so the row must come from the list itself; an equal row
// built separately gives -1. The result is used as the row number in section 0.
int indexOf(PelmoViewController *list, const std::shared_ptr<PelmoMsgGroupData> &row)
{
    return int(list->datas().indexOf(row));
}
}  // namespace

TEST_F(HomeTest, ChatOpensByPartnerAndIsReadWhenLeft)
{
    addRow(PelmoMsgGroupData::kTypeChat, kFriend, 100);
    // Stored before showList(), so the count taken while the list loads already includes it.
    store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    showList();
    auto chat = rowOfKind(list, PelmoMsgGroupData::kTypeChat);
    ASSERT_EQ(chat->unReadCount, 1);
    list->didSelectRow(list->tableView(), IndexPath{0, indexOf(list, chat)});
    ScreenTestHelpers::settle();
    // The cast succeeds only for a screen made by the factories HomeTest registers, which shows
    // that the chat kind went through ControllerManager.
    auto *talk = dynamic_cast<StandInScreen *>(nav->topViewController());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->property("mid").toString(), kFriend);
    // Still unread while open.
    EXPECT_EQ(chat->unReadCount, 1);
    // leave() only runs the back callback and does nothing if none was set. The list being on top
    // again therefore shows that the callback was installed and that it takes the screen off the
    // stack.
    talk->leave();
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController(), list);
    // Marked once its report is stored, and the list recounted.
    EXPECT_TRUE(waitUntil([&] { return chat->unReadCount == 0 && !list->refreshing(); }, 10000));
    EXPECT_EQ(chat->unReadCount, 0);
}

TEST_F(HomeTest, DiscussionOpensWithItsRecordOrIdAndItsOwnCompany)
{
    // The row gets a company other than the 20001 that SetUp() gives the login user, so the
    // screen's coId below can only have come from the row. It has to be written back before
    // showList(), because the list reads its rows from the store.
    auto stored = addRow(PelmoMsgGroupData::kTypeDiscuss, QStringLiteral("d7"), 100);
    stored->setCoId(QStringLiteral("30003"));
    stored->updateToStorage();
    showList();
    auto discuss = rowOfKind(list, PelmoMsgGroupData::kTypeDiscuss);
    PelmoConversationOpening opening;
    opening.nav = nav;
    opening.list = list;
    ViewController *screen = opening.open(discuss);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->property("dId").toString(), QStringLiteral("d7"));
    EXPECT_EQ(screen->property("coId").toString(), QStringLiteral("30003"));
    // property() gives an invalid QVariant for a name that was never set, so this tells "not
    // handed over" apart from "handed over empty". Without a record, the screen gets the id alone.
    EXPECT_FALSE(screen->property("tkData").isValid());

    // With a record attached, the same row opens the other way round: tkData is set and dId is
    // left out. The two are alternatives, so a screen can tell from them which case it has.
    discuss->setEntity(std::make_shared<FakeDiscussion>(QStringLiteral("d7"), QStringLiteral("Team")));
    screen = opening.open(discuss);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->property("tkData").isValid());
    EXPECT_FALSE(screen->property("dId").isValid());
}

TEST_F(HomeTest, KindsOpenTheirScreenOrNothing)
{
    showList();
    PelmoConversationOpening opening;
    opening.nav = nav;
    opening.list = list;
    // Message centre: its messages handed over, marked read on opening.
    store(1, 0, 1, QString(), QString(), true);
    auto centre = rowOfKind(list, PelmoMsgGroupData::kTypeMessageCentre);
    ASSERT_TRUE(centre);
    auto *screen = dynamic_cast<PelmoMessageViewController *>(opening.open(centre));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(centre->unReadCount, 0);
    // Back to the list, since the loop below takes the list being on top as proof that nothing was
    // pushed.
    nav->popToRootViewController(false);

    // Kinds 9 and 10 and unbuilt screens open nothing; the stack stays.
    for (quint64 kind : {quint64(9), quint64(10), PelmoMsgGroupData::kTypeNotice}) {
        // The row is only built, neither stored nor listed: open() decides from the object it is
        // given.
        auto r = row(kind, QStringLiteral("x"));
        EXPECT_EQ(opening.open(r), nullptr) << kind;
        EXPECT_EQ(nav->topViewController(), list);
    }

    // Wallet and attendance ranking: from the list and from the search.
    opening.fromSearch = true;
    for (quint64 kind : {PelmoMsgGroupData::kTypeWallet, PelmoMsgGroupData::kTypeAttendance}) {
        ViewController *opened = opening.open(row(kind, QStringLiteral("w")));
        ASSERT_NE(opened, nullptr) << kind;
        nav->popToRootViewController(false);
    }
}

TEST_F(HomeTest, TasksAreRecountedWhenLeftNotMarkedRead)
{
    // No unread task message is stored, so a count taken from the store is 0.
    addRow(PelmoMsgGroupData::kTypeTask, QStringLiteral("t"), 100);
    showList();
    auto tasks = rowOfKind(list, PelmoMsgGroupData::kTypeTask);
    list->didSelectRow(list->tableView(), IndexPath{0, indexOf(list, tasks)});
    ScreenTestHelpers::settle();
    auto *screen = dynamic_cast<StandInScreen *>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    // A number the store cannot give, so the 0 below shows that the count was replaced. Nothing
    // settles between leave() and that check, so the callback has to do it before returning.
    tasks->unReadCount = 7;
    screen->leave();
    // Recounted from the store (none), and the screen leaves by itself.
    EXPECT_EQ(tasks->unReadCount, 0);
    EXPECT_EQ(nav->topViewController(), screen);
}

// Plain TEST, as the rule is a static function that needs neither a store nor a window. The cases
// pin its edges: digits pass even at length one, other text passes at four or five characters and
// fails at two, and a space or "!" fails at five. "张伟" is six bytes in UTF-8 yet refused, while
// the four bytes of "12ab" pass, so length cannot be a count of bytes.
TEST(LocalSearchRules, LookupRowRule)
{
    const struct {
        const char *text;
        bool offered;
    } cases[] = {
        {"1", true}, {"13800138000", true}, {"abcde", true}, {"a_1b2", true}, {"ab", false},
        {"_abcd", true}, {"张伟张伟", true}, {"张伟", false}, {"ab cd", false}, {"12ab", true}, {"1abc!", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PelmoViewLocalSearchDataSource::offersLookup(QString::fromUtf8(c.text)), c.offered) << c.text;
}

TEST_F(HomeTest, SearchGroupsConversationsWithMoreRowAndDetailMode)
{
    for (int i = 0; i < 4; ++i)
        addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("s%1").arg(i), 100 + i, QStringLiteral("Budget %1").arg(i));
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("other"), 50, QStringLiteral("Lunch"));
    showList();
    PelmoViewLocalSearchDataSource *search = list->localSearchDataSource();
    // The search is opened and fed through the data source's own methods, without key events; the
    // typed path has its own case further down.
    list->displayViewController()->setActive(true, false);
    search->searchBarTextDidChange(QStringLiteral("budget"));
    TableView *results = list->displayViewController()->searchResultsTableView();
    ASSERT_EQ(search->datas.size(), 4);
    EXPECT_EQ(search->numberOfSections(results), 3);
    EXPECT_EQ(search->numberOfRowsInSection(results, 0), 1);  // "budget" offers the look-up
    EXPECT_EQ(search->numberOfRowsInSection(results, 2), 5);  // title, three, more
    EXPECT_TRUE(search->isMoreRow(IndexPath{2, 4}));
    search->didSelectRow(results, IndexPath{2, 4});
    EXPECT_TRUE(search->searchDetail);
    EXPECT_EQ(search->numberOfSections(results), 1);
    // Detail mode drops the title and the more row, so the four matches are the four rows and
    // indexes start at 0 instead of 1.
    EXPECT_EQ(search->numberOfRowsInSection(results, 0), 4);
    // Typing again returns to the groups.
    search->searchBarTextDidChange(QStringLiteral("budget 1"));
    EXPECT_FALSE(search->searchDetail);
    // Only "Budget 1" matches now: the title plus one row. With three matches or fewer there is no
    // more row.
    EXPECT_EQ(search->numberOfRowsInSection(results, 2), 2);

    // A row stored during the search is found after its notification.
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("s9"), 900, QStringLiteral("Budget 1 late"));
    search->searchBarTextDidChange(QStringLiteral("budget 1"));
    EXPECT_EQ(search->datas.size(), 2);

    // A found chat opens from the search; leaving it marks it read.
    search->didSelectRow(results, IndexPath{2, 1});
    ScreenTestHelpers::settle();
    auto *talk = dynamic_cast<StandInScreen *>(nav->topViewController());
    ASSERT_NE(talk, nullptr);
    talk->leave();
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController(), list);
}

// Typed into the bar: case is ignored for any letter, a text never reaches
// from one of a row's texts into the next, the partner's name is matched as
// it is after a contact change, and the badges shown are counted, the rows
// behind the more row once it is chosen.
TEST_F(HomeTest, SearchTypedIgnoresCaseStaysInOneTextAndCountsWhatItShows)
{
    // Each title holds "été" in a different mix of cases, so folding only A to Z would miss some
    // of them. The rows are stored at times 100 down to 97, which makes this order the
    // newest-first order expected from the search.
    const QStringList summer = {QStringLiteral("Été plans"), QStringLiteral("ÉTÉ review"), QStringLiteral("l'été"),
                                QStringLiteral("SOMMER/ÉTé")};
    for (int i = 0; i < summer.size(); ++i)
        addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("e%1").arg(i), 100 - i, summer.at(i));
    // Built by hand because addRow() takes no preview text. Title "ab" and preview "cd" would read
    // "abcd" if joined, which is what the "bc" and "abc" cases probe. Time 10 puts the row below
    // the other four.
    auto partner = row(PelmoMsgGroupData::kTypeChat, kFriend);
    partner->title = QStringLiteral("ab");
    partner->lastMessage = QStringLiteral("cd");
    partner->currentTime = QString::number(1700000000010LL);
    partner->setUserMid(kMid);
    ASSERT_TRUE(partner->inserToStorage());
    showList();
    // Unread messages arrive behind the list's back: only a recount shows them.
    for (int i = 0; i < summer.size(); ++i)
        for (int n = 0; n <= i; ++n)
            store(PelmoMsgReceivedModel::kCategoryChat, 0, 1, QStringLiteral("e%1").arg(i));
    PelmoViewLocalSearchDataSource *search = list->localSearchDataSource();
    TextField *field = list->searchBar()->textField();
    ScreenTestHelpers::click(field);
    ScreenTestHelpers::settle();
    // The bar is emptied first, otherwise the keys would add to the previous text. A failed ASSERT
    // inside the lambda leaves only the lambda, and it compiles only because the lambda returns
    // void.
    const auto type = [&](const QString &text) {
        list->searchBar()->setText(QString());
        ASSERT_TRUE(ScreenTestHelpers::typeText(field, text));
    };
    const auto found = [&] {
        QStringList titles;
        for (const auto &r : std::as_const(search->datas))
            titles << r->title;
        return titles;
    };
    TableView *results = list->displayViewController()->searchResultsTableView();

    type(QStringLiteral("été"));
    EXPECT_EQ(found(), summer);
    // Row i was given i + 1 messages, so the three rows shown must read 1, 2 and 3. The fourth is
    // left out here because it still sits behind the more row; its 4 is checked after the tap.
    for (int i = 0; i < PelmoViewLocalSearchDataSource::kGroupRows; ++i)
        EXPECT_EQ(search->datas.at(i)->unReadCount, i + 1) << i;
    ASSERT_TRUE(search->isMoreRow(IndexPath{2, 4}));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(results, IndexPath{2, 4}));
    ASSERT_TRUE(search->searchDetail);
    EXPECT_EQ(search->datas.at(3)->unReadCount, 4);

    const struct {
        const char *text;
        QStringList titles;
    } cases[] = {
        {"ÉTÉ R", {QStringLiteral("ÉTÉ review")}},
        {"sommer/", {QStringLiteral("SOMMER/ÉTé")}},
        {"lina", {QStringLiteral("ab")}},  // the partner's name
        {"bc", {}},                        // the title's end and the preview's start
        {"abc", {}},
        {"cd", {QStringLiteral("ab")}},
    };
    // "cd" finding the row matters for the empty results before it: it proves that previews are
    // searched, so "bc" fails because of the boundary and not because the preview is ignored.
    for (const auto &c : cases) {
        type(QString::fromUtf8(c.text));
        EXPECT_EQ(found(), c.titles) << c.text;
    }

    // The new name is put at its source, then announced. The row's title stays "ab" and its
    // preview "cd", so "wang f" can match only through the partner's new name.
    contacts->people.insert(kFriend, PelmoContactSummary{QStringLiteral("Wang Fang"), QString()});
    NotificationCenter::defaultCenter().post(ContactModule::kFriendContactsChangedNotification);
    type(QStringLiteral("wang f"));
    EXPECT_EQ(found(), QStringList{QStringLiteral("ab")});
}

TEST_F(HomeTest, LateLookupAnswerIsDropped)
{
    // Answers the look-up with an empty list, the case that leads to the "no such user" alert when
    // the answer is still wanted.
    gateway.on(1300, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), 1}, {QStringLiteral("list"), QJsonArray()}};
    });
    showList();
    PelmoViewLocalSearchDataSource *search = list->localSearchDataSource();
    list->displayViewController()->setActive(true, false);
    search->searchBarTextDidChange(QStringLiteral("nobody99"));
    TableView *results = list->displayViewController()->searchResultsTableView();
    search->didSelectRow(results, IndexPath{0, 0});
    // The text changes right after the request was sent, before the event loop has run again, so
    // the answer belongs to a text no longer in the bar.
    search->searchBarTextDidChange(QStringLiteral("nobody999"));
    // An alert that must not appear gives no condition to wait for, so the loop runs a fixed
    // number of turns to let the answer arrive.
    for (int i = 0; i < 40; ++i)
        ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(), nullptr);
    EXPECT_EQ(nav->topViewController(), list);

    // An answer for the current text that finds nobody says so.
    search->didSelectRow(results, IndexPath{0, 0});
    AlertView *alert = nullptr;
    waitUntil([&] {
        alert = ScreenTestHelpers::visibleAlert();
        return alert != nullptr;
    }, 10000);
    // The result of waitUntil() is not used; a timeout shows up here as a null alert. Seeing the
    // alert now also proves that the silence above was not just a missing reply.
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("用户不存在"));
    alert->clickButton(0);
}

// At every font size a colleague found by the search shows his name,
// department and company in that size, whole inside his row.
TEST_F(HomeTest, FoundRowsAndSectionTitlesHoldTheirTextsAtEveryFontSize)
{
    const QString key = UserDefaultsKeyManager::getFontSelect(kMid, QString());
    // The font setting and the contact module outlive this case, so they are undone by a guard,
    // which also runs when an ASSERT returns early. It is set up before either is changed.
    const auto restore = qScopeGuard([key] {
        UserDefaults::standardUserDefaults().removeObjectForKey(key);
        PelmoMainModule::mainModule()->setContactModule(nullptr);
    });
    // Matches the colleague's coId below, replacing the company from SetUp().
    setCompany(QStringLiteral("c1"));
    auto colleague = std::make_shared<CompanyContactData>();
    colleague->setUserMid(kMid);
    colleague->mid = QStringLiteral("20009");
    colleague->setCoId(QStringLiteral("c1"));
    colleague->mName = QStringLiteral("李娜娜");
    colleague->setdepartmentNameValue(QStringLiteral("销售部一组"));
    colleague->status = 1;
    ASSERT_TRUE(colleague->inserToStorage());
    // The service factory hands out nothing, so the colleague has to be found in the store.
    PelmoMainModule::mainModule()->setContactModule(
        std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; }));
    // Same text as the colleague's name, so one query fills both the contact section and the
    // conversation section.
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("s1"), 100, QStringLiteral("李娜娜"));
    // Within `slack` points of the text's line, as the list's own rows.
    const auto fits = [](const QWidget *row, const Label *label, int slack = 0) {
        SCOPED_TRACE(label->text().toStdString());
        // The label may sit inside nested widgets, so its rectangle is moved into the row's
        // coordinates. mapTo() requires the row to be an ancestor of the label.
        const QRect inRow(label->mapTo(row, QPoint(0, 0)), label->size());
        EXPECT_GE(label->height() + slack, label->fontMetrics().height());
        EXPECT_GE(inRow.top(), 0);
        // QRect::bottom() is top + height - 1, so in a row 50 high the last allowed value is 49.
        EXPECT_LE(inRow.bottom(), row->height() - 1);
    };
    for (const int size : {16, 20, 22}) {
        SCOPED_TRACE(size);
        // Written before showList(), so that the list and its search are built with the size
        // already in force.
        UserDefaults::standardUserDefaults().setString(key, QString::number(size));
        showList();
        ASSERT_EQ(window->size(), QSize(375, 667));
        PelmoViewLocalSearchDataSource *search = list->localSearchDataSource();
        TextField *field = list->searchBar()->textField();
        // The offscreen window takes no activation from the tap: the search
        // is opened as the tap opens it.
        list->displayViewController()->setActive(true, false);
        ScreenTestHelpers::click(field);
        ScreenTestHelpers::settle();
        ASSERT_TRUE(ScreenTestHelpers::typeText(field, QStringLiteral("李娜娜")));
        // Colleagues arrive after the typing has returned, so the rows cannot be looked at until
        // this list is filled.
        ASSERT_TRUE(waitUntil([&] { return !search->companyContacts.isEmpty(); }));
        TableView *results = list->displayViewController()->searchResultsTableView();
        ScreenTestHelpers::settle();
        // Row 0 of the section is its title, so the first colleague is row 1. A null cast means
        // the cell is absent or of another class.
        auto *row = qobject_cast<PelmoSearchContactListTableViewCell *>(results->cellForRow(IndexPath{1, 1}));
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->departmentName()->text(), QStringLiteral("销售部一组"));
        if (size == 16) {
            EXPECT_EQ(row->height(), PelmoViewLocalSearchDataSource::kRowHeight);
        }
        for (const Label *label : {row->name(), row->departmentName(), row->coName()})
            fits(row, label);
        // Sizes scale from a base of 16: 12 stays 12 at 16, becomes 15 at 20, and 16.5 rounded to
        // 17 at 22.
        EXPECT_EQ(QFontInfo(row->departmentName()->font()).pixelSize(), qRound(12 * size / 16.0));
        EXPECT_EQ(QFontInfo(row->coName()->font()).pixelSize(), qRound(12 * size / 16.0));
        // The section titles and the found chat grow with the rows.
        for (const int section : {1, 2}) {
            TableViewCell *titleRow = results->cellForRow(IndexPath{section, 0});
            const Label *title = PelmoSearchCells::textLabel(titleRow);
            ASSERT_NE(title, nullptr);
            // Base 13 gives 13, then 16.25 rounded to 16, then 17.875 rounded to 18.
            EXPECT_EQ(QFontInfo(title->font()).pixelSize(), qRound(13 * size / 16.0));
            fits(titleRow, title);
        }
        auto *chat = dynamic_cast<SearchPelmoBaseMsgGroupTableViewCell *>(results->cellForRow(IndexPath{2, 1}));
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(QFontInfo(chat->title()->font()).pixelSize(), qRound(16 * size / 16.0));
        for (const Label *label : {chat->title(), chat->content(), chat->time()})
            fits(chat, label, 3);
        // The next round builds a new window at the next size; list and nav must not be used again
        // until showList() has set them.
        window.reset();
        ScreenTestHelpers::settle();
    }
}
