#include "PelmoCompanyLoader.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Hub/UserModuleProtocol.h"
#include "Core/Model/Company/CoInfoData.h"

#include "Database/datastorage/db/QVRDatabase.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

#include <QTimer>
#include <atomic>

namespace {
const QString kCompanyTable = QStringLiteral("CoInfoData");

QWidget *keyWindow()
{
    return Window::keyWindow();
}

QString failureText(const QVRResponsePtr &response)
{
    return response ? response->getErrorObject().toString() : QString();
}
}

PelmoCompanyLoader::PelmoCompanyLoader(PelmoMainModule *hub, PelmoTabBadges *badges)
    : m_hub(hub), m_badges(badges), m_alive(std::make_shared<bool>(true))
{
}

PelmoCompanyLoader::~PelmoCompanyLoader()
{
    *m_alive = false;
}

ProgressHUD *PelmoCompanyLoader::newHUD()
{
    // An overlay of an earlier run would otherwise stay unreachable.
    if (ProgressHUD *old = m_hub->HUD())
        old->hide(false);
    QWidget *window = keyWindow();
    if (!window) {
        m_hub->setHUD(nullptr);
        return nullptr;
    }
    auto *hud = new ProgressHUD(window);
    hud->setMode(ProgressHUD::Mode::AnnularDeterminate);
    hud->setRemoveFromSuperViewOnHide(true);
    m_hub->setHUD(hud);
    return hud;
}

std::function<void()> PelmoCompanyLoader::guarded(std::function<void()> completion, const QString &what)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto run = [done, completion] {
        if (done->exchange(true))
            return;
        if (completion)
            dispatchMainSync(completion);
    };
    const int timeout = m_loadTimeoutMs;
    std::weak_ptr<bool> alive = m_alive;
    dispatchMainAsync([run, done, timeout, what, alive] {
        if (alive.expired())
            return;
        QTimer::singleShot(timeout, [run, done, what] {
            if (!done->load())
                Log::warning(QStringLiteral("%1 did not answer in time; going on").arg(what));
            run();
        });
    });
    return run;
}

void PelmoCompanyLoader::contactsConfiguration()
{
    if (!m_hub || !m_hub->loginUser())
        return;
    newHUD();
    const auto contacts = m_hub->contactModule();
    if (contacts)
        contacts->loadLabels();
    const auto network = m_hub->networkModule();
    if (!network) {
        _hideContactLoadHUD();
        return;
    }
    Log::debug(QStringLiteral("开始加载企业列表"));
    const QString mid = m_hub->mid();
    std::weak_ptr<bool> alive = m_alive;
    auto param = ServiceParam::param(kCompanyList);
    network->baseNetworkTask(
        param,
        [this, alive, mid](const QVRResponsePtr &response) {
            if (alive.expired())
                return;
            const QList<std::shared_ptr<CoInfoData>> companies = companiesOf(response, mid);
            replaceCompanies(mid, companies);
            // Made before the friend load starts, which may answer at once.
            keepCurrentCompany(companies);
            Log::debug(QStringLiteral("开始好友通讯录"));
            auto afterFriends = guarded(
                [this, alive, companies] {
                    if (alive.expired())
                        return;
                    _loadCompanyContacts(0, companies, [this, alive] {
                        if (!alive.expired())
                            finishRun();
                    });
                },
                QStringLiteral("friend contact load"));
            if (const auto contacts = m_hub->contactModule())
                contacts->loadFriendContact(afterFriends);
            else
                afterFriends();
        },
        [this, alive](const QVRResponsePtr &response) {
            if (alive.expired())
                return;
            _hideContactLoadHUD();
            const QString text = failureText(response);
            if (QWidget *window = keyWindow())
                DialogUtil::sharedInstance()->showDlgTextOnly(window, text);
        });
}

void PelmoCompanyLoader::_loadCompanyContacts(qint64 index, const QList<std::shared_ptr<CoInfoData>> &coInfos,
                                              std::function<void()> completes)
{
    if (index >= coInfos.size()) {
        if (completes)
            completes();
        return;
    }
    const auto company = coInfos.at(index);
    const auto contacts = m_hub ? m_hub->contactModule() : nullptr;
    std::weak_ptr<bool> alive = m_alive;
    auto next = [this, alive, index, coInfos, completes] {
        if (!alive.expired())
            _loadCompanyContacts(index + 1, coInfos, completes);
    };
    // The contact module never answers for a company without id.
    if (!company || company->coId().isEmpty() || !contacts) {
        next();
        return;
    }
    Log::debug(QStringLiteral("开始加载企业‘%1’通讯录").arg(company->coName));
    contacts->loadCompanyContact(company, guarded(next, QStringLiteral("contact load of a company")));
}

void PelmoCompanyLoader::finishRun()
{
    _hideContactLoadHUD();
    if (const auto receive = m_hub->msgReceiveModule())
        receive->loadUnreadMsg(QString());
    if (m_badges)
        m_badges->firstEnterApp();
    if (PelmoAppDelegate *app = PelmoAppDelegate::App()) {
        if (TabBarController *tabs = app->tabBarController()) {
            const auto screens = tabs->viewControllers();
            if (screens.size() > 1) {
                auto *nav = qobject_cast<NavigationController *>(screens.at(1));
                ViewController *first = nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().first() : nullptr;
                if (first)
                    UIViewControllerPelmo::update(first);
            }
        }
    }
    if (m_runFinished)
        m_runFinished();
}

