/*
 * Runs a paged task list behind five owner tabs, where a tab's index is both its owner type and
 * its slot in the per-tab arrays. First pages go through loadTab, whose answer ends in
 * tookFirstPage or keepAfterFailure; later pages extend the TaskArray already shown. m_tasks is
 * the list on screen, and reloadList redraws the table after it changes. Answers can arrive after
 * a tab change, so the callbacks compare the owner type or list they were started with against the
 * current one before they replace the rows.
 */
#include "TaskTabsListViewController.h"

#include "utils/ChosenFontScale.h"
#include "utils/ViewUtil.h"

#include "TaskListBaseTableViewCell.h"
#include "TaskLoadMoreTableViewCell.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Task/Lists/TaskListRequests.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
// The ids of the children a root task's answer embeds.
QStringList childIds(const QString &childTasks)
{
    // An empty or malformed string parses to no array and gives an empty list. Ids pass through
    // QVariant, so 12 and "12" become the same text and compare equal in followChange. The order
    // is kept, so the same children in another order count as a change there.
    QStringList ids;
    for (const QJsonValue &child : QJsonDocument::fromJson(childTasks.toUtf8()).array())
        ids.append(child.toObject().value(QStringLiteral("tkId")).toVariant().toString());
    return ids;
}

const QColor kTabSelectedColor(0x5E, 0x7F, 0xAC);
const QColor kTabOtherColor(Qt::darkGray);
}  // namespace

// Builds the bar and its buttons without loading anything. The owner type is still -1 afterwards,
// so setOwnerType has to run before the first appearance.
TaskTabsListViewController::TaskTabsListViewController(QWidget *parent, const QString &tabsName, int tabHeight)
    : QVRRefreshBaseViewController(parent), m_tabsBar(new QWidget(this)), m_tabHeight(tabHeight)
{
    m_tabsBar->setObjectName(tabsName);
    m_tabsBar->setAutoFillBackground(true);
    QPalette palette = m_tabsBar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_tabsBar->setPalette(palette);
    const struct {
        const char *title;
        const char *name;
    } tabs[kTabCount] = {{"我的", "btnMine"},
                         {"我发出的", "btnMyOut"},
                         {"我负责的", "btnResponsible"},
                         {"全部", "btnAll"},
                         {"已完成", "btnAchieve"}};
    QPointer<TaskTabsListViewController> self(this);
    // A button's position is the owner type it selects, so the titles above have to stay in the
    // order of btnMineAction to btnAchieveAction, 0 to 4.
    for (int i = 0; i < kTabCount; ++i) {
        auto *button = new Button(QString::fromUtf8(tabs[i].title), m_tabsBar);
        button->setObjectName(QLatin1String(tabs[i].name));
        button->setTitleColor(kTabOtherColor);
        QFont font;
        font.setPixelSize(ChosenFontScale::rounded(14));
        button->setTitleFont(font);
        // The room around a title comes from the tab's share of the row: at
        // the largest sizes on a narrow window the five titles need it all.
        button->setContentEdgeInsets(QMargins(0, 4, 0, 4));
        button->setAction([self, i] {
            if (self)
                self->selectTab(i);
        });
        m_buttons[size_t(i)] = button;
    }
}

TaskTabsListViewController::~TaskTabsListViewController()
{
    // The token stays 0 if viewDidLoad never ran, and then there is nothing to remove.
    if (m_regainedToken)
        NotificationCenter::defaultCenter().removeObserver(m_regainedToken);
}

void TaskTabsListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    QPointer<TaskTabsListViewController> self(this);
    // A tab whose load failed while the server was away loads again.
    m_regainedToken = NotificationCenter::defaultCenter().addObserver(
        ConnectionWatch::kRegainedNotification, [self](const Notification &) {
            if (self && self->m_ownerType >= 0 && self->m_ownerType < kTabCount && self->m_failed[size_t(self->m_ownerType)])
                self->loadTab(self->m_ownerType, false);
        });
    // Several changes before the screen follows are followed together.
    const auto follow = [self](const QString &tkId) {
        if (self)
            self->followChange(tkId);
    };
    m_follower = PelmoRecordChangeFollower::followingOne(this, {PelmoRecordChange::Kind::Task}, follow);
}

