/*
 * Serves one grouped contact list to two tables, the main one and the search results, from the
 * shared signs and a grouping that groupsFor() picks per table. loadList() asks the contact store,
 * then on the main thread replaces signs, groups and people together and reloads the table; the
 * header and index methods read that state whenever a table asks. Sections of the main table are
 * shifted by extraSection(), those of the result table are not. Inside a picker, ticks and single
 * choices go through the container that nav() finds; elsewhere a tap opens a profile.
 */
#include "PelmoBaseContactViewController.h"

#include "ContactBaseTableViewCell.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "ContactRowSupport.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "foundation/Dispatch.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"
#include "UIKit/QVRScreen.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "utils/ChosenFontScale.h"

#include "ui/Label.h"
#include "ui/TableView.h"

PelmoBaseContactViewController::PelmoBaseContactViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
}

PelmoBaseContactViewController::~PelmoBaseContactViewController()
{
    *m_alive = false;
    // The result table was given this screen as its data source and delegate, so both are cleared
    // before the display goes; otherwise a late query could reach a half-destroyed screen. Without
    // a search set up there is no table, and deleting the null pointer below does nothing.
    if (TableView *results = searchResultsTableView()) {
        results->setDataSource(nullptr);
        results->setDelegate(nullptr);
    }
    delete m_displayViewController.data();
}

TableView *PelmoBaseContactViewController::searchResultsTableView() const
{
    return m_displayViewController ? m_displayViewController->searchResultsTableView() : nullptr;
}

bool PelmoBaseContactViewController::isSearchResults(const TableView *tableView) const
{
    // The null test comes first because searchResultsTableView() is itself null before the search
    // is set up, and two nulls would compare equal.
    return tableView && tableView != this->tableView() && tableView == searchResultsTableView();
}

PelmoBaseContactViewController::People PelmoBaseContactViewController::datasOf(const QVariantMap &groups,
                                                                                 const QString &sign)
{
    // A sign missing from the grouping falls through the default values to an empty list, so
    // callers need no check of their own.
    return groups.value(sign).toMap().value(QStringLiteral("datas")).value<People>();
}

const QVariantMap &PelmoBaseContactViewController::groupsFor(const TableView *tableView) const
{
    return isSearchResults(tableView) ? m_searchGroups : m_groups;
}

void PelmoBaseContactViewController::makeSearchObjects()
{
    // Each part is made only when absent, so an early call by a subclass and the later one from
    // setTableViewAndSearchBar() share the same objects. The bar comes first because the display
    // is built on it.
    if (!m_searchBar) {
        m_searchBar = new CustomSearchBar(this);
        m_searchBar->setGeometry(0, 0, QVRScreen::width(), 44);
    }
    if (!m_displayViewController)
        m_displayViewController = new CustomSearchDisplayController(m_searchBar, this);
    m_searchBar->setDisplayController(m_displayViewController);
}

void PelmoBaseContactViewController::setTableViewAndSearchBar()
{
    // Has to come first: the bar, the display and its result table are used below without a null
    // check.
    makeSearchObjects();
    QPointer<PelmoBaseContactViewController> self(this);
    m_searchBar->setTextChangedHandler([self](const QString &text) {
        if (self)
            self->searchBarTextDidChange(text);
    });
    // Only the change to inactive is passed on, so the cancel hook runs when a search ends and not
    // when it starts.
    connect(m_displayViewController, &CustomSearchDisplayController::activeChanged, this, [self](bool active) {
        if (self && !active)
            self->searchBarCancelButtonClicked();
    });
    m_searchBar->setCancelText(QStringLiteral("确定"));
    TableView *results = searchResultsTableView();
    // One screen answers for both tables, which is why the methods below use isSearchResults() to
    // tell them apart.
    results->setDataSource(this);
    results->setDelegate(this);
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    tableView()->setTableHeaderView(m_searchBar);
}

void PelmoBaseContactViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    // A search left open is ended when the screen appears again, so it starts from the full list.
    if (m_displayViewController)
        m_displayViewController->setActive(false, false);
    // The tab's screen outlives a size the member chose meanwhile.
    if (m_countLabel)
        m_countLabel->setTextFont(ChosenFontScale::font(15));
}

int PelmoBaseContactViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return ContactBaseTableViewCell::rowHeight();
}

int PelmoBaseContactViewController::heightForRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return ContactBaseTableViewCell::rowHeight();
}

QString PelmoBaseContactViewController::titleForHeaderInSection(TableView *tableView, int section)
{
    const bool results = isSearchResults(tableView);
    // Turns a table section into a position in the signs. With extraSection() 2, section 3 of the
    // main table is letter 1, while section 3 of the result table is letter 3.
    const int letter = results ? section : section - extraSection();
    const QVariantMap &groups = groupsFor(tableView);
    // A negative letter is one of the fixed sections ahead of the alphabet and has no title here.
    // Both tables share the signs, so an unfilled grouping is caught separately.
    if (letter < 0 || letter >= m_signs.size() || groups.isEmpty())
        return {};
    const QString sign = m_signs.at(letter);
    // A letter without people keeps its section, so the numbering stays in step with the signs,
    // but its empty title gives the header height 0 and no view.
    return datasOf(groups, sign).isEmpty() ? QString() : sign;
}

int PelmoBaseContactViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    // The letter's line grows with the chosen size, and the header with it.
    return titleForHeaderInSection(tableView, section).isEmpty() ? 0 : ChosenFontScale::grown(kHeaderHeight, 14);
}

QWidget *PelmoBaseContactViewController::makeHeader(const QString &title, int labelY, int labelWidth, int fontSize)
{
    // Made without a parent, so whoever receives the header has to take it over; the label inside
    // goes with it.
    auto *header = new QWidget();
    header->setObjectName(QStringLiteral("contact_catelog"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF4));
    header->setPalette(palette);
    auto *label = new Label(header);
    label->setObjectName(QString::number(kHeaderLabelTag));
    label->setGeometry(10, labelY, ChosenFontScale::rounded(labelWidth), ChosenFontScale::grown(22, fontSize));
    label->setTextColor(QColor(0x8E8E93));
    label->setTextFont(ChosenFontScale::font(fontSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(title);
    return header;
}

QWidget *PelmoBaseContactViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    const QString title = titleForHeaderInSection(tableView, section);
    return title.isEmpty() ? nullptr : makeHeader(title, 0, 130, 14);
}

QStringList PelmoBaseContactViewController::sectionIndexTitles(TableView *tableView)
{
    const QVariantMap &groups = groupsFor(tableView);
    QStringList out;
    // Walks the signs rather than the map's keys to keep the store's order, and leaves out letters
    // without people so that the strip offers no empty jumps.
    for (const QString &sign : m_signs)
        if (!datasOf(groups, sign).isEmpty())
            out.append(sign);
    return out;
}

// The position in the strip can't be used, since empty letters are missing there. With signs A, B,
// C and nobody under B, the strip shows A and C: tapping C arrives as position 1, but its stored
// index is 2, which becomes section 3 when one fixed section stands ahead.
int PelmoBaseContactViewController::sectionForSectionIndexTitle(TableView *tableView, const QString &title, int index)
{
    Q_UNUSED(index)
    const int at = groupsFor(tableView).value(title).toMap().value(QStringLiteral("index")).toInt();
    return isSearchResults(tableView) ? at : at + extraSection();
}

void PelmoBaseContactViewController::showLoadingHUD()
{
    // An overlay already up is kept, so repeated calls don't stack a second one.
    if (m_currentHUD)
        return;
    QWidget *host = Window::keyWindow() ? static_cast<QWidget *>(Window::keyWindow()) : static_cast<QWidget *>(this);
    ProgressHUD::hideAllHUDsForView(host, false);
    m_currentHUD = new ProgressHUD(this);
    m_currentHUD->setLabelText(QStringLiteral("正在加载通讯录..."));
    m_currentHUD->show(true);
}

void PelmoBaseContactViewController::removeLoadingHUD()
{
    if (m_currentHUD) {
        m_currentHUD->hide(false);
        m_currentHUD->deleteLater();
    }
    // Cleared at once although the deletion is deferred, so a showLoadingHUD() right after this
    // makes a fresh overlay instead of taking the dying one for current.
    m_currentHUD = nullptr;
}

bool PelmoBaseContactViewController::hasStoredColleagues(const QString &coId)
{
    const auto *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // Without a hub or a database the answer is false, the same as for no stored row.
    return db
        && db->isExistsClass(QVRRecordClass::of<CompanyContactData>(),
                             QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {hub->mid(), coId}));
}

void PelmoBaseContactViewController::selectMid(const People &people, const NavContactViewController *nav)
{
    if (!nav || !nav->isMultiple())
        return;
    // Writes into the shared ContactData objects, so every holder of the same person sees the
    // mark. Outside multiple choice the marks are left as they were.
    for (const auto &person : people)
        if (person)
            person->selected = nav->isSelected(person->mid);
}

PelmoBaseContactViewController::People PelmoBaseContactViewController::memberFilter(
    const People &people, const std::function<People(const People &)> &condition, quint64 showType)
{
    // The condition sees the whole list, before the display bits take anyone out. The removal
    // works on a copy, so the caller's list keeps its entries.
    People out = condition ? condition(people) : people;
    const auto *hub = PelmoMainModuleProtocol::mainModule();
    const QString me = hub ? hub->mid() : QString();
    // The bits combine: showType 3 drops both the login member and people of status 3, showType 0
    // drops null entries only. A missing status reads as 0 and keeps the person.
    out.removeIf([showType, &me](const Person &person) {
        if (!person)
            return true;
        if ((showType & 2) && person->mid == me)
            return true;
        const QVariant status = person->valueForKey(QStringLiteral("status"));
        return (showType & 1) && status.toULongLong() == 3;
    });
    return out;
}

void PelmoBaseContactViewController::onMain(std::function<void()> block)
{
    // On the main thread the block has finished when this returns; from another thread it runs
    // later, and is dropped if the screen has gone by then.
    if (isMainThread()) {
        block();
        return;
    }
    QPointer<PelmoBaseContactViewController> self(this);
    dispatchMainAsync([self, block] {
        if (self)
            block();
    });
}

