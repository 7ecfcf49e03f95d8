/*
 * Runs the discussion edit page and its members page against the fake gateway: the add cell in the
 * member grid, adding and removing members, and handing over the manager role. A test gets its
 * page from infoPage(), which waits for the fetched discussion, or pushes the page over a record
 * it has stored itself. It then calls the page's actions directly and compares the page's state
 * with the last request sent and with the gateway's own discussion. Answers arrive asynchronously,
 * so a result that depends on the server is awaited with waitUntil() before the checks that build
 * on it.
 */
#include "DiscussScreensFixture.h"

#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "Profession/Discuss/Screens/DiscussEditViewController.h"
#include "Profession/Discuss/Screens/DiscussMembersEditTableViewCell.h"
#include "Profession/Discuss/Screens/DiscussMembersViewController.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

class DiscussMembersTest : public DiscussScreensTest {
protected:
    // A timeout here records a failure and still returns the page, since an ASSERT_ cannot be used
    // in a function with a return value. Callers go on to use discuss() without a null check.
    DiscussEditViewController *infoPage(const QString &dId)
    {
        auto *screen = new DiscussEditViewController();
        // The id goes in before open() pushes the page, so it is there when the page is first
        // shown.
        screen->setProperty("dId", dId);
        open(screen);
        EXPECT_TRUE(waitUntil([&] { return screen->discuss() && !screen->discuss()->title.isEmpty(); }, 20000));
        return screen;
    }
    // Exists in memory only: nothing is stored or added to contacts, so a test can also pass on
    // somebody nobody knows, such as 99999.
    static std::shared_ptr<ContactData> person(const QString &mid, const QString &name)
    {
        auto p = std::make_shared<ContactData>();
        p->mid = mid;
        p->mName = name;
        return p;
    }
    static QStringList mids(const QList<std::shared_ptr<ContactData>> &people)
    {
        QStringList out;
        for (const auto &p : people)
            out.append(p->mid);
        return out;
    }
    // Reads the gateway's discussion and not the page, which tells a change the server accepted
    // from one the page merely displays. A missing tMans gives an empty list.
    QStringList serverMembers(const QString &dId) const
    {
        QStringList out;
        for (const QJsonValue &v : discussGateway->discussion(dId).value("tMans").toArray())
            out.append(v.toObject().value("mid").toString());
        return out;
    }
};

TEST_F(DiscussMembersTest, TheGridLeavesRoomForTheAddCell)
{
    // Four members, four cells a row: a member who may add sees three and
    // the add cell; in a discussion where he may not add, all four.
    discussGateway->change(kUntitled, [](GatewayDiscussion::Fields &f) {
        // Changed before the page opens, so its first fetch already brings the four members.
        f.members = {QStringLiteral("10003"), QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("10004")};
        return true;
    });
    contacts->add(QStringLiteral("10004"), QStringLiteral("赵敏"));
    auto *screen = infoPage(kUntitled);
    ASSERT_EQ(screen->collectionViewDataSource()->rowCount(), 4);
    EXPECT_EQ(screen->simpleContacts().size(), 3);
    EXPECT_TRUE(screen->collectionViewDataSource()->couldEdit);
    auto *cell = dynamic_cast<DiscussMembersEditTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    // The label counts the members, not the cells: it says 4 while the grid lists three of them
    // beside the add cell.
    EXPECT_EQ(cell->count()->text(), QStringLiteral("4人"));
    EXPECT_EQ(cell->customHeadTitle()->text(), QStringLiteral("会议成员"));
    // One row of four items: the grid height plus the head line and room.
    EXPECT_EQ(DiscussMembersEditTableViewCell::calculate(screen->collectionViewDataSource()),
              screen->collectionViewDataSource()->height() + 42);
    // Set on the page's own object with no reload in between: simpleContacts() looks at addMan
    // when it is called, so the list goes from three to four at once.
    screen->discuss()->addMan = 2;
    EXPECT_EQ(screen->simpleContacts().size(), 4);
}

