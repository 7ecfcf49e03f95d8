/*
 * Loads one month of the login member's attendance days page by page and feeds them to the table.
 * Opening the screen, switching the month and pulling at either end of the list all lead to
 * loadDataFromServiceWithPage, which takes m_year and m_month into the request and fills m_datas,
 * the list the row methods read. Both values first come from the month bar, so the bar has to
 * exist before the first request. A load may carry a completion, which stops the refresh control
 * that is waiting for it.
 */
#include "AttendRecordViewController.h"

#include "IndividualAttendReportTableViewCell.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/Model/AttendRecordData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QDate>
#include <QPointer>

AttendRecordViewController::AttendRecordViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

AttendRecordViewController::~AttendRecordViewController()
{
    // The bar holds this screen as its delegate, so the link is cut before the screen's own part
    // of the object is gone.
    if (m_tool)
        m_tool->delegate = nullptr;
}

void AttendRecordViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    // Opened without a company, the screen reads the current one.
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("我的考勤"));
    m_tool = VNMonthSelectTool::defaultTool(QPoint(0, 0), this);
    m_tool->delegate = this;
    m_tool->containerVC = this;
    m_tool->show();
    tableView()->registerCell(IndividualAttendReportTableViewCell::kIdentifier,
                              [] { return new IndividualAttendReportTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_datas.clear();
    // Both fields start at 0 and go straight into the request, so they are read from the bar
    // before the first load.
    m_year = m_tool->yearSelect();
    m_month = m_tool->monthSelect();
    QPointer<AttendRecordViewController> self(this);
    loadDataFromServiceWithPage(1, [self] {
        if (self && self->footView())
            self->footView()->loadFinish();
    });
}

void AttendRecordViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    // The top 45 pixels stay free for the month bar. A screen only 30 high would give -15, which
    // is clamped to 0.
    tableView()->setGeometry(0, 45, width(), std::max(0, height() - 45));
    // A resize can arrive before viewDidLoad has made the bar, hence the null check.
    if (m_tool) {
        m_tool->resize(width(), m_tool->height());
        m_tool->raise();
    }
}

// The completion, if there is one, runs after a good answer, a dropped one, an error, or when
// nothing was sent, so a waiting refresh control is released. Only when the screen has been
// destroyed in the meantime is it skipped.
void AttendRecordViewController::loadDataFromServiceWithPage(int page, std::function<void()> complete)
{
    const int size = AttendAdminRequests::pageSize();
    auto param = ServiceParam::param(kRecords, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("year"), QString::number(m_year));
    param->put(QStringLiteral("month"), QString::number(m_month));
    param->put(QStringLiteral("memberId"), PelmoMainModule::mainModule()->mid());
    param->setSize(size);
    // The month asked for travels with the request, because m_year and m_month may change before
    // the answer comes. If March is requested and the member switches to April, the March answer
    // compares 3 with 4 and leaves the list alone, yet still runs the completion.
    const int year = m_year;
    const int month = m_month;
    QPointer<AttendRecordViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self, page, size, year, month, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            // An answer for a month other than the one now shown is dropped.
            if (year == self->m_year && month == self->m_month) {
                // Marked before reloadData, since the row count reads this mark to decide whether
                // the empty picture may show.
                UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                QList<RecordPtr> records;
                for (const QVariant &entry : AttendAdminRequests::listOf(response))
                    records.append(QVRJsonModel::objectFromDictionary<AttendRecordData>(entry.toMap()));
                // The old rows are cleared only once page 1 has arrived, so they stay on screen
                // during a refresh and survive a failed one.
                if (page == 1)
                    self->m_datas.clear();
                self->m_datas.append(records);
                self->m_currentPage = page;
                self->tableView()->reloadData();
                // A full page is taken to mean that more may follow. With a page size of 20, 20
                // records keep the footer loading and 13 end the list; a last page that happens to
                // be full costs one extra request, which returns nothing.
                if (self->footView())
                    self->footView()->setHasMore(records.size() == size);
            }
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
    if (!sent && complete)
        complete();
}

void AttendRecordViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<AttendRecordViewController> self(this);
    // Both sides are compared as protocol pointers. The check on control matters because a null
    // control would otherwise equal a missing head or foot view.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        // m_currentPage moves only when an answer is accepted, so after page 2 this asks for page
        // 3, and asks for 3 again if that load failed.
        loadDataFromServiceWithPage(m_currentPage + 1, [self] {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

void AttendRecordViewController::monthSelectTool(VNMonthSelectTool *, qint64 year, qint64 month)
{
    Log::debug(QStringLiteral("选择了%1年，%2月").arg(year).arg(month));
    m_year = int(year);
    m_month = int(month);
    // No refresh control started this load, so there is nothing to finish and the completion is
    // empty.
    loadDataFromServiceWithPage(1, {});
}

int AttendRecordViewController::numberOfRowsInSection(TableView *, int)
{
    // Row counting doubles as the place that updates the empty picture. It needs a server answer
    // as well as an empty list, so it does not appear while the first load is still running.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *AttendRecordViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *row = static_cast<IndividualAttendReportTableViewCell *>(
        tableView->dequeueReusableCell(IndividualAttendReportTableViewCell::kIdentifier));
    // value() gives a null record for an index outside the list instead of asserting, as at()
    // would.
    if (const RecordPtr record = m_datas.value(indexPath.row))
        row->configuration(*record);
    return row;
}

int AttendRecordViewController::heightForRow(TableView *, const IndexPath &)
{
    return IndividualAttendReportTableViewCell::height();
}

void AttendRecordViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const RecordPtr record = m_datas.value(indexPath.row);
    if (!record)
        return;
    ViewController *detail = ControllerManager::contains(kDetail)
                                 ? ControllerManager::instantiateViewControllerWithIdentifier(kDetail)
                                 : nullptr;
    if (!detail || !navigationController()) {
        Log::info(QStringLiteral("attendance records: the day detail is not part of this build"));
        // Until it is pushed the detail screen belongs to this method, so it is freed here when
        // there is no navigation controller; deleting null does nothing.
        delete detail;
        return;
    }
    // The detail screen takes its input as dynamic properties, set by name before the push so that
    // it has them when it is shown.
    detail->setProperty("memberId", PelmoMainModule::mainModule()->mid());
    detail->setProperty("rDate", record->recordDate);
    detail->setProperty("allowEdit", QStringLiteral("allow"));
    if (record->extra == AttendRecordData::kOvertime)
        detail->setProperty("extra", QStringLiteral("2"));
    navigationController()->pushViewController(detail, true);
    tableView->reloadData();
}
