#pragma once

// Tasks against the fake gateway: the discussion fixture's hub, session,
// inbox, receive engine and contact stand-in, the gateway's task answers,
// the task module and the task handler.

#include "../Discuss/DiscussFixture.h"

#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskMsgGroupData.h"
#include "Profession/Task/Model/TaskProgressData.h"
#include "Profession/Task/TaskMessageHandle.h"
#include "Profession/Task/TaskModule.h"
#include "Profession/Task/TaskRegistration.h"

#include "GatewayTasks.h"

#include <QJsonArray>

class TaskTest : public DiscussTest {
protected:
    static inline const QString kSales = QStringLiteral("7000000001");    // lina's, in zhangwei's charge
    static inline const QString kMeeting = QStringLiteral("7000000002");  // zhangwei's, in wangqiang's charge
    static inline const QString kDesign = QStringLiteral("7000000006");   // in the second company
    static inline const QString kRelease = QStringLiteral("7000000007");  // twelve children

    static void SetUpTestSuite()
    {
        static bool once = [] {
            TaskRegistration::registerWithHub();
            TaskRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        DiscussTest::SetUpTestSuite();
        static bool handler = [] {
            engine()->addHandle(std::make_shared<TaskMessageHandle>());
            if (!PelmoMainModule::mainModule()->taskModule())
                PelmoMainModule::mainModule()->setTaskModule(std::make_shared<TaskModule>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        DiscussTest::SetUp();
        tasksGateway = std::make_unique<GatewayTasks>(gateway, *inbox);
        tasksGateway->install(GatewayTasks::Reminders::Seeded);
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<TaskData>(), &QVRRecordClass::of<TaskProgressData>(),
                                          &QVRRecordClass::of<TaskAlertData>(), &QVRRecordClass::of<TaskMsgGroupData>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
        taskModule = TaskRegistration::taskModule();
    }

    void TearDown() override
    {
        gateway.stop();
        tasksGateway.reset();
        DiscussTest::TearDown();
    }

    static QString json(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    // A task message as the engine hands it over, with its category.
    static Messages::value_type taskMessage(int btype, const QJsonObject &content, int category = 3, int voiceType = 1)
    {
        auto m = received(QString::number(btype), QString::number(++s_sendNo), json(content));
        m->msgType = category;
        m->voiceType = voiceType;
        m->warn_type = 1;
        m->warn_content = QStringLiteral("提醒 %1").arg(btype);
        m->setUserMid(kMid);
        return m;
    }
    // The gateway's task as the client decodes it.
    QJsonObject serverTask(const QString &tkId) const { return tasksGateway->task(tkId); }

    static std::shared_ptr<TaskMsgGroupData> row(const QString &tkId) { return TaskMsgGroupData::rowOf(tkId); }
    static QList<std::shared_ptr<TaskData>> stored(const QString &tkId)
    {
        return db()->search<TaskData>(QVRDBWhere(QStringLiteral("tkId=?"), {tkId}), QStringLiteral("primaryKey"));
    }
    static std::shared_ptr<PelmoMsgGroupData> taskEntry() { return TaskModule::talkListEntry(); }
    // Stores a received message as the engine would after a handler took it.
    static void keep(const Messages::value_type &m)
    {
        m->setPrimaryKey(QString());
        ASSERT_TRUE(db()->insertToDB(m));
    }

    std::unique_ptr<GatewayTasks> tasksGateway;
    std::shared_ptr<TaskModule> taskModule;
    static inline int s_sendNo = 100;
};
