#include "SignInHistoryViewController.h"

#include "SignInDraftTableViewCell.h"
#include "SignInNewRecordViewController.h"

#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/SignIn/Model/SignInDraftData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/Dispatch.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"

#include <QPointer>

namespace {

const QString kRecordCell = QStringLiteral("signInRecordCell");

}  // namespace

SignInHistoryViewController::SignInHistoryViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

SignInHistoryViewController::~SignInHistoryViewController() = default;

QString SignInHistoryViewController::company() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    return own.isEmpty() ? PelmoMainModule::mainModule()->coId() : own;
}

void SignInHistoryViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("外出记录"));
    tableView()->setTableFooterView(new QWidget());
    tableView()->registerCell(SignInDraftTableViewCell::kIdentifier, [] { return new SignInDraftTableViewCell(); });
    tableView()->registerCell(kRecordCell, [] {
        return new TableViewCell(TableViewCell::CellStyle::Subtitle, kRecordCell);
    });
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("签到"), [this] { newSignIn(); });
    loadDrafts();
    loadRecords();
}

void SignInHistoryViewController::loadDrafts()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub->dbModule();
    if (!db)
        return;
    const QString mid = hub->mid();
    const QString coId = company();
    QPointer<SignInHistoryViewController> self(this);
    // Read off the main thread; the list changes on it.
    DispatchQueue::globalQueue()->async([self, db, mid, coId] {
        auto drafts = db->search<SignInDraftData>(QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {mid, coId}),
                                                  QStringLiteral("draftId desc"), 0, 10000, false);
        dispatchMainAsync([self, drafts] {
            if (!self)
                return;
            self->m_drafts = drafts;
            self->reloadList();
        });
    });
}

void SignInHistoryViewController::loadRecords()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kRecords, company());
    param->setSize(kPageSize);
    QPointer<SignInHistoryViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_records.clear();
            if (const auto list = response ? response->getArrayObjects(&SignInData::staticMetaObject) : std::nullopt)
                for (const auto &item : *list)
                    if (auto record = std::dynamic_pointer_cast<SignInData>(item))
                        self->m_records.append(record);
            self->reloadList();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void SignInHistoryViewController::reloadList()
{
    tableView()->reloadData();
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setVisible(m_drafts.isEmpty() && m_records.isEmpty());
        empty->raise();
    }
}

void SignInHistoryViewController::configureOpened(ViewController *screen)
{
    QPointer<SignInHistoryViewController> self(this);
    auto reload = [self](const QVariant &) {
        if (!self)
            return;
        self->loadDrafts();
        self->loadRecords();
    };
    if (auto *signIn = qobject_cast<SignInNewRecordViewController *>(screen)) {
        signIn->setFinishActionCallback(reload);
        signIn->setUpdateDraftCallback(reload);
    }
}

void SignInHistoryViewController::newSignIn()
{
    if (m_isNewDevice && ControllerManager::contains(SignInNewRecordViewController::kPhotoIdentifier)) {
        ViewController *camera =
            ControllerManager::instantiateViewControllerWithIdentifier(SignInNewRecordViewController::kPhotoIdentifier);
        camera->setProperty("fromSignIn", true);
        auto *container = new BaseNavViewController(camera);
        UIViewControllerPelmo::setCoId(container, PelmoMainModule::mainModule()->coId());
        presentViewController(container, true);
        return;
    }
    auto *screen = qobject_cast<SignInNewRecordViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(SignInNewRecordViewController::kIdentifier));
    if (!screen || !navigationController()) {
        delete screen;
        return;
    }
    if (m_fromAdd.isEmpty())
        screen->setFrom(QStringLiteral("2"));
    configureOpened(screen);
    navigationController()->pushViewController(screen, true);
}

void SignInHistoryViewController::openDraft(const std::shared_ptr<SignInDraftData> &draft)
{
    auto *screen = qobject_cast<SignInNewRecordViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(SignInNewRecordViewController::kIdentifier));
    if (!screen || !navigationController()) {
        delete screen;
        return;
    }
    screen->setDraft(draft);
    if (m_fromAdd.isEmpty())
        screen->setFrom(QStringLiteral("2"));
    configureOpened(screen);
    navigationController()->pushViewController(screen, true);
}

int SignInHistoryViewController::numberOfSections(TableView *)
{
    return 2;
}

int SignInHistoryViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(section == 0 ? m_drafts.size() : m_records.size());
}

TableViewCell *SignInHistoryViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<SignInDraftTableViewCell *>(
            tableView->dequeueReusableCell(SignInDraftTableViewCell::kIdentifier));
        cell->configuration(m_drafts.value(indexPath.row));
        return cell;
    }
    TableViewCell *cell = tableView->dequeueReusableCell(kRecordCell);
    const auto record = m_records.value(indexPath.row);
    if (record) {
        cell->textLabel()->setText(record->adName.isEmpty() ? record->addr : record->adName);
        const QString when = QVRTimeUtil::getTimeStr1WithoutYear(record->sdate().toLongLong());
        cell->detailTextLabel()->setText(record->comm.isEmpty() ? when : QStringLiteral("%1  %2").arg(when, record->comm));
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

int SignInHistoryViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return indexPath.section == 0 ? SignInDraftTableViewCell::calculate() : 60;
}

void SignInHistoryViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 0)
        openDraft(m_drafts.value(indexPath.row));
}
