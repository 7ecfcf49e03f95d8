#include "AttendSingInRecordViewController.h"

#include "Profession/Attendance/Screens/AttendSignInListCell.h"
#include "AttendSomeoneSignInRecordViewController.h"
#include "SignInDraftTableViewCell.h"
#include "SignInListSupport.h"
#include "SignInNewRecordViewController.h"

#include "Profession/SignIn/Model/SignInDraftData.h"
#include "Profession/Attendance/Model/SingInListData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

#include <QPointer>
#include <QTimer>

AttendSingInRecordViewController::AttendSingInRecordViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
}

AttendSingInRecordViewController::~AttendSingInRecordViewController()
{
    if (m_observer)
        NotificationCenter::defaultCenter().removeObserver(m_observer);
}

QString AttendSingInRecordViewController::company() const
{
    return SignInListSupport::company(this);
}

int AttendSingInRecordViewController::pageSize414()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

void AttendSingInRecordViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("外出记录"));
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (hub->userRoleId(company()) > 2 && ControllerManager::contains(kManageIdentifier)) {
        QPointer<AttendSingInRecordViewController> self(this);
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("管理"), [self] {
            if (self && self->navigationController())
                self->navigationController()->pushViewController(
                    ControllerManager::instantiateViewControllerWithIdentifier(kManageIdentifier), true);
        });
    }
    if (!m_currentDate.isValid())
        m_currentDate = QDateTime::currentDateTime();
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(SignInDraftTableViewCell::kIdentifier, [] { return new SignInDraftTableViewCell(); });
    tableView()->registerCell(AttendSignInListCell::kIdentifier, [] { return new AttendSignInListCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_calendar = VNCanlendarView::defaultCalendar(QPoint(0, 0), m_currentDate, this);
    m_calendar->setDelegate(this);
    m_calendar->setContainerVC(this);
    m_calendar->show();
    m_reloadWindow = new QTimer(this);
    m_reloadWindow->setSingleShot(true);
    m_reloadWindow->setInterval(kReloadWindowMs);
    connect(m_reloadWindow, &QTimer::timeout, this, [this] {
        if (!m_reloadPending)
            return;
        m_reloadPending = false;
        update();
    });
    QPointer<AttendSingInRecordViewController> self(this);
    m_observer = NotificationCenter::defaultCenter().addObserver(
        AttendSomeoneSignInRecordViewController::kUpdateNotification, [self](const auto &) {
            if (self)
                self->update();
        });
    loadListWithPage(1);
    loadDraftsFromDb();
}

void AttendSingInRecordViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    // The list starts under the day bar and its line.
    tableView()->setGeometry(0, VNCanlendarView::kBarHeight + 1, width(), height() - VNCanlendarView::kBarHeight - 1);
    if (m_calendar)
        m_calendar->raise();
}

void AttendSingInRecordViewController::update()
{
    // One reload now; posts within the next second make one more after it.
    if (m_reloadWindow->isActive()) {
        m_reloadPending = true;
        return;
    }
    loadListWithPage(1);
    loadDraftsFromDb();
    m_reloadWindow->start();
}

void AttendSingInRecordViewController::canlendarDidFinishiPickingDate(const QDateTime &date)
{
    m_currentDate = date;
    loadListWithPage(1);
}

void AttendSingInRecordViewController::finishLoading()
{
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
}

void AttendSingInRecordViewController::loadListWithPage(qint64 page)
{
    m_currentPage = page;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kDayCounts, company());
    param->put(QStringLiteral("statsDate"), QString::number(m_currentDate.toSecsSinceEpoch() * 1000));
    param->setSize(pageSize414());
    param->put(QStringLiteral("page"), QString::number(page));
    ProgressHUD::showHUDAddedTo(this);
    QPointer<AttendSingInRecordViewController> self(this);
    const int serial = ++m_loadSerial;
    network->baseNetworkTask(
        param,
        [self, page, serial](const QVRResponsePtr &response) {
            if (!self || serial != self->m_loadSerial)
                return;
            QList<std::shared_ptr<SingInListData>> rows;
            if (const auto list = response ? response->getArrayObjects(&SingInListData::staticMetaObject) : std::nullopt)
                for (const auto &item : *list)
                    if (auto row = std::dynamic_pointer_cast<SingInListData>(item))
                        rows.append(row);
            if (page == 1)
                self->m_datas = rows;
            else
                self->m_datas.append(rows);
            if (self->footView())
                self->footView()->setHasMore(rows.size() >= pageSize414());
            self->finishLoading();
            self->tableView()->reloadData();
            ProgressHUD::hideAllHUDsForView(self);
        },
        [self, serial](const QVRResponsePtr &response) {
            if (!self || serial != self->m_loadSerial)
                return;
            self->finishLoading();
            ProgressHUD::hideAllHUDsForView(self);
            ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
}

void AttendSingInRecordViewController::loadDraftsFromDb()
{
    SignInListSupport::loadDrafts(this, company(), [this](const QList<std::shared_ptr<SignInDraftData>> &drafts) {
        m_drafts = drafts;
        tableView()->reloadData();
    });
}

void AttendSingInRecordViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        loadListWithPage(1);
    else
        loadListWithPage(m_currentPage + 1);
}

int AttendSingInRecordViewController::numberOfSections(TableView *)
{
    return 2;
}

int AttendSingInRecordViewController::numberOfRowsInSection(TableView *, int section)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_drafts.isEmpty() && m_datas.isEmpty());
    return int(section == 0 ? m_drafts.size() : m_datas.size());
}

TableViewCell *AttendSingInRecordViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<SignInDraftTableViewCell *>(
            tableView->dequeueReusableCell(SignInDraftTableViewCell::kIdentifier));
        cell->configuration(m_drafts.value(indexPath.row));
        return cell;
    }
    auto *cell = static_cast<AttendSignInListCell *>(tableView->dequeueReusableCell(AttendSignInListCell::kIdentifier));
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int AttendSingInRecordViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return indexPath.section == 0 ? SignInDraftTableViewCell::calculate() : int(AttendSignInListCell::calculate());
}

void AttendSingInRecordViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    QPointer<AttendSingInRecordViewController> self(this);
    if (indexPath.section == 0) {
        const auto draft = m_drafts.value(indexPath.row);
        auto *screen = qobject_cast<SignInNewRecordViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(SignInNewRecordViewController::kIdentifier));
        if (!screen || !draft) {
            delete screen;
            return;
        }
        screen->setDraft(draft);
        screen->setFinishActionCallback([self](const QVariant &) {
            if (!self)
                return;
            self->loadDraftsFromDb();
            self->loadListWithPage(1);
        });
        screen->setUpdateDraftCallback([self](const QVariant &) {
            if (self)
                self->loadDraftsFromDb();
        });
        navigation->pushViewController(screen, true);
        return;
    }
    const auto row = m_datas.value(indexPath.row);
    if (!row)
        return;
    ViewController *someone =
        ControllerManager::instantiateViewControllerWithIdentifier(AttendSomeoneSignInRecordViewController::kIdentifier);
    someone->setProperty("empMid", row->mid);
    someone->setProperty("date", m_currentDate);
    navigation->pushViewController(someone, true);
}
