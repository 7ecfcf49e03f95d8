#include "ProjectDetailInfoViewController.h"

#include "utils/ChosenFontScale.h"

#include "ProjectDetailViewController.h"

#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Project/Lists/ProjectRowActions.h"
#include "Core/Model/Project/ProjectEnum.h"
#include "Profession/Project/Model/ProjectMsgGroupData.h"
#include "Profession/Project/ProjectModule.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"

#include <QFontMetrics>
#include <QTimer>

namespace {

const QColor kInfoBackground(0xF8, 0xF8, 0xF8);

struct InfoRowCaption {
    const char *identifier;
    const char *caption;
};
const InfoRowCaption kInfoCaptions[] = {{"sixRow", "项目名称"},    {"firstRow", "项目目标"}, {"threeRow", "开始时间"},
                                {"fourthRow", "结束时间"}, {"secondRow", "可见性"},  {"messageAlert", "消息免打扰"},
                                {"relatedCustomers", "关联客户"}};

QString infoCaptionOf(const QString &identifier)
{
    for (const InfoRowCaption &row : kInfoCaptions)
        if (identifier == QLatin1String(row.identifier))
            return QString::fromUtf8(row.caption);
    return QString();
}

QString infoDateText(const QString &millis)
{
    const qint64 value = millis.toLongLong();
    return value ? QVRTimeUtil::getTimeStr1Short(value) : QString();
}

}  // namespace

ProjectDetailInfoViewController::ProjectDetailInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

ProjectDetailInfoViewController::~ProjectDetailInfoViewController() = default;

Switch *ProjectDetailInfoViewController::muteSwitch() const
{
    return m_messageAlert;
}

void ProjectDetailInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    QPalette palette = tableView()->palette();
    palette.setColor(QPalette::Base, kInfoBackground);
    palette.setColor(QPalette::Window, kInfoBackground);
    tableView()->setPalette(palette);
    for (const InfoRowCaption &row : kInfoCaptions) {
        const QString identifier = QLatin1String(row.identifier);
        tableView()->registerCell(identifier, [identifier] {
            return new TableViewCell(TableViewCell::CellStyle::Value1, identifier);
        });
    }
    for (const char *identifier : {"fifthRow", "completeRow", "deleteRow"}) {
        const QString name = QLatin1String(identifier);
        tableView()->registerCell(name, [name] { return new TableViewCell(TableViewCell::CellStyle::Default, name); });
    }
}

void ProjectDetailInfoViewController::setProject(const ProjectDataPtr &project)
{
    m_project = project;
    tableView()->reloadData();
}

void ProjectDetailInfoViewController::update()
{
    tableView()->reloadData();
}

ProjectDetailViewController *ProjectDetailInfoViewController::container() const
{
    if (auto *father = qobject_cast<ProjectDetailViewController *>(fatherController()))
        return father;
    return qobject_cast<ProjectDetailViewController *>(parentViewController());
}

QString ProjectDetailInfoViewController::containerCoId() const
{
    ProjectDetailViewController *detail = container();
    return detail ? UIViewControllerPelmo::coId(detail) : UIViewControllerPelmo::coId(this);
}

bool ProjectDetailInfoViewController::showsClient() const
{
    if (!m_project || m_project->coId().isEmpty())
        return false;
    return bool(ContactData::getContact(PelmoMainModule::mainModule()->mid(), m_project->coId()));
}

QVRDBWhere ProjectDetailInfoViewController::where() const
{
    return ProjectMsgGroupData::unreadWhere(m_project ? m_project->pjId : QString());
}

// ---------------------------------------------------------------- table

int ProjectDetailInfoViewController::numberOfSections(TableView *)
{
    return m_project ? 4 : 0;
}

int ProjectDetailInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    if (!m_project)
        return 0;
    switch (section) {
    case 0:
    case 1: return 2;
    case 2: return showsClient() ? 4 : 3;
    case 3: return int(m_project->couldEdit()) + int(m_project->couldDelete());
    default: return 0;
    }
}

