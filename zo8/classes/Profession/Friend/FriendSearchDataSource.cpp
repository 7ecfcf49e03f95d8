/*
 * Runs the search for people to add: it listens to a search bar, fills the display controller's
 * results table and opens a profile or an alert. Typing filters the address book into m_datas, but
 * this starts to work after search() has read the book into m_contacts. The table has one row for
 * the typed text, which asks the server, and below it the matching entries, which ask who owns the
 * number. Answers arrive later, so the callbacks hold a weak copy of m_alive and stop when this
 * object has gone. The bar, the display controller and the owner are held by guarded pointers and
 * may disappear earlier.
 */
#include "FriendSearchDataSource.h"

#include "FriendRequests.h"
#include "FriendSearchCells.h"

#include "Core/Network/ServiceParam.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/SettingColor.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

FriendSearchDataSource::FriendSearchDataSource() = default;

FriendSearchDataSource::~FriendSearchDataSource()
{
    *m_alive = false;
    // The table and the bar can outlive this object, so their links back to it are cut here.
    // Requests still running are covered by m_alive, whose weak copies expire once the member is
    // destroyed.
    if (TableView *results = resultsTable()) {
        results->setDataSource(nullptr);
        results->setDelegate(nullptr);
    }
    if (m_searchBar) {
        m_searchBar->setTextChangedHandler({});
        m_searchBar->setSearchButtonHandler({});
    }
}

// The bar and display pointers belong to the caller and are filled in when null, so a second call
// reuses the same widgets. An earlier data source on them has to be destroyed before the call: its
// destructor clears the handlers and the table's data source, and would undo the new wiring. The
// caller must keep the returned object, as the search lives no longer than it does.
std::unique_ptr<FriendSearchDataSource> FriendSearchDataSource::install(ViewController *owner, TableView *table,
                                                                       QPointer<CustomSearchBar> &bar,
                                                                       QPointer<CustomSearchDisplayController> &display)
{
    if (!bar) {
        bar = new CustomSearchBar(owner);
        bar->setGeometry(0, 0, QVRScreen::width(), 44);
    }
    if (!display) {
        display = new CustomSearchDisplayController(bar, owner);
        bar->setDisplayController(display);
    }
    table->setTableHeaderView(bar);
    auto search = std::make_unique<FriendSearchDataSource>();
    search->setSearchBar(bar);
    search->setDisplayController(display);
    search->setController(owner);
    bar->setPlaceholder(QStringLiteral("佩莫号/手机号/邮箱"));
    return search;
}

TableView *FriendSearchDataSource::resultsTable() const
{
    return m_displayController ? m_displayController->searchResultsTableView() : nullptr;
}

void FriendSearchDataSource::setSearchBar(CustomSearchBar *bar)
{
    m_searchBar = bar;
    if (!bar)
        return;
    // The handler captures a bare this; the weak copy is what tells it whether the object still
    // exists.
    std::weak_ptr<bool> alive = m_alive;
    bar->setTextChangedHandler([this, alive](const QString &text) {
        if (!alive.expired())
            searchBarTextDidChange(text);
    });
    bar->setSearchButtonHandler([this, alive](const QString &) {
        if (!alive.expired())
            search();
    });
}

void FriendSearchDataSource::setDisplayController(CustomSearchDisplayController *controller)
{
    m_displayController = controller;
    if (TableView *results = resultsTable()) {
        results->setDataSource(this);
        results->setDelegate(this);
        // cellForRow() uses the dequeued rows without a null test, so both types have to be
        // registered under the identifiers it asks for.
        results->registerCell(FriendSearchResultCell::kIdentifier, [] { return new FriendSearchResultCell(); });
        results->registerCell(FriendSearchPhoneResultTableViewCell::kIdentifier,
                              [] { return new FriendSearchPhoneResultTableViewCell(); });
        results->setSeparatorColor(SettingColor::colorWithIntegerValue(0xE1E1E1));
        results->setTableFooterView(new QWidget());
    }
}

void FriendSearchDataSource::searchBarTextDidChange(const QString &text)
{
    m_searchText = text;
    // Emptied first, so that an empty text or an address book not yet read leaves no matches from
    // the text before.
    m_datas.clear();
    if (m_contacts && !text.isEmpty())
        if (ContactModule *store = ContactModule::shared())
            store->searchPhoneContacts([this](const Entries &found, const QVariantMap &) { m_datas = found; }, *m_contacts,
                                       text);
    // Reloaded in both cases, because the first section depends on the text alone.
    if (TableView *results = resultsTable())
        results->reloadData();
}

