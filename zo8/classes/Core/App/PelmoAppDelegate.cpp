/*
 * Starts the program and links its modules to what comes from outside: push messages, reminders,
 * opened URLs and changes of activity. The constructor builds helper objects around the hub and
 * hands out lambdas that reach them; the destructor takes these back before the helpers go.
 * Launching starts push first, then makes the window, picks its first screen and only then follows
 * the application's state. Registering the device needs a member, a device token and a push client
 * id, which arrive separately, so sendDeviceToken does nothing until it has all three. Push
 * messages go to the hub's receive module, local reminders to handlers registered by type.
 */
#include "PelmoAppDelegate.h"

#include "Core/Storage/ShareInbox.h"

#include "PelmoAppLifeCycle.h"
#include "PelmoAppSettings.h"
#include "PelmoMainOpening.h"
#include "PelmoPositionReport.h"
#include "PelmoVersionCheck.h"
#include "PelmoWalletData.h"
#include "PelmoWindow.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoRequestEnvelope.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/LoginFlowProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Controls/BadgeView.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "services/AnalyticsClient.h"
#include "services/MapManager.h"
#include "services/PaymentClient.h"
#include "services/LocalPushClient.h"
#include "services/PushClient.h"
#include "services/RedPacketClient.h"
#include "services/ShareClient.h"
#include "services/UserNotificationCenter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>

namespace {
// The delegate built last; it is not owned through this pointer.
PelmoAppDelegate *g_app = nullptr;

// Guards the handler table for lookups and changes only; it is not held while a handler runs.
QMutex g_reminderLock;
QHash<QString, PelmoAppDelegate::ReminderHandler> &reminderHandlers()
{
    // Made on first use, so a handler can be registered even while other files' static objects are
    // still being set up.
    static QHash<QString, PelmoAppDelegate::ReminderHandler> handlers;
    return handlers;
}

const QString kFileScheme = QStringLiteral("file:///");
}

// Without a hub given, the shared one is used. The hub is not owned here and must outlive this
// object, whose destructor still writes to it.
PelmoAppDelegate::PelmoAppDelegate(PelmoMainModule *hub, QObject *parent)
    : QObject(parent), m_hub(hub ? hub : PelmoMainModule::mainModule())
{
    // Set before the helpers are built, so App() already answers while their constructors run.
    g_app = this;
    // The badges come first because the company loader and the version check are given a bare
    // pointer to them; in the same way the position report has to precede the life cycle object.
    m_tabBadges = std::make_unique<PelmoTabBadges>(m_hub);
    m_companyLoader = std::make_unique<PelmoCompanyLoader>(m_hub, m_tabBadges.get());
    m_workPlugs = std::make_unique<PelmoWorkPlugs>(m_hub);
    m_versionCheck = std::make_unique<PelmoVersionCheck>(m_hub, m_tabBadges.get());
    m_walletData = std::make_unique<PelmoWalletData>(m_hub);
    m_positionReport = std::make_unique<PelmoPositionReport>(m_hub);
    m_mainOpening = std::make_unique<PelmoMainOpening>(this);
    m_lifeCycle = std::make_unique<PelmoAppLifeCycle>(m_hub, m_positionReport.get());
    // Comes last, as the lambdas capture the helpers' addresses and these must exist by then.
    fillHooks();
}

// Whatever others could still call through is emptied first; only then do the window and the
// badges go, and the helpers after this body has ended.
PelmoAppDelegate::~PelmoAppDelegate()
{
    PelmoMainModule::Operations &ops = m_hub->operations();
    // A fresh object clears all of the hub's operations at once, including those not set by
    // fillHooks.
    ops = PelmoMainModule::Operations();
    AccountHooks &hooks = AccountHooks::shared();
    // The account hooks are shared, so just the six set by fillHooks are cleared and other fields
    // are left alone.
    hooks.closeLocation = nullptr;
    hooks.setWindowRoot = nullptr;
    hooks.setBOtherLogin = nullptr;
    hooks.clientId = nullptr;
    hooks.sendDeviceToken = nullptr;
    hooks.resetBadge = nullptr;
    m_positionReport->closeLocation();
    // Push is stopped only if its start succeeded here.
    if (m_pushStarted)
        PushClient::shared()->stop();
    // The handler set in registerPush holds a bare this and would otherwise be called on a deleted
    // object.
    UserNotificationCenter::current()->setHandler(nullptr);
    if (m_window) {
        m_window->hide();
        delete m_window;
    }
    // The badges pass from one tab screen to the next and leave the last one
    // when it goes (above): from then on nothing but this object owns them.
    for (QPointer<BadgeView> *badge : {&m_pelmoBadge, &m_workBadge, &m_contactBadge, &m_settingBadge})
        delete badge->data();
    // If a newer delegate has taken the place meanwhile, its pointer is kept.
    if (g_app == this)
        g_app = nullptr;
}