void TaskTabsListViewController::viewDidAppear(bool animated)
{
    QVRRefreshBaseViewController::viewDidAppear(animated);
    // Later appearances keep the rows as they are. The flag is set even when update returns at
    // once for an unset owner type, so a valid one is needed by now for this first load to happen.
    if (!m_viewDidAppeard) {
        m_viewDidAppeard = true;
        update();
    }
}

void TaskTabsListViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    const int w = width();
    m_tabsBar->setGeometry(0, 0, w, m_tabHeight);
    // A fifth of the width each while every title fits in it with room to
    // spare beside it, else each its title and the rest shared out, so
    // grown titles stand evenly apart instead of nearly touching.
    QList<int> needed;
    // The sum counts one gap per button: five titles of 40 need 5 times 48, or 240, so at a width
    // of 320 they fit and each entry becomes 48 before tabWidths shares out the row.
    int total = 0;
    for (const Button *button : m_buttons) {
        needed.append(button->sizeHint().width());
        total += needed.last() + kLeastTitleGap;
    }
    if (total <= w)
        for (int &n : needed)
            n += kLeastTitleGap;
    const QList<int> widths = ViewUtil::tabWidths(needed, w);
    int x = 0;
    for (int i = 0; i < kTabCount; ++i) {
        m_buttons[size_t(i)]->setGeometry(x, 0, widths.at(i), m_tabHeight);
        x += widths.at(i);
    }
    // The table gets what is left below the bar; qMax keeps its height at 0 when the screen is
    // lower than the bar.
    tableView()->setGeometry(0, m_tabHeight, w, qMax(0, height() - m_tabHeight));
    // The empty list's picture, placed for the width the screen loaded at,
    // stays in the list's middle as the window turns.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this); empty && empty->parentWidget() == tableView()->viewport())
        empty->move(w / 2 - (empty->width() + 1) / 2, empty->y());
    m_tabsBar->raise();
}

// Null for an owner type outside 0 to 4, which includes the -1 the screen starts with.
Button *TaskTabsListViewController::tabButton(qint64 ownerType) const
{
    return ownerType >= 0 && ownerType < kTabCount ? m_buttons[size_t(ownerType)] : nullptr;
}

TaskArrayPtr TaskTabsListViewController::cachedList(qint64 ownerType) const
{
    return ownerType >= 0 && ownerType < kTabCount ? m_cached[size_t(ownerType)] : nullptr;
}

// Marks a tab as current without loading or swapping rows; selectTab does that. The value is not
// checked here: one outside 0 to 4 leaves all titles in the other colour, and update, selectTab
// and cachedList test the range before they index an array.
void TaskTabsListViewController::setOwnerType(qint64 ownerType)
{
    m_ownerType = ownerType;
    for (int i = 0; i < kTabCount; ++i)
        m_buttons[size_t(i)]->setTitleColor(i == ownerType ? kTabSelectedColor : kTabOtherColor);
}

