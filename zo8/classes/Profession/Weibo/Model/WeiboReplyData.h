#pragma once

// One reply under a colleague-circle post (key: the reply's id), and the
// content of the reply (505), reply deletion (507) and praise (522, 523)
// messages. Replies are the server's, alike for every account, and are read
// and deleted by post id. Type 1 is the praise line a post makes up in
// memory; it is never stored.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/PelmoShareReplyModelProtocol.h"

#include <QVariant>
#include <memory>

class WeiboReplyData : public BaseData, public PelmoShareReplyModelProtocol, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(WeiboReplyData)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString up_mid MEMBER up_mid)
    Q_PROPERTY(QString msgId MEMBER msgId)
    Q_PROPERTY(QString replyId MEMBER replyId)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString upReplyId MEMBER upReplyId)
    Q_PROPERTY(QString atmans MEMBER atmans)
    Q_PROPERTY(quint64 type MEMBER type)
    Q_PROPERTY(double height MEMBER height)
public:
    WeiboReplyData();
    ~WeiboReplyData() override;
    WeiboReplyData(const WeiboReplyData &other);
    WeiboReplyData &operator=(const WeiboReplyData &other);

    QString files;      // JSON array of file objects
    QString gmtCreate;  // milliseconds as text
    QString up_mid;     // member answered; empty for a reply to the post
    QString msgId;      // the post
    QString replyId;
    QString content;
    QString upReplyId;  // the reply answered
    QString atmans;     // mentioned members as the server sends them
    quint64 type = 0;   // 0 a reply, 1 the praise line
    double height = 0;  // layout height of the row

    static QStringList jsonKeys();

    QString createPrimaryKey() const override { return replyId; }
    QString remotePrimarykey() const override { return replyId; }
    QString msgMid() const override { return mid; }

    // The id as a 64-bit number (0 for none or text that is not one).
    qint64 replyNumber() const;

    // As a feed reply: who replies to whom, made on the first read and kept.
    QVariant context() const override;
    QString contentValue() const override { return content; }
    quint64 typeValue() const override { return type; }
    void setTypeValue(quint64 value) override { type = value; }

    // As a message-centre entry.
    QString displayMainKey() const override { return msgId; }
    QString displayChildKey() const override { return replyId; }
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return content; }
    QVariantList displayFiles() const override;

    // Every property but context (not one) and primaryKey kept.
    QVariantMap toDictionary() const;

private:
    mutable QVariant m_context;
};

using WeiboReplyDataPtr = std::shared_ptr<WeiboReplyData>;
