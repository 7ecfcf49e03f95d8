// The vCard address book: what each card yields, ids that survive edits,
// and the per-account consent.

#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "services/VCardAddressBook.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// These bytes go into the first card as base64 and must come back raw in imageData. The test only
// compares the two, so any image would do.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

// Fills a file under the data root, replacing whatever an earlier call left under that name. The
// id map tests also use it to plant the ".ids.json" file beside a book. QFile closes when it goes
// out of scope, so the text is on disk before the caller opens a book on it.
QString writeBook(const QString &name, const QByteArray &text)
{
    const QString path = QDir(AppFolders::dataRoot()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
}

// A book that answers the consent question at once with `grant`.
std::shared_ptr<VCardAddressBook> book(const QString &path, bool grant, int *asked = nullptr)
{
    // The book takes a function for its path, not the path itself. The lambda keeps its own copy
    // of the string, so the caller's may go away first.
    return std::make_shared<VCardAddressBook>([path] { return path; },
                                              [grant, asked](const AddressBook::AccessCallback &answer) {
                                                  // The counter belongs to the test and must outlive
                                                  // the book. Null means that nobody counts the
                                                  // questions.
                                                  if (asked)
                                                      ++*asked;
                                                  // The answer is given inside the question call,
                                                  // before it returns. granted() depends on this.
                                                  answer(grant);
                                              });
}

// Turns the callback into a return value. The callback writes to a local by reference, so it must
// run before requestAccess returns. If it does not run, the result stays false, the same as a
// refusal.
bool granted(VCardAddressBook &b, const QString &account)
{
    bool result = false;
    b.requestAccess(account, [&result](bool g) { result = g; });
    return result;
}

}  // namespace

TEST(VCardAddressBookTest, CardsYieldTheirFirstValuesAndBrokenCardsAreSkipped)
{
    // Each card stands for one rule of the parser, and the line ends are mixed on purpose: the
    // first card uses CRLF, the others a bare LF. Six cards are more or less well formed at their
    // start, plus one cut short by a second BEGIN.
    const QByteArray text =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-1\r\nFN:李娜\r\nTEL;TYPE=CELL:138-0000-0002\r\nTEL:010 1234\r\n"
        "EMAIL:lina@example.com\r\nEMAIL:other@example.com\r\nREV:2026-03-01T08:00:00Z\r\n"
        "PHOTO;ENCODING=b;TYPE=PNG:" + kPng.toBase64() + "\r\nEND:VCARD\r\n"
        // no UID, N only, number with blanks, folded e-mail line
        "BEGIN:VCARD\nVERSION:3.0\nN:Smith;John;;;\nTEL:+86 138 0000 0099\nEMAIL:john.smi\n th@example.com\nEND:VCARD\n"
        // broken: a second BEGIN before END
        "BEGIN:VCARD\nFN:Broken\nTEL:1\nBEGIN:VCARD\nVERSION:4.0\nUID:u-3\nN:王;强;;;\nTEL;VALUE=uri:tel:13800000003\n"
        "REV:20260301T090000Z\nEND:VCARD\n"
        // quoted-printable name of the old format, grouped property
        "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0=E4=BC=9F\nitem1.EMAIL:z@example.com\n"
        "END:VCARD\n"
        // neither name nor number nor address
        "BEGIN:VCARD\nVERSION:3.0\nNOTE:nothing\nEND:VCARD\n"
        // never ended
        "BEGIN:VCARD\nFN:Cut off\nTEL:2\n";
    // This date differs from both REV dates below, so a card that fell back to the file's time can
    // be told from one that carried its own.
    const QDateTime fileTime = QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate);
    const auto cards = VCardAddressBook::parse(text, fileTime);
    // The four are u-1, John Smith, u-3 and 张伟. "Broken" is lost at the second BEGIN, the
    // NOTE-only card has nothing to show, and "Cut off" has no END. The assertion stops the test
    // before cards[i] could run past the end.
    ASSERT_EQ(cards.size(), 4);

    struct Expected {
        const char *key, *name, *phone, *email;
        bool revision;
    } expected[] = {
        {"u-1", "李娜", "138-0000-0002", "lina@example.com", true},
        {"name:John Smith", "John Smith", "+86 138 0000 0099", "john.smith@example.com", false},
        {"u-3", "王强", "13800000003", nullptr, true},
        {"name:张伟", "张伟", nullptr, "z@example.com", false},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const AddressBookPerson &p = cards[i].person;
        EXPECT_EQ(cards[i].key, QString::fromUtf8(expected[i].key));
        EXPECT_EQ(p.compositeName, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(p.firstPhone, expected[i].phone ? QString::fromUtf8(expected[i].phone) : QString());
        // QString compares a null and an empty string as equal, so the line above would accept
        // either. This check insists on null for a missing number.
        EXPECT_EQ(p.firstPhone.isNull(), expected[i].phone == nullptr);
        EXPECT_EQ(p.firstEmail.isNull(), expected[i].email == nullptr);
        if (expected[i].email) {
            EXPECT_EQ(p.firstEmail, QString::fromUtf8(expected[i].email));
        }
        // Without a REV the modification date is the file time passed to parse. With one it must
        // be something else, and the exact dates follow below.
        EXPECT_EQ(p.modificationDate != fileTime, expected[i].revision);
    }
    EXPECT_EQ(cards[0].person.imageData, kPng);
    EXPECT_EQ(cards[0].person.modificationDate, QDateTime::fromString(QStringLiteral("2026-03-01T08:00:00Z"), Qt::ISODate));
    // This REV is written as 20260301T090000Z, without dashes and colons. It must be read as the
    // same kind of UTC time as the longer form in the first card.
    EXPECT_EQ(cards[2].person.modificationDate, QDateTime::fromString(QStringLiteral("2026-03-01T09:00:00Z"), Qt::ISODate));
    EXPECT_TRUE(cards[1].person.imageData.isEmpty());
}

