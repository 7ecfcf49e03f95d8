// Contact records: lazy detail rows, keys, labels and the colleague pages.

#include "ContactFixture.h"

#include <latch>
#include <thread>

namespace {

// A running total, so tests take it before and after a step and compare the difference. That shows
// whether a plain-looking read went to the database.
qint64 queries()
{
    return QVRDatabase::queryCount();
}

}  // namespace

// A light record carries the name and id and leaves the rest empty. The first accessor that needs
// a detail reads the row, fills the other fields from it too, and later reads cost no query.
TEST_F(ContactTest, LightColleagueLoadsItsRowOnceOnFirstDetailRead)
{
    auto stored = colleague(QStringLiteral("m1"), QStringLiteral("张三"));
    stored->mobile = QStringLiteral("13800000011");
    stored->name_acronym = QStringLiteral("zs");
    stored->role_id = 3;
    ASSERT_TRUE(stored->inserToStorage());
    stored.reset();

    const auto list = module->readLightCompanyContacts(QLatin1String(kCompany));
    ASSERT_EQ(list.size(), 1);
    const auto light = list.first();

    // Taken after the list was read, so the counts below cover reads on the record alone.
    const qint64 before = queries();
    EXPECT_EQ(light->mName, QStringLiteral("张三"));
    EXPECT_EQ(light->mid, QStringLiteral("m1"));
    // The row holds "zs", but reading the bare field loads nothing and shows it empty. Code that
    // needs a detail has to go through an accessor such as mobileValue() first.
    EXPECT_TRUE(light->name_acronym.isEmpty());
    EXPECT_EQ(light->orderNum, 0);
    EXPECT_EQ(queries(), before);

    EXPECT_EQ(light->mobileValue(), QStringLiteral("13800000011"));
    EXPECT_EQ(queries(), before + 1);
    EXPECT_EQ(light->name_acronym, QStringLiteral("zs"));
    EXPECT_EQ(light->role_idValue(), 3u);
    // The mail is empty in the row as well. An empty value after loading must not be taken for a
    // missing one, or each such read would query again.
    EXPECT_EQ(light->valueForKey(QStringLiteral("email")).toString(), QString());
    EXPECT_EQ(queries(), before + 1);
}

// Completing a list in bulk finds rows by the rowid of the light read; a row
// written again since has another rowid, and a freed rowid can hold another
// member's row.
TEST_F(ContactTest, BulkCompletionTakesOnlyEachRecordsOwnRow)
{
    for (const auto &[mid, name] : {std::pair{"m1", "张三"}, {"m2", "李四"}, {"m3", "王五"}}) {
        auto stored = colleague(QLatin1String(mid), QString::fromUtf8(name));
        stored->mobile = QStringLiteral("1380000000") + QLatin1String(mid).right(1);
        ASSERT_TRUE(stored->inserToStorage());
    }
    // The light records remember the rowids of this moment. What follows changes the table behind
    // their back, so the remembered rowids of m1 and m3 go stale while that of m2 stays right.
    auto list = module->readLightCompanyContacts(QLatin1String(kCompany));
    ASSERT_EQ(list.size(), 3);
    QHash<QString, std::shared_ptr<CompanyContactData>> byMid;
    for (const auto &light : list)
        byMid.insert(light->mid, light);

    // m3's rowid is the highest: once its row is gone, m4's row takes it.
    const int freed = byMid.value(QStringLiteral("m3"))->rowid();
    // Plain SQL removes the row without touching the light record, which keeps the old rowid. In
    // SQLite a new row normally gets the highest rowid plus one: with rows 1, 2 and 3, deleting 3
    // lets m4 take 3.
    db()->executeSQL(QStringLiteral("delete from CompanyContactData where mid='m3'"), {},
                     QStringLiteral("CompanyContactData"));
    auto other = colleague(QStringLiteral("m4"), QStringLiteral("赵六"));
    other->mobile = QStringLiteral("13900000004");
    ASSERT_TRUE(other->inserToStorage());
    const auto reread = db()->search<CompanyContactData>(QVRDBWhere(QStringLiteral("mid='m4'")), QString(), 0, 1, false);
    ASSERT_EQ(reread.size(), 1);
    // Makes sure the trap is really set. Without the reused rowid, the check on m3 below would
    // pass without testing anything.
    ASSERT_EQ(reread.first()->rowid(), freed);
    // m1 is written again: its row moves to a new rowid.
    auto again = colleague(QStringLiteral("m1"), QStringLiteral("张三"));
    again->mobile = QStringLiteral("13811111111");
    ASSERT_TRUE(again->inserToStorage());

    ContactData::getDetails(ContactModule::ContactList(list.begin(), list.end()));
    // Counted after the bulk completion, so the accessors below must live on what it loaded. This
    // includes m3, for which no row was found: the miss is remembered too.
    const qint64 before = queries();
    EXPECT_EQ(byMid.value(QStringLiteral("m1"))->mobileValue(), QStringLiteral("13811111111"));
    EXPECT_EQ(byMid.value(QStringLiteral("m2"))->mobileValue(), QStringLiteral("13800000002"));
    const auto gone = byMid.value(QStringLiteral("m3"));
    // m3's old rowid now leads to 赵六. Taking that row would give m3 the number 13900000004;
    // instead the details stay empty and the name and id from the light read remain.
    EXPECT_TRUE(gone->mobileValue().isEmpty());
    EXPECT_EQ(gone->mName, QStringLiteral("王五"));
    EXPECT_EQ(gone->mid, QStringLiteral("m3"));
    EXPECT_EQ(queries(), before);
}

