/*
 * Finds members by name in one month's attendance report and lists them page by page. The search
 * button, a pull on the head view and a pull on the foot view all go through
 * loadDataFromServiceWithPage, which reads the name from the search bar and the month from m_year
 * and m_month. An answer fills m_searchDatas, and the table methods draw from that list. Tapping a
 * row hands the row and the month to the member's own screen.
 */
#include "AttendReportSearchViewController.h"

#include "AttendReportTableViewCell.h"
#include "AttendanceData.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/Admin/AttendContacts.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QDate>
#include <QPointer>

AttendReportSearchViewController::AttendReportSearchViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

AttendReportSearchViewController::~AttendReportSearchViewController() = default;

void AttendReportSearchViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("考勤搜索"));
    // The opening screen can set year and month as properties before this runs. If either is
    // missing both are replaced by today's, so a given year is never paired with a month from
    // another source.
    if (m_year.isEmpty() || m_month.isEmpty()) {
        m_year = QString::number(QDate::currentDate().year());
        m_month = QString::number(QDate::currentDate().month());
    }
    // The picture moves onto the table's viewport so that it lies over the rows' area, and stays
    // hidden until numberOfRowsInSection decides.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_searchBar = new SearchBar(this);
    m_searchBar->setStyleSheet(QStringLiteral("border: 0.5px solid #DFDFDD;"));
    // The handlers hold a QPointer because a callback may run after the screen is gone; it then
    // reads as null and nothing happens.
    QPointer<AttendReportSearchViewController> self(this);
    m_searchBar->setShowsCancelButton(true);
    m_searchBar->setSearchButtonHandler([self](const QString &) {
        if (self)
            self->search();
    });
    m_searchBar->setCancelButtonHandler([self] {
        if (self)
            self->backAction();
    });
    tableView()->registerCell(AttendReportTableViewCell::kIdentifier, [] { return new AttendReportTableViewCell(); });
}

void AttendReportSearchViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    if (m_searchBar)
        m_searchBar->becomeFirstResponder();
}

void AttendReportSearchViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the search bar; there is nothing to place
    // yet.
    if (!m_searchBar)
        return;
    m_searchBar->setGeometry(0, 0, width(), kSearchBarHeight);
    tableView()->setGeometry(0, kSearchBarHeight, width(), height() - kSearchBarHeight);
}

void AttendReportSearchViewController::backAction()
{
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
    QVRRefreshBaseViewController::backAction();
}

// Starts the search over at page 1. The old rows stay on screen until the answer replaces them,
// since the list is cleared on arrival and not here.
void AttendReportSearchViewController::search()
{
    m_searchBar->resignFirstResponder();
    QPointer<AttendReportSearchViewController> self(this);
    loadDataFromServiceWithPage(1, [self] {
        if (self && self->footView())
            self->footView()->loadFinish();
    });
}

// Asks for one page of matches. `complete` may be empty; it is there for the caller to stop its
// refresh control, so it also runs when an answer is dropped, when the request fails and when it
// could not be sent.
void AttendReportSearchViewController::loadDataFromServiceWithPage(int page, std::function<void()> complete)
{
    auto param = ServiceParam::param(kList, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("year"), m_year);
    param->put(QStringLiteral("month"), m_month);
    param->put(QStringLiteral("mName"), m_searchBar ? m_searchBar->text().trimmed() : QString());
    const int size = AttendAdminRequests::pageSize();
    param->setSize(size);
    // Remembered when asked, not when answered; the foot view's next pull asks for this page plus
    // one.
    m_currentPage = page;
    // Only the newest search fills the list.
    const QString asked = m_searchBar ? m_searchBar->text().trimmed() : QString();
    QPointer<AttendReportSearchViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self, page, size, asked, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            // The answer is compared with what the bar holds now. If "li" was asked and the bar
            // has since become "lin", the rows for "li" are dropped, but the refresh control still
            // has to be released.
            if (asked != self->m_searchBar->text().trimmed()) {
                if (complete)
                    complete();
                return;
            }
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            // From here on an empty list means that nothing matched, and numberOfRowsInSection may
            // show the empty picture.
            self->m_asked = true;
            QList<std::shared_ptr<AttendanceData>> rows;
            QStringList mids;
            for (const QVariant &v : AttendAdminRequests::listOf(response)) {
                if (auto row = QVRJsonModel::objectFromDictionary<AttendanceData>(v.toMap())) {
                    rows << row;
                    mids << row->mid;
                }
            }
            // Page 1 replaces the list, which makes a new search and a pull on the head view start
            // clean; later pages are added behind it.
            if (page == 1)
                self->m_searchDatas.clear();
            self->m_searchDatas.append(rows);
            self->tableView()->reloadData();
            // A full page suggests that more follows: with a page size of 20, 20 rows keep the
            // foot view loading and 13 end it.
            if (self->footView())
                self->footView()->setHasMore(rows.size() == size);
            // The cells take name and avatar from the member store, so rows drawn before a member
            // was fetched need a second draw once he arrives.
            AttendContacts::fetchMissing(mids, UIViewControllerPelmo::coId(self), self, [self] {
                if (self)
                    self->tableView()->reloadData();
            });
            if (complete)
                complete();
        },
        [self, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
            if (complete)
                complete();
        });
    // A request that was not sent is finished here, otherwise the refresh control that started it
    // would keep spinning.
    if (!sent && complete)
        complete();
}

void AttendReportSearchViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<AttendReportSearchViewController> self(this);
    // The cast gives the address of the protocol base inside the view, which is what `control`
    // points to. Testing `control` first keeps a null control from matching a missing view.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self] {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

int AttendReportSearchViewController::numberOfRowsInSection(TableView *, int)
{
    // Before the first answer the list is empty as well, so m_asked keeps the picture away until a
    // search has really come back.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_asked && m_searchDatas.isEmpty());
    return int(m_searchDatas.size());
}

TableViewCell *AttendReportSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<AttendReportTableViewCell *>(tableView->dequeueReusableCell(AttendReportTableViewCell::kIdentifier));
    cell->configuration(m_searchDatas.value(indexPath.row), UIViewControllerPelmo::coId(this));
    return cell;
}

int AttendReportSearchViewController::heightForRow(TableView *, const IndexPath &)
{
    return AttendReportTableViewCell::kHeight;
}

void AttendReportSearchViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath);
    const auto row = m_searchDatas.value(indexPath.row);
    const QString id = QStringLiteral("IndividualAttendReportViewController");
    // The navigation controller is checked before the screen is made, so no screen is created that
    // nobody would take over.
    if (!row || !ControllerManager::contains(id) || !navigationController())
        return;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(id);
    if (!screen)
        return;
    screen->setProperty("year", m_year);
    screen->setProperty("month", m_month);
    // QVariant keeps the exact type it was given. The row goes in as a pointer to QVRJsonModel,
    // and the receiver has to ask for that same type rather than for AttendanceData.
    screen->setProperty("attendData", QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(row)));
    navigationController()->pushViewController(screen, true);
    tableView->reloadData();
}
