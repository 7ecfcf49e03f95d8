/*
 * Gives each project test an emptied set of project tables and a gateway that answers for
 * projects, with helpers to build input and read back results. Suite set-up registers the
 * project's records, screens, handler and module once per process; SetUp and TearDown then build
 * and drop the gateway's project answers around each test. Tests make content with projectJson or
 * entryJson, wrap it with projectMessage for the handler, and look at the outcome through row,
 * stored, progressRows and projectEntry.
 */
#pragma once

// Projects against the fake gateway: the discussion fixture's hub, session,
// inbox, receive engine and contact stand-in, the gateway's project
// answers, the project module and the project handler.

#include "../Discuss/DiscussFixture.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Project/Model/ProjectMsgGroupData.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "Profession/Project/ProjectMessageHandle.h"
#include "Profession/Project/ProjectModule.h"
#include "Profession/Project/ProjectRegistration.h"

#include "GatewayProjects.h"

#include <QJsonArray>

class ProjectTest : public DiscussTest {
protected:
    // Ids are kept as text throughout: 8000000001 is already past 2147483647, the largest 32-bit
    // int.
    static inline const QString kOffice = QStringLiteral("8000000001");    // lina's, in zhangwei's charge
    static inline const QString kMeeting = QStringLiteral("8000000002");   // members only, zhangwei's
    static inline const QString kMobile = QStringLiteral("8000000003");    // wangqiang's, zhangwei muted it
    static inline const QString kDesign = QStringLiteral("8000000004");    // in the second company

    static void SetUpTestSuite()
    {
        // Suite set-up runs again for a derived fixture's suite, but a local static is initialised
        // once per process. This registration has to stand before the base sets up its suite; the
        // handler below needs the base's engine and so comes after.
        static bool once = [] {
            ProjectRegistration::registerWithHub();
            ProjectRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        DiscussTest::SetUpTestSuite();
        // Its own static for the same reason: a second run would add a second handler to the same
        // engine. A project module that is already set is left in place.
        static bool handler = [] {
            engine()->addHandle(std::make_shared<ProjectMessageHandle>());
            if (!PelmoMainModule::mainModule()->projectModule())
                PelmoMainModule::mainModule()->setProjectModule(std::make_shared<ProjectModule>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        // The base goes first, because the gateway and the inbox that GatewayProjects is built on
        // belong to it.
        DiscussTest::SetUp();
        projectsGateway = std::make_unique<GatewayProjects>(gateway, *inbox);
        projectsGateway->install();
        // An empty QVRDBWhere sets no condition, so these tables are cleared whole. Tests count
        // rows outright, for example expecting a single ProjectData, and rows of an earlier test
        // would spoil that.
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<ProjectData>(), &QVRRecordClass::of<ProjectProgressData>(),
                                          &QVRRecordClass::of<ProjectMsgGroupData>(),
                                          &QVRRecordClass::of<PelmoMsgReceivedModel>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
        // The talk list is shared with other kinds of entry, so just the project entry is removed
        // from it.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(),
                              QVRDBWhere(QStringLiteral("dataType=?"), {ProjectModule::kListType}));
        projectModule = ProjectRegistration::projectModule();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the gateway stops answering before the object behind its project
        // answers is freed, and that object goes before the base takes down what it refers to.
        gateway.stop();
        projectsGateway.reset();
        DiscussTest::TearDown();
    }

    static QString json(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    // pjRemind is "1" here, which lets a test tell the project's own switch from one set by a
    // message with voiceType 2.
    static QJsonObject projectJson(const QString &pjId, const QString &title, const QString &cDate = "1700000000000")
    {
        return QJsonObject{{"pjId", pjId},   {"title", title},  {"cId", "10002"}, {"prinId", "10002"},
                           {"coId", "20001"}, {"status", 1},     {"vb", 1},        {"cDate", cDate},
                           {"pjRemind", "1"}, {"mdId", "10002"}};
    }
    // prId "0" makes a root; a test inserts another prId for a reply. The default time is 500 ms
    // after projectJson's, so a row's time shows whether the project or the entry set it.
    static QJsonObject entryJson(const QString &pjId, const QString &rpId, const QString &text,
                                 const QString &cDate = "1700000000500")
    {
        return QJsonObject{{"pjId", pjId}, {"rpId", rpId}, {"mid", "10002"}, {"content", text}, {"cDate", cDate},
                           {"prId", "0"}, {"coId", "20001"}};
    }
    static std::shared_ptr<ProjectData> projectOf(const QJsonObject &o) { return RecordJson::decode<ProjectData>(json(o)); }
    // As the picker hands over a file of 企业文件: its record, already on
    // the server under `key`.
    static QVariant companyFile(const QString &key, const QString &name)
    {
        auto file = std::make_shared<PelmoFileModel>();
        file->url = key;
        file->id = key;
        file->name = name;
        file->setFileSize(QStringLiteral("1"));
        return QVariant::fromValue(file);
    }
    static std::shared_ptr<ProjectProgressData> entryOf(const QJsonObject &o)
    {
        return RecordJson::decode<ProjectProgressData>(json(o));
    }
    // A project message as the engine hands it over, with its category.
    static Messages::value_type projectMessage(int btype, const QJsonObject &content, int category = 7,
                                               int voiceType = 1)
    {
        // The counter is never put back between tests, so messages made here get different
        // numbers, from 5001 on.
        auto m = received(QString::number(btype), QString::number(++s_sendNo), json(content));
        m->msgType = category;
        m->voiceType = voiceType;
        m->warn_type = 1;
        m->warn_content = QStringLiteral("提醒 %1").arg(btype);
        m->mid = QStringLiteral("10002");
        m->setUserMid(kMid);
        return m;
    }
    // Stores a received message as the engine would after a handler took it.
    static void keep(const Messages::value_type &m)
    {
        // Clears the key the message carries before it is inserted. A failed ASSERT_TRUE leaves
        // this helper but not the test that called it.
        m->setPrimaryKey(QString());
        ASSERT_TRUE(db()->insertToDB(m));
    }
    static std::shared_ptr<ProjectMsgGroupData> row(const QString &pjId) { return ProjectMsgGroupData::rowOf(pjId); }
    // Filters by project alone, so side copies and other members' copies are counted too; ordering
    // by key keeps the indexes stable.
    static QList<std::shared_ptr<ProjectData>> stored(const QString &pjId)
    {
        return db()->search<ProjectData>(QVRDBWhere(QStringLiteral("pjId=?"), {pjId}), QStringLiteral("primaryKey"));
    }
    static QList<std::shared_ptr<ProjectProgressData>> progressRows(const QString &pjId)
    {
        return db()->search<ProjectProgressData>(QVRDBWhere(QStringLiteral("pjId=?"), {pjId}),
                                                 QStringLiteral("primaryKey"));
    }
    static std::shared_ptr<PelmoMsgGroupData> projectEntry() { return ProjectModule::talkListEntry(); }

    std::unique_ptr<GatewayProjects> projectsGateway;
    std::shared_ptr<ProjectModule> projectModule;
    static inline int s_sendNo = 5000;
};
