// The cost-consulting lists against the gateway, driven as a member would:
// the member's projects, all projects and the deleted ones with their
// requests, and complete, copy (both answers), delete and restore; a
// project handed to another principal in its detail, named so by the row of
// its list (a cost project's or a project's) after back; the list opened
// while the server is away.

#include "../CostProjectFixture.h"

#include "Profession/CostProject/Detail/CostConsultProjectDetailViewController.h"
#include "Profession/CostProject/Lists/CostConsultProjectDeletedViewController.h"
#include "Profession/CostProject/Lists/CostConsultProjectsViewController.h"
#include "Profession/CostProject/Screens/CostProjectNewMsgGroupViewController.h"
#include "Profession/Project/Lists/ProjectDeletedTableViewCell.h"
#include "Profession/Project/Lists/ProjectListTableViewCell.h"
#include "Profession/Project/Lists/ProjectListViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Members/ProjectDetailMainViewController.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Contact/ContactModule.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include "GatewayContacts.h"
#include "TestSupport.h"

// Drives the project list screens through their own actions and checks both ends of each step: the
// numbered requests the gateway recorded and the rows or records that result. A test pushes a list
// with openList, finds its row with rowOf or rowsSaying, acts, then waits for the request before
// looking at what its answer changed. Answers arrive through the event loop, so state is read
// after a wait or a settle, not straight after the action. Request counts run from the start of a
// test, so every expected number is a running total that includes the requests of the lists opened
// earlier in it.
class CostProjectListsTest : public CostProjectTest {
protected:
    // `requests` is the total of 1002 requests expected by now, not those of this screen alone:
    // the second list opened in a test passes 2. A recorded request says nothing yet about its
    // answer, hence the second wait on the screen itself. The checks are EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    CostConsultProjectsViewController *openList(const QString &identifier, int requests)
    {
        auto *screen = push<CostConsultProjectsViewController>(identifier);
        EXPECT_TRUE(waitForRequests(1002, requests));
        EXPECT_TRUE(waitFor([&] { return screen->hasAnswer(); }));
        return screen;
    }
    // A colleague's row stored before her name came; null when not stored.
    std::shared_ptr<CompanyContactData> storedNameless(const QString &mid)
    {
        // mName is left unset on purpose; the user, the person and the company are what later let
        // the row be found and updated.
        auto row = std::make_shared<CompanyContactData>();
        row->setUserMid(kMid);
        row->mid = mid;
        row->setCoId(kCoId);
        return row->inserToStorage() ? row : nullptr;
    }
    // How many rows of the list show `shown` as one of their words.
    static int rowsSaying(ProjectListViewController *list, const QString &shown)
    {
        // Lets pending events run first, so that the texts read belong to the latest reload or
        // redraw.
        ScreenTestHelpers::settle();
        const QStringList rows = ScreenTestHelpers::tableRowTexts(list->tableView());
        // Compares whole words, not substrings: 李娜负责 is not counted in a row saying 李娜娜负责, and a
        // bare 负责 is not counted in one saying 张伟负责. A row that holds the word twice counts once.
        return int(std::count_if(rows.cbegin(), rows.cend(),
                                 [&](const QString &row) { return row.split(QLatin1Char(' ')).contains(shown); }));
    }
    static int rowOf(const QList<ProjectDataPtr> &rows, const QString &title)
    {
        // Gives the first exact match, so with equal titles the later rows are never returned.
        // Callers check for -1 before using the result as an index.
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i]->title == title)
                return i;
        return -1;
    }
};

