// Colleague, department and friend sync against a scripted server, and the
// list readers over what it stored.

#include "ContactFixture.h"

#include "Network/QVRNetworkProtocol.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "TestSupport.h"
#include "foundation/Dispatch.h"
#include "foundation/UserDefaults.h"

#include <QJsonArray>
#include <QSet>
#include <functional>

namespace {

// Answers list requests by code from scripted member lists, page by page
// ("page", size 1000), on the main thread like the network module.
class ScriptedServer : public QVRNetworkProtocol {
public:
    QVRHttpRequestPtr downloadDataFromServer(const QVRJsonModelPtr &param, QVRProgressBlock, QVRDataCompleteBlock complete,
                                             QVRFailedBlock failed) override
    {
        // The cast is unchecked: whatever comes in must really be a `ServiceParam`, since code,
        // page, time and company are all read from it.
        const auto request = std::static_pointer_cast<ServiceParam>(param);
        const QVariantMap pairs = request->getParams();
        const int code = int(request->itype());
        const int page = pairs.value(QStringLiteral("page")).toInt();
        bool fail = false;
        QVariantList slice;
        qint64 total = 0;
        {
            // The script is read and the request noted in one locked step. The lock ends before
            // the answer is queued, so no callback runs under it, and a callback may call back
            // into `requests()`.
            std::lock_guard guard(lock);
            sent.append({code, page, pairs.value(QStringLiteral("modifyTime")).toString(),
                         pairs.value(QStringLiteral("mCoId")).toString()});
            // The request was noted just above, so a page scripted to fail still counts as sent.
            fail = failPages.contains({code, page});
            const QVariantList all = lists.value(code);
            total = all.size();
            // Pages count from 1: page 3 of 2500 rows starts at 2000 and holds 500. A page past
            // the end is an empty list, not an error. `total` stays at the full 2500 whatever the
            // slice.
            slice = ignoresPage.contains(code) ? all.mid(0, 1000) : all.mid(qsizetype(page - 1) * 1000, 1000);
        }
        // Captured by copy, because the locals and the reference parameter are gone by the time
        // the main queue gets here.
        dispatchMainAsync([=] {
            if (fail) {
                if (failed)
                    failed(nullptr);
                return;
            }
            // The response is built from a dictionary, as a parsed server answer would be; `ret` 0
            // goes with success here, and the raw bytes handed along are empty.
            auto response = std::make_shared<PelmoResponseModel>();
            response->initWithDictionary(
                {{QStringLiteral("ret"), 0}, {QStringLiteral("list"), slice}, {QStringLiteral("total"), total}});
            complete(response, QByteArray());
        });
        return nullptr;
    }

    // What a test can check of one request. `modifyTime` is a null string when the request carried
    // none.
    struct Sent {
        int code;
        int page;
        QString modifyTime;
        QString coId;
    };
    // Returns a copy in the order the requests arrived, so the result doesn't change if more
    // requests come in while a test is looking at it.
    QList<Sent> requests(int code)
    {
        std::lock_guard guard(lock);
        QList<Sent> out;
        for (const Sent &s : sent)
            if (s.code == code)
                out.append(s);
        return out;
    }

