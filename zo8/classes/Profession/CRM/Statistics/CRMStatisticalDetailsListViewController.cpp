/*
 * Requests the clients behind one count a page at a time and lists them as rows of two labels, the
 * client's name and a note. requestPage builds the request and turns the answer into clients for
 * two callers. loadDataFromServiceWithPage replaces the rows with page 1 or appends a later page,
 * while readShownPages gathers the pages already on screen again and swaps them in at the end.
 * Both share m_datas and m_currentPage, which change together when an answer arrives. Answers can
 * come after the screen is gone, so the callbacks that touch it hold a QPointer and check it
 * first.
 */
#include "CRMStatisticalDetailsListViewController.h"

#include "Profession/CRM/Admin/CRMAdminRequests.h"
#include "Profession/CRM/Model/CrmEnum.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "foundation/Log.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

CRMStatisticalDetailsListTableViewCell::CRMStatisticalDetailsListTableViewCell(const QString &reuseIdentifier,
                                                                               QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    m_leftLab = new Label(contentView());
    m_leftLab->setObjectName(QStringLiteral("leftLab"));
    m_rightLab = new Label(contentView());
    m_rightLab->setObjectName(QStringLiteral("rightLab"));
    m_rightLab->setTextColor(QColor(0x90, 0x90, 0x95));
    m_rightLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = m_rightLab->font();
    small.setPixelSize(ChosenFontScale::rounded(13));
    m_rightLab->setFont(small);
}

CRMStatisticalDetailsListTableViewCell::~CRMStatisticalDetailsListTableViewCell() = default;

void CRMStatisticalDetailsListTableViewCell::configuration(const CRMClientDataPtr &client)
{
    // Both texts are written even for a null client, because a reused cell would otherwise keep
    // the previous row's words.
    m_leftLab->setText(client ? client->customerName : QString());
    m_rightLab->setText(client ? client->customerParam : QString());
    layoutSubviews();  // the note's width follows its text
}

void CRMStatisticalDetailsListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The note (a date, a count) keeps its two fifths and takes what more
    // it needs at a larger chosen size, up to half the row; the name gives
    // way with its ellipsis.
    const int needed = UIStyle::textWidth(m_rightLab->font(), m_rightLab->text());
    // The extra width the note takes from the name, never negative. With w = 320 the note's usual
    // share is 113 and its limit 145: a text 150 wide gives more = 32, so the name spans 15 to 160
    // and the note 160 to 305. A text 80 wide gives 0, and the split stays at 192.
    const int more = qMax(0, qMin(needed, w / 2 - 15) - (w * 2 / 5 - 15));
    m_leftLab->setGeometry(15, 0, w * 3 / 5 - 15 - more, h);
    m_rightLab->setGeometry(w * 3 / 5 - more, 0, w * 2 / 5 - 15 + more, h);
}

CRMStatisticalDetailsListViewController::CRMStatisticalDetailsListViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

// Defined here because the header only forward-declares PelmoRecordChangeFollower, and unique_ptr
// needs the complete type to destroy it.
CRMStatisticalDetailsListViewController::~CRMStatisticalDetailsListViewController() = default;

// Sent as the request's size and compared with the number of clients received, so both uses must
// agree: a page counts as full, and more is offered, when the two are equal.
int CRMStatisticalDetailsListViewController::pageSizeForWidth()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

// oId, countId and type must be set before this runs, since the title and the first request read
// them here.
void CRMStatisticalDetailsListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(CRMStatisticalDetailsListTableViewCell::kIdentifier,
                              [] { return new CRMStatisticalDetailsListTableViewCell(); });
    // Nothing more is offered until the first answer turns out to be a full page.
    if (footView())
        footView()->setHasMore(false);
    navigationItem()->setTitle(CrmEnum::getCrmStatiscalDetailsTitl(m_type));
    m_datas.clear();
    loadDataFromServiceWithPage(1, nullptr);
    QPointer<CRMStatisticalDetailsListViewController> self(this);
    // Any client's change may rename a row or move a client in or out.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CRMClient}, nullptr, [self] {
            // m_currentPage is 0 until a page has been answered, so a change that comes earlier
            // still reads page 1.
            if (self)
                self->readShownPages(1, qMax(1, self->m_currentPage), std::make_shared<Clients>());
        });
}

void CRMStatisticalDetailsListViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    tableView()->reloadData();
}

