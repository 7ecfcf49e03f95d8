/*
 * Fills a table with one member's posts and puts a cover header above it. Loading starts in
 * viewDidLoad, so the member id has to be set before the view loads. Each page is decoded, marked
 * by day, measured and, for one's own album, stored on the request's thread. The finished list
 * then goes to a second callback, which alone changes m_datas and the table. Row counts, cells,
 * heights and the next page id are all read from m_datas, so the list must change before the table
 * is told. Callbacks that outlive a request hold the screen through a QPointer and drop the screen
 * work when it is gone.
 */
#include "WorkCycleAlbumViewController.h"

#include "../Cells/WorkCycleAlbumTableViewCell.h"
#include "../Model/WorkCycleData.h"
#include "../WorkCycleRequests.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Weibo/Model/WeiboHeadImageData.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QPainter>
#include <QtMath>

namespace {

// Null while there is no main module or no database, so callers test the result and carry on
// without storage.
QVRDBMapper *albumDb()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// Wraps the posts for a load's Completion. They go in as QVRJsonModelPtr, and QVariant matches
// types exactly, so a reader has to take out that base pointer and not a WorkCycleData pointer.
QVariantList albumRecords(const QList<std::shared_ptr<WorkCycleData>> &posts)
{
    QVariantList out;
    for (const auto &post : posts)
        out.append(QVariant::fromValue(QVRJsonModelPtr(post)));
    return out;
}

// The menu button's picture; drawn when the picture set has none.
QImage menuIcon()
{
    const QImage named = PelmoImage::imageNamed(QStringLiteral("btn_addfriend"));
    if (!named.isNull())
        return named;
    QImage icon(44, 44, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before drawing.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The dots are centred at x = 10, 22 and 34 on y = 22, which is symmetrical in the 44 by 44
    // picture.
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(10 + 12 * i, 22), 3.5, 3.5);
    return icon;
}

}  // namespace

WorkCycleAlbumViewController::WorkCycleAlbumViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

// The header is a child widget, and Qt deletes children in the QWidget destructor, after this
// class's part is already gone. Clearing the delegate first keeps the header from calling back
// into a half-destroyed screen. The QPointer covers a header that was deleted earlier or never
// built.
WorkCycleAlbumViewController::~WorkCycleAlbumViewController()
{
    if (m_photoheadView)
        m_photoheadView->setDelegate(nullptr);
}

// The empty check matters when nobody is logged in: an unset member id would otherwise equal an
// empty current id and open the owner's actions, deletion and storing.
bool WorkCycleAlbumViewController::isOwnAlbum() const
{
    return !m_mid.isEmpty() && m_mid == PelmoMainModuleProtocol::currentMid();
}

// Compares each post only with the one before it, so the list must be in display order. With no
// post above and times Monday 20:00, Monday 09:00 and Sunday 22:00, the flags become true, false,
// true. If the next page starts with another Sunday post and `above` is that 22:00 post, its flag
// is false, so the day is not headed twice. It touches nothing but its arguments, which lets the
// request's thread call it.
void WorkCycleAlbumViewController::markDays(const QList<std::shared_ptr<WorkCycleData>> &posts,
                                            const std::shared_ptr<WorkCycleData> &above)
{
    std::shared_ptr<WorkCycleData> previous = above;
    for (const auto &post : posts) {
        post->showTime = !previous
                         || !QVRTimeUtil::isSameDay(previous->gmtCreate.toLongLong(), post->gmtCreate.toLongLong());
        previous = post;
    }
}

void WorkCycleAlbumViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("相册"));
    tableView()->setObjectName(QStringLiteral("albumTable"));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(WorkCycleAlbumTableViewCell::kIdentifier, [] { return new WorkCycleAlbumTableViewCell(); });
    m_datas.clear();
    loadDataFromService(QVariant(), nullptr);

    // The cover header: the owner and his stored cover at once, the
    // server's cover when it answers.
    m_photoheadView = new WeiboHeadView(this);
    m_photoheadView->setObjectName(QStringLiteral("photoheadView"));
    // The colleague circle's buttons have nothing to open here.
    for (Button *button : {m_photoheadView->myAttention(), m_photoheadView->atMe(), m_photoheadView->type()})
        if (button)
            button->hide();
    // Without them the header ends below the signature.
    m_photoheadView->resize(m_photoheadView->width(), WeiboHeadView::kHeight - 44);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->setGeometry(empty->x(), empty->y() + 160, empty->width(), empty->height());
        empty->hide();
    }
    m_photoheadView->setDelegate(this);
    m_photoheadView->setController(this);
    // Stays null when there is no database, no member id or no stored row; the header is then
    // configured from the contact alone until loadCover gets an answer.
    std::shared_ptr<WeiboHeadImageData> stored;
    if (QVRDBMapper *db = albumDb(); db && !m_mid.isEmpty())
        stored = db->searchSingle<WeiboHeadImageData>(QVRDBWhere(QStringLiteral("userMid=? and coId=0 and mid=?"),
                                                                 {PelmoMainModuleProtocol::currentMid(), m_mid}));
    m_photoheadView->configuration(ContactData::getContact(m_mid), stored);
    tableView()->setTableHeaderView(m_photoheadView);
    loadCover();

    tableView()->setBackgroundColor(QColor(0xF8F8F8));
    QPointer<WorkCycleAlbumViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, menuIcon(), [self] {
        if (self)
            self->createAction();
    });
}

// Asks the server for the owner's cover, replaces the stored row and then refreshes the header.
// The owner and login ids are copied before sending, so the row is written under the right pair
// even if the screen has closed by the time the answer arrives.
void WorkCycleAlbumViewController::loadCover()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network || m_mid.isEmpty())
        return;
    auto param = ServiceParam::param(kCoverRequest);
    param->put(QStringLiteral("oid"), m_mid);
    const QString owner = m_mid;
    const QString me = PelmoMainModuleProtocol::currentMid();
    QPointer<WorkCycleAlbumViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, owner, me](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto cover = answer ? RecordJson::decode<WeiboHeadImageData>(answer->object) : nullptr;
            if (cover) {
                // These three values are the key that viewDidLoad searches by (userMid, coId=0,
                // mid). If one were left as decoded, the stored cover might not be found the next
                // time the album opens.
                cover->setCoId(QStringLiteral("0"));
                cover->mid = owner;
                cover->setUserMid(me);
                // One stored cover per owner: the old row gives way.
                if (QVRDBMapper *db = albumDb())
                    db->deleteWithClass(QVRRecordClass::of<WeiboHeadImageData>(),
                                        QVRDBWhere(QStringLiteral("userMid=? and coId=0 and mid=?"), {me, owner}));
                cover->inserToStorage();
            }
            if (self && self->m_photoheadView)
                self->m_photoheadView->configuration(ContactData::getContact(owner), cover);
        },
        nullptr);
    UIViewControllerPelmo::setRequest(this, request);
}