TEST_F(CostProjectListsTest, EachListAsksForItsOwnRows)
{
    auto *mine = openList(CostConsultProjectsViewController::kIdentifier, 1);
    // Copied out here because last() will mean another request as soon as the next list opens.
    const GatewayRequest first = gateway.requests(1002).last();
    EXPECT_EQ(first.value("btype"), QStringLiteral("12"));
    EXPECT_EQ(first.value("status"), QStringLiteral("10"));
    EXPECT_EQ(first.value("page"), QStringLiteral("1"));
    EXPECT_EQ(first.value("mCoId"), kCoId);
    EXPECT_EQ(mine->navigationItem()->title(), QStringLiteral("咨询项目"));
    // zhangwei is no member of the expo project.
    EXPECT_EQ(rowOf(mine->datas(), QStringLiteral("会展中心工程结算审核")), -1);
    const int binjiang = rowOf(mine->datas(), QStringLiteral("滨江花园二期结算审核"));
    // Fatal, since the index is used in at() and in the tap below, where -1 would be out of range.
    ASSERT_GE(binjiang, 0);
    // The list hands out its rows as the general project type; the cast shows that the objects
    // behind them are really cost-consulting records, which getServStr and coId below rely on.
    const auto record = std::dynamic_pointer_cast<CostConsultProjectData>(mine->datas().at(binjiang));
    ASSERT_TRUE(record) << "rows are cost-consulting records";
    EXPECT_EQ(record->getServStr(), QStringLiteral("工程结算审核"));
    EXPECT_EQ(record->coId(), kCoId);

    // A tap opens the cost-consulting detail on its tasks tab.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(mine->tableView(), IndexPath{0, binjiang}));
    // The cast gives null when the tap opened some other screen, so the next check covers both
    // that a screen opened and that it is the right kind.
    auto *detail = qobject_cast<CostConsultProjectDetailViewController *>(home->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->property("firstToProgress").toBool());
    // Takes only the detail off; the first list stays on the stack while the second one is opened
    // over it, which is why the total asked for next is 2.
    home->popViewController(false);
    ScreenTestHelpers::settle();

    auto *all = openList(CostConsultAllProjectsViewController::kIdentifier, 2);
    EXPECT_EQ(gateway.requests(1002).last().value("btype"), QStringLiteral("3"));
    // Looks for the key itself among the sent pairs: the list of all projects must leave the
    // status out, not send it with some other value.
    EXPECT_FALSE(gateway.requests(1002).last().pairs.contains(QStringLiteral("status")));
    EXPECT_EQ(all->navigationItem()->rightBarButtonItems().size(), 0);
    EXPECT_GE(rowOf(all->datas(), QStringLiteral("会展中心工程结算审核")), 0) << "visible to all colleagues";
}

