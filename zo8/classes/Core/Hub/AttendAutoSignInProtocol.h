#pragma once

// What other features ask of attendance's background routine: clear a
// day's cache of a member and company, rebuild the clock-in reminders, and
// load a company's rule of today for the position report. Filled by the
// attendance feature; null while it is not part of the process.

#include <QDate>
#include <QString>
#include <functional>

class AttendAutoSignInProtocol {
public:
    virtual ~AttendAutoSignInProtocol() = default;

    // An invalid day: every day before today. An empty key: the hub's
    // member and company.
    virtual void clearUserDefaults(const QDate &day, const QString &midAndCoId) = 0;
    virtual void addNoti() = 0;
    // The block (may be empty) learns whether a rule was stored.
    virtual void loadRuleCoId(const QString &coId, std::function<void(bool)> isReport) = 0;

    static AttendAutoSignInProtocol *shared();
    static void setShared(AttendAutoSignInProtocol *routine);
};
