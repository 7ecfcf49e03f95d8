/*
 * Checks that the download right is kept per pair of member and address, starts out as refused and
 * follows the latest call.
 */
#include "Profession/FileTransfer/FileAuthManager.h"

#include <gtest/gtest.h>

TEST(FileAuthManager, RemembersTheRightPerMemberAndAddress)
{
    const QString a = QStringLiteral("http://h/files/a.pdf");
    const QString b = QStringLiteral("http://h/files/b.pdf");
    // A pair that was never set answers false, the same as one that was refused, so this answer
    // alone can't tell the two apart.
    EXPECT_FALSE(FileAuthManager::hasDownAuth(QStringLiteral("7001"), a));

    FileAuthManager::setAuthFor(QStringLiteral("7001"), a, true);
    FileAuthManager::setAuthFor(QStringLiteral("7001"), b, false);
    EXPECT_TRUE(FileAuthManager::hasDownAuth(QStringLiteral("7001"), a));
    EXPECT_FALSE(FileAuthManager::hasDownAuth(QStringLiteral("7001"), b));
    // The right that 7001 has for this address must not carry over to 7002.
    EXPECT_FALSE(FileAuthManager::hasDownAuth(QStringLiteral("7002"), a));

    // A later call replaces the earlier answer.
    FileAuthManager::setAuthFor(QStringLiteral("7001"), a, false);
    EXPECT_FALSE(FileAuthManager::hasDownAuth(QStringLiteral("7001"), a));
    FileAuthManager::setAuthFor(QStringLiteral("7001"), b, true);
    EXPECT_TRUE(FileAuthManager::hasDownAuth(QStringLiteral("7001"), b));
}
