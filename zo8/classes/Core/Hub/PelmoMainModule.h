#pragma once

// The hub: the one object through which screens and modules reach the login
// user, the member's companies and every module of the process.
//
// mainModule() creates it on first use and registers it as the
// PelmoMainModuleProtocol of the process; it then lives until the process
// ends. Tests construct their own and register them with setMainModule().
//
// Modules of features that are not part of this build stay null; callers
// cope with that. A feature plugs its module in by registering a maker for
// its slot before nobusinessConfig() runs (the makers run in the fixed
// module order), or later through the field's setter. Message handlers and
// the network module's failure handlers are plugged in the same way.
//
// Call on the main thread, except the read-only session look-ups (mid, coId,
// key, loginUser) and the flags read by the receive engine, which are safe
// from any thread.

#include "Core/Hub/ChatModuleProtocol.h"
#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/DiscussModuleProtocol.h"
#include "Core/Hub/LocationTrackerProtocol.h"
#include "Core/Hub/PelmoFileDownloadModuleProtocol.h"
#include "Core/Hub/PelmoFileUploadModuleProtocol.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoMessageHandleProtocol.h"
#include "Core/Hub/PelmoMsgReceiveModuleProtocol.h"
#include "Core/Hub/PelmoMsgSenderModuleProtocol.h"
#include "Core/Hub/PelmoNotificaitonModuleProtocol.h"
#include "Core/Hub/PelmoPlugManagerProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/QVRNetworkResponseHandleProtocol.h"
#include "foundation/NotificationCenter.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class ApprovalModule;
class CoInfoData;
class CostProjectModule;
class CRMModule;
class LoginUserData;
class MyWalletMoudle;
class NoticeModule;
class PelmoNetModule;
class ProgressHUD;
class ProjectModule;
class QTimer;
class TaskModule;
class UserModule;
class UserModuleProtocol;
class ViewController;
class WorkCycleModule;

class PelmoMainModule : public PelmoMainModuleProtocol {
public:
    // Module slots in the order nobusinessConfig creates them.
    enum class ModuleSlot {
        FileUpload,
        FileDownload,
        MsgReceive,
        MsgSender,
        Contact,
        Chat,
        Discuss,
        User,
        Notification,
        WorkCycle,
        Task,
        Project,
        CostProject,
        Notice,
        CRM,
        Approval,
        Wallet,
        PlugManager,
        MapManager,  // started last, after the library's debug logs are on
    };
    using ModuleMaker = std::function<void(PelmoMainModule &hub)>;

    // The sixteen incoming-message handlers, in dispatch order.
    enum class MessageHandleSlot {
        Task,
        Discuss,
        Project,
        CostProject,
        Share,
        Notice,
        Chat,
        Contact,
        Login,
        Exterior,
        WorkCycle,
        CRM,
        Approval,
        Attend,
        Wallet,
        FileSystem,
    };
    static constexpr int kMessageHandleCount = 16;
    using MessageHandleFactory = std::function<std::shared_ptr<PelmoMessageHandleProtocol>()>;

    // The network module's handlers of other features, added in this order
    // (the network-error handler follows the two failure handlers).
    enum class NetworkHandleSlot { LogoutFailed, LeaveFailed, LoadContactPre };
    using NetworkHandleFactory = std::function<QVRNetworkResponseHandlePtr()>;

    // Operations of the hub's second half that other parts of the core
    // supply; unset ones are skipped.
    struct Operations {
        std::function<void(int which)> updateBottomBadge;
        std::function<void(const Notification &)> showContactLoadHUD;
        std::function<void(const Notification &)> joinNewCompany;
        std::function<void(bool forced)> updateJRMFIconForced;
    };

    static inline const QString kCurrentCompanyChangeNotification =
        QStringLiteral("PelmoCurrentCompanyChangeNotification");
    static inline const QString kContactLoadProgressNotification =
        QStringLiteral("PelmoContactLoadProgressNotification");
    static inline const QString kJoinNewCompanyNotification = QStringLiteral("PelmoJoinNewCompanyNotification");
    static inline const QString kViewControllerUpdateNotification =
        QStringLiteral("PelmoViewControllerUpdateNotification");

