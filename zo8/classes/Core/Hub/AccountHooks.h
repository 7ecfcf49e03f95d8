#pragma once

// Where the account code reaches the rest of the program: the hub's session
// state and configuration pass, and services of other features (push, tasks,
// feature switches, contacts, companies, attendance). The hub fills these at
// start-up; tests fill what they need. An unset hook means the service is
// not part of this process, and the step that needs it is skipped.
//
// All hooks are called on the main thread.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BaseData;
class QDate;
class LoginUserData;
class PelmoNetModule;
class UserInfoData;
class ViewController;

struct AccountHooks {
    using LoginUserPtr = std::shared_ptr<LoginUserData>;

    // --- hub ---
    // The held session record (lazy load included); null when logged out.
    std::function<LoginUserPtr()> loginUser;
    std::function<void(const LoginUserPtr &)> setLoginUser;
    // The idempotent per-session configuration pass.
    std::function<void()> configuration;
    // The network module every account request goes through.
    std::function<PelmoNetModule *()> networkModule;
    // Stops the location tracker and its upload timer.
    std::function<void()> closeLocation;
    // Makes a screen the root of the application window. Unset: the key
    // window's root is replaced.
    std::function<void(ViewController *)> setWindowRoot;

    // --- application delegate and push ---
    std::function<void(bool)> setBOtherLogin;
    // The push client id; empty until the push client reports one.
    std::function<QString()> clientId;
    // Request 312 and the push alias, when token and client id are known.
    std::function<void()> sendDeviceToken;
    // Push badge reset and the icon badge set to 1, then 0.
    std::function<void()> resetBadge;

    // --- other features ---
    std::function<void()> loadAllTaskAlertFromServer;
    // Company feature switches; empty company: all companies.
    std::function<void(const QString &coId)> plugManage;
    // Cancels the attendance reminders.
    std::function<void()> deleteAttendanceReminders;
    // Clears the day's attendance reminder marks of "<member id><company id>".
    std::function<void(const QDate &day, const QString &midAndCoId)> clearAttendanceReminderMarks;
    // Loads the current company's attendance rule of today and schedules
    // its reminders.
    std::function<void()> addAttendanceReminders;
    // Cancels the leaving member's task-reminder notifications, so that his
    // task titles no longer show for whoever signs in next.
    std::function<void(const QString &mid)> cancelTaskReminders;
    // Deletes the member's rows of one company in every per-company table
    // and the member's company-information rows of it.
    std::function<void(const QString &coId)> deleteAllDataWithCoId;
    // The stored company-contact record of a member in a company (owner,
    // member and company matching); null when none.
    std::function<std::shared_ptr<UserInfoData>(const QString &mid, const QString &coId)> companyContact;
    // Its role_id; nullopt when no such record.
    std::function<std::optional<qint64>(const QString &mid, const QString &coId)> companyContactRole;
    // The member's own stored company-contact row flagged local; null when none.
    std::function<std::shared_ptr<UserInfoData>(const QString &mid)> ownContact;
    // A new contact record (the profile's concrete class).
    std::function<std::shared_ptr<UserInfoData>()> newContact;
    // After a profile change: write the own friend record from the new
    // profile and drop the cached copy.
    std::function<void(const std::shared_ptr<UserInfoData> &profile)> updateOwnFriendRecord;
    // Refresh friends and company contacts from the server.
    std::function<void()> refreshContacts;

    static AccountHooks &shared();
};
