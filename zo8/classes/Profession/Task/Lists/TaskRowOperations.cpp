/*
 * Turns a row's operation name into the matching action on one task, and reports the result
 * through the callbacks of a copied Host. Simple navigation goes through openScreen, while
 * deleting, completing, restarting and pinning send a request and call the host after a successful
 * answer. Status and pin are written into the shared task before the host hears of them, so its
 * callbacks can read the new values. Answers arrive later, so the handlers check the guarded
 * screen pointer before calling back into the host.
 */
#include "TaskRowOperations.h"

#include "TaskListBaseTableViewCell.h"
#include "TaskListChildTableViewCell.h"
#include "TaskListFatherTableViewCell.h"
#include "TaskListRequests.h"

#include "Profession/Task/TaskModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ViewController.h"

TaskRowOperations::TaskRowOperations(Host host) : m_host(std::move(host)) {}

// Creates the screen, lets prepare fill it, and then shows it, so the properties are set before it
// is presented or pushed. Without a starting screen or a registered identifier nothing opens and
// prepare does not run. A push needs a navigation controller; if there is none, the new screen is
// given up with deleteLater because nobody would take it over.
void TaskRowOperations::openScreen(ViewController *from, const QString &identifier,
                                   const std::function<void(ViewController *)> &prepare, bool modal)
{
    if (!from)
        return;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen) {
        Log::info(QStringLiteral("task lists: %1 is not available yet").arg(identifier));
        return;
    }
    if (prepare)
        prepare(screen);
    if (modal) {
        from->presentViewController(new BaseNavViewController(screen), true);
        return;
    }
    if (NavigationController *nav = from->navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// Compares the operation with the cell's constants and runs the first match; an unknown name does
// nothing. Pin and unpin match only while the host handles them, otherwise they fall through the
// remaining tests without effect.
void TaskRowOperations::dispatch(const QString &operation, const TaskDataPtr &task, bool fromCheckBox)
{
    // A report whose value holds no task arrives here as null and is dropped, so the actions below
    // may dereference the task.
    if (!task)
        return;
    using Cell = TaskListBaseTableViewCell;
    if (operation == Cell::kAlert)
        alertSettingAction(task);
    else if (operation == Cell::kDelete)
        deleteAction(task);
    else if (operation == Cell::kEdit)
        editAction(task);
    else if (operation == Cell::kMove)
        moveTaskAction(task);
    else if (operation == Cell::kMore)
        moreAction(task);
    else if ((operation == Cell::kTop || operation == Cell::kCancelTop) && m_host.handlesPin)
        sendPin(task, operation == Cell::kTop);
    else if (operation == Cell::kCompleted || operation == Cell::kReStarted) {
        const bool restart = operation == Cell::kReStarted;
        // The check box already sent its request and showed its notice; only
        // the screen catches up.
        if (fromCheckBox)
            statusDone(task, restart, false);
        else
            sendStatus(task, restart);
    }
}

// Hands over the task's id and company, not the task object itself, unlike the reminder and move
// screens, which receive the model.
void TaskRowOperations::editAction(const TaskDataPtr &task)
{
    openScreen(m_host.screen, QStringLiteral("TaskNewOrEditViewController"),
               [task](ViewController *s) {
                   s->setProperty("tkId", task->tkId);
                   UIViewControllerPelmo::setCoId(s, task->coId());
               },
               true);
}

void TaskRowOperations::alertSettingAction(const TaskDataPtr &task)
{
    openAlertSetting(m_host.screen, QVariant::fromValue(QVRJsonModelPtr(task)));
}

// Static, so a screen without row operations can open the reminder too. The value passed to the
// finish callback is dropped, and finished is connected only if the opened screen implements the
// callback protocol.
void TaskRowOperations::openAlertSetting(ViewController *from, const QVariant &task, std::function<void()> finished)
{
    openScreen(from, QStringLiteral("AlertSettingViewController"),
               [task, finished](ViewController *s) {
                   s->navigationItem()->setTitle(QStringLiteral("提醒设置"));
                   s->setProperty("task", task);
                   auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(s);
                   if (comm && finished)
                       comm->setFinishActionCallback([finished](const QVariant &) { finished(); });
               },
               true);
}

void TaskRowOperations::moveTaskAction(const TaskDataPtr &task)
{
    openScreen(m_host.screen, QStringLiteral("ProjectSelectViewController"),
               [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); }, true);
}