// Null before a delegate is built and after the current one is destroyed, so callers have to
// check.
PelmoAppDelegate *PelmoAppDelegate::App()
{
    return g_app;
}

// These lambdas hold bare pointers to the helpers or to this object and keep nothing alive, which
// is why the destructor must empty them.
void PelmoAppDelegate::fillHooks()
{
    PelmoMainModule::Operations &ops = m_hub->operations();
    PelmoTabBadges *badges = m_tabBadges.get();
    PelmoCompanyLoader *loader = m_companyLoader.get();
    PelmoWalletData *wallet = m_walletData.get();
    ops.updateBottomBadge = [badges](int which) { badges->updateBottomBadge(which); };
    ops.showContactLoadHUD = [loader](const Notification &n) { loader->_showContactLoadHUD(n); };
    ops.joinNewCompany = [loader](const Notification &n) { loader->joinNewCompany(n); };
    ops.updateJRMFIconForced = [wallet](bool forced) { wallet->updateJRMFIconForced(forced); };

    AccountHooks &hooks = AccountHooks::shared();
    PelmoPositionReport *report = m_positionReport.get();
    hooks.closeLocation = [report] { report->closeLocation(); };
    // Goes through setRootViewController, so a missing screen is logged here too and does not
    // replace the present one.
    hooks.setWindowRoot = [this](ViewController *root) { setRootViewController(root); };
    hooks.setBOtherLogin = [this](bool value) { m_bOtherLogin = value; };
    hooks.clientId = [this] { return m_clientId; };
    hooks.sendDeviceToken = [this] { sendDeviceToken(); };
    hooks.resetBadge = [] { PelmoTabBadges::resetBadge(); };
}

// The id "0" stands for nobody logged in, so a user object alone is not enough.
bool PelmoAppDelegate::hasLoginMember() const
{
    return m_hub->loginUser() && m_hub->mid() != QLatin1String("0");
}

// Negative counts become 0. The number is kept even without a window, and launching applies it
// once there is one.
void PelmoAppDelegate::setApplicationIconBadgeNumber(qint64 number)
{
    m_iconBadge = qMax<qint64>(0, number);
    // A count of 5 gives "佩莫 (5)", while 0 gives the bare name.
    if (m_window)
        m_window->setWindowTitle(m_iconBadge > 0 ? QStringLiteral("佩莫 (%1)").arg(m_iconBadge) : QStringLiteral("佩莫"));
}

// ---- launch ----

bool PelmoAppDelegate::didFinishLaunching(bool showWindow)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(QStringLiteral("_UIConstraintBasedLayoutLogUnsatisfiable"), false);

    // The map platform: started with its key; a start failure is only
    // logged.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::MapManager, [](PelmoMainModule &hub) {
        // The manager is handed to the hub even after a failed start, so later code still finds
        // one. Its callback holds the hub by bare pointer, so the hub must live as long as the
        // callback can fire.
        auto manager = std::make_shared<MapManager>();
        PelmoMainModule *target = &hub;
        if (!manager->start(PelmoAppSettings::value(QString::fromLatin1(PelmoAppSettings::kMapKey)),
                            [target](int state) { target->onGetNetworkState(state); }))
            Log::warning(QStringLiteral("manager start failed!"));
        hub.setMapManager(manager);
    });
    // The map maker is registered before this, so that it is in place for whatever the
    // configuration asks of the hub.
    m_hub->nobusinessConfig();

    // The audio session and the reachability monitor need nothing on a
    // desktop: Qt Multimedia plays and records at once, and the network
    // module asks for reachability when it sends.
    auto push = PushClient::shared();
    // Only the local push client asks a wake address; with another kind the cast gives null and
    // the step is skipped. Both values are set before the start so that the client has them from
    // the beginning.
    if (const auto local = std::dynamic_pointer_cast<LocalPushClient>(push)) {
        local->setWakeQuery(&PelmoAppDelegate::pushWakeQuery);
        local->setWakeAddress(PelmoAppSettings::value(QString::fromLatin1(PelmoAppSettings::kPushWakeAddress)));
    }
    // This object is passed as the receiver of the client's callbacks, the pushClientDid methods
    // below.
    const bool pushStarted = push->startWithAppId(PelmoAppSettings::value(QString::fromLatin1(PelmoAppSettings::kPushAppId)),
                                                  PelmoAppSettings::value(QString::fromLatin1(PelmoAppSettings::kPushAppKey)),
                                                  PelmoAppSettings::value(QString::fromLatin1(PelmoAppSettings::kPushAppSecret)),
                                                  this);
    if (pushStarted) {
        // Remembered for the destructor, which stops push only in this case.
        m_pushStarted = true;
        push->runBackgroundEnable(true);
    }
    // Called after the start attempt whatever its outcome, so local reminders work without push.
    registerPush();

    m_window = new PelmoWindow();
    // Shows a count that was set while there was no window yet.
    setApplicationIconBadgeNumber(m_iconBadge);
    if (showWindow)
        m_window->makeKeyAndVisible();

    // Needs the window made above: without it the screen would go to whichever window is the key
    // one, or nowhere.
    chooseRootViewController();
    startOutsidePlatforms();
    // Follows the root screen, so activation work does not begin before there is a screen to work
    // with.
    followApplicationState();
    return true;
}

