// The information tab's title, remark, visibility and time editors: each
// opens its screen and sends the returned value as one field (723); the task
// changes only once the server agreed. Also the links to the task's origin
// (chat or discussion history) and its project.

#include "TaskDetailViewController.h"
#include "Profession/Task/Lists/TaskRowOperations.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/TaskModule.h"
#include "Profession/Task/Model/TaskStore.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

namespace {

// Pushes the editor of that identifier; its finish callback gets `done`.
bool pushEditor(ViewController *from, const QString &identifier, const std::function<void(ViewController *)> &prepare,
                QVRViewControllerCommProtocol::Callback done)
{
    // Shared route of the editors and links below: instantiate by identifier, prepare, attach the
    // callback, push. It returns false, with a log line, when the screen can't be made or the
    // caller sits in no navigation controller.
    ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    NavigationController *nav = from->navigationController();
    if (!editor || !nav) {
        Log::info(QStringLiteral("task detail: %1 is not available").arg(identifier));
        // The editor is created before the navigation controller is tested, so it can exist here
        // without ever being shown. No stack will own it, so it has to be released here.
        if (editor)
            editor->deleteLater();
        return false;
    }
    // Properties are set before the push, so the screen already has its input when it comes up.
    prepare(editor);
    // A screen that doesn't implement the protocol is still pushed; it just gets no callback. The
    // links to project, chat and discussion pass an empty callback, so nothing is attached for
    // them.
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor);
    if (comm && done)
        comm->setFinishActionCallback(std::move(done));
    nav->pushViewController(editor, true);
    return true;
}

// Shared by the begin and end editors, so both refuse a reversed span with the same words.
const QString kEndBeforeBegin = QStringLiteral("结束时间不能小于开始时间~");

// Both set (an unset time is empty or "0") and the end earlier: as the form's
// time screen refuses it.
bool endsBeforeBegin(const QString &begin, const QString &end)
{
    // toLongLong gives 0 for empty text and for "0", so both kinds of unset time fail the b > 0 or
    // e > 0 test. With begin "200" and end "100" the result is true; with end "", "0" or "200" it
    // is false, so equal times are accepted.
    const qint64 b = begin.toLongLong();
    const qint64 e = end.toLongLong();
    return b > 0 && e > 0 && e < b;
}

}  // namespace

// Opens for members without the edit right too, as a read-only view. The property "edit" works the
// opposite way in the remark editor: here its presence locks the field, there it unlocks it, so
// the two conditions must stay reversed.
void TaskDetailViewController::editTitle()
{
    if (!m_task)
        return;
    // The closures hold this record by shared pointer, so it outlives the editor even if a reload
    // gives the screen another one. The screen itself is held weakly, because it may be closed
    // before the value comes back.
    const auto task = m_task;
    QPointer<TaskDetailViewController> self(this);
    pushEditor(
        this, QStringLiteral("TaskDetailEditTitleViewController"),
        [task](ViewController *editor) {
            editor->setProperty("title", task->title);
            // Read-only without the right.
            if (!task->couldEdit())
                editor->setProperty("edit", QStringLiteral("edit"));
        },
        [self, task](const QVariant &value) {
            const QString text = value.toString();
            if (!self)
                return;
            // The last argument runs in the success handler, so a refused title leaves the task as
            // it was.
            self->updateInfoToServer(QStringLiteral("title"), text, [task, text] {
                task->title = text;
                if (const auto module = PelmoMainModule::mainModule()->taskModule())
                    module->taskHaveEdit(task);
            });
        });
}

// The value travels under two names: the editor receives it as "remark", the server and the task
// know it as "content". As with the title, the screen opens for reading even when the member may
// not edit.
void TaskDetailViewController::editRemark()
{
    if (!m_task)
        return;
    const auto task = m_task;
    QPointer<TaskDetailViewController> self(this);
    pushEditor(
        this, QStringLiteral("TaskDetailEditRemarkViewController"),
        [task](ViewController *editor) {
            editor->setProperty("remark", task->content);
            // The remark editor is editable only with the marker.
            if (task->couldEdit())
                editor->setProperty("edit", QStringLiteral("edit"));
        },
        [self, task](const QVariant &value) {
            const QString text = value.toString();
            // Without the screen the returned text is dropped, since the request is sent through
            // it.
            if (self)
                self->updateInfoToServer(QStringLiteral("content"), text, [task, text] { task->content = text; });
        });
}

