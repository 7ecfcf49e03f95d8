/*
 * Follows a payment's return: beginWaiting stores a callback, and the first result to arrive
 * clears the wait and is delivered. The mutex guards the flag and the callback together.
 */
#include "LocalPaymentClient.h"

#include "foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

// False means that nothing was started; the callback is not kept or called.
bool LocalPaymentClient::payOrder(const QString &, const QString &, ResultCallback)
{
    Log::info(QStringLiteral("payment: no payment app on this device"));
    return false;
}

bool LocalPaymentClient::isWaitingForResult() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_waiting;
}

void LocalPaymentClient::beginWaiting(ResultCallback callback)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_waiting = true;
    m_pending = std::move(callback);
}

bool LocalPaymentClient::processOrderWithPaymentResult(const QUrl &url, ResultCallback callback)
{
    ResultCallback pending;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_waiting) {
            Log::warning(QStringLiteral("payment: a result arrived while no payment waits; ignored"));
            return false;
        }
        // Cleared under the lock, so one wait accepts one result. The callbacks run after the
        // unlock and may call this object again.
        m_waiting = false;
        pending = std::move(m_pending);
        m_pending = nullptr;
    }
    const QVariantMap result = resultFromUrl(url);
    if (pending)
        pending(result);
    if (callback)
        callback(result);
    return true;
}

// A query of {"memo":{"a":"1"}} gives the inner map; a=1&b=2 is no JSON and is read as items,
// where a repeated key keeps its last value.
QVariantMap LocalPaymentClient::resultFromUrl(const QUrl &url)
{
    const QString query = url.query(QUrl::FullyDecoded);
    const QJsonDocument doc = QJsonDocument::fromJson(query.toUtf8());
    if (doc.isObject()) {
        const QVariantMap map = doc.object().toVariantMap();
        if (map.contains(QStringLiteral("memo")) && map.value(QStringLiteral("memo")).typeId() == QMetaType::QVariantMap)
            return map.value(QStringLiteral("memo")).toMap();
        return map;
    }
    QVariantMap out;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items)
        out.insert(item.first, item.second);
    return out;
}
