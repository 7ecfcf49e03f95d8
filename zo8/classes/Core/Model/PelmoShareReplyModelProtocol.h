#pragma once

// One row under a feed post: an ordinary reply, or the praise line (type 1)
// whose content is the praisers' names. The replier's member id is the
// record's `mid` (every adopter is a BaseData).

#include "Core/Model/QVRDisplayInCellModelProtocol.h"

#include <QString>
#include <QVariant>
#include <memory>

class PelmoShareReplyModelProtocol : public QVRDisplayInCellModelProtocol {
public:
    static constexpr quint64 kPraiseType = 1;

    // Who replies to whom, as the reply title parser reads it (a
    // TextTitleParserContext inside the value).
    virtual QVariant context() const = 0;
    // The reply's text; the praisers' names for the praise line. Named
    // apart from the adopters' stored fields.
    virtual QString contentValue() const = 0;
    virtual quint64 typeValue() const = 0;
    virtual void setTypeValue(quint64 value) = 0;

    bool isPraiseLine() const { return typeValue() == kPraiseType; }
};

using PelmoShareReplyPtr = std::shared_ptr<PelmoShareReplyModelProtocol>;