void TaskDetailViewController::editVisibility()
{
    // Unlike title and remark, this editor has no reading mode here, so a member without the right
    // doesn't get it at all. The two time editors follow the same rule.
    if (!m_task || !m_task->couldEdit())
        return;
    const auto task = m_task;
    QPointer<TaskDetailViewController> self(this);
    pushEditor(
        this, QStringLiteral("TaskVisibilitySelectViewController"),
        [task](ViewController *editor) {
            editor->setProperty("vb", QVariant::fromValue(task->vb));
            // Set only for a task within a project; otherwise the editor keeps whatever it has
            // when no project is given.
            if (!task->pjId.isEmpty())
                editor->setProperty("pjId", task->pjId);
            UIViewControllerPelmo::setCoId(editor, task->coId());
        },
        [self, task](const QVariant &value) {
            // The number is parsed once and used for both the request and the local task, so the
            // two can't differ. Text that is no number would become 0.
            const qint64 vb = value.toLongLong();
            if (self)
                self->updateInfoToServer(QStringLiteral("vb"), QString::number(vb), [task, vb] { task->vb = vb; });
        });
}

// Offers the stored begin time, checks the picked one against the task's end, and sends it as one
// field. The end editor mirrors this with the roles swapped.
void TaskDetailViewController::editBeginTime()
{
    if (!m_task || !m_task->couldEdit())
        return;
    const auto task = m_task;
    QPointer<TaskDetailViewController> self(this);
    pushEditor(
        this, QStringLiteral("SelectTimeViewController"),
        [task](ViewController *picker) {
            picker->navigationItem()->setTitle(QStringLiteral("开始时间"));
            picker->setProperty("currentTime", task->bDate);
        },
        [self, task](const QVariant &result) {
            // The picker returns a map, not a plain value. A missing "timestamp" entry gives an
            // empty string, which counts as unset and so passes the order check.
            const QString stamp = result.toMap().value(QStringLiteral("timestamp")).toString();
            if (!self)
                return;
            // The end is read when the picker returns, not when it was opened, so a change to this
            // record in between is taken into account. With an end of "500", a picked "600" is
            // refused and "500" is accepted.
            if (endsBeforeBegin(stamp, task->eDate)) {
                ProgressHUD::showToast(self, kEndBeforeBegin);
                // Leaving here sends nothing, so server and task both keep the former begin time.
                return;
            }
            self->updateInfoToServer(QStringLiteral("bDate"), stamp, [task, stamp] { task->bDate = stamp; });
        });
}

// Shares its picker screen with the begin editor; the navigation title tells the member which of
// the two times is being set.
void TaskDetailViewController::editEndTime()
{
    if (!m_task || !m_task->couldEdit())
        return;
    const auto task = m_task;
    QPointer<TaskDetailViewController> self(this);
    pushEditor(
        this, QStringLiteral("SelectTimeViewController"),
        [task](ViewController *picker) {
            picker->navigationItem()->setTitle(QStringLiteral("结束时间"));
            // An unset end ("0") starts the picker at now.
            picker->setProperty("currentTime", task->eDate == QLatin1String("0") ? QString() : task->eDate);
        },
        [self, task](const QVariant &result) {
            const QString stamp = result.toMap().value(QStringLiteral("timestamp")).toString();
            if (!self)
                return;
            // The stored begin goes first and the picked end second; swapped, the check would
            // refuse valid spans. With a begin of "500", a picked "400" is refused, while a begin
            // of "0" lets any end through.
            if (endsBeforeBegin(task->bDate, stamp)) {
                ProgressHUD::showToast(self, kEndBeforeBegin);
                return;
            }
            self->updateInfoToServer(QStringLiteral("eDate"), stamp, [task, stamp] { task->eDate = stamp; });
        });
}

// Tells whether the project link can lead anywhere: the task needs a project id, a known
// belongType and a screen registered for that type. A new type needs a branch here and a matching
// one in turnToProject.
bool TaskDetailViewController::projectOpens(const TaskData &task)
{
    if (task.pjId.isEmpty())
        return false;
    if (task.belongType == 1)
        return ControllerManager::contains(QStringLiteral("ProjectDetailViewController"));
    if (task.belongType == 2)
        return ControllerManager::contains(QStringLiteral("CostConsultProjectDetailViewController"));
    // A project of any other type has no screen to go to, so its link stays without effect.
    return false;
}

