#include "CRMRecordFeedViewController.h"

#include "../Cells/CRMListTableViewCell.h"
#include "../Cells/CRMVisitListTableViewCell.h"
#include "../Model/CRMDraftData.h"
#include "../Model/CRMVisitData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Network/QVRHttpRequest.h"
#include "Profession/WorkCycle/Screens/WorkCycleReplyToolBar.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <algorithm>

namespace {

QVRDBMapper *feedDb()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QVariantList recordList(const QList<CRMRecordFeedViewController::Record> &records)
{
    QVariantList out;
    for (const auto &record : records)
        out.append(QVariant::fromValue(QVRJsonModelPtr(record)));
    return out;
}

}  // namespace

CRMRecordFeedViewController::CRMRecordFeedViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

CRMRecordFeedViewController::~CRMRecordFeedViewController()
{
    if (m_outboxToken)
        NotificationCenter::defaultCenter().removeObserver(m_outboxToken);
    if (m_listRequest)
        m_listRequest->cancel();
}

QString CRMRecordFeedViewController::companyId() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->coId() : QString();
}

void CRMRecordFeedViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->setBackgroundColor(QColor(0xF8F8F8));
    tableView()->registerCell(CRMListTableViewCell::kIdentifier, [] { return new CRMListTableViewCell(); });
    tableView()->registerCell(QStringLiteral("CRMVisitListTableViewCell"), [] { return new CRMVisitListTableViewCell(); });
    m_ready = true;

    m_toolBar = WorkCycleReplyToolBar::newToolBar();
    m_toolBar->setParent(this);
    m_toolBar->setDelegate(this);
    m_toolBar->hide();

    QPointer<CRMRecordFeedViewController> self(this);
    m_outboxToken = NotificationCenter::defaultCenter().addObserver(
        PelmoViewControllerUpdate::transportStatusNotificationName(), [self](const Notification &n) {
            if (self)
                self->uploadStatusChanged(n);
        });
    // A tap anywhere closes the reply bar and open panels first.
    installEventFilter(this);
    tableView()->viewport()->installEventFilter(this);    // A stored record or reply of another member: the pages load again.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CRMRecord}, nullptr, [self] {
            if (self)
                self->reloadRecords();
        });
}

void CRMRecordFeedViewController::viewDidAppear(bool animated)
{
    QVRRefreshBaseViewController::viewDidAppear(animated);
    if (m_toolBar)
        m_toolBar->superViewDidAppear();
}

void CRMRecordFeedViewController::setCustomer(const QString &customerId, const QString &customerName)
{
    m_customerId = customerId;
    m_customerName = customerName;
}

void CRMRecordFeedViewController::toast(const QString &text)
{
    if (!text.isEmpty())
        ProgressHUD::showToast(this, text);
}

void CRMRecordFeedViewController::push(ViewController *next)
{
    if (!next)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}

bool CRMRecordFeedViewController::presentEditor(bool newRecord, bool visit, const QVariantMap &values)
{
    const QString editor = QString::fromLatin1(kEditorScreen);
    if (!ControllerManager::contains(editor)) {
        // Said on screen, so the tap is not taken for a dead one.
        Log::info(QStringLiteral("CRM records: the record editor is not available yet; nothing opened"));
        toast(QStringLiteral("记录编辑暂不可用"));
        return false;
    }
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(editor);
    if (!next)
        return false;
    next->setProperty("draftType", newRecord);
    next->setProperty("type", visit);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        next->setProperty(it.key().toUtf8().constData(), it.value());
    UIViewControllerPelmo::setCoId(next, companyId());
    presentViewController(new BaseNavViewController(next), true);
    return true;
}

// --- loading

void CRMRecordFeedViewController::sortRecords(QList<Record> &records)
{
    std::stable_sort(records.begin(), records.end(), [](const Record &a, const Record &b) {
        if (a->relateTransportId != b->relateTransportId)
            return a->relateTransportId > b->relateTransportId;
        return a->recordDate.toLongLong() > b->recordDate.toLongLong();
    });
}

