/*
 * Shows a company's attendance in four tabs over one table: the month report, the followed
 * members' month report, a day's sign-ins and those of followed members. m_sType (1 to 4) names
 * the tab, and the table methods, paging and swipe actions use it to pick one of four row lists.
 * An answer is checked against the period and department it was asked for before it fills its
 * list. m_loadedFor and the m_toUpdate flags decide whether a tab redraws its rows or asks again.
 * Search mode borrows tab 1's list until it is left.
 */
#include "AttendReportViewController.h"

#include "utils/ChosenFontScale.h"

#include "AttendDepartHeadCell.h"
#include "AttendReportTableViewCell.h"
#include "AttendanceData.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/Admin/AttendContacts.h"
#include "Profession/Attendance/Model/ManageResultData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Attendance/Model/SingInListData.h"
#include "Profession/Attendance/Screens/AttendFilterTool.h"
#include "Profession/Attendance/Screens/AttendSignInListCell.h"
#include "component/control/VNDatePicker.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/BarButtonItem.h"
#include "ui/UIStyle.h"

namespace {

constexpr int kReportTabHeight = 44;
constexpr int kReportTabSide = 8;       // a tab title's side room
constexpr int kReportTabLeastSide = 2;  // what it keeps at the least
constexpr int kReportBarHeight = 44;
constexpr int kReportChosen = 0x339EE2;

QString reportLoginMid()
{
    return PelmoMainModule::mainModule()->loginUser()->mid;
}

// The answer's object as a map. Anything else, a null answer included, gives an empty map, so the
// callers can read keys without checking and get empty strings.
QVariantMap reportObject(const QVRResponsePtr &response)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    if (answer && answer->object.typeId() == QMetaType::QVariantMap)
        return answer->object.toMap();
    return {};
}

}  // namespace

AttendReportViewController::AttendReportViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

AttendReportViewController::~AttendReportViewController() = default;

void AttendReportViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_currentDate = QDateTime::currentDateTime();
    navigationItem()->setTitle(QStringLiteral("查看报表"));
    // Both period tools lie at the same place and showPeriodTool shows one at a time. They are
    // made before m_tabBar because layoutViews takes an existing tab bar as the sign that the
    // tools exist too.
    m_dayTool = VNCanlendarView::defaultCalendar(QPoint(0, 0), m_currentDate, this);
    m_dayTool->setDelegate(this);
    m_dayTool->setContainerVC(this);
    m_dayTool->hide();
    m_monthTool = VNMonthSelectTool::defaultTool(QPoint(0, 0), this);
    m_monthTool->delegate = this;
    m_monthTool->containerVC = this;
    m_monthTool->show();

    m_tabBar = new QWidget(this);
    m_tabBar->setObjectName(QStringLiteral("reportTabs"));
    m_tabBar->setAutoFillBackground(true);
    QPalette palette = m_tabBar->palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    m_tabBar->setPalette(palette);
    QPointer<AttendReportViewController> self(this);
    const QStringList titles{QStringLiteral("全部考勤"), QStringLiteral("特别关注"), QStringLiteral("全部外出"),
                             QStringLiteral("关注外出")};
    // Button i stands for tab i + 1, in its object name as in setSType and tabButton, so the
    // titles' order must follow the tab numbers.
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new Button(titles.at(i), m_tabBar);
        button->setObjectName(QStringLiteral("reportTab%1").arg(i + 1));
        button->setTitleFont(ChosenFontScale::font(14));
        button->setTitleColor(QColor(0x59, 0x59, 0x59));
        button->setAction([self, i] {
            if (!self)
                return;
            switch (i) {
            case 0: self->wholeAction(); break;
            case 1: self->specialFocusAction(); break;
            case 2: self->signInWholeAction(); break;
            default: self->signInFocusAction(); break;
            }
        });
        m_tabButtons.append(button);
    }

    // cellForRow dequeues by these identifiers, so they are registered before a tab action below
    // can reload the table.
    tableView()->registerCell(AttendReportTableViewCell::kIdentifier, [] { return new AttendReportTableViewCell(); });
    tableView()->registerCell(AttendDepartHeadCell::kIdentifier, [] { return new AttendDepartHeadCell(); });
    tableView()->registerCell(AttendSignInListCell::kIdentifier, [] { return new AttendSignInListCell(); });
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("查询"), [self] {
        if (self)
            self->searchAction();
    });
    // Set before the requests and tab actions below, which build their parameters and monthKey
    // from these two.
    m_year = m_currentDate.date().year();
    m_month = m_currentDate.date().month();
    layoutViews();

    loadAdminiManagementList();
    loadAttendInfo();
    loadSignInInfo();
    // Opens the tab used last by this member in this company. The key must be built just as in
    // storeDefaultPage. A missing or unknown value falls through to the first tab.
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(
        UserDefaultsKeyManager::getDefaultPage(reportLoginMid(), PelmoMainModule::mainModule()->coId()));
    if (stored == QLatin1String("2"))
        specialFocusAction();
    else if (stored == QLatin1String("3"))
        signInWholeAction();
    else if (stored == QLatin1String("4"))
        signInFocusAction();
    else
        wholeAction();
}

void AttendReportViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    layoutViews();
}

void AttendReportViewController::layoutViews()
{
    // A resize may come before viewDidLoad has built the views.
    if (!m_tabBar)
        return;
    // Search results take the whole screen; the table is raised above the period tools and the tab
    // bar.
    if (m_searchMode) {
        tableView()->setGeometry(rect());
        tableView()->raise();
        return;
    }
    // The table lies between the period tool's bar and the tabs: a screen 667 high leaves it 667 -
    // 44 - 44 = 579, starting at 44.
    tableView()->setGeometry(0, kReportBarHeight, width(), height() - kReportBarHeight - kReportTabHeight);
    m_tabBar->setGeometry(0, height() - kReportTabHeight, width(), kReportTabHeight);
    // The last tab takes what the division leaves over. At 375 wide three tabs get 93 and the
    // fourth 375 - 279 = 96, so no gap shows at the right edge.
    const int w = width() / 4;
    // A title at a grown size takes the tab's side room before it would be
    // cut.
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons.at(i)->setGeometryFittingTitle(QRect(i * w, 0, i == 3 ? width() - 3 * w : w, kReportTabHeight),
                                                    kReportTabSide, kReportTabLeastSide);
    m_tabBar->raise();
    m_monthTool->resize(width(), m_monthTool->height());
    m_dayTool->resize(width(), m_dayTool->height());
    m_monthTool->raise();
    m_dayTool->raise();
}

AttendFilterTool *AttendReportViewController::filterTool() const
{
    return m_filterTool;
}

Button *AttendReportViewController::tabButton(qint64 type) const
{
    // Tabs count from 1. A type outside 1 to 4 gives null, because value() returns a default for
    // an index out of range.
    return m_tabButtons.value(int(type) - 1);
}

// Makes `type` the current tab and recolours the titles. It neither loads nor redraws rows; the
// tab actions do that after calling it. Any type outside 1 to 3 lights the fourth title.
void AttendReportViewController::setSType(qint64 type)
{
    m_sType = type;
    const int chosen = type >= 1 && type <= 3 ? int(type) : 4;
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons.at(i)->setTitleColor(i + 1 == chosen ? QColor::fromRgb(kReportChosen) : QColor(0x59, 0x59, 0x59));
}

void AttendReportViewController::storeDefaultPage(qint64 type) const
{
    UserDefaults::standardUserDefaults().setString(
        UserDefaultsKeyManager::getDefaultPage(reportLoginMid(), PelmoMainModule::mainModule()->coId()),
        QString::number(type));
}

// Switches between the month tool of tabs 1 and 2 and the day tool of tabs 3 and 4. The search
// button goes with the month tool. The detail of the tool being put away is closed too, so it is
// not left open behind.
void AttendReportViewController::showPeriodTool(bool month)
{
    if (navigationItem()->rightBarButtonItem())
        navigationItem()->rightBarButtonItem()->setHidden(!month);
    m_monthTool->setVisible(month);
    m_dayTool->setVisible(!month);
    if (!month)
        m_monthTool->hideDetail();
    else
        m_dayTool->hideDetail();
}

// Names the month that a list was loaded for, without padding: March 2024 gives "2024-3". It is
// compared with m_loadedFor, so saving and checking must both use this form.
QString AttendReportViewController::monthKey() const
{
    return QStringLiteral("%1-%2").arg(m_year).arg(m_month);
}

QString AttendReportViewController::dayKey() const
{
    // Milliseconds with the part below a second cut off. The same string is sent as statsDate and
    // kept in m_loadedFor to tell whether a sign-in list belongs to the picked day.
    return QString::number(m_currentDate.toSecsSinceEpoch() * 1000);
}

// Writes department and counts into the header row. Tabs 1 and 3 each keep their own department
// and text, so changing one leaves the other alone.
void AttendReportViewController::fillHeader()
{
    // The header cell is known only once cellForRow has handed it out; until then the values wait
    // in the members and cellForRow calls this again.
    if (!m_departCell)
        return;
    const bool attend = m_sType == 1;
    const QString name = attend ? m_deptName : m_depeNameSignIn;
    const bool all = attend ? m_attendSelectAll : m_signInSelectAll;
    // Three cases: the whole company was chosen, a department was chosen and shows its name, or
    // nothing was chosen yet and the row invites a choice.
    m_departCell->setTexts(all ? QStringLiteral("全体员工") : (!name.isEmpty() ? name : QStringLiteral("选择")),
                           attend ? m_attendDetial : m_signInDetial);
}

// ---- tabs

