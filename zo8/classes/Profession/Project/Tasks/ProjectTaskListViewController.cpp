/*
 * Fills the table of a project's tasks and answers what its rows report. viewDidLoad prepares the
 * cells and the bar on top of the tabbed base list, and taskCell and heightForRow then give each
 * row its class and height. A cell reports an operation by name through tableViewCell, which
 * passes the task to the matching action. The actions open another screen with the task attached,
 * except deleting, which asks the task module and drops the row once the answer is good. Callbacks
 * that outlive a call hold the screen through a guarded pointer.
 */
#include "ProjectTaskListViewController.h"

#include "ProjectTaskListTableViewCell.h"

#include "Profession/Task/Lists/TaskListRequests.h"
#include "Profession/Task/Lists/TaskLoadMoreTableViewCell.h"
#include "Profession/Task/Lists/TaskRowOperations.h"
#include "Profession/Task/TaskModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QTimer>

ProjectTaskListViewController::ProjectTaskListViewController(QWidget *parent)
    : TaskTabsListViewController(parent, QStringLiteral("filters"), kFilterHeight)
{
    setObjectName(kIdentifier);
}

// Defaulted here and not in the header, because the unique_ptr member needs the complete
// PelmoRecordChangeFollower to destroy it, and the header only declares that class.
ProjectTaskListViewController::~ProjectTaskListViewController() = default;

void ProjectTaskListViewController::viewDidLoad()
{
    TaskTabsListViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("任务"));
    // The cells are registered before the owner type is set below, so rows drawn from then on find
    // their class by identifier. taskCell relies on the two task cells registered here.
    tableView()->registerCell(ProjectTaskListFatherTableViewCell::kIdentifier,
                              [] { return new ProjectTaskListFatherTableViewCell(); });
    tableView()->registerCell(ProjectTaskListChildTableViewCell::kIdentifier,
                              [] { return new ProjectTaskListChildTableViewCell(); });
    tableView()->registerCell(TaskLoadMoreTableViewCell::kIdentifier, [] { return new TaskLoadMoreTableViewCell(); });
    setOwnerType(2);
    // The empty-list picture moves into the table's viewport, so it lies over the rows' area and
    // is clipped with it. It stays hidden until something shows it.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    // A principal stored, renamed or given a remark after the rows drew.
    QPointer<ProjectTaskListViewController> named(this);
    // The follower sits in a member so that it lives as long as the screen. The callback only
    // redraws the table; it sends no request itself.
    m_peopleFollower = PelmoRecordChangeFollower::followingPeople(this, [named] {
        if (named)
            named->tableView()->reloadData();
    });
    // Inside the project detail the detail's bar serves; alone the screen
    // carries its own spinner, add and search buttons.
    if (!qobject_cast<NavigationController *>(parentViewController()))
        return;
    // Reached only when the direct parent is a navigation controller. With no parent the cast
    // gives null too, so the parent has to be in place before viewDidLoad runs for the buttons to
    // appear.
    startActivity();
    QPointer<ProjectTaskListViewController> self(this);
    QList<BarButtonItem *> right;
    // The add button exists only when its form is registered by name. The bar then holds add and
    // search, otherwise search alone.
    if (ControllerManager::contains(QStringLiteral("TaskNewOrEditViewController"))) {
        auto *add = new Button();
        add->setObjectName(QStringLiteral("btnAddTask"));
        add->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("addicon_type1"))));
        add->setFixedSize(40, 40);
        // The company is read when the form opens, not when the button is built, so a company set
        // later still reaches the form.
        add->setAction([self] {
            if (self)
                TaskRowOperations::openScreen(self, QStringLiteral("TaskNewOrEditViewController"),
                                              [self](ViewController *form) { UIViewControllerPelmo::setCoId(form, self->listCoId()); },
                                              true);
        });
        right.append(new BarButtonItem(add, this));
    }
    auto *search = new Button();
    search->setObjectName(QStringLiteral("btnSearch"));
    search->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("search.png"))));
    search->setFixedSize(20, 20);
    search->setAction([self] {
        if (self)
            TaskRowOperations::openScreen(self, QStringLiteral("TaskSearchViewController"), nullptr, true);
    });
    right.append(new BarButtonItem(search, this));
    navigationItem()->setRightBarButtonItems(right);
}

// Looks for the company nearest first: the screen's own, then the father's, then the parent's. A
// father settles it even when its company is empty; the parent is asked only when there is no
// father.
QString ProjectTaskListViewController::listCoId() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    if (ViewController *father = fatherController())
        return UIViewControllerPelmo::coId(father);
    return parentViewController() ? UIViewControllerPelmo::coId(parentViewController()) : QString();
}

