/*
 * Lists the read notices of one discussion, first from the local store and then from the server.
 * Both sources hand their pages to apply, which replaces the list for a first page and appends
 * later ones; nextId supplies the readId from which the next page continues. The server's first
 * page also replaces the stored notices, so the next opening starts from it. dId has to be set
 * before viewDidLoad, which otherwise loads nothing and observes nothing. A notice that arrives
 * while the list is hidden is remembered and fetched in viewWillAppear.
 */
#include "DiscussReadListViewController.h"

#include "DiscussReadListTableViewCell.h"
#include "DiscussReadSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSGCDThread.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "UIKit/QVRAutoRefreshFootControl.h"

#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

#include <QPointer>

namespace {

constexpr qint64 kReadListRequest = 935;

// Wraps the rows for a Completion, which takes a single QVariant. An empty page becomes an empty
// list, distinct from the invalid QVariant passed when a request fails.
QVariantList asVariants(const DiscussReadListViewController::Rows &rows)
{
    QVariantList list;
    for (const auto &row : rows)
        list.append(QVariant::fromValue(row));
    return list;
}

// Selects the current user's notices of one discussion with temp 0. The first stored page and the
// delete before a server page is saved share it, so rows with temp set are neither listed nor
// removed.
QVRDBWhere storedNotices(const QString &dId)
{
    return QVRDBWhere(QStringLiteral("userMid=? and temp=? and dId=?"),
                      {PelmoMainModule::mainModule()->mid(), 0, dId});
}

}  // namespace

DiscussReadListViewController::DiscussReadListViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
}


int DiscussReadListViewController::pageSize() const
{
    return DiscussReadSupport::pageSize();
}

void DiscussReadListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("通告"));
    tableView()->registerCell(QStringLiteral("DiscussReadListTableViewCell"),
                              [] { return new DiscussReadListTableViewCell; });
    m_datas.clear();
    if (!NSStrUtil::notEmptyOrNull(dId)) {
        if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
            empty->show();
        return;
    }
    QPointer<DiscussReadListViewController> self(this);
    // The server is asked from the store's completion, so the stored page is applied first and
    // cannot overwrite the newer answer.
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self)
            self->loadDataFromService(QVariant(), {});
    });
    // A notice another member sends comes as a message of the discussion:
    // the first page is asked again, now or when the list shows again.
    m_progressToken = NotificationCenter::defaultCenter().addObserver(
        DiscussModule::kProgressNotification, [self](const Notification &note) {
            // The observer can outlive a check made earlier, so self is tested on each post,
            // before dId is read.
            if (!self || !self->bringsNotice(note.object))
                return;
            if (self->isVisible())
                self->loadDataFromService(QVariant(), {});
            else
                self->m_noticePending = true;
        });
}

DiscussReadListViewController::~DiscussReadListViewController()
{
    if (m_progressToken)
        NotificationCenter::defaultCenter().removeObserver(m_progressToken);
}

// Accepts either one message or a list of them, and is true as soon as one belongs to this
// discussion and has msgType 3. Values that do not decode to a DiscussProgressData are skipped.
bool DiscussReadListViewController::bringsNotice(const QVariant &messages) const
{
    const QVariantList list = messages.typeId() == QMetaType::QVariantList ? messages.toList() : QVariantList{messages};
    for (const QVariant &value : list) {
        const auto message = std::dynamic_pointer_cast<DiscussProgressData>(QVRJsonModel::modelFromValue(value));
        if (message && message->dId == dId && message->msgType.trimmed() == QLatin1String("3"))
            return true;
    }
    return false;
}

void DiscussReadListViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    tableView()->reloadData();
    // The flag is cleared before loading, and several notices received while hidden lead to one
    // request, since the first page covers them together.
    if (m_noticePending) {
        m_noticePending = false;
        loadDataFromService(QVariant(), {});
    }
}

void DiscussReadListViewController::apply(const Rows &rows, bool replace)
{
    if (replace)
        m_datas.clear();
    m_datas.append(rows);
    tableView()->reloadData();
}

