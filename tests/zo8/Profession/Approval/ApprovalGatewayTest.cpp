#include "ApprovalFixture.h"

#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

namespace {

// The answer to a request of the login member: {ret, list or msg}.
QPair<bool, QVariant> ask(qint64 itype, const QString &coId, const QVariantMap &fields)
{
    auto param = ServiceParam::param(itype, coId);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    int calls = 0;
    QPair<bool, QVariant> out;
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [&](const QVRResponsePtr &response) {
            ++calls;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            out = {true, answer ? answer->list : QVariant()};
        },
        [&](const QVRResponsePtr &error) {
            ++calls;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            out = {false, answer ? answer->msg : QString()};
        });
    EXPECT_TRUE(waitUntil([&] { return calls > 0; }));
    return out;
}

}  // namespace

TEST_F(ApprovalTest, TheGatewayAnswersOnlyInTheCallersCompaniesAndOnlyHisApprovals)
{
    for (const qint64 itype : {ApprovalArray::kListRequest, qint64(1830)}) {
        const auto refused = ask(itype, kForeignCoId, {{"mid", kMid}});
        EXPECT_FALSE(refused.first) << itype;
        EXPECT_EQ(refused.second.toString(), QStringLiteral("你不是该企业成员")) << itype;
    }
    // Recent: his own filings only, newest first.
    const auto recent = ask(1830, kCoId, {{"mid", kMid}});
    ASSERT_TRUE(recent.first);
    const auto mine = RecordJson::decodeList<ApprovalData>(recent.second);
    ASSERT_EQ(mine.size(), 3);
    for (const auto &a : mine)
        EXPECT_EQ(a->cId, kMid);
    EXPECT_GT(mine.first()->aId.toLongLong(), mine.last()->aId.toLongLong());

    // The search sees every relation, never another member's own approval
    // that does not concern him (lina's leave names wangqiang only... and
    // notifies him: it is listed as notified).
    const auto found = ask(ApprovalArray::kListRequest, kCoId, {{"keyword", QStringLiteral("采购")}});
    ASSERT_TRUE(found.first);
    const auto hits = RecordJson::decodeList<ApprovalData>(found.second);
    ASSERT_EQ(hits.size(), 2);
    for (const auto &a : hits)
        EXPECT_TRUE(a->title.contains(QStringLiteral("采购")));

    // A decision out of turn is refused; in turn it reaches the applicant.
    EXPECT_EQ(approvalsGateway->apply({{"action", "decide"}, {"from", "10003"}, {"aId", kSupplies}}).value("ret").toInt(), -1);
    EXPECT_EQ(approvalsGateway->apply({{"action", "decide"}, {"from", kMid}, {"aId", kSupplies}}).value("ret").toInt(), 0);
    EXPECT_EQ(approvalsGateway->approval(kSupplies, kMid).value("dStatus").toInt(), 13);
    EXPECT_EQ(approvalsGateway->approval(kSupplies, QStringLiteral("10003")).value("dStatus").toInt(), 12);
}

// Lists go by filing time, not by id: an approval kept with an old date
// (as the world seeds them) comes after newer filings, in the recent list
// and across the pages of a list, each once.
TEST_F(ApprovalTest, TheGatewayListsApprovalsByFilingTimeWhateverTheirIds)
{
    const QString late =
        approvalsGateway->apply({{"action", "file"}, {"from", kMid}, {"title", "旧日期"}, {"approvers", "10003"}})
            .value("aId")
            .toString();
    ASSERT_FALSE(late.isEmpty());
    QJsonObject saved = approvalsGateway->saveState();
    QJsonArray list = saved.value("approvals").toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject a = list.at(i).toObject();
        if (a.value("aId").toVariant().toString() == late) {
            a.insert("created", QString::number(QDateTime::currentMSecsSinceEpoch() - 30LL * 24 * 3600 * 1000));
            list.replace(i, a);
        }
    }
    saved.insert("approvals", list);
    approvalsGateway->restoreState(saved);

    const auto recent = ask(1830, kCoId, {{"mid", kMid}});
    ASSERT_TRUE(recent.first);
    const auto mine = RecordJson::decodeList<ApprovalData>(recent.second);
    ASSERT_GE(mine.size(), 2);
    EXPECT_EQ(mine.last()->aId, late) << "the highest id but the oldest filing goes last";

    // One row a page, each page after the last row held.
    QStringList walked;
    QString after;
    for (int page = 0; page < 50; ++page) {
        QVariantMap fields{{"size", 1}};
        if (!after.isEmpty())
            fields.insert("nextId", after);
        const auto answer = ask(ApprovalArray::kListRequest, kCoId, fields);
        ASSERT_TRUE(answer.first);
        const auto rows = RecordJson::decodeList<ApprovalData>(answer.second);
        if (rows.isEmpty())
            break;
        ASSERT_EQ(rows.size(), 1);
        after = rows.first()->aId;
        ASSERT_FALSE(walked.contains(after)) << after.toStdString();
        walked << after;
    }
    ASSERT_TRUE(walked.contains(late));
    EXPECT_EQ(walked.last(), late);
}

TEST_F(ApprovalTest, TheGatewayKeepsItsApprovalsAcrossARestart)
{
    const QJsonObject filed =
        approvalsGateway->apply({{"action", "file"}, {"from", "10002"}, {"title", "留存"}, {"approvers", "10001,10003"}});
    const QString aId = filed.value("aId").toString();
    ASSERT_EQ(approvalsGateway->apply({{"action", "decide"}, {"from", kMid}, {"aId", aId}, {"text", "可以"}}).value("ret").toInt(), 0);
    const QJsonObject saved = approvalsGateway->saveState();
    GatewayApprovals restarted(gateway, *inbox);
    restarted.install();  // as zo8-gateway starts: the world, then what was kept
    restarted.restoreState(saved);
    EXPECT_EQ(restarted.approvalIds(), approvalsGateway->approvalIds());
    for (const QString &mid : {kMid, QStringLiteral("10003")})
        EXPECT_EQ(restarted.approval(aId, mid), approvalsGateway->approval(aId, mid)) << mid.toStdString();
    // New ids continue after the kept ones.
    const QString next = restarted.apply({{"action", "file"}, {"from", "10002"}, {"title", "新"}, {"approvers", kMid}})
                             .value("aId")
                             .toString();
    EXPECT_GT(next.toLongLong(), aId.toLongLong());
}
