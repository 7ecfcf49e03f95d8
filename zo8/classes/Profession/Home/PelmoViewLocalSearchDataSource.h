#pragma once

// The local search of the conversation list: while the user types, the
// friends and colleagues (the contact store's index) and the conversations
// whose title, preview or partner's name hold the text, in groups of at
// most three rows with a row showing the whole group; a first row looks an
// account or number up on the server (1300). Taps open the profile or the
// conversation.
//
// The conversations are read once per search and again after a row,
// refresh or contact notification, with their texts case-folded into one
// buffer; a keystroke scans that buffer and recounts only the matches it
// shows (all of them once their more row is chosen). A message arriving
// meanwhile redraws the rows shown in their order.

#include "foundation/NotificationCenter.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class CompanyContactData;
class ContactData;
class CustomSearchBar;
class CustomSearchDisplayController;
class FriendContactData;
class NavigationController;
class PelmoMsgGroupData;
class QWidget;
class TableView;

class PelmoViewLocalSearchDataSource : public TableViewDataSource, public TableViewDelegate {
public:
    using Row = std::shared_ptr<PelmoMsgGroupData>;
    static constexpr qint64 kLookupRequest = 1300;
    static constexpr int kGroupRows = 3;
    static constexpr int kTitleHeight = 40;
    static constexpr int kRowHeight = 61;

    PelmoViewLocalSearchDataSource();
    ~PelmoViewLocalSearchDataSource() override;

    QString searchText;
    QList<std::shared_ptr<FriendContactData>> friendContacts;
    QList<std::shared_ptr<CompanyContactData>> companyContacts;
    QList<Row> datas;
    bool searchDetail = false;
    bool phoneDetail = false;
    QPointer<NavigationController> nav;
    QPointer<TableView> contentTableView;

    void setSearchBar(CustomSearchBar *bar);
    void setDisplayController(CustomSearchDisplayController *controller);
    CustomSearchBar *searchBar() const;
    // The view shown while the bar is active and empty; null before the
    // first search.
    QWidget *searchBackView() const { return m_searchBackView; }

    void searchBarTextDidChange(const QString &text);
    void searchDisplayControllerWillBeginSearch();
    void searchDisplayControllerWillEndSearch();
    // Digits only.
    static bool isPureNumandCharacters(const QString &text);
    // Whether the text offers the server look-up row.
    static bool offersLookup(const QString &text);
    // The conversations searched (read again only when marked stale).
    QList<Row> searchData();
    // Those of them whose title, preview or partner's name holds the text,
    // ignoring case, in their order (as PelmoMsgGroupData::isMatchForText).
    QList<Row> matchingRows(const QString &text);
    // Colleagues first, then friends.
    QList<std::shared_ptr<ContactData>> contacts() const;
    // Whether a row is a group's title (row 0) or more row (row 4).
    bool isTitleRow(const IndexPath &indexPath) const;
    bool isMoreRow(const IndexPath &indexPath) const;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

private:
    TableView *resultsTable() const;
    void _didSelect(const std::shared_ptr<ContactData> &contact);
    void _didPelmo(const Row &row);
    void lookUpMember();
    // The first member found, or none.
    void lookupAnswered(const QString &mid);
    static int groupRows(int found);
    // The shown conversations drawn again with what they hold now, in the
    // order shown.
    void redrawShownResults();
    // The whole lists of people after a keystroke read only the first few.
    void loadEveryContact();
    TableViewCell *contactCell(TableView *tableView, const std::shared_ptr<ContactData> &contact);

    QPointer<CustomSearchBar> m_searchBar;
    QPointer<CustomSearchDisplayController> m_displayController;
    QPointer<QWidget> m_searchBackView;
    QList<Row> m_searchData;
    // The rows' texts case-folded, each followed by U+FFFF; row i's texts
    // start at m_rowStarts[i] (one more entry closes the last row).
    QString m_foldedTexts;
    std::vector<qsizetype> m_rowStarts;
    bool m_contactsCut = false;
    bool m_searchDataStale = true;
    QList<NotificationCenter::Token> m_tokens;
    std::shared_ptr<bool> m_alive;
};
