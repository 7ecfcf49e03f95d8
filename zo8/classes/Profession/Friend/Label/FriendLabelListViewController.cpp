/*
 * Lists the member's labels, for browsing or for choosing inside a people picker. Rows come from
 * the local store first; when browsing, the server's first page then replaces both the rows and
 * the stored labels, and later pages are appended. Inside a picker the store is the only source,
 * and choices are kept in the picker and mirrored in each row's selected flag. Creating, editing
 * and deleting go through other methods that end in a fresh first page or in the row's removal.
 * The store's results are passed to the main queue before they touch the screen.
 */
#include "FriendLabelListViewController.h"

#include "FriendLabelDetailAndEditViewController.h"
#include "FriendLabellistTableViewCell.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Friend/FriendRequests.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "foundation/Dispatch.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

FriendLabelListViewController::FriendLabelListViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

FriendLabelListViewController::~FriendLabelListViewController() = default;

QVRShortcutsPupopViewController *FriendLabelListViewController::pupopView() const
{
    return m_pupopView;
}

// 0 means browsing: there is no picker around the screen, or its type is 0. Adding, swiping to
// delete and asking the server all depend on it.
int FriendLabelListViewController::navType() const
{
    const NavContactViewController *nav = NavContactViewController::of(this);
    return nav ? nav->type() : 0;
}

int FriendLabelListViewController::navScope() const
{
    const NavContactViewController *nav = NavContactViewController::of(this);
    return nav ? nav->scope() : 0;
}

bool FriendLabelListViewController::friendMode() const
{
    return navScope() == 2 || NSStrUtil::notEmptyOrNull(m_onlyFriend);
}

void FriendLabelListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    if (friendMode()) {
        navigationItem()->setTitle(QStringLiteral("好友标签"));
        // The company id is dropped before the first load, because both _where and the server
        // request take their scope from it.
        UIViewControllerPelmo::setCoId(this, QString());
    } else if (!UIViewControllerPelmo::coId(this).isEmpty()) {
        navigationItem()->setTitle(QStringLiteral("企业标签"));
    } else {
        navigationItem()->setTitle(QStringLiteral("所有标签"));
    }
    tableView()->registerCell(FriendLabellistTableViewCell::kIdentifier, [] { return new FriendLabellistTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        // The picture lies inside the table's viewport and stays hidden until
        // numberOfRowsInSection finds that the server has answered with nothing.
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_datas.clear();
    QPointer<FriendLabelListViewController> self(this);
    // The server is asked from the callback, after the stored rows are in place; the other way
    // round, a late store result could replace the newer rows.
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self && self->navType() == 0)
            self->loadDataFromService(QVariant(), nullptr);
    });
    // A friend deleted leaves his labels: their counts come again.
    m_friendFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Friend}, nullptr, [self] {
            if (self && self->navType() == 0)
                self->loadDataFromService(QVariant(), nullptr);
        });
    if (navType() == 0)
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
            if (self)
                self->addLabelAction();
        });
}

// The screen's own company id decides first, then browsing, then the picker's scope. Scope 1 takes
// friend labels and those of the picker's company: with company "c5" that is every type 0 label
// plus the type 1 labels of c5. No value means that there is nothing to look for, which differs
// from a condition without matches.
std::optional<QVRDBWhere> FriendLabelListViewController::_where() const
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString coId = UIViewControllerPelmo::coId(this);
    if (!coId.isEmpty())
        return QVRDBWhere(QStringLiteral("userMid=? and coId=? and type=1"), {me, coId});
    if (navType() == 0)
        return QVRDBWhere(QStringLiteral("userMid=?"), {me});
    const NavContactViewController *nav = NavContactViewController::of(this);
    const QString pickerCompany = nav && nav->currentCoinfo() ? nav->currentCoinfo()->coId() : QString();
    switch (navScope()) {
    case 1:
        return QVRDBWhere(QStringLiteral("userMid=? and (type=0 or (type=1 and coId=?))"), {me, pickerCompany});
    case 3:
        // Company labels without a company: no search is made at all.
        if (pickerCompany.isEmpty())
            return std::nullopt;
        return QVRDBWhere(QStringLiteral("userMid=? and coId=? and type=1"), {me, pickerCompany});
    default:
        if (friendMode())
            return QVRDBWhere(QStringLiteral("userMid=? and type=0"), {me});
        return QVRDBWhere(QStringLiteral("userMid=?"), {me});
    }
}

