// The whole program against the seeded world: the notice of a file another
// member attaches to a project or a cost project shows that member, in the
// open 进展 tab's banner and in the 消息 list the banner opens. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../ProjectFilesE2eWorld.h"

#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/CostProject/Detail/CostConsultProjectDetailViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Profession/Share/Feed/WorkProgressFeedViewController.h"
#include "Image/CacheImageView.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayCostProject.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"
#include "TestSupport.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

// zhangwei is the last modifier of both projects; lina's attached file is
// hers all the same.
TEST(ProjectNoticeWholeProgram, TheFileNoticeShowsTheMemberWhoAttachedIt)
{
    E2eLaunch::Run run;
    E2eLaunch::ProjectFilesWorld world(run);
    ASSERT_TRUE(world.start());
    // No timeline: the file notice is the newest message of the project.
    world.messages->setTimelineFilter([](const QJsonObject &) { return QJsonObject(); });
    FakeGateway &gateway = run.gateway;
    NavigationController *nav = world.logInToWork();
    ASSERT_NE(nav, nullptr);
    PelmoWindow *window = run.window();
    const QString key = E2eLaunch::ProjectFilesWorld::kUpload;

    const struct {
        const char *name;
        QString identifier;
        QString pjId;  // zhangwei's, lina a member
        int edit;      // zhangwei's edit, which makes him the last modifier; 0: he is already
        int attach;
    } cases[] = {
        {"project", ProjectDetailViewController::kIdentifier, QStringLiteral("8000000002"), 809, 823},
        {"cost-project", CostConsultProjectDetailViewController::kIdentifier, QStringLiteral("9000000001"), 0, 1007},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QHash<QString, QString> asked{{"pjId", c.pjId}, {"mCoId", "20001"}};
        if (c.edit) {
            QHash<QString, QString> edit = asked;
            edit.insert("mid", "10001");
            ASSERT_EQ(E2eLaunch::asMember(gateway, c.edit, edit).value("ret").toInt(-1), 0);
        }
        ProjectDetailViewController *detail = world.openDetail(nav, c.identifier, c.pjId);
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("btnProgress")));
        auto *feed = qobject_cast<WorkProgressFeedViewController *>(detail->tab(ProjectDetailViewController::Progress));
        ASSERT_TRUE(waitUntil([&] { return feed && feed->isVisible(); }, 10000));
        E2eLaunch::waitForQuiet(gateway);
        TableView *table = feed->tableView();
        // The seeded notices are read first, so the banner holds the new one only.
        if (table->numberOfRowsInSection(0) == 1) {
            ASSERT_TRUE(ScreenTestHelpers::pressButton(feed, QStringLiteral("unreadButton")));
            ScreenTestHelpers::settle();
            nav->popViewController(false);
            ScreenTestHelpers::settle();
        }
        ASSERT_EQ(table->numberOfRowsInSection(0), 0);

        QHash<QString, QString> attach = asked;
        attach.insert("mid", "10002");
        attach.insert("fiIds", key);
        ASSERT_EQ(E2eLaunch::asMember(gateway, c.attach, attach).value("ret").toInt(-1), 0);
        ASSERT_TRUE(waitUntil([&] { return table->numberOfRowsInSection(0) == 1; }, 30000));
        ScreenTestHelpers::settle();
        auto *banner = dynamic_cast<CellUnreadMsg *>(table->cellForRow(IndexPath{0, 0}));
        ASSERT_NE(banner, nullptr);
        const QString avatar = CacheImageView::currentURL(banner->mLogo()).toString();
        EXPECT_TRUE(avatar.endsWith(QStringLiteral("lina.png"))) << qPrintable(avatar);
        E2eLaunch::saveScreenshot(window, QString::fromLatin1(c.name) + QStringLiteral("-file-banner"));

        ASSERT_TRUE(ScreenTestHelpers::pressButton(feed, QStringLiteral("unreadButton")));
        ScreenTestHelpers::settle();
        ViewController *centre = nav->topViewController();
        ASSERT_NE(centre, detail);
        TableView *rows = ScreenTestHelpers::findTable(centre);
        ASSERT_NE(rows, nullptr);
        const QStringList shown = ScreenTestHelpers::tableRowTexts(rows);
        ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('|'));
        // lina as the sender, above her notice.
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("李娜 李娜上传了文件"))) << qPrintable(shown.first());
        E2eLaunch::saveScreenshot(window, QString::fromLatin1(c.name) + QStringLiteral("-file-notice"));
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    E2eLaunch::waitForQuiet(gateway);
}
