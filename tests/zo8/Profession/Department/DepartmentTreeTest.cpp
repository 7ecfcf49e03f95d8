// The tree the department screens show: built from one query and the
// cached colleague list, it is the tree of the per-department walk, plus
// departments whose parent is gone at the top; rows open and close in place.

#include "DepartmentFixture.h"

#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Department/DepartmentTree.h"

#include <QStringList>
#include <functional>

namespace {

using Node = DepartmentTree::Node;
using Colleague = DepartmentTree::Colleague;

// The walk the tree stands for: a query for the top level and one for the
// children of each department, and a scan of the colleague list for each.
QList<Node> referenceWalk(const QString &coId, const QList<Colleague> &colleagues)
{
    QVRDBMapper *db = PelmoMainModuleProtocol::mainModule()->dbModule();
    const QString me = PelmoMainModuleProtocol::currentMid();
    const auto children = [&](qint64 parent) {
        return db->search<DepartmentData>(QVRDBWhere(QStringLiteral("userMid=? and coId=? and parentId=? and status=1"),
                                                     {me, coId, parent}),
                                          DepartmentTree::kOrderBy, 0, DepartmentTree::kLimit);
    };
    qsizetype placed = 0;
    const std::function<void(const Node &, int)> members = [&](const Node &d, int level) {
        for (const Colleague &c : colleagues) {
            if (c->departmentId != d->departmentId)
                continue;
            ++placed;
            for (Node up = d; up; up = up->parentDepartmentData.lock())
                ++up->count;
            auto m = std::make_shared<DepartmentData>();
            m->type = 2;
            m->level = level;
            m->nodeData = QVariant::fromValue(c);
            d->sonNodes.append(m);
        }
    };
    const std::function<void(const Node &, int)> add = [&](const Node &d, int level) {
        d->level = level;
        d->type = 1;
        for (const Node &child : children(d->departmentId)) {
            child->parentDepartmentData = d;
            d->sonNodes.append(child);
            add(child, level + 1);
        }
        members(d, level);
    };
    QList<Node> tops = children(0);
    for (const Node &t : tops)
        add(t, 1);
    if (placed < colleagues.size()) {
        auto none = std::make_shared<DepartmentData>();
        none->departmentName = QStringLiteral("未分配部门");
        none->level = 1;
        none->type = 1;
        for (const Colleague &c : colleagues)
            if (c->departmentId == 0 && c->status != 3) {
                auto m = std::make_shared<DepartmentData>();
                m->type = 2;
                m->level = 1;
                m->nodeData = QVariant::fromValue(c);
                none->sonNodes.append(m);
                ++none->count;
            }
        tops.append(none);
    }
    return tops;
}

// Every node in order: "name/level/count" for a department, "mid@level" for
// a member.
QStringList flatten(const QList<Node> &nodes)
{
    QStringList out;
    for (const Node &n : nodes) {
        if (n->type == DepartmentTree::kTypeMember) {
            out << QStringLiteral("%1@%2").arg(DepartmentTree::colleagueOf(*n)->mid).arg(n->level);
            continue;
        }
        out << QStringLiteral("%1/%2/%3").arg(n->departmentName).arg(n->level).arg(n->count);
        out += flatten(n->sonNodes);
    }
    return out;
}

QStringList names(const QList<Node> &rows)
{
    QStringList out;
    for (const Node &n : rows)
        out << (n->type == DepartmentTree::kTypeMember ? DepartmentTree::colleagueOf(*n)->mid : n->departmentName);
    return out;
}

}  // namespace

