// The status steps of the task detail: receive, complete, restart, accept,
// and the creator's urge. Nothing changes locally before the server agrees;
// on success the screen reloads the task and the strip follows.

#include "TaskDetailViewController.h"
#include "ZTAlterVeiw.h"
#include "ZTScoreAlterView.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

namespace {

// Decides by the button's index, where the ask() of the information tab goes by its text. Index 1
// is the confirming button, so adding another before it would shift the meaning.
AlertView *confirm(const QString &title, std::function<void()> onConfirm)
{
    auto *alert = new AlertView(title, QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [onConfirm](int index, const QString &) {
                                    if (index == 1)
                                        onConfirm();
                                });
    alert->show();
    return alert;
}

}  // namespace

// Turns a failure into text for a toast. A null answer or one of another model type gives an empty
// string, which callers take as a sign to show nothing.
QString TaskDetailViewController::failureText(const QVRResponsePtr &error)
{
    const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return failure ? failure->msg : QString();
}

// Step 1 receives the task, 2 completes or restarts it depending on its status, 3 accepts it with
// a score. Each path asks the member first and sends from the dialog's callback; other step
// numbers do nothing.
void TaskDetailViewController::stateBtnAction(int step)
{
    if (!m_task)
        return;
    // This reference is good only for the checks made right here. The callbacks capture the weak
    // screen pointer instead, as the record may be replaced while a dialog is open.
    const TaskData &task = *m_task;
    const QString me = TaskStore::me();
    const bool creator = task.cId == me;
    const bool principal = task.prinId == me;
    QPointer<TaskDetailViewController> self(this);
    if (step == 1) {
        auto *dialog = new ZTAlterVeiw;
        dialog->show();
        dialog->setCustomTextFieldBlock([self](const QString &reply) {
            if (self)
                self->receive(reply);
        });
        return;
    }
    if (step == 2) {
        // Completing and restarting belong to the creator and the principal; for others the button
        // has no effect.
        if (!creator && !principal)
            return;
        const qint64 status = task.status;
        // The status chooses the question: with 2 the member is asked about completing, with 3
        // about restarting. A status in neither group, such as 4, opens no dialog.
        if (status == 1 || status == 2 || status == 5 || status == 6)
            confirm(QStringLiteral("确定完成任务？"), [self] {
                if (self)
                    self->complete();
            });
        else if (status == 3 || status == 7)
            confirm(QStringLiteral("确定重启任务？"), [self] {
                if (self)
                    self->restart();
            });
        return;
    }
    if (step == 3) {
        // Accepting needs a task that waits for it, and a role other than principal or outsider:
        // whoever did the work doesn't score it.
        if (task.status != TaskData::kToAccept || roleOf(task) == Role::Principal || roleOf(task) == Role::Other)
            return;
        auto *dialog = new ZTScoreAlterView;
        dialog->show();
        dialog->setScoreAlterViewBlock([self](int stars, const QString &comment) {
            if (self)
                self->accept(stars, comment);
        });
    }
}

// Common route of the steps: the code and the task id, then the extra pairs. On success it
// announces, shows `done` if there is any text, runs `succeeded`, and reloads.
void TaskDetailViewController::sendStep(qint64 code, const QList<QPair<QString, QString>> &pairs, const QString &done,
                                        bool withCompany, std::function<void()> succeeded)
{
    PelmoMainModule *hub = m_task ? PelmoMainModule::mainModule() : nullptr;
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    // Decides whether the task's company goes with the request. Restart is the one step here sent
    // without it.
    auto param = withCompany ? ServiceParam::param(code, m_task->coId()) : ServiceParam::param(code);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    for (const auto &[key, value] : pairs)
        param->put(key, value);
    QPointer<TaskDetailViewController> self(this);
    const QString tkId = m_task->tkId;
    network->baseNetworkTask(
        param,
        [self, done, succeeded, tkId](const QVRResponsePtr &) {
            // The parent's sub-task list and other open lists follow the step.
            PelmoRecordChange::announce(PelmoRecordChange::Kind::Task, tkId);
            if (!self)
                return;
            if (!done.isEmpty())
                ProgressHUD::showToast(self, done, 2000);
            // Runs before afterStep starts the reload, so dropListCopies still works from the
            // record the screen holds.
            if (succeeded)
                succeeded();
            self->afterStep();
        },
        [self](const QVRResponsePtr &error) {
            const QString text = failureText(error);
            if (self && !text.isEmpty())
                ProgressHUD::showToast(self, text);
        });
}

