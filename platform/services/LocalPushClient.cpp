#include "LocalPushClient.h"

#include "PushClientDelegate.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

namespace {
const char kClientIdKey[] = "LocalPushClientId";
}

LocalPushClient::LocalPushClient(QObject *parent) : QObject(parent), m_timer(new QTimer(this)), m_retry(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &LocalPushClient::wake);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &LocalPushClient::poll);
}

LocalPushClient::~LocalPushClient() = default;

QString LocalPushClient::storedClientId()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QString id = defaults.stringForKey(QString::fromLatin1(kClientIdKey));
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::Id128);
        defaults.setString(QString::fromLatin1(kClientIdKey), id);
    }
    return id;
}

bool LocalPushClient::startWithAppId(const QString &appId, const QString &appKey, const QString &appSecret,
                                     PushClientDelegate *delegate)
{
    if (appId.isEmpty() || appKey.isEmpty() || appSecret.isEmpty()) {
        if (delegate)
            delegate->pushClientDidOccurError(QStringLiteral("push client: application id, key or secret missing"));
        return false;
    }
    m_delegate = delegate;
    m_appId = appId;
    m_started = true;
    m_clientId = storedClientId();
    startWaking();
    // Registration is reported from the event loop, as a real client would.
    QPointer<LocalPushClient> self(this);
    dispatchMainAsync([self] {
        if (self && self->m_started && self->m_delegate)
            self->m_delegate->pushClientDidRegisterClient(self->m_clientId);
    });
    return true;
}

void LocalPushClient::runBackgroundEnable(bool) {}

void LocalPushClient::registerDeviceToken(const QString &deviceToken)
{
    m_deviceToken = deviceToken;
}

void LocalPushClient::bindAlias(const QString &alias, const QString &sequenceNumber)
{
    m_alias = alias;
    Log::debug(QStringLiteral("push alias bound (%1)").arg(sequenceNumber));
}

void LocalPushClient::setBadge(qint64 badge)
{
    m_badge = qMax<qint64>(0, badge);
}

void LocalPushClient::resetBadge()
{
    m_badge = 0;
}

void LocalPushClient::handleRemoteNotification(const QVariantMap &) {}

void LocalPushClient::resume()
{
    if (m_started && !m_timer->isActive() && !m_poll)
        startWaking();
}

void LocalPushClient::startWaking()
{
    if (!m_wakeAddress.isEmpty())
        poll();
    else if (m_wakeIntervalMs > 0)
        m_timer->start(m_wakeIntervalMs);
}

void LocalPushClient::setWakeAddress(const QString &address)
{
    const QUrl url(address);
    if (!address.isEmpty() && (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))) {
        Log::warning(QStringLiteral("push wake address ignored: not an http(s) address"));
        return;
    }
    m_wakeAddress = address;
    if (m_poll)
        m_poll->abort();
    m_timer->stop();
    if (m_started)
        startWaking();
}

void LocalPushClient::poll()
{
    if (!m_started || m_wakeAddress.isEmpty() || m_poll)
        return;
    m_retry->stop();
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QUrl url(m_wakeAddress);
    QUrlQuery query(url);
    // After a failed poll no count: the server answers at once, so its
    // return is known without waiting out a hold.
    const qint64 after = m_pollFailed ? -1 : m_generation;
    if (m_wakeQuery) {
        const QUrlQuery asking = m_wakeQuery(after);
        if (asking.isEmpty()) {
            pollLater();
            return;
        }
        for (const auto &[name, value] : asking.queryItems())
            query.addQueryItem(name, value);
    } else {
        query.addQueryItem(QStringLiteral("after"), QString::number(after));
    }
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(kPollTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    m_poll = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { pollFinished(reply); });
}

void LocalPushClient::pollLater()
{
    // One retry pending at a time, however often it is asked for.
    m_retry->start(kPollRetryMs);
}

void LocalPushClient::pollFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (m_poll == reply)
        m_poll = nullptr;
    if (!m_started || m_wakeAddress.isEmpty())
        return;
    const QByteArray body = reply->readAll();
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (reply->error() != QNetworkReply::NoError || !answer.contains(QStringLiteral("generation"))) {
        // The server is away or restarting, or the session is over: try
        // again shortly.
        m_pollFailed = true;
        pollLater();
        return;
    }
    const qint64 generation = answer.value(QStringLiteral("generation")).toInteger();
    // A server that started again has a count of its own: follow it, and pull once,
    // as what it queued since its start is unknown here. So does the first
    // answer: what was queued before the poll began is unknown too. And so
    // after a poll failed: the server may be back at the count it had, and
    // what failed while it was away is asked for again once a pull reaches it.
    const bool moved = generation != m_generation;
    const bool back = m_pollFailed;
    m_pollFailed = false;
    m_generation = generation;
    if ((moved || back) && m_delegate) {
        ++m_sequence;
        const QString id = QString::number(m_sequence);
        m_delegate->pushClientDidReceivePayload(body, QStringLiteral("local-") + id, id, false, m_appId);
    }
    poll();
}

void LocalPushClient::sendFeedbackMessage(int actionId, const QString &taskId, const QString &messageId)
{
    m_feedbacks.append(QStringLiteral("%1:%2:%3").arg(actionId).arg(taskId, messageId));
    if (m_feedbacks.size() > 100)
        m_feedbacks.removeFirst();
}

void LocalPushClient::stop()
{
    m_timer->stop();
    m_retry->stop();
    m_started = false;
    m_delegate = nullptr;
    if (m_poll)
        m_poll->abort();
}

void LocalPushClient::setWakeIntervalMs(int ms)
{
    m_wakeIntervalMs = ms;
    if (ms <= 0)
        m_timer->stop();
    else if (m_started && m_wakeAddress.isEmpty())
        m_timer->start(ms);
}

void LocalPushClient::wake()
{
    if (!m_started || !m_delegate)
        return;
    ++m_sequence;
    const QString id = QString::number(m_sequence);
    m_delegate->pushClientDidReceivePayload(QByteArray(), QStringLiteral("local-") + id, id, false, m_appId);
}
