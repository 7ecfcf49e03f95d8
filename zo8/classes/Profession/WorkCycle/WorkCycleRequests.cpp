/*
 * Sends the work circle's requests through the hub's network module and guards the callbacks
 * against screens that have closed meanwhile. togglePraise builds on send: it changes the post
 * first, then saves or reverses that change depending on the answer.
 */
#include "WorkCycleRequests.h"

#include "Model/WorkCycleData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

namespace WorkCycleRequests {

void send(QObject *owner, qint64 itype, const QVariantMap &fields, QWidget *overlay, Success success, Failure failure)
{
    // Without a network module nothing is sent and neither callback runs.
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(itype);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    QPointer<QObject> alive(owner);
    QPointer<QWidget> cover(overlay);
    if (overlay)
        ProgressHUD::showHUDAddedTo(overlay);
    network->baseNetworkTask(
        param,
        [alive, cover, success](const QVRResponsePtr &response) {
            // The overlay is uncovered before the owner is checked, so it does not stay busy when
            // the owner is gone but the covered widget remains.
            if (cover)
                ProgressHUD::hideAllHUDsForView(cover);
            if (alive && success)
                success(std::dynamic_pointer_cast<PelmoResponseModel>(response));
        },
        [alive, cover, failure](const QVRResponsePtr &error) {
            if (cover)
                ProgressHUD::hideAllHUDsForView(cover);
            if (alive && failure)
                failure(error ? error->getErrorObject().toString() : QString());
        });
}

void togglePraise(QObject *owner, const std::shared_ptr<WorkCycleData> &post, std::function<void()> changed,
                  Failure failure)
{
    if (!post)
        return;
    // Read before the local change, because both the request code and the undo depend on the old
    // state: a post already praised sends 1413 and is praised again on failure.
    const bool withdraw = post->isFavourAlready();
    if (withdraw)
        post->cancelFavour();
    else
        post->favour();
    if (changed)
        changed();
    // The callbacks share ownership of the post, which keeps it alive until the answer. Since send
    // drops callbacks once the owner is gone, neither the save nor the undo happens after that.
    send(
        owner, withdraw ? kUnpraise : kPraise, {{QStringLiteral("msId"), post->msgId}}, nullptr,
        [post](const std::shared_ptr<PelmoResponseModel> &) { post->updateToStorage(); },
        [post, withdraw, changed, failure](const QString &message) {
            if (withdraw)
                post->favour();
            else
                post->cancelFavour();
            if (changed)
                changed();
            if (failure)
                failure(message);
        });
}

}  // namespace WorkCycleRequests
