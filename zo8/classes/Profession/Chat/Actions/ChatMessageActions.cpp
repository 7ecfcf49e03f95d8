/*
 * Carries out what a chat screen does with one message: locating, withdrawing, deleting, turning
 * into a task and mentioning. Withdrawing and deleting both go through the local `send`, which
 * wraps optional callbacks around one network request. A withdrawal changes the shown message only
 * after the server agrees; `withdrawStoredCopy` separately does the same to the database copy and
 * then refreshes the conversation preview. Every entry point treats a null message, view target or
 * database as nothing to do.
 */
#include "ChatMessageActions.h"

#include "Profession/Chat/ChatModule.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Message/Model/TalkData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"

#include "foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ChatMessageActions {

namespace {
// Only TalkData carries a send number. Other models answer an empty string, which `find` converts
// to 0.
QString sendNoOf(const PelmoIMModel &message)
{
    const auto *talk = dynamic_cast<const TalkData *>(&message);
    return talk ? talk->sendNo : QString();
}

// Shared request path for withdrawing and deleting. Without a network `failed` runs at once,
// before this function returns, with an empty error text; otherwise exactly one of the callbacks
// follows the server's answer, if it was given.
void send(int code, const QString &key, const QString &value, QWidget *view, std::function<void()> done,
          std::function<void(const QString &error)> failed)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        if (failed)
            failed(QString());
        return;
    }
    auto param = ServiceParam::param(code);
    param->put(key, value);
    // A block stays empty when its callback is missing, so the wrappers never call an empty
    // std::function.
    QVRCompleteBlock complete;
    QVRFailedBlock failure;
    if (done)
        complete = [done](const QVRResponsePtr &) { done(); };
    if (failed)
        failure = [failed](const QVRResponsePtr &error) {
            failed(error ? error->getErrorObject().toString() : QString());
        };
    network->baseNetworkTask(param, complete, failure, view);
}
}  // namespace

qsizetype find(const QList<Message> &list, const Message &reported, bool byLocalId)
{
    if (!reported)
        return -1;
    // Both conditions are needed: a message that is already sent is matched by send number even
    // when the caller asks for the local id.
    const bool local = byLocalId && reported->local;
    // Compared as integers, so differently written forms of one number, such as "007" and "7",
    // still match.
    const qint64 sendNo = sendNoOf(*reported).toLongLong();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Message &shown = list.at(i);
        if (!shown)
            continue;
        if (local ? shown->talkId == reported->talkId : sendNoOf(*shown).toLongLong() == sendNo)
            return i;
    }
    return -1;
}

QString withdrawSendNos(const TalkData &talk)
{
    // The field doubles as the second send number here; empty and "0" both mean there is none.
    // With sendNo 15, a value of 16 gives "15,16" while "0" gives "15".
    if (talk.is_time_show.isEmpty() || talk.is_time_show == QLatin1String("0"))
        return talk.sendNo;
    return QStringLiteral("%1,%2").arg(talk.sendNo, talk.is_time_show);
}

void markWithdrawn(PelmoIMModel &message, const QString &me)
{
    message.content = kWithdrawnText;
    message.contentType = PelmoIMModel::DisplayText;
    // Content and type have just changed, so a height kept for the old ones no longer fits the
    // row.
    message.forgetHeight();
    if (auto *talk = dynamic_cast<TalkData *>(&message))
        talk->me_id = me;
}

void updatePreviewIfNewest(const std::shared_ptr<TalkData> &talk)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (!talk || !db)
        return;
    // Adding 0 makes the database order the ids as numbers; as text "9" would rank above "10" and
    // the wrong message would count as newest.
    const auto newest = db->searchSingle<TalkData>(
        QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {hub->mid(), talk->friendId}),
        QStringLiteral("talkId+0 desc"));
    if (newest && newest->talkId == talk->talkId)
        ChatModule::updatePelmoList(talk);
}

std::shared_ptr<TalkData> withdrawStoredCopy(const QString &sendNo, const QString &me)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (sendNo.isEmpty() || !db)
        return nullptr;
    const auto stored = db->searchSingle<TalkData>(QVRDBWhere(QStringLiteral("sendNo=?"), {sendNo}));
    if (!stored)
        return nullptr;
    // The order matters: the copy is marked, then saved, so the database already holds the
    // withdrawn line when the newest message is looked up for the preview.
    markWithdrawn(*stored, me);
    stored->updateToStorage();
    updatePreviewIfNewest(stored);
    return stored;
}

void withdraw(const std::shared_ptr<TalkData> &talk, QWidget *view, std::function<void(const QString &me)> applied)
{
    if (!talk)
        return;
    // The success block holds the shared pointer, so the message stays alive until the answer
    // arrives even if the list has dropped it. On failure the message is left as it was.
    send(
        kWithdrawCode, QStringLiteral("sendNos"), withdrawSendNos(*talk), view,
        [talk, applied] {
            const QString me = PelmoMainModuleProtocol::currentMid();
            markWithdrawn(*talk, me);
            if (applied)
                applied(me);
        },
        [](const QString &error) { DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), error); });
}

void deleteOnServer(const QString &sendNo, QWidget *view, std::function<void()> done,
                    std::function<void(const QString &error)> failed)
{
    send(kDeleteCode, QStringLiteral("sendNo"), sendNo, view, std::move(done), std::move(failed));
}

QString taskSourceJson(const QString &fmMid, const QString &toMid, const QString &sendNo)
{
    const QJsonObject source{{"fmMid", fmMid}, {"toMid", toMid}, {"sendNo", sendNo}};
    return QString::fromUtf8(QJsonDocument(source).toJson(QJsonDocument::Compact));
}

bool openTaskForm(ViewController *from, const PelmoIMModel &message, const QString &fmMid, const QString &toMid,
                  const QString &sendNo)
{
    if (!from)
        return false;
    ViewController *form = ControllerManager::instantiateViewControllerWithIdentifier(kTaskFormIdentifier);
    if (!form) {
        Log::info(QStringLiteral("chat: the task form is not in this build"));
        return false;
    }
    // Only a text message prefills the form's name; for other kinds the property is left unset.
    if (message.contentType == PelmoIMModel::Text && !message.content.isEmpty())
        form->setProperty("name", message.content);
    form->setProperty("souceType", kTaskSourceChat);
    form->setProperty("source", taskSourceJson(fmMid, toMid, sendNo));
    from->presentViewController(new BaseNavViewController(form), true);
    return true;
}

bool mention(QVRTextView *input, const QString &name)
{
    if (!input || name.isEmpty() || input->text().contains(name))
        return false;
    input->setFocus();
    // The trailing space separates the name from what is typed next.
    input->appendBlockText(QStringLiteral("%1 ").arg(name));
    return true;
}

}  // namespace ChatMessageActions