void CRMRecordFeedViewController::sortDrafts(QList<Draft> &drafts)
{
    std::stable_sort(drafts.begin(), drafts.end(), [](const Draft &a, const Draft &b) {
        if (a->recordDate.toLongLong() != b->recordDate.toLongLong())
            return a->recordDate.toLongLong() > b->recordDate.toLongLong();
        return a->draftId.toLongLong() > b->draftId.toLongLong();
    });
}

void CRMRecordFeedViewController::sortDatas()
{
    sortRecords(m_datas);
}

QList<CRMRecordFeedViewController::Record> CRMRecordFeedViewController::pendingRecords(QVRDBMapper *db, const QString &mid,
                                                                                     const QString &coId)
{
    QList<Record> out;
    if (!db)
        return out;
    const auto entries = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus!=?"), {mid, coId, kRecordOutbox, 3}),
        QString(), 0, 10000, true);
    // The entries' attachment rows in a few reads, not one per entry.
    QList<qint64> ids;
    ids.reserve(entries.size());
    for (const auto &entry : entries)
        ids.append(entry->transportId());
    const QHash<qint64, QString> attached = PelmoFileUploadModule::files(ids);
    for (const auto &entry : entries) {
        const QString files = attached.value(entry->transportId());
        auto record = CRMVisitData::localDataForSenderModel(*entry, files);
        if (!record)
            continue;
        record->relateTransportId = entry->transportId();
        out.append(record);
    }
    return out;
}

void CRMRecordFeedViewController::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    const bool first = !nextId.isValid() || nextId.isNull() || nextId.toString().isEmpty();
    const quint64 generation = first ? ++m_generation : m_generation;
    QVRDBMapper *db = feedDb();
    if (!db) {
        mergeStorePage({}, first, complete, generation);
        return;
    }
    QString clause = QStringLiteral("userMid=? and coId=? and temp=0");
    QVariantList values{PelmoMainModuleProtocol::currentMid(), companyId()};
    addLocalFilter(clause, values, first);
    if (!first) {
        clause += QStringLiteral(" and recordDate+0<?");
        values.append(nextId.toString().toLongLong());
    }
    QPointer<CRMRecordFeedViewController> self(this);
    const bool measure = cellKind() == QLatin1String("1");
    // Read (and measured) on the database's queue, merged on the main thread.
    db->searchCallback(QVRRecordClass::of<CRMVisitData>(), QVRDBWhere(clause, values), QStringLiteral("recordDate+0 desc"),
                       0, localPageSize(),
                       [self, first, complete, generation, measure](const QVRDBMapper::Records &records) {
                           QList<Record> page;
                           for (const auto &stored : records) {
                               if (auto record = std::dynamic_pointer_cast<CRMVisitData>(stored)) {
                                   if (measure)
                                       CRMVisitListTableViewCell::calculate(*record);
                                   page.append(record);
                               }
                           }
                           dispatchMainAsync([self, page, first, complete, generation] {
                               if (self)
                                   self->mergeStorePage(page, first, complete, generation);
                           });
                       });
}

void CRMRecordFeedViewController::mergeStorePage(const QList<Record> &page, bool first, Completion complete,
                                                 quint64 generation)
{
    if (generation != m_generation) {
        // A newer first page took over; the caller still hears back.
        if (complete)
            complete(QVariant());
        return;
    }
    if (first)
        m_datas.clear();
    m_datas.append(page);
    if (first) {
        addLocalDatas();
    }
    tableView()->reloadData();
    if (complete)
        complete(cellKind() == QLatin1String("1") ? recordList(page) : recordList(m_datas));
}

void CRMRecordFeedViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    const bool first = !nextId.isValid() || nextId.isNull() || nextId.toString().isEmpty();
    if (first && m_listRequest)
        m_listRequest->cancel();
    const quint64 generation = first ? ++m_generation : m_generation;
    const QString coId = companyId();
    auto param = ServiceParam::param(kPageRequest, coId);
    addPageFilter(*param);
    param->setSize(kServerPage);
    if (!first)
        param->put(QStringLiteral("nextDate"), nextId.toString());
    const QString me = PelmoMainModuleProtocol::currentMid();
    QPointer<CRMRecordFeedViewController> self(this);
    m_listRequest = network->baseNetworkTaskPreComplete(
        param,
        // On the request's thread: a refused answer touches nothing; a first
        // page replaces every list copy of the company, and every record is
        // measured once.
        [first, me, coId](const QVRResponsePtr &response) -> std::any {
            if (!response || !response->isSuccess())
                return {};
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            QList<Record> page = answer ? RecordJson::decodeList<CRMVisitData>(answer->list) : QList<Record>();
            QList<QVRRecordPtr> rows;
            for (const auto &record : page) {
                record->setUserMid(me);
                if (record->coId().isEmpty())
                    record->setCoId(coId);
                record->temp = false;
                record->setPrimaryKey(QString());
                rows.append(record);
                CRMVisitListTableViewCell::calculate(*record);
            }
            if (QVRDBMapper *db = feedDb()) {
                if (first)
                    db->deleteWithClass(QVRRecordClass::of<CRMVisitData>(),
                                        QVRDBWhere(QStringLiteral("userMid=? and coId=? and temp=0"), {me, coId}));
                if (!rows.isEmpty())
                    db->insertArrayToDB(rows);
            }
            return page;
        },
        [self, first, complete, generation](const QVRResponsePtr &, const std::any &result) {
            if (!self || generation != self->m_generation) {
                if (complete)
                    complete(QVariant());
                return;
            }
            const auto *pagePtr = std::any_cast<QList<Record>>(&result);
            const QList<Record> page = pagePtr ? *pagePtr : QList<Record>();
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            if (first)
                self->m_datas.clear();
            self->m_datas.append(page);
            if (first)
                self->addLocalDatas();
            self->tableView()->reloadData();
            self->pageArrived(first);
            if (complete)
                complete(recordList(page));
        },
        [self, complete, generation](const QVRResponsePtr &error) {
            if (!self || generation != self->m_generation) {
                if (complete)
                    complete(QVariant());
                return;
            }
            self->tableView()->reloadData();
            const QString message = error ? error->getErrorObject().toString() : QString();
            self->toast(message);
            self->pageFailed(message);
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, m_listRequest);
}

QVariant CRMRecordFeedViewController::nextId()
{
    if (m_datas.isEmpty())
        return {};
    return m_datas.last()->recordDate;
}

void CRMRecordFeedViewController::reloadRecords()
{
    QPointer<CRMRecordFeedViewController> self(this);
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self)
            self->loadDataFromService(QVariant(), nullptr);
    });
}

void CRMRecordFeedViewController::update()
{
    reloadRecords();
}

void CRMRecordFeedViewController::clear()
{
    QList<PelmoShareDisplayPtr> posts;
    for (const auto &record : std::as_const(m_datas))
        posts.append(record);
    CRMVisitListTableViewCell::clearup(posts);
    m_datas.clear();
}

void CRMRecordFeedViewController::addLocalDatas()
{
    for (const auto &record : pendingRecords(feedDb(), PelmoMainModuleProtocol::currentMid(), companyId())) {
        if (showsPending(*record))
            m_datas.prepend(record);
    }
    sortDatas();
}

void CRMRecordFeedViewController::draftUpdate()
{
    QList<Draft> drafts = readDrafts();
    sortDrafts(drafts);
    m_draftData = drafts;
    tableView()->reloadData();
}

std::shared_ptr<PelmoMsgSenderModel> CRMRecordFeedViewController::outboxEntry(qint64 transportId) const
{
    QVRDBMapper *db = feedDb();
    return db ? db->searchSingle<PelmoMsgSenderModel>(
                    QVRDBWhere(QStringLiteral("userMid=? and transportId=? and msgType=?"),
                               {PelmoMainModuleProtocol::currentMid(), transportId, kRecordOutbox}),
                    QString(), true)
              : nullptr;
}

void CRMRecordFeedViewController::uploadStatusChanged(const Notification &notification)
{
    const auto entry = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!entry || !watches(entry->msgType))
        return;
    switch (entry->transportStatus()) {
    case 1:
    case 2:
        append(entry);
        break;
    case 3:
        entrySent(entry);
        break;
    default:
        break;
    }
}

