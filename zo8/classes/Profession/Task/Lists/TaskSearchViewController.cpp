/*
 * Runs a server search for tasks and keeps its result rows usable with the shared row operations.
 * The search button clears the records and loads page 1, for which pageRequest reads the condition
 * from the search bar at that moment. Row reports pass through tableViewCell to a lazily built
 * TaskRowOperations, whose callbacks remove a row, reload or redraw. Callbacks that may come late
 * hold a guarded pointer to the screen.
 */
#include "TaskSearchViewController.h"

#include "TaskListBaseTableViewCell.h"
#include "TaskListFatherTableViewCell.h"
#include "TaskListRequests.h"
#include "TaskRowOperations.h"

#include "Profession/Task/Model/TaskArray.h"


#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"
#include "component/control/KDSearchBar.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

#include <QPointer>

TaskSearchViewController::TaskSearchViewController(QWidget *parent) : SearchRecordListViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskSearchViewController::~TaskSearchViewController() = default;

void TaskSearchViewController::viewDidLoad()
{
    SearchRecordListViewController::viewDidLoad();
    followChanges({PelmoRecordChange::Kind::Task});
    navigationItem()->setTitle(QStringLiteral("任务搜索"));
    // Nothing has been searched yet, so the footer is put into its finished state at once.
    if (footView())
        footView()->loadFinish();
    tableView()->registerCell(TaskListFatherTableViewCell::kIdentifier, [] { return new TaskListFatherTableViewCell(); });
}

// ---------------------------------------------------------------- search bar

std::optional<QVariantList> TaskSearchViewController::searchBarDropTitles(KDSearchBar *)
{
    // The two conditions pageRequest tells apart; a further title here would be treated there as a
    // title search.
    return QVariantList{kByTitle, kByPrincipal};
}

void TaskSearchViewController::searchBarSearchButtonClicked(KDSearchBar *)
{
    // The records are cleared and the table redrawn before the new load starts, so rows of the
    // previous search do not stay visible while the answer is pending.
    resetRecords();
    tableView()->reloadData();
    update();
}

void TaskSearchViewController::searchBarCancelButtonClicked(KDSearchBar *)
{
    // Dismissing the navigation controller closes the whole stack the search was opened in;
    // without one the screen dismisses itself.
    ViewController *presented = navigationController() ? static_cast<ViewController *>(navigationController()) : this;
    presented->dismissViewController(false);
}

void TaskSearchViewController::finishFooter()
{
    if (footView())
        footView()->loadFinish();
    if (headView())
        headView()->loadFinish();
}

// ---------------------------------------------------------------- loading

std::shared_ptr<ServiceParam> TaskSearchViewController::pageRequest(int page, int size)
{
    // Builds the request for one page from the bar's present condition, so a later page also uses
    // what the bar holds then. Null means there is nothing to ask: no person chosen, or an empty
    // title.
    auto param = ServiceParam::param(TaskArray::kListRequest);
    const QString condition = searchBar()->searchCondition();
    if (condition == kByPrincipal) {
        const auto person = std::dynamic_pointer_cast<ContactData>(searchBar()->contact());
        if (!person) {
            return nullptr;
        }
        // A person search uses the company of the chosen contact, while a title search uses the
        // company of this screen.
        param->put(QStringLiteral("prin"), person->mid);
        param->put(QStringLiteral("mCoId"), person->coId());
    } else {
        const QString text = searchBar()->textField()->text();
        if (text.isEmpty()) {
            return nullptr;
        }
        param->put(QStringLiteral("mCoId"), UIViewControllerPelmo::coId(this));
        param->put(QStringLiteral("title"), text);
    }
    param->put(QStringLiteral("btype"), QStringLiteral("4"));
    param->put(QStringLiteral("st"), QStringLiteral("3"));
    param->put(QStringLiteral("taskClass"), QStringLiteral("2"));
    param->put(QStringLiteral("isEs"), QStringLiteral("1"));
    param->put(QStringLiteral("page"), QString::number(page));
    param->setSize(size);
    return param;
}

// Loads from page 1 again and stops both refresh controls when the load reports back. It does not
// clear the records itself; the search button does that beforehand.
void TaskSearchViewController::update()
{
    QPointer<TaskSearchViewController> self(this);
    loadDataFromServiceWithPage(1, [self](const auto &) {
        if (self)
            self->finishFooter();
    });
}

void TaskSearchViewController::refreshEnded(QVRRefreshControlProtocol *)
{
    finishFooter();
}

// ---------------------------------------------------------------- table

TableViewCell *TaskSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The static cast relies on viewDidLoad having registered this identifier with a factory that
    // makes exactly this cell class.
    auto *cell = static_cast<TaskListFatherTableViewCell *>(tableView->dequeueReusableCell(TaskListFatherTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(recordAt<TaskData>(indexPath.row));
    return cell;
}

int TaskSearchViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void TaskSearchViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    // Deselects first, so the row does not stay marked after the detail screen is pushed or when
    // no task is found.
    tableView->deselectRow(indexPath, true);
    const TaskDataPtr task = recordAt<TaskData>(indexPath.row);
    if (!task)
        return;
    QPointer<TaskSearchViewController> self(this);
    TaskRowOperations::openScreen(
        this, QStringLiteral("TaskDetailViewController"),
        [task, self](ViewController *screen) {
            screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
                comm->setFinishActionCallback([self](const QVariant &) {
                    // When the detail screen reports that it finished, the results load again from
                    // the first page, provided this screen still exists.
                    if (self)
                        self->update();
                });
        },
        false);
}

QList<TableViewRowAction> TaskSearchViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    return TaskListBaseTableViewCell::trailingActions(tableView, indexPath);
}

// ---------------------------------------------------------------- rows

TaskRowOperations &TaskSearchViewController::operations()
{
    // Built on first use and then kept. The host must be filled in completely before the last
    // step, because TaskRowOperations stores its own copy and later changes to this local one
    // would not reach it.
    if (!m_operations) {
        TaskRowOperations::Host host;
        host.screen = this;
        host.moreOmitsRowButtons = true;
        host.restartUpdatesParent = false;
        QPointer<TaskSearchViewController> self(this);
        host.deleted = [self](const TaskDataPtr &task) {
            // Before a first answer there are no results to remove from, so the callback ends
            // here.
            if (!self || !self->answered())
                return;
            // Found again by id: a page may have been reloaded meanwhile.
            const qint64 id = task->tkId.toLongLong();
            self->removeRowOf<TaskData>([id](const TaskDataPtr &row) { return row->tkId.toLongLong() == id; });
            self->tableView()->reloadData();
        };
        // A new status may change what the server returns, so the results are asked for again from
        // page 1 instead of being patched in place.
        host.statusChanged = [self](const TaskDataPtr &, bool) {
            if (self)
                self->loadDataFromServiceWithPage(1, nullptr);
        };
        // Pinning only redraws the rows; no request is made and no record changes its place.
        host.pinned = [self](const TaskDataPtr &) {
            if (self)
                self->tableView()->reloadData();
        };
        m_operations = std::make_unique<TaskRowOperations>(host);
    }
    return *m_operations;
}

void TaskSearchViewController::tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object)
{
    // The cell tells whether the report comes from its check box, which has already sent its
    // request. A cell of another class gives a null row and counts as a swipe button, so dispatch
    // would send the request itself.
    const auto *row = qobject_cast<TaskListBaseTableViewCell *>(cell);
    operations().dispatch(operationType, object.value<TaskDataPtr>(), row && row->reportingCheckBox());
}
