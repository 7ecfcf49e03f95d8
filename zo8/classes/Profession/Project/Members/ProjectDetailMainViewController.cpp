#include "ProjectDetailMainViewController.h"

#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Discuss/Screens/DiscussMembersEditTableViewCell.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {
const QString kFirstRowCell = QStringLiteral("firstRowCell");

// The principal's row: "负责人", his name and the hand-over button.
class PrincipalCell : public TableViewCell {
public:
    PrincipalCell() : TableViewCell(CellStyle::Default, kFirstRowCell)
    {
        m_caption->setText(QStringLiteral("负责人"));
        m_caption->setTextColor(QColor(0x99, 0x99, 0x99));
        m_name->setObjectName(QStringLiteral("principalName"));
        m_nameFont.setPixelSize(ChosenFontScale::rounded(15));
        m_name->setTextFont(m_nameFont);
        m_button->setObjectName(QStringLiteral("btnChargeMan"));
        m_button->setTitle(QStringLiteral("转交"));
        m_button->setTitleColor(QColor(0x18, 0x9A, 0xEC));
    }
    Label *name() const { return m_name; }
    void setName(const QString &text)
    {
        m_name->setText(text);
        layoutSubviews();
    }
    Button *button() const { return m_button; }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        const int h = contentView()->height();
        // 60 wide at the standard size, the name 5 points right of it and
        // the 60 × 30 button: each wider or higher when its text grew.
        const int caption = qMax(60, UIStyle::textWidth(m_caption->font(), m_caption->text()));
        m_caption->setGeometry(15, 0, caption, h);
        const int button = qMax(60, m_button->sizeHint().width());
        const int buttonHeight = qMin(h, ChosenFontScale::grown(30, 17));
        m_button->setGeometry(w - 10 - button, (h - buttonHeight) / 2, button, buttonHeight);
        const int nameLeft = 20 + caption;
        m_name->setGeometry(nameLeft, 0,
                            qMin(UIStyle::textWidth(m_nameFont, m_name->text()) + 4, qMax(0, w - 20 - button - nameLeft)), h);
    }

private:
    QFont m_nameFont;
    Label *m_caption = new Label(contentView());
    Label *m_name = new Label(contentView());
    Button *m_button = new Button(contentView());
};
}  // namespace

ProjectDetailMainViewController::ProjectDetailMainViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

ProjectDetailMainViewController::~ProjectDetailMainViewController() = default;

void ProjectDetailMainViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    m_companylab = new Label();
    m_companylab->setObjectName(QStringLiteral("companylab"));
    m_companylab->setTextColor(QColor(0x99, 0x99, 0x99));
    m_companylab->setContentsMargins(15, 8, 15, 0);
    m_companylab->setFixedHeight(ChosenFontScale::grown(30, 17));
    tableView()->setTableHeaderView(m_companylab);

    m_grid = std::make_shared<ContactCollectionViewDataSource>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("添加项目人员");
    m_grid->scope = 0;
    m_grid->couldEdit = couldEdit();
    // Removal is the member list editor's; the grid offers none.
    m_grid->couldDelete = false;
    m_grid->type = 4;
    m_grid->connotDeleteMids = {PelmoMainModuleProtocol::currentMid()};
    QPointer<ProjectDetailMainViewController> self(this);
    m_grid->addContactsCallback = [self](const QList<Person> &people, const auto &, NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &person) {
        if (self)
            self->_deleteContact(person);
    };
    tableView()->registerCell(kFirstRowCell, [] { return new PrincipalCell(); });
    tableView()->registerCell(DiscussMembersEditTableViewCell::kIdentifier,
                              [] { return new DiscussMembersEditTableViewCell(); });
    // The creator, the principal or a member renamed or stored anew after
    // the tab drew (hidden behind another tab: when it shows again).
    m_peopleFollower = PelmoRecordChangeFollower::followingPeople(this, [self] {
        if (self)
            self->redrawPeople();
    });
}

void ProjectDetailMainViewController::viewDidAppear(bool animated)
{
    BaseTableViewController::viewDidAppear(animated);
    // The grid's pickers are presented from the detail.
    if (m_grid)
        m_grid->setFatherController(host());
}

ViewController *ProjectDetailMainViewController::host() const
{
    if (ViewController *father = fatherController())
        return father;
    // Embedded: the detail; alone in a stack: this screen.
    ViewController *parent = parentViewController();
    if (parent && !qobject_cast<NavigationController *>(parent))
        return parent;
    return const_cast<ProjectDetailMainViewController *>(this);
}

QString ProjectDetailMainViewController::hostCoId() const
{
    const QString own = UIViewControllerPelmo::coId(host());
    if (!own.isEmpty())
        return own;
    return m_project ? m_project->coId() : QString();
}

bool ProjectDetailMainViewController::couldEdit() const
{
    if (!m_project)
        return false;
    const QString me = PelmoMainModuleProtocol::currentMid();
    if (!me.isEmpty() && (m_project->prinId == me || m_project->cId == me))
        return true;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub && hub->userRoleId(m_project->coId()) > 2;
}

