// The search, the collaboration list and the deleted projects against the
// gateway: search conditions and picking mode, the status drop-down with
// rows leaving on complete and outbox rows, and recovery refreshing the
// screen below.

#include "ProjectScreensFixture.h"

#include "GatewayValues.h"

#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Lists/ProjectCollaborationTableViewCell.h"
#include "Profession/Project/Lists/ProjectCollaborationViewController.h"
#include "Profession/Project/Lists/ProjectDeletedTableViewCell.h"
#include "Profession/Project/Lists/ProjectDeletedViewController.h"
#include "Profession/Project/Lists/ProjectListTableViewCell.h"
#include "Profession/Project/Lists/ProjectsSearchViewController.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "component/control/KDSearchBar.h"

#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <QRegularExpression>

// Drives three project screens through their own methods and cells, and compares the requests the
// gateway took with the rows each screen then holds. Each test pushes its screen through the
// fixture, acts on it, and waits for the request code concerned. The counts given to
// waitForRequests are running totals, not increments, so adding or removing a step that sends a
// request shifts the later numbers. That wait also ends without a failure when time runs out, so
// it is the expectations after it that catch a request that did not come.
class ProjectOtherListsTest : public ProjectScreensTest {};

TEST_F(ProjectOtherListsTest, SearchSendsOnlyAConditionWithAValue)
{
    // The property goes in through the prepare callback, which push runs before the screen enters
    // the navigation stack.
    auto *search = push<ProjectsSearchViewController>(ProjectsSearchViewController::kIdentifier,
                                                      [](ProjectsSearchViewController *s) { s->setProperty("itype", 805); });
    EXPECT_EQ(search->searchBarDropTitles(search->searchBar()), (QVariantList{"项目名称", "负责人"}));
    // Blanks are no title.
    search->searchBar()->textField()->setText(QStringLiteral("  "));
    search->searchBarSearchButtonClicked(search->searchBar());
    // A request that must not come gives nothing to wait for, so a fixed pause gives a wrongly
    // sent one time to arrive before the count is read.
    QTest::qWait(100);
    EXPECT_EQ(gateway.requests(805).size(), 0);
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(search)->isVisible());

    search->searchBar()->textField()->setText(QStringLiteral("办公"));
    search->searchBarSearchButtonClicked(search->searchBar());
    waitForRequests(805, 1);
    const GatewayRequest byTitle = gateway.requests(805).last();
    EXPECT_EQ(byTitle.value("title"), QStringLiteral("办公"));
    EXPECT_EQ(byTitle.value("mCoId"), kCoId);
    // Checks that the key itself is absent, so a condition sent with an empty value would fail
    // here too.
    EXPECT_FALSE(byTitle.pairs.contains("btype"));
    // searchDatas() hands out a pointer, so the test has to stop here when it is null rather than
    // dereference it below.
    ASSERT_TRUE(search->searchDatas());
    EXPECT_EQ(titlesOf(*search->searchDatas()), QStringList{"新办公区装修"});

    // The principal condition: a chosen person searches at once, with his company.
    auto lina = std::make_shared<ContactData>();
    lina->mid = QStringLiteral("10002");
    lina->mName = QStringLiteral("李娜");
    lina->setCoId(kCoId);
    search->searchBar()->menuItemClick(QStringLiteral("负责人"));
    // The answer is an optional: an explicit false refuses text editing under this condition,
    // while an empty optional would not compare equal and would fail.
    EXPECT_EQ(search->searchBarShouldBeginEditing(search->searchBar()), std::optional<bool>(false));
    search->searchBar()->selectMan(lina);
    waitForRequests(805, 2);
    EXPECT_EQ(gateway.requests(805).last().value("prin"), QStringLiteral("10002"));
    // Neither title contains 办公, so the title searched for earlier no longer narrows the result;
    // had it been kept, the list would be empty.
    EXPECT_EQ(titlesOf(*search->searchDatas()), (QStringList{"官网改版", "年度客户大会"}));

    // A completed result from the row: 813 and the check turns on in place.
    auto *cell = qobject_cast<ProjectListTableViewCell *>(search->tableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    // Hands the completion straight to the screen with the row's own model, bypassing the cell's
    // button. Row 1 is 年度客户大会, the second of the two results above.
    search->tableViewCell(cell, ProjectListTableViewCell::kComplete, QVariant::fromValue(cell->model()));
    waitForRequests(813, 1);
    EXPECT_EQ(search->searchDatas()->at(1)->status, ProjectData::kCompleted);
    // The two are the title search and the principal search, so completing changed the held row
    // without asking for the list again.
    EXPECT_EQ(gateway.requests(805).size(), 2) << "no new search";
}

