#pragma once

// "轨迹定位": where a member has been on a day. The members the user may look
// at are listed on the left; the chosen member's stays show on the right as
// a list or drawn on the map. Day buttons and a date chooser change the
// day, the department button the listed members, "明细" opens the day's
// raw reports. An answer for a member or day no longer chosen is dropped.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "TrailMapDrawing.h"

class Button;
class ContactData;
class MapView;
class TrailLocationList;

class TrailMapViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TrailMapViewController");
    static constexpr int kRange = 2133;
    static constexpr int kStays = 2300;
    static constexpr int kDayStays = 2302;
    static constexpr int kLeft = 75;
    static constexpr int kTop = 44;
    static constexpr int kBottom = 48;

    using Person = std::shared_ptr<ContactData>;
    using Stay = std::shared_ptr<TrailLocationList>;

    explicit TrailMapViewController(QWidget *parent = nullptr);
    ~TrailMapViewController() override;

    QString mid() const { return m_mid; }
    QDateTime localeDate() const { return m_localeDate; }
    QList<Person> deptArr() const { return m_deptArr; }
    qint64 selIndex() const { return m_selIndex; }
    QStringList manageDeparts() const { return m_manageDeparts; }
    bool manageWhole() const { return m_manageWhole; }
    bool listMode() const { return m_listMode; }
    bool enlarged() const { return m_enlarged; }
    QList<Stay> trailList() const { return m_trailList; }
    QList<Stay> polylineMap() const { return m_polylineMap; }
    int droppedAnswers() const { return m_dropped; }
    MapView *mapView() const { return m_mapView; }
    TableView *tableViewLeft() const { return m_tableViewLeft; }
    Button *deptBtn() const { return m_deptBtn; }
    Button *trailTimeAndDistance() const { return m_trailTimeAndDistance; }
    // What was last drawn on the map.
    TrailMapDrawing::Plan drawn() const { return m_drawn; }

    void loadRange();
    void deptRang();
    void loadDataFromServiceWithPage(int page, std::function<void()> complete);
    void loadTrailMap();
    void polylineMapAction();
    // 101 list, 102 map, 103 previous day, 104 next day.
    void btnAction(int tag);
    void setDay(const QDateTime &day);
    void deptBtnAction();
    void trailTimeAction();
    void detailAction();
    void enlargeAction();
    void shrinkAction();
    void selectMember(int row);
    // The picker's result: the whole company or the first department.
    void departmentChosen(bool wholeCompany, qint64 departmentId, const QString &name, const QString &coId);
    void lookPlace(const Stay &stay);

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    void setRightForMode();
    void loadForMode();
    void clearTrail();
    void showDayTitle(qint64 distance);
    void listMembers(const QList<Person> &people, const QString &title);
    QString askedKey() const;
    qint64 dayMs() const;
    static QList<Person> departmentMembers(qint64 departmentId, const QString &coId);

    QString m_mid;
    QDateTime m_localeDate;
    QList<Person> m_deptArr;
    qint64 m_selIndex = 0;
    QStringList m_manageDeparts;
    bool m_manageWhole = false;
    QList<Stay> m_trailList;
    QList<Stay> m_polylineMap;
    int m_currentPage = 0;
    bool m_listMode = true;
    bool m_enlarged = false;
    int m_dropped = 0;
    TrailMapDrawing::Plan m_drawn;
    TableView *m_tableViewLeft = nullptr;
    MapView *m_mapView = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_bottomBar = nullptr;
    Button *m_btn1 = nullptr;
    Button *m_btn2 = nullptr;
    Button *m_btn3 = nullptr;
    Button *m_btn4 = nullptr;
    Button *m_deptBtn = nullptr;
    Button *m_trailTimeAndDistance = nullptr;
};
