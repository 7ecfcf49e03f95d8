/*
 * Shows one label's name and members in a two-section table and saves them as a new or a changed
 * label. The members travel from the server through the own additions and removals into
 * m_contacts, which the grid shows and a save sends whole. Only one member request runs at a time;
 * a reload or a save wanted meanwhile is noted in a flag and taken up by membersLoaded. The opener
 * sets the label, the company id and couldEdit before the view loads, since viewDidLoad picks the
 * screen's use from them. Inside a people picker, taps go to the picker instead of opening a
 * profile.
 */
#include "FriendLabelDetailAndEditViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Friend/FriendRequests.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONSerializingArray.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QPointer>

namespace {

const QString kNameCell = QStringLiteral("FriendLabelNameCell");

// The row of the label's name.
class FriendLabelNameCell : public TableViewCell {
public:
    FriendLabelNameCell() : TableViewCell(CellStyle::Default, kNameCell), m_field(new TextField(contentView()))
    {
        m_field->setObjectName(QStringLiteral("textField"));
        m_field->setPlaceholder(QStringLiteral("请输入标签名字"));
        setSelectionStyle(SelectionStyle::None);
    }
    TextField *field() const { return m_field; }

protected:
    void layoutSubviews() override
    {
        // The field keeps 15 free on both sides, so a content 320 wide gives it 290. The floor of
        // 0 keeps a cell narrower than 30 from giving a negative width.
        TableViewCell::layoutSubviews();
        m_field->setGeometry(15, 0, std::max(0, contentView()->width() - 30), contentView()->height());
    }

private:
    TextField *m_field;
};

// Null people and empty ids are left out, so ids 7, empty and 9 give "7,9"; no people give an
// empty string.
QString midsOf(const QList<FriendLabelDetailAndEditViewController::Person> &people)
{
    QStringList mids;
    for (const auto &person : people)
        if (person && !person->mid.isEmpty())
            mids.append(person->mid);
    return mids.join(QLatin1Char(','));
}

}  // namespace

FriendLabelDetailAndEditViewController::FriendLabelDetailAndEditViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

FriendLabelDetailAndEditViewController::~FriendLabelDetailAndEditViewController()
{
    // The table belongs to the base class and is still there while this part of the object goes
    // away, so it must stop asking this screen for rows.
    tableView()->setDataSource(nullptr);
    tableView()->setDelegate(nullptr);
}

QString FriendLabelDetailAndEditViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

// Null while the table has no name cell to give, for instance before the view has loaded; callers
// must test it.
TextField *FriendLabelDetailAndEditViewController::textField() const
{
    auto *cell = dynamic_cast<FriendLabelNameCell *>(tableView()->cellForRow(IndexPath{0, 0}));
    return cell ? cell->field() : nullptr;
}

void FriendLabelDetailAndEditViewController::setName(const QString &name)
{
    // m_name is what a save sends and the field merely shows it, so the name can be set before
    // there is a field.
    m_name = name;
    if (TextField *field = textField(); field && field->text() != name)
        field->setText(name);
}

