/*
 * Pages the members of one read notice into a table, keeping the loaded rows in m_datas and the
 * last page asked for in m_currentPage. viewDidLoad asks for page one; after that the refresh
 * controls call loadDataFromServiceWithPage again, with page one from the head and the following
 * page from the foot. Each answer passes through a parse step that builds the rows and then a
 * completion step that updates the table. The two subclasses run the same path and differ in the
 * requestType they send and the title they set. readId has to be set before the view loads,
 * because the first request already carries it.
 */
#include "ChatReadStatisticsMainViewController.h"

#include "ChatReadData.h"
#include "ChatReadStatisticsMainTableViewCell.h"
#include "DiscussReadSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

namespace {
constexpr qint64 kReadMembersRequest = 934;
}

ChatReadStatisticsMainViewController::ChatReadStatisticsMainViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
}

ChatReadStatisticsMainViewController::~ChatReadStatisticsMainViewController() = default;

// Serves both as the size asked of the server and as the measure of a full page, so the two cannot
// drift apart.
int ChatReadStatisticsMainViewController::pageSize() const
{
    return DiscussReadSupport::pageSize();
}

void ChatReadStatisticsMainViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(QStringLiteral("ChatReadStatisticsMainTableViewCell"),
                              [] { return new ChatReadStatisticsMainTableViewCell; });
    // Emptied before the first load, which shows the progress HUD only while there are no rows.
    m_datas.clear();
    loadDataFromServiceWithPage(1, {});
}

// The base call already sends the first request. requestType() is virtual and is asked here, long
// after construction, so that request carries "1" and not the base's "0".
void CharReadViewController::viewDidLoad()
{
    ChatReadStatisticsMainViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("已读"));
}

void ChatReadStatisticsMainViewController::loadDataFromServiceWithPage(qint64 page,
                                                                       std::function<void(bool success)> complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    const int size = pageSize();
    auto param = ServiceParam::param(kReadMembersRequest);
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("readId"), readId);
    param->put(QStringLiteral("type"), requestType());
    // With rows on screen the list stays usable during a reload; only an empty list gets the HUD.
    if (m_datas.isEmpty())
        ProgressHUD::showHUDAddedTo(this, true);
    // Moved forward before the answer comes; the failure handler sets it back. If page 3 fails,
    // the value returns to 2 and the next load-more asks for 3 again.
    m_currentPage = page;
    // Read now and captured by value, so the parse step needs nothing from the controller, which
    // may be gone by then.
    const QString coId = UIViewControllerPelmo::coId(this);
    QPointer<ChatReadStatisticsMainViewController> self(this);
    const auto request = network->baseNetworkTaskPreComplete(
        param,
        [coId](const QVRResponsePtr &response) -> std::any {
            Rows rows;
            if (!response)
                return rows;
            for (const auto &object :
                 response->getArrayObjects(&ChatReadData::staticMetaObject).value_or(QList<QVRJsonModelPtr>())) {
                // Elements that are not ChatReadData are dropped, so the list holds no null rows.
                auto row = std::dynamic_pointer_cast<ChatReadData>(object);
                if (!row)
                    continue;
                // The device's name and avatar win; the read time stays the answer's.
                const QString readTime = row->gmtCreate;
                if (const auto known = ContactData::getContact(row->mid, coId))
                    row->copyData(*known);
                row->gmtCreate = readTime;
                rows.append(row);
            }
            return rows;
        },
        [self, page, size, complete](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            // The parse step has to return exactly Rows: the pointer form of any_cast gives null
            // for another type, and then nothing is appended and no further page is offered.
            const Rows *rows = std::any_cast<Rows>(&result);
            // Old rows go only when the new first page has arrived, so a failed refresh leaves the
            // list as it was.
            if (page == 1)
                self->m_datas.clear();
            if (rows)
                self->m_datas.append(*rows);
            self->tableView()->reloadData();
            // A full page is taken as a sign of more. With a size of 20, 20 rows keep load-more on
            // and 19 end it; a last page of exactly 20 costs one more request, which comes back
            // empty.
            if (self->footView())
                self->footView()->setHasMore(rows && rows->size() >= size);
            if (complete)
                complete(true);
        },
        [self, page, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            DiscussReadSupport::toast(self, error ? error->getErrorObject().toString() : QString());
            // The failed page is asked again by the next load-more.
            self->m_currentPage = page - 1;
            if (complete)
                complete(false);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// Both completions ignore the success flag, since the control has to stop spinning after a failure
// too.
void ChatReadStatisticsMainViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<ChatReadStatisticsMainViewController> self(this);
    // The cast turns the view's pointer into its protocol base, so both sides of the comparison
    // have the same type. The test for null keeps a null control from matching a view that does
    // not exist.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self](bool) {
            if (self)
                self->headView()->loadFinish();
        });
        return;
    }
    if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self](bool) {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

int ChatReadStatisticsMainViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *ChatReadStatisticsMainViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<ChatReadStatisticsMainTableViewCell *>(
        tableView->dequeueReusableCell(QStringLiteral("ChatReadStatisticsMainTableViewCell")));
    cell->containerViewController = this;
    if (const auto row = m_datas.value(indexPath.row))
        cell->configuration(*row);
    return cell;
}

int ChatReadStatisticsMainViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // QList::value gives a null pointer for an index out of range, so a stale index gets the
    // height 55 instead of reading past the list.
    const auto row = m_datas.value(indexPath.row);
    return row ? ChatReadStatisticsMainTableViewCell::calculate(*row) : 55;
}

// A member with a company id opens the colleague's screen, one without it the friend's. The row is
// deselected first, so no highlight remains when the method returns early. The member id is passed
// by property name, which spares this code the concrete type of either screen.
void ChatReadStatisticsMainViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const auto row = m_datas.value(indexPath.row);
    NavigationController *navigation = navigationController();
    if (!row || !navigation)
        return;
    const QString coId = row->coId();
    const bool colleague = NSStrUtil::notEmptyOrNull(coId);
    ViewController *profile = ControllerManager::instantiateViewControllerWithIdentifier(
        colleague ? QStringLiteral("ContactInfoViewController") : QStringLiteral("FriendDetailInfoViewController"));
    if (!profile)
        return;
    profile->setProperty("friendMid", row->mid);
    if (colleague)
        UIViewControllerPelmo::setCoId(profile, coId);
    navigation->pushViewController(profile, true);
}

// Same order as for the readers: the base loads with this class's type "2", then the title is set.
void ChatUnReadViewController::viewDidLoad()
{
    ChatReadStatisticsMainViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("未读"));
}