void AttendReportViewController::wholeAction()
{
    storeDefaultPage(1);
    showPeriodTool(true);
    // Read before setSType overwrites it. Tapping the current tab again refreshes the header but
    // does not ask for the list.
    const bool was = m_sType == 1;
    setSType(1);
    fillHeader();
    if (was)
        return;
    // A list of another month is asked again rather than shown under this one.
    if (m_datasLoaded && m_loadedFor.value(1) == monthKey())
        tableView()->reloadData();
    else
        loadDataFromServiceWithPage(1, {});
}

void AttendReportViewController::specialFocusAction()
{
    storeDefaultPage(2);
    showPeriodTool(true);
    if (m_sType == 2)
        return;
    setSType(2);
    // The list is asked again when someone was followed or unfollowed elsewhere (m_toUpdate) or
    // when the month has changed since it was loaded. Otherwise the rows held are drawn at once.
    if (m_toUpdate || m_loadedFor.value(2) != monthKey())
        loadDataFromServiceWithPage(1, {});
    else
        tableView()->reloadData();
}

void AttendReportViewController::signInWholeAction()
{
    storeDefaultPage(3);
    showPeriodTool(false);
    // Works as wholeAction does, but by day: the list is reused while m_loadedFor still holds the
    // current dayKey.
    const bool was = m_sType == 3;
    setSType(3);
    fillHeader();
    if (was)
        return;
    if (m_signWholeLoaded && m_loadedFor.value(3) == dayKey())
        tableView()->reloadData();
    else
        loadSignInListWithPage(1, {});
}

void AttendReportViewController::signInFocusAction()
{
    storeDefaultPage(4);
    showPeriodTool(false);
    if (m_sType == 4)
        return;
    setSType(4);
    // The flag is raised by a follow on the whole sign-in tab, by an unfollow on tab 2 and by
    // picking a day. An answer for this tab clears it.
    if (m_toUpdateSignInFocus || m_loadedFor.value(4) != dayKey())
        loadSignInListWithPage(1, {});
    else
        tableView()->reloadData();
}

// ---- requests

