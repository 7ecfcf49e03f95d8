// Contact module look-ups: keys, the order of the sources, auto-load through
// the member look-up, names, display types and selection resets.

#include "ContactFixture.h"

#include "Foundation/QVRFoundationString.h"
#include "Profession/Contact/LoadContactPreHandle.h"
#include "Core/Utils/QVRTimeUtil.h"

// The key is the bare member id when there is no company, and the text "null" counts as no
// company. With one, it is the lower-case MD5 of "mid=m1&coId=20001", so the same member has a
// separate entry for each company.
TEST_F(ContactTest, ContactKeys)
{
    EXPECT_EQ(ContactModule::_cacheKey(QStringLiteral("m1"), QString()), QStringLiteral("m1"));
    EXPECT_EQ(ContactModule::_cacheKey(QStringLiteral("m1"), QStringLiteral("null")), QStringLiteral("m1"));
    const QString key = ContactModule::_cacheKey(QStringLiteral("m1"), QStringLiteral("20001"));
    EXPECT_EQ(key, QVRFoundationString::md5(QStringLiteral("mid=m1&coId=20001")));
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key, key.toLower());
}

// A blank and the text "(null)" count as empty just like an empty string. The unchanged query
// counter shows that the ids are turned away before any database read, and the empty asked list
// that no request goes out either.
TEST_F(ContactTest, EmptyIdsAnswerNothingWithoutReading)
{
    const qint64 before = QVRDatabase::queryCount();
    for (const QString &empty : {QString(), QStringLiteral(" "), QStringLiteral("(null)")}) {
        EXPECT_EQ(module->contact(empty, QLatin1String(kCompany)), nullptr);
        EXPECT_EQ(module->friendContact(empty), nullptr);
        EXPECT_EQ(module->companyContact(empty, QString()), nullptr);
        EXPECT_EQ(ContactData::getContact(empty), nullptr);
        EXPECT_EQ(module->contactWithName(empty, QString()), nullptr);
    }
    EXPECT_EQ(QVRDatabase::queryCount(), before);
    EXPECT_TRUE(lookup.asked.isEmpty());
}

// The same member is stored as colleague and as friend, and the company argument decides which one
// answers: with kCompany the colleague (source 1), without a company the friend (source 0).
TEST_F(ContactTest, ColleagueBeforeFriendAndCachedPerCompany)
{
    ASSERT_TRUE(colleague(QStringLiteral("m1"), QStringLiteral("同事张"))->inserToStorage());
    ASSERT_TRUE(friendRecord(QStringLiteral("m1"), QStringLiteral("好友张"))->inserToStorage());

    const auto inCompany = module->contact(QStringLiteral("m1"), QLatin1String(kCompany));
    ASSERT_TRUE(inCompany);
    EXPECT_EQ(inCompany->source(), 1u);
    const auto bare = module->contact(QStringLiteral("m1"), QString());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->source(), 0u);
    // Cached: the same objects come back without reads.
    const qint64 before = QVRDatabase::queryCount();
    // Comparing shared pointers checks identity, so a fresh object with equal fields would fail
    // here.
    EXPECT_EQ(module->contact(QStringLiteral("m1"), QLatin1String(kCompany)), inCompany);
    EXPECT_EQ(module->coinfo(QStringLiteral("m1"), QString()), bare);
    EXPECT_EQ(QVRDatabase::queryCount(), before);
    EXPECT_TRUE(lookup.asked.isEmpty());
}

