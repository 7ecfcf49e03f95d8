/*
 * Checks typed numbers and addresses, words the invitation and sends it by mail or text message.
 * invite() is the joint entry and splits the work between inviteByMail() and inviteByText(). Both
 * send their request and return, and the rest happens in callbacks that may run after the calling
 * screen has gone.
 */
#include "InviteSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Friend/FriendRequests.h"
#include "component/control/MessageComposer.h"

#include "UIKit/DialogUtil.h"

#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/ViewController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

namespace InviteSupport {

bool isMobile(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    return pattern.match(text).hasMatch();
}

bool isMail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}$"));
    return pattern.match(text).hasMatch();
}

QString invitationText(const QString &inviter, const QString &company, const QString &address)
{
    // One arg() call with all three texts fills the places in a single pass, so a "%3" inside a
    // company name stays as it is.
    return QStringLiteral("%1邀请你加入“%2” ，点击加入%3 【佩莫】").arg(inviter, company, address);
}

QString inviterName(const QString &coId)
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    if (const auto own = ContactData::getContact(me, coId); own && !own->displayName().isEmpty())
        return own->displayName();
    PelmoMainModule *h = ContactRowSupport::hub();
    const auto user = h ? h->loginUser() : nullptr;
    return user ? user->mName : QString();
}

QString sessionCompanyName()
{
    PelmoMainModule *h = ContactRowSupport::hub();
    const auto user = h ? h->loginUser() : nullptr;
    return user ? user->coName : QString();
}

void alert(const QString &message)
{
    DialogUtil::showDlgAlert(message);
}

QString emptyTip()
{
    return QStringLiteral("请填写要邀请的手机号码或邮箱");
}

void inviteByMail(const QString &coId, const QStringList &addresses)
{
    auto param = ServiceParam::param(kInviteMail, coId);
    param->put(QStringLiteral("inList"), addresses.join(QLatin1Char(',')));
    // The callbacks hold no screen and toast over the key window, because invite() may close the
    // screen right after this call.
    FriendRequests::send(
        param, nullptr,
        [](const QVRResponsePtr &) { FriendRequests::toast(Window::keyWindow(), QStringLiteral("邀请成功")); },
        [](const QVRResponsePtr &) { FriendRequests::toast(Window::keyWindow(), QStringLiteral("邀请失败")); });
}

namespace {

// The answer's object may be a map or a string holding JSON, and both end up as a map. Another
// response type, unreadable JSON or a missing key gives an empty string, which the caller takes as
// no address.
QString inviteAddressOf(const QVRResponsePtr &response)
{
    const auto *model = dynamic_cast<const PelmoResponseModel *>(response.get());
    if (!model)
        return {};
    QVariant object = model->object;
    if (object.typeId() == QMetaType::QString)
        object = QJsonDocument::fromJson(object.toString().toUtf8()).toVariant();
    return object.toMap().value(QStringLiteral("inviteUrl")).toString();
}

}  // namespace

void inviteByText(ViewController *screen, const QString &coId, const QStringList &numbers)
{
    if (!screen || numbers.isEmpty())
        return;
    // Turns null when the screen is destroyed during the request; the callback then stops before
    // it composes anything.
    QPointer<ViewController> from(screen);
    FriendRequests::send(
        ServiceParam::param(kInviteAddress, coId), screen,
        [from, coId, numbers](const QVRResponsePtr &response) {
            const QString address = inviteAddressOf(response);
            if (!from || address.isEmpty())
                return;
            const QString body = invitationText(inviterName(coId), sessionCompanyName(), address);
            const auto composer = MessageComposer::shared();
            if (composer && composer->canSendText()) {
                composer->present(from, numbers, body, {});
                return;
            }
            // No text messages here: the user sends it by other means.
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(body);
            alert(QStringLiteral("本机无法发送短信，邀请内容已复制，可粘贴发给对方"));
            Log::info(QStringLiteral("invite: no text composer, invitation copied"));
        },
        [](const QVRResponsePtr &) {});
}

// Mail goes out first, since both lists may be filled. With numbers the screen must stay, as
// inviteByText() presents the composer from it when the answer comes. With both lists empty
// nothing is sent and the screen just closes.
void invite(ViewController *screen, const QString &coId, const QStringList &numbers, const QStringList &addresses)
{
    if (!addresses.isEmpty())
        inviteByMail(coId, addresses);
    if (!numbers.isEmpty()) {
        inviteByText(screen, coId, numbers);
        return;
    }
    if (NavigationController *navigation = screen ? screen->navigationController() : nullptr)
        navigation->popViewController(true);
}

}  // namespace InviteSupport