TEST_F(CostProjectListsTest, CompleteCopyAndDeleteFromTheRows)
{
    auto *screen = openList(CostConsultProjectsViewController::kIdentifier, 1);
    const int row = rowOf(screen->datas(), QStringLiteral("滨江花园二期结算审核"));
    ASSERT_GE(row, 0);
    // A shared pointer to the list's own record. The wait for status 2 below passes only if the
    // screen changes this very object, not just a replacement for it.
    const ProjectDataPtr project = screen->datas().at(row);

    screen->completeAction(project, false);
    ASSERT_TRUE(waitForRequests(1013, 1));
    EXPECT_EQ(gateway.requests(1013).last().value("mCoId"), kCoId) << "in the project's company";
    EXPECT_TRUE(waitFor([&] { return project->status == 2; }));
    // The gateway's record is checked as well, so that a status changed only on the screen would
    // not pass.
    EXPECT_EQ(costGateway->project(kBinjiang).value("status").toInt(), 2);

    struct Copy {
        QString answer;
        QString pcType;
        QString principal;  // of the copy
    };
    // Runs the same copy once for each answer of the sheet: 保留 must send pcType 1 and 改为我负责 pcType
    // 2.
    for (const Copy &c : {Copy{"保留", "1", "10001"}, Copy{"改为我负责", "2", "10001"}}) {
        // Taken before the action, so that each round waits for its own request: 0 then 1 in the
        // first round, 1 then 2 in the second. Without it the second round could read the first
        // one's request.
        const int before = int(gateway.requests(1020).size());
        screen->copyAction(project);
        ScreenTestHelpers::settle();
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(c.answer, window.get()));
        ASSERT_TRUE(waitForRequests(1020, before + 1));
        EXPECT_EQ(gateway.requests(1020).last().value("pcType"), c.pcType);
        EXPECT_EQ(gateway.requests(1020).last().value("s"), QStringLiteral("2"));
    }
    // One request from opening the list and one after each of the two copies make three.
    ASSERT_TRUE(waitForRequests(1002, 3)) << "each copy reloads the first page";
    const auto copies = [&] {
        int n = 0;
        for (const ProjectDataPtr &p : screen->datas())
            n += p->title == QStringLiteral("滨江花园二期结算审核");
        return n;
    };
    // The original and its two copies share one title, so three rows must carry it. The wait is
    // needed because the third request may be recorded before its answer has reached the rows.
    ASSERT_TRUE(waitFor([&] { return copies() == 3; }));

    // Delete: asked first, then the row leaves.
    const int count = int(screen->datas().size());
    // Found by id: the copies carry the same title.
    ProjectDataPtr target;
    // Looks through the present rows instead of reusing `project`, since the reloads after the
    // copies may have put new record objects in the list.
    for (const ProjectDataPtr &p : screen->datas())
        if (p->pjId == kBinjiang)
            target = p;
    ASSERT_TRUE(target);
    screen->deleteAction(target);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("删除"), window.get()));
    ASSERT_TRUE(waitForRequests(1010, 1));
    // Exactly one row may go: the two copies with the same title have to stay.
    EXPECT_TRUE(waitFor([&] { return int(screen->datas().size()) == count - 1; }));
    EXPECT_TRUE(costGateway->project(kBinjiang).isEmpty());
}

TEST_F(CostProjectListsTest, ADeletedProjectIsRestoredAndTheListBelowReloads)
{
    auto *mine = openList(CostConsultProjectsViewController::kIdentifier, 1);
    // Needed only as the screen underneath; its reload is seen through the request count at the
    // end.
    Q_UNUSED(mine)
    auto *deleted = push<CostConsultProjectDeletedViewController>(CostConsultProjectDeletedViewController::kIdentifier);
    ASSERT_TRUE(waitForRequests(1002, 2));
    EXPECT_EQ(gateway.requests(1002).last().value("status"), QStringLiteral("3"));
    EXPECT_EQ(deleted->navigationItem()->title(), QStringLiteral("已删除咨询项目"));
    // The two rows are the deleted projects the gateway starts with; restoring one must leave one.
    ASSERT_TRUE(waitFor([&] { return deleted->datas().size() == 2; }));
    // Holding the pointer keeps the record readable after its row has left the list, for the id
    // and title checks below.
    const ProjectDataPtr old = deleted->datas().first();
    EXPECT_TRUE(std::dynamic_pointer_cast<CostConsultProjectData>(old));
    // Calls the handler a cell would call, without a cell. The record is converted to
    // QVRJsonModelPtr first because a QVariant keeps the exact type it was given, and a
    // ProjectDataPtr inside it would be a different one.
    deleted->tableViewCell(nullptr, ProjectDeletedTableViewCell::kRecovery, QVariant::fromValue(QVRJsonModelPtr(old)));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert(window.get()));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(),
              QStringLiteral("确定要恢复项目「%1」吗?").arg(old->title));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("恢复"), window.get()));
    ASSERT_TRUE(waitForRequests(1023, 1));
    EXPECT_EQ(gateway.requests(1023).last().value("pjId"), old->pjId);
    EXPECT_TRUE(waitFor([&] { return deleted->datas().size() == 1; }));
    // The main list made the first request and the deleted list the second, so the third is the
    // main list loading again while it is still covered.
    EXPECT_TRUE(waitForRequests(1002, 3)) << "the main list below reloads";
    EXPECT_FALSE(costGateway->project(old->pjId).isEmpty());
}

