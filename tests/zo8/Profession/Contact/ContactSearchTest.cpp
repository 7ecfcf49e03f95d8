// Initials, the initials match, grouping and order, and the global searches
// whose index must answer exactly what the LIKE query over the table does.

#include "ContactFixture.h"

#include "Profession/Contact/ContactPinyin.h"
#include "Profession/Contact/ContactSearchIndex.h"
#include "WorldGenerator.h"

#include <QSet>

TEST(ContactPinyinTest, InitialTable)
{
    // The table covers 0x4E00 to 0x9FA5. The characters just outside, 0x4DFF and 0x9FA6, give "#",
    // and so do digits and Latin letters.
    const struct {
        char16_t c;
        char16_t letter;
    } rows[] = {{0x4E00, u'y'}, {0x4E01, u'd'}, {0x4E03, u'q'}, {0x4E2D, u'z'}, {0x5F20, u'z'}, {0x674E, u'l'},
                {0x738B, u'w'}, {0x9648, u'c'}, {0x963F, u'a'}, {0x9FA5, u'y'}, {0x4DFF, u'#'}, {0x9FA6, u'#'},
                {u'1', u'#'},   {u'a', u'#'}};
    for (const auto &row : rows)
        EXPECT_EQ(ContactPinyin::hanziPinyinInitial(row.c), row.letter) << std::hex << int(row.c);
    int unused = 0;
    // Walks through all 20902 characters of the range. No pinyin syllable starts with i, u or v,
    // so one of these letters would point to a shifted or damaged table.
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const char16_t letter = ContactPinyin::hanziPinyinInitial(c);
        if (letter == u'i' || letter == u'u' || letter == u'v')
            ++unused;
    }
    EXPECT_EQ(unused, 0);
}

TEST(ContactPinyinTest, MatchText)
{
    // Initials count from the first character: 张三丰 reads zsf, so "zs" matches, "sz" does not, and
    // "zsfx" is too long. Characters typed as they are may stand further in, as 三丰 does. Letter
    // case is ignored, and empty text on either side matches nothing.
    const struct {
        const char16_t *text;
        const char16_t *search;
        bool match;
    } cases[] = {
        {u"张三丰", u"zs", true},   {u"张三丰", u"ZSF", true},  {u"张三丰", u"zsfx", false},
        {u"张三丰", u"sz", false},  {u"张三丰", u"三丰", true}, {u"Tom", u"to", true},
        {u"Tom", u"t1", false},     {u"张三", u"z s", false},   {u"张三", u"", false},
        {u"", u"z", false},         {u"1张", u"z", false},      {u"null", u"n", false},
        // Surnames read apart from the table: either initial in first place.
        {u"曾小贤", u"zxx", true},  {u"曾小贤", u"cxx", true},  {u"单田芳", u"stf", true},
        {u"单田芳", u"dtf", true},  {u"解晓东", u"xxd", true},  {u"解晓东", u"jxd", true},
        {u"万俟雪", u"mqx", true},  {u"区志", u"oz", true},     {u"朴明", u"pm", true},
        // Elsewhere in the name only the table's letter counts.
        {u"小曾", u"xz", false},    {u"小曾", u"xc", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContactModule::matchText(QString::fromUtf16(c.text), QString::fromUtf16(c.search)), c.match)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.search).toStdString();
}

namespace {

// The id is made of name and pinyin, which keeps the records of one list apart. Leaving the pinyin
// empty makes the module work out the letter from the name.
std::shared_ptr<CompanyContactData> person(const QString &name, const QString &pinyin, int orderNum = 0)
{
    auto c = std::make_shared<CompanyContactData>();
    c->mid = name + pinyin;
    c->mName = name;
    c->pinyin = pinyin;
    c->orderNum = orderNum;
    return c;
}

QStringList pinyins(const ContactModule::ContactList &list)
{
    QStringList out;
    for (const auto &c : list)
        out.append(c->pinyin);
    return out;
}

}  // namespace

