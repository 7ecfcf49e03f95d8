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
