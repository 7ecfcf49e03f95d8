// The move picker against the gateway: pages of the task's company keyed
// by the last project's id, the sheet's choices by the task's children,
// a move into a project (the picker closes a second after the toast), a
// refused move that keeps it open, and the hand-over to the task picker.

#include "ProjectTasksFixture.h"

#include "Core/Network/PelmoNetModule.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Project/Picker/ProjectSelectViewController.h"
#include "Profession/Project/Tasks/ProjectTaskListViewController.h"
#include "Profession/Task/Lists/TaskSelectViewController.h"

#include "UIKit/QVRScreen.h"
#include "ui/NavigationController.h"

#include "GatewayContacts.h"

// The hub's people as the app's hub answers them: from the contact store.
class StoredContacts : public DiscussContacts {
public:
    using DiscussContacts::DiscussContacts;
    std::optional<PelmoContactSummary> contact(const QString &mid, const QString &coId) const override
    {
        // Looked up at each call, so the hub follows whatever store is shared at that moment; with
        // no store the person is simply unknown.
        const ContactModule *store = ContactModule::shared();
        return store ? store->getContact(mid, coId) : std::nullopt;
    }
};

class ProjectSelectTest : public ProjectTasksTest {
protected:
    // The picker as every opener shows it: modally in a stack of its own.
    ProjectSelectViewController *present(const TaskDataPtr &task)
    {
        auto *picker = qobject_cast<ProjectSelectViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(ProjectSelectViewController::kIdentifier));
        // The task travels as a QVariant of the base pointer type, QVRJsonModelPtr, and is set by
        // its key before the picker is presented, so that the first page request can already carry
        // the task's company.
        picker->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        below->presentViewController(new BaseNavViewController(picker), false);
        waitForRequests(851, 1);
        return picker;
    }
    TaskDataPtr clientTask(const QString &tkId) const
    {
        // Decoded from the server's own record, which must therefore still exist when this is
        // called. The company is set apart, and it is what the picker sends as mCoId.
        auto task = RecordJson::decode<TaskData>(json(serverTask(tkId)));
        task->setCoId(kCoId);
        return task;
    }
};

TEST_F(ProjectSelectTest, PagesAreKeyedByTheLastProjectAndTheSheetFollowsTheChildren)
{
    const QString tkId = createTask({{"title", "搬家清单"}});
    ProjectSelectViewController *picker = present(clientTask(tkId));
    const GatewayRequest first = *gateway.lastRequest(851);
    EXPECT_EQ(first.value(QStringLiteral("mCoId")), kCoId);
    EXPECT_EQ(first.value(QStringLiteral("size")), QString::number(picker->pageSize()));
    EXPECT_TRUE(first.value(QStringLiteral("nextId")).isEmpty());
    ASSERT_FALSE(picker->datas().isEmpty());
    EXPECT_FALSE(titlesOf(picker->datas()).contains(QStringLiteral("设计规范整理")));  // another company's

    // Read before the next load, which may lengthen the list: if the page ends in project X, the
    // following request must carry nextId X.
    const QString last = picker->datas().last()->pjId;
    const int before = int(picker->datas().size());
    picker->loadDataFromService(picker->nextId(), nullptr);
    waitForRequests(851, 2);
    EXPECT_EQ(gateway.lastRequest(851)->value(QStringLiteral("nextId")), last);
    // The next page may well be empty, so the list has to keep its length at least, not grow.
    EXPECT_GE(picker->datas().size(), before);

    // The choices depend on the task alone: with children it can only go into a project, without
    // them it may also be put under another task.
    TaskData parent;
    parent.hasChild = true;
    EXPECT_EQ(ProjectSelectViewController::choicesFor(parent), QStringList{ProjectSelectViewController::kIntoProject});
    parent.hasChild = false;
    EXPECT_EQ(ProjectSelectViewController::choicesFor(parent),
              (QStringList{ProjectSelectViewController::kIntoProject, ProjectSelectViewController::kUnderTask}));
}

TEST_F(ProjectSelectTest, AMoveIntoAProjectClosesASecondLaterAndARefusalKeepsThePicker)
{
    const QString tkId = createTask({{"title", "搬家清单"}});
    ProjectSelectViewController *picker = present(clientTask(tkId));
    // Turns null when the picker is deleted, so the checks after the close don't reach into a
    // freed screen.
    QPointer<ProjectSelectViewController> alive(picker);
    ProjectDataPtr office;
    for (const auto &p : picker->datas())
        if (p->pjId == kOffice)
            office = p;
    ASSERT_TRUE(office);

    // choose() asks first: the alert's 确定 has to be pressed before the move request is awaited.
    picker->choose(office, ProjectSelectViewController::kIntoProject);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(730, 1);
    const GatewayRequest move = *gateway.lastRequest(730);
    EXPECT_EQ(move.value(QStringLiteral("tkId")), tkId);
    EXPECT_EQ(move.value(QStringLiteral("pjId")), kOffice);
    EXPECT_TRUE(move.value(QStringLiteral("mCoId")).isEmpty() || move.value(QStringLiteral("mCoId")) == QLatin1String("0"));
    EXPECT_EQ(serverTask(tkId).value("pjId").toString(), kOffice);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("转移成功"));
    // Half of the second the picker waits after the toast: it must still be there now, and gone
    // within the wait that follows.
    QTest::qWait(500);
    EXPECT_TRUE(alive && alive->isVisible());
    waitFor([&] { return !alive || !alive->isVisible(); });
    EXPECT_TRUE(!alive || !alive->isVisible());

    // A task that is gone: the server's message, the picker stays.
    const TaskDataPtr moved = clientTask(tkId);
    // The client's copy was decoded before this, as a deleted task has no record left to decode.
    tasksGateway->apply({{"action", "delete"}, {"from", "10001"}, {"tkId", tkId}});
    alive = present(moved);
    alive->moveInto(office);
    waitForRequests(730, 2);
    // The wording is the server's own, so the test asks just for a toast that is not the success
    // text.
    EXPECT_FALSE(ScreenTestHelpers::visibleToastText(window.get()).isEmpty());
    EXPECT_NE(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("转移成功"));
    // Longer than the one second after which a successful move closes the picker, so a wrongly
    // started close would show.
    QTest::qWait(1200);
    EXPECT_TRUE(alive && alive->isVisible());
}

