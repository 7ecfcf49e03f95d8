/*
 * Builds the hub's modules, holds the session and company state, and wires message handlers,
 * network handlers and account hooks together. Features first put makers and factories into a
 * process-wide table; nobusinessConfig() then runs the makers once, and each configuration() pass
 * asks the message factories for handlers that are still absent. Session, company and chat state
 * each have their own mutex, while the module pointers have none and rely on the main thread.
 * Change notices go out after the locks are released, so that listeners can call back into the
 * hub.
 */
#include "PelmoMainModule.h"

#include "Cache/QVRFileCache.h"
#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "foundation/Dispatch.h"
#include "Foundation/NSStrUtil.h"
#include "Image/QVRImageDownloader.h"
#include "foundation/Log.h"
#include "Network/QVRBaseNetworkModule.h"
#include "Network/QVRUploadFileModule.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Hub/UserModuleProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "UIKit/DialogUtil.h"
#include "ui/ProgressHUD.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QTimer>
#include <map>

namespace {

// One mutex guards all three tables. They belong to the process, not to a hub, so every hub
// constructed draws on the same registrations.
struct Plugs {
    std::mutex lock;
    std::map<PelmoMainModule::ModuleSlot, PelmoMainModule::ModuleMaker> modules;
    std::map<PelmoMainModule::MessageHandleSlot, PelmoMainModule::MessageHandleFactory> handles;
    std::map<PelmoMainModule::NetworkHandleSlot, PelmoMainModule::NetworkHandleFactory> network;
};

Plugs &plugs()
{
    // A function-local static is built on first use, so a registration made from another file's
    // static initializer already finds the tables.
    static Plugs p;
    return p;
}

template <class Map, class Key>
typename Map::mapped_type plugFor(const Map &map, Key key)
{
    // Returns a copy, so the caller runs the maker or factory after the lock is released. Run
    // under this non-recursive mutex, a maker that registers something itself would deadlock. An
    // unfilled slot gives an empty function, which tests false.
    std::lock_guard<std::mutex> guard(plugs().lock);
    const auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type() : it->second;
}

// The shared file cache is a process object; the image downloader holds it
// without owning it.
std::shared_ptr<QVRCacheProtocol> sharedFileCache()
{
    return std::shared_ptr<QVRCacheProtocol>(&QVRFileCache::shareCache(), [](QVRCacheProtocol *) {});
}

PelmoMainModule *registeredHub()
{
    // Null when nothing is registered or when the registered main module is of another type; the
    // hooks below check for that.
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

// The conversation list's images from the disk cache into the memory
// cache; the keys it put there.
QStringList preloadImages(QVRDBHelper *db, const std::shared_ptr<ContactModuleProtocol> &contacts, const QString &member,
                          const QString &company)
{
    // Works in three steps: read the conversation rows, derive a cache key from each, then copy
    // the images found on disk into memory. It uses only its arguments and shared caches, because
    // configuration() runs it on a background queue.
    QStringList keys;
    if (!db)
        return keys;
    struct Row {
        int dataType;
        QString entityId;
        QString friendId;
    };
    // Rows are copied out first, so that the contact look-ups and disk reads happen after the
    // database block has ended.
    QList<Row> rows;
    db->readExecuteDB(
        [&](QVRDatabase *connection) {
            if (!connection)
                return;
            // The table may not exist yet on a new database; then no rows are read and the result
            // is empty.
            auto exists = connection->executeQuery(
                QStringLiteral("select 1 from sqlite_master where type='table' and name='PelmoMsgGroupData'"));
            if (!exists || !exists->next())
                return;
            // Ends the first query before the next one starts on the same connection.
            exists.reset();
            QString sql = QStringLiteral("select dataType, entityId, friendId from PelmoMsgGroupData where userMid=?");
            // Tests for null, not for empty: coId() returns a null string without a login user,
            // and only then are rows of type 8 left out.
            if (company.isNull())
                sql += QStringLiteral(" and (dataType+0)<>8");
            // Adding 0 makes SQLite compare numbers even if the column holds text: 10 then sorts
            // before 9, where as text "9" would come first.
            sql += QStringLiteral(" order by sortIndex+0 desc,currentTime desc limit 1000 offset 0");
            auto rs = connection->executeQuery(sql, {member});
            while (rs && rs->next())
                rows.append(Row{rs->intForColumnIndex(0), rs->stringForColumnIndex(1), rs->stringForColumnIndex(2)});
        },
        QStringLiteral("PelmoMsgGroupData"));

    for (const Row &row : std::as_const(rows)) {
        // The keys must be spelled exactly as the images were stored. A type 3 row with entityId
        // 12 gives "mutil:12"; a type 1 row whose contact has the logo "a.png" gives "a.png&th=4".
        // Other types, and contacts without a logo, add no key.
        if (row.dataType == 3) {
            keys.append(QStringLiteral("mutil:%1").arg(row.entityId));
        } else if (row.dataType == 1) {
            const auto person = contacts ? contacts->getContact(row.friendId, company) : std::nullopt;
            if (person && !person->mLogo.isEmpty())
                keys.append(QStringLiteral("%1&th=4").arg(person->mLogo));
        }
    }

    QStringList preloaded;
    // This is the cache nobusinessConfig() gave the downloader; without one there is nowhere to
    // put the images.
    const std::shared_ptr<QVRCacheProtocol> memory = QVRImageDownloader::shareDownLoader().fileCache();
    if (!memory)
        return preloaded;
    for (const QString &cacheKey : std::as_const(keys)) {
        const QImage image = QVRFileCache::shareCache().getImageFromDisk(cacheKey);
        // An image that is not on disk is skipped, not fetched, and its key is missing from the
        // result.
        if (image.isNull())
            continue;
        memory->storeToMemoryCache(QVariant::fromValue(image), cacheKey);
        preloaded.append(cacheKey);
    }
    return preloaded;
}


}  // namespace

PelmoMainModule *PelmoMainModule::mainModule()
{
    // Never destroyed: modules hold Qt objects that must not outlive the
    // application object at exit.
    static PelmoMainModule *hub = [] {
        auto *created = new PelmoMainModule;
        // Registered inside the initializer, so the hub is published exactly once, even if several
        // threads make the first call together.
        PelmoMainModuleProtocol::setMainModule(created);
        return created;
    }();
    return hub;
}

// The database helper is taken here already, so company look-ups work before nobusinessConfig()
// has run.
PelmoMainModule::PelmoMainModule() : m_dbModule(QVRDBHelper::shareDBHelper()) {}

PelmoMainModule::~PelmoMainModule()
{
    // Several observers capture this hub; left registered, they would be called on a destroyed
    // object.
    for (const NotificationCenter::Token token : std::as_const(m_observerTokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

void PelmoMainModule::registerModuleMaker(ModuleSlot slot, ModuleMaker maker)
{
    std::lock_guard<std::mutex> guard(plugs().lock);
    // The last registration for a slot wins. One made after nobusinessConfig() has passed the slot
    // is stored, but that hub does not run it.
    plugs().modules[slot] = std::move(maker);
}

void PelmoMainModule::registerMessageHandleFactory(MessageHandleSlot slot, MessageHandleFactory factory)
{
    std::lock_guard<std::mutex> guard(plugs().lock);
    // Unlike a module maker, a factory registered late still takes effect: the next
    // configuration() pass picks it up if its slot has no handler yet.
    plugs().handles[slot] = std::move(factory);
}

void PelmoMainModule::registerNetworkHandleFactory(NetworkHandleSlot slot, NetworkHandleFactory factory)
{
    std::lock_guard<std::mutex> guard(plugs().lock);
    plugs().network[slot] = std::move(factory);
}

// ---- session ----

std::shared_ptr<LoginUserData> PelmoMainModule::loginUser() const
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    // Loading happens under the lock, so threads arriving together share one record; loadStored()
    // must therefore not ask the hub for the login user. After setLoginUser() with null, the next
    // call reads storage again.
    if (!m_loginUser)
        m_loginUser = LoginUserData::loadStored();
    return m_loginUser;
}

void PelmoMainModule::setLoginUser(const std::shared_ptr<LoginUserData> &user)
{
    std::lock_guard<std::mutex> guard(m_sessionLock);
    m_loginUser = user;
}

std::shared_ptr<BaseData> PelmoMainModule::loginRecord() const
{
    return loginUser();
}

QString PelmoMainModule::mid() const
{
    const auto user = loginUser();
    // Only a null mid becomes "0"; an empty one that is not null is returned as it is.
    return user && !user->mid.isNull() ? user->mid : QStringLiteral("0");
}

QString PelmoMainModule::coId() const
{
    const auto user = loginUser();
    return user ? user->coId() : QString();
}

QString PelmoMainModule::key() const
{
    const auto user = loginUser();
    return user ? user->key : QString();
}

QVRDBHelper *PelmoMainModule::dbModule() const
{
    return m_dbModule;
}

std::optional<PelmoContactSummary> PelmoMainModule::contact(const QString &member, const QString &company) const
{
    return m_contactModule ? m_contactModule->getContact(member, company) : std::nullopt;
}

int PelmoMainModule::userRoleId(const QString &company) const
{
    // Role 1 is the answer while no user module is plugged in.
    return m_userModuleProtocol ? int(m_userModuleProtocol->userRoleId(company)) : 1;
}

// ---- companies ----

std::shared_ptr<CoInfoData> PelmoMainModule::getCoInfoByCoId(const QString &company)
{
    {
        // The lock covers only this look-up. It has to be free again before addCos() below, which
        // takes the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(m_companyLock);
        if (!m_coDics.isEmpty() && NSStrUtil::notEmptyOrNull(company))
            return m_coDics.value(company);
    }
    if (!m_dbModule)
        return nullptr;
    if (NSStrUtil::isEmptyOrNull(company))
        return m_dbModule->searchSingle<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {mid()}));
    auto row = m_dbModule->searchSingle<CoInfoData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {mid(), company}));
    // Caching goes through addCos(), so even this look-up announces a company change when it finds
    // a row. A missing row is neither cached nor announced.
    addCos(row);
    return row;
}

