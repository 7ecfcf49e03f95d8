#pragma once

// Incoming CRM messages (module type 19): 1508 a record published or
// changed, 1511 a reply, 1513 a like, 1533 a server draft deleted, and
// 1500/1503 a client another follower created or changed (the screens that
// show it follow; nothing is stored). The stored copies of the member the
// message is for are brought up to date; replies and likes also move the
// "客户" conversation row. Every other type is refused and left as it was.
//
// A reply or like for a record without a message copy fetches it (1510)
// with the message's company. Content that is no JSON object is taken and
// changes nothing.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <functional>
#include <memory>

class CRMVisitData;

class CRMMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 19;
    static constexpr int kRefreshBit = 1;
    static constexpr qint64 kRecordRequest = 1510;

    CRMMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    static bool takes(int btype);
    static bool isClientSave(int btype);

    bool handle(const Message &message) override;

    void CRMVisitPush(const Message &message);
    void receiveCRMReply(const Message &message);
    void favorCRM(const Message &message);
    void deleteDraftData(const Message &message);

    // The stored copy of a record of `owner` in `coId` (temp: the message
    // copy); null when none.
    static std::shared_ptr<CRMVisitData> storedCopy(const QString &owner, const QString &coId, const QString &msgId,
                                                    bool temp);
    // Asks the server for a record in `coId` and stores its answer as the
    // owner's message copy; `stored` runs with it on the main thread.
    static void fetchMessageCopy(const QString &owner, const QString &coId, const QString &msgId,
                                 std::function<void(const std::shared_ptr<CRMVisitData> &)> stored = {});
};
