#include "SignInHistoryViewController.h"

#include "Profession/Attendance/Screens/AttendFilterTool.h"
#include "AttendSignInRecordCell.h"
#include "SignInDepartHeadCell.h"
#include "SignInDraftTableViewCell.h"
#include "SignInListSupport.h"
#include "SignInNewRecordViewController.h"

#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/SignIn/Model/SignInDraftData.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/UIStyle.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"

#include <QPointer>

SignInHistoryViewController::SignInHistoryViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
    // The department row is listed before the view has loaded.
    tableView()->registerCell(SignInDepartHeadCell::kIdentifier, [] { return new SignInDepartHeadCell(); });
}

SignInHistoryViewController::~SignInHistoryViewController()
{
    if (m_observer)
        NotificationCenter::defaultCenter().removeObserver(m_observer);
    // A panel not on screen has no parent to take it.
    if (m_filterTool && !m_filterTool->parent())
        delete m_filterTool;
}

void SignInHistoryViewController::searchAction()
{
    if (m_filterTool && m_filterTool->parent() == this) {
        m_filterTool->hide();
        m_filterTool->setParent(nullptr);
        return;
    }
    if (!m_filterTool) {
        m_filterTool = AttendFilterTool::defaultFilterTool();
        m_filterTool->hideStatus();
        QPointer<SignInHistoryViewController> self(this);
        m_filterTool->setFinishCallback([self](const QVariantMap &filter) {
            if (!self)
                return;
            self->m_searchDic = filter;
            self->m_searchMode = true;
            self->tableView()->raise();
            self->reloadList();
            self->loadDataFromService(QVariant(), nullptr);
        });
    }
    m_filterTool->setParent(this);
    m_filterTool->setGeometry(rect());
    m_filterTool->show();
    m_filterTool->raise();
}

QString SignInHistoryViewController::company() const
{
    return SignInListSupport::company(this);
}

void SignInHistoryViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("外出记录"));
    tableView()->registerCell(SignInDraftTableViewCell::kIdentifier, [] { return new SignInDraftTableViewCell(); });
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(AttendSignInRecordCell::kIdentifier, [] { return new AttendSignInRecordCell(); });
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("签到"), [this] { newSignIn(); });
    QPointer<SignInHistoryViewController> self(this);
    auto *search = new BarButtonItem(UIStyle::icon(QStringLiteral("search")), [self] {
        if (self)
            self->searchAction();
    });
    QList<BarButtonItem *> items = navigationItem()->rightBarButtonItems();
    items.append(search);
    navigationItem()->setRightBarButtonItems(items);
    loadDrafts();
    loadSignInInfo();
    m_observer = SignInListSupport::observeDeleted(this, [this](const QString &siId) { forgetRecord(siId); });
    // The cached list first, then the server's first page over it.
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self)
            self->loadDataFromService(QVariant(), nullptr);
    });
}

void SignInHistoryViewController::viewDidAppear(bool animated)
{
    QVRRefreshBaseViewController::viewDidAppear(animated);
    // No message tells of a colleague's new sign-in: shown again, the list
    // and today's count are asked again.
    if (m_appeared) {
        loadSignInInfo();
        loadDataFromService(QVariant(), nullptr);
    }
    m_appeared = true;
}

void SignInHistoryViewController::loadDrafts()
{
    SignInListSupport::loadDrafts(this, company(), [this](const QList<std::shared_ptr<SignInDraftData>> &drafts) {
        m_drafts = drafts;
        reloadList();
    });
}

void SignInHistoryViewController::forgetRecord(const QString &siId)
{
    // Deleted on a member's list: gone from this list and its cache too.
    m_datas.removeIf([&siId](const std::shared_ptr<SignInData> &r) { return r && r->siId == siId; });
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (QVRDBHelper *db = hub ? hub->dbModule() : nullptr)
        db->deleteWithClass(QVRRecordClass::of<SignInData>(),
                            QVRDBWhere(QStringLiteral("siId=? and userMid=?"), {siId, hub->mid()}));
    reloadList();
}

