#include "GatewayFiles.h"

#include "FakeGateway.h"
#include "GatewayOutbox.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {

// Accepts a bare key or a download address: "/files/a%20b.txt?x=1" becomes "a b.txt". The query is
// cut before decoding, so an encoded question mark inside a name survives.
QString keyOf(const QString &fileUrl)
{
    QString key = fileUrl;
    const qsizetype files = key.indexOf(QLatin1String("/files/"));
    if (files >= 0)
        key = key.mid(files + 7);
    const qsizetype query = key.indexOf(QLatin1Char('?'));
    if (query >= 0)
        key = key.left(query);
    return QUrl::fromPercentEncoding(key.toUtf8());
}

// Text is shown in full; other kinds get only a size line, rounded up: 1024 bytes give 1 KB, 1025
// give 2.
QByteArray previewPage(const QString &key, const QString &mime, const QByteArray &data)
{
    const QString name = key.section(QLatin1Char('/'), -1);
    QString body;
    if (mime.startsWith(QLatin1String("text/")))
        body = QStringLiteral("<pre style=\"white-space:pre-wrap\">%1</pre>").arg(QString::fromUtf8(data).toHtmlEscaped());
    else
        body = QStringLiteral("<p>在线预览（%1 KB）</p><p>第 1 页</p>").arg((data.size() + 1023) / 1024);
    // Both values go into one arg() call, which fills the places in a single pass, so a "%1" in
    // the file's own text stays as it is.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title></head>"
                          "<body style=\"font-family:sans-serif;margin:20px\"><h3>%1</h3>%2</body></html>")
        .arg(name.toHtmlEscaped(), body)
        .toUtf8();
}

}  // namespace

GatewayFiles::GatewayFiles(FakeGateway &gateway, GatewayOutbox &outbox) : m_gateway(gateway), m_outbox(outbox) {}

void GatewayFiles::install()
{
    for (const QJsonValue &entry : m_gateway.world().value(QStringLiteral("files")).toArray()) {
        const QString key = entry.toObject().value(QStringLiteral("key")).toString();
        // Entries without stored content get no page.
        if (key.isEmpty() || !m_gateway.hasFile(key))
            continue;
        m_gateway.addPage(QStringLiteral("/preview/") + key + QStringLiteral(".html"),
                          previewPage(key, entry.toObject().value(QStringLiteral("mime")).toString(), m_gateway.file(key)),
                          QStringLiteral("text/html; charset=utf-8"), QByteArray(), key);
    }
    FakeGateway *gateway = &m_gateway;
    m_gateway.on(2400, [gateway](const GatewayRequest &r) {
        const QString key = keyOf(r.value(QStringLiteral("fileUrl")));
        // Checked on the decoded key, so percent-encoded dots are caught as well.
        if (key.isEmpty() || key.contains(QLatin1String("..")) || !gateway->hasFile(key))
            return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("文件不存在")}};
        // A look needs the right to see the file; the page's address holds the session.
        const QString mid = r.value(QStringLiteral("mid"));
        const QString refused = gateway->fileRefusal(mid, key, false);
        if (!refused.isEmpty())
            return QJsonObject{{"ret", -1}, {"msg", refused}};
        return QJsonObject{{"ret", 0},
                           {"object", gateway->sessionAddress(mid, QStringLiteral("/preview/") + key + QStringLiteral(".html"))}};
    });
    m_outbox.publish(1110);
    m_outbox.publish(1111);
}
