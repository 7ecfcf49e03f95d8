// The whole program against the seeded world: a project's and a cost
// project's open 文件 tab follow the files another member attaches and
// deletes, with no input from the member looking at it. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../ProjectFilesE2eWorld.h"

#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/CostProject/Detail/CostConsultProjectDetailViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Task/Detail/TaskDetailFileViewController.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayCostProject.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kFileName = E2eLaunch::ProjectFilesWorld::kFileName;

// The rows the files tab shows; none while it is not on the screen.
QStringList shownFiles(ViewController *tab)
{
    // A null tab, a tab of another type and a hidden one all give an empty list. No rows can thus
    // mean that the tab is not showing, which is why the test waits for it to be visible before it
    // counts.
    auto *files = qobject_cast<TaskDetailFileViewController *>(tab);
    return files && files->isVisible() ? ScreenTestHelpers::tableRowTexts(files->tableView()) : QStringList();
}

bool showsFile(ViewController *tab)
{
    // Looks for the name inside the row's text instead of comparing the whole, as a row may show
    // more than the file name.
    for (const QString &row : shownFiles(tab))
        if (row.contains(kFileName))
            return true;
    return false;
}

}  // namespace

TEST(ProjectFilesWholeProgram, AnOpenFilesTabFollowsTheFilesAnotherMemberAttachesAndDeletes)
{
    E2eLaunch::Run run;
    E2eLaunch::ProjectFilesWorld world(run);
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = run.gateway;
    NavigationController *nav = world.logInToWork();
    ASSERT_NE(nav, nullptr);
    PelmoWindow *window = run.window();
    const QString key = E2eLaunch::ProjectFilesWorld::kUpload;

    // Both details are handled through the same base type and tab constant, so one loop covers
    // them. What differs is the screen, the project and the requests that list and attach files;
    // the delete request 827 further down serves both.
    const struct {
        const char *name;
        QString identifier;
        QString pjId;  // zhangwei and lina are members
        int list, attach;
    } cases[] = {
        {"project", ProjectDetailViewController::kIdentifier, QStringLiteral("8000000001"), 822, 823},
        {"cost-project", CostConsultProjectDetailViewController::kIdentifier, QStringLiteral("9000000001"), 1005, 1007},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Once the detail loaded (its first load picks a tab), 文件 is tapped.
        ProjectDetailViewController *detail = world.openDetail(nav, c.identifier, c.pjId);
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("btnFile")));
        ViewController *tab = detail->tab(ProjectDetailViewController::Files);
        ASSERT_TRUE(waitUntil([&] { return tab && tab->isVisible(); }, 10000));
        // Rows still on their way would make the count below too low, and the later comparison
        // with one more row would fail for the wrong reason.
        E2eLaunch::waitForQuiet(gateway);
        const qsizetype before = shownFiles(tab).size();
        EXPECT_FALSE(showsFile(tab));

        // The requests are made as member 10002, not as the one logged in to the window, so the
        // open tab learns of the change only from outside. The attach request is this set plus the
        // file key; the plain set is used again for listing.
        const QHash<QString, QString> asked{{"mid", "10002"}, {"pjId", c.pjId}, {"mCoId", "20001"}};
        QHash<QString, QString> attach = asked;
        attach.insert("fiIds", key);
        // The default of -1 makes a reply without "ret" fail, where a plain toInt would turn it
        // into 0 and pass.
        ASSERT_EQ(E2eLaunch::asMember(gateway, c.attach, attach).value("ret").toInt(-1), 0);
        EXPECT_TRUE(waitUntil([&] { return showsFile(tab); }, 30000)) << qPrintable(shownFiles(tab).join('|'));
        // Exactly one row more is expected, which also rules out the file being listed twice.
        EXPECT_EQ(shownFiles(tab).size(), before + 1);
        E2eLaunch::saveScreenshot(window, QString::fromLatin1(c.name) + QStringLiteral("-files-attached"));

        QString tfId;
        // Deleting needs the tfId of the attachment, not the key it was attached with, so it is
        // looked up by file name in the project's list. It stays empty when no file has that name,
        // and the check below stops there.
        for (const QJsonValue &file : E2eLaunch::asMember(gateway, c.list, asked).value("list").toArray())
            if (file.toObject().value("name").toString() == kFileName)
                tfId = file.toObject().value("tfId").toString();
        ASSERT_FALSE(tfId.isEmpty());
        ASSERT_EQ(E2eLaunch::asMember(gateway, 827, {{"mid", "10002"}, {"tfId", tfId}}).value("ret").toInt(-1), 0);
        EXPECT_TRUE(waitUntil([&] { return !showsFile(tab); }, 30000));
        // The count has to come back to its start: 3 rows would become 4 on attaching and 3 again
        // on deleting.
        EXPECT_EQ(shownFiles(tab).size(), before);
        // Takes the detail off the stack, so that the second case opens its own from the same
        // place as the first.
        nav->popViewController(false);
        ScreenTestHelpers::settle();
    }
    E2eLaunch::waitForQuiet(gateway);
}
