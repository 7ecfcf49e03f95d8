// The gateway's rules as the client meets them: a stranger's detail
// request, a role-1 member's delete, and contract values outside the tables.

#include "../CostProjectFixture.h"

#include "Profession/CostProject/Detail/CostConsultProjectDetailViewController.h"

TEST_F(CostProjectTest, TheGatewayRefusesWhatAMemberMayNotDo)
{
    // Lina (role 1) is a member of zhangwei's project, neither its creator
    // nor in charge: she may not delete it.
    EXPECT_EQ(
        costGateway->apply(QJsonObject{{"action", "delete"}, {"from", "10002"}, {"pjId", kBinjiang}}).value("ret").toInt(),
        -1);
    EXPECT_FALSE(costGateway->project(kBinjiang).isEmpty());
    // Zhangwei (role 3) may delete one of lina's he is no member of.
    // Zhangwei (role 3) may.
    EXPECT_EQ(costGateway->apply(QJsonObject{{"action", "delete"}, {"from", kMid}, {"pjId", kExpo}}).value("ret").toInt(), 0);

    struct Case {
        QJsonObject fields;
        QString refusal;
    };
    const QList<Case> cases{{{{"title", "  "}}, "项目名称不能为空"},
                            {{{"title", "A"}, {"serv", "15"}}, "服务类别不正确"},
                            {{{"title", "A"}, {"prof", "0"}}, "主要专业不正确"},
                            {{{"title", "A"}, {"engi", "99999999"}}, "99999999不是该企业的同事"}};
    for (const Case &c : cases) {
        QJsonObject event = c.fields;
        event.insert("action", "create");
        event.insert("from", kMid);
        const QJsonObject answer = costGateway->apply(event);
        EXPECT_EQ(answer.value("msg").toString(), c.refusal);
    }
}

TEST_F(CostProjectTest, AStrangersDetailRequestIsRefusedOnScreen)
{
    // Lina's members-only project: zhangwei is no member of it.
    const QJsonObject created = costGateway->apply(
        QJsonObject{{"action", "create"}, {"from", "10002"}, {"title", "保密项目"}, {"vb", "2"}});
    const QString pjId = created.value("pjId").toString();
    ASSERT_FALSE(pjId.isEmpty());
    auto *refused = push<CostConsultProjectDetailViewController>(
        CostConsultProjectDetailViewController::kIdentifier,
        [&](CostConsultProjectDetailViewController *s) { s->setPjId(pjId); });
    ASSERT_TRUE(waitForRequests(1001, 1));
    EXPECT_EQ(gateway.requests(1001).last().value("pjId"), pjId);
    EXPECT_TRUE(waitFor([&] { return refused->errorView() != nullptr; }));
    EXPECT_FALSE(refused->project());

    // A project of his opens with its record.
    auto *mine = push<CostConsultProjectDetailViewController>(
        CostConsultProjectDetailViewController::kIdentifier,
        [&](CostConsultProjectDetailViewController *s) { s->setPjId(kBinjiang); });
    ASSERT_TRUE(waitForRequests(1001, 2));
    EXPECT_TRUE(waitFor([&] { return mine->project() != nullptr; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<CostConsultProjectData>(mine->project()));
    EXPECT_FALSE(mine->errorView());
}
