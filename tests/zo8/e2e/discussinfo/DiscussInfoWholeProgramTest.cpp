// The whole program against the seeded world: the pending application
// reaches the message centre and is agreed on the applications screen;
// the information page of a seeded discussion, its members, its QR card and
// the public search open by identifier as the chat screen, the discussion
// list and the scanner open them, and act. With ZO_E2E_SCREENSHOT_DIR set,
// the screens are saved there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Discuss/Screens/DiscussApplyListViewController.h"
#include "Profession/Discuss/Screens/DiscussApplyViewHandle.h"
#include "Profession/Discuss/Screens/DiscussCodeViewController.h"
#include "Profession/Discuss/Screens/DiscussEditViewController.h"
#include "Profession/Discuss/Screens/DiscussMembersViewController.h"
#include "Profession/Discuss/Screens/DiscussSearchViewController.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionInfo.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lets events run for half a second and settles the layout before saving, so that a push or a
// closing alert is not caught halfway. It does not wait for data; that is left to the waitUntil()
// before each call.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(500);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// Creates a screen by its identifier, as the program's own callers do, and puts it on the stack
// without animation. An identifier that yields nothing or another class gives nullptr, and then
// nothing is pushed. The screen is already on the stack when the caller gets it, so this suits
// only screens whose input may be set afterwards.
template <class T>
T *pushed(NavigationController *stack, const QString &identifier)
{
    auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
    if (!screen)
        return nullptr;
    stack->pushViewController(screen, false);
    ScreenTestHelpers::settle();
    return screen;
}

}  // namespace

TEST(DiscussInfoWholeProgram, ApplicationsInformationMembersCardAndSearch)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    GatewayDiscussion &discussions = run.install<GatewayDiscussion>(messages);
    // Built on the discussion part, so that applications and members act on the same seeded
    // discussions that are checked through `discussions` below.
    run.install<GatewayDiscussionInfo>(discussions);
    // Set up before the login, because nothing in the test asks for the application: it has to
    // reach the store by itself.
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();

    // wangqiang's application arrives as a message-centre entry (16).
    std::shared_ptr<PelmoMsgReceivedModel> notice;
    // Polls the database and not a screen, since no message screen is open yet. The entry found
    // here is the one handed to the message centre below.
    ASSERT_TRUE(waitUntil([&] {
        notice = db->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("msgType=?"), {16}));
        return notice != nullptr;
    }, 60000));
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    // The selected tab's own navigation stack; every screen the test pushes by hand goes onto it.
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_TRUE(stack);
    auto *centre = qobject_cast<PelmoMessageViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController")));
    ASSERT_TRUE(centre);
    // The centre is given just this one entry before it is pushed, so row 0 is certain to be the
    // application whatever other messages the store holds.
    centre->setDatas({notice});
    stack->pushViewController(centre, false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(centre->tableView(), {0, 0}));
    DiscussApplyListViewController *applications = nullptr;
    // The conditions run from left to right: the handle and its data may still be null while the
    // screen loads, and the row count is asked only once both are there.
    ASSERT_TRUE(waitUntil([&] {
        applications = qobject_cast<DiscussApplyListViewController *>(ScreenTestHelpers::topScreen(window));
        return applications && applications->applyHandle() && applications->applyHandle()->applyDatas()
            && applications->tableView()->numberOfRowsInSection(0) == 1;
    }, 20000));
    save(window, QStringLiteral("discuss-applications"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(applications->tableView(), QStringLiteral("同意")));
    // Agreeing is a two-step action: the button in the row brings up an alert, and the application
    // is answered only after its confirm button.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window));
    ASSERT_TRUE(waitUntil([&] { return applications->tableView()->numberOfRowsInSection(0) == 0; }, 20000));
    // Read from the gateway's own record, so it shows that the agreement arrived there and not
    // merely that the row left the screen.
    EXPECT_EQ(discussions.fields(QStringLiteral("30005"))->members.size(), 3);

    // The information page of the seeded weekly discussion.
    stack->popToRootViewController(false);
    ScreenTestHelpers::settle();
    auto *page = qobject_cast<DiscussEditViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussEditViewController")));
    ASSERT_TRUE(page);
    // The page is told its discussion through a property before the push, so that the id is there
    // when the page starts loading. That is why pushed() is not used here.
    page->setProperty("dId", QStringLiteral("30001"));
    stack->pushViewController(page, false);
    // The discussion is empty at first, hence the null check before the title. The members are
    // waited for separately below, as having the title does not mean that they have come.
    ASSERT_TRUE(waitUntil([&] { return page->discuss() && page->discuss()->title == QStringLiteral("周例会"); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return page->contacts()->size() == 3; }, 20000));
    EXPECT_EQ(page->tableView()->numberOfSections(), 6);
    save(window, QStringLiteral("discuss-information"));

    // Members, then the card.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(page->tableView(), {0, 0}));
    auto *members = qobject_cast<DiscussMembersViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_TRUE(members);
    // The members screen has to show as many people as the page has just loaded.
    EXPECT_EQ(members->tableView()->numberOfRowsInSection(0), 3);
    save(window, QStringLiteral("discuss-members"));
    // Going back uncovers the information page, whose table takes the next tap; the settle lets it
    // come to the top first.
    members->backAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(page->tableView(), {1, 2}));
    auto *card = qobject_cast<DiscussCodeViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_TRUE(card);
    // The card is on top as soon as it is tapped, but its content comes later. Saving before it
    // reports success would give a picture of an unfinished card.
    ASSERT_TRUE(waitUntil([&] { return card->isSuccess(); }, 20000));
    save(window, QStringLiteral("discuss-card"));

    // The public search as the scanner opens it, then a typed one and a
    // join request.
    stack->popToRootViewController(false);
    auto *search = pushed<DiscussSearchViewController>(stack, QStringLiteral("DiscussSearchViewController"));
    ASSERT_TRUE(search);
    // The company is set before the search starts, because the search is started by a direct call
    // on the next line and would otherwise run without it.
    UIViewControllerPelmo::setCoId(search, QStringLiteral("20001"));
    search->loadDatasFromServer(QStringLiteral("市场"));
    // Both conditions are needed: a finished search may have found nothing, and a single row could
    // be there before the search is reported complete.
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete() && search->datas().size() == 1; }, 20000));
    search->apply(search->datas().first(), QStringLiteral("想加入"));
    // The first result is fetched again on each poll, so the check holds whether the screen
    // changes the entry in place or replaces its list.
    ASSERT_TRUE(waitUntil([&] { return search->datas().first()->joinStatus == 2; }, 20000));
    save(window, QStringLiteral("discuss-search"));
}
