/*
 * Prepares the ground for the task tests: it registers the task screens and handlers once per
 * process, then gives every test a new set of task answers on the gateway and clears the stored
 * tasks and alerts. Tests create tasks straight on the server through apply() and see them in a
 * screen after its next load. The list helpers read a TaskArray row by row and pass over rows
 * without a task.
 */
#pragma once

// A project's task screens against the gateway: the project screens'
// window and stack with the gateway's task answers beside its projects.
// The office project (lina's, in zhangwei's charge) holds two seeded tasks.

#include "../Screens/ProjectScreensFixture.h"

#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/Model/TaskArray.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/TaskMessageHandle.h"
#include "Profession/Task/TaskModule.h"
#include "Profession/Task/TaskRegistration.h"

#include "GatewayTasks.h"
#include "GatewayValues.h"

class ProjectTasksTest : public ProjectScreensTest {
protected:
    static void SetUpTestSuite()
    {
        // A function-local static runs its initialiser once, however many suites call this, so the
        // screens are not registered twice from here.
        static bool once = [] {
            TaskRegistration::registerWithHub();
            TaskRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        ProjectScreensTest::SetUpTestSuite();
        // Done after the base set-up, unlike the registrations above, as it uses the engine and
        // the main module; a task module that is already set is kept.
        static bool module = [] {
            engine()->addHandle(std::make_shared<TaskMessageHandle>());
            if (!PelmoMainModule::mainModule()->taskModule())
                PelmoMainModule::mainModule()->setTaskModule(std::make_shared<TaskModule>());
            return true;
        }();
        Q_UNUSED(module)
    }
    void SetUp() override
    {
        ProjectScreensTest::SetUp();
        tasksGateway = std::make_unique<GatewayTasks>(gateway, *inbox);
        tasksGateway->install();
        // Rows stored by an earlier test would otherwise show up beside this test's tasks.
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<TaskData>(), &QVRRecordClass::of<TaskAlertData>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
    }
    void TearDown() override
    {
        // The base goes first, so the task answers still exist while it tears down.
        ProjectScreensTest::TearDown();
        tasksGateway.reset();
    }
    // A task created on the server by `from`; its id.
    QString createTask(const QJsonObject &fields, const QString &from = QStringLiteral("10001"))
    {
        QJsonObject event = fields;
        // insert() replaces an equal key, so action and from are these values even if fields holds
        // others.
        event.insert("action", "create");
        event.insert("from", from);
        const QJsonObject answer = tasksGateway->apply(event);
        EXPECT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
        return GatewayValues::text(answer.value("tkId"));
    }
    QJsonObject serverTask(const QString &tkId) const { return tasksGateway->task(tkId); }
    // The tasks (not load-more rows) of a list, in row order.
    static QStringList titles(const TaskArrayPtr &list)
    {
        QStringList out;
        for (int row = 0; list && row < list->taskCount(); ++row)
            if (const TaskDataPtr task = list->taskAtIndex(row).task)
                out << task->title;
        return out;
    }
    static TaskDataPtr taskTitled(const TaskArrayPtr &list, const QString &title)
    {
        for (int row = 0; list && row < list->taskCount(); ++row)
            if (const TaskDataPtr task = list->taskAtIndex(row).task)
                if (task->title == title)
                    return task;
        return nullptr;
    }

    std::unique_ptr<GatewayTasks> tasksGateway;
};