// Makes sure that the address book has been read once, then asks the server. An unset m_contacts
// means not read yet, while an empty list counts as read, so a member without entries does not
// cause a new reading at each search.
void FriendSearchDataSource::search()
{
    if (m_contacts) {
        _search();
        return;
    }
    ContactModule *store = ContactModule::shared();
    if (!store) {
        // Without a store an empty list is set, so later searches go straight to the server.
        m_contacts = Entries();
        _search();
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    store->loadLocalPhoneRecords(
        [this, alive](const Entries &entries, const QVariantMap &, const QStringList &, bool) {
            if (alive.expired())
                return;
            // Kept before the server is asked; from now on typing also lists matching entries.
            m_contacts = entries;
            _search();
        },
        {});
}

void FriendSearchDataSource::_search()
{
    // Taken from the bar at the moment of sending and captured below, so that the answer can be
    // compared with what the bar holds then.
    const QString sent = m_searchBar ? m_searchBar->text() : QString();
    auto param = FriendRequests::param(FriendRequests::kFind);
    param->put(QStringLiteral("keyword"), sent);
    std::weak_ptr<bool> alive = m_alive;
    m_request = FriendRequests::send(
        param, nullptr,
        [this, alive, sent](const QVRResponsePtr &response) {
            if (alive.expired())
                return;
            // The member typed on meanwhile: this answer is not his.
            if (!m_searchBar || m_searchBar->text() != sent)
                return;
            QList<std::shared_ptr<FriendSearchResultData>> found;
            if (const auto list = response->getArrayObjects(&FriendSearchResultData::staticMetaObject))
                for (const QVRJsonModelPtr &model : *list)
                    if (auto person = std::dynamic_pointer_cast<FriendSearchResultData>(model))
                        found.append(person);
            // The first person opens even when the server returned several. Coming back from that
            // profile puts the focus into the bar again.
            if (!found.isEmpty()) {
                openProfile(found.first()->friendMid(), true);
            } else {
                // The alert can outlast the search, so its button handler holds the bar and not
                // this object.
                QPointer<CustomSearchBar> bar(m_searchBar);
                auto *alert = new AlertView(QStringLiteral("用户不存在"), QString(), QStringLiteral("确定"), {},
                                            [bar](int, const QString &) {
                                                if (bar)
                                                    bar->setFocus();
                                            });
                alert->setObjectName(QStringLiteral("notFoundAlert"));
                alert->show(m_controller ? static_cast<QWidget *>(m_controller.data()) : nullptr);
            }
            // Found or not, the search starts afresh: with text and matches empty both sections
            // have no rows. The address book in m_contacts stays.
            m_searchText.clear();
            m_datas.clear();
            m_searchBar->setText(QString());
            m_searchText.clear();
            if (TableView *results = resultsTable())
                results->reloadData();
        },
        [](const QVRResponsePtr &error) {
            // Uses nothing of this object, so it needs no test of m_alive. The typed text is left
            // in the bar and can be sent again.
            FriendRequests::toast(Window::keyWindow(), FriendRequests::failureMessage(error));
        });
}

void FriendSearchDataSource::openProfile(const QString &mid, bool focusOnBack)
{
    if (!m_controller)
        return;
    QPointer<CustomSearchBar> bar(m_searchBar);
    // The function receives the new screen and hands over the member id as a property. The way
    // back is set only when the screen offers the callback protocol and the caller asked for
    // focus: a server search does, an address-book entry does not.
    ContactRowSupport::pushScreen(m_controller, QStringLiteral("FriendDetailInfoViewController"),
                                  [mid, bar, focusOnBack](ViewController *s) {
                                      s->setProperty("friendMid", mid);
                                      auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(s);
                                      if (comm && focusOnBack)
                                          comm->setBackActionCallback([bar](const QVariant &) {
                                              if (bar)
                                                  bar->setFocus();
                                          });
                                  });
}

// Asks who owns an entry's number. An owner leads to his profile, no owner to the offer of an
// invitation; a null entry is ignored.
void FriendSearchDataSource::lookUp(const Entry &entry)
{
    if (!entry)
        return;
    // Empty fields are left out. An entry with a number and a name but no member id is sent as an
    // array with one object that holds "mobile" and "name".
    QJsonObject asked;
    if (!entry->mobileMid.isEmpty())
        asked.insert(QStringLiteral("fmid"), entry->mobileMid);
    if (!entry->mobile.isEmpty())
        asked.insert(QStringLiteral("mobile"), entry->mobile);
    if (!entry->name.isEmpty())
        asked.insert(QStringLiteral("name"), entry->name);
    auto param = FriendRequests::param(FriendRequests::kPhoneLookup);
    param->put(QStringLiteral("manMsg"),
               QString::fromUtf8(QJsonDocument(QJsonArray{asked}).toJson(QJsonDocument::Indented)));
    QWidget *key = Window::keyWindow();
    ProgressHUD::showHUDAddedTo(key, true);
    std::weak_ptr<bool> alive = m_alive;
    // The overlay has to be taken from the window it was put on, and another window may be the key
    // window when the answer comes.
    QPointer<QWidget> overlay(key);
    m_lookup = FriendRequests::send(
        param, nullptr,
        [this, alive, entry, overlay](const QVRResponsePtr &response) {
            // Done before the test of m_alive; otherwise the busy overlay would stay on the window
            // when the search is gone by then.
            if (overlay)
                ProgressHUD::hideAllHUDsForView(overlay, true);
            if (alive.expired())
                return;
            // The last object of the answer decides. An empty list, or an object without a member
            // id, leaves the owner empty and leads to the alert.
            QString owner;
            if (const auto list = response->getArrayObjects(&LocalPhoneContactData::staticMetaObject))
                if (!list->isEmpty())
                    if (auto last = std::dynamic_pointer_cast<LocalPhoneContactData>(list->last()))
                        owner = last->mobileMid;
            if (!owner.isEmpty()) {
                openProfile(owner, false);
                return;
            }
            auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("对方还没注册佩莫"), QStringLiteral("取消"),
                                        {QStringLiteral("去邀请")}, [this, alive, entry](int, const QString &title) {
                                            // The button is told by its title, so this text has to
                                            // match the one in the button list; cancelling does
                                            // nothing.
                                            if (!alive.expired() && title == QStringLiteral("去邀请"))
                                                invite(entry);
                                        });
            alert->setObjectName(QStringLiteral("inviteAlert"));
            alert->show(m_controller ? static_cast<QWidget *>(m_controller.data()) : nullptr);
        },
        [overlay](const QVRResponsePtr &) {
            // A failed lookup takes the overlay away and shows no message.
            if (overlay)
                ProgressHUD::hideAllHUDsForView(overlay, true);
        });
}

