#include "LocalRedPacketClient.h"

#include "foundation/Dispatch.h"

void LocalRedPacketClient::createRedPacket(const QString &partnerId, const QString &envelopeName, bool)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_partnerId = partnerId;
    m_envelopeName = envelopeName;
}

void LocalRedPacketClient::createWallet(const QString &partnerId, bool)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_walletPartnerId = partnerId;
}

bool LocalRedPacketClient::isCreated() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return !m_partnerId.isEmpty();
}

void LocalRedPacketClient::updateUserInfo(const QString &mid, const QString &name, const QString &avatarUrl,
                                          const QString &, Completion completion)
{
    QString error;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_partnerId.isEmpty())
            error = QStringLiteral("red-packet platform not created");
        else if (mid.isEmpty())
            error = QStringLiteral("no member");
        else {
            m_mid = mid;
            m_name = name;
            m_avatarUrl = avatarUrl;
        }
    }
    if (!completion)
        return;
    QVariantMap result;
    if (error.isEmpty())
        result.insert(QStringLiteral("respstat"), QString::fromLatin1(kSuccessStatus));
    dispatchMainAsync([completion, error, result] { completion(error, result); });
}

void LocalRedPacketClient::paymentDone()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_paymentsDone;
}

QString LocalRedPacketClient::partnerId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_partnerId;
}

QString LocalRedPacketClient::envelopeName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_envelopeName;
}

QString LocalRedPacketClient::memberName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_name;
}

QString LocalRedPacketClient::avatarUrl() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_avatarUrl;
}

int LocalRedPacketClient::paymentsDone() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_paymentsDone;
}