// Loads one page. An invalid or null `nextId` means the first page and replaces the list; any
// other value is sent as the position to continue from, and the answer is appended. `complete` may
// be null. With no network or no member id it is still called, with an empty value, so the control
// that asked is not left waiting.
void WorkCycleAlbumViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network || m_mid.isEmpty()) {
        if (complete)
            complete(QVariant());
        return;
    }
    const bool first = !nextId.isValid() || nextId.isNull();
    auto param = ServiceParam::param(kPageRequest);
    param->setSize(kPageSize);
    if (!first)
        param->put(QStringLiteral("nextId"), QString::number(nextId.toLongLong()));
    param->put(QStringLiteral("oid"), m_mid);
    // The condition reads as (first or empty) ? null : last. The post is captured now, on the
    // calling side, because the request's thread must not read m_datas.
    const std::shared_ptr<WorkCycleData> above = first || m_datas.isEmpty() ? nullptr : m_datas.last();
    const QString me = PelmoMainModuleProtocol::currentMid();
    // Worked out before sending for the same reason: the work on the request's thread does not
    // touch the screen.
    const bool own = isOwnAlbum();
    QPointer<WorkCycleAlbumViewController> self(this);
    const auto request = network->baseNetworkTaskPreComplete(
        param,
        // On the request's thread: reads only the answer and the captured post.
        [above, me, own](const QVRResponsePtr &response) -> std::any {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            auto page = answer ? RecordJson::decodeList<WorkCycleData>(answer->list) : QList<std::shared_ptr<WorkCycleData>>();
            markDays(page, above);
            QList<QVRRecordPtr> rows;
            QVRDBMapper *db = own ? albumDb() : nullptr;
            for (const auto &post : page) {
                post->setLinesLimit(true);
                // Measures the post ahead of time without a table width; heightForRow measures it
                // again with the real one.
                WorkCycleAlbumTableViewCell::calculate(*post);
                if (!db || post->msgId.isEmpty())
                    continue;
                // A feed copy already stored keeps its praise and replies,
                // which album pages do not carry.
                if (db->searchSingle<WorkCycleData>(
                        QVRDBWhere(QStringLiteral("userMid=? and msgId=? and temp=0"), {me, post->msgId})))
                    continue;
                // The stored row is a separate object, so the owner, temp flag and key set on it
                // do not alter the post the table shows. temp = false also makes the row match the
                // temp=0 search above, so loading the same page again does not add it twice.
                auto copy = std::make_shared<WorkCycleData>(*post);
                copy->setUserMid(me);
                copy->temp = false;
                copy->setPrimaryKey(QString());
                rows.append(copy);
            }
            if (db && !rows.isEmpty())
                db->insertArrayToDB(rows);
            return page;
        },
        [self, first, complete](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            // The pointer form of any_cast gives null on a type mismatch instead of throwing, so
            // an unexpected result is treated as an empty page.
            const auto *pagePtr = std::any_cast<QList<std::shared_ptr<WorkCycleData>>>(&result);
            const QList<std::shared_ptr<WorkCycleData>> page =
                pagePtr ? *pagePtr : QList<std::shared_ptr<WorkCycleData>>();
            // Set before the table is refreshed, because numberOfRowsInSection shows the empty
            // picture only once the source is the server.
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            TableView *table = self->tableView();
            // Read before m_datas changes, so it is the number of rows on screen before this page.
            const int shown = table->numberOfRowsInSection(0);
            if (first)
                self->m_datas.clear();
            if (!page.isEmpty()) {
                self->m_datas.append(page);
                // True when the page simply extends what is shown: 10 rows shown plus 10 new ones
                // equals 20 posts, so rows 10 to 19 are inserted. A refresh with 10 rows shown and
                // 10 new posts gives 20 against 10, so the whole table is reloaded instead.
                if (shown + page.size() == self->m_datas.size()) {
                    QList<IndexPath> rows;
                    for (int row = shown; row < self->m_datas.size(); ++row)
                        rows.append(IndexPath{0, row});
                    table->insertRows(rows);
                } else {
                    table->reloadData();
                }
            } else {
                // Reloading matters even with nothing new: on an empty first page it drops the old
                // rows and makes the table ask for its row count, which brings up the empty
                // picture.
                table->reloadData();
            }
            // A full page of 10 suggests there may be more; 7 posts end the list. With exactly 20
            // posts the third request comes back empty and ends it.
            if (self->footView())
                self->footView()->setHasMore(page.size() >= kPageSize);
            if (complete)
                complete(albumRecords(page));
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            const QString message = error ? error->getErrorObject().toString() : QString();
            if (!message.isEmpty())
                ProgressHUD::showToast(self, message);
            // The control that started the load stops spinning; the footer
            // keeps offering what it offered before.
            if (complete) {
                QVRAutoRefreshFootControl *foot = self->footView();
                const bool more = foot ? foot->hasMore() : false;
                complete(QVariant());
                if (foot)
                    foot->setHasMore(more);
            }
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// The last loaded post's number marks where the next page continues. With no posts the result is
// an invalid QVariant, which loadDataFromService takes as a request for the first page.
QVariant WorkCycleAlbumViewController::nextId()
{
    if (m_datas.isEmpty())
        return {};
    return QVariant::fromValue(m_datas.last()->msgNumber());
}

// Reloads the first page without emptying the list beforehand; the old rows stay until an answer
// arrives, and remain if the request fails.
void WorkCycleAlbumViewController::update()
{
    loadDataFromService(QVariant(), nullptr);
}

void WorkCycleAlbumViewController::clear()
{
    // Has to run while the list still holds the posts; after clear() there would be nothing to
    // pass.
    WorkCycleAlbumTableViewCell::clearup(m_datas);
    m_datas.clear();
}

// Toggles the menu: a press while it is up only hides it. The menu is built on first use and kept
// for later presses; the QPointer turns null if it gets deleted, and the next press then builds a
// new one.
void WorkCycleAlbumViewController::createAction()
{
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<WorkCycleAlbumViewController> self(this);
        m_pupopView->setItems({std::make_shared<QVRBasePupopItem>(QStringLiteral("历史消息"), QImage(),
                                                                  [self] {
                                                                      if (self)
                                                                          self->openHistory();
                                                                  },
                                                                  0)});
    }
    // Shown over the navigation controller if there is one, else over the parent widget, and over
    // this screen as the last resort.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void WorkCycleAlbumViewController::openHistory()
{
    if (m_pupopView && m_pupopView->show())
        m_pupopView->hide();
    QVRDBMapper *db = albumDb();
    ViewController *centre =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController"));
    if (!centre || !navigationController()) {
        // The screen was never pushed, so nothing else owns it yet. Deleting null is harmless when
        // it was the creation that failed.
        delete centre;
        return;
    }
    QVariantList datas;
    if (db) {
        // Fetches the login member's posts and replies, newest first. Adding 0 makes the database
        // compare the times as numbers; as text, "999" would sort above "1000". Without a database
        // the message screen still opens, with an empty list.
        const auto messages = db->search<PelmoMsgReceivedModel>(
            QVRDBWhere(QStringLiteral("userMid=? and (msgType=? or msgType=?)"),
                       {PelmoMainModuleProtocol::currentMid(), WorkCycleData::kCategory, WorkCycleData::kReplyCategory}),
            QStringLiteral("gmtCreate+0 desc"), 0, 1000);
        for (const auto &message : messages)
            datas.append(QVariant::fromValue(QVRJsonModelPtr(message)));
    }
    centre->setProperty("datas", datas);
    navigationController()->pushViewController(centre, true);
}

// The sheet's callback keeps its own shared pointer to the post, so a refresh that empties the
// list while the sheet is open does not free it. The choice is recognised by its title, so
// cancelling does nothing.
void WorkCycleAlbumViewController::deleteSheet(const std::shared_ptr<WorkCycleData> &post)
{
    if (!post || !isOwnAlbum())
        return;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"));
    QPointer<WorkCycleAlbumViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self, post](int, const QString &title) {
        if (self && title == QStringLiteral("删除"))
            self->deletePost(post);
    });
}

