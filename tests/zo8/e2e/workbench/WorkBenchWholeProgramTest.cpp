// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded world: after a login the third tab
// shows the company's entries; the web application opens the gateway's page
// with the ticket of 364. With ZO_E2E_SCREENSHOT_DIR set, the screens are
// saved there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Public/BrowseViewController.h"
#include "Profession/WorkBench/PlugManageViewController.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayWeb.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void save(QWidget *window, const QString &name)
{
    QTest::qWait(600);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

int indexOf(const WorkViewController *work, const QString &name)
{
    const auto plugs = work->plugs();
    for (int i = 0; i < plugs.size(); ++i)
        if (plugs.at(i)->plugName == name)
            return i;
    return -1;
}
}

TEST(WorkBenchWholeProgram, TheTabShowsTheSeededEntriesAndOpensTheWebApplication)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayWeb>();
    run.install<GatewayWorkBench>();

    PelmoAppDelegate &delegate = run.launch();
    ASSERT_TRUE(delegate.didFinishLaunching());
    PelmoWindow *window = delegate.window();
    ScreenTestHelpers::settle();
    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_TRUE(E2eLaunch::typeLogin(login, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    MainViewController *main = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (main = qobject_cast<MainViewController *>(window->rootViewController())); },
                          30000));
    ScreenTestHelpers::settle();
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        if (work)
            work->update();
        return work && indexOf(work, QStringLiteral("报销")) >= 0;
    }, 20000));
    // Fourteen seeded entries less the statistics entry.
    EXPECT_EQ(work->plugs().size(), 13);
    EXPECT_EQ(work->collectionView()->numberOfSections(), 2);
    // The grid fills its last row of four with blank cells.
    EXPECT_EQ(work->collectionView()->numberOfItemsInSection(0), 16);
    // An entry's logo is a file key of the gateway: the grid looks up its
    // address with the session and downloads it from there.
    const int reimburse = indexOf(work, QStringLiteral("报销"));
    const QString logo = QStringLiteral("zo/pictures/plug_reimburse.png");
    EXPECT_EQ(work->plugs().at(reimburse)->plugLogo, logo);
    EXPECT_TRUE(waitUntil([&] {
        for (const GatewayRequest &r : gateway.requests()) {
            if (r.endpoint == QLatin1String("files") && r.path.endsWith(logo) && r.status == 200)
                return true;
        }
        return false;
    }, 20000));
    save(window, QStringLiteral("workbench"));

    work->collectionView()->tapItem(IndexPath{0, indexOf(work, QStringLiteral("报销"))});
    BrowseViewController *browser = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        browser = qobject_cast<BrowseViewController *>(ScreenTestHelpers::topScreen(window));
        return browser != nullptr;
    }, 20000));
    EXPECT_TRUE(browser->url().endsWith(QStringLiteral("/web/app.html?ticket=demo-ticket-1&plugNo=reimburse")))
        << qPrintable(browser->url());
    QTest::qWait(2500);
    save(window, QStringLiteral("workbench-webapp"));

    // Plug management: hide the first entry and save; the bench follows.
    work->navigationController()->popToRootViewController(false);
    work->functionSettingBut(nullptr);
    PlugManageViewController *manage = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        manage = qobject_cast<PlugManageViewController *>(ScreenTestHelpers::topScreen(window));
        return manage != nullptr;
    }));
    ScreenTestHelpers::settle();
    manage->edit();
    manage->collectionView()->tapItem(IndexPath{0, 0});
    save(window, QStringLiteral("workbench-manage"));
    manage->save();
    EXPECT_EQ(manage->hiddenPlugs().size(), 1);
    manage->navigationController()->popToRootViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(work->plugs().size(), 12);
    EXPECT_EQ(indexOf(work, QStringLiteral("任务")), -1);
    save(window, QStringLiteral("workbench-after"));
}