void FriendSearchDataSource::invite(const Entry &entry)
{
    // An entry whose number is empty ends quietly in inviteByText().
    if (entry)
        FriendRequests::inviteByText(m_controller, entry->mobile);
}

// ---- results table ----

int FriendSearchDataSource::numberOfSections(TableView *)
{
    return 2;
}

int FriendSearchDataSource::numberOfRowsInSection(TableView *, int section)
{
    // With "138" typed and three matches the sections have 1 and 3 rows; with no text the first
    // has none.
    if (section == 0)
        return m_searchText.isEmpty() ? 0 : 1;
    return int(m_datas.size());
}

TableViewCell *FriendSearchDataSource::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<FriendSearchResultCell *>(tableView->dequeueReusableCell(FriendSearchResultCell::kIdentifier));
        cell->setContainerViewController(m_controller);
        cell->searchText()->setText(m_searchText);
        return cell;
    }
    auto *cell = static_cast<FriendSearchPhoneResultTableViewCell *>(
        tableView->dequeueReusableCell(FriendSearchPhoneResultTableViewCell::kIdentifier));
    // value() gives a null entry for a row outside the list, which the row shows as empty.
    // showPhone() comes second because it reads the entry stored here.
    cell->configuration(m_datas.value(indexPath.row));
    cell->showPhone(m_searchText);
    return cell;
}

int FriendSearchDataSource::heightForRow(TableView *, const IndexPath &)
{
    return 55;
}

QString FriendSearchDataSource::titleForHeaderInSection(TableView *, int section)
{
    return section == 1 && !m_datas.isEmpty() ? QStringLiteral("手机通讯录") : QString();
}

int FriendSearchDataSource::heightForHeaderInSection(TableView *tableView, int section)
{
    // Follows the title, so the two cannot disagree: 22 above the matches, 0 where there is no
    // title.
    return titleForHeaderInSection(tableView, section).isEmpty() ? 0 : 22;
}

void FriendSearchDataSource::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The first section sends what the bar holds, the second looks up the chosen entry.
    if (indexPath.section == 0)
        search();
    else
        lookUp(m_datas.value(indexPath.row));
}
