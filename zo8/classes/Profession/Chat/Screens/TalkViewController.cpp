/*
 * Connects one stored conversation, chosen by mid, to the message list of the base class. Older
 * pages come from the chat module and go in front of chatArray, while new messages, receipts and
 * withdrawals arrive as notifications and change the same array. Handlers look messages up by
 * sendNo and do nothing once the screen is off the stack. Reading is reported by two ways,
 * directly for arriving messages and by a background query for those that waited. mid must be set
 * before the view loads, as the title, history and background all depend on it.
 */
#include "TalkViewController.h"

#include "TalkBackgroundStore.h"

#include "Profession/Chat/ChatMessageHandle.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "component/control/QVRNavBarTitleRemindViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace {
// Null when the variant holds no model or a model of another type; the callers skip such values.
std::shared_ptr<TalkData> talkOf(const QVariant &value)
{
    return std::dynamic_pointer_cast<TalkData>(QVRJsonModel::modelFromValue(value));
}

// Null when there is no database or no row for the pair, which setTitleView treats as not muted.
std::shared_ptr<ChatRemindData> storedRemind(const QString &member, const QString &friendId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return nullptr;
    return db->searchSingle<ChatRemindData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {member, friendId}));
}
}  // namespace

TalkViewController::TalkViewController(QWidget *parent) : ChatBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TalkViewController::~TalkViewController()
{
    // backAction may have done this already; the token list is empty then and nothing happens.
    stopObserving();
}

void TalkViewController::viewDidLoad()
{
    QPointer<TalkViewController> self(this);
    auto &center = NotificationCenter::defaultCenter();
    // The tokens are kept because stopObserving needs them to unregister. The guarded pointer
    // covers a post that reaches a handler after the screen is gone.
    m_tokens << center.addObserver(ChatMessageHandle::kMessageNotification, [self](const Notification &note) {
        if (self)
            self->getTalkData(note.object);
    });
    m_tokens << center.addObserver(ChatMessageHandle::kReceiptsNotification, [self](const Notification &note) {
        if (self)
            self->receiveTalkReachMsg(note.object);
    });
    m_tokens << center.addObserver(ChatMessageHandle::kWithdrawNotification, [self](const Notification &note) {
        if (self)
            self->receiveChehuiProgressMsg(note.object);
    });
    // The base view is set up before the title, the first page and the button are added to it.
    ChatBaseViewController::viewDidLoad();
    isRecord = true;
    setTitleView();
    loadHistoryTalk();
    addDetailButton();
}

void TalkViewController::addDetailButton()
{
    // The cast gives null for a contact that is not a friend record, and such a partner keeps the
    // button. Only a friend record with status 4 goes without.
    const auto contact = ContactData::getContact(mid);
    // The service account has no details.
    if (const auto *friendContact = dynamic_cast<const FriendContactData *>(contact.get());
        friendContact && friendContact->status == 4)
        return;
    // The icon is among the chat resources, which have to be registered before imageNamed can find
    // it.
    TalkBackgroundStore::registerResources();
    auto *item = new BarButtonItem(QIcon(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("talk_right_deltail")))),
                                   [this] { detailAction(); }, this);
    navigationItem()->setRightBarButtonItem(item);
}

// An unknown contact or an empty display name gives the placeholder, so m_fName is never empty
// after this call.
void TalkViewController::readPartnerName()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto contact = ContactData::getContact(mid, hub ? hub->coId() : QString());
    m_fName = contact && !contact->displayName().isEmpty() ? contact->displayName() : QStringLiteral("未知");
}

void TalkViewController::membersRenamed()
{
    ChatBaseViewController::membersRenamed();
    readPartnerName();
    // Passes the current state back in, so a new name does not change the mute mark.
    if (m_remidTitle)
        showTitle(m_remidTitle->remind());
}

