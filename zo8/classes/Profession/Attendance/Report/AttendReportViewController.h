#pragma once

// "查看报表": the company's attendance for managers and report viewers. Four
// tabs share one table: everyone's month (with a department row), the
// followed members' month, everyone's field sign-ins of a day (with a
// department row) and the followed members' sign-ins. Rows swipe to follow
// or unfollow; "查询" filters the month by dates, status and member.
//
// Every list remembers the month or day it was loaded for, and is asked
// again when shown for another. The department choice stays closed until
// the viewing range (2133) has loaded, so a failed answer never widens it.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Attendance/Report/VNMonthSelectTool.h"
#include "component/control/VNCanlendarView.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class AttendDepartHeadCell;
class AttendFilterTool;
class AttendanceData;
class Button;
class SingInListData;

class AttendReportViewController : public QVRRefreshBaseViewController,
                                   public VNMonthSelectToolDelegete,
                                   public VNCanlendarDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendReportViewController");
    static constexpr int kRange = 2133;
    static constexpr int kCounts = 1913;
    static constexpr int kList = 1904;
    static constexpr int kFocus = 1911;
    static constexpr int kSignList = 1058;
    static constexpr int kSignCounts = 1060;

    using Row = std::shared_ptr<AttendanceData>;
    using SignRow = std::shared_ptr<SingInListData>;

    explicit AttendReportViewController(QWidget *parent = nullptr);
    ~AttendReportViewController() override;

    qint64 sType() const { return m_sType; }
    void setSType(qint64 type);
    int year() const { return m_year; }
    int month() const { return m_month; }
    QDateTime currentDate() const { return m_currentDate; }
    QList<Row> datas() const { return m_datas; }
    QList<Row> sfData() const { return m_sfData; }
    QList<SignRow> signWholeDatas() const { return m_signWholeDatas; }
    QList<SignRow> signInFocusDatas() const { return m_signInFocusDatas; }
    bool toUpdate() const { return m_toUpdate; }
    bool toUpdateSignInFocus() const { return m_toUpdateSignInFocus; }
    bool searchMode() const { return m_searchMode; }
    bool rangeLoaded() const { return m_rangeLoaded; }
    QStringList selectDeparts() const { return m_selectDeparts; }
    QString deptId() const { return m_deptId; }
    QString depeIdSignIn() const { return m_depeIdSignIn; }
    QString attendDetial() const { return m_attendDetial; }
    QString signInDetial() const { return m_signInDetial; }
    // The month ("y-m") or day (ms) each list holds; empty before loading.
    QString loadedFor(qint64 type) const { return m_loadedFor.value(int(type)); }
    AttendDepartHeadCell *departCell() const { return m_departCell; }
    VNMonthSelectTool *monthTool() const { return m_monthTool; }
    VNCanlendarView *dayTool() const { return m_dayTool; }
    AttendFilterTool *filterTool() const;
    Button *tabButton(qint64 type) const;

    void wholeAction();
    void specialFocusAction();
    void signInWholeAction();
    void signInFocusAction();
    void loadAdminiManagementList();
    void loadAttendInfo();
    void loadSignInInfo();
    void loadDataFromServiceWithPage(int page, std::function<void()> complete);
    void loadSignInListWithPage(int page, std::function<void()> complete);
    void searchAction();
    void cancelAction();
    // The filter panel's result: enters search mode and asks page 1.
    void searchFinished(const QVariantMap &filter);
    // Leaves search mode back to the whole attendance tab.
    void leaveSearchMode();
    // What the department picker returned (whole company, or departments by id and name).
    void departmentChosen(bool wholeCompany, const QString &departmentId, const QString &name);
    void chooseDepartment();
    // The swipe button of a row of the current tab.
    void focusRow(int row);

    void monthSelectTool(VNMonthSelectTool *tool, qint64 year, qint64 month) override;
    void canlendarDidFinishiPickingDate(const QDateTime &date) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void storeDefaultPage(qint64 type) const;
    void showPeriodTool(bool month);
    void fillHeader();
    void layoutViews();
    QString monthKey() const;
    QString dayKey() const;
    bool hasHeader() const;
    void fetchMembers(const QStringList &mids);
    void openReport(const Row &row, bool fromSearch);

    qint64 m_sType = 0;
    int m_year = 0;
    int m_month = 0;
    QDateTime m_currentDate;
    QList<Row> m_datas;
    QList<Row> m_sfData;
    QList<SignRow> m_signWholeDatas;
    QList<SignRow> m_signInFocusDatas;
    bool m_datasLoaded = false;
    bool m_sfLoaded = false;
    bool m_signWholeLoaded = false;
    int m_wholePage = 0;
    int m_specialFocusPage = 0;
    int m_signInWholePage = 0;
    int m_signInFocusPage = 0;
    bool m_whole = true;
    bool m_specialFocus = true;
    bool m_wholeSignIn = false;
    bool m_specialFocusSignIn = false;
    bool m_toUpdate = true;
    bool m_toUpdateSignInFocus = true;
    QString m_deptId;
    bool m_attendSelectAll = false;
    QString m_deptName;
    QString m_depeIdSignIn;
    bool m_signInSelectAll = false;
    QString m_depeNameSignIn;
    QStringList m_selectDeparts;
    bool m_rangeLoaded = false;
    bool m_rangeWhole = false;
    QString m_attendDetial;
    QString m_signInDetial;
    bool m_searchMode = false;
    QVariantMap m_searchDic;
    QHash<int, QString> m_loadedFor;
    QPointer<AttendDepartHeadCell> m_departCell;
    QPointer<AttendFilterTool> m_filterTool;
    VNMonthSelectTool *m_monthTool = nullptr;
    VNCanlendarView *m_dayTool = nullptr;
    QWidget *m_tabBar = nullptr;
    QList<Button *> m_tabButtons;
};
