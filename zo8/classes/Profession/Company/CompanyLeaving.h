#pragma once

// What quitting and dissolving a company change on the device: the
// member's work-bench entries of it, his colleagues of it, every
// per-company row and his company row; and the company that becomes
// current instead.

#include <QList>
#include <QString>
#include <memory>

class CoInfoData;

namespace CompanyLeaving {

// The first company of the snapshot that is not the left one and not a
// pending application; null when there is none.
std::shared_ptr<CoInfoData> successor(const QList<std::shared_ptr<CoInfoData>> &snapshot, const QString &leftCoId);
// Makes the successor current, or leaves the session without a company.
void switchToSuccessor(const QList<std::shared_ptr<CoInfoData>> &snapshot, const QString &leftCoId);
// The member's work-bench entries of the company (before the request).
void dropWorkBenchEntries(const QString &coId);
// The member's stored colleagues of the company and their cached list.
void dropColleagues(const QString &coId);
// Every per-company row of the member, then his company row.
void dropCompanyData(const QString &coId);
// Lays the main tab screen out again and tells the contacts tab's first
// screen to update.
void refreshTabs();
void updateContactsTab();

}  // namespace CompanyLeaving
