/*
 * Gives each discussion test a client with known contacts, empty discussion tables and a server
 * that answers discussion requests. The suite set-up registers the module and the message handler
 * once per process, and SetUp then wraps the current hub, installs the gateway answers and clears
 * what earlier tests stored. Tests drive the module or a handler and read the outcome back through
 * the row helpers, the text lists or a notification log. TearDown takes the pieces away in
 * reverse, because they refer to objects of the chat fixture.
 */
#pragma once

// Discussions against the fake gateway: the chat fixture's hub, session,
// inbox and receive engine, the gateway's discussion answers, the
// discussion module and handler, and a contact table standing in for the
// contact store (names, avatars and the login member's role).

#include "../Chat/ChatFixture.h"

#include "Profession/Discuss/DiscussMessageHandle.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Core/Model/Contact/ContactData.h"
#include "foundation/NotificationCenter.h"

#include "GatewayDiscussion.h"

#include <QHash>
#include <mutex>

// The real hub for everything but contacts and the role, which tests set.
class DiscussContacts : public PelmoMainModuleProtocol {
public:
    // Puts itself in the hub's place for as long as it lives, and the destructor puts the wrapped
    // hub back. The hub is not owned and must outlive this object, since the forwarding methods
    // call into it.
    explicit DiscussContacts(PelmoMainModuleProtocol *hub) : m_hub(hub) { setMainModule(this); }
    ~DiscussContacts() override { setMainModule(m_hub); }

    std::shared_ptr<BaseData> loginRecord() const override { return m_hub->loginRecord(); }
    QString mid() const override { return m_hub->mid(); }
    QString coId() const override { return m_hub->coId(); }
    QString key() const override { return m_hub->key(); }
    QVRDBMapper *dbModule() const override { return m_hub->dbModule(); }
    // Looks the member up by mid alone; the second argument is ignored. An unknown mid gives
    // nullopt, which is how a test gets a sender without a name.
    std::optional<PelmoContactSummary> contact(const QString &mid, const QString &) const override
    {
        std::lock_guard guard(m_lock);
        const auto it = people.constFind(mid);
        if (it == people.cend())
            return std::nullopt;
        // The entry is copied into the result while the lock is still held, so the caller keeps no
        // reference into the hash.
        return *it;
    }
    int userRoleId(const QString &) const override { return role; }

    void add(const QString &mid, const QString &name, const QString &logo = QString())
    {
        std::lock_guard guard(m_lock);
        people.insert(mid, PelmoContactSummary{name, logo});
    }

    QHash<QString, PelmoContactSummary> people;
    int role = 1;

private:
    PelmoMainModuleProtocol *m_hub;
    mutable std::mutex m_lock;
};

// Records every post of one notification name on the main thread.
class NotificationLog {
public:
    // The observer captures this, so the destructor has to remove it before the log goes out of
    // scope.
    explicit NotificationLog(const QString &name)
    {
        m_token = NotificationCenter::defaultCenter().addObserver(name, [this](const Notification &n) {
            // Each post adds one item, even when it carries an empty list, so the size counts
            // posts and not messages.
            objects.append(n.object);
        });
    }
    ~NotificationLog() { NotificationCenter::defaultCenter().removeObserver(m_token); }
    QList<QVariant> objects;

private:
    NotificationCenter::Token m_token;
};

class DiscussTest : public ChatTest {
protected:
    static inline const QString kCoId = QStringLiteral("20001");
    static inline const QString kWeekly = QStringLiteral("30001");    // managed by the login member
    static inline const QString kProduct = QStringLiteral("30002");   // managed by lina
    static inline const QString kUntitled = QStringLiteral("30003");

