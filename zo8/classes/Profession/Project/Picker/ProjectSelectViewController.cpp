/*
 * Lists the projects a task can be moved into, page by page, and carries out the move. Each answer
 * is decoded, stamped with the task's company and added to one list, whose last id asks for the
 * next page. A tap opens a sheet whose chosen title goes to choose(), which either asks and then
 * sends the move or opens the task picker. The task has to be set before the view loads, because
 * the first request takes its company from it. Answers can come after the screen has closed, so
 * the request, sheet and alert callbacks hold it by a guarded pointer.
 */
#include "ProjectSelectViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Task/Lists/TaskListRequests.h"
#include "Profession/Task/Lists/TaskRowOperations.h"

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRScreen.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>
#include <QTimer>

namespace {

// The title's line, 22 high at 15, and the principal's, 18 high at 13.
int selectTitleHeight() { return ChosenFontScale::grown(22, 15); }
int selectLineHeight() { return ChosenFontScale::grown(18, 13); }

// A project to move into: the principal's avatar, the title, "<name>负责".
class ProjectSelectTableViewCell : public QVRCustomSeparatorCell {
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectSelectTableViewCell");

    ProjectSelectTableViewCell()
        : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier), m_mlogo(new ImageView(contentView())),
          m_title(new Label(contentView())), m_content(new Label(contentView()))
    {
        m_title->setObjectName(QStringLiteral("title"));
        m_content->setObjectName(QStringLiteral("content"));
        m_content->setTextColor(QColor(0x99, 0x99, 0x99));
        QFont font;
        font.setPixelSize(ChosenFontScale::rounded(15));
        m_title->setTextFont(font);
        font.setPixelSize(ChosenFontScale::rounded(13));
        m_content->setTextFont(font);
    }
    void configuration(const ProjectDataPtr &project, ViewController *screen)
    {
        // The principal is looked up within the project's own company. A null project is allowed
        // and leaves both lines empty, so a reused cell does not keep the text of its former row.
        const auto principal = project ? ContactData::getContact(project->prinId, project->coId()) : nullptr;
        AvatarImageView::setMlogo(m_mlogo, principal, screen);
        m_title->setText(project ? project->title : QString());
        // Someone the store does not know: the line stays empty.
        m_content->setText(principal ? QStringLiteral("%1负责").arg(principal->displayName()) : QString());
        layoutSubviews();
    }

protected:
    void layoutSubviews() override
    {
        QVRCustomSeparatorCell::layoutSubviews();
        const int w = contentView()->width();
        m_mlogo->setGeometry(15, 10, 40, 40);
        // The 80 is the 65 on the left plus 15 on the right: a width of 375 leaves 295 for the
        // text. qMax keeps the width from going negative while the content view is still narrower
        // than 80.
        m_title->setGeometry(65, 10, qMax(0, w - 80), selectTitleHeight());
        // With a title 22 high, the title ends at 32 and this line starts at 34, a gap of 2; 18
        // high, it ends at 52, inside the row's 61.
        m_content->setGeometry(65, 12 + selectTitleHeight(), qMax(0, w - 80), selectLineHeight());
    }

private:
    ImageView *m_mlogo;
    Label *m_title;
    Label *m_content;
};

}  // namespace

ProjectSelectViewController::ProjectSelectViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectSelectViewController::~ProjectSelectViewController() = default;

QVariant ProjectSelectViewController::taskValue() const
{
    // The task is wrapped as the base model pointer, the form the other screens' "task" property
    // is given below as well.
    return QVariant::fromValue(QVRJsonModelPtr(m_task));
}

void ProjectSelectViewController::setTaskValue(const QVariant &value)
{
    // A value that holds another kind of model leaves the task null; taps then do nothing and
    // pages are asked for without a company.
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

QStringList ProjectSelectViewController::choicesFor(const TaskData &task)
{
    // A task with children gets only the first choice. choose() tests hasChild again, since it can
    // be called without the sheet.
    QStringList choices{kIntoProject};
    if (!task.hasChild)
        choices << kUnderTask;
    return choices;
}

void ProjectSelectViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("选择移到的项目"));
    tableView()->registerCell(ProjectSelectTableViewCell::kIdentifier, [] { return new ProjectSelectTableViewCell(); });
    // The empty view moves into the table's viewport and starts hidden; numberOfRowsInSection()
    // decides later when it shows.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    // An invalid key asks for the first page.
    loadDataFromService(QVariant(), nullptr);
    // A principal stored, renamed or given a remark after the rows drew.
    QPointer<ProjectSelectViewController> self(this);
    m_peopleFollower = PelmoRecordChangeFollower::followingPeople(this, [self] {
        if (self)
            self->tableView()->reloadData();
    });
}

int ProjectSelectViewController::pageSize() const
{
    // Only a width of exactly 414 gives 20 rows; 375, for instance, gives 14.
    return QVRScreen::width() == 414 ? 20 : 14;
}

QVariant ProjectSelectViewController::nextId()
{
    // With no rows there is no id to go on from, and the invalid value makes loadDataFromService()
    // ask for the first page.
    if (m_datas.isEmpty())
        return QVariant();
    return m_datas.last()->pjId.toLongLong();
}

