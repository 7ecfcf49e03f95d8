#include "TaskSearchViewController.h"

#include "TaskListBaseTableViewCell.h"
#include "TaskListFatherTableViewCell.h"
#include "TaskListRequests.h"
#include "TaskRowOperations.h"

#include "Profession/Task/Model/TaskArray.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "component/control/KDSearchBar.h"

#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

#include <QPointer>

TaskSearchViewController::TaskSearchViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskSearchViewController::~TaskSearchViewController() = default;

int TaskSearchViewController::pageSize() const
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

void TaskSearchViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    m_currentPage = 1;
    m_searchBar = KDSearchBar::newSearchBar(kByTitle, this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setDelegate(this);
    navigationItem()->setTitle(QStringLiteral("任务搜索"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    setPalette(palette);
    setAutoFillBackground(true);
    if (footView())
        footView()->loadFinish();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(TaskListFatherTableViewCell::kIdentifier, [] { return new TaskListFatherTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_searchBar->becomeFirstResponder();
}

void TaskSearchViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    if (!m_searchBar)
        return;
    m_searchBar->setGeometry(0, 0, width(), KDSearchBar::kHeight);
    tableView()->setGeometry(0, KDSearchBar::kHeight, width(), qMax(0, height() - KDSearchBar::kHeight));
    m_searchBar->raise();
}

// ---------------------------------------------------------------- search bar

std::optional<QVariantList> TaskSearchViewController::searchBarDropTitles(KDSearchBar *)
{
    return QVariantList{kByTitle, kByPrincipal};
}

std::optional<QVariantList> TaskSearchViewController::searchBarShouldSelectManTitles(KDSearchBar *)
{
    return QVariantList{kByPrincipal};
}

std::optional<bool> TaskSearchViewController::searchBarShouldBeginEditing(KDSearchBar *bar)
{
    return bar->searchCondition() != kByPrincipal;
}

void TaskSearchViewController::searchBarSelectManButtonClicked(KDSearchBar *)
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    setControlTool(tool);
    QPointer<TaskSearchViewController> self(this);
    tool->operate(
        this,
        [](SelectSingleContactInitObject &options) {
            options.showType = 1;
            options.title = QStringLiteral("选取负责人");
        },
        [self](const std::shared_ptr<ContactData> &person, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (self && person)
                self->m_searchBar->selectMan(person);
        });
}

void TaskSearchViewController::searchBarSearchButtonClicked(KDSearchBar *)
{
    m_searchDatas.reset();
    tableView()->reloadData();
    QPointer<TaskSearchViewController> self(this);
    loadDataFromServiceWithPage(1, [self](const auto &) {
        if (self)
            self->finishFooter();
    });
}

void TaskSearchViewController::searchBarCancelButtonClicked(KDSearchBar *)
{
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

void TaskSearchViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    auto param = ServiceParam::param(TaskArray::kListRequest);
    const QString condition = m_searchBar->searchCondition();
    if (condition == kByPrincipal) {
        const auto person = std::dynamic_pointer_cast<ContactData>(m_searchBar->contact());
        if (!person) {
            finishFooter();
            return;
        }
        param->put(QStringLiteral("prin"), person->mid);
        param->put(QStringLiteral("mCoId"), person->coId());
    } else {
        const QString text = m_searchBar->textField()->text();
        if (text.isEmpty()) {
            finishFooter();
            return;
        }
        param->put(QStringLiteral("mCoId"), UIViewControllerPelmo::coId(this));
        param->put(QStringLiteral("title"), text);
    }
    param->put(QStringLiteral("btype"), QStringLiteral("4"));
    param->put(QStringLiteral("st"), QStringLiteral("3"));
    param->put(QStringLiteral("taskClass"), QStringLiteral("2"));
    param->put(QStringLiteral("isEs"), QStringLiteral("1"));
    param->put(QStringLiteral("page"), QString::number(page));
    const int size = pageSize();
    param->setSize(size);
    QPointer<TaskSearchViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, m_searchDatas && !m_searchDatas->isEmpty() ? nullptr : this,
                  [self, complete, page, size](const QVRResponsePtr &response) {
                      QList<TaskDataPtr> records;
                      const auto objects = response ? response->getArrayObjects(&TaskData::staticMetaObject) : std::nullopt;
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto task = std::dynamic_pointer_cast<TaskData>(object))
                              records.append(task);
                      if (!self)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      // The page counts once its answer arrived.
                      self->m_currentPage = page;
                      if (page == 1 || !self->m_searchDatas)
                          self->m_searchDatas = QList<TaskDataPtr>();
                      self->m_searchDatas->append(records);
                      self->tableView()->reloadData();
                      if (complete)
                          complete(records);
                      if (self->footView())
                          self->footView()->setHasMore(records.size() >= size);
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      TaskListRequests::toast(QVRScreen::keyWindow(), TaskListRequests::failureMessage(error));
                      if (self && complete)
                          complete(std::nullopt);
                  }));
}

void TaskSearchViewController::update()
{
    QPointer<TaskSearchViewController> self(this);
    loadDataFromServiceWithPage(1, [self](const auto &) {
        if (self)
            self->finishFooter();
    });
}

void TaskSearchViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    const bool more = control && control == static_cast<QVRRefreshControlProtocol *>(footView());
    QPointer<TaskSearchViewController> self(this);
    loadDataFromServiceWithPage(more ? m_currentPage + 1 : 1, [self](const auto &) {
        if (self)
            self->finishFooter();
    });
}

// ---------------------------------------------------------------- table

int TaskSearchViewController::numberOfRowsInSection(TableView *, int)
{
    const int count = m_searchDatas ? int(m_searchDatas->size()) : 0;
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(count == 0);
    return count;
}

TableViewCell *TaskSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TaskListFatherTableViewCell *>(tableView->dequeueReusableCell(TaskListFatherTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->configuration(m_searchDatas ? m_searchDatas->value(indexPath.row) : nullptr);
    return cell;
}

int TaskSearchViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void TaskSearchViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const TaskDataPtr task = m_searchDatas ? m_searchDatas->value(indexPath.row) : nullptr;
    if (!task)
        return;
    QPointer<TaskSearchViewController> self(this);
    TaskRowOperations::openScreen(
        this, QStringLiteral("TaskDetailViewController"),
        [task, self](ViewController *screen) {
            screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
                comm->setFinishActionCallback([self](const QVariant &) {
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
    if (!m_operations) {
        TaskRowOperations::Host host;
        host.screen = this;
        host.moreOmitsRowButtons = true;
        host.restartUpdatesParent = false;
        QPointer<TaskSearchViewController> self(this);
        host.deleted = [self](const TaskDataPtr &task) {
            if (!self || !self->m_searchDatas)
                return;
            // Found again by id: a page may have been reloaded meanwhile.
            const qint64 id = task->tkId.toLongLong();
            for (qsizetype i = 0; i < self->m_searchDatas->size(); ++i)
                if (self->m_searchDatas->at(i)->tkId.toLongLong() == id) {
                    self->m_searchDatas->removeAt(i);
                    break;
                }
            self->tableView()->reloadData();
        };
        host.statusChanged = [self](const TaskDataPtr &, bool) {
            if (self)
                self->loadDataFromServiceWithPage(1, nullptr);
        };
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
    const auto *row = qobject_cast<TaskListBaseTableViewCell *>(cell);
    operations().dispatch(operationType, object.value<TaskDataPtr>(), row && row->reportingCheckBox());
}
