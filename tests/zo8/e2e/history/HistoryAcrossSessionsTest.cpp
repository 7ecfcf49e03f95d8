// The whole program: one-to-one history stays on the device through a
// logout, a restarted gateway (which keeps its world in its state file, as
// scripts/run.sh starts it) and a second login; new messages join it.

#include "../E2eLaunch.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Message/Model/TalkData.h"

#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayStateFile.h"

#include "Database/datastorage/db/QVRDBHelper.h"

#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// A gateway as the program runs it: the seeded world, the parts a chat
// needs, and its state file.
struct HistoryGateway {
    explicit HistoryGateway(const QString &statePath)
        : account(gateway), messages(gateway), contacts(gateway), chat(gateway, messages), state(statePath)
    {
    }

    ::testing::AssertionResult start(quint16 port)
    {
        if (!gateway.loadWorld(testingFile(QStringLiteral("world.json"))))
            return ::testing::AssertionFailure() << "no world";
        account.install();
        messages.install();
        contacts.install();
        chat.install();
        state.add(QStringLiteral("gateway"), [this] { return gateway.saveState(); },
                  [this](const QJsonObject &o) { gateway.restoreState(o); });
        state.add(QStringLiteral("messages"), [this] { return messages.saveState(); },
                  [this](const QJsonObject &o) { messages.restoreState(o); });
        state.add(QStringLiteral("chat"), [this] { return chat.saveState(); },
                  [this](const QJsonObject &o) { chat.restoreState(o); });
        QString error;
        if (!state.restore(&error))
            return ::testing::AssertionFailure() << qPrintable(error);
        if (!gateway.start(port))
            return ::testing::AssertionFailure() << "cannot listen on " << port;
        return ::testing::AssertionSuccess();
    }

    FakeGateway gateway;
    GatewayAccount account;
    GatewayMessages messages;
    GatewayContacts contacts;
    GatewayChat chat;
    GatewayStateFile state;
};

struct StoredTalk {
    QString sendNo;
    QString content;
    bool operator==(const StoredTalk &o) const { return sendNo == o.sendNo && content == o.content; }
};

QList<StoredTalk> storedTalks(const QString &me, const QString &partner)
{
    QList<StoredTalk> out;
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    for (const auto &talk : db->search<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {me, partner}),
                                                 QStringLiteral("talkId+0")))
        out.append({talk->sendNo, talk->content});
    return out;
}

std::shared_ptr<ChatModule> chatModule()
{
    return std::dynamic_pointer_cast<ChatModule>(PelmoMainModule::mainModule()->chatModule());
}

// Sends a text to the partner and waits for it to be stored as sent.
::testing::AssertionResult sendText(const QString &partner, const QString &text)
{
    const auto module = chatModule();
    if (!module)
        return ::testing::AssertionFailure() << "no chat module";
    auto talk = module->createIMModel(partner, PelmoIMModel::Text);
    talk->content = text;
    module->sendMessage(talk, QVariant(), nullptr);
    if (!waitUntil([&] { return talk->dataStatu == PelmoIMModel::StatuDone; }, 20000))
        return ::testing::AssertionFailure() << "not sent: " << qPrintable(text);
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(HistoryAcrossSessions, OneToOneHistorySurvivesLogoutGatewayRestartAndLogin)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString statePath = folder.filePath(QStringLiteral("state.json"));
    // 李娜 talks with 王强, who answers every text.
    const QString me = QStringLiteral("10002");
    const QString wang = QStringLiteral("10003");
    const QString answer = QStringLiteral("收到，我稍后回复你。");

    auto first = std::make_unique<HistoryGateway>(statePath);
    ASSERT_TRUE(first->start(0));
    const quint16 port = first->gateway.port();
    E2eLaunch::usePushWakeUp(first->gateway);
    // The client outlives the first gateway: the run owns only the client.
    E2eLaunch::Run client;
    ASSERT_TRUE(client.logInTo(first->gateway.baseUrl(), QStringLiteral("lina"), QStringLiteral("lina123")));
    PelmoWindow *window = client.window();
    for (const QString &text : {QStringLiteral("第一次会话的消息"), QStringLiteral("还有一条")}) {
        const qsizetype stored = storedTalks(me, wang).size();
        ASSERT_TRUE(sendText(wang, text));
        ASSERT_TRUE(waitUntil([&] {
            const auto talks = storedTalks(me, wang);
            return talks.size() == stored + 2 && talks.last().content == answer;
        }, 30000));
    }
    E2eLaunch::waitForQuiet(first->gateway);
    const QList<StoredTalk> before = storedTalks(me, wang);

    // Logout, then the gateway stops and starts again on its state file.
    PelmoMainModule::mainModule()->userModule()->logout();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(first->state.save());
    first.reset();
    auto second = std::make_unique<HistoryGateway>(statePath);
    ASSERT_TRUE(second->start(port));

    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_TRUE(login);
    // The login screen offers the remembered name; it is typed afresh.
    for (QLineEdit *field : login->findChildren<QLineEdit *>())
        field->clear();
    ASSERT_TRUE(E2eLaunch::typeLogin(login, QStringLiteral("lina"), QStringLiteral("lina123")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MainViewController *>(window->rootViewController()) != nullptr; },
                          30000));
    E2eLaunch::waitForQuiet(second->gateway);

    // Everything of the first session is still there, once, in order.
    EXPECT_EQ(storedTalks(me, wang), before);

    // A message of the new session joins the history; the partner's answer
    // carries a send number the device has not seen (a gateway that forgot
    // its numbers would hand out one of the first session's, and the device
    // would take the answer for one it has), so it is stored too.
    ASSERT_TRUE(sendText(wang, QStringLiteral("第二次会话的消息")));
    ASSERT_TRUE(waitUntil([&] { return storedTalks(me, wang).size() == before.size() + 2; }, 30000))
        << storedTalks(me, wang).size() << " after " << before.size();
    const QList<StoredTalk> after = storedTalks(me, wang);
    EXPECT_EQ(after.mid(0, before.size()), before);
    EXPECT_EQ(after.last().content, answer);
    QSet<QString> numbers;
    for (const StoredTalk &t : after)
        numbers.insert(t.sendNo);
    EXPECT_EQ(numbers.size(), after.size());
    E2eLaunch::saveScreenshot(window, QStringLiteral("history-after-restart"));
    E2eLaunch::waitForQuiet(second->gateway);
    NetworkUtil::setStatusOverride({});
}
