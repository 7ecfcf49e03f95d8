/*
 * Sends requests through the network module and turns the answers into typed records or a message.
 * The readers check the type of a response themselves and give an empty result for a null or a
 * different kind, so callers can pass on what they received. changeStatus builds on send and
 * updates the store before it tells its caller, while loadPageFor only maps a refresh control to a
 * page number and leaves the request to the screen.
 */
#include "DiscussListRequests.h"

#include "DiscussListStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "Network/QVRNetErrorModel.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include <QPointer>

QVRHttpRequestPtr DiscussListRequests::send(const std::shared_ptr<ServiceParam> &param, Done ok, Done failed,
                                            QWidget *view)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    // Without a network module neither callback runs; the null return is the only sign.
    if (!network)
        return nullptr;
    // Wrapped so that callers may pass a null callback, as calling an empty std::function throws.
    QVRCompleteBlock complete = [ok](const QVRResponsePtr &answer) {
        if (ok)
            ok(answer);
    };
    QVRFailedBlock failure = [failed](const QVRResponsePtr &error) {
        if (failed)
            failed(error);
    };
    if (view)
        return network->baseNetworkTask(param, complete, failure, view);
    return network->baseNetworkTask(param, complete, failure);
}

QString DiscussListRequests::serverMessage(const QVRResponsePtr &error)
{
    if (!error)
        return {};
    const QVariant message = error->getErrorObject();
    return message.isValid() ? message.toString() : QString();
}

QString DiscussListRequests::failureMessage(const QVRResponsePtr &error)
{
    // The type that matches tells a server's answer from a transport failure. Casting a null
    // pointer gives null, so a null error falls through both checks to the empty text.
    if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error))
        return answer->msg;
    if (const auto transport = std::dynamic_pointer_cast<QVRNetErrorModel>(error))
        return transport->msg;
    return {};
}

QList<std::shared_ptr<DiscussData>> DiscussListRequests::discussions(const QVRResponsePtr &answer)
{
    QList<std::shared_ptr<DiscussData>> out;
    // Items that do not decode are left out below, so the result can be shorter than the answer's
    // list.
    const auto response = std::dynamic_pointer_cast<PelmoResponseModel>(answer);
    if (!response)
        return out;
    for (const QVariant &item : DiscussJson::list(response->list)) {
        if (auto discussion = DiscussJson::decode<DiscussData>(item))
            out.append(discussion);
    }
    return out;
}

QList<std::shared_ptr<DiscussGroupLabelData>> DiscussListRequests::groups(const QVRResponsePtr &answer)
{
    QList<std::shared_ptr<DiscussGroupLabelData>> out;
    // A null answer and one without objects both end as an empty list, so the caller cannot tell
    // them from an answer with no groups.
    const auto objects = answer ? answer->getArrayObjects(&DiscussGroupLabelData::staticMetaObject) : std::nullopt;
    if (!objects)
        return out;
    for (const auto &object : *objects) {
        if (auto group = std::dynamic_pointer_cast<DiscussGroupLabelData>(object))
            out.append(group);
    }
    return out;
}

QVRHttpRequestPtr DiscussListRequests::changeStatus(const std::shared_ptr<DiscussData> &discussion, int status,
                                                    std::function<void(bool, const QVRResponsePtr &)> done)
{
    // Any status other than 3 is sent as a restart. The discussion must not be null, since its id
    // is read at once.
    auto param = ServiceParam::param(status == 3 ? kCompleteCode : kRestartCode);
    param->put(QStringLiteral("dId"), discussion->dId);
    return send(
        param,
        [discussion, status, done](const QVRResponsePtr &answer) {
            // Stored only once the server has accepted, and before `done`, so a caller that reads
            // the store there finds the new status.
            DiscussListStore::storeStatus(discussion, status);
            if (done)
                done(true, answer);
        },
        [done](const QVRResponsePtr &error) {
            if (done)
                done(false, error);
        });
}

void DiscussListRequests::loadPageFor(QVRRefreshBaseViewController *screen, QVRRefreshControlProtocol *control,
                                      int lastPage, const PageLoad &load)
{
    if (!screen || !control || !load)
        return;
    QPointer<QVRRefreshBaseViewController> self(screen);
    // The control is recognised by its address. With lastPage 3 the head control loads page 1 and
    // the foot control page 4; a control that is neither loads nothing.
    if (control == static_cast<QVRRefreshControlProtocol *>(screen->headView())) {
        load(1, [self] {
            if (self)
                self->headView()->loadFinish();
        });
    } else if (screen->footView() && control == static_cast<QVRRefreshControlProtocol *>(screen->footView())) {
        load(lastPage + 1, [self] {
            // The foot view is optional, so it is looked up again when the page arrives instead of
            // being kept from the start.
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}
