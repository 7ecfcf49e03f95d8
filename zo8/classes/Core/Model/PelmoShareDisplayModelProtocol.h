#pragma once

// What the feed cells read of a post, whichever feature stores it. The
// cells only read and show it; the folded state is the one thing they
// write. A post is also a BaseData: its `mid` (author) and `local` (not
// accepted by the server yet) are read there.
//
// Optional members have a default and a capability answer, so a post that
// does not answer them is told apart: without answersURL() a post is never
// shown as a link.

#include "Core/Model/PelmoShareReplyModelProtocol.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>

class BaseData;
class ContactData;
class PelmoAddressModel;
class PelmoURLModel;

class PelmoShareDisplayModelProtocol : public QVRDisplayInCellModelProtocol {
public:
    // Attachments as JSON text of file records; empty when none.
    virtual QString filesValue() const = 0;
    virtual QString contentValue() const = 0;
    // Praise line first (when praised), then the replies in order.
    virtual QList<PelmoShareReplyPtr> replys() const = 0;
    virtual std::shared_ptr<ContactData> contact() const = 0;
    virtual QString timeString() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool uploadFailed() const = 0;
    virtual bool couldDelete() const = 0;
    virtual std::shared_ptr<PelmoAddressModel> address() const = 0;
    virtual bool linesLimit() const = 0;
    virtual void setLinesLimit(bool limit) = 0;

    // Replies kept by the post.
    virtual bool answersReplies() const { return false; }
    virtual void addReply(const PelmoShareReplyPtr &reply) { Q_UNUSED(reply) }
    virtual void deleteReply(const PelmoShareReplyPtr &reply) { Q_UNUSED(reply) }

    // Praise.
    virtual bool answersFavour() const { return false; }
    virtual void favour() {}
    virtual void cancelFavour() {}
    virtual void favour(const QString &mid) { Q_UNUSED(mid) }
    virtual void cancelFavour(const QString &mid) { Q_UNUSED(mid) }
    virtual bool isFavourAlready() const { return false; }

    // A shared link: isURLType and urlModel.
    virtual bool answersURL() const { return false; }
    virtual bool isURLType() const { return false; }
    virtual std::shared_ptr<PelmoURLModel> urlModel() const { return nullptr; }

    // Address of the post's voice attachment; null when none.
    virtual QString voiceKeyFilesDescription() const { return {}; }

    // Shown as a link box: answers the link members and is a link.
    bool showsLink() const { return answersURL() && isURLType(); }
    // The record behind the post (every adopter is one); null otherwise.
    const BaseData *record() const;
    // BaseData's local flag and author.
    bool isLocal() const;
    QString authorMid() const;
};

using PelmoShareDisplayPtr = std::shared_ptr<PelmoShareDisplayModelProtocol>;

Q_DECLARE_METATYPE(PelmoShareDisplayPtr)
