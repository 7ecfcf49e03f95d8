/*
 * Lists followed colleagues, from the local store first and then from the server. Both loaders
 * hand their page to addAttentions, which replaces or extends m_datas and reloads the table; an
 * accepted server page is also written to the store. Paging goes by the id of the last row held,
 * with an invalid id standing for the first page. The follow button changes the shared element
 * before the server answers, and the error handler takes the change back.
 */
#include "ContactAttentionsViewController.h"

#include "Profession/Weibo/Cells/ContactAttentionTableViewCell.h"
#include "Profession/Weibo/Model/AttentionElementData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QPointer>

namespace {

constexpr qint64 kFollowRequest = 511;
constexpr qint64 kFollowListRequest = 512;

QString attentionFailure(const QVRResponsePtr &error)
{
    // An error that is not a server answer fails the cast and gives an empty text, for which the
    // callers show no toast.
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

QVariantList attentionRecords(const QList<std::shared_ptr<AttentionElementData>> &list)
{
    QVariantList out;
    for (const auto &element : list)
        out.append(QVariant::fromValue(QVRJsonModelPtr(element)));
    return out;
}

}  // namespace

ContactAttentionsViewController::ContactAttentionsViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

QString ContactAttentionsViewController::company() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    // The company set on this screen comes first; the hub's current one is used only when none was
    // set.
    if (!own.isEmpty())
        return own;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->coId() : QString();
}

void ContactAttentionsViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("关注的人"));
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    tableView()->registerCell(ContactAttentionTableViewCell::kIdentifier, [] { return new ContactAttentionTableViewCell(); });
    QPointer<ContactAttentionsViewController> self(this);
    // The server is asked from the completion of the local load, so its first page replaces the
    // stored rows and not the other way round.
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (!self)
            return;
        // The footer offers more only after a full page: 14 records do, 13 do not. A failure
        // passes an invalid value, which counts as an empty list.
        self->loadDataFromService(QVariant(), [self](const QVariant &records) {
            if (self && self->footView())
                self->footView()->setHasMore(records.toList().size() >= kServerPage);
        });
    });
}

void ContactAttentionsViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto net = hub ? hub->networkModule() : nullptr;
    if (!net)
        return;
    // Zero stands for the first page here and in the handlers below, so no row can be paged from
    // an id of 0.
    const qint64 before = nextId.isValid() && !nextId.isNull() ? nextId.toLongLong() : 0;
    auto param = ServiceParam::param(kFollowListRequest, company());
    param->setSize(kServerPage);
    if (before)
        param->put(QStringLiteral("nextId"), QString::number(before));
    // Taken when the request is made, so the answer is stored under the company it was asked for.
    const QString coId = company();
    QPointer<ContactAttentionsViewController> self(this);
    const auto request = net->baseNetworkTask(
        param,
        [self, before, coId, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            // Set before the table reloads, because numberOfRowsInSection reads it to decide on
            // the empty picture.
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto list = answer ? RecordJson::decodeList<AttentionElementData>(answer->list)
                                     : QList<AttentionElementDataPtr>();
            const QString me = PelmoMainModuleProtocol::currentMid();
            // The delete covers this account and company alone, and has to run before the loop
            // below, which stores the new rows under the same two values.
            QVRDBMapper *db = PelmoRecordStore::db();
            // Only an accepted first page replaces the stored rows.
            if (!before && db)
                db->deleteWithClass(QVRRecordClass::of<AttentionElementData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {me, coId}));
            // Status, account and company are set here before storing; loadDataFromDB finds rows
            // by the last two.
            for (const auto &element : list) {
                element->status = AttentionElementData::kFollowed;
                element->setUserMid(me);
                element->setCoId(coId);
                element->inserToStorage();
            }
            self->addAttentions(list, !before);
            if (complete)
                complete(attentionRecords(list));
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            if (const QString message = attentionFailure(error); !message.isEmpty())
                ProgressHUD::showToast(self, message);
            // The invalid value marks a failure; a successful page passes a list, even when it is
            // empty.
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void ContactAttentionsViewController::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    const qint64 before = nextId.isValid() && !nextId.isNull() ? nextId.toLongLong() : 0;
    QString clause = QStringLiteral("userMid=? and coId=?");
    QVariantList values{PelmoMainModuleProtocol::currentMid(), company()};
    if (before) {
        // Adding 0 makes the database compare ids as numbers; as text, "9" would come after "10".
        // The strict comparison keeps the last row already shown from coming again.
        clause += QStringLiteral(" and attentId+0<?");
        values.append(before);
    }
    QList<AttentionElementDataPtr> rows;
    if (QVRDBMapper *db = PelmoRecordStore::db())
        rows = db->search<AttentionElementData>(QVRDBWhere(clause, values), QStringLiteral("attentId+0 desc"), 0,
                                                kStorePage);
    addAttentions(rows, !before);
    if (complete)
        complete(attentionRecords(rows));
}

