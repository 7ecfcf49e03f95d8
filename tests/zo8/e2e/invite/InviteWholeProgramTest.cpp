// The whole program against the seeded world: 张伟 opens his company's new
// colleagues from the colleague list, agrees to a seeded application (the
// newcomer then shows among the colleagues) and refuses another; the
// contacts tab's "邀请同事" opens the invitation menu for the company, whose
// direct invitation mails an address and whose face-to-face screen names
// the company. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../ContactsE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Invite/AskContactTableViewController.h"
#include "Profession/Invite/AskContactViewController.h"
#include "Profession/Invite/CellNewContact.h"
#include "Profession/Invite/FaceAskViewController.h"
#include "Profession/Invite/NewContactViewController.h"
#include "component/control/CustomAlertViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "TestSupport.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The pause lets a screen transition finish and settle() handles what it leaves pending, so the
// picture does not catch a screen halfway in.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// The index is into array(), which is also what the agree and refuse handlers take. It is -1 when
// the name is absent, so callers check it before use.
int rowNamed(NewContactViewController *screen, const QString &name)
{
    for (int i = 0; i < screen->array().size(); ++i)
        if (screen->array().at(i)->mName == name)
            return i;
    return -1;
}

// Waits for a screen of the given type to come to the top. The result of waitUntil is dropped
// because the pointer already tells: each poll overwrites it, so after a timeout it is null and
// the caller's assertion fails.
template <class Screen>
Screen *topAs(PelmoWindow *window, int ms = 20000)
{
    Screen *screen = nullptr;
    waitUntil([&] { return (screen = qobject_cast<Screen *>(ScreenTestHelpers::topScreen(window))) != nullptr; }, ms);
    ScreenTestHelpers::settle();
    return screen;
}

}  // namespace

