#include "FriendNewsViewController.h"

#include "Profession/Contact/Model/LocalPhoneContactData.h"

#include "FriendRequests.h"
#include "FriendSearchDataSource.h"
#include "NewFriendTableViewCell.h"

#include "Core/Hub/ChatModuleProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Contact/Screens/PelmoBaseContactViewController.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "utils/ChosenFontScale.h"

FriendNewsViewController::FriendNewsViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
    setScreenIdentifier(kIdentifier);
    tableView()->registerCell(NewFriendTableViewCell::kIdentifier, [] { return new NewFriendTableViewCell(); });
}

FriendNewsViewController::~FriendNewsViewController()
{
    m_searchDataSource.reset();
    delete m_displayViewController.data();
}

CustomSearchBar *FriendNewsViewController::searchBar() const
{
    return m_searchBar;
}

void FriendNewsViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("新的朋友"));
    m_currentPage = 1;
    _loadDataFromDb();
    m_searchDataSource = FriendSearchDataSource::install(this, tableView(), m_searchBar, m_displayViewController);
    QPointer<FriendNewsViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("添加朋友"), [self] {
        if (self)
            self->addFriendAction();
    });
}

QList<FriendNewsViewController::Entry> FriendNewsViewController::readPage(int offset, int count) const
{
    QVRDBMapper *db = FriendRequests::database();
    if (!db)
        return {};
    return db->search<NewFriendData>(QVRDBWhere(QStringLiteral("userMid=?"), {PelmoMainModuleProtocol::currentMid()}),
                                     QStringLiteral("time desc"), offset, count);
}

void FriendNewsViewController::_loadDataFromDb()
{
    const QList<Entry> page = readPage((m_currentPage - 1) * kPageSize, kPageSize);
    if (footView())
        footView()->setHasMore(page.size() == kPageSize);
    if (!page.isEmpty()) {
        if (m_currentPage == 1)
            m_datas.clear();
        m_datas.append(page);
    }
    ++m_currentPage;
    showList();
    if (footView())
        footView()->loadFinish();
}

void FriendNewsViewController::showList()
{
    tableView()->reloadData();
    tableView()->setSeparatorStyle(m_datas.isEmpty() ? TableView::SeparatorStyle::None
                                                     : TableView::SeparatorStyle::SingleLine);
    if (ImageView *noData = UIViewControllerPelmo::noDataView(this))
        noData->setVisible(m_datas.isEmpty());
}

void FriendNewsViewController::loadData()
{
    _loadDataFromDb();
}

void FriendNewsViewController::update()
{
    // The pages shown so far, read again: entries written meanwhile show.
    const int shown = std::max(1, m_currentPage - 1);
    m_datas = readPage(0, shown * kPageSize);
    if (footView())
        footView()->setHasMore(m_datas.size() == shown * kPageSize);
    showList();
}

bool FriendNewsViewController::shouldUpdateForPushData(qint64 kinds)
{
    return (kinds & kContactChangeBit) != 0;
}

void FriendNewsViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadData();
        return;
    }
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        headView()->loadFinish();
}

void FriendNewsViewController::addFriendAction()
{
    ContactRowSupport::pushScreen(this, QStringLiteral("FriendAddContainerViewController"));
}

// ---- table ----

int FriendNewsViewController::numberOfSections(TableView *)
{
    return 1;
}

int FriendNewsViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *FriendNewsViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<NewFriendTableViewCell *>(tableView->dequeueReusableCell(NewFriendTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int FriendNewsViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return int(NewFriendTableViewCell::calculate(m_datas.value(indexPath.row)));
}

int FriendNewsViewController::heightForHeaderInSection(TableView *, int)
{
    // The title's line grows with the chosen size, and the header with it.
    return m_datas.isEmpty() ? 0 : ChosenFontScale::grown(20, 15);
}

QWidget *FriendNewsViewController::viewForHeaderInSection(TableView *, int)
{
    if (m_datas.isEmpty())
        return nullptr;
    QWidget *header = PelmoBaseContactViewController::makeHeader(QStringLiteral("新的朋友"), 0, 100, 15);
    return header;
}

void FriendNewsViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const Entry entry = m_datas.value(indexPath.row);
    if (!entry)
        return;
    const QString mid = entry->friendMid();
    ContactRowSupport::pushScreen(this, QStringLiteral("FriendDetailInfoViewController"),
                                  [mid](ViewController *s) { s->setProperty("friendMid", mid); });
}