    // Held by `downloadDataFromServer` while it reads the script and adds to `sent`, and by
    // `requests` while it filters.
    std::mutex lock;
    // All rows of a request code, unpaged; the cutting into pages happens when a request comes in.
    QHash<int, QVariantList> lists;
    // Pairs of request code and page that are answered through the failure callback instead of
    // with rows.
    QSet<QPair<int, int>> failPages;
    // Codes whose requests get the first 1000 rows whatever page they ask for, as from a server
    // that doesn't know paging.
    QSet<int> ignoresPage;
    QList<Sent> sent;
};

// Builds rows with predictable values: index 7 gives mid `m00007`, name `name7` and a time ending
// in `:07`. The number is padded to five digits, so mids of one prefix sort as text in index
// order. Seconds wrap at 60, so any list of 60 rows or more has `2026-01-01 00:00:59` as its
// newest time.
QVariantList members(int count, const QString &prefix = QStringLiteral("m"), int status = 1)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out.append(QVariantMap{{QStringLiteral("mid"), QStringLiteral("%1%2").arg(prefix).arg(i, 5, 10, QLatin1Char('0'))},
                               {QStringLiteral("mName"), QStringLiteral("name%1").arg(i)},
                               {QStringLiteral("status"), status},
                               {QStringLiteral("modifyTime"), QStringLiteral("2026-01-01 00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'))}});
    return out;
}

}  // namespace

// Puts the scripted server behind the contact module of the base fixture. Since a load ends in a
// callback on the main queue, the tests start it, wait for the callback, and then compare the
// stored rows and the requests sent.
class ContactSyncTest : public ContactTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because `module`, used just below, belongs to it.
        ContactTest::SetUp();
        server = std::make_shared<ScriptedServer>();
        module->setSyncNetwork(server);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // Both success flags live in the user defaults, outside the database, and decide between a
        // full load and an update. Left over from an earlier test, they would change which
        // requests a start sends.
        defaults.removeObjectForKey(QStringLiteral("companyContactLoadOperationSuccess-%1-%2").arg(QLatin1String(kMe), QLatin1String(kCompany)));
        defaults.removeObjectForKey(QStringLiteral("lastFriendLoadOperationSuccess-%1").arg(QLatin1String(kMe)));
    }

    // Counts rows of this user and company only, whatever their status. The condition is pasted
    // into the where clause as it stands; the default `1=1` is there so that the trailing `and`
    // has something to join.
    int storedColleagues(const QString &condition = QStringLiteral("1=1"))
    {
        return db()->rowCount(QVRRecordClass::of<CompanyContactData>(),
                              QVRDBWhere(QStringLiteral("userMid=? and coId=? and ") + condition, {QLatin1String(kMe), QLatin1String(kCompany)}));
    }

    // Runs a full load; answers (success, progress indexes, times completed).
    struct FullLoad {
        bool success = false;
        QList<qint64> indexes;
        int completions = 0;
    };
    FullLoad loadCompany()
    {
        FullLoad out;
        module->loadCompanyContactsFromServer(
            [&](bool ok) {
                out.success = ok;
                ++out.completions;
            },
            [&](qint64, qint64 index) { out.indexes.append(index); }, QLatin1String(kCompany));
        // An EXPECT, since the ASSERT macros return without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(waitUntil([&] { return out.completions > 0; }));
        // The condition never holds, so this lets the event loop run for the whole timeout. A
        // second completion or a late progress call would arrive in that time and show up in the
        // counts; the same idiom is used in the tests below.
        waitUntil([] { return false; }, 50);
        return out;
    }

    std::shared_ptr<ScriptedServer> server;
};

TEST_F(ContactSyncTest, FullLoadPagesAndThinsProgress)
{
    struct Case {
        int members;
        int pages;
        int progressCalls;
        qint64 lastIndex;
    };
    // The progress figures fit a step of members / 50, at least 1. 30 members: step 1, indexes 0
    // to 29. 999: step 19, the last being 52 * 19 = 988, so 53 calls. 1000: step 20, 50 calls up
    // to 980. 2500: step 50, up to 2450. A full page doesn't say whether more follows, so 1000
    // members cost a second, empty page, while 999 end with the first.
    for (const Case c : {Case{30, 1, 30, 29}, Case{999, 1, 53, 988}, Case{1000, 2, 50, 980}, Case{2500, 3, 50, 2450}}) {
        SCOPED_TRACE(c.members);
        // The one server serves all cases, so the requests of the case before have to go or the
        // page count would add up.
        server->sent.clear();
        server->lists[ContactModule::kCompanyLoadRequest] = members(c.members);
        const FullLoad load = loadCompany();
        EXPECT_TRUE(load.success);
        EXPECT_EQ(load.completions, 1);
        EXPECT_EQ(server->requests(ContactModule::kCompanyLoadRequest).size(), c.pages);
        EXPECT_EQ(load.indexes.size(), c.progressCalls);
        EXPECT_EQ(load.indexes.value(0), 0);
        EXPECT_EQ(load.indexes.last(), c.lastIndex);
        // Each load replaces what the previous case stored; the count is that of this case alone.
        EXPECT_EQ(storedColleagues(), c.members);
        for (const auto &s : server->requests(ContactModule::kCompanyLoadRequest))
            EXPECT_EQ(s.coId, QLatin1String(kCompany));
    }
}

// Page 2 of 3 fails. Page 1 had already brought 1000 rows by then, so the test shows that nothing
// is written or deleted until the whole series is in.
TEST_F(ContactSyncTest, FailedPageKeepsTheStoredCompanyAndItsFlag)
{
    colleague(QStringLiteral("old1"), QStringLiteral("Old"))->inserToStorage();
    server->lists[ContactModule::kCompanyLoadRequest] = members(2500);
    server->failPages.insert({ContactModule::kCompanyLoadRequest, 2});
    // `loadCompanyContact` takes the company object and itself picks between full load and update,
    // unlike the two calls that go straight to the server.
    auto company = std::make_shared<CoInfoData>();
    company->setCoId(QLatin1String(kCompany));
    company->coName = QStringLiteral("Acme");
    int completions = 0;
    module->loadCompanyContact(company, [&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return completions > 0; }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(completions, 1);
    // Still the one old row: neither removed nor joined by the 1000 members of page 1.
    EXPECT_EQ(storedColleagues(), 1);
    EXPECT_FALSE(module->_isLastCompanyContactLoadOperationSuccess(QLatin1String(kCompany)));
    // Page 3 isn't asked for after page 2 has failed.
    EXPECT_EQ(server->requests(ContactModule::kCompanyLoadRequest).size(), 2);

    // Next start: the flag forces a full load again, which now succeeds.
    server->failPages.clear();
    server->sent.clear();
    module->loadCompanyContact(company, [&] { ++completions; });
    // `completions` runs on through all three starts, so each wait compares with one more than the
    // last.
    ASSERT_TRUE(waitUntil([&] { return completions > 1; }));
    EXPECT_EQ(server->requests(ContactModule::kCompanyLoadRequest).size(), 3);
    EXPECT_EQ(server->requests(ContactModule::kCompanyUpdateRequest).size(), 0);
    // Exactly the server's 2500, so `old1`, which isn't among them, is gone now that a full load
    // has succeeded.
    EXPECT_EQ(storedColleagues(), 2500);
    EXPECT_TRUE(module->_isLastCompanyContactLoadOperationSuccess(QLatin1String(kCompany)));
    // And the start after that sends only the incremental requests.
    server->sent.clear();
    module->loadCompanyContact(company, [&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return completions > 2; }));
    EXPECT_EQ(server->requests(ContactModule::kCompanyLoadRequest).size(), 0);
    ASSERT_EQ(server->requests(ContactModule::kCompanyUpdateRequest).size(), 1);
    // The time sent is the newest one stored. Nothing is scripted for the update code, so the
    // answer is empty and one request ends the series.
    EXPECT_EQ(server->requests(ContactModule::kCompanyUpdateRequest).first().modifyTime, QStringLiteral("2026-01-01 00:00:59"));
}

// The second call is an update, made while the full load is still waiting for its first answer. It
// joins that load instead of sending its own request, and both callbacks are answered from the one
// series: 1500 members make 2 requests, where two series would make 4.
TEST_F(ContactSyncTest, TwoLoadsOfOneCompanySendOneSeries)
{
    server->lists[ContactModule::kCompanyLoadRequest] = members(1500);
    int first = 0;
    int second = 0;
    module->loadCompanyContactsFromServer([&](bool) { ++first; }, nullptr, QLatin1String(kCompany));
    module->updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool) { ++second; }), QLatin1String(kCompany));
    ASSERT_TRUE(waitUntil([&] { return first && second; }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(server->requests(ContactModule::kCompanyLoadRequest).size(), 2);
    EXPECT_EQ(server->requests(ContactModule::kCompanyUpdateRequest).size(), 0);
}

// An update asks for what changed since the newest stored time. With no rows there is no such
// time, so it turns into a full load, which has to keep the company it was given and still call
// the update's callback once.
TEST_F(ContactSyncTest, UpdateWithoutStoredTimeLoadsTheGivenCompanyAndCompletes)
{
    server->lists[ContactModule::kCompanyLoadRequest] = members(3);
    int completions = 0;
    module->updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool) { ++completions; }), QLatin1String(kCompany));
    ASSERT_TRUE(waitUntil([&] { return completions > 0; }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(server->requests(ContactModule::kCompanyLoadRequest).size(), 1);
    EXPECT_EQ(server->requests(ContactModule::kCompanyLoadRequest).first().coId, QLatin1String(kCompany));
    EXPECT_EQ(storedColleagues(), 3);
}

// One update answer brings a member who has left and one who has returned. Both rows must be
// changed in place, and what was held in memory beforehand must not outlive the update.
TEST_F(ContactSyncTest, UpdateMergesLeaversAndReturnersAndDropsCaches)
{
    auto stay = colleague(QStringLiteral("stay"), QStringLiteral("Stay"));
    stay->setmodifyTimeValue(QStringLiteral("2026-01-01"));
    stay->inserToStorage();
    auto back = colleague(QStringLiteral("back"), QStringLiteral("Back"));
    back->status = 4;
    back->setmodifyTimeValue(QStringLiteral("2026-01-02"));
    back->inserToStorage();
    // The same member left another company earlier.
    auto elsewhere = colleague(QStringLiteral("back"), QStringLiteral("Back"), QStringLiteral("20002"));
    elsewhere->status = 2;
    elsewhere->inserToStorage();
    // These two reads fill the company list and the single-contact cache before the update;
    // without them the later check for a dropped cache would pass for nothing.
    ASSERT_TRUE(module->companyContacts(QLatin1String(kCompany)));
    ASSERT_TRUE(module->contact(QStringLiteral("stay"), QLatin1String(kCompany), false));

    server->lists[ContactModule::kCompanyUpdateRequest] = {
        QVariantMap{{QStringLiteral("mid"), QStringLiteral("stay")}, {QStringLiteral("coId"), QLatin1String(kCompany)},
                    {QStringLiteral("mName"), QStringLiteral("Stay")}, {QStringLiteral("status"), 2},
                    {QStringLiteral("modifyTime"), QStringLiteral("2026-02-01")}},
        QVariantMap{{QStringLiteral("mid"), QStringLiteral("back")}, {QStringLiteral("coId"), QLatin1String(kCompany)},
                    {QStringLiteral("mName"), QStringLiteral("Back again")}, {QStringLiteral("status"), 1},
                    {QStringLiteral("modifyTime"), QStringLiteral("2026-02-02")}}};
    bool done = false;
    bool success = false;
    module->updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool ok) {
                                                success = ok;
                                                done = true;
                                            }),
                                            QLatin1String(kCompany));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(success);
    ASSERT_EQ(server->requests(ContactModule::kCompanyUpdateRequest).size(), 1);
    // The newer of the two stored times, and it comes from `back`: a row that isn't active counts
    // towards the newest time as well.
    EXPECT_EQ(server->requests(ContactModule::kCompanyUpdateRequest).first().modifyTime, QStringLiteral("2026-01-02"));
    EXPECT_EQ(storedColleagues(QStringLiteral("mid='stay' and status=2")), 1);
    EXPECT_EQ(storedColleagues(QStringLiteral("mid='back' and status=1 and mName='Back again'")), 1);
    // Being active in this company again removes the member's old leaver row under company 20002.
    EXPECT_EQ(db()->rowCount(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere(QStringLiteral("coId='20002'"))), 0);
    // Has to be checked before `companyContacts` is called below, as that call builds the list
    // anew.
    EXPECT_FALSE(module->cachedCompanyContacts(QLatin1String(kCompany)));
    // The search index sees the new name.
    EXPECT_EQ(module->searchColleagueKeys(QStringLiteral("again"), {}).size(), 1);
    const auto listed = module->companyContacts(QLatin1String(kCompany));
    ASSERT_TRUE(listed);
    // Only `back` is listed. `stay` still has its row, as checked above, but with status 2 it
    // drops out of the list.
    EXPECT_EQ(listed->size(), 1);
}