QWidget *PelmoBaseContactViewController::makeCountFooter(const QString &name, Label **label)
{
    auto *footer = new QWidget();
    footer->setObjectName(name);
    footer->resize(QVRScreen::width(), 50);
    auto *count = new Label(footer);
    count->setObjectName(name == QLatin1String("friendFootView") ? QStringLiteral("friendCount")
                                                                  : QStringLiteral("contactCount"));
    count->setGeometry(0, 0, QVRScreen::width(), 50);
    count->setAlignment(Qt::AlignCenter);
    count->setTextColor(QColor(0x8E8E93));
    count->setTextFont(ChosenFontScale::font(15));
    if (label)
        *label = count;
    // The screen keeps a plain pointer to the newest count label, used by later loads, clearList()
    // and viewWillAppear(). The footer therefore has to live as long as the screen uses it, and a
    // second footer takes over the updates from the first.
    m_countLabel = count;
    return footer;
}

QString PelmoBaseContactViewController::countText(qsizetype count)
{
    return QStringLiteral("%1位同事").arg(count);
}

CustomSearchBar *PelmoBaseContactViewController::searchBar() const
{
    return m_searchBar;
}

CustomSearchDisplayController *PelmoBaseContactViewController::displayViewController() const
{
    return m_displayViewController;
}

ProgressHUD *PelmoBaseContactViewController::currentHUD() const
{
    return m_currentHUD;
}

NavContactViewController *PelmoBaseContactViewController::nav() const
{
    return NavContactViewController::of(this);
}

int PelmoBaseContactViewController::pickerType() const
{
    const auto *n = nav();
    return n ? n->type() : 0;
}

QString PelmoBaseContactViewController::memberId()
{
    const auto *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->mid() : QStringLiteral("0");
}

void PelmoBaseContactViewController::loadList(const QString &coId, quint64 showType,
                                              const std::function<People(const People &)> &condition, bool keepOnEmpty)
{
    ContactModule *store = ContactModule::shared();
    if (!store)
        return;
    // Numbers the loads so that only the newest is applied: if load 5 is asked for while load 4 is
    // out, the answer to 4 finds m_loadToken at 5 and is dropped.
    const quint64 token = ++m_loadToken;
    QPointer<PelmoBaseContactViewController> self(this);
    // Lets the store's callback notice a destroyed screen on whatever thread it runs; the QPointer
    // is read only in the blocks sent to the main thread.
    const std::weak_ptr<bool> alive = m_alive;
    store->loadCompanyContactsFromCached(
        [self, alive, token, keepOnEmpty](const People &list, const QVariantMap &groups, const QStringList &signs) {
            if (alive.expired())
                return;
            // An empty answer here leaves signs, groups, people and the count as they are, so a
            // list already on show doesn't blink to nothing.
            if (keepOnEmpty && list.isEmpty()) {
                if (ContactModule *s = ContactModule::shared())
                    s->updataCurrentCache();
                dispatchMainAsync([self] {
                    if (self)
                        self->removeLoadingHUD();
                });
                return;
            }
            dispatchMainAsync([self, token, list, groups, signs] {
                // A later load supersedes an answer still on its way.
                if (!self || token != self->m_loadToken)
                    return;
                // Signs and groups have to be in place before reloadData(), because the table's
                // questions about headers and index are answered from them.
                self->setSigns(signs);
                self->setGroups(groups);
                self->removeLoadingHUD();
                self->m_contacts = list;
                // Ticks are set before the reload so that the rows are drawn with the picker's
                // present selection.
                selectMid(self->m_contacts, self->nav());
                self->tableView()->reloadData();
                if (self->m_countLabel)
                    self->m_countLabel->setText(countText(self->m_contacts.size()));
            });
        },
        showType, condition, coId);
}

void PelmoBaseContactViewController::clearList()
{
    // The state is emptied before the reload, for the same reason as in loadList().
    setSigns({});
    setGroups({});
    m_contacts.clear();
    tableView()->reloadData();
    if (m_countLabel)
        m_countLabel->setText(countText(0));
}

bool PelmoBaseContactViewController::tapPerson(const Person &person, bool shownTicked, bool single,
                                               const QString &coId, std::function<void()> profileUpdated)
{
    if (!person)
        return false;
    NavContactViewController *n = nav();
    if (n && n->isMultiple()) {
        // Fixed people can't be unticked; false tells the caller that nothing changed and the row
        // needs no redraw.
        if (n->isFixed(person->mid))
            return false;
        // The new state is the opposite of what the row showed, not of the stored mark, so the tap
        // does what the member saw. The picker is then told, which keeps its selection and the
        // mark alike.
        person->selected = !shownTicked;
        if (person->selected)
            n->selectContact(person);
        else
            n->unSelectContact(person);
        return true;
    }
    // Handing over needs a container: with `single` set but no picker around the screen, the tap
    // falls through to the profile.
    if (n && single) {
        n->singleSelectContact(person);
        return true;
    }
    ContactRowSupport::openProfile(this, person, coId, std::move(profileUpdated));
    return true;
}