void FriendLabelListViewController::loadDataFromDB(const QVariant &, Completion complete)
{
    const auto where = _where();
    QVRDBMapper *db = FriendRequests::database();
    // complete is not called on this way out, so a step that hangs on it, such as asking the
    // server, is not taken.
    if (!where || !db)
        return;
    // Marks the rows as stored ones, which keeps the "no data" picture hidden, since an empty
    // store does not yet mean that the member has no labels.
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    QPointer<FriendLabelListViewController> self(this);
    db->searchCallback(QVRRecordClass::of<FriendLabelData>(), *where, QString(), 0, kStoredLimit,
                       [self, complete](const QVRDBMapper::Records &records) {
                           FriendLabelList labels;
                           for (const QVRRecordPtr &record : records)
                               if (auto label = std::dynamic_pointer_cast<FriendLabelData>(record))
                                   labels.append(label);
                           // The list is built before the switch to the main queue, and the screen
                           // is tested only there, at the moment it is used.
                           DispatchQueue::mainQueue()->async([self, complete, labels] {
                               if (!self)
                                   return;
                               // An empty result leaves the present rows alone, but the table is
                               // still reloaded and complete still runs.
                               if (!labels.isEmpty()) {
                                   self->m_datas = labels;
                                   self->selectMid();
                               }
                               self->tableView()->reloadData();
                               if (complete)
                                   complete(QVariant::fromValue(labels));
                           });
                       });
}

void FriendLabelListViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const QString coId = UIViewControllerPelmo::coId(this);
    auto param = ServiceParam::param(kLabelsRequest, coId);
    // An invalid or a null id asks for the first page, and that alone decides below whether rows
    // are replaced or appended.
    const bool first = !nextId.isValid() || nextId.isNull();
    if (!first)
        param->setNextId(nextId);
    param->setSize(kPageSize);
    QPointer<FriendLabelListViewController> self(this);
    // Caught when the request is sent, like coId, so the answer is stored for the member who asked
    // even if the account changes during the wait.
    const QString me = PelmoMainModuleProtocol::currentMid();
    FriendRequests::send(
        param, nullptr,
        [self, complete, first, coId, me](const QVRResponsePtr &response) {
            FriendLabelList page;
            QVRDBMapper::Records rows;
            const auto objects = response ? response->getArrayObjects(&FriendLabelData::staticMetaObject) : std::nullopt;
            // page and rows hold the same objects; the second list just has the type the store
            // takes. Objects of another class are skipped, so no null gets into m_datas.
            for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                if (auto label = std::dynamic_pointer_cast<FriendLabelData>(object)) {
                    label->setUserMid(me);
                    label->setPrimaryKey(QString());
                    page.append(label);
                    rows.append(label);
                }
            // The store follows the answer: a first page replaces the
            // stored labels of the scope.
            if (QVRDBMapper *db = FriendRequests::database()) {
                // Deleting comes before inserting, or the new rows would go as well. Without a
                // company id the scope is every label of the member, friend and company alike;
                // with one, it is that company's labels. An empty first page therefore empties the
                // scope.
                if (first)
                    db->deleteWithClass(QVRRecordClass::of<FriendLabelData>(),
                                        coId.isEmpty() ? QVRDBWhere(QStringLiteral("userMid=?"), {me})
                                                       : QVRDBWhere(QStringLiteral("userMid=? and type=1 and coId=?"),
                                                                    {me, coId}));
                if (!rows.isEmpty())
                    db->insertArrayToDB(rows);
            }
            // The store is up to date by now, even when the screen was closed during the wait.
            if (!self)
                return;
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            if (first)
                self->m_datas.clear();
            self->m_datas.append(page);
            // A page shorter than the threshold is taken for the last one. After a first page of
            // no labels, the footer offers nothing more either, provided the threshold is above 0.
            if (self->footView())
                self->footView()->setHasMore(page.size() >= kMoreThreshold);
            if (complete)
                complete(QVariant::fromValue(page));
            // The answer brought new objects, so the picker's choices are marked on them before
            // the rows are drawn.
            self->selectMid();
            self->tableView()->reloadData();
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            // The rows stay as they are, and complete gets an empty value, where success hands it
            // the page.
            FriendRequests::toast(self, FriendRequests::failureMessage(error));
            if (complete)
                complete(QVariant());
        });
}

