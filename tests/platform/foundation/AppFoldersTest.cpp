/*
 * Points the application's data root at a temporary directory and checks the folders, their modes
 * and the preferences file that follow from it. The root is one setting for the whole process, so
 * the fixture notes it before each test and puts it back afterwards. Within a test the root is set
 * first, directly, by arguments or through the environment, and the paths are read after that. The
 * last test leaves the root alone and tries folder creation on paths of its own.
 */
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FoundationTestSupport.h"

namespace {

// Restores the data root the test main chose.
class AppFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a directory that does not
        // exist.
        ASSERT_TRUE(m_dir.isValid());
        m_previous = AppFolders::dataRoot();
    }
    // Runs while m_dir still exists: the root is moved away before the fixture's destruction
    // removes the directory.
    void TearDown() override { AppFolders::setDataRoot(m_previous); }
    QTemporaryDir m_dir;
    QString m_previous;
};

}  // namespace

TEST_F(AppFoldersTest, FoldersLiveUnderTheRootWithOwnerOnlyMode)
{
    // None of a, b and root exists yet, so the checks below also cover parents made on the way.
    const QString root = m_dir.path() + QStringLiteral("/a/b/root");
    AppFolders::setDataRoot(root);
    EXPECT_EQ(AppFolders::dataRoot(), root);
    EXPECT_EQ(AppFolders::documents(), root + QStringLiteral("/Documents"));
    EXPECT_EQ(AppFolders::caches(), root + QStringLiteral("/Caches"));
    EXPECT_EQ(AppFolders::temporary(), root + QStringLiteral("/tmp"));
    for (const QString &path : {m_dir.path() + QStringLiteral("/a"), root, AppFolders::documents(),
                                AppFolders::caches(), AppFolders::temporary()}) {
        EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
        // Octal 0700 gives the owner read, write and search and everyone else nothing. The parent
        // /a is held to it as well, not just the last folder.
        EXPECT_EQ(modeOf(path), 0700) << path.toStdString();
    }
}

TEST_F(AppFoldersTest, DocumentsSubfolderStaysInsideDocuments)
{
    AppFolders::setDataRoot(m_dir.path());
    const QString sub = AppFolders::documentsSubfolder(QStringLiteral("voice"));
    EXPECT_EQ(sub, m_dir.path() + QStringLiteral("/Documents/voice"));
    EXPECT_TRUE(QFileInfo(sub).isDir());
    // A refused name gives a null string, which is stricter than an empty one. Among the refused
    // are the empty name, the folder itself, its parent and a nested path.
    for (const QString &bad : {QStringLiteral(".."), QStringLiteral("../escape"), QStringLiteral("a/b"),
                               QString(), QStringLiteral(".")})
        EXPECT_TRUE(AppFolders::documentsSubfolder(bad).isNull()) << bad.toStdString();
    // From Documents, "../escape" would land beside it in the root, so this shows that the refusal
    // came before any folder was made.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/escape")));
}

TEST_F(AppFoldersTest, RootComesFromArgumentsThenEnvironment)
{
    AppFolders::applyArguments({QStringLiteral("zo8"), QStringLiteral("--data-root"), m_dir.path() + "/one"});
    EXPECT_EQ(AppFolders::dataRoot(), m_dir.path() + "/one");
    // The value may follow as a word of its own or after an equals sign, and a later call replaces
    // the earlier root.
    AppFolders::applyArguments({QStringLiteral("zo8"), QStringLiteral("--data-root=") + m_dir.path() + "/two"});
    EXPECT_EQ(AppFolders::dataRoot(), m_dir.path() + "/two");
    AppFolders::applyArguments({QStringLiteral("zo8"), QStringLiteral("--data-root")});  // no value: unchanged
    EXPECT_EQ(AppFolders::dataRoot(), m_dir.path() + "/two");

    // A null result means that the variable was not set, which differs from set but empty. The end
    // of the test needs that to restore either state.
    const QByteArray saved = qgetenv("ZO8_DATA_ROOT");
    qputenv("ZO8_DATA_ROOT", QFile::encodeName(m_dir.path() + "/env"));
    AppFolders::setDataRoot(QString());  // no explicit root: the environment decides
    EXPECT_EQ(AppFolders::dataRoot(), m_dir.path() + "/env");
    if (saved.isNull())
        qunsetenv("ZO8_DATA_ROOT");
    else
        qputenv("ZO8_DATA_ROOT", saved);
}

TEST_F(AppFoldersTest, StandardUserDefaultsFollowTheRoot)
{
    // Each root has a preferences file of its own, so asking for the standard defaults after a
    // change of root must give the store of the new root. The references are fetched anew after
    // every change.
    AppFolders::setDataRoot(m_dir.path() + "/first");
    UserDefaults &first = UserDefaults::standardUserDefaults();
    EXPECT_EQ(first.filePath(), m_dir.path() + "/first/preferences.json");
    first.setString(QStringLiteral("who"), QStringLiteral("first"));

    AppFolders::setDataRoot(m_dir.path() + "/second");
    UserDefaults &second = UserDefaults::standardUserDefaults();
    EXPECT_EQ(second.filePath(), m_dir.path() + "/second/preferences.json");
    EXPECT_FALSE(second.contains(QStringLiteral("who")));

    // Going back to the first root finds its value again: the visit to the second neither carried
    // it along nor lost it.
    AppFolders::setDataRoot(m_dir.path() + "/first");
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("who")), QStringLiteral("first"));
}

TEST_F(AppFoldersTest, EnsureFolderRefusesAFile)
{
    const QString file = m_dir.path() + QStringLiteral("/plain");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(AppFolders::ensureFolder(file));
    // A plain file cannot be the parent of a folder, so the path below it fails too.
    EXPECT_FALSE(AppFolders::ensureFolder(file + QStringLiteral("/below")));
    EXPECT_TRUE(AppFolders::ensureFolder(m_dir.path() + QStringLiteral("/x/y")));
}
