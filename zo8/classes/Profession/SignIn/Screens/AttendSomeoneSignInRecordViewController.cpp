#include "AttendSomeoneSignInRecordViewController.h"

#include "AttendSignInRecordCell.h"
#include "SignInListSupport.h"

#include "Profession/SignIn/Model/SignInData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

AttendSomeoneSignInRecordViewController::AttendSomeoneSignInRecordViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
}

AttendSomeoneSignInRecordViewController::~AttendSomeoneSignInRecordViewController()
{
    if (m_observer)
        NotificationCenter::defaultCenter().removeObserver(m_observer);
}

QString AttendSomeoneSignInRecordViewController::company() const
{
    return SignInListSupport::company(this);
}

bool AttendSomeoneSignInRecordViewController::ownList() const
{
    return !m_empMid.isEmpty() && m_empMid == PelmoMainModule::mainModule()->mid();
}

int AttendSomeoneSignInRecordViewController::firstPageSize() const
{
    return qBound(10, int(m_dataArr.size()), 40);
}

void AttendSomeoneSignInRecordViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto person = ContactData::getContact(m_empMid, hub->coId());
    setTitle(QStringLiteral("%1的外出记录").arg(person ? person->mName : QString()));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    tableView()->registerCell(AttendSignInRecordCell::kIdentifier, [] { return new AttendSignInRecordCell(); });
    // A record deleted on another list leaves this one too.
    m_observer = SignInListSupport::observeDeleted(this, [this](const QString &siId) {
        const auto before = m_dataArr.size();
        m_dataArr.removeIf([&siId](const std::shared_ptr<SignInData> &r) { return r && r->siId == siId; });
        if (m_dataArr.size() != before)
            tableView()->reloadData();
    });
    loadRecordWithPredata(nullptr);
}

void AttendSomeoneSignInRecordViewController::finishLoading()
{
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
}

void AttendSomeoneSignInRecordViewController::loadRecordWithPredata(const std::shared_ptr<SignInData> &previous)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    const bool dayMode = m_date.isValid();
    auto param = ServiceParam::param(dayMode ? kMemberDay : kHistory, company());
    int size = 0;
    if (dayMode) {
        param->put(QStringLiteral("statsDate"), QString::number(m_date.toSecsSinceEpoch() * 1000));
        param->put(QStringLiteral("empId"), m_empMid);
    } else {
        size = previous ? 10 : firstPageSize();
        param->setSize(size);
        param->put(QStringLiteral("oid"), m_empMid);
    }
    if (previous)
        param->put(QStringLiteral("nextDate"), previous->sdate());
    QPointer<AttendSomeoneSignInRecordViewController> self(this);
    const bool more = previous != nullptr;
    const auto request = network->baseNetworkTask(
        param,
        [self, more, dayMode, size](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto page = SignInListSupport::recordsOf(response);
            if (!more)
                self->m_dataArr.clear();
            self->m_dataArr.append(page);
            self->finishLoading();
            self->tableView()->reloadData();
            // A day's list is complete once a page brings nothing new.
            if (self->footView())
                self->footView()->setHasMore(dayMode ? !page.isEmpty() : page.size() >= size);
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->finishLoading();
            self->tableView()->reloadData();
            ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
    if (!dayMode)
        UIViewControllerPelmo::setRequest(this, request);
}

void AttendSomeoneSignInRecordViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadRecordWithPredata(nullptr);
        return;
    }
    if (m_dataArr.isEmpty()) {
        if (footView())
            footView()->loadFinish();
        return;
    }
    loadRecordWithPredata(m_dataArr.last());
}

void AttendSomeoneSignInRecordViewController::deleteRecord(const std::shared_ptr<SignInData> &record)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network || !record || !ownList())
        return;
    auto param = ServiceParam::param(kDelete, company());
    param->put(QStringLiteral("siId"), record->siId);
    ProgressHUD::showHUDAddedTo(this);
    QPointer<AttendSomeoneSignInRecordViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, record](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            self->m_dataArr.removeAll(record);
            self->tableView()->reloadData();
            SignInListSupport::postDeleted(record->siId);
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
}

void AttendSomeoneSignInRecordViewController::tableViewCell(TableViewCell *, const QString &operationType,
                                                            const QVariant &object)
{
    const auto record = object.value<std::shared_ptr<SignInData>>();
    if (operationType == QLatin1String("lookPlace")) {
        SignInListSupport::showPlace(this, record);
    } else if (operationType == QLatin1String("lookSomeOne") && record && navigationController()
               && ControllerManager::contains(kHistoryIdentifier)) {
        ViewController *history = ControllerManager::instantiateViewControllerWithIdentifier(kHistoryIdentifier);
        history->setProperty("mid", record->mid);
        UIViewControllerPelmo::setCoId(history, UIViewControllerPelmo::coId(this));
        navigationController()->pushViewController(history, true);
    }
}

int AttendSomeoneSignInRecordViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_dataArr.isEmpty());
    return int(m_dataArr.size());
}

TableViewCell *AttendSomeoneSignInRecordViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<AttendSignInRecordCell *>(tableView->dequeueReusableCell(AttendSignInRecordCell::kIdentifier));
    cell->setDelegate(this);
    cell->setController(this);
    // The member's name leads on to his whole history by day.
    cell->setMemberTapEnabled(ControllerManager::contains(kHistoryIdentifier));
    cell->configuration(m_dataArr.value(indexPath.row));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

int AttendSomeoneSignInRecordViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return SignInListSupport::keptHeight(m_heights, m_dataArr.value(indexPath.row));
}

QList<TableViewRowAction> AttendSomeoneSignInRecordViewController::trailingSwipeActions(TableView *,
                                                                                       const IndexPath &indexPath)
{
    const auto record = m_dataArr.value(indexPath.row);
    if (!ownList() || !record)
        return {};
    QPointer<AttendSomeoneSignInRecordViewController> self(this);
    return {TableViewRowAction{QStringLiteral("删除"), QColor(0xFF, 0x3B, 0x30), true, [self, record](const IndexPath &) {
                                   if (!self)
                                       return;
                                   auto *alert = new AlertView(QString(), QStringLiteral("确定删除该条签到记录"),
                                                               QStringLiteral("取消"), {QStringLiteral("删除")},
                                                               [self, record](int, const QString &title) {
                                                                   if (self && title == QStringLiteral("删除"))
                                                                       self->deleteRecord(record);
                                                               });
                                   alert->show(self);
                               }}};
}
