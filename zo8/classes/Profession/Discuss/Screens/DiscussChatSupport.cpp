/*
 * Free functions for discussion messages that keep no state between calls. History answers are
 * decoded by messagesOfAnswer, completed by prepareServerMessage, and ordered and freed of repeats
 * by sortedUniqueByRpId. For a message taken back or deleted, turnIntoLine changes the entry in
 * memory, and storeLine makes the same change in the database row, except for its author.
 */
#include "DiscussChatSupport.h"

#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/DiscussGroupLogo.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "component/control/attach/AvatarImageView.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONSerializingDictionary.h"

#include "foundation/Log.h"
#include "ui/ImageView.h"

#include <QSet>
#include <algorithm>

namespace DiscussChatSupport {

Discussion discussionFromValue(const QVariant &value)
{
    // A plain record is tried first, then an entity that wraps one; any other value gives nullptr,
    // which callers have to expect.
    if (auto record = std::dynamic_pointer_cast<DiscussData>(QVRJsonModel::modelFromValue(value)))
        return record;
    if (value.canConvert<std::shared_ptr<ConversationDiscussion>>()) {
        const auto entity = value.value<std::shared_ptr<ConversationDiscussion>>();
        if (const auto *logo = dynamic_cast<const DiscussGroupLogo *>(entity.get()))
            return logo->discussion();
    }
    return nullptr;
}

QList<Progress> messagesOfAnswer(const std::shared_ptr<QVRNetworkResponseParserProtocol> &answer)
{
    QList<Progress> out;
    const auto response = std::dynamic_pointer_cast<PelmoResponseModel>(answer);
    if (!response)
        return out;
    for (const QVariant &item : DiscussJson::list(response->list)) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        if (auto message = DiscussJson::decode<DiscussProgressData>(item))
            out.append(message);
    }
    return out;
}

void prepareServerMessage(DiscussProgressData &message, const QString &coId)
{
    message.local = false;
    message.readed = true;
    message.configureContentType();
    // Goes through a number, so a cDate that does not parse becomes "0".
    message.time = QString::number(message.cDate.toLongLong());
    // The empty check keeps a message without a sender from passing as the member's own when the
    // current id is empty too.
    message.fromSelf = !message.mid.isEmpty() && message.mid == PelmoMainModuleProtocol::currentMid();
    if (!message.fromSelf)
        message.friendId = message.mid;
    if (!coId.isEmpty())
        message.setCoId(coId);
}

QList<Progress> sortedUniqueByRpId(const QList<Progress> &messages)
{
    QList<Progress> out;
    QSet<qint64> seen;
    for (const Progress &message : messages) {
        if (!message)
            continue;
        // An rpId that is not a number reads as 0, so of several such messages only the first is
        // kept.
        const qint64 id = message->rpId.toLongLong();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        out.append(message);
    }
    // Repeats are already gone, so 12, 9, 12 comes out as 9, 12 with the first 12 kept. Comparing
    // numbers puts 9 before 10, which text would not.
    std::stable_sort(out.begin(), out.end(),
                     [](const Progress &a, const Progress &b) { return a->rpId.toLongLong() < b->rpId.toLongLong(); });
    return out;
}

bool couldDelete(const PelmoIMModel &message, const DiscussData *discussion)
{
    // Has to stay ahead of the fromSelf test, or the member's own envelopes could be deleted.
    if (message.contentType == kEnvelopeType)
        return false;
    if (message.fromSelf)
        return true;
    // Both remaining rights, manager and company role, are read through the discussion, so without
    // one others' messages cannot be deleted.
    if (!discussion)
        return false;
    const QString me = PelmoMainModuleProtocol::currentMid();
    if (!me.isEmpty() && discussion->managerMid() == me)
        return true;
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Role 3 passes and role 2 does not; without a hub the answer is no.
    return hub && hub->userRoleId(discussion->coId()) > 2;
}