void PelmoMainModule::addCoses(const QList<std::shared_ptr<CoInfoData>> &companies)
{
    // Built outside the lock and then swapped in whole, so readers see either the old or the new
    // set. Null entries are dropped, and of two entries with the same id the later one stays.
    QHash<QString, std::shared_ptr<CoInfoData>> fresh;
    for (const auto &company : companies) {
        if (company)
            fresh.insert(company->coId(), company);
    }
    {
        std::lock_guard<std::mutex> guard(m_companyLock);
        m_coDics = fresh;
    }
    // Announced after the lock is released, since a listener may well read the companies again.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Company);
}

void PelmoMainModule::addCos(const std::shared_ptr<CoInfoData> &company)
{
    if (!company)
        return;
    {
        std::lock_guard<std::mutex> guard(m_companyLock);
        m_coDics.insert(company->coId(), company);
    }
    // Every stored company change passes here: screens showing companies follow.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Company, company->coId());
}

QHash<QString, std::shared_ptr<CoInfoData>> PelmoMainModule::coDics() const
{
    std::lock_guard<std::mutex> guard(m_companyLock);
    return m_coDics;
}

// ---- base set-up ----

void PelmoMainModule::nobusinessConfig()
{
    if (m_baseConfigured)
        return;
    // Set before the work starts, so a maker that calls back into this method returns at once
    // instead of building everything twice.
    m_baseConfigured = true;

    // Comes before the module makers, so that each of them can already use networkModule().
    m_networkModule = std::make_shared<PelmoNetModule>();
    m_networkModule->setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
    m_networkModule->setResponseClass(&PelmoResponseModel::staticMetaObject);
    addNetworkHandles();

    m_dbModule = QVRDBHelper::shareDBHelper();

    // The shared transfer modules. Their file-key converters and the upload
    // configurator belong to the file transfer feature, whose module maker
    // sets them.
    QVRUploadFileModule::shareModule()->setResponseClass(&PelmoResponseModel::staticMetaObject);
    QVRImageDownloader::shareDownLoader().setFileCache(sharedFileCache());

    // Runs slots 0 to 17 and leaves out MapManager, 18. The order is a promise to the makers: Chat
    // (5) can find the contact module made by slot 4, but not yet the one of Discuss (6). The
    // casts need the enum to stay without gaps.
    for (int slot = int(ModuleSlot::FileUpload); slot <= int(ModuleSlot::PlugManager); ++slot) {
        if (const ModuleMaker maker = plugFor(plugs().modules, ModuleSlot(slot)))
            maker(*this);
    }

    QVRBaseNetworkModule::configLog(true);
    QVRFileCache::configLog(true);

    if (const ModuleMaker maker = plugFor(plugs().modules, ModuleSlot::MapManager))
        maker(*this);

    fillAccountHooks();
}

