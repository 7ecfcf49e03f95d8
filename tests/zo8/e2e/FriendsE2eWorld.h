#pragma once

// The gateway of the whole-program friend tests (seeded world, friend
// classes, push wake-up) and the steps they share: the contacts tab's
// "我的朋友" and agreeing to a request in new friends.

#include "E2eLaunch.h"

#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Friend/FriendNewsViewController.h"
#include "Profession/Friend/MyFriendContactsViewController.h"
#include "Profession/Friend/NewFriendTableViewCell.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayFriends.h"
#include "GatewayMessages.h"
#include "GatewayWeb.h"
#include "TestSupport.h"

#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

namespace E2eLaunch {

struct FriendsWorld {
    FakeGateway gateway;
    GatewayAccount account{gateway};
    GatewayMessages messages{gateway};
    GatewayContacts contacts{gateway};
    GatewayWeb web{gateway};
    GatewayContactMessages contactMessages{gateway, contacts, messages};
    GatewayFriends friends{gateway, contacts};

    bool start()
    {
        if (!startSeeded(gateway))
            return false;
        account.install();
        messages.install();
        contacts.install();
        web.install();
        contactMessages.install();
        friends.install();
        usePushWakeUp(gateway);
        prepare(gateway.baseUrl());
        return true;
    }
};

// The contacts tab chosen and shown on top; null if it never shows.
inline FriendContactsViewController *openContactsTab(PelmoWindow *window)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return nullptr;
    main->setSelectedIndex(1);
    FriendContactsViewController *tab = nullptr;
    waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return tab != nullptr;
    }, 30000);
    return tab;
}

// The contacts tab's "我的朋友", once its list holds `atLeast` friends.
inline MyFriendContactsViewController *openMyFriends(PelmoWindow *window, int atLeast = 0)
{
    FriendContactsViewController *tab = openContactsTab(window);
    if (!tab)
        return nullptr;
    tab->tableView()->tapRow(IndexPath{0, 3});
    MyFriendContactsViewController *list = nullptr;
    waitUntil([&] {
        list = qobject_cast<MyFriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->friends().size() >= atLeast;
    }, 30000);
    return list;
}

// New friends, opened from "我的朋友": the cell of `mid`'s request, agreed
// to; null when it is not shown.
inline NewFriendTableViewCell *agreeInNewFriends(PelmoWindow *window, MyFriendContactsViewController *list, const QString &mid)
{
    list->tableView()->tapRow(IndexPath{0, 0});
    FriendNewsViewController *news = nullptr;
    if (!waitUntil([&] {
            news = qobject_cast<FriendNewsViewController *>(ScreenTestHelpers::topScreen(window));
            return news && !news->datas().isEmpty();
        }, 10000))
        return nullptr;
    int row = -1;
    for (int i = 0; i < news->datas().size(); ++i)
        if (news->datas().at(i)->friendMid() == mid)
            row = i;
    if (row < 0)
        return nullptr;
    auto *cell = qobject_cast<NewFriendTableViewCell *>(news->tableView()->cellForRow(IndexPath{0, row}));
    if (cell) {
        saveScreenshot(window, QStringLiteral("new-friends"));
        cell->btnAgreeAction();
    }
    return cell;
}

}  // namespace E2eLaunch