void FriendLabelDetailAndEditViewController::viewDidLoad()
{
    // Built before the base's viewDidLoad, because the row methods use m_grid without testing it.
    m_grid = std::make_shared<ContactCollectionViewDataSource>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("添加标签人员");
    m_grid->couldEdit = m_couldEdit;
    m_grid->type = NavContactViewController::kMultipleChoice;
    const QString coId = screenCoId();
    // Scope 2 goes with a friend label and 3 with a company label, the same numbers by which the
    // label list chooses its stored labels.
    m_grid->scope = coId.isEmpty() ? 2 : 3;
    m_grid->coId = coId;

    BaseTableViewController::viewDidLoad();
    QPointer<FriendLabelDetailAndEditViewController> self(this);
    const NavContactViewController *nav = NavContactViewController::of(this);
    const int type = nav ? nav->type() : 0;
    // A missing label means a new one, whatever couldEdit says. The name field still follows
    // couldEdit, so the opener of a new label has to set it for the name to be typed.
    if (!m_label) {
        navigationItem()->setTitle(QStringLiteral("新建标签"));
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [self] {
            if (self)
                self->addLabelAction();
        });
    } else if (m_couldEdit) {
        navigationItem()->setTitle(QStringLiteral("编辑标签"));
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [self] {
            if (self)
                self->editLabelAction();
        });
    } else {
        navigationItem()->setTitle(QStringLiteral("标签详情"));
        // The type is tested as a bit. Several picks need a button to confirm them, while a single
        // pick is handed on by its tap and gets no button.
        const bool several = type & NavContactViewController::kMultipleChoice;
        if (several)
            UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
                if (self)
                    self->completeAction();
            });
        m_grid->multSelect = several;
    }
    UIViewControllerPelmo::setBackButton(this);

    tableView()->registerCell(kNameCell, [] { return new FriendLabelNameCell(); });
    tableView()->registerCell(ContactsEditTableViewCell::kIdentifier, [] { return new ContactsEditTableViewCell(); });
    tableView()->setTableFooterView(new QWidget());

    // The grid is shared with others through collectionViewDataSource() and may outlive the
    // screen, so its callbacks hold a guarded pointer and test it.
    m_grid->addContactsCallback = [self](const QList<Person> &people, const QList<ContactCollectionViewDataSource::Department> &,
                                         NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &person) {
        if (self)
            self->_deleteContact(person);
    };
    m_grid->selectContactCallback = [self](const Person &person) {
        if (self)
            self->_selectContact(person);
    };
    // People whom the picker lists as not to be deselected: they show as selected and refuse a
    // tap. For such a person isSelectCallback answers true and isCanSelectCallback false; outside
    // a picker it is false and true for everyone.
    const auto fixed = [self](const Person &person) {
        const NavContactViewController *n = self ? NavContactViewController::of(self) : nullptr;
        if (!n || !person)
            return false;
        for (const Person &p : n->unDeSelectContacts())
            if (p && p->mid == person->mid)
                return true;
        return false;
    };
    m_grid->isSelectCallback = fixed;
    m_grid->isCanSelectCallback = [fixed](const Person &person) { return !fixed(person); };

    // A new label skips this and keeps the members its opener put into m_contacts.
    if (m_label) {
        m_name = m_label->title;
        loadMembers();
        // Friends or colleagues stored anew (a sync) may have joined or left
        // the label on the server.
        m_follower = std::make_unique<PelmoRecordChangeFollower>(
            this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Friend, PelmoRecordChange::Kind::Member},
            nullptr, [self] {
                if (self)
                    self->loadMembers();
            });
    }
    // Connected last, when the grid's callbacks and the name are in place, so the first rows are
    // built from complete data.
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    tableView()->reloadData();
}

void FriendLabelDetailAndEditViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Back from a member's profile, where his labels may have changed: the
    // members as the server has them now.
    if (m_appeared && m_label)
        loadMembers();
    // Still false at the first appearance, where viewDidLoad has already asked for the members;
    // that spares a second request.
    m_appeared = true;
}

// Works on a copy, removals first and additions after. With A, B and C from the server, B removed
// and C and D added here, the result is A, C, D: C is there already and is not added twice.
// m_added holds no null entries, as _addContacts skips them, so its people are used untested.
QList<FriendLabelDetailAndEditViewController::Person> FriendLabelDetailAndEditViewController::withOwnEdits(
    QList<Person> members) const
{
    members.removeIf([this](const Person &person) { return person && m_removed.contains(person->mid); });
    for (const Person &added : m_added) {
        const bool there = std::any_of(members.cbegin(), members.cend(),
                                       [&](const Person &person) { return person && person->mid == added->mid; });
        if (!there)
            members.append(added);
    }
    return members;
}

