/*
 * Shows the children of a task, or its siblings when the task has a parent itself, as pages of
 * rows fetched from the server. Loads go through loadDataFromServiceWithPage, which fills m_datas
 * once an answer arrives, and reloadList then refreshes the clocks and redraws. The refresh
 * controls, a publish notification and followed record changes start new loads. Row operations
 * pass through one TaskRowOperations, made on first use, whose callbacks work on m_datas. Header
 * moves and restarts are reported to the father controller when it is a SonTaskHost. The task has
 * to be set before the first load.
 */
#include "SonTaskViewController.h"

#include "TaskListBaseTableViewCell.h"
#include "TaskListFatherTableViewCell.h"
#include "TaskListRequests.h"
#include "TaskRowOperations.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

#include <QPointer>
#include <QTimer>

SonTaskViewController::SonTaskViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

SonTaskViewController::~SonTaskViewController() = default;

QVariant SonTaskViewController::taskValue() const
{
    // Wrapped as the base model pointer, the same form in which the detail screen is handed its
    // task; without a task the QVariant is invalid.
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

// Accepts a TaskDataPtr or a value that modelFromValue turns into a model. If neither yields a
// TaskData, m_task becomes null and later loads send no request. Setting a task neither clears the
// rows nor loads, so the caller asks for page 1 afterwards.
void SonTaskViewController::setTaskValue(const QVariant &value)
{
    if (auto task = value.value<TaskDataPtr>()) {
        m_task = task;
        return;
    }
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

int SonTaskViewController::pageSizeFor(int screenWidth)
{
    // An exact match, so widths of 413 and 428 both give 14. The answer handler compares the
    // record count with this same size to decide whether more pages exist.
    return screenWidth == 414 ? 20 : 14;
}

// Offsets from 1 to 20 answer nothing, so small movements near the top do not make the header
// jump: 21 hides it, 20 leaves it as it is, 0 shows it.
std::optional<bool> SonTaskViewController::headMove(int contentOffsetY)
{
    if (contentOffsetY > 20)
        return true;
    if (contentOffsetY <= 0)
        return false;
    return std::nullopt;
}

SonTaskHost *SonTaskViewController::host() const
{
    // Null when there is no father or the father does not implement SonTaskHost, so callers test
    // the result.
    return dynamic_cast<SonTaskHost *>(fatherController());
}

void SonTaskViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        // Centred across the screen: at a width of 414 the picture starts at 207 - 62 = 145 and is
        // 123 wide. It stays hidden until numberOfRowsInSection finds an answered, empty list.
        empty->setGeometry(QVRScreen::width() / 2 - 62, 100, 123, 138);
        empty->hide();
    }
    tableView()->registerCell(TaskListFatherTableViewCell::kIdentifier, [] { return new TaskListFatherTableViewCell(); });
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    m_datas.clear();
    m_currentPage = 1;
    QPointer<SonTaskViewController> self(this);
    // The first callback decides whether a changed task concerns this list, the second reloads
    // page 1. Both hold a QPointer, as the screen may be gone when they run.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Task},
        [self](PelmoRecordChange::Kind, const QString &tkId) {
            if (!self || !self->m_task)
                return false;
            // The same parent id that the list request sends. For a task 12 with prId 7 the parent
            // is 7, so changes of 7, of 12 and of listed rows count, as does a change that names
            // no id.
            const QString parent = self->m_task->prId.isEmpty() ? self->m_task->tkId : self->m_task->prId;
            if (tkId.isEmpty() || tkId == self->m_task->tkId || tkId == parent)
                return true;
            for (const TaskDataPtr &task : std::as_const(self->m_datas))
                if (task->tkId == tkId)
                    return true;
            // A task not listed yet (a new sub-task handed to the viewer):
            // its stored record tells whose child it is.
            QVRDBMapper *db = TaskStore::db();
            const auto stored = db ? db->searchSingle<TaskData>(
                                         QVRDBWhere(QStringLiteral("userMid=? and tkId=?"), {TaskStore::me(), tkId}))
                                   : nullptr;
            // Without a database or a stored record the change is taken as foreign and nothing
            // reloads.
            return stored && stored->prId == parent;
        },
        [self] {
            // Before the first server answer there is nothing to bring up to date; the embedding
            // screen asks for page 1 itself.
            if (self && UIViewControllerPelmo::dataSource(self) == UIViewControllerPelmo::kDataSourceServer)
                self->loadDataFromServiceWithPage(1, nullptr);
        });
    // Rows read the principals' names as they draw.
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member}, nullptr, [self] {
            // Only a redraw: the task records stay as they are, so no request is needed.
            if (self)
                self->tableView()->reloadData();
        });
}