void SignInHistoryViewController::loadSignInInfo()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kSummary, company());
    if (!m_deptId.isEmpty())
        param->put(QStringLiteral("departmentId"), m_deptId);
    QPointer<SignInHistoryViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!self || !answer)
                return;
            const QVariantMap counts = answer->object.toMap();
            self->m_summary = counts.contains(QStringLiteral("all"))
                                  ? QStringLiteral("今日:外出%1人/共%2人")
                                        .arg(counts.value(QStringLiteral("signin")).toString(),
                                             counts.value(QStringLiteral("all")).toString())
                                  : QString();
            self->reloadList();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
}

void SignInHistoryViewController::chooseDepartment()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto coInfo = hub->getCoInfoByCoId(company());
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<SignInHistoryViewController> self(this);
    tool->operate(
        this,
        [coInfo](SelectMutiContactsInitObject &options) {
            options.title = QStringLiteral("选择部门");
            options.scope = 6;
            options.type = 42;
            options.currentCoinfo = coInfo;
            options.onlySelectDepart = true;
            options.initFromDepart = true;
            options.haveAll = true;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (!self || !result)
                return;
            if (result->all || (result->contacts && !result->contacts->isEmpty())) {
                self->departmentChosen(true, 0, QString());
                return;
            }
            if (result->departs && !result->departs->isEmpty() && result->departs->first()) {
                const auto &first = result->departs->first();
                self->departmentChosen(false, first->departmentId, first->departmentName);
            }
        });
}

void SignInHistoryViewController::departmentChosen(bool everyone, qint64 departmentId, const QString &departmentName)
{
    if (everyone) {
        m_deptId.clear();
        m_departCaption = QStringLiteral("全体员工");
    } else {
        m_deptId = QString::number(departmentId);
        m_departCaption = departmentName;
    }
    reloadList();
    loadSignInInfo();
    loadDataFromService(QVariant(), nullptr);
}

int SignInHistoryViewController::firstPageSize() const
{
    return qBound(kMorePage, int(m_datas.size()), kMaxFirstPage);
}

QVariant SignInHistoryViewController::nextId()
{
    if (m_datas.isEmpty())
        return QVariant();
    return m_datas.last()->sdate();
}

namespace {

QVRDBWhere partitionWhere(const QString &coId, const QString &mid, bool lookAll)
{
    return QVRDBWhere(QStringLiteral("coId=? and userMid=? and lookAll=?"),
                      {coId, mid, lookAll ? 1 : 0});
}

QVariant asRecords(const QList<std::shared_ptr<SignInData>> &page)
{
    QVariantList list;
    for (const auto &record : page)
        list.append(QVariant::fromValue(record));
    return list;
}

}  // namespace

void SignInHistoryViewController::storePage(const QList<std::shared_ptr<SignInData>> &page, bool first,
                                            const QString &coId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return;
    QVRDBMapper::Records rows;
    for (const auto &record : page) {
        record->setUserMid(hub->mid());
        record->lookAll = m_lookAll;
        record->setCoId(coId);
        rows.append(record);
    }
    const QString table = QVRRecordClass::of<SignInData>().tableName();
    QString sql = QStringLiteral("delete from %1").arg(table);
    const QVariantList values = QVRDBMapper::extractQuery(sql, partitionWhere(coId, hub->mid(), m_lookAll));
    // The delete and the new page land together or not at all.
    db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            bool ok = connection != nullptr;
            if (ok && first)
                ok = connection->executeUpdate(sql, values);
            if (ok)
                ok = !db->insertEachOn(connection, rows).contains(false);
            *rollback = !ok;
        },
        table);
}