TEST_F(CostProjectListsTest, ANewProjectWhoseSendFailedStaysUntilSentOrDeleted)
{
    auto *hub = PelmoMainModule::mainModule();
    // The hub is shared by the whole program, so its outbox is kept here and put back at the end.
    // The new one is set before the list opens, so that the list and the sends below work with the
    // same outbox.
    const auto savedOutbox = hub->msgSenderMoudle();
    const auto outbox = std::make_shared<PelmoMsgSenderModule>();
    hub->setMsgSenderMoudle(outbox);
    // Must be read before the next line replaces the handler; it is what lets the server accept
    // the project later on.
    const FakeGateway::RawHandler real = gateway.rawHandler(1014);
    gateway.on(1014, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("服务器忙")}}; });
    auto *screen = openList(CostConsultProjectsViewController::kIdentifier, 1);
    // The number of rows before any send; the checks below are all relative to it.
    const int seeded = int(screen->datas().size());

    // Sends a project through the outbox as a new one, under the provisional id 1. The callback
    // marks the outbox entry with msgType 11, the value by which the query at the end of the test
    // finds such entries.
    const auto send = [&](const QString &title) {
        auto project = std::make_shared<CostConsultProjectData>();
        project->title = title;
        project->pjId = QStringLiteral("1");
        auto param = ServiceParam::param(1014, kCoId);
        param->put(QStringLiteral("title"), title);
        outbox->sendMsg(param, project, [](const std::shared_ptr<PelmoMsgSenderModel> &r) { r->msgType = 11; }, nullptr,
                        nullptr);
    };
    send(QStringLiteral("失败的项目"));
    // The list is tested for being empty first, because first() may not be called on an empty
    // list. The failed project is expected on top.
    ASSERT_TRUE(waitFor([&] { return !screen->datas().isEmpty() && screen->isFailed(screen->datas().first()); }));
    EXPECT_EQ(screen->datas().first()->title, QStringLiteral("失败的项目"));
    EXPECT_EQ(int(screen->datas().size()), seeded + 1) << "listed once";

    // Sent again once the server takes it: the server's page lists it.
    gateway.onRaw(1014, real);
    screen->failedRowAction(screen->datas().first(), QStringLiteral("重新发送"));
    ASSERT_TRUE(waitForRequests(1014, 2));
    // The title alone would not do, as the failed row carries the same one. A row that is no
    // longer `local` shows that the server's record has taken its place.
    EXPECT_TRUE(waitFor([&] {
        return !screen->datas().isEmpty() && !screen->datas().first()->local
               && screen->datas().first()->title == QStringLiteral("失败的项目");
    }));
    // Still one more than at the start: the server's row replaces the failed one and does not join
    // it.
    EXPECT_EQ(int(screen->datas().size()), seeded + 1);

    // Deleted instead: the row and its outbox entry go, nothing is sent.
    gateway.on(1014, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("服务器忙")}}; });
    send(QStringLiteral("放弃的项目"));
    ASSERT_TRUE(waitFor([&] { return screen->isFailed(screen->datas().first()); }));
    // Read after the failure has shown, so that the failed attempt is already counted and any
    // growth would come from the deletion.
    const int requests = int(gateway.requests(1014).size());
    screen->failedRowAction(screen->datas().first(), QStringLiteral("删除"));
    ScreenTestHelpers::settle();
    // The one extra row is now the first project, which the server holds; the abandoned one would
    // have made it two.
    EXPECT_EQ(int(screen->datas().size()), seeded + 1);
    EXPECT_EQ(db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=? and transportStatus!=3"), {11})), 0);
    EXPECT_EQ(int(gateway.requests(1014).size()), requests);
    hub->setMsgSenderMoudle(savedOutbox);
}

