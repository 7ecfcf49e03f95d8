/*
 * Composes a project entry or a reply and hands it to the outbox. The properties set beforehand
 * decide which: progressData makes it a reply, otherwise pjId makes it a new entry, and
 * viewDidLoad() sets titles and mentionable people accordingly. publicAction() builds two things
 * side by side, the request for the server and a local entry to show meanwhile, then closes
 * without waiting for the answer. What must happen after the answer is therefore captured by value
 * and never reaches back into the composer.
 */
#include "ProjectReplyProgressViewController.h"

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "Profession/Project/ProjectModule.h"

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

#include "UIKit/QVRTextView.h"
#include "foundation/Dispatch.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ProjectReplyProgressViewController::ProjectReplyProgressViewController(QWidget *parent)
    : WorkBaseReplyViewController(parent)
{
}

ProjectReplyProgressViewController::~ProjectReplyProgressViewController() = default;

QVariant ProjectReplyProgressViewController::projectValue() const
{
    // Wrapped as the base model pointer, the type the setter unwraps through modelFromValue(); an
    // unset project gives an invalid QVariant.
    return m_project ? QVariant::fromValue(QVRJsonModelPtr(m_project)) : QVariant();
}

void ProjectReplyProgressViewController::setProjectValue(const QVariant &value)
{
    m_project = std::dynamic_pointer_cast<ProjectData>(QVRJsonModel::modelFromValue(value));
}

QVariant ProjectReplyProgressViewController::progressDataValue() const
{
    return m_progressData ? QVariant::fromValue(QVRJsonModelPtr(m_progressData)) : QVariant();
}

void ProjectReplyProgressViewController::setProgressDataValue(const QVariant &value)
{
    // A value holding another model type becomes null here, which turns the composer from a reply
    // into a new entry.
    m_progressData = std::dynamic_pointer_cast<ProjectProgressData>(QVRJsonModel::modelFromValue(value));
}

QList<std::shared_ptr<ContactData>> ProjectReplyProgressViewController::mentionPeople(const QString &mans,
                                                                                      const QString &prinId,
                                                                                      const QString &coId,
                                                                                      const QString &me)
{
    QList<std::shared_ptr<ContactData>> people;
    bool principalListed = false;
    // Text that is not a JSON array yields an empty array, so the loop is skipped and the
    // fallbacks below decide.
    for (const QJsonValue &member : QJsonDocument::fromJson(mans.toUtf8()).array()) {
        const QJsonValue value = member.isObject() ? member.toObject().value(QStringLiteral("mid")) : member;
        // Ids may be strings or numbers: both "7" and 7 end up as the string 7.
        const QString mid = value.isString() ? value.toString() : value.toVariant().toString();
        if (mid.isEmpty())
            continue;
        // Noted before the contact lookup, so a listed principal the store does not know is not
        // looked up again below. With members 7 and 9, principal 9 adds nobody, while principal 3
        // gives 7, 9, 3 if all are known.
        principalListed = principalListed || mid == prinId;
        if (auto person = ContactData::getContact(mid, coId))
            people.append(person);
    }
    if (!principalListed && !prinId.isEmpty()) {
        if (auto principal = ContactData::getContact(prinId, coId))
            people.append(principal);
    }
    if (people.isEmpty() && !me.isEmpty()) {
        if (auto self = ContactData::getContact(me, coId))
            people.append(self);
    }
    return people;
}

void ProjectReplyProgressViewController::viewDidLoad()
{
    WorkBaseReplyViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { publicAction(); });
    // progressData is tested first, so a reply keeps its own title even when pjId is set as well.
    if (m_progressData) {
        setTitle(QStringLiteral("回复动态"));
        textView()->setPlaceholder(QStringLiteral("发表你对该动态的回复"));
    } else if (!m_pjId.isEmpty()) {
        setTitle(QStringLiteral("新动态"));
        textView()->setPlaceholder(QStringLiteral("发表你对该项目的新动态"));
    }
    const QString me = PelmoMainModuleProtocol::currentMid();
    // Without a project there are no members or principal to list, so only this member himself can
    // be offered.
    m_manDatas = m_project ? mentionPeople(m_project->mans, m_project->prinId, m_project->coId(), me)
                           : mentionPeople(QString(), QString(), UIViewControllerPelmo::coId(this), me);
    toolBarController()->setAtContactInfo(m_manDatas);
}

std::shared_ptr<PelmoBaseStorageKeyModel> ProjectReplyProgressViewController::storageKey() const
{
    const QString pjId = !m_pjId.isEmpty() ? m_pjId : m_progressData ? m_progressData->pjId : QString();
    // The second part keeps drafts apart: a new entry in project P1 has the key (P1, empty), a
    // reply to entry 50 in it has (P1, 50).
    return std::make_shared<ProjectProgressStorageKeyModel>(pjId, m_progressData ? m_progressData->rpId : QString());
}

