// The whole program against the seeded world: the conversation tab's "+"
// menu starts a discussion through the people picker (the member himself
// fixed); two ticked colleagues become a discussion on the gateway and the
// picker closes. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Picker/QVRContactSelectBarViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Core/Model/Contact/ContactData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayDiscussion.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

// Drives the screens as one straight sequence, where assertions stop the run before a later step
// would use a pointer that was not found. The outcome is read from two sides: the widgets on
// screen and the requests the fake gateway recorded. The picker is a navigation controller with
// its own stack, so it is reached through the top screen's navigationController(), and its first
// page is kept as the place to return to. The mids gathered from its selection are compared with
// the creation request at the end.
TEST(NewDiscussionWholeProgram, ThePlusMenuStartsADiscussionWithTheTickedColleagues)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayContacts>();
    GatewayMessages &messages = run.install<GatewayMessages>();
    // Takes the GatewayMessages installed just above, so that install has to come first.
    run.install<GatewayDiscussion>(messages);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);
    auto *conversations = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_TRUE(conversations && conversations->shortCutTool());
    MainShortcutTool *tool = conversations->shortCutTool();
    tool->showOrHide();
    ASSERT_TRUE(tool->pupopView() && tool->pupopView()->show());
    // Stays null when no item carries the title, which the assertion after the loop reports before
    // selectAction is called.
    QVRBasePupopItemPtr start;
    for (const auto &item : tool->pupopView()->items())
        if (item->title == QStringLiteral("发起群聊"))
            start = item;
    ASSERT_TRUE(start);
    start->selectAction();

    NavContactViewController *picker = nullptr;
    // The top screen is a page inside the picker, hence the cast on its navigation controller. The
    // bar must exist too, as its button is pressed later.
    ASSERT_TRUE(waitUntil([&] {
        ViewController *top = ScreenTestHelpers::topScreen(window);
        picker = top ? qobject_cast<NavContactViewController *>(top->navigationController()) : nullptr;
        return picker && picker->selectBar();
    }, 10000)) << "发起群聊 opened no picker";
    EXPECT_EQ(picker->title(), QStringLiteral("发起会议"));
    ASSERT_EQ(picker->unDeSelectContacts().size(), 1);
    EXPECT_EQ(picker->unDeSelectContacts().first()->mid, QStringLiteral("10001"));
    ViewController *first = picker->topViewController();
    TableView *table = first->findChild<TableView *>();
    ASSERT_TRUE(table);
    ASSERT_TRUE(waitUntil([&] { return table->numberOfSections() > 3; }, 20000));
    QTest::qWait(300);
    E2eLaunch::saveScreenshot(window, QStringLiteral("new-discussion-picker"));

    // The member himself stands chosen in the bar; two colleagues ticked on their rows.
    ASSERT_EQ(picker->selectContactMIds(), QStringList{QStringLiteral("10001")});
    // The selection starts at one, the member himself, so a size of three means two colleagues.
    // Both loops test it: the inner test ends the row walk, the outer one keeps the next section
    // from starting.
    for (int s = 0; s < table->numberOfSections() && picker->selectContacts().size() < 3; ++s)
        for (int r = 0; r < table->numberOfRowsInSection(s) && picker->selectContacts().size() < 3; ++r) {
            // The size tells what the tap did. Going from 1 to 2 is a tick; staying at 1 with
            // another page on top means the row led elsewhere, so the walk returns to the first
            // page and goes on with the next row.
            const qsizetype before = picker->selectContacts().size();
            ScreenTestHelpers::tapRow(table, IndexPath{s, r});
            ScreenTestHelpers::settle();
            if (picker->selectContacts().size() == before && picker->topViewController() != first)
                picker->popToViewController(first, false);  // an entry row, not a person
        }
    ASSERT_EQ(picker->selectContacts().size(), 3);
    QStringList chosen;
    // mid(1) drops the first entry, the member himself, and leaves the two ticked colleagues.
    for (const auto &person : picker->selectContacts().mid(1))
        chosen << person->mid;

    ASSERT_TRUE(ScreenTestHelpers::pressButton(picker->selectBar(), QStringLiteral("完成")));
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(904).isEmpty(); }, 10000)) << "no discussion was created";
    // The mids are looked up as substrings, so neither their order nor the separator in the field
    // matters.
    const QString members = gateway.requests(904).first().value(QStringLiteral("tmans"));
    for (const QString &mid : chosen)
        EXPECT_TRUE(members.contains(mid)) << qPrintable(members);
    // The new discussion opens inside the picker; leaving it closes both.
    ASSERT_TRUE(waitUntil([&] {
        // The class is compared by its exact name, which needs no header of that screen here; a
        // subclass would not match.
        ViewController *top = ScreenTestHelpers::topScreen(window);
        return top && QString::fromLatin1(top->metaObject()->className()) == QStringLiteral("DiscussProgressViewController");
    }, 10000)) << "the discussion did not open: "
                   << ScreenTestHelpers::topScreen(window)->metaObject()->className();
    ScreenTestHelpers::settle();
    // The picker's bar goes: its 完成 would create the discussion again.
    EXPECT_TRUE(picker->isToolbarHidden());
    E2eLaunch::saveScreenshot(window, QStringLiteral("new-discussion-chat"));
    ScreenTestHelpers::topScreen(window)->backAction();
    // Asks the current top screen and leaves the picker pointer alone, since a closed picker need
    // not exist any more.
    EXPECT_TRUE(waitUntil([&] {
        ViewController *top = ScreenTestHelpers::topScreen(window);
        return top && !qobject_cast<NavContactViewController *>(top->navigationController());
    }, 10000)) << "the picker stayed open";
    E2eLaunch::waitForQuiet(gateway);
}
