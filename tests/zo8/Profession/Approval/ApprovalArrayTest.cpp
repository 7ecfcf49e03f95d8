#include "ApprovalFixture.h"

#include "Profession/Approval/Model/ApprovalArray.h"

namespace {

// Loads a page and waits for its completion; answers the flag.
bool loadPage(ApprovalArray &list, bool refresh, const QString &coId, const QVariant &count = QVariant())
{
    int calls = 0;
    bool got = false;
    const auto done = [&](bool more) { ++calls, got = more; };
    if (refresh)
        list.refreshRootApprovalsFromServer(done, coId, count);
    else
        list.loadRootApprovalsFromServer(done, coId, count);
    EXPECT_TRUE(waitUntil([&] { return calls > 0; }));
    return got;
}

}  // namespace

TEST_F(ApprovalTest, PagesOfEachRelationAndTheirRequestFields)
{
    for (const quint64 type : {0, 1, 2, 3, 9})
        EXPECT_EQ(ApprovalArray::mTypeOf(type), QString::number(qMin<quint64>(type, 2) + 1)) << type;

    // Filed by the member: newest first, after the last one held.
    auto mine = ApprovalArray::newApprovalArrayWithownerType(ApprovalArray::kMine);
    EXPECT_TRUE(mine->root);
    EXPECT_TRUE(loadPage(*mine, false, kCoId, 2));
    GatewayRequest r = gateway.requests(1811).last();
    EXPECT_EQ(r.value("mType"), QStringLiteral("1"));
    EXPECT_EQ(r.value("size"), QStringLiteral("2"));
    EXPECT_EQ(r.value("mCoId"), kCoId);
    EXPECT_FALSE(r.pairs.contains("nextId"));
    EXPECT_FALSE(r.pairs.contains("aStatus"));
    ASSERT_EQ(mine->count(), 2);
    const auto last = mine->approvalAtIndex(1);
    EXPECT_TRUE(loadPage(*mine, false, kCoId));
    r = gateway.requests(1811).last();
    // Ids above 2^31 page on in full.
    EXPECT_EQ(r.value("nextId"), last->aId);
    EXPECT_GT(last->aId.toLongLong(), 2147483647LL);
    EXPECT_EQ(r.value("aStatus"), QString::number(last->aStatus));
    EXPECT_EQ(r.value("dStatus"), QString::number(last->dStatus));
    EXPECT_EQ(r.value("size"), QString::number(ApprovalArray::defaultPageSize()));
    EXPECT_EQ(mine->approvalCount(), 3);  // the member filed three
    EXPECT_FALSE(loadPage(*mine, false, kCoId));
    // A refresh replaces the records.
    EXPECT_TRUE(loadPage(*mine, true, kCoId));
    EXPECT_EQ(mine->count(), 3);
    EXPECT_FALSE(gateway.requests(1811).last().pairs.contains("nextId"));

    mine->addObject(QVariant::fromValue(QVRJsonModelPtr(std::make_shared<ApprovalReplyData>())));
    EXPECT_EQ(mine->count(), 3);
}

TEST_F(ApprovalTest, OnlyTheToApproveListResetsTheStoredPendingApprovals)
{
    // A stale pending row of this company and one of the other company.
    for (const QString &co : {kCoId, kOtherCoId}) {
        auto stale = std::make_shared<ApprovalData>();
        stale->aId = QStringLiteral("1") + co;
        stale->setCoId(co);
        stale->aStatus = 1;
        stale->dStatus = 12;
        ASSERT_TRUE(stale->inserToStorage());
    }
    // The mine list stores nothing pending of others and deletes nothing.
    auto mine = ApprovalArray::newApprovalArrayWithownerType(ApprovalArray::kMine);
    loadPage(*mine, true, kCoId);
    EXPECT_EQ(pending(), 1);

    // The to-approve list: its first page replaces the company's rows with
    // the approvals waiting for the member (lina's supplies, the monitors).
    auto approve = ApprovalArray::newApprovalArrayWithownerType(ApprovalArray::kToApprove);
    EXPECT_TRUE(loadPage(*approve, false, kCoId));
    EXPECT_EQ(gateway.requests(1811).last().value("mType"), QStringLiteral("2"));
    EXPECT_FALSE(stored(QStringLiteral("1") + kCoId));
    EXPECT_TRUE(stored(QStringLiteral("1") + kOtherCoId, kOtherCoId));
    EXPECT_EQ(pending(), 2);
    EXPECT_TRUE(stored(kSupplies));
    // Without a company of its own the list keeps the current company's rows.
    const auto user = PelmoMainModule::mainModule()->loginUser();
    ASSERT_TRUE(user);
    const QString was = user->storedCoId();
    user->setCoId(kCoId);
    auto current = ApprovalArray::newApprovalArrayWithownerType(ApprovalArray::kToApprove);
    loadPage(*current, true, QString());
    EXPECT_FALSE(gateway.requests(1811).last().pairs.contains("mCoId"));
    EXPECT_EQ(pending(), 2);
    user->setCoId(was);

    // An empty first page empties the cache and reports no approvals.
    gateway.on(1811, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"list", QJsonArray()}}; });
    auto empty = ApprovalArray::newApprovalArrayWithownerType(ApprovalArray::kToApprove);
    EXPECT_FALSE(loadPage(*empty, true, kCoId));
    EXPECT_EQ(pending(), 0);

    // A refused page keeps what was held and stored, reports no approvals
    // and shows the server's text.
    QStringList shown;
    ApprovalArray::setShowText([&](const QString &text) { shown.append(text); });
    gateway.on(1811, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}}; });
    const int held = approve->count();
    EXPECT_FALSE(loadPage(*approve, true, kOtherCoId));
    EXPECT_EQ(approve->count(), held);
    EXPECT_TRUE(stored(QStringLiteral("1") + kOtherCoId, kOtherCoId));
    EXPECT_EQ(shown, QStringList{QStringLiteral("稍后再试")});
    ApprovalArray::setShowText(nullptr);
}
