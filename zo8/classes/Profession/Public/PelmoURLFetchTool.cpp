#include "PelmoURLFetchTool.h"

#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "foundation/Log.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {

// The base is trusted for code only when nobody on the way can change it.
bool scriptSourceAllowed(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString().trimmed() : QString();
}

} // namespace

PelmoURLFetchTool::PelmoURLFetchTool(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        Log::info(QStringLiteral("Link preview timed out"));
        finish(false, nullptr);
    });
}

PelmoURLFetchTool::~PelmoURLFetchTool()
{
    // The page must go before its profile.
    delete m_page;
    delete m_profile;
}

QString PelmoURLFetchTool::isUrlLinkLegal(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("(http|ftp|https):"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    if (scheme.match(text).hasMatch())
        return text;
    return QStringLiteral("http://") + text;
}

QString PelmoURLFetchTool::builtInScript()
{
    return QStringLiteral(
        "var cTitle = document.title || '';"
        "var cContent = (function () {"
        "  var m = document.querySelector('meta[name=\"description\"], meta[property=\"og:description\"]');"
        "  return m ? (m.getAttribute('content') || '') : ''; })();"
        "var cImage = (function () {"
        "  var m = document.querySelector('meta[property=\"og:image\"]');"
        "  if (m && m.content) return new URL(m.content, document.baseURI).href;"
        "  return document.images.length ? document.images[0].src : ''; })();");
}

void PelmoURLFetchTool::fetch(const QString &text, Complete complete)
{
    m_complete = std::move(complete);
    m_settling = false;
    delete m_page;
    if (!m_profile)
        m_profile = new QWebEngineProfile();  // no storage name: off the record
    m_page = new QWebEnginePage(m_profile);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!m_complete)
            return;
        if (!ok) {
            finish(false, nullptr);
            return;
        }
        if (m_settling)
            return;
        m_settling = true;
        QPointer<PelmoURLFetchTool> self(this);
        QTimer::singleShot(m_settleMs, this, [self] {
            if (!self || !self->m_complete || !self->m_page)
                return;
            self->fetch(self->m_page, [self](const PelmoURLModelPtr &record) {
                if (self)
                    self->finish(true, record);
            });
        });
    });
    m_timeout.start();
    const QUrl address = QUrl::fromUserInput(isUrlLinkLegal(text.trimmed()));
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // Only web pages become link records (never a local file).
        QTimer::singleShot(0, this, [this] { finish(false, nullptr); });
        return;
    }
    m_page->load(address);
}

void PelmoURLFetchTool::finish(bool ok, const PelmoURLModelPtr &record)
{
    m_timeout.stop();
    Complete complete = std::move(m_complete);
    m_complete = nullptr;
    if (complete)
        complete(ok, record);
}

void PelmoURLFetchTool::fetch(QWebEnginePage *page, Done done)
{
    QPointer<QWebEnginePage> target(page);
    loadScript([target, done](const QString &script) {
        if (!target) {
            done(std::make_shared<PelmoURLModel>());
            return;
        }
        readPage(target, script, done);
    });
}

void PelmoURLFetchTool::loadScript(std::function<void(const QString &)> done)
{
    const QUrl address(PelmoBaseRequestConfiguration::baseURL() + QStringLiteral("/phone/js/load.js"));
    if (!scriptSourceAllowed(address)) {
        Log::info(QStringLiteral("Page script not taken from a plain-HTTP server; using our own"));
        done(builtInScript());
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(10000);
    QNetworkReply *reply = m_network->get(request);
    auto tooBig = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooBig](qint64 received, qint64 total) {
        if (received > kScriptLimit || total > kScriptLimit) {
            *tooBig = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, tooBig, done] {
        reply->deleteLater();
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        if (*tooBig || body.isEmpty() || body.size() > kScriptLimit) {
            Log::info(QStringLiteral("Page script not to be had; using our own"));
            done(builtInScript());
            return;
        }
        done(QString::fromUtf8(body));
    });
}

void PelmoURLFetchTool::readPage(QWebEnginePage *page, const QString &script, Done done)
{
    // One evaluation: the script, then the four values read in its world.
    const QString read = QStringLiteral(
        "\n;JSON.stringify([typeof cTitle === 'undefined' ? '' : String(cTitle), String(document.location.href),"
        " typeof cContent === 'undefined' ? '' : String(cContent), typeof cImage === 'undefined' ? '' : String(cImage)])");
    // The script runs first in its own world; a failing script leaves the values unset.
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    page->runJavaScript(read.mid(2), QWebEngineScript::ApplicationWorld,
                        [done](const QVariant &value) {
                            auto record = std::make_shared<PelmoURLModel>();
                            const QJsonArray values = QJsonDocument::fromJson(value.toString().toUtf8()).array();
                            record->title = textOf(values.at(0));
                            record->url = textOf(values.at(1));
                            record->content = textOf(values.at(2));
                            record->image = textOf(values.at(3));
                            done(record);
                        });
}