void AttendReportViewController::loadAdminiManagementList()
{
    // Asks which departments the logged-in member may look at; chooseDepartment limits its picker
    // to them.
    auto param = ServiceParam::param(kRange, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("memberId"), reportLoginMid());
    QPointer<AttendReportViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto range = ManageResultData::fromAnswer(reportObject(response));
            QStringList departs;
            bool whole = false;
            for (const QVariant &v : range ? range->getDeptLst() : QVariantList()) {
                const QVariantMap entry = v.toMap();
                // One entry of type "3" stands for the whole company, so the rest need not be
                // read. Departments gathered before it do no harm, since chooseDepartment ignores
                // the list when m_rangeWhole is set.
                if (entry.value(QStringLiteral("type")).toString() == QLatin1String("3")) {
                    whole = true;
                    break;
                }
                departs << entry.value(QStringLiteral("did")).toString();
            }
            self->m_selectDeparts = departs;
            self->m_rangeWhole = whole;
            // Set for an empty range too. That lets chooseDepartment tell "no departments" from
            // "not answered yet".
            self->m_rangeLoaded = true;
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

// Fetches today's counts for the header of tab 1, narrowed to the chosen department; an empty id
// is sent when none or the whole company is chosen.
void AttendReportViewController::loadAttendInfo()
{
    auto param = ServiceParam::param(kCounts, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("departmentId"), m_deptId);
    QPointer<AttendReportViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const QVariantMap object = reportObject(response);
            self->m_attendDetial = QStringLiteral("今日: 上班异常%1人/共%2人")
                                       .arg(object.value(QStringLiteral("x")).toString(),
                                            object.value(QStringLiteral("all")).toString());
            // The header cell is shared with the sign-in tab. When another tab is showing, the
            // text just waits in m_attendDetial until wholeAction fills the header.
            if (self->m_sType == 1)
                self->fillHeader();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

void AttendReportViewController::loadSignInInfo()
{
    auto param = ServiceParam::param(kSignCounts, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("departmentId"), m_depeIdSignIn);
    QPointer<AttendReportViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const QVariantMap object = reportObject(response);
            self->m_signInDetial = QStringLiteral("今日:外出%1人/共%2人")
                                       .arg(object.value(QStringLiteral("signin")).toString(),
                                            object.value(QStringLiteral("all")).toString());
            // The same for the sign-in counts: they are written to the header at once on tab 3 and
            // otherwise kept for signInWholeAction.
            if (self->m_sType == 3)
                self->fillHeader();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

// Asks for a page of month rows, for tab 1, tab 2 or a search. Which list the answer goes to is
// fixed now, in `tab`, so switching tabs while waiting does not mix the lists. `complete` may be
// empty.
void AttendReportViewController::loadDataFromServiceWithPage(int page, std::function<void()> complete)
{
    // A search counts as tab 1: its rows land in m_datas and its page number in m_wholePage.
    const qint64 tab = m_searchMode ? 1 : (m_sType == 2 ? 2 : 1);
    auto param = ServiceParam::param(kList, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("year"), QString::number(m_year));
    param->put(QStringLiteral("month"), QString::number(m_month));
    param->put(QStringLiteral("sType"), QString::number(tab));
    // The filter's own keys are renamed for the request, so its "mid" goes out as "memberId" and
    // its "to" as "toDate". A key the filter lacks is sent empty. A search sends no department.
    if (m_searchMode) {
        for (const auto &[key, field] : {std::pair{"memberId", "mid"}, {"toDate", "to"}, {"fromDate", "from"},
                                         {"sStatus", "status"}})
            param->put(QString::fromLatin1(key), m_searchDic.value(QString::fromLatin1(field)).toString());
    } else {
        param->put(QStringLiteral("departmentId"), m_deptId);
    }
    // Each tab counts its pages on its own, so the foot view goes on where that tab stopped.
    if (tab == 1)
        m_wholePage = page;
    else
        m_specialFocusPage = page;
    const int size = AttendAdminRequests::pageSize();
    param->setSize(size);
    if (ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this))
        hud->setLabelText(QStringLiteral("奋力加载中..."));
    // What the answer belongs to: a list asked for another month, department
    // or search is dropped when it arrives late.
    const QString asked = monthKey() + QLatin1Char('/') + (m_searchMode ? QStringLiteral("search") : m_deptId);
    // Kept beside the key so that an answer from before entering or leaving search mode is
    // recognised as late.
    const bool search = m_searchMode;
    QPointer<AttendReportViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self, tab, page, size, asked, search, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            const QString now = self->monthKey() + QLatin1Char('/')
                                + (self->m_searchMode ? QStringLiteral("search") : self->m_deptId);
            // With month 2024-3 and department 12 the key is "2024-3/12". If April was picked
            // meanwhile, "2024-4/12" no longer matches and the rows are dropped, while the
            // caller's control is still released.
            if (now != asked || search != self->m_searchMode) {
                if (complete)
                    complete();
                return;
            }
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            QList<Row> rows;
            QStringList mids;
            for (const QVariant &v : AttendAdminRequests::listOf(response)) {
                if (auto row = QVRJsonModel::objectFromDictionary<AttendanceData>(v.toMap())) {
                    mids << row->mid;
                    rows << row;
                }
            }
            QList<Row> &list = tab == 1 ? self->m_datas : self->m_sfData;
            // Any answer for tab 2 brings that list up to date, so its refresh flag is taken back
            // here and not when the request goes out.
            if (tab == 1) {
                self->m_datasLoaded = true;
            } else {
                self->m_toUpdate = false;
                self->m_sfLoaded = true;
            }
            // Page 1 replaces the list and later pages extend it. Clearing on arrival keeps the
            // old rows visible while waiting.
            if (page == 1)
                list.clear();
            list.append(rows);
            // Recorded with the rows, so that returning to the tab can compare it with the month
            // then selected.
            self->m_loadedFor.insert(int(tab), self->monthKey());
            self->tableView()->reloadData();
            // A full page is taken to mean that more follows: with a page size of 20, 20 rows
            // allow another page and 7 do not. The answer is kept per tab and read when the foot
            // view is pulled.
            const bool more = rows.size() == size;
            (tab == 1 ? self->m_whole : self->m_specialFocus) = more;
            if (self->footView())
                self->footView()->setHasMore(more);
            self->fetchMembers(mids);
            if (complete)
                complete();
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            // The pull is ended here directly, which is also what the callback from
            // refreshControlBeginLoad would do.
            if (self->headView())
                self->headView()->loadFinish();
            const QString text = AttendAdminRequests::errorText(response);
            AttendAdminRequests::toast(self, text.isEmpty() ? QStringLiteral("网络不给力，请稍后再试") : text);
        });
    // Takes the progress view down again when nothing was sent and so no answer will do it.
    if (!sent)
        ProgressHUD::hideAllHUDsForView(this);
}

