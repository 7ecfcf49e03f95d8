/*
 * Lets the member pick the task under which another task is to be moved, within one project. The
 * task and project must be set from outside first: the project feeds the page request, and the
 * task is left out of the rows. A tapped row goes to pick, which asks for confirmation, sends the
 * move and closes the whole flow after success. Rows look up the person in charge while drawing,
 * so a change to people only needs a redraw.
 */
#include "TaskSelectViewController.h"

#include "TaskListRequests.h"

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Model/TaskArray.h"

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/AlertView.h"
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
    // Fills both lines anew, since a reused cell still holds the texts of its last task. If the
    // hub or the contact is missing, the second line shows just 负责 without a name.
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
        // Both labels keep 15 pixels on either side: a width of 320 gives 290, and a width below
        // 30 gives 0 instead of a negative size. The title covers y 10 to 32 and the second line
        // starts at 34.
        m_title->setGeometry(15, 10, qMax(0, w - 30), 22);
        m_content->setGeometry(15, 34, qMax(0, w - 30), 18);
    }

private:
    Label *m_title;
    Label *m_content;
};

}  // namespace

TaskSelectViewController::TaskSelectViewController(QWidget *parent) : PagedRecordListViewController(parent)
{
    setObjectName(kIdentifier);
}

TaskSelectViewController::~TaskSelectViewController() = default;

// Wraps the task as the base model pointer, the same form in which other screens pass it through
// setProperty.
QVariant TaskSelectViewController::taskValue() const
{
    return QVariant::fromValue(QVRJsonModelPtr(m_task));
}

void TaskSelectViewController::setTaskValue(const QVariant &value)
{
    // A value holding another kind of model becomes null here; the list then hides no task and
    // pick refuses to move.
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
    PagedRecordListViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("选择移到的任务"));
    tableView()->registerCell(TaskSelectTableViewCell::kIdentifier, [] { return new TaskSelectTableViewCell(); });
    installEmptyPicture();
    // The project has to be set by now, because pageRequest returns null without one.
    loadDataFromServiceWithPage(1, nullptr);
    // A principal stored, renamed or given a remark after the rows drew.
    QPointer<TaskSelectViewController> self(this);
    // Redrawing is enough: configuration asks the hub for the contact again, so no page has to be
    // loaded. The follower is kept in a member, and its callback checks that the screen still
    // exists.
    m_peopleFollower = PelmoRecordChangeFollower::followingPeople(this, [self] {
        if (self)
            self->tableView()->reloadData();
    });
}

// Asks for one page of the project's tasks in this screen's company. Without a project there is no
// request, so tasks of other projects are not offered by mistake.
std::shared_ptr<ServiceParam> TaskSelectViewController::pageRequest(int page, int size)
{
    if (!m_project)
        return nullptr;
    auto param = ServiceParam::param(TaskArray::kListRequest, UIViewControllerPelmo::coId(this));
    param->setSize(size);
    param->put(QStringLiteral("taskClass"), QStringLiteral("2"));
    param->put(QStringLiteral("btype"), QStringLiteral("1"));
    param->put(QStringLiteral("st"), QStringLiteral("3"));
    param->put(QStringLiteral("pjId"), m_project->pjId);
    param->put(QStringLiteral("pj"), QStringLiteral("1"));
    // This parameter goes out with the first page only; later pages are sent without it.
    if (page == 1)
        param->put(QStringLiteral("ft"), QStringLiteral("1"));
    param->put(QStringLiteral("page"), QString::number(page));
    return param;
}

// Leaves out the task being moved, so it cannot be chosen as its own parent. Ids are compared as
// numbers: when moving task 42, record 42 is hidden and 43 stays. Records that are not tasks are
// hidden as well.
bool TaskSelectViewController::showsRecord(const QVRJsonModelPtr &record) const
{
    const auto task = std::dynamic_pointer_cast<TaskData>(record);
    return task && (!m_task || task->tkId.toLongLong() != m_task->tkId.toLongLong());
}

TableViewCell *TaskSelectViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TaskSelectTableViewCell *>(tableView->dequeueReusableCell(TaskSelectTableViewCell::kIdentifier));
    cell->configuration(recordAt<TaskData>(indexPath.row));
    return cell;
}

int TaskSelectViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void TaskSelectViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    pick(recordAt<TaskData>(indexPath.row));
}

// Needs the target, the moved task and the project, and does nothing if one is missing. The
// request goes out only after the confirmation.
void TaskSelectViewController::pick(const TaskDataPtr &target)
{
    if (!target || !m_task || !m_project)
        return;
    QPointer<TaskSelectViewController> self(this);
    // Both titles are filled in by a single arg call, so a title that itself contains %2 is not
    // replaced a second time.
    auto *alert = new AlertView(
        QStringLiteral("提示"), QStringLiteral("确定把任务“%1”转移到任务“%2”下吗？").arg(m_task->title, target->title),
        QStringLiteral("取消"), {QStringLiteral("确定")}, [self, target](int, const QString &title) {
            if (!self || title != QStringLiteral("确定"))
                return;
            auto param = ServiceParam::param(kMoveRequest);
            // tkId names the task being moved and prId the chosen one it goes under; swapping them
            // would reverse the move.
            param->put(QStringLiteral("tkId"), self->m_task->tkId);
            param->put(QStringLiteral("pjId"), self->m_project->pjId);
            param->put(QStringLiteral("prId"), target->tkId);
            TaskListRequests::send(
                param, self,
                [self](const QVRResponsePtr &) {
                    if (!self)
                        return;
                    TaskListRequests::toast(self, QStringLiteral("转移成功"));
                    // The screen stays for one second so that the success message can be read.
                    // With self as the timer's context, the call is dropped if the screen is
                    // destroyed before then.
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
                    // After a failure the screen stays open, so the member can try again or choose
                    // another task.
                    if (self)
                        TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                });
        });
    alert->show();
}