// The steps build on each other: the colleague count is taken before anyone is accepted, the
// decisions come before the sync that brings the newcomer, and the invitation menu is reused for
// both of its screens.
TEST(InviteWholeProgram, NewColleaguesAgreeRefuseAndTheInvitationScreens)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // The reference is used until the last invitation check, so the object behind it must live as
    // long as the run, not just for this statement.
    GatewayJoinApplications &applications = ContactsE2e::install(run).applications;

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(1);
    FriendContactsViewController *tab = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        // The tab can be on top while its contacts are still loading; the count keeps the test
        // from going on with a nearly empty list.
        return tab && tab->contacts().size() > 150;
    }, 30000));
    ScreenTestHelpers::settle();

    // The company's colleague list, then its new-colleagues row.
    tab->tableView()->tapRow(IndexPath{1, 0});
    ContactViewController *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<ContactViewController *>(ScreenTestHelpers::topScreen(window));
        // Matching the tab's count shows the colleague list is filled too. This matters because
        // the next line takes the count as a baseline: with 180 here, exactly 181 are expected
        // after one acceptance.
        return list && list->contacts().size() == tab->contacts().size();
    }, 20000));
    const qsizetype colleaguesBefore = list->contacts().size();
    list->tableView()->tapRow(IndexPath{0, 0});
    auto *applicationsScreen = topAs<NewContactViewController>(window);
    ASSERT_TRUE(applicationsScreen);
    ASSERT_TRUE(waitUntil([&] { return applicationsScreen->array().size() >= 4; }, 20000));
    EXPECT_EQ(UIViewControllerPelmo::coId(applicationsScreen), QStringLiteral("20001"));
    save(window, QStringLiteral("invite-new-colleagues"));

    const int liu = rowNamed(applicationsScreen, QStringLiteral("刘洋"));
    ASSERT_GE(liu, 0);
    applicationsScreen->btAgreeClick(liu);
    // The same index is read again after the answer, so the entry has to keep its place in the
    // array while its status changes. 3 is the agreed status, and the gateway's record is compared
    // with the same number below.
    ASSERT_TRUE(waitUntil([&] { return applicationsScreen->array().at(liu)->status == 3; }, 10000));
    // Looked up only now, so the index fits the array as it stands after the first decision.
    const int chen = rowNamed(applicationsScreen, QStringLiteral("陈静"));
    ASSERT_GE(chen, 0);
    applicationsScreen->btDisAgreeClick(chen);
    // Refusing first asks for a reason; the text typed here should turn up as refuseReason at the
    // gateway once confirm() is called.
    ASSERT_TRUE(applicationsScreen->customAlert());
    applicationsScreen->customAlert()->textField()->setText(QStringLiteral("名额已满"));
    applicationsScreen->customAlert()->confirm();
    // The count covers the whole run: one request for the agreement and one for the refusal.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(GatewayJoinApplications::kDecide).size() == 2; }, 10000));
    save(window, QStringLiteral("invite-new-colleagues-answered"));
    // This reads the gateway's records, not the screen's model. A field missing from a record
    // reads as 0 or an empty string and so fails the comparison.
    for (const QJsonValue &v : applications.applications(QStringLiteral("20001"))) {
        if (v[QStringLiteral("mid")].toString() == QLatin1String("50001")) {
            EXPECT_EQ(v[QStringLiteral("status")].toInt(), 3);
        }
        if (v[QStringLiteral("mid")].toString() == QLatin1String("50002")) {
            EXPECT_EQ(v[QStringLiteral("refuseReason")].toString(), QStringLiteral("名额已满"));
        }
    }

    // Back on the colleague list, the newcomer arrives with the sync the
    // company's message starts.
    applicationsScreen->backAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(waitUntil([&] {
        // Until the module has a list for the company the optional is empty; the fallback makes
        // that poll find nobody and try again.
        const auto all = ContactModule::shared()->companyContacts(QStringLiteral("20001")).value_or(ContactModule::ContactList());
        for (const auto &person : all)
            if (person && person->mid == QLatin1String("50001"))
                return true;
        return false;
    }, 30000));
    // The wait above covers the module's data, this one the open screen. One more, not two, since
    // the refused applicant must not appear.
    EXPECT_TRUE(waitUntil([&] { return list->contacts().size() == colleaguesBefore + 1; }, 20000));
    // Popped without animation, so the tab is in front again before its menu is opened.
    list->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    // "邀请同事" of the tab's "+" menu: the menu for the current company.
    tab->askAction();
    ScreenTestHelpers::settle();
    // The entry is found by its title, and its position among the items then serves as the menu's
    // row, so the two must keep the same order.
    const auto items = tab->pupopView()->items();
    int invite = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->title == QStringLiteral("邀请同事"))
            invite = i;
    ASSERT_GE(invite, 0);
    save(window, QStringLiteral("invite-tab-menu"));
    tab->pupopView()->tableView()->tapRow(IndexPath{0, invite});
    auto *menu = topAs<AskContactTableViewController>(window);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->company(), QStringLiteral("20001"));
    save(window, QStringLiteral("invite-menu"));

    menu->tableView()->tapRow(IndexPath{0, 1});
    auto *direct = topAs<AskContactViewController>(window);
    ASSERT_TRUE(direct);
    direct->textField(0)->setText(QStringLiteral("newcomer@example.com"));
    save(window, QStringLiteral("invite-direct"));
    direct->askAction();
    ASSERT_TRUE(waitUntil([&] { return !applications.invitedAddresses(QStringLiteral("20001")).isEmpty(); }, 10000));
    // Comparing the whole list also catches an address that was sent twice.
    EXPECT_EQ(applications.invitedAddresses(QStringLiteral("20001")), QStringList({"newcomer@example.com"}));
    // The direct screen has to close itself after sending. Getting the same pointer back shows
    // that the earlier menu is on top, not a new one, so it can be tapped again below.
    ASSERT_EQ(topAs<AskContactTableViewController>(window), menu);

    menu->tableView()->tapRow(IndexPath{0, 2});
    auto *face = topAs<FaceAskViewController>(window);
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->name()->text().contains(QStringLiteral("示例科技有限公司")));
    save(window, QStringLiteral("invite-face"));
    // Lets requests still under way finish before the run and its gateway are destroyed.
    E2eLaunch::waitForQuiet(gateway);
}
