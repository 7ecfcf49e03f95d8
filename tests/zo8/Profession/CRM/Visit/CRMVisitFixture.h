/*
 * Gives a CRM test a database with empty visit tables and a gateway that can answer for visits, on
 * top of what DiscussTest sets up. Registration happens once, partly before and partly after the
 * base suite set-up, while the gateway helpers and the cleared tables are renewed for each test.
 * The static helpers follow a record's path: they build JSON, decode it through RecordJson, and
 * look up the rows that a test stored. Tear-down runs in the reverse order of set-up, because the
 * later helper is built from the earlier one.
 */
#pragma once

// Visit records and CRM messages against the fake gateway: the discussion
// fixture's hub, session, inbox, receive engine and contact table, with the
// gateway's clients and visit records, and the CRM records, module and
// handler registered.

#include "../../Discuss/DiscussFixture.h"

#include "Profession/CRM/Visit/CRMMessageHandle.h"
#include "Profession/CRM/Visit/CRMModule.h"
#include "Profession/CRM/Visit/CRMVisitRegistration.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"
#include "Profession/CRM/Visit/Model/CRMVisitData.h"
#include "Profession/CRM/Visit/Model/CRMVisitMsgGroupdata.h"
#include "Profession/CRM/Visit/Model/CRMVisitReplyData.h"
#include "Core/Model/RecordJson.h"

#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"

#include <QJsonArray>

class CRMVisitTest : public DiscussTest {
protected:
    static void SetUpTestSuite()
    {
        // A static local set by a lambda called on the spot runs its body the first time only, so
        // a repeated suite set-up registers nothing twice. It stands before the base set-up so
        // that the CRM records and screens are already registered when that runs.
        static bool once = [] {
            CRMVisitRegistration::registerWithHub();
            CRMVisitRegistration::registerScreens();
            MessageRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        DiscussTest::SetUpTestSuite();
        // The same once-only pattern, but after the base set-up. Without the static, each further
        // run of the suite set-up would hand the engine another CRMMessageHandle.
        static bool handler = [] {
            engine()->addHandle(std::make_shared<CRMMessageHandle>());
            // A module that is already in place is kept, so objects holding on to it do not end up
            // with a different one.
            if (!PelmoMainModule::mainModule()->crmMoudule())
                PelmoMainModule::mainModule()->setCrmMoudule(std::make_shared<CRMModule>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        DiscussTest::SetUp();
        crmGateway = std::make_unique<GatewayCrm>(gateway);
        crmGateway->install();
        // Takes references to the CRM gateway and the inbox, so both must exist by now.
        visits = std::make_unique<GatewayCrmVisits>(gateway, *crmGateway, *inbox);
        visits->install();
        for (const QVRRecordClass *cls :
             {&QVRRecordClass::of<CRMVisitData>(), &QVRRecordClass::of<CRMDraftData>(),
              &QVRRecordClass::of<CRMVisitMsgGroupdata>(), &QVRRecordClass::of<PelmoMsgReceivedModel>(),
              &QVRRecordClass::of<PelmoMsgGroupData>()}) {
            // Creating comes before deleting so that the delete has a table to work on. The tests
            // count rows, so anything left by an earlier test would make their numbers wrong.
            db()->createTableWithModelClass(*cls);
            db()->deleteWithClass(*cls, QVRDBWhere());
        }
    }

    void TearDown() override
    {
        // The gateway stops before the helpers built on it go away. Then visits is released before
        // crmGateway, which it was given by reference, and the base is torn down last.
        gateway.stop();
        visits.reset();
        crmGateway.reset();
        DiscussTest::TearDown();
    }

    static QString json(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    static QJsonObject replyJson(const QString &msgId, const QString &replyId, const QString &mid,
                                 const QString &content = QStringLiteral("好"))
    {
        return QJsonObject{{"msgId", msgId}, {"replyId", replyId}, {"mid", mid}, {"content", content},
                           {"gmtCreate", "1700000000000"}};
    }
    // A record as the server sends it: lists as arrays.
    static QJsonObject recordJson(const QString &msgId, const QString &mid = QStringLiteral("10002"),
                                  const QJsonArray &likers = {}, const QJsonArray &replies = {})
    {
        // The ids, the date and the type are text, not numbers. Without arguments both lists are
        // present but empty, so a test can start from a record with no likes and no replies.
        return QJsonObject{{"msgId", msgId},           {"mid", mid},          {"content", "上门拜访"},
                           {"recordDate", "1700000000000"}, {"type", "1"},    {"customerName", "星辰科技"},
                           {"customerId", "9100000001"}, {"praiseList", likers}, {"replyList", replies},
                           {"files", QJsonArray()}};
    }
    static std::shared_ptr<CRMVisitData> recordOf(const QJsonObject &o)
    {
        // Goes through text instead of handing over the object, so the decoder parses just as it
        // would a reply from the server.
        return RecordJson::decode<CRMVisitData>(json(o));
    }
    static std::shared_ptr<CRMVisitReplyData> replyOf(const QJsonObject &o)
    {
        return RecordJson::decode<CRMVisitReplyData>(json(o));
    }
    // One msgId can have two rows, which differ in temp, so the flag is part of the search. It is
    // compared as the text "1" or "0".
    static std::shared_ptr<CRMVisitData> stored(const QString &msgId, bool temp, const QString &owner = kMid)
    {
        return db()->searchSingle<CRMVisitData>(QVRDBWhere(QStringLiteral("userMid=? and msgId=? and temp=?"),
                                                           {owner, msgId, QLatin1String(temp ? "1" : "0")}));
    }
    // Leaves out owner and temp on purpose: a record stored with both flags counts as 2.
    static int copies(const QString &msgId)
    {
        return int(db()->rowCount<CRMVisitData>(QVRDBWhere(QStringLiteral("msgId=?"), {msgId})));
    }
    // The display list: "likes:names" for the likes row, else the reply ids.
    static QStringList rowsOf(const CRMVisitData &record)
    {
        QStringList out;
        for (const auto &reply : record.replyRecords())
            out << (reply->isLikesRow() ? QStringLiteral("likes:") + reply->content : reply->replyId);
        return out;
    }
    static Messages::value_type crmMessage(const QString &btype, const QJsonObject &content,
                                           const QString &warn = QString(), int warnType = 1,
                                           const QString &owner = kMid, const QString &coId = kCoId)
    {
        // The number is raised before use, so the first message built gets 8001.
        auto m = received(btype, QString::number(++s_crmSendNo), json(content));
        m->setUserMid(owner);
        m->setCoId(coId);
        m->warn_type = warnType;
        m->warn_content = warn;
        return m;
    }
    static std::shared_ptr<PelmoMsgGroupData> conversationRow()
    {
        return db()->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {kMid, CRMModule::kConversationType}));
    }
    // Shared by the tests of the process and not reset in SetUp, so two messages made by
    // crmMessage() do not carry the same send number.
    static inline qint64 s_crmSendNo = 8000;

    // Members are destroyed in reverse order, so keep visits below the gateway it refers to.
    std::unique_ptr<GatewayCrm> crmGateway;
    std::unique_ptr<GatewayCrmVisits> visits;
};