// One of three screens is chosen: the introduction, the main tabs or the login. On each path the
// hub is configured only after the screen has been set.
void PelmoAppDelegate::chooseRootViewController()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString stored = defaults.stringForKey(UserDefaultsKeyManager::getCurrentVersion());
    // Nothing stored counts as a difference too. The introduction then comes first even if a login
    // is kept, and that login is not taken up on this path.
    if (stored != PelmoAppSettings::versionMarker()) {
        setRootViewController(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("IntroduceViewController")));
        m_hub->configuration();
        return;
    }
    if (const auto user = m_hub->loginUser()) {
        // Types above the password login mark the session as another kind of login; a password
        // login leaves the flag as it is.
        if (user->loginType > LoginUserData::kLoginByPassword)
            m_bOtherLogin = true;
        // The member is set in the hub before the main screen is made, so the screen can read it
        // while being built.
        m_hub->setLoginUser(user);
        setRootViewController(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")));
        m_hub->configuration();
        // The plug list is asked for only while this member has no value under the key; any stored
        // value, even false, prevents it.
        if (!defaults.contains(UserDefaultsKeyManager::getShowRedevnKey(user->mid, QString()))) {
            if (const auto plugs = m_hub->plugManager())
                plugs->plugManage(QString());
        }
        return;
    }
    ViewController *login = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginRegNavViewController"));
    // The screen may be missing, hence the check; setRootViewController then logs that. The
    // property is set before the screen is shown.
    if (login)
        login->setProperty("bBack", false);
    setRootViewController(login);
    m_hub->configuration();
}

void PelmoAppDelegate::setRootViewController(ViewController *root)
{
    // A missing screen leaves the present one standing instead of blanking the window.
    if (!root) {
        Log::warning(QStringLiteral("root screen missing from this build"));
        return;
    }
    // Its own window comes first; before launch has made one, the key window takes the screen, and
    // with neither the call has no effect.
    if (m_window)
        m_window->setRootViewController(root);
    else if (Window *window = Window::keyWindow())
        window->setRootViewController(root);
}