// removeContact() drops the cached object but leaves the table row. coinfo() looks only at the
// cache and so finds nothing, while contact() goes back to the row, which the rising query counter
// proves. Passing false as the third argument keeps the member look-up out of it.
TEST_F(ContactTest, StrangerRowIsReadAgainAfterRemoval)
{
    auto stranger = std::make_shared<CachedContactData>();
    stranger->setUserMid(QLatin1String(kMe));
    stranger->mid = QStringLiteral("s1");
    stranger->mName = QStringLiteral("路人甲");
    ASSERT_TRUE(stranger->inserToStorage());
    const auto found = module->contact(QStringLiteral("s1"), QString(), false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source(), 2u);
    module->removeContact(QStringLiteral("s1"), QString());
    EXPECT_EQ(module->coinfo(QStringLiteral("s1"), QString()), nullptr);
    const qint64 before = QVRDatabase::queryCount();
    EXPECT_TRUE(module->contact(QStringLiteral("s1"), QString(), false));
    EXPECT_GT(QVRDatabase::queryCount(), before);
}

// Without auto-load an unknown member gives null and sends nothing. With it, the call waits for
// the look-up and returns the loaded contact at once, and the answer is also stored as a
// CachedContactData row owned by the login member.
TEST_F(ContactTest, AutoLoadAsksOnceAndStoresTheAnswer)
{
    EXPECT_EQ(module->contact(QStringLiteral("x1"), QString(), false), nullptr);
    EXPECT_TRUE(lookup.asked.isEmpty());

    lookup.add(QStringLiteral("x1"), QStringLiteral("陌生人"));
    const auto loaded = module->contact(QStringLiteral("x1"), QLatin1String(kCompany));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->displayName(), QStringLiteral("陌生人"));
    EXPECT_EQ(lookup.asked, QStringList{QStringLiteral("x1")});
    EXPECT_EQ(lookup.codes, QList<qint64>{320});
    const auto row = db()->searchSingle<CachedContactData>(QVRDBWhere(QStringLiteral("mid=?"), {QStringLiteral("x1")}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->userMid(), QLatin1String(kMe));

}

TEST_F(ContactTest, AMemberTheServerLeftOutIsNotAskedForAgainForAWhile)
{
    qint64 now = 1700000000;
    // The clock is replaced through a static call and the lambda refers to the local now, so it
    // has to be reset before this test ends.
    QVRTimeUtil::setClock([&now] { return now; });
    // Unknown to the server: answered nothing, remembered.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(module->contact(QStringLiteral("x2"), QString()), nullptr);
    EXPECT_EQ(lookup.asked, QStringList{QStringLiteral("x2")});
    // A look-up of several asks only for the others.
    lookup.add(QStringLiteral("x3"), QStringLiteral("丙"));
    module->loadCacheContacts({QStringLiteral("x2"), QStringLiteral("x3")});
    EXPECT_EQ(lookup.asked.last(), QStringLiteral("x3"));

    // One second before the limit x2 still counts as missing, so the total stays at two requests:
    // x2, then x3. The next second reaches kMissingMemorySeconds exactly, and the memory has
    // already run out at that point.
    now += ContactModule::kMissingMemorySeconds - 1;
    module->contact(QStringLiteral("x2"), QString());
    EXPECT_EQ(lookup.asked.size(), 2);
    now += 1;
    EXPECT_FALSE(module->isKnownMissing(QStringLiteral("x2")));
    lookup.add(QStringLiteral("x2"), QStringLiteral("乙"));
    EXPECT_TRUE(module->contact(QStringLiteral("x2"), QString())) << "asked again once the memory ran out";
    EXPECT_EQ(lookup.asked.size(), 3);
    QVRTimeUtil::setClock({});
}