TEST(VCardAddressBookTest, RecordIdsSurviveEditsReorderingAndNewCards)
{
    // One card is known by its UID, the other only by its name. Both kinds of key must hold an id
    // through the rewrite below.
    const QString path = writeBook(QStringLiteral("ids.vcf"),
                                   "BEGIN:VCARD\nUID:a\nFN:A\nTEL:1\nEND:VCARD\n"
                                   "BEGIN:VCARD\nFN:No Uid\nTEL:2\nEND:VCARD\n");
    auto b = book(path, true);
    ASSERT_TRUE(granted(*b, QStringLiteral("m1")));
    const auto first = b->copyArrayOfAllPeople(QStringLiteral("m1"));
    ASSERT_EQ(first.size(), 2);
    EXPECT_NE(first[0].recordId, first[1].recordId);
    EXPECT_GT(first[0].recordId, 0);

    // Renamed, renumbered, moved behind a new card: same ids, the new one a new id.
    writeBook(QStringLiteral("ids.vcf"), "BEGIN:VCARD\nUID:new\nFN:New\nTEL:3\nEND:VCARD\n"
                                         "BEGIN:VCARD\nFN:No Uid\nTEL:4\nEND:VCARD\n"
                                         "BEGIN:VCARD\nUID:a\nFN:A renamed\nTEL:9\nEND:VCARD\n");
    // A new object reads the file, so the ids cannot come from the first object's memory. It asks
    // for no access either: the consent given for "m1" above still holds.
    const auto second = book(path, true)->copyArrayOfAllPeople(QStringLiteral("m1"));
    ASSERT_EQ(second.size(), 3);
    // Card "a" moved from place 0 to place 2 and has a new name and number, yet its UID finds the
    // old id. The card without a UID keeps its id at place 1 because its name is unchanged.
    EXPECT_EQ(second[2].recordId, first[0].recordId);
    EXPECT_EQ(second[1].recordId, first[1].recordId);
    EXPECT_NE(second[0].recordId, first[0].recordId);
    EXPECT_NE(second[0].recordId, first[1].recordId);
}