TEST_F(CostProjectListsTest, TheOpenMessageListShowsTheMembersOwnReplyAtOnce)
{
    // Published before the screen is opened, so the list starts with exactly one row showing the
    // published text.
    costModule->projectHavePublish(
        RecordJson::decode<CostConsultProjectData>(json(costProjectJson(QStringLiteral("8100000001"), "门诊楼概算"))));
    auto *screen = push<CostProjectNewMsgGroupViewController>(CostProjectNewMsgGroupViewController::kIdentifier);
    TableView *table = screen->tableView();
    ASSERT_EQ(ScreenTestHelpers::tableRowTexts(table).size(), 1);
    ASSERT_TRUE(ScreenTestHelpers::tableRowTexts(table).first().contains(CostProjectModule::kPublishedText));
    // His reply's answer, on the main thread with no message pulled: shown
    // with no input and no wait for a later refresh.
    costModule->projectProgressPublish(
        RecordJson::decode<ProjectProgressData>(json(entryJson(QStringLiteral("8100000001"), "9100000002", "ok"))),
        nullptr, QString());
    ScreenTestHelpers::settle();
    // value(0) gives an empty string if the row is gone, so the next check fails with a message
    // instead of reading past the end.
    const QString shown = ScreenTestHelpers::tableRowTexts(table).value(0);
    EXPECT_TRUE(shown.contains(QStringLiteral("ok"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(CostProjectModule::kPublishedText)) << shown.toStdString();
}

TEST_F(CostProjectListsTest, HandedOnInTheDetailTheRowNamesTheNewPrincipalAfterBack)
{
    // The contact store the rows and the members tab look people up in,
    // with wangqiang, whom the rows name once he leads.
    const ContactModule contactStore([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
    auto wang = std::make_shared<CompanyContactData>();
    wang->setUserMid(kMid);
    wang->mid = QStringLiteral("10003");
    wang->setCoId(kCoId);
    wang->mName = QStringLiteral("王强");
    ASSERT_TRUE(wang->inserToStorage());

    // Both kinds of project go through the same steps. They differ in the list opened, the request
    // that hands the project on (1017 or 818) and the gateway that holds the record; `server`
    // hides that last difference.
    const struct {
        const char *name;
        QString list;
        QString title;  // zhangwei's, in his charge
        QString pjId;
        int handOn;
        std::function<QJsonObject(const QString &)> server;
    } cases[] = {
        {"cost project", CostConsultProjectsViewController::kIdentifier, QStringLiteral("滨江花园二期结算审核"), kBinjiang, 1017,
         [this](const QString &id) { return costGateway->project(id); }},
        {"project", ProjectListViewController::kIdentifier, QStringLiteral("新办公区装修"), kOffice, 818,
         [this](const QString &id) { return projectsGateway->project(id); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the starting point: were the project already someone else's, the change of name
        // at the end would prove nothing.
        ASSERT_EQ(c.server(c.pjId).value("prinId").toString(), kMid);
        // Taken as the common base type, so that one body serves both lists; the identifier
        // decides which screen is made.
        auto *list = push<ProjectListViewController>(c.list);
        ProjectListTableViewCell *cell = nullptr;
        // Finds the row and looks up its cell afresh on each call, because a reload may move the
        // row or give it another cell. `cell` is null when the row is missing or has no cell of
        // this type, so conditions call shownRow() first and only then read `cell`.
        const auto shownRow = [&] {
            const int row = rowOf(list->datas(), c.title);
            cell = row >= 0 ? qobject_cast<ProjectListTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, row})) : nullptr;
            return row;
        };
        ASSERT_TRUE(waitFor([&] { return shownRow() >= 0 && cell; }));
        EXPECT_EQ(cell->time()->text(), QStringLiteral("张伟负责"));
        ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, shownRow()}));
        auto *detail = qobject_cast<ProjectDetailViewController *>(home->topViewController());
        ASSERT_TRUE(detail);
        ASSERT_TRUE(waitFor([&] { return detail->project() != nullptr; }));
        // Switches the detail to its members tab by the button, as a member would, before the
        // tab's screen is asked for.
        ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("btnMan")));
        auto *members = qobject_cast<ProjectDetailMainViewController *>(detail->tab(ProjectDetailViewController::Members));
        ASSERT_TRUE(members);
        // The handing over has to start from a loaded tab, so its data is awaited first.
        ASSERT_TRUE(waitFor([&] { return bool(members->manDatas()); }));
        // As the principal picker hands him over.
        members->principalChosen(wang);
        ASSERT_TRUE(waitForRequests(c.handOn, 1));
        // Waits for the gateway's own record to change before going back, so that the list is
        // judged after the hand-over has taken effect.
        ASSERT_TRUE(waitFor([&] { return c.server(c.pjId).value("prinId").toString() == wang->mid; }));
        // Goes back by the button and not by popping the screen directly, so that whatever the
        // detail does on back takes part in the test.
        ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(detail));
        // The order of the conditions matters: the list must be on top again, then shownRow()
        // renews `cell`, and only then is its text read.
        EXPECT_TRUE(waitFor([&] {
            return home->topViewController() == list && shownRow() >= 0 && cell && cell->time()->text() == QStringLiteral("王强负责");
        })) << qPrintable(cell ? cell->time()->text() : QString());
        // Takes the list off again so that the next case starts from the same stack.
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The rows name their principals from the contacts as they draw: a
// principal whose name the contacts learnt only after the list drew (her
// row stored before her name came), or one renamed while the list shows, is
// named at once, with no input from the member.
TEST_F(CostProjectListsTest, TheRowsFollowTheirPrincipalsRecord)
{
    ContactModule contactStore([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
    const QString linaMid = QStringLiteral("10002");
    const auto lina = storedNameless(linaMid);
    ASSERT_TRUE(lina);
    auto *list = openList(CostConsultProjectsViewController::kIdentifier, 1);
    // Every row of his in sight.
    window->resize(375, 1100);
    // 市民中心, 湿地公园 and 第二实验小学 are in her charge.
    const auto rowsNaming = [&](const QString &shown) { return rowsSaying(list, shown); };
    // A row whose principal has no name yet shows 负责 as a word by itself, while a named one shows
    // name and word joined. Three such rows therefore mean that all of hers were drawn without a
    // name.
    ASSERT_TRUE(waitFor([&] { return rowsNaming(QStringLiteral("负责")) == 3; }))
        << qPrintable(ScreenTestHelpers::tableRowTexts(list->tableView()).join(QLatin1Char('|')));

    // The first round gives a name to rows that had none, the second renames them while they show.
    // Rows left at 李娜负责 do not count for 李娜娜负责, so the second round cannot pass on the first one's
    // result.
    for (const QString &name : {QStringLiteral("李娜"), QStringLiteral("李娜娜")}) {
        SCOPED_TRACE(name.toStdString());
        // As the contacts' sync stores her row and tells the screens.
        auto stored = std::make_shared<CompanyContactData>(*lina);
        stored->mName = name;
        ASSERT_TRUE(stored->updateToStorage());
        // The order is store, drop the cached person, announce. An announcement before the other
        // two could make the rows redraw from the old record.
        contactStore.clearCacheForMid(linaMid, kCoId);
        PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
        EXPECT_TRUE(waitFor([&] { return rowsNaming(name + QStringLiteral("负责")) == 3; }))
            << qPrintable(ScreenTestHelpers::tableRowTexts(list->tableView()).join(QLatin1Char('|')));
    }
}

// Her row pulled while the list shows (the company loaded whole, then her
// change since that load) names her rows at once, though they drew from
// the row stored before her name came: no person the rows read before a
// pull is kept past it.
TEST_F(CostProjectListsTest, ThePrincipalsRowPulledWhileTheListShowsNamesHerRows)
{
    GatewayContacts directory(gateway);
    directory.install();
    ContactModule contactStore([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
    // Gives the store the network module that reaches the gateway; the function passed to its
    // constructor only returns a null response.
    contactStore.setSyncNetwork(PelmoMainModule::mainModule()->networkModule());
    const QString linaMid = QStringLiteral("10002");
    ASSERT_TRUE(storedNameless(linaMid));
    auto *list = openList(CostConsultProjectsViewController::kIdentifier, 1);
    window->resize(375, 1100);
    const auto rowsNaming = [&](const QString &shown) { return rowsSaying(list, shown); };
    ASSERT_TRUE(waitFor([&] { return rowsNaming(QStringLiteral("负责")) == 3; }));

    // Starts a pull and waits for its callback. The result says only that the callback came, not
    // what it reported; success is judged by the requests and the rows afterwards.
    const auto pull = [&] {
        bool done = false;
        contactStore.updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool) { done = true; }), kCoId);
        return waitFor([&] { return done; });
    };
    // No modification time stored yet: the whole company comes.
    ASSERT_TRUE(pull());
    EXPECT_EQ(gateway.requests(GatewayContacts::kCompanyLoad).size(), 1);
    EXPECT_TRUE(waitFor([&] { return rowsNaming(QStringLiteral("李娜负责")) == 3; }))
        << qPrintable(ScreenTestHelpers::tableRowTexts(list->tableView()).join(QLatin1Char('|')));

    // Changes her name on the server's side alone, so the rows can learn it only from the next
    // pull.
    directory.changeProfile(linaMid, QJsonObject{{QStringLiteral("mName"), QStringLiteral("李娜娜")}});
    ASSERT_TRUE(pull());
    // The second pull must ask for the changes since the first, not for the whole company again.
    EXPECT_EQ(gateway.requests(GatewayContacts::kCompanyUpdate).size(), 1);
    EXPECT_TRUE(waitFor([&] { return rowsNaming(QStringLiteral("李娜娜负责")) == 3; }))
        << qPrintable(ScreenTestHelpers::tableRowTexts(list->tableView()).join(QLatin1Char('|')));
}

// 咨询造价项目 opened again while the server is away: the connection text
// and the rows it showed last; once the server answers it loads by itself.
TEST_F(CostProjectListsTest, OpenedWhileTheServerIsAwayItShowsItsLastRowsAndLoadsOnceItIsBack)
{
    auto *first = openList(CostConsultProjectsViewController::kIdentifier, 1);
    // Keeps its own list of the records, to compare with after the screen they came from has been
    // left.
    const QList<ProjectDataPtr> shown = first->datas();
    ASSERT_FALSE(shown.isEmpty());
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(first));
    ASSERT_TRUE(waitFor([&] { return home->topViewController() == below; }));

    // Read before the stop, so that the server can come back on the port the client already uses.
    const quint16 port = gateway.port();
    gateway.stop();
    auto *screen = push<CostConsultProjectsViewController>(CostConsultProjectsViewController::kIdentifier);
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == NetErrorHandle::kConnectionText; }));
    // With the server stopped no page can arrive, so these rows come from what the earlier visit
    // left behind.
    ASSERT_EQ(screen->datas().size(), shown.size());
    EXPECT_EQ(screen->datas().first()->title, shown.first()->title);
    auto *row = qobject_cast<ProjectListTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row && row->isVisibleTo(screen));
    EXPECT_EQ(row->name()->text(), shown.first()->title);
    // May be null when the screen has no such view, which passes as well: what matters is that no
    // empty-list view covers the rows.
    ImageView *noData = UIViewControllerPelmo::noDataView(screen);
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));

    // Created directly in the gateway's data while the server is stopped. The title cannot be
    // among the old rows, so its appearance later proves a fresh load.
    ASSERT_EQ(costGateway->apply(QJsonObject{{"action", "create"}, {"from", kMid}, {"title", QStringLiteral("停机期间的咨询项目")}})
                  .value("ret")
                  .toInt(),
              0);
    ASSERT_TRUE(gateway.start(port));
    // Any answer of the server tells that it is back.
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(ServiceParam::param(1002, kCoId), nullptr, nullptr);
    EXPECT_TRUE(waitUntil([&] { return rowOf(screen->datas(), QStringLiteral("停机期间的咨询项目")) >= 0; }, 20000));
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));
}
