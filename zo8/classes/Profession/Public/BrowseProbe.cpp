/*
 * Turns one network reply into one call of a handler. start replaces a running request and listens
 * both for the headers and for the end of the reply, since either may come first to settle the
 * matter. m_reply names the current reply and m_done tells whether it is settled; both are checked
 * before a handler runs, so late signals are ignored. cancel settles the probe without calling a
 * handler.
 */
#include "BrowseProbe.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

BrowseProbe::BrowseProbe(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

BrowseProbe::~BrowseProbe() { cancel(); }

QString BrowseProbe::mimeOf(const QString &contentType)
{
    return contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

QString BrowseProbe::fileNameOf(const QString &contentDisposition, const QUrl &url)
{
    // Takes both the plain and the starred form and skips a UTF-8'' prefix:
    // filename*=UTF-8''my%20file.pdf captures my%20file.pdf, which is decoded to "my file.pdf".
    static const QRegularExpression named(QStringLiteral("filename\\*?=(?:UTF-8'')?\"?([^\";]+)\"?"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString name;
    const auto match = named.match(contentDisposition);
    if (match.hasMatch())
        name = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    if (name.trimmed().isEmpty())
        name = url.fileName();
    // Whatever the server says, only the last part of a path is kept.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With backslashes already turned into slashes, "C:\docs\a.txt" comes down to "a.txt".
    name = QFileInfo(name).fileName().trimmed();
    // An address that ends in a slash has no file name, so the host serves instead, or "file" when
    // there is no host.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = url.host().isEmpty() ? QStringLiteral("file") : url.host();
    return name;
}

void BrowseProbe::start(const QUrl &url, std::function<void(const BrowseProbeAnswer &)> answered,
                        std::function<void()> failed, int timeoutMs)
{
    cancel();
    m_done = false;
    m_address = url;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    auto headers = [this, reply, answered] {
        if (m_done || reply != m_reply)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400)
            return;  // a redirect: the next answer counts
        m_done = true;
        BrowseProbeAnswer answer;
        answer.url = reply->url();
        answer.mimeType = mimeOf(reply->header(QNetworkRequest::ContentTypeHeader).toString());
        answer.fileName = fileNameOf(QString::fromUtf8(reply->rawHeader("Content-Disposition")), answer.url);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        answer.length = length.isValid() ? length.toLongLong() : -1;
        // The reply is let go before the handler runs, so the handler may start the next probe.
        finish();
        answered(answer);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, headers);
    connect(reply, &QNetworkReply::finished, this, [this, reply, headers, failed] {
        if (reply != m_reply || m_done)
            return;
        // Qt numbers the content errors from ContentAccessDenied (201) up: a 404 is 203 and goes
        // through headers, a host not found is 3 and goes to failed. A redirect status leaves
        // m_done unset and also ends in failed.
        if (reply->error() == QNetworkReply::NoError || reply->error() >= QNetworkReply::ContentAccessDenied) {
            // An HTTP answer (even an error page) still tells its type.
            headers();
            if (m_done)
                return;
        }
        m_done = true;
        finish();
        if (failed)
            failed();
    });
}

void BrowseProbe::finish()
{
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        // abort emits finished, so the signals are cut first. deleteLater is needed because this
        // can run inside a signal of the same reply.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void BrowseProbe::cancel()
{
    m_done = true;
    finish();
}