void PelmoMainModule::addNetworkHandles()
{
    // First, as it never ends the walk: it only watches.
    const auto watch = std::make_shared<ConnectionWatch>();
    // The same watch object goes into both lists, so it sees failed and completed requests alike.
    m_networkModule->addFailedHandle(watch);
    m_networkModule->addCompleteHandle(watch);
    if (const auto make = plugFor(plugs().network, NetworkHandleSlot::LogoutFailed))
        m_networkModule->addFailedHandle(make());
    if (const auto make = plugFor(plugs().network, NetworkHandleSlot::LeaveFailed))
        m_networkModule->addFailedHandle(make());
    m_networkModule->addFailedHandle(std::make_shared<NetErrorHandle>([](const QString &text) {
        DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text);
    }));
    if (const auto make = plugFor(plugs().network, NetworkHandleSlot::LoadContactPre))
        m_networkModule->addPreCompleteHandle(make());
}

void PelmoMainModule::fillAccountHooks()
{
    // The hooks look the hub up when called, so they never reach a hub that
    // is gone.
    AccountHooks &hooks = AccountHooks::shared();
    hooks.loginUser = [] {
        PelmoMainModule *hub = registeredHub();
        return hub ? hub->loginUser() : nullptr;
    };
    hooks.setLoginUser = [](const std::shared_ptr<LoginUserData> &user) {
        if (PelmoMainModule *hub = registeredHub())
            hub->setLoginUser(user);
    };
    hooks.configuration = [] {
        if (PelmoMainModule *hub = registeredHub())
            hub->configuration();
    };
    hooks.networkModule = []() -> PelmoNetModule * {
        PelmoMainModule *hub = registeredHub();
        // Hands out a plain pointer that is valid only as long as the hub keeps this module;
        // callers should not store it.
        return hub ? hub->networkModule().get() : nullptr;
    };
    hooks.deleteAllDataWithCoId = [](const QString &company) {
        DatabaseConfiguration::deleteAllDataWithCoId(company);
    };
    hooks.plugManage = [](const QString &company) {
        PelmoMainModule *hub = registeredHub();
        if (hub && hub->plugManager())
            hub->plugManager()->plugManage(company);
    };
}

