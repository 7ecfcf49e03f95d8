// A process killed while its publication waits for the server: the next
// launch reads the entry as failed and, when it is flagged, resends it once;
// a new task (not flagged) is offered to the member instead, who sends it
// again once. The parent test runs this program again as the child
// (OutboxKillChild) with its own data root.

#include "Core/App/PelmoAppSettings.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/Message/MessageRegistration.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Task/Form/TaskSentLookup.h"

#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayRequest.h"
#include "GatewayTasks.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kCode = 5102;
constexpr int kNewTask = 704;
const QString kTitle = QStringLiteral("出差报销单据整理");
const QString kMid = QStringLiteral("10001");
const QString kKey = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");

// The child's launch: its data root, the gateway, the stored login, the
// program's registrations and the hub's configuration pass.
std::shared_ptr<PelmoMsgSenderModule> launchChild(bool online)
{
    // The parent hands the same folder to successive children; that is how a later launch finds
    // the entry which the killed one left behind. It has to be set before anything below reads or
    // writes stored data.
    AppFolders::setDataRoot(qEnvironmentVariable("ZO_OUTBOX_CHILD_ROOT"));
    UserDefaults::resetStandardUserDefaults();
    PelmoAppSettings::useServer(qEnvironmentVariable("ZO_OUTBOX_CHILD_SERVER"));
    // The flag is captured by value because the override is still consulted after this function
    // has returned.
    NetworkUtil::setStatusOverride([online] { return online; });
    FileTransferRegistration::registerWithHub();
    MessageRegistration::registerWithHub();
    AccountRegistration::registerUserModule();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    auto user = std::make_shared<LoginUserData>();
    user->mid = kMid;
    user->key = kKey;
    // The login goes in before the configuration pass, since the outbox sends and offers on behalf
    // of the logged-in member.
    hub->setLoginUser(user);
    hub->nobusinessConfig();
    hub->configuration();
    // A pending entry already reads failed when this returns: the offline step reports it at once,
    // without a wait. The cast gives null if the hub holds no such module, which the caller
    // asserts.
    return std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle());
}

// Gives null for no row and also for two or more. A resend that stored a second row instead of
// reusing the first would therefore never satisfy the waits for status 3.
PelmoMsgSenderModelPtr onlyEntry()
{
    const auto entries = QVRDBHelper::shareDBHelper()->search<PelmoMsgSenderModel>();
    return entries.size() == 1 ? entries.first() : nullptr;
}

// Writes the line the parent searches for in the child's output, for example "outbox-published
// status=1"; -1 stands for no single entry.
void report(const char *what, const PelmoMsgSenderModelPtr &entry)
{
    std::printf("outbox-%s status=%d\n", what, entry ? int(entry->transportStatus()) : -1);
    // Standard output is a pipe here and so is buffered. Without the flush the line would stay in
    // the process and be lost with the kill, and the parent would wait in vain.
    std::fflush(stdout);
}


}  // namespace