TEST(ContactGroupTest, SectionsByFirstLetter)
{
    // 王五 and 曾明 have no pinyin, so their letter comes from the first character. For 曾 that is Z,
    // its reading as a surname, where the plain table gives c. The record without a name goes to
    // "#" although its pinyin starts with a.
    const ContactModule::ContactList records = {
        person(QString(), QStringLiteral("anon")), person(QStringLiteral("零"), QStringLiteral("9ling")),
        person(QStringLiteral("王五"), QString()),  person(QStringLiteral("曾明"), QString()),
        person(QStringLiteral("李雷"), QStringLiteral("Lilei")), person(QStringLiteral("Bob"), QStringLiteral("bob")),
    };
    const QVariantMap groups = ContactModule::_group(records);
    // Empty sections are part of the result, so a list view can rely on 27 of them; "Q" below
    // exists and has no records.
    ASSERT_EQ(groups.size(), 27);
    auto section = [&](const char *title) {
        return groups.value(QLatin1String(title)).toMap().value(QStringLiteral("datas")).value<ContactModule::ContactList>();
    };
    EXPECT_EQ(section("#").size(), 2);
    EXPECT_EQ(section("W").size(), 1);
    EXPECT_EQ(section("Z").size(), 1);
    EXPECT_EQ(section("L").size(), 1);
    EXPECT_EQ(section("B").size(), 1);
    EXPECT_EQ(groups.value(QStringLiteral("A")).toMap().value(QStringLiteral("index")).toInt(), 0);
    EXPECT_EQ(groups.value(QStringLiteral("#")).toMap().value(QStringLiteral("index")).toInt(), 26);
    EXPECT_TRUE(section("Q").isEmpty());
}

