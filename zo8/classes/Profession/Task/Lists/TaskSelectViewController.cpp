#include "TaskSelectViewController.h"

#include "TaskListRequests.h"

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Model/TaskArray.h"

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>
#include <QTimer>

namespace {

// A task to move under: its title and who is in charge.
class TaskSelectTableViewCell : public QVRCustomSeparatorCell {
public:
    static inline const QString kIdentifier = QStringLiteral("TaskSelectTableViewCell");

    TaskSelectTableViewCell()
        : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier), m_title(new Label(contentView())),
          m_content(new Label(contentView()))
    {
        m_title->setObjectName(QStringLiteral("title"));
        m_content->setObjectName(QStringLiteral("content"));
        m_content->setTextColor(QColor(0x99, 0x99, 0x99));
        QFont font;
        font.setPixelSize(15);
        m_title->setTextFont(font);
        font.setPixelSize(13);
        m_content->setTextFont(font);
    }
    void configuration(const TaskDataPtr &task)
    {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        const auto person = task && hub ? hub->contact(task->prinId, task->coId()) : std::nullopt;
        m_title->setText(task ? task->title : QString());
        m_content->setText(QStringLiteral("%1负责").arg(person ? person->displayName : QString()));
        layoutSubviews();
    }

protected:
    void layoutSubviews() override
    {
        QVRCustomSeparatorCell::layoutSubviews();
        const int w = contentView()->width();
        m_title->setGeometry(15, 10, qMax(0, w - 30), 22);
        m_content->setGeometry(15, 34, qMax(0, w - 30), 18);
    }

private:
    Label *m_title;
    Label *m_content;
};

}  // namespace

TaskSelectViewController::TaskSelectViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskSelectViewController::~TaskSelectViewController() = default;

QVariant TaskSelectViewController::taskValue() const
{
    return QVariant::fromValue(QVRJsonModelPtr(m_task));
}

void TaskSelectViewController::setTaskValue(const QVariant &value)
{
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

QVariant TaskSelectViewController::projectValue() const
{
    return QVariant::fromValue(QVRJsonModelPtr(m_project));
}

void TaskSelectViewController::setProjectValue(const QVariant &value)
{
    m_project = std::dynamic_pointer_cast<ProjectData>(QVRJsonModel::modelFromValue(value));
}

void TaskSelectViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("选择移到的任务"));
    tableView()->registerCell(TaskSelectTableViewCell::kIdentifier, [] { return new TaskSelectTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_currentPage = 1;
    loadDataFromServiceWithPage(1, nullptr);
}

void TaskSelectViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    if (!m_project)
        return;
    const int size = QVRScreen::width() == 414 ? 20 : 14;
    const QString coId = UIViewControllerPelmo::coId(this);
    auto param = ServiceParam::param(TaskArray::kListRequest, coId);
    param->setSize(size);
    param->put(QStringLiteral("taskClass"), QStringLiteral("2"));
    param->put(QStringLiteral("btype"), QStringLiteral("1"));
    param->put(QStringLiteral("st"), QStringLiteral("3"));
    param->put(QStringLiteral("pjId"), m_project->pjId);
    param->put(QStringLiteral("pj"), QStringLiteral("1"));
    if (page == 1)
        param->put(QStringLiteral("ft"), QStringLiteral("1"));
    param->put(QStringLiteral("page"), QString::number(page));
    const qint64 moving = m_task ? m_task->tkId.toLongLong() : 0;
    QPointer<TaskSelectViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, m_datas.isEmpty() ? this : nullptr,
                  [self, complete, page, size, coId, moving](const QVRResponsePtr &response) {
                      QList<TaskDataPtr> records;
                      const auto objects = response ? response->getArrayObjects(&TaskData::staticMetaObject) : std::nullopt;
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto task = std::dynamic_pointer_cast<TaskData>(object)) {
                              task->setCoId(coId);
                              records.append(task);
                          }
                      if (!self)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      self->m_currentPage = page;
                      if (page == 1)
                          self->m_datas.clear();
                      // A full page still means more, whatever is left out.
                      const bool more = records.size() >= size;
                      for (const TaskDataPtr &task : std::as_const(records))
                          if (task->tkId.toLongLong() != moving)
                              self->m_datas.append(task);
                      if (self->footView())
                          self->footView()->setHasMore(more);
                      if (complete)
                          complete(records);
                      self->tableView()->reloadData();
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                      if (complete)
                          complete(std::nullopt);
                  }));
}

void TaskSelectViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<TaskSelectViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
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

int TaskSelectViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *TaskSelectViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TaskSelectTableViewCell *>(tableView->dequeueReusableCell(TaskSelectTableViewCell::kIdentifier));
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int TaskSelectViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void TaskSelectViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    pick(m_datas.value(indexPath.row));
}

void TaskSelectViewController::pick(const TaskDataPtr &target)
{
    if (!target || !m_task || !m_project)
        return;
    QPointer<TaskSelectViewController> self(this);
    auto *alert = new AlertView(
        QStringLiteral("提示"), QStringLiteral("确定把任务“%1”转移到任务“%2”下吗？").arg(m_task->title, target->title),
        QStringLiteral("取消"), {QStringLiteral("确定")}, [self, target](int, const QString &title) {
            if (!self || title != QStringLiteral("确定"))
                return;
            auto param = ServiceParam::param(kMoveRequest);
            param->put(QStringLiteral("tkId"), self->m_task->tkId);
            param->put(QStringLiteral("pjId"), self->m_project->pjId);
            param->put(QStringLiteral("prId"), target->tkId);
            TaskListRequests::send(
                param, self,
                [self](const QVRResponsePtr &) {
                    if (!self)
                        return;
                    TaskListRequests::toast(self, QStringLiteral("转移成功"));
                    QTimer::singleShot(1000, self, [self] {
                        if (!self)
                            return;
                        // The whole move flow leaves with its stack.
                        ViewController *flow = self->navigationController() ? static_cast<ViewController *>(self->navigationController())
                                                                           : static_cast<ViewController *>(self.data());
                        flow->dismissViewController(true);
                    });
                },
                [self](const QVRResponsePtr &error) {
                    if (self)
                        TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                });
        });
    alert->show();
}