// ---- row actions ----

void FriendNewsViewController::agree(NewFriendTableViewCell *cell, const Entry &entry)
{
    auto param = FriendRequests::param(FriendRequests::kAccept);
    param->put(QStringLiteral("status"), QStringLiteral("2"));
    param->put(QStringLiteral("friendMemberId"), entry->friendMid());
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
    hud->setLabelText(QStringLiteral("正在验证..."));
    QPointer<FriendNewsViewController> self(this);
    QPointer<NewFriendTableViewCell> row(cell);
    m_agreeRequest = FriendRequests::send(
        param, nullptr,
        [self, row, entry](const QVRResponsePtr &) {
            if (self)
                ProgressHUD::hideAllHUDsForView(self, true);
            // Stored first: the chat line below refreshes this list from the store.
            entry->entryStatus = 2;
            entry->updateToStorage();
            // The phone book shows the person as a friend now, not as a
            // request to accept.
            if (const auto phone = entry->localPhoneContact()) {
                phone->stopUpdateStatus();
                phone->fStatus = LocalPhoneContactData::IsFriend;
                phone->updateTime = QString::number(QDateTime::currentMSecsSinceEpoch());
                phone->updateToStorage();
            }
            if (self)
                self->entryChanged(row, entry);
            PelmoMainModule *h = ContactRowSupport::hub();
            if (const auto chat = h ? h->chatModule() : nullptr)
                chat->simulateChatMsg(QStringLiteral("你已添加了%1，现在可以开始聊天了。").arg(entry->displayName()),
                                      entry->friendMid());
            if (ContactModule *store = ContactModule::shared())
                store->updateFriendContactsFromServer(ContactModule::SuccessCallback([](bool) {}));
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}

void FriendNewsViewController::add(NewFriendTableViewCell *cell, const Entry &entry)
{
    ViewController *screen = ControllerManager::contains(QStringLiteral("FriendValidateViewController"))
                                 ? ControllerManager::instantiateViewControllerWithIdentifier(
                                       QStringLiteral("FriendValidateViewController"))
                                 : nullptr;
    if (!screen)
        return;
    screen->setProperty("mid", entry->friendMid());
    QPointer<NewFriendTableViewCell> row(cell);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
        comm->setFinishActionCallback([self = QPointer<FriendNewsViewController>(this), row, entry](const QVariant &) {
            entry->entryStatus = 1;
            entry->flag = 1;
            entry->updateToStorage();
            if (self)
                self->entryChanged(row, entry);
        });
    presentViewController(new BaseNavViewController(screen), true);
}

void FriendNewsViewController::entryChanged(NewFriendTableViewCell *row, const Entry &entry)
{
    // The list may have been read again meanwhile: the person's entry shown
    // now takes the new state too.
    for (const Entry &shown : std::as_const(m_datas))
        if (shown && shown != entry && shown->friendMid() == entry->friendMid()) {
            shown->entryStatus = entry->entryStatus;
            shown->flag = entry->flag;
        }
    if (row && row->model() && row->model()->friendMid() == entry->friendMid())
        row->configuration(row->model());
}

void FriendNewsViewController::askDelete(const Entry &entry)
{
    QPointer<FriendNewsViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {},
                                  [self, entry](int, const QString &title) {
                                      if (self && title == QStringLiteral("删除"))
                                          self->deleteEntry(entry);
                                  });
    sheet->setObjectName(QStringLiteral("deleteSheet"));
    sheet->show(this);
}

void FriendNewsViewController::deleteEntry(const Entry &entry)
{
    m_datas.removeAll(entry);
    showList();
    entry->deleteToStorage();
}
