/*
 * Carries the requests of the CRM administration screens along two routes. Direct requests go to
 * the network module and answer through handlers, while saves go through the outbox and leave a
 * transport id with the caller, so the next attempt can resume the failed entry. The helpers turn
 * answers into lists or messages, show them, and announce changed option lists.
 */
#include "CRMAdminRequests.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

#include "UIKit/DialogUtil.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/Window.h"

#include <QJsonDocument>
#include <QPointer>

namespace CRMAdminRequests {

// Without a network module the failure handler runs before this returns, with a null result, so
// handlers must accept null. Either handler may be empty.
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Handler success, Handler failure)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        Log::warning(QStringLiteral("CRM administration: no network module for request %1").arg(param->itype()));
        if (failure)
            failure(nullptr);
        return nullptr;
    }
    return network->baseNetworkTask(
        param,
        [success](const QVRResponsePtr &response) {
            if (success)
                success(response);
        },
        [failure](const QVRResponsePtr &result) {
            if (failure)
                failure(result);
        },
        overlay);
}

QString failureMessage(const QVRResponsePtr &result)
{
    if (!result)
        return QString();
    const QVariant error = result->getErrorObject();
    return error.isValid() ? error.toString() : QString();
}

void toast(QWidget *view, const QString &text)
{
    if (view && !text.isEmpty())
        DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

void keyToast(QWidget *fallback, const QString &text)
{
    QWidget *key = Window::keyWindow();
    toast(key ? key : fallback, text);
}

// The caller owns transportId, which must live as long as guard; 0 means nothing to resend. False
// means nothing was queued.
bool save(const std::shared_ptr<ServiceParam> &param, int msgType, qint64 *transportId, QObject *guard, Saved done)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
    if (!outbox) {
        Log::warning(QStringLiteral("CRM administration: no outbox for request %1").arg(param->itype()));
        return false;
    }
    QPointer<QObject> alive(guard);
    const auto finished = [alive, done, transportId](bool success, const QVRResponsePtr &result) {
        // Checked before transportId is written, since that memory may go with the guard. A null
        // guard also ends here, so done would never run.
        if (!alive)
            return;
        if (success)
            *transportId = 0;
        const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
        QString message = answer ? answer->msg : QString();
        if (!success && message.isEmpty())
            message = failureMessage(result);
        if (done)
            done(success, message);
    };
    // A failed save goes again as its own outbox entry, so the server never
    // gets it twice from one tap after another.
    if (*transportId) {
        // For example, entry 57 fails and its id stays in transportId; the next save resends 57,
        // and success sets it back to 0. If the resend is refused, a fresh entry is made below.
        if (CRMClientRequests::resend(*outbox, *transportId, param, finished))
            return true;
        *transportId = 0;
    }
    const auto entry = outbox->sendMsg(
        param, nullptr, [msgType](const std::shared_ptr<PelmoMsgSenderModel> &e) { e->msgType = msgType; }, nullptr,
        finished);
    // Kept while the attempt has not succeeded yet (a failure may have been
    // reported already).
    if (entry && alive && entry->transportStatus() != 3)
        *transportId = entry->transportId();
    return entry != nullptr;
}

QVariantList listOf(const QVRResponsePtr &response)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    if (!answer)
        return {};
    // The list may arrive as JSON text: "[1,2]" becomes two items, malformed text an empty list.
    QVariant list = answer->list;
    if (list.typeId() == QMetaType::QString)
        list = QJsonDocument::fromJson(list.toString().toUtf8()).toVariant();
    return list.toList();
}

void postOptionListsChanged()
{
    // Queued, so observers do not run inside the caller's own call.
    DispatchQueue::mainQueue()->async([] { NotificationCenter::defaultCenter().post(kReloadOptionLists); });
}

}  // namespace CRMAdminRequests