class DepartmentTreeTest : public DepartmentTest {
protected:
    void seed()
    {
        // Order number before id; four levels under 研发.
        department(1, 0, QStringLiteral("研发"), 2);
        department(2, 0, QStringLiteral("市场"), 1);
        department(3, 0, QStringLiteral("财务"), 1);
        department(11, 1, QStringLiteral("后端"), 5);
        department(12, 1, QStringLiteral("前端"), 3);
        department(111, 11, QStringLiteral("存储"));
        department(1111, 111, QStringLiteral("索引"));
        department(13, 1, QStringLiteral("旧组"), 0, 0);  // not active
        department(40, 99, QStringLiteral("孤儿"));        // parent not stored
        department(41, 40, QStringLiteral("孤儿子"));
        department(50, 51, QStringLiteral("环甲"));         // a loop
        department(51, 50, QStringLiteral("环乙"));
        department(60, 0, QStringLiteral("别家"), 0, 1, kOtherCompany);
        member(QStringLiteral("m1"), 1);
        member(QStringLiteral("m11"), 11);
        member(QStringLiteral("m1111"), 1111);
        member(QStringLiteral("m1111b"), 1111);
        member(QStringLiteral("m2"), 2);
        member(QStringLiteral("m13"), 13);
        member(QStringLiteral("m40"), 40);
        member(QStringLiteral("m41"), 41);
        member(QStringLiteral("m50"), 50);
        member(QStringLiteral("none"), 0);
        member(QStringLiteral("hidden"), 0, QString(), 3);
        member(QStringLiteral("gone"), 2, QString(), 2);
    }
};

TEST_F(DepartmentTreeTest, OneQueryBuildsTheWalksTreeWithOrphansAtTheTopAfterTheOthers)
{
    seed();
    const QList<Colleague> people = cachedColleagues();
    const int before = DepartmentTree::queryCount();
    const DepartmentTree::Built built = DepartmentTree::load(kCompany, people, {});
    EXPECT_EQ(DepartmentTree::queryCount() - before, 1);

    QStringList expected = flatten(referenceWalk(kCompany, people));
    // The orphan and its child stand before "未分配部门"; the loop stays out.
    const qsizetype last = expected.indexOf(QStringLiteral("未分配部门/1/1"));
    ASSERT_GE(last, 0);
    const QStringList orphan{QStringLiteral("孤儿/1/2"), QStringLiteral("孤儿子/2/1"), QStringLiteral("m41@2"),
                             QStringLiteral("m40@1")};
    for (qsizetype i = 0; i < orphan.size(); ++i)
        expected.insert(last + i, orphan.at(i));
    EXPECT_EQ(flatten(built.departments), expected);
    EXPECT_EQ(expected.mid(0, 4), (QStringList{QStringLiteral("市场/1/1"), QStringLiteral("m2@1"),
                                               QStringLiteral("财务/1/0"), QStringLiteral("研发/1/4")}));
    // The level-4 members count in every department above them.
    EXPECT_TRUE(expected.contains(QStringLiteral("后端/2/3")));
    EXPECT_TRUE(expected.contains(QStringLiteral("索引/4/2")));
    EXPECT_TRUE(expected.contains(QStringLiteral("m1111@4")));
    EXPECT_FALSE(expected.join(QLatin1Char(' ')).contains(QStringLiteral("hidden")));
    // Placed under a stored department: the tree's members but "none".
    EXPECT_EQ(built.contactsInDepartment.size(), 7);
}

TEST_F(DepartmentTreeTest, CompaniesWithoutDepartmentsOrColleagues)
{
    // Nothing stored: no rows at all.
    EXPECT_TRUE(DepartmentTree::load(kCompany, {}, {}).departments.isEmpty());
    // Colleagues only: "未分配部门" alone; also when all of them are hidden.
    member(QStringLiteral("hidden"), 0, QString(), 3);
    const auto built = DepartmentTree::load(kCompany, cachedColleagues(), {});
    EXPECT_EQ(flatten(built.departments), QStringList{QStringLiteral("未分配部门/1/0")});
    // Without a company: nothing, and no query.
    const int before = DepartmentTree::queryCount();
    EXPECT_TRUE(DepartmentTree::load(QString(), cachedColleagues(), {}).departments.isEmpty());
    EXPECT_EQ(DepartmentTree::queryCount(), before);
}

TEST_F(DepartmentTreeTest, ChosenSubDepartmentsStartMarkedTopLevelOnesNot)
{
    seed();
    const auto built = DepartmentTree::load(kCompany, cachedColleagues(), {1, 11});
    EXPECT_FALSE(built.departments.at(2)->selected);  // 研发, top level
    EXPECT_TRUE(built.departments.at(2)->sonNodes.at(1)->selected);  // 后端
    EXPECT_FALSE(built.departments.at(2)->sonNodes.at(0)->selected);  // 前端
}