// Paging goes by the id of the last row and not by a page number. With no rows the value is
// invalid, which makes loadDataFromService ask for the first page.
QVariant FriendLabelListViewController::nextId()
{
    if (m_datas.isEmpty())
        return QVariant();
    return QVariant(QString::number(m_datas.last()->lid));
}

// Compared by lid, since the picker may hold other objects for the same labels. Marks are set here
// and never taken away, and a picker for a single choice is left alone.
void FriendLabelListViewController::selectMid()
{
    const NavContactViewController *nav = NavContactViewController::of(this);
    if (!nav || !(nav->type() & NavContactViewController::kMultipleChoice))
        return;
    const FriendLabelList chosen = nav->selectLabels();
    for (const FriendLabelDataPtr &row : std::as_const(m_datas))
        for (const FriendLabelDataPtr &label : chosen)
            if (label && label->lid == row->lid)
                row->selected = true;
}

void FriendLabelListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<FriendLabelListViewController> self(this);
    // The cast gives the header's address as the protocol type, the one control has. The null test
    // keeps a missing control from matching a missing header.
    const bool head = control && control == static_cast<QVRRefreshControlProtocol *>(headView());
    // The stored labels are read again before the server is asked. nextId() is called inside the
    // callback, so it goes by the last row after that reading and not by the one shown when the
    // pull began. In a picker it ends with the store.
    loadDataFromDB(QVariant(), [self, head](const QVariant &) {
        if (!self || self->navType() != 0)
            return;
        self->loadDataFromService(head ? QVariant() : self->nextId(), nullptr);
    });
    if (head) {
        // The control is released at once and does not wait for the answer.
        if (headView())
            headView()->loadFinish();
    } else if (footView()) {
        footView()->loadFinish();
    }
}

void FriendLabelListViewController::reloadFirstPage()
{
    loadDataFromService(QVariant(), nullptr);
}

// ---------------------------------------------------------------- "+"

void FriendLabelListViewController::createLabel(const QString &coId)
{
    ContactModule *store = ContactModule::shared();
    if (!store)
        return;
    QPointer<FriendLabelListViewController> self(this);
    // An empty coId stands for a friend label. When the label has been made, the first page is
    // asked for again, so the new row comes from the server and is not put in by hand.
    store->createFriendLabel(
        this,
        [self](const QVariant &) {
            if (self)
                self->reloadFirstPage();
        },
        coId);
}

void FriendLabelListViewController::addLabelAction()
{
    const QString coId = UIViewControllerPelmo::coId(this);
    // A screen of one company leaves nothing to choose, so the menu is skipped.
    if (!coId.isEmpty()) {
        createLabel(coId);
        return;
    }
    // The button works as a switch: a tap while the menu is open closes it.
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // The menu is built once and kept, so whether it has the colleague entry is settled at the
    // first opening. The company id itself is read when the entry is tapped.
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<FriendLabelListViewController> self(this);
        QList<QVRBasePupopItemPtr> items;
        items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("给朋友添加标签"), QImage(),
                                                        [self] {
                                                            if (self)
                                                                self->createLabel(QString());
                                                        },
                                                        0));
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        if (hub && !hub->coId().isEmpty())
            items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("给同事添加标签"), QImage(),
                                                            [self] {
                                                                if (!self)
                                                                    return;
                                                                const QString own = UIViewControllerPelmo::coId(self);
                                                                const PelmoMainModuleProtocol *h =
                                                                    PelmoMainModuleProtocol::mainModule();
                                                                // The screen's own company goes first and the hub's
                                                                // is the fallback. Without a hub the id stays empty,
                                                                // which makes a friend label.
                                                                self->createLabel(own.isEmpty() && h ? h->coId() : own);
                                                            },
                                                            0));
        m_pupopView->setItems(items);
    }
    // Laid over the navigation controller if there is one, else over the parent, else over this
    // screen.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

