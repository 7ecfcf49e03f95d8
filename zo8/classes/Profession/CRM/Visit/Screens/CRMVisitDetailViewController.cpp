/*
 * Binds the shared detail screen to CRM records: it supplies the request numbers, draft key, reply
 * bar and company, while the base class runs the table and the reply flow. A load puts the decoded
 * record into the base class's data, and a like changes that same object in place and redraws.
 * Requests go out under companyId(), and their callbacks test a guarded pointer before they touch
 * the screen, since an answer can come after it has closed.
 */
#include "CRMVisitDetailViewController.h"

#include "../Cells/CRMVisitDetailCells.h"
#include "../CRMVisitRequests.h"
#include "../Model/CRMBaseStorageKeyModel.h"
#include "../Model/CRMVisitData.h"
#include "../Model/CRMVisitReplyData.h"
#include "CRMRecordFeedViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/WorkCycle/Screens/WorkCycleReplyToolBar.h"
#include "utils/ErrorView.h"
#include "ui/NavigationController.h"

CRMVisitDetailViewController::CRMVisitDetailViewController(QWidget *parent)
    : CRMVisitDetailScreen({QStringLiteral("拜访记录详情"), QStringLiteral("msgId"), true}, parent)
{
    setObjectName(kIdentifier);
}

CRMVisitDetailViewController::~CRMVisitDetailViewController() = default;

// The company set on this screen wins; the hub's current one is the fallback, and without a hub
// the result is empty.
QString CRMVisitDetailViewController::companyId() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->coId() : QString();
}

WeiboToolBar *CRMVisitDetailViewController::newReplyBar()
{
    return WorkCycleReplyToolBar::newToolBar();
}

// Null while there is no reply bar, or when the bar is of another class.
WorkCycleReplyToolBar *CRMVisitDetailViewController::toolBar() const
{
    return qobject_cast<WorkCycleReplyToolBar *>(replyBar());
}

void CRMVisitDetailViewController::sendRequest(Request request, const QVariantMap &fields, QWidget *overlay,
                                               Success success, Failure failure)
{
    // Whatever is not Reply goes out as 1512, so a further Request value would need its own branch
    // here.
    const qint64 itype = request == Request::Reply ? CRMRecordFeedViewController::kReplyRequest
                                                   : CRMRecordFeedViewController::kDeleteReplyRequest;
    CRMVisitRequests::send(this, companyId(), itype, fields, overlay, std::move(success), std::move(failure));
}

std::shared_ptr<PelmoBaseStorageKeyModel> CRMVisitDetailViewController::draftKey(const QString &replyId) const
{
    return std::make_shared<CRMBaseStorageKeyModel>(postId(), replyId);
}

void CRMVisitDetailViewController::loadDataFromServer()
{
    if (msgId().isEmpty())
        return;
    QPointer<CRMVisitDetailViewController> self(this);
    CRMVisitRequests::send(
        this, companyId(), kRecordRequest, {{QStringLiteral("msgId"), msgId()}}, this,
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self)
                return;
            // An empty answer gives a null record; the field changes are then skipped, but setData
            // still receives the null and the table is redrawn.
            const auto record = answer ? RecordJson::decode<CRMVisitData>(answer->object) : nullptr;
            if (record) {
                // The member's list copy is the row this screen keeps in step.
                record->setUserMid(PelmoMainModuleProtocol::currentMid());
                // A company sent by the server is kept; only a blank one is filled from the
                // screen.
                if (record->coId().isEmpty())
                    record->setCoId(self->companyId());
                record->temp = false;
                record->setPrimaryKey(QString());
            }
            self->setData(record);
            if (self->tableView())
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self && !message.isEmpty())
                ErrorView::ViewError(self, message);
        });
}

void CRMVisitDetailViewController::favourAction()
{
    const auto post = data();
    if (!post)
        return;
    // Read before the toggle, because the toggle changes what isFavourAlready() says. The saved
    // value picks the request (1514 to withdraw, 1513 to like) and tells the failure callback
    // which way to turn back.
    const bool withdraw = post->isFavourAlready();
    if (withdraw)
        post->cancelFavour();
    else
        post->favour();
    // The new state shows at once, ahead of the server's answer; that is why the request below has
    // no success callback.
    tableView()->reloadData();
    QPointer<CRMVisitDetailViewController> self(this);
    // The callback holds the post itself, so the like is turned back even when the screen is gone;
    // only the redraw and the message need the screen.
    CRMVisitRequests::send(
        this, companyId(), withdraw ? CRMRecordFeedViewController::kUnlikeRequest : CRMRecordFeedViewController::kLikeRequest,
        {{QStringLiteral("msgId"), post->msgId}}, nullptr, nullptr, [self, post, withdraw](const QString &message) {
            // Refused: the like goes back to what it was.
            if (withdraw)
                post->favour();
            else
                post->cancelFavour();
            if (!self)
                return;
            self->tableView()->reloadData();
            self->toast(message);
        });
}

void CRMVisitDetailViewController::otherOperation(const QString &operation, const QVariant &object)
{
    if (operation != QStringLiteral("companyClickAction"))
        return;
    // Null when the variant carries no display pointer or one of another record type; the tap then
    // does nothing.
    const auto record = std::dynamic_pointer_cast<CRMVisitData>(object.value<PelmoShareDisplayPtr>());
    if (!record)
        return;
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMFollowRecordViewController"));
    if (!next)
        return;
    next->setProperty("customerId", record->customerId);
    next->setProperty("customerName", record->customerName);
    // The timeline opens in the record's own company, which may differ from the one this screen
    // falls back to.
    UIViewControllerPelmo::setCoId(next, record->coId().isEmpty() ? companyId() : record->coId());
    // Without a navigation controller nothing would take the new screen over, so it is deleted
    // here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}
