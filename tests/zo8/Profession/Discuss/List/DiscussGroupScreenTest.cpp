// The grouping view against the fake gateway: the three tabs, a group's
// pages with load-more and closing, department sub-groups, and row
// operations that take a discussion out of the tree.

#include "DiscussListFixture.h"

#include "Profession/Discuss/List/DiscussCell.h"
#include "Profession/Discuss/List/DiscussGroupTableViewCell.h"
#include "Profession/Discuss/List/DiscussGroupTree.h"
#include "Profession/Discuss/List/DiscussGroupViewController.h"

#include "ui/AlertView.h"
#include "ui/Button.h"

#include <QJsonArray>
#include <QTest>

namespace {

using Node = DiscussGroupViewController::Node;
using Nodes = DiscussGroupViewController::Nodes;

int rowOfGroup(const Nodes &display, const QString &classifyId)
{
    for (int i = 0; i < display.size(); ++i)
        if (DiscussGroupTree::isGroup(display.at(i)) && display.at(i)->classifyId == classifyId)
            return i;
    return -1;
}

int countRows(const Nodes &display, bool (*kind)(const Node &))
{
    int n = 0;
    for (const Node &node : display)
        n += kind(node) ? 1 : 0;
    return n;
}

}  // namespace

class DiscussGroupScreenTest : public DiscussListTest {
protected:
    DiscussGroupViewController *openGroups(const QString &grouping = QString())
    {
        if (!grouping.isEmpty())
            UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getDiscussGroupKey(kMid), grouping);
        auto *groups = host<DiscussGroupViewController>(DiscussGroupViewController::kIdentifier,
                                                        [](DiscussGroupViewController *g) { g->setProperty("dstatus", "2"); });
        if (!groups)
            return nullptr;
        return waitUntil([groups] { return !groups->topList(groups->dcType()).isEmpty(); }) ? groups : nullptr;
    }
    void tap(DiscussGroupViewController *groups, int row)
    {
        groups->tableView()->tapRow(IndexPath{0, row});
    }
};

class DiscussGroupPagingTest : public DiscussGroupScreenTest {
protected:
    void SetUp() override
    {
        // Enough discussions for a creator's group to fill a page.
        worldChange = [](QJsonObject &section) {
            QJsonObject generate = section.value("generate").toObject();
            generate.insert("inProgress", 60);
            section.insert("generate", generate);
        };
        DiscussGroupScreenTest::SetUp();
    }
};

TEST_F(DiscussGroupPagingTest, GroupOpensAPageLoadsMoreBelowItAndClosesEveryDescendant)
{
    DiscussGroupViewController *groups = openGroups(QStringLiteral("3"));
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->dcType(), DiscussGroupViewController::kByCreator);
    EXPECT_TRUE(groups->tabButton(DiscussGroupViewController::kByCreator)->isSelected());
    const GatewayRequest page = *gateway.lastRequest(946);
    EXPECT_EQ(page.value("dcType"), QStringLiteral("3"));
    EXPECT_EQ(page.value("way"), QStringLiteral("2"));
    EXPECT_EQ(page.value("page"), QStringLiteral("1"));
    Nodes &display = groups->displayList(DiscussGroupViewController::kByCreator);
    ASSERT_EQ(display.size(), 3);
    const int row = rowOfGroup(display, kMid);
    ASSERT_GE(row, 0);
    const Node mine = display.at(row);
    EXPECT_EQ(mine->total, QStringLiteral("21"));

    tap(groups, row);
    ASSERT_TRUE(waitUntil([&] { return display.size() == 3 + 15; }));
    EXPECT_TRUE(mine->isExpanded);
    const GatewayRequest first = *gateway.lastRequest(901);
    EXPECT_EQ(first.value("classifyId"), kMid);
    EXPECT_EQ(first.value("dcType"), QStringLiteral("3"));
    EXPECT_FALSE(first.pairs.contains("nextId"));
    EXPECT_EQ(countRows(display, DiscussGroupTree::isLoadMore), 1);
    const Node anchor = display.at(row + 14);
    ASSERT_TRUE(DiscussGroupTree::isDiscussion(anchor));
    ASSERT_TRUE(DiscussGroupTree::isLoadMore(display.at(row + 15)));

    // The next page lands right below the last discussion of the first.
    tap(groups, row + 15);
    ASSERT_TRUE(waitUntil([&] { return display.size() == 3 + 21; }));
    EXPECT_EQ(gateway.lastRequest(901)->value("nextId"), anchor->nodeData->dId);
    EXPECT_EQ(countRows(display, DiscussGroupTree::isLoadMore), 0);
    EXPECT_EQ(anchor->sonNodes.size(), 7);
    EXPECT_EQ(display.at(row + 15), anchor->sonNodes.first());
    EXPECT_EQ(display.at(row + 15)->level, 1);
    // The chosen load-more row has left the tree.
    for (const Node &child : std::as_const(mine->sonNodes))
        EXPECT_FALSE(DiscussGroupTree::isLoadMore(child));

    // Closing takes every descendant out; opening shows the direct children.
    tap(groups, row);
    ScreenTestHelpers::settle();
    EXPECT_EQ(display.size(), 3);
    EXPECT_FALSE(anchor->isExpanded);
    tap(groups, row);
    ScreenTestHelpers::settle();
    EXPECT_EQ(display.size(), 3 + 14);
    const int requests = int(gateway.requests(901).size());
    EXPECT_EQ(requests, 2);
}

