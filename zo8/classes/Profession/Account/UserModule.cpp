#include "UserModule.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationDevice.h"
#include "Foundation/QVRFoundationString.h"
#include "Core/Hub/AccountHooks.h"
#include "Profession/Account/LoginSuccessCallbackOwner.h"
#include "UIKit/DialogUtil.h"
#include "foundation/DeviceIdentifier.h"
#include "foundation/Dispatch.h"
#include "foundation/Keychain.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "services/SocialLogin.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSysInfo>

namespace {

AccountHooks &hooks()
{
    return AccountHooks::shared();
}

PelmoNetModule *networkModule()
{
    PelmoNetModule *net = hooks().networkModule ? hooks().networkModule() : nullptr;
    if (!net)
        Log::warning(QStringLiteral("UserModule: no network module; request not sent"));
    return net;
}

LoginUserDataPtr hubLoginUser()
{
    return hooks().loginUser ? hooks().loginUser() : nullptr;
}

void setHubLoginUser(const LoginUserDataPtr &user)
{
    if (hooks().setLoginUser)
        hooks().setLoginUser(user);
}

QString currentMid()
{
    return PelmoMainModuleProtocol::currentMid();
}

QVRDBMapper *database()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QString messageOf(const QVRResponsePtr &response)
{
    return response ? response->getErrorObject().toString() : QString();
}

void toastOnKeyWindow(const QString &text)
{
    if (Window *window = Window::keyWindow())
        DialogUtil::sharedInstance()->showDlgTextOnly(window, text);
}

void setWindowRoot(ViewController *root)
{
    if (!root)
        return;
    if (hooks().setWindowRoot) {
        hooks().setWindowRoot(root);
        return;
    }
    if (Window *window = Window::keyWindow())
        window->setRootViewController(root);
    else
        delete root;
}

LoginUserDataPtr sessionRecordOf(const QVRResponsePtr &response)
{
    if (!response)
        return nullptr;
    auto user = std::dynamic_pointer_cast<LoginUserData>(
        response->getSingleObject(&LoginUserData::staticMetaObject));
    // A record without a member cannot carry a session.
    if (user && NSStrUtil::isEmptyOrNull(user->mid))
        return nullptr;
    return user;
}

}  // namespace

struct UserModule::LoginRequest {
    std::shared_ptr<ServiceParam> param;
    Completion complete;
    QPointer<ViewController> controller;
    // How the answer's record is completed before the session starts.
    std::function<void(LoginUserData &)> adjust;
    // Runs after a successful session start (remembering the login).
    std::function<void(const LoginUserData &)> onSuccess;
    // Failure presentation; true when the completion is called with NO.
    bool toastOnFailure = false;
    bool completeOnFailure = false;
};

UserModule::UserModule(QObject *parent) : QObject(parent) {}

UserModule::~UserModule()
{
    if (m_alert)
        m_alert->dismiss();
}

// ---------------------------------------------------------------- logins

std::shared_ptr<ServiceParam> UserModule::loginParam(qint64 itype) const
{
    auto param = std::make_shared<ServiceParam>(itype);
    param->put(QStringLiteral("mobileId"), QVRFoundationString::md5(DeviceIdentifier::value()));
    param->put(QStringLiteral("s"), QStringLiteral("2"));
    param->put(QStringLiteral("sysVer"), QSysInfo::productVersion());
    param->put(QStringLiteral("model"),
               itype == kLoginPassword ? QVRFoundationDevice::detailModel() : QSysInfo::productType());
    param->put(QStringLiteral("zoVer"), QCoreApplication::applicationVersion());
    if (itype != kLoginPassword) {
        if (hooks().clientId)
            param->put(QStringLiteral("mFlag"), hooks().clientId());
        param->put(QStringLiteral("pushType"), QStringLiteral("18"));
    }
    return param;
}