void TaskTabsListViewController::startActivity()
{
    m_activity = new QVRActivityIndicatorView();
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->resize(32, 32);
    // The item is remembered so that stopActivity can take out exactly this one and leave the
    // bar's other left items in place.
    m_activityItem = new BarButtonItem(m_activity, this);
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.append(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
    m_activity->startAnimating();
}

void TaskTabsListViewController::stopActivity()
{
    // Each full reload that reaches the screen ends here, also when startActivity was never
    // called. m_activity is a QPointer, so it is null too once the widget has been destroyed.
    if (!m_activity)
        return;
    m_activity->stopAnimating();
    // The bar shows its items again on every appearance; the spinner leaves
    // it for good.
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.removeAll(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
}

// ---------------------------------------------------------------- loading

void TaskTabsListViewController::selectTab(qint64 ownerType)
{
    // Choosing the current tab again does nothing; a fresh load of it goes through update.
    if (ownerType == m_ownerType || ownerType < 0 || ownerType >= kTabCount)
        return;
    setOwnerType(ownerType);
    // One footer serves all tabs, so the end reached in the tab just left must not keep this one
    // from asking for more pages.
    if (footView())
        footView()->setHasMore(true);
    // A cached tab shows at once, from the top and without a request. Controls still busy from the
    // tab left are ended here.
    if (const TaskArrayPtr cached = cachedList(ownerType)) {
        m_tasks = cached;
        reloadList();
        if (footView())
            footView()->loadFinish();
        if (headView())
            headView()->loadFinish();
        tableView()->setContentOffsetY(0);
        return;
    }
    loadTab(ownerType, false);
}

// Reloads the current tab in full. Its own cached list stays until the answer replaces it, while
// those of the other tabs are dropped.
void TaskTabsListViewController::update()
{
    if (m_ownerType < 0 || m_ownerType >= kTabCount)
        return;
    // Something changed: the other tabs load again when next shown, so a
    // finished, restored or deleted task shows in each of them.
    for (int i = 0; i < kTabCount; ++i) {
        if (i == m_ownerType)
            continue;
        // The dropped list becomes the fallback for keepAfterFailure. A tab with no cached list
        // leaves an earlier fallback in place.
        if (m_cached[size_t(i)])
            m_dropped[size_t(i)] = m_cached[size_t(i)];
        m_cached[size_t(i)].reset();
    }
    loadTab(m_ownerType, true);
}

void TaskTabsListViewController::loadTab(qint64 ownerType, bool fullReload)
{
    // numberOfRowsInSection shows the empty picture only for rows from the server, so this holds
    // it back until the answer sets the source again.
    UIViewControllerPelmo::setDataSource(this, 0);
    // Both outcomes hide the overlay under this same condition. The three tests have to change
    // together, or an overlay stays up or goes too soon.
    if (!fullReload || coversFullReload())
        ProgressHUD::showHUDAddedTo(this, true);
    // Each load fills a new TaskArray, so m_tasks keeps its rows until the answer comes.
    // m_currentPage stays 1; later pages count on from the list's own currentPage.
    const TaskArrayPtr list = TaskArray::newTaskArray(m_pjId, quint64(ownerType), m_currentPage);
    QPointer<TaskTabsListViewController> self(this);
    list->loadRootTasksFromServer(
        [self, ownerType, list, fullReload](bool more) {
            if (self)
                self->tookFirstPage(ownerType, list, more, fullReload);
        },
        listCoId(), QVariant(), filterFor(ownerType), m_currentPage);
}

// Files a first page under the tab it was asked for, then shows it if that tab is still current.
// With a load for tab 0 out and tab 1 chosen meanwhile, the answer goes into m_cached[0] and
// m_tasks is left alone.
void TaskTabsListViewController::tookFirstPage(qint64 ownerType, const TaskArrayPtr &list, bool more, bool fullReload)
{
    if (list->rootLoadFailed()) {
        keepAfterFailure(ownerType, list, fullReload);
        return;
    }
    m_failed[size_t(ownerType)] = false;
    m_dropped[size_t(ownerType)].reset();
    m_cached[size_t(ownerType)] = list;
    TaskListRequests::lastShown<TaskArrayPtr>(shownKey(ownerType)) = list;
    // The overlay its load showed goes, even when the tab was left meanwhile.
    if (!fullReload || coversFullReload())
        ProgressHUD::hideAllHUDsForView(this, true);
    // An answer for a tab left meanwhile waits in its cache.
    if (ownerType != m_ownerType)
        return;
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceServer);
    m_tasks = list;
    if (headView())
        headView()->loadFinish();
    if (footView()) {
        footView()->loadFinish();
        footView()->setHasMore(more);
    }
    // The hook runs with m_tasks already set but before the table is reloaded.
    firstPageShown(ownerType, fullReload);
    reloadList();
    if (fullReload)
        stopActivity();
    // Set after reloadList, so that the offset applies to the new rows. A kept offset serves one
    // load; the next one starts at the top again.
    tableView()->setContentOffsetY(m_keptOffsetY.value_or(0));
    m_keptOffsetY.reset();
}

// Picks the rows to show when a first page fails, in this order: the shown list if it belongs to
// this tab, the list a full reload dropped, the last one of the session, and finally the failed
// list itself. Empty lists are passed over on the way.
void TaskTabsListViewController::keepAfterFailure(qint64 ownerType, const TaskArrayPtr &list, bool fullReload)
{
    // Asked again when the tab is next chosen, or when the server is back.
    m_failed[size_t(ownerType)] = true;
    m_cached[size_t(ownerType)].reset();
    if (!fullReload || coversFullReload())
        ProgressHUD::hideAllHUDsForView(this, true);
    if (ownerType != m_ownerType)
        return;
    // The rows of the tab left for it are not its own.
    TaskArrayPtr &kept = m_dropped[size_t(ownerType)];
    if (m_tasks && m_tasks->ownerType == quint64(ownerType) && m_tasks->taskCount() > 0)
        kept = m_tasks;
    // A tab opened again: what it showed last in the session.
    if (!kept || kept->taskCount() == 0)
        kept = TaskListRequests::lastShown<TaskArrayPtr>(shownKey(ownerType));
    // The source counts as the server although the load failed; m_failed is what keeps the empty
    // picture away.
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceServer);
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
    if (fullReload)
        stopActivity();
    m_keptOffsetY.reset();
    // These rows are already on screen, so the table and its scroll position are left untouched.
    if (kept && kept->taskCount() > 0 && kept == m_tasks)
        return;
    m_tasks = kept && kept->taskCount() > 0 ? kept : list;
    reloadList();
    tableView()->setContentOffsetY(0);
}