// The day counterpart of loadDataFromServiceWithPage, filling tab 3's or tab 4's list. It sends
// dayKey where the other sends year and month.
void AttendReportViewController::loadSignInListWithPage(int page, std::function<void()> complete)
{
    const qint64 tab = m_sType == 3 ? 3 : 4;
    auto param = ServiceParam::param(kSignList, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("statsDate"), dayKey());
    const int size = AttendAdminRequests::pageSize();
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    // The service counts these two lists as 1 and 2, not by tab number: tab 3 sends "1" and tab 4
    // sends "2".
    param->put(QStringLiteral("sType"), tab == 3 ? QStringLiteral("1") : QStringLiteral("2"));
    if (tab == 3) {
        param->put(QStringLiteral("departmentId"), m_depeIdSignIn);
        m_signInWholePage = page;
    } else {
        m_signInFocusPage = page;
    }
    ProgressHUD::showHUDAddedTo(this);
    // Tab 4 sends no department, so its key ends after the slash; a change of tab 3's department
    // therefore does not discard an answer for tab 4.
    const QString asked = dayKey() + QLatin1Char('/') + (tab == 3 ? m_depeIdSignIn : QString());
    QPointer<AttendReportViewController> self(this);
    // Stops both refresh controls. It uses `self` unchecked, so callers have to test it first, as
    // both handlers below do.
    const auto endControls = [self] {
        if (self->headView())
            self->headView()->loadFinish();
        if (self->footView())
            self->footView()->loadFinish();
    };
    const bool sent = AttendAdminRequests::send(
        param,
        [self, tab, page, size, asked, complete, endControls](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            // Done before the check for a late answer, so that a dropped one stops the controls as
            // well.
            endControls();
            if (asked != self->dayKey() + QLatin1Char('/') + (tab == 3 ? self->m_depeIdSignIn : QString())) {
                if (complete)
                    complete();
                return;
            }
            QList<SignRow> rows;
            QStringList mids;
            for (const QVariant &v : AttendAdminRequests::listOf(response)) {
                if (auto row = QVRJsonModel::objectFromDictionary<SingInListData>(v.toMap())) {
                    mids << row->mid;
                    rows << row;
                }
            }
            QList<SignRow> &list = tab == 3 ? self->m_signWholeDatas : self->m_signInFocusDatas;
            // Tab 3 notes that it has rows to reuse, while tab 4 clears its refresh flag;
            // signInWholeAction and signInFocusAction test these along with m_loadedFor.
            if (tab == 3)
                self->m_signWholeLoaded = true;
            else
                self->m_toUpdateSignInFocus = false;
            if (page == 1)
                list.clear();
            list.append(rows);
            self->m_loadedFor.insert(int(tab), self->dayKey());
            self->tableView()->reloadData();
            const bool more = rows.size() == size;
            (tab == 3 ? self->m_wholeSignIn : self->m_specialFocusSignIn) = more;
            if (self->footView())
                self->footView()->setHasMore(more);
            self->fetchMembers(mids);
            if (complete)
                complete();
        },
        [self, endControls](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            endControls();
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
    if (!sent)
        ProgressHUD::hideAllHUDsForView(this);
}

// Fetches the members the store lacks and redraws once they are there, because the report cells
// look names and avatars up in the store while drawing.
void AttendReportViewController::fetchMembers(const QStringList &mids)
{
    QPointer<AttendReportViewController> self(this);
    AttendContacts::fetchMissing(mids, UIViewControllerPelmo::coId(this), this, [self] {
        if (self)
            self->tableView()->reloadData();
    });
}

// ---- periods

void AttendReportViewController::monthSelectTool(VNMonthSelectTool *, qint64 year, qint64 month)
{
    m_year = int(year);
    m_month = int(month);
    // Marks the followed list as outdated before loading. On tab 1 the flag stays up and tab 2
    // asks again when opened; on tab 2 the answer to the request below clears it.
    m_toUpdate = true;
    loadDataFromServiceWithPage(1, {});
    loadAttendInfo();
}

void AttendReportViewController::canlendarDidFinishiPickingDate(const QDateTime &date)
{
    m_currentDate = date;
    // m_currentDate is already the new day, so dayKey differs from what tab 3 was loaded for and
    // that tab needs no flag. Tab 4 gets one in addition.
    m_toUpdateSignInFocus = true;
    // Rows are asked for at once if a sign-in tab is showing; otherwise they wait until one is
    // opened.
    if (m_sType == 3 || m_sType == 4)
        loadSignInListWithPage(1, {});
    loadSignInInfo();
}

void AttendReportViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<AttendReportViewController> self(this);
    // The views are cast to their protocol base so that the addresses can be compared with
    // `control`.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        const auto endPull = [self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        };
        // Search results are not asked again by pulling; the control is simply released.
        if (m_searchMode)
            endPull();
        else if (m_sType == 1 || m_sType == 2)
            loadDataFromServiceWithPage(1, endPull);
        else
            loadSignInListWithPage(1, endPull);
        return;
    }
    if (!control || control != static_cast<QVRRefreshControlProtocol *>(footView()))
        return;
    // A further page is asked for only if the last answer for this list was a full page. A search
    // shares m_whole and m_wholePage with tab 1, since it fills the same list.
    if (m_searchMode || m_sType == 1) {
        if (m_whole)
            loadDataFromServiceWithPage(m_wholePage + 1, {});
    } else if (m_sType == 2) {
        if (m_specialFocus)
            loadDataFromServiceWithPage(m_specialFocusPage + 1, {});
    } else if (m_sType == 3) {
        if (m_wholeSignIn)
            loadSignInListWithPage(m_signInWholePage + 1, {});
    } else if (m_specialFocusSignIn) {
        loadSignInListWithPage(m_signInFocusPage + 1, {});
    }
    // The foot view is released right away and does not wait for the answer; whether it may load
    // again is set by setHasMore when the rows arrive.
    if (footView())
        footView()->loadFinish();
}

// ---- search

