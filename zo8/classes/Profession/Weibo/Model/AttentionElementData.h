#pragma once

// One colleague the member follows in the colleague circle (key: the
// follow's id, attentId, which also orders and pages the list, highest
// first). userMid and coId scope the stored rows; status 1 followed, 2
// unfollowed on the list screen (never stored as such).

#include "Core/Model/BaseData.h"

class AttentionElementData : public BaseData {
    Q_GADGET
    QVR_MODEL(AttentionElementData)
    Q_PROPERTY(QString attentId MEMBER attentId)
    Q_PROPERTY(QString attentMid MEMBER attentMid)
    Q_PROPERTY(int status MEMBER status)
public:
    static constexpr int kFollowed = 1;
    static constexpr int kUnfollowed = 2;

    AttentionElementData();
    ~AttentionElementData() override;

    QString attentId;
    QString attentMid;
    int status = kFollowed;

    static QStringList jsonKeys() { return {}; }

    QString createPrimaryKey() const override { return attentId; }
    qint64 attentNumber() const { return attentId.toLongLong(); }
};

using AttentionElementDataPtr = std::shared_ptr<AttentionElementData>;