// Asks first, then deletes through the task module, and tells the host only after a successful
// answer. A failed delete shows the failure message and leaves the host's list as it is.
void TaskRowOperations::deleteAction(const TaskDataPtr &task)
{
    // The handlers capture a copy of the host instead of this, so they do not depend on the
    // operations object still existing. The copied screen pointer becomes null with the screen,
    // which is checked at the confirmation and again when the answer arrives.
    const Host host = m_host;
    auto *alert = new AlertView(QStringLiteral("是否删除此任务？"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [host, task](int, const QString &title) {
                                    if (!host.screen || title != QStringLiteral("确定"))
                                        return;
                                    PelmoMainModule *hub = PelmoMainModule::mainModule();
                                    const auto module = hub ? hub->taskModule() : nullptr;
                                    if (!module)
                                        return;
                                    module->deleteTask(task, [host, task](bool ok, const QVRResponsePtr &answer) {
                                        if (!host.screen)
                                            return;
                                        if (!ok)
                                            TaskListRequests::toast(host.screen, TaskListRequests::failureMessage(answer));
                                        else if (host.deleted)
                                            host.deleted(task);
                                    });
                                });
    alert->show();
}

// Starts from the child row's titles and removes those the root row already shows, comparing the
// exact text. For example, 删除, 提醒 and 移到 with 删除 already shown as a button leave 提醒 and 移到.
QStringList TaskRowOperations::moreTitles(const TaskData &task, bool omitRowButtons)
{
    const QStringList shown = omitRowButtons ? TaskListFatherTableViewCell::rootTitles(task) : QStringList();
    // The same three a child row shows.
    QStringList titles = TaskListChildTableViewCell::childTitles(task);
    for (const QString &title : shown)
        titles.removeAll(title);
    return titles;
}

void TaskRowOperations::moreAction(const TaskDataPtr &task)
{
    if (!m_host.screen)
        return;
    TaskRowOperations *self = this;
    QPointer<ViewController> screen = m_host.screen;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), moreTitles(*task, m_host.moreOmitsRowButtons),
                                  [self, screen, task](int, const QString &title) {
                                      // The operations live as long as their screen.
                                      if (!screen)
                                          return;
                                      // The sheet reports the chosen title, so these texts must
                                      // match the ones moreTitles returns. The cancel title
                                      // matches none of them and does nothing.
                                      if (title == QStringLiteral("删除"))
                                          self->deleteAction(task);
                                      else if (title == QStringLiteral("提醒"))
                                          self->alertSettingAction(task);
                                      else if (title == QStringLiteral("移到"))
                                          self->moveTaskAction(task);
                                  });
    sheet->show(m_host.screen);
}

// Sends the request for a swipe button; the check box takes the other path in dispatch and never
// gets here. The task keeps its old status until the server has accepted the change, and an error
// shows only a message.
void TaskRowOperations::sendStatus(const TaskDataPtr &task, bool restart)
{
    // Restarting names no company; completing names the task's.
    auto param = restart ? ServiceParam::param(TaskListBaseTableViewCell::kRestartRequest)
                         : ServiceParam::param(TaskListBaseTableViewCell::kCompleteRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    TaskRowOperations *self = this;
    QPointer<ViewController> screen = m_host.screen;
    TaskListRequests::send(
        param, screen,
        [self, screen, task, restart](const QVRResponsePtr &) {
            // Completing moves the task to kToAccept and restarting puts it back to kToComplete.
            // This is set even if the screen has gone, since the task is shared; only statusDone
            // needs the screen alive.
            task->status = restart ? TaskData::kToComplete : TaskData::kToAccept;
            if (screen)
                self->statusDone(task, restart);
        },
        [screen](const QVRResponsePtr &error) { TaskListRequests::toast(screen, TaskListRequests::failureMessage(error)); });
}

// Common end of both status paths. The host hears first, then the notice shows unless the check
// box already showed one, and last the surrounding screen updates after a restart.
void TaskRowOperations::statusDone(const TaskDataPtr &task, bool restart, bool notice)
{
    if (m_host.statusChanged)
        m_host.statusChanged(task, restart);
    if (notice)
        TaskListRequests::showStatusNotice(m_host.screen, !restart);
    // The parent updates only if the screen's direct parent widget is itself a ViewController;
    // with another kind of parent this step is skipped.
    if (restart && m_host.restartUpdatesParent && m_host.screen)
        if (auto *father = qobject_cast<ViewController *>(m_host.screen->parentWidget()))
            UIViewControllerPelmo::update(father);
}

// Sends and stores the same state: unpinning sends "2" and leaves isTop at 2, not 0, so code that
// tests for pinned must compare with 1. The host's pinned callback runs after the field has
// changed.
void TaskRowOperations::sendPin(const TaskDataPtr &task, bool pin)
{
    auto param = ServiceParam::param(kPinRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    param->put(QStringLiteral("isTop"), pin ? QStringLiteral("1") : QStringLiteral("2"));
    const Host host = m_host;
    TaskListRequests::send(
        param, host.screen,
        [host, task, pin](const QVRResponsePtr &) {
            // Kept as the request said it: 1 pinned, 2 not.
            task->isTop = pin ? 1 : 2;
            if (host.screen && host.pinned)
                host.pinned(task);
        },
        [host](const QVRResponsePtr &error) { TaskListRequests::toast(host.screen, TaskListRequests::failureMessage(error)); });
}
