/*
 * Checks that UserDefaults keeps typed values across instances, answers from registered defaults,
 * survives damaged files and writes changes away from the caller's thread. Most tests change a
 * store, let it flush or call synchronize(), then open a second instance on the same path to see
 * what reached the disk. The write-behind test swaps in a log sink of its own that records
 * threads, and the last test goes through the process-wide standard store under a temporary data
 * root.
 */
#include "foundation/UserDefaults.h"

#include "foundation/AppFolders.h"
#include "foundation/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The prefs folder does not exist at first, so the store has to create it before it can write.
    QString path() const { return m_dir.path() + QStringLiteral("/prefs/preferences.json"); }
    // Each call gives a new instance, so what it returns comes from the file and not from another
    // store's memory.
    std::unique_ptr<UserDefaults> open() const { return std::make_unique<UserDefaults>(path()); }
    QTemporaryDir m_dir;
};

const qint64 kBig = std::numeric_limits<qint64>::max();
const qint64 kSmall = std::numeric_limits<qint64>::min();
// 2^53 + 1 is 9007199254740993; passed through a double it would come back as 9007199254740992. It
// shows whether integers are kept exactly in JSON.
const qint64 kPastDouble = (qint64(1) << 53) + 1;  // not representable as a double

}  // namespace

TEST_F(UserDefaultsTest, TypedValuesSurviveANewInstanceExactly)
{
    const QVariantMap map{{QStringLiteral("id"), QVariant(qlonglong(kPastDouble))},
                          {QStringLiteral("name"), QStringLiteral("n")},
                          {QStringLiteral("inner"), QVariantMap{{QStringLiteral("flag"), true}}}};
    const QVariantList list{QVariant(qlonglong(kBig)), QStringLiteral("two"), 3.5, QVariantList{}};
    // The odd 123 milliseconds would be lost if times were stored in whole seconds.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    {
        auto store = open();
        store->setString(QStringLiteral("text"), QStringLiteral("héllo \"quoted\""));
        store->setInteger(QStringLiteral("big"), kBig);
        store->setInteger(QStringLiteral("small"), kSmall);
        store->setInteger(QStringLiteral("past"), kPastDouble);
        store->setDouble(QStringLiteral("double"), 0.1);
        store->setBool(QStringLiteral("yes"), true);
        store->setObject(QStringLiteral("map"), map);
        store->setObject(QStringLiteral("list"), list);
        store->setObject(QStringLiteral("strings"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        store->setObject(QStringLiteral("bytes"), QByteArray("\x00\x01", 2));
        store->setObject(QStringLiteral("when"), when);
        // Still inside the block, so the write is confirmed before this store is destroyed and the
        // file is read again.
        EXPECT_TRUE(store->synchronize());
    }
    auto store = open();
    EXPECT_EQ(store->stringForKey(QStringLiteral("text")), QStringLiteral("héllo \"quoted\""));
    EXPECT_EQ(store->integerForKey(QStringLiteral("big")), kBig);
    EXPECT_EQ(store->integerForKey(QStringLiteral("small")), kSmall);
    EXPECT_EQ(store->integerForKey(QStringLiteral("past")), kPastDouble);
    EXPECT_EQ(store->doubleForKey(QStringLiteral("double")), 0.1);
    EXPECT_TRUE(store->boolForKey(QStringLiteral("yes")));
    EXPECT_EQ(store->dictionaryForKey(QStringLiteral("map")), map);
    EXPECT_EQ(store->dictionaryForKey(QStringLiteral("map")).value(QStringLiteral("id")).toLongLong(), kPastDouble);
    EXPECT_EQ(store->arrayForKey(QStringLiteral("list")), list);
    // Stored as a QStringList but read back as a list of variants; the texts and their order are
    // kept.
    EXPECT_EQ(store->arrayForKey(QStringLiteral("strings")), QVariantList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(store->objectForKey(QStringLiteral("bytes")).toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(store->objectForKey(QStringLiteral("when")).toDateTime(), when);
    // The type has to survive as well as the value: a large integer must not come back as a double
    // or a string.
    EXPECT_EQ(store->objectForKey(QStringLiteral("big")).metaType().id(), QMetaType::LongLong);
}

TEST_F(UserDefaultsTest, TypedGettersConvertAndDefaultToZero)
{
    auto store = open();
    store->setString(QStringLiteral("num"), QStringLiteral("42"));
    store->setInteger(QStringLiteral("int"), 7);
    store->setString(QStringLiteral("word"), QStringLiteral("YES"));
    // Getters convert between text and numbers: "42" reads as 42 and 7 reads as "7". For booleans,
    // "YES" and a number other than zero are true.
    EXPECT_EQ(store->integerForKey(QStringLiteral("num")), 42);
    EXPECT_EQ(store->stringForKey(QStringLiteral("int")), QStringLiteral("7"));
    EXPECT_TRUE(store->boolForKey(QStringLiteral("word")));
    EXPECT_TRUE(store->boolForKey(QStringLiteral("int")));
    EXPECT_EQ(store->integerForKey(QStringLiteral("missing")), 0);
    EXPECT_FALSE(store->boolForKey(QStringLiteral("missing")));
    EXPECT_TRUE(store->stringForKey(QStringLiteral("missing")).isEmpty());
    EXPECT_TRUE(store->dictionaryForKey(QStringLiteral("int")).isEmpty());  // wrong type: empty
    EXPECT_TRUE(store->arrayForKey(QStringLiteral("num")).isEmpty());
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerUntilAValueIsStored)
{
    auto store = open();
    store->registerDefaults({{QStringLiteral("volume"), 5}, {QStringLiteral("sound"), true}});
    EXPECT_EQ(store->integerForKey(QStringLiteral("volume")), 5);
    EXPECT_TRUE(store->boolForKey(QStringLiteral("sound")));
    // contains() reports stored values only, so a default that answers a getter does not count.
    EXPECT_FALSE(store->contains(QStringLiteral("volume")));

    store->setInteger(QStringLiteral("volume"), 9);
    EXPECT_EQ(store->integerForKey(QStringLiteral("volume")), 9);
    EXPECT_TRUE(store->contains(QStringLiteral("volume")));
    store->removeObjectForKey(QStringLiteral("volume"));
    // Removing the stored 9 uncovers the registered 5 again.
    EXPECT_EQ(store->integerForKey(QStringLiteral("volume")), 5);

    // Defaults are not written to disk.
    auto reopened = open();
    EXPECT_FALSE(reopened->objectForKey(QStringLiteral("sound")).isValid());
}

// There is no synchronize() here: the changes have to reach the file by the time the first store
// is gone. "c" proves that the file was written, since a missing file would satisfy the two
// removal checks as well.
TEST_F(UserDefaultsTest, RemovalPersists)
{
    {
        auto store = open();
        store->setString(QStringLiteral("a"), QStringLiteral("1"));
        store->setString(QStringLiteral("b"), QStringLiteral("2"));
        store->setString(QStringLiteral("c"), QStringLiteral("3"));
        store->removeObjectForKey(QStringLiteral("a"));
        store->setObject(QStringLiteral("b"), QVariant());  // a null value removes too
    }
    auto store = open();
    EXPECT_FALSE(store->contains(QStringLiteral("a")));
    EXPECT_FALSE(store->contains(QStringLiteral("b")));
    EXPECT_EQ(store->stringForKey(QStringLiteral("c")), QStringLiteral("3"));
}

TEST_F(UserDefaultsTest, SynchronizeLeavesTheChangesOnDisk)
{
    auto store = open();
    store->setInteger(QStringLiteral("n"), 1);
    ASSERT_TRUE(store->synchronize());
    // Read the file directly: no flush on destruction is involved.
    UserDefaults other(path());
    // The first store is still alive, so only synchronize() can be relied on to have written the
    // value.
    EXPECT_EQ(other.integerForKey(QStringLiteral("n")), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary files left next to it.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST_F(UserDefaultsTest, DamagedFileStartsEmptyAndIsKeptAside)
{
    // QFile does not create missing folders, so the damaged file needs its folder first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"a\": {\"$int\": \"1\"}, truncated");
    file.close();

    auto store = open();
    // The entry for "a" looks complete in the text, yet nothing is salvaged from a file that does
    // not parse.
    EXPECT_FALSE(store->contains(QStringLiteral("a")));
    EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral(".corrupt")));
    store->setInteger(QStringLiteral("a"), 2);
    ASSERT_TRUE(store->synchronize());
    EXPECT_EQ(open()->integerForKey(QStringLiteral("a")), 2);
}

TEST_F(UserDefaultsTest, UnsupportedValuesAreRefused)
{
    auto store = open();
    store->setInteger(QStringLiteral("p"), 1);
    // Unlike a null value, which removes the key, an unsupported one leaves the earlier 1 in
    // place.
    store->setObject(QStringLiteral("p"), QPoint(1, 2));
    // One unsupported element refuses the whole list, so the key is not created at all.
    store->setObject(QStringLiteral("q"), QVariantList{QPoint(1, 2)});
    EXPECT_EQ(store->integerForKey(QStringLiteral("p")), 1);  // what was stored stays
    EXPECT_FALSE(store->contains(QStringLiteral("q")));
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing)
{
    auto store = open();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                store->setInteger(QStringLiteral("k%1_%2").arg(t).arg(i), t * 100 + i);
        });
    }
    for (auto &thread : threads)
        thread.join();
    ASSERT_TRUE(store->synchronize());
    auto reopened = open();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(reopened->integerForKey(QStringLiteral("k%1_%2").arg(t).arg(i)), t * 100 + i);
}