void AttendReportViewController::searchAction()
{
    if (m_searchMode) {
        leaveSearchMode();
        return;
    }
    // The filter is made on first use and kept, so its finish callback is set once.
    if (!m_filterTool) {
        m_filterTool = AttendFilterTool::defaultFilterTool();
        QPointer<AttendReportViewController> self(this);
        m_filterTool->setFinishCallback([self](const QVariantMap &filter) {
            if (self)
                self->searchFinished(filter);
        });
    }
    m_filterTool->setParent(this);
    m_filterTool->setGeometry(rect());
    m_filterTool->show();
    m_filterTool->raise();
    QPointer<AttendReportViewController> self(this);
    // While the filter is open the right button closes it. cancelAction puts the search button
    // back.
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("取消"), [self] {
        if (self)
            self->cancelAction();
    });
}

void AttendReportViewController::cancelAction()
{
    // Also called by leaveSearchMode, where the filter may still exist from the search, so it is
    // hidden before the button is reset.
    if (m_filterTool)
        m_filterTool->hide();
    QPointer<AttendReportViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("查询"), [self] {
        if (self)
            self->searchAction();
    });
}

void AttendReportViewController::searchFinished(const QVariantMap &filter)
{
    m_searchDic = filter;
    // Set before layoutViews, reloadData and the request, which all read it to give the table the
    // full screen, drop the department row and send the filter.
    m_searchMode = true;
    setSType(1);
    m_monthTool->hideDetail();
    m_monthTool->hide();
    m_tabBar->hide();
    // In search mode the same button leaves it.
    QPointer<AttendReportViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("取消"), [self] {
        if (self)
            self->leaveSearchMode();
    });
    layoutViews();
    // m_datas still holds tab 1's rows; without clearing they would stand as search results until
    // the answer came.
    m_datas.clear();
    tableView()->reloadData();
    loadDataFromServiceWithPage(1, {});
}

void AttendReportViewController::leaveSearchMode()
{
    if (!m_searchMode)
        return;
    // Cleared first, because layoutViews and wholeAction below must already see the normal mode.
    m_searchMode = false;
    m_searchDic.clear();
    m_datas.clear();
    // The search stored its own rows and the current month under tab 1. Without this reset
    // wholeAction would find the month matching and draw the emptied list instead of asking for
    // the tab's rows.
    m_datasLoaded = false;
    m_tabBar->show();
    cancelAction();
    layoutViews();
    // searchFinished left tab 1 as the current one, and wholeAction returns early when it already
    // is. 0 matches no tab, so the list is loaded again.
    m_sType = 0;
    wholeAction();
}

// ---- department

void AttendReportViewController::chooseDepartment()
{
    // The request for the range may have failed or still be under way. It is sent again and the
    // user has to tap once more.
    if (!m_rangeLoaded) {
        AttendAdminRequests::toast(this, QStringLiteral("查看范围加载失败，请重试"));
        loadAdminiManagementList();
        return;
    }
    QVariantList range;
    if (!m_rangeWhole) {
        // This case must stop here: an empty range is what the picker gets for the whole company,
        // so passing it on would offer every department.
        if (m_selectDeparts.isEmpty()) {
            AttendAdminRequests::toast(this, QStringLiteral("没有可查看的部门"));
            return;
        }
        for (const QString &did : m_selectDeparts)
            range << did;
    }
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<AttendReportViewController> self(this);
    tool->operate(
        this,
        [company, range](SelectMutiContactsInitObject &options) {
            options.title = QStringLiteral("选择部门");
            options.scope = 6;
            options.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits
                           | NavContactViewController::kDepartmentsOnly;
            options.departRange = range;
            options.currentCoinfo = company;
            options.onlySelectDepart = true;
            options.initFromDepart = true;
            options.haveAll = true;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (!self)
                return;
            // Choosing all, or getting contacts back, counts as the whole company.
            if (result && (result->all || (result->contacts && !result->contacts->isEmpty()))) {
                self->departmentChosen(true, {}, {});
                return;
            }
            const auto departs = result ? result->departs.value_or(QList<std::shared_ptr<DepartmentData>>())
                                        : QList<std::shared_ptr<DepartmentData>>();
            // The list screens filter by one department, so the first of those picked is used.
            // With none picked the empty id tells departmentChosen to keep the present choice.
            if (!departs.isEmpty() && departs.first())
                self->departmentChosen(false, QString::number(departs.first()->departmentId),
                                       departs.first()->departmentName);
            else
                self->departmentChosen(false, {}, {});
        });
}

// Takes over the picker's result for the tab now showing. The header row exists on tabs 1 and 3,
// so anything but tab 1 means the sign-in tab here.
void AttendReportViewController::departmentChosen(bool wholeCompany, const QString &departmentId, const QString &name)
{
    const bool attend = m_sType == 1;
    const bool chosen = wholeCompany || !departmentId.isEmpty();
    // The new id has to be stored before the list is asked for, because the request and its
    // late-answer key are both built from it. The whole company is stored as an empty id plus the
    // flag, which fillHeader needs to tell it from "nothing chosen".
    if (chosen) {
        (attend ? m_deptId : m_depeIdSignIn) = wholeCompany ? QString() : departmentId;
        (attend ? m_deptName : m_depeNameSignIn) = wholeCompany ? QString() : name;
        (attend ? m_attendSelectAll : m_signInSelectAll) = wholeCompany;
        fillHeader();
        if (attend)
            loadDataFromServiceWithPage(1, {});
        else
            loadSignInListWithPage(1, {});
    }
    // The counts are fetched even when nothing was chosen, which then simply refreshes them.
    if (attend)
        loadAttendInfo();
    else
        loadSignInInfo();
}

