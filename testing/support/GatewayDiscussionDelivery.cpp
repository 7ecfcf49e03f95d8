#include "GatewayDiscussionDelivery.h"

#include "FakeGateway.h"
#include "GatewayDiscussion.h"
#include "GatewayMessages.h"

#include <QJsonArray>

GatewayDiscussionDelivery::GatewayDiscussionDelivery(FakeGateway &gateway, GatewayDiscussion &discussions,
                                                     GatewayMessages &messages)
    : m_gateway(gateway), m_discussions(discussions), m_messages(messages)
{
}

int GatewayDiscussionDelivery::install()
{
    const QJsonObject section = m_gateway.world().value(QStringLiteral("discussionDelivery")).toObject();
    int queued = 0;
    for (const QJsonValue &value : section.value(QStringLiteral("latestOf")).toArray()) {
        const QString dId = value.toVariant().toString();
        const QJsonObject discussion = m_discussions.discussion(dId);
        const QList<QJsonObject> rows = m_discussions.messages(dId);
        if (discussion.isEmpty() || rows.isEmpty())
            continue;
        const QJsonObject latest = rows.last();
        const QString from = latest.value(QStringLiteral("mid")).toVariant().toString();
        QString preview = latest.value(QStringLiteral("content")).toString();
        if (preview.isEmpty())
            preview = QStringLiteral("[消息]");
        for (const QJsonValue &member : discussion.value(QStringLiteral("tMans")).toArray()) {
            const QString mid = member.toObject().value(QStringLiteral("mid")).toVariant().toString();
            if (mid.isEmpty())
                continue;
            m_messages.queue(mid, {{"btype", 906},
                                   {"warn_type", mid == from ? 0 : 1},
                                   {"voiceType", 1},
                                   {"warn_content", preview},
                                   {"belongId", dId},
                                   {"coId", discussion.value(QStringLiteral("coId"))},
                                   {"content", latest}});
            ++queued;
        }
    }
    return queued;
}