TEST(VCardAddressBookTest, ConsentIsAskedOncePerAccountAndRefusalHidesEveryone)
{
    const QString path = writeBook(QStringLiteral("consent.vcf"), "BEGIN:VCARD\nUID:a\nFN:A\nTEL:1\nEND:VCARD\n");
    // Both books below count into this one variable, so the expected totals run on from the first
    // book to the second.
    int asked = 0;
    auto refusing = book(path, false, &asked);
    EXPECT_TRUE(refusing->copyArrayOfAllPeople(QStringLiteral("r1")).isEmpty());  // never asked
    EXPECT_FALSE(granted(*refusing, QStringLiteral("r1")));
    EXPECT_FALSE(granted(*refusing, QStringLiteral("r1")));
    // Two requests, one question: the second request got the stored refusal.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(refusing->copyArrayOfAllPeople(QStringLiteral("r1")).isEmpty());

    auto granting = book(path, true, &asked);
    // This book would say yes if it were asked, so false proves that the earlier refusal was used
    // and no new question put.
    EXPECT_FALSE(granted(*granting, QStringLiteral("r1")));  // the stored answer holds
    EXPECT_TRUE(granted(*granting, QStringLiteral("r2")));
    // Only the request for "r2" raised the count from 1 to 2.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(granting->copyArrayOfAllPeople(QStringLiteral("r2")).size(), 1);
    // The same object shows one person to "r2" and nobody to "r1", so consent is checked for the
    // account of each read.
    EXPECT_TRUE(granting->copyArrayOfAllPeople(QStringLiteral("r1")).isEmpty());

    // A missing file is an empty book.
    auto missing = book(QDir(AppFolders::dataRoot()).filePath(QStringLiteral("none.vcf")), true);
    // "r2" has already agreed, so the empty list comes from the absent file and not from a lack of
    // consent.
    EXPECT_TRUE(missing->copyArrayOfAllPeople(QStringLiteral("r2")).isEmpty());
}

TEST(VCardAddressBookTest, CardsSharingAKeyAreNumberedInOrder)
{
    // Number-only cards all share the key "name:"; a UID may read like a
    // numbered key and is skipped.
    QByteArray text = "BEGIN:VCARD\nUID:x\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nUID:x#2\nTEL:2\nEND:VCARD\n"
                      "BEGIN:VCARD\nUID:x\nTEL:3\nEND:VCARD\n";
    // Numbering that started its search at "#2" again for each of these cards would need about
    // eight million tries, 4000 times 4000 halved.
    constexpr int kNumberOnly = 4000;
    for (int i = 0; i < kNumberOnly; ++i)
        text += "BEGIN:VCARD\nTEL:" + QByteArray::number(13800000000LL + i) + "\nEND:VCARD\n";
    const auto cards = VCardAddressBook::parse(text, QDateTime::currentDateTimeUtc());
    ASSERT_EQ(cards.size(), 3 + kNumberOnly);
    EXPECT_EQ(cards[0].key, "x");
    EXPECT_EQ(cards[1].key, "x#2");
    // The third card repeats "x" and would be numbered "x#2", but the second card's own UID reads
    // like that, so the count moves on to "x#3".
    EXPECT_EQ(cards[2].key, "x#3");
    EXPECT_EQ(cards[3].key, "name:");
    EXPECT_EQ(cards[4].key, "name:#2");
    // The first card keeps the bare key and the second is "#2", so the number equals the place in
    // the row and the 4000th ends in "#4000".
    EXPECT_EQ(cards.last().key, QStringLiteral("name:#%1").arg(kNumberOnly));
}