QString ProjectDetailInfoViewController::identifierAt(const IndexPath &indexPath) const
{
    static const char *const fixed[2][2] = {{"sixRow", "firstRow"}, {"threeRow", "fourthRow"}};
    if (!m_project)
        return QString();
    if (indexPath.section < 2 && indexPath.row < 2)
        return QLatin1String(fixed[indexPath.section][indexPath.row]);
    if (indexPath.section == 2) {
        switch (indexPath.row) {
        case 0: return QStringLiteral("secondRow");
        case 1: return QStringLiteral("messageAlert");
        case 2: return showsClient() ? QStringLiteral("relatedCustomers") : QStringLiteral("fifthRow");
        case 3: return QStringLiteral("fifthRow");
        default: return QString();
        }
    }
    if (indexPath.section == 3)
        return indexPath.row == 0 && m_project->couldEdit() ? QStringLiteral("completeRow") : QStringLiteral("deleteRow");
    return QString();
}

int ProjectDetailInfoViewController::measuredHeight(const QString &text, int width) const
{
    QFont font;
    font.setPixelSize(qMax(1, int(ChosenFontScale::factor() * 15.0)));
    const QFontMetrics metrics(font);
    const int lines = qMin(3, qMax(1, metrics.boundingRect(QRect(0, 0, qMax(1, width), 10000), Qt::TextWordWrap, text).height()
                                          / qMax(1, metrics.lineSpacing())));
    return lines * metrics.lineSpacing();
}

int ProjectDetailInfoViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const QString identifier = identifierAt(indexPath);
    const int extra = QVRScreen::width() - 320;
    if (identifier == QLatin1String("sixRow"))
        return qMax(44, measuredHeight(m_project->title, 180 + extra) + 10);
    if (identifier == QLatin1String("firstRow"))
        return m_project->target.isEmpty() ? 44 : measuredHeight(m_project->target, 277 + extra) + 38;
    if (identifier == QLatin1String("fifthRow"))
        return 30;
    if (identifier == QLatin1String("completeRow") || identifier == QLatin1String("deleteRow"))
        return 55;
    return 44;
}

int ProjectDetailInfoViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 3 ? 4 : 16;
}

TableViewCell *ProjectDetailInfoViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const QString identifier = identifierAt(indexPath);
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    if (!cell || !m_project)
        return cell;
    const ProjectData &project = *m_project;
    const auto editable = project.couldEdit() ? TableViewCell::AccessoryType::DisclosureIndicator
                                              : TableViewCell::AccessoryType::None;
    cell->setBackgroundColor(indexPath.section < 2 ? QColor(Qt::white) : QColor(Qt::white));
    if (cell->textLabel())
        cell->textLabel()->setText(infoCaptionOf(identifier));
    QPointer<ProjectDetailInfoViewController> self(this);
    if (identifier == QLatin1String("sixRow") || identifier == QLatin1String("firstRow")) {
        const bool title = identifier == QLatin1String("sixRow");
        cell->detailTextLabel()->setWordWrap(true);
        cell->detailTextLabel()->setText(title ? project.title : project.target);
        cell->setAccessoryType(title ? editable : TableViewCell::AccessoryType::DisclosureIndicator);
        const bool tall = heightForRow(tableView, indexPath) > 45;
        cell->detailTextLabel()->setTextAlignment(tall ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    } else if (identifier == QLatin1String("threeRow") || identifier == QLatin1String("fourthRow")) {
        cell->detailTextLabel()->setText(infoDateText(identifier == QLatin1String("threeRow") ? project.bDate : project.eDate));
        cell->setAccessoryType(editable);
    } else if (identifier == QLatin1String("secondRow")) {
        cell->detailTextLabel()->setText(ProjectEnum::getProjectVisual(project.vb));
        cell->setAccessoryType(editable);
    } else if (identifier == QLatin1String("messageAlert")) {
        auto *mute = qobject_cast<Switch *>(cell->property("muteSwitch").value<QObject *>());
        if (!mute) {
            mute = new Switch();
            mute->setObjectName(QStringLiteral("messageAlertSwitch"));
            cell->setAccessoryView(mute);
            cell->setProperty("muteSwitch", QVariant::fromValue<QObject *>(mute));
        }
        mute->setValueChangedHandler({});
        mute->setOn(project.pjRemind == ProjectData::kMuted);
        mute->setValueChangedHandler([self](bool on) {
            if (self)
                self->messageAlert(on);
        });
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        m_messageAlert = mute;
    } else if (identifier == QLatin1String("relatedCustomers")) {
        cell->detailTextLabel()->setText(project.customerName);
        cell->setAccessoryType(editable);
    } else if (identifier == QLatin1String("fifthRow")) {
        cell->textLabel()->setText(project.coName.isEmpty() ? QString() : QStringLiteral("所属企业:%1").arg(project.coName));
        cell->textLabel()->setTextColor(QColor(0x99, 0x99, 0x99));
        cell->setBackgroundColor(kInfoBackground);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    } else {
        auto *button = qobject_cast<Button *>(cell->property("actionButton").value<QObject *>());
        if (!button) {
            button = new Button(cell->contentView());
            button->setObjectName(identifier == QLatin1String("completeRow") ? QStringLiteral("completeButton")
                                                                             : QStringLiteral("deleteButton"));
            button->setCornerRadius(4);
            button->setTitleColor(Qt::white);
            cell->setProperty("actionButton", QVariant::fromValue<QObject *>(button));
        }
        button->setGeometry(10, 6, qMax(0, tableView->width() - 20), 43);
        cell->setBackgroundColor(kInfoBackground);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        if (identifier == QLatin1String("completeRow")) {
            const bool restart = project.status == ProjectData::kCompleted;
            button->setTitle(restart ? QStringLiteral("重启项目") : QStringLiteral("完成项目"));
            button->setBackgroundColor(QColor(0x18, 0x9A, 0xEC));
            // One action only: a reused cell never carries both.
            button->setAction([self, restart] {
                if (!self)
                    return;
                if (restart)
                    self->restartAction();
                else
                    self->completeAction();
            });
        } else {
            button->setTitle(QStringLiteral("删除项目"));
            button->setBackgroundColor(QColor(0xE8, 0x4C, 0x3D));
            button->setAction([self] {
                if (self)
                    self->deleteAction();
            });
        }
    }
    return cell;
}

