#include "LoginMessageHandle.h"

#include "Foundation/QVRFoundationString.h"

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
