/*
 * Both overloads end in the same type check, so a message is taken when its btype reads as 810 and
 * left alone otherwise.
 */
#include "LoginMessageHandle.h"

#include "Foundation/QVRFoundationString.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

bool LoginMessageHandle::handle(const QVariant &btype, const QString &content)
{
    if (QVRFoundationString::intValue(btype.toString()) != kLogoutMessageType)
        return false;
    receiveLogoutMsg(content);
    return true;
}

void LoginMessageHandle::receiveLogoutMsg(const QString &)
{
    // Nothing to do: the message only needs taking off the stream.
}

bool LoginMessageHandle::handle(const Message &message)
{
    // A null message is reported as not taken.
    return message && handle(message->btype, message->content);
}