void PelmoMainModule::onGetNetworkState(int state)
{
    // State 0 is logged as being connected; any other value is logged with its number.
    if (state == 0)
        Log::info(QStringLiteral("联网成功"));
    else
        Log::info(QStringLiteral("onGetNetworkState %1").arg(state));
}

void PelmoMainModule::updateBottomBadge(int which)
{
    if (m_operations.updateBottomBadge)
        m_operations.updateBottomBadge(which);
}

// ---- configuration pass ----

void PelmoMainModule::configuration()
{
    Log::debug(QStringLiteral("调用基本配置"));
    // Order matters here: handlers first, then the tables, and only then the word to the receive
    // module, whose parked messages need both.
    _baseConfiguration();
    DatabaseConfiguration::baseConfiguration();
    // Handlers and tables are in place: the engine may offer what it parked.
    if (m_msgReceiveModule)
        m_msgReceiveModule->handlesRegistered();
    if (m_operations.updateJRMFIconForced)
        m_operations.updateJRMFIconForced(false);
    // Off the main thread: a thousand conversations' contact look-ups and
    // disk reads held the first draw of the conversation tab.
    DispatchQueue::globalQueue()->async(
        [db = m_dbModule, contacts = m_contactModule, member = mid(), company = coId()] {
            preloadImages(db, contacts, member, company);
        });
}

