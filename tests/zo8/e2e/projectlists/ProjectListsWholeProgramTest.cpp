// The whole program against the seeded world: the work bench's "项目" entry
// opens the project list; the detail shows its header and information tab,
// a title edit and a completion reach the gateway; the form publishes a
// new project that shows at the top; a deletion and its recovery round
// trip through the deleted projects; the search finds a project. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Project/Detail/ProjectDetailEditTitleViewController.h"
#include "Profession/Project/Detail/ProjectDetailInfoViewController.h"
#include "Profession/Project/Detail/ProjectDetailFileViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Form/ProjectNewOrEditViewController.h"
#include "Profession/Project/Lists/ProjectDeletedTableViewCell.h"
#include "Profession/Project/Lists/ProjectDeletedViewController.h"
#include "Profession/Project/Lists/ProjectListTableViewCell.h"
#include "Profession/Project/Lists/ProjectListViewController.h"
#include "Profession/Project/Lists/ProjectsSearchViewController.h"
#include "Profession/WorkBench/WorkViewController.h"
#include "component/control/KDSearchBar.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using E2eLaunch::waitForTop;

// The pause lets timed changes run on, and the settle then handles what they left pending, so the
// picture shows a screen at rest.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// Keeps the order of the list, so an index found in the result is also the row of that project in
// the table. The steps below build their index paths this way.
QStringList titlesOf(const QList<ProjectDataPtr> &projects)
{
    QStringList out;
    for (const ProjectDataPtr &p : projects)
        out << p->title;
    return out;
}

}  // namespace