    // The process's hub, created and registered on the first call.
    static PelmoMainModule *mainModule();

    PelmoMainModule();
    ~PelmoMainModule() override;
    PelmoMainModule(const PelmoMainModule &) = delete;
    PelmoMainModule &operator=(const PelmoMainModule &) = delete;

    // ---- plugging in (process-wide, before nobusinessConfig) ----
    static void registerModuleMaker(ModuleSlot slot, ModuleMaker maker);
    static void registerMessageHandleFactory(MessageHandleSlot slot, MessageHandleFactory factory);
    static void registerNetworkHandleFactory(NetworkHandleSlot slot, NetworkHandleFactory factory);

    // ---- session ----
    // The login record: the held one, else the first stored row of
    // LoginUserData, else the stored dictionary copy; null when none.
    std::shared_ptr<LoginUserData> loginUser() const;
    // Keeps the record (null clears it); nothing else.
    void setLoginUser(const std::shared_ptr<LoginUserData> &user);

    // PelmoMainModuleProtocol.
    std::shared_ptr<BaseData> loginRecord() const override;
    QString mid() const override;  // "0" without a login member
    QString coId() const override;
    QString key() const override;
    QVRDBHelper *dbModule() const override;
    std::optional<PelmoContactSummary> contact(const QString &mid, const QString &coId) const override;
    int userRoleId(const QString &coId) const override;

    // ---- companies ----
    // From the dictionary when it holds any company and the id is not empty
    // (null for a company it lacks); with an empty id the member's first
    // stored company; else the member's stored row, which is then cached.
    std::shared_ptr<CoInfoData> getCoInfoByCoId(const QString &coId);
    // A non-empty list replaces the dictionary; an empty one empties it.
    void addCoses(const QList<std::shared_ptr<CoInfoData>> &companies);
    // Stores one company under its id; null changes nothing.
    void addCos(const std::shared_ptr<CoInfoData> &company);
    QHash<QString, std::shared_ptr<CoInfoData>> coDics() const;

    // ---- start-up ----
    // Base set-up: network module and its handlers, database helper, shared
    // transfer modules, every module in the fixed order. Runs once.
    void nobusinessConfig();
    // The configuration pass, at launch and after every login. Its
    // per-session part is idempotent: launch corrections run once per
    // process, each handler and observer is registered once.
    void configuration();
    void _baseConfiguration();
    // The conversation list's images from the disk cache into memory; the
    // cache keys it preloaded.
    QStringList preloadConversationImages();
    // The map client's network state.
    void onGetNetworkState(int state);
    // Calls the second half's badge update (1 contacts, 2 work, 3 me).
    void updateBottomBadge(int which);

    Operations &operations() { return m_operations; }

