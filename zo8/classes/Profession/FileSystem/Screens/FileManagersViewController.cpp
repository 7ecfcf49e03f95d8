/*
 * Lists a folder's managers and lets the user add or remove them, working directly on the list
 * that the opening screen handed over. Nothing is sent from here. Additions and removals set one
 * flag, and going back reports it so that the opening screen knows there is something to save.
 */
#include "FileManagersViewController.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Discuss/Screens/DiscussMemberListTableViewCell.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/TableView.h"

#include <QPointer>

FileManagersViewController::FileManagersViewController(QWidget *parent) : MembersListScreen(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void FileManagersViewController::viewDidLoad()
{
    MembersListScreen::viewDidLoad();
    QPointer<FileManagersViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addManagers();
    });
}

void FileManagersViewController::registerRows(TableView *table)
{
    table->registerCell(DiscussMemberListTableViewCell::kIdentifier, [] { return new DiscussMemberListTableViewCell(); });
}

TableViewCell *FileManagersViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Both tables take their rows from the main table's queue.
    auto *cell = static_cast<DiscussMemberListTableViewCell *>(
        tableView()->dequeueReusableCell(DiscussMemberListTableViewCell::kIdentifier));
    cell->configuration(rowsOf(table).value(indexPath.row));
    return cell;
}

void FileManagersViewController::addManagers()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    // Copies the list as it is now and hands it to the picker as the people already chosen, so the
    // options callback does not need this screen to be alive.
    const QList<Person> fixed = *contacts();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto company = hub ? hub->getCoInfoByCoId(UIViewControllerPelmo::coId(this)) : nullptr;
    const QString title = pickerTitle();
    QPointer<FileManagersViewController> self(this);
    tool->operate(
        this,
        [fixed, company, title](SelectMutiContactsInitObject &options) {
            options.unDeSelectContacts = fixed;
            options.title = title;
            options.scope = 3;
            options.currentCoinfo = company;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            const QList<Person> people = result && result->contacts ? *result->contacts : QList<Person>();
            // An empty result or a screen that is gone adds nothing, but the picker still has to
            // be closed.
            if (people.isEmpty() || !self) {
                if (picker)
                    picker->dismissViewController(true);
                return;
            }
            self->_addContacts(people, picker);
        });
}

void FileManagersViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    if (picker)
        picker->dismissViewController(true);
    // Appends to the shared list itself, so the opening screen has the new managers without a
    // further hand-over.
    contacts()->append(people);
    m_changed = true;
    tableView()->reloadData();
}

// Removes the first entry with the same id. The complete callback runs only after a real removal:
// a null or unlisted person changes neither the list nor the flag.
void FileManagersViewController::_deleteContact(const Person &person, std::function<void()> complete)
{
    if (!person)
        return;
    const auto list = contacts();
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (list->at(i) && list->at(i)->mid == person->mid) {
            list->removeAt(i);
            m_changed = true;
            if (complete)
                complete();
            return;
        }
    }
}

void FileManagersViewController::backAction()
{
    // The opening screen only tests whether the value is valid, so an unchanged list must be
    // reported with an empty QVariant. It is told before this screen is left.
    if (const auto callback = backActionCallback())
        callback(m_changed ? QVariant(QStringLiteral("changed")) : QVariant());
    BaseViewController::backAction();
}