// An empty list sends no request. A failed one leaves no trace: no row is stored and no id is
// marked missing, because a failure says nothing about whether the member exists. Only the good
// answer that follows stores b and marks a as missing.
TEST_F(ContactTest, MemberLookupSendsIdsInOrderAndChangesNothingOnFailure)
{
    module->loadCacheContacts({});
    EXPECT_TRUE(lookup.asked.isEmpty());
    lookup.add(QStringLiteral("b"), QStringLiteral("乙"));
    lookup.fail = true;
    module->loadCacheContacts({QStringLiteral("b"), QStringLiteral("a")});
    ASSERT_EQ(lookup.asked.size(), 1);
    // The ids go out in the order given, joined by a comma, not sorted.
    EXPECT_EQ(lookup.asked.first(), QStringLiteral("b,a"));
    EXPECT_EQ(db()->rowCount<CachedContactData>(), 0);
    EXPECT_FALSE(module->isKnownMissing(QStringLiteral("a")));

    lookup.fail = false;
    module->loadCacheContacts({QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_EQ(db()->rowCount<CachedContactData>(), 1);
    EXPECT_TRUE(module->coinfo(QStringLiteral("b"), QString()));
    EXPECT_TRUE(module->isKnownMissing(QStringLiteral("a")));
    // The missing memory belongs to the login member, so a switch of member must not inherit it.
    hub.login(QLatin1String(kOther));
    EXPECT_FALSE(module->isKnownMissing(QStringLiteral("a")));
}

// The only row for m7 belongs to kOther. It must stay hidden both with an empty cached list for
// the company and with no cached list at all, since the two cases take their answer from different
// places.
TEST_F(ContactTest, ColleagueLookupNeverAnswersAnotherOwnersRow)
{
    ASSERT_TRUE(colleague(QStringLiteral("m7"), QStringLiteral("别人的同事"), QLatin1String(kCompany),
                          QLatin1String(kOther))
                    ->inserToStorage());
    module->setCachedCompanyContacts(QLatin1String(kCompany), {});
    EXPECT_EQ(module->companyContact(QStringLiteral("m7"), QLatin1String(kCompany)), nullptr);
    module->removeCachedCompanyContacts(QLatin1String(kCompany));
    EXPECT_EQ(module->companyContact(QStringLiteral("m7"), QLatin1String(kCompany)), nullptr);

    // Mine in another company is found when no list is cached.
    ASSERT_TRUE(colleague(QStringLiteral("m8"), QStringLiteral("外司"), QStringLiteral("20002"))->inserToStorage());
    const auto elsewhere = module->companyContact(QStringLiteral("m8"), QLatin1String(kCompany));
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->coId(), QStringLiteral("20002"));
    // A cached list answers its own record.
    auto listed = colleague(QStringLiteral("m9"), QStringLiteral("列表里"));
    module->setCachedCompanyContacts(QLatin1String(kCompany), {listed});
    // m9 was never inserted, so the answer can only be the object from the cached list.
    EXPECT_EQ(module->companyContact(QStringLiteral("m9"), QLatin1String(kCompany)), listed);
}

// A colleague and a friend share one name. Given the company, the colleague c1 wins; without it,
// the friend does. The friend's summary serves as a remark that can be searched too, even when a
// company is given and no colleague has that name.
TEST_F(ContactTest, NamesResolveColleagueThenFriendRemarkThenStranger)
{
    ASSERT_TRUE(colleague(QStringLiteral("c1"), QStringLiteral("刘洋"))->inserToStorage());
    auto pal = friendRecord(QStringLiteral("f1"), QStringLiteral("刘洋"));
    pal->summary = QStringLiteral("小刘");
    ASSERT_TRUE(pal->inserToStorage());

    const auto inCompany = module->contactWithName(QStringLiteral("刘洋"), QLatin1String(kCompany));
    ASSERT_TRUE(inCompany);
    EXPECT_EQ(inCompany->mid, QStringLiteral("c1"));
    const auto noCompany = module->contactWithName(QStringLiteral("刘洋"), QString());
    ASSERT_TRUE(noCompany);
    EXPECT_EQ(noCompany->source(), 0u);
    const auto byRemark = module->contactWithName(QStringLiteral("小刘"), QLatin1String(kCompany));
    ASSERT_TRUE(byRemark);
    EXPECT_EQ(byRemark->msgMid(), QStringLiteral("f1"));
    // The quote and the SQL after it have to be compared as plain characters of a name, so nothing
    // matches.
    EXPECT_EQ(module->contactWithName(QStringLiteral("刘洋'; drop table FriendContactData; --"), QString()), nullptr);
    EXPECT_TRUE(module->isKnownName(QLatin1String(kMe), QStringLiteral("小刘")));
    EXPECT_FALSE(module->isKnownName(QLatin1String(kOther), QStringLiteral("小刘")));
    const auto entry = module->getContactByName(QStringLiteral("小刘"), QString());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->displayName, QStringLiteral("小刘"));
}

