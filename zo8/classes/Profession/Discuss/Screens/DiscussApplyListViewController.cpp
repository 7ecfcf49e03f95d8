/*
 * Shows the pending applications in a pull-to-refresh table and decides when a page is asked for,
 * while the handle keeps the list and builds the rows. viewDidLoad ties handle and table together
 * before it sends the first request. Each load ends in pageLoaded, which redraws from the handle's
 * list. A failed load arrives as an empty optional and counts as 0 rows.
 */
#include "DiscussApplyListViewController.h"

#include "DiscussApplyViewHandle.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

DiscussApplyListViewController::DiscussApplyListViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(QStringLiteral("DiscussApplyListViewController"));
}

DiscussApplyListViewController::~DiscussApplyListViewController() = default;

void DiscussApplyListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("待审核"));
    m_applyHandle = new DiscussApplyViewHandle(this);
    m_applyHandle->setTableView(tableView());
    m_applyHandle->setDelegate(this);
    tableView()->setDelegate(m_applyHandle);
    tableView()->setDataSource(m_applyHandle);
    QPointer<DiscussApplyListViewController> self(this);
    m_applyHandle->loadApplysDatasFromService(QVariant(), [self](const auto &page) {
        if (self)
            self->pageLoaded(page ? int(page->size()) : 0);
    });
}

void DiscussApplyListViewController::pageLoaded(int count)
{
    tableView()->reloadData();
    // A full page of 10 means more may follow; 7 rows, or a failure counted as 0, tell the footer
    // there is no more.
    if (footView())
        footView()->setHasMore(count >= DiscussApplyViewHandle::kPageSize);
    // Tests the whole list, not the page just read, so an empty or failed later page does not put
    // the picture over rows loaded earlier.
    const bool empty = m_applyHandle->applyDatas().value_or(DiscussApplyViewHandle::Applications()).isEmpty();
    if (ImageView *noData = UIViewControllerPelmo::noDataView(this))
        noData->setVisible(empty);
}

void DiscussApplyListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<DiscussApplyListViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        m_applyHandle->loadApplysDatasFromService(QVariant(), [self](const auto &page) {
            if (!self)
                return;
            self->headView()->loadFinish();
            self->pageLoaded(page ? int(page->size()) : 0);
            self->setLoading(false);
        });
        return;
    }
    QVRAutoRefreshFootControl *foot = footView();
    if (!control || control != static_cast<QVRRefreshControlProtocol *>(foot))
        return;
    // Without a server id to continue from, the footer is just closed: a null cursor would load
    // the first page again and replace the list.
    const QVariant cursor = m_applyHandle->nextPageCursor();
    if (!cursor.isValid()) {
        foot->loadFinish();
        return;
    }
    m_applyHandle->loadApplysDatasFromService(cursor, [self](const auto &page) {
        if (!self)
            return;
        if (self->footView())
            self->footView()->loadFinish();
        self->pageLoaded(page ? int(page->size()) : 0);
        self->setLoading(false);
    });
}
