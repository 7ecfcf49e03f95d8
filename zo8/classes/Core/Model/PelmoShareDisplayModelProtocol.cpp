/*
 * Reaches the BaseData half of a feed post by a runtime cast across its bases, giving false or
 * null text without one.
 */
#include "PelmoShareDisplayModelProtocol.h"

#include "Core/Model/BaseData.h"

const BaseData *PelmoShareDisplayModelProtocol::record() const
{
    return dynamic_cast<const BaseData *>(this);
}

bool PelmoShareDisplayModelProtocol::isLocal() const
{
    const BaseData *base = record();
    return base && base->local;
}

QString PelmoShareDisplayModelProtocol::authorMid() const
{
    const BaseData *base = record();
    return base ? base->mid : QString();
}
