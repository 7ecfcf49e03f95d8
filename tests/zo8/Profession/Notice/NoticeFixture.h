/*
 * Gives the notice tests a common ground on top of the discussion fixture. The hub registrations,
 * the message handler and the module are set up once for the whole test program, while each test
 * gets its own gateway answers and emptied notice tables. The helpers lead a notice along its
 * usual path: JSON object, decoded record or received message, then stored rows. A stored notice
 * is either a list copy (temp 0) or a message copy (temp 1), and the tests tell them apart by that
 * flag.
 */
#pragma once

// Notices against the fake gateway: the discussion fixture's hub, session,
// inbox, receive engine and contact stand-in, the gateway's notice answers,
// the notice module and handler.

#include "../Discuss/DiscussFixture.h"

#include "Profession/Notice/Model/NoticeData.h"
#include "Profession/Notice/Model/NoticeTypeData.h"
#include "Profession/Notice/NoticeMessageHandle.h"
#include "Profession/Notice/NoticeModule.h"
#include "Profession/Notice/NoticeRegistration.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Contact/ContactModule.h"

#include "GatewayNotice.h"

#include <QJsonArray>

class NoticeTest : public DiscussTest {
protected:
    static void SetUpTestSuite()
    {
        // gtest calls this for every suite derived from the fixture; the function-local statics
        // let the registrations run just the first time.
        static bool once = [] {
            NoticeRegistration::registerWithHub();
            NoticeRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        DiscussTest::SetUpTestSuite();
        // The engine is asked for after the base set-up has run, and a module the hub already
        // holds is kept.
        static bool handler = [] {
            engine()->addHandle(std::make_shared<NoticeMessageHandle>());
            if (!PelmoMainModule::mainModule()->noticeModule())
                PelmoMainModule::mainModule()->setNoticeModule(std::make_shared<NoticeModule>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        DiscussTest::SetUp();
        noticeGateway = std::make_unique<GatewayNotice>(gateway, *inbox);
        noticeGateway->install();
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<NoticeData>(), &QVRRecordClass::of<NoticeTypeData>(),
                                          &QVRRecordClass::of<PelmoMsgReceivedModel>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(),
                              QVRDBWhere(QStringLiteral("dataType=?"), {NoticeModule::kListType}));
        module = PelmoMainModule::mainModule()->noticeModule();
    }

    void TearDown() override
    {
        // The gateway stops before the object that installed its notice answers goes.
        gateway.stop();
        store.reset();
        noticeGateway.reset();
        DiscussTest::TearDown();
    }

    static QString json(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    static QJsonObject noticeJson(const QString &id, const QString &title, const QString &gmtCreate = "1700000000000",
                                  const QString &coId = "20001")
    {
        return QJsonObject{{"id", id},        {"title", title},     {"summary", title + "的摘要"},
                           {"coId", coId},    {"cId", "10003"},     {"gmtCreate", gmtCreate},
                           {"clId", "91001"}, {"content", "正文"}};
    }
    static std::shared_ptr<NoticeData> noticeOf(const QJsonObject &o) { return RecordJson::decode<NoticeData>(json(o)); }
    static Messages::value_type noticeMessage(const QJsonObject &content, const QString &btype = "404")
    {
        // Each message takes a fresh send number, 9001 first, so a notice delivered twice arrives
        // as two different messages.
        auto m = received(btype, QString::number(++s_sendNo), json(content));
        m->msgType = 12;
        m->warn_type = 1;
        m->setUserMid(kMid);
        return m;
    }
    static QList<std::shared_ptr<NoticeData>> rows(bool temp)
    {
        // Ordered by key, so first() is the row with the lowest key and not the newest notice.
        return db()->search<NoticeData>(QVRDBWhere(QStringLiteral("temp=?"), {temp ? 1 : 0}), QStringLiteral("primaryKey"));
    }
    static std::shared_ptr<PelmoMsgGroupData> noticeEntry() { return NoticeModule::talkListEntry(); }

    // A contact store that holds the seeded members only; nobody else can
    // be fetched.
    void useContactStore()
    {
        QVRDBHelper *helper = QVRDBHelper::shareDBHelper();
        helper->createTableWithModelClass<CompanyContactData>();
        helper->executeSQL(QStringLiteral("delete from CompanyContactData"), {}, QStringLiteral("CompanyContactData"));
        store = std::make_unique<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
        for (const auto &[mid, name] : {std::pair{"10001", "张伟"}, {"10002", "李娜"}, {"10003", "王强"}}) {
            auto c = std::make_shared<CompanyContactData>();
            c->setUserMid(kMid);
            c->mid = QLatin1String(mid);
            c->setCoId(kCoId);
            c->mName = QString::fromUtf8(name);
            c->status = 1;
            // A failed ASSERT leaves this helper alone; the calling test goes on with the members
            // stored so far.
            ASSERT_TRUE(c->inserToStorage());
        }
    }

    std::unique_ptr<ContactModule> store;
    std::unique_ptr<GatewayNotice> noticeGateway;
    std::shared_ptr<NoticeModule> module;
    // Shared by all suites of the program and not reset between tests.
    static inline int s_sendNo = 9000;
};
