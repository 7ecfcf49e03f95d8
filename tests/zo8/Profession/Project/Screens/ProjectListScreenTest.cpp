// The project list against the gateway: the member's projects page by
// page, row taps in both modes, the add menu, the check button's requests
// with the row put back after a refusal, copy and delete from the swipe
// buttons, a new project from the outbox shown once, and the list opened
// while the server is away.

#include "../../../ChosenFontSizeFixture.h"
#include "ProjectScreensFixture.h"

#include "Profession/Project/Detail/ProjectDetailInfoViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Form/ProjectNewOrEditViewController.h"
#include "Profession/Project/Lists/ProjectAllListViewController.h"
#include "Profession/Project/Lists/ProjectDeletedViewController.h"
#include "Profession/Project/Lists/ProjectListTableViewCell.h"
#include "Profession/Project/Lists/ProjectListViewController.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/NotificationCenter.h"
#include "Core/Screens/PelmoImage.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/Label.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "foundation/UserDefaults.h"

#include "TestSupport.h"

#include <QScopeGuard>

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

TEST_F(ProjectListScreenTest, AFullPageOffersMoreAndAPullReplacesTheRows)
{
    // Nine more of zhangwei's projects make a first page of exactly 14.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(projectsGateway->apply(QJsonObject{{"action", "create"}, {"from", kMid}, {"title", QStringLiteral("项目%1").arg(i)}})
                      .value("ret")
                      .toInt(),
                  0);
    ProjectListViewController *screen = open();
    ASSERT_EQ(screen->datas().size(), 14);
    EXPECT_TRUE(screen->footView()->hasMore());

    screen->refreshControlBeginLoad(screen->footView());
    waitForRequests(805, 2);
    EXPECT_EQ(gateway.requests(805).last().value("page"), QStringLiteral("2"));
    EXPECT_TRUE(waitFor([&] { return !screen->footView()->hasMore(); })) << "an empty next page ends the paging";
    EXPECT_EQ(screen->datas().size(), 14);

    // A failed pull keeps the rows and ends the head control.
    gateway.stop();
    screen->refreshControlBeginLoad(screen->headView());
    EXPECT_TRUE(waitFor([&] { return !screen->headView()->loading(); }));
    EXPECT_EQ(screen->datas().size(), 14);
}

TEST_F(ProjectListScreenTest, TheStatisticsPageGetsTheListInANavigationStackOfItsOwn)
{
    auto *nav = qobject_cast<NavigationController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ProjectListViewController::kNavIdentifier));
    ASSERT_TRUE(nav);
    EXPECT_TRUE(qobject_cast<ProjectListViewController *>(nav->topViewController()));
    delete nav;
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

TEST_F(ProjectListScreenTest, CheckButtonCompletesAndARefusalPutsItBack)
{
    // The principal changed on the server: zhangwei's complete is refused.
    ASSERT_EQ(projectsGateway->apply(QJsonObject{{"action", "change"}, {"btype", 818}, {"from", "10002"}, {"pjId", kOffice},
                                                 {"prinId", "10003"}})
                  .value("ret")
                  .toInt(),
              0);
    ProjectListViewController *screen = open();
    const int office = rowOf(screen, "新办公区装修");
    screen->datas().at(office)->prinId = kMid;  // the row still names him
    screen->tableView()->reloadData();
    ProjectListTableViewCell *cell = cellAt(screen, office);
    ASSERT_TRUE(cell->btnComplete()->isEnabled());
    cell->btnCompleteAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_TRUE(cell->btnComplete()->isSelected()) << "selected at once";
    waitForRequests(813, 1);
    EXPECT_EQ(gateway.requests(813).last().value("pjId"), kOffice);
    EXPECT_EQ(screen->datas().at(office)->status, ProjectData::kOngoing);
    EXPECT_FALSE(cellAt(screen, office)->btnComplete()->isSelected()) << "the refusal puts the check button back";

    // The creator completes, then restarts.
    const int meeting = rowOf(screen, "年度客户大会");
    cellAt(screen, meeting)->btnCompleteAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(813, 2);
    EXPECT_EQ(screen->datas().at(meeting)->status, ProjectData::kCompleted);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("完成了项目"));
    EXPECT_EQ(projectsGateway->project(kMeeting).value("status").toInt(), 2);
    cellAt(screen, meeting)->btnCompleteAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(814, 1);
    EXPECT_EQ(screen->datas().at(meeting)->status, ProjectData::kOngoing);

    // A member who is neither creator nor principal has a disabled button and no swipe buttons.
    const int mobile = rowOf(screen, "移动端二期");
    EXPECT_FALSE(cellAt(screen, mobile)->btnComplete()->isEnabled());
    EXPECT_TRUE(cellAt(screen, mobile)->rightUtilityButtons().isEmpty());
}

