/*
 * Builds the text keys under which values are filed per installation, member or company; it
 * neither reads nor stores the values. Some keys are fixed words, some are a filled format hashed
 * with MD5, and others are the filled format left readable. The hashed and readable ones share one
 * filling routine, so null ids are spelled alike in both. A changed format or argument order
 * yields a different key, and values filed under the former one are no longer found.
 */
#include "UserDefaultsKeyManager.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationData.h"

// Replaces each "%@" from left to right with the next argument. "RuId:%@:%@" with 7 and a null
// text gives "RuId:7:(null)", while an empty text gives "RuId:7:".
QString UserDefaultsKeyManager::fill(const QString &format, std::initializer_list<QString> args)
{
    QString out;
    auto arg = args.begin();
    qsizetype from = 0;
    while (true) {
        const qsizetype at = format.indexOf(QLatin1String("%@"), from);
        // Once the arguments run out, the rest is copied as it stands, leftover placeholders
        // included; surplus arguments are ignored.
        if (at < 0 || arg == args.end()) {
            out += format.mid(from);
            break;
        }
        out += format.mid(from, at - from);
        out += arg->isNull() ? QStringLiteral("(null)") : *arg;
        ++arg;
        // Skips the two characters of "%@". The search goes on in the format and not in the
        // output, so a "%@" inside an argument is not filled again.
        from = at + 2;
    }
    return out;
}

namespace {
// Hashed keys have one length whatever the ids are, and the ids cannot be read off them.
QString h(const char *format, std::initializer_list<QString> args)
{
    // All of the UTF-8 bytes: the text helper would stop at a zero character.
    return QVRFoundationData::md5(UserDefaultsKeyManager::fill(QString::fromUtf8(format), args).toUtf8());
}
// Readable keys: the ids appear in them unchanged.
QString p(const char *format, std::initializer_list<QString> args)
{
    return UserDefaultsKeyManager::fill(QString::fromUtf8(format), args);
}
}  // namespace

// These fixed keys carry no member or company, so a value under them is shared by everyone who
// logs in on the device.
QString UserDefaultsKeyManager::getPeilmoNamekey() { return QStringLiteral("pelmoname"); }
QString UserDefaultsKeyManager::getPosswordKey() { return QStringLiteral("pwd"); }
QString UserDefaultsKeyManager::getCurrentVersion() { return QStringLiteral("first"); }
QString UserDefaultsKeyManager::getLoginUserDataKey() { return QStringLiteral("LoginUserDataKey"); }
QString UserDefaultsKeyManager::getServerSelectkey() { return QStringLiteral("ServerSelectkey"); }
QString UserDefaultsKeyManager::getPriviteServerkey() { return QStringLiteral("PriviteServerkey"); }
QString UserDefaultsKeyManager::getCheckUpdataAppTime() { return QStringLiteral("CheckUpdataAppTime"); }
QString UserDefaultsKeyManager::getAppNewDicCode() { return QStringLiteral("getAppNewDicCode"); }
QString UserDefaultsKeyManager::getJRMFEnvironment() { return QStringLiteral("getJRMFEnvironment"); }
// The argument does not enter the key, so each call returns the same text.
QString UserDefaultsKeyManager::getJrmfIconUpdateTime(const QString &) { return QStringLiteral("getJrmfTimeKey"); }

// One hashed key per member; the word before the colon keeps the different values of one member
// apart.
QString UserDefaultsKeyManager::getScreenShotShareKey(const QString &mid) { return h("ScreenShotShare:%@", {mid}); }
QString UserDefaultsKeyManager::getEnterSettings(const QString &mid) { return h("EnterSettings:%@", {mid}); }
QString UserDefaultsKeyManager::getShowTaskInProjectKey(const QString &mid) { return h("ShowTaskInProject:%@", {mid}); }
// Shares its first word with getVisitSettings, but that one adds the company: "Visit:7" against
// "Visit:7:3" before hashing.
QString UserDefaultsKeyManager::getTaskDetailViewguidePage(const QString &mid) { return h("Visit:%@", {mid}); }
QString UserDefaultsKeyManager::getReportLoginLog(const QString &mid) { return h("ReportLoginLog:%@", {mid}); }
QString UserDefaultsKeyManager::getJrmfTokenUpdateTime(const QString &mid) { return h("getJrmfTokenUpdateTime:%@", {mid}); }
QString UserDefaultsKeyManager::getJrmfTokenWithUserMid(const QString &mid) { return h("getJrmfTokenWithUserMid:%@", {mid}); }
QString UserDefaultsKeyManager::getDiscussSelectKey(const QString &mid) { return h("DiscussSelect:%@", {mid}); }
QString UserDefaultsKeyManager::getDiscussGroupKey(const QString &mid) { return h("DiscussGroup:%@", {mid}); }
// Only the member counts; the second argument leaves the key unchanged.
QString UserDefaultsKeyManager::getFontSelect(const QString &mid, const QString &) { return h("fontSelect:%@", {mid}); }
// Keyed by the login name, not by the member id.
QString UserDefaultsKeyManager::getLoginNameMember(const QString &loginName) { return h("loginNameMember:%@", {loginName}); }
QString UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(const QString &mid) { return p("phoneContactLastChangeData:%@", {mid}); }