// ---- focus list

void AttendReportViewController::focusRow(int row)
{
    QString mid;
    // Search mode is tested as well as the tab, since its rows are month rows in m_datas.
    const bool signIn = !m_searchMode && (m_sType == 3 || m_sType == 4);
    if (signIn) {
        const auto record = (m_sType == 3 ? m_signWholeDatas : m_signInFocusDatas).value(row);
        if (record)
            mid = record->mid;
    } else {
        const auto record = (m_searchMode || m_sType == 1 ? m_datas : m_sfData).value(row);
        if (record)
            mid = record->mid;
    }
    // Covers a row index that is no longer in the list, for which value() gives a null record.
    if (mid.isEmpty())
        return;
    // The whole lists and search results follow a member, status "1"; the two followed lists
    // unfollow him, status "2". The swipe titles in trailingSwipeActions are chosen by the same
    // split and must change with it.
    const bool add = m_searchMode || m_sType == 1 || m_sType == 3;
    auto param = ServiceParam::param(kFocus, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("memberId"), mid);
    param->put(QStringLiteral("status"), add ? QStringLiteral("1") : QStringLiteral("2"));
    ProgressHUD::showHUDAddedTo(this);
    // The tab is fixed now, as the user may have moved on before the answer comes.
    const qint64 tab = m_searchMode ? 1 : m_sType;
    QPointer<AttendReportViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self, tab, mid](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            // A follow adds no row here, because the answer is not read for one. The matching
            // followed list is flagged instead: tab 1 flags tab 2, and tab 3 flags tab 4.
            if (tab == 1 || tab == 3) {
                (tab == 1 ? self->m_toUpdate : self->m_toUpdateSignInFocus) = true;
                self->tableView()->reloadData();
                AttendAdminRequests::toast(self, QStringLiteral("已关注"));
                return;
            }
            // An unfollow holds for both kinds of focus list.
            if (tab == 2) {
                // The row is looked up again by member, not by the index tapped, since the list
                // may have been reloaded or shortened while the request was out.
                for (qsizetype i = 0; i < self->m_sfData.size(); ++i) {
                    if (self->m_sfData.at(i) && self->m_sfData.at(i)->mid == mid) {
                        self->m_sfData.removeAt(i);
                        break;
                    }
                }
                // This list was corrected in place; the other followed list still shows the member
                // and has to be asked again.
                self->m_toUpdateSignInFocus = true;
            } else {
                for (qsizetype i = 0; i < self->m_signInFocusDatas.size(); ++i) {
                    if (self->m_signInFocusDatas.at(i) && self->m_signInFocusDatas.at(i)->mid == mid) {
                        self->m_signInFocusDatas.removeAt(i);
                        break;
                    }
                }
                self->m_toUpdate = true;
            }
            // Redraws only if the shortened list is the one on screen; otherwise it is drawn when
            // its tab is opened.
            if (self->m_sType == tab)
                self->tableView()->reloadData();
            AttendAdminRequests::toast(self, QStringLiteral("已取消关注"));
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            const QString text = AttendAdminRequests::errorText(response);
            AttendAdminRequests::toast(self, text.isEmpty() ? QStringLiteral("网络不给力，请稍后再试") : text);
        });
    if (!sent)
        ProgressHUD::hideAllHUDsForView(this);
}

// ---- table

bool AttendReportViewController::hasHeader() const
{
    // True when section 0 holds the department row and the members sit in section 1. Without it
    // the members are section 0, so the table methods test this before they read
    // indexPath.section.
    return !m_searchMode && (m_sType == 1 || m_sType == 3);
}

int AttendReportViewController::numberOfSections(TableView *)
{
    return hasHeader() ? 2 : 1;
}

int AttendReportViewController::numberOfRowsInSection(TableView *, int section)
{
    if (hasHeader() && section == 0)
        return 1;
    qsizetype count = 0;
    if (m_searchMode)
        return int(m_datas.size());
    switch (m_sType) {
    case 1: count = m_datas.size(); break;
    case 2: count = m_sfData.size(); break;
    case 3: count = m_signWholeDatas.size(); break;
    default: count = m_signInFocusDatas.size(); break;
    }
    // Counts members alone: the department row returned earlier, so a tab with that row and no
    // members still shows the empty picture.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(count == 0);
    return int(count);
}

