// The whole program against the seeded world, zhangwei signed in: another
// member acts through the gateway (a task completed, a project renamed or
// completed, a cost-consulting project renamed) while zhangwei has the
// record's detail open above its list. With no input from him the open
// detail shows the change once the message is pulled, and so does the list
// after he goes back. A visit record filed by a co-follower shows on the
// open visit feed, a folder's rights a manager changes on the open company
// file list, and a colleague's praise on the open clock-in ranking.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/Attendance/Rank/AttendRankViewController.h"
#include "Profession/CRM/Visit/Screens/CRMVisitRegisterViewController.h"
#include "Profession/CostProject/Detail/CostConsultProjectDetailViewController.h"
#include "Profession/CostProject/Lists/CostConsultProjectsViewController.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"
#include "Profession/FileSystem/Screens/FileSystemViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Lists/ProjectListViewController.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayAttendRank.h"
#include "GatewayAttendance.h"
#include "GatewayContacts.h"
#include "GatewayCostProject.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayFileSystem.h"
#include "GatewayMessages.h"
#include "GatewayRequest.h"
#include "GatewayProjects.h"
#include "GatewayTasks.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"
#include "UIKit/QVRActivityIndicatorView.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One pull after the gateway queued the message, with its wake-up.
constexpr int kOnePull = 10000;

// The visible row of the table whose text holds `needle`; empty when none.
QString rowHolding(TableView *table, const QString &needle)
{
    // The first match wins, and a match anywhere in the row's text counts, so the needle has to be
    // a text that no earlier row contains.
    for (const QString &text : ScreenTestHelpers::tableRowTexts(table))
        if (text.contains(needle))
            return text;
    return {};
}

// The visible row holding the title also reads `text`.
std::function<bool(ViewController *)> rowReads(const QString &title, const QString &text)
{
    // Title and text are captured by value, since the returned check is stored in a case and runs
    // long after this call. The table is read again on each call, so polling sees new rows. A null
    // `text` is contained in every row, which leaves only the question whether a row with the
    // title is there.
    return [title, text](ViewController *list) {
        const QString row = rowHolding(ScreenTestHelpers::findTable(list), title);
        return !row.isEmpty() && row.contains(text);
    };
}

// The row of the project in a project list; -1 when it is not there.
std::function<int(ViewController *)> projectRow(const QString &pjId)
{
    // Finds the row in the list's model, not in the drawn table, so the project need not be
    // scrolled into view. The cast also has to succeed for the cost-consulting list, which uses
    // this helper too; a screen of another kind gives -1, as a missing project does.
    return [pjId](ViewController *screen) {
        auto *list = qobject_cast<ProjectListViewController *>(screen);
        const QList<ProjectDataPtr> rows = list ? list->datas() : QList<ProjectDataPtr>();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->pjId == pjId)
                return i;
        return -1;
    };
}

// One change by another member, told as steps for the loop in the test: open `plug`, wait for
// `list`, tap the row from `rowOf`, wait for `detail`, post `act` to `control`, then poll
// `detailShows` and, after going back, `listShows`. The checks are polled, so they must only read
// the screen and must bear being called many times.
struct Case {
    const char *name;
    const char *plug;  // the work bench entry
    // The list on top once it shows its rows; null when it did not.
    std::function<ViewController *(PelmoWindow *)> list;
    // The row opened, in the list's model.
    std::function<int(ViewController *)> rowOf;
    // The detail on top once it loaded; null when it did not.
    std::function<ViewController *(PelmoWindow *)> detail;
    // Must name an endpoint that one of the gateway parts installed at the start of the test
    // answers.
    const char *control;  // the gateway's control endpoint
    QJsonObject act;      // what the other member does
    std::function<bool(ViewController *)> detailShows;
    std::function<bool(ViewController *)> listShows;
};

// Builds the waiting step of a case for a list of class T. T has to be named at the call, since it
// cannot be deduced from a lambda passed as `ready`. `ready` is copied into the result and only
// called with a screen that is not null.
template <class T>
std::function<ViewController *(PelmoWindow *)> loadedList(std::function<bool(T *)> ready)
{
    return [ready](PelmoWindow *window) -> ViewController * {
        T *screen = nullptr;
        const bool ok = waitUntil(
            [&] {
                screen = qobject_cast<T *>(ScreenTestHelpers::topScreen(window));
                return screen && ready(screen);
            },
            20000);
        // Judged by the wait's result and not by the pointer: after a timeout `screen` may well be
        // set, to a list that never became ready.
        return ok ? screen : nullptr;
    };
}

