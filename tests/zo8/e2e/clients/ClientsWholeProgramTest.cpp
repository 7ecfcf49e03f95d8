// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded world: the work bench's "客户" entry
// lists the member's seeded clients; the filter panel and nearby mode
// narrow the list. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "component/control/CRMHeadSearchBarView.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Screens/CRMClientScreeningView.h"
#include "Profession/CRM/Screens/CRMMyLientListcViewController.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayCrm.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ScreenTestHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Lets pending work and repaints finish before the picture is taken; the test calls it once for
// each state of the list it wants to keep.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(600);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}
}  // namespace

// Runs as one chain on a single login: open the bench, tap the entry, filter by status, then
// switch to nearby mode. Each stage uses the list screen the previous one left open, so the order
// matters.
TEST(ClientsWholeProgram, TheWorkBenchEntryListsTheSeededClientsAndTheFiltersNarrowThem)
{
    E2eLaunch::Run run;
    // A reference into run, so it is valid only as long as run lives.
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayWorkBench>();
    run.install<GatewayCrm>();
    E2eLaunch::useSeededPosition();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    int entry = -1;
    ASSERT_TRUE(waitUntil([&] {
        // Until the bench is on top the cast gives null and the poll goes on. The lambda writes
        // work and entry outside itself, so both are set once the wait succeeds.
        work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        if (!work)
            return false;
        work->update();
        const auto plugs = work->plugs();
        for (int i = 0; i < plugs.size(); ++i)
            if (plugs.at(i)->plugName == QStringLiteral("客户"))
                entry = i;
        return entry >= 0;
    }, 20000));
    // The bench stores the company's information items for the panel.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1528).size() >= 3; }, 20000));
    // The count above shows requests that arrived, not replies already stored, so the event loop
    // gets another half second before the tap.
    QTest::qWait(500);

    // entry is the zero-based position found in plugs(), used here as the item number in section
    // 0.
    work->collectionView()->tapItem(IndexPath{0, entry});
    CRMMyLientListcViewController *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<CRMMyLientListcViewController *>(ScreenTestHelpers::topScreen(window));
        return list && !list->datas().isEmpty() && list->clientScreening();
    }, 20000));
    for (const auto &client : list->datas())
        EXPECT_FALSE(client->customerName.isEmpty());
    EXPECT_EQ(list->datas().size(), 14);
    save(window, QStringLiteral("clients"));

    // The panel: statuses and the three items; "成交" only.
    list->filtrationClientButtonClicked(list->headSearchBarView());
    EXPECT_EQ(list->clientScreening()->collectionView()->numberOfSections(), 5);
    // Section 1, item 3 is the fourth status, and the rows it leaves are expected to carry
    // busiStatus "4".
    list->clientScreening()->collectionView()->tapItem(IndexPath{1, 3});
    save(window, QStringLiteral("clients-panel"));
    // Taken before makeFollow(), so that only a new request ends the wait: with two 1501 requests
    // so far, the third does.
    const qsizetype before = gateway.requests(1501).size();
    list->clientScreening()->makeFollow();
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1501).size() > before && !list->screeningWhether(); }, 10000));
    QTest::qWait(300);
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(list->datas().isEmpty());
    for (const auto &client : list->datas())
        EXPECT_EQ(client->busiStatus, QStringLiteral("4"));
    save(window, QStringLiteral("clients-filtered"));

    // Nearby: the seeded position lies among the Hangzhou clients.
    ASSERT_TRUE(waitUntil([&] { return !list->clientKmDic().isEmpty(); }, 15000));
    list->headSearchBarView()->kmBut()->click();
    // A distance on the first row shows that the nearby list has replaced the filtered one.
    ASSERT_TRUE(waitUntil([&] {
        return !list->datas().isEmpty() && !list->datas().first()->distance.isEmpty();
    }, 10000));
    for (const auto &client : list->datas())
        EXPECT_LE(client->distance.toDouble(), 10000.0);
    save(window, QStringLiteral("clients-nearby"));
    // Lets outstanding requests end before run, and the gateway with it, is destroyed.
    E2eLaunch::waitForQuiet(gateway);
}
