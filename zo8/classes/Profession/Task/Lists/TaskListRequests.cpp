/*
 * Sends the task lists' requests through the hub's network module and turns their outcome into
 * messages, toasts and notices. It also builds swipe buttons from titles and the keys under which
 * shown rows are kept. The functions hold no state of their own, so the caller decides what to do
 * with a returned request.
 */
#include "TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Network/QVRNetErrorModel.h"
#include "UIKit/DialogUtil.h"

#include "foundation/Log.h"

namespace TaskListRequests {

// The param must not be null, because the path without a network module reads its itype for the
// log. On that path the failure handler runs before this returns null.
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Handler success, Handler failure)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        Log::warning(QStringLiteral("task lists: no network module for request %1").arg(param->itype()));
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

QString failureOrConnectionMessage(const QVRResponsePtr &result)
{
    const QString message = failureMessage(result);
    // The cast of a null result is null as well, so a missing network module yields an empty text
    // and not the connection text.
    if (message.isEmpty() && std::dynamic_pointer_cast<QVRNetErrorModel>(result))
        return NetErrorHandle::kConnectionText;
    return message;
}

void toast(QWidget *view, const QString &text)
{
    if (view && !text.isEmpty())
        DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

void showStatusNotice(QWidget *view, bool completed)
{
    if (!view)
        return;
    DialogUtil::sharedInstance()->showDlgWithImageWithLabel(
        view, completed ? QStringLiteral("zo8/images/icon_wanchengrenwu") : QStringLiteral("zo8/images/icon_chongqirenwu"),
        completed ? QStringLiteral("任务完成") : QStringLiteral("任务重启"));
}

QList<TableViewRowAction> swipeButtons(const QStringList &titles, const std::function<QColor(const QString &)> &colour,
                                       const std::function<void(int index)> &tapped)
{
    QList<TableViewRowAction> buttons;
    for (const QString &title : titles) {
        const QColor color = colour(title);
        if (!color.isValid())
            continue;
        TableViewRowAction action;
        action.title = title;
        action.color = color;
        action.destructive = title == QStringLiteral("删除");
        // Counts the buttons made so far, not the titles: if the second of three titles has no
        // colour, the third one reports index 1.
        const int index = int(buttons.size());
        action.handler = [tapped, index](const IndexPath &) {
            if (tapped)
                tapped(index);
        };
        buttons.append(action);
    }
    return buttons;
}

// The parts are a copy, so the caller's list stays as it was. Parts "a" and "b" give "a|b|"
// followed by the member id, which keeps the rows of two members on one device apart.
QString shownKey(QStringList parts)
{
    parts << PelmoMainModuleProtocol::currentMid();
    return parts.join(QLatin1Char('|'));
}

}  // namespace TaskListRequests