void CRMStatisticalDetailsListViewController::requestPage(int page, std::function<void(const Clients &)> done,
                                                          std::function<void(const QVRResponsePtr &)> failed)
{
    auto param = ServiceParam::param(1526, CRMClientRequests::companyOf(this));
    param->setSize(pageSizeForWidth());
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("oid"), m_oId);
    param->put(QStringLiteral("type"), QString::number(m_type));
    param->put(QStringLiteral("countId"), m_countId);
    UIViewControllerPelmo::setRequest(
        this, CRMAdminRequests::send(
                  param, nullptr,
                  [done](const QVRResponsePtr &response) {
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      Clients clients;
                      const auto objects = answer ? answer->getArrayObjects(&CRMClientData::staticMetaObject)
                                                  : std::nullopt;
                      // An answer of another type, or one without a list, becomes an empty page,
                      // so done still runs and the caller can finish.
                      for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                          if (auto client = std::dynamic_pointer_cast<CRMClientData>(object))
                              clients.append(client);
                      done(clients);
                  },
                  [failed](const QVRResponsePtr &error) {
                      if (failed)
                          failed(error);
                  }));
}

void CRMStatisticalDetailsListViewController::loadDataFromServiceWithPage(int page, std::function<void()> complete)
{
    QPointer<CRMStatisticalDetailsListViewController> self(this);
    requestPage(
        page,
        [self, page, complete](const Clients &clients) {
            if (!self)
                return;
            // Set on success alone, so after a failure m_currentPage still names the last page
            // held in m_datas.
            self->m_currentPage = page;
            // The old rows stay on screen until the new first page is here; clearing them when
            // asking would lose them on a failure.
            if (page == 1)
                self->m_datas.clear();
            self->m_datas.append(clients);
            self->tableView()->reloadData();
            // A total that is an exact multiple of the page size costs one more request: with 28
            // clients at 14 a page, page 2 is full, and the empty page 3 ends the list.
            if (self->footView())
                self->footView()->setHasMore(clients.size() == pageSizeForWidth());
            if (complete)
                complete();
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
            // Called after a failure too, because the refresh controls wait for it to stop
            // loading.
            if (complete)
                complete();
        });
}

void CRMStatisticalDetailsListViewController::readShownPages(int page, int pages, const std::shared_ptr<Clients> &gathered)
{
    QPointer<CRMStatisticalDetailsListViewController> self(this);
    requestPage(
        page,
        [self, page, pages, gathered](const Clients &clients) {
            if (!self)
                return;
            // The list is shared by the whole chain of reads, and m_datas is left alone until the
            // last one, so a failure halfway shows no mixture of old and new rows.
            gathered->append(clients);
            const bool full = clients.size() == pageSizeForWidth();
            // A short page ends the chain early. If three pages were shown and page 2 now brings 9
            // of 14, page 3 is not asked for.
            if (page < pages && full) {
                self->readShownPages(page + 1, pages, gathered);
                return;
            }
            TableView *table = self->tableView();
            const int offset = table->contentOffsetY();
            self->m_datas = *gathered;
            // The page really reached, not the one aimed for: in that case 2, so that a later
            // load-more continues from the rows held.
            self->m_currentPage = page;
            table->reloadData();
            table->setContentOffsetY(offset);
            if (self->footView())
                self->footView()->setHasMore(full);
        },
        nullptr);
}

void CRMStatisticalDetailsListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<CRMStatisticalDetailsListViewController> self(this);
    // Testing control first keeps a null control from matching a head view that is absent. The
    // cast makes both sides the same base pointer type for the comparison.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self] {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

int CRMStatisticalDetailsListViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *CRMStatisticalDetailsListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The unchecked cast relies on viewDidLoad having registered this cell class under the same
    // identifier.
    auto *cell = static_cast<CRMStatisticalDetailsListTableViewCell *>(
        tableView->dequeueReusableCell(CRMStatisticalDetailsListTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    // value() gives a null client for a row outside the list, which the cell shows as blank;
    // didSelectRow ignores such a row.
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int CRMStatisticalDetailsListViewController::heightForRow(TableView *, const IndexPath &)
{
    return 55;
}

void CRMStatisticalDetailsListViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    const CRMClientDataPtr client = m_datas.value(indexPath.row);
    const QString timeline = QStringLiteral("CRMFollowRecordViewController");
    if (!client)
        return;
    if (!ControllerManager::contains(timeline)) {
        Log::info(QStringLiteral("CRM statistics: %1 is not available").arg(timeline));
        CRMAdminRequests::toast(this, QStringLiteral("客户跟进记录暂未开放"));
        return;
    }
    ViewController *follow = ControllerManager::instantiateViewControllerWithIdentifier(timeline);
    if (!follow || !navigationController()) {
        // The new screen has not been handed to a navigation controller yet, so it is deleted
        // here; deleting null does nothing.
        delete follow;
        return;
    }
    // Set by name and before the push, so the timeline has its client when it appears. The
    // compiler does not check these names against the other screen's properties.
    follow->setProperty("customerId", client->customerId);
    follow->setProperty("customerName", client->customerName);
    navigationController()->pushViewController(follow, true);
}