void UserModule::sendLogin(const LoginRequest &request)
{
    PelmoNetModule *net = networkModule();
    if (!net) {
        if (request.completeOnFailure && request.complete)
            request.complete(false, nullptr);
        return;
    }
    QPointer<UserModule> self(this);
    // Refusals of the old session's requests meanwhile wait for its end.
    PelmoBaseRequestConfiguration::ownLoginStarted();
    auto ended = std::make_shared<bool>(false);
    auto end = [ended] {
        if (!std::exchange(*ended, true))
            PelmoBaseRequestConfiguration::ownLoginEnded();
    };
    auto failed = [request, end](const QVRResponsePtr &response) {
        end();
        if (request.toastOnFailure) {
            if (request.controller)
                DialogUtil::sharedInstance()->showDlgTextOnly(request.controller, messageOf(response));
        } else {
            const QString text = messageOf(response);
            if (!text.isEmpty())
                DialogUtil::showDlgAlert(text);
        }
        if (request.completeOnFailure && request.complete)
            request.complete(false, response);
    };
    auto done = [self, request, failed, end](const QVRResponsePtr &response) {
        if (!self) {
            end();
            return;
        }
        LoginUserDataPtr user = sessionRecordOf(response);
        if (!user) {
            // A success without a session record starts no session.
            Log::warning(QStringLiteral("UserModule: login %1 answered without a session record")
                             .arg(request.param->itype()));
            failed(response);
            return;
        }
        if (request.adjust)
            request.adjust(*user);
        if (request.onSuccess)
            request.onSuccess(*user);
        self->_onResult(user, request.controller);
        end();
        if (request.complete)
            request.complete(true, response);
    };
    if (!net->baseNetworkTask(request.param, done, failed, request.controller.data()))
        end();
}

void UserModule::login(const QString &name, const QString &password, Completion complete, ViewController *controller)
{
    if (NSStrUtil::isEmptyOrNull(name)) {
        DialogUtil::showDlgAlert(kEmptyNameText);
        return;
    }
    if (NSStrUtil::isEmptyOrNull(password)) {
        DialogUtil::showDlgAlert(kEmptyPasswordText);
        return;
    }
    LoginRequest request;
    request.param = loginParam(kLoginPassword);
    request.param->put(QStringLiteral("loginNo"), name);
    request.param->put(QStringLiteral("pwd"), password);
    request.complete = std::move(complete);
    request.controller = controller;
    request.adjust = [](LoginUserData &user) { user.loginType = LoginUserData::kLoginByPassword; };
    // The name at once (the login screen shows the last one typed); the
    // digest only once accepted, so that a mistyped password does not
    // replace the one that logging in again relies on.
    rememberName(name);
    request.onSuccess = [password, name](const LoginUserData &user) {
        rememberPassword(password);
        rememberMember(name, user.mid);
    };
    request.toastOnFailure = true;
    request.completeOnFailure = true;
    sendLogin(request);
}

void UserModule::qqLogin(const QString &, Completion complete, ViewController *controller)
{
    QPointer<UserModule> self(this);
    QPointer<ViewController> ctl(controller);
    SocialLogin::shared()->getUserInfo(
        SocialLogin::Platform::QQ, nullptr,
        [self, ctl, complete](const std::shared_ptr<SocialUser> &user, const QString &error) {
            if (!self || !user || !error.isEmpty())
                return;
            self->othLoginSuccess(*user, kLoginQQ, complete, ctl);
        });
}

void UserModule::weixinLogin(const QString &, Completion complete, ViewController *controller)
{
    QPointer<UserModule> self(this);
    QPointer<ViewController> ctl(controller);
    SocialLogin::shared()->getUserInfo(
        SocialLogin::Platform::WechatSession, nullptr,
        [self, ctl, complete](const std::shared_ptr<SocialUser> &user, const QString &error) {
            if (!self || !user || !error.isEmpty())
                return;
            self->othLoginSuccess(*user, kLoginWeixin, complete, ctl);
        });
}

void UserModule::othLoginSuccess(const SocialUser &user, qint64 itype, Completion complete, ViewController *controller)
{
    LoginRequest request;
    request.param = loginParam(itype);
    request.param->put(QStringLiteral("loginNo"), user.openId);
    request.param->put(QStringLiteral("mName"), user.name);
    request.param->put(QStringLiteral("mLogo"), user.iconUrl);
    request.complete = std::move(complete);
    request.controller = controller;
    const QString openId = user.openId;
    request.adjust = [itype, openId](LoginUserData &record) {
        record.loginType = itype == kLoginWeixin ? LoginUserData::kLoginByWeixin : LoginUserData::kLoginByQQOrCode;
        record.otherKey = openId;
    };
    sendLogin(request);
}

void UserModule::mobileLoginPhone(const QString &phone, const QString &code, Completion complete,
                                  ViewController *controller)
{
    PelmoNetModule *net = networkModule();
    if (!net)
        return;
    auto param = loginParam(kLoginSmsCode);
    param->put(QStringLiteral("phoneNo"), phone);
    param->put(QStringLiteral("checkCode"), code);
    QPointer<UserModule> self(this);
    QPointer<ViewController> ctl(controller);
    net->baseNetworkTask(
        param,
        [self, ctl, phone, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            LoginUserDataPtr user = sessionRecordOf(response);
            if (!user) {
                // The number has no account yet: registration follows.
                if (complete)
                    complete(false, response);
                return;
            }
            user->loginType = LoginUserData::kLoginByQQOrCode;
            user->otherKey = phone;
            self->_onResult(user, ctl);
            if (complete)
                complete(true, response);
        },
        [](const QVRResponsePtr &response) {
            const QString text = messageOf(response);
            if (!text.isEmpty())
                DialogUtil::showDlgAlert(text);
        },
        controller);
}