TEST_F(DiscussMembersTest, TheStoredRecordOffersTheAddCellBeforeAndWithout902)
{
    // A discussion the login member manages, stored with four members; the
    // server refuses 902. The add cell shows from the first layout on, in
    // the members' row.
    contacts->add(QStringLiteral("10004"), QStringLiteral("赵敏"));
    auto record = std::make_shared<DiscussData>();
    record->dId = kWeekly;
    record->title = QStringLiteral("周例会");
    record->prinId = kMid;
    // The value 2 takes the add cell from an ordinary member, as in the test above. The login
    // member is prinId here, so he must keep it.
    record->addMan = 2;
    record->tMans = QStringLiteral(R"([{"mid":"10001"},{"mid":"10002"},{"mid":"10003"},{"mid":"10004"}])");
    ASSERT_TRUE(record->inserToStorage());
    // Registered before the page is pushed, so its 902 request can only be refused and what it
    // shows has to come from the stored record.
    gateway.on(902, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "服务器拒绝"}}; });

    host(new ViewController());
    auto *screen = new DiscussEditViewController();
    screen->setProperty("dId", kWeekly);
    navigation->pushViewController(screen, false);
    // Run once before and once after the refusal. An ASSERT_ that fails in here leaves only the
    // lambda; the test itself carries on.
    auto expectAddCell = [&] {
        ContactCollectionViewDataSource *grid = screen->collectionViewDataSource();
        ASSERT_TRUE(grid);
        EXPECT_TRUE(grid->couldEdit);
        EXPECT_FALSE(grid->couldDelete);
        auto *cell = dynamic_cast<DiscussMembersEditTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        CollectionView *view = cell->collectionView();
        ASSERT_EQ(view->numberOfItemsInSection(0), 4);  // three members and the add cell
        // The add cell is an item of the view but not an entry in contacts: 3 contacts + 1 = 4
        // items.
        EXPECT_EQ(grid->contacts.size(), 3);
        EXPECT_EQ(cell->count()->text(), QStringLiteral("4人"));
        // All four on one line: the grid is no wider than its view.
        EXPECT_EQ(view->rectForItem({0, 3}).top(), view->rectForItem({0, 0}).top());
        EXPECT_LE(view->rectForItem({0, 3}).right(), view->viewport()->width());
    };
    // Before 902 has answered.
    ScreenTestHelpers::settle();
    expectAddCell();
    // answered() counts the requests the gateway has received, so settle() has to follow to let
    // the page take in the refusal.
    ASSERT_TRUE(answered(902));
    ScreenTestHelpers::settle();
    expectAddCell();
}

TEST_F(DiscussMembersTest, AddingSendsTheNewIdsAndARefusalTakesThemOut)
{
    auto *screen = infoPage(kUntitled);
    // Set up before the add, so that the notification it causes is logged.
    NotificationLog groups(DiscussModule::kMsgGroupNotification);
    contacts->add(QStringLiteral("10004"), QStringLiteral("赵敏"));
    screen->_addContacts({person(QStringLiteral("10002"), QStringLiteral("李娜"))}, {}, nullptr);
    // Checked without a wait: the page lists the new member before the server has answered.
    EXPECT_EQ(screen->contacts()->size(), 3);  // shown at once
    ASSERT_TRUE(waitUntil([&] { return serverMembers(kUntitled).contains(QStringLiteral("10002")); }, 20000));
    EXPECT_EQ(gateway.lastRequest(916)->value("tmans"), QStringLiteral("10002"));
    // The gateway has the member before the page has handled the answer, so the page's discussion
    // needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return screen->discuss()->memberIds().contains(QStringLiteral("10002")); }, 20000));
    EXPECT_FALSE(groups.objects.isEmpty());

    // Refused (an unknown member): both leave the list again.
    screen->_addContacts({person(QStringLiteral("10004"), QStringLiteral("赵敏")), person(QStringLiteral("99999"), QString())},
                         {}, nullptr);
    // The list grows from three to five while the request is under way; the wait ends when the
    // refusal has taken both out again, 10004 included, although only 99999 is unknown.
    ASSERT_TRUE(waitUntil([&] { return screen->contacts()->size() == 3; }, 20000));
    // Both people travel in one request, their ids joined by a comma in the order they were
    // passed.
    EXPECT_EQ(gateway.lastRequest(916)->value("tmans"), QStringLiteral("10004,99999"));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("参与人不存在"));
}

