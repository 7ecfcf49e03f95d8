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
class QVRDatabase;

// The engine's part of a group's transaction: the received rows of the
// group, written on the handler's connection so that the handler's records
// and the rows that acknowledge them commit together, or neither does.
class PelmoGroupRows {
public:
    virtual ~PelmoGroupRows() = default;
    // Writes the rows inside the caller's open transaction; false when one
    // could not be written (the caller then rolls back).
    virtual bool storeOn(QVRDatabase *db) = 0;
    // The caller's transaction has ended; only committed rows are
    // acknowledged. A handler that calls this has taken the rows on: the
    // engine never stores them itself, and a failed transaction leaves
    // them for the next pull.
    virtual void ended(bool committed) = 0;
};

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
    // The form the engine calls: a handler with a transaction of its own
    // may write the group's rows in it (rows.storeOn, then rows.ended);
    // otherwise the engine stores them afterwards.
    virtual bool groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
    {
        (void)rows;
        return groupHandle(group);
    }
};
