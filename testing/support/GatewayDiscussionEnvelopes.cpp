#include "GatewayDiscussionEnvelopes.h"

#include "FakeGateway.h"
#include "GatewayDiscussion.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QJsonDocument>
#include <mutex>

struct GatewayDiscussionEnvelopes::State {
    mutable std::mutex mutex;
    QList<QJsonObject> opened;
};

namespace {

QString envelopeIdOf(const QJsonValue &universal)
{
    const QJsonObject object = universal.isObject()
        ? universal.toObject()
        : QJsonDocument::fromJson(universal.toString().toUtf8()).object();
    return object.value(QStringLiteral("envId")).toVariant().toString();
}

}  // namespace

GatewayDiscussionEnvelopes::GatewayDiscussionEnvelopes(FakeGateway &gateway, GatewayDiscussion &discussions)
    : m_gateway(gateway), m_discussions(discussions), m_state(std::make_shared<State>())
{
}

GatewayDiscussionEnvelopes::~GatewayDiscussionEnvelopes() = default;

void GatewayDiscussionEnvelopes::install()
{
    const FakeGateway::RawHandler before = m_gateway.rawHandler(941);
    const std::shared_ptr<State> state = m_state;
    GatewayDiscussion *discussions = &m_discussions;
    m_gateway.onRaw(941, [before, state, discussions](const GatewayRequest &r) {
        if (r.value(QStringLiteral("type")) != QLatin1String("906")) {
            if (before)
                return before(r);
            return GatewayResponse::json({{"ret", -1}, {"msg", "参数错误"}});
        }
        const QString dId = r.value(QStringLiteral("dId"));
        const QString issued = r.value(QStringLiteral("issuedMid"));
        const QString envelope = envelopeIdOf(QJsonValue(r.value(QStringLiteral("universal"))));
        bool posted = false;
        for (const QJsonObject &m : discussions->messages(dId)) {
            if (m.value(QStringLiteral("mid")).toVariant().toString() == issued && !envelope.isEmpty()
                && envelopeIdOf(m.value(QStringLiteral("universal"))) == envelope)
                posted = true;
        }
        if (!posted || r.value(QStringLiteral("getMid")) != r.value(QStringLiteral("mid")))
            return GatewayResponse::json({{"ret", -1}, {"msg", "红包不存在"}});
        QJsonObject opened;
        for (const char *key : {"mid", "mCoId", "issuedMid", "getMid", "dId", "type", "universal", "getFinish"})
            opened.insert(QLatin1String(key), r.value(QLatin1String(key)));
        std::lock_guard lock(state->mutex);
        state->opened.append(opened);
        return GatewayResponse::json({{"ret", 0}});
    });
}

QList<QJsonObject> GatewayDiscussionEnvelopes::opened() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->opened;
}
