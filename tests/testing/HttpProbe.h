#pragma once

// A blocking HTTP call for the tests, made with Qt's own client and the
// event loop spun by waitUntil.

#include "TestSupport.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>


struct HttpResult {
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class HttpProbe {
public:
    HttpResult post(const QString &url, const QByteArray &body,
                    const QByteArray &contentType = "application/x-www-form-urlencoded", int timeoutMs = 30000)
    {
        QNetworkRequest request = make(url, timeoutMs);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return run(m_nam.post(request, body));
    }

    HttpResult postMultipart(const QString &url, QHttpMultiPart *multipart, int timeoutMs = 30000)
    {
        QNetworkReply *reply = m_nam.post(make(url, timeoutMs), multipart);
        multipart->setParent(reply);
        return run(reply);
    }

    HttpResult get(const QString &url, const QByteArray &range = QByteArray(), int timeoutMs = 30000)
    {
        QNetworkRequest request = make(url, timeoutMs);
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        return run(m_nam.get(request));
    }

    QNetworkReply *startGet(const QString &url, int timeoutMs = 30000) { return m_nam.get(make(url, timeoutMs)); }

    static HttpResult collect(QNetworkReply *reply)
    {
        HttpResult r;
        r.finished = reply->isFinished();
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        r.body = reply->isOpen() ? reply->readAll() : QByteArray();
        for (const auto &pair : reply->rawHeaderPairs())
            r.headers.insert(pair.first.toLower(), pair.second);
        return r;
    }

private:
    static QNetworkRequest make(const QString &url, int timeoutMs)
    {
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(timeoutMs);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        return request;
    }

    HttpResult run(QNetworkReply *reply)
    {
        waitUntil([&] { return reply->isFinished(); }, 60000);
        HttpResult r = collect(reply);
        reply->deleteLater();
        return r;
    }

    QNetworkAccessManager m_nam;
};
