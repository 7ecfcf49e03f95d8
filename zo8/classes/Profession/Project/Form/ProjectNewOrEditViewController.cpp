#include "ProjectNewOrEditViewController.h"

#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "Core/Model/Project/ProjectEnum.h"
#include "Profession/Project/ProjectModule.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "component/control/DateInputTableViewCell.h"
#include "utils/ChosenFontScale.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QResizeEvent>
#include <QHBoxLayout>

namespace {

// A text row is 50 high at the standard size and grows with its title.
int textRowHeight()
{
    return ChosenFontScale::grown(50, 17);
}

QDateTime formDate(const QString &millis)
{
    const qint64 value = millis.toLongLong();
    return value ? QDateTime::fromMSecsSinceEpoch(value) : QDateTime();
}

// Each row has an identifier of its own: the table keeps such rows when it
// reloads (it deletes rows without one).
TableViewCell *formRow(const QString &identifier, const QString &caption, QWidget *value)
{
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier);
    auto *row = new QHBoxLayout(cell->contentView());
    row->setContentsMargins(15, 4, 15, 4);
    auto *label = new Label(cell->contentView());
    label->setObjectName(QStringLiteral("caption"));
    label->setText(caption);
    // 80 wide at the standard size; wider when a grown title needs it.
    label->setFixedWidth(qMax(80, UIStyle::textWidth(label->font(), caption)));
    row->addWidget(label);
    row->addWidget(value, 1);
    return cell;
}

}  // namespace

ProjectNewOrEditViewController::ProjectNewOrEditViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

ProjectNewOrEditViewController::~ProjectNewOrEditViewController() = default;

QVariant ProjectNewOrEditViewController::projectValue() const
{
    return m_project ? QVariant::fromValue(QVRJsonModelPtr(m_project)) : QVariant();
}

void ProjectNewOrEditViewController::setProjectValue(const QVariant &value)
{
    m_project = std::dynamic_pointer_cast<ProjectData>(QVRJsonModel::modelFromValue(value));
}

QString ProjectNewOrEditViewController::provisionalPjId(const QString &coId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    const auto highest = db ? db->searchSingle<ProjectData>(QVRDBWhere(QStringLiteral("coId=? and userMid=?"), {coId, hub->mid()}),
                                                           QStringLiteral("pjId+0 desc"))
                            : nullptr;
    return QString::number((highest ? highest->pjId.toLongLong() : 0) + 1);
}

void ProjectNewOrEditViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    build();
    if (m_project) {
        navigationItem()->setTitle(QStringLiteral("编辑项目"));
        loadProject();
    } else {
        m_beNew = true;
        navigationItem()->setTitle(QStringLiteral("发布新项目"));
        auto project = std::make_shared<ProjectData>();
        const qint64 now = QDateTime::currentSecsSinceEpoch() * 1000;
        const QString mid = PelmoMainModule::mainModule()->mid();
        const QString coId = UIViewControllerPelmo::coId(this);
        project->vb = ProjectData::kMembersOnly;
        project->cDate = QString::number(now);
        project->bDate = project->cDate;
        project->eDate = QString::number(now + kWeekMs);
        project->mid = mid;
        project->cId = mid;
        project->prinId = mid;
        project->setCoId(coId);
        project->pjId = provisionalPjId(coId);
        m_project = project;
        configuration(project);
    }
    tableView()->setTableFooterView(new QWidget());
    QPointer<ProjectNewOrEditViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发布"), [self] {
        if (self)
            self->btnPublishAction();
    });
}

