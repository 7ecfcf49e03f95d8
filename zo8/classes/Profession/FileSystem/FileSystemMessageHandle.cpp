#include "FileSystemMessageHandle.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

bool FileSystemMessageHandle::handle(const Message &message)
{
    if (!message || btypeOf(message) != kAuthType)
        return false;
    receiveAuthMsg(message);
    message->updateType = kRefreshBit;
    // The rights on some directory changed: the file lists read them again.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::CompanyFile);
    return true;
}

void FileSystemMessageHandle::receiveAuthMsg(const Message &message)
{
    // Whatever the content: the row reads it when shown.
    message->couldInterMsgCenter = true;
    message->msgContentFromObject = false;
    message->msgType = kCategory;
}