void CRMRecordFeedViewController::append(const std::shared_ptr<PelmoMsgSenderModel> &entry)
{
    auto record = entry ? CRMVisitData::localDataForSenderModel(*entry) : nullptr;
    if (!record || record->content.isEmpty() || entry->msgType != kRecordOutbox)
        return;
    record->relateTransportId = entry->transportId();
    for (const auto &shown : std::as_const(m_datas)) {
        if (shown->relateTransportId != 0 && shown->relateTransportId == record->relateTransportId) {
            shown->setUploadFailed(entry->transportStatus() == 2);
            shown->local = true;
            shown->updated = true;
            tableView()->reloadData();
            return;
        }
    }
    if (!showsPending(*record))
        return;
    m_datas.prepend(record);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->hide();
    tableView()->reloadData();
}

// --- table

int CRMRecordFeedViewController::numberOfSections(TableView *)
{
    return m_ready ? headerSections() + 2 : 0;
}

int CRMRecordFeedViewController::numberOfRowsInSection(TableView *, int section)
{
    if (!m_ready)
        return 0;
    if (section < headerSections())
        return headerRows(section);
    if (section == draftSection())
        return int(m_draftData.size());
    if (section == recordSection())
        return int(m_datas.size());
    return 0;
}

TableViewCell *CRMRecordFeedViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section < headerSections())
        return headerCell(table, indexPath);
    if (indexPath.section == draftSection()) {
        auto *cell = static_cast<CRMListTableViewCell *>(table->dequeueReusableCell(CRMListTableViewCell::kIdentifier));
        cell->setContainerViewController(this);
        cell->configuration(m_draftData.value(indexPath.row));
        return cell;
    }
    auto *cell = static_cast<CRMVisitListTableViewCell *>(table->dequeueReusableCell(QStringLiteral("CRMVisitListTableViewCell")));
    cell->setTableView(table);
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    cell->setCType(cellKind());
    if (indexPath.row >= 0 && indexPath.row < m_datas.size())
        cell->configuration(m_datas.at(indexPath.row));
    return cell;
}

int CRMRecordFeedViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section < headerSections())
        return headerHeight(indexPath);
    if (indexPath.section == draftSection())
        return 53;
    if (indexPath.row >= 0 && indexPath.row < m_datas.size())
        return qCeil(CRMVisitListTableViewCell::calculate(*m_datas.at(indexPath.row))) + recordMargin();
    return 0;
}

void CRMRecordFeedViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.section < headerSections()) {
        headerSelected(indexPath);
        return;
    }
    if (indexPath.section == draftSection()) {
        const Draft draft = m_draftData.value(indexPath.row);
        if (draft)
            presentEditor(false, true, {{QStringLiteral("draftData"), QVariant::fromValue(draft)}});
    }
}

void CRMRecordFeedViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    if (m_toolBar && m_toolBar->isShowing())
        hideTools();
}

bool CRMRecordFeedViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The base watches the window too: only presses on the list or the
    // screen itself close the bar and the panels.
    if (event->type() == QEvent::MouseButtonPress && (watched == this || watched == tableView()->viewport())) {
        bool panelOpen = false;
        for (TableViewCell *cell : tableView()->visibleCells()) {
            if (auto *row = qobject_cast<CRMVisitListTableViewCell *>(cell))
                panelOpen = panelOpen || row->isPanelOpen();
        }
        const bool barShown = m_toolBar && m_toolBar->isShowing();
        auto *press = static_cast<QMouseEvent *>(event);
        // The input row is a widget of its own beside the bar.
        const QPoint at = press->globalPosition().toPoint();
        const auto inside = [at](const QWidget *view) {
            return view && view->isVisible() && view->rect().contains(view->mapFromGlobal(at));
        };
        const bool onBar = m_toolBar && (inside(m_toolBar) || inside(m_toolBar->inputRow()));
        if ((panelOpen || barShown) && !onBar)
            hideTools();
    }
    return QVRRefreshBaseViewController::eventFilter(watched, event);
}

WorkCycleReplyToolBar *CRMRecordFeedViewController::toolBar() const
{
    return m_toolBar;
}