TEST_F(DiscussGroupScreenTest, TabsAreKeptDepartmentsShowSubGroupsAfterTheirDiscussions)
{
    DiscussGroupViewController *groups = openGroups();
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->dcType(), DiscussGroupViewController::kByLabel);
    QStringList titles;
    for (const Node &g : groups->topList(DiscussGroupViewController::kByLabel))
        titles.append(DiscussGroupTableViewCell::titleFor(*g));
    EXPECT_EQ(titles, (QStringList{"项目(4)", "客户(1)", "内部(1)"}));

    groups->btnDepartmentAction();
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getDiscussGroupKey(kMid)),
              QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return groups->topList(DiscussGroupViewController::kByDepartment).size() == 3; }));
    Nodes &display = groups->displayList(DiscussGroupViewController::kByDepartment);
    const Node top = display.first();
    tap(groups, 0);
    // Its discussions first, then its two sub-departments.
    ASSERT_TRUE(waitUntil([&] { return countRows(display, DiscussGroupTree::isGroup) == 5; }));
    EXPECT_EQ(gateway.lastRequest(901)->value("departmentCode"), top->code);
    const GatewayRequest subs = *gateway.lastRequest(946);
    EXPECT_EQ(subs.value("departmentCode"), top->code);
    EXPECT_EQ(subs.value("nextId"), top->classifyId);
    const int discussions = int(top->sonNodes.size()) - 2;
    ASSERT_GT(discussions, 0);
    const Node sub = display.at(1 + discussions);
    ASSERT_TRUE(DiscussGroupTree::isGroup(sub));
    EXPECT_EQ(sub->level, 2);
    EXPECT_TRUE(DiscussGroupTableViewCell::titleFor(*sub).startsWith(top->classifyName + QStringLiteral(">")));

    // A sub-department pages by its id and loads no further groups.
    const int groupRequests = int(gateway.requests(946).size());
    tap(groups, 1 + discussions);
    ASSERT_TRUE(waitUntil([&] { return sub->isExpanded; }));
    EXPECT_EQ(gateway.lastRequest(901)->value("classifyId"), sub->classifyId);
    EXPECT_FALSE(gateway.lastRequest(901)->pairs.contains("departmentCode"));
    for (const Node &child : std::as_const(sub->sonNodes))
        EXPECT_EQ(child->level, 2);
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(946).size(), groupRequests);

    // Back to labels: kept, no request; a new status drops every grouping.
    groups->butLabelAvtion();
    EXPECT_EQ(gateway.requests(946).size(), groupRequests);
    EXPECT_EQ(groups->displayList(DiscussGroupViewController::kByLabel).size(), 3);
    groups->setDiscussDtatus(QStringLiteral("3"));
    EXPECT_TRUE(groups->topList(DiscussGroupViewController::kByDepartment).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !groups->topList(DiscussGroupViewController::kByLabel).isEmpty(); }));
    EXPECT_EQ(gateway.lastRequest(946)->value("dstatus"), QStringLiteral("3"));
}

TEST_F(DiscussGroupScreenTest, OperationsTakeTheDiscussionOutOfTheTreeAndFailuresCloseTheGroup)
{
    DiscussGroupViewController *groups = openGroups(QStringLiteral("3"));
    ASSERT_TRUE(groups);
    Nodes &top = groups->topList(DiscussGroupViewController::kByCreator);
    Nodes &display = groups->displayList(DiscussGroupViewController::kByCreator);
    const int row = rowOfGroup(display, kMid);
    const Node mine = display.at(row);
    const QString total = mine->total;
    tap(groups, row);
    ASSERT_TRUE(waitUntil([&] { return mine->isExpanded && !mine->sonNodes.isEmpty(); }));
    const Node led = mine->sonNodes.first();
    groups->completeAction(led);
    ASSERT_TRUE(waitUntil([&] { return !display.contains(led); }));
    EXPECT_EQ(mine->total, QString::number(total.toInt() - 1));
    EXPECT_FALSE(mine->sonNodes.contains(led));
    EXPECT_EQ(listGateway->status(led->nodeData->dId), 3);

    // The manager is asked about deleting.
    const Node next = mine->sonNodes.first();
    groups->tableViewCell(nullptr, DiscussCell::kOperationDelete, QVariant::fromValue(next));
    AlertView *question = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title(), QStringLiteral("你确定删除此会议吗？"));
    question->clickButton(1);
    ASSERT_TRUE(waitUntil([&] { return !mine->sonNodes.contains(next); }));
    EXPECT_EQ(gateway.lastRequest(907)->value("dId"), next->nodeData->dId);

    // A failed first page: the group shows closed again, with the message.
    gateway.on(901, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("服务繁忙")}}; });
    const int other = rowOfGroup(display, QStringLiteral("10002"));
    const Node lina = display.at(other);
    tap(groups, other);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("服务繁忙"); }));
    EXPECT_FALSE(lina->isExpanded);
    EXPECT_TRUE(lina->sonNodes.isEmpty());
    EXPECT_EQ(top.size(), 3);

    // A group page that arrives after another tab was chosen is not shown.
    groups->butLabelAvtion();
    groups->btnCreatePersonAction();
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(946).size() >= 2; }));
    ScreenTestHelpers::settle();
    QTest::qWait(200);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(groups->topList(DiscussGroupViewController::kByLabel).isEmpty());
    EXPECT_EQ(groups->dcType(), DiscussGroupViewController::kByCreator);
}