TEST(VCardAddressBookTest, ABadIdMapIsRepairedSoThatNoTwoPeopleShareAnId)
{
    // Cards a, b, c (in this order) read against a stored id map.
    struct Case {
        const char *name;
        const char *map;
        // Zero can stand for "any new id" because real ids start at 1, as the range check below
        // demands.
        qint64 a, b, c;  // the ids expected; 0: any new id
    };
    // In "one id named twice" card a keeps 1 and b gets a new id. In "next below the ids in use" c
    // cannot take 2, since a holds it. The value 9.3e18 is above the qint64 limit of about
    // 9.22e18. In the "gone" case the card still in the book wins the id over the one that left.
    const Case cases[] = {
        {"sound map kept", R"({"ids":{"a":1,"b":2,"c":3},"next":4})", 1, 2, 3},
        {"one id named twice", R"({"ids":{"a":1,"b":1},"next":2})", 1, 0, 0},
        {"next below the ids in use", R"({"ids":{"a":2,"b":3},"next":2})", 2, 3, 0},
        {"huge numbers", R"({"ids":{"a":1e300,"b":9.3e18},"next":1e300})", 0, 0, 0},
        {"not whole numbers", R"({"ids":{"a":1.5,"b":-3,"c":"7"},"next":-1})", 0, 0, 0},
        {"a gone card holds the id of a present one", R"({"ids":{"gone":1,"a":1,"c":5},"next":0.5})", 1, 0, 5},
        {"no map", "", 0, 0, 0},
    };
    const QByteArray threeCards = "BEGIN:VCARD\nUID:a\nFN:A\nEND:VCARD\nBEGIN:VCARD\nUID:b\nFN:B\nEND:VCARD\n"
                            "BEGIN:VCARD\nUID:c\nFN:C\nEND:VCARD\n";
    // JSON numbers are read as doubles, which hold every whole number only up to 2^53. Beyond
    // that, two neighbouring ids could turn into one.
    constexpr qint64 kLargestExactId = (qint64(1) << 53) - 1;
    // Gives each case its own book and map file, so no case starts with the map another one left
    // behind.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBook(QStringLiteral("map%1.vcf").arg(++n), threeCards);
        // With an empty text no map file is written at all, so the last case starts with the book
        // alone.
        if (*c.map)
            writeBook(QStringLiteral("map%1.vcf.ids.json").arg(n), c.map);
        auto b = book(path, true);
        ASSERT_TRUE(granted(*b, QStringLiteral("m1")));
        const auto people = b->copyArrayOfAllPeople(QStringLiteral("m1"));
        ASSERT_EQ(people.size(), 3);
        QSet<qint64> seen;
        const qint64 expected[] = {c.a, c.b, c.c};
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(people[i].recordId, 1) << i;
            EXPECT_LE(people[i].recordId, kLargestExactId) << i;
            if (expected[i]) {
                EXPECT_EQ(people[i].recordId, expected[i]) << i;
            }
            // A set drops repeats, so a size of 3 after the loop means three different ids.
            seen.insert(people[i].recordId);
        }
        EXPECT_EQ(seen.size(), 3);

        // The map written back: every id once, "next" above them all, and
        // the same ids at the next read.
        QFile mapFile(path + QStringLiteral(".ids.json"));
        ASSERT_TRUE(mapFile.open(QIODevice::ReadOnly));
        const QJsonObject map = QJsonDocument::fromJson(mapFile.readAll()).object();
        const QJsonObject ids = map.value(QStringLiteral("ids")).toObject();
        QSet<qint64> stored;
        qint64 largest = 0;
        for (auto it = ids.begin(); it != ids.end(); ++it) {
            const qint64 id = qint64(it.value().toDouble());
            EXPECT_FALSE(stored.contains(id)) << it.key().toStdString();
            stored.insert(id);
            largest = qMax(largest, id);
        }
        // "next" must lie above the stored ids, or the next new card would receive one already in
        // use. A missing "next" reads as 0 and fails here too.
        EXPECT_GT(map.value(QStringLiteral("next")).toDouble(), double(largest));
        const auto again = book(path, true)->copyArrayOfAllPeople(QStringLiteral("m1"));
        ASSERT_EQ(again.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(again[i].recordId, people[i].recordId) << i;

        // A card that comes back gets an id no one holds.
        writeBook(QStringLiteral("map%1.vcf").arg(n), threeCards + "BEGIN:VCARD\nUID:gone\nFN:G\nEND:VCARD\n");
        const auto back = book(path, true)->copyArrayOfAllPeople(QStringLiteral("m1"));
        ASSERT_EQ(back.size(), 4);
        // In the "gone" case the old map gave this card 1, which now belongs to a. Coming back
        // must not bring that 1 with it.
        EXPECT_FALSE(seen.contains(back[3].recordId));
    }
}