void turnIntoLine(DiscussProgressData &entry, bool own)
{
    if (own) {
        entry.content = kWithdrawnText;
    } else {
        entry.content = kDeletedText;
        // Attributes the deleted line to the login member, who deleted it, instead of the
        // message's writer.
        entry.mid = PelmoMainModuleProtocol::currentMid();
    }
    entry.type = DiscussProgressData::kSystemLine;
    entry.contentType = 0;
    // The height kept for the former content does not fit the short line that replaces it.
    entry.forgetHeight();
}

void storeLine(const DiscussProgressData &message, bool own)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    // The row is found by server id, so a message without one has nothing to look up.
    if (!db || message.rpId.isEmpty())
        return;
    const auto stored = db->searchSingle<DiscussProgressData>(
        QVRDBWhere(QStringLiteral("userMid=? and dId=? and rpId=?"),
                   {PelmoMainModuleProtocol::currentMid(), message.dId, message.rpId}));
    if (!stored)
        return;
    // Saved first, because turnIntoLine overwrites mid when own is false.
    const QString mid = stored->mid;
    turnIntoLine(*stored, own);
    // The stored row keeps who wrote it.
    stored->mid = mid;
    stored->updateToStorage();
}

void requestWithdraw(const DiscussProgressData &message, QWidget *view, std::function<void()> done)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? std::dynamic_pointer_cast<PelmoNetModule>(hub->networkModule()) : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(DiscussModule::kWithdrawCode);
    // Server ids pass 2^32: the whole number goes, never a 32-bit cut.
    param->put(QStringLiteral("rpId"), QString::number(message.rpId.toLongLong()));
    param->put(QStringLiteral("dId"), message.dId);
    // done runs only on success and is called without a check, so it must not be empty. It is
    // copied into the callback, and what it captures has to stay valid until the answer comes.
    // Without a network module neither done nor a toast follows.
    network->baseNetworkTask(
        param, [done](const QVRResponsePtr &) { done(); },
        [](const QVRResponsePtr &error) {
            const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (failure && !failure->msg.isEmpty())
                NetErrorHandle::showToastOnKeyWindow(failure->msg);
        },
        view);
}

void createTask(ViewController *presenter, const PelmoIMModel &message, const QString &dId, const QString &coId)
{
    const QString identifier = QStringLiteral("TaskNewOrEditViewController");
    if (!presenter || !ControllerManager::contains(identifier)) {
        Log::info(QStringLiteral("discussion: the task editor is not in this build"));
        return;
    }
    ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!editor)
        return;
    // Only a text message gives the task its name; for other types the property stays unset.
    if (message.contentType == PelmoIMModel::Text && NSStrUtil::notEmptyOrNull(message.content))
        editor->setProperty("name", message.content);
    editor->setProperty("souceType", 2);
    const auto *progress = dynamic_cast<const DiscussProgressData *>(&message);
    // Links the task back to its message, for example dId "7" and rpId "501"; rpId is empty when
    // the message is not a discussion message.
    editor->setProperty("source", QVRJSONSerializingDictionary::QVRJSONString(QVariantMap{
                                      {QStringLiteral("dId"), dId},
                                      {QStringLiteral("rpId"), progress ? progress->rpId : QString()}}));
    if (!coId.isEmpty())
        editor->setProperty("coId", coId);
    presenter->presentViewController(new BaseNavViewController(editor), true);
}

void showSender(TableViewCell *cell, const PelmoIMModel &message, const QString &coId, QWidget *owner)
{
    auto *bubble = qobject_cast<KDTalkTableViewCell *>(cell);
    const auto *progress = dynamic_cast<const DiscussProgressData *>(&message);
    if (!bubble || !progress)
        return;
    const auto contact = progress->ownerUser(coId);
    AvatarImageView::setMlogo(bubble->mLogo(), contact, qobject_cast<ViewController *>(owner));
    // An unknown sender gets the placeholder, so a reused bubble does not keep the previous
    // sender's picture.
    if (!contact)
        bubble->mLogo()->setImage(AvatarImageView::placeholder());
}

}  // namespace DiscussChatSupport
