#pragma once

// The CRM module of the hub: keeps the "客户" conversation row (data type
// 11) of the login member and the message-centre entries of single records.

#include <QString>
#include <memory>

class CRMVisitData;
class CRMVisitReplyData;

class CRMModule {
public:
    static constexpr quint64 kConversationType = 11;
    static inline const char *kConversationTitle = "客户";

    // Creates or updates the "客户" row with the last message and its time;
    // a message older than the row's keeps the row as it is.
    void updatePelmoMsgGroup(const QString &lastMessage, const QString &lastTime);

    // Creates or updates the entry of the reply's record; without `record`
    // the stored message copy is used, else the record is fetched (1510).
    void CRMCommentOn(const std::shared_ptr<CRMVisitReplyData> &reply) { CRMCommentOn(reply, nullptr); }
    void CRMCommentOn(const std::shared_ptr<CRMVisitReplyData> &reply, const std::shared_ptr<CRMVisitData> &record);
    // Deletes the entry of a record and announces it on the main thread.
    void deleteCRMList(const QString &msgId);
};