// The first call finds no departments and loads them all; a later one sends only the newest stored
// time. The answer to that holds one new row and one changed row, so the count must go from 2 to
// 3, not 4.
TEST_F(ContactSyncTest, DepartmentsLoadInFullThenInIncrements)
{
    // The id also becomes the day of the time, so a higher id is a newer row; this gives a valid
    // date for ids 1 to 9 only.
    auto dept = [](qint64 id, qint64 parent, const QString &name, int status = 1) {
        return QVariantMap{{QStringLiteral("departmentId"), id}, {QStringLiteral("parentId"), parent},
                           {QStringLiteral("departmentName"), name}, {QStringLiteral("status"), status},
                           {QStringLiteral("modifyTime"), QStringLiteral("2026-01-0%1").arg(id)}};
    };
    server->lists[ContactModule::kDepartmentLoadRequest] = {dept(1, 0, QStringLiteral("Top")), dept(2, 1, QStringLiteral("Mid"))};
    module->_loadOrUpdateDepart(QLatin1String(kCompany));
    const auto stored = [] {
        return db()->rowCount(QVRRecordClass::of<DepartmentData>(),
                              QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {QLatin1String(kMe), QLatin1String(kCompany)}));
    };
    ASSERT_TRUE(waitUntil([&] { return stored() == 2; }));
    server->lists[ContactModule::kDepartmentUpdateRequest] = {dept(3, 2, QStringLiteral("Low")),
                                                              dept(2, 1, QStringLiteral("Middle"))};
    // The rows are visible a moment before the full load ends, and a call while it runs joins it: ask until
    // the increment goes out.
    ASSERT_TRUE(waitUntil([&] {
        // Asking again only while no update has been sent keeps the number of update requests at
        // one, which is checked below.
        if (server->requests(ContactModule::kDepartmentUpdateRequest).isEmpty())
            module->_loadOrUpdateDepart(QLatin1String(kCompany));
        return stored() == 3;
    }));
    ASSERT_EQ(server->requests(ContactModule::kDepartmentUpdateRequest).size(), 1);
    EXPECT_EQ(server->requests(ContactModule::kDepartmentUpdateRequest).first().modifyTime, QStringLiteral("2026-01-02"));
    const auto low = DepartmentData::departmentDataWithDpId(3);
    ASSERT_TRUE(low);
    // The count reaches 3 with the new row, which says nothing about the changed one. The
    // department is read anew on each turn, so the wait sees the rename once it is there.
    waitUntil([&] { return DepartmentData::departmentDataWithDpId(2)->departmentName == QStringLiteral("Middle"); });
    // The path is put together from the parents as they are now, so it shows `Middle` although
    // `low` was fetched before the wait for that name.
    EXPECT_EQ(low->fullDepartPath(), QStringLiteral("Top/Middle/Low"));
}

