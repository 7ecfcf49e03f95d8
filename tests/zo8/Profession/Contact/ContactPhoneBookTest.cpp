// The mirror of the phone's address book: what a read stores, what it asks
// the server about (request 1306) and what the answer changes.

#include "ContactFixture.h"

#include "Cache/QVRFileCache.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Foundation/QVRJsonReader.h"
#include "Network/QVRNetworkProtocol.h"
#include "TestSupport.h"
#include "foundation/Dispatch.h"
#include "foundation/UserDefaults.h"
#include "services/AddressBook.h"

#include <atomic>

namespace {

// Plays the device's address book once setShared has installed it. The granted flag rules both
// steps: it is the answer to the access question, and while it is false the people come back as an
// empty list even if a test has filled them in.
class FakeAddressBook : public AddressBook {
public:
    void requestAccess(const QString &account, AccessCallback callback) override
    {
        // The account is noted on the calling thread before the answer is queued, so a finished
        // read has its account in the list. The queued block reads granted when it runs, not when
        // access was asked for.
        accounts.append(account);
        // Answered from another thread, as a question on the main thread would be.
        DispatchQueue::globalQueue()->async([this, callback] { callback(granted); });
    }
    QList<AddressBookPerson> copyArrayOfAllPeople(const QString &) override { return granted ? people : QList<AddressBookPerson>(); }

    bool granted = true;
    QStringList accounts;
    QList<AddressBookPerson> people;
};

// Answers 1306 with a scripted list: the pre-complete step on a worker
// thread, then the completion on the main thread.
class PhoneServer : public QVRNetworkProtocol {
public:
    // Notes what was asked, then plays the two steps in their real order: pre builds a result from
    // the response on a worker, and complete gets the same response and that result on the main
    // thread. The failure block is not used, and nullptr goes back because no HTTP request exists.
    QVRHttpRequestPtr baseNetworkTaskPreComplete(const QVRJsonModelPtr &param, QVRPreCompleteBlock pre,
                                                 QVRPreCompleteResultBlock complete, QVRFailedBlock) override
    {
        // The cast is unchecked, so whatever is sent through this network has to be a
        // ServiceParam.
        const auto request = std::static_pointer_cast<ServiceParam>(param);
        {
            std::lock_guard guard(lock);
            codes.append(int(request->itype()));
            // The people asked about travel as JSON text inside the manMsg parameter. It is parsed
            // back here so that a test can compare single entries instead of a string.
            asked.append(QVRJsonReader::parse(QStringView(request->getParams().value(QStringLiteral("manMsg")).toString())).toList());
        }
        // Copied before the block is queued, so a test that scripts another answer later does not
        // change this response.
        const QVariantList list = answer;
        DispatchQueue::globalQueue()->async([this, pre, complete, list] {
            auto response = std::make_shared<PelmoResponseModel>();
            response->initWithDictionary({{QStringLiteral("ret"), 0}, {QStringLiteral("list"), list}});
            const std::any result = pre(response);
            dispatchMainAsync([complete, response, result] { complete(response, result); });
            ++answered;
        });
        return nullptr;
    }

    std::mutex lock;
    QList<int> codes;
    QList<QVariantList> asked;
    QVariantList answer;
    // Goes up after pre has run and the completion has been queued. A count of 1 therefore says
    // that the worker step of the first request is over, not that its completion has already run.
    std::atomic<int> answered{0};
};

// The phone number is taken over as written, dashes and blanks included, because cleaning it is
// part of what the tests check.
AddressBookPerson person(qint64 id, const QString &name, const QString &phone, const QDateTime &modified,
                         const QString &email = QString())
{
    AddressBookPerson p;
    p.recordId = id;
    p.compositeName = name;
    p.firstPhone = phone;
    p.firstEmail = email;
    p.modificationDate = modified;
    return p;
}

}  // namespace