ProjectReplyProgressViewController::Published ProjectReplyProgressViewController::publishedHandler() const
{
    // Captures nothing of the composer, which may be gone by then; the hub and its module are
    // looked up when the handler runs, and either may be null.
    return [](const std::shared_ptr<ProjectProgressData> &sent) {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        if (const auto projects = hub ? hub->projectModule() : nullptr)
            projects->projectProgressPublish(sent, QString());
    };
}

void ProjectReplyProgressViewController::publicAction()
{
    // With neither a project nor an entry to answer there is no target, so nothing is sent and the
    // composer stays open.
    if (m_pjId.isEmpty() && !m_progressData)
        return;
    WorkBaseReplyViewController::publicAction();
    // A recording still running stops the sending here, before the voice file path is read.
    if (isRecording()) {
        ProgressHUD::showToast(this, QStringLiteral("正在录音中~"));
        return;
    }
    const QString content = mentionText();
    const QString voice = voiceFilePath();
    const QString coId = UIViewControllerPelmo::coId(this);
    auto param = ServiceParam::param(getReplyTag(), coId);
    if (NSStrUtil::isEmptyOrNull(content) && voice.isEmpty()) {
        ProgressHUD::showToast(this, m_progressData ? QStringLiteral("回复内容不能为空!") : QStringLiteral("内容不能为空!"));
        return;
    }
    auto entry = std::make_shared<ProjectProgressData>();
    if (m_progressData) {
        param->put(QStringLiteral("pjId"), m_progressData->pjId);
        param->put(QStringLiteral("upId"), m_progressData->rpId);
        entry->pjId = m_progressData->pjId;
        entry->root = false;
        entry->upId = m_progressData->rpId;
        // upId names the entry answered, prId the root of the thread. Answering root 50 gives upId
        // 50 and prId 50; answering reply 61 under that root gives upId 61 and prId 50, so replies
        // at any depth stay with their root.
        entry->prId = m_progressData->root ? m_progressData->rpId : m_progressData->prId;
        // The waiting row names whom it answers, as the server's will; the
        // request names him for a reply to a reply only.
        entry->up_mid = m_progressData->mid;
        if (!m_progressData->root)
            param->put(QStringLiteral("up_mid"), m_progressData->mid);
    } else {
        param->put(QStringLiteral("pjId"), m_pjId);
        entry->pjId = m_pjId;
        entry->root = true;
    }
    param->put(QStringLiteral("content"), content);
    putPlace(*param, *entry);
    const QString me = PelmoMainModuleProtocol::currentMid();
    // As typed, a face from the keyboard by its code (the view holds its picture).
    entry->content = textView()->text();
    entry->mid = me;
    entry->setUserMid(me);
    entry->setCoId(coId);
    // Marks the entry as made on this device; its date is the device clock in milliseconds,
    // written as a string.
    entry->local = true;
    entry->cDate = QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!voice.isEmpty())
        entry->playTime = voiceSeconds();
    const auto job = uploadJob(ServiceParam::param(kUploadRequest, coId), kUploadSource);

    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
    if (!outbox)
        return;
    const qint64 msgType = getMsgType();
    // Only a new entry carries the project id on its outbox record; a reply's record gets an empty
    // belongId. Both values are copied into locals so that the lambda does not need the composer.
    const QString belongId = m_progressData ? QString() : m_pjId;
    // Chosen now: the composer is gone when the answer comes.
    const Published onPublished = publishedHandler();
    outbox->sendMsg(
        param, entry,
        [msgType, belongId](const std::shared_ptr<PelmoMsgSenderModel> &record) {
            record->msgType = msgType;
            record->belongId = belongId;
        },
        job->files().isEmpty() ? nullptr : job,
        [entry, onPublished](bool success, const QVRResponsePtr &result) {
            if (!success) {
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
                const QString message = answer ? answer->msg : QString();
                // The toast goes to the key window, since the composer is closed, and is shown
                // from the main thread; an answer without a message fails silently here.
                dispatchMainAsync([message] {
                    if (!message.isEmpty() && Window::keyWindow())
                        ProgressHUD::showToast(Window::keyWindow(), message);
                });
                return;
            }
            dispatchMainAsync([entry, onPublished] {
                if (onPublished)
                    onPublished(entry);
            });
        });
    // Reached once the outbox has taken the entry, whatever the later answer; the earlier returns
    // leave the composer open with its text.
    close(true);
}