TEST_F(ContactSyncTest, DepartmentWalksSkipInactiveRowsAndLoops)
{
    // Writes departments directly, without a server, and returns the object so that a row can be
    // changed and saved again.
    auto store = [](qint64 id, qint64 parent, int status = 1) {
        auto d = std::make_shared<DepartmentData>();
        d->setUserMid(QLatin1String(kMe));
        d->setCoId(QLatin1String(kCompany));
        d->departmentId = id;
        d->parentId = parent;
        d->departmentName = QStringLiteral("d%1").arg(id);
        d->status = status;
        d->inserToStorage();
        return d;
    };
    const auto top = store(10, 0);
    store(11, 10);
    store(12, 10, 0);  // removed on the server
    store(13, 11);
    store(14, 13);
    // 13 and 14 point at each other through a second row of 13's parent.
    store(15, 14);
    // Stored under 15 first and then moved to 13. The tree walked below is 10 > 11 > 13, with 14
    // and 16 under 13, 15 under 14, and the inactive 12 beside 11.
    auto looped = store(16, 15);
    looped->parentId = 13;
    looped->updateToStorage();
    int n = 0;
    // The running number gives every colleague a mid of his own, so no insert lands on an earlier
    // row.
    auto member = [&](qint64 depart, int status = 1) {
        auto c = colleague(QStringLiteral("c%1").arg(n++), QStringLiteral("C"));
        c->departmentId = depart;
        c->status = quint64(status);
        c->inserToStorage();
    };
    member(10);
    member(10);
    member(11);
    member(12);  // in the inactive department
    member(13);
    member(13, 2);
    member(14);
    member(16);
    // Two in 10 and one each in 11, 13, 14 and 16 make 6. The one in inactive department 12 and
    // the one with status 2 in 13 are left out.
    EXPECT_EQ(top->calculateContactCount(), 6);
    QList<qint64> departs;
    // The walk covers the departments below `top` but not `top` itself, and reports children ahead
    // of their parent. That is why 11, from which all the others hang, comes last.
    top->enumerate([&](const DepartmentDataPtr &d) { departs.append(d->departmentId); }, nullptr);
    EXPECT_FALSE(departs.contains(12));
    EXPECT_FALSE(departs.contains(10));
    EXPECT_EQ(departs.last(), 11);  // deepest first
    EXPECT_EQ(DepartmentData::departmentDataWithDpId(16)->fullDepartPath(), QStringLiteral("d10/d11/d13/d16"));
    // No row with id 0 was stored here; asking for it still gives an object, with a fixed name, so
    // the caller needn't treat it as missing.
    EXPECT_EQ(DepartmentData::departmentDataWithDpId(0)->departmentName, QStringLiteral("未分配部门"));
    // The pseudo department hands the listed colleagues without one.
    auto loose = colleague(QStringLiteral("loose"), QStringLiteral("L"));
    QList<QString> handed;
    // Neither colleague is in the database: the pseudo department works on the list it is given,
    // not on stored rows.
    DepartmentData::departmentDataWithDpId(0)->enumerateWithContacts(
        {loose, colleague(QStringLiteral("x"), QStringLiteral("X"))},
        [&](const std::shared_ptr<CompanyContactData> &c) { handed.append(c->mid); });
    EXPECT_EQ(handed.size(), 2);
    // The list holds none of the six people counted under `top`, so the department doesn't pass as
    // wholly selected.
    EXPECT_FALSE(top->contactInDepartAllSelect({loose}));
}

// Follows the friend list from the first load through an update. The number listed goes from 4 to
// 5, which only comes out right if the list in memory is given up once new rows have been stored.
TEST_F(ContactSyncTest, FriendsLoadThenListFromMemoryAndRereadAfterInsert)
{
    QVariantList people;
    for (int i = 0; i < 5; ++i)
        people.append(QVariantMap{{QStringLiteral("fmid"), QStringLiteral("f%1").arg(i)},
                                  {QStringLiteral("mName"), QStringLiteral("F%1").arg(i)},
                                  {QStringLiteral("pinyin"), QStringLiteral("f%1").arg(i)},
                                  {QStringLiteral("status"), i == 4 ? 3 : 1},
                                  {QStringLiteral("modifyTime"), QStringLiteral("2026-01-0%1").arg(i + 1)}});
    // The member's own friend record (it names him) is stored but never listed.
    people.append(QVariantMap{{QStringLiteral("fmid"), QLatin1String(kMe)},
                              {QStringLiteral("mName"), QStringLiteral("Me")},
                              {QStringLiteral("status"), 1},
                              {QStringLiteral("modifyTime"), QStringLiteral("2026-01-01")}});
    server->lists[ContactModule::kFriendLoadRequest] = people;
    int completions = 0;
    module->loadFriendContact([&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return completions > 0; }));
    EXPECT_TRUE(module->_isLastFriendLoadOperationSuccess());
    // Six rows came in and the own record is left out. `f4`, with status 3, is counted here,
    // though the list read further down leaves it out.
    EXPECT_EQ(module->friendContacts().size(), 5);
    // Without a company the colleague list is the friend list.
    ASSERT_TRUE(module->companyContacts(QString()));
    EXPECT_EQ(module->companyContacts(QString())->size(), 5);

    int listed = -1;
    auto list = [&] {
        // -1 means no answer yet, so that an empty list, 0, ends the wait as well.
        listed = -1;
        module->loadFriendContactsFromCached(
            [&](const ContactModule::ContactList &records, const QVariantMap &, const QStringList &) { listed = int(records.size()); },
            0, nullptr);
        EXPECT_TRUE(waitUntil([&] { return listed >= 0; }));
    };
    list();
    // f0 to f3.
    EXPECT_EQ(listed, 4);

    // A known friend changes and a new one arrives.
    server->lists[ContactModule::kFriendUpdateRequest] = {
        QVariantMap{{QStringLiteral("fmid"), QStringLiteral("f0")}, {QStringLiteral("mName"), QStringLiteral("Renamed")},
                    {QStringLiteral("status"), 1}, {QStringLiteral("modifyTime"), QStringLiteral("2026-02-01")}},
        QVariantMap{{QStringLiteral("fmid"), QStringLiteral("f9")}, {QStringLiteral("mName"), QStringLiteral("New")},
                    {QStringLiteral("status"), 1}, {QStringLiteral("modifyTime"), QStringLiteral("2026-02-02")}}};
    int updates = 0;
    module->updateFriendContactsFromServer(ContactModule::SuccessCallback([&](bool) { ++updates; }));
    // Called while the first update is still running: it joins that one, so both callbacks run but
    // only one request goes out.
    module->updateFriendContactsFromServer(ContactModule::SuccessCallback([&](bool) { ++updates; }));
    ASSERT_TRUE(waitUntil([&] { return updates == 2; }));
    EXPECT_EQ(server->requests(ContactModule::kFriendUpdateRequest).size(), 1);
    // The time of `f4`, the newest row, although its status keeps it out of the list.
    EXPECT_EQ(server->requests(ContactModule::kFriendUpdateRequest).first().modifyTime, QStringLiteral("2026-01-05"));
    // The update marks the list in memory as out of date; reading the list once goes to the
    // database and clears the mark again.
    EXPECT_TRUE(module->shouldLoadFromDB());
    list();
    // f0 to f3 and the new f9. The renamed f0 replaced its row and adds nothing to the count.
    EXPECT_EQ(listed, 5);
    EXPECT_FALSE(module->shouldLoadFromDB());

    int found = -1;
    // The search calls back before it returns, so no wait is needed.
    module->searchFriendContacts([&](const ContactModule::ContactList &r, const QVariantMap &) { found = int(r.size()); }, 0,
                                 QStringLiteral("Renamed"));
    EXPECT_EQ(found, 1);
}