void TalkViewController::setTitleView()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    readPartnerName();
    // Built once; a later call keeps the widget and only refreshes its name and state.
    if (!m_remidTitle) {
        m_remidTitle = new QVRNavBarTitleRemindViewController;
        m_remidTitle->loadViewIfNeeded();
        m_remidTitle->setFixedHeight(QVRNavBarTitleRemindViewController::kHeight);
        m_remidTitle->setStyleSheet(QStringLiteral("QVRNavBarTitleRemindViewController { background: transparent; }"));
        // The bar sizes its title view by its size hint.
        auto *holder = new QWidget;
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_remidTitle);
        navigationItem()->setTitleView(holder);
    }
    // The stored setting until the server answers; a failed ask changes nothing.
    const QString me = hub ? hub->mid() : QString();
    const auto stored = storedRemind(me, mid);
    // Only the value 2 means muted. A missing row or another value shows the title as reminding.
    showTitle(!(stored && stored->remind == 2));

    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(kRemindCode);
    param->put(QStringLiteral("fromMid"), mid);
    // The member and partner ids are copied into the callback, so the answer is stored even when
    // the screen has closed; only the title update needs the screen.
    QPointer<TalkViewController> self(this);
    const QString partner = mid;
    auto request = network->baseNetworkTask(
        param,
        [self, me, partner](const QVRResponsePtr &response) {
            const auto remind = std::dynamic_pointer_cast<ChatRemindData>(
                response ? response->getSingleObject(&ChatRemindData::staticMetaObject) : nullptr);
            // An answer without a remind record is stored as 0 and shows as not muted, replacing
            // what was stored before.
            if (const auto module = ChatRegistration::chatModule())
                module->changeChatRemind(remind ? remind->remind : 0, me, partner);
            if (self && self->m_remidTitle)
                self->showTitle(!(remind && remind->remind == 2));
        },
        nullptr);
    UIViewControllerPelmo::setRequest(this, request);
}

void TalkViewController::showTitle(bool remind)
{
    if (!m_remidTitle)
        return;
    m_remidTitle->configuration(m_fName, remind);
    m_remidTitle->viewDidLayoutSubviews();
}

void TalkViewController::loadHistoryTalk()
{
    loadDatasFromDB();
}

// Loads the next older page and puts it in front of the list. Without a chat module, or if the
// screen closes before the answer, complete is not called, so nothing essential may depend on it.
void TalkViewController::loadDatasFromDB(std::function<void(const QList<std::shared_ptr<TalkData>> &page)> complete)
{
    const auto module = ChatRegistration::chatModule();
    if (!module)
        return;
    QPointer<TalkViewController> self(this);
    const ChatModule::PageAfter loaded = [self, complete](const QList<std::shared_ptr<TalkData>> &page,
                                                           qint64 timeBefore) {
        if (!self)
            return;
        self->timeBeforeFirst = timeBefore;
        // Done before the rows enter the list, so that the reload works with fresh measurements.
        measureAgain(page);
        QList<Message> shown;
        for (const auto &talk : page)
            shown.append(talk);
        // Older messages go first, as the array runs from oldest to newest. The page size goes to
        // reloadData as the number of rows added on top.
        self->chatArray = shown + self->chatArray;
        self->reloadData(int(page.size()));
        if (QVRAutoRefreshHeadControl *head = self->headView()) {
            head->loadFinish();
            // Only a full page promises more. With ten per page, nine messages end the paging;
            // exactly ten keep it open, and the next load may then come back empty.
            head->setHasMore(page.size() > ChatModule::kPageSize - 1);
        }
        if (complete)
            complete(page);
    };
    // The number of messages already held serves as the offset: with 20 in the array, the page
    // after those 20 is asked for. Changing chatArray while a load is running would shift that
    // position.
    module->loadDatasFromDB(mid, chatArray.size(), loaded);
}

void TalkViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    ChatBaseViewController::refreshControlBeginLoad(control);
    // Only the control at the top loads history; other controls get just the base handling.
    if (control == headView())
        loadHistoryTalk();
}

// Runs again when the detail screen reports a changed background, so it reads the store each time
// instead of keeping the value.
void TalkViewController::setupBackground()
{
    showBackground(TalkBackgroundStore::storedValue(mid));
}

// Accepts one message or a list of them. Messages of other conversations, and those whose sendNo
// is already in the array, are dropped before anything is shown or reported.
void TalkViewController::getTalkData(const QVariant &object)
{
    if (!onStack())
        return;
    const bool batch = object.typeId() == QMetaType::QVariantList;
    QVariantList values = batch ? object.toList() : QVariantList{object};
    QSet<QString> shown;
    for (const Message &message : std::as_const(chatArray)) {
        if (const auto *talk = dynamic_cast<const TalkData *>(message.get()))
            shown.insert(talk->sendNo);
    }
    const QString me = PelmoMainModuleProtocol::currentMid();
    const auto module = ChatRegistration::chatModule();
    QList<Message> fresh;
    QList<std::shared_ptr<TalkData>> unread;
    for (const QVariant &value : values) {
        const auto talk = talkOf(value);
        if (!talk || talk->friendId != mid || shown.contains(talk->sendNo))
            continue;
        // Added at once, so the same message twice in one batch is shown only once.
        shown.insert(talk->sendNo);
        // Voice is reported when it is played.
        if (!talk->fromSelf && talk->contentType != PelmoIMModel::Voice)
            unread.append(talk);
        fresh.append(talk);
    }
    // A batch pulled while the chat is open is reported in bulk.
    if (module && !unread.isEmpty())
        module->readTalks(unread);
    // A single message that adds nothing ends here. A batch goes on even when it is empty after
    // filtering, so the delayed reading still takes place.
    if (!batch && fresh.isEmpty())
        return;
    receiveNewDatas(fresh);
    scheduleReadMarking();
}