// Two lists of one company grouped at once (the contacts tab and a picker,
// or a load and the reload its update asks for) complete the same shared
// records: the second waits for the first, and no record is read while it
// is written (the sanitizer build saw a key read as it was overwritten).
TEST_F(ContactTest, BulkCompletionsOfTheSameRecordsAtOnceLeaveThemWhole)
{
    constexpr int kColleagues = 1200;
    QVRDBMapper::Records rows;
    for (int i = 0; i < kColleagues; ++i) {
        auto stored = colleague(QStringLiteral("m%1").arg(i), QStringLiteral("同事%1").arg(i));
        // The number is built from the index, padded to eight digits: m7 gets 13900000007. The
        // check at the end can thus work out from the id alone which number belongs to a record.
        stored->mobile = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
        rows.append(stored);
    }
    ASSERT_TRUE(db()->insertArrayToDB(rows));
    // Each round reads the list anew, because records completed in the round before would leave
    // the two threads nothing to load.
    for (int round = 0; round < 12; ++round) {
        const auto list = module->readLightCompanyContacts(QLatin1String(kCompany));
        ASSERT_EQ(list.size(), kColleagues);
        const ContactModule::ContactList records(list.begin(), list.end());
        // Both threads wait here until the other has arrived, so that the two completions overlap
        // instead of running one after the other.
        std::latch start(2);
        auto complete = [&] {
            start.arrive_and_wait();
            ContactData::getDetails(records);
            // What a grouping reads right after its own completion.
            for (const auto &record : records)
                (void)record->pinyinValue().size();
        };
        std::thread first(complete);
        std::thread second(complete);
        first.join();
        second.join();
        // Drops the leading "m" and rebuilds the number from the rest. A record that got another
        // one's details, or none, fails here.
        for (const auto &record : list)
            ASSERT_EQ(record->mobileValue(), QStringLiteral("139%1").arg(record->mid.mid(1).toInt(), 8, 10, QLatin1Char('0')));
    }
}

