// The whole program after a login: the start-up chain loads the seeded
// company's colleagues, its departments and the member's friends from the
// fake gateway with the loading display showing, and a later start asks
// only for what changed. With ZO_E2E_SCREENSHOT_DIR set, the loading
// display is saved as a picture there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "foundation/NotificationCenter.h"
#include "ui/ScreenTestHelpers.h"

#include <QDir>
#include <gtest/gtest.h>

// Judges each start from two sides: the fake gateway's request log tells what was asked for, and
// ContactModule tells what ended up loaded. The first start must be finished, with the operator
// lock free, before any count is taken, because the second start is measured against those counts.
// Both starts run in one process, so the log and the module carry over from one to the other.
TEST(ContactSyncE2e, LoginLoadsTheCompanyAndFriendsThenUpdatesOnly)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayContacts &contacts = run.add<GatewayContacts>();
    // The last two sizes come back in the checks: 12 is the exact number of friends expected, and
    // 2500 stands behind the looser check for more than 2400 colleagues.
    contacts.install(28, 2500, 12);

    QList<float> progress;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Registered before the launch so that no progress post is missed. The handler writes into the
    // local list by reference, so the observer is removed at the end of the test.
    auto token = center.addObserver(PelmoMainModule::kContactLoadProgressNotification, [&](const Notification &n) {
        progress.append(n.object.toMap().value(QStringLiteral("progress")).toFloat());
    });

    PelmoAppDelegate &delegate = run.launch();
    ASSERT_TRUE(delegate.didFinishLaunching());
    PelmoWindow *window = delegate.window();
    ASSERT_NE(window, nullptr);
    ScreenTestHelpers::settle();
    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(E2eLaunch::typeLogin(login, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));

    bool saved = false;
    // Runs inside the polling below, so the picture is taken while the load is under way. With
    // three progress posts nothing happens yet; from the fourth on it saves once, and the flag
    // stops later polls from overwriting it.
    const auto shot = [&] {
        const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
        if (!saved && !dir.isEmpty() && progress.size() > 3) {
            QDir().mkpath(dir);
            window->grab().save(dir + QStringLiteral("/contact-loading.png"));
            saved = true;
        }
    };
    // Both halves are needed: three load requests alone do not mean that the work on their answers
    // is over, and a free lock alone could also be seen before the load begins.
    ASSERT_TRUE(waitUntil(
        [&] {
            shot();
            return gateway.requests(GatewayContacts::kCompanyLoad).size() >= 3
                && !PelmoMainModule::mainModule()->operatorLock();
        },
        60000))
        << [&] {
               // Built only when the wait fails: the type number of each request in order, with an
               // exclamation mark after those the gateway did not accept.
               QString codes;
               for (const auto &r : gateway.requests())
                   codes += QString::number(r.itype) + (r.accepted() ? QStringLiteral(" ") : QStringLiteral("! "));
               return codes.toStdString();
           }();
    ScreenTestHelpers::settle();

    auto *module = ContactModule::shared();
    ASSERT_NE(module, nullptr);
    const QString coId = contacts.companyId();
    const auto listed = module->companyContacts(coId);
    ASSERT_TRUE(listed);
    EXPECT_GT(listed->size(), 2400);
    EXPECT_TRUE(module->_isLastCompanyContactLoadOperationSuccess(coId));
    EXPECT_TRUE(module->_isLastFriendLoadOperationSuccess());
    EXPECT_EQ(module->friendContacts().size(), 12);
    // Polled for rather than read once, so a department stored a little after the lock is released
    // still counts.
    EXPECT_TRUE(waitUntil([] { return DepartmentData::departmentDataWithDpId(30001) != nullptr; }));
    // Only the number of posts is checked, not their values.
    EXPECT_GE(progress.size(), 40);

    // A later start: only the incremental requests go out.
    contacts.changeColleague(contacts.colleagues().at(5).mid, QStringLiteral("新名字"));
    // The gateway's log runs on through the whole test, so the totals so far are kept to show that
    // no further full load is added.
    const qsizetype fullLoads = gateway.requests(GatewayContacts::kCompanyLoad).size();
    const qsizetype friendLoads = gateway.requests(GatewayContacts::kFriendLoad).size();
    delegate.companyLoader()->contactsConfiguration();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !gateway.requests(GatewayContacts::kCompanyUpdate).isEmpty()
                && !PelmoMainModule::mainModule()->operatorLock();
        },
        30000));
    // Reads the name from the module, not from the gateway, which shows that the update was merged
    // into the loaded colleagues.
    ASSERT_TRUE(waitUntil([&] {
        const auto renamed = module->companyContact(contacts.colleagues().at(5).mid, coId);
        return renamed && renamed->mName == QStringLiteral("新名字");
    }));
    EXPECT_EQ(gateway.requests(GatewayContacts::kCompanyLoad).size(), fullLoads);
    EXPECT_EQ(gateway.requests(GatewayContacts::kFriendLoad).size(), friendLoads);
    // Counted over the whole run, so this also shows that the first start sent no friend update.
    EXPECT_EQ(gateway.requests(GatewayContacts::kFriendUpdate).size(), 1);
    center.removeObserver(token);
    // The override is static state that would outlast this test.
    NetworkUtil::setStatusOverride({});
}
