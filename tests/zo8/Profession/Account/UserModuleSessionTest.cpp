// Logout, the company switch, the kick-out handlers and the server choice.

#include "AccountFixture.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Account/LeaveFailedHandle.h"
#include "Profession/Account/LoginMessageHandle.h"
#include "Profession/Account/LogoutFailedHandle.h"
#include "Profession/Account/ServerSelectViewController.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "Network/QVRNetErrorModel.h"
#include "Core/Network/NetErrorHandle.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "SourceTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

#include <atomic>

namespace {

// A company-information record as the company switch reads it.
class TestCompany : public BaseData {
    Q_GADGET
    QVR_MODEL(TestCompany)
    Q_PROPERTY(QString coName MEMBER coName)
    Q_PROPERTY(QString coLogo MEMBER coLogo)
    Q_PROPERTY(qint64 roleId MEMBER roleId)
    Q_PROPERTY(qint64 status MEMBER status)
public:
    QString coName;
    QString coLogo;
    qint64 roleId = 0;
    qint64 status = 0;
};

std::shared_ptr<TestCompany> company(const QString &coId, qint64 status)
{
    auto co = std::make_shared<TestCompany>();
    co->setCoId(coId);
    co->coName = QStringLiteral("公司") + coId;
    co->coLogo = QStringLiteral("logo") + coId;
    co->roleId = 4;
    co->status = status;
    return co;
}

// Counts posts of the given names while it lives.
struct NotificationCounter {
    explicit NotificationCounter(const QStringList &names)
    {
        for (const QString &name : names) {
            tokens.append(NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const Notification &) { counts[name] += 1; }));
        }
    }
    ~NotificationCounter()
    {
        for (auto token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    QList<NotificationCenter::Token> tokens;
    QHash<QString, int> counts;
};

}  // namespace

TEST_F(AccountTest, LogoutClearsTheSessionButKeepsTheRememberedName)
{
    ASSERT_TRUE(loginZhang());
    const QString key = hub()->key();
    users()->logout();

    EXPECT_FALSE(hub()->loginUser());
    EXPECT_EQ(hub()->mid(), QStringLiteral("0"));
    EXPECT_EQ(storedSessionRows(), 0);
    EXPECT_FALSE(Keychain::contains(UserDefaultsKeyManager::getLoginUserDataKey()));
    EXPECT_FALSE(Keychain::contains(LoginUserData::sessionKeyName(QStringLiteral("10001"))));
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("zhangwei"));
    EXPECT_EQ(UserModule::rememberedPassword(), zhangDigest());
    EXPECT_EQ(otherLogin, 0);
    EXPECT_EQ(locationClosed, 1);
    ScreenTestHelpers::settle();
    ASSERT_NE(window->rootViewController(), nullptr);
    EXPECT_EQ(window->rootViewController()->objectName(), QStringLiteral("LoginRegNavViewController"));

    // 313 was built and signed while the session still existed.
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(313).has_value(); }, 30000));
    EXPECT_TRUE(gateway.lastRequest(313)->accepted()) << qPrintable(gateway.lastRequest(313)->error);
    EXPECT_EQ(gateway.lastRequest(313)->value(QStringLiteral("pushType")), QStringLiteral("18"));

    // A second logout before the next login does nothing at all.
    users()->logout();
    ScreenTestHelpers::settle();
    QTest::qWait(200);
    EXPECT_EQ(gateway.requests(313).size(), 1);
    Q_UNUSED(key)
}