// ---------------------------------------------------------------- rows

void FriendLabelListViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    if (operationType != FriendLabellistTableViewCell::kSelect)
        return;
    const auto label = object.value<FriendLabelDataPtr>();
    NavContactViewController *nav = NavContactViewController::of(this);
    if (!label || !nav)
        return;
    // The flag still holds the state before the tap here: a chosen label is taken out of the
    // picker, another is put in, and the flag is switched after that. Switching it earlier would
    // turn the two calls round.
    if (label->selected)
        nav->unSelectLabel(label);
    else
        nav->selectLabel(label);
    label->selected = !label->selected;
    tableView()->reloadData();
}

int FriendLabelListViewController::numberOfRowsInSection(TableView *, int)
{
    // Each reload asks for the row count, so the picture's visibility is brought up to date here.
    // It shows when the last source was the server and there are no rows.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *FriendLabelListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<FriendLabellistTableViewCell *>(
        tableView->dequeueReusableCell(FriendLabellistTableViewCell::kIdentifier));
    cell->setDelegate(this);
    cell->setContainerViewController(this);
    // value() gives a null label for a row past the end, where at() would not be allowed.
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int FriendLabelListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return FriendLabellistTableViewCell::calculate(m_datas.value(indexPath.row));
}

void FriendLabelListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    openLabel(m_datas.value(indexPath.row));
}

void FriendLabelListViewController::openLabel(const FriendLabelDataPtr &label)
{
    if (!label)
        return;
    // The same screen serves both uses: browsing opens the label for editing, a picker opens it to
    // choose single members.
    const bool browsing = navType() == 0;
    QPointer<FriendLabelListViewController> self(this);
    ContactRowSupport::pushScreen(this, FriendLabelDetailAndEditViewController::kIdentifier, [=](ViewController *screen) {
        auto *editor = qobject_cast<FriendLabelDetailAndEditViewController *>(screen);
        if (!editor)
            return;
        // The editor's viewDidLoad reads all three. The company id is the label's and not this
        // list's, so a company label opened from the list of all labels still loads colleagues.
        editor->setCouldEdit(browsing);
        editor->setLabel(label);
        UIViewControllerPelmo::setCoId(editor, label->coId());
        // Runs after a saved change. The editor stays open by itself after such a save, so it is
        // popped here.
        editor->setFinishActionCallback([self](const QVariant &) {
            if (!self)
                return;
            self->reloadFirstPage();
            if (NavigationController *nav = self->navigationController())
                nav->popViewController(true);
        });
    });
}

QList<TableViewRowAction> FriendLabelListViewController::trailingSwipeActions(TableView *, const IndexPath &indexPath)
{
    if (navType() != 0)
        return {};
    const FriendLabelDataPtr label = m_datas.value(indexPath.row);
    QPointer<FriendLabelListViewController> self(this);
    TableViewRowAction action;
    action.title = QStringLiteral("删除");
    action.color = QColor(Qt::red);
    // Holds the label and ignores the index passed in, because the rows may have moved between the
    // swipe and the tap.
    action.handler = [self, label](const IndexPath &) {
        if (self)
            self->deleteLabel(label);
    };
    return {action};
}

// The server goes first: the stored label and the row disappear after its answer, and after a
// failure both stay.
void FriendLabelListViewController::deleteLabel(const FriendLabelDataPtr &label)
{
    if (!label)
        return;
    auto param = ServiceParam::param(kDeleteRequest);
    param->put(QStringLiteral("labelId"), QString::number(quint64(label->lid)));
    QPointer<FriendLabelListViewController> self(this);
    FriendRequests::send(
        param, this,
        [self, label](const QVRResponsePtr &) {
            // Done before the screen is tested, so the stored copy goes even if the list was
            // closed meanwhile.
            label->deleteToStorage();
            FriendRequests::labelSaved();
            if (!self)
                return;
            // Compares the shared pointers and not the ids, so it takes out this very object.
            self->m_datas.removeAll(label);
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}