TEST_F(ProjectListScreenTest, SwipeButtonsCopyAndDelete)
{
    ProjectListViewController *screen = open();
    const int meeting = rowOf(screen, "年度客户大会");
    QStringList titles;
    for (const TableViewRowAction &action : cellAt(screen, meeting)->rightUtilityButtons())
        titles << action.title;
    EXPECT_EQ(titles, (QStringList{"删除", "复制", "编辑"}));

    // Copy: the principal becomes the member; the list loads page 1 again.
    cellAt(screen, meeting)->didTriggerRightUtilityButton(1);
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()), (QStringList{"改为我负责", "保留", "取消"}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("改为我负责"), window.get()));
    waitForRequests(826, 1);
    const GatewayRequest copy = gateway.requests(826).last();
    EXPECT_EQ(copy.value("pjId"), kMeeting);
    EXPECT_EQ(copy.value("s"), QStringLiteral("2"));
    EXPECT_EQ(copy.value("pcType"), QStringLiteral("2"));
    waitForRequests(805, 2);
    EXPECT_EQ(titlesOf(screen->datas()).count(QStringLiteral("年度客户大会")), 2);
    EXPECT_EQ(screen->datas().first()->prinId, kMid);

    // Delete asks first; the row goes by its id.
    const ProjectDataPtr copied = screen->datas().first();
    cellAt(screen, 0)->didTriggerRightUtilityButton(0);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("删除"), window.get()));
    waitForRequests(811, 1);
    EXPECT_EQ(gateway.requests(811).last().value("pjId"), copied->pjId);
    EXPECT_FALSE(screen->datas().contains(copied));
    EXPECT_EQ(titlesOf(screen->datas()).count(QStringLiteral("年度客户大会")), 1);
}

TEST_F(ProjectListScreenTest, ANewProjectFromTheOutboxShowsOnceAndAFailureReloads)
{
    ProjectListViewController *screen = open();
    const qsizetype before = screen->datas().size();
    auto project = std::make_shared<ProjectData>();
    project->title = QStringLiteral("新项目");
    project->pjId = QStringLiteral("1");
    const auto record = PelmoMsgSenderModel::initWithObject(project);
    record->msgType = 2;
    const auto post = [&](quint64 status) {
        record->setTransportStatus(status);
        screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(record)), {}});
    };
    post(1);
    post(1);
    ASSERT_EQ(screen->datas().size(), before + 1);
    EXPECT_EQ(screen->datas().first(), project);
    EXPECT_TRUE(project->local);
    // A pending project opens nothing: its id is provisional.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 0}));
    EXPECT_EQ(home->topViewController(), screen);

    // An edited project's record is not the list's business.
    record->msgType = 3;
    post(2);
    QTest::qWait(100);
    EXPECT_EQ(gateway.requests(805).size(), 1);
    record->msgType = 2;
    post(2);
    // At once, not with the reload: a list that cannot reload keeps its rows.
    EXPECT_EQ(screen->datas().size(), before) << "the failed project left before the reload answered";
    waitForRequests(805, 2);
    EXPECT_EQ(screen->datas().size(), before) << "the failed project left with the reload";

    // Kept by the outbox as failed, it stays on top marked 发送失败.
    const auto failed = PelmoMsgSenderModel::initWithObject(project);
    failed->msgType = 2;
    failed->failedAutoRetry = true;
    failed->mid = PelmoMainModuleProtocol::currentMid();
    failed->setTransportStatus(1);
    ASSERT_TRUE(failed->inserToStorage());
    failed->setTransportStatusWithKVO(2);
    ScreenTestHelpers::settle();
    const QList<QWidget *> rows = screen->findChildren<QWidget *>(QStringLiteral("failedSend"));
    ASSERT_EQ(rows.size(), 1);
    QStringList texts;
    for (Label *label : rows.first()->findChildren<Label *>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("新项目"), QStringLiteral("发送失败")}));
}

TEST_F(ProjectListScreenTest, CompletedOnTheDetailTheRowShowsItAfterBack)
{
    ProjectListViewController *screen = open();
    const int row = rowOf(screen, "新办公区装修");
    ASSERT_GE(row, 0);
    ASSERT_NE(screen->datas().value(row)->status, ProjectData::kCompleted);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, row}));
    auto *detail = qobject_cast<ProjectDetailViewController *>(home->topViewController());
    ASSERT_TRUE(detail);
    waitForRequests(807, 1);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("信息")));
    ScreenTestHelpers::settle();
    auto *info = qobject_cast<ProjectDetailInfoViewController *>(detail->tab(ProjectDetailViewController::Info));
    ASSERT_TRUE(info);
    // The action rows are the table's last section.
    const int last = info->numberOfSections(info->tableView()) - 1;
    info->tableView()->scrollToRow(IndexPath{last, 0});
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(info, QStringLiteral("完成项目")));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(813, 1);
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(detail));
    // The row's check shows the project done.
    const QImage done = PelmoImage::imageNamed(QStringLiteral("btn_check_normal"));
    ASSERT_TRUE(waitFor([&] {
        ProjectListTableViewCell *cell = home->topViewController() == screen ? cellAt(screen, rowOf(screen, "新办公区装修")) : nullptr;
        return cell && cell->btnComplete()->imageForState(Button::Normal).toImage() == done;
    }));
}

