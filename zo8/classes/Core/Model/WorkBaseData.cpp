/*
 * Answers the message centre from a work item's own fields and decides who may edit or delete it.
 * Name and avatar both look up the last modifier within the item's company, but by separate
 * routes: the name needs the hub, the avatar goes through ContactData.
 */
#include "WorkBaseData.h"

#include "Core/Model/Contact/ContactData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"

QVR_MODEL_DEFINE(WorkBaseData)

QString WorkBaseData::msgMid() const
{
    return mdId;
}

QString WorkBaseData::displayTitle() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub)
        return QString();
    const auto contact = hub->contact(mdId, coId());
    return contact ? contact->displayName : QString();
}

PelmoImageStruct WorkBaseData::displayImage() const
{
    const auto contact = ContactData::getContact(mdId, coId());
    return PelmoImageStruct::imageStruct(0, contact ? contact->mLogoValue() : QString());
}

QString WorkBaseData::displayContent() const
{
    return title;
}

QString WorkBaseData::displayMainKey() const
{
    return QString();
}

QString WorkBaseData::displayChildKey() const
{
    return QString();
}

bool WorkBaseData::couldEdit() const
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    return me == cId || me == prinId;
}

bool WorkBaseData::couldDelete() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // The role is asked for the item's own company; without a hub only the creator test below
    // remains.
    if (hub && hub->userRoleId(coId()) > 1)
        return true;
    return PelmoMainModuleProtocol::currentMid() == cId;
}