TEST_F(AccountTest, KickOutShowsOneAlertForTwoAnswers)
{
    ASSERT_TRUE(loginZhang());
    account->kickOut(QStringLiteral("10001"));
    PelmoNetModule *net = hub()->networkModule().get();
    int failures = 0;
    for (qint64 itype : {302, 1301}) {
        net->baseNetworkTask(ServiceParam::param(itype), [](const QVRResponsePtr &) {},
                             [&](const QVRResponsePtr &) { ++failures; });
    }
    ASSERT_TRUE(waitUntil([&] { return failures == 2; }, 30000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(alertCount(LogoutFailedHandle::kMessage), 1);
    EXPECT_FALSE(hub()->loginUser());
    EXPECT_EQ(storedSessionRows(), 0);
    // No logout request, and the remembered login stays.
    EXPECT_TRUE(gateway.requests(313).isEmpty());
    EXPECT_EQ(UserModule::rememberedName(), QStringLiteral("zhangwei"));

    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(otherLogin, 0);
    EXPECT_EQ(locationClosed, 1);
    ASSERT_NE(window->rootViewController(), nullptr);
    EXPECT_EQ(window->rootViewController()->objectName(), QStringLiteral("LoginRegNavViewController"));
}

TEST_F(AccountTest, ALoginOnAnotherDeviceEndsThisSessionWithTheKickOutAlert)
{
    ASSERT_TRUE(loginZhang());
    const QString mine = gateway.sessionKey(QStringLiteral("10001"));
    // zhangwei logs in on another phone: the gateway hands that one a new key.
    QString pwd;
    for (const QJsonValue &m : gateway.world().value(QStringLiteral("members")).toArray()) {
        if (m.toObject().value(QStringLiteral("mid")).toString() == QLatin1String("10001"))
            pwd = m.toObject().value(QStringLiteral("pwd")).toString();
    }
    GatewayRequest elsewhere;
    elsewhere.itype = 202;
    elsewhere.pairs = {{QStringLiteral("itype"), QStringLiteral("202")},
                       {QStringLiteral("loginNo"), QStringLiteral("zhangwei")},
                       {QStringLiteral("pwd"), pwd},
                       {QStringLiteral("mobileId"), QStringLiteral("another-phone")}};
    ASSERT_EQ(QJsonDocument::fromJson(gateway.rawHandler(202)(elsewhere).body).object().value("ret").toInt(), 0);
    ASSERT_NE(gateway.sessionKey(QStringLiteral("10001")), mine);

    // This client's next request is told so, and the session ends as a kick-out.
    PelmoNetModule *net = hub()->networkModule().get();
    int failures = 0;
    net->baseNetworkTask(ServiceParam::param(302), [](const QVRResponsePtr &) {},
                         [&](const QVRResponsePtr &) { ++failures; });
    ASSERT_TRUE(waitUntil([&] { return failures == 1; }, 30000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(alertCount(LogoutFailedHandle::kMessage), 1);
    EXPECT_EQ(alertCount(LogoutFailedHandle::kRefusedMessage), 0);
    EXPECT_FALSE(hub()->loginUser());
    EXPECT_TRUE(gateway.requests(313).isEmpty());
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ScreenTestHelpers::settle();
}

TEST_F(AccountTest, TheMembersOwnNewLoginIsNoLoginElsewhereForTheRequestsItsKeyReplaced)
{
    ASSERT_TRUE(loginZhang());
    // Requests signed meanwhile are told "logged in elsewhere" before this
    // client hears of its new key.
    bool loggedIn = false;
    const FakeGateway::RawHandler login = loginAgainAnsweredLate(&loggedIn);
    ASSERT_TRUE(login);

    PelmoNetModule *net = hub()->networkModule().get();
    int answered = 0;
    int failures = 0;
    // One in flight now, and more queued behind it than the queue runs at once.
    for (int i = 0; i < 5; ++i) {
        auto param = ServiceParam::param(301);
        param->put(QStringLiteral("n"), QString::number(i));
        net->baseNetworkTask(param, [&](const QVRResponsePtr &) { ++answered; }, [&](const QVRResponsePtr &) { ++failures; });
    }
    ASSERT_TRUE(waitUntil([&] { return answered + failures == 5; }, 30000));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(answered, 5);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(alertCount(LogoutFailedHandle::kMessage), 0);
    EXPECT_EQ(alertCount(LogoutFailedHandle::kRefusedMessage), 0);
    ASSERT_TRUE(hub()->loginUser());
    EXPECT_EQ(hub()->loginUser()->key, gateway.sessionKey(QStringLiteral("10001")));
    // Those refused went again, signed with the new key.
    int refused = 0;
    int taken = 0;
    for (const GatewayRequest &r : gateway.requests(301)) {
        if (!r.value(QStringLiteral("n")).isEmpty())
            (r.accepted() ? taken : refused) += 1;
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(taken, 5);
    gateway.onRaw(202, login);
}

// A member look-up (sent synchronously, off the main thread, as rows
// complete their people) refused while the member's own new login replaced
// the key goes again with the new key once that login ends, and a screen
// that drew the member without a name shows it.
TEST_F(AccountTest, AMemberLookUpRefusedAtTheMembersOwnNewLoginGoesAgainWithTheNewKey)
{
    ASSERT_TRUE(loginZhang());
    ContactModule contacts;
    const QString stranger = QStringLiteral("10077");
    // Not stored by an earlier run.
    hub()->dbModule()->deleteWithClass(QVRRecordClass::of<CachedContactData>(),
                                       QVRDBWhere(QStringLiteral("mid=?"), {stranger}));
    gateway.on(ContactModule::kMemberLookupRequest, [stranger](const GatewayRequest &) {
        return QJsonObject{{"ret", 0},
                           {"list", QJsonArray{QJsonObject{{"mid", stranger}, {"mName", QStringLiteral("陌生人")}}}}};
    });
    bool loggedIn = false;
    const FakeGateway::RawHandler login = loginAgainAnsweredLate(&loggedIn);
    ASSERT_TRUE(login);

    // A screen showing the member by name, redrawn when members change.
    QWidget screen;
    auto *name = new QLabel(&screen);
    const auto draw = [&] {
        const auto person = contacts.contact(stranger, QString(), false);
        name->setText(person ? person->displayName() : QString());
    };
    PelmoRecordChangeFollower follower(&screen, {PelmoRecordChange::Kind::Member}, nullptr, draw);
    screen.show();
    std::atomic<bool> asked{false};
    std::atomic<bool> found{false};
    DispatchQueue::globalQueue()->async([&] {
        found = contacts.contact(stranger, QString()) != nullptr;
        asked = true;
    });
    ASSERT_TRUE(waitUntil([&] { return asked.load(); }, 10000));
    EXPECT_FALSE(found) << "answered with the replaced key";
    draw();
    EXPECT_TRUE(name->text().isEmpty());

    ASSERT_TRUE(waitUntil([&] { return loggedIn; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return name->text() == QStringLiteral("陌生人"); }, 10000)) << qPrintable(name->text());
    int refused = 0;
    int taken = 0;
    for (const GatewayRequest &r : gateway.requests(ContactModule::kMemberLookupRequest))
        (r.accepted() ? taken : refused) += 1;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(alertCount(LogoutFailedHandle::kMessage), 0);
    gateway.onRaw(202, login);
}

TEST_F(AccountTest, ASessionTheServerNoLongerKnowsEndsLikeAKickOutNotAsANetworkFailure)
{
    ASSERT_TRUE(loginZhang());
    // The gateway restarted without the session: the key the client signs
    // with is one it does not know.
    gateway.endSession(QStringLiteral("10001"));
    PelmoNetModule *net = hub()->networkModule().get();
    QList<uint> codes;
    for (qint64 itype : {302, 1301}) {
        net->baseNetworkTask(ServiceParam::param(itype), [](const QVRResponsePtr &) {},
                             [&](const QVRResponsePtr &failure) {
                                 const auto error = std::dynamic_pointer_cast<QVRNetErrorModel>(failure);
                                 codes.append(error ? error->errorCode : 999u);
                             });
    }
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }, 30000));
    EXPECT_EQ(codes, QList<uint>({QVRNetErrorModel::SessionRefused, QVRNetErrorModel::SessionRefused}));
    EXPECT_EQ(NetErrorHandle::textFor(QVRNetErrorModel::SessionRefused, 302), QString());
    ScreenTestHelpers::settle();
    EXPECT_EQ(alertCount(LogoutFailedHandle::kRefusedMessage), 1);
    EXPECT_EQ(alertCount(LogoutFailedHandle::kMessage), 0);
    EXPECT_FALSE(hub()->loginUser());
    EXPECT_EQ(storedSessionRows(), 0);

    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ScreenTestHelpers::settle();
    ASSERT_NE(window->rootViewController(), nullptr);
    EXPECT_EQ(window->rootViewController()->objectName(), QStringLiteral("LoginRegNavViewController"));
}

TEST_F(AccountTest, KickOutHandlersRecogniseTheirCodesOnly)
{
    auto answer = [](const QString &ret) {
        auto r = std::make_shared<PelmoResponseModel>();
        r->ret = ret;
        return r;
    };
    auto param = std::make_shared<ServiceParam>(301);
    param->setMCoId(QStringLiteral("2001"));

    LogoutFailedHandle logout;
    // Logged out: only the overlays are hidden.
    EXPECT_TRUE(logout.handle(answer(QStringLiteral("-19")), param));
    EXPECT_EQ(logout.alert(), nullptr);
    EXPECT_FALSE(logout.handle(answer(QStringLiteral("-213")), param));
    EXPECT_FALSE(logout.handle(nullptr, param));

    LeaveFailedHandle leave;
    EXPECT_FALSE(leave.handle(answer(QStringLiteral("-19")), param));
    EXPECT_TRUE(leave.handle(answer(QStringLiteral("-213")), param));
    EXPECT_EQ(deletedCompanies, QStringList{QStringLiteral("2001")});
    // No company on the request: recognised, nothing deleted.
    EXPECT_TRUE(leave.handle(answer(QStringLiteral("-213")), std::make_shared<ServiceParam>(301)));
    EXPECT_EQ(deletedCompanies.size(), 1);

    LoginMessageHandle messages;
    EXPECT_EQ(messages.moduleType(), 12);
    EXPECT_TRUE(messages.handle(QStringLiteral("810"), QStringLiteral("{}")));
    EXPECT_FALSE(messages.handle(811, QString()));
}

TEST_F(AccountTest, RemovedFromCompanyKeepsTheSession)
{
    ASSERT_TRUE(loginZhang());
    gateway.on(302, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), -213}, {QStringLiteral("msg"), QStringLiteral("你已被移出")}};
    });
    bool failed = false;
    auto param = std::make_shared<ServiceParam>(302, QStringLiteral("3003"));
    hub()->networkModule()->baseNetworkTask(param, [](const QVRResponsePtr &) {},
                                            [&](const QVRResponsePtr &) { failed = true; });
    ASSERT_TRUE(waitUntil([&] { return failed; }, 30000));
    EXPECT_EQ(deletedCompanies, QStringList{QStringLiteral("3003")});
    ASSERT_TRUE(hub()->loginUser());
    EXPECT_EQ(hub()->mid(), QStringLiteral("10001"));
}

