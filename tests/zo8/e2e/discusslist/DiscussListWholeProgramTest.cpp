// The whole program against the seeded world: the contacts tab's
// discussions row opens the discussion list with the seeded discussions, a
// row's long-press sheet completes one, the grouping view opens a group,
// and the labels screen files a discussion. With ZO_E2E_SCREENSHOT_DIR set,
// the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Discuss/List/DiscussCell.h"
#include "Profession/Discuss/List/DiscussGroupTree.h"
#include "Profession/Discuss/List/DiscussGroupViewController.h"
#include "Profession/Discuss/List/DiscussLabelViewController.h"
#include "Profession/Discuss/List/DiscussViewController.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionList.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "ui/ActionSheet.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Waits a fixed 400 ms with events running and then settles, so that sheets and pushed screens
// have finished moving. Data must already have been waited for by the caller.
void saveDiscussScreen(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

}  // namespace

TEST(DiscussListWholeProgram, ContactsTabOpensTheListItsGroupingAndLabels)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    GatewayDiscussion &discussions = run.install<GatewayDiscussion>(messages);
    // The reference is kept because the test later asks this part for a discussion's status and
    // label. That checks the server's side of each action as well as the screen's.
    GatewayDiscussionList &lists = run.install<GatewayDiscussionList>(discussions);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    // The start-up requests are let through before the tab is changed, so that the contacts screen
    // does not compete with them.
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(1);
    FriendContactsViewController *tab = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return tab != nullptr;
    }, 30000));
    ScreenTestHelpers::settle();

    // The discussions row.
    tab->tableView()->tapRow(IndexPath{0, 0});
    DiscussViewController *list = nullptr;
    // The count alone would not do, since the list can also show rows from another source than the
    // server. Asking for the server as data source makes sure the order and rows checked below are
    // the gateway's answer.
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<DiscussViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->datas().size() == 14
            && UIViewControllerPelmo::dataSource(list) == UIViewControllerPelmo::kDataSourceServer;
    }, 30000));
    EXPECT_EQ(list->datas().first()->dId, QStringLiteral("30118"));
    saveDiscussScreen(window, QStringLiteral("discuss-list"));

    // The long-press sheet of a discussion the member leads completes it.
    int led = -1;
    // Stops at the first discussion whose leader is the logged-in member, because the loop also
    // ends once `led` is set. If there is none, it stays -1 and the assertion below ends the test
    // before it is used as a row.
    for (int i = 0; i < list->datas().size() && led < 0; ++i)
        if (list->datas().at(i)->prinId == QStringLiteral("10001"))
            led = i;
    ASSERT_GE(led, 0);
    // The id is kept and not the row: after completion the discussion leaves the list, and the
    // same index would point at another one or past the end.
    const QString ledId = list->datas().at(led)->dId;
    // The cell is asked for below, so its row is scrolled into view and laid out first.
    list->tableView()->scrollToRow(IndexPath{0, led});
    ScreenTestHelpers::settle();
    auto *cell = dynamic_cast<DiscussCell *>(list->tableView()->cellForRow(IndexPath{0, led}));
    ASSERT_TRUE(cell);
    // The gesture's action is called directly and returns the sheet it opened; the choice is then
    // made in the window, as a user would make it.
    ActionSheet *sheet = cell->longPressAction();
    ASSERT_TRUE(sheet);
    saveDiscussScreen(window, QStringLiteral("discuss-list-sheet"));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("完成"), window));
    // Checked in two stages: first the gateway has to record the new status, then the list has to
    // drop the row. An entry removed only on the screen would fail here.
    ASSERT_TRUE(waitUntil([&] { return lists.status(ledId) == 3; }, 20000));
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(list->datas().cbegin(), list->datas().cend(), [&](const auto &d) { return d->dId == ledId; });
    }));

    // The grouping view, by label; a group opens with its discussions.
    list->groupView();
    DiscussGroupViewController *groups = list->subController();
    ASSERT_TRUE(groups);
    // Three rows are the closed groups. Opening the first adds its discussions, so any number
    // above three shows that it has unfolded.
    ASSERT_TRUE(waitUntil([&] { return groups->displayList(groups->dcType()).size() == 3; }, 20000));
    groups->tableView()->tapRow(IndexPath{0, 0});
    ASSERT_TRUE(waitUntil([&] { return groups->displayList(groups->dcType()).size() > 3; }, 20000));
    saveDiscussScreen(window, QStringLiteral("discuss-groups"));
    groups->btnDepartmentAction();
    // The department grouping is asked for by name and not through dcType(), so the check cannot
    // pass with the rows of the label grouping, which also began with three.
    ASSERT_TRUE(waitUntil([&] { return groups->displayList(DiscussGroupViewController::kByDepartment).size() == 3; }, 20000));
    groups->tableView()->tapRow(IndexPath{0, 0});
    // Opening the first department has to reveal two sub-departments. Each node adds 1 only if it
    // is a group and on level 2; discussions in the same list add 0, so their number does not
    // matter.
    ASSERT_TRUE(waitUntil([&] {
        int subs = 0;
        for (const auto &node : groups->displayList(DiscussGroupViewController::kByDepartment))
            subs += DiscussGroupTree::isGroup(node) && node->level == 2;
        return subs == 2;
    }, 20000));
    saveDiscussScreen(window, QStringLiteral("discuss-departments"));
    // The same call that brought up the grouping is made again to leave it, since the next steps
    // work on the list itself.
    list->groupView();
    ScreenTestHelpers::settle();

    // The labels screen files the first discussion.
    list->tableViewCell(nullptr, DiscussCell::kOperationLabel, QVariant::fromValue(list->datas().first()));
    DiscussLabelViewController *labels = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        labels = qobject_cast<DiscussLabelViewController *>(ScreenTestHelpers::topScreen(window));
        return labels && labels->datas().size() == 3;
    }, 20000));
    saveDiscussScreen(window, QStringLiteral("discuss-labels"));
    labels->tableView()->tapRow(IndexPath{0, 1});
    // Row 1 is the second label, which the gateway has to record under "41002" for this member.
    // The discussion is the list's first one, the same that was passed to the label operation
    // above.
    ASSERT_TRUE(waitUntil([&] { return lists.labelOf(QStringLiteral("10001"), list->datas().first()->dId) == QStringLiteral("41002"); }, 20000));
    // No back action is called here: the labels screen has to close by itself after the choice and
    // give the list back.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list; }, 10000));
    E2eLaunch::waitForQuiet(gateway);
}