void FriendLabelDetailAndEditViewController::loadMembers()
{
    // Calls made while a request is out set one flag, so three of them lead to a single further
    // request after the answer.
    if (m_loading) {
        m_loadAgain = true;
        return;
    }
    m_loading = true;
    const QString coId = screenCoId();
    auto param = ServiceParam::param(kMembersRequest, coId);
    // The id goes out unsigned: one that is -1 as a signed number is sent as 18446744073709551615.
    param->put(QStringLiteral("labelId"), QString::number(quint64(m_label->lid)));
    QPointer<FriendLabelDetailAndEditViewController> self(this);
    FriendRequests::send(
        param, nullptr,
        [self, coId](const QVRResponsePtr &response) {
            if (!self || !response)
                return;
            // The company id caught when the request was sent decides the class of the answer, so
            // the parsing fits the question even if the screen's id changes meanwhile.
            const QMetaObject *cls =
                coId.isEmpty() ? &FriendContactData::staticMetaObject : &CompanyContactData::staticMetaObject;
            ContactModule *store = ContactModule::shared();
            QList<Person> members;
            for (const auto &object : response->getArrayObjects(cls).value_or(QList<QVRJsonModelPtr>())) {
                const auto answered = std::dynamic_pointer_cast<ContactData>(object);
                if (!answered)
                    continue;
                // The store's own record, so choices made here show elsewhere.
                Person known = store ? store->contact(answered->mid, coId, false) : nullptr;
                // The stored record is shared, so a choice left on it by an earlier use is wiped
                // before the current picker's choices are marked below.
                if (known) {
                    known->selected = false;
                    members.append(known);
                } else {
                    members.append(answered);
                }
            }
            // Matched by id, because the picker may hold a different object for the same person.
            if (const NavContactViewController *nav = NavContactViewController::of(self))
                for (const Person &chosen : nav->selectContacts())
                    for (const Person &member : std::as_const(members))
                        if (chosen && member->mid == chosen->mid) {
                            member->selected = true;
                            break;
                        }
            // The own edits are laid on now and not when the request was sent, so changes made
            // during the wait count too. This must come before membersLoaded, which may send
            // m_contacts at once.
            self->m_contacts = self->withOwnEdits(members);
            self->tableView()->reloadData();
            self->membersLoaded(true);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            // The members shown stay as they were after a failure.
            FriendRequests::toast(self, FriendRequests::failureMessage(error));
            self->membersLoaded(false);
        });
}

// m_loading is cleared first, otherwise the loadMembers call below would just set the flag again.
// A noted reload goes before a noted save: after a save tapped during request one and a reload
// noted as well, answer one starts request two, and the save goes out with answer two.
void FriendLabelDetailAndEditViewController::membersLoaded(bool answered)
{
    m_loading = false;
    if (m_loadAgain) {
        m_loadAgain = false;
        loadMembers();
        return;
    }
    // A save tapped while the members were asked for goes out over them;
    // after a failure the member saves again himself.
    const bool save = m_saveWhenLoaded && answered;
    // Cleared before the save starts, and after a failure as well, so an old tap cannot trigger a
    // save at some later load.
    m_saveWhenLoaded = false;
    if (save)
        editLabelAction();
}

// The full member list is sent, not the differences, so m_contacts has to be complete when this is
// called. The label's id goes along only when an existing label is changed.
std::shared_ptr<ServiceParam> FriendLabelDetailAndEditViewController::saveParam(int code) const
{
    auto param = ServiceParam::param(code, screenCoId());
    if (code == kChangeRequest && m_label)
        param->put(QStringLiteral("labelId"), QString::number(quint64(m_label->lid)));
    param->put(QStringLiteral("labelName"), m_name);
    param->put(QStringLiteral("lFriends"), midsOf(m_contacts));
    return param;
}