TEST(ContactGroupTest, OrderOfColleaguesAndOfMixedLists)
{
    // Among colleagues the higher orderNum comes first, before any look at the pinyin: 3, 2, 1
    // gives a, c, b.
    const ContactModule::ContactList byOrder = {person(QStringLiteral("甲"), QStringLiteral("a"), 3),
                                                person(QStringLiteral("乙"), QStringLiteral("b"), 1),
                                                person(QStringLiteral("丙"), QStringLiteral("c"), 2)};
    EXPECT_EQ(pinyins(ContactModule::sortContacts(byOrder)), (QStringList{"a", "c", "b"}));
    // With equal orderNum the pinyin decides, and digits in it compare as a number: 9 before 10,
    // where plain text would put "li10" first.
    const ContactModule::ContactList numbered = {person(QStringLiteral("甲"), QStringLiteral("li10")),
                                                 person(QStringLiteral("乙"), QStringLiteral("li9"))};
    EXPECT_EQ(pinyins(ContactModule::sortContacts(numbered)), (QStringList{"li9", "li10"}));
    // Syllable by syllable: every 李 (li) before 林 (lin).
    const ContactModule::ContactList letterL = {
        person(QStringLiteral("李涵振"), QStringLiteral("lihanzhen")), person(QStringLiteral("林超欧"), QStringLiteral("linchaoou")),
        person(QStringLiteral("李鹏"), QStringLiteral("lipeng")), person(QStringLiteral("李宏"), QStringLiteral("lihong")),
        person(QStringLiteral("刘安"), QStringLiteral("liuan"))};
    // Plain text order would put linchaoou before lipeng, since n comes before p. Comparing whole
    // syllables keeps the people named 李 together.
    EXPECT_EQ(pinyins(ContactModule::sortContacts(letterL)),
              (QStringList{"lihanzhen", "lihong", "lipeng", "linchaoou", "liuan"}));

    // A friend in the list switches orderNum off for the whole list. If it still counted, the
    // record with 9 would come first; by pinyin it comes last.
    auto pal = std::make_shared<FriendContactData>();
    pal->pinyin = QStringLiteral("b");
    const ContactModule::ContactList mixed = {person(QStringLiteral("甲"), QStringLiteral("c"), 9),
                                              person(QStringLiteral("乙"), QStringLiteral("a"), 1), pal};
    EXPECT_EQ(pinyins(ContactModule::sortContacts(mixed)), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(ContactModule::sortContacts({}).isEmpty());
}

// ---- the index against the query it replaces ----

class ContactSearchIndexTest : public ContactTest {
protected:
    // Fills the tables with colleagues, friends and rows of a second login member. The counter i
    // runs on through the first two loops and spreads companies, odd names, summaries and statuses
    // over the rows.
    void SetUp() override
    {
        ContactTest::SetUp();
        WorldGenerator generator(7);
        QVRDBMapper::Records rows;
        int i = 0;
        for (const GeneratedPerson &p : generator.people(1500)) {
            auto c = colleague(p.mid, p.mName, i % 3 ? QLatin1String(kCompany) : QStringLiteral("20002"));
            c->pinyin = p.pinyin;
            c->name_acronym = p.name_acronym;
            c->mobile = p.mobile;
            c->email = p.email;
            c->status = quint64(p.status);
            // Gives 16 of the 1500 colleagues (i = 0, 97, up to 1455) a name with "%", "_" and a
            // quote, so the queries for these characters have something to find.
            if (i % 97 == 0)
                c->mName = QStringLiteral("百分%之_下划'引号");
            rows.append(c);
            ++i;
        }
        for (const GeneratedPerson &p : WorldGenerator(8).people(300)) {
            auto f = friendRecord(p.mid, p.mName);
            f->pinyin = p.pinyin;
            f->mobile = p.mobile;
            // Every fifth friend gets a summary, which is a column that colleagues are not
            // searched by.
            f->summary = i % 5 ? QString() : QStringLiteral("老") + p.mName;
            // Statuses run from 1 to 4. The friend searches below leave out 2, 3 and 4, so a
            // quarter of these 300 friends can be found.
            f->status = quint64(1 + i % 4);
            rows.append(f);
            ++i;
        }
        // Another login member's rows never show.
        for (const GeneratedPerson &p : WorldGenerator(9).people(100)) {
            auto c = colleague(p.mid, p.mName, QLatin1String(kCompany), QLatin1String(kOther));
            c->pinyin = p.pinyin;
            rows.append(c);
        }
        ASSERT_TRUE(db()->insertToDB(rows));
    }

    // The query the index replaces, with "%", "_" and "\" taken literally.
    static QSet<QString> likeKeys(const QString &table, const QStringList &columns, const QString &text,
                                  const QString &statusSet)
    {
        // The backslash has to be doubled first. Done last, it would also double the ones just put
        // before "%" and "_". The query "%之_" becomes "\%之\_".
        QString escaped = text;
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        const QString pattern = QLatin1Char('%') + escaped + QLatin1Char('%');
        QStringList likes;
        QVariantList values{QLatin1String(kMe)};
        for (const QString &column : columns) {
            likes.append(column + QStringLiteral(" like ? escape '\\'"));
            // One bound value for each column, after the user id that fills the first placeholder.
            // Binding also lets a quote in the text pass without any escaping.
            values.append(pattern);
        }
        // The statuses are written into the SQL as text, for example "2,3", because one
        // placeholder cannot stand for a list.
        const QString sql = QStringLiteral("userMid=? and status not in (%1) and (%2)").arg(statusSet, likes.join(QStringLiteral(" or ")));
        QSet<QString> keys;
        const auto cls = table == QLatin1String("CompanyContactData") ? &QVRRecordClass::of<CompanyContactData>()
                                                                      : &QVRRecordClass::of<FriendContactData>();
        for (const auto &row : db()->search(*cls, QVRDBWhere(sql, values)))
            keys.insert(std::static_pointer_cast<BaseData>(row)->primaryKeyValue());
        return keys;
    }

    // Runs each text through the index and through the query and compares the keys. They are
    // compared as sets, since the order of the answers is not part of the promise.
    void expectSameAnswers()
    {
        const QStringList queries = {
            QStringLiteral("张"),     QStringLiteral("王伟"),  QStringLiteral("欧阳"), QStringLiteral("zh"),
            QStringLiteral("zhang"),  QStringLiteral("ang"),   QStringLiteral("ei"),   QStringLiteral("ZHANG"),
            QStringLiteral("Wa"),     QStringLiteral("zw"),    QStringLiteral("138"),  QStringLiteral("0001"),
            QStringLiteral("7"),      QStringLiteral("z"),     QStringLiteral("@example"), QStringLiteral("1@ex"),
            QStringLiteral("%"),      QStringLiteral("_"),     QStringLiteral("'"),    QStringLiteral("%之_"),
            QStringLiteral("a%b"),    QStringLiteral("qqqq"),  QStringLiteral("老"),   QStringLiteral("\\"),
        };
        // These lists have to name the same columns the index is built from. A column added on one
        // side only shows up here as a difference.
        const QStringList colleagueColumns = {"mName", "pinyin", "name_acronym", "email", "mobile"};
        const QStringList friendColumns = {"mName", "pinyin", "name_acronym", "email", "mobile", "summary"};
        for (const QString &q : queries) {
            // The second argument lists the statuses to leave out and must agree with the "2,3"
            // handed to the query.
            const QStringList colleagues = module->searchColleagueKeys(q, {2, 3}).toList();
            EXPECT_EQ(QSet<QString>(colleagues.begin(), colleagues.end()),
                      likeKeys(QStringLiteral("CompanyContactData"), colleagueColumns, q, QStringLiteral("2,3")))
                << q.toStdString();
            // Turning the answer into a set hides repeats, so the sizes are compared to show that
            // a row matching in several columns is given once.
            EXPECT_EQ(colleagues.size(), QSet<QString>(colleagues.begin(), colleagues.end()).size());
            const QStringList friends = module->searchFriendKeys(q, {2, 3, 4}).toList();
            EXPECT_EQ(QSet<QString>(friends.begin(), friends.end()),
                      likeKeys(QStringLiteral("FriendContactData"), friendColumns, q, QStringLiteral("2,3,4")))
                << q.toStdString();
        }
    }
};

TEST_F(ContactSearchIndexTest, AnswersExactlyTheLikeQuery)
{
    expectSameAnswers();
}

TEST_F(ContactSearchIndexTest, StaysExactAfterUpdatesRemovalsAndAnotherLogin)
{
    // The index has to exist before the rows change. Built afterwards, it would simply read the
    // new table, and the updates would not be tested.
    module->searchColleagueKeys(QStringLiteral("z"), {});  // builds the index
    const auto mine = db()->search<CompanyContactData>(QVRDBWhere(QStringLiteral("userMid=?"), {QLatin1String(kMe)}),
                                                       QString(), 0, 60);
    ASSERT_EQ(mine.size(), 60);
    // Of the 60 rows, the first 20 are deleted, the next 20 renamed and the last 20 left as they
    // are.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(mine.at(i)->deleteToStorage());
    for (int i = 20; i < 40; ++i) {
        mine.at(i)->mName = QStringLiteral("改名%1").arg(i);
        mine.at(i)->mobile = QStringLiteral("177%1").arg(i);
        // Odd rows move to status 3, which the searches leave out, and even rows to 1.
        mine.at(i)->status = i % 2 ? 3 : 1;
        ASSERT_TRUE(mine.at(i)->updateToStorage());
    }
    ASSERT_TRUE(colleague(QStringLiteral("n1"), QStringLiteral("新来的张"))->inserToStorage());
    auto pal = friendRecord(QStringLiteral("n2"), QStringLiteral("新朋友"));
    // The quote and the word zhang are among the texts tried below, and here they can be found
    // through the summary alone.
    pal->summary = QStringLiteral("zhang's");
    ASSERT_TRUE(pal->inserToStorage());
    expectSameAnswers();
    // Twenty rows were renamed, but the ten odd ones have the excluded status 3.
    EXPECT_EQ(module->searchColleagueKeys(QStringLiteral("改名"), {2, 3}).size(), 10);

    // The index belongs to one login member. After the switch it must answer from the other
    // member's rows, which the start of the keys shows, since a key begins with the owner's id.
    hub.login(QLatin1String(kOther));
    const QStringList others = module->searchColleagueKeys(QStringLiteral("a"), {}).toList();
    EXPECT_FALSE(others.isEmpty());
    for (const QString &key : others)
        EXPECT_TRUE(key.startsWith(QLatin1String(kOther)));
    EXPECT_GT(module->searchIndexMemory(), 0u);
}

TEST_F(ContactSearchIndexTest, GlobalSearchesAnswerRecordsAndHideTheUser)
{
    // A blank or empty text does not lead to an empty answer: the callback is not called at all.
    bool called = false;
    module->searchContacts([&](const auto &, const auto &) { called = true; }, 1, QStringLiteral(" "));
    module->searchPelmoContacts([&](const auto &, const auto &) { called = true; }, 1, QString());
    EXPECT_FALSE(called);

    // The user's own row and a second person share a name that is in no other row, so the expected
    // counts are exact.
    auto self = colleague(QLatin1String(kMe), QStringLiteral("独一无二"));
    ASSERT_TRUE(self->inserToStorage());
    ASSERT_TRUE(colleague(QStringLiteral("dup"), QStringLiteral("独一无二"), QStringLiteral("20002"))->inserToStorage());
    module->searchContacts(
        [&](const ContactModule::FriendList &friends, const std::optional<QHash<QString, ContactModule::ColleagueList>> &byCompany) {
            called = true;
            EXPECT_TRUE(friends.isEmpty());
            ASSERT_TRUE(byCompany);
            // Two rows bear the name, but the user's own is left out, so the map holds the one
            // company of the other person.
            EXPECT_EQ(byCompany->size(), 1);
            EXPECT_EQ(byCompany->value(QStringLiteral("20002")).size(), 1);
        },
        2, QStringLiteral("独一无二"));
    EXPECT_TRUE(called);

    ContactModule::ColleagueList found;
    module->searchPelmoContacts([&](const auto &, const std::optional<ContactModule::ColleagueList> &colleagues) {
        found = colleagues.value_or(ContactModule::ColleagueList());
    }, 1, QStringLiteral("独一无二"));
    // This search, unlike the one above, gives both rows, the user's own among them.
    EXPECT_EQ(found.size(), 2);

    int colleaguesFound = 0;
    module->searchContacts([&](const auto &, const std::optional<QHash<QString, ContactModule::ColleagueList>> &byCompany) {
        for (const auto &list : byCompany.value_or(QHash<QString, ContactModule::ColleagueList>()))
            colleaguesFound += int(list.size());
    }, 1, QStringLiteral("a"));
    // The total over all companies is 5, so with 1 as the second argument the cap applies to the
    // colleagues together and not to each company.
    EXPECT_EQ(colleaguesFound, 5);

    // A limit reads only the first ones found.
    qsizetype limited = 0;
    module->searchPelmoContacts([&](const auto &, const std::optional<ContactModule::ColleagueList> &colleagues) {
        limited = colleagues ? colleagues->size() : 0;
    }, 1, QStringLiteral("a"), 2);
    EXPECT_EQ(limited, 2);
}

// Works on the index alone, without a database. Enough rows are removed to make it compact its
// store, after which searches must see neither removed rows nor old texts.
TEST(ContactSearchIndexRows, ReplacedAndRemovedRowsLeaveNoTraceAfterCompaction)
{
    ContactSearchIndex index;
    for (int i = 0; i < 2000; ++i)
        index.upsert({QStringLiteral("k%1").arg(i), quint64(i % 4), {QStringLiteral("name%1").arg(i), QString()}});
    for (int i = 0; i < 1500; ++i)
        index.remove(QStringLiteral("k%1").arg(i));
    // An upsert with a known key replaces the row, so the size is 2000 less the 1500 removed. The
    // old text name1999 must be gone as well.
    index.upsert({QStringLiteral("k1999"), 1, {QStringLiteral("Renamed"), QStringLiteral("x")}});
    EXPECT_EQ(index.size(), 500u);
    auto keys = [&](const QString &text, ContactSearchIndex::StatusMask excluded = 0) {
        QStringList out;
        // A search answers with slots, positions inside the index, which are turned into keys here
        // before anything else changes it.
        for (uint32_t slot : index.search(text, excluded))
            out.append(index.row(slot).primaryKey);
        return out;
    };
    EXPECT_EQ(keys(QStringLiteral("name1500")), QStringList{QStringLiteral("k1500")});
    EXPECT_TRUE(keys(QStringLiteral("name1499")).isEmpty());
    EXPECT_TRUE(keys(QStringLiteral("name1999")).isEmpty());
    EXPECT_EQ(keys(QStringLiteral("RENAMED")), QStringList{QStringLiteral("k1999")});
    EXPECT_EQ(keys(QStringLiteral("ed")), QStringList{QStringLiteral("k1999")});
    // name18 itself and name180 to name189 were removed, which leaves name1800 to name1899. Their
    // statuses are i % 4, so leaving out 0 and 1 below halves the 100.
    EXPECT_EQ(keys(QStringLiteral("name18")).size(), 100);
    EXPECT_EQ(keys(QStringLiteral("name18"), ContactSearchIndex::maskOf({0, 1})).size(), 50);
    // At this level empty text matches each row that is left; it is the module's searches that
    // turn empty input away.
    EXPECT_EQ(keys(QString()).size(), 500);
    // The separator between columns never matches.
    EXPECT_TRUE(keys(QStringLiteral("renamedx")).isEmpty());
}

// An answer is a snapshot: its keys can be read long after the search, whatever has happened to
// the index since.
TEST(ContactSearchIndexRows, AnAnswerKeepsItsKeysWhileTheIndexChanges)
{
    ContactSearchIndex index;
    for (int i = 0; i < 1100; ++i)
        index.upsert({QStringLiteral("k%1").arg(i), 0, {QStringLiteral("name%1").arg(i)}});
    const ContactSearchIndex::Keys held = index.searchKeys(QStringLiteral("name10"));
    // Written out before any change, as the copy to which the later readings of held are compared.
    const QStringList before = held.toList();
    ASSERT_EQ(before.size(), 111);  // name10, name100 to 109, name1000 to 1099
    // Appending (the store grows), then removals that compact it, then a
    // clear: the held answer still names the same keys.
    for (int i = 1100; i < 3000; ++i)
        index.upsert({QStringLiteral("k%1").arg(i), 0, {QStringLiteral("other%1").arg(i)}});
    // This takes away all the rows the held answer names, k10 as well as k100 to k109 and k1000 to
    // k1099, and leaves 500 of the "other" rows.
    for (int i = 0; i < 2500; ++i)
        index.remove(QStringLiteral("k%1").arg(i));
    EXPECT_EQ(held.toList(), before);
    index.clear();
    EXPECT_EQ(held.toList(), before);
    // A fresh answer sees the index as it is now.
    index.upsert({QStringLiteral("n"), 0, {QStringLiteral("name10")}});
    EXPECT_EQ(index.searchKeys(QStringLiteral("name10")).toList(), QStringList{QStringLiteral("n")});
}
