#pragma once

// What the send-link screen needs of the chat screen that opened it.

#include "Profession/Public/PelmoURLModel.h"

#include <QString>

class ChatLinkReceiver {
public:
    virtual ~ChatLinkReceiver() = default;
    // Sends the link card into the conversation.
    virtual void sendURLMessage(const PelmoURLModelPtr &link) = 0;
    // A discussion screen takes the discussion the link goes to.
    virtual void setLinkDiscussionId(const QString &dId) { (void)dId; }
};
