// The information tab's title, remark and visibility editors: each opens its
// screen and sends the returned value as one field (723); the task changes
// only once the server agreed.

#include "TaskDetailViewController.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/TaskModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "ui/NavigationController.h"

#include <QPointer>

namespace {

// Pushes the editor of that identifier; its finish callback gets `done`.
bool pushEditor(ViewController *from, const QString &identifier, const std::function<void(ViewController *)> &prepare,
                QVRViewControllerCommProtocol::Callback done)
{
    ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    NavigationController *nav = from->navigationController();
    if (!editor || !nav) {
        Log::info(QStringLiteral("task detail: %1 is not available").arg(identifier));
        if (editor)
            editor->deleteLater();
        return false;
    }
    prepare(editor);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor))
        comm->setFinishActionCallback(std::move(done));
    nav->pushViewController(editor, true);
    return true;
}

}  // namespace

void TaskDetailViewController::editTitle()
{
    if (!m_task)
        return;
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
            self->updateInfoToServer(QStringLiteral("title"), text, [task, text] {
                task->title = text;
                if (const auto module = PelmoMainModule::mainModule()->taskModule())
                    module->taskHaveEdit(task);
            });
        });
}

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
            if (self)
                self->updateInfoToServer(QStringLiteral("content"), text, [task, text] { task->content = text; });
        });
}

void TaskDetailViewController::editVisibility()
{
    if (!m_task || !m_task->couldEdit())
        return;
    const auto task = m_task;
    QPointer<TaskDetailViewController> self(this);
    pushEditor(
        this, QStringLiteral("TaskVisibilitySelectViewController"),
        [task](ViewController *editor) {
            editor->setProperty("vb", QVariant::fromValue(task->vb));
            if (!task->pjId.isEmpty())
                editor->setProperty("pjId", task->pjId);
            UIViewControllerPelmo::setCoId(editor, task->coId());
        },
        [self, task](const QVariant &value) {
            const qint64 vb = value.toLongLong();
            if (self)
                self->updateInfoToServer(QStringLiteral("vb"), QString::number(vb), [task, vb] { task->vb = vb; });
        });
}
