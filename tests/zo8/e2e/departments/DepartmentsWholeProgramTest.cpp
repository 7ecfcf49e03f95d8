// The whole program against the seeded world: the contacts tab's
// departments row opens the company's tree; a sub-department's screen shows
// its members and starts a discussion with them; 张伟 deletes a department
// and the tree and the colleague list follow; the tree is a page of the
// people picker of the discussion list's create button. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Department/DepartmentBaseTableViewCell.h"
#include "Profession/Department/DepartmentMemberViewController.h"
#include "Profession/Department/DepartmentRootViewController.h"
#include "Profession/Department/DepartmentSectionCells.h"
#include "Profession/Department/DepartmentTree.h"
#include "Profession/Discuss/List/DiscussViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayDepartments.h"
#include "GatewayDiscussion.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Processes events for a fixed 400 ms and then settles the screen, so transitions and late
// repaints are over before the picture is taken. The wait proves nothing about loaded data;
// callers first wait for the state they want to show.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// Walks the rows the tree shows at this moment and returns the position of the department with
// exactly this name, or -1 when it is not shown. People's rows are passed over by the type check,
// and "研发部" does not match "研发部一组" because the whole name is compared. The position doubles as the
// table row in section 0, so it holds only until a tap opens or closes something.
int rowOf(DepartmentRootViewController *tree, const QString &name)
{
    const auto rows = tree->showDepartment();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->type == DepartmentTree::kTypeDepartment && rows.at(i)->departmentName == name)
            return i;
    return -1;
}

// Looks the row up afresh on each call, because opening or deleting a department shifts the rows
// below it. The department has to be visible: rowOf()'s -1 would go into the path unchecked.
DepartmentBaseTableViewCell *cellOf(DepartmentRootViewController *tree, const QString &name)
{
    const IndexPath path{0, rowOf(tree, name)};
    // The row is brought into view and laid out first, so that the table has a cell to hand back
    // for it.
    tree->tableView()->scrollToRow(path);
    ScreenTestHelpers::settle();
    return qobject_cast<DepartmentBaseTableViewCell *>(tree->tableView()->cellForRow(path));
}

// Counts the company's colleagues with department id 0 from the contact module and not from the
// tree. That gives the deletion step a second source to compare the tree's own count with.
int unassignedColleagues()
{
    int n = 0;
    // A missing contact list counts as empty, giving 0 and not an error. Entries that are not
    // CompanyContactData are skipped by the cast.
    for (const auto &p : ContactModule::shared()->companyContacts(QStringLiteral("20001")).value_or(ContactModule::ContactList()))
        if (const auto c = std::dynamic_pointer_cast<CompanyContactData>(p); c && c->departmentId == 0)
            ++n;
    return n;
}

}  // namespace