// Runs one step per process, chosen by an environment variable that an ordinary run of the test
// program leaves unset. A step without a branch of its own, such as "online", falls to the last
// one, which waits for the automatic resend.
TEST(OutboxKillChild, Step)
{
    const QString step = qEnvironmentVariable("ZO_OUTBOX_CHILD_STEP");
    if (step.isEmpty())
        GTEST_SKIP() << "runs as the child of OutboxKill only";
    // The launch offers what failed over the key window.
    Window window;
    window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
    window.makeKeyAndVisible();
    // The offline step launches without network, so the corrected status can be read before a
    // resend changes it.
    const auto module = launchChild(step != QLatin1String("offline"));
    ASSERT_TRUE(module);
    if (step == QLatin1String("publish") || step == QLatin1String("publish-task")) {
        const bool task = step == QLatin1String("publish-task");
        auto param = ServiceParam::param(kCode);
        param->put(QStringLiteral("title"), QStringLiteral("Survives"));
        // The third argument is run on the new entry and sets its kind and resend flag. They have
        // to be in the stored row, because the next process knows nothing else about this send.
        const auto entry = module->sendMsg(
            param, nullptr,
            [task](const PelmoMsgSenderModelPtr &e) {
                // A new task is not resent by itself.
                e->msgType = task ? 4 : 0;
                e->failedAutoRetry = !task;
            },
            nullptr, {});
        report("published", entry);
        // Keeps the event loop running so that the request can leave. Two minutes outlast the
        // parent's 30 second wait, so the process does not end by itself first.
        QTest::qWait(120000);  // killed long before
    } else if (step == QLatin1String("task-offer")) {
        // The step does nothing to bring up the alert: the launch itself has to offer the failed
        // entry.
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(&window) != nullptr; }, 20000));
        AlertView *alert = ScreenTestHelpers::visibleAlert(&window);
        EXPECT_EQ(alert->message(), QStringLiteral("新任务“Survives”没有发送成功"));
        QTest::qWait(1000);  // nothing resends it meanwhile
        report("offered", onlyEntry());
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("重新发送"), &window));
        ASSERT_TRUE(waitUntil([] {
            const auto entry = onlyEntry();
            return entry && entry->transportStatus() == 3;
        }, 20000));
        report("resent", onlyEntry());
        // The alert is gone after the choice and no second one has followed the successful resend.
        EXPECT_FALSE(ScreenTestHelpers::visibleAlert(&window));
    } else if (step == QLatin1String("publish-real-task")) {
        // Carries the fields of a complete task, so that the gateway's task handler can make one
        // and list it afterwards. The plain publish step needs no more than a title.
        auto param = ServiceParam::param(kNewTask, QStringLiteral("20001"));
        param->put(QStringLiteral("title"), kTitle);
        param->put(QStringLiteral("prin"), QStringLiteral("10002"));
        param->put(QStringLiteral("eDate"), qEnvironmentVariable("ZO_OUTBOX_CHILD_DEADLINE"));
        param->put(QStringLiteral("tType"), QStringLiteral("1"));
        param->put(QStringLiteral("vb"), QStringLiteral("1"));
        const auto entry = module->sendMsg(
            param, nullptr, [](const PelmoMsgSenderModelPtr &e) { e->msgType = 4; }, nullptr, {});
        report("published", entry);
        QTest::qWait(120000);  // killed long before
    } else if (step == QLatin1String("look-up")) {
        TaskSentLookup::install();
        // Either the entry is taken as sent, or the member is asked.
        ASSERT_TRUE(waitUntil([&] {
            // Both outcomes end the wait, so one step serves both rounds of the parent's test; the
            // parent decides which outcome was right.
            const auto entry = onlyEntry();
            return ScreenTestHelpers::visibleAlert(&window) || (entry && entry->transportStatus() == 3);
        }, 20000));
        QTest::qWait(1000);  // nothing more comes
        AlertView *alert = ScreenTestHelpers::visibleAlert(&window);
        std::printf("outbox-alert %s\n", alert ? qPrintable(alert->message()) : "none");
        report("settled", onlyEntry());
    } else if (step == QLatin1String("offline")) {
        report("relaunched", onlyEntry());
    } else {
        ASSERT_TRUE(waitUntil([] {
            const auto entry = onlyEntry();
            return entry && entry->transportStatus() == 3;
        }, 20000));
        report("resent", onlyEntry());
    }
}