TEST_F(ContactTest, DisplayTypeIsPerMemberAndCompany)
{
    // The time in the company id gives each run a fresh key, so a display type saved by an earlier
    // run cannot upset the check for the default 0.
    const QString company = QStringLiteral("display-%1").arg(QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(module->companyContactDisplayType(company), 0u);
    module->setCompanyContactDisplayType(1, company);
    EXPECT_EQ(module->companyContactDisplayType(company), 1u);
    EXPECT_EQ(module->companyContactDisplayType(company + QLatin1Char('x')), 0u);
    hub.login(QLatin1String(kOther));
    EXPECT_EQ(module->companyContactDisplayType(company), 0u);
}

// The test keeps its own pointers to the records it hands over, so the flags it reads at the end
// show that clear() resets the shared objects themselves and does not merely drop the lists.
TEST_F(ContactTest, ClearResetsSelectionOfFriendsAndCachedLists)
{
    auto pal = friendRecord(QStringLiteral("f2"), QStringLiteral("好友"));
    pal->selected = true;
    module->setFriendContacts({pal});
    auto mate = colleague(QStringLiteral("c2"), QStringLiteral("同事"));
    mate->selected = true;
    module->setCachedCompanyContacts(QLatin1String(kCompany), {mate});
    auto company = std::make_shared<CoInfoData>();
    company->setUserMid(QLatin1String(kMe));
    company->setCoId(QLatin1String(kCompany));
    ASSERT_TRUE(company->inserToStorage());
    module->clear();
    EXPECT_FALSE(pal->selected);
    EXPECT_FALSE(mate->selected);
}

TEST_F(ContactTest, SignsAndSerialQueue)
{
    const QStringList signs = ContactModule::signs();
    ASSERT_EQ(signs.size(), 27);
    EXPECT_EQ(signs.first(), QStringLiteral("A"));
    EXPECT_EQ(signs.last(), QStringLiteral("#"));
    // Each call has to hand back the same queue, as work put on two different queues would not run
    // in one order.
    EXPECT_EQ(ContactModule::serialQueue(), ContactModule::serialQueue());
}

// ---- the response pre-handler ----

namespace {

// ret is set by hand instead of being read from the text, so a body without a ret field, or one
// that is not JSON at all, can still be given to the pre-handler.
std::shared_ptr<PelmoResponseModel> answerWithText(const QString &text)
{
    auto response = std::make_shared<PelmoResponseModel>();
    response->ret = QStringLiteral("0");
    response->setResponseString(text);
    return response;
}

// Builds a 32-character id from 29 copies of the tag and a three-digit number: mid('b', 2) is 29
// times "b" followed by "002". Keep n within 0 to 999 and the tag a lower-case letter or digit, or
// the id no longer has the shape _isMid() accepts.
QString mid(char tag, int n)
{
    return QStringLiteral("%1%2").arg(QString(32 - 3, QLatin1Char(tag))).arg(n, 3, 10, QLatin1Char('0'));
}

}  // namespace

TEST_F(ContactTest, PreHandlerFetchesUnknownIdsOncePerAnswer)
{
    LoadContactPreHandle handle(module.get());
    const QString known = mid('k', 1);
    ASSERT_TRUE(colleague(known, QStringLiteral("已知"))->inserToStorage());
    const QString a = mid('a', 1);
    const QString b = mid('b', 2);
    // Holds a four times, b once and the known colleague once, beside a company id under two
    // different keys. The last three entries must be ignored: a in upper case, a bare number, and
    // a cut to 31 characters. What remains to ask for is a and b, each once, in that order.
    const QString repeated = QStringLiteral(R"({"ret":0,"list":[{"coId":"%1","x":"%2","y":"%3"},)"
                                            R"({"gCoId":"%1","who":"%2","z":"%4"},"%2","%2","%5",12345,"%6"]})")
                                 .arg(QLatin1String(kCompany), a, known, b, a.toUpper(), a.left(31));
    const auto param = ServiceParam::param(500);
    EXPECT_TRUE(handle.handle(answerWithText(repeated), param));
    ASSERT_EQ(lookup.asked.size(), 1);
    EXPECT_EQ(lookup.asked.first(), QStringLiteral("%1,%2").arg(a, b));

    // All known (the colleague by company, the rest answered before): nothing sent.
    lookup.add(a, QStringLiteral("甲"));
    lookup.add(b, QStringLiteral("乙"));
    module->loadCacheContacts({a, b});
    // Forgets the earlier requests, so the check below sees only what the second pass sends.
    lookup.asked.clear();
    EXPECT_TRUE(handle.handle(answerWithText(repeated), param));
    EXPECT_TRUE(lookup.asked.isEmpty());
}

// False means the pre-handler left the answer alone, as with these four request codes or a null
// response. True means it went through the answer, even when there was nothing to fetch or the
// text could not be parsed.
TEST_F(ContactTest, PreHandlerSkipsListLoadsAndIdsTheServerDoesNotKnow)
{
    LoadContactPreHandle handle(module.get());
    const QString unknown = mid('u', 7);
    const auto text = QStringLiteral(R"({"list":[{"mid":"%1"}]})").arg(unknown);
    for (int code : {801, 357, 1250, 1251})
        EXPECT_FALSE(handle.handle(answerWithText(text), ServiceParam::param(code))) << code;
    EXPECT_TRUE(lookup.asked.isEmpty());
    EXPECT_FALSE(handle.handle(nullptr, ServiceParam::param(500)));

    EXPECT_TRUE(handle.handle(answerWithText(text), ServiceParam::param(500)));
    EXPECT_EQ(lookup.asked.size(), 1);
    // The server answered without it: not asked again this session.
    EXPECT_TRUE(handle.handle(answerWithText(text), ServiceParam::param(500)));
    EXPECT_EQ(lookup.asked.size(), 1);
    // A failed fetch is retried by the next answer.
    const QString other = mid('v', 8);
    const auto second = QStringLiteral(R"({"list":["%1"]})").arg(other);
    lookup.fail = true;
    handle.handle(answerWithText(second), ServiceParam::param(500));
    lookup.fail = false;
    handle.handle(answerWithText(second), ServiceParam::param(500));
    // One request for the first id, one that failed for the second and its retry make three. The
    // failure must not mark the id as missing, or the retry would not be sent.
    EXPECT_EQ(lookup.asked.size(), 3);
    EXPECT_TRUE(handle.handle(answerWithText(QStringLiteral("not json")), ServiceParam::param(500)));
    EXPECT_EQ(lookup.asked.size(), 3);
}

// A member id is exactly 32 digits or lower-case letters, and letters beyond f are allowed, so it
// is wider than a hex digest. The refused samples each break one rule: upper case, 31 characters,
// a hyphen in the last place, and no text. The check is static, so it needs neither the fixture
// nor its database.
TEST(LoadContactPreHandleIds, MemberIdShape)
{
    EXPECT_TRUE(LoadContactPreHandle::_isMid(QStringLiteral("0123456789abcdefghijklmnopqrstuv")));
    EXPECT_FALSE(LoadContactPreHandle::_isMid(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUV")));
    EXPECT_FALSE(LoadContactPreHandle::_isMid(QStringLiteral("0123456789abcdefghijklmnopqrstu")));
    EXPECT_FALSE(LoadContactPreHandle::_isMid(QStringLiteral("0123456789abcdefghijklmnopqrstu-")));
    EXPECT_FALSE(LoadContactPreHandle::_isMid(QString()));
}
