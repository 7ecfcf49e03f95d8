/*
 * Turns a pushed wallet notice into a stored record and a refreshed conversation entry. handle()
 * picks the path by the message's btype, and the three kind methods differ only in what they pass
 * to receive(), which fills and stores the record, sets the message's display fields and hands the
 * record to the hub's wallet module. The result tells the caller whether the message was taken.
 */
#include "MyWalletMsgHandle.h"

#include "Model/WalletRefundData.h"
#include "MyWalletMoudle.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "foundation/Log.h"

bool MyWalletMsgHandle::handle(const Message &message)
{
    bool taken = false;
    switch (btypeOf(message)) {
    case kRefundType:
        taken = receiveRefundMsg(message);
        break;
    case kWithdrawStartedType:
        taken = receiveRefundMsgWithdrawals(message);
        break;
    case kWithdrawArrivedType:
        taken = receiveRefundMsgArrival(message);
        break;
    default:
        return false;
    }
    if (taken)
        message->updateType = kRefreshBit;
    return taken;
}

bool MyWalletMsgHandle::receiveRefundMsg(const Message &message)
{
    return receive(message, WalletRefundData::kRefund, false);
}

bool MyWalletMsgHandle::receiveRefundMsgWithdrawals(const Message &message)
{
    return receive(message, WalletRefundData::kWithdrawStarted, true);
}

bool MyWalletMsgHandle::receiveRefundMsgArrival(const Message &message)
{
    return receive(message, WalletRefundData::kWithdrawArrived, true);
}

bool MyWalletMsgHandle::receive(const Message &message, const QString &kind, bool withWarnText)
{
    const auto record =
        std::dynamic_pointer_cast<WalletRefundData>(message->object(&WalletRefundData::staticMetaObject));
    if (record) {
        record->myWalletType = kind;
        // A withdrawal takes its cause from the notice text; a refund keeps the cause its record
        // already holds.
        if (withWarnText)
            record->returnCause = message->warn_content;
        record->creatTime = message->gmtCreate;
        // Without a trade number the record is keyed by member and send_no instead, which has to
        // happen before the insert.
        if (record->tradeno.isEmpty())
            record->setUntradedKey(record->userMid(), message->send_no);
        if (!record->inserToStorage()) {
            Log::warning(QStringLiteral("wallet notice %1 not stored; left for a later offer").arg(message->send_no));
            return false;
        }
    } else {
        Log::warning(QStringLiteral("wallet notice %1 without a readable content").arg(message->send_no));
    }
    // The message fields are set only past the storage check, so a declined notice leaves without
    // them.
    message->msgType = kCategory;
    message->voiceType = 1;
    message->msgContentFromObject = true;
    message->couldInterMsgCenter = false;
    message->setAlert(message->warn_content);
    if (!record)
        return true;
    // Comes after the insert, so the entry is not updated from a record that failed to store.
    if (const auto wallet = PelmoMainModule::mainModule()->walletMoudle())
        wallet->receiveRefundMsg(record, message->gmtCreate);
    return true;
}