void PelmoMainModule::_baseConfiguration()
{
    // Records a killed process left half done; only once per process, so
    // that a login does not fail the transfers this process started.
    if (!m_launchCorrected) {
        // Set even if some modules are still null, so a module plugged in after the first pass
        // gets no launch correction.
        m_launchCorrected = true;
        if (m_fileUploadModule)
            m_fileUploadModule->correctionLaunching();
        if (m_fileDownloadModule)
            m_fileDownloadModule->correctionLaunching();
        if (m_msgSenderMoudle)
            m_msgSenderMoudle->correctionLaunching();
        if (m_chatModule)
            m_chatModule->correctionLaunching();
        if (m_discussModule)
            m_discussModule->correctionLaunching();
    }
    // Follows the corrections, so that what is sent from now on is not mistaken for something a
    // killed process left behind.
    if (m_msgSenderMoudle)
        m_msgSenderMoudle->autoUploadMsg();

    // Each handler once per receive module, in the fixed order.
    if (m_msgReceiveModule) {
        // A replaced receive module has none of the handlers, so the record starts afresh. The
        // stored address is only compared, never followed.
        if (m_handlesOwner != m_msgReceiveModule.get()) {
            m_handlesOwner = m_msgReceiveModule.get();
            m_registeredHandles.clear();
        }
        for (int slot = 0; slot < kMessageHandleCount; ++slot) {
            const auto kind = MessageHandleSlot(slot);
            if (m_registeredHandles.contains(kind))
                continue;
            const MessageHandleFactory make = plugFor(plugs().handles, kind);
            // An empty slot is not recorded, so each later pass tries it again. A handler that
            // arrives late goes to the end: with Task and Project added first, a later Discuss
            // gives Task, Project, Discuss.
            if (!make)
                continue;
            if (auto handle = make()) {
                m_msgReceiveModule->addHandle(handle);
                m_registeredHandles.append(kind);
            }
        }
    }

    installObservers();
}

void PelmoMainModule::installObservers()
{
    // The token list doubles as the once-only flag, so repeated configuration passes add no second
    // set of observers.
    if (!m_observerTokens.isEmpty())
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Starts a chain: a company change posts the view update, and the last observer below answers
    // that by refreshing all three badges. Both steps move to the main thread if the notice came
    // from another one.
    m_observerTokens.append(center.addObserver(kCurrentCompanyChangeNotification, [](const Notification &) {
        auto post = [] { NotificationCenter::defaultCenter().post(kViewControllerUpdateNotification, 1); };
        if (isMainThread())
            post();
        else
            dispatchMainAsync(post);
    }));
    m_observerTokens.append(center.addObserver(kContactLoadProgressNotification, [this](const Notification &n) {
        // Looked up when the notice arrives, so the operation may be supplied after the observers
        // are installed.
        if (m_operations.showContactLoadHUD)
            m_operations.showContactLoadHUD(n);
    }));
    m_observerTokens.append(center.addObserver(kJoinNewCompanyNotification, [this](const Notification &n) {
        if (m_operations.joinNewCompany)
            m_operations.joinNewCompany(n);
    }));
    m_observerTokens.append(center.addObserver(kViewControllerUpdateNotification, [this](const Notification &) {
        auto badges = [this] {
            updateBottomBadge(1);
            updateBottomBadge(2);
            updateBottomBadge(3);
        };
        if (isMainThread())
            badges();
        else
            dispatchMainAsync(badges);
    }));
}

QList<PelmoMainModule::MessageHandleSlot> PelmoMainModule::registeredMessageHandles() const
{
    return m_registeredHandles;
}

QStringList PelmoMainModule::preloadConversationImages()
{
    return preloadImages(m_dbModule, m_contactModule, mid(), coId());
}

// ---- state ----

ViewController *PelmoMainModule::currentController() const
{
    // Held in a QPointer, so this turns null once the controller is destroyed; check it on each
    // use.
    return m_currentController;
}

void PelmoMainModule::setCurrentController(ViewController *controller)
{
    m_currentController = controller;
}

QString PelmoMainModule::isChat() const
{
    // A QString cannot be an atomic like the neighbouring flags, so a mutex guards it and the
    // reader gets its own copy.
    std::lock_guard<std::mutex> guard(m_chatLock);
    return m_isChat;
}

void PelmoMainModule::setIsChat(const QString &value)
{
    std::lock_guard<std::mutex> guard(m_chatLock);
    m_isChat = value;
}

ProgressHUD *PelmoMainModule::HUD() const
{
    return m_HUD;
}

void PelmoMainModule::setHUD(ProgressHUD *hud)
{
    // The hub does not own the HUD; the pointer clears itself when the HUD is deleted.
    m_HUD = hud;
}
