/*
 * Passes events and queries on to the shared project records, and holds the gateway, message queue
 * and file rule for derived classes.
 */
#include "GatewayProjectFeature.h"

#include "GatewayProjectRecords.h"

GatewayProjectFeature::GatewayProjectFeature(FakeGateway &gateway, GatewayMessages &messages,
                                             std::shared_ptr<GatewayProjectRecords> records)
    : m_gateway(gateway), m_messages(messages), m_records(std::move(records))
{
}

GatewayProjectFeature::~GatewayProjectFeature() = default;

void GatewayProjectFeature::setSharedFiles(std::function<bool(const QString &, const QString &)> mayAttach)
{
    m_sharedFiles = std::move(mayAttach);
}

QJsonObject GatewayProjectFeature::apply(const QJsonObject &event)
{
    return m_records->applyQueued(m_messages, event);
}

QStringList GatewayProjectFeature::projectIds() const
{
    // This and progressOf rely on the records to take their own lock, and hand back copies that
    // later changes do not reach.
    return m_records->projectIds();
}

QList<QJsonObject> GatewayProjectFeature::progressOf(const QString &pjId) const
{
    return m_records->progressOf(pjId);
}
