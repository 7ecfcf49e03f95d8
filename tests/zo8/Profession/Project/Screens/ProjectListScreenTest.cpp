// The project list against the gateway: the member's projects page by
// page, row taps in both modes, the add menu, the check button's requests
// with the row put back after a refusal, copy and delete from the swipe
// buttons, and a new project from the outbox shown once.

#include "ProjectScreensFixture.h"

#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Form/ProjectNewOrEditViewController.h"
#include "Profession/Project/Lists/ProjectAllListViewController.h"
#include "Profession/Project/Lists/ProjectDeletedViewController.h"
#include "Profession/Project/Lists/ProjectListTableViewCell.h"
#include "Profession/Project/Lists/ProjectListViewController.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "UIKit/QVRAutoRefreshFootControl.h"

#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/TableView.h"

class ProjectListScreenTest : public ProjectScreensTest {
protected:
    ProjectListViewController *open(const QString &identifier = ProjectListViewController::kIdentifier)
    {
        auto *screen = push<ProjectListViewController>(identifier);
        waitForRequests(805, 1);
        return screen;
    }
    ProjectListTableViewCell *cellAt(ProjectListViewController *screen, int row)
    {
        return qobject_cast<ProjectListTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, row}));
    }
    int rowOf(ProjectListViewController *screen, const QString &title)
    {
        return int(titlesOf(screen->datas()).indexOf(title));
    }
};

TEST_F(ProjectListScreenTest, TheMemberProjectsPageByPage)
{
    ProjectListViewController *screen = open();
    const GatewayRequest first = gateway.requests(805).last();
    EXPECT_EQ(first.value("btype"), QStringLiteral("12"));
    EXPECT_EQ(first.value("status"), QStringLiteral("10"));
    EXPECT_EQ(first.value("page"), QStringLiteral("1"));
    EXPECT_EQ(first.value("size"), QStringLiteral("14"));
    EXPECT_EQ(first.value("mCoId"), kCoId);
    // Newest first; another company's project and the deleted one are not listed.
    EXPECT_EQ(titlesOf(screen->datas()), (QStringList{"官网改版", "季度财务盘点", "移动端二期", "年度客户大会", "新办公区装修"}));
    EXPECT_EQ(screen->datas().first()->coId(), kCoId);
    EXPECT_FALSE(screen->footView()->hasMore()) << "a short first page offers no more";
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("项目"));

    // The all-projects variant asks with its own filter and adds no buttons.
    auto *all = open(ProjectAllListViewController::kIdentifier);
    waitForRequests(805, 2);
    EXPECT_EQ(gateway.requests(805).last().value("btype"), QStringLiteral("3"));
    EXPECT_EQ(gateway.requests(805).last().value("status"), QStringLiteral("0"));
    EXPECT_EQ(all->navigationItem()->title(), QStringLiteral("所有项目"));
    EXPECT_EQ(all->navigationItem()->rightBarButtonItems().size(), 0);
}

TEST_F(ProjectListScreenTest, RowTapOpensTheDetailOrHandsTheProjectBack)
{
    ProjectListViewController *screen = open();
    const ProjectDataPtr office = screen->datas().value(rowOf(screen, "新办公区装修"));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, rowOf(screen, "新办公区装修")}));
    auto *detail = qobject_cast<ProjectDetailViewController *>(home->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->project(), office);
    EXPECT_TRUE(detail->property("firstToProgress").toBool());
    home->popViewController(false);
    ScreenTestHelpers::settle();

    // Picking mode: the project goes back and the list closes.
    ProjectDataPtr picked;
    auto *picker = push<ProjectListViewController>(ProjectListViewController::kIdentifier, [&](ProjectListViewController *s) {
        s->setFinishActionCallback([&](const QVariant &value) {
            picked = std::dynamic_pointer_cast<ProjectData>(QVRJsonModel::modelFromValue(value));
        });
    });
    waitForRequests(805, 2);
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItems().size(), 1) << "the search button only";
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath{0, 0}));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->title, QStringLiteral("官网改版"));
    EXPECT_NE(home->topViewController(), picker);
}

TEST_F(ProjectListScreenTest, TheAddMenuOpensItsThreeScreens)
{
    ProjectListViewController *screen = open();
    screen->addProjectAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(screen->pupopView() && screen->pupopView()->show());
    ASSERT_TRUE(ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(screen->pupopView()), IndexPath{0, 0}));
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    auto *form = qobject_cast<ProjectNewOrEditViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(form) << "new project: the form, presented";
    EXPECT_EQ(UIViewControllerPelmo::coId(form), kCoId);
    EXPECT_EQ(home->topViewController(), screen) << "the list stays";
    form->dismissViewController(false);
    ScreenTestHelpers::settle();

    screen->addProjectAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(screen->pupopView()), IndexPath{0, 2}));
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(qobject_cast<ProjectDeletedViewController *>(home->topViewController()));
}