// Taps the bar's back button, the screen's own or the bar's.
bool goBack(NavigationController *navigation)
{
    // The two ways are tried in turn and the second only when the first found nothing to press, so
    // one call goes back one screen at most. A null controller gives false, which the callers'
    // assertions report.
    return navigation
           && (ScreenTestHelpers::pressButton(navigation->navigationBar(), QStringLiteral("backBtn"))
               || ScreenTestHelpers::pressBack(navigation));
}

// Whether the company list's entry of that name may be downloaded; empty
// when the list has no such entry.
QString downloadableIn(FileSystemViewController *list, const QString &name)
{
    // Returns the flag as text so that three cases stay apart: "1" before the change below, "2"
    // after it, and an empty string for an entry that is not listed.
    for (const auto &entry : list->files())
        if (entry->docName() == name)
            return entry->isDown;
    return {};
}

// Joins the captions of steps 1 to 3 with slashes. A step without a label adds an empty part, so
// the result has two separators in any case and a missing middle step reads "a//c", which cannot
// be mistaken for two neighbouring steps.
QString stepCaptions(TaskDetailViewController *detail)
{
    QStringList out;
    for (int step = 1; step <= 3; ++step)
        out.append(detail->stateLabel(step) ? detail->stateLabel(step)->text() : QString());
    return out.join(QLatin1Char('/'));
}

}  // namespace

