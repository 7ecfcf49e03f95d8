#include "PaymentClient.h"

#include "LocalPaymentClient.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<PaymentClient> g_shared;
}

PaymentClient::~PaymentClient() = default;

std::shared_ptr<PaymentClient> PaymentClient::shared()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_shared)
        g_shared = std::make_shared<LocalPaymentClient>();
    return g_shared;
}

void PaymentClient::setShared(std::shared_ptr<PaymentClient> client)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_shared = std::move(client);
}