// The gateway holds the code; a child publishes and is killed while its
// request waits; the cut-off request is then answered to nobody.
class OutboxKill : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        gateway.setSessionKey(kMid, kKey);
        // Held before a child starts, so that its request is received but stays unanswered for as
        // long as the test needs.
        outbox.hold(kCode);
        ASSERT_TRUE(root.isValid());
    }

    // Starts this same program, filtered to the one child test, with the step, data root and
    // server address in its environment. The caller owns the process, because the publisher has to
    // be killed while it runs. Merged channels put test failures and report lines into one text.
    bool child(const QString &step, QProcess &process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZO_OUTBOX_CHILD_STEP"), step);
        env.insert(QStringLiteral("ZO_OUTBOX_CHILD_ROOT"), root.path());
        env.insert(QStringLiteral("ZO_OUTBOX_CHILD_SERVER"), gateway.baseUrl());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OutboxKillChild.Step")});
        return process.waitForStarted(30000);
    }

    // Runs a step to its end and returns its whole output. Waiting for a process does not run this
    // thread's event loop, so the gateway has to answer the child without it. The 60 seconds leave
    // room for the child's own 20 second waits.
    QString run(const QString &step)
    {
        QProcess process;
        EXPECT_TRUE(child(step, process));
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAll());
    }

    void publishAndKill(const QString &step)
    {
        QProcess publisher;
        ASSERT_TRUE(child(step, publisher));
        QByteArray out;
        ASSERT_TRUE(waitUntil([&] {
            // The output may arrive in pieces, so it is gathered over the polls; a single read
            // could cut the searched line in two.
            out += publisher.readAll();
            // Both conditions matter before the kill: the line shows that the entry exists with
            // status 1, the held request that the publication has left the process. Killing
            // earlier could test an entry that was never sent.
            return out.contains("outbox-published status=1") && outbox.heldCount(kCode) == 1;
        }, 30000)) << out.toStdString();
        publisher.kill();  // SIGKILL
        ASSERT_TRUE(publisher.waitForFinished(30000));
        // A crash exit shows that the process died from the signal and did not end on its own,
        // which could have given it time to tidy up its entry.
        EXPECT_EQ(publisher.exitStatus(), QProcess::CrashExit);
        // Released after the process is dead, so no answer can reach it. This also ends the hold:
        // the resend of a later child is answered.
        outbox.release(kCode);
    }

    // The first try and one resend, nothing more.
    void expectSentTwice()
    {
        ASSERT_TRUE(waitUntil([&] { return gateway.requests(kCode).size() >= 2; }, 10000));
        // Time for a wrong third request to arrive; the wait above ends as soon as there are two.
        QTest::qWait(300);
        EXPECT_EQ(gateway.requests(kCode).size(), 2);
        // The resending process never built this request. The title proves that the parameters
        // were read back from the stored row.
        EXPECT_EQ(gateway.lastRequest(kCode)->value(QStringLiteral("title")), QStringLiteral("Survives"));
    }

    FakeGateway gateway;
    GatewayOutbox outbox{gateway};
    // Shared by the children of one test and removed after it, so the tests do not see each
    // other's entries.
    QTemporaryDir root;
};

