#pragma once

// One reply to a visit record in the form of a record of its own (no table
// is made for it at start-up). Key: the reply's id.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/QVRDisplayInCellModelProtocol.h"

#include <QVariant>

class CRMMainReplyData : public BaseData, public QVRDisplayInCellModelProtocol, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(CRMMainReplyData)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString up_mid MEMBER up_mid)
    Q_PROPERTY(QString msgId MEMBER msgId)
    Q_PROPERTY(QString replyId MEMBER replyId)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString upReplyId MEMBER upReplyId)
    Q_PROPERTY(QString atmans MEMBER atmans)
    Q_PROPERTY(float height MEMBER height)
public:
    CRMMainReplyData();
    ~CRMMainReplyData() override;
    CRMMainReplyData(const CRMMainReplyData &other);
    CRMMainReplyData &operator=(const CRMMainReplyData &other);

    QString files;      // JSON array of file objects
    QString gmtCreate;  // milliseconds as text
    QString up_mid;     // the member answered
    QString msgId;      // the record answered
    QString replyId;
    QString content;
    QString upReplyId;
    QString atmans;
    float height = 0;   // cached row height

    static QStringList jsonKeys() { return {QStringLiteral("files"), QStringLiteral("atmans")}; }

    // Who answers whom, made on first read and kept.
    QVariant context() const;

    QString createPrimaryKey() const override { return replyId; }
    QString remotePrimarykey() const override { return replyId; }
    QString msgMid() const override { return mid; }

    QString displayMainKey() const override { return msgId; }
    QString displayChildKey() const override { return replyId; }
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return content; }
    QVariantList displayFiles() const override;

private:
    mutable QVariant m_context;
};