// The first call stores the label from the server's answer; the second finds a row and sends
// nothing.
TEST_F(ContactSyncTest, LabelsAreAskedOnceWhileNoneIsStored)
{
    struct LabelServer : QVRNetworkProtocol {
        int asked = 0;
        // Labels go through `baseNetworkTask`, not the paged download. It answers within the call,
        // so the test can check the row without waiting.
        QVRHttpRequestPtr baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock complete, QVRFailedBlock) override
        {
            ++asked;
            EXPECT_EQ(std::static_pointer_cast<ServiceParam>(param)->itype(), ContactModule::kLabelsRequest);
            auto response = std::make_shared<PelmoResponseModel>();
            response->initWithDictionary(
                {{QStringLiteral("ret"), 0},
                 {QStringLiteral("list"), QVariantList{QVariantMap{{QStringLiteral("lid"), 7}, {QStringLiteral("title"), QStringLiteral("Team")}}}}});
            complete(response);
            return nullptr;
        }
    };
    auto labels = std::make_shared<LabelServer>();
    // Takes the place of the scripted server for the rest of the test; the next set-up puts a new
    // one in.
    module->setSyncNetwork(labels);
    module->loadLabels();
    module->loadLabels();
    EXPECT_EQ(labels->asked, 1);
    EXPECT_EQ(db()->rowCount(QVRRecordClass::of<FriendLabelData>(), QVRDBWhere(QStringLiteral("userMid=?"), {QLatin1String(kMe)})), 1);
}

// Callers wait for these callbacks, so a path that drops one would leave them hanging and one that
// calls twice would run their next step twice. Covered are the fallback to a full load, a failed
// page and a start without a company id.
TEST_F(ContactSyncTest, EveryCompletionRunsOnceOnFailureAndFallbackPaths)
{
    // Friend update with nothing stored falls back to a full load.
    server->lists[ContactModule::kFriendLoadRequest] = {};
    int calls = 0;
    bool result = false;
    module->updateFriendContactsFromServer(ContactModule::SuccessCallback([&](bool ok) {
        result = ok;
        ++calls;
    }));
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_TRUE(result);
    // The empty first page ends the series, and a load that brings no friends still counts as a
    // success.
    EXPECT_EQ(server->requests(ContactModule::kFriendLoadRequest).size(), 1);

    // A failed update page answers NO once, and clears the running flag.
    friendRecord(QStringLiteral("f1"), QStringLiteral("F"))->inserToStorage();
    // The stored friend needs a time, or the update would fall back to a full load as above and
    // never ask for the page that is set to fail.
    db()->executeSQL(QStringLiteral("update FriendContactData set modifyTime='2026'"), {}, QStringLiteral("FriendContactData"));
    server->failPages.insert({ContactModule::kFriendUpdateRequest, 1});
    calls = 0;
    // Set to the opposite of what is expected, so the check below can't pass on the value left
    // from before.
    result = true;
    module->updateFriendContactsFromServer(ContactModule::SuccessCallback([&](bool ok) {
        result = ok;
        ++calls;
    }));
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    // If the flag stayed set, a later update would join a load that has already ended, and its
    // callback would wait for nothing.
    EXPECT_FALSE(module->friendLoading());

    // The start-up entry completes for a company without id too.
    int startups = 0;
    module->loadCompanyContact(std::make_shared<CoInfoData>(), [&] { ++startups; });
    // Without an id there is nothing to ask for, and the callback runs within the call: it is
    // checked without waiting.
    EXPECT_EQ(startups, 1);
    EXPECT_TRUE(server->requests(ContactModule::kCompanyLoadRequest).isEmpty());
}

