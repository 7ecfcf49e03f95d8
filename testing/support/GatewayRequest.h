#pragma once

// One request as the fake gateway saw it. Plain data, copied freely between
// the server threads and the test thread.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// One part of a multipart body, as received.
struct GatewayUploadPart {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray data;
};

struct GatewayRequest {
    QString method;                  // "POST", "GET"
    QString path;                    // as received, e.g. "/zo/gateWay.do"
    QString endpoint;                // "gateWay.do", "fileUpload.do", "fileUrl.do" or "files"
    int itype = -1;                  // the "itype" pair; -1 when missing (and for downloads)
    QMap<QString, QString> pairs;    // the parameter pairs, values decoded
    QString text;                    // the decoded parameter text, "&sign=..." included
    QByteArray body;                 // the raw HTTP body
    QMap<QString, QString> headers;  // header names in lower case
    QList<GatewayUploadPart> parts;  // multipart parts, "s" included (uploads: as sent)
    int status = 0;                  // the HTTP status answered
    QByteArray answer;               // the answer's body when short (a few KB), else empty
    QString error;                   // why the request was refused; empty when accepted

    bool accepted() const { return error.isEmpty(); }
    QString value(const QString &key) const { return pairs.value(key); }
};
