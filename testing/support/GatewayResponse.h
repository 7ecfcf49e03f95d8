#pragma once

// An answer of the fake gateway in raw form: any status, any bytes, and an
// optional hold-back before it is sent (to drive the client's time-outs).

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

struct GatewayResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json;charset=UTF-8";
    // Milliseconds to wait before answering; stop() cuts the wait short and
    // a 503 goes out instead.
    int delayMs = 0;

    static GatewayResponse json(const QJsonObject &object, int status = 200)
    {
        GatewayResponse r;
        r.status = status;
        r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        return r;
    }
};