// Four colleagues are stored: the user himself in a department that has no row, one with status 3,
// one with an apostrophe in his name, and one who has left with status 2. The same set is then
// read through the show types, a caller's own filter, the display setting and the search.
TEST_F(ContactSyncTest, ColleagueListsFilterGroupAndSearch)
{
    auto self = colleague(QLatin1String(kMe), QStringLiteral("Me"));
    self->departmentId = 77;  // not stored
    self->inserToStorage();
    auto hidden = colleague(QStringLiteral("h"), QStringLiteral("Hidden"));
    hidden->status = 3;
    hidden->inserToStorage();
    colleague(QStringLiteral("q"), QStringLiteral("O'Brien"))->inserToStorage();
    auto left = colleague(QStringLiteral("l"), QStringLiteral("Left"));
    left->status = 2;
    left->inserToStorage();

    const auto listOf = [&](quint64 showType, const ContactModule::ListCondition &condition = nullptr) {
        // Empty until the callback has run, so that an empty list can be told from no answer.
        std::optional<QStringList> mids;
        module->loadCompanyContactsFromCached(
            [&](const ContactModule::ContactList &records, const QVariantMap &groups, const QStringList &signs) {
                QStringList out;
                for (const auto &r : records)
                    out.append(r->msgMid());
                // Always 27 groups and 27 signs, even where the list itself is empty, as in the
                // case with the filter that returns nothing.
                EXPECT_EQ(groups.size(), 27);
                EXPECT_EQ(signs.size(), 27);
                mids = out;
            },
            showType, condition, QLatin1String(kCompany));
        EXPECT_TRUE(waitUntil([&] { return mids.has_value(); }));
        return mids.value_or(QStringList());
    };
    // Only the colleague with status 2 is missing here. The one whose department isn't stored is
    // listed all the same.
    EXPECT_EQ(listOf(0).size(), 3);
    EXPECT_EQ(listOf(3), QStringList{QStringLiteral("q")});
    // The condition is given the list and its return value takes the list's place, so returning
    // nothing empties it.
    EXPECT_TRUE(listOf(0, [](const ContactModule::ContactList &) { return ContactModule::ContactList(); }).isEmpty());
    // The setting is kept per company and narrows what the show types yield: show type 0 goes from
    // three people to one. It is set back below because the searches rely on the default.
    module->setCompanyContactDisplayType(1, QLatin1String(kCompany));
    EXPECT_EQ(listOf(0), QStringList{QLatin1String(kMe)});
    EXPECT_TRUE(listOf(2).isEmpty());
    module->setCompanyContactDisplayType(0, QLatin1String(kCompany));

    struct Search {
        QString text;
        quint64 showType;
        int found;
    };
    // The lone apostrophe must be looked for as plain text and find O'Brien; taken as part of a
    // query it would end the string early.
    for (const Search &s : {Search{QStringLiteral("'"), 0, 1}, Search{QStringLiteral("e"), 3, 2}, Search{QStringLiteral("e"), 2, 1},
                            Search{QStringLiteral("Hidden"), 0, 0}}) {
        SCOPED_TRACE(s.text.toStdString());
        int found = -1;
        module->searchCompanyContacts([&](const ContactModule::ContactList &r, const QVariantMap &) { found = int(r.size()); },
                                      s.showType, s.text, QLatin1String(kCompany));
        EXPECT_EQ(found, s.found);
    }
    bool called = false;
    module->searchCompanyContacts([&](const ContactModule::ContactList &, const QVariantMap &) { called = true; }, 0, QString(),
                                  QLatin1String(kCompany));
    // For an empty text the callback isn't run at all, not even with an empty list, so a caller
    // can't count on being called.
    EXPECT_FALSE(called);

    // A removal edits the cached list; one of a member not in it only
    // deletes the row.
    module->deleteCompanyContact(db()->search<CompanyContactData>(QVRDBWhere(QStringLiteral("mid='q'"))).first());
    // The list held three, and one is taken out without a new read of the table.
    EXPECT_EQ(module->cachedCompanyContacts(QLatin1String(kCompany))->size(), 2);
    module->deleteCompanyContact(left);
    EXPECT_EQ(module->cachedCompanyContacts(QLatin1String(kCompany))->size(), 2);
    // Four rows less the two deleted, so the row of the one who wasn't in the cached list is gone
    // as well.
    EXPECT_EQ(storedColleagues(), 2);
}

TEST_F(ContactSyncTest, DepartmentFullLoadPagesReplacesOneCompanyAndStopsOnRepeats)
{
    // A department of another company, there to show that replacing one company's rows leaves the
    // others alone.
    auto other = std::make_shared<DepartmentData>();
    other->setUserMid(QLatin1String(kMe));
    other->setCoId(QStringLiteral("20002"));
    other->departmentId = 1;
    other->status = 1;
    other->inserToStorage();
    QVariantList many;
    for (int i = 1; i <= 2300; ++i)
        many.append(QVariantMap{{QStringLiteral("departmentId"), 100 + i}, {QStringLiteral("status"), 1}});
    const auto count = [](const char *coId) {
        return db()->rowCount(QVRRecordClass::of<DepartmentData>(),
                              QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {QLatin1String(kMe), QLatin1String(coId)}));
    };
    struct Case {
        bool ignoresPage;
        int requests;
        int stored;
    };
    // With paging, 2300 rows come as 1000, 1000 and 300, so 3 requests. When the page is ignored,
    // each answer is the same full 1000, and a load that stopped only at a short page would go on
    // forever. It ends after the second answer, which brings no new department, and keeps 1000.
    for (const Case c : {Case{false, 3, 2300}, Case{true, 2, 1000}}) {
        SCOPED_TRACE(c.ignoresPage);
        // Starts each case from zero rows, so the count waited for can only come from the load of
        // that case.
        db()->executeSQL(QStringLiteral("delete from DepartmentData where coId=?"), {QLatin1String(kCompany)}, QStringLiteral("DepartmentData"));
        server->sent.clear();
        server->lists[ContactModule::kDepartmentLoadRequest] = many;
        if (c.ignoresPage)
            server->ignoresPage.insert(ContactModule::kDepartmentLoadRequest);
        module->_loadDepart(QLatin1String(kCompany));
        ASSERT_TRUE(waitUntil([&] { return count(kCompany) == c.stored; }));
        waitUntil([] { return false; }, 50);
        EXPECT_EQ(server->requests(ContactModule::kDepartmentLoadRequest).size(), c.requests);
        EXPECT_EQ(count("20002"), 1);
    }
    // An empty answer leaves the company without departments.
    server->ignoresPage.clear();
    server->lists[ContactModule::kDepartmentLoadRequest] = {};
    module->_loadDepart(QLatin1String(kCompany));
    // The 1000 rows of the last case go, so an empty but successful answer is taken as the new
    // state, not as a failure.
    ASSERT_TRUE(waitUntil([&] { return count(kCompany) == 0; }));
    EXPECT_EQ(count("20002"), 1);
}

