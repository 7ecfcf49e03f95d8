#pragma once

// The payment client: a payment is started in the payment app, which hands
// its result back through an incoming URL (host "safepay"). A result is only
// accepted while a payment started here waits for one; any other such URL is
// refused, so that no outside program can report a payment as done.
//
// Result dictionary: "resultStatus" ("9000" paid, "6001" cancelled, "4000"
// failed), "memo", "result".

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

class PaymentClient {
public:
    using ResultCallback = std::function<void(const QVariantMap &result)>;
    static constexpr const char *kPaidStatus = "9000";

    virtual ~PaymentClient();

    static std::shared_ptr<PaymentClient> shared();
    static void setShared(std::shared_ptr<PaymentClient> client);

    // Starts a payment of an order; false when no payment app can take it.
    virtual bool payOrder(const QString &orderText, const QString &scheme, ResultCallback callback) = 0;
    virtual bool isWaitingForResult() const = 0;
    // Reads the result out of the return URL; false (and no callback) when
    // no payment waits. The callback gets the result; the payment's own
    // callback too.
    virtual bool processOrderWithPaymentResult(const QUrl &url, ResultCallback callback) = 0;
};