// Lists share an entry when screen class, project, tab, company and filter all agree. The class
// name comes from the runtime meta object, so two subclasses stay apart, and QJsonObject orders
// its keys, so equal filters give equal text.
QString TaskTabsListViewController::shownKey(qint64 ownerType) const
{
    const TaskDataPtr filter = filterFor(ownerType);
    const QByteArray filtered =
        filter ? QJsonDocument(QJsonObject::fromVariantMap(filter->toDictionary())).toJson(QJsonDocument::Compact)
               : QByteArray();
    return TaskListRequests::shownKey({QString::fromLatin1(metaObject()->className()), m_pjId,
                                       QString::number(ownerType), listCoId(), QString::fromUtf8(filtered)});
}

// Brings one changed task up to date without moving the list. A task on screen is asked for on its
// own and copied into its row; an empty id, a task not shown or a missing network module leads to
// a full reload that returns to the same offset.
void TaskTabsListViewController::followChange(const QString &tkId)
{
    const auto network = PelmoMainModule::mainModule() ? PelmoMainModule::mainModule()->networkModule() : nullptr;
    if (tkId.isEmpty() || rowOfTask(tkId) < 0 || !network) {
        m_keptOffsetY = tableView()->contentOffsetY();
        update();
        return;
    }
    // The other tabs may gain or lose the task: they load again when shown.
    for (int i = 0; i < kTabCount; ++i)
        if (i != m_ownerType)
            m_cached[size_t(i)].reset();
    auto param = ServiceParam::param(702);
    param->put(QStringLiteral("tkId"), tkId);
    QPointer<TaskTabsListViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, tkId](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto loaded = answer ? RecordJson::decode<TaskData>(answer->object) : nullptr;
            // Looked up again, as rows may have moved or gone while the request was out. A row of
            // 0 or more also proves that m_tasks is not null for the lines below.
            const int row = self ? self->rowOfTask(tkId) : -1;
            if (!loaded || row < 0)
                return;
            const TaskDataPtr task = self->m_tasks->taskAtIndex(row).task;
            // A child added or gone under a root row: its group loads again.
            if (task->isRootShow && childIds(task->childTasks) != childIds(loaded->childTasks)) {
                self->m_keptOffsetY = self->tableView()->contentOffsetY();
                self->update();
                return;
            }
            // The record is overwritten in place, then its key, owner and temp flag are put back,
            // so the answer renews the content and not what ties the row to this member.
            const QString key = task->primaryKeyValue();
            const QString owner = task->userMid();
            const bool temp = task->temp;
            task->copyData(*loaded);
            task->setPrimaryKey(key);
            task->setUserMid(owner);
            task->temp = temp;
            self->reloadList();
        },
        [self, tkId](const QVRResponsePtr &error) {
            // Deleted or no longer visible to the member: the row goes.
            const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            // A failure without a response model counts as 0. Like any code not listed below, it
            // leaves the row as it is.
            const int code = failure ? failure->ret.toInt() : 0;
            if (self && (code == -552 || code == -568 || code == -573))
                self->removeTaskRow(tkId);
        });
}

void TaskTabsListViewController::reloadList()
{
    // Load-more rows carry no task and are skipped. The clocks load before reloadData, because the
    // cells it asks for are given m_clocks.
    QStringList ids;
    if (m_tasks)
        for (int row = 0; row < m_tasks->taskCount(); ++row)
            if (const TaskDataPtr task = m_tasks->taskAtIndex(row).task)
                ids.append(task->tkId);
    // The login member's reminders only, in one query per list change.
    m_clocks.load(PelmoMainModuleProtocol::currentMid(), ids);
    tableView()->reloadData();
}