TEST(ColleagueChangesWholeProgram, AnotherMembersChangeReachesTheOpenDetailAndTheListBelow)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // Installed first, because the task, project, cost-project, file, ranking and visit parts
    // below are all handed this object. In the same way attendance comes before its ranking and
    // the CRM before its visits.
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    run.install<GatewayTasks>(messages);
    run.install<GatewayProjects>(messages);
    run.install<GatewayCostProject>(messages);
    // Added without installing, so that it can be given the message part before its install runs.
    GatewayFileSystem &files = run.add<GatewayFileSystem>();
    files.useMessages(messages);
    files.install();
    GatewayAttendance &attendance = run.install<GatewayAttendance>();
    run.install<GatewayAttendRank>(attendance, messages);
    GatewayCrm &crm = run.install<GatewayCrm>();
    run.install<GatewayCrmVisits>(crm, messages);
    E2eLaunch::usePushWakeUp(gateway);

    const auto taskDetail = [](PelmoWindow *window) -> ViewController * {
        auto *detail = E2eLaunch::waitForTop<TaskDetailViewController>(window);
        return detail && waitUntil([&] { return detail->loaded(); }, 20000) ? detail : nullptr;
    };
    // A project alone is not enough: the activity indicator must have stopped too, so the labels
    // are not read while the screen is still loading.
    const auto projectDetail = [](PelmoWindow *window) -> ViewController * {
        auto *detail = E2eLaunch::waitForTop<ProjectDetailViewController>(window);
        return detail && waitUntil([&] { return detail->project() && !detail->activity()->isAnimating(); }, 20000)
                   ? detail
                   : nullptr;
    };
    const auto projectList = loadedList<ProjectListViewController>(
        [](ProjectListViewController *list) { return list->hasAnswer() && !list->datas().isEmpty(); });
    // The time label is compared only when a time is given; the rename cases pass none and look at
    // the name alone.
    const auto projectShows = [](const QString &name, const QString &time) {
        return [name, time](ViewController *screen) {
            auto *detail = qobject_cast<ProjectDetailViewController *>(screen);
            return detail && detail->nameLabel()->text() == name && (time.isEmpty() || detail->timeLabel()->text() == time);
        };
    };

    // The order matters for the two cases on project 8000000002: the first renames it, and the
    // second, which sends no title, expects that new name. Run alone or first, the completion case
    // would wait in vain for the name.
    const Case cases[] = {
        {"task completed by its principal", "任务",
         [](PelmoWindow *window) -> ViewController * {
             // The helper hands back the base class, so the list is cast again to reach its task
             // methods. The cast lets a null through, which the next line catches.
             auto *list = qobject_cast<TaskListViewController *>(
                 loadedList<TaskListViewController>([](TaskListViewController *l) {
                     // The list counts as loaded once its task model exists and is no longer
                     // fetching the top level; pressing the filter waits for that.
                     return l->tasks() && !l->tasks()->loadingRoot();
                 })(window));
             if (!list || !ScreenTestHelpers::pressButton(list, QStringLiteral("btnMyOut")))
                 return nullptr;
             // After the filter is pressed the old rows may still be there, so the wait asks for
             // the new owner type and for the task itself before a row number is taken.
             return waitUntil([&] { return list->ownerType() == 1 && list->rowOfTask(QStringLiteral("7000000002")) >= 0; },
                              20000)
                        ? list
                        : nullptr;
         },
         [](ViewController *list) { return qobject_cast<TaskListViewController *>(list)->rowOfTask("7000000002"); },
         taskDetail, "task",
         QJsonObject{{"action", "change"}, {"btype", 705}, {"from", "10003"}, {"tkId", "7000000002"}, {"status", 3},
                     {"text", "王强完成了任务：准备周五例会材料"}},
         [](ViewController *screen) {
             // The three captions are compared as one string, so all of them have to fit the
             // completed state at the same moment.
             auto *detail = qobject_cast<TaskDetailViewController *>(screen);
             return detail && stepCaptions(detail) == QStringLiteral("已接收/重启/验收");
         },
         rowReads(QStringLiteral("准备周五例会材料"), QStringLiteral("待验收"))},
        {"project renamed by its principal", "项目", projectList, projectRow(QStringLiteral("8000000002")),
         projectDetail, "project",
         QJsonObject{{"action", "change"}, {"btype", 809}, {"from", "10002"}, {"pjId", "8000000002"},
                     {"title", "年度客户答谢会"}, {"text", "李娜更新了项目：年度客户答谢会"}},
         projectShows(QStringLiteral("年度客户答谢会"), {}), rowReads(QStringLiteral("年度客户答谢会"), {})},
        {"project completed by its principal", "项目", projectList, projectRow(QStringLiteral("8000000002")),
         projectDetail, "project",
         QJsonObject{{"action", "change"}, {"btype", 813}, {"from", "10002"}, {"pjId", "8000000002"}},
         projectShows(QStringLiteral("年度客户答谢会"), QStringLiteral("已完成")),
         [](ViewController *screen) {
             // The row's check box is drawn from the row's record.
             auto *list = qobject_cast<ProjectListViewController *>(screen);
             // The completed state has no text to look for in the row, so the list's record is
             // read instead. A screen of another class yields an empty list and so false.
             for (const ProjectDataPtr &project : list ? list->datas() : QList<ProjectDataPtr>())
                 if (project->pjId == QLatin1String("8000000002"))
                     return project->status == ProjectData::kCompleted;
             return false;
         }},
        {"cost-consulting project renamed by its creator", "咨询造价项目",
         loadedList<CostConsultProjectsViewController>(
             [](CostConsultProjectsViewController *list) { return list->hasAnswer() && !list->datas().isEmpty(); }),
         projectRow(QStringLiteral("9000000006")), projectDetail, "cost_project",
         QJsonObject{{"action", "edit"}, {"from", "10002"}, {"pjId", "9000000006"},
                     {"title", "钱塘大桥加固工程清单审核"}},
         projectShows(QStringLiteral("钱塘大桥加固工程清单审核"), {}),
         rowReads(QStringLiteral("钱塘大桥加固工程清单审核"), {})},
    };

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    // The size is pinned because the row checks read visible rows: in a window of another height a
    // changed row could fall outside them.
    ASSERT_EQ(window->size(), QSize(375, 667));
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    // This pointer is kept for the rest of the test: entries are opened through it, and each round
    // ends by checking that this same work bench is on top again.
    ASSERT_TRUE(waitUntil([&] {
        work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        return work && !work->plugs().isEmpty();
    }, 20000));
    // Taps the work bench's entry of that name.
    const auto openEntry = [&](const QString &name) {
        // The position in `plugs()` doubles as the item number in section 0, so both must keep the
        // same order. An unknown name taps nothing and returns false.
        for (int i = 0; i < work->plugs().size(); ++i)
            if (work->plugs().at(i)->plugName == name) {
                work->collectionView()->tapItem(IndexPath{0, i});
                return true;
            }
        return false;
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openEntry(QString::fromUtf8(c.plug)));
        ViewController *list = c.list(window);
        ASSERT_NE(list, nullptr) << "the list did not show";
        TableView *table = ScreenTestHelpers::findTable(list);
        // Taken right before the tap, as the number is only good while the list keeps its order.
        // It comes from the model and is used as a row of the table's section 0.
        const int row = c.rowOf(list);
        ASSERT_GE(row, 0) << ScreenTestHelpers::tableRowTexts(table).join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(ScreenTestHelpers::tapRow(table, IndexPath{0, row}));
        ViewController *detail = c.detail(window);
        ASSERT_NE(detail, nullptr) << "the detail did not load";
        // Without this check a case would pass on a state that was there all along. The completion
        // case shows the point: its project already has the expected name, and only the time label
        // still differs.
        ASSERT_FALSE(c.detailShows(detail)) << "the change shows before it was made";
        // Lets the loading requests end before the change is made. An answer still on its way
        // could otherwise bring in the new state, and the test would pass without the message
        // having done anything.
        E2eLaunch::waitForQuiet(gateway);

        const QJsonObject answer = E2eLaunch::postControl(gateway, QString::fromUtf8(c.control), c.act);
        // A refused change stops the test here with the gateway's answer, instead of showing up
        // later as a wait that ran out.
        ASSERT_EQ(answer.value("ret").toInt(), 0) << QJsonDocument(answer).toJson().toStdString();
        // Not fatal, so that the list below is still checked when the detail stayed old; the two
        // can fail separately.
        EXPECT_TRUE(waitUntil([&] { return c.detailShows(detail); }, kOnePull)) << "the open detail kept the old state";

        ASSERT_TRUE(goBack(list->navigationController()));
        // The list must be the very object that was opened before the change. A newly opened one
        // would fetch the new state by itself and prove nothing.
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list; }, 5000));
        EXPECT_TRUE(waitUntil([&] { return c.listShows(list); }, kOnePull))
            << ScreenTestHelpers::tableRowTexts(table).join(QLatin1Char('\n')).toStdString();
        E2eLaunch::waitForQuiet(gateway);
        ASSERT_TRUE(goBack(list->navigationController()));
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == work; }, 5000));
    }

    // The visit feed, a list of records: one another follower of the client
    // files shows on the open feed.
    {
        SCOPED_TRACE("visit records filed by a co-follower");
        QString clientId;
        // Picks the first client followed by both members; once an id is set, the emptiness test
        // skips the rest. The ids are split at the commas and compared whole, since a plain text
        // search for 10001 would also hit an id such as 110001.
        for (const QJsonObject &client : crm.clients())
            if (clientId.isEmpty() && client.value("mids").toString().split(',').contains(QStringLiteral("10001"))
                && client.value("mids").toString().split(',').contains(QStringLiteral("10003")))
                clientId = client.value("customerId").toString();
        ASSERT_FALSE(clientId.isEmpty());
        ASSERT_TRUE(openEntry(QStringLiteral("客户拜访")));
        auto *feed = E2eLaunch::waitForTop<CRMVisitRegisterViewController>(window);
        ASSERT_NE(feed, nullptr);
        TableView *table = ScreenTestHelpers::findTable(feed);
        // More than two rows have to be there before the feed counts as filled. The table is
        // looked up once and polled from then on, so the new record has to appear in this same
        // table.
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::tableRowTexts(table).size() > 2; }, 20000));
        E2eLaunch::waitForQuiet(gateway);
        // Files a record for the chosen client in the name of 10003, who follows the client
        // together with the signed-in 10001.
        const auto file = [&](const QString &content) {
            return E2eLaunch::postControl(
                gateway, QStringLiteral("crm"),
                {{"from", "10003"}, {"action", "record"}, {"customerId", clientId}, {"content", content}});
        };
        ASSERT_EQ(file(QStringLiteral("王强补充的拜访记录")).value("ret").toInt(), 0);
        // Only visible rows are searched, so the record has to arrive in the part of the feed now
        // on screen; nothing scrolls to it.
        EXPECT_TRUE(waitUntil([&] { return !rowHolding(table, QStringLiteral("王强补充的拜访记录")).isEmpty(); },
                              kOnePull))
            << ScreenTestHelpers::tableRowTexts(table).join(QLatin1Char('\n')).toStdString();
        E2eLaunch::waitForQuiet(gateway);
        ASSERT_TRUE(goBack(feed->navigationController()));
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == work; }, 5000));
    }

    // A folder's rights a manager changes reach the open company file list.
    {
        SCOPED_TRACE("folder rights changed by its manager");
        ASSERT_TRUE(openEntry(QStringLiteral("文件")));
        auto *list = E2eLaunch::waitForTop<FileSystemViewController>(window);
        ASSERT_NE(list, nullptr);
        const QString folder = QStringLiteral("项目资料");
        // Makes sure that zhangwei may download the folder at the start, so that the "2" awaited
        // later can only come from the change.
        ASSERT_TRUE(waitUntil([&] { return downloadableIn(list, folder) == QLatin1String("1"); }, 20000));
        E2eLaunch::waitForQuiet(gateway);

        // Wangqiang, its other manager, takes zhangwei off and closes the
        // folder to everyone but himself.
        GatewayRequest r;
        // The request is built by hand and given straight to the gateway's handler for this itype,
        // so the other manager needs no log-in of his own; he is named by "mid".
        r.itype = 1117;
        // The folder's id is looked up by name. Managers are a comma-ended list that now holds
        // 10003 alone, while the downloaders and viewers are empty JSON arrays.
        r.pairs = {{"mid", "10003"},        {"mCoId", "20001"}, {"classifyId", files.idOf(folder)},
                   {"isPublic", "2"},       {"managers", "10003,"}, {"downs", "[]"},
                   {"views", "[]"}};
        const QJsonObject answer = QJsonDocument::fromJson(gateway.rawHandler(1117)(r).body).object();
        ASSERT_EQ(answer.value("ret").toInt(), 0) << QJsonDocument(answer).toJson().toStdString();
        EXPECT_TRUE(waitUntil([&] { return downloadableIn(list, folder) == QLatin1String("2"); }, kOnePull));
        E2eLaunch::waitForQuiet(gateway);
        ASSERT_TRUE(goBack(list->navigationController()));
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == work; }, 5000));
    }

    // Yesterday's clock-in ranking, as a card of the "考勤" messages opens it.
    SCOPED_TRACE("a clock-in praised by a colleague");
    ViewController *opened = ControllerManager::instantiateViewControllerWithIdentifier(AttendRankViewController::kIdentifier);
    ASSERT_NE(opened, nullptr);
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(0, 0));
    // Both values are set before the screen is pushed, so they are in place when it first shows.
    // The day is given as text: the milliseconds of yesterday's midnight in local time.
    opened->setProperty("coId", QStringLiteral("20001"));
    opened->setProperty("recordDate", QString::number(yesterday.toMSecsSinceEpoch()));
    work->navigationController()->pushViewController(opened, false);
    auto *ranking = E2eLaunch::waitForTop<AttendRankViewController>(window);
    ASSERT_NE(ranking, nullptr);
    // Tells "not listed" (-1) from "listed without praise" (0). The first wait below needs that
    // difference, since it ends as soon as the member's record has arrived, praised or not.
    const auto praisesOfMine = [&] {
        for (const auto &record : ranking->rankArray())
            if (record->mid == QLatin1String("10001"))
                return int(record->praiseList.size());
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return praisesOfMine() >= 0; }, 20000));
    // The expected count is relative, so praise already in the seeded ranking does no harm: with 2
    // before, exactly 3 must follow.
    const int before = praisesOfMine();
    E2eLaunch::waitForQuiet(gateway);
    const QJsonObject praised = E2eLaunch::postControl(gateway, QStringLiteral("attendrank"),
                                                       {{"action", "praise"}, {"from", "10002"}, {"to", "10001"}});
    ASSERT_EQ(praised.value("ret").toInt(), 0) << QJsonDocument(praised).toJson().toStdString();
    // The ranking is not reopened or reloaded by the test, so the added praise has to reach the
    // record list of the open screen by itself.
    EXPECT_TRUE(waitUntil([&] { return praisesOfMine() == before + 1; }, kOnePull));
    E2eLaunch::waitForQuiet(gateway);
}
