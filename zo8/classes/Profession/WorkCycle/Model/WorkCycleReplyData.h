#pragma once

// One reply under a work-circle post, or the praise line (type 1) that
// heads a post's display list with the praisers' names. Replies have no
// table of their own: they live inside their post as JSON text, and the
// praise line is never written there.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/PelmoShareReplyModelProtocol.h"

#include <QVariant>
#include <memory>

class WorkCycleReplyData : public BaseData, public PelmoMessageDisplayProtocol, public PelmoShareReplyModelProtocol {
    Q_GADGET
    QVR_MODEL(WorkCycleReplyData)
    Q_PROPERTY(QString replyId MEMBER replyId)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString manList MEMBER manList)
    Q_PROPERTY(QString msgId MEMBER msgId)
    Q_PROPERTY(QString upReplyId MEMBER upReplyId)
    Q_PROPERTY(QString upReplyerId MEMBER upReplyerId)
    Q_PROPERTY(quint64 type MEMBER type)
public:
    WorkCycleReplyData();
    ~WorkCycleReplyData() override;
    WorkCycleReplyData(const WorkCycleReplyData &other);
    WorkCycleReplyData &operator=(const WorkCycleReplyData &other);

    QString replyId;
    QString content;      // the praisers' names in the praise line
    QString gmtCreate;    // milliseconds as text
    QString manList;
    QString msgId;        // the post
    QString upReplyId;    // the reply this one answers; empty for the post
    QString upReplyerId;  // that reply's author
    quint64 type = 0;     // 1 the praise line

    static QStringList jsonKeys() { return {QStringLiteral("manList")}; }

    // The id as a number: a missing or malformed id (and the praise line's)
    // counts as 0.
    qint64 replyNumber() const;
    // Same reply: equal ids by value, or both praise lines.
    bool sameReply(const WorkCycleReplyData &other) const;
    // The reply's JSON form inside its post: every field, no context.
    QVariantMap replyDictionary() const;

    bool couldInsertToDb(const QString &name) const override;

    // Feed reply contract.
    QVariant context() const override;
    QString contentValue() const override { return content; }
    quint64 typeValue() const override { return type; }
    void setTypeValue(quint64 value) override { type = value; }

    // Message centre.
    QString displayMainKey() const override { return msgId; }
    QString displayChildKey() const override { return replyId; }
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return content; }
    QVariantList displayFiles() const override { return {}; }

private:
    mutable QVariant m_context;
};

using WorkCycleReplyDataPtr = std::shared_ptr<WorkCycleReplyData>;
