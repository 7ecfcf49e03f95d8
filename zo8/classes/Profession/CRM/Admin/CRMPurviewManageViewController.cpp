/*
 * Lists permission entries page by page and opens the editor for a new or a tapped one. The first
 * load, a pull on either refresh control and a sent permission change all go through
 * loadDatasFromServer(), which replaces or extends m_datas, moves the page number and reloads the
 * table. The refresh controls pass a completion that ends their animation and clears the loading
 * state, on success and failure alike. The empty-list picture is switched while the table asks for
 * its row count, so the data source mark has to be set before a reload.
 */
#include "CRMPurviewManageViewController.h"

#include "CRMAdminRequests.h"
#include "CRMPurviewManageTableViewCell.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>

CRMPurviewManageViewController::CRMPurviewManageViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

CRMPurviewManageViewController::~CRMPurviewManageViewController() = default;

void CRMPurviewManageViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(CRMPurviewManageTableViewCell::kIdentifier,
                              [] { return new CRMPurviewManageTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        // Placed inside the viewport so that it lies over the rows' area. It stays hidden until
        // numberOfRowsInSection() finds a server answer without entries.
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    navigationItem()->setTitle(QStringLiteral("客户查看权限管理"));
    m_datas.clear();
    QPointer<CRMPurviewManageViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->rightBtnClickAction();
    });
    // No further page is offered until an answer has shown that there may be one.
    if (footView())
        footView()->setHasMore(false);
    loadDatasFromServer(1, nullptr);
}

// Page 1 replaces the list, a later page is appended. The completion may be empty, and it is not
// called once the screen is gone.
void CRMPurviewManageViewController::loadDatasFromServer(int page, PageLoaded complete)
{
    auto param = ServiceParam::param(1518, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("size"), QString::number(kPageSize));
    param->put(QStringLiteral("page"), QString::number(page));
    QPointer<CRMPurviewManageViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, CRMAdminRequests::send(
                  param, nullptr,
                  [self, page, complete](const QVRResponsePtr &response) {
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      // An answer of another type counts as an empty page; for page 1 that empties
                      // the list.
                      const QList<CRMPurviewDataPtr> records =
                          answer ? CRMPurviewData::fromList(answer->list) : QList<CRMPurviewDataPtr>();
                      if (!self)
                          return;
                      // Precedes reloadData(), because the row count reads this mark to tell
                      // "nothing loaded yet" from "the server has none".
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      // Cleared on arrival and not when the request is sent, so the old rows stay
                      // visible meanwhile and survive a failure.
                      if (page == 1)
                          self->m_datas.clear();
                      self->m_datas.append(records);
                      // The page number moves only when its page has arrived.
                      self->m_currentPage = page;
                      self->tableView()->reloadData();
                      if (complete)
                          complete(records, true);
                      // A full page suggests that another follows. If the total is an exact
                      // multiple of kPageSize, one extra request returns nothing and then ends the
                      // paging.
                      if (self->footView())
                          self->footView()->setHasMore(records.size() >= kPageSize);
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
                      // The control that started ends too, so a failed
                      // pull-to-refresh can be pulled again.
                      if (complete)
                          complete({}, false);
                  }));
}

void CRMPurviewManageViewController::uploadStatusChanged(const Notification &notification)
{
    const auto entry = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    // Starts over from page 1, so entries of later pages leave the list until they are scrolled
    // for again.
    if (entry && entry->msgType == CRMAdminRequests::kPermissionOutboxKind && entry->transportStatus() == 3)
        loadDatasFromServer(1, nullptr);
}

void CRMPurviewManageViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<CRMPurviewManageViewController> self(this);
    // The cast converts the head view to its protocol base, so that pointers of the same type are
    // compared. The null test on control matters: without it a null control would equal a missing
    // head view.
    const bool head = control && control == static_cast<QVRRefreshControlProtocol *>(headView());
    const bool foot = control && control == static_cast<QVRRefreshControlProtocol *>(footView());
    if (!head && !foot)
        return;
    setLoading(true);
    // With page 2 shown, the foot control asks for page 3. If that fails, m_currentPage is still 2
    // and the next pull asks for 3 again.
    loadDatasFromServer(head ? 1 : m_currentPage + 1, [self, head](const auto &, bool) {
        if (!self)
            return;
        if (head && self->headView())
            self->headView()->loadFinish();
        if (!head && self->footView())
            self->footView()->loadFinish();
        self->setLoading(false);
    });
}

void CRMPurviewManageViewController::rightBtnClickAction()
{
    ViewController *editor =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMPurviewSettingViewController"));
    if (!editor || !navigationController()) {
        delete editor;
        return;
    }
    // False marks a new entry; didSelectRow() passes true together with the entry to edit.
    editor->setProperty("deleAndAdd", false);
    navigationController()->pushViewController(editor, true);
}

int CRMPurviewManageViewController::numberOfRowsInSection(TableView *, int)
{
    // Done here because the table asks for the count on a reload, which keeps the picture in step
    // with m_datas. Before the first server answer it stays hidden even though the list is empty.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *CRMPurviewManageViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<CRMPurviewManageTableViewCell *>(
        tableView->dequeueReusableCell(CRMPurviewManageTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    // An index outside the list gives a null entry, which the cell shows as blank.
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int CRMPurviewManageViewController::heightForRow(TableView *, const IndexPath &)
{
    return 57;
}

void CRMPurviewManageViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    const CRMPurviewDataPtr entry = m_datas.value(indexPath.row);
    ViewController *editor =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMPurviewSettingViewController"));
    // A row without an entry opens nothing, and an editor already created is deleted.
    if (!entry || !editor || !navigationController()) {
        delete editor;
        return;
    }
    editor->setProperty("deleAndAdd", true);
    // The variant carries the pointer, so the editor gets the same record that this list shows,
    // not a copy of it.
    editor->setProperty("datas", QVariant::fromValue(entry));
    // Everyone is recognised by this exact text in empNames. For other texts the flag is not
    // written and the editor keeps its initial value.
    if (entry->empNames == QStringLiteral("所有人"))
        editor->setProperty("authority", true);
    navigationController()->pushViewController(editor, true);
    tableView->reloadData();
}