TEST_F(ProjectSelectTest, UnderATaskHandsOverToTheTaskPicker)
{
    const QString tkId = createTask({{"title", "搬家清单"}});
    ProjectSelectViewController *picker = present(clientTask(tkId));
    ASSERT_FALSE(picker->datas().isEmpty());
    const ProjectDataPtr project = picker->datas().first();
    picker->choose(project, ProjectSelectViewController::kUnderTask);
    ScreenTestHelpers::settle();
    // The task picker is pushed on the picker's own modal stack, so it is looked for there and not
    // in the stack below.
    auto *next = qobject_cast<TaskSelectViewController *>(picker->navigationController()->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->task()->tkId, tkId);
    EXPECT_EQ(next->project()->pjId, project->pjId);
}

// The seeded members renamed on the server while a list of a project's
// principals shows (the move pickers, the project's tasks): the contacts'
// pull stores their rows and every row names its principal anew, with no
// input.
TEST_F(ProjectSelectTest, PrincipalsRenamedWhileAListShowsAreNamedAnew)
{
    GatewayContacts directory(gateway);
    directory.install();
    ContactModule contactStore([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
    contactStore.setSyncNetwork(PelmoMainModule::mainModule()->networkModule());
    const StoredContacts people(PelmoMainModuleProtocol::mainModule());
    // The pull answers through a callback, so the lambda waits for it and returns whether it came
    // in time.
    const auto pull = [&] {
        bool done = false;
        contactStore.updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool) { done = true; }), kCoId);
        return waitFor([&] { return done; });
    };
    ASSERT_TRUE(pull());
    const QList<std::pair<QString, QString>> members{{QStringLiteral("10001"), QStringLiteral("张伟")},
                                                    {QStringLiteral("10002"), QStringLiteral("李娜")},
                                                    {QStringLiteral("10003"), QStringLiteral("王强")}};
    struct Case {
        const char *name;
        std::function<TableView *()> open;
    };
    const Case cases[] = {
        {"选择移到的项目", [&] { return present(clientTask(createTask({{"title", "搬家清单"}})))->tableView(); }},
        {"选择移到的任务",
         [&]() -> TableView * {
             ProjectSelectViewController *picker = present(clientTask(createTask({{"title", "搬家清单"}})));
             ProjectDataPtr office;
             for (const auto &p : picker->datas())
                 if (p->pjId == kOffice)
                     office = p;
             // A null table rather than an assertion, because ASSERT macros need a function
             // returning void; the loop asserts on the result.
             if (!office)
                 return nullptr;
             picker->choose(office, ProjectSelectViewController::kUnderTask);
             ScreenTestHelpers::settle();
             auto *tasks = qobject_cast<TaskSelectViewController *>(picker->navigationController()->topViewController());
             return tasks ? tasks->tableView() : nullptr;
         }},
        {"项目的任务",
         [&]() -> TableView * {
             auto *screen = push<ProjectTaskListViewController>(ProjectTaskListViewController::kIdentifier,
                                                                [&](ProjectTaskListViewController *s) { s->setPjId(kOffice); });
             waitFor([screen] { return screen->tasks() && !screen->tasks()->loadingRoot(); });
             return screen->tableView();
         }},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The names grow by one 二 per case, since the server keeps the last round's: round 0 turns
        // 张伟 into 张伟二, round 1 turns 张伟二 into 张伟二二. The increment in the next statement makes the
        // order of the two matter.
        const QString before = QString(round, QChar(u'二'));
        const QString after = QString(++round, QChar(u'二'));
        TableView *table = c.open();
        ASSERT_TRUE(table);
        const auto rows = [&] {
            ScreenTestHelpers::settle();
            return ScreenTestHelpers::tableRowTexts(table).join(QLatin1Char('|'));
        };
        const auto naming = [&](const QString &text, const QString &suffix) {
            return std::any_of(members.cbegin(), members.cend(), [&](const auto &person) {
                return text.contains(person.second + suffix + QStringLiteral("负责"));
            });
        };
        // Waits until a principal is shown by the present name; text taken earlier would hold no
        // names to replace and the comparison would prove nothing.
        ASSERT_TRUE(waitFor([&] { return naming(rows(), before); })) << qPrintable(rows());
        // The expected text is made from the rows themselves, so everything but the principals'
        // names has to stay the same.
        QString renamed = rows();
        for (const auto &[mid, name] : members) {
            directory.changeProfile(mid, QJsonObject{{QStringLiteral("mName"), name + after}});
            // The 负责 behind the name limits the change to the principal's label; the same name
            // elsewhere in a row stays.
            renamed.replace(name + before + QStringLiteral("负责"), name + after + QStringLiteral("负责"));
        }
        ASSERT_TRUE(pull());
        EXPECT_TRUE(waitFor([&] { return rows() == renamed; })) << qPrintable(rows()) << "\n" << qPrintable(renamed);
        // Two cases show a modal stack and the third a pushed screen; both are cleared so that the
        // next case starts from the home screen.
        below->dismissViewController(false);
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}