// A new task cut off after the request left: the next launch asks the
// member's newest tasks before offering it again.
TEST(OutboxKillTask, ACutOffNewTaskTheServerMadeIsTakenAsSentAndOneItDidNotIsOffered)
{
    // Both rounds get their own gateway and data root; a task or an entry from the first would
    // otherwise decide the second.
    for (const bool reached : {true, false}) {
        SCOPED_TRACE(reached ? "the server made it" : "the server never did");
        FakeGateway gateway;
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        ASSERT_TRUE(gateway.start());
        gateway.setSessionKey(kMid, kKey);
        GatewayMessages messages(gateway);
        messages.install();
        GatewayTasks tasks(gateway, messages);
        tasks.install();
        GatewayOutbox outbox(gateway);
        // Comes after the task handlers are installed, so that the hold covers the code they
        // answer. Releasing it lets the task be made.
        outbox.hold(kNewTask);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // Three days ahead, 3 * 86400000 = 259200000 milliseconds, so the deadline is still to
        // come while the test runs.
        const QString deadline = QString::number(QDateTime::currentMSecsSinceEpoch() + 3 * 86400000LL);
        const auto child = [&](const QString &step, QProcess &process) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZO_OUTBOX_CHILD_STEP"), step);
            env.insert(QStringLiteral("ZO_OUTBOX_CHILD_ROOT"), root.path());
            env.insert(QStringLiteral("ZO_OUTBOX_CHILD_SERVER"), gateway.baseUrl());
            env.insert(QStringLiteral("ZO_OUTBOX_CHILD_DEADLINE"), deadline);
            process.setProcessEnvironment(env);
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OutboxKillChild.Step")});
            return process.waitForStarted(30000);
        };
        QProcess publisher;
        ASSERT_TRUE(child(QStringLiteral("publish-real-task"), publisher));
        QByteArray out;
        ASSERT_TRUE(waitUntil([&] {
            out += publisher.readAll();
            return out.contains("outbox-published status=1") && outbox.heldCount(kNewTask) == 1;
        }, 30000)) << out.toStdString();
        publisher.kill();
        ASSERT_TRUE(publisher.waitForFinished(30000));
        // Counts the tasks of this title in the member's list by calling the gateway's list
        // handler directly, without a request over the network. Adding the comparison adds 1 for a
        // match and 0 otherwise.
        const auto made = [&] {
            GatewayRequest mine;
            mine.itype = 701;
            mine.pairs = {{"mid", kMid}, {"mCoId", "20001"}, {"btype", "2"}, {"taskClass", "1"}};
            const QJsonArray list =
                QJsonDocument::fromJson(gateway.rawHandler(701)(mine).body).object().value("list").toArray();
            int n = 0;
            for (const QJsonValue &v : list)
                n += v.toObject().value("title").toString() == kTitle;
            return n;
        };
        if (reached) {
            outbox.release(kNewTask);  // answered to nobody
            // The task must be in the list before the next launch asks for it; a look-up that came
            // first would find nothing and offer the task again. In the other round the request
            // stays held and no task is made.
            ASSERT_TRUE(waitUntil([&] { return made() == 1; }, 10000));
        }

        QProcess next;
        ASSERT_TRUE(child(QStringLiteral("look-up"), next));
        ASSERT_TRUE(next.waitForFinished(60000));
        const QString seen = QString::fromUtf8(next.readAll());
        // Status 3 means the entry was taken as sent from the look-up alone, status 2 that it is
        // still failed and waits for the member's choice.
        EXPECT_TRUE(seen.contains(reached ? QStringLiteral("outbox-settled status=3") : QStringLiteral("outbox-settled status=2")))
            << seen.toStdString();
        EXPECT_TRUE(seen.contains(reached ? QStringLiteral("outbox-alert none")
                                          : QStringLiteral("outbox-alert 新任务“%1”没有发送成功").arg(kTitle)))
            << seen.toStdString();
        // One task and not two: the entry was settled without being sent again. In the other round
        // the alert is left unanswered, so there is still none.
        EXPECT_EQ(made(), reached ? 1 : 0);
        EXPECT_FALSE(gateway.requests(701).isEmpty()) << "asked before offering";
        gateway.stop();
    }
}

TEST_F(OutboxKill, AKilledPublicationReadsFailedAndIsResentOnce)
{
    // Three processes share one data root: the first is killed with the entry at status 1, the
    // second reads it as 2 without network, the third brings it to 3.
    publishAndKill(QStringLiteral("publish"));
    const QString offline = run(QStringLiteral("offline"));
    EXPECT_TRUE(offline.contains(QStringLiteral("outbox-relaunched status=2"))) << offline.toStdString();
    const QString resent = run(QStringLiteral("online"));
    EXPECT_TRUE(resent.contains(QStringLiteral("outbox-resent status=3"))) << resent.toStdString();
    expectSentTwice();
}

TEST_F(OutboxKill, AKilledNewTaskIsOfferedAtTheNextLaunchAndSentOnce)
{
    publishAndKill(QStringLiteral("publish-task"));
    const QString offered = run(QStringLiteral("task-offer"));
    // Both lines come from the same process: status 2 while the alert is showing, status 3 after
    // the member chose to send again.
    EXPECT_TRUE(offered.contains(QStringLiteral("outbox-offered status=2"))) << offered.toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("outbox-resent status=3"))) << offered.toStdString();
    expectSentTwice();
}
