/*
 * Shows a project's members as a searchable table and lets those who may edit add or remove
 * people. The project, the shared member list and the two request codes come in as properties;
 * viewDidLoad reads the project once to decide on the add button, so it must be set before the
 * view loads. Rows, taps and swipes take their person from shown(), which picks the shared list or
 * the search results. An addition shows at once and is taken back when the request fails, whereas
 * a removal changes the list only after the request succeeds.
 */
#include "ProjectMembersListViewController.h"

#include "ProjectDetailMainViewController.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>

namespace {

// One member: avatar and name.
class ProjectMemberCell : public QVRCustomSeparatorCell {
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectMemberCell");

    ProjectMemberCell()
        : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier), m_logo(new ImageView(contentView())),
          m_name(new Label(contentView()))
    {
        m_name->setObjectName(QStringLiteral("name"));
    }
    void configuration(const std::shared_ptr<ContactData> &person, ViewController *screen)
    {
        AvatarImageView::setMlogo(m_logo, person, screen);
        // A null person clears the name, so a reused cell does not keep the one of its previous
        // row.
        m_name->setText(person ? person->displayName() : QString());
        layoutSubviews();
    }

protected:
    void layoutSubviews() override
    {
        QVRCustomSeparatorCell::layoutSubviews();
        const int w = contentView()->width();
        m_logo->setGeometry(15, 8, 39, 39);
        // The name starts 10 right of the avatar's edge (15 + 39 = 54) and keeps 15 free on the
        // right: at width 320 it is 241 wide and ends at 305. In a cell narrower than 79 the width
        // stays 0 instead of going negative.
        m_name->setGeometry(64, 0, qMax(0, w - 79), contentView()->height());
    }

private:
    ImageView *m_logo;
    Label *m_name;
};

}  // namespace

ProjectMembersListViewController::ProjectMembersListViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

ProjectMembersListViewController::~ProjectMembersListViewController() = default;

QVariant ProjectMembersListViewController::projectValue() const
{
    return QVariant::fromValue(QVRJsonModelPtr(m_project));
}

void ProjectMembersListViewController::setProjectValue(const QVariant &value)
{
    // A model of another type becomes null here; couldEdit() then answers false and neither adding
    // nor removing sends a request.
    m_project = std::dynamic_pointer_cast<ProjectData>(QVRJsonModel::modelFromValue(value));
}

QVariant ProjectMembersListViewController::contactsValue() const
{
    return QVariant::fromValue(m_contacts);
}

void ProjectMembersListViewController::setContactsValue(const QVariant &value)
{
    // This takes over the shared pointer, not a copy of the list, so later appends and erases
    // reach the opener's list too. A value of another type leaves null, which reads as an empty
    // list.
    m_contacts = value.value<Members>();
}

bool ProjectMembersListViewController::couldEdit() const
{
    // The creator or the principal only (administrators add in the tab).
    return m_project && m_project->couldEdit();
}

void ProjectMembersListViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("项目成员"));
    tableView()->registerCell(ProjectMemberCell::kIdentifier, [] { return new ProjectMemberCell(); });
    m_searchBar = new CustomSearchBar();
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->setFixedHeight(44);
    // The handlers hold a QPointer, which turns null when the screen is destroyed, so a late call
    // does nothing.
    QPointer<ProjectMembersListViewController> self(this);
    m_searchBar->setTextChangedHandler([self](const QString &text) {
        if (self)
            self->searchBarTextDidChange(text);
    });
    tableView()->setTableHeaderView(m_searchBar);
    if (couldEdit())
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
            if (self)
                self->addMans();
        });
}

void ProjectMembersListViewController::backAction()
{
    // The opener's callback runs before the base class handles the back action, and gets an
    // invalid QVariant because the changes are already in the shared list.
    if (const auto callback = backActionCallback())
        callback(QVariant());
    BaseTableViewController::backAction();
}

QList<ProjectMembersListViewController::Person> ProjectMembersListViewController::shown() const
{
    // The bar's text decides, not the number of hits: a search that finds nobody shows an empty
    // table, not the whole list.
    if (m_searchBar && !m_searchBar->text().isEmpty())
        return m_searchContacts;
    return m_contacts ? *m_contacts : QList<Person>();
}

bool ProjectMembersListViewController::matches(const ContactData &person, const QString &text)
{
    for (const QString &field : {person.displayName(), person.name_acronym, person.pinyinValue(), person.emailValue(),
                                 person.mobileValue()})
        if (ContactModule::matchText(field, text))
            return true;
    return false;
}

void ProjectMembersListViewController::searchBarTextDidChange(const QString &text)
{
    // The hits are rebuilt from the full list each time, so deleting a letter brings members back.
    m_searchContacts.clear();
    if (m_contacts)
        for (const Person &person : std::as_const(*m_contacts))
            if (person && matches(*person, text))
                m_searchContacts.append(person);
    tableView()->reloadData();
}

// ---------------------------------------------------------------- adding and removing

