/*
 * Adds one client's header, filters and drafts to the record feed of the base class. The client is
 * requested from the server, and its answer fills the contact persons, the name and the status
 * text; the status text in turn decides whether a new record may be added. Changes reach the
 * header by two routes, the change follower and sent outbox entries, which both set
 * m_clientChanged and go through askClientIfChanged(). That method merges them into one request,
 * while the first load, a pull and a return to the screen ask directly.
 */
#include "CRMFollowRecordViewController.h"

#include "../Cells/CRMFeedHeadCells.h"
#include "../Model/CRMDraftData.h"
#include "../Model/CRMVisitData.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CrmEnum.h"
#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "utils/ErrorView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <utility>

CRMFollowRecordViewController::CRMFollowRecordViewController(QWidget *parent) : CRMRecordFeedViewController(parent)
{
    setObjectName(kIdentifier);
}

CRMFollowRecordViewController::~CRMFollowRecordViewController() = default;

void CRMFollowRecordViewController::viewDidLoad()
{
    CRMRecordFeedViewController::viewDidLoad();
    setTitle(QStringLiteral("客户跟进记录"));
    // headerCell() dequeues by this identifier and casts the result to this type, so the
    // registration must come before the first header row is built.
    tableView()->registerCell(CRMFollowHeadTableViewCell::kIdentifier, [] { return new CRMFollowHeadTableViewCell(); });
    // The empty picture moves into the viewport, so it lies over the rows, 110 pixels lower than
    // its default place. It starts hidden; numberOfRowsInSection() decides later when it shows.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->setGeometry(empty->x(), empty->y() + 110, 123, 138);
        empty->hide();
    }
    followClientLinkmanLoadData();
    reloadRecords();
    QPointer<CRMFollowRecordViewController> self(this);
    // The client saved by another follower or on the member's own detail:
    // the header reads it again (a new name, new contact persons).
    m_clientFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CRMClient},
        [self](PelmoRecordChange::Kind, const QString &id) {
            // An empty id names no particular client, so it is taken as possibly concerning this
            // one. Another client's id leaves the flag alone.
            if (!self || !(id.isEmpty() || id == self->customerId()))
                return false;
            self->m_clientChanged = true;
            return true;
        },
        [self] {
            if (self)
                self->askClientIfChanged();
        });
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->rightBtnClickAction();
    });
}

void CRMFollowRecordViewController::viewWillAppear(bool animated)
{
    CRMRecordFeedViewController::viewWillAppear(animated);
    draftUpdate();
    // Back from a screen above (the client's detail read its contact persons
    // afresh): the header asks too, since no message may have told yet. This
    // one ask also takes the changes told while the screen was hidden.
    if (m_appeared)
        followClientLinkmanLoadData();
    // Set only after the check above, so the first showing does not repeat the request that
    // viewDidLoad() has already sent.
    m_appeared = true;
}

void CRMFollowRecordViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // A pull asks for the header as well as the records.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        followClientLinkmanLoadData();
    CRMRecordFeedViewController::refreshControlBeginLoad(control);
}

// Requests the client and fills the header from the answer. Without a client id or a network
// module it returns before touching m_clientChanged, so a noted change stays pending.
void CRMFollowRecordViewController::followClientLinkmanLoadData()
{
    if (customerId().isEmpty())
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    // Cleared before the request goes out, not when it is answered: a change noted while the
    // request is running sets the flag again and leads to another ask.
    m_clientChanged = false;
    // The screen's own company: a client of another company is asked there.
    auto param = ServiceParam::param(kClientRequest, companyId());
    param->put(QStringLiteral("customerId"), customerId());
    QPointer<CRMFollowRecordViewController> self(this);
    // The id is remembered because the screen's client may change before the answer comes; an
    // answer for the earlier client is then dropped.
    const QString asked = customerId();
    network->baseNetworkTask(
        param,
        [self, asked](const QVRResponsePtr &response) {
            if (!self || asked != self->customerId())
                return;
            const auto client = std::dynamic_pointer_cast<CRMClientData>(
                response ? response->getSingleObject(&CRMClientData::staticMetaObject) : nullptr);
            // An answer that holds no client leaves the contact persons, name and status as they
            // were.
            if (!client)
                return;
            self->m_linkman = client->names;
            // An empty name in the answer does not overwrite the name the screen was opened with.
            if (!client->customerName.isEmpty())
                self->setCustomer(self->customerId(), client->customerName);
            // From here on addRecord() can accept a tap, provided the status text is not empty.
            self->m_busiStatus = CrmEnum::getCrmBusiStatus(client->busiStatus.toLongLong());
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->toast(error ? error->getErrorObject().toString() : QString());
        });
    tableView()->reloadData();
}

void CRMFollowRecordViewController::askClientIfChanged()
{
    // Hidden, the next showing asks; shown, the changes of one turn (an
    // outbox entry and its announcement) make one ask.
    if (!m_clientChanged || !isVisible() || std::exchange(m_clientAskQueued, true))
        return;
    QPointer<CRMFollowRecordViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Lowered before the second check, so a later change can queue again even when this turn
        // sends nothing.
        self->m_clientAskQueued = false;
        // Both conditions are tested again because the screen may have been hidden, or another
        // call may have asked already, since the timer was queued.
        if (self->m_clientChanged && self->isVisible())
            self->followClientLinkmanLoadData();
    });
}