TEST_F(AccountTest, CompanySwitch)
{
    ASSERT_TRUE(loginZhang());
    auto user = hub()->loginUser();
    user->setCoId(QString());
    NotificationCounter counter({UserModule::kCurrentCompanyChangeNotification, UserModule::kUpdateMsgGroupNotification,
                                 UserModule::kUpdateCompanyContactNotification});

    // From no company to a pending one.
    users()->setCurrentCompany(company(QStringLiteral("5005"), 2));
    EXPECT_EQ(user->coId(), QStringLiteral("5005"));
    EXPECT_EQ(user->joinStatus, LoginUserData::kJoinPending);
    EXPECT_EQ(user->coName, QStringLiteral("公司5005"));
    EXPECT_EQ(user->roleId, 4);
    EXPECT_EQ(counter.counts.value(UserModule::kUpdateMsgGroupNotification), 1);
    EXPECT_EQ(counter.counts.value(UserModule::kUpdateCompanyContactNotification), 1);
    EXPECT_EQ(counter.counts.value(UserModule::kCurrentCompanyChangeNotification), 1);
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(205).has_value(); }, 30000));
    const auto request = *gateway.lastRequest(205);
    EXPECT_EQ(request.value(QStringLiteral("loginNo")), QStringLiteral("zhangwei"));
    EXPECT_EQ(request.value(QStringLiteral("mCoId")), QStringLiteral("5005"));
    // Stored at once, row and dictionary.
    EXPECT_EQ(QVRDBHelper::shareDBHelper()->searchSingle<LoginUserData>()->coId(), QStringLiteral("5005"));
    EXPECT_TRUE(Keychain::value(UserDefaultsKeyManager::getLoginUserDataKey()).contains("5005"));

    // Between two companies: no conversation-list refresh; status 3 is a member.
    users()->setCurrentCompany(company(QStringLiteral("6006"), 3));
    EXPECT_EQ(user->joinStatus, LoginUserData::kJoinMember);
    EXPECT_EQ(counter.counts.value(UserModule::kUpdateMsgGroupNotification), 1);

    // No company left: joinStatus 3, no request.
    const int sent = gateway.requests(205).size();
    users()->setCurrentCompany(nullptr);
    EXPECT_TRUE(user->coId().isEmpty());
    EXPECT_EQ(user->joinStatus, LoginUserData::kJoinNone);
    EXPECT_EQ(counter.counts.value(UserModule::kCurrentCompanyChangeNotification), 3);
    QTest::qWait(200);
    EXPECT_LE(gateway.requests(205).size(), 2);
    Q_UNUSED(sent)
}

