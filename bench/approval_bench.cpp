// Approvals on their hot path: one pull of 500 approval messages (a new
// approval and nine replies for each of 50 approvals) through the receive
// engine and the approval handler: JSON to records, dispatch, the approval,
// notification-row, entry and received rows stored in one transaction, the
// acknowledgement built. Against a plain program that parses the same
// answer, makes the same keyed reads with raw SQLite and writes the same rows
// with prepared statements in one transaction.
// Goal: handler throughput >= 0.3x the plain program.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Approval/ApprovalMessageHandle.h"
#include "Profession/Approval/ApprovalModule.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/AppFolders.h"

#include "BenchOfflineHub.h"
#include "BenchMain.h"
#include "BenchPlainPull.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

constexpr int kApprovals = 50;
constexpr int kRepliesEach = 9;
constexpr int kMessages = kApprovals * (1 + kRepliesEach);
const QString kMe = QStringLiteral("10001");
const QString kCompany = QStringLiteral("20001");

QString aIdOf(int approval)
{
    return QString::number(7300000001LL + approval);
}

// Per approval: it is filed for the member, then nine replies.
QString answerList()
{
    BenchPullAnswer answer{400000, 1797000000000LL, kCompany};
    for (int a = 0; a < kApprovals; ++a) {
        const QJsonObject approval{{"aId", aIdOf(a)}, {"title", QStringLiteral("采购申请 %1").arg(a)},
                                   {"content", QStringLiteral("第 %1 批办公用品采购").arg(a)}, {"cId", "10002"},
                                   {"aType", 1}, {"aStatus", 1}, {"dStatus", 12}, {"coId", kCompany},
                                   {"lMans", QJsonArray{QJsonObject{{"mid", kMe}, {"dStatus", "12"}}}},
                                   {"bDate", QString::number(1797000000000LL + a)}};
        answer.add(1807, approval, QStringLiteral("李娜提交了审批：采购申请"));
        for (int r = 0; r < kRepliesEach; ++r)
            answer.add(1821,
                QJsonObject{{"rpId", QString::number(7350000001LL + a * kRepliesEach + r)}, {"aId", aIdOf(a)},
                            {"mid", "10003"}, {"content", QStringLiteral("回复 %1：已看过").arg(r)},
                            {"title", approval.value("title")}, {"cDate", QString::number(1797000001000LL + r)}},
                QStringLiteral("王强回复了审批"));
    }
    return answer.text();
}

const QStringList kTables{QStringLiteral("ApprovalData"), QStringLiteral("ApprovalMsgGroupData"),
                          QStringLiteral("PelmoMsgGroupData"), QStringLiteral("PelmoMsgReceivedModel")};

BenchHandlerPull &fixture()
{
    static BenchHandlerPull f(kMe, kTables, answerList(), [](PelmoMainModule &hub) {
        auto company = std::make_shared<CoInfoData>();
        company->setCoId(kCompany);
        hub.addCos(company);
        hub.setApprovalModule(std::make_shared<ApprovalModule>());
        return std::make_shared<ApprovalMessageHandle>();
    });
    return f;
}

void BM_ApprovalPull500(benchmark::State &state)
{
    fixture().run(
        state, kMessages,
        [](QVRDBHelper &db) { return db.rowCount<ApprovalMsgGroupData>() == kApprovals && db.rowCount<ApprovalData>() == kApprovals; },
        "not every approval stored");
}
BENCHMARK(BM_ApprovalPull500)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed, per message the keyed reads of
// the approval's row and the approval entry, then the rows the handler
// writes for it.
void BM_PlainApprovalPull500(benchmark::State &state)
{
    BenchHandlerPull &f = fixture();
    if (!BenchPlainPull::stored(state, f, QStringLiteral("ApprovalMsgGroupData"), kApprovals,
                                "the handler did not store every approval"))
        return;
    BenchPlainPull plain(f);
    sqlite3_stmt *rowRead =
        plain.writer.prepare("select rowid from ApprovalMsgGroupData where userMid=? and aId=? and temp=0 and coId=?");
    plain.run(state, f.list, kMessages, [&](const QJsonObject &message, const QJsonObject &content, int btype) {
        const QString aId = content.value(QStringLiteral("aId")).toString();
        const QString key = QStringLiteral("%1+%2+0+%3").arg(kMe, kCompany, aId);
        BenchPlainWriter::read(rowRead, {kMe, aId, kCompany});
        plain.readEntry(kMe, QStringLiteral("12"));
        if (btype == 1807)
            plain.writer.write(QStringLiteral("ApprovalData"), key);
        plain.writer.write(QStringLiteral("ApprovalMsgGroupData"), key);
        plain.writeEntryAndReceived(message);
    });
}
BENCHMARK(BM_PlainApprovalPull500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.speedGoal("approvals: 500 approval messages through the receive path, throughput / plain parse, keyed reads and inserts",
                           "BM_ApprovalPull500", "BM_PlainApprovalPull500", 0.3);
    });
}