void UserModule::mobileLoginPhone(const QString &phone, const QString &name, const QString &password,
                                  Completion complete, ViewController *controller)
{
    LoginRequest request;
    request.param = loginParam(kRegisterSmsLogin);
    request.param->put(QStringLiteral("phoneNo"), phone);
    request.param->put(QStringLiteral("mName"), name);
    request.param->put(QStringLiteral("pwd"), QVRFoundationString::md5(password));
    request.complete = std::move(complete);
    request.controller = controller;
    request.adjust = [phone, name](LoginUserData &record) {
        record.mName = name;
        record.loginType = LoginUserData::kLoginByQQOrCode;
        record.otherKey = phone;
    };
    sendLogin(request);
}

void UserModule::_onResult(const LoginUserDataPtr &user, ViewController *controller)
{
    if (hooks().configuration)
        hooks().configuration();
    setHubLoginUser(user);
    if (user)
        user->storeToPreferences();
    m_isLogout = false;
    if (!user)
        return;

    if (QVRDBMapper *db = database()) {
        db->createTableWithModelClass<LoginUserData>();
        db->deleteWithClass(QVRRecordClass::of<LoginUserData>(), QVRDBWhere());
        if (!db->insertToDB(user))
            Log::warning(QStringLiteral("UserModule: session record not stored in its table"));
    }
    setHubLoginUser(user);

    _loadUserInfo(nullptr);
    if (hooks().sendDeviceToken)
        hooks().sendDeviceToken();
    if (hooks().loadAllTaskAlertFromServer)
        hooks().loadAllTaskAlertFromServer();
    if (hooks().plugManage)
        hooks().plugManage(QString());

    if (!controller)
        return;
    if (auto *owner = dynamic_cast<LoginSuccessCallbackOwner *>(controller)) {
        if (auto callback = owner->loginSuccessCallback()) {
            callback(user);
            return;
        }
    }
    if (user->mustChangePassword()) {
        ViewController *first = ControllerManager::instantiateViewControllerWithIdentifier(
            QStringLiteral("FirstChangePasswordViewController"));
        if (first) {
            auto *nav = new BaseNavViewController(first);
            nav->setFinishActionCallback([](const QVariant &) {
                setWindowRoot(ControllerManager::instantiateViewControllerWithIdentifier(
                    QStringLiteral("MainViewController")));
            });
            setWindowRoot(nav);
            return;
        }
        Log::warning(QStringLiteral("UserModule: first-password screen missing; opening the main screen"));
    }
    if (hooks().closeLocation)
        hooks().closeLocation();
    setWindowRoot(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")));
}

// ---------------------------------------------------------------- remembered login

QString UserModule::rememberedName()
{
    return UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getPeilmoNamekey());
}

QString UserModule::rememberedPassword()
{
    return QString::fromUtf8(Keychain::value(UserDefaultsKeyManager::getPosswordKey()));
}

void UserModule::rememberLogin(const QString &name, const QString &digest)
{
    rememberName(name);
    rememberPassword(digest);
}

void UserModule::rememberName(const QString &name)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getPeilmoNamekey(), name);
    defaults.synchronize();
}

void UserModule::rememberMember(const QString &name, const QString &mid)
{
    // The login screen shows the name's member's chosen text size.
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getLoginNameMember(name), mid);
    defaults.synchronize();
}

void UserModule::rememberPassword(const QString &digest)
{
    if (!Keychain::setValue(UserDefaultsKeyManager::getPosswordKey(), digest.toUtf8()))
        Log::warning(QStringLiteral("UserModule: the login digest could not be kept"));
}

QString UserModule::loginDigest(const QString &password)
{
    return QVRFoundationString::md5(QVRFoundationString::md5(password));
}

// ---------------------------------------------------------------- state

UserInfoDataPtr UserModule::currentUser() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_currentUser;
}

void UserModule::setCurrentUser(const UserInfoDataPtr &user)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_currentUser = user;
}

AlertView *UserModule::alert() const
{
    return m_alert;
}

void UserModule::setAlert(AlertView *alert)
{
    m_alert = alert;
}

QVariantMap UserModule::coinfoDics() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_coinfoDics;
}

void UserModule::setCoinfoDics(const QVariantMap &dics)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_coinfoDics = dics;
}

