/*
 * Compares the settings keys built by UserDefaultsKeyManager with texts written out by hand. Most
 * builders fill a pattern with the member and often a second id, and some of them return the MD5
 * digest of that text instead of the text itself. One large table covers the two forms, and the
 * smaller tests cover the digest format, keys that are close to each other, and keys that hold a
 * date. Most builders depend on their arguments alone, but the cross-day key reads member and
 * company from the hub. A changed text would make values stored under the old key unreachable.
 */
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "../Hub/FakeMainModule.h"

#include <QCryptographicHash>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

namespace {

using K = UserDefaultsKeyManager;

// Hashes the UTF-8 bytes and gives 32 hex digits in lower case, the form that hashed keys must
// have.
QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// One table row. The name serves only to identify a failing row, and hashed tells whether text is
// expected as it stands or as its digest.
struct KeyCase {
    const char *name;
    // A callable lets builders with different parameters share one table. It runs only in the
    // checking loop.
    std::function<QString()> build;
    QString text;  // the filled text
    bool hashed;
};

// Member and company differ in every row that uses both, so swapped arguments change the expected
// text.
const QString M = QStringLiteral("10001");
const QString C = QStringLiteral("20002");

}  // namespace

// Null arguments are written as "(null)", as in "FirstEnter:10001:(null)". The red envelope and
// wallet keys are the exception: they leave the company out with its colon when it is null, and
// the red envelope rows show the same for the text "null" and for a single blank.
TEST(UserDefaultsKeyManager, EveryKeyTextAndItsForm)
{
    // Some rows pin down less obvious behaviour. The talk background key tells an empty friend id
    // ("10001+1:") from a null one ("10001+2:系统"). The font key takes a company but leaves it out,
    // and the jrmficon key ignores its member altogether. The guide and visit rows share the
    // prefix "Visit:".
    const KeyCase cases[] = {
        {"pelmoname", [] { return K::getPeilmoNamekey(); }, "pelmoname", false},
        {"pwd", [] { return K::getPosswordKey(); }, "pwd", false},
        {"first", [] { return K::getCurrentVersion(); }, "first", false},
        {"login", [] { return K::getLoginUserDataKey(); }, "LoginUserDataKey", false},
        {"server", [] { return K::getServerSelectkey(); }, "ServerSelectkey", false},
        {"private", [] { return K::getPriviteServerkey(); }, "PriviteServerkey", false},
        {"check", [] { return K::getCheckUpdataAppTime(); }, "CheckUpdataAppTime", false},
        {"newdic", [] { return K::getAppNewDicCode(); }, "getAppNewDicCode", false},
        {"jrmfenv", [] { return K::getJRMFEnvironment(); }, "getJRMFEnvironment", false},
        {"jrmficon", [] { return K::getJrmfIconUpdateTime(M); }, "getJrmfTimeKey", false},
        {"shot", [] { return K::getScreenShotShareKey(M); }, "ScreenShotShare:10001", true},
        {"enter", [] { return K::getEnterSettings(M); }, "EnterSettings:10001", true},
        {"taskinproj", [] { return K::getShowTaskInProjectKey(M); }, "ShowTaskInProject:10001", true},
        {"guide", [] { return K::getTaskDetailViewguidePage(M); }, "Visit:10001", true},
        {"loginlog", [] { return K::getReportLoginLog(M); }, "ReportLoginLog:10001", true},
        {"tokentime", [] { return K::getJrmfTokenUpdateTime(M); }, "getJrmfTokenUpdateTime:10001", true},
        {"token", [] { return K::getJrmfTokenWithUserMid(M); }, "getJrmfTokenWithUserMid:10001", true},
        {"dselect", [] { return K::getDiscussSelectKey(M); }, "DiscussSelect:10001", true},
        {"dgroup", [] { return K::getDiscussGroupKey(M); }, "DiscussGroup:10001", true},
        {"font", [] { return K::getFontSelect(M, C); }, "fontSelect:10001", true},
        {"phone", [] { return K::getPhoneContactLastChangeDataKey(M); }, "phoneContactLastChangeData:10001", false},
        {"talkfriend", [] { return K::getTalkBackImageKey(M, QStringLiteral("3")); }, "10001+1:3", false},
        {"talkempty", [] { return K::getTalkBackImageKey(M, QStringLiteral("")); }, "10001+1:", false},
        {"talkall", [] { return K::getTalkBackImageKey(M, QString()); }, "10001+2:系统", false},
        {"remind", [] { return K::getCheckUpdateRemindVersion(QStringLiteral("5.3")); }, "UpdateRemind:5.3", false},
        {"firstenter", [] { return K::getFirstEnterAppKey(M, C); }, "FirstEnter:10001:20002", true},
        {"firstnoco", [] { return K::getFirstEnterAppKey(M, QString()); }, "FirstEnter:10001:(null)", true},
        {"notice", [] { return K::getNoticeTypeDataKey(M, C); }, "NoticeTypeDataKey:10001:20002", true},
        {"contactdisp", [] { return K::getContactDisplayTypeKey(M, C); }, "ContactDisplayTypeKey:10001:20002", true},
        {"visit", [] { return K::getVisitSettings(M, C); }, "Visit:10001:20002", true},
        {"page", [] { return K::getDefaultPage(M, C); }, "DefaultPage:10001:20002", true},
        {"ruid", [] { return K::getRuId(M, C); }, "RuId:10001:20002", true},
        {"remindkey", [] { return K::getRemindKey(M, C); }, "RemindKey:10001:20002", true},
        {"taskscreen", [] { return K::getTaskScreenMid(M, C); }, "TaskScreen:10001:20002", true},
        {"crmscreen", [] { return K::getCRMScreenMid(M, C); }, "CRMScreen:10001:20002", true},
        {"coimage", [] { return K::getCoCodeImageKey(M, C); }, "COCodeImage:10001:20002", true},
        {"dimage", [] { return K::getDiscussCodeImageKey(M, QStringLiteral("77")); }, "DiscussCodeImage:10001:77", true},
        {"rank", [] { return K::getAtteRank(M, C); }, "AtteRank:10001:20002", true},
        {"praise", [] { return K::getAttePraise(M, C); }, "AttePraise:10001:20002", true},
        {"attetime", [] { return K::getAtteTime(M, C); }, "AtteTime:10001:20002", true},
        {"red", [] { return K::getShowRedevnKey(M, C); }, "RedEvnOn:10001:20002", false},
        {"rednull", [] { return K::getShowRedevnKey(M, QStringLiteral("null")); }, "RedEvnOn:10001", false},
        {"redblank", [] { return K::getShowRedevnKey(M, QStringLiteral(" ")); }, "RedEvnOn:10001", false},
        {"wallet", [] { return K::getShowWalletKey(M, C); }, "WalletOn:10001:20002", false},
        {"walletnone", [] { return K::getShowWalletKey(M, QString()); }, "WalletOn:10001", false},
        {"visible", [] { return K::getVisiblePlugs(M, C); }, "plugVisibleKey+10001+20002", false},
        {"hidden", [] { return K::getHiddenPlugs(M, C); }, "plugHiddenKey+10001+20002", false},
        {"nullmid", [] { return K::getRuId(QString(), C); }, "RuId:(null):20002", true},
    };
    for (const KeyCase &c : cases) {
        // The table keeps readable text for hashed keys too, and the digest is made only here. A
        // failing hashed row therefore prints two digests, and the row's name leads back to the
        // text.
        const QString expected = c.hashed ? md5Hex(c.text) : c.text;
        EXPECT_EQ(c.build(), expected) << c.name;
    }
}