void ProjectMembersListViewController::addMans()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    // A snapshot of the members at this moment; changes to the list while the picker is open do
    // not reach it.
    const QList<Person> fixed = m_contacts ? *m_contacts : QList<Person>();
    // The project's company, so nobody of another company can be added.
    const QString company = m_project ? m_project->coId() : QString();
    QPointer<ProjectMembersListViewController> self(this);
    tool->operate(
        this,
        [fixed, company](SelectMutiContactsInitObject &options) {
            options.unDeSelectContacts = fixed;
            options.title = QStringLiteral("添加项目成员");
            options.scope = 0;
            if (PelmoMainModule *hub = PelmoMainModule::mainModule())
                options.currentCoinfo = hub->getCoInfoByCoId(company);
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (!picker)
                return;
            // Backing out and choosing nobody end alike: the picker closes and no request goes
            // out. With a choice, _addContacts closes it, or the last branch does when this screen
            // is gone.
            if (!result || !result->contacts || result->contacts->isEmpty()) {
                picker->dismissViewController(true);
                return;
            }
            if (self)
                self->_addContacts(*result->contacts, picker);
            else
                picker->dismissViewController(true);
        });
}

void ProjectMembersListViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    if (picker)
        picker->dismissViewController(true);
    if (people.isEmpty() || !m_project)
        return;
    // Whether a list existed before decides how a failure is undone, so it is noted before one is
    // made.
    const bool held = bool(m_contacts);
    const QList<Person> noted = held ? *m_contacts : QList<Person>();
    if (!held)
        m_contacts = std::make_shared<QList<Person>>();
    // Appending changes the shared object in place. With A and B held and C added it reads A, B,
    // C; a refusal writes A, B back into the same object.
    m_contacts->append(people);
    tableView()->reloadData();
    QStringList ids;
    for (const Person &person : people)
        ids << person->mid;
    auto param = ServiceParam::param(m_addRequest, m_project->coId());
    param->put(QStringLiteral("pjId"), m_project->pjId);
    param->put(QStringLiteral("pjmans"), ids.join(QLatin1Char(',')));
    // The reply handler keeps the list that was changed, so it undoes that one even if m_contacts
    // has been set to another meanwhile.
    const Members list = m_contacts;
    QPointer<ProjectMembersListViewController> self(this);
    TaskListRequests::send(
        param, nullptr,
        [self](const QVRResponsePtr &) {
            if (self)
                self->tableView()->reloadData();
        },
        [self, list, noted, held](const QVRResponsePtr &error) {
            if (!self)
                return;
            TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
            // The opener's list object stays; one made here goes.
            if (held)
                *list = noted;
            else if (self->m_contacts == list)
                self->m_contacts.reset();
            self->tableView()->reloadData();
        });
}

void ProjectMembersListViewController::_deleteContact(const Person &person, std::function<void()> complete)
{
    if (!person || !m_project)
        return;
    auto param = ServiceParam::param(m_removeRequest, m_project->coId());
    param->put(QStringLiteral("pjId"), m_project->pjId);
    param->put(QStringLiteral("pjmans"), person->mid);
    QPointer<ProjectMembersListViewController> self(this);
    TaskListRequests::send(
        param, this,
        [self, person, complete](const QVRResponsePtr &) {
            // The list is touched only here, after success, so a refused removal needs no undoing.
            if (!self || !self->m_contacts)
                return;
            const QString mid = person->mid;
            // The member is looked up again by id, since the list may have changed while the
            // request was under way. If he is already gone nothing is erased, yet complete still
            // runs; after a failure it does not.
            const auto at = std::find_if(self->m_contacts->begin(), self->m_contacts->end(),
                                         [&](const Person &member) { return member && member->mid == mid; });
            if (at != self->m_contacts->end())
                self->m_contacts->erase(at);
            if (complete)
                complete();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
        });
}

// ---------------------------------------------------------------- table

int ProjectMembersListViewController::numberOfRowsInSection(TableView *, int)
{
    return int(shown().size());
}

TableViewCell *ProjectMembersListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ProjectMemberCell *>(tableView->dequeueReusableCell(ProjectMemberCell::kIdentifier));
    // value() gives null for a row past the end, which configuration() draws without a name.
    cell->configuration(shown().value(indexPath.row), this);
    return cell;
}

int ProjectMembersListViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void ProjectMembersListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const Person person = shown().value(indexPath.row);
    if (!person)
        return;
    // A colleague and any other contact open different profile screens, and only the colleague's
    // is given a company id.
    const bool colleague = person->source() == ContactData::Colleague;
    ViewController *profile = ControllerManager::instantiateViewControllerWithIdentifier(
        colleague ? QStringLiteral("ContactInfoViewController") : QStringLiteral("FriendDetailInfoViewController"));
    if (!profile)
        return;
    profile->setProperty("friendMid", person->mid);
    if (colleague)
        UIViewControllerPelmo::setCoId(profile, person->coId());
    // Without a navigation controller nothing would show the new screen, so it is deleted.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(profile, true);
    else
        profile->deleteLater();
}

QList<TableViewRowAction> ProjectMembersListViewController::trailingSwipeActions(TableView *, const IndexPath &indexPath)
{
    const Person person = shown().value(indexPath.row);
    // The principal stays; only those who run the project remove.
    if (!person || !couldEdit() || (m_project && person->mid == m_project->prinId))
        return {};
    QPointer<ProjectMembersListViewController> self(this);
    TableViewRowAction remove;
    remove.title = QStringLiteral("移除");
    remove.destructive = true;
    // The handler keeps the person, not the row number, which may point to someone else once rows
    // have moved.
    remove.handler = [self, person](const IndexPath &) {
        if (!self)
            return;
        self->_deleteContact(person, [self] {
            if (!self)
                return;
            // While searching, the hits are a separate list that still holds the removed person,
            // so the search is run again, which also reloads the table.
            if (self->m_searchBar && !self->m_searchBar->text().isEmpty())
                self->searchBarTextDidChange(self->m_searchBar->text());
            else
                self->tableView()->reloadData();
        });
    };
    return {remove};
}