std::shared_ptr<CoInfoData> PelmoCompanyLoader::companyFromObject(const QVariant &object)
{
    if (object.canConvert<std::shared_ptr<CoInfoData>>())
        return object.value<std::shared_ptr<CoInfoData>>();
    if (object.canConvert<std::shared_ptr<BaseData>>())
        return std::dynamic_pointer_cast<CoInfoData>(object.value<std::shared_ptr<BaseData>>());
    if (object.typeId() == QMetaType::QVariantMap) {
        auto company = std::make_shared<CoInfoData>();
        company->initWithDictionary(object.toMap());
        return company;
    }
    return nullptr;
}

void PelmoCompanyLoader::joinNewCompany(const Notification &notification)
{
    const auto company = companyFromObject(notification.object);
    if (!m_hub || !company)
        return;
    newHUD();
    if (company->userMid().isEmpty() || company->userMid() == QLatin1String("0"))
        company->setUserMid(m_hub->mid());
    company->inserToStorage();
    if (const auto users = m_hub->userModuleProtocol())
        users->setCurrentCompany(company);
    std::weak_ptr<bool> alive = m_alive;
    auto done = [this, alive] {
        if (alive.expired())
            return;
        _hideContactLoadHUD();
        if (const auto receive = m_hub->msgReceiveModule())
            receive->loadUnreadMsg(QString());
        if (m_badges)
            m_badges->firstEnterApp();
        NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification, qint64(128));
        if (m_runFinished)
            m_runFinished();
    };
    const auto contacts = m_hub->contactModule();
    if (!contacts || company->coId().isEmpty()) {
        done();
        return;
    }
    contacts->loadCompanyContact(company, guarded(done, QStringLiteral("contact load of a new company")));
}

void PelmoCompanyLoader::_showContactLoadHUD(const Notification &notification)
{
    const QVariantMap info = notification.object.toMap();
    const QString text = info.value(QStringLiteral("name")).toString();
    const float progress = info.value(QStringLiteral("progress")).toFloat();
    if (isMainThread())
        _showContactLoadHUD(text, progress);
    else
        dispatchMainSync([this, text, progress] { _showContactLoadHUD(text, progress); });
}

void PelmoCompanyLoader::_showContactLoadHUD(const QString &text, float progress)
{
    if (!m_hub)
        return;
    ProgressHUD *hud = m_hub->HUD();
    if (!hud)
        hud = newHUD();
    if (hud) {
        hud->setProgress(progress);
        hud->setLabelText(text);
        hud->raise();
        hud->show(true);
    }
    m_hub->setOperatorLock(true);
}

void PelmoCompanyLoader::_hideContactLoadHUD()
{
    if (!m_hub)
        return;
    if (ProgressHUD *hud = m_hub->HUD())
        hud->hide(true);
    m_hub->setHUD(nullptr);
    m_hub->setOperatorLock(false);
}

bool PelmoCompanyLoader::replaceStoredCompanies(const QString &mid, const QList<std::shared_ptr<CoInfoData>> &companies)
{
    const auto *hub = PelmoMainModuleProtocol::mainModule();
    auto *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return false;
    QVRDBMapper::Records records;
    for (const auto &company : companies)
        records.append(company);
    bool ok = true;
    const bool committed = db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            if (!connection
                || !connection->executeUpdate(QStringLiteral("delete from %1 where userMid=?").arg(kCompanyTable), {mid})) {
                ok = false;
                if (connection)
                    *rollback = true;
                return;
            }
            for (bool stored : db->insertEachOn(connection, records))
                if (!stored) {
                    ok = false;
                    *rollback = true;
                    return;
                }
        },
        kCompanyTable);
    return committed && ok;
}

QList<std::shared_ptr<CoInfoData>> PelmoCompanyLoader::companiesOf(const QVRResponsePtr &response, const QString &mid)
{
    QList<std::shared_ptr<CoInfoData>> companies;
    if (!response)
        return companies;
    if (const auto list = response->getArrayObjects(&CoInfoData::staticMetaObject))
        for (const QVRJsonModelPtr &model : *list)
            if (auto company = std::dynamic_pointer_cast<CoInfoData>(model)) {
                company->setUserMid(mid);
                companies.append(company);
            }
    return companies;
}

bool PelmoCompanyLoader::replaceCompanies(const QString &mid, const QList<std::shared_ptr<CoInfoData>> &companies)
{
    if (!replaceStoredCompanies(mid, companies)) {
        Log::warning(QStringLiteral("the member's companies could not be stored; the earlier ones stay"));
        return false;
    }
    if (auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule()))
        hub->addCoses(companies);
    return true;
}

bool PelmoCompanyLoader::keepCurrentCompany(const QList<std::shared_ptr<CoInfoData>> &companies)
{
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    const auto user = hub ? hub->loginUser() : nullptr;
    const auto users = hub ? hub->userModuleProtocol() : nullptr;
    if (!user || !users)
        return false;
    const QString current = user->coId();
    std::shared_ptr<CoInfoData> firstJoined;
    for (const auto &company : companies) {
        if (!current.isEmpty() && company->coId() == current)
            return false;
        if (!firstJoined && company->isJoined())
            firstJoined = company;
    }
    // Without a current company and nothing joined there is nothing to change.
    if (current.isEmpty() && !firstJoined)
        return false;
    users->setCurrentCompany(firstJoined);
    return true;
}