TEST_F(ProjectOtherListsTest, SearchInPickingModeHandsTheProjectBack)
{
    ProjectDataPtr picked;
    auto *search = push<ProjectsSearchViewController>(ProjectsSearchViewController::kIdentifier, [&](ProjectsSearchViewController *s) {
        // The cast gives null for a model of another type, so the assertion on picked below covers
        // both a callback that did not run and one that got the wrong object.
        s->setFinishActionCallback([&](const QVariant &v) { picked = std::dynamic_pointer_cast<ProjectData>(QVRJsonModel::modelFromValue(v)); });
    });
    search->searchBar()->textField()->setText(QStringLiteral("移动"));
    search->searchBarSearchButtonClicked(search->searchBar());
    waitForRequests(805, 1);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(search->tableView(), IndexPath{0, 0}));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->pjId, kMobile);
}

TEST_F(ProjectOtherListsTest, CollaborationListByStatusWithItsOutboxRows)
{
    auto *screen = push<ProjectCollaborationViewController>(ProjectCollaborationViewController::kIdentifier);
    waitForRequests(805, 1);
    EXPECT_EQ(gateway.requests(805).last().value("status"), QStringLiteral("1"));
    // 季度财务盘点 is missing because it is already completed; it turns up under status 2 further down.
    // Row 2, used next, is therefore 年度客户大会.
    EXPECT_EQ(titlesOf(screen->datas()), (QStringList{"官网改版", "移动端二期", "年度客户大会", "新办公区装修"}));

    // Completing a row sends at once and the row leaves the ongoing list.
    auto *cell = qobject_cast<ProjectCollaborationTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 2}));
    ASSERT_TRUE(cell && cell->btnComplete()->isEnabled());
    // No alert is answered here, unlike in the project list, where the same button asks for
    // confirmation before 813 goes out.
    cell->btnCompleteAction();
    waitForRequests(813, 1);
    EXPECT_EQ(titlesOf(screen->datas()), (QStringList{"官网改版", "移动端二期", "新办公区装修"}));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("完成了项目"));

    // New and edited projects of the outbox show once at the top of the ongoing list.
    auto project = std::make_shared<ProjectData>();
    project->title = QStringLiteral("外包项目");
    const auto record = PelmoMsgSenderModel::initWithObject(project);
    record->msgType = 3;
    // The same record is announced twice: the first notification adds the row, and the second has
    // to find it there instead of adding another.
    for (int i = 0; i < 2; ++i)
        screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(record)), {}});
    EXPECT_EQ(titlesOf(screen->datas()).first(), QStringLiteral("外包项目"));
    EXPECT_EQ(titlesOf(screen->datas()).count(QStringLiteral("外包项目")), 1);

    // The completed list: the drop-down's other entry; the same entry again changes nothing.
    screen->finishSelectItem(QStringLiteral("2"));
    waitForRequests(805, 2);
    EXPECT_EQ(gateway.requests(805).last().value("status"), QStringLiteral("2"));
    // 年度客户大会 was completed from its row above, so its presence here shows that the gateway stored
    // the change. The outbox row 外包项目 is gone with the ongoing list.
    EXPECT_EQ(titlesOf(screen->datas()), (QStringList{"季度财务盘点", "年度客户大会"}));
    screen->finishSelectItem(QStringLiteral("2"));
    QTest::qWait(100);
    EXPECT_EQ(gateway.requests(805).size(), 2);
    // Outbox rows belong to the ongoing list only.
    screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(PelmoMsgSenderModel::initWithObject(
                                                            std::make_shared<ProjectData>()))), {}});
    EXPECT_EQ(screen->datas().size(), 2);
}

