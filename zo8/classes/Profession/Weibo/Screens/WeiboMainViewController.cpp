/*
 * Puts the login member's cover header on top of the feed inherited from WeiboViewControlle and
 * opens the screens behind its buttons. On loading, the header first shows the stored contact and
 * cover, then the server's answer replaces the cover if it differs. As the header's delegate this
 * screen answers the taps by pushing the next screen, and it hands its own company on before each
 * push.
 */
#include "WeiboMainViewController.h"

#include "WeiboTypeViewController.h"

#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboHeadImageData.h"
#include "Profession/Weibo/Model/WeiboTypeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "ui/NavigationController.h"
#include "ui/TableView.h"

WeiboMainViewController::WeiboMainViewController(QWidget *parent) : WeiboViewControlle(parent) {}

WeiboMainViewController::~WeiboMainViewController()
{
    // The header is a widget of its own and can outlive this destructor's body, so it must lose
    // its pointer to the delegate first.
    if (m_head)
        m_head->setDelegate(nullptr);
}

void WeiboMainViewController::viewDidLoad()
{
    // The base class has to run first, as the table used below belongs to it.
    WeiboViewControlle::viewDidLoad();
    m_head = new WeiboHeadView(this);
    m_head->setController(this);
    m_head->setDelegate(this);
    // The header puts this company into its upload and set requests.
    m_head->setCoId(company());
    const QString mid = PelmoMainModuleProtocol::currentMid();
    auto contact = ContactData::getContact(mid, company());
    if (!contact) {
        // The member as the hub knows him, when the contact store has no row.
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        if (const auto person = hub ? hub->contact(mid, company()) : std::nullopt) {
            contact = std::make_shared<ContactData>();
            contact->mid = mid;
            contact->mName = person->displayName;
            contact->setmLogoValue(person->mLogo);
        }
    }
    // Stays null without a database or a matching row; the header then starts with its drawn
    // cover.
    std::shared_ptr<WeiboHeadImageData> stored;
    if (QVRDBMapper *db = PelmoRecordStore::db())
        stored = db->searchSingle<WeiboHeadImageData>(
            QVRDBWhere(QStringLiteral("mid=? and userMid=? and coId=?"), {mid, mid, company()}));
    // Shown before the request goes out, so the header is filled even when no network module
    // exists or the request fails.
    m_head->configuration(contact, stored);
    tableView()->setTableHeaderView(m_head);

    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    // Copied now, so the answer is stored under the company it was asked for.
    const QString coId = company();
    QPointer<WeiboMainViewController> self(this);
    const auto request = network->baseNetworkTask(
        ServiceParam::param(kCoverRequest, coId),
        [self, stored, contact, mid, coId](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto cover = answer ? RecordJson::decode<WeiboHeadImageData>(answer->object) : nullptr;
            // Storing does not need the screen: an answer that arrives after it has closed is
            // still kept for the next opening.
            if (cover) {
                cover->mid = mid;
                cover->setCoId(coId);
                // The new record takes over the stored row's setId.
                if (stored)
                    cover->setId = stored->setId;
                cover->inserToStorage();
            }
            const QString before = stored ? stored->photo : QString();
            const QString now = cover ? cover->photo : QString();
            // An unchanged address leaves the header alone, and it keeps the stored record. An
            // answer that holds no cover record configures it with null, which shows the drawn
            // cover.
            if (self && self->m_head && (before != now || !cover))
                self->m_head->configuration(contact, cover);
        },
        nullptr);
    UIViewControllerPelmo::setRequest(this, request);
}

qint64 WeiboMainViewController::unReadCount()
{
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!db)
        return 0;
    // The values fill the question marks in order. The parentheses around the two message types
    // are needed: AND binds tighter than OR, so without them posts of other companies and replies
    // to other users would be counted.
    return db->rowCount<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and (msgType=? or msgType=?) and coId=?"),
                   {PelmoMainModuleProtocol::currentMid(), WeiboData::kPostCategory, WeiboData::kReplyCategory,
                    company()}));
}

void WeiboMainViewController::push(const QString &identifier)
{
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    // Until it is pushed the new screen has no owner, so it is deleted here when there is nothing
    // to push it on. Deleting null does nothing.
    if (!next || !navigationController()) {
        delete next;
        return;
    }
    // Set before the push, so the screen knows its company by the time it appears.
    UIViewControllerPelmo::setCoId(next, company());
    navigationController()->pushViewController(next, true);
}

void WeiboMainViewController::weiboHeadViewMyAttention(WeiboHeadView *)
{
    push(QStringLiteral("WeiboMyAttentionViewController"));
}

void WeiboMainViewController::weiboHeadViewAtMe(WeiboHeadView *)
{
    push(QStringLiteral("WeiboAtMeViewController"));
}

void WeiboMainViewController::weiboHeadViewType(WeiboHeadView *)
{
    auto *types = qobject_cast<WeiboTypeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WeiboTypeViewController::kIdentifier));
    if (!types || !navigationController()) {
        delete types;
        return;
    }
    UIViewControllerPelmo::setCoId(types, company());
    // The callback takes the company by value and does not touch this screen, only the category
    // list.
    const QString coId = company();
    QPointer<WeiboTypeViewController> list(types);
    types->setFinishActionCallback([list, coId](const QVariant &value) {
        // The value carries the base type TypeData; an empty value or another kind of type gives
        // null and is ignored.
        const auto chosen = std::dynamic_pointer_cast<WeiboTypeData>(value.value<std::shared_ptr<TypeData>>());
        if (!list || !chosen || !list->navigationController())
            return;
        auto *feed = qobject_cast<WeiboViewControlle *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WeiboViewControlle::kIdentifier));
        if (!feed)
            return;
        // The category and the company are both in place before the feed is pushed.
        feed->setType(chosen);
        // A category feed shows the company it was opened from.
        UIViewControllerPelmo::setCoId(feed, coId);
        // Pushed on top of the category list, so going back from the feed returns to the list.
        list->navigationController()->pushViewController(feed, true);
    });
    navigationController()->pushViewController(types, true);
}

void WeiboMainViewController::weiboHeadViewToMemberShare(WeiboHeadView *)
{
    // The member's own personal page.
    ViewController *page = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PeopleMainShareViewController"));
    // Without a contact there is no one to show, so the page is dropped instead of opened empty.
    if (!page || !navigationController() || !m_head || !m_head->contact()) {
        delete page;
        return;
    }
    // Passed by property name, so this code needs no header of the page's class.
    page->setProperty("contact", QVariant::fromValue(m_head->contact()));
    UIViewControllerPelmo::setCoId(page, company());
    navigationController()->pushViewController(page, true);
}

void WeiboMainViewController::scrollViewDidScroll(TableView *tableView)
{
    WeiboViewControlle::scrollViewDidScroll(tableView);
    // Scrolling may be reported before viewDidLoad() has made the header.
    if (m_head)
        m_head->scrollViewDidScroll(-tableView->contentOffsetY());
}