// The head control reloads the tab, the foot control adds a page. Both are compared as pointers to
// the protocol, the type the argument has, and the null test keeps a missing control from matching
// a null argument.
void TaskTabsListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        update();
        return;
    }
    if (!control || control != static_cast<QVRRefreshControlProtocol *>(footView()) || !m_tasks)
        return;
    // The next page belongs to the list shown now. If another list is shown when it arrives, the
    // footer still stops, but its has-more state and the table stay as they are.
    const TaskArrayPtr list = m_tasks;
    QPointer<TaskTabsListViewController> self(this);
    list->loadRootTasksFromServer(
        [self, list](bool more) {
            if (!self)
                return;
            if (self->footView()) {
                self->footView()->loadFinish();
                if (list == self->m_tasks)
                    self->footView()->setHasMore(more);
            }
            if (list == self->m_tasks)
                self->reloadList();
        },
        listCoId(), QVariant(), filterFor(m_ownerType), list->currentPage + 1);
}

// A notice has to pass three tests: it holds a sender record, the subclass names its kind, and its
// transport status is 3. Each one that passes starts its own delayed reload.
void TaskTabsListViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || !reloadsAfterSending(int(record->msgType)) || record->transportStatus() != 3)
        return;
    QPointer<TaskTabsListViewController> self(this);
    QTimer::singleShot(1000, this, [self] {
        if (self)
            self->UpDataAction();
    });
}

int TaskTabsListViewController::rowOfTask(const QString &tkId) const
{
    if (!m_tasks)
        return -1;
    // Ids are compared as numbers, so "0012" finds "12". Load-more rows never match but still
    // count, which keeps the result usable as a table row.
    const qint64 id = tkId.toLongLong();
    for (int row = 0; row < m_tasks->taskCount(); ++row)
        if (const TaskDataPtr task = m_tasks->taskAtIndex(row).task)
            if (task->tkId.toLongLong() == id)
                return row;
    return -1;
}

void TaskTabsListViewController::removeTaskRow(const QString &tkId)
{
    const int row = rowOfTask(tkId);
    if (row >= 0 && m_tasks)
        m_tasks->removeTaskAtIndex(row);
    // Runs also when the task was not found, which then draws the same rows again.
    reloadList();
}

// ---------------------------------------------------------------- table

int TaskTabsListViewController::numberOfRowsInSection(TableView *, int)
{
    // Counting also switches the empty picture, so the picture follows each reload of the table:
    // it shows for an answer without rows and stays hidden while a load is out or after the tab's
    // load failed.
    const int count = m_tasks ? m_tasks->taskCount() : 0;
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer && count == 0
                          && !(m_ownerType >= 0 && m_ownerType < kTabCount && m_failed[size_t(m_ownerType)]));
    return count;
}

TableViewCell *TaskTabsListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task) {
        TaskListBaseTableViewCell *cell = taskCell(tableView, item.task);
        cell->setContainerViewController(this);
        cell->setDelegate(this);
        // The cell gets a pointer to the screen's clocks, set before configuration so that they
        // are at hand while it fills itself.
        cell->setClocks(&m_clocks);
        cell->configuration(item.task);
        return cell;
    }
    // The static_cast relies on this identifier being registered with the load-more cell class.
    auto *cell = static_cast<TaskLoadMoreTableViewCell *>(tableView->dequeueReusableCell(TaskLoadMoreTableViewCell::kIdentifier));
    cell->configuration(item.group);
    return cell;
}

void TaskTabsListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const TaskArray::Item item = m_tasks ? m_tasks->taskAtIndex(indexPath.row) : TaskArray::Item();
    if (item.task) {
        openTask(item.task);
        return;
    }
    if (!item.group || !m_tasks)
        return;
    // A load-more row asks for the children of its root task. If the list is replaced before they
    // arrive, the table is not redrawn for them.
    const TaskArrayPtr list = m_tasks;
    QPointer<TaskTabsListViewController> self(this);
    list->loadChildTasksFromServer(
        item.group->tkId,
        [self, list] {
            if (self && list == self->m_tasks)
                self->reloadList();
        },
        childCoId(), list->currentPage);
    // Draws the rows again right away, while the children may still be on their way.
    tableView->reloadData();
}

QList<TableViewRowAction> TaskTabsListViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    return TaskListBaseTableViewCell::trailingActions(tableView, indexPath);
}