// The table test computes its digests with Qt, so a fixed value from elsewhere checks the hashing
// itself. The digest contains letters, which is why its upper-case form has to differ.
TEST(UserDefaultsKeyManager, HashedKeysAreLowerCaseMd5)
{
    // Worked out independently of Qt.
    EXPECT_EQ(K::getScreenShotShareKey(M), QStringLiteral("3a53bfa484e2ef3c475999f52f66b69d"));
    EXPECT_NE(K::getScreenShotShareKey(M), K::getScreenShotShareKey(M).toUpper());
}

// The first pair shares the start "Visit:10001", and only the ":20002" of the second keeps the two
// apart. The font key is the wanted opposite: one member has one font in all companies, while two
// members do not share it.
TEST(UserDefaultsKeyManager, KeysThatMustNotCollide)
{
    EXPECT_NE(K::getTaskDetailViewguidePage(M), K::getVisitSettings(M, C));
    EXPECT_EQ(K::getFontSelect(M, C), K::getFontSelect(M, QStringLiteral("30003")));
    EXPECT_NE(K::getFontSelect(M, C), K::getFontSelect(QStringLiteral("10002"), C));
}

// Month and day are written without padding, so 5 March gives "2024-3-5" and not "2024-03-05".
// Padding would lead to a different key for the same day.
TEST(UserDefaultsKeyManager, AttendedDayHasNoLeadingZeros)
{
    // Built in the system zone, so the expected day holds on a machine in any zone.
    const QDateTime morning(QDate(2024, 3, 5), QTime(8, 30), QTimeZone::systemTimeZone());
    EXPECT_EQ(K::getAttendedKey(morning, M, C), QStringLiteral("2024-3-5-attended-10001-20002"));
    const QDateTime late(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone::systemTimeZone());
    EXPECT_EQ(K::getAttendedKey(late, M, C), QStringLiteral("2024-12-31-attended-10001-20002"));
}

// The caller passes the day alone. The key must change as soon as the hub switches company, which
// rules out remembering the ids from an earlier call.
TEST(UserDefaultsKeyManager, CrossDayKeyFollowsTheHubsCompany)
{
    FakeMainModule hub;
    hub.login(M, C, QStringLiteral("k"));
    const QString before = K::getCrossdaykeyWithTimestamp(QStringLiteral("2024-3-5"));
    EXPECT_EQ(before, QStringLiteral("2024-3-5-crossdaykey-10001-20002"));
    hub.login(M, QStringLiteral("30003"), QStringLiteral("k"));
    EXPECT_EQ(K::getCrossdaykeyWithTimestamp(QStringLiteral("2024-3-5")),
              QStringLiteral("2024-3-5-crossdaykey-10001-30003"));
    // Without a login the member becomes "0" and the company "(null)", so a key is still produced.
    hub.logout();
    EXPECT_EQ(K::getCrossdaykeyWithTimestamp(QStringLiteral("2024-3-5")),
              QStringLiteral("2024-3-5-crossdaykey-0-(null)"));
}