// Nothing is removed locally until the server has confirmed. The stored copies are then deleted
// even if the screen has closed, while the row is removed only if the screen still exists. On
// failure both stay, and a message is shown if there is one.
void WorkCycleAlbumViewController::deletePost(const std::shared_ptr<WorkCycleData> &post)
{
    if (!post || !isOwnAlbum())
        return;
    QPointer<WorkCycleAlbumViewController> self(this);
    const QString me = PelmoMainModuleProtocol::currentMid();
    WorkCycleRequests::send(
        this, WorkCycleRequests::kDeletePost, {{QStringLiteral("msId"), post->msgId}}, this,
        [self, post, me](const std::shared_ptr<PelmoResponseModel> &) {
            // The stored copies go too: the feed would show them offline.
            if (QVRDBMapper *db = albumDb())
                db->deleteWithClass(QVRRecordClass::of<WorkCycleData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {me, post->msgId}));
            if (!self)
                return;
            // Looked up now rather than when the request was sent, since loading or deleting may
            // have moved the row meanwhile. indexOf compares shared pointers, so it finds this
            // very object and not another one with the same msgId.
            const int row = int(self->m_datas.indexOf(post));
            if (row < 0)
                return;
            // The post leaves the list first, so the count the table asks for already agrees with
            // the deleted row.
            self->m_datas.removeAt(row);
            self->tableView()->deleteRows({IndexPath{0, row}});
        },
        [self](const QString &message) {
            if (self && !message.isEmpty())
                ProgressHUD::showToast(self, message);
        });
}

