/*
 * Gathers what a chat screen needs around a red packet: the platform packet's settings, the
 * sender's identity, the wallet token, the message text and the report that an envelope was
 * opened. Apart from `content`, which only formats text, each function starts from the main module
 * and copes with its absence by leaving fields empty or sending nothing. Nothing is kept between
 * calls.
 */
#include "ChatEnvelopes.h"

#include "Core/App/PelmoWalletData.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "UIKit/DialogUtil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

namespace ChatEnvelopes {

RedPacketClient::EnvelopePacket preparePacket(QWidget *screen)
{
    if (PelmoMainModule *hub = PelmoMainModule::mainModule(); hub && hub->operations().updateJRMFIconForced)
        hub->operations().updateJRMFIconForced(false);
    RedPacketClient::EnvelopePacket packet;
    packet.production = true;
    packet.colour = kColour;
    QPointer<QWidget> view(screen);
    // The closure can outlive the screen, so it holds a QPointer, which turns null with the
    // widget; a late text is then dropped.
    packet.unavailable = [view](const QString &text) {
        if (view)
            DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
    };
    return packet;
}

Sender loginSender()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    Sender sender;
    if (!hub)
        return sender;
    sender.mid = hub->mid();
    const auto contacts = std::dynamic_pointer_cast<ContactModule>(hub->contactModule());
    // A missing or differently typed contact module, or no stored contact, skips this block: the
    // sender keeps the hub's id and an empty name.
    if (const auto own = contacts ? contacts->companyContact(sender.mid, hub->coId()) : nullptr) {
        sender.mid = own->mid;
        sender.name = own->displayName();
    }
    return sender;
}

QString walletToken()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? PelmoWalletData::walletToken(hub->mid()) : QString();
}

QString content(const QString &envelopeId, const QString &name, const QString &message)
{
    const QJsonObject object{{"envId", envelopeId}, {"envName", name}, {"envMsg", message}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

void reportOpened(const QString &issuedMid, const QString &universal, const QString &type,
                  std::function<void()> done)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    // Without a hub or network `done` never runs. A non-null network also proves that `hub` is set
    // for the lines below.
    if (!network)
        return;
    auto param = ServiceParam::param(kOpenedCode, hub->coId());
    param->put(QStringLiteral("issuedMid"), issuedMid);
    param->put(QStringLiteral("getMid"), hub->mid());
    param->put(QStringLiteral("type"), type);
    param->put(QStringLiteral("universal"), universal);
    // A failed report adds nothing and says nothing.
    network->baseNetworkTask(
        param,
        [done](const QVRResponsePtr &) {
            if (done)
                done();
        },
        nullptr);
}

}  // namespace ChatEnvelopes
