/*
 * Fills and lays out the rows of a project's task list and handles taps on their buttons.
 * configuration() passes a task down to the base class first, then sets the project-specific views
 * and lays the row out again, because the positions depend on the text. Each layoutSubviews()
 * likewise starts from its base class's result and adjusts it. The check box sends its own request
 * and updates the task when the answer arrives, whereas the add button only reports the tap.
 */
#include "ProjectTaskListTableViewCell.h"

#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QPointer>

namespace {
constexpr int kAddButtonSize = 36;
}  // namespace

ProjectTaskListBaseTableViewCell::ProjectTaskListBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TaskListBaseTableViewCell(reuseIdentifier, parent)
{
    btnComplete()->setAction([this] { btnCompleteAction(); });
}

// Completing a task sets it to kToAccept, so the box is ticked at once, before anyone has accepted
// the work. The same test decides whether the next tap restarts or completes.
bool ProjectTaskListBaseTableViewCell::isChecked(const TaskData &task)
{
    return task.status == TaskData::kToAccept || task.status == TaskData::kAccepted;
}

// Each title has its own condition, so the list may be empty: a participant with neither delete
// nor edit rights gets no button while the task is in kToAccept. In kAccepted the reminder is
// offered again.
QStringList ProjectTaskListBaseTableViewCell::titlesFor(const TaskData &task)
{
    QStringList titles;
    if (task.couldDelete())
        titles << QStringLiteral("删除");
    if (task.status != TaskData::kToAccept && task.isParticipant())
        titles << QStringLiteral("提醒");
    // A move needs the project picker; without it the button would be a dead tap.
    if (task.couldEdit() && ControllerManager::contains(QStringLiteral("ProjectSelectViewController")))
        titles << QStringLiteral("移到");
    return titles;
}

QStringList ProjectTaskListBaseTableViewCell::rightButtonTitles() const
{
    // Without a task the row has no swipe buttons.
    return m_task ? titlesFor(*m_task) : QStringList();
}

void ProjectTaskListBaseTableViewCell::configuration(const TaskDataPtr &task)
{
    // The base class is given a null task too; only the project-specific part below is skipped for
    // it.
    TaskListBaseTableViewCell::configuration(task);
    if (!task)
        return;
    // Every row is of this project: no project mark.
    pjImage()->hide();
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // The principal is looked up in the task's own company. With no hub or no such contact the
    // name is empty and the line reads just "负责".
    const auto contact = hub ? hub->contact(task->prinId, task->coId()) : std::nullopt;
    principal()->setText(QStringLiteral("%1负责").arg(contact ? contact->displayName : QString()));
    btnComplete()->setImage(QPixmap::fromImage(PelmoImage::imageNamed(
        isChecked(*task) ? QStringLiteral("btn_check_normal") : QStringLiteral("btn_uncheck_normal"))));
    layoutSubviews();
}

void ProjectTaskListBaseTableViewCell::layoutSubviews()
{
    TaskListBaseTableViewCell::layoutSubviews();
    Label *line = principal();
    // Shrinks the line to its text plus 10 pixels, but never beyond the width the base layout gave
    // it. With 200 available, a text of 90 gives 100 and the clock moves to x + 100; a text of 250
    // keeps 200.
    const int width = qMin(line->width(), UIStyle::textWidth(line->font(), line->text()) + 10);
    line->resize(width, line->height());
    imageClock()->move(line->x() + width, imageClock()->y());
}

