#pragma once

// Turns a message of one conversation, or a file, into a new outgoing
// message of another conversation. A chat and a discussion keep the same
// content in different fields (a place uses other keys on each side), so
// forwarding rebuilds rather than copies. The class operations only build;
// the caller sends.
//
// The instance runs the interactive forward of one chat message to one
// person: pick, confirm, build, send through the chat module.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ContactData;
class DiscussProgressData;
class PelmoIMModel;
class QObject;
class QVRJsonModel;
class SelectSingleContactTool;
class TalkData;
class ViewController;

class ForwardTool : public std::enable_shared_from_this<ForwardTool> {
public:
    using Item = std::shared_ptr<QVRJsonModel>;
    using Sent = std::function<void(const std::shared_ptr<TalkData> &message)>;
    static inline const QString kConfirmTitle = QStringLiteral("确定发送给:");
    static inline const QString kYes = QStringLiteral("是");
    static inline const QString kNo = QStringLiteral("否");

    // Item: a chat message, a discussion message or a file record. Null for
    // any other item.
    static std::shared_ptr<TalkData> forwardMessageToFriend(const Item &item, const QString &mid);
    static std::shared_ptr<DiscussProgressData> forwardMessageToDiscuss(const Item &item, const QString &dId);

    // Make with std::make_shared; the tool keeps itself alive until the
    // user has answered.
    void forwardMessage(const std::shared_ptr<PelmoIMModel> &message, ViewController *owner, Sent callback);
    // The confirmation's answer (by the tapped title).
    void alertClicked(const QString &buttonTitle);

    std::shared_ptr<ContactData> chosen() const { return m_friend; }

private:
    std::shared_ptr<PelmoIMModel> m_talk;
    std::shared_ptr<ContactData> m_friend;
    Sent m_callback;
    QPointer<ViewController> m_controller;
    std::shared_ptr<SelectSingleContactTool> m_picker;
    std::shared_ptr<ForwardTool> m_self;
};
