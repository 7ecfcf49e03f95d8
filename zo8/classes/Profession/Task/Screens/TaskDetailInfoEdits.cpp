// The information tab's edits of the task detail: one field per request
// (723), the urgency sheet and the mute switch (731); its complete, restart
// and delete; the task's messages; the refresh of the screen beneath.

#include "TaskDetailViewController.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskMsgGroupData.h"
#include "Profession/Task/Model/TaskStore.h"
#include "Profession/Task/Lists/TaskListRequests.h"
#include "Profession/Task/TaskModule.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

#include "foundation/NotificationCenter.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Switch.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// The conversation row follows the task and the lists hear of it.
void syncRow(const TaskData &task)
{
    // Copies from the task to the row, so callers must set the task's fields first. A task without
    // a conversation row skips the copy, but the notification below still goes out.
    if (auto row = TaskMsgGroupData::rowOf(task.tkId)) {
        row->tType = task.tType;
        row->tmRemind = task.tmRemind;
        row->updateToStorage();
    }
    NotificationCenter::defaultCenter().post(TaskMsgGroupData::kAlertUpdateNotification, QVariant());
}

// Null when the hub is missing or its module is of another type, so callers test the result. They
// use the pointer at once and don't keep it, as it isn't theirs.
PelmoMsgReceiveModule *detailReceiver()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr;
}

// Confirmation shared by complete, restart and delete. The callback may run long after the call
// returned, which is why callers capture the screen weakly.
void ask(const QString &title, std::function<void()> onConfirm)
{
    auto *alert = new AlertView(title, QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [onConfirm](int, const QString &chosen) {
                                    // The choice is recognised by its text, so this literal must
                                    // stay equal to the button's label above. Cancelling matches
                                    // nothing and leaves the task untouched.
                                    if (chosen == QStringLiteral("确定"))
                                        onConfirm();
                                });
    alert->show();
}

}  // namespace

Switch *TaskDetailViewController::muteSwitch() const
{
    return m_muteSwitch;
}

// The common route of the single-field edits. The local change is passed in as `complete` and runs
// after the server's consent, provided the screen still exists.
void TaskDetailViewController::updateInfoToServer(const QString &key, const QString &value, std::function<void()> complete)
{
    // A missing task, a null key or a missing hub all end here without a request and without a
    // message.
    PelmoMainModule *hub = m_task && !key.isNull() ? PelmoMainModule::mainModule() : nullptr;
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(kFieldRequest);
    // The field is named once and then sent under its own name: a title "Plan" goes out as
    // edName=title and title=Plan, together with the task id.
    param->put(QStringLiteral("edName"), key);
    param->put(key, value);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    QPointer<TaskDetailViewController> self(this);
    // Copied now, because by the time of the answer the screen may be gone or hold another record.
    const QString tkId = m_task->tkId;
    network->baseNetworkTask(
        param,
        [self, complete, tkId](const QVRResponsePtr &) {
            // The server has taken the edit even though the screen is closed, so other screens are
            // still told. `complete` is not run in this case.
            if (!self) {
                PelmoRecordChange::announce(PelmoRecordChange::Kind::Task, tkId);
                return;
            }
            // The local record changes before the announcement and the redraw, so whoever reads
            // this record in response finds the new value.
            if (complete)
                complete();
            PelmoRecordChange::announce(PelmoRecordChange::Kind::Task, tkId);
            self->showInfo();
            self->update();
            // The screen beneath is refreshed a second later. Passing the screen as context drops
            // the timer if it is destroyed first.
            QTimer::singleShot(1000, self, [self] {
                if (self)
                    self->UpDataAction();
            });
        },
        [self](const QVRResponsePtr &error) {
            // Empty when the answer carries no readable message; then the failure stays without a
            // toast.
            const QString text = failureText(error);
            if (self && !text.isEmpty())
                ProgressHUD::showToast(self, text);
        });
}

