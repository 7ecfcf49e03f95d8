/*
 * Shows a task's members and sends additions and removals to the server, working on the member
 * list it shares with the screen that opened it. An addition appears at once and is rolled back
 * when the server refuses it; a removal changes the list only after the server agrees. Both
 * requests name the task by tkId and the people by mid, and both need m_task to be set. Late
 * answers still update the shared list, even if the screen is gone by then.
 */
#include "TaskMembersListViewController.h"

#include "TaskMemberListTableViewCell.h"

#include "Profession/Task/Model/TaskData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "UIKit/DialogUtil.h"

#include "ui/TableView.h"

#include <QPointer>

namespace {

QString memberListFailure(const QVRResponsePtr &error)
{
    // An error that is null or of another response type gives an empty text, as the cast then
    // yields null.
    const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return failure ? failure->msg : QString();
}

}  // namespace

TaskMembersListViewController::TaskMembersListViewController(QWidget *parent) : MembersListScreen(parent)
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

bool TaskMembersListViewController::mayAdd() const
{
    return m_task && m_task->couldEdit();
}

bool TaskMembersListViewController::mayRemove(const ContactData &person) const
{
    // The same rule supplies the swipe titles, so permission and button cannot disagree.
    return !TaskMemberListTableViewCell::rightButtonTitles(m_task.get(), person).isEmpty();
}

void TaskMembersListViewController::registerRows(TableView *table)
{
    table->registerCell(TaskMemberListTableViewCell::kIdentifier, [] { return new TaskMemberListTableViewCell; });
}

TableViewCell *TaskMembersListViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The static cast holds because registerRows puts this cell class under the identifier. Cells
    // come from the screen's own table, whichever table asks.
    auto *cell = static_cast<TaskMemberListTableViewCell *>(
        tableView()->dequeueReusableCell(TaskMemberListTableViewCell::kIdentifier));
    cell->workBase = m_task;
    cell->containerViewController = this;
    cell->tableView = table;
    // The contact comes from the asking table's rows; an index past their end yields a null
    // contact, which configuration accepts.
    cell->configuration(rowsOf(table).value(indexPath.row));
    return cell;
}

void TaskMembersListViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    // The picker closes first, so it also goes away when there is nothing to add.
    if (picker)
        picker->dismissViewController(true);
    if (!m_task || people.isEmpty())
        return;
    const MemberList members = contacts();
    // A copy of the list itself, not of the pointer: the append below detaches it, and the failure
    // branch puts it back.
    const QList<Person> before = *members;
    *members += people;
    tableView()->reloadData();
    QStringList mids;
    for (const Person &person : people)
        mids.append(person->mid);
    auto param = ServiceParam::param(kAddRequest);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("tmans"), mids.join(QLatin1Char(',')));
    QPointer<TaskMembersListViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &) {
            if (self)
                self->tableView()->reloadData();
        },
        [self, members, before](const QVRResponsePtr &error) {
            // The shared list holds exactly its members before the add.
            *members = before;
            if (!self)
                return;
            DialogUtil::sharedInstance()->showDlgTextOnly(self, memberListFailure(error));
            self->tableView()->reloadData();
        });
}

void TaskMembersListViewController::_deleteContact(const Person &person, std::function<void()> complete)
{
    if (!person || !m_task)
        return;
    auto param = ServiceParam::param(kRemoveRequest);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("tmans"), person->mid);
    const MemberList members = contacts();
    QPointer<TaskMembersListViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [members, person, complete](const QVRResponsePtr &) {
            // The entry is looked up again by mid, because positions may have shifted while the
            // request was under way. After a refusal complete is not called.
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
                DialogUtil::sharedInstance()->showDlgTextOnly(self, memberListFailure(error));
        },
        this);
}
