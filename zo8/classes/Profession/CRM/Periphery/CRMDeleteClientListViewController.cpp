#include "CRMDeleteClientListViewController.h"

#include "CRMDeleteClientListTableViewCell.h"

#include "Profession/CRM/Model/CRMClientInofData.h"
#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSGCDThread.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRScreen.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcDeleted, "zo.crm.deleted")

QVariantList asVariants(const CRMDeleteClientListViewController::Rows &rows)
{
    QVariantList out;
    for (const auto &row : rows)
        out.append(QVariant::fromValue(row));
    return out;
}

}  // namespace

CRMDeleteClientListViewController::CRMDeleteClientListViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
    setHidesBottomBarWhenPushed(true);
}

CRMDeleteClientListViewController::~CRMDeleteClientListViewController() = default;

int CRMDeleteClientListViewController::pageSize() const
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

QString CRMDeleteClientListViewController::coId() const
{
    return CRMClientRequests::companyOf(this);
}

void CRMDeleteClientListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("已删除客户"));
    m_deleDatas.clear();
    tableView()->registerCell(CRMDeleteClientListTableViewCell::kIdentifier,
                              [] { return new CRMDeleteClientListTableViewCell(); });
    QPointer<CRMDeleteClientListViewController> self(this);
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self)
            self->loadDataFromService(QVariant(), {});
    });
}

void CRMDeleteClientListViewController::show(const Rows &rows, bool replace)
{
    if (replace)
        m_deleDatas.clear();
    m_deleDatas.append(rows);
    tableView()->reloadData();
}

void CRMDeleteClientListViewController::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    m_dataSource = UIViewControllerPelmo::kDataSourceLocal;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (!db) {
        if (complete)
            complete(QVariant());
        return;
    }
    const bool first = !nextId.isValid() || nextId.isNull();
    // Offline load-more continues after the last row shown, not from the top.
    const QVRDBWhere where =
        first ? QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=?"), {hub->mid(), coId()})
              : QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=? and gmtModify+0<?"),
                           {hub->mid(), coId(), nextId.toLongLong()});
    QPointer<CRMDeleteClientListViewController> self(this);
    db->searchCallback(QVRRecordClass::of<CRMClientInofData>(), where, QStringLiteral("gmtModify+0 desc"), 0, pageSize(),
                       [self, first, complete](QVRDBMapper::Records records) {
                           Rows rows;
                           for (const auto &record : records)
                               if (auto row = std::dynamic_pointer_cast<CRMClientInofData>(record))
                                   rows.append(row);
                           NSGCDThread::dispatchSyncInMailThread([self, first, complete, rows] {
                               if (!self)
                                   return;
                               self->show(rows, first);
                               if (complete)
                                   complete(asVariants(rows));
                           });
                       });
}

void CRMDeleteClientListViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        if (complete)
            complete(QVariant());
        return;
    }
    const bool first = !nextId.isValid() || nextId.isNull();
    const QString company = coId();
    auto param = ServiceParam::param(kListCode, company);
    if (!first)
        param->put(QStringLiteral("nextDate"), nextId.toString());
    param->setSize(pageSize());
    QPointer<CRMDeleteClientListViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, first, company, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_dataSource = UIViewControllerPelmo::kDataSourceServer;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const Rows rows = RecordJson::decodeList<CRMClientInofData>(answer ? answer->list : QVariant());
            PelmoMainModule *hub = PelmoMainModule::mainModule();
            if (QVRDBHelper *db = hub ? hub->dbModule() : nullptr; db && first)
                db->deleteWithClass(QVRRecordClass::of<CRMClientInofData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=?"), {hub->mid(), company}));
            for (const auto &row : rows) {
                row->setCoId(company);
                row->temp = false;
                row->setPrimaryKey(QString());
                row->inserToStorage();
            }
            self->show(rows, first);
            if (self->footView())
                self->footView()->setHasMore(rows.size() >= self->pageSize());
            if (complete)
                complete(asVariants(rows));
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            CRMClientRequests::toast(self, answer ? answer->msg : QString());
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

QVariant CRMDeleteClientListViewController::nextId()
{
    // After a cache read the list has no server key to continue from.
    if (m_dataSource == UIViewControllerPelmo::kDataSourceLocal || m_deleDatas.isEmpty())
        return {};
    return m_deleDatas.last()->gmtModify;
}

void CRMDeleteClientListViewController::resumeClient(const std::shared_ptr<CRMClientInofData> &record,
                                                     std::function<void()> complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!record || !network)
        return;
    auto param = ServiceParam::param(kRestoreCode, coId());
    param->put(QStringLiteral("customerId"), record->customerId);
    const QString customerId = record->customerId;
    QPointer<CRMDeleteClientListViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, customerId, complete](const QVRResponsePtr &) {
            if (!self)
                return;
            // The list may have been reloaded meanwhile: remove by id.
            for (qsizetype i = 0; i < self->m_deleDatas.size(); ++i) {
                if (self->m_deleDatas.at(i)->customerId != customerId)
                    continue;
                self->m_deleDatas.removeAt(i);
                self->tableView()->deleteRows({IndexPath{0, int(i)}});
                break;
            }
            qCInfo(lcDeleted) << "restored a client";
            NavigationController *navigation = self->navigationController();
            const QList<ViewController *> stack = navigation ? navigation->viewControllers() : QList<ViewController *>();
            if (stack.size() > 1)
                if (auto *list = dynamic_cast<QVRViewControllerCommProtocol *>(stack.at(1)))
                    list->update();
            if (complete)
                complete();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            CRMClientRequests::toast(self, answer ? answer->msg : QString());
        },
        this);
}

int CRMDeleteClientListViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_deleDatas.size());
}

TableViewCell *CRMDeleteClientListViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<CRMDeleteClientListTableViewCell *>(
        table->dequeueReusableCell(CRMDeleteClientListTableViewCell::kIdentifier));
    cell->configuration(m_deleDatas.value(indexPath.row));
    return cell;
}

int CRMDeleteClientListViewController::heightForRow(TableView *, const IndexPath &)
{
    return CRMDeleteClientListTableViewCell::calculate();
}

QList<TableViewRowAction> CRMDeleteClientListViewController::trailingSwipeActions(TableView *, const IndexPath &)
{
    QPointer<CRMDeleteClientListViewController> self(this);
    TableViewRowAction restore;
    restore.title = CRMDeleteClientListTableViewCell::rightButtonTitles().first();
    restore.color = QColor(0x18, 0x9A, 0xEC);
    restore.handler = [self](const IndexPath &indexPath) {
        if (self && indexPath.row >= 0 && indexPath.row < self->m_deleDatas.size())
            self->resumeClient(self->m_deleDatas.at(indexPath.row));
    };
    return {restore};
}