// The row disappears between the light read and the first detail read. The record must then live
// with what it has and stop asking.
TEST_F(ContactTest, LightRecordWhoseRowWentStaysLightForGood)
{
    auto stored = friendRecord(QStringLiteral("f1"), QStringLiteral("李四"));
    stored->summary = QStringLiteral("老李");
    ASSERT_TRUE(stored->inserToStorage());
    auto list = module->readLightFriendContacts();
    ASSERT_EQ(list.size(), 1);
    const auto light = list.first();
    stored.reset();
    db()->executeSQL(QStringLiteral("delete from FriendContactData"), {}, QStringLiteral("FriendContactData"));

    const qint64 before = queries();
    EXPECT_TRUE(light->summaryValue().isEmpty());
    // The stored summary 老李 was never loaded and can no longer be, so the display name is the name
    // from the light read.
    EXPECT_EQ(light->displayName(), QStringLiteral("李四"));
    EXPECT_EQ(light->mName, QStringLiteral("李四"));
    // One attempt to load is allowed. After it the count must stand still, which shows that a
    // failed load is not repeated for the next field.
    EXPECT_LE(queries(), before + 1);
    const qint64 after = queries();
    EXPECT_TRUE(light->mobileValue().isEmpty());
    EXPECT_EQ(queries(), after);
}

// A record read with all its columns is complete from the start. Its mobile was never set, so this
// also shows that an empty field alone does not set off a load.
TEST_F(ContactTest, RecordsReadWholeNeverLoadDetail)
{
    ASSERT_TRUE(colleague(QStringLiteral("m2"), QStringLiteral("王五"))->inserToStorage());
    const auto row = ContactData::loadSingleDataFromStorage<CompanyContactData>(QStringLiteral("mid=?"),
                                                                               {QStringLiteral("m2")});
    ASSERT_TRUE(row);
    const qint64 before = queries();
    row->mobileValue();
    row->departmentNameValue();
    EXPECT_EQ(queries(), before);
}

TEST_F(ContactTest, DisplayImageAndDictionaryForm)
{
    auto c = colleague(QStringLiteral("m3"), QStringLiteral("赵六"));
    c->mLogo = QStringLiteral("logo-key");
    // A callback is set so that the dictionary form has something to leave out; the last check
    // looks for its key.
    c->setGetDetailCallback([] {});
    EXPECT_EQ(c->displayImage().image, QStringLiteral("logo-key&th=4"));
    EXPECT_EQ(c->displayImage().source, 0);
    EXPECT_EQ(c->displayTitle(), QStringLiteral("赵六"));
    const QVariantMap dict = c->toDictionary();
    // The key joins the login member, the colleague and the company with "+", so the same person
    // in two companies has two rows.
    EXPECT_EQ(dict.value(QStringLiteral("primaryKey")).toString(),
              QStringLiteral("%1+m3+%2").arg(QLatin1String(kMe), QLatin1String(kCompany)));
    EXPECT_FALSE(dict.contains(QStringLiteral("getDetailCallback")));
}

// Other rows are found and replaced by these keys, so a change of their form would separate new
// rows from those already stored.
TEST_F(ContactTest, KeysOfTheRecords)
{
    // Without a company the last part is empty, but the "+" before it stays.
    auto c = colleague(QStringLiteral("m4"), QStringLiteral("钱七"), QString());
    EXPECT_EQ(c->primaryKeyValue(), QStringLiteral("%1+m4+").arg(QLatin1String(kMe)));

    auto f = std::make_shared<FriendContactData>();
    f->setUserMid(QLatin1String(kMe));
    f->fmid = QStringLiteral("f9");
    EXPECT_EQ(f->primaryKeyValue(), QStringLiteral("%1+f9").arg(QLatin1String(kMe)));
    EXPECT_EQ(f->valueForKey(QStringLiteral("mid")).toString(), QStringLiteral("f9"));
    // A friend belongs to no company: the setter is accepted, but the value reads back empty. In
    // the same way "mid" answers with fmid, so callers can treat friends and colleagues alike.
    f->setCoId(QStringLiteral("20001"));
    EXPECT_TRUE(f->valueForKey(QStringLiteral("coId")).toString().isEmpty());
    ASSERT_TRUE(f->inserToStorage());
    const auto byMid = module->friendContact(QStringLiteral("f9"));
    ASSERT_TRUE(byMid);
    EXPECT_EQ(byMid->friendMid(), QStringLiteral("f9"));

    auto label = std::make_shared<FriendLabelData>();
    label->setUserMid(QLatin1String(kMe));
    label->lid = 7;
    EXPECT_EQ(label->primaryKeyValue(), QStringLiteral("%1+7").arg(QLatin1String(kMe)));
}

