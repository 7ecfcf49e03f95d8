/*
 * Wraps the base module's request so that a busy overlay covers the given view until the request
 * completes or fails. The caller's blocks are enclosed in lambdas that take the overlays down
 * first, then pass the response on unchanged.
 */
#include "PelmoNetModule.h"

#include "ui/ProgressHUD.h"

PelmoNetModule::PelmoNetModule() = default;
PelmoNetModule::~PelmoNetModule() = default;

int PelmoNetModule::busyOverlayCount(const QWidget *view)
{
    int count = 0;
    // Hidden overlays wait for their deferred delete: they no longer count.
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(const_cast<QWidget *>(view))) {
        if (hud->isShowing())
            ++count;
    }
    return count;
}

QVRHttpRequestPtr PelmoNetModule::baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                                  QVRFailedBlock failedBlock, QWidget *view)
{
    if (!view)
        return QVRBaseNetworkModule::baseNetworkTask(param, std::move(completeBlock), std::move(failedBlock));
    // The overlay goes up before the request starts, so a block that runs at once already finds it
    // to hide.
    ProgressHUD::showHUDAddedTo(view, true);
    // The view may be destroyed while the request runs; the QPointer then turns null instead of
    // dangling, and the caller's block still gets its response.
    QPointer<QWidget> guarded(view);
    auto complete = [guarded, completeBlock = std::move(completeBlock)](const QVRResponsePtr &response) {
        ProgressHUD::hideAllHUDsForView(guarded, true);
        if (completeBlock)
            completeBlock(response);
    };
    auto failed = [guarded, failedBlock = std::move(failedBlock)](const QVRResponsePtr &error) {
        ProgressHUD::hideAllHUDsForView(guarded, true);
        if (failedBlock)
            failedBlock(error);
    };
    QVRHttpRequestPtr request = QVRBaseNetworkModule::baseNetworkTask(param, complete, failed);
    // With no parameters nothing runs and no block comes: take the overlay down here.
    if (!param)
        ProgressHUD::hideAllHUDsForView(guarded, true);
    return request;
}
