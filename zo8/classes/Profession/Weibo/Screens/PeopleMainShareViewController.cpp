/*
 * Shows one member's posts under a cover header, with a follow button for members other than the
 * current one. viewDidLoad starts three separate requests: posts, cover and member record; their
 * handlers hold the screen weakly. m_contact must be set before the view loads, as all three
 * depend on it. Posts are decoded, marked by day and measured on the network thread, and only then
 * joined to m_datas and the table. The follow button stays hidden until the member record brings
 * its state.
 */
#include "PeopleMainShareViewController.h"

#include "Profession/Weibo/Cells/PeopleMainShareViewCell.h"
#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboHeadImageData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRScreen.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "utils/ChosenFontScale.h"

#include <QPalette>
#include <QPointer>

namespace {

constexpr qint64 kPeoplePostsRequest = 503;
constexpr qint64 kPeopleFollowRequest = 511;
constexpr qint64 kPeopleCoverRequest = 515;
constexpr qint64 kPeopleMemberRequest = 831;
constexpr int kPeopleFollowing = 1;
constexpr int kPeopleNotFollowing = 2;
// More than this many posts in the opening answer: the footer offers more.
constexpr int kPeopleOpeningMore = 9;

// Null without a hub or its network module; the callers test for it before building a request.
std::shared_ptr<PelmoNetModule> peopleNetwork()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->networkModule() : nullptr;
}

QVariantList peopleRecords(const QList<std::shared_ptr<WeiboData>> &posts)
{
    QVariantList out;
    for (const auto &post : posts)
        out.append(QVariant::fromValue(QVRJsonModelPtr(post)));
    return out;
}

}  // namespace

PeopleMainShareViewController::PeopleMainShareViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

PeopleMainShareViewController::~PeopleMainShareViewController()
{
    // Child widgets are destroyed after this body has run, so the header must first let go of its
    // delegate, which would by then be half destroyed.
    if (m_weiboHeadView)
        m_weiboHeadView->setDelegate(nullptr);
}

void PeopleMainShareViewController::setContactValue(const QVariant &value)
{
    // The contact may come as a ContactData pointer or as a general model pointer. A value that
    // holds neither leaves m_contact null, and the page then loads nothing.
    if (auto direct = value.value<std::shared_ptr<ContactData>>())
        m_contact = direct;
    else
        m_contact = std::dynamic_pointer_cast<ContactData>(value.value<QVRJsonModelPtr>());
}

QVariant PeopleMainShareViewController::contactValue() const
{
    return QVariant::fromValue(m_contact);
}

QString PeopleMainShareViewController::company() const
{
    // The company set on the screen wins, then the contact's own, then the hub's current one.
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    if (m_contact && !m_contact->coIdValue().isEmpty())
        return m_contact->coIdValue();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->coId() : QString();
}

int PeopleMainShareViewController::pageLength()
{
    // Both lengths lie above kPeopleOpeningMore, so a full page makes the footer offer more on
    // either width.
    return QVRScreen::width() == kWideScreen ? 20 : 14;
}

void PeopleMainShareViewController::markDays(const QList<std::shared_ptr<WeiboData>> &posts,
                                             const std::shared_ptr<WeiboData> &above)
{
    // Each post is compared with the one before it, starting from the last post of the page above.
    // With above on 3 May and posts of 3, 2 and 2 May, showTime becomes false, true, false.
    // Without a post above, the first one always shows its day.
    std::shared_ptr<WeiboData> previous = above;
    for (const auto &post : posts) {
        post->showTime = !previous
                         || !QVRTimeUtil::isSameDay(post->gmtCreate.toLongLong(), previous->gmtCreate.toLongLong());
        previous = post;
    }
}

void PeopleMainShareViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("个人主页"));
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("返回"));
    tableView()->setObjectName(QStringLiteral("peopleTable"));
    tableView()->registerCell(PeopleMainShareViewCell::kIdentifier, [] { return new PeopleMainShareViewCell(); });
    m_datas.clear();
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->setGeometry((QVRScreen::width() - 320) / 2 + 128, 300, 74, 92);
        empty->hide();
    }
    loadDataFromService(QVariant(), nullptr);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    m_weiboHeadView = new WeiboHeadView(this);
    m_weiboHeadView->setObjectName(QStringLiteral("weiboHeadView"));
    m_weiboHeadView->setDelegate(this);
    m_weiboHeadView->setController(this);
    m_weiboHeadView->setCoId(company());
    // The personal header has no circle buttons: only the follow button.
    for (Button *button : {m_weiboHeadView->myAttention(), m_weiboHeadView->atMe(), m_weiboHeadView->type()})
        if (button)
            button->hide();
    // The button starts hidden and is shown by showAttention once m_employee is there. On the
    // member's own page that record is not requested, so the button stays away.
    m_btnAttention = new Button(QStringLiteral("关注"), m_weiboHeadView);
    m_btnAttention->setObjectName(QStringLiteral("btnAttention"));
    m_btnAttention->setStyleSheet(QStringLiteral("background: #2A8FE0; color: white; border-radius: 3px;"));
    // Below the signature, clear of the avatar at the cover's edge.
    m_btnAttention->setGeometry(15, WeiboHeadView::kCoverHeight + 46, 96, 30);
    m_btnAttention->hide();
    // loadCover uses m_weiboHeadView without a test, so the header has to exist by now.
    loadCover();
    tableView()->setTableHeaderView(m_weiboHeadView);
    getMemberInfo();
}

void PeopleMainShareViewController::loadCover()
{
    const QString mid = m_contact ? m_contact->mid : QString();
    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString coId = company();
    std::shared_ptr<WeiboHeadImageData> stored;
    // Without a member id nothing is looked up or requested, and the header is set up with no
    // stored cover.
    if (QVRDBMapper *db = PelmoRecordStore::db(); db && !mid.isEmpty())
        stored = db->searchSingle<WeiboHeadImageData>(
            QVRDBWhere(QStringLiteral("mid=? and userMid=? and coId=?"), {mid, me, coId}));
    // The stored cover, or none, is shown at once; the server's answer replaces it later.
    m_weiboHeadView->configuration(m_contact, stored);
    const auto net = peopleNetwork();
    if (!net || mid.isEmpty())
        return;
    auto param = ServiceParam::param(kPeopleCoverRequest, coId);
    param->put(QStringLiteral("memberId"), mid);
    QPointer<PeopleMainShareViewController> self(this);
    net->baseNetworkTask(
        param,
        [self, stored, mid, me, coId](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto cover = answer ? RecordJson::decode<WeiboHeadImageData>(answer->object) : nullptr;
            if (!cover)
                return;
            // These three values are the ones the lookup above filters by, so they must be set for
            // the cover to be found next time.
            cover->mid = mid;
            cover->setUserMid(me);
            cover->setCoId(coId);
            // setId is the primary key; taking over the stored one keeps the member's cover under
            // the key it already has.
            if (stored)
                cover->setId = stored->setId;
            // Stored before the screen is tested, so a cover that arrives after the page was
            // closed is still there for the next visit.
            cover->inserToStorage();
            if (self && self->m_weiboHeadView)
                self->m_weiboHeadView->configuration(self->m_contact, cover);
        },
        nullptr);
}

void PeopleMainShareViewController::getMemberInfo()
{
    // Nobody follows themselves, so the own page asks for no record and gets no follow button.
    if (!m_contact || m_contact->mid == PelmoMainModuleProtocol::currentMid())
        return;
    const auto net = peopleNetwork();
    if (!net)
        return;
    auto param = ServiceParam::param(kPeopleMemberRequest, company());
    param->put(QStringLiteral("memberId"), m_contact->mid);
    QPointer<PeopleMainShareViewController> self(this);
    net->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            // Decoding goes by the meta object and gives the general type, hence the cast; an
            // answer that does not fit ends as null and changes nothing.
            auto employee = answer ? std::dynamic_pointer_cast<ContactEmployeeData>(RecordJson::decode(
                                         &ContactEmployeeData::staticMetaObject, answer->object, {}))
                                   : nullptr;
            if (!self || !employee)
                return;
            self->m_employee = employee;
            self->showAttention();
        },
        nullptr);
}

