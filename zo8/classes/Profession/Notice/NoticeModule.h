#pragma once

// The notice module (the hub's noticeModule): puts a notice into the notice
// conversation (the "公告" entry of the conversation list, kind 6) and keeps
// its message copy, for notices that arrive and for those the member
// published. Runs on the caller's thread; request 402 answers on the main
// thread.

#include <QString>
#include <memory>

class NoticeData;
class PelmoMsgGroupData;

class NoticeModule {
public:
    static constexpr quint64 kListType = 6;
    static constexpr qint64 kLoadRequest = 402;
    static inline const QString kListTitle = QStringLiteral("公告");

    NoticeModule();
    ~NoticeModule();

    // The conversation shows the notice's title and time; the notice's
    // message copy is stored (replacing an earlier one).
    void noticeHavePublish(const std::shared_ptr<NoticeData> &notice);
    // Loads a published notice (402 in its company) and passes it on.
    void noticeHavePublishWithId(qint64 noticeId, const QString &coId);
    // Deletes the notice's message copy.
    void noticeHaveDelete(const std::shared_ptr<NoticeData> &notice);

    // The login member's notice conversation; null when none.
    static std::shared_ptr<PelmoMsgGroupData> talkListEntry();
    // The conversation shows this title and time (made when missing).
    static void updateTalkList(const QString &lastMessage, const QString &currentTime);
};