    // ---- modules (owned) ----
    std::shared_ptr<PelmoNetModule> networkModule() const { return m_networkModule; }
    void setNetworkModule(std::shared_ptr<PelmoNetModule> module) { m_networkModule = std::move(module); }
    void setDbModule(QVRDBHelper *db) { m_dbModule = db; }
    std::shared_ptr<PelmoNotificaitonModuleProtocol> notificationModule() const { return m_notificationModule; }
    void setNotificationModule(std::shared_ptr<PelmoNotificaitonModuleProtocol> m) { m_notificationModule = std::move(m); }
    std::shared_ptr<PelmoFileUploadModuleProtocol> fileUploadModule() const { return m_fileUploadModule; }
    void setFileUploadModule(std::shared_ptr<PelmoFileUploadModuleProtocol> m) { m_fileUploadModule = std::move(m); }
    std::shared_ptr<PelmoFileDownloadModuleProtocol> fileDownloadModule() const { return m_fileDownloadModule; }
    void setFileDownloadModule(std::shared_ptr<PelmoFileDownloadModuleProtocol> m) { m_fileDownloadModule = std::move(m); }
    std::shared_ptr<PelmoMsgReceiveModuleProtocol> msgReceiveModule() const { return m_msgReceiveModule; }
    void setMsgReceiveModule(std::shared_ptr<PelmoMsgReceiveModuleProtocol> m) { m_msgReceiveModule = std::move(m); }
    std::shared_ptr<PelmoMsgSenderModuleProtocol> msgSenderMoudle() const { return m_msgSenderMoudle; }
    void setMsgSenderMoudle(std::shared_ptr<PelmoMsgSenderModuleProtocol> m) { m_msgSenderMoudle = std::move(m); }
    std::shared_ptr<ContactModuleProtocol> contactModule() const { return m_contactModule; }
    void setContactModule(std::shared_ptr<ContactModuleProtocol> m) { m_contactModule = std::move(m); }
    std::shared_ptr<ChatModuleProtocol> chatModule() const { return m_chatModule; }
    void setChatModule(std::shared_ptr<ChatModuleProtocol> m) { m_chatModule = std::move(m); }
    std::shared_ptr<UserModule> userModule() const { return m_userModule; }
    // What the core uses of it.
    std::shared_ptr<UserModuleProtocol> userModuleProtocol() const { return m_userModuleProtocol; }
    // A template, so that the account feature's type is complete where it
    // is set and the hub needs only its interface.
    template <class Module>
    void setUserModule(std::shared_ptr<Module> m)
    {
        m_userModuleProtocol = m;
        m_userModule = std::move(m);
    }
    std::shared_ptr<DiscussModuleProtocol> discussModule() const { return m_discussModule; }
    void setDiscussModule(std::shared_ptr<DiscussModuleProtocol> m) { m_discussModule = std::move(m); }
    std::shared_ptr<WorkCycleModule> workCycleModule() const { return m_workCycleModule; }
    void setWorkCycleModule(std::shared_ptr<WorkCycleModule> m) { m_workCycleModule = std::move(m); }
    std::shared_ptr<TaskModule> taskModule() const { return m_taskModule; }
    void setTaskModule(std::shared_ptr<TaskModule> m) { m_taskModule = std::move(m); }
    std::shared_ptr<ProjectModule> projectModule() const { return m_projectModule; }
    void setProjectModule(std::shared_ptr<ProjectModule> m) { m_projectModule = std::move(m); }
    std::shared_ptr<CostProjectModule> costprojectModule() const { return m_costprojectModule; }
    void setCostprojectModule(std::shared_ptr<CostProjectModule> m) { m_costprojectModule = std::move(m); }
    std::shared_ptr<NoticeModule> noticeModule() const { return m_noticeModule; }
    void setNoticeModule(std::shared_ptr<NoticeModule> m) { m_noticeModule = std::move(m); }
    std::shared_ptr<CRMModule> crmMoudule() const { return m_crmMoudule; }
    void setCrmMoudule(std::shared_ptr<CRMModule> m) { m_crmMoudule = std::move(m); }
    std::shared_ptr<ApprovalModule> approvalModule() const { return m_approvalModule; }
    void setApprovalModule(std::shared_ptr<ApprovalModule> m) { m_approvalModule = std::move(m); }
    std::shared_ptr<MyWalletMoudle> walletMoudle() const { return m_walletMoudle; }
    void setWalletMoudle(std::shared_ptr<MyWalletMoudle> m) { m_walletMoudle = std::move(m); }
    std::shared_ptr<PelmoPlugManagerProtocol> plugManager() const { return m_plugManager; }
    void setPlugManager(std::shared_ptr<PelmoPlugManagerProtocol> m) { m_plugManager = std::move(m); }
    // The started map client, of the map platform's own type.
    std::shared_ptr<void> mapManager() const { return m_mapManager; }
    void setMapManager(std::shared_ptr<void> m) { m_mapManager = std::move(m); }
    std::shared_ptr<LocationTrackerProtocol> locationTracker() const { return m_locationTracker; }
    void setLocationTracker(std::shared_ptr<LocationTrackerProtocol> m) { m_locationTracker = std::move(m); }
    std::shared_ptr<QTimer> locationUpdateTimer() const { return m_locationUpdateTimer; }
    void setLocationUpdateTimer(std::shared_ptr<QTimer> timer) { m_locationUpdateTimer = std::move(timer); }

