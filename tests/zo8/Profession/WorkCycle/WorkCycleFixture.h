/*
 * Gives the work-circle tests a registration that runs once per process, empty post and
 * received-message tables before each test, and helpers that turn JSON into records and messages.
 * A test builds a body with postJson or replyJson, wraps it with cycleMessage, passes it to a
 * handler and reads the result back through stored and replyIds. One post can be held twice for
 * the same member, told apart by temp, so a lookup names owner, message id and temp together.
 */
#pragma once

// The work circle against the fake gateway: the discussion fixture's hub,
// session, inbox, receive engine and contact table, with the work-circle
// records, handler and module registered.

#include "../Discuss/DiscussFixture.h"

#include "Profession/WorkCycle/Model/WorkCycleData.h"
#include "Profession/WorkCycle/Model/WorkCycleReplyData.h"
#include "Profession/WorkCycle/Model/WorkCycleReplyStorageKeyModel.h"
#include "Profession/WorkCycle/WorkCycleMarksSource.h"
#include "Profession/WorkCycle/WorkCycleMessageHandle.h"
#include "Profession/WorkCycle/WorkCycleRegistration.h"

#include <QJsonArray>

class WorkCycleTest : public DiscussTest {
protected:
    static void SetUpTestSuite()
    {
        // A function-local static runs its lambda on the first call only, so a derived suite that
        // runs this set-up again does not register the hub and screens twice.
        static bool once = [] {
            WorkCycleRegistration::registerWithHub();
            WorkCycleRegistration::registerScreens();
            MessageRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        DiscussTest::SetUpTestSuite();
        static bool handler = [] {
            engine()->addHandle(std::make_shared<WorkCycleMessageHandle>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        DiscussTest::SetUp();
        // The empty condition does not limit the owner, so rows filed for other members go as
        // well; tests that count rows depend on that.
        db()->deleteWithClass(QVRRecordClass::of<WorkCycleData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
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
    // A post as the server sends it: lists as arrays.
    static QJsonObject postJson(const QString &msgId, const QString &mid = QStringLiteral("10002"),
                                const QJsonArray &praisers = {}, const QJsonArray &replies = {})
    {
        return QJsonObject{{"msgId", msgId},         {"mid", mid},         {"content", "周末去爬山"},
                           {"gmtCreate", "1700000000000"}, {"authority", 1}, {"praiseList", praisers},
                           {"replyList", replies}};
    }
    static std::shared_ptr<WorkCycleData> postOf(const QJsonObject &o)
    {
        return RecordJson::decode<WorkCycleData>(json(o));
    }
    static std::shared_ptr<WorkCycleReplyData> replyOf(const QJsonObject &o)
    {
        return RecordJson::decode<WorkCycleReplyData>(json(o));
    }
    static std::shared_ptr<WorkCycleData> stored(const QString &msgId, bool temp, const QString &owner = kMid)
    {
        // Gives null when no row matches, which is how the tests check that a copy is gone.
        return db()->searchSingle<WorkCycleData>(QVRDBWhere(QStringLiteral("userMid=? and msgId=? and temp=?"),
                                                            {owner, msgId, QLatin1String(temp ? "1" : "0")}));
    }
    static QStringList replyIds(const WorkCycleData &post)
    {
        QStringList out;
        // A record of type 1 is praise and shows as "praise:" plus its content; any other shows
        // its replyId. One list thus checks both kinds and their order, as in "praise:李娜", "31".
        for (const auto &reply : post.replyRecords())
            out << (reply->type == 1 ? QStringLiteral("praise:") + reply->content : reply->replyId);
        return out;
    }
    static Messages::value_type cycleMessage(const QString &btype, const QJsonObject &content, const QString &owner = kMid)
    {
        // The counter is raised before use, so the first message gets 7001 and no two built here
        // share a send number.
        auto m = received(btype, QString::number(++s_cycleSendNo), json(content));
        m->setUserMid(owner);
        return m;
    }
    static inline qint64 s_cycleSendNo = 7000;
};