bool ProjectDetailMainViewController::shouldUpdateForPushData(qint64 kinds)
{
    return kinds & qint64(PelmoViewControllerUpdate::Project);
}

void ProjectDetailMainViewController::setProject(const ProjectDataPtr &project)
{
    m_project = project;
    if (m_grid)
        m_grid->couldEdit = couldEdit();
    showCreator();
    loadDataFromServer();
}

void ProjectDetailMainViewController::showCreator()
{
    if (!m_companylab || !m_project)
        return;
    QString line = QVRTimeUtil::getTimeStrStyle2(m_project->cDate.toLongLong());
    if (const auto creator = ContactData::getContact(m_project->cId, m_project->coId()))
        line += QStringLiteral(",由%1发布").arg(creator->displayName());
    m_companylab->setText(line);
}

void ProjectDetailMainViewController::redrawPeople()
{
    showCreator();
    if (m_manDatas && m_project) {
        const QString company = m_project->coId();
        for (Person &member : *m_manDatas)
            if (member)
                if (auto stored = ContactData::getContact(member->mid, company))
                    member = std::move(stored);
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

void ProjectDetailMainViewController::update()
{
    m_manDatas.reset();
    loadDataFromServer();
}

void ProjectDetailMainViewController::send(qint64 code, const std::function<void(ServiceParam &)> &fill, bool overlay,
                                           std::function<void()> success,
                                           std::function<void(const QString &message)> failure)
{
    auto param = ServiceParam::param(code, hostCoId());
    param->put(QStringLiteral("pjId"), m_project ? m_project->pjId : QString());
    if (fill)
        fill(*param);
    TaskListRequests::send(
        param, overlay ? static_cast<QWidget *>(this) : nullptr,
        [success](const QVRResponsePtr &) {
            if (success)
                success();
        },
        [failure](const QVRResponsePtr &error) {
            if (failure)
                failure(TaskListRequests::failureMessage(error));
        });
}

void ProjectDetailMainViewController::loadDataFromServer(std::function<void(const QVariantList &records)> completion)
{
    if (m_manDatas) {
        tableView()->reloadData();
        return;
    }
    if (!m_project)
        return;
    auto param = ServiceParam::param(getProjectManList(), hostCoId());
    param->put(QStringLiteral("pjId"), m_project->pjId);
    QPointer<ProjectDetailMainViewController> self(this);
    const QString company = m_project->coId();
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, nullptr,
                  [self, company, completion](const QVRResponsePtr &response) {
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      if (!self || !answer)
                          return;
                      const QVariantList records = RecordJson::list(answer->list);
                      auto members = std::make_shared<QList<Person>>();
                      for (const QVariant &record : records) {
                          // People the contact store does not know are left out.
                          const QString mid = RecordJson::text(record.toMap().value(QStringLiteral("mid")));
                          if (const auto person = ContactData::getContact(mid, company))
                              members->append(person);
                      }
                      self->m_manDatas = members;
                      if (completion)
                          completion(records);
                      self->tableView()->reloadData();
                  },
                  nullptr));
}

QList<ProjectDetailMainViewController::Person> ProjectDetailMainViewController::simpleContacts() const
{
    if (!m_manDatas || !m_grid)
        return {};
    const int r = qMax(1, m_grid->rowCount());
    const QList<Person> &all = *m_manDatas;
    if (couldEdit())
        return all.size() < r ? all : all.mid(0, r - 1);
    return all.size() <= r ? all : all.mid(0, r);
}