// Opening the list shows no window of its own: its bar's spinner, started
// before the bar took it, flashed up as one and took the activation, and the
// first tap in the list was lost.
TEST_F(ProjectListScreenTest, OpeningShowsNoWindowBesideTheScreen)
{
    struct Windows : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (auto *w = qobject_cast<QWidget *>(o); w && e->type() == QEvent::Show && w->isWindow())
                shown << QString::fromLatin1(w->metaObject()->className());
            return false;
        }
        QStringList shown;
    } windows;
    qApp->installEventFilter(&windows);
    open();
    qApp->removeEventFilter(&windows);
    EXPECT_TRUE(windows.shown.isEmpty()) << windows.shown.join(QLatin1Char(' ')).toStdString();
}

// At every font size a project row's two texts take that size and stay whole
// inside the row, whose height follows the size too.
TEST_F(ProjectListScreenTest, ARowsTextsTakeTheChosenSizeAndStayWholeInTheRow)
{
    ChosenFontSize chosen;
    QMap<int, int> pixels;
    for (const int size : {16, 22}) {
        chosen.set(size);
        auto project = std::make_shared<ProjectData>();
        project->title = QStringLiteral("新办公区装修");
        ProjectListTableViewCell row;
        row.resize(375, ProjectListTableViewCell::calculate(project));
        row.show();
        row.configuration(project);
        ScreenTestHelpers::settle();
        const QWidget *content = row.name()->parentWidget();
        for (const Label *label : {row.name(), row.time()}) {
            EXPECT_GE(label->height(), label->fontMetrics().height()) << size;
            EXPECT_GE(label->geometry().top(), 0) << size;
            EXPECT_LE(label->geometry().bottom(), content->height() - 1) << size;
        }
        pixels[size] = QFontInfo(row.name()->font()).pixelSize();
    }
    EXPECT_GE(pixels[22], pixels[16] * 5 / 4) << pixels[16] << " → " << pixels[22];
}

// Opened again while the server is away, the list says the connection
// failed and shows the rows it showed last, not a blank screen; once the
// server answers again it loads by itself and shows what changed meanwhile.
TEST_F(ProjectListScreenTest, OpenedWhileTheServerIsAwayItShowsItsLastRowsAndLoadsOnceItIsBack)
{
    ProjectListViewController *first = open();
    const QStringList shown = titlesOf(first->datas());
    ASSERT_FALSE(shown.isEmpty());
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(first));
    ASSERT_TRUE(waitFor([&] { return home->topViewController() == below; }));

    const quint16 port = gateway.port();
    gateway.stop();
    auto *screen = push<ProjectListViewController>(ProjectListViewController::kIdentifier);
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == NetErrorHandle::kConnectionText; }));
    EXPECT_EQ(titlesOf(screen->datas()), shown);
    // Drawn, not only held.
    QStringList drawn;
    for (TableViewCell *cell : screen->tableView()->visibleCells())
        if (auto *row = qobject_cast<ProjectListTableViewCell *>(cell); row && row->isVisibleTo(screen))
            drawn << row->name()->text();
    EXPECT_FALSE(drawn.isEmpty());
    for (const QString &name : std::as_const(drawn))
        EXPECT_TRUE(shown.contains(name)) << name.toStdString();
    ImageView *noData = UIViewControllerPelmo::noDataView(screen);
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));

    // Made by a colleague while the member's client could not ask.
    ASSERT_EQ(projectsGateway->apply(QJsonObject{{"action", "create"}, {"from", kMid}, {"title", QStringLiteral("停机期间的项目")}})
                  .value("ret")
                  .toInt(),
              0);
    const qsizetype asked = gateway.requests(805).size();
    ASSERT_TRUE(gateway.start(port));
    // Any answer of the server tells that it is back.
    auto param = ServiceParam::param(807, kCoId);
    param->put(QStringLiteral("pjId"), kOffice);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(param, nullptr, nullptr);
    EXPECT_TRUE(waitUntil([&] { return titlesOf(screen->datas()).contains(QStringLiteral("停机期间的项目")); }, 20000));
    EXPECT_GT(gateway.requests(805).size(), asked);
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));
}
