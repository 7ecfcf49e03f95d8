/*
 * Keeps the one payment client of the process behind a lock, creating the local one when none is
 * installed; after setShared(nullptr) the next shared() call creates it anew.
 */
#include "PaymentClient.h"

#include "LocalPaymentClient.h"

#include <mutex>

namespace {
std::mutex g_paymentClientLock;
std::shared_ptr<PaymentClient> g_paymentClient;
}

PaymentClient::~PaymentClient() = default;

std::shared_ptr<PaymentClient> PaymentClient::shared()
{
    std::lock_guard<std::mutex> guard(g_paymentClientLock);
    if (!g_paymentClient)
        g_paymentClient = std::make_shared<LocalPaymentClient>();
    return g_paymentClient;
}

void PaymentClient::setShared(std::shared_ptr<PaymentClient> client)
{
    std::lock_guard<std::mutex> guard(g_paymentClientLock);
    g_paymentClient = std::move(client);
}
