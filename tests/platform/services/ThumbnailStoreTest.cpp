// Grid thumbnails kept on disk: what an entry is used for, what makes it
// be decoded again, the bound, and photos that go.

#include "foundation/AppFolders.h"
#include "services/ThumbnailStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Photos here are 120 by 90 or 300 by 200, yet thumbnails come back as 40 by 40 squares; the tests
// compare sizes with QSize(kSide, kSide).
constexpr int kSide = 40;

// The data root and the store's limit are process-wide settings, so each test borrows them and
// hands them back. Entries live under one temporary folder and the photos in another, which keeps
// a test's files away from the real data and from other tests.
class ThumbnailStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before setDataRoot overwrites it; TearDown has nothing else to restore from.
        previousRoot = AppFolders::dataRoot();
        AppFolders::setDataRoot(root.path());
        previousLimit = ThumbnailStore::limitBytes();
    }
    void TearDown() override
    {
        // The limit goes back while the temporary root is still set, because a new limit can
        // delete entries at once and must not do so under the previous root.
        ThumbnailStore::setLimitBytes(previousLimit);
        AppFolders::setDataRoot(previousRoot);
    }

    // Writing the same name again overwrites the file and returns the same path, which is how the
    // tests change a photo in place. JPEG loses a little colour, so results are compared with
    // near() and not for equality.
    QString photo(const QString &name, QColor colour, int w = 120, int h = 90)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = album.filePath(name);
        image.save(path, "JPEG", 95);
        return path;
    }
    static void setTime(const QString &path, const QDateTime &time)
    {
        // ReadWrite leaves the contents alone, where WriteOnly by itself would empty the file;
        // setFileTime needs the file open. A failed ASSERT leaves only this helper, not the test
        // that called it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // Same size and time, bytes that do not decode: a thumbnail shown now
    // can only come from the entry.
    static void spoil(const QString &path)
    {
        const QFileInfo info(path);
        // Taken before the write, which moves the modification time to now.
        const QDateTime time = info.lastModified();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(info.size(), 'x'));
        // Closed first so that buffered bytes reach the disk; a write after setTime would move the
        // time again.
        file.close();
        setTime(path, time);
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QColor centre(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }
    // Adds up the differences of the three channels. (200, 120, 40) against (196, 123, 45) gives 4
    // + 3 + 5 = 12 and passes; red against blue gives 510 and fails.
    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
    }

    QTemporaryDir root;
    QTemporaryDir album;
    QString previousRoot;
    qint64 previousLimit = 0;
};

TEST_F(ThumbnailStoreTest, AReopenedPhotoComesFromItsEntryAndAChangedOneIsDecodedAgain)
{
    const QString path = photo(QStringLiteral("a.jpg"), Qt::red);
    const QImage first = ThumbnailStore::thumbnail(path, kSide);
    ASSERT_EQ(first.size(), QSize(kSide, kSide));
    EXPECT_TRUE(near(centre(first), Qt::red));
    const QString entry = ThumbnailStore::entryPath(path, kSide);
    ASSERT_TRUE(QFileInfo(entry).isFile());
    EXPECT_LT(QFileInfo(entry).size(), 4096) << "a small picture, not the photo";
    EXPECT_FALSE(QFileInfo(ThumbnailStore::entryPath(path, kSide * 2)).exists()) << "one entry per side";

    spoil(path);
    // Decoding the spoiled bytes would give a null image, whose centre reads as black, 255 away
    // from red, so this check would fail.
    EXPECT_TRUE(near(centre(ThumbnailStore::thumbnail(path, kSide)), Qt::red)) << "kept, not decoded";

    // Changed in place (a later time) or replaced by another file of another
    // size: never the old entry.
    struct Change {
        const char *name;
        std::function<void()> apply;
        QColor expected;
    };
    // The changes run in this order on the same path, each starting from the spoiled file the step
    // before it left.
    const QList<Change> changes = {
        {"rewritten, later time",
         [&] {
             photo(QStringLiteral("a.jpg"), Qt::blue);
             // Ten seconds ahead, so the time differs from the first photo's even where the file
             // system keeps coarse times.
             setTime(path, QDateTime::currentDateTime().addSecs(10));
         },
         Qt::blue},
        {"replaced by a bigger file, same time",
         [&] {
             // The blue photo's time, which spoil() put back. The green photo gets it too, leaving
             // the size as the sign that the file changed.
             const QDateTime time = QFileInfo(path).lastModified();
             const QString other = photo(QStringLiteral("b.jpg"), Qt::green, 300, 200);
             // QFile::rename does not overwrite, so the old file has to go first.
             QFile::remove(path);
             QFile::rename(other, path);
             setTime(path, time);
         },
         Qt::green},
    };
    for (const Change &change : changes) {
        change.apply();
        const QImage shown = ThumbnailStore::thumbnail(path, kSide);
        EXPECT_TRUE(near(centre(shown), change.expected)) << change.name;
        spoil(path);
        EXPECT_TRUE(near(centre(ThumbnailStore::thumbnail(path, kSide)), change.expected))
            << change.name << ": the new picture is the one kept";
    }
}

