#pragma once

// Incoming work-circle messages (module type 15): 1407 a new post, 1409 a
// reply, 1410 a reply deleted, 1412 / 1413 praise given / withdrawn, 1414 a
// post deleted. The stored copies of the member the message is for are
// brought up to date; the message is filed under category 18 (a post) or
// 19 (a reply or praise) with refresh bit 512. Every other type is refused.
//
// A reply or praise for a post without a message copy fetches it (1415)
// once the group is committed. Content that is no JSON object is taken and
// changes nothing. Groups of one type are written in one transaction;
// deletions go one by one.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <memory>

class WorkCycleData;

class WorkCycleMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 15;
    static constexpr int kRefreshBit = 512;
    static constexpr int kPostRequest = 1415;

    WorkCycleMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    static bool takes(int btype);
    // How many work-circle messages were taken in this run, from any thread:
    // a feed page asked for before the count moved may be older than the
    // store.
    static quint64 takenCount();

    bool handle(const Message &message) override;
    bool respondsToGroupHandle() const override { return true; }
    bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows) override;

    void receiveWorkCycle(const Message &message);
    void receiveWorkCycleReply(const Message &message);
    void deleteWorkCycleReply(const Message &message);
    void favorCycleWork(const Message &message);
    void cancelFavorCycleWork(const Message &message);
    void deleteWorkCycle(const Message &message);

    // The stored copy of a post of `owner` (temp: the message copy), the one
    // a group being written holds first; null when none.
    static std::shared_ptr<WorkCycleData> storedCopy(const QString &owner, const QString &msgId, bool temp);
    // Asks the server for a post and stores its answer as the owner's
    // message copy.
    static void fetchMessageCopy(const QString &owner, const QString &msgId);

private:
    void praise(const Message &message, bool give);
};