void ProjectDetailInfoViewController::pushEditor(ViewController *screen)
{
    ProjectDetailViewController *detail = container();
    NavigationController *nav = detail ? detail->navigationController() : navigationController();
    if (nav)
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void ProjectDetailInfoViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (!m_project)
        return;
    const ProjectDataPtr project = m_project;
    const bool editor = project->couldEdit();
    const QString identifier = identifierAt(indexPath);
    QPointer<ProjectDetailInfoViewController> self(this);
    const auto make = [](const QString &name) -> ViewController * {
        ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(name);
        if (!screen)
            Log::info(QStringLiteral("projects: %1 is not available yet").arg(name));
        return screen;
    };
    const auto callbackOf = [](ViewController *screen) { return dynamic_cast<QVRViewControllerCommProtocol *>(screen); };
    if (identifier == QLatin1String("sixRow") && editor) {
        ViewController *screen = make(QStringLiteral("ProjectDetailEditTitleViewController"));
        if (!screen)
            return;
        screen->setProperty("title", project->title);
        callbackOf(screen)->setFinishActionCallback([self, project](const QVariant &text) {
            if (self)
                self->updateInfoToServer(QStringLiteral("title"), text.toString(), [project, text] {
                    project->title = text.toString();
                    project->updateToStorage();
                });
        });
        pushEditor(screen);
    } else if (identifier == QLatin1String("firstRow")) {
        ViewController *screen = make(QStringLiteral("ProjectDetailEditTargetViewController"));
        if (!screen)
            return;
        if (!editor)
            screen->setProperty("edit", QStringLiteral("edit"));
        screen->setProperty("target", project->target);
        callbackOf(screen)->setFinishActionCallback([self, project](const QVariant &text) {
            if (self)
                self->updateInfoToServer(QStringLiteral("target"), text.toString(), [project, text] {
                    project->target = text.toString();
                    project->updateToStorage();
                });
        });
        pushEditor(screen);
    } else if ((identifier == QLatin1String("threeRow") || identifier == QLatin1String("fourthRow")) && editor) {
        ViewController *screen = make(QStringLiteral("SelectTimeViewController"));
        if (!screen)
            return;
        const bool start = identifier == QLatin1String("threeRow");
        screen->setProperty("showType", quint64(1));
        screen->navigationItem()->setTitle(start ? QStringLiteral("开始时间") : QStringLiteral("结束时间"));
        callbackOf(screen)->setFinishActionCallback([self, project, start](const QVariant &result) {
            const QString stamp = result.toMap().value(QStringLiteral("timestamp")).toString();
            if (self)
                self->updateInfoToServer(start ? QStringLiteral("bDate") : QStringLiteral("eDate"), stamp,
                                         [project, start, stamp] {
                                             (start ? project->bDate : project->eDate) = stamp;
                                             project->updateToStorage();
                                         });
        });
        pushEditor(screen);
    } else if (identifier == QLatin1String("secondRow") && editor) {
        ViewController *screen = make(QStringLiteral("ProjectVisibilitySelectViewController"));
        if (!screen)
            return;
        screen->setProperty("vb", project->vb);
        UIViewControllerPelmo::setCoId(screen, project->coId());
        callbackOf(screen)->setFinishActionCallback([self, project](const QVariant &vb) {
            const qint64 value = vb.toLongLong();
            if (self)
                self->updateInfoToServer(QStringLiteral("vb"), QString::number(value), [project, value] { project->vb = value; });
        });
        pushEditor(screen);
    } else if (identifier == QLatin1String("relatedCustomers") && editor) {
        if (project->customerId.isEmpty()) {
            openClientPicker();
            return;
        }
        auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                      {QStringLiteral("查看客户详情"), QStringLiteral("修改关联客户")},
                                      [self, project, make](int, const QString &title) {
                                          if (!self)
                                              return;
                                          if (title == QStringLiteral("查看客户详情")) {
                                              if (ViewController *records = make(QStringLiteral("CRMFollowRecordViewController"))) {
                                                  records->setProperty("customerId", project->customerId);
                                                  records->setProperty("customerName", project->customerName);
                                                  self->pushEditor(records);
                                              }
                                          } else if (title == QStringLiteral("修改关联客户")) {
                                              self->openClientPicker();
                                          }
                                      });
        sheet->show(this);
    }
}