TEST_F(AccountTest, OwnProfileLoadsOncePerMember)
{
    ASSERT_TRUE(loginZhang());
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(301).size() == 1; }, 30000));
    UserInfoDataPtr first;
    bool done = false;
    users()->loadUserInfo([&](const UserInfoDataPtr &profile) {
        first = profile;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mName, QStringLiteral("张伟"));
    EXPECT_EQ(first->mobile, QStringLiteral("13800000001"));
    const int loads = gateway.requests(301).size();

    done = false;
    users()->loadUserInfo([&](const UserInfoDataPtr &profile) {
        EXPECT_EQ(profile, first);
        done = true;
    });
    EXPECT_TRUE(done);  // from memory, at once
    EXPECT_EQ(gateway.requests(301).size(), loads);
}

TEST_F(AccountTest, RoleLookupFallsBackToOrdinaryMember)
{
    AccountHooks &hooks = AccountHooks::shared();
    hooks.companyContactRole = [](const QString &, const QString &coId) -> std::optional<qint64> {
        if (coId == QLatin1String("7007"))
            return 3;
        return std::nullopt;
    };
    EXPECT_EQ(users()->userRoleId(QStringLiteral("7007")), 3);
    EXPECT_EQ(users()->userRoleId(QStringLiteral("8008")), 1);
    EXPECT_EQ(users()->userRoleId(QStringLiteral("(null)")), 1);
    EXPECT_EQ(users()->userRoleId(QString()), 1);
    hooks.companyContactRole = {};
}