TEST_F(ThumbnailStoreTest, ADamagedEntryIsDecodedAgainAndKeptWhole)
{
    const QString path = photo(QStringLiteral("a.jpg"), QColor(200, 120, 40));
    ASSERT_FALSE(ThumbnailStore::thumbnail(path, kSide).isNull());
    const QString entry = ThumbnailStore::entryPath(path, kSide);
    const QByteArray whole = bytes(entry);
    // Long enough that half of it, or all but 20 bytes, is still a real piece of an entry.
    ASSERT_GT(whole.size(), 100);

    QImage other(kSide, kSide, QImage::Format_RGB32);
    other.fill(Qt::black);
    QByteArray otherPng;
    {
        QBuffer buffer(&otherPng);
        buffer.open(QIODevice::WriteOnly);
        other.save(&buffer, "PNG");
    }
    struct Damage {
        const char *name;
        QByteArray bytes;
    };
    QByteArray flipped = whole;
    // XOR with a non-zero mask always changes the byte, whatever it was, and the length stays the
    // same.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    const QList<Damage> damages = {
        {"cut in half", whole.left(whole.size() / 2)},
        {"one byte changed inside the picture", flipped},
        {"its seal cut off", whole.left(whole.size() - 20)},
        {"empty", QByteArray()},
        {"not a picture", QByteArray(whole.size(), '\x07')},
        {"another picture of the right size, unsealed", otherPng},
    };
    // The unsealed PNG is the hardest case: it decodes and has the right size, so only the missing
    // seal gives it away. Were it accepted, the centre would be black, 360 away from the expected
    // colour.
    for (const Damage &damage : damages) {
        {
            // The inner scope closes the file before the lookup, so the damage is on disk by then.
            // Opening with WriteOnly empties the entry, which is all the "empty" case needs.
            QFile file(entry);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damage.bytes);
        }
        const QImage shown = ThumbnailStore::thumbnail(path, kSide);
        ASSERT_EQ(shown.size(), QSize(kSide, kSide)) << damage.name;
        EXPECT_TRUE(near(centre(shown), QColor(200, 120, 40))) << damage.name;
        // Byte for byte, so encoding the same photo again has to give the same entry.
        EXPECT_EQ(bytes(entry), whole) << damage.name << ": the entry is whole again";
    }
}