// Also called by the information tab after its complete and restart. It refreshes the task, the
// progress tab and the screen beneath, so a step shows in all three places.
void TaskDetailViewController::afterStep()
{
    loadDataFromServer();
    updatePorgrssView();
    UpDataAction();
}

// Removes this member's stored list copies of the task. The values bind by position, so member,
// company and task id must keep the order of the question marks.
void TaskDetailViewController::dropListCopies()
{
    QVRDBMapper *db = TaskStore::db();
    if (!db || !m_task)
        return;
    // The member's single-task copy (temp 1) stays.
    db->deleteWithClass(QVRRecordClass::of<TaskData>(),
                        QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=? and tkId=?"),
                                   {TaskStore::me(), m_task->coId(), m_task->tkId}));
}

// The member's reply goes along as the step's content. No success text is passed, so the reloaded
// screen is the only sign.
void TaskDetailViewController::receive(const QString &reply)
{
    sendStep(kStepRequest, {{QStringLiteral("us"), QStringLiteral("2")}, {QStringLiteral("content"), reply}}, QString(), true);
}

void TaskDetailViewController::complete()
{
    // Settled before sending, as the record may have changed by the time of the answer. Only a
    // creator's completion drops the list copies; after a principal's they stay.
    const bool creator = m_task && m_task->cId == TaskStore::me();
    QPointer<TaskDetailViewController> self(this);
    sendStep(kStepRequest, {{QStringLiteral("us"), QStringLiteral("3")}}, QStringLiteral("任务完成"), true, [self, creator] {
        if (self && creator)
            self->dropListCopies();
    });
}

// Has its own request code instead of a `us` value, and no local cleanup.
void TaskDetailViewController::restart()
{
    sendStep(kRestartRequest, {}, QStringLiteral("任务重启"), false);
}

// Sends stars and comment in one step with us=7, then drops the list copies, whoever accepted.
void TaskDetailViewController::accept(int stars, const QString &comment)
{
    QPointer<TaskDetailViewController> self(this);
    sendStep(kStepRequest,
             {{QStringLiteral("us"), QStringLiteral("7")}, {QStringLiteral("content"), comment},
              {QStringLiteral("starLevel"), QString::number(stars)}},
             QString(), true, [self] {
                 if (self)
                     self->dropListCopies();
             });
}

// Urges the principal. The task doesn't change, so nothing is reloaded or announced. The callbacks
// don't use the screen: their toasts go to the key window and appear even after it closed.
void TaskDetailViewController::rightBtnAction()
{
    PelmoMainModule *hub = m_task ? PelmoMainModule::mainModule() : nullptr;
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    // Sent with the task's own company, so rights are checked where it lives.
    auto param = ServiceParam::param(kUrgeRequest, m_task->coId());
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("memberId"), m_task->prinId);
    param->put(QStringLiteral("shakeType"), QStringLiteral("25"));
    network->baseNetworkTask(
        param, [](const QVRResponsePtr &) { NetErrorHandle::showToastOnKeyWindow(QStringLiteral("任务催办提醒发送成功~")); },
        [](const QVRResponsePtr &error) {
            const QString text = failureText(error);
            if (!text.isEmpty())
                NetErrorHandle::showToastOnKeyWindow(text);
        });
}