QString ProjectDetailMainViewController::mansText(const QList<Person> &members)
{
    QJsonArray list;
    for (const Person &person : members)
        if (person)
            list.append(QJsonObject{{"mid", person->mid}, {"mName", person->displayName()}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// ---------------------------------------------------------------- principal

void ProjectDetailMainViewController::chargeManAction()
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    QPointer<ProjectDetailMainViewController> self(this);
    tool->operate(
        host(), [](SelectSingleContactInitObject &options) { options.title = QStringLiteral("选择项目负责人"); },
        [self](const Person &person, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (self)
                self->principalChosen(person);
        });
}

void ProjectDetailMainViewController::principalChosen(const Person &person)
{
    if (!person || !m_project)
        return;
    m_notedPrincipal = m_project->prinId;
    m_notedMembers = m_manDatas ? *m_manDatas : QList<Person>();
    if (!m_manDatas)
        m_manDatas = std::make_shared<QList<Person>>();
    const bool known = std::any_of(m_manDatas->cbegin(), m_manDatas->cend(),
                                   [&](const Person &member) { return member && member->mid == person->mid; });
    if (!known)
        m_manDatas->append(person);
    m_project->prinId = person->mid;
    tableView()->reloadData();
    const ProjectDataPtr project = m_project;
    const PelmoRecordChange::Kind kind = recordKind();
    QPointer<ProjectDetailMainViewController> self(this);
    send(
        getProjectTransferMan(), [person](ServiceParam &p) { p.put(QStringLiteral("prin"), person->mid); }, false,
        [project, kind] {
            project->updateToStorage();
            PelmoRecordChange::announce(kind, project->pjId);
        },
        [self, project](const QString &message) {
            if (!self)
                return;
            *self->m_manDatas = self->m_notedMembers;
            project->prinId = self->m_notedPrincipal;
            self->tableView()->reloadData();
            TaskListRequests::toast(Window::keyWindow(), message);
        });
}

// ---------------------------------------------------------------- adding and removing

void ProjectDetailMainViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    if (picker)
        picker->dismissViewController(true);
    if (people.isEmpty() || !m_project)
        return;
    const bool held = bool(m_manDatas);
    const QList<Person> noted = held ? *m_manDatas : QList<Person>();
    if (!held)
        m_manDatas = std::make_shared<QList<Person>>();
    m_manDatas->append(people);
    tableView()->reloadData();
    QStringList ids;
    for (const Person &person : people)
        ids << person->mid;
    const Members list = m_manDatas;
    const ProjectDataPtr project = m_project;
    QPointer<ProjectDetailMainViewController> self(this);
    send(
        getProjectAddMan(), [ids](ServiceParam &p) { p.put(QStringLiteral("pjmans"), ids.join(QLatin1Char(','))); }, false,
        [list, project] { project->mans = mansText(*list); },
        [self, list, noted, held](const QString &message) {
            if (!self)
                return;
            if (held)
                *list = noted;
            else if (self->m_manDatas == list)
                self->m_manDatas.reset();
            TaskListRequests::toast(self, message);
            self->tableView()->reloadData();
            UIViewControllerPelmo::update(self->host());
        });
}

void ProjectDetailMainViewController::_deleteContact(const Person &person)
{
    if (!person || !m_project)
        return;
    const ProjectDataPtr project = m_project;
    QPointer<ProjectDetailMainViewController> self(this);
    send(
        getProjectDeleteMan(), [person](ServiceParam &p) { p.put(QStringLiteral("pjmans"), person->mid); }, true,
        [self, project, person] {
            if (!self || !self->m_manDatas)
                return;
            const QString mid = person->mid;
            const auto at = std::find_if(self->m_manDatas->begin(), self->m_manDatas->end(),
                                         [&](const Person &member) { return member && member->mid == mid; });
            if (at != self->m_manDatas->end())
                self->m_manDatas->erase(at);
            project->mans = mansText(*self->m_manDatas);
            self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                TaskListRequests::toast(self, message);
        });
}

// ---------------------------------------------------------------- table

int ProjectDetailMainViewController::numberOfRowsInSection(TableView *, int)
{
    return 2;
}

TableViewCell *ProjectDetailMainViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.row == 0) {
        auto *cell = static_cast<PrincipalCell *>(tableView->dequeueReusableCell(kFirstRowCell));
        const auto principal = m_project ? ContactData::getContact(m_project->prinId, m_project->coId()) : nullptr;
        if (principal)
            cell->setName(principal->displayName());
        QPointer<ProjectDetailMainViewController> self(this);
        cell->button()->setAction([self] {
            if (self)
                self->chargeManAction();
        });
        cell->button()->setVisible(couldEdit());
        return cell;
    }
    auto *cell = static_cast<DiscussMembersEditTableViewCell *>(
        tableView->dequeueReusableCell(DiscussMembersEditTableViewCell::kIdentifier));
    m_grid->contacts = simpleContacts();
    if (m_project && !m_project->prinId.isEmpty())
        m_grid->connotDeleteMids = {m_project->prinId};
    cell->setContainerViewController(this);
    cell->configuration(m_grid);
    cell->customHeadTitle()->setText(QStringLiteral("项目成员"));
    cell->count()->setText(QStringLiteral("%1人").arg(m_manDatas ? m_manDatas->size() : 0));
    return cell;
}

int ProjectDetailMainViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return 55;
    if (m_grid)
        m_grid->contacts = simpleContacts();
    return DiscussMembersEditTableViewCell::calculate(m_grid.get());
}

int ProjectDetailMainViewController::heightForHeaderInSection(TableView *, int)
{
    return 16;
}

void ProjectDetailMainViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.row != 1 || !m_manDatas)
        return;
    ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(kEditorIdentifier);
    if (!editor)
        return;
    editor->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(m_project)));
    // The list itself: the editor's changes are this tab's.
    editor->setProperty("contacts", QVariant::fromValue(m_manDatas));
    editor->setProperty("addRequest", getProjectAddMan());
    editor->setProperty("removeRequest", getProjectDeleteMan());
    QPointer<ProjectDetailMainViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor))
        comm->setBackActionCallback([self](const QVariant &) {
            if (self)
                self->tableView()->reloadData();
        });
    if (NavigationController *nav = host()->navigationController())
        nav->pushViewController(editor, true);
    else
        editor->deleteLater();
}