// Asks for one of two levels and leaves the sending to setUrgency. The sheet reports the chosen
// title, so these literals must match the comparisons in the callback; cancelling matches neither.
void TaskDetailViewController::changeUrgency()
{
    if (!m_task || !m_task->couldEdit())
        return;
    QPointer<TaskDetailViewController> self(this);
    auto *sheet = new ActionSheet(QStringLiteral("修改任务紧急程度"), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("普通任务"), QStringLiteral("紧急任务")},
                                  [self](int, const QString &title) {
                                      if (!self)
                                          return;
                                      if (title == QStringLiteral("普通任务"))
                                          self->setUrgency(1);
                                      else if (title == QStringLiteral("紧急任务"))
                                          self->setUrgency(TaskData::kUrgent);
                                  });
    sheet->show();
}

// Sends the level like any other field, but writes it to the record the screen holds when the
// answer arrives, not to the one it held at the time of the tap.
void TaskDetailViewController::setUrgency(qint64 tType)
{
    QPointer<TaskDetailViewController> self(this);
    updateInfoToServer(QStringLiteral("tType"), QString::number(tType), [self, tType] {
        if (!self || !self->m_task)
            return;
        self->m_task->tType = tType;
        // After the assignment, since the row copies its level from the task.
        syncRow(*self->m_task);
    });
}

// Unlike the other edits, this one sets the task before the server answers and takes it back on
// refusal. Starting from "1", switching on sets "2" at once; if refused, task, row and switch
// return to "1" and off.
void TaskDetailViewController::messageAlert(bool on)
{
    PelmoMainModule *hub = m_task ? PelmoMainModule::mainModule() : nullptr;
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    // Must be read before the task is overwritten below; it is the value a refusal restores.
    const QString before = m_task->tmRemind;
    const QString value = on ? QStringLiteral("2") : QStringLiteral("1");
    auto param = ServiceParam::param(kMuteRequest, m_task->coId());
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("tmRemind"), value);
    // The task changes now, but the conversation row waits for the answer.
    m_task->tmRemind = value;
    const std::shared_ptr<TaskData> task = m_task;
    QPointer<TaskDetailViewController> self(this);
    // Success needs only the task, so the row is brought up to date even if the screen has been
    // closed.
    network->baseNetworkTask(
        param, [task](const QVRResponsePtr &) { syncRow(*task); },
        [self, task, before](const QVRResponsePtr &error) {
            // The server refused: switch, task and row show what it keeps.
            task->tmRemind = before;
            // Runs before the test of the screen, so the row is put right and the lists are told
            // even after it closed.
            syncRow(*task);
            if (!self)
                return;
            // A reload meanwhile may have replaced the screen's record of
            // this task; the server's refusal holds for that one too.
            if (self->m_task && self->m_task != task && self->m_task->tkId == task->tkId)
                self->m_task->tmRemind = before;
            // The switch is touched only while the screen still shows this very task.
            if (self->m_muteSwitch && self->m_task && self->m_task->tkId == task->tkId) {
                // Keeps the switch from signalling while it is put back, so that the correction
                // isn't taken for a new tap by the member.
                const QSignalBlocker quiet(self->m_muteSwitch);
                self->m_muteSwitch->setOn(before == QLatin1String("2"));
            }
            const QString text = failureText(error);
            if (!text.isEmpty())
                ProgressHUD::showToast(self, text);
        });
}

// Finds the screen beneath by this one's place in the stack: in [list, detail] the index is 1 and
// the list at 0 is refreshed. Index 0 has nothing beneath, and -1 means this screen isn't in the
// stack or has no navigation controller.
void TaskDetailViewController::UpDataAction()
{
    NavigationController *nav = navigationController();
    const QList<ViewController *> stack = nav ? nav->viewControllers() : QList<ViewController *>();
    const qsizetype at = stack.indexOf(this);
    if (at > 0)
        UIViewControllerPelmo::update(stack.at(at - 1));
}