void PeopleMainShareViewController::showAttention()
{
    if (!m_btnAttention || !m_employee)
        return;
    m_btnAttention->setTitle(m_employee->attentStatus == kPeopleFollowing ? QStringLiteral("取消关注") : QStringLiteral("关注"));
    // 96 × 30 until a grown title needs more, inside the header.
    const int room = WeiboHeadView::kHeight - m_btnAttention->y();
    m_btnAttention->resize(m_btnAttention->fittingWidth(96), qMin(ChosenFontScale::grown(30, 17.0), room));
    // Runs only on the first showing, which attaches the action once; later calls just renew title
    // and size.
    if (m_btnAttention->isHidden()) {
        m_btnAttention->setAction([this] { btAttentionAction(); });
        m_btnAttention->show();
        m_btnAttention->raise();
    }
}

void PeopleMainShareViewController::btAttentionAction()
{
    const auto net = peopleNetwork();
    if (!net || !m_employee || !m_contact)
        return;
    // Any status other than 1 counts as not following, so a press then asks to follow.
    const int next = m_employee->attentStatus == kPeopleFollowing ? kPeopleNotFollowing : kPeopleFollowing;
    auto param = ServiceParam::param(kPeopleFollowRequest, company());
    param->put(QStringLiteral("memberId"), m_contact->mid);
    param->put(QStringLiteral("status"), QString::number(next));
    QPointer<PeopleMainShareViewController> self(this);
    // The handler changes the record that was pressed on, even if m_employee has been replaced by
    // the time the answer comes.
    const auto employee = m_employee;
    // Only an accepted answer changes the state; the busy overlay keeps a
    // second press away meanwhile.
    net->baseNetworkTask(
        param,
        [self, employee, next](const QVRResponsePtr &) {
            employee->attentStatus = next;
            if (self)
                self->showAttention();
        },
        nullptr, this);
}

void PeopleMainShareViewController::weiboHeadViewToMemberShare(WeiboHeadView *)
{
    if (!m_contact || !navigationController())
        return;
    ViewController *profile =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ContactInfoViewController"));
    if (!profile)
        return;
    // The manager returns a plain ViewController, so the member is passed by property name; the
    // text has to match the name the profile screen reads.
    profile->setProperty("friendMid", m_contact->mid);
    UIViewControllerPelmo::setCoId(profile, company());
    navigationController()->pushViewController(profile, true);
}

QVariant PeopleMainShareViewController::nextId()
{
    // An invalid value makes loadDataFromService ask for the first page, so an empty list starts
    // from the top.
    if (m_datas.isEmpty())
        return QVariant();
    return QVariant(m_datas.last()->msgId.toLongLong());
}

void PeopleMainShareViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto net = peopleNetwork();
    // The completion is called here too, so that a caller waiting for the load is released.
    if (!net || !m_contact) {
        if (complete)
            complete(QVariant());
        return;
    }
    const bool first = !nextId.isValid() || nextId.isNull();
    auto param = ServiceParam::param(kPeoplePostsRequest, company());
    param->setSize(pageLength());
    param->put(QStringLiteral("oid"), m_contact->mid);
    if (!first)
        param->put(QStringLiteral("nextId"), QString::number(nextId.toLongLong()));
    // Read before the request starts, because the network thread must not touch m_datas. A first
    // page has no post above it.
    const std::shared_ptr<WeiboData> above = first || m_datas.isEmpty() ? nullptr : m_datas.last();
    QPointer<PeopleMainShareViewController> self(this);
    const auto request = net->baseNetworkTaskPreComplete(
        param,
        // On the network thread: reads only the answer and the captured post.
        [above](const QVRResponsePtr &response) -> std::any {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            auto posts = answer ? RecordJson::decodeList<WeiboData>(answer->list) : QList<std::shared_ptr<WeiboData>>();
            markDays(posts, above);
            for (const auto &post : posts) {
                post->setLinesLimit(true);
                PeopleMainShareViewCell::calculate(*post);
            }
            // The std::any must hold exactly this list type: the cast in the next handler gives
            // null for another one, and the page would count as empty.
            return posts;
        },
        [self, first, complete](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            const auto *posts = std::any_cast<QList<std::shared_ptr<WeiboData>>>(&result);
            const QList<std::shared_ptr<WeiboData>> page = posts ? *posts : QList<std::shared_ptr<WeiboData>>();
            // Old posts go only once a first page has been accepted; a failed refresh leaves them
            // in place.
            if (first)
                self->m_datas.clear();
            // Set before the table is reloaded, since numberOfRowsInSection needs it to show the
            // empty picture.
            self->m_hasGetData = true;
            TableView *table = self->tableView();
            const int shown = table->numberOfRowsInSection(0);
            if (!page.isEmpty()) {
                self->m_datas.append(page);
                // Rows are inserted only if the table's count and the new page add up to the list.
                // With 14 shown and 14 new, m_datas holds 28 and rows 14 to 27 are inserted; if
                // the numbers differ, the whole table is reloaded.
                if (shown + page.size() == self->m_datas.size()) {
                    QList<IndexPath> rows;
                    for (int row = shown; row < self->m_datas.size(); ++row)
                        rows.append(IndexPath{0, row});
                    table->insertRows(rows);
                } else {
                    table->reloadData();
                }
            } else {
                // Even without new posts the table is reloaded, so that the empty picture is
                // decided again.
                table->reloadData();
            }
            // Ten posts or more make the footer offer another page, nine or fewer do not. This
            // holds for later pages as well as the opening one.
            if (self->footView())
                self->footView()->setHasMore(page.size() > kPeopleOpeningMore);
            if (complete)
                complete(peopleRecords(page));
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (answer && !answer->msg.isEmpty())
                ProgressHUD::showToast(Window::keyWindow(), answer->msg);
            // An invalid value tells the caller of the failure, while an empty page passes an
            // empty list.
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void PeopleMainShareViewController::clear()
{
    // clearup works on the posts in the list, so it has to come before the list is emptied.
    PeopleMainShareViewCell::clearup(m_datas);
    m_datas.clear();
}

int PeopleMainShareViewController::numberOfRowsInSection(TableView *, int)
{
    // m_hasGetData keeps the picture hidden while the first answer is still awaited.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty() && m_hasGetData);
    return int(m_datas.size());
}

TableViewCell *PeopleMainShareViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast holds because only PeopleMainShareViewCell is registered under this identifier.
    auto *cell = static_cast<PeopleMainShareViewCell *>(table->dequeueReusableCell(PeopleMainShareViewCell::kIdentifier));
    if (!cell)
        cell = new PeopleMainShareViewCell();
    cell->setContainerViewController(this);
    cell->setTableView(table);
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int PeopleMainShareViewController::heightForRow(TableView *table, const IndexPath &indexPath)
{
    // Asked again whenever the table's width changes.
    const auto post = m_datas.value(indexPath.row);
    // Measures with the table's present width, which the measuring on the network thread does not
    // pass. A row outside the list gives a null post and height 0.
    return post ? int(PeopleMainShareViewCell::calculate(*post, table->viewport()->width())) : 0;
}

void PeopleMainShareViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Comes before the checks, so the row loses its highlight even when no detail screen opens.
    table->deselectRow(indexPath, true);
    const auto post = m_datas.value(indexPath.row);
    if (!post || !navigationController())
        return;
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("WeiboDetailViewController"));
    if (!detail)
        return;
    detail->setProperty("msgId", post->msgId);
    UIViewControllerPelmo::setCoId(detail, company());
    navigationController()->pushViewController(detail, true);
}

void PeopleMainShareViewController::scrollViewDidScroll(TableView *table)
{
    // The base class gets the event first. The header takes the offset with its sign turned: 120
    // scrolled down arrives as -120.
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    if (m_weiboHeadView)
        m_weiboHeadView->scrollViewDidScroll(-table->contentOffsetY());
}
