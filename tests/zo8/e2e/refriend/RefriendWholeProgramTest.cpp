// The whole program: wangqiang ends his friendship with zhangwei and asks
// again; zhangwei accepts in new friends. wangqiang is his friend again on
// his page (no 加为好友) and in zhangwei's stored row, takes a remark, and the
// full friend sync a fresh login reads carries him once, as a friend.

#include "../FriendsE2eWorld.h"
#include "GatewayLogin.h"
#include "../../../testing/EnvelopeBuilder.h"
#include "../../../testing/HttpProbe.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Friend/FriendDetailInfoViewController.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

const QString kMe = QStringLiteral("10001");
const QString kWang = QStringLiteral("10003");

}  // namespace

TEST(RefriendWholeProgram, AFriendMadeAgainAfterADeletionIsAFriendOnEveryScreen)
{
    E2eLaunch::FriendsWorld world;
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = world.gateway;
    HttpProbe http;
    const auto ask = [&](const QString &mid, int itype, const Pairs &extra) {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json().value("ret").toInt(-1);
    };
    // Friends once, then wangqiang ends it and asks again.
    ASSERT_EQ(ask(kWang, 1301, {{"friendMemberId", kMe}}), 0);
    ASSERT_EQ(ask(kMe, 1303, {{"friendMemberId", kWang}, {"status", "2"}}), 0);
    ASSERT_EQ(ask(kWang, 1261, {{"fmid", kMe}, {"status", "2"}}), 0);
    ASSERT_EQ(E2eLaunch::postControl(gateway, QStringLiteral("contact_message"),
                                     {{"btype", 1301}, {"from", kWang}, {"to", kMe}, {"reason", "重新加个好友"}})
                  .value(QStringLiteral("ret")).toInt(-1), 0);

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = delegate.window();
    E2eLaunch::waitForQuiet(gateway);
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    MyFriendContactsViewController *list = E2eLaunch::openMyFriends(window);
    ASSERT_TRUE(list);
    const auto listed = [&] {
        for (const auto &person : list->friends())
            if (person->mid == kWang)
                return true;
        return false;
    };
    EXPECT_FALSE(listed()) << "ended before the login";

    // zhangwei accepts the new request.
    ASSERT_TRUE(waitUntil([&] {
        return QVRDBHelper::shareDBHelper()->searchSingle<NewFriendData>(
                   QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, kWang})) != nullptr;
    }, 30000));
    ASSERT_NE(E2eLaunch::agreeInNewFriends(window, list, kWang), nullptr);
    ASSERT_TRUE(waitUntil([&] { return world.contacts.isFriend(kMe, kWang); }, 10000));
    E2eLaunch::waitForQuiet(gateway);

    // His page: a friend, no 加为好友; the remark is taken.
    const auto openPage = [&] {
        auto *page = qobject_cast<FriendDetailInfoViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(FriendDetailInfoViewController::kIdentifier));
        page->setFriendMid(kWang);
        qobject_cast<NavigationController *>(main->selectedViewController())->pushViewController(page, false);
        return page;
    };
    FriendDetailInfoViewController *page = openPage();
    EXPECT_TRUE(waitUntil([&] { return page->friendData() && page->status() == 1 && page->btnAddFriend()->isHidden(); }, 10000))
        << "status " << page->status();
    EXPECT_EQ(ask(kMe, 1258, {{"fmid", kWang}, {"summary", "王经理"}}), 0);

    // The friend syncs after it agree: a full one as at a fresh login.
    const auto storedStatus = [&] {
        const auto row = QVRDBHelper::shareDBHelper()->searchSingle<FriendContactData>(
            QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, kWang}));
        return row ? int(row->status) : -1;
    };
    EXPECT_TRUE(waitUntil([&] { return storedStatus() == 1; }, 10000)) << storedStatus();
    int full = 0;
    for (const QJsonValue &v : http.post(gateway.baseUrl() + "gateWay.do",
                                         body({{"itype", "1250"}, {"mCoId", "20001"}, {"mid", kMe}, {"s", "2"}, {"version", "5.32"},
                                               {"page", "1"}, {"size", "1000"}},
                                              loggedInKey(gateway, kMe)))
                                   .json().value("list").toArray())
        full += v.toObject().value("fmid").toString() == kWang ? v.toObject().value("status").toInt(1) : 0;
    EXPECT_EQ(full, 1) << "one live row, no ended one after it";
}
