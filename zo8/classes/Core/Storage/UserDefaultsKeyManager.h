#pragma once

// Every key under which the client keeps a preference. The keys are a
// persisted format: each text here must stay exactly as it is.
//
// A missing (null) argument is written as "(null)". Hashed keys are the
// lower-case hexadecimal MD5 of the filled text.
//
// Secrets: the values under getPosswordKey(), getLoginUserDataKey() and
// getJrmfTokenWithUserMid() belong in the Keychain, never in UserDefaults.

#include <QDateTime>
#include <QString>

class UserDefaultsKeyManager {
public:
    // Fixed keys.
    static QString getPeilmoNamekey();
    static QString getPosswordKey();          // keychain
    static QString getCurrentVersion();
    static QString getLoginUserDataKey();     // keychain
    static QString getServerSelectkey();
    static QString getPriviteServerkey();
    static QString getCheckUpdataAppTime();
    static QString getAppNewDicCode();
    static QString getJRMFEnvironment();
    static QString getJrmfIconUpdateTime(const QString &mid);

    // Per member.
    static QString getScreenShotShareKey(const QString &mid);
    static QString getEnterSettings(const QString &mid);
    static QString getShowTaskInProjectKey(const QString &mid);
    static QString getTaskDetailViewguidePage(const QString &mid);
    static QString getReportLoginLog(const QString &mid);
    static QString getJrmfTokenUpdateTime(const QString &mid);
    static QString getJrmfTokenWithUserMid(const QString &mid);  // keychain
    static QString getDiscussSelectKey(const QString &mid);
    static QString getDiscussGroupKey(const QString &mid);
    static QString getFontSelect(const QString &mid, const QString &coId);
    // The member a login name last logged in as on this device.
    static QString getLoginNameMember(const QString &loginName);
    static QString getPhoneContactLastChangeDataKey(const QString &mid);
    // A null friend id selects the key for all chats; an empty one does not.
    static QString getTalkBackImageKey(const QString &mid, const QString &friendMid);
    static QString getCheckUpdateRemindVersion(const QString &version);

    // Per member and company.
    static QString getFirstEnterAppKey(const QString &mid, const QString &coId);
    static QString getNoticeTypeDataKey(const QString &mid, const QString &coId);
    static QString getContactDisplayTypeKey(const QString &mid, const QString &coId);
    static QString getVisitSettings(const QString &mid, const QString &coId);
    static QString getDefaultPage(const QString &mid, const QString &coId);
    static QString getRuId(const QString &mid, const QString &coId);
    static QString getRemindKey(const QString &mid, const QString &coId);
    static QString getTaskScreenMid(const QString &mid, const QString &coId);
    static QString getCRMScreenMid(const QString &mid, const QString &coId);
    static QString getCoCodeImageKey(const QString &mid, const QString &coId);
    static QString getDiscussCodeImageKey(const QString &mid, const QString &dId);
    static QString getAtteRank(const QString &mid, const QString &coId);
    static QString getAttePraise(const QString &mid, const QString &coId);
    static QString getAtteTime(const QString &mid, const QString &coId);
    static QString getShowRedevnKey(const QString &mid, const QString &coId);
    static QString getShowWalletKey(const QString &mid, const QString &coId);
    static QString getVisiblePlugs(const QString &mid, const QString &coId);
    static QString getHiddenPlugs(const QString &mid, const QString &coId);
    // The day is taken in the device's time zone, written "y-M-d".
    static QString getAttendedKey(const QDateTime &date, const QString &mid, const QString &coId);
    // Member and company come from the hub at the moment of the call.
    static QString getCrossdaykeyWithTimestamp(const QString &day);

    // Shared by the builders above: fills "%@" in order ("(null)" for null).
    static QString fill(const QString &format, std::initializer_list<QString> args);
};