void ProjectDetailInfoViewController::openClientPicker()
{
    ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMMyLientListcViewController"));
    if (!picker) {
        Log::info(QStringLiteral("projects: the client picker is not available yet"));
        return;
    }
    picker->setProperty("type", 0);
    picker->setProperty("newClient", true);
    QPointer<ProjectDetailInfoViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker))
        comm->setFinishActionCallback([self](const QVariant &value) {
            const QVRJsonModelPtr client = QVRJsonModel::modelFromValue(value);
            if (self && client)
                self->linkClient(client->valueForKey(QStringLiteral("customerId")).toString(),
                                 client->valueForKey(QStringLiteral("customerName")).toString());
        });
    pushEditor(picker);
}

// ---------------------------------------------------------------- requests

void ProjectDetailInfoViewController::updateInfoToServer(const QString &field, const QString &value, Answered complete)
{
    if (field.isNull() || !m_project)
        return;
    auto param = ServiceParam::param(kFieldRequest, containerCoId());
    param->put(QStringLiteral("edName"), field);
    param->put(field, value);
    param->put(QStringLiteral("pjId"), m_project->pjId);
    QPointer<ProjectDetailInfoViewController> self(this);
    ProjectDetailViewController *opened = container();
    const PelmoRecordChange::Kind kind = opened ? opened->recordKind() : PelmoRecordChange::Kind::Project;
    const QString pjId = m_project->pjId;
    TaskListRequests::send(
        param, nullptr,
        [self, complete, kind, pjId](const QVRResponsePtr &) {
            if (complete)
                complete();
            // The member's own edit: every open detail of the project (this
            // one too) and the lists load it again.
            PelmoRecordChange::announce(kind, pjId);
            if (!self)
                return;
            self->tableView()->reloadData();
            QTimer::singleShot(1000, self, [self] {
                if (self)
                    self->UpDataAction();
            });
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}

void ProjectDetailInfoViewController::UpDataAction()
{
    ProjectDetailViewController *detail = container();
    NavigationController *nav = detail ? detail->navigationController() : nullptr;
    if (!nav)
        return;
    const QList<ViewController *> stack = nav->viewControllers();
    if (stack.size() == 2)
        UIViewControllerPelmo::update(stack.at(0));
    else if (stack.size() > 2)
        UIViewControllerPelmo::update(stack.at(1));
}

void ProjectDetailInfoViewController::completeAction()
{
    sendStatus(false);
}

void ProjectDetailInfoViewController::restartAction()
{
    sendStatus(true);
}

void ProjectDetailInfoViewController::sendStatus(bool restart)
{
    QPointer<ProjectDetailInfoViewController> self(this);
    auto *alert = new AlertView(restart ? QStringLiteral("是否重启该项目") : QStringLiteral("是否完成该项目"), QString(),
                                QStringLiteral("取消"), {QStringLiteral("确定")}, [self, restart](int, const QString &title) {
                                    if (!self || title != QStringLiteral("确定") || !self->m_project)
                                        return;
                                    const ProjectDataPtr project = self->m_project;
                                    auto param = ServiceParam::param(restart ? 814 : 813);
                                    param->put(QStringLiteral("pjId"), project->pjId);
                                    TaskListRequests::send(
                                        param, self,
                                        [self, project, restart](const QVRResponsePtr &) {
                                            project->status = restart ? ProjectData::kOngoing : ProjectData::kCompleted;
                                            if (!self)
                                                return;
                                            self->tableView()->reloadData();
                                            if (ProjectDetailViewController *detail = self->container())
                                                detail->update();
                                            // The list the member goes back to shows it too.
                                            self->UpDataAction();
                                        },
                                        [self](const QVRResponsePtr &error) {
                                            if (self)
                                                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                                        });
                                });
    alert->show();
}

void ProjectDetailInfoViewController::deleteAction()
{
    QPointer<ProjectDetailInfoViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("是否删除该项目"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self](int, const QString &title) {
                                    if (!self || title != QStringLiteral("确定") || !self->m_project)
                                        return;
                                    const auto module = PelmoMainModule::mainModule()->projectModule();
                                    if (!module)
                                        return;
                                    const QVRDBWhere unread = self->where();
                                    module->deleteProject(self->m_project, [self, unread](bool ok, const QVRResponsePtr &answer) {
                                        if (!self)
                                            return;
                                        if (!ok) {
                                            TaskListRequests::toast(self, TaskListRequests::failureMessage(answer));
                                            return;
                                        }
                                        ProjectDetailViewController *detail = self->container();
                                        NavigationController *nav = detail ? detail->navigationController() : nullptr;
                                        if (!nav)
                                            return;
                                        const QList<ViewController *> stack = nav->viewControllers();
                                        const qsizetype at = stack.indexOf(detail);
                                        if (at > 0)
                                            UIViewControllerPelmo::update(stack.at(at - 1));
                                        if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(
                                                PelmoMainModule::mainModule()->msgReceiveModule().get()))
                                            receive->readMessagesForWhere(unread);
                                        if (nav->topViewController() == detail)
                                            nav->popViewController(true);
                                    });
                                });
    alert->show();
}