TEST_F(ThumbnailStoreTest, TheStoreStaysWithinItsBoundAndTheEntriesUsedLongestAgoGoFirst)
{
    // Entries of about the same size; room for about eight.
    const QString first = photo(QStringLiteral("p00.jpg"), QColor(10, 10, 10));
    ThumbnailStore::thumbnail(first, kSide);
    const qint64 one = QFileInfo(ThumbnailStore::entryPath(first, kSide)).size();
    ASSERT_GT(one, 0);
    // With entries of 200 bytes this is 1700: eight fit, a ninth does not, and the half entry
    // absorbs small differences in size.
    ThumbnailStore::setLimitBytes(one * 8 + one / 2);

    // Each entry a minute younger than the one before, all hours old.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-5 * 3600);
    QStringList paths = {first};
    // Setting the entry file's time by hand fixes the order of use, which entries made within the
    // same moment would not have.
    setTime(ThumbnailStore::entryPath(first, kSide), start);
    for (int i = 1; i < 8; ++i) {
        paths << photo(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), QColor(10 + i * 20, 10, 10));
        ThumbnailStore::thumbnail(paths.last(), kSide);
        setTime(ThumbnailStore::entryPath(paths.last(), kSide), start.addSecs(60 * i));
    }
    // The oldest is shown again: it is used now.
    ThumbnailStore::thumbnail(first, kSide);

    // Six more entries for a store that is about full. The first was just used, so p01 and then
    // p02 are the oldest when room is needed.
    for (int i = 8; i < 14; ++i) {
        // The remainder keeps green within 255: photo 11 gets 230, and photo 13 gets 30 where it
        // would otherwise get 270.
        paths << photo(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), QColor(10, 10 + (i % 12) * 20, 10));
        ThumbnailStore::thumbnail(paths.last(), kSide);
        EXPECT_LE(ThumbnailStore::storedBytes(), ThumbnailStore::limitBytes()) << "after photo " << i;
        if (i < 10)
            setTime(ThumbnailStore::entryPath(paths.last(), kSide), start.addSecs(60 * i));
    }
    EXPECT_TRUE(QFileInfo::exists(ThumbnailStore::entryPath(paths.last(), kSide))) << "the newest stays";
    EXPECT_TRUE(QFileInfo::exists(ThumbnailStore::entryPath(first, kSide))) << "used again, so kept";
    EXPECT_FALSE(QFileInfo::exists(ThumbnailStore::entryPath(paths.at(1), kSide))) << "used longest ago";
    EXPECT_FALSE(QFileInfo::exists(ThumbnailStore::entryPath(paths.at(2), kSide)));

    // A lower bound applies at once.
    ThumbnailStore::setLimitBytes(one * 2);
    // No thumbnail is asked for in between, so setLimitBytes itself has to do the deleting.
    EXPECT_LE(ThumbnailStore::storedBytes(), one * 2);
}

TEST_F(ThumbnailStoreTest, ARemovedPhotosEntryGoes)
{
    const QString kept = photo(QStringLiteral("kept.jpg"), Qt::red);
    const QString gone = photo(QStringLiteral("gone.jpg"), Qt::blue);
    struct Way {
        const char *name;
        std::function<void()> notice;
    };
    // The first way tells the store which photos of a folder remain; the second lets it find the
    // file missing during a lookup, which returns a null image.
    const QList<Way> ways = {
        {"the album read again without it", [&] { ThumbnailStore::keepOnly(album.path(), {kept}); }},
        {"its thumbnail asked for", [&] { EXPECT_TRUE(ThumbnailStore::thumbnail(gone, kSide).isNull()); }},
    };
    for (const Way &way : ways) {
        // Made anew each round, since the round before removed it.
        photo(QStringLiteral("gone.jpg"), Qt::blue);
        ThumbnailStore::thumbnail(kept, kSide);
        ThumbnailStore::thumbnail(gone, kSide);
        ASSERT_TRUE(QFileInfo::exists(ThumbnailStore::entryPath(gone, kSide))) << way.name;
        QFile::remove(gone);
        way.notice();
        EXPECT_FALSE(QFileInfo::exists(ThumbnailStore::entryPath(gone, kSide))) << way.name;
        EXPECT_TRUE(QFileInfo::exists(ThumbnailStore::entryPath(kept, kSide))) << way.name;
    }
    // A photo that does not decode keeps nothing.
    QFile broken(album.filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closed so that the lookup finds the text on disk and not an empty file.
    broken.close();
    EXPECT_TRUE(ThumbnailStore::thumbnail(broken.fileName(), kSide).isNull());
    EXPECT_FALSE(QFileInfo::exists(ThumbnailStore::entryPath(broken.fileName(), kSide)));
}

}  // namespace
