#pragma once

// One comment on an approval; also the content of the reply (1821),
// decision (1822) and nudge (1823) messages. A nudge carries bt 24 and the
// approval's id in bId. Kept in memory only (its table is never written).

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"

#include <QVariant>

class ApprovalReplyData : public BaseData, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(ApprovalReplyData)
    Q_PROPERTY(QString rpId MEMBER rpId)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString cDate MEMBER cDate)
    Q_PROPERTY(QString aId MEMBER aId)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString upReplyId MEMBER upReplyId)
    Q_PROPERTY(QString upReplyerId MEMBER upReplyerId)
    Q_PROPERTY(QString upId MEMBER upId)
    Q_PROPERTY(QString up_mid MEMBER up_mid)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString bt MEMBER bt)
    Q_PROPERTY(QString bId MEMBER bId)
    Q_PROPERTY(quint64 type MEMBER type)
public:
    static constexpr qint64 kNudge = 24;

    ApprovalReplyData();
    ~ApprovalReplyData() override;

    QString rpId;
    QString content;
    QString cDate;
    QString aId;
    QString gmtCreate;
    QString upReplyId;
    QString upReplyerId;
    QString upId;
    QString up_mid;
    QString title;  // the approval's
    QString bt;
    QString bId;
    quint64 type = 0;

    static QStringList jsonKeys() { return {}; }

    // The heading of a reply row (author, member answered), made on the
    // first read and kept.
    QVariant context() const;

    QString displayMainKey() const override { return aId.isEmpty() ? bId : aId; }
    QString displayChildKey() const override { return QString(); }
    QString displayTitle() const override { return title; }
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return content; }
    QVariantList displayFiles() const override { return {}; }

private:
    mutable QVariant m_context;
};

using ApprovalReplyDataPtr = std::shared_ptr<ApprovalReplyData>;
