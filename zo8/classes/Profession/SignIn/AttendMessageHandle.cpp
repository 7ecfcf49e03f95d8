/*
 * Sorts attendance messages by business type. A changed reporting rule is stored, and position
 * reporting is stopped and decided anew; rankings and praise go through updateGroup, which keeps
 * one conversation row and fills in the message's own fields. handle answers true for the types it
 * knows and false for the rest. Database work happens on the calling thread, while the reporter is
 * looked up and used in a block posted to the main thread.
 */
#include "AttendMessageHandle.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoPositionReport.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Profession/Attendance/Model/ReportRuleData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QPointer>

namespace {

// Null means the app delegate's reporter is used. The pointer is only borrowed.
PelmoPositionReport *g_positionReport = nullptr;

PelmoPositionReport *positionReport()
{
    if (g_positionReport)
        return g_positionReport;
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    return app ? app->positionReport() : nullptr;
}

}  // namespace

void AttendMessageHandle::setPositionReport(PelmoPositionReport *report)
{
    g_positionReport = report;
}

bool AttendMessageHandle::handle(const Message &message)
{
    switch (btypeOf(message)) {
    case kRuleSaved:
    case kRuleMembersAdded:
    case kRuleMembersRemoved:
        message->updateType = kRefreshBit;
        reportLocationConfigure(message);
        return true;
    case kRank:
        receiveRankMsg(message);
        message->updateType = kRefreshBit;
        return true;
    case kPraise:
        receievePraise(message);
        message->updateType = kRefreshBit;
        // Another member praised a clock-in: the rankings showing it follow.
        PelmoRecordChange::announce(PelmoRecordChange::Kind::Attendance);
        return true;
    default:
        return false;
    }
}

void AttendMessageHandle::reportLocationConfigure(const Message &message)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    // Null when the message carries no object or one of another type; the else branch then logs
    // it.
    const auto rule = std::dynamic_pointer_cast<ReportRuleData>(message->object(&ReportRuleData::staticMetaObject));
    if (rule && db) {
        const QString me = hub->mid();
        // The new rule is stored with the same member and temp false, so the next message for this
        // company finds and replaces it and rules do not pile up. Rows with another temp value
        // stay.
        db->deleteWithClass(QVRRecordClass::of<ReportRuleData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and temp=? and coId=?"),
                                       {me, QStringLiteral("0"), rule->coId()}));
        rule->setUserMid(me);
        rule->temp = false;
        rule->inserToStorage();
        // The administration page showing the company's reporting follows.
        PelmoRecordChange::announce(PelmoRecordChange::Kind::Attendance);
    } else {
        Log::warning(QStringLiteral("attendance: a report rule message without a readable rule"));
    }
    // Stopped whatever the new rule says; started again when a company still
    // calls for reports.
    dispatchMainAsync([] {
        // Looked up when the block runs, not when it is posted, as the reporter may have changed
        // in between. This part also runs when the rule was unreadable or there was no database.
        PelmoPositionReport *report = positionReport();
        if (!report)
            return;
        report->closeLocation();
        report->isMeUpdatLocationisReport([](bool yes) {
            if (!yes)
                return;
            // Asked for again instead of capturing the pointer, because the answer may come after
            // the reporter has gone.
            if (PelmoPositionReport *again = positionReport())
                again->setUpLocationTraker();
        });
    });
}

void AttendMessageHandle::receiveRankMsg(const Message &message)
{
    updateGroup(message, kRankMsgType);
}

void AttendMessageHandle::receievePraise(const Message &message)
{
    updateGroup(message, kPraiseMsgType);
}

void AttendMessageHandle::updateGroup(const Message &message, int msgType)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (db) {
        const QString me = hub->mid();
        auto row = db->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {me, PelmoMsgGroupData::kTypeAttendance}), QString(),
            true);
        // An existing row gets only a new text and time; title and type are set once, when the row
        // is first made.
        if (row) {
            row->lastMessage = message->warn_content;
            row->currentTime = message->gmtCreate;
            row->updateToStorage();
        } else {
            row = std::make_shared<PelmoMsgGroupData>();
            row->setUserMid(me);
            row->title = kTitle;
            row->dataType = PelmoMsgGroupData::kTypeAttendance;
            row->lastMessage = message->warn_content;
            row->currentTime = message->gmtCreate;
            row->inserToStorage();
        }
    }
    // Set even without a database, so the message itself is filled in the same way in both cases.
    message->msgType = msgType;
    message->voiceType = 1;
    message->msgContentFromObject = false;
    message->couldInterMsgCenter = false;
    message->setAlert(message->warn_content);
}
