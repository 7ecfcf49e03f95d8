#pragma once

// The base of the contact lists divided into letter sections with an
// alphabet index at the right edge: the search bar and its result table,
// the letter headers and their look, the index and its jumps, and the one
// row height. A subclass supplies the rows and says how many fixed sections
// stand ahead of the letters (extraSection).
//
// `groups` (and `searchGroups` for a result table the screen serves itself)
// has the contact store's shape: sign -> {"datas": contacts, "index": the
// sign's position in `signs`}.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class ContactData;
class Label;
class NavContactViewController;
class ProgressHUD;
class CustomSearchBar;
class CustomSearchDisplayController;

class PelmoBaseContactViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    using People = QList<Person>;
    static constexpr int kRowHeight = 55;
    static constexpr int kHeaderHeight = 22;
    static constexpr int kHeaderLabelTag = 203;

    explicit PelmoBaseContactViewController(QWidget *parent = nullptr);
    ~PelmoBaseContactViewController() override;

    QVariantMap groups() const { return m_groups; }
    void setGroups(const QVariantMap &groups) { m_groups = groups; }
    QVariantMap searchGroups() const { return m_searchGroups; }
    void setSearchGroups(const QVariantMap &groups) { m_searchGroups = groups; }
    QStringList signs() const { return m_signs; }
    void setSigns(const QStringList &signs) { m_signs = signs; }
    CustomSearchBar *searchBar() const;
    CustomSearchDisplayController *displayViewController() const;
    // The result table of the search display; null before the search is set up.
    TableView *searchResultsTableView() const;
    bool isSearchResults(const TableView *tableView) const;

    virtual int extraSection() const { return 0; }

    // The container and its picker type (0: the contacts tab).
    NavContactViewController *nav() const;
    int pickerType() const;
    // The list shown now, as the last applied load delivered it.
    People contacts() const { return m_contacts; }
    static QString memberId();

    // The contacts under a sign of a grouping.
    static People datasOf(const QVariantMap &groups, const QString &sign);
    // The grouping of the table: searchGroups for the result table.
    const QVariantMap &groupsFor(const TableView *tableView) const;

    // Builds the search bar, its display and the table's wiring.
    void setTableViewAndSearchBar();

    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    // Every row has the one height: read once per section and layout.
    int heightForRowsInSection(TableView *tableView, int section) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    QStringList sectionIndexTitles(TableView *tableView) override;
    int sectionForSectionIndexTitle(TableView *tableView, const QString &title, int index) override;

    // The loading overlay over the key window while a refresh of stored
    // colleagues runs; one at a time.
    ProgressHUD *currentHUD() const;
    void showLoadingHUD();
    void removeLoadingHUD();
    // Whether the login member has a stored colleague row in a company.
    static bool hasStoredColleagues(const QString &coId);
    // Marks the people of the picker's selection (multiple choice only).
    static void selectMid(const People &people, const NavContactViewController *nav);
    // The picker's member filter: its condition, then the display bits
    // (1 leaves out status 3, 2 the login member).
    static People memberFilter(const People &people, const std::function<People(const People &)> &condition,
                               quint64 showType);
    // Asks the store for a company's list; the answer is applied on the
    // main thread unless a later load was asked for meanwhile. With
    // `keepOnEmpty` an empty answer empties the store's list cache, only
    // removes the overlay and keeps what is shown.
    void loadList(const QString &coId, quint64 showType, const std::function<People(const People &)> &condition,
                  bool keepOnEmpty);
    // The person tapped in a list: in multiple choice ticks or unticks him
    // (a fixed person: nothing, false), with `single` set hands him over, else
    // opens his profile. `shownTicked` is how the row shows him.
    // No list: no letters, no people, "0位同事".
    void clearList();
    bool tapPerson(const Person &person, bool shownTicked, bool single, const QString &coId,
                   std::function<void()> profileUpdated);
    // Runs on the main thread while the screen lives: at once when already
    // there, else queued.
    void onMain(std::function<void()> block);

    // The footer with the number of colleagues shown ("%1位同事").
    // The screen keeps the label and sets it after every applied load.
    QWidget *makeCountFooter(const QString &name, Label **label);
    static QString countText(qsizetype count);

    // The letter headers' look: a light strip with a grey title at the left.
    static QWidget *makeHeader(const QString &title, int labelY, int labelWidth, int fontSize);

protected:
    void viewWillAppear(bool animated) override;
    // The search bar's typing and its cancel button; nothing in the base.
    virtual void searchBarTextDidChange(const QString &text) { Q_UNUSED(text) }
    virtual void searchBarCancelButtonClicked() {}
    // Makes bar and display when the subclass has not, without any wiring.
    void makeSearchObjects();

private:
    QVariantMap m_groups;
    QVariantMap m_searchGroups;
    QStringList m_signs;
    QPointer<CustomSearchBar> m_searchBar;
    QPointer<CustomSearchDisplayController> m_displayViewController;
    QPointer<ProgressHUD> m_currentHUD;
    People m_contacts;
    Label *m_countLabel = nullptr;
    quint64 m_loadToken = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