TableViewCell *AttendReportViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (hasHeader() && indexPath.section == 0) {
        // Kept so that fillHeader can update the texts when counts or department change, without
        // reloading the table.
        m_departCell = static_cast<AttendDepartHeadCell *>(tableView->dequeueReusableCell(AttendDepartHeadCell::kIdentifier));
        fillHeader();
        return m_departCell;
    }
    if (!m_searchMode && (m_sType == 3 || m_sType == 4)) {
        auto *cell = static_cast<AttendSignInListCell *>(tableView->dequeueReusableCell(AttendSignInListCell::kIdentifier));
        cell->sType = m_sType;
        cell->configuration((m_sType == 3 ? m_signWholeDatas : m_signInFocusDatas).value(indexPath.row));
        return cell;
    }
    auto *cell = static_cast<AttendReportTableViewCell *>(tableView->dequeueReusableCell(AttendReportTableViewCell::kIdentifier));
    cell->sType = m_searchMode ? 1 : m_sType;
    // Has to be set before configuration, which reads it to hide today's line and centre the rest.
    // It is set for every row because a reused cell may come from the other mode.
    cell->searchCondition = m_searchMode;
    cell->configuration((m_searchMode || m_sType == 1 ? m_datas : m_sfData).value(indexPath.row),
                        UIViewControllerPelmo::coId(this));
    return cell;
}

int AttendReportViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // Only a member's row with today's line grows with the font size.
    if ((hasHeader() && indexPath.section == 0) || m_searchMode || m_sType == 3 || m_sType == 4)
        return AttendReportTableViewCell::kHeight;
    return AttendReportTableViewCell::calculate(nullptr);
}

int AttendReportViewController::heightForHeaderInSection(TableView *, int section)
{
    // A gap of 10 between the department row and the members.
    return hasHeader() && section == 1 ? 10 : 0;
}

QList<TableViewRowAction> AttendReportViewController::trailingSwipeActions(TableView *, const IndexPath &indexPath)
{
    if (hasHeader() && indexPath.section == 0)
        return {};
    const qint64 type = m_searchMode ? 1 : m_sType;
    QList<TableViewRowAction> buttons;
    QPointer<AttendReportViewController> self(this);
    // Maps the four tabs to the cell's two kinds: 1 and 3 offer to follow, 2 and 4 to unfollow. A
    // search counts as 1.
    for (const QString &title : AttendReportTableViewCell::rightButtonTitles(type == 1 || type == 3 ? 1 : 2)) {
        TableViewRowAction action;
        action.title = title;
        action.color = QColor(0x18, 0x9A, 0xEC);
        action.handler = [self](const IndexPath &at) {
            if (self)
                self->focusRow(at.row);
        };
        buttons.append(action);
    }
    return buttons;
}

// Opens one member's month. The screen is found by name and filled through properties, which are
// set before it is pushed. After a search the filter's from and to go along as well.
void AttendReportViewController::openReport(const Row &row, bool fromSearch)
{
    const QString id = QStringLiteral("IndividualAttendReportViewController");
    ViewController *screen = ControllerManager::contains(id) ? ControllerManager::instantiateViewControllerWithIdentifier(id)
                                                             : nullptr;
    // The screen may have been created although there is no navigation controller to take it; then
    // it is deleted here. Deleting null does nothing.
    if (!screen || !navigationController()) {
        Log::info(QStringLiteral("attendance report: the member report is not part of this build"));
        delete screen;
        return;
    }
    screen->setProperty("year", QString::number(m_year));
    screen->setProperty("month", QString::number(m_month));
    if (fromSearch) {
        screen->setProperty("from", m_searchDic.value(QStringLiteral("from")).toString());
        screen->setProperty("to", m_searchDic.value(QStringLiteral("to")).toString());
    }
    // Wrapped as a pointer to QVRJsonModel, since QVariant gives a value back under the exact type
    // it was stored with.
    screen->setProperty("attendData", QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(row)));
    navigationController()->pushViewController(screen, true);
}

void AttendReportViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (hasHeader() && indexPath.section == 0) {
        chooseDepartment();
        return;
    }
    // Tested before the tab, because m_sType is 1 during a search and the from and to dates would
    // otherwise be left out.
    if (m_searchMode) {
        if (const Row row = m_datas.value(indexPath.row))
            openReport(row, true);
        return;
    }
    if (m_sType == 1 || m_sType == 2) {
        if (const Row row = (m_sType == 1 ? m_datas : m_sfData).value(indexPath.row))
            openReport(row, false);
        tableView->reloadData();
        return;
    }
    const SignRow row = (m_sType == 3 ? m_signWholeDatas : m_signInFocusDatas).value(indexPath.row);
    const QString id = QStringLiteral("AttendSomeoneSignInRecordViewController");
    // Everything is checked before the screen is created, so none is left without an owner.
    if (!row || !ControllerManager::contains(id) || !navigationController())
        return;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(id);
    if (!screen)
        return;
    screen->setProperty("empMid", row->mid);
    screen->setProperty("date", m_currentDate);
    navigationController()->pushViewController(screen, true);
    tableView->reloadData();
}
