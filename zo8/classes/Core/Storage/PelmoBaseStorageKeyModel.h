#pragma once

// The key of a stored draft: member, company, the feature's draft type, the
// kind of content and the input's tag. Features derive from it and append
// their own identifying fields to formatKey().

#include "Core/Storage/QVRObjectStorageKeyProtocol.h"

#include <QString>
#include <QtGlobal>

class PelmoBaseStorageKeyModel : public QVRObjectStorageKeyProtocol {
public:
    // Draft types of the features' key classes.
    enum Type : quint64 {
        TypeNotice = 1,
        TypeWeibo = 2,
        TypeWeiboReply = 3,
        TypeChat = 4,
        TypeDiscussProgress = 5,
        TypeTaskProgress = 7,
        TypeProjectProgress = 9,
        TypeWorkCycleReply = 12,
        TypeCRMVisit = 13,
        TypeSignIn = 14,
        TypeApprovalReply = 15,
        TypeDiscussRead = 16,
    };
    // Content kinds, set by the input that stores the draft.
    enum ContentType : quint64 {
        ContentText = 1,
        ContentMentions = 2,
        ContentAttachments = 3,
    };

    // mid is the login member's id ("0" when nobody is logged in).
    PelmoBaseStorageKeyModel();
    ~PelmoBaseStorageKeyModel() override;

    QString mid;
    QString coId;  // null unless the draft belongs to one company
    quint64 type = 0;
    quint64 contentType = 0;
    qint64 tag = 0;

    // "mid+coId+type+contentType+tag"; a null text is written "(null)",
    // numbers in full decimal.
    QString formatKey() const override;
    // The stored draft's key: lower-case hexadecimal MD5 of formatKey().
    QString hashedKey() const;
};