void ProjectSelectViewController::loadDataFromService(const QVariant &key, Completion complete)
{
    const QString coId = m_task ? m_task->coId() : QString();
    auto param = ServiceParam::param(kPageRequest, coId);
    const int size = pageSize();
    param->put(QStringLiteral("size"), QString::number(size));
    if (key.isValid() && !key.isNull())
        param->put(QStringLiteral("nextId"), key.toString());
    // Settled before sending and captured by the answer, so that the answer knows whether it
    // replaces the list or extends it.
    const bool first = !key.isValid() || key.isNull();
    QPointer<ProjectSelectViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, m_datas.isEmpty() ? this : nullptr,
                  [self, complete, coId, size, first](const QVRResponsePtr &response) {
                      QList<ProjectDataPtr> page;
                      QVariantList records;
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      // Records that do not decode are left out, and an answer of another type is
                      // read as an empty value.
                      for (const QVariant &item : RecordJson::list(answer ? answer->list : QVariant()))
                          if (auto project = RecordJson::decode<ProjectData>(item)) {
                              // The company is set from the request, since the cell needs it to
                              // find the principal's contact.
                              project->setCoId(coId);
                              page.append(project);
                              records.append(QVariant::fromValue(QVRJsonModelPtr(project)));
                          }
                      // Nothing above this test touches the screen; everything below does.
                      if (!self)
                          return;
                      // Has to come before the reload, because the row count reads the source to
                      // decide on the empty view.
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      // The old rows go only once the answer is here, so a refresh that fails
                      // leaves them standing.
                      if (first)
                          self->m_datas.clear();
                      self->m_datas.append(page);
                      // A full page suggests another one: of 14 asked for, 14 decoded keep the
                      // footer loading and 13 end it.
                      if (self->footView())
                          self->footView()->setHasMore(page.size() >= size);
                      // The callback gets the records of this page alone, not the whole list.
                      if (complete)
                          complete(records);
                      self->tableView()->reloadData();
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                      if (complete)
                          complete(QVariant());
                  }));
}

int ProjectSelectViewController::numberOfRowsInSection(TableView *, int)
{
    // The table asks for the count at each reload, so the empty view is kept in step here. It
    // waits for a server answer, so it does not show while the first page is still on its way.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *ProjectSelectViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The cast relies on viewDidLoad() having registered this cell class under the identifier.
    auto *cell = static_cast<ProjectSelectTableViewCell *>(tableView->dequeueReusableCell(ProjectSelectTableViewCell::kIdentifier));
    cell->configuration(m_datas.value(indexPath.row), this);
    return cell;
}

int ProjectSelectViewController::heightForRow(TableView *, const IndexPath &)
{
    // Adds what the two lines have grown beyond 22 and 18: heights of 26 and 21 give 61 + 4 + 3 =
    // 68.
    return kRowHeight + (selectTitleHeight() - 22) + (selectLineHeight() - 18);
}

void ProjectSelectViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The shared pointer keeps the tapped project for the sheet's answer, even if the list is
    // reloaded meanwhile.
    const ProjectDataPtr project = m_datas.value(indexPath.row);
    if (!project || !m_task)
        return;
    QPointer<ProjectSelectViewController> self(this);
    // The sheet answers with the button's title, so its entries and the tests in choose() have to
    // use the same constants.
    auto *sheet = new ActionSheet(QStringLiteral("移到"), QStringLiteral("取消"), QString(), choicesFor(*m_task),
                                  [self, project](int, const QString &title) {
                                      if (self)
                                          self->choose(project, title);
                                  });
    sheet->show(this);
}

void ProjectSelectViewController::choose(const ProjectDataPtr &project, const QString &choice)
{
    // A cancelled sheet passes this test but matches neither choice below, so it changes nothing.
    if (!project || !m_task)
        return;
    if (choice == kIntoProject) {
        QPointer<ProjectSelectViewController> self(this);
        // The two-argument arg() fills both places in one pass, so a task title that itself
        // contains "%2" stays as written.
        auto *alert = new AlertView(QStringLiteral("提示"),
                                    QStringLiteral("确定把任务“%1”转移到项目“%2”下吗？").arg(m_task->title, project->title),
                                    QStringLiteral("取消"), {QStringLiteral("确定")}, [self, project](int, const QString &title) {
                                        if (self && title == QStringLiteral("确定"))
                                            self->moveInto(project);
                                    });
        alert->show();
    } else if (choice == kUnderTask && !m_task->hasChild) {
        // The setup callback holds the task by its own pointer and does not need this screen.
        const TaskDataPtr task = m_task;
        TaskRowOperations::openScreen(this, QStringLiteral("TaskSelectViewController"),
                                      [task, project](ViewController *s) {
                                          s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
                                          s->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
                                          UIViewControllerPelmo::setCoId(s, task->coId());
                                      },
                                      false);
    }
}

void ProjectSelectViewController::moveInto(const ProjectDataPtr &project)
{
    // Both the task and the project are dereferenced below, so a caller has to have both.
    auto param = ServiceParam::param(kMoveRequest);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("pjId"), project->pjId);
    QPointer<ProjectSelectViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            TaskListRequests::toast(self, QStringLiteral("转移成功"));
            // The second leaves the toast time to be read. With the screen as context, the timer
            // is dropped if the screen is destroyed first.
            QTimer::singleShot(1000, self, [self] {
                if (!self)
                    return;
                // Inside a navigation controller the whole flow is dismissed; otherwise only this
                // screen.
                ViewController *flow = self->navigationController() ? static_cast<ViewController *>(self->navigationController())
                                                                   : static_cast<ViewController *>(self.data());
                flow->dismissViewController(true);
            });
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}