void CRMFollowRecordViewController::rightBtnClickAction()
{
    // The pop-up is built on the first tap and reused, so its actions hold a guarded pointer and
    // read the client only when one is chosen.
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<CRMFollowRecordViewController> self(this);
        m_pupopView->setItems({std::make_shared<QVRBasePupopItem>(QStringLiteral("拜访记录"), QImage(),
                                                                  [self] {
                                                                      if (self)
                                                                          self->addRecord(true);
                                                                  },
                                                                  0),
                               std::make_shared<QVRBasePupopItem>(QStringLiteral("沟通记录"), QImage(),
                                                                  [self] {
                                                                      if (self)
                                                                          self->addRecord(false);
                                                                  },
                                                                  0)});
    }
    // The button works as a toggle: when show() reports true, this tap hides the pop-up and ends.
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // The navigation controller is preferred as host, then the parent widget, then the screen
    // itself.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void CRMFollowRecordViewController::addRecord(bool visit)
{
    // The status has no value until the client was loaded, so a tap before the first answer is
    // refused with the same message as an empty status. Past this check the dereference below is
    // valid.
    if (!m_busiStatus || m_busiStatus->isEmpty()) {
        toast(QStringLiteral("该客户已删除或不存在,无法操作！"));
        return;
    }
    presentEditor(true, visit,
                  {{QStringLiteral("busiStatus"), *m_busiStatus},
                   {QStringLiteral("customerId"), customerId()},
                   {QStringLiteral("customerName"), customerName()}});
}

TableViewCell *CRMFollowRecordViewController::headerCell(TableView *table, const IndexPath &)
{
    auto *cell = static_cast<CRMFollowHeadTableViewCell *>(table->dequeueReusableCell(CRMFollowHeadTableViewCell::kIdentifier));
    cell->configuration(customerName(), m_linkman);
    return cell;
}

int CRMFollowRecordViewController::headerHeight(const IndexPath &) const
{
    // The height follows from the same contact persons text that headerCell() shows, so a change
    // of m_linkman needs a table reload to keep both in step.
    return CRMFollowHeadTableViewCell::heightFor(m_linkman);
}

void CRMFollowRecordViewController::headerSelected(const IndexPath &)
{
    const QString screen = QString::fromLatin1(kClientScreen);
    if (!ControllerManager::contains(screen)) {
        Log::info(QStringLiteral("CRM records: the client detail is not available yet; nothing opened"));
        toast(QStringLiteral("客户详情暂不可用"));
        return;
    }
    if (ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(screen)) {
        // The client id and company are set before the push, so the detail screen has them when it
        // is shown.
        next->setProperty("customerId", customerId());
        UIViewControllerPelmo::setCoId(next, companyId());
        push(next);
    }
}

void CRMFollowRecordViewController::addPageFilter(ServiceParam &param) const
{
    param.put(QStringLiteral("customerId"), customerId());
}

void CRMFollowRecordViewController::addLocalFilter(QString &clause, QVariantList &values, bool) const
{
    // The fragment begins with "and", so the clause must already hold a condition. The value is
    // appended in the same step to keep it level with its question mark.
    clause += QStringLiteral(" and customerId=?");
    values.append(customerId());
}

QList<CRMRecordFeedViewController::Draft> CRMFollowRecordViewController::readDrafts() const
{
    // A draft that carries another client's id is not matched, even when the names are equal.
    // Adding 0 to recordDate sorts it as a number: as text, "999" would rank above "1000".
    QVRDBMapper *db = PelmoMainModuleProtocol::mainModule()->dbModule();
    if (!db)
        return {};
    // By client id; by name only for drafts that carry no id (a renamed
    // client keeps its drafts).
    return db->search<CRMDraftData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and (customerId=? or ((customerId is null or customerId='') "
                                  "and customerName=?))"),
                   {PelmoMainModuleProtocol::currentMid(), companyId(), customerId(), customerName()}),
        QStringLiteral("recordDate+0 desc"), 0, 1000);
}

bool CRMFollowRecordViewController::showsPending(const CRMVisitData &record) const
{
    return record.customerId == customerId();
}

void CRMFollowRecordViewController::entrySent(const std::shared_ptr<PelmoMsgSenderModel> &entry)
{
    // The entry's client id; an entry about another client changes nothing
    // here. A contact person's save carries it in its request only.
    const QString &text = entry->msgType == kLinkManOutbox ? entry->param : entry->entity;
    // Text that is not a JSON object gives an empty id and ends at the check below. Going through
    // QVariant also turns an id written as a JSON number into text, where QJsonValue::toString()
    // would give an empty string.
    const QString client =
        QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap().value(QStringLiteral("customerId")).toString();
    if (client.isEmpty() || client != customerId())
        return;
    m_clientChanged = true;
    askClientIfChanged();
    // A saved client or contact person affects the header only; other entries for this client also
    // refresh the drafts and the records.
    if (entry->msgType == kClientOutbox || entry->msgType == kLinkManOutbox)
        return;
    draftUpdate();
    reloadRecords();
}

void CRMFollowRecordViewController::pageFailed(const QString &message)
{
    if (!message.isEmpty())
        ErrorView::ViewError(this, message);
}

// Uses the row count of the record section to switch the empty picture, so each reload brings it
// up to date. It shows only with no records, no drafts and the server as data source; while local
// data is on show, an empty list does not bring it up.
int CRMFollowRecordViewController::numberOfRowsInSection(TableView *table, int section)
{
    const int rows = CRMRecordFeedViewController::numberOfRowsInSection(table, section);
    if (section == recordSection()) {
        if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
            const bool shown = rows == 0 && draftData().isEmpty()
                && UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer;
            empty->setVisible(shown);
        }
    }
    return rows;
}
