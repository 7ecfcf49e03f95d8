/*
 * Connects attendance to the rest of the program: its database record classes, the hooks of
 * automatic clock-in, the lookups that tell whether a saved manager or report viewer reached the
 * server, and the screens that can be opened by identifier. A lookup fetches the matching list and
 * compares the range sent with the range listed. Both are first brought to the same form, a sorted
 * list of "type:did" texts, because they arrive in different shapes.
 */
#include "AttendanceRegistration.h"

#include "Admin/AttendNotAttendViewController.h"
#include "Admin/AttendSingInManageViewController.h"
#include "Admin/AttendanceManagerAddAndEditViewController.h"
#include "Admin/AttendanceManagerAndAttendanceResultListViewController.h"
#include "Admin/AttendanceRuleSettingViewController.h"
#include "Admin/AttendanceRulesManageViewController.h"
#include "AttendAutoSignIn.h"
#include "Model/AttendHolidayDayData.h"
#include "Model/AttendSettingData.h"
#include "Model/AttendanceRuleData.h"
#include "Model/ManageResultData.h"
#include "Model/ReportRuleData.h"
#include "Report/AttendReportScreens.h"
#include "Rules/AttendHolidayData.h"
#include "Rules/AttendRuleScreens.h"
#include "Screens/AttendAddReasonViewController.h"
#include "Screens/AttendKuaijieViewController.h"
#include "Screens/AttendReasonViewController.h"
#include "Screens/AttendTakePhotoViewController.h"
#include "Screens/AttendanceIndexViewController.h"
#include "Screens/AttendWorkdayChooseTimeViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A range as "type:did" texts in order: the request's "type" and "dIds",
// or the items of a listed entry's "manList" (an array, or its JSON text).
QStringList rangeOf(const QString &type, const QString &dIds)
{
    // Type 3 carries no ids, so "dIds" is ignored and one fixed text stands for the whole range.
    if (type == QLatin1String("3"))
        return {QStringLiteral("3:")};
    QStringList out;
    // Each id gets the prefix "2:" whatever other type was sent; "7, 3" gives "2:7" and "2:3", and
    // empty parts are skipped.
    for (const QString &did : dIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << QStringLiteral("2:") + did.trimmed();
    // The order of ids has no meaning, so both sides are sorted before they are compared. The sort
    // is by text, with "2:10" before "2:9", which does no harm as long as both overloads sort
    // alike.
    out.sort();
    return out;
}

QStringList rangeOf(const QJsonValue &manList)
{
    // Text that does not parse as a JSON array gives no items, and so an empty range.
    const QJsonArray items = manList.isArray()
                                 ? manList.toArray()
                                 : QJsonDocument::fromJson(OutboxSentLookup::textOf(manList).toUtf8()).array();
    QStringList out;
    for (const QJsonValue &v : items) {
        const QString type = OutboxSentLookup::textOf(v.toObject().value("type"));
        // A listed item keeps its own type as the prefix, unlike the request's form above. An item
        // of type 1 with did 7 becomes "1:7", which no request range contains, so such an entry
        // does not match. For type 3 the did is dropped, so that it equals the request's fixed
        // text.
        out << (type == QLatin1String("3") ? QStringLiteral("3:")
                                           : type + QLatin1Char(':') + OutboxSentLookup::textOf(v.toObject().value("did")));
    }
    out.sort();
    return out;
}

// A manager or report-viewer save sets the member's entry: the server holds
// it when the list shows his entry with the range sent. A save naming
// several members set them all at once, so one of them tells.
void registerManagerLookups()
{
    // The two saves differ only in their request code, the list that shows the result and the
    // field naming the members, so one body serves both.
    for (const auto &[save, list, members] :
         {std::tuple{AttendanceManagerAddAndEditViewController::kSaveManager,
                     AttendanceManagerAndAttendanceResultListViewController::kManagers, "memberId"},
          std::tuple{AttendanceManagerAddAndEditViewController::kSaveViewers,
                     AttendanceManagerAndAttendanceResultListViewController::kViewers, "mIds"}}) {
        OutboxSentLookup::Match saved;
        saved.requestCode = save;
        saved.listCode = list;
        // The list is asked for with the save's own "mid"; the members being set are in another
        // field, which only the match below reads.
        saved.list = [](ServiceParam &param, const QJsonObject &request) {
            param.put(QStringLiteral("mid"), OutboxSentLookup::textOf(request.value("mid")));
            param.setSize(40);
        };
        // Copied into a string that the match captures by value, since the match can run after
        // this loop's variables are gone.
        const QString field = QLatin1String(members);
        saved.also = [field](const QJsonObject &entry, const QJsonObject &request, const PelmoMsgSenderModel &) {
            // Split into whole ids, so that member 12 is not found inside "112"; a field with a
            // single id simply becomes a list of one.
            const QStringList mids = OutboxSentLookup::textOf(request.value(field)).split(QLatin1Char(','), Qt::SkipEmptyParts);
            return mids.contains(OutboxSentLookup::textOf(entry.value("mid")))
                   && rangeOf(entry.value("manList"))
                          == rangeOf(OutboxSentLookup::textOf(request.value("type")),
                                     OutboxSentLookup::textOf(request.value("dIds")));
        };
        // Both lookups are installed under the same outbox type; the request code in each tells
        // them apart.
        OutboxSentLookup::install(AttendanceManagerAddAndEditViewController::kOutboxType, saved);
    }
}

}  // namespace