// Both records name the same member s1 under different login members. The owner is not part of
// what makes this row unique, so the second insert replaces the first and one row is left, owned
// by kOther.
TEST_F(ContactTest, OneStrangerRowPerMemberTakesTheLastOwner)
{
    auto first = std::make_shared<CachedContactData>();
    first->setUserMid(QLatin1String(kMe));
    first->mid = QStringLiteral("s1");
    first->mName = QStringLiteral("路人");
    ASSERT_TRUE(first->inserToStorage());
    auto second = std::make_shared<CachedContactData>();
    second->setUserMid(QLatin1String(kOther));
    second->mid = QStringLiteral("s1");
    second->mName = QStringLiteral("路人");
    ASSERT_TRUE(second->inserToStorage());
    EXPECT_EQ(db()->rowCount<CachedContactData>(), 1);
    const auto row = db()->searchSingle<CachedContactData>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->userMid(), QLatin1String(kOther));
    EXPECT_EQ(row->source(), 2u);
}

// The selected flag belongs to the screen. It must stay out of the table and out of copies, or a
// choice made in one list would turn up in another.
TEST_F(ContactTest, SelectionIsNeverStored)
{
    auto c = colleague(QStringLiteral("m5"), QStringLiteral("孙八"));
    c->selected = true;
    ASSERT_TRUE(c->inserToStorage());
    const auto rows = db()->search<CompanyContactData>(QVRDBWhere(QStringLiteral("mid=?"), {QStringLiteral("m5")}));
    ASSERT_EQ(rows.size(), 1);
    auto copy = std::make_shared<CompanyContactData>();
    copy->copyData(*c);
    EXPECT_FALSE(copy->selected);
    // Asks SQLite for the table's own column list, so the check does not rest on how the record
    // class describes itself.
    const QString value = db()->executeScalarWithSQL(QStringLiteral("select count(*) from pragma_table_info('CompanyContactData') where name='selected'"),
                                                   {}, QStringLiteral("CompanyContactData"));
    EXPECT_EQ(value, QStringLiteral("0"));
}

TEST_F(ContactTest, LabelsParseOnceAndGiveWayToAnAssignedList)
{
    struct Case {
        const char *labelList;
        int count;  // -1: none
    } cases[] = {
        {"", 0},
        {"not json", 0},
        {"[]", 0},
        {R"([{"title":"客户","lid":3},1,{"title":"同学","lid":4,"coId":"20001"}])", 2},
    };
    // Text that is empty or not JSON gives no labels instead of failing. In the last case the
    // plain 1 between the two objects is skipped, which leaves 2. Each case uses a new record, so
    // no labels are carried over.
    for (const Case &c : cases) {
        auto record = colleague(QStringLiteral("m6"), QStringLiteral("周九"));
        record->labelList = QString::fromUtf8(c.labelList);
        EXPECT_EQ(record->labels().size(), c.count) << c.labelList;
    }
    auto record = colleague(QStringLiteral("m6"), QStringLiteral("周九"));
    record->labelList = QStringLiteral(R"([{"title":"客户","lid":3,"type":1}])");
    ASSERT_EQ(record->labels().size(), 1);
    // The 1 given as type in the JSON is not taken over. The type follows from the company: 0
    // without one, and 1 once a company id is set, as the last check shows.
    EXPECT_EQ(record->labels().first()->type(), 0u);
    // An assigned list wins over the text even when it is empty; labelList still holds one label
    // at this point.
    record->setLabels({});
    EXPECT_TRUE(record->labels().isEmpty());
    auto companyLabel = std::make_shared<FriendLabelData>();
    companyLabel->setCoId(QStringLiteral("20001"));
    EXPECT_EQ(companyLabel->type(), 1u);
}

