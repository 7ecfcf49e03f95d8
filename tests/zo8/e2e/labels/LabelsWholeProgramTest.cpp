// The whole program against the seeded world: the contacts tab's labels
// row lists the member's seeded labels from the server, one is opened with
// its members and another deleted. With ZO_E2E_SCREENSHOT_DIR set, the
// screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Friend/Label/FriendLabelDetailAndEditViewController.h"
#include "Profession/Friend/Label/FriendLabelListViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayFriends.h"
#include "GatewayLabels.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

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

}  // namespace

TEST(LabelsWholeProgram, TheLabelsRowListsOpensAndDeletesLabels)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayContacts &contacts = run.install<GatewayContacts>();
    run.install<GatewayFriends>(contacts);
    GatewayLabels &labels = run.install<GatewayLabels>(contacts);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(1);
    FriendContactsViewController *tab = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return tab != nullptr;
    }, 30000));
    ScreenTestHelpers::settle();

    // Discussions, departments, labels, friends.
    tab->tableView()->tapRow(IndexPath{0, 2});
    FriendLabelListViewController *list = nullptr;
    const QStringList seeded{"大学同学", "驴友", "项目组", "技术骨干"};
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<FriendLabelListViewController *>(ScreenTestHelpers::topScreen(window));
        return list && titles(list->datas()) == seeded;
    }, 10000));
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