// Pages by readId rather than by row offset, so rows added at the top meanwhile do not shift the
// next page. A null or invalid nextId means the first page.
void DiscussReadListViewController::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    m_dataSource = 1;
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db)
        return;
    const bool first = !nextId.isValid() || nextId.isNull();
    // Adding 0 makes the database compare readId as a number; as text, "9" would sort above "10".
    // With nextId 41 the page starts at the highest stored readId below 41.
    const QVRDBWhere where = first ? storedNotices(dId)
                                   : QVRDBWhere(QStringLiteral("userMid=? and temp=? and dId=? and readId+0<?"),
                                                {PelmoMainModule::mainModule()->mid(), 0, dId, nextId.toLongLong()});
    QPointer<DiscussReadListViewController> self(this);
    db->searchCallback(QVRRecordClass::of<DiscussReadData>(), where, QStringLiteral("readId+0 desc"), 0,
                       DiscussReadSupport::pageSize(), [self, first, complete](QVRDBMapper::Records records) {
                           Rows rows;
                           for (const auto &record : records)
                               if (auto row = std::dynamic_pointer_cast<DiscussReadData>(record))
                                   rows.append(row);
                           // The list and table are touched only inside this dispatch, and self is
                           // checked there because the screen may have closed during the search.
                           NSGCDThread::dispatchSyncInMailThread([self, first, complete, rows] {
                               if (!self)
                                   return;
                               self->apply(rows, first);
                               if (complete)
                                   complete(asVariants(rows));
                           });
                       });
}

// Works in two steps: the first callback decodes and stores the answer, the second shows the same
// rows. On failure the rows already listed stay as they are.
void DiscussReadListViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    const bool first = !nextId.isValid() || nextId.isNull();
    auto param = ServiceParam::param(kReadListRequest);
    param->put(QStringLiteral("dId"), dId);
    param->setSize(DiscussReadSupport::pageSize());
    if (!first)
        param->setNextId(nextId);
    // Copied by value so that the storing step does not need the controller and still files the
    // rows under the discussion and user that were asked for.
    const QString discussion = dId;
    const QString me = PelmoMainModule::mainModule()->mid();
    QPointer<DiscussReadListViewController> self(this);
    const auto request = network->baseNetworkTaskPreComplete(
        param,
        [first, discussion, me](const QVRResponsePtr &response) -> std::any {
            Rows rows;
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!answer)
                return rows;
            for (const QVariant &item : DiscussJson::list(answer->list))
                if (auto row = DiscussJson::decode<DiscussReadData>(item))
                    rows.append(row);
            QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
            // Only a first page clears the store, and it must do so before the loop below saves
            // its rows. An empty first page therefore leaves no stored notices for this
            // discussion, while later pages add to what is there.
            if (db && first)
                db->deleteWithClass(QVRRecordClass::of<DiscussReadData>(), storedNotices(discussion));
            for (const auto &row : std::as_const(rows)) {
                // These three fields are what storedNotices filters on; without them a saved row
                // would not be found at the next opening.
                row->setUserMid(me);
                row->dId = discussion;
                row->temp = false;
                row->setPrimaryKey(QString());
                row->inserToStorage();
            }
            return rows;
        },
        [self, first, complete](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            // The pointer form of any_cast gives null instead of throwing when the result holds
            // another type, and that case is treated as an empty page.
            const Rows *rows = std::any_cast<Rows>(&result);
            const Rows page = rows ? *rows : Rows();
            self->m_dataSource = 2;
            self->apply(page, first);
            if (complete)
                complete(asVariants(page));
            // self is tested again because the completion may have closed the screen. A full page
            // suggests there is more; if the total is an exact multiple of the page size, one
            // further request returns an empty page and ends the paging.
            if (self && self->footView())
                self->footView()->setHasMore(page.size() >= DiscussReadSupport::pageSize());
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            DiscussReadSupport::toast(self, error ? error->getErrorObject().toString() : QString());
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// The last row's readId is the cursor for the next page. With an empty list the result is invalid,
// which both loaders take as a request for the first page.
QVariant DiscussReadListViewController::nextId()
{
    if (m_datas.isEmpty())
        return {};
    return QVariant(m_datas.last()->readId.toLongLong());
}

int DiscussReadListViewController::numberOfRowsInSection(TableView *, int)
{
    // Tied to the row count, so the empty picture follows each reload without separate handling in
    // apply.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *DiscussReadListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<DiscussReadListTableViewCell *>(
        tableView->dequeueReusableCell(QStringLiteral("DiscussReadListTableViewCell")));
    cell->containerViewController = this;
    // value() gives a null pointer for an index out of range, so a row that has gone leaves the
    // cell unfilled instead of crashing.
    if (const auto row = m_datas.value(indexPath.row))
        cell->configuration(*row);
    return cell;
}

int DiscussReadListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto row = m_datas.value(indexPath.row);
    return row ? DiscussReadListTableViewCell::calculate(*row) : 55;
}

void DiscussReadListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const auto row = m_datas.value(indexPath.row);
    NavigationController *navigation = navigationController();
    if (!row || !navigation)
        return;
    ViewController *detail =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChatReadDetailsViewController"));
    if (!detail)
        return;
    // Passed as a property by name, so this screen needs no header of the detail screen. It is set
    // before the push so that the detail has its id when it appears.
    detail->setProperty("readId", row->readId);
    navigation->pushViewController(detail, true);
}
