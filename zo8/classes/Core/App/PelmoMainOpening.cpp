#include "PelmoMainOpening.h"

#include "PelmoAppDelegate.h"
#include "PelmoPositionReport.h"
#include "PelmoVersionCheck.h"
#include "PelmoWalletData.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/MainTab/PelmoTabBadges.h"

#include "services/UserNotificationCenter.h"
#include "ui/AlertView.h"

PelmoMainOpening::PelmoMainOpening(PelmoAppDelegate *app) : m_app(app) {}

void PelmoMainOpening::appMainViewOpen()
{
    PelmoTabBadges *badges = m_app->tabBadges();
    badges->updateBottomBadge(PelmoTabBadges::kSetting);
    badges->updateBottomBadge(PelmoTabBadges::kWork);
    badges->updateBottomBadge(PelmoTabBadges::kContacts);
    m_app->companyLoader()->contactsConfiguration();
    m_app->versionCheck()->checkUpdata();
    m_app->workPlugs()->loadWorkPulgFromNt(QString());
    m_app->walletData()->getGrmfTokenFromSever();
    if (UserNotificationCenter::current()->enabledTypes() == 0) {
        ++m_reminders;
        auto *alert = new AlertView(QStringLiteral("推送通知未开启"), QStringLiteral("请在手机设置－通知－开启佩莫推送通知"),
                                    QStringLiteral("确定"));
        alert->show();
    }
    PelmoPositionReport *report = m_app->positionReport();
    report->isMeUpdatLocationisReport([report](bool yes) {
        if (yes)
            report->setUpLocationTraker();
    });
}