TEST(DepartmentsWholeProgram, TreeDetailDiscussionDeletionAndPickerPage)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // The order of installation follows the constructor arguments: discussions need the messages,
    // contact messages need contacts and messages, and departments need contacts and contact
    // messages.
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayContacts &contacts = run.install<GatewayContacts>();
    run.install<GatewayDiscussion>(messages);
    GatewayContactMessages &contactMessages = run.install<GatewayContactMessages>(contacts, messages);
    run.install<GatewayDepartments>(contacts, &contactMessages);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(1);
    FriendContactsViewController *tab = nullptr;
    // The screen is looked up again on every poll, since it may not be on top yet. Waiting for
    // more than 150 contacts, and not just for the screen, makes sure the seeded company has
    // arrived before the tree is opened.
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return tab && tab->contacts().size() > 150;
    }, 30000));
    ScreenTestHelpers::settle();

    // The departments row: the eight departments and "未分配部门".
    tab->tableView()->tapRow(IndexPath{0, 1});
    DepartmentRootViewController *tree = nullptr;
    // Nine rows are the eight departments plus the "未分配部门" row, which the checks below expect in
    // last place.
    ASSERT_TRUE(waitUntil([&] {
        tree = qobject_cast<DepartmentRootViewController *>(ScreenTestHelpers::topScreen(window));
        return tree && tree->departments().size() == 9;
    }, 20000));
    EXPECT_EQ(tree->departments().last()->departmentName, QStringLiteral("未分配部门"));
    EXPECT_EQ(tree->departments().last()->count, 4);
    // The header's count is the tree's: every colleague stands in one row.
    int listed = 0;
    for (const auto &d : tree->departments())
        listed += d->count;
    EXPECT_EQ(tree->headerText(), QStringLiteral("示例科技有限公司(%1)").arg(listed));
    save(window, QStringLiteral("departments-tree"));
    tree->tableView()->tapRow(IndexPath{0, rowOf(tree, QStringLiteral("研发部"))});
    // This lookup has to follow the tap above: the row of "研发部一组" is searched among the rows shown
    // once its parent has been opened.
    tree->tableView()->tapRow(IndexPath{0, rowOf(tree, QStringLiteral("研发部一组"))});
    // Greater than 0 is meant, not just found: a department two levels down has its ancestors
    // above it, so row 0 would be as wrong as -1.
    ASSERT_GT(rowOf(tree, QStringLiteral("研发部一组A")), 0);
    save(window, QStringLiteral("departments-tree-open"));

    // The sub-department's own screen: more than twenty members, and a
    // discussion with all of them.
    cellOf(tree, QStringLiteral("研发部一组"))->btnEditAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("编辑"), window));
    DepartmentMemberViewController *detail = nullptr;
    // A screen on top is not enough, as its lists may still be empty. The member and
    // sub-department counts below are read only after at least one load has been applied.
    ASSERT_TRUE(waitUntil([&] {
        detail = qobject_cast<DepartmentMemberViewController *>(ScreenTestHelpers::topScreen(window));
        return detail && detail->loadsApplied() > 0;
    }, 20000));
    EXPECT_GT(detail->contacts().size(), 20);
    EXPECT_EQ(detail->departments().size(), 2);
    save(window, QStringLiteral("departments-detail"));
    // The section number is asked of the screen, because its place depends on what the screen
    // shows above it. The row is then scrolled to, since it stands below more than twenty members.
    const IndexPath discussRow{detail->discussSection(), 0};
    detail->tableView()->scrollToRow(discussRow);
    ScreenTestHelpers::settle();
    auto *discussCell = qobject_cast<ContactsNewDiscussTableViewCell *>(detail->tableView()->cellForRow(discussRow));
    ASSERT_TRUE(discussCell);
    discussCell->newDiscussAction();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) != detail; }, 20000));
    // Exactly one creation request may go out for one press; a second would mean a duplicate
    // discussion.
    ASSERT_EQ(gateway.requests(904).size(), 1);
    // The request carries the members as one comma-separated field, so 25 members would give 24
    // commas and 25 parts. Comparing with the screen's own list shows that nobody is dropped or
    // added on the way.
    EXPECT_EQ(gateway.requests(904).first().value(QStringLiteral("tmans")).split(QLatin1Char(',')).size(),
              detail->contacts().size());
    save(window, QStringLiteral("departments-discussion"));
    ScreenTestHelpers::topScreen(window)->backAction();
    // Each step back is waited for, because the next call acts on the screen that has to be on top
    // by then.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == detail; }, 10000));
    detail->backAction();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == tree; }, 10000));

    // 张伟 deletes 研发部: its rows go, its people stand without a department.
    const int before = unassignedColleagues();
    cellOf(tree, QStringLiteral("研发部"))->btnEditAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window));
    // The row disappearing is the signal that the deletion has been applied; the counts below
    // would be too early before that.
    ASSERT_TRUE(waitUntil([&] { return rowOf(tree, QStringLiteral("研发部")) < 0; }, 20000));
    EXPECT_EQ(gateway.requests(380).size(), 1);
    // Nine rows less the deleted one, with "未分配部门" still among them.
    EXPECT_EQ(tree->departments().size(), 8);
    EXPECT_GT(unassignedColleagues(), before + 20);
    // The last row started at 4 and has to grow by as many people as the contact module newly
    // reports without a department. If that number rose by 30, the row would have to show 34.
    // Using the difference ties the tree to the store without fixing the size of the department.
    EXPECT_EQ(tree->departments().last()->count, 4 + unassignedColleagues() - before);
    save(window, QStringLiteral("departments-deleted"));
    tree->backAction();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == tab; }, 10000));

    // The discussion list's create button: the tree as a picker page.
    tab->tableView()->tapRow(IndexPath{0, 0});
    DiscussViewController *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<DiscussViewController *>(ScreenTestHelpers::topScreen(window));
        return list != nullptr;
    }, 20000));
    list->createNewDiscuss();
    FriendContactsViewController *pickerRoot = nullptr;
    // The picker's root is of the same class as the contacts tab, so the cast alone would also
    // accept the tab. Comparing the pointers tells the two apart.
    ASSERT_TRUE(waitUntil([&] {
        pickerRoot = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return pickerRoot && pickerRoot != tab;
    }, 20000));
    ScreenTestHelpers::settle();
    pickerRoot->tableView()->tapRow(IndexPath{0, 0});
    DepartmentRootViewController *page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = qobject_cast<DepartmentRootViewController *>(ScreenTestHelpers::topScreen(window));
        return page && !page->departments().isEmpty();
    }, 20000));
    // The page reaches the picker that owns the selection through nav(). The chosen ids are read
    // from there at the end, not from the page.
    NavContactViewController *picker = page->nav();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isMultiple());
    ASSERT_TRUE(page->selectAll());
    cellOf(page, QStringLiteral("总经办"))->btnSelectAction();
    page->tableView()->tapRow(IndexPath{0, rowOf(page, QStringLiteral("总经办"))});
    // One select action and one row tap lead to more than twenty ids, so choosing the department
    // has to count for its people and not as a single entry.
    EXPECT_GT(picker->selectContactMIds().size(), 20);
    save(window, QStringLiteral("departments-picker"));
    // The run and its gateway are destroyed at the end of this scope, so outstanding requests are
    // given time to finish first.
    E2eLaunch::waitForQuiet(gateway);
}