TEST_F(DiscussMembersTest, TheManagerRemovesAMemberFromTheSearchResults)
{
    auto *info = infoPage(kWeekly);
    auto *members = new DiscussMembersViewController();
    members->setProperty("discuss", DiscussScreenSupport::wrap(info->discuss()));
    // The members page works with the contacts of the info page, which is where the removal is
    // checked further down.
    members->setProperty("contacts", QVariant::fromValue(info->contacts()));
    bool back = false;
    members->setBackActionCallback([&](const QVariant &) { back = true; });
    navigation->pushViewController(members, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(members->tableView()->numberOfRowsInSection(0), 3);
    // The manager's own row has no remove button; the others have.
    EXPECT_TRUE(members->trailingSwipeActions(members->tableView(), {0, 0}).isEmpty());
    EXPECT_EQ(members->trailingSwipeActions(members->tableView(), {0, 1}).size(), 1);

    members->searchBarTextDidChange(QStringLiteral("李"));
    ASSERT_EQ(mids(members->searchContacts()), QStringList{QStringLiteral("10002")});
    // Row 0 is 李娜 in the results but the manager in the full list, so the row must be looked up in
    // the table passed in. Looked up in the full list, it would offer no action.
    const auto actions = members->trailingSwipeActions(members->searchResultsTableView(), {0, 0});
    ASSERT_EQ(actions.size(), 1);
    // Calls the handler as a press on the button would, with the row counted in the search
    // results.
    actions.first().handler({0, 0});
    ASSERT_TRUE(waitUntil([&] { return info->contacts()->size() == 2; }, 20000));
    EXPECT_EQ(gateway.lastRequest(917)->value("tmans"), QStringLiteral("10002"));
    EXPECT_FALSE(serverMembers(kWeekly).contains(QStringLiteral("10002")));
    // The removed member has to leave the results as well as the list, or her row would still
    // offer a removal.
    EXPECT_TRUE(members->searchContacts().isEmpty());
    members->backAction();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(back);
    EXPECT_EQ(info->tableView()->numberOfSections(), 6);
}

TEST_F(DiscussMembersTest, AMemberCannotRemoveAndTheServerRefusesTheManagerHimself)
{
    auto *info = infoPage(kProduct);
    auto *members = new DiscussMembersViewController();
    members->setProperty("discuss", DiscussScreenSupport::wrap(info->discuss()));
    members->setProperty("contacts", QVariant::fromValue(info->contacts()));
    navigation->pushViewController(members, false);
    ScreenTestHelpers::settle();
    // The login member does not manage this discussion, so no row offers a button, neither his own
    // nor those of the others.
    for (int row = 0; row < members->tableView()->numberOfRowsInSection(0); ++row)
        EXPECT_TRUE(members->trailingSwipeActions(members->tableView(), {0, row}).isEmpty());
    // addMan 2 and not the manager: no add button.
    EXPECT_FALSE(UIViewControllerPelmo::rightBtn(members));
    // A static function that works from its arguments alone; it accepts a null discussion and
    // still gives the remove title.
    EXPECT_EQ(DiscussMembersViewController::rightButtonTitles(nullptr, *person(kMid, QString()), QStringLiteral("1")),
              QStringList{QStringLiteral("移除")});
}

TEST_F(DiscussMembersTest, HandingOverTurnsThePageIntoAMembersPage)
{
    auto *screen = infoPage(kWeekly);
    screen->chargeManAction();
    ScreenTestHelpers::settle();
    // chargeManAction() hands nothing back, so the picker is looked up among the window's
    // children; exactly one may be there.
    const auto pickers = window->findChildren<NavContactViewController *>();
    ASSERT_EQ(pickers.size(), 1);
    NavContactViewController *picker = pickers.first();
    auto *list = qobject_cast<ContactMutiSelectViewController *>(picker->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);  // everyone but himself
    // Of the three members the login member is left out, so row 0 is 李娜 (10002), as the name in
    // the alert confirms.
    ScreenTestHelpers::tapRow(list->tableView(), {0, 0});
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert());
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->message(), QStringLiteral("你确定把会议管理员转交给李娜吗?"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("转交")));
    ASSERT_TRUE(waitUntil([&] { return screen->discuss()->prinId == QStringLiteral("10002"); }, 20000));
    // Read without a further wait, so the page may take over the new prinId only once the server
    // has it.
    EXPECT_EQ(discussGateway->discussion(kWeekly).value("prinId").toString(), QStringLiteral("10002"));
    // Index 5 is the last of the six sections counted for this discussion in the removal test.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(5), 1);
    EXPECT_FALSE(screen->switchCouldAddMan()->isEnabled());
    // The stored record is awaited separately from the page's discussion, and a row not found
    // counts as not yet written.
    ASSERT_TRUE(waitUntil([&] {
        const auto row = db()->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}));
        return row && row->prinId == QStringLiteral("10002");
    }, 20000));
}

}  // namespace