namespace {

// A log line with the thread that logged it, which the shared capture() does not record.
struct LoggedLine {
    std::thread::id thread;
    QString text;
};

std::mutex s_loggedMutex;
std::vector<LoggedLine> s_logged;

// Runs on whichever thread logs, so the list is guarded by its mutex.
void recordLine(const QString &line)
{
    std::lock_guard<std::mutex> lock(s_loggedMutex);
    s_logged.push_back({std::this_thread::get_id(), line});
}

// Returns a copy made under the lock, so callers can walk through it while other threads go on
// logging.
std::vector<LoggedLine> loggedLines()
{
    std::lock_guard<std::mutex> lock(s_loggedMutex);
    return s_logged;
}

}  // namespace

// The write goes behind the caller: on the main thread a change costs no disk
// time, also when the disk refuses it; synchronize() tries again in place.
TEST_F(UserDefaultsTest, ChangesAreWrittenBehindTheCallerAndSynchronizeRetries)
{
    // A file where the store's folder should be: no write can succeed.
    const QString blocked = m_dir.path() + QStringLiteral("/prefs");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Cleared before recordLine becomes the sink, while nothing adds to the list.
    s_logged.clear();
    Log::setSink(&recordLine);

    auto store = open();
    store->setInteger(QStringLiteral("n"), 7);
    // The new value is readable from memory at once, whether or not it can be written.
    EXPECT_EQ(store->integerForKey(QStringLiteral("n")), 7);
    const std::thread::id caller = std::this_thread::get_id();
    // Gives the first line that reports the failed write, or an empty optional while there is
    // none.
    auto refusal = [] {
        for (const LoggedLine &line : loggedLines())
            if (line.text.contains(QStringLiteral("Preferences could not be written")))
                return std::optional<LoggedLine>(line);
        return std::optional<LoggedLine>();
    };
    // The write happens on another thread at a time of its own, so the test polls every 5 ms and
    // gives up after 10 seconds. A steady clock keeps the limit unaffected by changes to the
    // system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!refusal() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(refusal()) << "the refused write is reported";
    // The report carries the id of the thread that tried the write, which shows that setInteger()
    // left the work to another one.
    EXPECT_NE(refusal()->thread, caller) << "the caller wrote the file itself";

    // Fails while the plain file still blocks the folder. Once that is removed, the same pending
    // change goes through without being set again.
    EXPECT_FALSE(store->synchronize());
    ASSERT_TRUE(QFile::remove(blocked));
    EXPECT_TRUE(store->synchronize());
    Log::setSink(nullptr);
    EXPECT_EQ(open()->integerForKey(QStringLiteral("n")), 7);
}

// A data root change re-reads the file: what the old store held is on it.
TEST_F(UserDefaultsTest, TheStandardStoreHandsItsChangesToTheNextOne)
{
    const QString before = AppFolders::dataRoot();
    AppFolders::setDataRoot(m_dir.path());
    // Drops the current standard store, so the next call opens one under the new data root.
    UserDefaults::resetStandardUserDefaults();
    UserDefaults::standardUserDefaults().setString(QStringLiteral("handed"), QStringLiteral("on"));
    // No synchronize() comes before this: the reset itself must get the change to disk for the
    // next instance to read it.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("handed")), QStringLiteral("on"));
    // The root goes back before the last reset, so the next standard store opens under the
    // previous root and not in the temporary folder.
    AppFolders::setDataRoot(before);
    UserDefaults::resetStandardUserDefaults();
}
