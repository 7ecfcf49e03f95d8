#pragma once

// Takes the wallet notices the server pushes (942 refund of an expired red
// envelope, 943 withdrawal started, 944 withdrawal arrived): stores each as
// a WalletRefundData and keeps the conversation entry "我的钱包" current.
//
// A notice whose record cannot be stored is declined, so the receive engine
// parks the message and offers it again rather than acknowledging a notice
// that was never kept. Content that is no JSON object stores nothing and
// leaves the entry alone; the message is still taken.

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>

class WalletRefundData;

class MyWalletMsgHandle : public PelmoBaseMessageHandle {
public:
    static constexpr quint64 kModuleType = 24;
    static constexpr int kRefundType = 942;
    static constexpr int kWithdrawStartedType = 943;
    static constexpr int kWithdrawArrivedType = 944;
    static constexpr int kCategory = 33;
    static constexpr int kRefreshBit = 1;

    MyWalletMsgHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;

    bool receiveRefundMsg(const Message &message);
    bool receiveRefundMsgWithdrawals(const Message &message);
    bool receiveRefundMsgArrival(const Message &message);

private:
    // kind: the notice kind; withWarnText: the notice text is its cause.
    bool receive(const Message &message, const QString &kind, bool withWarnText);
};
