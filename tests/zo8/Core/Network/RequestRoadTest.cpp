// End to end through the fake gateway: what the client sends, how answers
// and failures come back.

#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "../Hub/FakeMainModule.h"
#include "FakeGateway.h"
#include "GatewayEnvelope.h"
#include "TestSupport.h"

#include "Network/NetworkUtil.h"
#include "Network/QVRNetErrorModel.h"
#include "foundation/UserDefaults.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QWidget>

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("sessKEY1");

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

class RequestRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        gateway.setSessionKey(kKey);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        NetworkUtil::setStatusOverride([] { return true; });
        hub.login(QStringLiteral("10001"), QStringLiteral("20002"), kKey);
        module.setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
        module.setResponseClass(&PelmoResponseModel::staticMetaObject);
        module.addFailedHandle(std::make_shared<NetErrorHandle>([this](const QString &text) { shown.append(text); }));
    }
    void TearDown() override
    {
        NetworkUtil::setStatusOverride({});
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getServerSelectkey());
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getPriviteServerkey());
        gateway.stop();
    }

    struct Outcome {
        bool done = false;
        bool succeeded = false;
        QVRResponsePtr response;
    };
    std::shared_ptr<Outcome> send(const std::shared_ptr<ServiceParam> &param, QWidget *view = nullptr)
    {
        auto outcome = std::make_shared<Outcome>();
        module.baseNetworkTask(
            param,
            [outcome](const QVRResponsePtr &r) { *outcome = {true, true, r}; },
            [outcome](const QVRResponsePtr &r) { *outcome = {true, false, r}; }, view);
        return outcome;
    }

    FakeGateway gateway;
    FakeMainModule hub;
    PelmoNetModule module;
    QStringList shown;
};

}  // namespace

TEST_F(RequestRoadTest, GatewaySeesTheWorkedExampleSignedWithTheSessionKey)
{
    gateway.on(356, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"mid", "42"}}}};
    });
    auto param = ServiceParam::param(356, QStringLiteral("20002"));
    param->put(QStringLiteral("name"), QStringLiteral("a b/c"));
    auto outcome = send(param);
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }, 30000));

    const auto seen = gateway.lastRequest(356);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->accepted()) << qPrintable(seen->error);
    EXPECT_EQ(seen->endpoint, QStringLiteral("gateWay.do"));
    const QString sorted = QStringLiteral("itype=356&mCoId=20002&mid=10001&name=a%20b%2Fc&s=2&version=5.32");
    EXPECT_EQ(seen->text, sorted + QStringLiteral("&sign=") + md5Hex(sorted + kKey));
    EXPECT_EQ(seen->value(QStringLiteral("name")), QStringLiteral("a b/c"));
    EXPECT_EQ(seen->headers.value(QStringLiteral("connection")).toLower(), QStringLiteral("close"));

    ASSERT_TRUE(outcome->succeeded);
    auto response = std::dynamic_pointer_cast<PelmoResponseModel>(outcome->response);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->param(), param);  // the caller's own object
    EXPECT_FALSE(response->responseString().isEmpty());
    auto record = response->getSingleObject(&BaseData::staticMetaObject);
    ASSERT_TRUE(record);
    EXPECT_EQ(std::static_pointer_cast<BaseData>(record)->mid, QStringLiteral("42"));
}

TEST_F(RequestRoadTest, MemberRequestWithNobodyLoggedInSendsNothing)
{
    hub.logout();
    auto outcome = send(ServiceParam::param(300));
    // The refusal is immediate: the failure block already ran, without an error object.
    EXPECT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->response, nullptr);
    EXPECT_TRUE(shown.isEmpty());
    // A registration-type request below 300 still goes out with mid 0.
    gateway.on(201, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    auto below = send(ServiceParam::param(201));
    ASSERT_TRUE(waitUntil([&] { return below->done; }, 30000));
    EXPECT_TRUE(below->succeeded);
    EXPECT_EQ(gateway.requestCount(), 1);
    EXPECT_EQ(gateway.lastRequest(201)->value(QStringLiteral("mid")), QStringLiteral("0"));
}

TEST_F(RequestRoadTest, CodeBelow300IsSignedWithoutTheKey)
{
    gateway.on(299, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    auto outcome = send(ServiceParam::param(299));
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }, 30000));
    const auto seen = gateway.lastRequest(299);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->accepted()) << qPrintable(seen->error);
    const QString text = seen->text.left(seen->text.indexOf(QStringLiteral("&sign=")));
    EXPECT_EQ(seen->value(QStringLiteral("sign")), md5Hex(text));
    EXPECT_TRUE(outcome->succeeded);
}

