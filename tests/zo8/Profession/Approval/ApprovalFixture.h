/*
 * Builds the ground that approval tests stand on, adding approvals to the discussion fixture. The
 * suite step registers the approval handler and module once per process. Before each test, the
 * approval answers are installed on the shared gateway and earlier approval rows are deleted from
 * the database. Tests then build messages with approvalMessage(), pass them through the engine or
 * store them with keep(), and look at the outcome through row(), stored() and pending(), which
 * read the same database.
 */
#pragma once

// Approvals against the fake gateway: the discussion fixture's hub,
// session, inbox, receive engine and contact stand-in, the gateway's
// approval answers, the approval module and the approval handler.

#include "../Discuss/DiscussFixture.h"

#include "Profession/Approval/ApprovalMessageHandle.h"
#include "Profession/Approval/ApprovalModule.h"
#include "Profession/Approval/ApprovalRegistration.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalMsgGroupData.h"
#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalReplyData.h"

#include "Core/Model/Company/CoInfoData.h"

#include "GatewayApprovals.h"

#include <QJsonArray>

class ApprovalTest : public DiscussTest {
protected:
    // Seeded: lina's, waiting for the login member's decision.
    static inline const QString kSupplies = QStringLiteral("7300000001");
    // Seeded: the login member's, waiting for lina.
    static inline const QString kLeave = QStringLiteral("7300000003");
    static inline const QString kOtherCoId = QStringLiteral("20002");
    static inline const QString kForeignCoId = QStringLiteral("29999");

    // Runs once for each suite derived from this class, so the static locals keep a second suite
    // in the same process from registering again or adding a second handler. Registration comes
    // before the base set-up; the handler comes after it, because engine() belongs to the base
    // fixture.
    static void SetUpTestSuite()
    {
        static bool once = [] {
            ApprovalRegistration::registerWithHub();
            ApprovalRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        DiscussTest::SetUpTestSuite();
        static bool handler = [] {
            engine()->addHandle(std::make_shared<ApprovalMessageHandle>());
            if (!PelmoMainModule::mainModule()->approvalModule())
                PelmoMainModule::mainModule()->setApprovalModule(std::make_shared<ApprovalModule>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        DiscussTest::SetUp();
        approvalsGateway = std::make_unique<GatewayApprovals>(gateway, *inbox);
        approvalsGateway->install();
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<ApprovalData>(), &QVRRecordClass::of<ApprovalMsgGroupData>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
        // This table is not emptied whole: only rows of dataType 12 go, and the other rows are
        // left alone.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(), QVRDBWhere(QStringLiteral("dataType=?"), {12}));
        module = ApprovalRegistration::approvalModule();
        // The member's companies.
        for (const QString &co : {kCoId, kOtherCoId}) {
            auto company = std::make_shared<CoInfoData>();
            company->setCoId(co);
            PelmoMainModule::mainModule()->addCos(company);
        }
    }

    void TearDown() override
    {
        // The gateway stops first, so no request can reach an approval answer while the object
        // that installed it is being destroyed.
        gateway.stop();
        approvalsGateway.reset();
        DiscussTest::TearDown();
    }

    static QString json(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    // An approval message as the engine hands it over.
    static Messages::value_type approvalMessage(int btype, const QJsonObject &content, const QString &coId = kCoId)
    {
        // The counter is raised here and reused for the time below: the first message gets number
        // 501 and gmtCreate 1797000000501. Later messages are therefore newer, across tests too.
        auto m = received(QString::number(btype), QString::number(++s_sendNo), json(content));
        m->warn_type = 1;
        m->warn_content = QStringLiteral("提醒 %1").arg(btype);
        m->gmtCreate = QString::number(1797000000000LL + s_sendNo);
        m->setCoId(coId);
        m->setUserMid(kMid);
        return m;
    }
    static std::shared_ptr<ApprovalMsgGroupData> row(const QString &aId, const QString &coId = kCoId)
    {
        return ApprovalMsgGroupData::rowOf(aId, coId);
    }
    static std::shared_ptr<ApprovalData> stored(const QString &aId, const QString &coId = kCoId)
    {
        return db()->searchSingle<ApprovalData>(
            QVRDBWhere(QStringLiteral("userMid=? and aId=? and coId=?"), {kMid, aId, coId}));
    }
    static int pending(const QString &coId = kCoId)
    {
        return db()->rowCount<ApprovalData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=? and dStatus='12' and aStatus='1'"), {kMid, coId}));
    }
    // Stores a received message as the engine would after a handler took it.
    static void keep(const Messages::value_type &m)
    {
        // The key is cleared so that the insert does not carry over one the message already has.
        m->setPrimaryKey(QString());
        ASSERT_TRUE(db()->insertToDB(m));
    }

    std::unique_ptr<GatewayApprovals> approvalsGateway;
    std::shared_ptr<ApprovalModule> module;
    static inline int s_sendNo = 500;
};
