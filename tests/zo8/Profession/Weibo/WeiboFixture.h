/*
 * Layers circle support on the discussion fixture: suite setup registers the record classes and
 * screens and adds the handler to the engine, and each test then gets its own circle answers on
 * the gateway and emptied post, reply and received-message tables. The static helpers feed tests
 * from there. Some build post JSON or incoming messages, others store a post directly or read back
 * what the database holds. Both database helpers for posts work per owner, so a test can tell one
 * member's copies from another's.
 */
#pragma once

// The colleague circle against the fake gateway: the discussion fixture's
// hub, session, inbox, receive engine and contact stand-in, the gateway's
// circle answers, and the circle handler on the engine.

#include "../Discuss/DiscussFixture.h"

#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboReplyData.h"
#include "Profession/Weibo/ShareMessageHandle.h"
#include "Profession/Weibo/WeiboRegistration.h"

#include "GatewayColleagueCircle.h"

#include <QDir>
#include <QJsonArray>

class WeiboTest : public DiscussTest {
protected:
    static inline const QString kPost = QStringLiteral("5000000004");  // zhangwei's, in the seeded world

    static void SetUpTestSuite()
    {
        // GoogleTest calls this for every suite deriving from the fixture, so function-local
        // statics limit the registrations, and the handler below, to one run per process.
        static bool once = [] {
            WeiboRegistration::registerWithHub();
            WeiboRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        DiscussTest::SetUpTestSuite();
        static bool handler = [] {
            engine()->addHandle(std::make_shared<ShareMessageHandle>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        DiscussTest::SetUp();
        // Needs the base setup first, since the inbox is dereferenced here.
        circle = std::make_unique<GatewayColleagueCircle>(gateway, *inbox);
        circle->install();
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<WeiboData>(), &QVRRecordClass::of<WeiboReplyData>(),
                                          &QVRRecordClass::of<PelmoMsgReceivedModel>()})
            db()->deleteWithClass(*cls, QVRDBWhere());
    }

    void TearDown() override
    {
        // The gateway stops before its circle answers are destroyed, and the circle goes before
        // the base tears down the inbox it was built on.
        gateway.stop();
        circle.reset();
        DiscussTest::TearDown();
    }

    static QString json(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    static QJsonObject postJson(const QString &msgId, const QString &author = "10002", const QString &clId = "52001")
    {
        return QJsonObject{{"msgId", msgId}, {"mid", author}, {"content", "周会纪要"}, {"clId", clId},
                           {"gmtCreate", "1700000000000"}, {"isPublic", "1"}};
    }
    static Messages::value_type circleMessage(const QString &btype, const QString &content, int warn = 1,
                                              const QString &to = kMid)
    {
        // The counter is raised before use, so the first number is 50001, and no two messages
        // built here share one within a process.
        auto m = received(btype, QString::number(++s_sendNo), content);
        m->warn_type = warn;
        m->mid = to;
        m->setCoId(kCoId);
        return m;
    }
    static QList<std::shared_ptr<WeiboData>> copies(const QString &msgId, const QString &owner = kMid)
    {
        // The condition leaves temp open, so a post held as both feed copy and message copy yields
        // two records.
        return db()->search<WeiboData>(QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {owner, msgId}),
                                       QStringLiteral("temp"));
    }
    static QList<std::shared_ptr<WeiboReplyData>> storedReplies(const QString &msgId)
    {
        // Unlike the post lookup, this does not filter by owner.
        return db()->search<WeiboReplyData>(QVRDBWhere(QStringLiteral("msgId=?"), {msgId}));
    }
    // A post of the member as its feed copy (temp false) or message copy.
    static std::shared_ptr<WeiboData> storePost(const QJsonObject &content, bool temp, const QString &owner = kMid)
    {
        auto post = RecordJson::decode<WeiboData>(json(content));
        post->setUserMid(owner);
        post->setCoId(kCoId);
        post->temp = temp;
        // EXPECT rather than ASSERT, because ASSERT macros need a void function; a failed insert
        // fails the test but the post is still returned.
        EXPECT_TRUE(post->inserToStorage());
        return post;
    }

    // With ZO_SCREENSHOT_DIR set, the widget is saved there under the name.
    static void saveShot(QWidget *view, const QString &name)
    {
        if (const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR"); !folder.isEmpty() && view) {
            QDir().mkpath(folder);
            view->grab().save(QDir(folder).filePath(name));
        }
    }

    std::unique_ptr<GatewayColleagueCircle> circle;
    static inline int s_sendNo = 50000;
};