// A label hands over the people it has stored at once and then, in a second call, those from the
// server. A caller must therefore expect more than one delivery and let the later one replace the
// earlier.
TEST_F(ContactSyncTest, LabelPeopleComeStoredFirstThenFromTheServer)
{
    struct PeopleServer : QVRNetworkProtocol {
        int asked = 0;
        QString labelId;
        QVRHttpRequestPtr baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock complete, QVRFailedBlock) override
        {
            ++asked;
            const auto request = std::static_pointer_cast<ServiceParam>(param);
            EXPECT_EQ(request->itype(), ContactModule::kLabelPeopleRequest);
            labelId = request->getParams().value(QStringLiteral("labelId")).toString();
            auto response = std::make_shared<PelmoResponseModel>();
            response->initWithDictionary({{QStringLiteral("ret"), 0},
                                          {QStringLiteral("list"), QVariantList{QVariantMap{{QStringLiteral("mid"), QStringLiteral("a")}},
                                                                                QVariantMap{{QStringLiteral("mid"), QStringLiteral("b")}}}}});
            complete(response);
            return nullptr;
        }
    };
    auto people = std::make_shared<PeopleServer>();
    module->setSyncNetwork(people);
    struct Case {
        QString coId;  // null: a friend label
        QString friends;
        QList<int> deliveries;
        bool colleagues;
    };
    // The first label's text holds one person and a stray number; the number is skipped, so 1
    // person is delivered and then the server's 2. The second label's text can't be parsed, which
    // counts as nobody stored: there is no empty first delivery, only the server's 2.
    for (const Case &c : {Case{QString(), QStringLiteral("[{\"mid\":\"a\"}, 3]"), {1, 2}, false},
                          Case{QLatin1String(kCompany), QStringLiteral("not json"), {2}, true}}) {
        auto label = std::make_shared<FriendLabelData>();
        label->setUserMid(QLatin1String(kMe));
        label->lid = 42;
        if (!c.coId.isNull())
            label->setCoId(c.coId);
        label->friends = c.friends;
        label->inserToStorage();
        QList<int> deliveries;
        bool colleagues = false;
        label->loadFriends([&](const QList<std::shared_ptr<ContactData>> &list, const std::shared_ptr<FriendLabelData> &) {
            deliveries.append(int(list.size()));
            // Overwritten by each delivery, so it tells the type of the last one. A label with a
            // company gives colleagues, one without gives plain friends.
            colleagues = !list.isEmpty() && dynamic_cast<CompanyContactData *>(list.first().get());
        });
        EXPECT_EQ(deliveries, c.deliveries);
        EXPECT_EQ(colleagues, c.colleagues);
        EXPECT_EQ(people->labelId, QStringLiteral("42"));
        // Held in memory now: no further request.
        const int asked = people->asked;
        // No callback is given here, which the call must accept; what counts is that no request is
        // sent.
        label->loadFriends(nullptr);
        EXPECT_EQ(people->asked, asked);
    }
}

// A mention keeps the name it was written with: after a rename, by a full
// load or by an update, the former name still finds its member, unless
// someone has that name now.
TEST_F(ContactSyncTest, ARenamedMemberIsFoundByHisFormerName)
{
    server->lists[ContactModule::kCompanyLoadRequest] = members(2);
    ASSERT_TRUE(loadCompany().success);
    QVariantList renamed = members(2);
    QVariantMap first = renamed.at(0).toMap();
    first.insert(QStringLiteral("mName"), QStringLiteral("新名"));
    // `toMap` returned a copy, so the changed map has to be put back into the list.
    renamed[0] = first;
    server->lists[ContactModule::kCompanyLoadRequest] = renamed;
    ASSERT_TRUE(loadCompany().success);

    EXPECT_TRUE(module->isKnownName(QLatin1String(kMe), QStringLiteral("name0")));
    // Former names are kept per user: another account on the same database doesn't know this one.
    EXPECT_FALSE(module->isKnownName(QLatin1String(kOther), QStringLiteral("name0")));
    auto found = module->getContactByName(QStringLiteral("name0"), QLatin1String(kCompany));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->mid, QStringLiteral("m00000"));
    // The search goes by the old name, but the result carries the name the member has today.
    EXPECT_EQ(found->displayName, QStringLiteral("新名"));
    EXPECT_EQ(found->source, 1);

    // Sends one changed row for `m00001` and returns whether the callback came in time, so that
    // the caller can stop the test with an ASSERT.
    const auto update = [&](const QString &name, const QString &time) {
        server->lists[ContactModule::kCompanyUpdateRequest] = {
            QVariantMap{{QStringLiteral("mid"), QStringLiteral("m00001")}, {QStringLiteral("coId"), QLatin1String(kCompany)},
                        {QStringLiteral("mName"), name}, {QStringLiteral("status"), 1}, {QStringLiteral("modifyTime"), time}}};
        bool done = false;
        module->updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool) { done = true; }),
                                                QLatin1String(kCompany));
        return waitUntil([&] { return done; });
    };
    // The other member takes the name: he is the one it names now.
    ASSERT_TRUE(update(QStringLiteral("name0"), QStringLiteral("2026-03-01")));
    found = module->getContactByName(QStringLiteral("name0"), QLatin1String(kCompany));
    ASSERT_TRUE(found);
    // `m00000` went by this name earlier, but the one who has it now comes first.
    EXPECT_EQ(found->mid, QStringLiteral("m00001"));
    found = module->getContactByName(QStringLiteral("name1"), QLatin1String(kCompany));
    ASSERT_TRUE(found);
    // Nobody is called `name1` any more, so the former name leads back to the same member.
    EXPECT_EQ(found->mid, QStringLiteral("m00001"));
    // Back to a name he had: it is his current one, kept no more as former.
    ASSERT_TRUE(update(QStringLiteral("name1"), QStringLiteral("2026-03-02")));
    EXPECT_EQ(db()->rowCount(QVRRecordClass::of<ContactFormerNameData>(),
                             QVRDBWhere(QStringLiteral("userMid=? and mid=? and mName=?"),
                                        {QLatin1String(kMe), QStringLiteral("m00001"), QStringLiteral("name1")})),
              0);
    // name0 now names nobody: the one who went by it last.
    found = module->getContactByName(QStringLiteral("name0"), QLatin1String(kCompany));
    ASSERT_TRUE(found);
    // Both members have gone by `name0`: `m00000` before his first rename, `m00001` until the
    // update just above. The more recent one is found.
    EXPECT_EQ(found->mid, QStringLiteral("m00001"));
}

