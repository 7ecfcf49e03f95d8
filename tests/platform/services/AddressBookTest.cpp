// The vCard address book: what each card yields, ids that survive edits,
// and the per-account consent.

#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "services/VCardAddressBook.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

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
    return std::make_shared<VCardAddressBook>([path] { return path; },
                                              [grant, asked](const AddressBook::AccessCallback &answer) {
                                                  if (asked)
                                                      ++*asked;
                                                  answer(grant);
                                              });
}

bool granted(VCardAddressBook &b, const QString &account)
{
    bool result = false;
    b.requestAccess(account, [&result](bool g) { result = g; });
    return result;
}

}  // namespace

TEST(VCardAddressBookTest, CardsYieldTheirFirstValuesAndBrokenCardsAreSkipped)
{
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
    const QDateTime fileTime = QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate);
    const auto cards = VCardAddressBook::parse(text, fileTime);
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
        EXPECT_EQ(p.firstPhone.isNull(), expected[i].phone == nullptr);
        EXPECT_EQ(p.firstEmail.isNull(), expected[i].email == nullptr);
        if (expected[i].email)
            EXPECT_EQ(p.firstEmail, QString::fromUtf8(expected[i].email));
        EXPECT_EQ(p.modificationDate != fileTime, expected[i].revision);
    }
    EXPECT_EQ(cards[0].person.imageData, kPng);
    EXPECT_EQ(cards[0].person.modificationDate, QDateTime::fromString(QStringLiteral("2026-03-01T08:00:00Z"), Qt::ISODate));
    EXPECT_EQ(cards[2].person.modificationDate, QDateTime::fromString(QStringLiteral("2026-03-01T09:00:00Z"), Qt::ISODate));
    EXPECT_TRUE(cards[1].person.imageData.isEmpty());
}

TEST(VCardAddressBookTest, RecordIdsSurviveEditsReorderingAndNewCards)
{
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
    const auto second = book(path, true)->copyArrayOfAllPeople(QStringLiteral("m1"));
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second[2].recordId, first[0].recordId);
    EXPECT_EQ(second[1].recordId, first[1].recordId);
    EXPECT_NE(second[0].recordId, first[0].recordId);
    EXPECT_NE(second[0].recordId, first[1].recordId);
}

TEST(VCardAddressBookTest, ConsentIsAskedOncePerAccountAndRefusalHidesEveryone)
{
    const QString path = writeBook(QStringLiteral("consent.vcf"), "BEGIN:VCARD\nUID:a\nFN:A\nTEL:1\nEND:VCARD\n");
    int asked = 0;
    auto refusing = book(path, false, &asked);
    EXPECT_TRUE(refusing->copyArrayOfAllPeople(QStringLiteral("r1")).isEmpty());  // never asked
    EXPECT_FALSE(granted(*refusing, QStringLiteral("r1")));
    EXPECT_FALSE(granted(*refusing, QStringLiteral("r1")));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(refusing->copyArrayOfAllPeople(QStringLiteral("r1")).isEmpty());

    auto granting = book(path, true, &asked);
    EXPECT_FALSE(granted(*granting, QStringLiteral("r1")));  // the stored answer holds
    EXPECT_TRUE(granted(*granting, QStringLiteral("r2")));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(granting->copyArrayOfAllPeople(QStringLiteral("r2")).size(), 1);
    EXPECT_TRUE(granting->copyArrayOfAllPeople(QStringLiteral("r1")).isEmpty());

    // A missing file is an empty book.
    auto missing = book(QDir(AppFolders::dataRoot()).filePath(QStringLiteral("none.vcf")), true);
    EXPECT_TRUE(missing->copyArrayOfAllPeople(QStringLiteral("r2")).isEmpty());
}