TEST_F(RequestRoadTest, AnswerCodesDecideSuccess)
{
    struct Case {
        QJsonObject answer;
        bool success;
        bool systemError;
    };
    const Case cases[] = {
        {QJsonObject{{"ret", 0}}, true, false},
        {QJsonObject{{"ret", 5}}, true, false},
        {QJsonObject{{"msg", "no ret"}}, true, false},
        {QJsonObject{{"ret", "-1"}, {"msg", "refused"}}, false, false},
        {QJsonObject{{"ret", -596}}, false, true},
        {QJsonObject{{"ret", -636}}, false, true},
        {QJsonObject{{"ret", -634}}, false, true},
        {QJsonObject{{"ret", -635}}, false, false},
        {QJsonObject{{"ret", QJsonArray{0}}}, false, false},
        {QJsonObject{{"ret", true}}, false, false},
    };
    int code = 400;
    for (const Case &c : cases) {
        const QJsonObject answer = c.answer;
        gateway.on(code, [answer](const GatewayRequest &) { return answer; });
        auto outcome = send(ServiceParam::param(code));
        ASSERT_TRUE(waitUntil([&] { return outcome->done; }, 30000)) << code;
        EXPECT_EQ(outcome->succeeded, c.success) << code;
        auto response = std::dynamic_pointer_cast<PelmoResponseModel>(outcome->response);
        ASSERT_TRUE(response) << code;
        EXPECT_EQ(response->isSystemError(), c.systemError) << code;
        ++code;
    }
    EXPECT_TRUE(shown.isEmpty());  // server failures show nothing here
}

TEST_F(RequestRoadTest, NoNetworkShowsItsTextOnlyForTheLogin)
{
    NetworkUtil::setStatusOverride([] { return false; });
    auto login = send(std::make_shared<ServiceParam>(202));
    auto other = send(ServiceParam::param(356));
    ASSERT_TRUE(waitUntil([&] { return login->done && other->done; }, 30000));
    auto error = std::dynamic_pointer_cast<QVRNetErrorModel>(login->response);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, uint(QVRNetErrorModel::NoNetwork));
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 10000));
    EXPECT_EQ(shown, QStringList{NetErrorHandle::kNoNetworkText});
    EXPECT_EQ(gateway.requestCount(), 0);
}

TEST_F(RequestRoadTest, BusyOverlayCoversTheViewUntilTheAnswer)
{
    gateway.on(356, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    QWidget view;
    view.resize(375, 667);
    auto first = send(ServiceParam::param(356, QStringLiteral("1")), &view);
    auto second = send(ServiceParam::param(356, QStringLiteral("2")), &view);
    EXPECT_EQ(PelmoNetModule::busyOverlayCount(&view), 2);
    ASSERT_TRUE(waitUntil([&] { return first->done || second->done; }, 30000));
    // The first answer takes both down.
    EXPECT_EQ(PelmoNetModule::busyOverlayCount(&view), 0);
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }, 30000));
}

TEST(NetErrorHandle, TextsByErrorAndRequestCode)
{
    struct Case {
        uint code;
        qint64 itype;
        QString text;
    };
    const QString none;
    const Case cases[] = {
        {QVRNetErrorModel::NoNetwork, 202, NetErrorHandle::kNoNetworkText},
        {QVRNetErrorModel::NoNetwork, 203, NetErrorHandle::kNoNetworkText},
        {QVRNetErrorModel::NoNetwork, 356, none},
        {QVRNetErrorModel::RequestNotBuilt, 356, NetErrorHandle::kConnectionText},
        {QVRNetErrorModel::RequestNotBuilt, 202, NetErrorHandle::kConnectionText},
        {QVRNetErrorModel::TimedOut, 203, NetErrorHandle::kConnectionText},
        {QVRNetErrorModel::TimedOut, 356, none},
        {QVRNetErrorModel::OtherFailure, 356, none},
        {QVRNetErrorModel::OtherFailure, 202, NetErrorHandle::kConnectionText},
        {QVRNetErrorModel::OtherFailure, 203, NetErrorHandle::kConnectionText},
        {QVRNetErrorModel::Duplicate, 202, none},
        {QVRNetErrorModel::NotJson, 202, none},
        {QVRNetErrorModel::FileMissing, 202, none},
    };
    for (const Case &c : cases) {
        QStringList shown;
        NetErrorHandle handler([&](const QString &t) { shown.append(t); });
        auto param = std::make_shared<ServiceParam>(c.itype);
        auto error = QVRNetErrorModel::create(c.code, param);
        EXPECT_TRUE(handler.handle(error, param)) << c.code << "/" << c.itype;
        EXPECT_EQ(shown, c.text.isEmpty() ? QStringList() : QStringList{c.text}) << c.code << "/" << c.itype;
    }
    QStringList shown;
    NetErrorHandle handler([&](const QString &t) { shown.append(t); });
    auto answer = std::make_shared<PelmoResponseModel>();
    answer->ret = QStringLiteral("-1");
    EXPECT_FALSE(handler.handle(answer, nullptr));
    EXPECT_TRUE(shown.isEmpty());
}