TEST(ProjectListsWholeProgram, TheWorkBenchEntryOpensTheListAndItsScreensWork)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // The messages service is installed first and kept by reference, because the projects service
    // further down is built on it.
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    GatewayProjects &projects = run.install<GatewayProjects>(messages);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);
    ASSERT_TRUE(E2eLaunch::openWorkBenchEntry(window, QStringLiteral("项目")));
    ProjectListViewController *list = nullptr;
    // The list may be on top before its rows are in, so the wait is for all five seeded projects.
    // The titles after it are compared in order, which checks the sorting too.
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<ProjectListViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->datas().size() == 5;
    }, 20000));
    EXPECT_EQ(titlesOf(list->datas()), (QStringList{"官网改版", "季度财务盘点", "移动端二期", "年度客户大会", "新办公区装修"}));
    save(window, QStringLiteral("projectlists-list"));

    // The detail of the meeting project on its information tab.
    const int meeting = int(titlesOf(list->datas()).indexOf(QStringLiteral("年度客户大会")));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, meeting}));
    auto *detail = waitForTop<ProjectDetailViewController>(window);
    ASSERT_TRUE(detail);
    // A recorded request does not mean that its answer has been applied, so the wait also asks for
    // the company name to be filled in.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(807).size() >= 1 && !detail->project()->coName.isEmpty(); }, 10000));
    save(window, QStringLiteral("projectlists-detail"));
    // Its files tab lists the project's attachments.
    detail->selectTab(ProjectDetailViewController::Files);
    auto *files = qobject_cast<ProjectDetailFileViewController *>(detail->tab(ProjectDetailViewController::Files));
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitUntil([&] { return files->fileDatas().size() == 2; }, 10000));
    // Taking the last request needs at least one to exist; the files awaited above come first for
    // that reason. The id shows that the files were asked for this project.
    EXPECT_EQ(gateway.requests(822).last().value("pjId"), QStringLiteral("8000000002"));
    save(window, QStringLiteral("projectlists-detail-files"));
    detail->selectTab(ProjectDetailViewController::Info);
    save(window, QStringLiteral("projectlists-detail-info"));

    // The title editor sends the new name; the tab stays.
    auto *info = qobject_cast<ProjectDetailInfoViewController *>(detail->tab(ProjectDetailViewController::Info));
    ASSERT_TRUE(info);
    // Calls the table's selection handler directly with the first row, which opens the title
    // editor, so no tap on the screen is involved.
    info->didSelectRow(info->tableView(), IndexPath{0, 0});
    auto *title = waitForTop<ProjectDetailEditTitleViewController>(window);
    ASSERT_TRUE(title);
    title->textField()->setText(QStringLiteral("年度客户大会2027"));
    save(window, QStringLiteral("projectlists-title-editor"));
    title->finishAction();
    // The gateway's record is waited for first and the header label second, so a failure tells
    // whether the edit was not sent or was not shown.
    ASSERT_TRUE(waitUntil([&] { return projects.project(QStringLiteral("8000000002")).value("title").toString()
                                      == QStringLiteral("年度客户大会2027"); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return detail->nameLabel()->text() == QStringLiteral("年度客户大会2027"); }, 10000));
    // The refresh after the edit must leave the member on the information tab and not go back to
    // the tab picked on the first load.
    EXPECT_EQ(detail->currentTab(), ProjectDetailViewController::Info);
    save(window, QStringLiteral("projectlists-detail-edited"));

    // Complete from the tab.
    info = qobject_cast<ProjectDetailInfoViewController *>(detail->tab(ProjectDetailViewController::Info));
    info->completeAction();
    // Completing asks for confirmation, so the change of status is looked for only after the
    // alert's button has been pressed.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window));
    ASSERT_TRUE(waitUntil([&] { return projects.project(QStringLiteral("8000000002")).value("status").toInt() == 2; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return detail->timeLabel()->text() == QStringLiteral("已完成"); }, 10000));
    save(window, QStringLiteral("projectlists-detail-completed"));
    UIViewControllerPelmo::backAction(detail);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list; }, 10000));

    // A new project through the form and the outbox.
    list->addProjectAction();
    // The helper also settles, so the menu is in place before its table is searched below. The
    // second use of the menu takes no picture and settles by itself.
    save(window, QStringLiteral("projectlists-menu"));
    // Row 0 of the menu opens the form for a new project; row 2, used further down, opens the
    // deleted projects.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(list->pupopView()), IndexPath{0, 0}));
    auto *form = waitForTop<ProjectNewOrEditViewController>(window);
    ASSERT_TRUE(form);
    form->textName()->setPlainText(QStringLiteral("春季招聘"));
    form->textDetail()->setPlainText(QStringLiteral("招聘二十名工程师"));
    save(window, QStringLiteral("projectlists-form"));
    form->btnPublishAction();
    // Asking for value(0) gives an empty string on an empty list, so the poll is valid at any
    // moment. Both the return to the list and the new title at the top are required.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list
                                      && titlesOf(list->datas()).value(0) == QStringLiteral("春季招聘"); }, 15000));
    // The project is listed first as a local entry and counts as published once that flag clears.
    // Taking the first one is valid because the wait above found the new title there.
    ASSERT_TRUE(waitUntil([&] { return !list->datas().first()->local; }, 15000));
    save(window, QStringLiteral("projectlists-published"));

    // Delete it from its swipe buttons, then recover it.
    auto *cell = qobject_cast<ProjectListTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    cell->didTriggerRightUtilityButton(0);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("删除"), window));
    ASSERT_TRUE(waitUntil([&] { return !titlesOf(list->datas()).contains(QStringLiteral("春季招聘")); }, 10000));
    list->addProjectAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(list->pupopView()), IndexPath{0, 2}));
    auto *deleted = waitForTop<ProjectDeletedViewController>(window);
    ASSERT_TRUE(deleted);
    ASSERT_TRUE(waitUntil([&] { return titlesOf(deleted->datas()).contains(QStringLiteral("春季招聘")); }, 10000));
    save(window, QStringLiteral("projectlists-deleted"));
    // The wait above has already seen the title in the list, so indexOf gives a real row here and
    // not -1.
    auto *gone = qobject_cast<ProjectDeletedTableViewCell *>(deleted->tableView()->cellForRow(
        IndexPath{0, int(titlesOf(deleted->datas()).indexOf(QStringLiteral("春季招聘")))}));
    ASSERT_TRUE(gone);
    // Button 0 recovers on this cell, while button 0 on the project list's cell deletes; the alert
    // button chosen next, 恢复 here and 删除 there, keeps the two apart.
    gone->didTriggerRightUtilityButton(0);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("恢复"), window));
    ASSERT_TRUE(waitUntil([&] { return !titlesOf(deleted->datas()).contains(QStringLiteral("春季招聘")); }, 10000));
    UIViewControllerPelmo::backAction(deleted);
    // The recovered project only has to be in the list again; its position is not checked, unlike
    // after publishing. No reload is called here, so the list has to refresh by itself.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list
                                      && titlesOf(list->datas()).contains(QStringLiteral("春季招聘")); }, 10000));
    save(window, QStringLiteral("projectlists-recovered"));

    // The search by title.
    list->searchAction();
    auto *search = waitForTop<ProjectsSearchViewController>(window);
    ASSERT_TRUE(search);
    search->searchBar()->textField()->setText(QStringLiteral("移动"));
    // Setting the text is followed by a direct call of the search handler, which stands in for
    // pressing the search button.
    search->searchBarSearchButtonClicked(search->searchBar());
    // The results are tested for presence before their size is read, as there are none until a
    // search has run. The part 移动 is expected to match one project, 移动端二期 in the seeded list.
    ASSERT_TRUE(waitUntil([&] { return search->searchDatas() && search->searchDatas()->size() == 1; }, 10000));
    save(window, QStringLiteral("projectlists-search"));
    // Leaves the search through its own cancel handler before the last requests are allowed to
    // finish.
    search->searchBarCancelButtonClicked(search->searchBar());
    E2eLaunch::waitForQuiet(gateway);
}
