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
    QJsonArray list;
    int sendNo = 400000;
    const auto add = [&](int btype, const QJsonObject &content, const QString &warn) {
        list.append(QJsonObject{{"send_no", QString::number(sendNo++)},
                                {"btype", QString::number(btype)},
                                {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                {"warn_type", 1},
                                {"warn_content", warn},
                                {"voiceType", 1},
                                {"gmtCreate", QString::number(1797000000000LL + sendNo)},
                                {"coId", kCompany}});
    };
    for (int a = 0; a < kApprovals; ++a) {
        const QJsonObject approval{{"aId", aIdOf(a)}, {"title", QStringLiteral("采购申请 %1").arg(a)},
                                   {"content", QStringLiteral("第 %1 批办公用品采购").arg(a)}, {"cId", "10002"},
                                   {"aType", 1}, {"aStatus", 1}, {"dStatus", 12}, {"coId", kCompany},
                                   {"lMans", QJsonArray{QJsonObject{{"mid", kMe}, {"dStatus", "12"}}}},
                                   {"bDate", QString::number(1797000000000LL + a)}};
        add(1807, approval, QStringLiteral("李娜提交了审批：采购申请"));
        for (int r = 0; r < kRepliesEach; ++r)
            add(1821,
                QJsonObject{{"rpId", QString::number(7350000001LL + a * kRepliesEach + r)}, {"aId", aIdOf(a)},
                            {"mid", "10003"}, {"content", QStringLiteral("回复 %1：已看过").arg(r)},
                            {"title", approval.value("title")}, {"cDate", QString::number(1797000001000LL + r)}},
                QStringLiteral("王强回复了审批"));
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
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
    BenchHandlerPull &f = fixture();
    f.run(state, kMessages);
    if (f.helper->rowCount<ApprovalMsgGroupData>() != kApprovals || f.helper->rowCount<ApprovalData>() != kApprovals)
        state.SkipWithError("not every approval stored");
}
BENCHMARK(BM_ApprovalPull500)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed, per message the keyed reads of
// the approval's row and the approval entry, then the rows the handler
// writes for it.
void BM_PlainApprovalPull500(benchmark::State &state)
{
    BenchHandlerPull &f = fixture();
    if (f.stored.rows.value(QStringLiteral("ApprovalMsgGroupData")).size() != kApprovals) {
        state.SkipWithError("the handler did not store every approval");
        return;
    }
    BenchPlainWriter plain(f.rawPath, f.stored, kTables);
    sqlite3_stmt *rowRead = plain.prepare("select rowid from ApprovalMsgGroupData where userMid=? and aId=? and temp=0 and coId=?");
    sqlite3_stmt *entryRead = plain.prepare("select rowid from PelmoMsgGroupData where userMid=? and dataType=?");
    const QString entryKey = f.stored.rows.value(QStringLiteral("PelmoMsgGroupData")).keys().value(0);
    for (auto _ : state) {
        state.PauseTiming();
        plain.clear();
        state.ResumeTiming();
        const QJsonArray messages = QJsonDocument::fromJson(f.list.toUtf8()).array();
        plain.begin();
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            const QJsonObject content =
                QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
            const int btype = message.value(QStringLiteral("btype")).toString().toInt();
            const QString aId = content.value(QStringLiteral("aId")).toString();
            const QString key = QStringLiteral("%1+%2+0+%3").arg(kMe, kCompany, aId);
            BenchPlainWriter::read(rowRead, {kMe, aId, kCompany});
            BenchPlainWriter::read(entryRead, {kMe, QStringLiteral("12")});
            if (btype == 1807)
                plain.write(QStringLiteral("ApprovalData"), key);
            plain.write(QStringLiteral("ApprovalMsgGroupData"), key);
            plain.write(QStringLiteral("PelmoMsgGroupData"), entryKey);
            plain.write(QStringLiteral("PelmoMsgReceivedModel"), message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
        }
        plain.commit();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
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
