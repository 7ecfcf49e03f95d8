// The whole program against the seeded world: the first tab lists the
// delivered chat, the discussions and the built-in rows with their badges;
// its search finds a colleague by a pinyin prefix and opens him. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../ChatE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Home/PelmoViewLocalSearchDataSource.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Core/Controls/BadgeView.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayDiscussion.h"
#include "GatewayMessages.h"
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
    QTest::qWait(500);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

bool hasChatWith(PelmoViewController *list, const QString &mid)
{
    for (const auto &r : list->datas())
        if (r->dataType == PelmoMsgGroupData::kTypeChat && r->friendId == mid)
            return true;
    return false;
}

// The 消息 tab on top of the logged-in window, once its seeded chat with
// 10003 is listed; null when it does not come.
PelmoViewController *shownConversations(PelmoWindow *window)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return nullptr;
    main->setSelectedIndex(0);
    PelmoViewController *list = nullptr;
    const bool shown = waitUntil([&] {
        list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
        return list && hasChatWith(list, ChatE2e::kWang);
    }, 60000);
    return shown ? list : nullptr;
}
}  // namespace

TEST(ConversationTabWholeProgram, SeededConversationsAndAColleagueFoundByPinyin)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(ChatE2e::logIn(run, true));
    PelmoAppDelegate &delegate = run.delegate();
    PelmoWindow *window = delegate.window();
    PelmoViewController *list = shownConversations(window);
    ASSERT_NE(list, nullptr);
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ScreenTestHelpers::settle();
    QList<quint64> kinds;
    for (const auto &r : list->datas())
        kinds.append(r->dataType);
    EXPECT_TRUE(kinds.contains(PelmoMsgGroupData::kTypeMessageCentre));
    EXPECT_TRUE(kinds.contains(PelmoMsgGroupData::kTypeInvite));
    EXPECT_TRUE(waitUntil([&] { return delegate.pelmoBadge()->badgeValue() > 0; }, 30000));
    save(window, QStringLiteral("conversation-tab"));

    // Search: a pinyin prefix finds 王强 among the colleagues.
    E2eLaunch::waitForQuiet(gateway);
    PelmoViewLocalSearchDataSource *search = list->localSearchDataSource();
    list->displayViewController()->setActive(true, false);
    ASSERT_TRUE(waitUntil([&] {
        list->searchBar()->setText(QStringLiteral("wangq"));
        return !search->companyContacts.isEmpty();
    }, 30000));
    TableView *results = list->displayViewController()->searchResultsTableView();
    EXPECT_EQ(search->companyContacts.first()->mName, QStringLiteral("王强"));
    save(window, QStringLiteral("conversation-search"));
    auto *before = ScreenTestHelpers::topScreen(window);
    search->didSelectRow(results, IndexPath{1, 1});
    // The profile screens belong to another feature; while none is built
    // nothing opens.
    if (ControllerManager::contains(QStringLiteral("ContactInfoViewController"))) {
        EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) != before; }, 5000));
        save(window, QStringLiteral("conversation-search-colleague"));
        qobject_cast<NavigationController *>(main->selectedViewController())->popToRootViewController(false);
    }

    // A found conversation opens: the message centre by its preview.
    list->displayViewController()->setActive(true, false);
    // The timeline keeps delivering, so the message centre's preview is
    // whatever arrived last: search for the one it shows now.
    ASSERT_TRUE(waitUntil([&] {
        QString preview;
        for (const auto &row : list->datas())
            if (row->dataType == PelmoMsgGroupData::kTypeMessageCentre)
                preview = row->lastMessage.left(2);
        if (preview.isEmpty())
            return false;
        list->searchBar()->setText(QString());
        list->searchBar()->setText(preview);
        return !search->datas.isEmpty() && search->datas.first()->dataType == PelmoMsgGroupData::kTypeMessageCentre;
    }, 10000));
    EXPECT_EQ(search->datas.first()->dataType, PelmoMsgGroupData::kTypeMessageCentre);
    save(window, QStringLiteral("conversation-search-messages"));
    search->didSelectRow(results, IndexPath{2, 1});
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<PelmoMessageViewController *>(ScreenTestHelpers::topScreen(window)) != nullptr;
    }, 5000));
    save(window, QStringLiteral("conversation-message-centre"));
}

// The search finds colleagues and a chat for one word: the chat's row, below
// the colleagues, opens when a hand taps its title beside the word drawn in
// colour.
TEST(ConversationTabWholeProgram, AFoundChatOpensWhenTappedOnItsTitle)
{
    // A data root of its own, the case before logged out: it logs in afresh.
    { const E2eLaunch::LogOutAtEnd loggedOut; }
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(ChatE2e::logIn(run));
    PelmoWindow *window = run.delegate().window();
    window->resize(375, 667);
    PelmoViewController *list = shownConversations(window);
    ASSERT_NE(list, nullptr);
    E2eLaunch::waitForQuiet(gateway);
    PelmoViewLocalSearchDataSource *search = list->localSearchDataSource();
    list->displayViewController()->setActive(true, false);
    ASSERT_TRUE(waitUntil([&] {
        list->searchBar()->setText(QStringLiteral("王"));
        return !search->companyContacts.isEmpty() && !search->datas.isEmpty();
    }, 30000));
    ScreenTestHelpers::settle();
    TableView *results = list->displayViewController()->searchResultsTableView();
    TableViewCell *row = results->cellForRow(IndexPath{2, 1});
    ASSERT_NE(row, nullptr);
    Label *title = nullptr;
    for (Label *label : row->findChildren<Label *>())
        if (label->isVisible() && label->isRichText() && (!title || label->y() < title->y()))
            title = label;
    ASSERT_NE(title, nullptr);
    // Where a finger lands on the title line, right of the name.
    const QPoint at = title->mapTo(window, QPoint(title->width() * 2 / 3, title->height() / 2));
    QWidget *under = window->childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, at));
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<TalkViewController *>(ScreenTestHelpers::topScreen(window)) != nullptr; },
                          5000));
}