void FriendLabelDetailAndEditViewController::addLabelAction()
{
    // Blocks a second tap while the first is under way, which would create the label twice. It is
    // released after a failure, or at the very end of a success.
    if (m_saving)
        return;
    if (NSStrUtil::isEmptyOrNull(m_name)) {
        FriendRequests::toast(this, kEmptyName);
        return;
    }
    m_saving = true;
    QPointer<FriendLabelDetailAndEditViewController> self(this);
    // Copied when sending, so the stored label matches what was sent even if the name or the
    // members change before the answer.
    const QString name = m_name;
    const QList<Person> members = m_contacts;
    const QString coId = screenCoId();
    FriendRequests::send(
        saveParam(kCreateRequest), this,
        [self, name, members, coId](const QVRResponsePtr &response) {
            const auto label = response ? std::dynamic_pointer_cast<FriendLabelData>(
                                              response->getSingleObject(&FriendLabelData::staticMetaObject))
                                        : nullptr;
            // Stored before the screen is tested: the label exists on the server now, even if the
            // member has left. The name, members, count, company and owner are filled in from
            // here.
            if (label) {
                QVariantList people;
                for (const Person &person : members)
                    if (person)
                        people.append(QVariant(person->toDictionary()));
                label->title = name;
                label->friends = QVRJSONSerializingArray::QVRJSONString(people);
                label->fCount = members.size();
                label->setCoId(coId);
                label->setUserMid(PelmoMainModuleProtocol::currentMid());
                label->setPrimaryKey(QString());
                label->inserToStorage();
                FriendRequests::labelSaved();
            }
            if (!self)
                return;
            // Taken out before the pop, because the screen may be gone after it. The callback may
            // end the screen too, hence the further test of self before m_saving is touched.
            const auto finish = self->finishActionCallback();
            if (NavigationController *nav = self->navigationController())
                nav->popViewController(true);
            if (finish)
                finish(QVariant());
            if (self)
                self->m_saving = false;
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            FriendRequests::toast(self, FriendRequests::failureMessage(error));
            self->m_saving = false;
        });
}

