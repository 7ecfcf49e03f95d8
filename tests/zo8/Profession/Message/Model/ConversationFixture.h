/*
 * Replaces the hub's contact and discussion modules with in-memory fakes for the length of one
 * test and gives shortcuts for building rows and messages. A test fills the fakes' hashes, writes
 * messages with store, builds a conversation row with row and checks the table with stored. The
 * rows find the fakes through the hub, which is why SetUp saves the previous modules and TearDown
 * puts them back. A discussion request gets no answer by itself: the fake keeps the callback until
 * the test calls it.
 */
#pragma once

// Conversation rows on the program's hub: chat and the message layer
// plugged in (the chat fixture), a contact store and a discussion module of
// the test's own, and helpers that store received messages and rows.

#include "../../Chat/ChatFixture.h"

#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/DiscussModuleProtocol.h"
#include "Profession/Message/Model/ConversationDiscussion.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgRemindProtocol.h"

#include <QHash>

// Names and pictures by member id.
class FakeContacts : public ContactModuleProtocol {
public:
    // The second argument is ignored, so a person is found by member id alone. An unknown id gives
    // nullopt, which lets a test check rows whose partner is not in the store.
    std::optional<PelmoContactSummary> getContact(const QString &mid, const QString &) const override
    {
        if (!people.contains(mid))
            return std::nullopt;
        return people.value(mid);
    }
    // The loading methods do nothing and never call their completion, so code that waits for one
    // would not continue with this fake.
    void updateCompanyContactsFromServer(Completion, const QString &) override {}
    void updateFriendContactsFromServer(Completion) override {}
    void loadLabels() override {}
    void loadFriendContact(Completion) override {}
    void loadCompanyContact(const std::shared_ptr<CoInfoData> &, Completion) override {}
    void contactRowStored(const ContactData &) override {}
    void contactRowDeleted(const ContactData &) override {}
    void loadLabelFriends(const std::shared_ptr<FriendLabelData> &, const LabelPeopleCallback &) override {}

    QHash<QString, PelmoContactSummary> people;
};

class FakeDiscussion : public ConversationDiscussion {
public:
    explicit FakeDiscussion(QString id, QString name) : id(std::move(id)), name(std::move(name)) {}
    QString dId() const override { return id; }
    QVariant manIds() const override { return QStringLiteral("10001,10002"); }
    QStringList getJoinManUrls() override
    {
        // Counts the calls, so a test can tell that a row asked for the pictures even though the
        // list returned is empty.
        ++urlReads;
        return {};
    }
    QString getFullTitle() const override { return name; }
    QString id;
    QString name;
    int urlReads = 0;
};

class FakeRemind : public PelmoMsgRemindProtocol {
public:
    explicit FakeRemind(bool muted) : muted(muted) {}
    bool mute() const override { return muted; }
    bool muted;
};

// The discussion module as the conversation rows see it.
class FakeDiscussModule : public DiscussModuleProtocol, public ConversationDiscussionSource {
public:
    void correctionLaunching() override {}
    std::shared_ptr<ConversationDiscussion> storedDiscussion(const QString &dId) override { return stored.value(dId); }
    // Records the id and keeps the callback instead of answering, so a test can look at the row
    // before and after the reply. There is one slot: a second request replaces the callback of the
    // first, while requested keeps both ids.
    void requestDiscussion(const QString &dId, Loaded loaded) override
    {
        requested.append(dId);
        pending = std::move(loaded);
    }
    std::shared_ptr<PelmoMsgRemindProtocol> remindData(const QString &dId) override { return reminds.value(dId); }
    std::optional<NewestEntry> newestEntry(const QString &dId) override
    {
        // Checked first because value() on a missing id would return a default entry, which the
        // caller could not tell from a real one.
        if (!newest.contains(dId))
            return std::nullopt;
        return newest.value(dId);
    }

    QHash<QString, std::shared_ptr<ConversationDiscussion>> stored;
    QHash<QString, std::shared_ptr<PelmoMsgRemindProtocol>> reminds;
    QHash<QString, NewestEntry> newest;
    QStringList requested;
    Loaded pending;
};

class ConversationTest : public ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        // Saved after the base SetUp, which is when the hub holds the modules that TearDown has to
        // restore.
        savedContacts = hub->contactModule();
        savedDiscuss = hub->discussModule();
        contacts = std::make_shared<FakeContacts>();
        contacts->people.insert(kFriend, PelmoContactSummary{QStringLiteral("Lina Li"), QStringLiteral("zo/avatar/lina.png")});
        hub->setContactModule(contacts);
        // Tests start without a discussion module; one that needs it plugs in a FakeDiscussModule
        // itself.
        hub->setDiscussModule(nullptr);
    }

    void TearDown() override
    {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        // Restored before the base TearDown, so the base class finds the hub with the modules it
        // had after its own SetUp.
        hub->setContactModule(savedContacts);
        hub->setDiscussModule(savedDiscuss);
        ChatTest::TearDown();
    }

    // A stored received message of the login member.
    std::shared_ptr<PelmoMsgReceivedModel> store(int category, qint64 readed = 0, int warn = 1,
                                                 const QString &belongId = QString(), const QString &btype = QString(),
                                                 bool centre = false, const QString &owner = kMid)
    {
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        // The number is raised before use, so the first message of a test is 501 and its gmtCreate
        // is 1700000501000. The next is 502 and one second later, which makes a message stored
        // later the newer one as well.
        m->send_no = QString::number(++sendNo);
        m->msgType = category;
        m->readed = readed;
        m->warn_type = warn;
        m->belongId = belongId;
        m->btype = btype.isEmpty() ? QStringLiteral("1") : btype;
        m->couldInterMsgCenter = centre;
        m->gmtCreate = QString::number(1700000000000LL + sendNo * 1000);
        m->warn_content = QStringLiteral("alert %1").arg(sendNo);
        m->content = QStringLiteral("{}");
        m->setUserMid(owner);
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(m->inserToStorage());
        return m;
    }

    static std::shared_ptr<PelmoMsgGroupData> row(quint64 kind, const QString &id = QString())
    {
        auto r = std::make_shared<PelmoMsgGroupData>();
        r->dataType = kind;
        // A chat row is identified by friendId and every other kind by entityId; an id in the
        // wrong field would leave the row without its partner.
        if (kind == PelmoMsgGroupData::kTypeChat)
            r->friendId = id;
        else
            r->entityId = id;
        return r;
    }

    static int stored(const QString &where, const QVariantList &values = {})
    {
        return db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(where, values));
    }

    std::shared_ptr<FakeContacts> contacts;
    std::shared_ptr<ContactModuleProtocol> savedContacts;
    std::shared_ptr<DiscussModuleProtocol> savedDiscuss;
    // GoogleTest builds a new fixture object for each test, so the numbers start again from 500
    // every time.
    qint64 sendNo = 500;
};
