#pragma once

// The wallet module (the hub's walletMoudle): keeps the login member's
// conversation entry "我的钱包" (data type 14) showing the latest notice.

#include <QString>
#include <memory>

class WalletRefundData;

class MyWalletMoudle {
public:
    static inline const QString kTitle = QStringLiteral("我的钱包");

    // Updates the member's entry (the live one when the list holds it) or
    // creates it, with the notice's cause as its last message.
    void receiveRefundMsg(const std::shared_ptr<WalletRefundData> &record, const QString &lastTime);
};