void SignInHistoryViewController::loadDataFromService(const QVariant &key, Completion complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        if (complete)
            complete(QVariant());
        return;
    }
    const bool first = key.isNull() || !key.isValid() || key.toString().isEmpty();
    const QString coId = company();
    auto param = ServiceParam::param(kRecords, coId);
    const int size = first ? firstPageSize() : kMorePage;
    param->setSize(size);
    if (!first)
        param->put(QStringLiteral("nextDate"), key.toString());
    if (!m_searchMode && !m_deptId.isEmpty())
        param->put(QStringLiteral("departmentId"), m_deptId);
    if (m_searchMode) {
        param->put(QStringLiteral("oid"), m_searchDic.value(QStringLiteral("mid")).toString());
        param->put(QStringLiteral("fromDate"), m_searchDic.value(QStringLiteral("from")).toString());
        param->put(QStringLiteral("toDate"), m_searchDic.value(QStringLiteral("to")).toString());
    }
    ProgressHUD::showHUDAddedTo(this);
    QPointer<SignInHistoryViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, first, size, coId, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto page = SignInListSupport::recordsOf(response);
            // Only an accepted answer reaches the store.
            self->storePage(page, first, coId);
            ProgressHUD::hideAllHUDsForView(self);
            if (first) {
                self->m_datas.clear();
                // The server's records replace the cached ones, heights too.
                self->m_heights.clear();
            }
            self->m_datas.append(page);
            self->reloadList();
            if (complete)
                complete(asRecords(page));
            if (self->footView())
                self->footView()->setHasMore(page.size() >= size);
        },
        [self, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            self->reloadList();
            ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void SignInHistoryViewController::loadDataFromDB(const QVariant &key, Completion complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (!db) {
        if (complete)
            complete(QVariant());
        return;
    }
    const bool first = key.isNull() || !key.isValid();
    const int offset = first ? 0 : int(m_datas.size());
    const int count = first ? firstPageSize() : kMorePage;
    const QVRDBWhere where = partitionWhere(company(), hub->mid(), m_lookAll);
    QPointer<SignInHistoryViewController> self(this);
    DispatchQueue::globalQueue()->async([self, db, where, offset, count, first, complete] {
        const auto cached = db->search<SignInData>(where, QStringLiteral("cdate desc"), offset, count, false);
        dispatchMainAsync([self, cached, first, complete] {
            if (!self)
                return;
            if (first) {
                self->m_datas = cached;
                self->m_heights.clear();
            }
            else
                self->m_datas.append(cached);
            self->reloadList();
            if (complete)
                complete(asRecords(cached));
        });
    });
}

void SignInHistoryViewController::reloadList()
{
    tableView()->reloadData();
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setVisible((m_searchMode || m_drafts.isEmpty()) && m_datas.isEmpty());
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
        self->loadDataFromService(QVariant(), nullptr);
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
    return 3;
}

int SignInHistoryViewController::numberOfRowsInSection(TableView *, int section)
{
    // A search shows its records alone.
    if (section == 0)
        return m_searchMode ? 0 : 1;
    if (section == 1)
        return m_searchMode ? 0 : int(m_drafts.size());
    return int(m_datas.size());
}

TableViewCell *SignInHistoryViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<SignInDepartHeadCell *>(tableView->dequeueReusableCell(SignInDepartHeadCell::kIdentifier));
        cell->configuration(m_departCaption, m_summary);
        return cell;
    }
    if (indexPath.section == 1) {
        auto *cell = static_cast<SignInDraftTableViewCell *>(
            tableView->dequeueReusableCell(SignInDraftTableViewCell::kIdentifier));
        cell->configuration(m_drafts.value(indexPath.row));
        return cell;
    }
    auto *cell = static_cast<AttendSignInRecordCell *>(tableView->dequeueReusableCell(AttendSignInRecordCell::kIdentifier));
    cell->setDelegate(this);
    cell->setController(this);
    cell->setMemberTapEnabled(ControllerManager::contains(kSomeoneIdentifier));
    cell->configuration(m_datas.value(indexPath.row));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

int SignInHistoryViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return SignInDepartHeadCell::kHeight;
    if (indexPath.section == 1)
        return SignInDraftTableViewCell::calculate();
    const auto record = m_datas.value(indexPath.row);
    if (!record)
        return 0;
    // Measured once per record while it is listed.
    return SignInListSupport::keptHeight(m_heights, record);
}

void SignInHistoryViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 0 && !m_searchMode)
        chooseDepartment();
    else if (indexPath.section == 1)
        openDraft(m_drafts.value(indexPath.row));
}

void SignInHistoryViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    const auto record = object.value<std::shared_ptr<SignInData>>();
    if (!record || !navigationController())
        return;
    if (operationType == QLatin1String("lookPlace"))
        SignInListSupport::showPlace(this, record);
    else if (operationType == QLatin1String("lookSomeOne")) {
        if (!ControllerManager::contains(kSomeoneIdentifier))
            return;
        ViewController *someone = ControllerManager::instantiateViewControllerWithIdentifier(kSomeoneIdentifier);
        someone->setProperty("empMid", record->mid);
        navigationController()->pushViewController(someone, true);
    }
}
