#pragma once

// Incoming attendance messages (module type 22): a company's position-report
// rule changed (1933 saved, 1934 and 1936 the members who need not report
// changed), a clock-in ranking (2130) and a praise (2131).
//
// A rule message replaces the member's stored rule of that company, stops
// position reporting and lets the hub decide again, which starts reporting
// once more when some company still calls for it. Ranking and praise keep
// the conversation entry "考勤" current and count as its unread messages.
//
// Runs on the receive engine's queue; reporting is stopped and started on
// the main thread, where its timers live.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>

class PelmoPositionReport;

class AttendMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr quint64 kModuleType = 22;
    static constexpr int kRuleSaved = 1933;
    static constexpr int kRuleMembersAdded = 1934;
    static constexpr int kRuleMembersRemoved = 1936;
    static constexpr int kRank = 2130;
    static constexpr int kPraise = 2131;
    static constexpr int kRankMsgType = 31;
    static constexpr int kPraiseMsgType = 29;
    static constexpr int kRefreshBit = 1;
    static inline const QString kTitle = QStringLiteral("考勤");

    AttendMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;

    void reportLocationConfigure(const Message &message);
    void receiveRankMsg(const Message &message);
    void receievePraise(const Message &message);

    // The reporting the handler stops and restarts; null: the program's.
    static void setPositionReport(PelmoPositionReport *report);

private:
    void updateGroup(const Message &message, int msgType);
};
