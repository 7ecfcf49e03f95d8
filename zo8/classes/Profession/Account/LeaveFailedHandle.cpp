/*
 * Recognises the -213 answer, takes the company id out of the request that failed and passes it to
 * the hook that deletes that company's data.
 */
#include "LeaveFailedHandle.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Foundation/NSStrUtil.h"
#include "Core/Hub/AccountHooks.h"

bool LeaveFailedHandle::handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param)
{
    auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    if (!answer || answer->ret.trimmed().toLongLong() != kRemovedFromCompany)
        return false;
    const auto request = std::dynamic_pointer_cast<ServiceParam>(param);
    const QString coId = request ? request->mCoId() : QString();
    // An empty company id would match nothing; nothing to delete.
    if (NSStrUtil::notEmptyOrNull(coId) && AccountHooks::shared().deleteAllDataWithCoId)
        AccountHooks::shared().deleteAllDataWithCoId(coId);
    // The answer counts as handled even when no company id was found or no hook is set.
    return true;
}
