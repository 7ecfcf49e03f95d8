/*
 * Searches approvals by keyword and shows the hits as a list that grows page by page. The search
 * button stores the keyword and replaces the results with the first page; the footer then asks for
 * the following pages with the same stored keyword and appends them. Both requests answer later
 * through callbacks, which check that the screen still exists. The table methods read straight
 * from the result array, so each change to it is followed by a reload.
 */
#include "ApprovalSearchViewController.h"

#include "ApprovalDetailOpening.h"
#include "ApprovalListCell.h"

#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

#include <QPointer>

namespace {
constexpr int kBarHeight = 44;
}  // namespace

ApprovalSearchViewController::ApprovalSearchViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent), m_searchBar(new CustomSearchBar(this))
{
    setObjectName(kIdentifier);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
}

ApprovalSearchViewController::~ApprovalSearchViewController() = default;

void ApprovalSearchViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("审批搜索"));
    tableView()->registerCell(ApprovalListCell::kIdentifier, [] { return new ApprovalListCell(); });
    if (footView()) {
        footView()->setHasMore(true);
        footView()->loadFinish();
    }
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        // As a child of the viewport the picture lies over the list area and not over the search
        // bar; numberOfRowsInSection decides when it shows.
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    QPointer<ApprovalSearchViewController> self(this);
    m_searchBar->setSearchButtonHandler([self](const QString &) {
        if (self)
            self->searchBarSearchButtonClicked();
    });
    // Before the first search: the empty-list picture.
    tableView()->reloadData();
}

void ApprovalSearchViewController::viewDidAppear(bool animated)
{
    QVRRefreshBaseViewController::viewDidAppear(animated);
    // Opened to type a keyword: the field takes the keys at once.
    if (!m_focused) {
        m_focused = true;
        m_searchBar->becomeFirstResponder();
    }
}

void ApprovalSearchViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    m_searchBar->setGeometry(0, 0, width(), kBarHeight);
    // The table gets what is left under the bar; qMax keeps its height from going negative while
    // the window is lower than 44.
    tableView()->setGeometry(0, kBarHeight, width(), qMax(0, height() - kBarHeight));
}

void ApprovalSearchViewController::toast(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(this, text);
}

void ApprovalSearchViewController::searchBarSearchButtonClicked()
{
    // The keyword is kept apart from the field, so text typed later without a new search does not
    // leak into the next page's request.
    m_keyWord = m_searchBar->text();
    m_searchBar->resignFirstResponder();
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(ApprovalArray::kListRequest, UIViewControllerPelmo::coId(this));
    param->setSize(ApprovalArray::defaultPageSize());
    param->put(QStringLiteral("keyword"), m_keyWord);
    QPointer<ApprovalSearchViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            // The new list replaces the old one, and an answer of another type counts as no hits.
            // On an error the earlier results stay and only the message is shown.
            self->m_resultArray = answer ? RecordJson::decodeList<ApprovalData>(answer->list)
                                         : QList<std::shared_ptr<ApprovalData>>();
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (self && answer)
                self->toast(answer->msg);
        });
}

void ApprovalSearchViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // A search has no pull-to-refresh: only the footer loads.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        headView()->loadFinish();
        return;
    }
    const auto network = PelmoMainModule::mainModule()->networkModule();
    // The next page starts from the last held row, so with no results there is nothing to ask
    // from; the footer is still told to finish, or it would keep loading.
    if (!network || m_resultArray.isEmpty()) {
        if (footView())
            footView()->loadFinish();
        return;
    }
    // The cursor is the last row's id together with its two statuses. A non-numeric id would turn
    // into 0 in toLongLong.
    const auto &last = m_resultArray.last();
    const int size = ApprovalArray::defaultPageSize();
    auto param = ServiceParam::param(ApprovalArray::kListRequest, UIViewControllerPelmo::coId(this));
    param->setSize(size);
    param->put(QStringLiteral("keyword"), m_keyWord);
    param->setNextId(last->aId.toLongLong());
    param->put(QStringLiteral("aStatus"), QString::number(last->aStatus));
    param->put(QStringLiteral("dStatus"), QString::number(last->dStatus));
    QPointer<ApprovalSearchViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, size](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto page = answer ? RecordJson::decodeList<ApprovalData>(answer->list)
                                     : QList<std::shared_ptr<ApprovalData>>();
            self->m_resultArray = self->m_resultArray + page;
            if (self->footView()) {
                // A full page means there may be more: with a page size of 20, 20 rows keep the
                // footer loading and 19 end it. When the total is an exact multiple, one further
                // request returns an empty page and ends it.
                self->footView()->setHasMore(page.size() >= size);
                self->footView()->loadFinish();
            }
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            // The footer is released on failure too and its has-more state is left alone, so the
            // same page can be asked for again.
            if (self->footView())
                self->footView()->loadFinish();
            if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error))
                self->toast(answer->msg);
        });
}

int ApprovalSearchViewController::numberOfRowsInSection(TableView *, int)
{
    // The table asks for the count on reload, which makes this the one place that switches the
    // empty picture with the results.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_resultArray.isEmpty());
    return int(m_resultArray.size());
}

TableViewCell *ApprovalSearchViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<ApprovalListCell *>(table->dequeueReusableCell(ApprovalListCell::kIdentifier));
    // value() yields a null approval for a row outside the array instead of failing, and the cell
    // is configured with that.
    cell->configuration(m_resultArray.value(indexPath.row));
    return cell;
}

int ApprovalSearchViewController::heightForRow(TableView *, const IndexPath &)
{
    return ApprovalListCell::rowHeight();
}

void ApprovalSearchViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto approval = m_resultArray.value(indexPath.row);
    if (!approval)
        return;
    ViewController *detail = ApprovalDetailOpening::detailFor(approval);
    // The detail has no owner until it is pushed, so without a navigation controller it is deleted
    // here; deleting a null detail does nothing.
    if (!detail || !navigationController()) {
        delete detail;
        return;
    }
    navigationController()->pushViewController(detail, true);
}
