/*
 * Clears away a company the member has left: it picks the company that becomes current, deletes
 * the stored rows of the old one and updates the tabs. The work-bench and colleague deletions
 * filter by the member id from the hub as well as by company, so rows of another account on the
 * device stay. Functions that need the hub, database or tab bar do nothing when it is missing.
 */
#include "CompanyLeaving.h"

#include "CompanySupport.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/UserModuleProtocol.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"

#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

namespace CompanyLeaving {

std::shared_ptr<CoInfoData> successor(const QList<std::shared_ptr<CoInfoData>> &snapshot, const QString &leftCoId)
{
    // Ids are compared as numbers. With 12 left and a snapshot of 12, 15 (applied) and 18
    // (joined), the loop passes over the first two and returns 18.
    const qint64 left = leftCoId.toLongLong();
    for (const auto &company : snapshot)
        if (company && company->coId().toLongLong() != left && company->status != CoInfoData::kStatusApplied)
            return company;
    return nullptr;
}

void switchToSuccessor(const QList<std::shared_ptr<CoInfoData>> &snapshot, const QString &leftCoId)
{
    PelmoMainModule *hub = CompanySupport::hub();
    if (const auto users = hub ? hub->userModuleProtocol() : nullptr)
        users->setCurrentCompany(successor(snapshot, leftCoId));
}

void dropWorkBenchEntries(const QString &coId)
{
    PelmoMainModule *hub = CompanySupport::hub();
    // Only entries with temp 0 are deleted; rows of this company with another temp value stay.
    if (auto *db = hub ? hub->dbModule() : nullptr)
        db->deleteWithClass(QVRRecordClass::of<PelmoModulePlugData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and temp=? and coId=?"), {hub->mid(), 0, coId}));
}

void dropColleagues(const QString &coId)
{
    PelmoMainModule *hub = CompanySupport::hub();
    if (auto *db = hub ? hub->dbModule() : nullptr)
        db->deleteWithClass(QVRRecordClass::of<CompanyContactData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {hub->mid(), coId}));
    // Runs even without a database, because the cached list is kept apart from the stored rows.
    if (hub)
        if (ContactModule *contacts = ContactModule::shared())
            contacts->clearCacheForMid(hub->mid(), coId);
}

void dropCompanyData(const QString &coId)
{
    DatabaseConfiguration::deleteAllDataWithCoId(coId);
    CompanySupport::deleteStoredCompany(coId);
}

void updateContactsTab()
{
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    TabBarController *tabs = app ? app->tabBarController() : nullptr;
    if (!tabs || tabs->viewControllers().size() < 2)
        return;
    // The size check above makes index 1 valid. The cast gives null for a tab that is not a
    // navigation controller, and first() needs a non-empty stack.
    auto *nav = qobject_cast<NavigationController *>(tabs->viewControllers().at(1));
    if (nav && !nav->viewControllers().isEmpty())
        UIViewControllerPelmo::update(nav->viewControllers().first());
}

void refreshTabs()
{
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    if (TabBarController *tabs = app ? app->tabBarController() : nullptr)
        tabs->update();
}

}  // namespace CompanyLeaving