TEST_F(ProjectOtherListsTest, RecoveryRemovesTheRowAndRefreshesTheScreenBelow)
{
    auto *screen = push<ProjectDeletedViewController>(ProjectDeletedViewController::kIdentifier);
    waitForRequests(805, 1);
    const GatewayRequest list = gateway.requests(805).last();
    EXPECT_EQ(list.value("btype"), QStringLiteral("12"));
    EXPECT_EQ(list.value("status"), QStringLiteral("3"));
    ASSERT_EQ(titlesOf(screen->datas()), QStringList{"旧仓库清理"});
    auto *cell = qobject_cast<ProjectDeletedTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    // Only the shape is compared: some text, 于, some more text, and 删除 at the very end.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+于.+删除$")).match(cell->time()->text()).hasMatch())
        << cell->time()->text().toStdString();

    // Cancel sends nothing.
    cell->didTriggerRightUtilityButton(0);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    QTest::qWait(100);
    EXPECT_EQ(gateway.requests(852).size(), 0);

    // Read just before the recovery, so refreshes counted while the screen was being opened do not
    // matter; exactly one more is expected afterwards.
    const int updates = below->updates;
    cell->didTriggerRightUtilityButton(0);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("恢复"), window.get()));
    waitForRequests(852, 1);
    // waitForRequests tells that the gateway took the request, not that the screen has handled the
    // answer, so the row's removal is waited for separately.
    EXPECT_TRUE(waitFor([&] { return screen->datas().isEmpty(); }));
    EXPECT_EQ(below->updates, updates + 1);
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
    EXPECT_FALSE(idOf(QStringLiteral("旧仓库清理")).isEmpty()) << "the gateway lists it again";
}

// A page that failed is asked for again by the next load-more.
TEST_F(ProjectOtherListsTest, AFailedDeletedPageIsAskedForAgain)
{
    auto *screen = push<ProjectDeletedViewController>(ProjectDeletedViewController::kIdentifier);
    waitForRequests(805, 1);
    ASSERT_TRUE(waitFor([&] { return !screen->datas().isEmpty(); }));
    // The replacement handler answers all later 805 requests, so it must come after the first page
    // has loaded. The third request fails as well, and just its page number is checked.
    gateway.on(805, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("稍后再试")); });
    screen->refreshControlBeginLoad(screen->footView());
    waitForRequests(805, 2);
    EXPECT_EQ(gateway.requests(805).last().value("page"), QStringLiteral("2"));
    EXPECT_TRUE(waitFor([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    // The page number may advance only once a page has arrived. With 1 kept, the next load-more
    // asks for 2 again; had the failure moved it to 2, page 3 would be asked for and the rows of
    // page 2 skipped.
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(titlesOf(screen->datas()), QStringList{"旧仓库清理"}) << "the rows shown stay";
    screen->refreshControlBeginLoad(screen->footView());
    waitForRequests(805, 3);
    EXPECT_EQ(gateway.requests(805).last().value("page"), QStringLiteral("2"));
}

TEST_F(ProjectOtherListsTest, AFailedCollaborationPageIsAskedForAgain)
{
    auto *screen = push<ProjectCollaborationViewController>(ProjectCollaborationViewController::kIdentifier);
    waitForRequests(805, 1);
    ASSERT_TRUE(waitFor([&] { return !screen->datas().isEmpty(); }));
    gateway.on(805, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("稍后再试")); });
    // Called directly with the foot control, which asks for the next page, so the test needs no
    // scrolling and no full first page.
    screen->refreshControlBeginLoad(screen->footView());
    waitForRequests(805, 2);
    EXPECT_TRUE(waitFor([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    EXPECT_EQ(screen->currentPage(), 1);
    // The four are the ongoing projects of page 1; a failed page must neither clear nor replace
    // them.
    EXPECT_EQ(screen->datas().size(), 4) << "the rows shown stay";
    screen->refreshControlBeginLoad(screen->footView());
    waitForRequests(805, 3);
    EXPECT_EQ(gateway.requests(805).last().value("page"), QStringLiteral("2"));
}