// Page 1 replaces the rows, later pages are appended. The callback gets the records, or nothing on
// failure; it is not called when the screen is destroyed before the answer.
void SonTaskViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    if (!m_task) {
        // The callback runs even without a request, so that a refresh control waiting for it can
        // stop.
        if (complete)
            complete(std::nullopt);
        return;
    }
    const int size = pageSizeFor(QVRScreen::width());
    auto param = ServiceParam::param(kListRequest, m_task->coId());
    // A sub-task lists its siblings: the children of its own parent.
    param->put(QStringLiteral("prId"), m_task->prId.isEmpty() ? m_task->tkId : m_task->prId);
    param->put(QStringLiteral("isEs"), QStringLiteral("1"));
    param->put(QStringLiteral("btype"), QStringLiteral("1"));
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    // Kept by value, because m_task may be replaced before the answer comes.
    const QString coId = m_task->coId();
    QPointer<SonTaskViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, nullptr,
                  [self, complete, page, size, coId](const QVRResponsePtr &response) {
                      const auto objects = response ? response->getArrayObjects(&TaskData::staticMetaObject) : std::nullopt;
                      std::optional<QList<TaskDataPtr>> records;
                      if (objects) {
                          records.emplace();
                          for (const auto &object : *objects)
                              if (auto task = std::dynamic_pointer_cast<TaskData>(object)) {
                                  // A record that arrives without a coId takes the one the request
                                  // was made with.
                                  if (task->coId().isEmpty())
                                      task->setCoId(coId);
                                  records->append(task);
                              }
                      }
                      if (!self)
                          return;
                      // Set before the redraw, because the empty picture and the change follower
                      // both look at it.
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      // The page counts once answered: a failed load-more
                      // asks for the same page again.
                      self->m_currentPage = page;
                      // Cleared only now, so the old rows stay visible during the request and
                      // survive a failed one. An answer without a list still empties page 1.
                      if (page == 1)
                          self->m_datas.clear();
                      if (records)
                          self->m_datas.append(*records);
                      // A full page means there may be more: with a size of 14, 14 records keep
                      // the foot control active and 13 end it. If the total is exactly 28, page 3
                      // comes back empty and ends it.
                      const int count = records ? int(records->size()) : 0;
                      if (self->footView())
                          self->footView()->setHasMore(count == size);
                      if (complete)
                          complete(records);
                      self->reloadList();
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      // The rows, the page number and the foot control's state stay untouched, so
                      // the user can simply try again.
                      if (!self)
                          return;
                      TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                      if (complete)
                          complete(std::nullopt);
                  }));
}

void SonTaskViewController::reloadList()
{
    QStringList ids;
    for (const TaskDataPtr &task : std::as_const(m_datas))
        ids.append(task->tkId);
    // The clocks are loaded for the ids of all rows before the redraw, since the cells are given a
    // pointer to m_clocks.
    m_clocks.load(PelmoMainModuleProtocol::currentMid(), ids);
    tableView()->reloadData();
}

void SonTaskViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<SonTaskViewController> self(this);
    // Both sides are compared as QVRRefreshControlProtocol pointers, as that is the type the
    // control arrives in.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        // loadFinish sits in the load's callback, which also runs on failure and when no task is
        // set, so the indicator does not keep spinning.
        loadDataFromServiceWithPage(1, [self](const auto &) {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self](const auto &) {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

void SonTaskViewController::uploadStatusChanged(const Notification &notification)
{
    // Only a newly published task; an edited one is not listed anew here.
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    // The cast gives null for a notification that carries some other object, and such a one is
    // ignored.
    if (!record || record->msgType != 4 || record->transportStatus() != 3)
        return;
    QPointer<SonTaskViewController> self(this);
    // The reload waits one second after the notification. With this screen as the timer's context,
    // the call is dropped if the screen is destroyed first.
    QTimer::singleShot(1000, this, [self] {
        if (self)
            self->UpDataAction();
    });
}

// ---------------------------------------------------------------- table

int SonTaskViewController::numberOfRowsInSection(TableView *, int)
{
    // The row count is asked for at a reload, so the empty picture is switched here too. Testing
    // the data source keeps it hidden while the first answer is still awaited.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *SonTaskViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The static cast relies on viewDidLoad having registered this identifier with a
    // TaskListFatherTableViewCell.
    auto *cell = static_cast<TaskListBaseTableViewCell *>(tableView->dequeueReusableCell(TaskListFatherTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    // The rows share the list's one set of clocks, which reloadList has to fill before they draw.
    cell->setClocks(&m_clocks);
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int SonTaskViewController::heightForRow(TableView *, const IndexPath &)
{
    // Grows with the font: a factor of 1.2 gives 78 points.
    return qRound(kRowHeight * TaskListBaseTableViewCell::fontFactor());
}

void SonTaskViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const TaskDataPtr task = m_datas.value(indexPath.row);
    if (!task)
        return;
    // Embedded, the list pushes on its father's stack.
    ViewController *from = navigationController() || !fatherController() ? this : fatherController();
    TaskRowOperations::openScreen(
        from, QStringLiteral("TaskDetailViewController"),
        [task](ViewController *s) { s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task))); }, false);
}

QList<TableViewRowAction> SonTaskViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    return TaskListBaseTableViewCell::trailingActions(tableView, indexPath);
}

// The host may be told the same state many times during one scroll, since no last state is kept
// here.
void SonTaskViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    if (SonTaskHost *father = host())
        if (const std::optional<bool> hide = headMove(table->contentOffsetY()))
            father->sonTaskSetHeadHidden(*hide);
}

// ---------------------------------------------------------------- row operations

TaskRowOperations &SonTaskViewController::operations()
{
    // Built at the first row operation and kept for later ones. The callbacks capture a QPointer,
    // as a request may be answered after the screen has gone.
    if (!m_operations) {
        TaskRowOperations::Host ops;
        ops.screen = this;
        ops.handlesPin = false;
        ops.moreOmitsRowButtons = true;
        // The father is told here: this screen is not its direct child.
        ops.restartUpdatesParent = false;
        QPointer<SonTaskViewController> self(this);
        ops.deleted = [self](const TaskDataPtr &task) {
            if (!self)
                return;
            // Found again by id: a reload may have come in between.
            const qint64 id = task->tkId.toLongLong();
            // Ids are compared as numbers. The loop stops after the removal, because the later
            // rows have moved up by one.
            for (qsizetype row = 0; row < self->m_datas.size(); ++row)
                if (self->m_datas.at(row)->tkId.toLongLong() == id) {
                    self->m_datas.removeAt(row);
                    break;
                }
            self->reloadList();
        };
        // The row stays in the list whatever its new status; only the clocks and the drawing are
        // refreshed. A restart also makes the host reload its task.
        ops.statusChanged = [self](const TaskDataPtr &, bool restart) {
            if (!self)
                return;
            self->reloadList();
            if (restart)
                if (SonTaskHost *father = self->host())
                    father->sonTaskUpdateHost();
        };
        m_operations = std::make_unique<TaskRowOperations>(ops);
    }
    return *m_operations;
}

void SonTaskViewController::tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object)
{
    // Null for a cell of another type, which then counts as not reporting through its check box.
    const auto *row = qobject_cast<TaskListBaseTableViewCell *>(cell);
    operations().dispatch(operationType, object.value<TaskDataPtr>(), row && row->reportingCheckBox());
}