void ProjectNewOrEditViewController::build()
{
    m_textName = new TextView();
    m_textName->setObjectName(QStringLiteral("textName"));
    m_textName->setPlaceholder(QStringLiteral("项目名称"));
    m_textDetail = new TextView();
    m_textDetail->setObjectName(QStringLiteral("textDetail"));
    m_textDetail->setPlaceholder(QStringLiteral("项目目标"));
    for (TextView *view : {m_textName, m_textDetail}) {
        view->setTextFont(ChosenFontScale::font(15));
        view->setFrameShape(QFrame::NoFrame);
    }
    m_cellName = formRow(QStringLiteral("cellName"), QStringLiteral("项目名称"), m_textName);
    m_cellDetail = formRow(QStringLiteral("cellDetail"), QStringLiteral("项目目标"), m_textDetail);
    QPointer<ProjectNewOrEditViewController> self(this);
    m_textName->setTextChangedHandler([self](const QString &) {
        if (self)
            self->textHeightChanged(self->m_textName, self->m_cellNameHeight);
    });
    m_textDetail->setTextChangedHandler([self](const QString &) {
        if (self)
            self->textHeightChanged(self->m_textDetail, self->m_cellDetailHeight);
    });
    m_cellBeginTime = new DateInputTableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellBeginTime"));
    m_cellEndTime = new DateInputTableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellEndTime"));
    for (DateInputTableViewCell *cell : {m_cellBeginTime, m_cellEndTime}) {
        cell->setDatePickerMode(DateInputTableViewCell::Date);
        cell->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_cellBeginTime->setObjectName(QStringLiteral("cellBeginTime"));
    m_cellEndTime->setObjectName(QStringLiteral("cellEndTime"));
    m_cellBeginTime->textLabel()->setText(QStringLiteral("开始时间"));
    m_cellEndTime->textLabel()->setText(QStringLiteral("结束时间"));
    m_cellVisual = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellVisual"));
    m_cellVisual->textLabel()->setText(QStringLiteral("可见性"));
    m_cellVisual->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_labelVisual = m_cellVisual->detailTextLabel();
    m_labelVisual->setObjectName(QStringLiteral("labelVisual"));
    m_cellClient = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellClient"));
    m_cellClient->textLabel()->setText(QStringLiteral("关联客户"));
    m_cellClient->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_relationClientLab = m_cellClient->detailTextLabel();
    m_relationClientLab->setObjectName(QStringLiteral("relationClientLab"));
    // The rows live with the form; the table shows those it lists.
    auto *keeper = new QWidget(this);
    keeper->hide();
    for (TableViewCell *cell : {m_cellName, m_cellDetail, m_cellVisual, m_cellClient,
                                static_cast<TableViewCell *>(m_cellBeginTime), static_cast<TableViewCell *>(m_cellEndTime)})
        cell->setParent(keeper);
}

void ProjectNewOrEditViewController::textHeightChanged(TextView *view, int &stored)
{
    const int height = qMax(textRowHeight(), view->contentHeight() + 20);
    if (height == stored)
        return;
    stored = height;
    tableView()->reloadData();
    view->setFocus();
}

void ProjectNewOrEditViewController::loadProject()
{
    auto param = ServiceParam::param(kLoadRequest);
    param->put(QStringLiteral("pjId"), m_project->pjId);
    QPointer<ProjectNewOrEditViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, this,
                  [self](const QVRResponsePtr &response) {
                      const auto loaded = std::dynamic_pointer_cast<ProjectData>(
                          response ? response->getSingleObject(&ProjectData::staticMetaObject) : nullptr);
                      if (!self || !self->m_project)
                          return;
                      if (loaded)
                          self->m_project->copyData(*loaded);
                      self->configuration(self->m_project);
                  },
                  [self](const QVRResponsePtr &error) {
                      if (self)
                          TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                  }));
}

void ProjectNewOrEditViewController::configuration(const ProjectDataPtr &project)
{
    if (!project || !m_textName)
        return;
    m_textName->setText(project->title);
    m_textDetail->setText(project->target);
    m_cellBeginTime->setDateValue(formDate(project->bDate));
    m_cellEndTime->setDateValue(formDate(project->eDate));
    m_labelVisual->setText(ProjectEnum::getProjectVisual(project->vb));
    m_relationClientLab->setText(project->customerName);
    // A row lays out its labels when it is resized; these rows keep their
    // size, so a loaded edit lays them out here.
    for (TableViewCell *cell : {static_cast<TableViewCell *>(m_cellBeginTime), static_cast<TableViewCell *>(m_cellEndTime),
                                m_cellVisual, m_cellClient}) {
        QResizeEvent resized(cell->size(), cell->size());
        QCoreApplication::sendEvent(cell, &resized);
    }
    tableView()->reloadData();
}

int ProjectNewOrEditViewController::numberOfSections(TableView *)
{
    return 3;
}

int ProjectNewOrEditViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 2)
        return UIViewControllerPelmo::coId(this).isEmpty() ? 1 : 2;
    return 2;
}

TableViewCell *ProjectNewOrEditViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case 0: return indexPath.row == 0 ? m_cellName : m_cellDetail;
    case 1: return indexPath.row == 0 ? m_cellBeginTime : m_cellEndTime;
    default: return indexPath.row == 0 ? m_cellVisual : m_cellClient;
    }
}

int ProjectNewOrEditViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return qMax(textRowHeight(), indexPath.row == 0 ? m_cellNameHeight : m_cellDetailHeight);
    return 44;
}

void ProjectNewOrEditViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        (indexPath.row == 0 ? m_textName : m_textDetail)->setFocus();
        return;
    }
    if (indexPath.section != 2 || !m_project)
        return;
    tableView->deselectRow(indexPath, true);
    const ProjectDataPtr project = m_project;
    QPointer<ProjectNewOrEditViewController> self(this);
    if (indexPath.row == 0) {
        ViewController *picker =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ProjectVisibilitySelectViewController"));
        if (!picker)
            return;
        picker->setProperty("vb", project->vb);
        UIViewControllerPelmo::setCoId(picker, UIViewControllerPelmo::coId(this));
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker))
            comm->setFinishActionCallback([self, project](const QVariant &vb) {
                project->vb = vb.toLongLong();
                if (self)
                    self->m_labelVisual->setText(ProjectEnum::getProjectVisual(project->vb));
            });
        if (NavigationController *nav = navigationController())
            nav->pushViewController(picker, true);
        else
            picker->deleteLater();
        return;
    }
    if (project->customerId.isEmpty()) {
        openClientPicker();
        return;
    }
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("查看客户详情"), QStringLiteral("修改关联客户")},
                                  [self, project](int, const QString &title) {
                                      if (!self)
                                          return;
                                      if (title == QStringLiteral("修改关联客户")) {
                                          self->openClientPicker();
                                          return;
                                      }
                                      if (title != QStringLiteral("查看客户详情"))
                                          return;
                                      ViewController *records = ControllerManager::instantiateViewControllerWithIdentifier(
                                          QStringLiteral("CRMFollowRecordViewController"));
                                      if (!records) {
                                          Log::info(QStringLiteral("projects: the follow records are not available yet"));
                                          return;
                                      }
                                      records->setProperty("customerId", project->customerId);
                                      records->setProperty("customerName", project->customerName);
                                      if (NavigationController *nav = self->navigationController())
                                          nav->pushViewController(records, true);
                                  });
    sheet->show(this);
}

void ProjectNewOrEditViewController::openClientPicker()
{
    ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMMyLientListcViewController"));
    if (!picker) {
        Log::info(QStringLiteral("projects: the client picker is not available yet"));
        return;
    }
    picker->setProperty("type", 0);
    picker->setProperty("newClient", true);
    QPointer<ProjectNewOrEditViewController> self(this);
    const ProjectDataPtr project = m_project;
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker))
        comm->setFinishActionCallback([self, project](const QVariant &value) {
            const QVRJsonModelPtr client = QVRJsonModel::modelFromValue(value);
            if (!client || !project)
                return;
            project->customerId = client->valueForKey(QStringLiteral("customerId")).toString();
            project->customerName = client->valueForKey(QStringLiteral("customerName")).toString();
            if (self)
                self->m_relationClientLab->setText(project->customerName);
        });
    if (NavigationController *nav = navigationController())
        nav->pushViewController(picker, true);
    else
        picker->deleteLater();
}

std::shared_ptr<ServiceParam> ProjectNewOrEditViewController::publishRequest()
{
    if (!m_project || NSStrUtil::isEmptyOrNull(m_textName->text()))
        return nullptr;
    std::shared_ptr<ServiceParam> param;
    if (m_beNew) {
        param = ServiceParam::param(kNewRequest, UIViewControllerPelmo::coId(this));
    } else {
        param = ServiceParam::param(kEditRequest);
        param->put(QStringLiteral("pjId"), m_project->pjId);
    }
    ProjectData &project = *m_project;
    project.title = m_textName->text();
    if (m_cellBeginTime->dateValue().isValid())
        project.bDate = QString::number(m_cellBeginTime->dateValue().toMSecsSinceEpoch());
    if (m_cellEndTime->dateValue().isValid())
        project.eDate = QString::number(m_cellEndTime->dateValue().toMSecsSinceEpoch());
    project.target = m_textDetail->text();
    param->put(QStringLiteral("title"), project.title);
    param->put(QStringLiteral("bDate"), project.bDate);
    param->put(QStringLiteral("eDate"), project.eDate);
    param->put(QStringLiteral("vb"), QString::number(quint64(project.vb)));
    param->put(QStringLiteral("target"), project.target);
    param->put(QStringLiteral("customerId"), project.customerId);
    return param;
}

void ProjectNewOrEditViewController::btnPublishAction()
{
    const auto param = publishRequest();
    if (!param) {
        TaskListRequests::toast(this, QStringLiteral("项目标题不能为空"));
        return;
    }
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox) {
        Log::warning(QStringLiteral("projects: no outbox to publish with"));
        return;
    }
    const bool isNew = m_beNew;
    const qint64 kind = isNew ? kNewMsgType : kEditMsgType;
    const ProjectDataPtr project = m_project;
    outbox->sendMsg(
        param, project,
        [kind](const std::shared_ptr<PelmoMsgSenderModel> &entry) {
            entry->msgType = kind;
            entry->failedAutoRetry = true;
        },
        nullptr,
        [project, isNew](bool ok, const QVRResponsePtr &answer) {
            if (!ok) {
                TaskListRequests::toast(Window::keyWindow(), PelmoOutboxFailures::failureText(answer));
                return;
            }
            const auto module = PelmoMainModule::mainModule()->projectModule();
            if (!module)
                return;
            if (!isNew) {
                module->projectHaveEdit(project);
                return;
            }
            if (const auto server = std::dynamic_pointer_cast<ProjectData>(
                    answer ? answer->getSingleObject(&ProjectData::staticMetaObject) : nullptr))
                project->pjId = server->pjId;
            project->status = ProjectData::kOngoing;
            module->projectHavePublish(project);
        });
    dismissViewController(true);
}