TEST_F(DepartmentTreeTest, RowsOpenInPlaceAndClosingClosesEverythingBelow)
{
    seed();
    QList<Node> rows = DepartmentTree::rows(DepartmentTree::load(kCompany, cachedColleagues(), {}).departments);
    EXPECT_EQ(names(rows), (QStringList{QStringLiteral("市场"), QStringLiteral("财务"), QStringLiteral("研发"),
                                        QStringLiteral("孤儿"), QStringLiteral("未分配部门")}));
    ASSERT_TRUE(DepartmentTree::toggle(rows, 2));  // 研发
    EXPECT_EQ(names(rows).mid(2, 4), (QStringList{QStringLiteral("研发"), QStringLiteral("前端"),
                                                  QStringLiteral("后端"), QStringLiteral("m1")}));
    ASSERT_TRUE(DepartmentTree::toggle(rows, 4));  // 后端
    ASSERT_TRUE(DepartmentTree::toggle(rows, 5));  // 存储
    ASSERT_TRUE(DepartmentTree::toggle(rows, 6));  // 索引
    EXPECT_EQ(names(rows).mid(4, 6), (QStringList{QStringLiteral("后端"), QStringLiteral("存储"), QStringLiteral("索引"),
                                                  QStringLiteral("m1111"), QStringLiteral("m1111b"), QStringLiteral("m11")}));
    // Closing 研发 removes all of it and closes what was open below.
    ASSERT_TRUE(DepartmentTree::toggle(rows, 2));
    EXPECT_EQ(rows.size(), 5);
    const Node backEnd = rows.at(2)->sonNodes.at(1);
    EXPECT_FALSE(backEnd->isExpanded);
    EXPECT_FALSE(backEnd->sonNodes.at(0)->isExpanded);
    ASSERT_TRUE(DepartmentTree::toggle(rows, 2));
    EXPECT_EQ(names(rows).mid(2, 4), (QStringList{QStringLiteral("研发"), QStringLiteral("前端"),
                                                  QStringLiteral("后端"), QStringLiteral("m1")}));
    // A department without children only flips; a bad row does nothing.
    ASSERT_TRUE(DepartmentTree::toggle(rows, 1));  // 财务
    EXPECT_TRUE(rows.at(1)->isExpanded);
    EXPECT_EQ(rows.size(), 8);
    EXPECT_FALSE(DepartmentTree::toggle(rows, 99));
}

TEST_F(DepartmentTreeTest, AReloadTakesUpTheMemberNodesOfTheSameColleaguesSetAsNew)
{
    seed();
    QList<Colleague> people = cachedColleagues();
    const auto first = DepartmentTree::load(kCompany, people, {});
    const Node m1 = first.departments.at(2)->sonNodes.last();  // m1 under 研发
    ASSERT_EQ(DepartmentTree::colleagueOf(*m1)->mid, QStringLiteral("m1"));
    m1->selected = true;
    m1->isExpanded = true;
    const auto second = DepartmentTree::load(kCompany, people, {}, first);
    EXPECT_EQ(flatten(second.departments), flatten(first.departments));
    EXPECT_EQ(second.contactsInDepartment, first.contactsInDepartment);
    const Node again = second.departments.at(2)->sonNodes.last();
    EXPECT_EQ(again, m1);
    EXPECT_FALSE(again->selected);
    EXPECT_FALSE(again->isExpanded);
    EXPECT_EQ(again->parentDepartmentData.lock(), second.departments.at(2));
    // Another list in another order: every node still shows its own colleague.
    std::reverse(people.begin(), people.end());
    const auto third = DepartmentTree::load(kCompany, people, {}, second);
    for (qsizetype i = 0; i < people.size(); ++i)
        if (const Node &n = third.memberNodes.at(i)) {
            EXPECT_EQ(DepartmentTree::colleagueOf(*n), people.at(i));
        }
    EXPECT_EQ(flatten(third.departments).size(), flatten(first.departments).size());
    // The placed colleagues follow the new list, not the last build's.
    const auto fresh = DepartmentTree::load(kCompany, people, {});
    EXPECT_EQ(third.contactsInDepartment, fresh.contactsInDepartment);
    EXPECT_NE(third.contactsInDepartment, second.contactsInDepartment);
    // One colleague fewer: the list is made again.
    people.removeLast();
    EXPECT_EQ(DepartmentTree::load(kCompany, people, {}, third).contactsInDepartment,
              DepartmentTree::load(kCompany, people, {}).contactsInDepartment);
}