void WorkCycleAlbumViewController::weiboHeadViewToMemberShare(WeiboHeadView *)
{
    if (m_mid.isEmpty() || !navigationController())
        return;
    ViewController *profile =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FriendDetailInfoViewController"));
    if (!profile) {
        Log::warning(QStringLiteral("work circle: the friend profile is not available"));
        return;
    }
    profile->setProperty("friendMid", m_mid);
    navigationController()->pushViewController(profile, true);
}

// Besides counting, this switches the empty picture, so the picture follows each count request. It
// stays hidden until the server has answered, which avoids showing an empty album during the first
// load.
int WorkCycleAlbumViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty()
                          && UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer);
    return int(m_datas.size());
}

TableViewCell *WorkCycleAlbumViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<WorkCycleAlbumTableViewCell *>(table->dequeueReusableCell(WorkCycleAlbumTableViewCell::kIdentifier));
    if (!cell)
        cell = new WorkCycleAlbumTableViewCell();
    cell->setContainerViewController(this);
    cell->setTableView(table);
    cell->configuration(m_datas.value(indexPath.row));
    if (isOwnAlbum()) {
        QPointer<WorkCycleAlbumViewController> self(this);
        cell->setLongPressAction([self](const std::shared_ptr<WorkCycleData> &post) {
            if (self)
                self->deleteSheet(post);
        });
    } else {
        // Cells are reused, so an earlier action is cleared explicitly and not left on the cell.
        cell->setLongPressAction(nullptr);
    }
    return cell;
}

int WorkCycleAlbumViewController::heightForRow(TableView *table, const IndexPath &indexPath)
{
    // Asked again whenever the table's width changes.
    const auto post = m_datas.value(indexPath.row);
    // Rounded up so that a fractional height does not cut off the last pixel line: 120.2 becomes
    // 121. An index outside the list yields a null post and height 0.
    return post ? qCeil(WorkCycleAlbumTableViewCell::calculate(*post, table->viewport()->width())) : 0;
}

void WorkCycleAlbumViewController::willDisplayCell(TableView *, TableViewCell *cell, const IndexPath &)
{
    if (auto *row = dynamic_cast<WorkCycleAlbumTableViewCell *>(cell))
        row->watchPressesFirst();
}

void WorkCycleAlbumViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Done before the early returns below, so the row does not stay highlighted when no detail
    // screen opens.
    table->deselectRow(indexPath, true);
    // A held press was the delete sheet, not a tap.
    if (auto *cell = dynamic_cast<WorkCycleAlbumTableViewCell *>(table->cellForRow(indexPath)); cell && cell->takeLongPress())
        return;
    const auto post = m_datas.value(indexPath.row);
    if (!post || post->msgId.isEmpty() || !navigationController())
        return;
    ViewController *detail =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("WorkCycleDetailViewController"));
    if (!detail)
        return;
    detail->setProperty("msgId", post->msgId);
    navigationController()->pushViewController(detail, true);
}

void WorkCycleAlbumViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    // The header gets the offset with its sign turned: a table scrolled down by 50 passes -50. The
    // check covers scroll events that arrive before viewDidLoad has built the header.
    if (m_photoheadView)
        m_photoheadView->scrollViewDidScroll(-table->contentOffsetY());
}
