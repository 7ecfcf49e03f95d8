/*
 * Supplies a handler's defaults: handle() refuses, so the receive module offers the message
 * onwards.
 */
#include "PelmoBaseMessageHandle.h"

#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

bool PelmoBaseMessageHandle::handle(const Message &)
{
    return false;
}

int PelmoBaseMessageHandle::btypeOf(const Message &message)
{
    return message ? message->btype.trimmed().toInt() : 0;
}