void PelmoAppDelegate::startOutsidePlatforms()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString environment = UserDefaultsKeyManager::getJRMFEnvironment();
    // The default is written only when nothing is stored, so a value chosen earlier survives each
    // launch.
    if (!defaults.contains(environment)) {
        defaults.setBool(environment, true);
        defaults.synchronize();
    }
    auto redPacket = RedPacketClient::shared();
    redPacket->createRedPacket(QStringLiteral("peilmo"), QStringLiteral("佩莫红包"), true);
    redPacket->createWallet(QStringLiteral("peilmo"), true);

    const QString analyticsKey = PelmoAppSettings::value(QString::fromLatin1(PelmoAppSettings::kAnalyticsAppKey));
    auto analytics = AnalyticsClient::shared();
    // A failed start is no error: it is logged and the calls below are still made.
    if (!analytics->startWithAppKey(analyticsKey, QStringLiteral("pelmo")))
        Log::info(QStringLiteral("analytics not configured"));
    analytics->setAppVersion(PelmoAppSettings::majorVersionNumber(PelmoAppSettings::shortVersion()));
    analytics->setLogEnabled(false);

    auto share = ShareClient::shared();
    share->setLogEnabled(false);
    // Sharing uses the same key as the analytics.
    share->setAppKey(analyticsKey);
    const QString redirect = PelmoAppSettings::value(QString::fromLatin1(PelmoAppSettings::kShareRedirectUrl));
    auto setting = [](const char *name) { return PelmoAppSettings::value(QString::fromLatin1(name)); };
    share->setPlatform(ShareClient::WeChat, {setting(PelmoAppSettings::kWeChatAppId),
                                             setting(PelmoAppSettings::kWeChatAppSecret), redirect});
    // No secret is passed for this platform; the empty string holds its place so that the redirect
    // address stays third.
    share->setPlatform(ShareClient::QQ, {setting(PelmoAppSettings::kQQAppId), QString(), redirect});
    share->setPlatform(ShareClient::Weibo, {setting(PelmoAppSettings::kWeiboAppKey),
                                            setting(PelmoAppSettings::kWeiboAppSecret), redirect});
}

void PelmoAppDelegate::followApplicationState()
{
    // Under an application object without a GUI the cast gives null and there is no state to
    // follow.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // Inactive, hidden and suspended all count as background. m_active lets only real changes
    // through, so going from inactive to hidden reports the background once. With this as context
    // the connection ends with the object.
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            if (!m_active) {
                m_active = true;
                applicationDidBecomeActive();
            }
        } else if (m_active) {
            m_active = false;
            applicationDidEnterBackground();
        }
    });
}

// ---- push and notifications ----

QUrlQuery PelmoAppDelegate::pushWakeQuery(qint64 after)
{
    // Read anew at each call, so a change of member between two calls is followed.
    const QString mid = PelmoMainModuleProtocol::currentMid();
    const QString key = PelmoMainModuleProtocol::currentKey();
    // Without a member or a session key there is nothing to sign with, and an empty query is
    // returned.
    if (mid.isEmpty() || mid == QLatin1String("0") || key.isEmpty())
        return {};
    // Both the starting point and the member id are covered by the signature made with the session
    // key.
    const auto text = PelmoRequestEnvelope::signedText(PelmoRequestEnvelope::kSessionCodeFloor,
                                                       {{QStringLiteral("after"), QString::number(after)},
                                                        {QStringLiteral("mid"), mid}},
                                                       key);
    // A failed signing gives the same empty query as a missing login.
    return text ? QUrlQuery(*text) : QUrlQuery();
}

void PelmoAppDelegate::registerPush()
{
    UserNotificationCenter *center = UserNotificationCenter::current();
    // The false sends what arrives here down the local reminder path. The bare this is allowed
    // because the destructor removes the handler.
    center->setHandler([this](const LocalNotification &notification) { willPresentNotification(notification, false); });
    center->requestAuthorization(UserNotificationCenter::kAllTypes, [](bool) {});
    // The token may arrive after this object is gone, and the destructor does not withdraw the
    // request, so the callback checks a guarded pointer.
    QPointer<PelmoAppDelegate> self(this);
    center->registerForRemoteNotifications([self](const QByteArray &token) {
        if (self)
            self->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
}

void PelmoAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token)
{
    // The raw bytes become lowercase hex, two digits each: 0A FF turns into "0aff".
    m_deviceToken = QString::fromLatin1(token.toHex());
    Log::debug(QStringLiteral("----%1----").arg(Log::redact(QStringLiteral("token=") + m_deviceToken)));
    // The push client gets the token with or without a login; the gateway is told only when there
    // is a member.
    PushClient::shared()->registerDeviceToken(m_deviceToken);
    if (hasLoginMember())
        sendDeviceToken();
}

void PelmoAppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString &error)
{
    Log::warning(error);
}

