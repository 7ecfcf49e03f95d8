#include "GatewayWorkBench.h"

#include "FakeGateway.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
QJsonObject ok(const QJsonObject &fields)
{
    QJsonObject out = fields;
    out.insert(QStringLiteral("ret"), 0);
    out.insert(QStringLiteral("msg"), QString());
    return out;
}
}

GatewayWorkBench::GatewayWorkBench(FakeGateway &gateway) : m_gateway(gateway) {}

void GatewayWorkBench::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject bench = world.value(QStringLiteral("workbench")).toObject();
    const QJsonObject company = world.value(QStringLiteral("company")).toObject();
    const QString coId = company.value(QStringLiteral("coId")).toString();
    FakeGateway *gateway = &m_gateway;

    const auto plugs = [bench, coId, gateway](const GatewayRequest &r) {
        const QString asked = r.value(QStringLiteral("mCoId"));
        QJsonArray list;
        if (asked.isEmpty() || asked == coId) {
            QString base = gateway->baseUrl();
            if (base.endsWith(QLatin1Char('/')))
                base.chop(1);
            for (const QJsonValue &value : bench.value(QStringLiteral("plugs")).toArray()) {
                QJsonObject plug = value.toObject();
                plug.insert(QStringLiteral("coId"), coId);
                // Addresses of the world stand for the gateway's own.
                for (const QString &key : {QStringLiteral("plugUrl"), QStringLiteral("plugLogo")}) {
                    const QString url = plug.value(key).toString();
                    if (!url.isEmpty())
                        plug.insert(key, QString(url).replace(QStringLiteral("{base}"), base));
                }
                list.append(plug);
            }
        }
        return ok({{QStringLiteral("list"), list}});
    };
    m_gateway.on(363, plugs);
    m_gateway.on(362, plugs);
    m_gateway.on(388, [bench, coId](const GatewayRequest &) {
        QJsonArray list;
        for (const QJsonValue &value : bench.value(QStringLiteral("switches")).toArray()) {
            QJsonObject item = value.toObject();
            item.insert(QStringLiteral("coId"), coId);
            list.append(item);
        }
        return ok({{QStringLiteral("list"), list}});
    });
    m_gateway.on(364, [bench](const GatewayRequest &r) {
        // The message centre asks without an entry.
        const QString plugNo = r.value(QStringLiteral("plugNo"));
        QString ticket = bench.value(QStringLiteral("ticket")).toString();
        if (!plugNo.isEmpty())
            ticket += QStringLiteral("&plugNo=") + plugNo;
        return ok({{QStringLiteral("object"), ticket}});
    });
    m_gateway.on(350, [company](const GatewayRequest &) {
        QJsonObject object = company;
        object.insert(QStringLiteral("status"), 1);
        return ok({{QStringLiteral("object"), object}});
    });
    m_gateway.on(1527, [bench](const GatewayRequest &) {
        return ok({{QStringLiteral("list"), bench.value(QStringLiteral("enabled")).toArray()}});
    });
    m_gateway.on(1528, [bench](const GatewayRequest &r) {
        return ok({{QStringLiteral("list"),
                    bench.value(QStringLiteral("options")).toObject().value(r.value(QStringLiteral("dictKey"))).toArray()}});
    });
}
