// The move picker against the gateway: pages of the task's company keyed
// by the last project's id, the sheet's choices by the task's children,
// a move into a project (the picker closes a second after the toast), a
// refused move that keeps it open, and the hand-over to the task picker.

#include "ProjectTasksFixture.h"

#include "Core/Network/PelmoNetModule.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Project/Picker/ProjectSelectViewController.h"
#include "Profession/Task/Lists/TaskSelectViewController.h"

#include "UIKit/QVRScreen.h"
#include "ui/NavigationController.h"

#include "GatewayContacts.h"

class ProjectSelectTest : public ProjectTasksTest {
protected:
    // The picker as every opener shows it: modally in a stack of its own.
    ProjectSelectViewController *present(const TaskDataPtr &task)
    {
        auto *picker = qobject_cast<ProjectSelectViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(ProjectSelectViewController::kIdentifier));
        picker->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        below->presentViewController(new BaseNavViewController(picker), false);
        waitForRequests(851, 1);
        return picker;
    }
    TaskDataPtr clientTask(const QString &tkId) const
    {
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

    const QString last = picker->datas().last()->pjId;
    const int before = int(picker->datas().size());
    picker->loadDataFromService(picker->nextId(), nullptr);
    waitForRequests(851, 2);
    EXPECT_EQ(gateway.lastRequest(851)->value(QStringLiteral("nextId")), last);
    EXPECT_GE(picker->datas().size(), before);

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
    QPointer<ProjectSelectViewController> alive(picker);
    ProjectDataPtr office;
    for (const auto &p : picker->datas())
        if (p->pjId == kOffice)
            office = p;
    ASSERT_TRUE(office);

    picker->choose(office, ProjectSelectViewController::kIntoProject);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(730, 1);
    const GatewayRequest move = *gateway.lastRequest(730);
    EXPECT_EQ(move.value(QStringLiteral("tkId")), tkId);
    EXPECT_EQ(move.value(QStringLiteral("pjId")), kOffice);
    EXPECT_TRUE(move.value(QStringLiteral("mCoId")).isEmpty() || move.value(QStringLiteral("mCoId")) == QLatin1String("0"));
    EXPECT_EQ(serverTask(tkId).value("pjId").toString(), kOffice);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("转移成功"));
    QTest::qWait(500);
    EXPECT_TRUE(alive && alive->isVisible());
    waitFor([&] { return !alive || !alive->isVisible(); });
    EXPECT_TRUE(!alive || !alive->isVisible());

    // A task that is gone: the server's message, the picker stays.
    const TaskDataPtr moved = clientTask(tkId);
    tasksGateway->apply({{"action", "delete"}, {"from", "10001"}, {"tkId", tkId}});
    alive = present(moved);
    alive->moveInto(office);
    waitForRequests(730, 2);
    EXPECT_FALSE(ScreenTestHelpers::visibleToastText(window.get()).isEmpty());
    EXPECT_NE(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("转移成功"));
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
    auto *next = qobject_cast<TaskSelectViewController *>(picker->navigationController()->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->task()->tkId, tkId);
    EXPECT_EQ(next->project()->pjId, project->pjId);
}

// A principal renamed on the server while the picker shows: the contacts'
// pull stores his row and the row names him anew, with no input.
TEST_F(ProjectSelectTest, APrincipalRenamedWhileThePickerShowsIsNamedAnew)
{
    GatewayContacts directory(gateway);
    directory.install();
    ContactModule contactStore([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
    contactStore.setSyncNetwork(PelmoMainModule::mainModule()->networkModule());
    const auto pull = [&] {
        bool done = false;
        contactStore.updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool) { done = true; }), kCoId);
        return waitFor([&] { return done; });
    };
    ASSERT_TRUE(pull());
    ProjectSelectViewController *picker = present(clientTask(createTask({{"title", "搬家清单"}})));
    const auto shows = [&](const QString &line) {
        ScreenTestHelpers::settle();
        return ScreenTestHelpers::tableRowTexts(picker->tableView()).contains(line);
    };
    // 移动端二期 is in 王强's charge.
    ASSERT_TRUE(waitFor([&] { return shows(QStringLiteral("移动端二期 王强负责")); }))
        << qPrintable(ScreenTestHelpers::tableRowTexts(picker->tableView()).join(QLatin1Char('|')));

    directory.changeProfile(QStringLiteral("10003"), QJsonObject{{QStringLiteral("mName"), QStringLiteral("王强强")}});
    ASSERT_TRUE(pull());
    EXPECT_TRUE(waitFor([&] { return shows(QStringLiteral("移动端二期 王强强负责")); }))
        << qPrintable(ScreenTestHelpers::tableRowTexts(picker->tableView()).join(QLatin1Char('|')));
}
