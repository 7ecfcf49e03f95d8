/*
 * Fetches the server's clock over the network and hands the answer to the caller's block. The
 * success and failure callbacks share one holder for that block, so whichever comes first uses it
 * up.
 */
#include "VNTimeCenter.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

void VNTimeCenter::getServerTime(std::function<void(const QVariant &)> block)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub->networkModule();
    if (!network) {
        if (block)
            block(QVariant());
        return;
    }
    // Either block runs, never both; the shared holder keeps one call.
    auto once = std::make_shared<std::function<void(const QVariant &)>>(std::move(block));
    // A null block is stopped here, after the request has already gone out.
    const auto answer = [once](const QVariant &value) {
        if (!*once)
            return;
        // Emptied before the call, so an answer arriving while the block runs finds nothing left.
        auto call = std::move(*once);
        *once = nullptr;
        call(value);
    };
    network->baseNetworkTask(
        ServiceParam::param(kServerTimeRequest, hub->coId()),
        [answer](const QVRResponsePtr &response) {
            const auto model = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            answer(model ? model->object : QVariant());
        },
        [answer](const QVRResponsePtr &) { answer(QVariant()); });
}