// Connects the contact module to the scripted address book and server. Tests fill book and
// server->answer, call read(), and then wait on server->answered, since the server's answer is
// counted apart from the read's own callbacks.
class ContactPhoneBookTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        // The last change date lives in the user defaults, not in the database. A date left by an
        // earlier test would make the people of the next one, who carry t0 as well, look
        // unchanged.
        UserDefaults::standardUserDefaults().removeObjectForKey(
            UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(QLatin1String(kMe)));
        book = std::make_shared<FakeAddressBook>();
        AddressBook::setShared(book);
        server = std::make_shared<PhoneServer>();
        module->setSyncNetwork(server);
    }
    void TearDown() override
    {
        ContactTest::TearDown();
        // The shared address book outlives a single test, so the pointer is cleared once the base
        // class has finished its own teardown.
        AddressBook::setShared(nullptr);
    }

    struct Read {
        ContactModule::PhoneList entries;
        QVariantMap groups;
        bool finished = false;
        ContactModule::PhoneList changed;
        QStringList order;  // which callback came first, and on the main thread
    };
    // Runs one load and turns its two callbacks into a plain value. Waiting for the second
    // callback matters because both lambdas write to locals of this function. It does not wait for
    // the server.
    Read read()
    {
        Read r;
        bool done = false;
        module->loadLocalPhoneRecords(
            [&](const ContactModule::PhoneList &entries, const QVariantMap &groups, const QStringList &, bool finished) {
                r.entries = entries;
                r.groups = groups;
                r.finished = finished;
                // Thread and sequence go into the same string list, so one comparison with
                // "loaded", "changed" checks both: a callback on a worker would show up as "loaded
                // off main".
                r.order.append(isMainThread() ? QStringLiteral("loaded") : QStringLiteral("loaded off main"));
            },
            [&](const ContactModule::PhoneList &changed) {
                r.changed = changed;
                r.order.append(isMainThread() ? QStringLiteral("changed") : QStringLiteral("changed off main"));
                done = true;
            });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return r;
    }
    // Goes through the database instead of the entries a read handed out, so a test can tell a
    // change that was stored from one made in memory only.
    static std::shared_ptr<LocalPhoneContactData> stored(qint64 recordId)
    {
        return db()->searchSingle<LocalPhoneContactData>(QVRDBWhere(QStringLiteral("recordId=?"), {recordId}));
    }
    static QStringList mobiles(const ContactModule::PhoneList &list)
    {
        QStringList out;
        for (const auto &e : list)
            out.append(e->mobile);
        return out;
    }

    std::shared_ptr<FakeAddressBook> book;
    std::shared_ptr<PhoneServer> server;
    // A whole second in UTC. Adding 900 ms therefore stays inside 08:00:00, which the test of
    // later reads depends on.
    const QDateTime t0 = QDateTime::fromString(QStringLiteral("2026-03-01T08:00:00Z"), Qt::ISODate);
};

