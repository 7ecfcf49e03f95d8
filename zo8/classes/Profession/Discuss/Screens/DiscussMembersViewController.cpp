#include "DiscussMembersViewController.h"

#include "DiscussMemberListTableViewCell.h"
#include "DiscussScreenSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QVBoxLayout>

using namespace DiscussScreenSupport;

DiscussMembersViewController::DiscussMembersViewController(QWidget *parent)
    : BaseViewController(parent), m_contacts(std::make_shared<QList<Person>>())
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

void DiscussMembersViewController::setContactsValue(const QVariant &value)
{
    if (const auto list = value.value<MemberList>())
        m_contacts = list;
}

QVariant DiscussMembersViewController::contactsValue() const
{
    return QVariant::fromValue(m_contacts);
}

void DiscussMembersViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("会议成员"));
    m_searchBar = new SearchBar(this);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_resultsView = new TableView(TableView::Style::Plain, this);
    m_resultsView->hide();
    m_tableView->registerCell(DiscussMemberListTableViewCell::kIdentifier, [] { return new DiscussMemberListTableViewCell(); });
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
    if (m_discuss && m_discuss->couldEditMan())
        UIViewControllerPelmo::setRightBtnImage(this, addIcon(), [this] { addMans(); });
}

void DiscussMembersViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(QVariant());
    BaseViewController::backAction();
}

QList<DiscussMembersViewController::Person> DiscussMembersViewController::rowsOf(TableView *tableView) const
{
    return tableView == m_resultsView ? m_searchContacts : *m_contacts;
}

int DiscussMembersViewController::numberOfRowsInSection(TableView *tableView, int)
{
    return int(rowsOf(tableView).size());
}

TableViewCell *DiscussMembersViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // Both tables take their rows from the main table's queue.
    auto *cell = static_cast<DiscussMemberListTableViewCell *>(
        m_tableView->dequeueReusableCell(DiscussMemberListTableViewCell::kIdentifier));
    cell->setDiscuss(m_discuss);
    cell->configuration(rowsOf(tableView).value(indexPath.row));
    return cell;
}

int DiscussMembersViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void DiscussMembersViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const Person person = rowsOf(tableView).value(indexPath.row);
    if (!person || !navigationController())
        return;
    // Members of a company discussion resolve as colleagues of that company.
    const bool colleague = person->source() == ContactData::Colleague || !person->coId().isEmpty();
    ViewController *profile = ControllerManager::instantiateViewControllerWithIdentifier(
        colleague ? QStringLiteral("ContactInfoViewController") : QStringLiteral("FriendDetailInfoViewController"));
    if (!profile)
        return;
    profile->setProperty("friendMid", person->mid);
    if (colleague)
        UIViewControllerPelmo::setCoId(profile, person->coId());
    navigationController()->pushViewController(profile, true);
}

QStringList DiscussMembersViewController::rightButtonTitles(const DiscussData *discuss, const ContactData &contact,
                                                            const QString &couldDelete)
{
    if (!couldDelete.isEmpty())
        return {QStringLiteral("移除")};
    if (discuss && discuss->couldDeleteMan() && contact.mid != me())
        return {QStringLiteral("移除")};
    return {};
}

QList<TableViewRowAction> DiscussMembersViewController::trailingSwipeActions(TableView *tableView,
                                                                            const IndexPath &indexPath)
{
    const Person person = rowsOf(tableView).value(indexPath.row);
    if (!person || rightButtonTitles(m_discuss.get(), *person, QString()).isEmpty())
        return {};
    QPointer<DiscussMembersViewController> self(this);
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

void DiscussMembersViewController::addMans()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    const QList<Person> fixed = *m_contacts;
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    QPointer<DiscussMembersViewController> self(this);
    tool->operate(
        this,
        [fixed, company](SelectMutiContactsInitObject &options) {
            options.unDeSelectContacts = fixed;
            options.title = QStringLiteral("添加会议成员");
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

void DiscussMembersViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    if (picker)
        picker->dismissViewController(true);
    if (!m_discuss || people.isEmpty())
        return;
    QPointer<DiscussMembersViewController> self(this);
    addMembers(m_discuss, people, m_contacts, [self](const QVRResponsePtr &failure) {
        if (!self)
            return;
        if (failure)
            toast(self, failureMessage(failure));
        self->m_tableView->reloadData();
    });
    m_tableView->reloadData();
}

void DiscussMembersViewController::_deleteContact(const Person &person, std::function<void()> complete)
{
    if (!person || !m_discuss)
        return;
    auto param = ServiceParam::param(kRemoveCode);
    param->put(QStringLiteral("dId"), m_discuss->dId);
    param->put(QStringLiteral("tmans"), person->mid);
    const auto record = m_discuss;
    const MemberList members = m_contacts;
    QPointer<DiscussMembersViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [record, members, person, complete](const QVRResponsePtr &) {
            for (int i = 0; i < members->size(); ++i) {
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

void DiscussMembersViewController::searchBarTextDidChange(const QString &text)
{
    QList<Person> found;
    for (const Person &member : std::as_const(*m_contacts)) {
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
    m_searchContacts = found;
    m_resultsView->setVisible(!text.isEmpty());
    m_tableView->setVisible(text.isEmpty());
    m_resultsView->reloadData();
}
