/*
 * Holds the process's one recognition client under a mutex; shared() makes a
 * LocalCardRecognitionClient when the slot is empty, so setShared() has to come first to avoid
 * creating it.
 */
#include "CardRecognitionClient.h"

#include "LocalCardRecognitionClient.h"

#include <mutex>

namespace {
std::mutex g_cardClientLock;
std::shared_ptr<CardRecognitionClient> g_cardClient;
}

CardRecognitionClient::~CardRecognitionClient() = default;

std::shared_ptr<CardRecognitionClient> CardRecognitionClient::shared()
{
    std::lock_guard<std::mutex> guard(g_cardClientLock);
    if (!g_cardClient)
        g_cardClient = std::make_shared<LocalCardRecognitionClient>();
    return g_cardClient;
}

void CardRecognitionClient::setShared(std::shared_ptr<CardRecognitionClient> client)
{
    std::lock_guard<std::mutex> guard(g_cardClientLock);
    g_cardClient = std::move(client);
}