// Four people cover the cases of a first read: dashes, blanks, no number, and a number behind the
// gap. 王强 is stored and reported as changed like the others, but he stands after the entry without
// a number and so is missing from the request.
TEST_F(ContactPhoneBookTest, FirstReadStoresEveryoneAndAsksUpToTheFirstEntryWithoutANumber)
{
    book->people = {person(1, QStringLiteral("李娜"), QStringLiteral("138-0000-0002"), t0, QStringLiteral("lina@example.com")),
                    person(2, QStringLiteral("Bob"), QStringLiteral("138 0000 0099"), t0.addSecs(5)),
                    person(3, QStringLiteral("Mail Only"), QString(), t0, QStringLiteral("m@example.com")),
                    person(4, QStringLiteral("王强"), QStringLiteral("13800000003"), t0)};
    book->people[0].imageData = QByteArray("picture bytes");
    // The first item uses the number without dashes, the form in which it was stored and asked.
    // The second names a number that nobody in the book has and must leave the rows alone.
    server->answer = {QVariantMap{{QStringLiteral("mobile"), QStringLiteral("13800000002")},
                                  {QStringLiteral("fStatus"), 5},
                                  {QStringLiteral("mobileMid"), QStringLiteral("10002")}},
                      QVariantMap{{QStringLiteral("mobile"), QStringLiteral("13800000077")}, {QStringLiteral("fStatus"), 2}}};

    const Read r = read();
    EXPECT_EQ(r.order, (QStringList{QStringLiteral("loaded"), QStringLiteral("changed")}));
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(book->accounts, QStringList{QLatin1String(kMe)});
    // Dashes go, blanks stay; the person without a number has none.
    EXPECT_EQ(mobiles(r.changed), (QStringList{QStringLiteral("13800000002"), QStringLiteral("138 0000 0099"), QString(),
                                               QStringLiteral("13800000003")}));
    EXPECT_EQ(r.entries.size(), 4);
    EXPECT_EQ(r.entries[2]->email, QStringLiteral("m@example.com"));
    EXPECT_EQ(r.entries[1]->email, QStringLiteral(""));
    // The entry holds a cache key made from the record id, here 1, while the picture bytes
    // themselves lie in the file cache under that key.
    EXPECT_EQ(r.entries[0]->image, QStringLiteral("PhoneprimaryKey:1"));
    EXPECT_EQ(QVRFileCache::shareCache().getDataFromDisk(QStringLiteral("PhoneprimaryKey:1")), QByteArray("picture bytes"));
    EXPECT_EQ(db()->rowCount(QVRRecordClass::of<LocalPhoneContactData>(), QVRDBWhere(QStringLiteral("mid=?"), {QLatin1String(kMe)})), 4);
    // Grouping goes by the initial of the name: 李 gives L, so 李娜 is the one entry in that section.
    EXPECT_EQ(r.groups.value(QStringLiteral("L")).toMap().value(QStringLiteral("datas")).value<ContactModule::PhoneList>().size(), 1);

    // One batch, in book order, ending before the entry without a number.
    ASSERT_TRUE(waitUntil([&] { return server->answered == 1; }));
    ASSERT_EQ(server->asked.size(), 1);
    EXPECT_EQ(server->codes, QList<int>{1306});
    const QVariantList asked = server->asked.first();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].toMap(), (QVariantMap{{QStringLiteral("name"), QStringLiteral("李娜")},
                                             {QStringLiteral("mobile"), QStringLiteral("13800000002")}}));
    EXPECT_EQ(asked[1].toMap().value(QStringLiteral("mobile")), QStringLiteral("138 0000 0099"));

    // Only the entry named by the answer changed, in memory and stored.
    EXPECT_EQ(r.changed[0]->fStatus, quint64(LocalPhoneContactData::IsFriend));
    // The changed list holds shared pointers, so what the answer wrote after the read returned can
    // be seen through r without reading again.
    EXPECT_EQ(r.changed[0]->mobileMid, QStringLiteral("10002"));
    const auto row = stored(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->fStatus, quint64(LocalPhoneContactData::IsFriend));
    EXPECT_FALSE(row->updateTime.isEmpty());
    EXPECT_EQ(stored(2)->fStatus, quint64(LocalPhoneContactData::Unknown));
    EXPECT_TRUE(stored(2)->updateTime.isEmpty());
    // The date kept is the latest one in the book, not that of the last person: Bob, second of
    // four, has t0 plus 5 seconds and the others have t0.
    EXPECT_EQ(module->phoneContactLastChangeDate(), t0.addSecs(5));
}

TEST_F(ContactPhoneBookTest, LaterReadsAskOnlyAboutChangedNumbers)
{
    book->people = {person(1, QStringLiteral("A"), QStringLiteral("1001"), t0), person(2, QStringLiteral("B"), QStringLiteral("1002"), t0),
                    person(3, QStringLiteral("C"), QStringLiteral("1003"), t0)};
    read();
    // The first request has to be over before the rows are edited below, so that its work cannot
    // mix with the states set by hand.
    ASSERT_TRUE(waitUntil([&] { return server->answered == 1; }));
    // Each row gets a status and a member id that a rewrite would wipe. That is how the checks
    // below tell a row that was replaced from one that was left alone.
    for (qint64 id : {1, 2, 3}) {
        auto row = stored(id);
        row->fStatus = LocalPhoneContactData::CanAdd;
        row->mobileMid = QStringLiteral("m%1").arg(id);
        row->updateToStorage();
    }

    // Unchanged: nothing asked, an empty change list.
    Read r = read();
    EXPECT_TRUE(r.changed.isEmpty());
    EXPECT_EQ(r.entries.size(), 3);
    // The condition is never true, so this merely lets 100 ms pass. A request sent by mistake
    // would have that time to reach the server before the count is checked.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(server->asked.size(), 1);

    // A new number, a rename, and a change within the same second.
    book->people[0].firstPhone = QStringLiteral("2001");
    book->people[0].modificationDate = t0.addSecs(10);
    book->people[1].compositeName = QStringLiteral("B renamed");
    book->people[1].modificationDate = t0.addSecs(10);
    book->people[2].firstPhone = QStringLiteral("3003");
    // Entry 3 has a new number, but 900 ms after t0 is still the same second as the stored date.
    // It counts as unchanged, so 3003 is neither asked about nor stored and the row keeps 1003.
    book->people[2].modificationDate = t0.addMSecs(900);
    r = read();
    // The rename moved the date of entry 2 as well, yet its number is the same, so it is written
    // to the database without being reported as changed or asked about.
    EXPECT_EQ(mobiles(r.changed), QStringList{QStringLiteral("2001")});
    ASSERT_TRUE(waitUntil([&] { return server->answered == 2; }));
    EXPECT_EQ(server->asked.last().size(), 1);

    // The renamed entry is rewritten with an empty state; the skipped one kept.
    const auto renamed = stored(2);
    EXPECT_EQ(renamed->name, QStringLiteral("B renamed"));
    EXPECT_EQ(renamed->fStatus, quint64(LocalPhoneContactData::Unknown));
    EXPECT_TRUE(renamed->mobileMid.isEmpty());
    EXPECT_EQ(stored(3)->mobile, QStringLiteral("1003"));
    EXPECT_EQ(stored(3)->fStatus, quint64(LocalPhoneContactData::CanAdd));
    EXPECT_EQ(r.entries.size(), 3);
    EXPECT_EQ(r.entries[1]->name, QStringLiteral("B renamed"));
    EXPECT_EQ(module->phoneContactLastChangeDate(), t0.addSecs(10));
    // The stored text keeps milliseconds, so a date read back compares equal to the one that was
    // written.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(
                  UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(QLatin1String(kMe))),
              t0.addSecs(10).toString(Qt::ISODateWithMs));
}