void ProjectDetailInfoViewController::messageAlert(bool on)
{
    if (!m_project)
        return;
    const ProjectDataPtr project = m_project;
    const QString before = project->pjRemind;
    const QString remind = on ? QStringLiteral("2") : QStringLiteral("1");
    auto param = ServiceParam::param(kMuteRequest, project->coId());
    param->put(QStringLiteral("pjId"), project->pjId);
    param->put(QStringLiteral("pjRemind"), remind);
    project->pjRemind = remind;
    QPointer<ProjectDetailInfoViewController> self(this);
    TaskListRequests::send(
        param, nullptr,
        [project](const QVRResponsePtr &) {
            project->updateToStorage();
            ProjectMsgGroupData::postOnMain(ProjectMsgGroupData::kAlertUpdateNotification, QVariant());
        },
        [self, project, before](const QVRResponsePtr &error) {
            // The switch and the record follow the server's state again.
            project->pjRemind = before;
            if (!self)
                return;
            TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
            self->tableView()->reloadData();
        });
}

void ProjectDetailInfoViewController::linkClient(const QString &customerId, const QString &customerName)
{
    if (!m_project)
        return;
    const ProjectDataPtr project = m_project;
    const QString beforeId = project->customerId;
    const QString beforeName = project->customerName;
    project->customerId = customerId;
    project->customerName = customerName;
    auto param = ServiceParam::param(kClientRequest, containerCoId());
    param->put(QStringLiteral("customerId"), customerId);
    param->put(QStringLiteral("pjId"), project->pjId);
    QPointer<ProjectDetailInfoViewController> self(this);
    TaskListRequests::send(
        param, nullptr,
        [self](const QVRResponsePtr &) {
            if (self)
                self->tableView()->reloadData();
        },
        [self, project, beforeId, beforeName](const QVRResponsePtr &error) {
            project->customerId = beforeId;
            project->customerName = beforeName;
            if (!self)
                return;
            TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
            self->tableView()->reloadData();
        });
}