QVariant ContactAttentionsViewController::nextId()
{
    if (m_datas.isEmpty())
        return QVariant();
    // Rows come in descending id order from the store, so the last one held is where the next page
    // goes on.
    return QVariant(m_datas.last()->attentNumber());
}

void ContactAttentionsViewController::addAttentions(const QList<std::shared_ptr<AttentionElementData>> &list, bool first)
{
    // A first page replaces the rows even when it is empty, which clears stored rows that the
    // server no longer lists.
    if (first || m_datas.isEmpty())
        m_datas = list;
    else
        m_datas.append(list);
    tableView()->reloadData();
}

void ContactAttentionsViewController::btnAttentionAction(ContactAttentionTableViewCell *cell)
{
    const auto element = cell ? cell->element() : nullptr;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto net = hub ? hub->networkModule() : nullptr;
    if (!element || !net)
        return;
    // Both values are kept for the error handler: old to go back to, now to see whether the
    // element still holds this press's change.
    const int old = element->status;
    const int now = old == AttentionElementData::kFollowed ? AttentionElementData::kUnfollowed
                                                           : AttentionElementData::kFollowed;
    element->status = now;
    cell->showStatus();
    auto param = ServiceParam::param(kFollowRequest, company());
    param->put(QStringLiteral("memberId"), element->attentMid);
    param->put(QStringLiteral("status"), QString::number(now));
    QPointer<ContactAttentionsViewController> self(this);
    // There is no success handler, as the row already shows the new state. The handler holds the
    // element itself, not the cell, which may show another row by then, so the state goes back
    // even when the screen is gone. If another press has changed the status since, it is left
    // alone.
    net->baseNetworkTask(param, nullptr, [self, element, old, now](const QVRResponsePtr &error) {
        if (const QString message = attentionFailure(error); !message.isEmpty())
            ProgressHUD::showToast(Window::keyWindow(), message);
        // Refused: the row shows what holds on the server again.
        if (element->status == now)
            element->status = old;
        if (self)
            self->tableView()->reloadData();
    });
}

int ContactAttentionsViewController::numberOfRowsInSection(TableView *, int)
{
    // An empty store says nothing about the server, so the picture waits until the server has
    // answered. Each reload that asks for the row count brings it up to date.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty()
                          && UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer);
    return int(m_datas.size());
}

int ContactAttentionsViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

TableViewCell *ContactAttentionsViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast relies on kIdentifier being registered for this cell class alone.
    auto *cell = static_cast<ContactAttentionTableViewCell *>(table->dequeueReusableCell(ContactAttentionTableViewCell::kIdentifier));
    if (!cell)
        cell = new ContactAttentionTableViewCell();
    // The handler is set again on each use of a cell and holds the screen weakly, so a press after
    // the screen is gone does nothing.
    QPointer<ContactAttentionsViewController> self(this);
    cell->setAttentionHandler([self](ContactAttentionTableViewCell *row) {
        if (self)
            self->btnAttentionAction(row);
    });
    cell->configuration(m_datas.value(indexPath.row), company());
    return cell;
}
