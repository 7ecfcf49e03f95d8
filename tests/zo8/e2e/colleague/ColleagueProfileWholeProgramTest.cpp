// The whole program against the seeded world: a super administrator taps a
// colleague in the contacts tab, sees his profile and detailed
// information, makes him a department administrator through the menu and
// then removes him from the company. With ZO_E2E_SCREENSHOT_DIR set, the
// screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Screens/ContactEmployeeInfoViewController.h"
#include "Profession/Contact/Screens/ContactInfoViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "TestSupport.h"

#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Saves a screenshot once the screen has had time to come to rest. Both callers' waits end as soon
// as a condition holds, which can be while a screen change is still running.
void save(QWidget *window, const QString &name)
{
    // qWait keeps the event loop turning for the 400 ms, so timers, repaints and transitions go
    // on; a plain sleep would freeze them half-way.
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// Opens the profile's menu and runs the action of the entry with this title. A title that is not
// in the menu adds a non-fatal failure and returns, so the test goes on to its next wait.
void chooseMenuEntry(ContactInfoViewController *profile, const QString &title)
{
    profile->btDetailViewClick();
    ScreenTestHelpers::settle();
    // The menu is hidden here because the action is called directly and not through a tap on the
    // entry. Returning straight after it keeps the loop from going on over items the action may
    // have changed.
    for (const auto &item : profile->pupopView()->items())
        if (item->title == title) {
            profile->pupopView()->hide();
            item->selectAction();
            return;
        }
    ADD_FAILURE() << "no menu entry " << title.toStdString();
}

}  // namespace

TEST(ColleagueProfileWholeProgram, ProfileDetailsRoleChangeAndRemoval)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayContacts &contacts = run.install<GatewayContacts>();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(1);

    FriendContactsViewController *tab = nullptr;
    // The screen is looked up afresh on each poll and stays null until the contacts tab is on top.
    // A list still filling does not pass: 150 contacts are too few, 151 are enough.
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        if (tab)
            tab->update();
        return tab && tab->contacts().size() > 150;
    }, 30000));
    ScreenTestHelpers::settle();

    // The first colleague under the first letter that has any.
    int section = 2;
    // Sections 0 and 1 are never looked at. With row counts of 0, 0 and 3 in sections 2, 3 and 4,
    // the search stops at 4 and its row 0 is tapped.
    while (section < tab->tableView()->numberOfSections() && tab->tableView()->numberOfRowsInSection(section) == 0)
        ++section;
    tab->tableView()->tapRow(IndexPath{section, 0});
    ContactInfoViewController *profile = nullptr;
    // Asks for the position as well as the data object, since the checks below need a filled
    // profile and not just an open one.
    ASSERT_TRUE(waitUntil([&] {
        profile = qobject_cast<ContactInfoViewController *>(ScreenTestHelpers::topScreen(window));
        return profile && profile->data() && !profile->data()->position.isEmpty();
    }, 20000));
    // Copied now, because the gateway is still asked about this member after his profile has left
    // the top of the stack.
    const QString mid = profile->friendMid();
    // The starting role has to be 1, or the wait for role 2 further down would prove no change.
    EXPECT_EQ(profile->data()->role_id, 1u);
    EXPECT_TRUE(profile->hasMenuButton());
    EXPECT_EQ(profile->findChild<Label *>(QStringLiteral("mName"))->text(), profile->data()->displayName());
    EXPECT_FALSE(profile->findChild<Label *>(QStringLiteral("roleId"))->isVisible());
    save(window, QStringLiteral("colleague-profile"));

    profile->tapAction();
    ContactEmployeeInfoViewController *details = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        details = qobject_cast<ContactEmployeeInfoViewController *>(ScreenTestHelpers::topScreen(window));
        return details != nullptr;
    }, 5000));
    EXPECT_FALSE(details->hasList());
    EXPECT_GE(details->tableView()->numberOfRowsInSection(0), 8);
    save(window, QStringLiteral("colleague-details"));
    details->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    chooseMenuEntry(profile, QStringLiteral("设为部门管理员"));
    // Both sides must agree: the gateway has stored role 2 and the open profile has taken it over
    // without being reopened.
    ASSERT_TRUE(waitUntil([&] { return contacts.roleOf(mid) == 2 && profile->data()->role_id == 2u; }, 10000));
    auto *badge = profile->findChild<Label *>(QStringLiteral("roleId"));
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), QStringLiteral("部门管理员"));
    save(window, QStringLiteral("colleague-role-changed"));

    chooseMenuEntry(profile, QStringLiteral("移出公司"));
    AlertView *alert = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        alert = window->findChild<AlertView *>(QStringLiteral("removalAlert"));
        return alert != nullptr;
    }, 3000));
    save(window, QStringLiteral("colleague-removal-alert"));
    // The button is found by its caption, so its place in the alert does not matter.
    alert->clickButton(int(alert->buttonTitles().indexOf(QStringLiteral("确定"))));
    // Compared with the pointer kept from the start: the removal has to lead back to the same
    // contacts screen, not to a new one.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == tab; }, 10000));
    // The gateway keeps a removed member's record and marks it with status 2, so it can still be
    // read by his id.
    EXPECT_EQ(contacts.member(mid).value(QStringLiteral("status")).toInt(), 2);
    save(window, QStringLiteral("colleague-removed"));
    E2eLaunch::waitForQuiet(gateway);
}
