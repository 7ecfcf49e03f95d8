/*
 * Builds and sends one progress entry of a task, or a reply to one when m_progressData is set.
 * viewDidLoad chooses the wording and the mention list, and storageKey picks the draft slot that
 * the base loads and saves, so both data properties must be set before the view loads.
 * publicAction checks the input, fills the request and a local TaskProgressData side by side,
 * hands both to the outbox with an optional upload job and closes. The outbox's answer is handled
 * by a lambda that holds copies instead of the screen.
 */
#include "ReplyProgressViewController.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskProgressData.h"
#include "Profession/Task/TaskModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Chat/InputBar/ShareToolBarController.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "UIKit/QVRTextView.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

void onMainNow(const std::function<void()> &block)
{
    // Runs the block directly when already on the main thread, where a blocking hand-over could
    // end up waiting for itself. Either way the block has finished when this returns.
    if (QThread::currentThread() == qApp->thread())
        block();
    else
        dispatchMainSync(block);
}

}  // namespace

ReplyProgressViewController::ReplyProgressViewController(QWidget *parent) : WorkBaseReplyViewController(parent) {}

ReplyProgressViewController::~ReplyProgressViewController() = default;

QVariant ReplyProgressViewController::tkDataValue() const
{
    // A null pointer becomes an invalid QVariant, so a reader of the property can tell "not set"
    // from a model.
    return m_tkData ? QVariant::fromValue(QVRJsonModelPtr(m_tkData)) : QVariant();
}

void ReplyProgressViewController::setTkDataValue(const QVariant &value)
{
    // A value holding another kind of model fails the cast and leaves the member null, the same as
    // clearing it.
    m_tkData = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

QVariant ReplyProgressViewController::progressDataValue() const
{
    return m_progressData ? QVariant::fromValue(QVRJsonModelPtr(m_progressData)) : QVariant();
}

void ReplyProgressViewController::setProgressDataValue(const QVariant &value)
{
    m_progressData = std::dynamic_pointer_cast<TaskProgressData>(QVRJsonModel::modelFromValue(value));
}

QList<std::shared_ptr<ContactData>> ReplyProgressViewController::mentionPeople(const QString &tMans,
                                                                               const QString &coId,
                                                                               const QString &me)
{
    QStringList mids;
    const QJsonDocument document = QJsonDocument::fromJson(tMans.toUtf8());
    if (document.isArray()) {
        for (const QJsonValue &member : document.array()) {
            // Array members may be records or bare ids, and ids may be numbers: [{"mid":"7"},8]
            // gives "7" and "8".
            const QJsonValue mid = member.isObject() ? member.toObject().value(QStringLiteral("mid")) : member;
            mids.append(mid.isString() ? mid.toString() : mid.toVariant().toString());
        }
    } else {
        // Anything that doesn't parse as a JSON array is read as a joined list, so "7, 8" also
        // gives "7" and "8".
        for (const QString &part : tMans.split(QLatin1Char(','), Qt::SkipEmptyParts))
            mids.append(part.trimmed());
    }
    QList<std::shared_ptr<ContactData>> people;
    for (const QString &mid : std::as_const(mids)) {
        if (mid.isEmpty())
            continue;
        if (auto person = ContactData::getContact(mid, coId))
            people.append(person);
    }
    // Members the contact store doesn't know were skipped above; the member himself steps in when
    // that leaves nobody, which includes an empty tMans.
    if (people.isEmpty() && !me.isEmpty()) {
        if (auto self = ContactData::getContact(me, coId))
            people.append(self);
    }
    return people;
}

void ReplyProgressViewController::viewDidLoad()
{
    // The base creates the text view and the tool bar used below and loads the draft through
    // storageKey(), so it has to run first.
    WorkBaseReplyViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { publicAction(); });
    // A reply wins when both properties are set; the task then still supplies the mention list.
    if (m_progressData) {
        setTitle(QStringLiteral("回复进展"));
        textView()->setPlaceholder(QStringLiteral("发表你对该进展的回复"));
    } else if (m_tkData) {
        setTitle(QStringLiteral("新进展"));
        textView()->setPlaceholder(QStringLiteral("发表你对该任务的新进展"));
    }
    m_manDatas = m_tkData ? mentionPeople(m_tkData->tMans, m_tkData->coId(), PelmoMainModuleProtocol::currentMid())
                          : QList<std::shared_ptr<ContactData>>();
    toolBarController()->setAtContactInfo(m_manDatas);
}

std::shared_ptr<PelmoBaseStorageKeyModel> ReplyProgressViewController::storageKey() const
{
    // For task 12 a new entry gets the key parts "12" and "", while a reply to entry 34 gets "12"
    // and "34", so the two drafts don't overwrite each other.
    const QString tkId = m_tkData ? m_tkData->tkId : m_progressData ? m_progressData->tkId : QString();
    return std::make_shared<TaskProgressStorageKeyModel>(tkId, m_progressData ? m_progressData->rpId : QString());
}

