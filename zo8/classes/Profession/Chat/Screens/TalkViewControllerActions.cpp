// What the one-to-one chat does with the single messages its bubbles report,
// and its red envelopes.

#include "TalkViewController.h"

#include "Profession/Chat/Actions/ChatEnvelopes.h"
#include "Profession/Chat/Actions/ChatMessageActions.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "component/text/UIExpandingTextView.h"
#include "component/text/UIExpandingTextViewInternal.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QThread>

namespace Actions = ChatMessageActions;

void TalkViewController::talkTableCellChehuiAction(KDTalkTableViewCell *, const Message &message)
{
    const qsizetype index = Actions::find(chatArray, message, true);
    const auto talk = index < 0 ? nullptr : std::dynamic_pointer_cast<TalkData>(chatArray.at(index));
    if (!talk)
        return;
    QPointer<TalkViewController> self(this);
    Actions::withdraw(talk, this, [self, talk](const QString &) {
        talk->updateToStorage();
        Actions::updatePreviewIfNewest(talk);
        if (self)
            self->reloadData(0);
    });
}

void TalkViewController::talkTableCellDeleteAction(KDTalkTableViewCell *, const Message &message)
{
    const qsizetype index = Actions::find(chatArray, message, true);
    if (index < 0)
        return;
    message->deleteToStorage();
    if (const auto *talk = dynamic_cast<const TalkData *>(message.get()); talk && !talk->sendNo.isEmpty())
        Actions::deleteOnServer(talk->sendNo);
    QPointer<TalkViewController> self(this);
    const auto remove = [self, index, message] {
        // The list may have changed while this waited for the main thread.
        if (!self || index >= self->chatArray.size() || self->chatArray.at(index) != message)
            return;
        self->chatArray.removeAt(index);
        self->reloadData(0);
    };
    if (QThread::currentThread() == thread())
        remove();
    else
        dispatchMainAsync(remove);
}

void TalkViewController::talkTableCellSendRetry(KDTalkTableViewCell *, const Message &message)
{
    if (const auto module = ChatRegistration::chatModule())
        module->sendMessageRetry(message);
}

void TalkViewController::talkTableCellCreateTaskFor(KDTalkTableViewCell *, const Message &message)
{
    const auto *talk = dynamic_cast<const TalkData *>(message.get());
    if (!talk)
        return;
    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString from = talk->fromSelf ? me : mid;
    const QString to = talk->fromSelf ? mid : me;
    Actions::openTaskForm(this, *talk, from, to, talk->sendNo);
}

void TalkViewController::talkTableCellLongPressMlogo(KDTalkTableViewCell *, const Message &message)
{
    const auto *talk = dynamic_cast<const TalkData *>(message.get());
    if (!talk)
        return;
    const auto person = ContactData::getContact(talk->ownerUser());
    UIExpandingTextView *input = faceToolBar() ? faceToolBar()->textView() : nullptr;
    Actions::mention(input ? input->internalTextView() : nullptr, person ? person->displayName() : QString());
}

void TalkViewController::toolbarSendEnvelope(FaceToolBar *)
{
    auto packet = ChatEnvelopes::preparePacket(this);
    const ChatEnvelopes::Sender sender = ChatEnvelopes::loginSender();
    RedPacketClient::SendEnvelope envelope;
    envelope.token = ChatEnvelopes::walletToken();
    envelope.group = false;
    envelope.receiverId = mid;
    envelope.senderName = sender.name;
    envelope.senderId = sender.mid;
    QPointer<TalkViewController> self(this);
    packet.sent = [self](const QString &id, const QString &name, const QString &greeting, int status) {
        if (!self || status != ChatEnvelopes::kStatusSent)
            return;
        const Message envelope = self->newTalkDataFotType(PelmoIMModel::RedEnvelope);
        if (!envelope)
            return;
        envelope->content = ChatEnvelopes::content(id, name, greeting);
        self->sendMessage(envelope);
    };
    RedPacketClient::shared()->presentSendEnvelope(this, envelope, packet);
}

void TalkViewController::talkTableCellOpenRedevnAction(KDTalkTableViewCell *, const QString &packetId,
                                                       const QString &sender, const QString &envelope)
{
    if (packetId.isEmpty())
        return;
    senderMid = sender;
    redEntity = envelope;
    auto packet = ChatEnvelopes::preparePacket(this);
    const ChatEnvelopes::Sender me = ChatEnvelopes::loginSender();
    RedPacketClient::OpenEnvelope open;
    open.token = ChatEnvelopes::walletToken();
    open.userName = me.name;
    open.userId = me.mid;
    open.envelopeId = packetId;
    open.group = false;
    QPointer<TalkViewController> self(this);
    packet.opened = [self](bool) {
        if (!self)
            return;
        const QString partner = self->mid;
        const QString line = ChatEnvelopes::kOpenedLine.arg(self->fName());
        const QString record = self->redEntity;
        ChatEnvelopes::reportOpened(self->senderMid, record, QStringLiteral("601"), [partner, line, record] {
            if (const auto module = ChatRegistration::chatModule())
                module->simulateChatOpenRedevnMsg(line, partner, record);
        });
    };
    RedPacketClient::shared()->presentOpenEnvelope(this, open, packet);
}

void TalkViewController::lookRemoteHistoryRecords()
{
    NavigationController *navigation = navigationController();
    ViewController *history = ControllerManager::instantiateViewControllerWithIdentifier(
        QStringLiteral("TalkRemoteHistoryViewController"));
    if (!history || !navigation) {
        delete history;
        return;
    }
    history->setProperty("friendMid", mid);
    if (!chatArray.isEmpty()) {
        if (const auto *first = dynamic_cast<const TalkData *>(chatArray.first().get()))
            history->setProperty("prevId", first->sendNo.toLongLong());
    }
    history->setProperty("couldSearch", true);
    navigation->pushViewController(history, true);
}