void TalkViewController::scheduleReadMarking()
{
    // Tied to the screen: messages that come after it went stay unread.
    QTimer::singleShot(kReadDelayMs, this, [this] {
        if (onStack())
            readWhatWaits();
    });
}

void TalkViewController::readWhatWaits() const
{
    // Copied as strings, because the worker may run after this screen is gone and must not touch
    // it.
    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString partner = mid;
    // Off the main thread: a backlog may hold thousands of messages.
    DispatchQueue::globalQueue()->async([me, partner] {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto receive = hub ? std::dynamic_pointer_cast<PelmoMsgReceiveModule>(hub->msgReceiveModule()) : nullptr;
        QVRDBHelper *d = hub ? hub->dbModule() : nullptr;
        // An empty member or partner id would make the query meaningless, so nothing is read then.
        if (!receive || !d || me.isEmpty() || partner.isEmpty())
            return;
        const QVRDBWhere waiting(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType=? and belongId=?"),
                                 {me, PelmoMsgReceivedModel::kCategoryChat, partner});
        // Exactly what is reported is marked read, once its reports are in
        // the outbox. A message coming meanwhile waits for the next reading.
        const auto chat = ChatRegistration::chatModule();
        if (!chat)
            return;
        // Takes at most 10000 rows in one go; any beyond that stay unread until a later call.
        const auto found = d->search<PelmoMsgReceivedModel>(waiting, QString(), 0, 10000);
        if (!found.isEmpty())
            chat->readTalks(found);
    });
}

// Expects "sendNo|status" and acts on status 3 only: "5012|3" marks message 5012 as reached,
// "5012|2" changes nothing, and a text without exactly two parts is ignored.
void TalkViewController::receiveTalkReachMsg(const QVariant &object)
{
    const QString text = object.toString();
    if (text.isEmpty() || !onStack())
        return;
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() != 2 || parts.at(1).toLongLong() != 3)
        return;
    const qint64 sendNo = parts.at(0).toLongLong();
    for (const Message &message : std::as_const(chatArray)) {
        const auto *talk = dynamic_cast<const TalkData *>(message.get());
        // Messages already at 2 are left out, so a repeated receipt does not set them again. The
        // setter is used rather than the plain field so that observers hear of the change.
        if (talk && message->reachStatu != 2 && talk->sendNo.toLongLong() == sendNo)
            message->setReachStatuWithKVO(2);
    }
}

void TalkViewController::receiveChehuiProgressMsg(const QVariant &object)
{
    if (!onStack())
        return;
    const auto withdrawn = talkOf(object);
    if (!withdrawn || withdrawn->friendId != mid)
        return;
    const qint64 sendNo = withdrawn->sendNo.toLongLong();
    // Walks from the newest message back and stops at the first match. If the message is not
    // loaded, nothing changes here.
    for (qsizetype i = chatArray.size() - 1; i >= 0; --i) {
        const auto *talk = dynamic_cast<const TalkData *>(chatArray.at(i).get());
        if (!talk || talk->sendNo.toLongLong() != sendNo)
            continue;
        // The replacement takes over the old row's showTime before it goes in, so the row's time
        // display stays as it was.
        withdrawn->showTime = chatArray.at(i)->showTime;
        chatArray[i] = withdrawn;
        // The row number equals the index in chatArray, so one row is reloaded and the scroll
        // position is not disturbed by a full reload.
        tableView()->reloadRows({IndexPath{0, int(i)}});
        return;
    }
}

void TalkViewController::viewWillAppear(bool animated)
{
    ChatBaseViewController::viewWillAppear(animated);
    reloadData(0);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (!hub)
        return;
    // Tells the hub which conversation is open. viewWillDisappear resets it with a null string, so
    // the two calls must stay paired.
    hub->setIsChat(mid);
    // What the conversation holds is read once it shows, however it was
    // opened (a profile's 发消息, a notice), and the partner told so.
    readWhatWaits();
    if (const auto receive = hub->msgReceiveModule())
        receive->loadUnreadMsg(QString());
}

