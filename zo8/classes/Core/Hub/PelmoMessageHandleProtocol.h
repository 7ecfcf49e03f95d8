#pragma once

// An incoming-message handler of one feature, as the hub registers it with
// the message receive module. Features derive their handlers from
// PelmoBaseMessageHandle (Profession/Message).
//
// A handler that answers true has done its feature's work for the message
// and filled the fields read after it (updateType, alert, warn_type,
// msgType, belongId, couldInterMsgCenter, msgContentFromObject, voiceType).
// It answers false for every type that is not its own. A message may be
// offered twice (the process ended between the handler's own writes and the
// commit of the received rows), so taking a message must be repeatable.

#include <QList>
#include <memory>

class PelmoMsgReceivedModel;

class PelmoMessageHandleProtocol {
public:
    using Message = std::shared_ptr<PelmoMsgReceivedModel>;
    using Messages = QList<Message>;

    virtual ~PelmoMessageHandleProtocol() = default;
    // The feature the handler serves (3 tasks, 2 discussions, ...).
    virtual int moduleType() const = 0;
    // One message; true when taken.
    virtual bool handle(const Message &message) = 0;
    // Whether groupHandle is offered before the single messages.
    virtual bool respondsToGroupHandle() const { return false; }
    // A non-empty group of one type in ascending send-number order; true
    // when the whole group was taken. Its last message carries updateType,
    // warn_type and alert for the group.
    virtual bool groupHandle(const Messages &group)
    {
        (void)group;
        return false;
    }
};