void TaskDetailViewController::turnToProject()
{
    // Past this check belongType is 1 or 2 and the matching screen is registered, which is why one
    // flag is enough to choose between the two below.
    if (!m_task || !projectOpens(*m_task))
        return;
    const auto task = m_task;
    const bool cost = task->belongType == 2;
    pushEditor(
        this, cost ? QStringLiteral("CostConsultProjectDetailViewController") : QStringLiteral("ProjectDetailViewController"),
        [task, cost](ViewController *screen) {
            screen->setProperty("pjId", task->pjId);
            // The two project screens take different input besides the id: the cost one needs the
            // task's company, the other is told to start at its progress.
            if (cost)
                UIViewControllerPelmo::setCoId(screen, task->coId());
            else
                screen->setProperty("firstToProgress", true);
        },
        {});
}

// originType picks the path: 1 leads to the chat history, 2 to the discussion, and any other value
// does nothing. The chat opens at once, while the discussion must first be loaded to see whether
// the member takes part.
void TaskDetailViewController::turnToSource()
{
    if (!m_task)
        return;
    const auto source = m_task->taskSource();
    if (m_task->originType == 1) {
        // The cast gives null both for a missing source and for one of another type, so an
        // originType that doesn't match its source ends quietly here.
        const auto chat = std::dynamic_pointer_cast<TaskSourceFromChat>(source);
        if (!chat)
            return;
        const QString me = TaskStore::me();
        // Only a party of the chat may read it.
        const QString other = chat->fmMid == me ? chat->toMid : chat->toMid == me ? chat->fmMid : QString();
        // For member A, a message from A to B or from B to A gives B. A message between B and C
        // gives an empty id, and the history stays closed.
        if (other.isEmpty())
            return;
        // Parsed to a number so that one can be added: a sendNo of "41" gives prevId "42" and
        // selectId "41".
        const qint64 sendNo = chat->sendNo.toLongLong();
        pushEditor(
            this, QStringLiteral("TalkRemoteHistoryViewController"),
            [other, sendNo](ViewController *screen) {
                screen->setProperty("friendMid", other);
                screen->setProperty("prevId", QString::number(sendNo + 1));
                screen->setProperty("selectId", QString::number(sendNo));
                screen->setProperty("couldSearch", true);
            },
            {});
        return;
    }
    if (m_task->originType != 2)
        return;
    const auto reply = std::dynamic_pointer_cast<TaskSourceFromDiscuss>(source);
    const auto module = std::dynamic_pointer_cast<DiscussModule>(PelmoMainModule::mainModule()->discussModule());
    // Both are tested before the progress display goes up, so an early return can't leave it
    // standing.
    if (!reply || !module)
        return;
    ProgressHUD::showHUDAddedTo(this);
    QPointer<TaskDetailViewController> self(this);
    const qint64 rpId = reply->rpId.toLongLong();
    // The screen's company, else the task's (openers rarely set one).
    QString coId = UIViewControllerPelmo::coId(this);
    // The fallback has to be settled before the call, because the discussion is requested with
    // this company.
    if (coId.isEmpty())
        coId = m_task->coId();
    module->loadSingleDisscussFromServer(reply->dId, coId, [self, rpId](const std::shared_ptr<DiscussData> &discussion) {
        if (!self)
            return;
        // Comes before the checks, so that the display is removed on the refusing path as well as
        // on the opening one.
        ProgressHUD::hideAllHUDsForView(self);
        // A discussion that didn't load and one the member takes no part in end in the same
        // message.
        if (!discussion || !discussion->manIsParticipant(TaskStore::me())) {
            ProgressHUD::showToast(self, QStringLiteral("你不是会议参与人!"));
            return;
        }
        pushEditor(
            self, QStringLiteral("DiscussRemoteProgressViewController"),
            [discussion, rpId](ViewController *screen) {
                // The model travels as a shared pointer inside the variant, so the new screen can
                // keep it after this callback ends.
                screen->setProperty("tkData", QVariant::fromValue(QVRJsonModelPtr(discussion)));
                screen->setProperty("couldSearch", true);
                // As for chats, prevId lies one above the selected entry: rpId 9 gives "10" and
                // "9".
                screen->setProperty("prevId", QString::number(rpId + 1));
                screen->setProperty("selectId", QString::number(rpId));
            },
            {});
    });
}

// Goes through the row operations the lists use instead of pushEditor, and doesn't ask for the
// edit right. The callback redraws the information once the setting has been handled.
void TaskDetailViewController::editAlert()
{
    if (!m_task)
        return;
    QPointer<TaskDetailViewController> self(this);
    TaskRowOperations::openAlertSetting(this, taskValue(), [self] {
        if (self)
            self->showInfo();
    });
}
