#pragma once

// How a message row asks its chat screen to act. Rows never send requests:
// deleting, withdrawing, resending, forwarding and opening an attachment are
// the screen's. Every method but the delete is optional: the defaults do
// nothing, so a screen that does not override one gets no effect.

#include <QString>
#include <functional>
#include <memory>

class ImageView;
class KDTalkTableViewCell;
class PelmoIMModel;
class PelmoURLModel;

class KDTalkTableCellDelegate {
public:
    using Message = std::shared_ptr<PelmoIMModel>;

    virtual ~KDTalkTableCellDelegate() = default;

    virtual void talkTableCellDeleteAction(KDTalkTableViewCell *cell, const Message &message) = 0;
    virtual void talkTableCellHeightChage(KDTalkTableViewCell *cell) { (void)cell; }
    virtual void talkTableCellPalySoundAction(KDTalkTableViewCell *cell, const Message &message,
                                              std::function<void(bool ready)> readyCallback)
    {
        (void)cell, (void)message, (void)readyCallback;
    }
    virtual void talkTableCellStopPalySoundAction(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellPlayModeChange(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellLookPlaceAction(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellLookFileAction(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellLookVedioAction(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellLookImageAction(KDTalkTableViewCell *cell, const Message &message, ImageView *imageView)
    {
        (void)cell, (void)message, (void)imageView;
    }
    virtual void talkTableCellForwardMessageAction(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellCreateTaskFor(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellSendRetry(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    virtual void talkTableCellLongPressMlogo(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
    // Link cards hand over the message's link record (null when it has none).
    virtual void talkTableCellLookURLAction(KDTalkTableViewCell *cell, const std::shared_ptr<PelmoURLModel> &link)
    {
        (void)cell, (void)link;
    }
    virtual void talkTableCellLookReadAction(KDTalkTableViewCell *cell, const QString &readId)
    {
        (void)cell, (void)readId;
    }
    virtual void talkTableCellOpenRedevnAction(KDTalkTableViewCell *cell, const QString &packetId,
                                               const QString &sender, const QString &envelope)
    {
        (void)cell, (void)packetId, (void)sender, (void)envelope;
    }
    virtual void talkTableCellChehuiAction(KDTalkTableViewCell *cell, const Message &message)
    {
        (void)cell, (void)message;
    }
};