// ---------------------------------------------------------------- row operations

void ProjectTaskListViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // A variant that holds another type gives a null pointer here, and the report is dropped. An
    // operation name that matches none of the four below does nothing either.
    const auto task = object.value<TaskDataPtr>();
    if (!task)
        return;
    using Cell = TaskListBaseTableViewCell;
    if (operationType == Cell::kAlert)
        alertSettingAction(task);
    else if (operationType == Cell::kDelete)
        deleteAction(task);
    else if (operationType == Cell::kAdd)
        addTaskAction(task);
    else if (operationType == Cell::kMove)
        moveTaskAction(task);
}

void ProjectTaskListViewController::alertSettingAction(const TaskDataPtr &task)
{
    TaskRowOperations::openScreen(this, QStringLiteral("AlertSettingViewController"),
                                  [task](ViewController *s) {
                                      s->navigationItem()->setTitle(QStringLiteral("提醒设置"));
                                      // The variant holds the base pointer type QVRJsonModelPtr,
                                      // so the receiving screen has to ask for that type and not
                                      // for TaskDataPtr.
                                      s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
                                  },
                                  true);
}

void ProjectTaskListViewController::addTaskAction(const TaskDataPtr &root)
{
    // Project and company are read now and captured by value, so filling the form does not touch
    // this screen. The form gets the whole parent task as taskPid, not just its id.
    const QString project = pjId();
    const QString company = listCoId();
    TaskRowOperations::openScreen(this, QStringLiteral("TaskNewOrEditViewController"),
                                  [root, project, company](ViewController *form) {
                                      form->setProperty("taskPid", QVariant::fromValue(QVRJsonModelPtr(root)));
                                      form->setProperty("pjId", project);
                                      UIViewControllerPelmo::setCoId(form, company);
                                  },
                                  true);
}

// Hands the task to the project chooser. Nothing in the list changes here.
void ProjectTaskListViewController::moveTaskAction(const TaskDataPtr &task)
{
    TaskRowOperations::openScreen(this, QStringLiteral("ProjectSelectViewController"),
                                  [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); },
                                  true);
}

void ProjectTaskListViewController::deleteAction(const TaskDataPtr &task)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto module = hub ? hub->taskModule() : nullptr;
    if (!module)
        return;
    QPointer<ProjectTaskListViewController> self(this);
    // The request may outlast the screen, hence the guard. The captured task keeps the id at hand
    // for the answer.
    module->deleteTask(task, [self, task](bool ok, const QVRResponsePtr &answer) {
        if (!self)
            return;
        if (!ok) {
            // The row stays: the task is still there.
            TaskListRequests::toast(self, TaskListRequests::failureMessage(answer));
            return;
        }
        // The row is found by task id and not by a remembered index, since the list may have
        // changed while the request ran.
        self->removeTaskRow(task->tkId);
    });
}

// ---------------------------------------------------------------- table

TaskListBaseTableViewCell *ProjectTaskListViewController::taskCell(TableView *tableView, const TaskDataPtr &task)
{
    // A parent id that is empty or "0" marks a root task: "0" takes the father cell, "15" the
    // child cell.
    const bool child = !task->prId.isEmpty() && task->prId != QLatin1String("0");
    // The cast is unchecked. It holds as long as viewDidLoad registers classes derived from
    // ProjectTaskListBaseTableViewCell under both identifiers.
    return static_cast<ProjectTaskListBaseTableViewCell *>(tableView->dequeueReusableCell(
        child ? ProjectTaskListChildTableViewCell::kIdentifier : ProjectTaskListFatherTableViewCell::kIdentifier));
}

int ProjectTaskListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // Without a task list an empty item stands in, and the row gets height 0.
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    // Task rows grow with the font: at a factor of 1.2 a root row is 66 high and another 53 (52.8
    // rounded). A group entry without a task keeps a fixed 30. The test here is isRootShow, while
    // taskCell goes by prId.
    if (item.task)
        return qRound((item.task->isRootShow ? 55 : 44) * TaskListBaseTableViewCell::fontFactor());
    return item.group ? 30 : 0;
}

void ProjectTaskListViewController::openTask(const TaskDataPtr &task)
{
    TaskRowOperations::openScreen(this, QStringLiteral("TaskDetailViewController"),
                                  [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); },
                                  false);
}
