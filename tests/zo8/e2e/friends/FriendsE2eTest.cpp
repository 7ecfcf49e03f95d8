// The whole program with the seeded world's friends: the contacts tab's
// "我的朋友" lists them (a remark shown, the blacklisted one left out), a
// friend request posted to the gateway's control endpoint shows in new
// friends and is accepted (friends on the gateway, the chat line in the
// store), and a stranger found by his number gets a friend request. With
// ZO_E2E_SCREENSHOT_DIR set the list and new friends are saved there.

#include "../FriendsE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Friend/FriendAddContainerViewController.h"
#include "Profession/Friend/FriendDetailInfoViewController.h"
#include "Profession/Friend/FriendNewsViewController.h"
#include "Profession/Friend/FriendSearchDataSource.h"
#include "Profession/Friend/FriendValidateViewController.h"
#include "Profession/Friend/MyFriendContactsViewController.h"
#include "Profession/Friend/NewFriendTableViewCell.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayFriends.h"
#include "GatewayMessages.h"
#include "GatewayWeb.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

const QString kMe = QStringLiteral("10001");

}  // namespace

TEST(FriendsE2e, SeededFriendsARequestAcceptedAndAStrangerAsked)
{
    E2eLaunch::FriendsWorld world;
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = world.gateway;
    GatewayContacts &contacts = world.contacts;

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = delegate.window();
    E2eLaunch::waitForQuiet(gateway);

    // The seeded friends: twelve generated, one blacklisted.
    MyFriendContactsViewController *list = E2eLaunch::openMyFriends(window, 11);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->friends().size(), 11);
    bool remarked = false;
    for (const auto &person : list->friends())
        remarked = remarked || person->displayName() == QStringLiteral("大学同学");
    EXPECT_TRUE(remarked);
    E2eLaunch::saveScreenshot(window, QStringLiteral("my-friends"));

    // A stranger asks; new friends shows him, and he is accepted.
    ASSERT_EQ(E2eLaunch::postControl(gateway, QStringLiteral("contact_message"), {{"btype", 1301}, {"from", "40001"}, {"to", kMe}, {"reason", "我是赵磊"}})
                  .value(QStringLiteral("ret"))
                  .toInt(-1),
              0);
    ASSERT_TRUE(waitUntil([&] {
        return QVRDBHelper::shareDBHelper()->searchSingle<NewFriendData>(
                   QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, QStringLiteral("40001")}))
               != nullptr;
    }, 30000));
    NewFriendTableViewCell *cell = E2eLaunch::agreeInNewFriends(window, list, QStringLiteral("40001"));
    ASSERT_NE(cell, nullptr);
    auto *news = qobject_cast<FriendNewsViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(waitUntil([&] { return contacts.isFriend(kMe, QStringLiteral("40001")); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return cell->status()->text() == QStringLiteral("已添加"); }, 10000));

    // A stranger found by his number gets a request.
    news->addFriendAction();
    FriendAddContainerViewController *add = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        add = qobject_cast<FriendAddContainerViewController *>(ScreenTestHelpers::topScreen(window));
        return add != nullptr;
    }, 10000));
    add->searchBar()->setText(QStringLiteral("13900000103"));
    add->searchDataSource()->_search();
    FriendDetailInfoViewController *profile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        profile = qobject_cast<FriendDetailInfoViewController *>(ScreenTestHelpers::topScreen(window));
        return profile && profile->friendData() && !profile->btnAddFriend()->isHidden();
    }, 10000));
    EXPECT_EQ(profile->friendMid(), QStringLiteral("40003"));
    profile->btnAddFriendAction();
    FriendValidateViewController *request = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        request = qobject_cast<FriendValidateViewController *>(ScreenTestHelpers::topScreen(window));
        return request != nullptr;
    }, 10000));
    request->publishValidateAction();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1301).isEmpty(); }, 10000));
    EXPECT_EQ(gateway.requests(1301).last().value(QStringLiteral("friendMemberId")), QStringLiteral("40003"));
}
