#pragma once

// "地图定位" of a client's address. With a position ("address" with pointx)
// it shows the place with a callout whose navigation button offers the
// outside map applications that are present; "修改" turns it into the
// picker. Without one it is the picker at once: the member is located, the
// places around are listed, a keyword finds others, and "确定" hands the
// chosen place back as a new PelmoAddressModel (an empty one when nothing is
// chosen) through finishActionCallback. The back button hands back nothing.

#include "Core/Screens/BaseViewController.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>
#include <QUrl>

class ActionSheet;
class Label;
class MapView;
class SearchBar;
class TableView;

class CRMNavigationPlaceMapViewController : public BaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(PelmoAddressModelPtr address READ address WRITE setAddress)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMNavigationPlaceMapViewController");
    static constexpr int kRowHeight = 60;
    static constexpr int kSearchBarHeight = 44;
    static constexpr int kPickMapHeight = 190;

    explicit CRMNavigationPlaceMapViewController(QWidget *parent = nullptr);
    ~CRMNavigationPlaceMapViewController() override;

    PelmoAddressModelPtr address() const { return m_address; }
    void setAddress(const PelmoAddressModelPtr &address) { m_address = address; }

    bool pickMode() const { return m_pickMode; }
    MapView *mapView() const;
    TableView *tableView() const { return m_tableView; }
    TableView *resultsTable() const { return m_resultsTable; }
    SearchBar *searchBar() const { return m_searchBar; }
    Label *labelAccuracy() const { return m_labelAccuracy; }
    const QList<PlacePoi> &pois() const { return m_pois; }
    const QList<PlacePoi> &searchDatas() const { return m_searchDatas; }
    int selectRow() const { return m_selectRow; }
    bool hasInfo() const { return m_hasInfo; }
    QWidget *callout() const { return m_callout; }

    // Directions to the place in the outside map application; each value is
    // escaped on its own, so nothing in a name can add query fields.
    static QUrl baiduDirectionUrl(const QGeoCoordinate &from, const PelmoAddressModel &place);

    void search(ReverseGeoCodeResultPtr result);
    void keywordChanged(const QString &text);
    void chooseSearchResult(int row);
    void makeSureAction();
    void modifyAction();
    ActionSheet *navAction();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    void addSearchBar();
    void locate();
    void handleLocation(ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix);
    void choose(int row);
    QWidget *makeCallout();
    void handOffToBaidu();

    QPointer<MapView> m_mapView;
    TableView *m_tableView = nullptr;
    TableView *m_resultsTable = nullptr;
    SearchBar *m_searchBar = nullptr;
    Label *m_labelAccuracy = nullptr;
    QPointer<QWidget> m_callout;
    PelmoAddressModelPtr m_address;
    bool m_pickMode = false;
    ReverseGeoCodeResultPtr m_result;
    MapLocationFixPtr m_location;
    QList<PlacePoi> m_pois;
    QList<PlacePoi> m_searchDatas;
    int m_selectRow = -1;
    PlacePoi m_info;
    // The chosen place's own address parts.
    PlaceAddressDetail m_infoDetail;
    bool m_hasInfo = false;
    int m_itemPin = -1;
    // Answers to an earlier keyword are dropped.
    quint64 m_searchGeneration = 0;
};