    static void SetUpTestSuite()
    {
        // A static local runs its initialiser once per process, however many times gtest sets up a
        // suite. Registration comes before the chat fixture's own set-up; the handler below comes
        // after it, as it uses the engine and the main module.
        static bool once = [] {
            DiscussRegistration::registerWithHub();
            return true;
        }();
        Q_UNUSED(once)
        ChatTest::SetUpTestSuite();
        static bool handler = [] {
            engine()->addHandle(std::make_shared<DiscussMessageHandle>());
            if (!PelmoMainModule::mainModule()->discussModule())
                PelmoMainModule::mainModule()->setDiscussModule(std::make_shared<DiscussModule>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        ChatTest::SetUp();
        // Has to follow ChatTest::SetUp, as it wraps whichever hub is the main module at this
        // moment.
        contacts = std::make_unique<DiscussContacts>(PelmoMainModule::mainModule());
        contacts->add(QStringLiteral("10001"), QStringLiteral("张伟"), QStringLiteral("zo/avatar/zhangwei.png"));
        contacts->add(QStringLiteral("10002"), QStringLiteral("李娜"), QStringLiteral("zo/avatar/lina.png"));
        contacts->add(QStringLiteral("10003"), QStringLiteral("王强"), QStringLiteral("zo/avatar/wangqiang.png"));
        DiscussData::clearShareCache();
        discussGateway = std::make_unique<GatewayDiscussion>(gateway, *inbox);
        discussGateway->install();
        // A where clause without a condition matches every row, so these calls empty the four
        // tables.
        db()->deleteWithClass(QVRRecordClass::of<DiscussData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<DiscussProgressData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<DiscussShowData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<DiscussRemindData>(), QVRDBWhere());
        discuss = DiscussRegistration::discussModule();
        // The module comes from the registration and not from this object, while the callbacks
        // capture this. They are set for each test so that texts land in the lists of the test
        // that is running.
        discuss->setShowText([this](const QString &text) { toasts.append(text); });
        discuss->setShowAlert([this](const QString &text) { alerts.append(text); });
    }

    void TearDown() override
    {
        // Requests still in flight must not reach handlers about to go.
        gateway.stop();
        discussGateway.reset();
        // Puts the wrapped hub back as main module before the chat fixture is torn down.
        contacts.reset();
        ChatTest::TearDown();
    }

    // The gateway's discussion as the client decodes it.
    std::shared_ptr<DiscussData> serverDiscussion(const QString &dId) const
    {
        return DiscussJson::decode<DiscussData>(discussGateway->discussion(dId).toVariantMap());
    }
    // Reads the stored list row, not the live object. It returns null when the discussion is not
    // on the list, so tests use it for absence too.
    static std::shared_ptr<PelmoMsgGroupData> entry(const QString &dId)
    {
        return db()->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("entityId=? and dataType=?"), {dId, 3}));
    }
    static QList<std::shared_ptr<DiscussProgressData>> progress(const QString &dId)
    {
        // Adding 0 makes SQLite order the ids as numbers; as text, "10" would come before "9".
        return db()->search<DiscussProgressData>(QVRDBWhere(QStringLiteral("dId=?"), {dId}),
                                                 QStringLiteral("talkId+0"));
    }
    static std::shared_ptr<DiscussProgressData> storedProgress(qint64 talkId)
    {
        return db()->searchSingle<DiscussProgressData>(QVRDBWhere(QStringLiteral("talkId=?"), {talkId}));
    }
    // Stores the conversation copy of a gateway discussion.
    void storeCopy(const QString &dId)
    {
        auto copy = serverDiscussion(dId);
        ASSERT_TRUE(copy);
        // temp tells the conversation copy from the list row of the same dId, which is stored with
        // temp 0.
        copy->temp = true;
        copy->setPrimaryKey(QString());
        ASSERT_TRUE(copy->inserToStorage());
    }
    static std::shared_ptr<DiscussData> conversationCopyOf(const QString &dId)
    {
        return DiscussModule::conversationCopy(dId);
    }
    // A 906 as the engine hands it over.
    static Messages::value_type discussMessage(const QString &sendNo, const QString &dId, const QString &rpId,
                                               const QString &from, const QString &text)
    {
        // cDate ends in 123 while the pull's time ends in 000, so a stored time shows which of the
        // two was used.
        const QJsonObject content{{"dId", dId}, {"rpId", rpId}, {"mid", from}, {"content", text},
                                  {"cDate", "1700000000123"}};
        auto m = received(QStringLiteral("906"), sendNo,
                          QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact)));
        // With 6, 1 and 1 the handler's remindOf gives "1", so a message from here does not mute
        // its discussion unless a test changes a value.
        m->msgType = 6;
        m->warn_type = 1;
        m->voiceType = 1;
        return m;
    }

    std::unique_ptr<DiscussContacts> contacts;
    std::unique_ptr<GatewayDiscussion> discussGateway;
    std::shared_ptr<DiscussModule> discuss;
    QStringList alerts;
};