void ReplyProgressViewController::publicAction()
{
    if (!m_tkData && !m_progressData)
        return;
    // Clears the stored drafts before the checks below. When a check stops the send, the input is
    // still on screen and backAction stores it again.
    WorkBaseReplyViewController::publicAction();
    if (isRecording()) {
        ProgressHUD::showToast(this, QStringLiteral("正在录音中~"));
        return;
    }
    const QString content = mentionText();
    const QString voice = voiceFilePath();
    // A new entry may consist of an attachment, a place or a voice note alone; text is needed only
    // when all three are absent.
    if (addFileView()->getFilesCount() == 0 && NSStrUtil::isEmptyOrNull(content) && !address() && voice.isEmpty()) {
        ProgressHUD::showToast(this, QStringLiteral("内容不能为空!"));
        return;
    }
    // A reply is stricter: it needs text or a voice note, and attachments or a place alone don't
    // count.
    if (m_progressData && NSStrUtil::isEmptyOrNull(content) && voice.isEmpty()) {
        ProgressHUD::showToast(this, QStringLiteral("回复内容不能为空!"));
        return;
    }

    const QString coId = UIViewControllerPelmo::coId(this);
    const QString me = PelmoMainModuleProtocol::currentMid();
    auto param = ServiceParam::param(kPublishRequest);
    param->put(QStringLiteral("tkId"), m_progressData ? m_progressData->tkId : m_tkData->tkId);
    if (m_progressData)
        param->put(QStringLiteral("upId"), m_progressData->rpId);
    // The request carries the text with mention tokens, whereas the local entry below keeps the
    // text as typed.
    param->put(QStringLiteral("content"), content);
    param->put(QStringLiteral("s"), QStringLiteral("2"));

    auto entry = std::make_shared<TaskProgressData>();
    // As typed, a face from the keyboard by its code (the view holds its picture).
    entry->content = textView()->text();
    entry->source = QStringLiteral("2");
    entry->tkId = m_tkData ? m_tkData->tkId : m_progressData->tkId;
    // A waiting reply names whom it answers, as the server's will.
    if (m_progressData)
        entry->up_mid = m_progressData->mid;
    // The tab lists a pending new entry as a root, and a pending reply under
    // its root, so both must say where they belong.
    entry->root = !m_progressData;
    // Replies hang directly under the root, however deep the answered one is. Answering root 34
    // gives prId 34, and answering reply 51 of root 34 gives 34 as well.
    if (m_progressData)
        entry->prId = m_progressData->root ? m_progressData->rpId : m_progressData->prId;
    entry->mid = me;
    entry->setUserMid(me);
    entry->setCoId(coId);
    entry->cDate = QString::number(QDateTime::currentMSecsSinceEpoch());
    // Writes the chosen place into the request and the entry together, so the pending entry shows
    // the same place as the one sent.
    putPlace(*param, *entry);
    const auto job = uploadJob(ServiceParam::param(kUploadRequest), kUploadSource);

    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
    if (!outbox)
        return;
    // Copied out for the answer handler, which may run after close() has ended the composer and so
    // must not capture this.
    const QString tmRemind = m_tkData ? m_tkData->tmRemind : QString();
    const QString sentTkId = entry->tkId;
    outbox->sendMsg(
        param, entry, [](const std::shared_ptr<PelmoMsgSenderModel> &record) { record->msgType = kOutboxType; },
        job->files().isEmpty() ? nullptr : job,
        [tmRemind, sentTkId](bool success, const QVRResponsePtr &result) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
            // The composer is gone by now, so the server's message goes to the key window, on the
            // main thread because it touches the interface. An empty message shows nothing.
            if (!success) {
                const QString message = answer ? answer->msg : QString();
                dispatchMainAsync([message] {
                    if (!message.isEmpty() && Window::keyWindow())
                        ProgressHUD::showToast(Window::keyWindow(), message);
                });
                return;
            }
            const auto published = answer ? std::dynamic_pointer_cast<TaskProgressData>(
                                                answer->getSingleObject(&TaskProgressData::staticMetaObject))
                                          : nullptr;
            // An answer without the entry still names the task it was sent to.
            const QString tkId = published && !published->tkId.isEmpty() ? published->tkId : sentTkId;
            PelmoMainModule *main = PelmoMainModule::mainModule();
            if (const auto tasks = main ? main->taskModule() : nullptr; tasks && !tkId.isEmpty()) {
                // Asks the server for the task's newest entry instead of using the answer itself;
                // the module is told of the publication only if that request yields an entry.
                tasks->loadLastTaskProgressFromServer(tkId, [tasks, tmRemind](const std::shared_ptr<TaskProgressData> &last) {
                    if (last)
                        tasks->taskProgressHavePublish(last, tmRemind);
                });
            }
            // Doesn't wait for the request above, so observers may hear of the publication before
            // the newest entry has been loaded.
            onMainNow([tkId] { NotificationCenter::defaultCenter().post(kPublishedNotification, tkId); });
        });
    // Reached once the entry is queued, without waiting for the upload or the answer.
    close(true);
}