void ProjectTaskListBaseTableViewCell::btnCompleteAction()
{
    // Holds the task itself, since the row may show another one by the time the answer comes.
    const TaskDataPtr task = m_task;
    if (!task)
        return;
    // Fixed at the tap and reused in the answer, so request, new status, report and toast agree
    // even if the status changes in between.
    const bool restart = isChecked(*task);
    auto param = ServiceParam::param(restart ? kRestartRequest : kCompleteRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    QPointer<ProjectTaskListBaseTableViewCell> self(this);
    QPointer<ViewController> screen(containerViewController());
    TaskListRequests::send(
        param, screen.data(),
        [self, screen, task, restart](const QVRResponsePtr &) {
            // Changed only now: a refusal leaves the task as it was, so the
            // next tap asks the same again.
            task->status = restart ? TaskData::kToComplete : TaskData::kToAccept;
            // The task is updated even when the row is gone or reused; only the report and the
            // redraw need a row still showing it.
            if (self && self->m_task == task) {
                self->report(restart ? kReStarted : kCompleted);
                // Tested again because whoever receives the report may destroy this row or give it
                // another task.
                if (self && self->m_task == task)
                    self->configuration(task);
            }
            TaskListRequests::toast(screen, restart ? QStringLiteral("重启了任务") : QStringLiteral("完成了任务"));
        },
        [screen](const QVRResponsePtr &error) { TaskListRequests::toast(screen, TaskListRequests::failureMessage(error)); });
}

// ---------------------------------------------------------------- parent row

ProjectTaskListFatherTableViewCell::ProjectTaskListFatherTableViewCell(QWidget *parent)
    : ProjectTaskListBaseTableViewCell(kIdentifier, parent), m_btnAdd(new Button(contentView()))
{
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_btnAdd->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("addicon_type1"))));
    // Margins of 8 on each side leave 20 by 20 for the icon inside the 36-pixel button.
    m_btnAdd->setContentEdgeInsets(QMargins(8, 8, 8, 8));
    m_btnAdd->setAction([this] { btnAddAction(); });
}

void ProjectTaskListFatherTableViewCell::configuration(const TaskDataPtr &task)
{
    ProjectTaskListBaseTableViewCell::configuration(task);
    // The child form is opened by the list; without it the button would do nothing.
    m_btnAdd->setVisible(ControllerManager::contains(QStringLiteral("TaskNewOrEditViewController")));
    // The base configuration has already laid the row out, but before the button's visibility was
    // set; the room for the texts depends on it, so a second pass is needed.
    layoutSubviews();
}

void ProjectTaskListFatherTableViewCell::btnAddAction()
{
    report(kAdd);
}

void ProjectTaskListFatherTableViewCell::layoutSubviews()
{
    ProjectTaskListBaseTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // In a content view of 320 by 60 the button lands at x 278, y 12, so the limit below is 274.
    m_btnAdd->setGeometry(w - kAddButtonSize - 6, (h - kAddButtonSize) / 2, kAddButtonSize, kAddButtonSize);
    if (m_btnAdd->isVisible()) {
        // The title and the principal line stop before the button.
        const int right = m_btnAdd->x() - 4;
        // Only views that cross the limit are cut: a title at x 50 with width 260 ends at 310 and
        // shrinks to 224. One that starts beyond the limit gets width 0, not a negative one.
        for (QWidget *view : {static_cast<QWidget *>(titleLabel()), static_cast<QWidget *>(principal())})
            if (view->x() + view->width() > right)
                view->resize(qMax(0, right - view->x()), view->height());
        // This mark is moved left at full width instead of being cut.
        if (jinjiTask()->x() + jinjiTask()->width() > right)
            jinjiTask()->move(qMax(0, right - jinjiTask()->width()), jinjiTask()->y());
    }
}

// ---------------------------------------------------------------- child row

ProjectTaskListChildTableViewCell::ProjectTaskListChildTableViewCell(QWidget *parent)
    : ProjectTaskListBaseTableViewCell(kIdentifier, parent)
{
}

void ProjectTaskListChildTableViewCell::layoutSubviews()
{
    ProjectTaskListBaseTableViewCell::layoutSubviews();
    // Children sit indented under their root.
    constexpr int indent = 20;
    // Direct children only: nested widgets move along with their parent and would otherwise shift
    // twice. The shift adds to the x left by the layout above, so 12 becomes 32, while sizes stay
    // the same.
    for (QWidget *view : contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        view->move(view->x() + indent, view->y());
}
