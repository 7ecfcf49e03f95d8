#include "TaskMembersListViewController.h"

#include "TaskMemberListTableViewCell.h"

#include "Profession/Task/Model/TaskData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "UIKit/DialogUtil.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

QString failureMessage(const QVRResponsePtr &error)
{
    const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return failure ? failure->msg : QString();
}

}  // namespace

TaskMembersListViewController::TaskMembersListViewController(QWidget *parent)
    : BaseViewController(parent), m_contacts(std::make_shared<QList<Person>>())
{
    setObjectName(QStringLiteral("TaskMembersListViewController"));
}

TaskMembersListViewController::~TaskMembersListViewController() = default;

QVariant TaskMembersListViewController::taskValue() const
{
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

void TaskMembersListViewController::setTaskValue(const QVariant &value)
{
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

void TaskMembersListViewController::setContactsValue(const QVariant &value)
{
    if (const auto list = value.value<MemberList>())
        m_contacts = list;
}

void TaskMembersListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("任务成员"));
    m_searchBar = new SearchBar(this);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_resultsView = new TableView(TableView::Style::Plain, this);
    m_resultsView->hide();
    m_tableView->registerCell(TaskMemberListTableViewCell::kIdentifier, [] { return new TaskMemberListTableViewCell; });
    for (TableView *table : {m_tableView, m_resultsView}) {
        table->setDataSource(this);
        table->setDelegate(this);
        table->setTableFooterView(new QWidget());
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_tableView, 1);
    layout->addWidget(m_resultsView, 1);
    m_searchBar->setTextChangedHandler([this](const QString &text) { searchBarTextDidChange(text); });
    if (m_task && m_task->couldEdit())
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")),
                                                [this] { addMans(); });
}

void TaskMembersListViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(QVariant());
    BaseViewController::backAction();
}

QList<TaskMembersListViewController::Person> TaskMembersListViewController::rowsOf(TableView *tableView) const
{
    return tableView == m_resultsView ? m_searchContacts : *m_contacts;
}

int TaskMembersListViewController::numberOfRowsInSection(TableView *tableView, int)
{
    return int(rowsOf(tableView).size());
}

TableViewCell *TaskMembersListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // Both tables take their rows from the member table's queue.
    auto *cell = static_cast<TaskMemberListTableViewCell *>(
        m_tableView->dequeueReusableCell(TaskMemberListTableViewCell::kIdentifier));
    cell->workBase = m_task;
    cell->containerViewController = this;
    cell->tableView = tableView;
    cell->configuration(rowsOf(tableView).value(indexPath.row));
    return cell;
}

int TaskMembersListViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void TaskMembersListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const Person person = rowsOf(tableView).value(indexPath.row);
    if (!person || !navigationController())
        return;
    const bool colleague = person->source() == ContactData::Colleague;
    ViewController *profile = ControllerManager::instantiateViewControllerWithIdentifier(
        colleague ? QStringLiteral("ContactInfoViewController") : QStringLiteral("FriendDetailInfoViewController"));
    if (!profile)
        return;
    profile->setProperty("friendMid", person->mid);
    if (colleague)
        UIViewControllerPelmo::setCoId(profile, person->coId());
    navigationController()->pushViewController(profile, true);
}

QList<TableViewRowAction> TaskMembersListViewController::trailingSwipeActions(TableView *tableView, const IndexPath &indexPath)
{
    const Person person = rowsOf(tableView).value(indexPath.row);
    if (!person || TaskMemberListTableViewCell::rightButtonTitles(m_task.get(), *person).isEmpty())
        return {};
    QPointer<TaskMembersListViewController> self(this);
    QPointer<TableView> table(tableView);
    TableViewRowAction remove;
    remove.title = QStringLiteral("移除");
    remove.color = Qt::red;
    remove.destructive = true;
    remove.handler = [self, table](const IndexPath &path) {
        if (!self || !table)
            return;
        const QList<Person> rows = self->rowsOf(table);
        if (path.row < 0 || path.row >= rows.size())
            return;
        const Person member = rows.at(path.row);
        if (table == self->m_tableView) {
            self->_deleteContact(member, [self, table, path] {
                if (self && table)
                    table->deleteRows({path});
            });
        } else {
            self->_deleteContact(member, [self] {
                if (!self)
                    return;
                self->m_tableView->reloadData();
                self->searchBarTextDidChange(self->m_searchBar->text());
            });
        }
    };
    return {remove};
}

void TaskMembersListViewController::addMans()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    const QList<Person> fixed = *m_contacts;
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    QPointer<TaskMembersListViewController> self(this);
    tool->operate(
        this,
        [fixed, company](SelectMutiContactsInitObject &options) {
            options.unDeSelectContacts = fixed;
            options.title = QStringLiteral("添加任务成员");
            options.scope = 0;
            options.currentCoinfo = company;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            const QList<Person> people = result && result->contacts ? *result->contacts : QList<Person>();
            if (people.isEmpty() || !self) {
                if (picker)
                    picker->dismissViewController(true);
                return;
            }
            self->_addContacts(people, picker);
        });
}

void TaskMembersListViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    if (picker)
        picker->dismissViewController(true);
    if (!m_task || people.isEmpty())
        return;
    const QList<Person> before = *m_contacts;
    *m_contacts += people;
    m_tableView->reloadData();
    QStringList mids;
    for (const Person &person : people)
        mids.append(person->mid);
    auto param = ServiceParam::param(kAddRequest);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("tmans"), mids.join(QLatin1Char(',')));
    const MemberList members = m_contacts;
    QPointer<TaskMembersListViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &) {
            if (self)
                self->m_tableView->reloadData();
        },
        [self, members, before](const QVRResponsePtr &error) {
            // The shared list holds exactly its members before the add.
            *members = before;
            if (!self)
                return;
            DialogUtil::sharedInstance()->showDlgTextOnly(self, failureMessage(error));
            self->m_tableView->reloadData();
        });
}

void TaskMembersListViewController::_deleteContact(const Person &person, std::function<void()> complete)
{
    if (!person || !m_task)
        return;
    auto param = ServiceParam::param(kRemoveRequest);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("tmans"), person->mid);
    const MemberList members = m_contacts;
    QPointer<TaskMembersListViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [members, person, complete](const QVRResponsePtr &) {
            for (qsizetype i = 0; i < members->size(); ++i) {
                if (members->at(i)->mid == person->mid) {
                    members->removeAt(i);
                    break;
                }
            }
            if (complete)
                complete();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                DialogUtil::sharedInstance()->showDlgTextOnly(self, failureMessage(error));
        },
        this);
}

QList<TaskMembersListViewController::Person> TaskMembersListViewController::matching(const QList<Person> &members,
                                                                                    const QString &text)
{
    QList<Person> found;
    if (text.isEmpty())
        return found;
    for (const Person &member : members) {
        if (!member)
            continue;
        const QVariantMap fields = member->toDictionary();
        const QStringList candidates{member->displayName(), fields.value(QStringLiteral("name_acronym")).toString(),
                                     member->pinyinValue(), member->emailValue(), member->mobileValue()};
        for (const QString &candidate : candidates) {
            if (ContactModule::matchText(candidate, text)) {
                found.append(member);
                break;
            }
        }
    }
    return found;
}

void TaskMembersListViewController::searchBarTextDidChange(const QString &text)
{
    m_searchContacts = matching(*m_contacts, text);
    m_resultsView->setVisible(!text.isEmpty());
    m_tableView->setVisible(text.isEmpty());
    m_resultsView->reloadData();
}