TEST(NetErrorHandle, DefaultShowsTheToastOnTheKeyWindow)
{
    NetErrorHandle handler;
    auto param = std::make_shared<ServiceParam>(202);
    // No key window: the text goes nowhere and nothing breaks.
    EXPECT_TRUE(handler.handle(QVRNetErrorModel::create(QVRNetErrorModel::NoNetwork, param), param));

    Window window;
    window.makeKeyAndVisible();
    EXPECT_TRUE(handler.handle(QVRNetErrorModel::create(QVRNetErrorModel::NoNetwork, param), param));
    const QList<ProgressHUD *> huds = ProgressHUD::allHUDsForView(&window);
    ASSERT_EQ(huds.size(), 1);
    EXPECT_EQ(huds.first()->mode(), ProgressHUD::Mode::Text);
    EXPECT_EQ(huds.first()->labelText(), NetErrorHandle::kNoNetworkText);
}

TEST(PelmoBaseRequestConfiguration, PrivateServerAddressRules)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString select = UserDefaultsKeyManager::getServerSelectkey();
    const QString address = UserDefaultsKeyManager::getPriviteServerkey();
    const QString fallback = PelmoBaseRequestConfiguration::defaultServiceURL();
    ASSERT_TRUE(fallback.startsWith(QStringLiteral("https://")));

    struct Case {
        QVariant selected;
        QVariant stored;
        QString endpoint;
    };
    const Case cases[] = {
        {QVariant(), QVariant(), fallback + "/gateWay.do"},
        {false, QStringLiteral("10.0.0.5:8080"), fallback + "/gateWay.do"},
        {true, QVariant(), fallback + "/gateWay.do"},
        {true, QStringLiteral(""), fallback + "/gateWay.do"},
        {true, QStringLiteral("10.0.0.5:8080"), QStringLiteral("http://10.0.0.5:8080/gateWay.do")},
        {true, QStringLiteral("http://host:81/app"), QStringLiteral("http://host:81/app/gateWay.do")},
        {true, QStringLiteral("https://secure.example"), QStringLiteral("https://secure.example/gateWay.do")},
        {true, QStringLiteral("http://host:81/"), QStringLiteral("http://host:81/gateWay.do")},
    };
    PelmoBaseRequestConfiguration configuration;
    for (const Case &c : cases) {
        defaults.setObject(select, c.selected);
        defaults.setObject(address, c.stored);
        EXPECT_EQ(configuration.getURL(), c.endpoint) << qPrintable(c.stored.toString());
    }
    defaults.removeObjectForKey(select);
    defaults.removeObjectForKey(address);
}

TEST(PelmoBaseRequestConfiguration, BuildsTheFormPostWithItsCopyAndTimeOut)
{
    FakeMainModule hub;
    hub.login(QStringLiteral("10001"), QStringLiteral("20002"), kKey);
    PelmoBaseRequestConfiguration configuration;
    EXPECT_EQ(configuration.configuration(nullptr), nullptr);

    auto login = std::make_shared<ServiceParam>(202);
    auto request = configuration.configuration(login);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requestMethod(), QStringLiteral("POST"));
    EXPECT_EQ(request->timeOutSeconds(), 50);
    EXPECT_FALSE(request->shouldAttemptPersistentConnection());
    const auto fields = request->postValues();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields.first().first, QStringLiteral("s"));
    const auto decoded = GatewayEnvelope::decode(fields.first().second.toLatin1());
    ASSERT_TRUE(decoded.ok()) << qPrintable(decoded.error);
    EXPECT_EQ(decoded.itype, 202);

    auto other = ServiceParam::param(356);
    request = configuration.configuration(other);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->timeOutSeconds(), 60);
    auto copy = std::dynamic_pointer_cast<ServiceParam>(request->param());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, other);
    EXPECT_EQ(copy->itype(), 356);
    EXPECT_FALSE(copy->params().contains(QStringLiteral("mid")));
    EXPECT_EQ(copy->mid, QStringLiteral("10001"));
}
