/*
 * Supplies the discussion's side of a general member list: who may add or remove, how a row looks,
 * and the requests behind both actions. The rights are read from m_discuss, which is handed in and
 * out as a QVariant, while the people come from the base class's contacts(). Without a record
 * nobody can be added or removed.
 */
#include "DiscussMembersViewController.h"

#include "DiscussMemberListTableViewCell.h"
#include "DiscussScreenSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "ui/TableView.h"

#include <QPointer>

using namespace DiscussScreenSupport;

DiscussMembersViewController::DiscussMembersViewController(QWidget *parent) : MembersListScreen(parent)
{
    setObjectName(QStringLiteral("DiscussMembersViewController"));
}

DiscussMembersViewController::~DiscussMembersViewController() = default;

void DiscussMembersViewController::setDiscussValue(const QVariant &value)
{
    m_discuss = unwrap(value);
}

QVariant DiscussMembersViewController::discussValue() const
{
    return wrap(m_discuss);
}

bool DiscussMembersViewController::mayAdd() const
{
    return m_discuss && m_discuss->couldEditMan();
}

// Asks the same rule that names the row's button, with no couldDelete text, so the answer rests on
// the record's delete right and on the person not being the login member.
bool DiscussMembersViewController::mayRemove(const ContactData &person) const
{
    return !rightButtonTitles(m_discuss.get(), person, QString()).isEmpty();
}

void DiscussMembersViewController::registerRows(TableView *table)
{
    table->registerCell(DiscussMemberListTableViewCell::kIdentifier, [] { return new DiscussMemberListTableViewCell(); });
}

bool DiscussMembersViewController::opensAsColleague(const ContactData &person) const
{
    return person.source() == ContactData::Colleague || !person.coId().isEmpty();
}

QImage DiscussMembersViewController::addImage() const
{
    return addIcon();
}

TableViewCell *DiscussMembersViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Both tables take their rows from the main table's queue.
    auto *cell = static_cast<DiscussMemberListTableViewCell *>(
        tableView()->dequeueReusableCell(DiscussMemberListTableViewCell::kIdentifier));
    // Must come before configuration, which reads the discussion to place the manager tag.
    cell->setDiscuss(m_discuss);
    // The row is looked up in the list belonging to the table that asks, even though the cell
    // comes from the main table.
    cell->configuration(rowsOf(table).value(indexPath.row));
    return cell;
}

// A non-empty couldDelete gives the remove button at once, whatever the record says and even on
// the login member's own row. Otherwise the record must allow deleting and the contact must be
// someone else. An empty list means no button.
QStringList DiscussMembersViewController::rightButtonTitles(const DiscussData *discuss, const ContactData &contact,
                                                            const QString &couldDelete)
{
    if (!couldDelete.isEmpty())
        return {QStringLiteral("移除")};
    if (discuss && discuss->couldDeleteMan() && contact.mid != me())
        return {QStringLiteral("移除")};
    return {};
}

void DiscussMembersViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    // Closed first, so the picker goes away even when nobody was chosen and no request follows.
    if (picker)
        picker->dismissViewController(true);
    if (!m_discuss || people.isEmpty())
        return;
    QPointer<DiscussMembersViewController> self(this);
    // The callback runs with a null failure on success. The table is redrawn right after this call
    // and again on the answer, either way, so it follows what contacts() holds at both moments.
    addMembers(m_discuss, people, contacts(), [self](const QVRResponsePtr &failure) {
        if (!self)
            return;
        if (failure)
            toast(self, failureMessage(failure));
        self->tableView()->reloadData();
    });
    tableView()->reloadData();
}

// Nothing changes locally until the server accepts: a refusal only shows its message, and complete
// is not called then, so callers cannot use it to learn of a failure.
void DiscussMembersViewController::_deleteContact(const Person &person, std::function<void()> complete)
{
    if (!person || !m_discuss)
        return;
    auto param = ServiceParam::param(kRemoveCode);
    param->put(QStringLiteral("dId"), m_discuss->dId);
    param->put(QStringLiteral("tmans"), person->mid);
    // The record and the list are captured as they are now, so the answer changes the ones the
    // request was made for, even if the screen has been given another record meanwhile.
    const auto record = m_discuss;
    const MemberList members = contacts();
    QPointer<DiscussMembersViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [record, members, person, complete](const QVRResponsePtr &) {
            for (int i = 0; i < members->size(); ++i) {
                // Matched by mid, not by pointer, since the list may hold another object for the
                // same person. The loop stops at the first match.
                if (members->at(i)->mid == person->mid) {
                    members->removeAt(i);
                    break;
                }
            }
            DiscussModule::postOnMain(DiscussModule::kReadProgressNotification);
            DiscussModule::postOnMain(DiscussModule::kMsgGroupNotification);
            record->deleteMan(person);
            if (complete)
                complete();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                toast(self, failureMessage(error));
        },
        this);
}
