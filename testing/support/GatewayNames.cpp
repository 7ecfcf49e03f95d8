/*
 * Answers a member's current name, handing the stored one to the gateway as default.
 */
#include "GatewayNames.h"

#include "FakeGateway.h"

QString GatewayNames::value(const QString &mid, const QString &fallback) const
{
    const QString known = m_names.value(mid, fallback);
    return m_gateway ? m_gateway->memberName(mid, known) : known;
}