// Everyone of a big load renamed at once keeps his former name, whether the
// stored rows are read by member id (a few hundred a statement) or all at
// once (thousands written).
TEST_F(ContactSyncTest, EveryoneRenamedInOneLoadKeepsHisFormerName)
{
    // The counts sit just above 500 and 1000. The prefix gives each round new members, so the
    // second isn't helped by former names kept in the first.
    for (const int count : {501, 1001}) {
        const QString prefix = QStringLiteral("r%1_").arg(count);
        server->lists[ContactModule::kCompanyLoadRequest] = members(count, prefix);
        ASSERT_TRUE(loadCompany().success);
        QVariantList renamed = members(count, prefix);
        for (QVariant &member : renamed) {
            QVariantMap row = member.toMap();
            row.insert(QStringLiteral("mName"), row.value(QStringLiteral("mName")).toString() + QStringLiteral("新"));
            member = row;
        }
        server->lists[ContactModule::kCompanyLoadRequest] = renamed;
        ASSERT_TRUE(loadCompany().success);
        QSet<QString> kept;
        for (const auto &row : db()->search<ContactFormerNameData>(QVRDBWhere(QStringLiteral("userMid=?"), {QLatin1String(kMe)})))
            if (row->mid.startsWith(prefix) && row->mName == QStringLiteral("name%1").arg(row->mid.mid(prefix.size()).toInt()))
                kept.insert(row->mid);
        EXPECT_EQ(kept.size(), count) << count << " renamed";
        // The last number of each round, 500 and then 1000, is one that no earlier round used, so
        // only one member can ever have had the name.
        const auto last = module->getContactByName(QStringLiteral("name%1").arg(count - 1), QLatin1String(kCompany));
        ASSERT_TRUE(last) << count;
        EXPECT_EQ(last->mid, prefix + QStringLiteral("%1").arg(count - 1, 5, 10, QLatin1Char('0')));
    }
}

// Two server answers look alike but must be treated differently. The row for an ended friendship
// has no name, logo or remark, and the stored ones must stay; the row for a renewed one is
// complete and must win over them.
TEST_F(ContactSyncTest, AnEndedFriendshipKeepsThePersonAndMakingFriendsAgainRestoresHim)
{
    const QString lina = QStringLiteral("a0000000000000000000000000000077");
    server->lists[ContactModule::kFriendLoadRequest] = {
        QVariantMap{{QStringLiteral("fmid"), lina}, {QStringLiteral("mid"), lina}, {QStringLiteral("mName"), QStringLiteral("李娜")},
                    {QStringLiteral("mLogo"), QStringLiteral("logo-lina")}, {QStringLiteral("summary"), QStringLiteral("娜娜")},
                    {QStringLiteral("status"), 1}, {QStringLiteral("modifyTime"), QStringLiteral("2026-01-01")}},
        QVariantMap{{QStringLiteral("fmid"), QStringLiteral("f1")}, {QStringLiteral("mName"), QStringLiteral("F1")},
                    {QStringLiteral("status"), 1}, {QStringLiteral("modifyTime"), QStringLiteral("2026-01-02")}}};
    int completions = 0;
    module->loadFriendContact([&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return completions > 0; }));

    auto update = [&](const QVariantMap &row) {
        server->lists[ContactModule::kFriendUpdateRequest] = {row};
        int done = 0;
        module->updateFriendContactsFromServer(ContactModule::SuccessCallback([&](bool) { ++done; }));
        // Inside a lambda a failed ASSERT leaves only the lambda. The test goes on, and the checks
        // after the call then report against the old data.
        ASSERT_TRUE(waitUntil([&] { return done > 0; }));
    };
    auto listed = [&] {
        QStringList mids;
        bool ready = false;
        module->loadFriendContactsFromCached(
            [&](const ContactModule::ContactList &records, const QVariantMap &, const QStringList &) {
                for (const auto &record : records)
                    mids.append(record->mid);
                ready = true;
            },
            0, nullptr);
        EXPECT_TRUE(waitUntil([&] { return ready; }));
        return mids;
    };
    // Reads the row anew on each call, so `ended` and `again` show the state at two different
    // moments.
    auto stored = [&] {
        return db()->searchSingle<FriendContactData>(
            QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {QLatin1String(kMe), lina}));
    };
    ASSERT_TRUE(listed().contains(lina));

    // The server's row for an ended friendship: ids, status and time only.
    update({{QStringLiteral("fmid"), lina}, {QStringLiteral("mid"), lina}, {QStringLiteral("status"), 2},
            {QStringLiteral("modifyTime"), QStringLiteral("2026-03-01")}});
    // Asked without a company and with one: someone who is no longer a friend and was never stored
    // as a colleague must be found either way.
    for (const QString &coId : QStringList{QString(), QLatin1String(kCompany)}) {
        SCOPED_TRACE(coId.toStdString());
        const ContactModule::ContactPtr person = module->contact(lina, coId, false);
        ASSERT_TRUE(person);
        // The remark is shown ahead of the name, and it is still there though the update didn't
        // mention it.
        EXPECT_EQ(person->displayName(), QStringLiteral("娜娜"));
        EXPECT_EQ(person->mLogoValue(), QStringLiteral("logo-lina"));
    }
    const auto ended = stored();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, FriendContactData::Deleted);
    EXPECT_EQ(ended->mName, QStringLiteral("李娜"));
    EXPECT_EQ(ended->mLogoValue(), QStringLiteral("logo-lina"));
    // The time is taken over even though most of the row is kept. Otherwise the next update would
    // ask from the old time and be sent the same change again.
    EXPECT_EQ(ended->modifyTimeValue(), QStringLiteral("2026-03-01"));
    // The row stays so that the person can still be shown, but the status takes him off the friend
    // list.
    EXPECT_FALSE(listed().contains(lina));
    EXPECT_TRUE(listed().contains(QStringLiteral("f1")));

    // Friends again: the whole row the server sends replaces the kept one,
    // an emptied remark included.
    update({{QStringLiteral("fmid"), lina}, {QStringLiteral("mid"), lina}, {QStringLiteral("mName"), QStringLiteral("李娜娜")},
            {QStringLiteral("mLogo"), QStringLiteral("logo-new")}, {QStringLiteral("summary"), QString(QLatin1String(""))},
            {QStringLiteral("status"), 1}, {QStringLiteral("modifyTime"), QStringLiteral("2026-04-01")}});
    const auto again = stored();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, FriendContactData::Active);
    EXPECT_EQ(again->mName, QStringLiteral("李娜娜"));
    EXPECT_EQ(again->mLogoValue(), QStringLiteral("logo-new"));
    EXPECT_EQ(again->displayName(), QStringLiteral("李娜娜"));
    // Goes through the module rather than the database, so a contact still held from before the
    // update would show here with the old name.
    const ContactModule::ContactPtr person = module->contact(lina, QString(), false);
    ASSERT_TRUE(person);
    EXPECT_EQ(person->displayName(), QStringLiteral("李娜娜"));
    EXPECT_TRUE(listed().contains(lina));
}
