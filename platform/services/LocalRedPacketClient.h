#pragma once

// The red-packet platform on a desktop without the platform's service: it
// keeps the partner settings and the member's profile it was given and
// answers the profile refresh as stored ("0000"). It never reports money as
// sent or received: its envelope and wallet screens are one page saying that
// the wallet is not available on this computer.

#include "RedPacketClient.h"

#include <mutex>

class LocalRedPacketClient : public RedPacketClient {
public:
    static constexpr const char *kSuccessStatus = "0000";

    void createRedPacket(const QString &partnerId, const QString &envelopeName, bool appMethod) override;
    void createWallet(const QString &partnerId, bool appMethod) override;
    bool isCreated() const override;
    void updateUserInfo(const QString &mid, const QString &name, const QString &avatarUrl, const QString &token,
                        Completion completion) override;
    void paymentDone() override;
    void presentPacketDetails(ViewController *from, const QString &mid, const QString &packetId,
                              const QString &token, const QString &colour) override;
    void presentPacketList(ViewController *from, const QString &mid, const QString &token) override;
    static inline const QString kUnavailableText = QStringLiteral("此电脑上不能使用钱包");

    QString partnerId() const;
    QString envelopeName() const;
    QString memberName() const;
    QString avatarUrl() const;
    int paymentsDone() const;

private:
    mutable std::mutex m_lock;
    QString m_partnerId;
    QString m_walletPartnerId;
    QString m_envelopeName;
    QString m_mid;
    QString m_name;
    QString m_avatarUrl;
    int m_paymentsDone = 0;
};
