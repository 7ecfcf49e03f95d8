/*
 * Turns stored unread messages into badge values and keeps the icon's number in step. Tab values
 * come from counting rows in the received-message table, while the icon's total comes from the
 * hub's receive module, so the two are worked out separately. The hub is borrowed and may be null,
 * in which case counts are 0 and the welcome is skipped. Text sizes are read from the preferences
 * and need no hub when a member id is given.
 */
#include "PelmoTabBadges.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Controls/BadgeView.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "services/PushClient.h"

namespace {
// Stored received messages; the table belongs to the messaging core and may
// not exist yet, which counts as nothing stored.
const QString kReceivedTable = QStringLiteral("PelmoMsgReceivedModel");
const QString kFriendTable = QStringLiteral("FriendContactData");
}

PelmoTabBadges::PelmoTabBadges(PelmoMainModule *hub) : m_hub(hub) {}

// The condition becomes part of the SQL text, so callers pass fixed strings and bind ids through
// values, in the order of the question marks. Without a database the count is 0.
int PelmoTabBadges::count(const QString &condition, const QVariantList &values) const
{
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    if (!db)
        return 0;
    const QString sql = QStringLiteral("select count(*) from %1 where %2").arg(kReceivedTable, condition);
    return db->executeScalarWithSQL(sql, values, kReceivedTable).toInt();
}

// A positive result is a number to show and -1 asks for a dot. On the work tab, three unread rows
// of warn_type 1 give 3; with none of those, any number of unread warn_type 0 rows of msgType 1
// gives -1.
int PelmoTabBadges::badgeValue(int kind) const
{
    if (!m_hub)
        return 0;
    const QString mid = m_hub->mid();
    const QString coId = m_hub->coId();
    switch (kind) {
    case kContacts:
        return count(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType in (20,21,22)"), {mid});
    case kWork: {
        const int counted = count(
            QStringLiteral("userMid=? and coId=? and readed=0 and warn_type=1 and msgType in (1,2)"), {mid, coId});
        if (counted > 0)
            return counted;
        return count(QStringLiteral("userMid=? and coId=? and readed=0 and warn_type=0 and msgType=1"), {mid, coId}) > 0
                   ? -1
                   : 0;
    }
    case kSetting: {
        const int counted =
            count(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType in (18,19)"), {mid});
        if (counted > 0)
            return counted;
        return count(QStringLiteral("userMid=? and readed=0 and warn_type=0 and msgType=18"), {mid}) > 0 ? -1 : 0;
    }
    default:
        return 0;
    }
}

void PelmoTabBadges::updateBottomBadge(int kind)
{
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    BadgeView *badge = nullptr;
    if (app) {
        if (kind == kContacts)
            badge = app->contactBadge();
        else if (kind == kWork)
            badge = app->workBadge();
        else if (kind == kSetting)
            badge = app->settingBadge();
    }
    // Kinds outside 1 to 3 have no tab badge here and go straight on to the icon.
    if (kind >= kContacts && kind <= kSetting) {
        const int value = badgeValue(kind);
        if (badge)
            badge->setBadgeValue(value);
    }
    updateIconBadge();
}

void PelmoTabBadges::updateIconBadge()
{
    const auto receive = m_hub ? m_hub->msgReceiveModule() : nullptr;
    const int total = receive ? receive->unreadCountAll() : 0;
    if (total < 1)
        resetBadge();
    else
        setBadge(total);
}

void PelmoTabBadges::resetBadge()
{
    PushClient::shared()->resetBadge();
    if (PelmoAppDelegate *app = PelmoAppDelegate::App()) {
        app->setApplicationIconBadgeNumber(1);
        app->setApplicationIconBadgeNumber(0);
    }
}

void PelmoTabBadges::setBadge(qint64 number)
{
    PushClient::shared()->setBadge(number);
    if (PelmoAppDelegate *app = PelmoAppDelegate::App())
        app->setApplicationIconBadgeNumber(number);
}

QString PelmoTabBadges::welcomeText()
{
    return QStringLiteral("欢迎使用佩莫！我是你的专属客服，使用中遇到任何问题都可以在这里直接留言给我，"
                          "我们会尽快回复你。");
}

// Each early return comes before the preference is written, so a missing database, friend or chat
// module leaves the welcome to be tried again at a later call.
void PelmoTabBadges::firstEnterApp()
{
    if (!m_hub)
        return;
    const QString mid = m_hub->mid();
    if (mid == QLatin1String("0"))
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = UserDefaultsKeyManager::getFirstEnterAppKey(mid, QString());
    if (defaults.contains(key))
        return;
    QVRDBHelper *db = m_hub->dbModule();
    if (!db)
        return;
    const QString friendMid = db->executeScalarWithSQL(
        QStringLiteral("select mid from %1 where userMid=? and status=4 limit 1").arg(kFriendTable), {mid}, kFriendTable);
    if (friendMid.isEmpty())
        return;
    const auto chat = m_hub->chatModule();
    if (!chat) {
        // Without chat the welcome cannot be delivered; keep it for later.
        Log::info(QStringLiteral("first entry: chat module absent, welcome postponed"));
        return;
    }
    // Marked before sending, so a call made again while the message is being delivered finds the
    // key and does not send a second one.
    defaults.setString(key, QStringLiteral("1"));
    chat->simulateChatMsg(welcomeText(), friendMid);
    const auto receive = m_hub->msgReceiveModule();
    // Taken after the welcome message so that the total can include it.
    setBadge(receive ? receive->unreadCountAll() : 0);
}

quint64 PelmoTabBadges::getCurrentSelectFontSize() const
{
    return fontSizeOf(m_hub ? m_hub->mid() : QStringLiteral("0"));
}

quint64 PelmoTabBadges::fontSizeOf(const QString &mid)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // The key is a digest of the member id, and list rows read the size
    // once each: the last member's key is kept.
    thread_local QString keyMid, key;
    // An empty id compares equal to the initial null keyMid, so the null test is needed to build
    // the key on a thread's first call.
    if (key.isNull() || keyMid != mid) {
        keyMid = mid;
        key = UserDefaultsKeyManager::getFontSelect(mid, QString());
    }
    bool ok = false;
    const qint64 size = defaults.objectForKey(key).toString().toLongLong(&ok);
    // Text that is not a whole number, zero and negative values all fall back to the default: "20"
    // gives 20, "-2" gives 16.
    return ok && size > 0 ? quint64(size) : kDefaultFontSize;
}
