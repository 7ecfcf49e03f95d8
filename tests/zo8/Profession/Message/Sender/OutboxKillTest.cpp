// A process killed while its publication waits for the server: the next
// launch reads the entry as failed and, since it is flagged, resends it once.
// The parent test runs this program again as the child (OutboxKillChild)
// with its own data root.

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

#include "FakeGateway.h"
#include "GatewayOutbox.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kCode = 5102;
const QString kMid = QStringLiteral("10001");
const QString kKey = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");

// The child's launch: its data root, the gateway, the stored login, the
// program's registrations and the hub's configuration pass.
std::shared_ptr<PelmoMsgSenderModule> launchChild(bool online)
{
    AppFolders::setDataRoot(qEnvironmentVariable("ZO_OUTBOX_CHILD_ROOT"));
    UserDefaults::resetStandardUserDefaults();
    PelmoAppSettings::useServer(qEnvironmentVariable("ZO_OUTBOX_CHILD_SERVER"));
    NetworkUtil::setStatusOverride([online] { return online; });
    FileTransferRegistration::registerWithHub();
    MessageRegistration::registerWithHub();
    AccountRegistration::registerUserModule();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    auto user = std::make_shared<LoginUserData>();
    user->mid = kMid;
    user->key = kKey;
    hub->setLoginUser(user);
    hub->nobusinessConfig();
    hub->configuration();
    return std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle());
}

PelmoMsgSenderModelPtr onlyEntry()
{
    const auto entries = QVRDBHelper::shareDBHelper()->search<PelmoMsgSenderModel>();
    return entries.size() == 1 ? entries.first() : nullptr;
}

void report(const char *what, const PelmoMsgSenderModelPtr &entry)
{
    std::printf("outbox-%s status=%d\n", what, entry ? int(entry->transportStatus()) : -1);
    std::fflush(stdout);
}


}  // namespace

TEST(OutboxKillChild, Step)
{
    const QString step = qEnvironmentVariable("ZO_OUTBOX_CHILD_STEP");
    if (step.isEmpty())
        GTEST_SKIP() << "runs as the child of OutboxKill only";
    const auto module = launchChild(step != QLatin1String("offline"));
    ASSERT_TRUE(module);
    if (step == QLatin1String("publish")) {
        auto param = ServiceParam::param(kCode);
        param->put(QStringLiteral("title"), QStringLiteral("Survives"));
        const auto entry = module->sendMsg(
            param, nullptr, [](const PelmoMsgSenderModelPtr &e) { e->failedAutoRetry = true; }, nullptr, {});
        report("published", entry);
        QTest::qWait(120000);  // killed long before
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

TEST(OutboxKill, AKilledPublicationReadsFailedAndIsResentOnce)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    gateway.setSessionKey(kMid, kKey);
    GatewayOutbox outbox(gateway);
    outbox.hold(kCode);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    const auto child = [&](const QString &step, QProcess &process) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZO_OUTBOX_CHILD_STEP"), step);
        env.insert(QStringLiteral("ZO_OUTBOX_CHILD_ROOT"), root.path());
        env.insert(QStringLiteral("ZO_OUTBOX_CHILD_SERVER"), gateway.baseUrl());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OutboxKillChild.Step")});
        return process.waitForStarted(30000);
    };
    const auto run = [&](const QString &step) {
        QProcess process;
        EXPECT_TRUE(child(step, process));
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAll());
    };

    QProcess publisher;
    ASSERT_TRUE(child(QStringLiteral("publish"), publisher));
    QByteArray out;
    ASSERT_TRUE(waitUntil([&] {
        out += publisher.readAll();
        return out.contains("outbox-published status=1") && outbox.heldCount(kCode) == 1;
    }, 30000)) << out.toStdString();
    publisher.kill();  // SIGKILL
    ASSERT_TRUE(publisher.waitForFinished(30000));
    EXPECT_EQ(publisher.exitStatus(), QProcess::CrashExit);
    outbox.release(kCode);  // the cut-off request is answered to nobody

    const QString offline = run(QStringLiteral("offline"));
    EXPECT_TRUE(offline.contains(QStringLiteral("outbox-relaunched status=2"))) << offline.toStdString();
    const QString resent = run(QStringLiteral("online"));
    EXPECT_TRUE(resent.contains(QStringLiteral("outbox-resent status=3"))) << resent.toStdString();
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(kCode).size() >= 2; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(gateway.requests(kCode).size(), 2);  // the first try and one resend
    EXPECT_EQ(gateway.lastRequest(kCode)->value(QStringLiteral("title")), QStringLiteral("Survives"));
}
