#pragma once

// The payment client of a desktop: there is no payment app, so no payment
// can start and no return URL is ever accepted. Tests may mark a payment as
// waiting (beginWaiting) to follow the return path.

#include "PaymentClient.h"

#include <mutex>

class LocalPaymentClient : public PaymentClient {
public:
    bool payOrder(const QString &orderText, const QString &scheme, ResultCallback callback) override;
    bool isWaitingForResult() const override;
    bool processOrderWithPaymentResult(const QUrl &url, ResultCallback callback) override;

    // Marks a payment as started elsewhere and waiting for its return.
    void beginWaiting(ResultCallback callback);

    // The result carried by a return URL: its query items, or the JSON
    // object in its query.
    static QVariantMap resultFromUrl(const QUrl &url);

private:
    mutable std::mutex m_lock;
    bool m_waiting = false;
    ResultCallback m_pending;
};