// ---------------------------------------------------------------- account operations

void UserModule::registerMobile(const QString &name, const QString &mobile, const QString &password,
                                BoolCompletion complete)
{
    PelmoNetModule *net = networkModule();
    if (!net) {
        if (complete)
            complete(false);
        return;
    }
    auto param = ServiceParam::param(kRegister);
    param->put(QStringLiteral("mName"), NSStrUtil::trimString(name));
    param->put(QStringLiteral("phoneNo"), mobile);
    // The same digest a later login is built from: the password as typed.
    param->put(QStringLiteral("pwd"), QVRFoundationString::md5(password));
    net->baseNetworkTask(
        param,
        [complete](const QVRResponsePtr &response) {
            if (complete)
                complete(sessionRecordOf(response) != nullptr);
        },
        [complete](const QVRResponsePtr &response) {
            if (complete)
                complete(false);
            toastOnKeyWindow(messageOf(response));
        });
}

void UserModule::loadUserInfo(ProfileCallback callback)
{
    const QString mid = currentMid();
    UserInfoDataPtr current = currentUser();
    if (current && current->mid == mid) {
        if (callback)
            callback(current);
        return;
    }
    UserInfoDataPtr own = hooks().ownContact ? hooks().ownContact(mid) : nullptr;
    if (!own) {
        own = hooks().newContact ? hooks().newContact() : std::make_shared<UserInfoData>();
        own->mid = mid;
        if (LoginUserDataPtr session = hubLoginUser()) {
            own->mLogo = session->mLogo;
            own->mName = session->mName;
        }
        own->local = true;
    }
    setCurrentUser(own);
    _loadUserInfo([callback](const UserInfoDataPtr &profile, const QVRResponsePtr &) {
        if (callback)
            callback(profile);
    });
}

void UserModule::_loadUserInfo(ProfileResponseCallback callback)
{
    PelmoNetModule *net = networkModule();
    if (!net) {
        if (callback)
            callback(nullptr, nullptr);
        return;
    }
    QPointer<UserModule> self(this);
    const quint64 acceptedBefore = m_acceptedChanges;
    net->baseNetworkTask(
        ServiceParam::param(kUserInfo),
        [self, callback, acceptedBefore](const QVRResponsePtr &response) {
            UserInfoDataPtr current = self ? self->currentUser() : nullptr;
            auto profile = std::dynamic_pointer_cast<UserInfoData>(
                response ? response->getSingleObject(&UserInfoData::staticMetaObject) : nullptr);
            // A change accepted since this was asked may be missing from it;
            // the reload that follows that change brings it.
            if (profile && current && self->m_acceptedChanges == acceptedBefore) {
                profile->local = true;
                current->copyData(*profile);
            }
            if (callback)
                callback(current, response);
        },
        [callback](const QVRResponsePtr &response) {
            if (callback)
                callback(nullptr, response);
            toastOnKeyWindow(messageOf(response));
        });
}

void UserModule::updateUserInfo(Completion callback)
{
    _loadUserInfo([callback](const UserInfoDataPtr &, const QVRResponsePtr &response) {
        if (callback)
            callback(response && response->isSuccess(), response);
    });
}

void UserModule::changeUserInfo(ParamBlock paramBlock, Completion complete)
{
    if (!paramBlock)
        return;
    PelmoNetModule *net = networkModule();
    if (!net)
        return;
    auto param = ServiceParam::param(kChangeUserInfo);
    paramBlock(param);
    QPointer<UserModule> self(this);
    net->baseNetworkTask(
        param,
        [self, complete](const QVRResponsePtr &response) {
            if (self)
                ++self->m_acceptedChanges;
            if (complete)
                complete(true, response);
            if (!self)
                return;
            self->_loadUserInfo([](const UserInfoDataPtr &profile, const QVRResponsePtr &answer) {
                // A failed reload leaves the friend record as it was.
                if (profile && answer && answer->isSuccess() && hooks().updateOwnFriendRecord)
                    hooks().updateOwnFriendRecord(profile);
                if (hooks().refreshContacts)
                    hooks().refreshContacts();
            });
        },
        [complete](const QVRResponsePtr &response) {
            toastOnKeyWindow(messageOf(response));
            if (complete)
                complete(false, response);
        });
}

