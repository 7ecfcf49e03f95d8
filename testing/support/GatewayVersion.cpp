#include "GatewayVersion.h"

#include "FakeGateway.h"

#include <QMutex>

struct GatewayVersion::State {
    mutable QMutex lock;
    QJsonObject versions;
    QString mode = QStringLiteral("upToDate");
};

GatewayVersion::GatewayVersion(FakeGateway &gateway) : m_gateway(gateway), m_state(std::make_shared<State>()) {}

GatewayVersion::~GatewayVersion() = default;

void GatewayVersion::install()
{
    const QJsonObject section = m_gateway.world().value(QStringLiteral("versions")).toObject();
    {
        QMutexLocker locker(&m_state->lock);
        m_state->versions = section;
        const QString mode = section.value(QStringLiteral("mode")).toString();
        if (section.contains(mode))
            m_state->mode = mode;
    }
    auto state = m_state;
    m_gateway.on(1551, [state](const GatewayRequest &) {
        QMutexLocker locker(&state->lock);
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", state->versions.value(state->mode).toObject()}};
    });
    GatewayVersion *self = this;
    m_gateway.onLocal(QStringLiteral("version"), [self](const GatewayRequest &r) {
        if (!self->setMode(r.value(QStringLiteral("mode"))))
            return GatewayResponse::json({{"ret", -1}, {"msg", "unknown mode"}});
        return GatewayResponse::json({{"ret", 0}});
    });
}

bool GatewayVersion::setMode(const QString &mode)
{
    QMutexLocker locker(&m_state->lock);
    if (!m_state->versions.value(mode).isObject())
        return false;
    m_state->mode = mode;
    return true;
}

QJsonObject GatewayVersion::currentAnswer() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->versions.value(m_state->mode).toObject();
}
