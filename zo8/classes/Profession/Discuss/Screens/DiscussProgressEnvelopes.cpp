// Red envelopes in the discussion chat screen, through the red-packet
// platform: sending one to the group and opening one posted there.

#include "DiscussProgressViewController.h"

#include "Profession/Chat/Actions/ChatEnvelopes.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The envelope id a message's envelope data carries.
QString envelopeIdOf(const QString &universal)
{
    // Going through a variant accepts the id as a JSON number or a string: 12 and "12" both give
    // "12". Text that is no JSON object gives an empty string, which matches no envelope because
    // the caller refuses an empty packet id.
    return QJsonDocument::fromJson(universal.toUtf8()).object().value(QStringLiteral("envId")).toVariant().toString();
}

}  // namespace

// The member count offered to the envelope form. Without a discussion record it is 0; with a
// record whose member list is empty it falls back to 10; a list of three members gives 3.
int DiscussProgressViewController::groupSize() const
{
    if (!tkData)
        return 0;
    const QVariantList members = DiscussJson::list(tkData->tMans);
    return members.isEmpty() ? 10 : int(members.size());
}

void DiscussProgressViewController::toolbarSendEnvelope(FaceToolBar *)
{
    auto packet = ChatEnvelopes::preparePacket(this);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    RedPacketClient::SendEnvelope envelope;
    envelope.token = ChatEnvelopes::walletToken();
    envelope.group = true;
    envelope.receiverId = dId();
    // The sender as the discussion's company knows him.
    envelope.senderId = hub ? hub->mid() : QString();
    // The name comes from the contact in the discussion's company; when no such contact is found,
    // the login user's name stands in.
    const auto self = DiscussData::contactOf(envelope.senderId, tkData ? tkData->coId() : screenCoId());
    envelope.senderName = self ? self->displayName() : ChatEnvelopes::loginSender().name;
    envelope.groupSize = QString::number(groupSize());
    // The platform's form can outlive this screen, so its callback holds a guarded pointer and
    // does nothing once the screen is gone.
    QPointer<DiscussProgressViewController> screen(this);
    // Runs when the form reports back. Any status but kStatusSent posts no message; otherwise an
    // envelope message is created, filled with the id, name and greeting, and sent like other
    // messages.
    packet.sent = [screen](const QString &id, const QString &name, const QString &greeting, int status) {
        if (!screen || status != ChatEnvelopes::kStatusSent)
            return;
        const auto message =
            std::dynamic_pointer_cast<DiscussProgressData>(screen->newTalkDataFotType(PelmoIMModel::RedEnvelope));
        if (!message)
            return;
        message->universal = ChatEnvelopes::content(id, name, greeting);
        screen->sendMessage(message);
        screen->atContactTool()->clear();
    };
    RedPacketClient::shared()->presentSendEnvelope(this, envelope, packet);
}

void DiscussProgressViewController::talkTableCellOpenRedevnAction(KDTalkTableViewCell *, const QString &packetId,
                                                                  const QString &sender, const QString &envelope)
{
    Q_UNUSED(sender)
    if (packetId.isEmpty())
        return;
    // The sender is whoever posted the envelope here, never what the
    // envelope's own data claims.
    const QString me = PelmoMainModuleProtocol::currentMid();
    QString poster;
    // Finds the posted message whose envelope id equals packetId. An own message counts as posted
    // by the login user, another one by its mid. Without a match nothing is opened.
    for (const Message &entry : std::as_const(chatArray)) {
        const auto *message = dynamic_cast<const DiscussProgressData *>(entry.get());
        if (message && message->contentType == PelmoIMModel::RedEnvelope && envelopeIdOf(message->universal) == packetId) {
            poster = message->fromSelf ? me : message->mid;
            break;
        }
    }
    if (poster.isEmpty())
        return;
    // Kept on the screen because the opened callback brings back just a flag; envelopeOpened reads
    // both, so they must be set before the form is presented.
    senderMid = poster;
    redEntity = envelope;
    auto packet = ChatEnvelopes::preparePacket(this);
    const ChatEnvelopes::Sender user = ChatEnvelopes::loginSender();
    RedPacketClient::OpenEnvelope open;
    open.token = ChatEnvelopes::walletToken();
    open.userName = user.name;
    open.userId = user.mid;
    open.envelopeId = packetId;
    open.group = true;
    QPointer<DiscussProgressViewController> screen(this);
    packet.opened = [screen](bool finished) {
        if (screen)
            screen->envelopeOpened(finished);
    };
    RedPacketClient::shared()->presentOpenEnvelope(this, open, packet);
}

// Adds the "opened" line to the discussion. For another member's envelope the server is told first
// and the line follows its answer; for the user's own the line is added at once, without a report.
void DiscussProgressViewController::envelopeOpened(bool finished)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const QString company = tkData && !tkData->coId().isEmpty() ? tkData->coId() : (hub ? hub->coId() : QString());
    // Copied into locals because the answer may come after the screen has closed. addLine captures
    // these values and not the screen, so the line is still added then.
    const QString discussion = dId();
    const QString from = senderMid;
    const QString record = redEntity;
    auto addLine = [discussion, from, company, record] {
        if (const auto module = DiscussRegistration::discussModule())
            module->simulateGroupOpenRedevnMsg(discussion, from, company, record);
    };
    if (from == PelmoMainModuleProtocol::currentMid()) {
        addLine();
        return;
    }
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(ChatEnvelopes::kOpenedCode, company);
    param->put(QStringLiteral("issuedMid"), from);
    // The hub needs no check here: a network module was found, and that is obtained through the
    // hub.
    param->put(QStringLiteral("getMid"), hub->mid());
    param->put(QStringLiteral("dId"), discussion);
    param->put(QStringLiteral("type"), QStringLiteral("906"));
    param->put(QStringLiteral("universal"), record);
    if (finished)
        param->put(QStringLiteral("getFinish"), QStringLiteral("1"));
    // A failed report adds nothing and says nothing.
    network->baseNetworkTask(param, [addLine](const QVRResponsePtr &) { addLine(); }, nullptr);
}
