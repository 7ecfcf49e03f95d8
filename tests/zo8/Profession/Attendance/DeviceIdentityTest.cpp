/*
 * Checks the device description that DeviceIdentity produces as JSON: hashed identifiers that are
 * created once, kept in the keychain and repeated afterwards. Most tests swap in a keychain held
 * in memory and a fixed platform identifier, so they can inspect what was stored, count writes and
 * simulate a failed read. The last test uses the plain attendance fixture and so runs against the
 * program's own keychain.
 */
#include "AttendanceFixture.h"

#include "Foundation/QVRFoundationDevice.h"
#include "Foundation/QVRFoundationString.h"
#include "Profession/Attendance/DeviceIdentity.h"
#include "foundation/DeviceIdentifier.h"
#include "foundation/Keychain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A keychain in memory that can be made unreadable.
struct FakeKeychain {
    QMap<QString, QByteArray> items;
    // Affects reads only; writes still succeed and are counted, so a test can notice an identifier
    // written after a failed read.
    bool unreadable = false;
    int writes = 0;

    // The returned callbacks capture this object by pointer, so it must stay alive and in place
    // for as long as the store is installed.
    DeviceIdentity::Store store()
    {
        return {[this](const QString &key, QByteArray *value) {
                    if (unreadable)
                        return Keychain::ReadResult::Unavailable;
                    // A missing entry is reported differently from an unreadable keychain: the
                    // first lets a new identifier be created, the second must not, or an existing
                    // one could be overwritten.
                    if (!items.contains(key))
                        return Keychain::ReadResult::NotFound;
                    *value = items.value(key);
                    return Keychain::ReadResult::Found;
                },
                [this](const QString &key, const QByteArray &value) {
                    ++writes;
                    items.insert(key, value);
                    return true;
                }};
    }
};

QJsonObject identity()
{
    return QJsonDocument::fromJson(DeviceIdentity::modelMsg().toUtf8()).object();
}

class DeviceIdentityTest : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        DeviceIdentity::setStore(keychain.store());
        DeviceIdentity::setPlatformIdentifier([] { return QStringLiteral("platform-id-1"); });
    }
    void TearDown() override
    {
        // Replaces the callbacks before the keychain member they point to is destroyed, and keeps
        // the fake values from reaching later tests.
        DeviceIdentity::setStore({});
        DeviceIdentity::setPlatformIdentifier({});
        AttendanceTest::TearDown();
    }
    FakeKeychain keychain;
};

}  // namespace

TEST_F(DeviceIdentityTest, FirstCallKeepsTheIdentifiersAndLaterCallsRepeatThem)
{
    const QJsonObject first = identity();
    // Fetched after the first call, since that call is what creates the entry. The JSON carries
    // only the MD5 of this value, so the raw letters have to come from the store.
    const QByteArray privateId = keychain.items.value(QStringLiteral("privateUUID"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{32}$")).match(QString::fromLatin1(privateId)).hasMatch());
    EXPECT_EQ(keychain.items.value(QStringLiteral("openUUID")), QByteArray("platform-id-1"));
    EXPECT_EQ(first.value("imei").toString(), QVRFoundationString::md5(QString::fromLatin1(privateId)));
    EXPECT_EQ(first.value("wmac").toString(), QVRFoundationString::md5(QStringLiteral("platform-id-1")));
    EXPECT_EQ(first.value("wmac").toString(), DeviceIdentity::mac());
    EXPECT_EQ(first.value("sim").toString(), QVRFoundationDevice::getDeviceVersion());
    // Pretty-printed.
    EXPECT_TRUE(DeviceIdentity::modelMsg().contains(QLatin1Char('\n')));

    const int writes = keychain.writes;
    // With a different platform identifier on offer, an unchanged result shows that the stored
    // openUUID takes precedence; the equal write count shows nothing was saved again.
    DeviceIdentity::setPlatformIdentifier([] { return QStringLiteral("another"); });
    EXPECT_EQ(identity(), first);
    EXPECT_EQ(keychain.writes, writes);
}

TEST_F(DeviceIdentityTest, UnreadableKeychainLeavesOutTheImeiAndWritesNoIdentifier)
{
    keychain.unreadable = true;
    const QJsonObject object = identity();
    EXPECT_FALSE(object.contains("imei"));
    EXPECT_TRUE(object.contains("wmac"));
    EXPECT_TRUE(object.contains("sim"));
    // The store would have accepted a write, so the absent key means none was attempted for it.
    EXPECT_FALSE(keychain.items.contains(QStringLiteral("privateUUID")));
}

TEST_F(DeviceIdentityTest, LettersAreThirtyTwoCapitals)
{
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString letters = DeviceIdentity::ret32bitString();
        ASSERT_EQ(letters.size(), 32);
        for (const QChar c : letters)
            ASSERT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) << qPrintable(letters);
        seen.insert(letters);
    }
    // A set drops duplicates, so 50 entries mean that no two calls gave the same letters.
    EXPECT_EQ(seen.size(), 50);
}

TEST_F(AttendanceTest, DeviceKeyIsTheLoginsDeviceId)
{
    // The program's own keychain and platform identifier.
    Keychain::remove(QStringLiteral("openUUID"));
    EXPECT_EQ(DeviceIdentity::mac(), QVRFoundationString::md5(DeviceIdentifier::value()));
    EXPECT_EQ(Keychain::value(QStringLiteral("openUUID")), DeviceIdentifier::value().toUtf8());
    // The first call ran with the entry removed and had to store it; this one finds it stored and
    // must give the same hash.
    EXPECT_EQ(DeviceIdentity::mac(), QVRFoundationString::md5(DeviceIdentifier::value()));
}