    // ---- flags and state other parts change ----
    ViewController *currentController() const;
    void setCurrentController(ViewController *controller);
    bool appHasNewVersion() const { return m_appHasNewVersion; }
    void setAppHasNewVersion(bool value) { m_appHasNewVersion = value; }
    bool coercivenessUpgrade() const { return m_coercivenessUpgrade; }
    void setCoercivenessUpgrade(bool value) { m_coercivenessUpgrade = value; }
    bool detectionUpgrade() const { return m_detectionUpgrade; }
    void setDetectionUpgrade(bool value) { m_detectionUpgrade = value; }
    bool isLatestVersion() const { return m_isLatestVersion; }
    void setIsLatestVersion(bool value) { m_isLatestVersion = value; }
    // Read by the receive engine on its own queue.
    bool isPlaySound() const { return m_isPlaySound.load(); }
    void setIsPlaySound(bool value) { m_isPlaySound.store(value); }
    bool operatorLock() const { return m_operatorLock.load(); }
    void setOperatorLock(bool value) { m_operatorLock.store(value); }
    QString isChat() const;
    void setIsChat(const QString &value);
    QString url() const { return m_url; }
    void setUrl(const QString &value) { m_url = value; }
    QVariantMap plugDics() const { return m_plugDics; }
    void setPlugDics(const QVariantMap &value) { m_plugDics = value; }
    ProgressHUD *HUD() const;
    void setHUD(ProgressHUD *hud);

    // What the current receive module holds of the handlers (tests, logs).
    QList<MessageHandleSlot> registeredMessageHandles() const;

private:
    void addNetworkHandles();
    void installObservers();
    void fillAccountHooks();

    mutable std::mutex m_sessionLock;
    mutable std::shared_ptr<LoginUserData> m_loginUser;
    mutable std::mutex m_companyLock;
    QHash<QString, std::shared_ptr<CoInfoData>> m_coDics;

    std::shared_ptr<PelmoNetModule> m_networkModule;
    QVRDBHelper *m_dbModule = nullptr;
    std::shared_ptr<PelmoNotificaitonModuleProtocol> m_notificationModule;
    std::shared_ptr<PelmoFileUploadModuleProtocol> m_fileUploadModule;
    std::shared_ptr<PelmoFileDownloadModuleProtocol> m_fileDownloadModule;
    std::shared_ptr<PelmoMsgReceiveModuleProtocol> m_msgReceiveModule;
    std::shared_ptr<PelmoMsgSenderModuleProtocol> m_msgSenderMoudle;
    std::shared_ptr<ContactModuleProtocol> m_contactModule;
    std::shared_ptr<ChatModuleProtocol> m_chatModule;
    std::shared_ptr<UserModule> m_userModule;
    std::shared_ptr<UserModuleProtocol> m_userModuleProtocol;
    std::shared_ptr<DiscussModuleProtocol> m_discussModule;
    std::shared_ptr<WorkCycleModule> m_workCycleModule;
    std::shared_ptr<TaskModule> m_taskModule;
    std::shared_ptr<ProjectModule> m_projectModule;
    std::shared_ptr<CostProjectModule> m_costprojectModule;
    std::shared_ptr<NoticeModule> m_noticeModule;
    std::shared_ptr<CRMModule> m_crmMoudule;
    std::shared_ptr<ApprovalModule> m_approvalModule;
    std::shared_ptr<MyWalletMoudle> m_walletMoudle;
    std::shared_ptr<PelmoPlugManagerProtocol> m_plugManager;
    std::shared_ptr<void> m_mapManager;
    std::shared_ptr<LocationTrackerProtocol> m_locationTracker;
    std::shared_ptr<QTimer> m_locationUpdateTimer;

    QPointer<ViewController> m_currentController;
    bool m_appHasNewVersion = false;
    bool m_coercivenessUpgrade = false;
    bool m_detectionUpgrade = false;
    bool m_isLatestVersion = false;
    std::atomic<bool> m_isPlaySound{false};
    std::atomic<bool> m_operatorLock{false};
    mutable std::mutex m_chatLock;
    QString m_isChat;
    QString m_url;
    QVariantMap m_plugDics;
    QPointer<ProgressHUD> m_HUD;
    Operations m_operations;

    // Idempotence of the configuration pass.
    bool m_baseConfigured = false;
    bool m_launchCorrected = false;
    const void *m_handlesOwner = nullptr;
    QList<MessageHandleSlot> m_registeredHandles;
    QList<NotificationCenter::Token> m_observerTokens;
};
