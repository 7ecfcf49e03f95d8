/*
 * Finds the key a test signs with, trying in order the session the gateway already holds, a 202
 * login run through the gateway's own handler, and last a session started directly.
 */
#include "GatewayLogin.h"

#include "FakeGateway.h"

#include <QJsonArray>
#include <QJsonObject>

QString loggedInKey(FakeGateway &gateway, const QString &mid)
{
    const QString current = gateway.sessionKey(mid);
    if (!current.isEmpty() || mid.isEmpty())
        return current;
    QJsonObject member;
    for (const QJsonValue &m : gateway.world().value(QStringLiteral("members")).toArray()) {
        if (m.toObject().value(QStringLiteral("mid")).toVariant().toString() == mid)
            member = m.toObject();
    }
    const QString loginNo = member.value(QStringLiteral("mNo")).toString();
    const QString pwd = member.value(QStringLiteral("pwd")).toString();
    const FakeGateway::RawHandler login = gateway.rawHandler(202);
    if (loginNo.isEmpty() || pwd.isEmpty() || !login)
        return gateway.startSession(mid);
    GatewayRequest request;
    request.method = QStringLiteral("POST");
    request.endpoint = QStringLiteral("gateWay.do");
    request.itype = 202;
    request.pairs = {{QStringLiteral("itype"), QStringLiteral("202")},
                     {QStringLiteral("loginNo"), loginNo},
                     {QStringLiteral("pwd"), pwd},
                     {QStringLiteral("mid"), QStringLiteral("0")}};
    // The handler's answer is dropped and the key is read back from the gateway, so a refused
    // login yields whatever sessionKey() then holds for the member.
    login(request);
    return gateway.sessionKey(mid);
}
