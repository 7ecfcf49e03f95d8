/*
 * Keeps the login member's single wallet row in the message group table up to date with the newest
 * notice. The row is looked up by member and wallet type, then updated, or created when there is
 * none.
 */
#include "MyWalletMoudle.h"

#include "Model/WalletRefundData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

// Stores only the group row, not the record itself. Without a record, hub or database it does
// nothing.
void MyWalletMoudle::receiveRefundMsg(const std::shared_ptr<WalletRefundData> &record, const QString &lastTime)
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!record || !db)
        return;
    const QString me = PelmoMainModuleProtocol::currentMid();
    auto row = db->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {me, PelmoMsgGroupData::kTypeWallet}), QString(), true);
    // An existing row keeps its title; only the text and time change.
    if (row) {
        row->lastMessage = record->returnCause;
        row->currentTime = lastTime;
        row->updateToStorage();
        return;
    }
    row = std::make_shared<PelmoMsgGroupData>();
    row->setUserMid(me);
    row->dataType = PelmoMsgGroupData::kTypeWallet;
    row->lastMessage = record->returnCause;
    row->currentTime = lastTime;
    row->title = kTitle;
    row->inserToStorage();
}