void TalkViewController::viewWillDisappear(bool animated)
{
    ChatBaseViewController::viewWillDisappear(animated);
    if (PelmoMainModule *hub = PelmoMainModule::mainModule())
        hub->setIsChat(QString());
}

void TalkViewController::detailAction()
{
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TalkDetailViewController"));
    // A screen that cannot be pushed has no owner yet and is deleted here.
    if (!detail || !navigationController()) {
        delete detail;
        return;
    }
    detail->setProperty("friendMid", mid);
    QPointer<TalkViewController> self(this);
    // A detail screen without this protocol is still pushed; it just reports nothing back.
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(detail)) {
        comm->setBackActionCallback([self](const QVariant &value) {
            // The answer is a map with optional keys. Anything else, such as an empty variant,
            // means that nothing changed.
            if (!self || value.typeId() != QMetaType::QVariantMap)
                return;
            const QVariantMap answer = value.toMap();
            if (answer.value(QStringLiteral("backgroundChange")).toBool())
                self->setupBackground();
            if (answer.value(QStringLiteral("talkClear")).toBool()) {
                self->clear();
                // The rows go now: the store answers later, and a move of the
                // list meanwhile asked for rows no longer there.
                self->tableView()->reloadData();
                self->loadDatasFromDB();
            }
            // Checked with contains, because a missing key would read as false and show the chat
            // as muted.
            if (answer.contains(QStringLiteral("talkRemind")) && self->m_remidTitle)
                self->showTitle(answer.value(QStringLiteral("talkRemind")).toBool());
        });
    }
    navigationController()->pushViewController(detail, true);
}

// Can be called repeatedly: the list is cleared after the observers are removed, so no token is
// removed twice.
void TalkViewController::stopObserving()
{
    auto &center = NotificationCenter::defaultCenter();
    for (NotificationCenter::Token token : std::as_const(m_tokens))
        center.removeObserver(token);
    m_tokens.clear();
}

void TalkViewController::backAction()
{
    // Comes first, so that no further message changes chatArray while the screen is closing.
    stopObserving();
    if (!chatArray.isEmpty()) {
        // Hands the last message to the conversation list. An empty chat, or a last entry that is
        // not a TalkData, leaves the list alone.
        if (const auto last = std::dynamic_pointer_cast<TalkData>(chatArray.last()))
            ChatModule::updatePelmoList(last);
    }
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(),
                                             QVariant::fromValue(qint64(PelmoViewControllerUpdate::Chat)));
    // A callback set by the opener takes over the leaving completely, and the screen is not popped
    // here as well.
    if (const auto callback = backActionCallback()) {
        callback(QVariant());
        return;
    }
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// The pointer is borrowed from the shared module; callers must neither delete it nor keep it
// beyond the module's life.
PelmoIMModule *TalkViewController::currentIMModule() const
{
    return ChatRegistration::chatModule().get();
}

// Null without a chat module, so callers have to check before filling in the message.
KDTalkTableCellDelegate::Message TalkViewController::newTalkDataFotType(int contentType) const
{
    const auto module = ChatRegistration::chatModule();
    return module ? module->createIMModel(mid, contentType) : nullptr;
}

std::shared_ptr<PelmoBaseStorageKeyModel> TalkViewController::storageKey() const
{
    return std::make_shared<TalkStorageKeyModel>(mid);
}

// place and message must not be null. A place named "Cafe" without an address sends "Cafe" as both
// addr and adName; pointx is the latitude and pointy the longitude.
void TalkViewController::packagePlace(const std::shared_ptr<PelmoAddressModel> &place, const Message &message)
{
    // The address and the place's name each in its own field, so that the
    // receiver's map shows both; a place without an address sends its name.
    QVariantMap content{{QStringLiteral("addr"), place->addr.isEmpty() ? place->adName : place->addr},
                        {QStringLiteral("lat"), place->pointx},
                        {QStringLiteral("lon"), place->pointy}};
    if (!place->adName.isEmpty())
        content.insert(QStringLiteral("adName"), place->adName);
    message->content = QVRJSONSerializingDictionary::QVRJSONString(content);
}

// Replaces the message's content with the link's dictionary as JSON text; both pointers must be
// set.
void TalkViewController::packageURL(const PelmoURLModelPtr &link, const Message &message)
{
    message->content = QVRJSONSerializingDictionary::QVRJSONString(link->toLinkDictionary());
}
