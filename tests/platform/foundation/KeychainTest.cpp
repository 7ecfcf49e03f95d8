/*
 * Checks that Keychain, held to its file store, keeps, replaces and removes secrets in a file with
 * mode 0600. The fixture points the data root at a temporary folder and sends log lines to the
 * shared g_lines. A test can then reach the store file directly to widen its mode, damage it or
 * put a folder in its place. The data root, the store choice and the log sink are process-wide, so
 * they are set before a test touches Keychain.
 */
#include "foundation/AppFolders.h"
#include "foundation/Keychain.h"
#include "foundation/Log.h"

#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FoundationTestSupport.h"

namespace {

class KeychainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = AppFolders::dataRoot();
        AppFolders::setDataRoot(m_dir.path());
        Keychain::setUseFileStoreOnly(true);
        g_lines.clear();
        // Installed after the clear, so g_lines holds just what was logged from here on.
        Log::setSink(&capture);
    }
    void TearDown() override
    {
        Log::setSink(nullptr);
        AppFolders::setDataRoot(m_previous);
    }
    // Must match the place Keychain picks under the data root, since the mode, damage and failure
    // checks act on this path.
    QString storeFile() const { return m_dir.path() + QStringLiteral("/keychain.json"); }
    QTemporaryDir m_dir;
    QString m_previous;
};

}  // namespace

TEST_F(KeychainTest, RoundTripInAnOwnerOnlyFile)
{
    // The explicit length keeps the zero byte: 6 + 1 + 1 + 7 = 15. Without it the array would stop
    // after "s3cr3t".
    const QByteArray secret("s3cr3t\0\xff binary", 15);
    EXPECT_FALSE(Keychain::contains(QStringLiteral("session")));
    EXPECT_TRUE(Keychain::value(QStringLiteral("session")).isEmpty());

    ASSERT_TRUE(Keychain::setValue(QStringLiteral("session"), secret));
    // A second item, to show below that replacing and removing "session" leaves its neighbour
    // alone.
    ASSERT_TRUE(Keychain::setValue(QStringLiteral("other"), "x"));
    EXPECT_TRUE(Keychain::contains(QStringLiteral("session")));
    EXPECT_EQ(Keychain::value(QStringLiteral("session")), secret);
    EXPECT_EQ(modeOf(storeFile()), 0600);

    ASSERT_TRUE(Keychain::setValue(QStringLiteral("session"), "replaced"));
    EXPECT_EQ(Keychain::value(QStringLiteral("session")), QByteArray("replaced"));

    EXPECT_TRUE(Keychain::remove(QStringLiteral("session")));
    EXPECT_FALSE(Keychain::contains(QStringLiteral("session")));
    EXPECT_EQ(Keychain::value(QStringLiteral("other")), QByteArray("x"));
    // Removing a name that was never set counts as success, while storing under an empty name is
    // refused.
    EXPECT_TRUE(Keychain::remove(QStringLiteral("never-set")));
    EXPECT_FALSE(Keychain::setValue(QString(), "x"));
}

TEST_F(KeychainTest, WideFileModeIsTightenedAndDamageIsReported)
{
    ASSERT_TRUE(Keychain::setValue(QStringLiteral("k"), "v"));
    // Asserted because a failed chmod would leave 0600 in place and let the mode check below pass
    // for nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(storeFile()).constData(), 0644), 0);
    EXPECT_EQ(Keychain::value(QStringLiteral("k")), QByteArray("v"));
    EXPECT_EQ(modeOf(storeFile()), 0600);

    QFile file(storeFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{not json");
    // QFile buffers writes, so the damage must be closed out to disk before Keychain reads the
    // file.
    file.close();
    EXPECT_FALSE(Keychain::contains(QStringLiteral("k")));
    EXPECT_FALSE(g_lines.filter(QStringLiteral("damaged")).isEmpty());
    ASSERT_TRUE(Keychain::setValue(QStringLiteral("k"), "again"));
    EXPECT_EQ(Keychain::value(QStringLiteral("k")), QByteArray("again"));
}

TEST_F(KeychainTest, SecretsNeverReachTheLog)
{
    const QByteArray secret("VerySecretValue42");
    Keychain::setValue(QStringLiteral("a"), secret);
    Keychain::value(QStringLiteral("a"));
    // Force a failure path: the store file becomes a folder.
    QFile::remove(storeFile());
    ASSERT_TRUE(AppFolders::ensureFolder(storeFile()));
    EXPECT_FALSE(Keychain::setValue(QStringLiteral("a"), secret));
    // With no line logged, the loop below would pass without checking anything.
    EXPECT_FALSE(g_lines.isEmpty());
    for (const QString &line : std::as_const(g_lines)) {
        EXPECT_FALSE(line.contains(QString::fromLatin1(secret))) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromLatin1(secret.toBase64()))) << line.toStdString();
    }
}

TEST_F(KeychainTest, FallsBackToTheFileStoreWithoutASessionBus)
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a session bus is present; a real keyring is not touched by tests";
    Keychain::setUseFileStoreOnly(false);
    const bool stored = Keychain::setValue(QStringLiteral("fallback"), "value");
    // Switched back before the assert, which would otherwise leave the test early with the flag
    // still false.
    Keychain::setUseFileStoreOnly(true);
    ASSERT_TRUE(stored);
    EXPECT_EQ(Keychain::value(QStringLiteral("fallback")), QByteArray("value"));  // read from the file store
}

TEST_F(KeychainTest, ReadTellsMissingFromUnreadable)
{
    QByteArray value;
    EXPECT_EQ(Keychain::read(QStringLiteral("item"), &value), Keychain::ReadResult::NotFound);
    // Creates the store file, so NotFound is checked both without a file and with one that lacks
    // the item.
    ASSERT_TRUE(Keychain::setValue(QStringLiteral("other"), "x"));
    EXPECT_EQ(Keychain::read(QStringLiteral("item"), &value), Keychain::ReadResult::NotFound);
    ASSERT_TRUE(Keychain::setValue(QStringLiteral("item"), "stored"));
    EXPECT_EQ(Keychain::read(QStringLiteral("item"), &value), Keychain::ReadResult::Found);
    EXPECT_EQ(value, QByteArray("stored"));

    // A damaged store cannot say whether the item exists.
    QFile file(storeFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{not json");
    file.close();
    EXPECT_EQ(Keychain::read(QStringLiteral("item"), &value), Keychain::ReadResult::Unavailable);
}
