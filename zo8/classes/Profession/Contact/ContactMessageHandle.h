#pragma once

// Incoming contact messages: member and department changes start an
// incremental sync of the company; friend changes one of the friends; join
// applications, friend requests, acceptances and recommendations are stored
// for the applicant and new-friend lists and move the matching phone-book
// entry; company feature switches go to the switch manager.
//
// Runs on the receive queue. The two alerts reach the main thread by a
// synchronous hop; the main thread never waits for the receive queue.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <QStringList>
#include <functional>

class ContactMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr quint64 kModuleType = 10;
    static constexpr int kRefreshBit = 128;
    static constexpr int kCompanyDetailRequest = 350;
    // Message-centre categories.
    static constexpr int kCategoryNewColleague = 11;
    static constexpr int kCategoryFriendApply = 20;
    static constexpr int kCategoryFriendCheck = 21;
    static constexpr int kCategoryFriendRecommend = 22;
    static inline const QString kFriendAcceptedChatLine =
        QStringLiteral("我通过了你的好友验证请求，现在我们可以开始聊天了");

    // Shows an alert on the main thread; `handler` gets the tapped button's
    // index (0 the cancel button).
    using AlertPresenter = std::function<void(const QString &title, const QString &message, const QString &cancel,
                                              const QStringList &others, std::function<void(int index)> handler)>;
    // Tests replace the alert; null restores the real one.
    static void setAlertPresenter(AlertPresenter presenter);

    ContactMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;

    void changeMemberInfo(const Message &message);
    void receiveDepartmentMsg(const Message &message);
    void changeDepartmentMsg(const Message &message);
    void updateCompanyContact(const Message &message);
    void receiveContactMsg(const Message &message);
    void receiveContactCheckMsg(const Message &message);
    void friendApplyMsg(const Message &message);
    void friendCheckMsg(const Message &message);
    void friendRecommend(const Message &message);
    void updateFriendMsg(const Message &message);
    void pelmoPlugManagerMsg(const Message &message);

private:
    void companyChanged(const Message &message, const QMetaObject *cls);
};
