/*
 * Copies an expense line from its server form to its form-editing form, field by field, into a new
 * object that the caller owns.
 */
#include "ApprovalDetailedData.h"

#include "ApprovalDetailedListData.h"

QVR_MODEL_DEFINE(ApprovalDetailedData)

ApprovalDetailedData::ApprovalDetailedData() = default;
ApprovalDetailedData::~ApprovalDetailedData() = default;

std::shared_ptr<ApprovalDetailedListData> ApprovalDetailedData::getDetailListData() const
{
    auto line = std::make_shared<ApprovalDetailedListData>();
    line->money = money;
    // Text that is no whole number, an empty string included, becomes 0.
    line->happenDate = happenDate.toLongLong();
    line->costId = costId;
    line->costValue = costValue;
    line->paymentMethodId = paymentMethodId;
    line->paymentMethodValue = paymentMethodValue;
    line->paymentTypeId = paymentTypeId;
    line->paymentTypeValue = paymentTypeValue;
    line->content = content;
    line->detailId = detailId;
    // The names shift here: on this side source and opposite hold captions, so the values come
    // from sourceValue and oppositeValue.
    line->source = sourceValue;
    line->opposite = oppositeValue;
    return line;
}