// Called when the token arrives and through the account hook. Calling it again is how a value that
// came late gets sent.
void PelmoAppDelegate::sendDeviceToken()
{
    const QString mid = m_hub->mid();
    // With any of the three values missing it returns before anything is sent, bound or reset.
    if (mid.isEmpty() || mid == QLatin1String("0") || m_deviceToken.trimmed().isEmpty() || m_clientId.trimmed().isEmpty())
        return;
    if (const auto network = m_hub->networkModule()) {
        auto param = ServiceParam::param(kDeviceRegistration);
        param->put(QStringLiteral("mFlag"), m_clientId);
        param->put(QStringLiteral("pushType"), kPushTypeDesktop);
        // No callbacks are given, so nobody waits for the answer: the alias is bound and the badge
        // reset even if the request fails.
        network->baseNetworkTask(param, nullptr, nullptr);
    }
    PushClient::shared()->bindAlias(mid, QStringLiteral("seq-1"));
    resetBadge();
}

void PelmoAppDelegate::resetBadge()
{
    PelmoTabBadges::resetBadge();
}

// The receive module always comes first. The push client is told only when a completion is given,
// and that completion is called last.
void PelmoAppDelegate::didReceiveRemoteNotification(const QVariantMap &userInfo, std::function<void(int)> fetchCompletion)
{
    if (const auto receive = m_hub->msgReceiveModule())
        receive->didReceiveRemoteNotification(userInfo);
    if (fetchCompletion) {
        PushClient::shared()->handleRemoteNotification(userInfo);
        fetchCompletion(kFetchNewData);
    }
}

void PelmoAppDelegate::willPresentNotification(const LocalNotification &notification, bool pushTrigger)
{
    // A notice raised by push carries its data to the receive module; others are matched to a
    // reminder handler by their type.
    if (pushTrigger) {
        if (const auto receive = m_hub->msgReceiveModule())
            receive->didReceiveRemoteNotification(notification.userInfo);
        return;
    }
    didReceiveLocalNotification(notification);
}

void PelmoAppDelegate::didReceiveLocalNotification(const LocalNotification &notification)
{
    const QString type = notification.userInfo.value(QStringLiteral("type")).toString();
    ReminderHandler handler;
    {
        // The handler is copied under the lock and called after it is released. It may thus
        // register or remove handlers itself, which would deadlock if the mutex were still held.
        QMutexLocker guard(&g_reminderLock);
        handler = reminderHandlers().value(type);
    }
    // An unknown or absent type finds an empty handler and the notice is dropped silently.
    if (handler)
        handler(notification);
}

// A second handler for a type replaces the first, and an empty one removes the entry. May be
// called from any thread as far as the table is concerned.
void PelmoAppDelegate::registerReminderHandler(const QString &type, ReminderHandler handler)
{
    QMutexLocker guard(&g_reminderLock);
    if (handler)
        reminderHandlers().insert(type, std::move(handler));
    else
        reminderHandlers().remove(type);
}

void PelmoAppDelegate::pushClientDidRegisterClient(const QString &clientId)
{
    Log::debug(QStringLiteral("push client registered"));
    // The id is only stored; it reaches the gateway with the next sendDeviceToken.
    m_clientId = clientId;
}

void PelmoAppDelegate::pushClientDidOccurError(const QString &description)
{
    Log::warning(description);
}

void PelmoAppDelegate::pushClientDidReceivePayload(const QByteArray &payload, const QString &taskId,
                                                   const QString &messageId, bool offline, const QString &)
{
    const QString text = payload.isNull() ? QString() : QString::fromUtf8(payload);
    Log::debug(QStringLiteral("taskId=%1,messageId:%2,payloadMsg:%3%4")
                   .arg(taskId, messageId, text, offline ? QStringLiteral("<离线消息>") : QString()));
    // The message serves as a wake-up: the receive module gets an empty map, and the payload text
    // goes no further than the log.
    if (hasLoginMember()) {
        if (const auto receive = m_hub->msgReceiveModule())
            receive->didReceiveRemoteNotification(QVariantMap());
    }
    // Receipt is reported even when nobody is logged in and the message was not passed on.
    PushClient::shared()->sendFeedbackMessage(kPushFeedbackAction, taskId, messageId);
}

void PelmoAppDelegate::pushClientDidSendMessage(const QString &messageId, int result)
{
    Log::debug(QStringLiteral("Received sendmessage:%1 result:%2").arg(messageId).arg(result));
}

// ---- URLs ----

