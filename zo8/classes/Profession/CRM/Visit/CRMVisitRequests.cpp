/*
 * Turns a code, a company and a field map into one network request and routes its answer to one of
 * two callbacks. Owner and overlay are both held weakly, so either may be destroyed while the
 * request runs.
 */
#include "CRMVisitRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

namespace CRMVisitRequests {

void send(QObject *owner, const QString &coId, qint64 itype, const QVariantMap &fields, QWidget *overlay,
          Success success, Failure failure)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(itype, coId);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    // A null QPointer looks the same for no owner and for a destroyed one; this flag tells them
    // apart.
    const bool owned = owner != nullptr;
    QPointer<QObject> alive(owner);
    QPointer<QWidget> cover(overlay);
    if (overlay)
        ProgressHUD::showHUDAddedTo(overlay);
    network->baseNetworkTask(
        param,
        [owned, alive, cover, success](const QVRResponsePtr &response) {
            if (cover)
                ProgressHUD::hideAllHUDsForView(cover);
            // The cast gives null for any other response type, so `success` has to accept a null
            // answer.
            if ((!owned || alive) && success)
                success(std::dynamic_pointer_cast<PelmoResponseModel>(response));
        },
        [owned, alive, cover, failure](const QVRResponsePtr &error) {
            if (cover)
                ProgressHUD::hideAllHUDsForView(cover);
            if ((!owned || alive) && failure)
                failure(error ? error->getErrorObject().toString() : QString());
        });
}

}  // namespace CRMVisitRequests
