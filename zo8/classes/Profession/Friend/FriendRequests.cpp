/*
 * Builds and sends the requests that the friend screens share, and carries out what follows an
 * answer. Requests go through send(), which finds the network module through the hub and reports
 * back through two optional handlers. sendLabels() adds the storing of accepted labels and the
 * announcement to other screens. inviteByText() takes another road: it reads the member's own
 * number from the user module and puts it into a prepared text message.
 */
#include "FriendRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "Core/Model/Account/UserInfoData.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "component/control/MessageComposer.h"

#include "foundation/Log.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <algorithm>

namespace FriendRequests {

QVRDBMapper *database()
{
    const auto *h = PelmoMainModuleProtocol::mainModule();
    return h ? h->dbModule() : nullptr;
}

std::shared_ptr<ServiceParam> param(int code)
{
    return ServiceParam::param(code);
}

QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Success success, Failure failure)
{
    PelmoMainModule *h = ContactRowSupport::hub();
    const auto network = h ? h->networkModule() : nullptr;
    // Without a network module the failure handler runs at once, before send() returns, and gets a
    // null result. Handlers therefore have to bear null and must not count on the returned request
    // being stored yet.
    if (!network) {
        Log::warning(QStringLiteral("friends: no network module for request %1").arg(param->itype()));
        if (failure)
            failure(nullptr);
        return nullptr;
    }
    return network->baseNetworkTask(
        param,
        [success](const QVRResponsePtr &response) {
            // Callers may leave out either handler; calling an empty std::function would throw.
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
    return AccountScreenSupport::failureMessage(result);
}

void toast(QWidget *view, const QString &text)
{
    if (view && !text.isEmpty())
        AccountScreenSupport::toast(view, text);
}

// The list is taken by value, so the caller's order stays as it was. A null label counts as id 0:
// ids 7, null, 3 come back as null, 3, 7. Equal ids keep their order.
FriendLabelList inServerOrder(FriendLabelList labels)
{
    std::stable_sort(labels.begin(), labels.end(), [](const FriendLabelDataPtr &a, const FriendLabelDataPtr &b) {
        return (a ? a->lid : 0) < (b ? b->lid : 0);
    });
    return labels;
}

void labelSaved()
{
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Friend);
}

QVRHttpRequestPtr sendLabels(const std::shared_ptr<FriendContactData> &record, const FriendLabelList &chosen,
                             QWidget *toastView)
{
    if (!record)
        return nullptr;
    QStringList ids;
    // Null labels are skipped, so ids 4, null, 9 are sent as "4,9".
    for (const FriendLabelDataPtr &label : chosen)
        if (label)
            ids << QString::number(label->lid);
    auto request = param(kLabels);
    request->put(QStringLiteral("fmid"), record->friendMid());
    request->put(QStringLiteral("labels"), ids.join(QLatin1Char(',')));
    // The view may be destroyed before the answer arrives; the guarded pointer then turns null and
    // the refusal is not shown.
    QPointer<QWidget> view(toastView);
    return send(
        request, nullptr,
        [record, chosen](const QVRResponsePtr &) {
            // Accepted labels are kept with the stored record.
            record->setLabels(chosen);
            // The record is stored before the change is announced, so a screen that reads it again
            // on the announcement finds the new labels.
            record->updateToStorage();
            labelSaved();
        },
        [view](const QVRResponsePtr &error) {
            if (view)
                toast(view, failureMessage(error));
        });
}

QString invitationText(const QString &memberNumber)
{
    // arg() binds to the second literal alone, so a percent sign in the download address is left
    // untouched.
    return QStringLiteral("佩莫，你的工作助手，让工作有如神助，推荐你用一下。下载地址:") + TalkData::downloadPageAddress()
           + QStringLiteral("，记得安装后加我的佩莫号:%1").arg(memberNumber);
}

void inviteByText(ViewController *from, const QString &mobile)
{
    if (mobile.trimmed().isEmpty())
        return;
    PelmoMainModule *h = ContactRowSupport::hub();
    const auto users = h ? h->userModule() : nullptr;
    QPointer<ViewController> screen(from);
    // Runs after the profile has been read, by which time the screen may be gone; that is why the
    // guarded pointer is tested here and not before the loading.
    auto open = [screen, mobile](const QString &number) {
        const auto composer = MessageComposer::shared();
        if (!screen || !composer || !composer->canSendText())
            return;
        composer->present(screen, {mobile}, invitationText(number), {});
    };
    // Without a user module, or with a null profile below, the invitation still opens, but with
    // nothing after the colon where the number would stand.
    if (!users) {
        open(QString());
        return;
    }
    users->loadUserInfo([open](const UserInfoDataPtr &profile) { open(profile ? profile->mNo : QString()); });
}

}  // namespace FriendRequests
