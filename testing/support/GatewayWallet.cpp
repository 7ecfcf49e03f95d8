#include "GatewayWallet.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"

#include <QDateTime>
#include <QJsonArray>

GatewayWallet::GatewayWallet(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_messages(messages)
{
}

QList<QJsonObject> GatewayWallet::notices(const QJsonObject &world, qint64 now)
{
    QList<QJsonObject> entries;
    for (const QJsonValue &value : world.value(QStringLiteral("walletNotices")).toArray()) {
        if (!value.isObject())
            continue;
        QJsonObject entry = value.toObject();
        if (entry.contains(QStringLiteral("createdMinutesAgo"))) {
            const qint64 created = now - qint64(entry.value(QStringLiteral("createdMinutesAgo")).toDouble() * 60000);
            entry.insert(QStringLiteral("gmtCreate"), QString::number(created));
            QJsonObject content = entry.value(QStringLiteral("content")).toObject();
            if (!content.contains(QStringLiteral("pushTime")))
                content.insert(QStringLiteral("pushTime"), QString::number(created));
            entry.insert(QStringLiteral("content"), content);
        }
        entries.append(entry);
    }
    return entries;
}

void GatewayWallet::install()
{
    m_messages.addTimeline(notices(m_gateway.world(), QDateTime::currentMSecsSinceEpoch()));
}
