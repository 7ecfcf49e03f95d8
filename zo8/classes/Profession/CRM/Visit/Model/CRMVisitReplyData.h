#pragma once

// One reply to a visit or communication record, or the likes row (type 2)
// that a record puts in front of its replies with the likers' names.
// Replies have no table of their own: they live inside their record as
// JSON text, and the likes row is never written there.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/PelmoShareReplyModelProtocol.h"

#include <QVariant>
#include <memory>

class CRMVisitReplyData : public BaseData, public PelmoMessageDisplayProtocol, public PelmoShareReplyModelProtocol {
    Q_GADGET
    QVR_MODEL(CRMVisitReplyData)
    Q_PROPERTY(quint64 type READ type WRITE setType)
    Q_PROPERTY(QString replyId MEMBER replyId)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString manList MEMBER manList)
    Q_PROPERTY(QString msgId MEMBER msgId)
    Q_PROPERTY(QString upReplyId MEMBER upReplyId)
    Q_PROPERTY(QString upReplyerId MEMBER upReplyerId)
public:
    static constexpr quint64 kReplyType = 1;
    static constexpr quint64 kLikesType = 2;

    CRMVisitReplyData();
    ~CRMVisitReplyData() override;
    CRMVisitReplyData(const CRMVisitReplyData &other);
    CRMVisitReplyData &operator=(const CRMVisitReplyData &other);

    QString replyId;
    QString content;      // the likers' names in the likes row
    QString gmtCreate;    // milliseconds as text
    QString manList;      // kept as the server sent it
    QString msgId;        // the record
    QString upReplyId;    // the reply this one answers; empty for the record
    QString upReplyerId;  // that reply's author

    // 1 for a reply, also while unset (reading never writes the field).
    quint64 type() const { return m_type == 0 ? kReplyType : m_type; }
    void setType(quint64 value) { m_type = value; }
    bool isLikesRow() const { return type() == kLikesType; }

    static QStringList jsonKeys() { return {QStringLiteral("manList")}; }

    // The id as a 64-bit number; a missing or malformed id counts as 0.
    qint64 replyNumber() const;
    // The reply's JSON form inside its record: every field, no context.
    QVariantMap replyDictionary() const;

    bool couldInsertToDb(const QString &name) const override;

    // Feed reply contract: the shared cells mark the likes row their own way.
    QVariant context() const override;
    QString contentValue() const override { return content; }
    quint64 typeValue() const override { return isLikesRow() ? kPraiseType : 0; }
    void setTypeValue(quint64 value) override { m_type = value == kPraiseType ? kLikesType : kReplyType; }

    // Message centre.
    QString displayMainKey() const override { return msgId; }
    QString displayChildKey() const override { return replyId; }
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return content; }
    QVariantList displayFiles() const override { return {}; }

private:
    quint64 m_type = 0;
    mutable QVariant m_context;
};

using CRMVisitReplyDataPtr = std::shared_ptr<CRMVisitReplyData>;
