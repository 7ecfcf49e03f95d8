// The whole program against the seeded world: the contacts tab's labels
// row lists the member's seeded labels from the server, one is opened with
// its members and another deleted; a label deleted while a member's profile
// is open elsewhere leaves that profile's labels row. With ZO_E2E_SCREENSHOT_DIR set, the
// screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Contact/Screens/ContactInfoViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Friend/Label/FriendLabelDetailAndEditViewController.h"
#include "Profession/Friend/Label/FriendLabelListViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayFriends.h"
#include "GatewayLabels.h"
#include "TestSupport.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

QStringList titles(const FriendLabelList &labels)
{
    QStringList out;
    for (const auto &label : labels)
        out << label->title;
    return out;
}

// What the profile's labels row shows; null while the row is not in sight.
std::optional<QString> labelsRow(ContactInfoViewController *profile)
{
    for (TableViewCell *cell : profile->tableView()->visibleCells())
        if (cell->textLabel()->text() == QStringLiteral("标签"))
            return cell->detailTextLabel()->text();
    return std::nullopt;
}

// Logged in, the contacts tab's labels row tapped: its list once it shows
// the seeded labels; null if it never does.
FriendLabelListViewController *openLabels(E2eLaunch::Run &run)
{
    if (!run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")))
        return nullptr;
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    E2eLaunch::waitForQuiet(run.gateway);
    main->setSelectedIndex(1);
    FriendContactsViewController *tab = nullptr;
    if (!waitUntil([&] {
            tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
            return tab != nullptr;
        }, 30000))
        return nullptr;
    ScreenTestHelpers::settle();
    // Discussions, departments, labels, friends.
    tab->tableView()->tapRow(IndexPath{0, 2});
    FriendLabelListViewController *list = nullptr;
    const QStringList seeded{"大学同学", "驴友", "项目组", "技术骨干"};
    waitUntil([&] {
        list = qobject_cast<FriendLabelListViewController *>(ScreenTestHelpers::topScreen(window));
        return list && titles(list->datas()) == seeded;
    }, 10000);
    return list && titles(list->datas()) == seeded ? list : nullptr;
}

}  // namespace

TEST(LabelsWholeProgram, TheLabelsRowListsOpensAndDeletesLabels)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayContacts &contacts = run.install<GatewayContacts>();
    run.install<GatewayFriends>(contacts);
    GatewayLabels &labels = run.install<GatewayLabels>(contacts);

    FriendLabelListViewController *list = openLabels(run);
    ASSERT_TRUE(list);
    PelmoWindow *window = run.window();
    save(window, QStringLiteral("labels-list"));

    list->tableView()->tapRow(IndexPath{0, 3});
    FriendLabelDetailAndEditViewController *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        editor = qobject_cast<FriendLabelDetailAndEditViewController *>(ScreenTestHelpers::topScreen(window));
        return editor && editor->contacts().size() == 25;
    }, 10000));
    EXPECT_TRUE(editor->couldEdit());
    save(window, QStringLiteral("labels-editor"));
    editor->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    const qint64 hiking = list->datas().at(1)->lid;
    list->trailingSwipeActions(list->tableView(), IndexPath{0, 1}).first().handler(IndexPath{0, 1});
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 3; }, 10000));
    EXPECT_TRUE(labels.label(QStringLiteral("10001"), hiking).isEmpty());
    save(window, QStringLiteral("labels-deleted"));
    E2eLaunch::waitForQuiet(gateway);
}

TEST(LabelsWholeProgram, ALabelDeletedOnAnotherTabLeavesTheOpenProfileOfItsMember)
{
    // A data root of its own, the case before logged out: it logs in afresh.
    { const E2eLaunch::LogOutAtEnd loggedOut; }
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayContacts &contacts = run.install<GatewayContacts>();
    run.install<GatewayFriends>(contacts);
    run.install<GatewayLabels>(contacts);

    FriendLabelListViewController *list = openLabels(run);
    ASSERT_TRUE(list);
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());

    // 项目组's members, then 李娜's profile from them.
    ASSERT_EQ(list->datas().at(2)->title, QStringLiteral("项目组"));
    list->tableView()->tapRow(IndexPath{0, 2});
    FriendLabelDetailAndEditViewController *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        editor = qobject_cast<FriendLabelDetailAndEditViewController *>(ScreenTestHelpers::topScreen(window));
        return editor && editor->contacts().size() == 4;
    }, 10000));
    std::shared_ptr<ContactData> lina;
    for (const auto &member : editor->contacts())
        if (member->mid == QStringLiteral("10002"))
            lina = member;
    ASSERT_TRUE(lina);
    editor->_selectContact(lina);
    ContactInfoViewController *profile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        profile = qobject_cast<ContactInfoViewController *>(ScreenTestHelpers::topScreen(window));
        return profile && labelsRow(profile) == QStringLiteral("项目组");
    }, 10000));
    E2eLaunch::waitForQuiet(gateway);

    // The labels list on the messages tab's stack, as another entry opens
    // it: 项目组 deleted there.
    main->setSelectedIndex(0);
    ScreenTestHelpers::settle();
    auto *other = new FriendLabelListViewController();
    main->navPelmo()->pushViewController(other, false);
    ASSERT_TRUE(waitUntil([&] { return titles(other->datas()).contains(QStringLiteral("项目组")); }, 10000));
    E2eLaunch::waitForQuiet(gateway);
    const int row = int(titles(other->datas()).indexOf(QStringLiteral("项目组")));
    other->trailingSwipeActions(other->tableView(), IndexPath{0, row}).first().handler(IndexPath{0, row});
    ASSERT_TRUE(waitUntil([&] { return !titles(other->datas()).contains(QStringLiteral("项目组")); }, 10000));

    // Back on the contacts tab with no input there: the profile carries no
    // 项目组 any more.
    main->setSelectedIndex(1);
    ASSERT_EQ(ScreenTestHelpers::topScreen(window), profile);
    EXPECT_TRUE(waitUntil([&] {
        const auto shown = labelsRow(profile);
        return shown && !shown->contains(QStringLiteral("项目组"));
    }, 10000)) << labelsRow(profile).value_or(QStringLiteral("(no labels row)")).toStdString();
    E2eLaunch::waitForQuiet(gateway);
}