QString UserDefaultsKeyManager::getTalkBackImageKey(const QString &mid, const QString &friendMid)
{
    // A null friend selects the system form, "7+2:系统" for member 7. An empty but non-null friend
    // still takes the other form and gives "7+1:".
    if (friendMid.isNull())
        return p("%@+2:系统", {mid});
    return p("%@+1:%@", {mid, friendMid});
}

// Keyed by version alone, so the value is common to the members of the device.
QString UserDefaultsKeyManager::getCheckUpdateRemindVersion(const QString &version) { return p("UpdateRemind:%@", {version}); }

// Member first, then company: swapping them gives another hash. A null company is hashed as
// "(null)", which differs from an empty one.
QString UserDefaultsKeyManager::getFirstEnterAppKey(const QString &mid, const QString &coId) { return h("FirstEnter:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getNoticeTypeDataKey(const QString &mid, const QString &coId) { return h("NoticeTypeDataKey:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getContactDisplayTypeKey(const QString &mid, const QString &coId) { return h("ContactDisplayTypeKey:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getVisitSettings(const QString &mid, const QString &coId) { return h("Visit:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getDefaultPage(const QString &mid, const QString &coId) { return h("DefaultPage:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getRuId(const QString &mid, const QString &coId) { return h("RuId:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getRemindKey(const QString &mid, const QString &coId) { return h("RemindKey:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getTaskScreenMid(const QString &mid, const QString &coId) { return h("TaskScreen:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getCRMScreenMid(const QString &mid, const QString &coId) { return h("CRMScreen:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getCoCodeImageKey(const QString &mid, const QString &coId) { return h("COCodeImage:%@:%@", {mid, coId}); }
// The second id is the discussion's here, not the company's.
QString UserDefaultsKeyManager::getDiscussCodeImageKey(const QString &mid, const QString &dId) { return h("DiscussCodeImage:%@:%@", {mid, dId}); }
QString UserDefaultsKeyManager::getAtteRank(const QString &mid, const QString &coId) { return h("AtteRank:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getAttePraise(const QString &mid, const QString &coId) { return h("AttePraise:%@:%@", {mid, coId}); }
QString UserDefaultsKeyManager::getAtteTime(const QString &mid, const QString &coId) { return h("AtteTime:%@:%@", {mid, coId}); }

QString UserDefaultsKeyManager::getShowRedevnKey(const QString &mid, const QString &coId)
{
    // A company id that fails the check is left out with its colon, giving "RedEvnOn:7" instead of
    // "RedEvnOn:7:3", so the member has one value outside any company.
    if (!NSStrUtil::notEmptyOrNull(coId))
        return p("RedEvnOn:%@", {mid});
    return p("RedEvnOn:%@:%@", {mid, coId});
}

QString UserDefaultsKeyManager::getShowWalletKey(const QString &mid, const QString &coId)
{
    // Same fallback as getShowRedevnKey: the member-only key stands in when no usable company id
    // is given.
    if (!NSStrUtil::notEmptyOrNull(coId))
        return p("WalletOn:%@", {mid});
    return p("WalletOn:%@:%@", {mid, coId});
}

// There is no member-only fallback here; a null company is written "(null)" into the key.
QString UserDefaultsKeyManager::getVisiblePlugs(const QString &mid, const QString &coId) { return p("plugVisibleKey+%@+%@", {mid, coId}); }
QString UserDefaultsKeyManager::getHiddenPlugs(const QString &mid, const QString &coId) { return p("plugHiddenKey+%@+%@", {mid, coId}); }

QString UserDefaultsKeyManager::getAttendedKey(const QDateTime &date, const QString &mid, const QString &coId)
{
    // Whole seconds, device time zone, no leading zeros; an invalid date reads as no date.
    QString day = QStringLiteral("0-0-0");
    // Second zero of the epoch counts as no date too and keeps "0-0-0". Otherwise 5 March 2024
    // with member 7 and company 3 gives "2024-3-5-attended-7-3". One instant can give different
    // days, and so different keys, after a change of time zone.
    if (date.isValid() && date.toSecsSinceEpoch() != 0) {
        const QDate d = QDateTime::fromSecsSinceEpoch(date.toSecsSinceEpoch()).toLocalTime().date();
        day = QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
    }
    return p("%@-attended-%@-%@", {day, mid, coId});
}

QString UserDefaultsKeyManager::getCrossdaykeyWithTimestamp(const QString &day)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Without a hub the member is "0" and the company null, so day "2024-3-5" gives
    // "2024-3-5-crossdaykey-0-(null)". The day text is used exactly as passed, so callers must
    // format it alike each time.
    const QString mid = hub ? hub->mid() : QStringLiteral("0");
    const QString coId = hub ? hub->coId() : QString();
    return p("%@-crossdaykey-%@-%@", {day, mid, coId});
}