// The information tab's own way to complete a task. It uses a different request from the status
// button, whose complete() sends a step with us=3; both end in afterStep.
void TaskDetailViewController::completeAction()
{
    QPointer<TaskDetailViewController> self(this);
    ask(QStringLiteral("是否完成该任务"), [self] {
        if (self)
            self->sendInfoStatus(kCompleteRequest);
    });
}

void TaskDetailViewController::restartAction()
{
    QPointer<TaskDetailViewController> self(this);
    ask(QStringLiteral("是否重启该任务"), [self] {
        if (self)
            self->sendInfoStatus(kRestartRequest);
    });
}

// Serves completing and restarting, told apart by the request code. The new status isn't written
// locally; afterStep fetches it with the reloaded task.
void TaskDetailViewController::sendInfoStatus(qint64 code)
{
    if (!m_task)
        return;
    auto param = ServiceParam::param(code);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    QPointer<TaskDetailViewController> self(this);
    const QString tkId = m_task->tkId;
    TaskListRequests::send(
        param, this,
        [self, code, tkId](const QVRResponsePtr &) {
            // Announced before the screen is tested, since the status has changed on the server
            // either way.
            PelmoRecordChange::announce(PelmoRecordChange::Kind::Task, tkId);
            if (!self)
                return;
            // The flag tells the notice whether the task was completed (true) or restarted
            // (false).
            TaskListRequests::showStatusNotice(self, code == kCompleteRequest);
            self->showInfo();
            self->afterStep();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, failureText(error));
        });
}

// After the server's consent the steps run in a fixed order: mark messages read, drop the stored
// task, announce, refresh the screen beneath, leave.
void TaskDetailViewController::deleteAction()
{
    QPointer<TaskDetailViewController> self(this);
    ask(QStringLiteral("是否删除该任务"), [self] {
        if (!self)
            return;
        // Taken when the member confirms, not when the question appears, and then held until the
        // answer, so the cleanup concerns the task that was deleted.
        const std::shared_ptr<TaskData> task = self->m_task;
        if (!task || task->tkId.isEmpty()) {
            TaskListRequests::toast(self, QStringLiteral("任务不存在或已删除"));
            return;
        }
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto module = hub ? hub->taskModule() : nullptr;
        if (!module)
            return;
        module->deleteTask(task, [self, task](bool ok, const QVRResponsePtr &answer) {
            if (!self)
                return;
            if (!ok) {
                TaskListRequests::toast(self, failureText(answer));
                return;
            }
            // The task's unread messages are settled here, because afterwards there is no task
            // left to open them from.
            if (PelmoMsgReceiveModule *receive = detailReceiver())
                receive->readMessagesForWhere(TaskMsgGroupData::unreadWhere(task->tkId));
            // The list copies go too, so no list shows the task again.
            TaskModule::deleteStoredTask(task->tkId);
            PelmoRecordChange::announce(PelmoRecordChange::Kind::Task, task->tkId);
            // Must come before going back: it locates the screen beneath through this one's
            // position, which is lost once this screen has left the stack.
            self->UpDataAction();
            UIViewControllerPelmo::backAction(self);
        });
    });
}

// Shows the task's stored messages, newest first, in the general message screen, then marks them
// read.
void TaskDetailViewController::btnMsgClick()
{
    QVRDBMapper *db = TaskStore::db();
    NavigationController *nav = navigationController();
    if (!m_task || !db || !nav)
        return;
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController"));
    if (!list)
        return;
    // One condition serves both the search and the marking, so that what is shown and what is
    // marked follow the same rule.
    const QVRDBWhere where = TaskMsgGroupData::messagesWhere(m_task->tkId);
    QVariantList rows;
    for (const auto &row : db->search<PelmoMsgReceivedModel>(where, QStringLiteral("gmtCreate desc"), 0, 1000))
        rows.append(QVariant::fromValue(QVRJsonModelPtr(row)));
    list->setProperty("datas", rows);
    nav->pushViewController(list, true);
    // Comes after the push, so messages aren't marked read when the list screen couldn't be made.
    if (PelmoMsgReceiveModule *receive = detailReceiver())
        receive->readMessagesForWhere(where);
}
