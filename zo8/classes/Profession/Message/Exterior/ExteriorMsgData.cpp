/*
 * Answers the message centre's display questions from the entity's own fields, asking the hub's
 * contacts only for a sending member's name.
 */
#include "ExteriorMsgData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"

QVR_MODEL_DEFINE(ExteriorMsgData)

ExteriorMsgData::ExteriorMsgData() = default;
ExteriorMsgData::~ExteriorMsgData() = default;

QString ExteriorMsgData::msgMid() const
{
    return fromId;
}

QString ExteriorMsgData::displayTitle() const
{
    if (fromId.isEmpty())
        return title;
    // Without a hub the lookup is skipped and title is used.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub ? hub->contact(fromId, coId()) : std::nullopt;
    return person ? person->displayName : title;
}

PelmoImageStruct ExteriorMsgData::displayImage() const
{
    return PelmoImageStruct::imageStruct(0, cono);
}
