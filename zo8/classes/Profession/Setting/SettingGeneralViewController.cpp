#include "SettingGeneralViewController.h"

#include "utils/ChosenFontScale.h"

#include "SettingLocalData.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWalletData.h"
#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMsgReceiveModuleProtocol.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Profession/Account/UserModule.h"

#include "Cache/QVRFileCache.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActionSheet.h"
#include "ui/Window.h"

namespace {
const QString kMsgGroupNotification = QStringLiteral("PelmoUpdatePelmoMsgGroupNotification");
}

SettingGeneralViewController::SettingGeneralViewController(QWidget *parent) : SettingTableScreen(parent) {}

void SettingGeneralViewController::viewDidLoad()
{
    SettingTableScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("设置"));
}

QString SettingGeneralViewController::fontName(quint64 size)
{
    switch (size) {
    case 14: return QStringLiteral("小");
    case 16: return QStringLiteral("标准");
    case 18: return QStringLiteral("大");
    case 20: return QStringLiteral("超大");
    case 22: return QStringLiteral("特大");
    default: return QString();
    }
}

void SettingGeneralViewController::viewWillAppear(bool animated)
{
    SettingTableScreen::viewWillAppear(animated);
    const QString name = fontName(ChosenFontScale::size());
    if (!name.isEmpty())
        m_fontValue = name;
    m_newVersionShown = PelmoMainModule::mainModule()->appHasNewVersion();
    reloadRows();
}

QList<QList<SettingTableScreen::Row>> SettingGeneralViewController::rebuildRows()
{
    return {
        {{QStringLiteral("newMessage"), QStringLiteral("新消息提醒"), QString()},
         {QStringLiteral("talkBackground"), QStringLiteral("聊天背景"), QString()}},
        {{QStringLiteral("clearCache"), QStringLiteral("清空缓存"), QString()},
         {QStringLiteral("clearTalkRecord"), QStringLiteral("清空聊天记录"), QString()}},
        {{QStringLiteral("fontSelect"), QStringLiteral("字体大小"), m_fontValue},
         {QStringLiteral("about"), QStringLiteral("关于佩莫"), m_newVersionShown ? QStringLiteral("new") : QString()}},
        {{QStringLiteral("exit"), QStringLiteral("退出登录"), QString(), false}},
    };
}

int SettingGeneralViewController::rowHeight(const IndexPath &) const
{
    return int(44.0 * ChosenFontScale::factor());
}

void SettingGeneralViewController::confirm(const QString &title, const QString &destructive, std::function<void()> step)
{
    auto *sheet = new ActionSheet(title, QStringLiteral("取消"), destructive);
    QPointer<SettingGeneralViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self, destructive, step](int, const QString &chosen) {
        if (self && chosen == destructive)
            step();
    });
}

void SettingGeneralViewController::didTapRow(const QString &name, const IndexPath &)
{
    if (name == QStringLiteral("newMessage"))
        pushScreen(QStringLiteral("NewMessageViewController"));
    else if (name == QStringLiteral("talkBackground"))
        pushScreen(QStringLiteral("ChatSettingsViewController"));
    else if (name == QStringLiteral("fontSelect"))
        pushScreen(QStringLiteral("FontSelectViewController"));
    else if (name == QStringLiteral("about"))
        pushScreen(QStringLiteral("AboutPelmoViewController"));
    else if (name == QStringLiteral("clearCache"))
        confirm(QStringLiteral("是否清空缓存?"), QStringLiteral("确定"), [this] { clearCache(); });
    else if (name == QStringLiteral("clearTalkRecord"))
        confirm(QStringLiteral("将清空所有人的本地聊天记录"), QStringLiteral("清空本地聊天记录"), [this] { clearChatRecords(); });
    else if (name == QStringLiteral("exit"))
        confirm(QStringLiteral("退出后不会删除任何历史记录，下次登录依然可以使用本帐号"), QStringLiteral("退出登录"),
                [this] { logout(); });
}

void SettingGeneralViewController::clearCache()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    SettingLocalData::clearCache(hub->mid());
    QVRFileCache::shareCache().clearCache();
    if (PelmoAppDelegate *app = PelmoAppDelegate::App()) {
        if (app->companyLoader())
            app->companyLoader()->contactsConfiguration();
        if (app->workPlugs())
            app->workPlugs()->loadWorkPulgFromNt(QString());
    }
    NotificationCenter::defaultCenter().post(kMsgGroupNotification);
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(), qint64(128));
    PelmoTabBadges::resetBadge();
}

void SettingGeneralViewController::clearChatRecords()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    SettingLocalData::clearChatRecords(hub->mid());
    NotificationCenter::defaultCenter().post(kMsgGroupNotification);
    const int total = hub->msgReceiveModule() ? hub->msgReceiveModule()->unreadCountAll() : 0;
    if (total < 1)
        PelmoTabBadges::resetBadge();
    else
        PelmoTabBadges::setBadge(total);
}

void SettingGeneralViewController::logout()
{
    if (const auto &cancel = AccountHooks::shared().deleteAttendanceReminders)
        cancel();
    if (const auto users = PelmoMainModule::mainModule()->userModule())
        users->logout();
}