// With access refused, the module falls back on the rows it already has. Person 8 is in the book
// but must not appear, and the change date stays unset because nothing was read.
TEST_F(ContactPhoneBookTest, RefusedAccessHandsBackTheStoredRowsAndAsksNothing)
{
    auto row = std::make_shared<LocalPhoneContactData>();
    row->recordId = 7;
    row->name = QStringLiteral("Kept");
    row->mobile = QStringLiteral("777");
    // The row carries the login member's id, as rows written by a read do; the first test counts
    // them by that column.
    row->mid = QLatin1String(kMe);
    ASSERT_TRUE(row->inserToStorage());
    book->granted = false;
    book->people = {person(8, QStringLiteral("Hidden"), QStringLiteral("888"), t0)};
    const Read r = read();
    ASSERT_EQ(r.entries.size(), 1);
    EXPECT_EQ(r.entries[0]->name, QStringLiteral("Kept"));
    EXPECT_TRUE(r.changed.isEmpty());
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(server->asked.isEmpty());
    EXPECT_FALSE(module->phoneContactLastChangeDate().isValid());
}

// The search works on the list it is given and answers before it returns, so the call count can be
// checked straight away without waiting.
TEST_F(ContactPhoneBookTest, SearchMatchesNameThenMailThenNumberOnce)
{
    auto entry = [](const QString &name, const QString &email, const QString &mobile) {
        auto e = std::make_shared<LocalPhoneContactData>();
        e->name = name;
        e->email = email;
        e->mobile = mobile;
        return e;
    };
    const ContactModule::PhoneList list{entry(QStringLiteral("anna"), QStringLiteral("anna@x.com"), QStringLiteral("1")),
                                        entry(QStringLiteral("Bob"), QStringLiteral("bob@x.com"), QStringLiteral("138")),
                                        entry(QStringLiteral("Carl"), QStringLiteral("c@x.com"), QStringLiteral("2138"))};
    // "anna" is in both the name and the mail of one entry and counts once. "138" is Bob's whole
    // number and also part of Carl's 2138, so it finds two. Empty text finds nobody instead of
    // everybody.
    const struct {
        const char *text;
        int found;
    } cases[] = {{"", 0}, {"anna", 1}, {"138", 2}, {"bob@", 1}, {"zz", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        int calls = 0;
        module->searchPhoneContacts(
            [&](const ContactModule::PhoneList &found, const QVariantMap &groups) {
                ++calls;
                EXPECT_EQ(found.size(), c.found);
                // The sections A to Z and "#" are there for every case, even when nothing was
                // found.
                EXPECT_EQ(groups.size(), 27);
            },
            list, QString::fromUtf8(c.text));
        EXPECT_EQ(calls, 1);
    }
}