bool PelmoAppDelegate::openURL(const QUrl &url)
{
    // True means the URL was dealt with, which includes a file that was refused; only the last
    // line leaves the answer to another client.
    const QString text = url.toString(QUrl::FullyEncoded);
    if (text.startsWith(kFileScheme)) {
        // Only an existing regular file of this machine is offered to send.
        const QFileInfo file(url.toLocalFile());
        if (!url.isLocalFile() || !file.exists() || !file.isFile() || !file.isReadable()) {
            Log::warning(QStringLiteral("incoming file not readable; ignored"));
            return true;
        }
        // The picker sends only from the inbox: the file is copied in now.
        const QString path = ShareInbox::copyIn(file.absoluteFilePath());
        if (path.isEmpty()) {
            Log::warning(QStringLiteral("incoming file could not be kept; ignored"));
            return true;
        }
        std::shared_ptr<LoginUserData> user;
        // The user is read from the database rather than from the hub, since a file can arrive
        // before the hub has a member. The pointer stays null without a database or a stored user.
        if (QVRDBHelper *db = m_hub->dbModule())
            user = db->searchSingle<LoginUserData>();
        // The key is restored before the user is handed to the hub below.
        if (user)
            user->restoreKey();
        // Captures the path by value, because the login callback may run long after openURL has
        // returned. Gives null when the picker screen is missing.
        auto makePicker = [path]() -> ViewController * {
            ViewController *picker =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ExteriorShareRootViewController"));
            if (!picker)
                return nullptr;
            picker->setProperty("sendFilePath", path);
            return new BaseNavViewController(picker);
        };
        // A stored user without a company does not count as ready to send and is led to the login
        // like a stranger.
        if (user && !user->coId().isEmpty()) {
            if (user->loginType > LoginUserData::kLoginByPassword)
                m_bOtherLogin = true;
            m_hub->setLoginUser(user);
            setRootViewController(makePicker());
            return true;
        }
        ViewController *login =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginRegNavViewController"));
        if (auto *flow = dynamic_cast<LoginFlowProtocol *>(login)) {
            // Set up before the screen is shown, so a quick login cannot miss the callback.
            flow->setBBack(false);
            // The callback is kept by the login screen and may outlast it, so it holds a guarded
            // pointer and does nothing once the screen is gone.
            QPointer<ViewController> weakFlow(login);
            flow->setLoginSuccessCallback([weakFlow, makePicker](const std::shared_ptr<LoginUserData> &) {
                if (!weakFlow)
                    return;
                // After the login the picker is presented over the flow, whereas a member already
                // known gets it as the root screen.
                if (ViewController *picker = makePicker())
                    weakFlow->presentViewController(picker, true);
            });
        }
        setRootViewController(login);
        return true;
    }
    // The payment's return is recognised by host alone. True is given back without regard to the
    // result, and the red packet client hears of it only when the status is the paid one.
    if (url.host() == QLatin1String("safepay")) {
        PaymentClient::shared()->processOrderWithPaymentResult(url, [](const QVariantMap &result) {
            Log::info(QStringLiteral("App Delegate 8.0 result = %1").arg(result.value(QStringLiteral("resultStatus")).toString()));
            if (result.value(QStringLiteral("resultStatus")).toString() == QLatin1String(PaymentClient::kPaidStatus))
                RedPacketClient::shared()->paymentDone();
        });
        return true;
    }
    // Whatever is neither a local file nor a payment is offered to the share client, whose answer
    // becomes the result.
    return ShareClient::shared()->handleOpenURL(url);
}

// ---- life cycle ----

void PelmoAppDelegate::applicationDidBecomeActive()
{
    // The life cycle object acts first, then listeners are told, and last the contacts are
    // refreshed from the server.
    m_lifeCycle->appBecomeActive();
    NotificationCenter::defaultCenter().post(kDidBecomeActiveNotification);
    if (const auto contacts = m_hub->contactModule())
        contacts->updateCompanyContactsFromServer(nullptr, QString());
}

void PelmoAppDelegate::applicationDidEnterBackground()
{
    // Without a member the badge is left as it is.
    if (!hasLoginMember())
        return;
    const auto receive = m_hub->msgReceiveModule();
    // A missing receive module counts as nothing unread, which resets the badge; with 3 unread the
    // badge is set to 3.
    const int total = receive ? receive->unreadCountAll() : 0;
    if (total < 1)
        resetBadge();
    else
        PelmoTabBadges::setBadge(total);
}

void PelmoAppDelegate::performFetch(std::function<void(int)> completion)
{
    // The client is only resumed: completion follows at once and reports new data whether or not
    // any has come.
    PushClient::shared()->resume();
    if (completion)
        completion(kFetchNewData);
}