TEST_F(ContactTest, ColleaguePageRows)
{
    ContactEmployeeData e;
    e.mName = QStringLiteral("吴十");
    e.mobile = QStringLiteral("13900000000");
    // Rows are made for fields that have a value: name and mobile are set, so there are two. Each
    // row is a map, and firstKey() gives the smallest of its keys.
    const QVariantList rows = e.contactEmployeeCount();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toMap().firstKey(), QStringLiteral("displayName"));
    EXPECT_EQ(rows.at(1).toMap().firstKey(), QStringLiteral("mobile"));

    e.fileList = QStringLiteral("[]");
    // On the user's own page the name row is gone, and a file list of "[]" counts as no files,
    // which leaves the mobile.
    const QVariantList own = e.detailedInformationCount(QLatin1String(kMe));
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own.first().toMap().firstKey(), QStringLiteral("mobile"));
    e.fileList = QStringLiteral(R"([{"name":"a.pdf"}])");
    // Seen for another member, the page starts with the row "lab", and the file list, no longer
    // empty, comes last.
    const QVariantList other = e.detailedInformationCount(QLatin1String(kOther));
    ASSERT_EQ(other.size(), 3);
    EXPECT_EQ(other.first().toMap().firstKey(), QStringLiteral("lab"));
    EXPECT_EQ(other.last().toMap().firstKey(), QStringLiteral("fileList"));
}

TEST_F(ContactTest, NewFriendEntriesAndApplicationsKeys)
{
    auto one = std::make_shared<NewFriendData>();
    one->setUserMid(QLatin1String(kMe));
    one->mid = QStringLiteral("p1");
    one->mName = QStringLiteral("郑一");
    one->summary = QStringLiteral("备注");
    one->entryStatus = 1;
    ASSERT_TRUE(one->inserToStorage());
    auto again = std::make_shared<NewFriendData>();
    again->setUserMid(QLatin1String(kMe));
    again->mid = QStringLiteral("p1");
    again->entryStatus = 2;
    ASSERT_TRUE(again->inserToStorage());
    EXPECT_EQ(db()->rowCount<NewFriendData>(), 1);
    // The summary 备注 is set, yet this record shows the name.
    EXPECT_EQ(one->displayName(), QStringLiteral("郑一"));
    // The phone-book entry of the same number is looked up once, found or not.
    one->mobile = QStringLiteral("13800000013");
    // The miss is kept in the record. That is why the same call still gives nullptr after the
    // entry has been stored, and why a new record is needed to find it.
    EXPECT_EQ(one->localPhoneContact(), nullptr);
    auto entry = std::make_shared<LocalPhoneContactData>();
    entry->recordId = 13;
    entry->mobile = one->mobile;
    ASSERT_TRUE(entry->inserToStorage());
    EXPECT_EQ(one->localPhoneContact(), nullptr);
    auto fresh = std::make_shared<NewFriendData>();
    fresh->mobile = one->mobile;
    ASSERT_TRUE(fresh->localPhoneContact());
    EXPECT_EQ(fresh->localPhoneContact()->recordId, 13);

    // Applications are keyed by id alone: the second insert replaces the first, and the last
    // status, 3, remains.
    auto a = std::make_shared<NewContactData>();
    a->id = QStringLiteral("apply-1");
    a->status = 2;
    ASSERT_TRUE(a->inserToStorage());
    auto b = std::make_shared<NewContactData>();
    b->id = QStringLiteral("apply-1");
    b->status = 3;
    ASSERT_TRUE(b->inserToStorage());
    const auto rows = db()->search<NewContactData>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->status, 3u);
}

TEST_F(ContactTest, PhoneEntryLookupWithinFiveDaysDoesNothing)
{
    auto entry = std::make_shared<LocalPhoneContactData>();
    entry->recordId = 12;
    entry->mobile = QStringLiteral("13800000012");
    // The time is kept as milliseconds since the epoch, written as text. One second ago is far
    // inside five days, or 432000000 ms, so the entry counts as fresh and the callback is not
    // called.
    entry->updateTime = QString::number(QDateTime::currentMSecsSinceEpoch() - 1000);
    bool called = false;
    entry->updateStatus([&](LocalPhoneContactData *) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(entry->primaryKeyValue(), QStringLiteral("12"));
}