void UserModule::setCurrentCompany(const std::shared_ptr<BaseData> &company)
{
    LoginUserDataPtr session = hubLoginUser();
    if (company && session) {
        const QString previousCoId = session->storedCoId();
        const QString coId = company->valueForKey(QStringLiteral("coId")).toString();

        const QString loginNo = session->loginType <= LoginUserData::kLoginByPassword ? rememberedName()
                                                                                        : session->otherKey;
        auto send = [loginNo, coId] {
            PelmoNetModule *net = networkModule();
            if (!net)
                return;
            auto param = ServiceParam::param(kSwitchCompany);
            param->put(QStringLiteral("loginNo"), loginNo);
            param->put(QStringLiteral("s"), QStringLiteral("2"));
            param->setMCoId(coId);
            net->baseNetworkTask(param, [](const QVRResponsePtr &) {},
                                 [](const QVRResponsePtr &response) { toastOnKeyWindow(messageOf(response)); });
        };
        if (isMainThread())
            send();
        else
            dispatchMainAsync(send);

        session->coLogo = company->valueForKey(QStringLiteral("coLogo")).toString();
        session->setCoId(coId);
        session->coName = company->valueForKey(QStringLiteral("coName")).toString();
        session->roleId = company->valueForKey(QStringLiteral("roleId")).toLongLong();
        const qint64 status = company->valueForKey(QStringLiteral("status")).toLongLong();
        session->joinStatus =
            (status == 1 || status == 3) ? LoginUserData::kJoinMember : LoginUserData::kJoinPending;
        session->updateToStorage();
        session->storeToPreferences();

        if (NSStrUtil::isEmptyOrNull(previousCoId))
            NotificationCenter::defaultCenter().post(kUpdateMsgGroupNotification);
        const bool hasOwnContact = hooks().companyContact && hooks().companyContact(session->mid, coId);
        if (!hasOwnContact)
            NotificationCenter::defaultCenter().post(kUpdateCompanyContactNotification);
    } else if (session) {
        session->setCoId(QString());
        session->joinStatus = LoginUserData::kJoinNone;
        session->updateToStorage();
        session->storeToPreferences();
    }
    if (isMainThread())
        NotificationCenter::defaultCenter().post(kCurrentCompanyChangeNotification);
    else
        dispatchMainSync([] { NotificationCenter::defaultCenter().post(kCurrentCompanyChangeNotification); });
}

void UserModule::logout()
{
    if (m_isLogout)
        return;
    m_isLogout = true;

    // Built and signed while the session still exists.
    if (PelmoNetModule *net = networkModule()) {
        auto param = ServiceParam::param(kLogout);
        param->put(QStringLiteral("pushType"), QStringLiteral("18"));
        net->baseNetworkTask(param, [](const QVRResponsePtr &) {}, [](const QVRResponsePtr &) {});
    }
    if (hooks().setBOtherLogin)
        hooks().setBOtherLogin(false);

    const LoginUserDataPtr session = hubLoginUser();
    if (session && hooks().cancelTaskReminders)
        hooks().cancelTaskReminders(session->mid);
    setHubLoginUser(nullptr);
    LoginUserData::clearStored(session ? session->mid : QString());

    if (hooks().closeLocation)
        hooks().closeLocation();
    setWindowRoot(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginRegNavViewController")));
    if (hooks().resetBadge)
        hooks().resetBadge();
}

qint64 UserModule::userRoleId(const QString &coId) const
{
    if (NSStrUtil::isEmptyOrNull(coId) || !hooks().companyContactRole)
        return 1;
    return hooks().companyContactRole(currentMid(), coId).value_or(1);
}

void UserModule::addFriend(const QString &friendMid, Completion complete)
{
    auto *alert = new AlertView(QStringLiteral("申请理由"), QStringLiteral("请说明你的理由"), QStringLiteral("取消"),
                                {QStringLiteral("申请")});
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    if (QLineEdit *field = alert->textFieldAtIndex(0))
        field->setPlaceholderText(QStringLiteral("申请理由"));
    QPointer<UserModule> self(this);
    QPointer<AlertView> guard(alert);
    alert->setHandler([self, guard, friendMid, complete](int, const QString &title) {
        const QString reason = guard && guard->textFieldAtIndex(0) ? guard->textFieldAtIndex(0)->text() : QString();
        if (self)
            self->m_alert = nullptr;
        if (title != QStringLiteral("申请"))
            return;
        PelmoNetModule *net = networkModule();
        if (!net)
            return;
        auto param = ServiceParam::param(kAddFriend);
        param->put(QStringLiteral("friendMemberId"), friendMid);
        param->put(QStringLiteral("joinReason"), reason);
        net->baseNetworkTask(
            param, [complete](const QVRResponsePtr &response) { if (complete) complete(true, response); },
            [complete](const QVRResponsePtr &response) {
                if (complete)
                    complete(false, response);
            });
    });
    m_alert = alert;
    alert->show();
}
