// The whole program keeping received chat messages over restarts: before
// each launch a colleague's messages wait on the gateway; the client (a
// child process per launch, on one data root) pulls, stores and
// acknowledges them and is then killed. After three launches every message
// is stored once: the local keys handed out after a restart never reuse a
// stored one, also past ten rows.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Profession/Message/Model/TalkData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/ScreenTestHelpers.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString kRestartMe = QStringLiteral("10001");
const QString kRestartColleague = QStringLiteral("10002");
const QString kRestartPrefix = QStringLiteral("restart message ");

// The test's messages stored for the login member, oldest local key first.
QStringList restartRows()
{
    QStringList out;
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db)
        return out;
    const auto rows = db->search<TalkData>(
        QVRDBWhere(QStringLiteral("userMid=? and content like ?"), {kRestartMe, kRestartPrefix + QLatin1Char('%')}),
        QStringLiteral("talkId+0"));
    for (const auto &row : rows)
        out.append(row->content);
    return out;
}

}  // namespace

// One launch on the parent's data root: logs in on the first (later ones
// open the main tabs with the stored login), waits until the expected
// number of the test's messages is stored, then reports them and idles
// until the parent kills it.
TEST(ChatRestartChild, Launch)
{
    const QString root = qEnvironmentVariable("ZO_RESTART_CHILD_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the child of ChatRestart only";
    AppFolders::setDataRoot(root);
    UserDefaults::resetStandardUserDefaults();
    const int expected = qEnvironmentVariableIntValue("ZO_RESTART_CHILD_EXPECT");

    E2eLaunch::Run run;
    ASSERT_TRUE(run.resume(qEnvironmentVariable("ZO_RESTART_CHILD_SERVER"), QStringLiteral("zhangwei"),
                           QStringLiteral("zhang123")));
    waitUntil([&] { return restartRows().size() >= expected; }, 30000);
    // The acknowledgement follows the commit.
    waitUntil([] { return false; }, 1500);
    for (const QString &row : restartRows())
        std::printf("restart-row %s\n", qPrintable(row));
    std::printf("restart-done\n");
    std::fflush(stdout);
    QTest::qWait(120000);  // killed long before
}

TEST(ChatRestart, TwentyFiveMessagesOverThreeLaunchesAllStay)
{
    E2eLaunch::Run run;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayChat>(messages);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    QStringList sent;
    QStringList numbers;
    QString last;
    for (const int count : {8, 8, 9}) {
        for (int i = 0; i < count; ++i) {
            const QString text = kRestartPrefix + QString::number(sent.size() + 1);
            const qint64 sendNo = messages.queue(kRestartMe, {{"btype", 601},
                                        {"warn_type", 1},
                                        {"warn_content", text},
                                        {"belongId", kRestartColleague},
                                        {"content", QJsonObject{{"friend_id", kRestartColleague},
                                                                {"me_id", kRestartMe},
                                                                {"type", "0"},
                                                                {"content", text}}}});
            sent.append(text);
            numbers.append(QString::number(sendNo));
        }
        const QByteArray out = E2eLaunch::runChild(QStringLiteral("ChatRestartChild.Launch"),
                                                   {{QStringLiteral("ZO_RESTART_CHILD_ROOT"), root.path()},
                                                    {QStringLiteral("ZO_RESTART_CHILD_SERVER"), run.gateway.baseUrl()},
                                                    {QStringLiteral("ZO_RESTART_CHILD_EXPECT"), QString::number(sent.size())}},
                                                   "restart-done", 90000)
                                   .output;
        ASSERT_TRUE(out.contains("restart-done")) << out.toStdString();
        const QStringList waiting = messages.inbox(kRestartMe);
        for (const QString &number : std::as_const(numbers))
            EXPECT_FALSE(waiting.contains(number)) << "acknowledged: " << number.toStdString();
        last = QString::fromUtf8(out);
    }

    QStringList stored;
    for (const QString &line : last.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("restart-row ")))
            stored.append(line.mid(12).trimmed());
    }
    EXPECT_EQ(stored, sent) << last.toStdString();
}
