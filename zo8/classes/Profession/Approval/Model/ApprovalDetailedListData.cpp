/*
 * Builds the map that carries an edited expense line back to the server.
 */
#include "ApprovalDetailedListData.h"

QVR_MODEL_DEFINE(ApprovalDetailedListData)

ApprovalDetailedListData::ApprovalDetailedListData() = default;
ApprovalDetailedListData::~ApprovalDetailedListData() = default;

QVariantMap ApprovalDetailedListData::toDictionary() const
{
    QVariantMap out;
    const auto put = [&out](const char *key, const QString &value) {
        // The test is for null, not for empty: a field cleared to "" is still sent, one never
        // assigned is left out.
        if (!value.isNull())
            out.insert(QLatin1String(key), value);
    };
    put("money", money);
    // A number has no null state, so an unset date goes out as 0.
    out.insert(QStringLiteral("happenDate"), happenDate);
    put("costId", costId);
    put("paymentMethodId", paymentMethodId);
    put("paymentTypeId", paymentTypeId);
    put("source", source);
    put("opposite", opposite);
    put("content", content);
    put("detailId", detailId);
    return out;
}
