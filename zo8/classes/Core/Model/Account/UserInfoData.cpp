/*
 * Maps the numeric sex code to its label; codes other than 1 and 2 give null text.
 */
#include "UserInfoData.h"

QVR_MODEL_DEFINE(UserInfoData)

UserInfoData::UserInfoData() = default;
UserInfoData::~UserInfoData() = default;

QString UserInfoData::sexText() const
{
    if (sex == 1)
        return QStringLiteral("男");
    if (sex == 2)
        return QStringLiteral("女");
    return QString();
}
