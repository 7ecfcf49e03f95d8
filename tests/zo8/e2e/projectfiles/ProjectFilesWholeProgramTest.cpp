// The whole program against the seeded world: a project's and a cost
// project's open 文件 tab follow the files another member attaches and
// deletes, with no input from the member looking at it. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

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
#include "GatewayRequest.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kFileName = QStringLiteral("预算说明.txt");

// A colleague's request answered by the gateway as if his client sent it.
QJsonObject asMember(FakeGateway &gateway, int itype, const QHash<QString, QString> &pairs)
{
    GatewayRequest r;
    r.itype = itype;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        r.pairs.insert(it.key(), it.value());
    return QJsonDocument::fromJson(gateway.rawHandler(itype)(r).body).object();
}

// The rows the files tab shows; none while it is not on the screen.
QStringList shownFiles(ViewController *tab)
{
    auto *files = qobject_cast<TaskDetailFileViewController *>(tab);
    return files && files->isVisible() ? ScreenTestHelpers::tableRowTexts(files->tableView()) : QStringList();
}

bool showsFile(ViewController *tab)
{
    for (const QString &row : shownFiles(tab))
        if (row.contains(kFileName))
            return true;
    return false;
}

}  // namespace

TEST(ProjectFilesWholeProgram, AnOpenFilesTabFollowsTheFilesAnotherMemberAttachesAndDeletes)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    GatewayProjects &projects = run.install<GatewayProjects>(messages);
    run.install<GatewayCostProject>(messages);
    E2eLaunch::usePushWakeUp(gateway);
    // lina's upload, which she may attach.
    const QString key = QStringLiteral("uploads/10002/") + kFileName;
    gateway.addFile(key, QByteArray("budget notes\n"), QStringLiteral("text/plain"));
    projects.setSharedFiles([key](const QString &mid, const QString &file) { return mid == QLatin1String("10002") && file == key; });

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);
    auto *nav = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_NE(nav, nullptr);
    E2eLaunch::waitForQuiet(gateway);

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
        auto *detail = qobject_cast<ProjectDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(c.identifier));
        ASSERT_NE(detail, nullptr);
        detail->setPjId(c.pjId);
        nav->pushViewController(detail, false);
        // Once the detail loaded (its first load picks a tab), 文件 is tapped.
        E2eLaunch::waitForQuiet(gateway);
        ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("btnFile")));
        ViewController *tab = detail->tab(ProjectDetailViewController::Files);
        ASSERT_TRUE(waitUntil([&] { return tab && tab->isVisible(); }, 10000));
        E2eLaunch::waitForQuiet(gateway);
        const qsizetype before = shownFiles(tab).size();
        EXPECT_FALSE(showsFile(tab));

        const QHash<QString, QString> asked{{"mid", "10002"}, {"pjId", c.pjId}, {"mCoId", "20001"}};
        QHash<QString, QString> attach = asked;
        attach.insert("fiIds", key);
        ASSERT_EQ(asMember(gateway, c.attach, attach).value("ret").toInt(-1), 0);
        EXPECT_TRUE(waitUntil([&] { return showsFile(tab); }, 30000)) << qPrintable(shownFiles(tab).join('|'));
        EXPECT_EQ(shownFiles(tab).size(), before + 1);
        E2eLaunch::saveScreenshot(window, QString::fromLatin1(c.name) + QStringLiteral("-files-attached"));

        QString tfId;
        for (const QJsonValue &file : asMember(gateway, c.list, asked).value("list").toArray())
            if (file.toObject().value("name").toString() == kFileName)
                tfId = file.toObject().value("tfId").toString();
        ASSERT_FALSE(tfId.isEmpty());
        ASSERT_EQ(asMember(gateway, 827, {{"mid", "10002"}, {"tfId", tfId}}).value("ret").toInt(-1), 0);
        EXPECT_TRUE(waitUntil([&] { return !showsFile(tab); }, 30000));
        EXPECT_EQ(shownFiles(tab).size(), before);
        nav->popViewController(false);
        ScreenTestHelpers::settle();
    }
    E2eLaunch::waitForQuiet(gateway);
}
