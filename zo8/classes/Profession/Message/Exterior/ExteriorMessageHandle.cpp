/*
 * Claims a received message by its type and prepares it for the message centre; other types return
 * false with nothing changed.
 */
#include "ExteriorMessageHandle.h"

#include "Profession/Message/Exterior/ExteriorMsgData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

bool ExteriorMessageHandle::handle(const Message &message)
{
    if (btypeOf(message) != kMessageType)
        return false;
    exteriorMsg(message);
    message->updateType = kRefreshBit;
    return true;
}

void ExteriorMessageHandle::exteriorMsg(const Message &message)
{
    // Null for other content; the category and the centre flag are set all the same.
    const auto entity = std::dynamic_pointer_cast<ExteriorMsgData>(message->object(&ExteriorMsgData::staticMetaObject));
    message->msgType = PelmoMsgReceivedModel::kCategoryExterior;
    if (entity)
        message->setAlert(entity->content);
    message->couldInterMsgCenter = true;
}