TEST_F(AccountTest, FriendRequestAsksForAReason)
{
    ASSERT_TRUE(loginZhang());
    bool called = false;
    bool ok = false;
    users()->addFriend(QStringLiteral("10002"), [&](bool success, const QVRResponsePtr &) {
        called = true;
        ok = success;
    });
    AlertView *alert = users()->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("申请理由"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(users()->alert(), nullptr);
    EXPECT_FALSE(called);

    users()->addFriend(QStringLiteral("10002"), [&](bool success, const QVRResponsePtr &) {
        called = true;
        ok = success;
    });
    ASSERT_NE(users()->alert(), nullptr);
    users()->alert()->textFieldAtIndex(0)->setText(QStringLiteral("同事"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("申请"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return called; }, 30000));
    EXPECT_TRUE(ok);
    const auto request = gateway.lastRequest(1301);
    EXPECT_EQ(request->value(QStringLiteral("friendMemberId")), QStringLiteral("10002"));
    EXPECT_EQ(request->value(QStringLiteral("joinReason")), QStringLiteral("同事"));
}

TEST_F(AccountTest, PrivateServerChoiceMovesTheNextRequest)
{
    FakeGateway other;
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.loadWorld(testingFile(QStringLiteral("world.json"))));

    auto *screen = new ServerSelectViewController;
    auto *nav = new NavigationController(new AccountStandInScreen(QStringLiteral("login")));
    window->setRootViewController(nav);
    nav->pushViewController(screen, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->title(), ServerSelectViewController::kTitle);

    // Row 0: the default server.
    ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 0});
    EXPECT_FALSE(ServerSelectViewController::privateServerSelected());
    // Row 1 without an address: back is refused with the alert.
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getPriviteServerkey(), QString());
    ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 1});
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ServerSelectViewController::privateServerSelected());
    screen->backAction();
    ASSERT_NE(visibleAlert(), nullptr);
    EXPECT_EQ(visibleAlert()->message(), ServerSelectViewController::kNoAddressText);
    visibleAlert()->clickButton(0);
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController(), screen);

    // A bare host and port gets "http://" in front.
    ASSERT_NE(screen->addressField(), nullptr);
    const QString bare = QStringLiteral("127.0.0.1:%1").arg(other.port());
    screen->addressField()->setText(bare);
    screen->textFieldDidEndEditing(screen->addressField());
    EXPECT_EQ(ServerSelectViewController::privateServerAddress(), bare);

    ASSERT_TRUE(loginZhang());
    EXPECT_EQ(gateway.requests(202).size(), 0);
    EXPECT_EQ(other.requests(202).size(), 1);
    EXPECT_TRUE(other.lastRequest(202)->path.endsWith(QStringLiteral("/gateWay.do")));

    screen->backAction();
    ScreenTestHelpers::settle();
    EXPECT_NE(nav->topViewController(), screen);

    // Switching back to the default keeps the stored address.
    UserDefaults::standardUserDefaults().setBool(UserDefaultsKeyManager::getServerSelectkey(), false);
    EXPECT_EQ(ServerSelectViewController::privateServerAddress(), bare);
    other.stop();
}

#include "UserModuleSessionTest.moc"

QVR_MODEL_DEFINE(TestCompany)