// Unlike addLabelAction this does not close the screen on success; that is left to
// finishActionCallback, and the label list's callback pops it.
void FriendLabelDetailAndEditViewController::editLabelAction()
{
    if (NSStrUtil::isEmptyOrNull(m_name)) {
        FriendRequests::toast(this, kEmptyName);
        return;
    }
    // The members held may be older than the server's: sent once they are in.
    if (m_loading) {
        m_saveWhenLoaded = true;
        return;
    }
    QPointer<FriendLabelDetailAndEditViewController> self(this);
    FriendRequests::send(
        saveParam(kChangeRequest), this,
        [self](const QVRResponsePtr &response) {
            const auto label = response ? std::dynamic_pointer_cast<FriendLabelData>(
                                              response->getSingleObject(&FriendLabelData::staticMetaObject))
                                        : nullptr;
            // An answer without a label still counts as saved: nothing is written to the store,
            // the others are told, and the callback gets an empty value.
            if (label) {
                label->setUserMid(PelmoMainModuleProtocol::currentMid());
                label->setPrimaryKey(QString());
                label->updateToStorage();
            }
            // Its own save told to the others: it reads nothing again itself.
            if (self)
                self->m_follower.reset();
            FriendRequests::labelSaved();
            if (!self)
                return;
            if (const auto finish = self->finishActionCallback())
                finish(label ? QVariant::fromValue(label) : QVariant());
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}

// The picks reached the picker one by one through _selectContact, so all that remains is to
// confirm them.
void FriendLabelDetailAndEditViewController::completeAction()
{
    if (NavContactViewController *nav = NavContactViewController::of(this))
        nav->sureAction();
}

void FriendLabelDetailAndEditViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    // The picker is closed even when nobody was chosen, so this stands before the test for an
    // empty list.
    if (picker && picker->presentingViewController())
        picker->dismissViewController(true);
    if (people.isEmpty())
        return;
    m_contacts += people;
    for (const Person &person : people) {
        if (!person)
            continue;
        // An id is never in both edit lists: adding takes it out of m_removed and deleting takes
        // it out of m_added. Without this, someone deleted and then chosen again would vanish at
        // the next reload. The older entry is dropped too, so m_added holds an id once, with the
        // newest object.
        m_removed.removeAll(person->mid);
        m_added.removeIf([&](const Person &added) { return added->mid == person->mid; });
        m_added.append(person);
    }
    tableView()->reloadData();
}

void FriendLabelDetailAndEditViewController::_deleteContact(const Person &person)
{
    if (person) {
        for (qsizetype i = 0; i < m_contacts.size(); ++i)
            if (m_contacts.at(i) && m_contacts.at(i)->mid == person->mid) {
                m_contacts.removeAt(i);
                break;
            }
        m_added.removeIf([&](const Person &added) { return added->mid == person->mid; });
        // Noted even for someone added here a moment ago, since the server may list him by the
        // next reload.
        if (!m_removed.contains(person->mid))
            m_removed.append(person->mid);
    }
    tableView()->reloadData();
}

// A tap has three outcomes: mark or unmark in a picker for several, hand over in a picker for one,
// or open the profile when there is no picker or its type is 0.
void FriendLabelDetailAndEditViewController::_selectContact(const Person &person)
{
    if (!person)
        return;
    NavContactViewController *nav = NavContactViewController::of(this);
    const int type = nav ? nav->type() : 0;
    if (m_grid && m_grid->multSelect && nav) {
        // The flag is read as the new state, so it must have been switched before this is called.
        // The label list's tableViewCell does the reverse and switches it afterwards.
        if (person->selected)
            nav->selectContact(person);
        else
            nav->unSelectContact(person);
        return;
    }
    if (type != 0 && nav) {
        nav->singleSelectContact(person);
        return;
    }
    const QString identifier = person->source() == 1 ? QStringLiteral("ContactInfoViewController")
                                                     : QStringLiteral("FriendDetailInfoViewController");
    const QString coId = screenCoId();
    // The block sees a plain ViewController, so the id goes in by property name. The company id is
    // set in both places, and just for a company label.
    ContactRowSupport::pushScreen(this, identifier, [person, coId](ViewController *screen) {
        screen->setProperty("friendMid", person->mid);
        if (!coId.isEmpty()) {
            screen->setProperty("coId", coId);
            UIViewControllerPelmo::setCoId(screen, coId);
        }
    });
}

void FriendLabelDetailAndEditViewController::clear()
{
    // The edits go together with the members; a leftover entry in m_added would bring its person
    // back at the next load. The name and the label stay.
    m_contacts.clear();
    m_added.clear();
    m_removed.clear();
}

// ---------------------------------------------------------------- table

int FriendLabelDetailAndEditViewController::numberOfSections(TableView *)
{
    return 2;
}

int FriendLabelDetailAndEditViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *FriendLabelDetailAndEditViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<FriendLabelNameCell *>(tableView->dequeueReusableCell(kNameCell));
        TextField *field = cell->field();
        // A reused cell may still carry the handler of its last use, so it is taken off before the
        // text is set and a new one is put on afterwards.
        field->setTextChangedHandler({});
        if (field->text() != m_name)
            field->setText(m_name);
        field->setReadOnly(!m_couldEdit);
        QPointer<FriendLabelDetailAndEditViewController> self(this);
        field->setTextChangedHandler([self](const QString &text) {
            if (self)
                self->m_name = text;
        });
        return cell;
    }
    auto *cell = static_cast<ContactsEditTableViewCell *>(tableView->dequeueReusableCell(ContactsEditTableViewCell::kIdentifier));
    // Handed over here and in heightForRow, so that the cell and its height come from the same
    // members whichever the table asks for first.
    m_grid->contacts = m_contacts;
    cell->setContainerViewController(this);
    cell->configuration(m_grid);
    return cell;
}

int FriendLabelDetailAndEditViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return kNameRowHeight;
    m_grid->contacts = m_contacts;
    return int(ContactsEditTableViewCell::calculate(m_grid));
}

int FriendLabelDetailAndEditViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 40 : 30;
}

// Built anew at each call. The title's heights of 40 and 30 repeat those of
// heightForHeaderInSection and have to change with them.
QWidget *FriendLabelDetailAndEditViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *header = new QWidget();
    header->setStyleSheet(QStringLiteral("background:#EFEFF4;"));
    auto *title = new Label(header);
    title->setText(section == 0 ? QStringLiteral("标签名称") : QStringLiteral("标签成员"));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(14));
    title->setTextFont(font);
    title->setTextColor(QColor(0x909095));
    title->setGeometry(15, 0, 200, section == 0 ? 40 : 30);
    return header;
}
