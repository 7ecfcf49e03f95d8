/*
 * Checks that the sign-in management screen writes its public switch only on leaving, and only
 * when the state differs from the one it read. Each test opens the screen, moves the switch,
 * leaves, and then looks at the requests, the gateway's store or the error HUD.
 */
#include "AttendAdminFixture.h"

#include "Profession/Attendance/Admin/AttendSingInManageViewController.h"

#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Switch.h"

class AttendSingInManageTest : public AttendAdminTest {
protected:
    AttendSingInManageViewController *open()
    {
        // The host is built once per test; later cases push onto the same navigation controller.
        if (!navigation)
            host(new ViewController());
        auto *screen = new AttendSingInManageViewController();
        const int reads = sent(AttendSingInManageViewController::kPublicStatus);
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return sent(AttendSingInManageViewController::kPublicStatus) > reads; }));
        waitUntil([] { return false; }, 150);
        return screen;
    }

    // Leaves the screen and lets a write arrive.
    void leave(AttendSingInManageViewController *screen)
    {
        screen->backAction();
        // A fixed pause, because some cases expect no write and so have no condition to wait for.
        waitUntil([] { return false; }, 250);
    }
};

TEST_F(AttendSingInManageTest, WritesOnlyAChangedStateWhenLeaving)
{
    struct Case {
        int seeded;
        QList<bool> touches;
        bool on;         // shown after opening
        QString sent;    // empty: nothing written
    };
    // State 1 shows as on, 0 and 2 as off. Starting at 0, on then off ends at 2, which differs
    // from 0, so "2" is written; starting at 2 with no touch writes nothing.
    const QList<Case> cases = {
        {1, {}, true, QString()},
        {2, {}, false, QString()},
        {0, {true, false}, false, QStringLiteral("2")},
        {2, {true}, false, QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        admin->store()->isPublic = c.seeded;
        auto *screen = open();
        EXPECT_EQ(screen->publicSwitch()->isOn(), c.on) << c.seeded;
        for (bool on : c.touches)
            screen->publicSwitch()->setOn(on);
        // Counted after the touches, so the difference is what leaving alone sends.
        const int writes = sent(AttendSingInManageViewController::kSetPublic);
        leave(screen);
        if (c.sent.isEmpty()) {
            EXPECT_EQ(sent(AttendSingInManageViewController::kSetPublic), writes);
        } else {
            ASSERT_EQ(sent(AttendSingInManageViewController::kSetPublic), writes + 1);
            EXPECT_EQ(gateway.lastRequest(AttendSingInManageViewController::kSetPublic)->value("isPublic"), c.sent);
        }
    }
}

TEST_F(AttendSingInManageTest, ARefusedWriteIsShown)
{
    loginAs(kManager, 2);
    auto *screen = open();
    screen->publicSwitch()->setOn(false);
    const int before = int(ProgressHUD::allHUDsForView(window.get()).size());
    leave(screen);
    // The store still holds 1 although the switch was turned off, so the refusal changed nothing.
    EXPECT_EQ(admin->store()->isPublic, 1);
    EXPECT_GT(int(ProgressHUD::allHUDsForView(window.get()).size()), before);
}