// Sets up what works without a screen on display; the screens are registered separately below.
void AttendanceRegistration::registerWithHub()
{
    // Each class stored in the database is listed here, so a new attendance record class needs its
    // own line.
    DatabaseConfiguration::registerRecordClass<AttendSettingData>();
    DatabaseConfiguration::registerRecordClass<AttendanceRuleData>();
    DatabaseConfiguration::registerRecordClass<AttendHolidayDayData>();
    DatabaseConfiguration::registerRecordClass<AttendHolidayData>();
    DatabaseConfiguration::registerRecordClass<ReportRuleData>();
    DatabaseConfiguration::registerRecordClass<ManageResultData>();
    AttendAutoSignIn::install();
    registerManagerLookups();
}

void AttendanceRegistration::registerScreens()
{
    // The reminder alert looks the clock-in screen up by a constant of its own, kIndexIdentifier.
    // The two texts must agree, or a tap on the alert will not find this screen.
    ControllerManager::registerScreen<AttendanceIndexViewController>(AttendanceIndexViewController::kIdentifier);
    ControllerManager::registerScreen<AttendKuaijieViewController>(AttendKuaijieViewController::kIdentifier);
    ControllerManager::registerScreen<AttendWorkdayChooseTimeViewController>(
        AttendWorkdayChooseTimeViewController::kIdentifier);
    ControllerManager::registerScreen<AttendTakePhotoViewController>(AttendTakePhotoViewController::kIdentifier);
    ControllerManager::registerScreen<AttendAddReasonViewController>(AttendAddReasonViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReasonViewController>(AttendReasonViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceRuleSettingViewController>(
        AttendanceRuleSettingViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceRulesManageViewController>(
        AttendanceRulesManageViewController::kIdentifier);
    ControllerManager::registerScreen<AttendNotAttendViewController>(AttendNotAttendViewController::kIdentifier);
    ControllerManager::registerScreen<AttendSingInManageViewController>(AttendSingInManageViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceManagerAndAttendanceResultListViewController>(
        AttendanceManagerAndAttendanceResultListViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceManagerAddAndEditViewController>(
        AttendanceManagerAddAndEditViewController::kIdentifier);
    // The report and rule screens keep their own lists, so a new screen of those groups belongs
    // there and not here.
    AttendReportScreens::registerScreens();
    AttendRuleScreens::registerScreens();
}
