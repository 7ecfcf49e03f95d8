#pragma once

// The place picker with a fixed pin: the member drags the map under the pin
// or searches a place by keyword; the list shows the address under the pin
// and the places nearby; the confirm button returns the marked place. Row
// taps mark a place and move the map to it.

#include "GetPlaceMapViewController.h"

class ImageView;
class SearchBar;

class GetAndSearchPlaceMapViewController : public GetPlaceMapViewController {
    Q_OBJECT
    Q_PROPERTY(QString titleStr READ titleStr WRITE setTitleStr)
    Q_PROPERTY(QString rightBtnTitle READ rightBtnTitle WRITE setRightBtnTitle)
public:
    // The point under the pin's foot, from the map's top.
    static constexpr int kPinPointY = 109;
    static constexpr int kChosenPointY = 100;

    explicit GetAndSearchPlaceMapViewController(QWidget *parent = nullptr);
    ~GetAndSearchPlaceMapViewController() override;

    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString &title) { m_titleStr = title; }
    QString rightBtnTitle() const { return m_rightBtnTitle; }
    void setRightBtnTitle(const QString &title) { m_rightBtnTitle = title; }

    SearchBar *searchBar() const { return m_searchBar; }
    TableView *resultsTable() const { return m_resultsTable; }
    const QList<PlacePoi> &searchDatas() const { return m_searchDatas; }
    bool searching() const { return m_searching; }
    bool inSearchMode() const { return m_searchMode; }

    void search(ReverseGeoCodeResultPtr result) override;
    void beginSearch();
    void setSearchMode(bool on);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void layoutViews() override;
    void mapRegionDidChange(bool animated) override;

private:
    void textChanged();
    void chooseSearchResult(int row);
    void geocodeUnderPin();

    QString m_titleStr;
    QString m_rightBtnTitle;
    SearchBar *m_searchBar = nullptr;
    TableView *m_resultsTable = nullptr;
    // Children of the map, which goes when the screen leaves sight.
    QPointer<ImageView> m_localJump;
    QPointer<ImageView> m_localShadow;
    QPointer<ImageView> m_localCenter;
    QList<PlacePoi> m_searchDatas;
    bool m_searching = false;
    bool m_searchMode = false;
    // Answers of an earlier keyword are dropped.
    quint64 m_searchGeneration = 0;
    bool m_pinRising = false;
};
