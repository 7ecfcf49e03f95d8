/*
 * Checks a two-level task list, in which a root array holds groups and a group holds its root task
 * followed by children, in two ways. The first two tests build arrays by hand and compare the flat
 * row numbering with a plain walk over the groups. The later tests load pages through the
 * fixture's gateway and look at the request fields, the resulting groups and the rows left in the
 * database. Loads finish asynchronously, so those tests count callbacks and wait on the counter
 * before asserting.
 */
#include "TaskFixture.h"

#include "Profession/Task/Model/TaskArray.h"

namespace {

TaskDataPtr taskNamed(const QString &tkId)
{
    auto t = std::make_shared<TaskData>();
    t->tkId = tkId;
    return t;
}

// A group of `items` tasks (the first its root), with or without a
// load-more row.
TaskArrayPtr group(const QString &root, int items, bool more)
{
    auto g = std::make_shared<TaskArray>();
    g->tkId = root;
    // Item 0 carries the group's own id and later ones get a suffix: root "1" with three items
    // gives "1", "1.1" and "1.2".
    for (int i = 0; i < items; ++i)
        g->addObject({nullptr, taskNamed(i == 0 ? root : root + QLatin1Char('.') + QString::number(i))});
    g->setHasMore(more);
    return g;
}

// The walk over the groups as the rows are defined: a running first row,
// each group's items, then its load-more row. Answers the item at `row`.
TaskArray::Item walk(const TaskArray &list, int row)
{
    // `first` is the row at which the current group starts. With groups of {2 items, more} and {1
    // item}, rows 0 and 1 are items, row 2 is the load-more row, `first` becomes 3 and row 3 is
    // the second group's task.
    int first = 0;
    for (const auto &item : list.datas()) {
        const auto &g = item.group;
        if (row >= first && row < first + g->count())
            return g->objectAtIndex(row - first);
        // A load-more row is told apart by having a group but no task.
        if (g->hasMore() && row == first + g->count())
            return {g, nullptr};
        first += g->count() + (g->hasMore() ? 1 : 0);
    }
    // Rows before the start or past the end, and any row of an empty list, give a null item.
    return {};
}

int walkCount(const TaskArray &list)
{
    int rows = 0;
    for (const auto &item : list.datas())
        rows += item.group->count() + (item.group->hasMore() ? 1 : 0);
    return rows;
}

// Compares pointers, not ids, so a different object with the same tkId does not count as the same
// row.
bool same(const TaskArray::Item &a, const TaskArray::Item &b)
{
    return a.group == b.group && a.task == b.task;
}

}  // namespace

TEST_F(TaskTest, TheRowTableAnswersAsTheWalkOverGroupShapes)
{
    struct Shape {
        int items;
        bool more;
    };
    // The shapes cover an empty list, groups with and without a load-more row, and adjacent
    // load-more rows. The last one has 12 + 1 + 5 = 18 rows.
    const QList<QList<Shape>> shapes{{},
                                     {{1, false}},
                                     {{2, true}, {1, false}},
                                     {{1, true}, {1, true}, {3, false}},
                                     {{11, true}, {1, false}, {4, true}}};
    for (const auto &shape : shapes) {
        auto list = TaskArray::newTaskArray(QString(), 0, 1);
        for (int i = 0; i < shape.size(); ++i)
            list->addObject({group(QString::number(i + 1), shape[i].items, shape[i].more), nullptr});
        ASSERT_EQ(list->taskCount(), walkCount(*list)) << shape.size();
        // Starts at -1 and runs through taskCount() so that one row beyond either end is also
        // compared; both sides must answer with a null item there.
        for (int row = -1; row <= list->taskCount(); ++row)
            EXPECT_TRUE(same(list->taskAtIndex(row), walk(*list, row))) << "shape " << shape.size() << " row " << row;
        // A group that changes moves the rows after it.
        if (!shape.isEmpty()) {
            // The rows were already read above, so an answer remembered from before the change
            // would show up here. For {2, more} followed by {1}, dropping the load-more row and
            // adding a task leaves the total at 4, but row 2 turns from load-more into task "x";
            // the count alone would not reveal that.
            const auto first = list->objectAtIndex(0).group;
            first->setHasMore(!first->hasMore());
            first->addObject({nullptr, taskNamed(QStringLiteral("x"))});
            ASSERT_EQ(list->taskCount(), walkCount(*list));
            for (int row = 0; row <= list->taskCount(); ++row)
                EXPECT_TRUE(same(list->taskAtIndex(row), walk(*list, row))) << "changed, row " << row;
        }
    }
}

TEST_F(TaskTest, RowsOfTwoGroupsAndTheirRemoval)
{
    auto list = TaskArray::newTaskArray(QString(), 0, 1);
    const auto a = group(QStringLiteral("A"), 2, true);
    const auto b = group(QStringLiteral("B"), 1, false);
    list->addObject({a, nullptr});
    list->addObject({b, nullptr});
    // Wrong kinds are ignored.
    list->addObject({nullptr, taskNamed(QStringLiteral("loose"))});
    a->addObject({group(QStringLiteral("C"), 1, false), nullptr});
    ASSERT_EQ(list->count(), 2);
    ASSERT_EQ(a->count(), 2);

    // Two items and a load-more row for A, then one row for B.
    EXPECT_EQ(list->taskCount(), 4);
    EXPECT_EQ(list->taskAtIndex(0).task->tkId, QStringLiteral("A"));
    EXPECT_EQ(list->taskAtIndex(1).task->tkId, QStringLiteral("A.1"));
    EXPECT_EQ(list->taskAtIndex(2).group, a);
    EXPECT_EQ(list->taskAtIndex(3).task->tkId, QStringLiteral("B"));
    EXPECT_TRUE(list->taskAtIndex(4).isNull());
    // The index is a flat row, not a group position: row 2 is still A's load-more row, and row 3
    // is the first of B. A group holds tasks rather than groups, so asking it gives null.
    EXPECT_EQ(list->childArrayAtIndex(2), a);
    EXPECT_EQ(list->childArrayAtIndex(3), b);
    EXPECT_FALSE(list->childArrayAtIndex(4));
    EXPECT_FALSE(a->childArrayAtIndex(0));

    // The order matters because removals shift later rows. Taking out row 1 leaves A, its
    // load-more row and B, which is 3 rows; removing row 0 then takes the whole group, load-more
    // row included.
    list->removeTaskAtIndex(2);  // a load-more row: nothing
    EXPECT_EQ(list->taskCount(), 4);
    list->removeTaskAtIndex(1);  // a child
    EXPECT_EQ(a->count(), 1);
    EXPECT_EQ(list->taskCount(), 3);
    list->removeTaskAtIndex(0);  // a group's first row
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->taskAtIndex(0).task->tkId, QStringLiteral("B"));

    auto copy = std::make_shared<TaskArray>();
    // Set before the copy to show that copyWith takes over the groups but leaves the target's own
    // page alone.
    copy->currentPage = 7;
    copy->copyWith(*list);
    EXPECT_TRUE(copy->root);
    EXPECT_EQ(copy->currentPage, 7);
    EXPECT_EQ(copy->taskCount(), 1);
}

TEST_F(TaskTest, RootPagesFromTheGatewayFillGroupsAndRefreshStoredRows)
{
    // A stale list row of this company, one of another company.
    for (const QString &co : {kCoId, QStringLiteral("20002")}) {
        auto stale = std::make_shared<TaskData>();
        stale->tkId = QStringLiteral("1") + co;
        stale->setCoId(co);
        ASSERT_TRUE(stale->inserToStorage());
    }
    auto list = TaskArray::newTaskArray(QString(), 0, 1);  // mine
    int calls = 0;
    bool got = false;
    list->loadRootTasksFromServer([&](bool tasks) { ++calls, got = tasks; }, kCoId, 3, nullptr, 1);
    // A second page while the first runs is dropped without a callback.
    list->loadRootTasksFromServer([&](bool) { ++calls; }, kCoId, 3, nullptr, 2);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    // The condition never holds, so this waits the full time and gives a wrongly sent second
    // request the chance to call back.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got);
    EXPECT_EQ(list->currentPage, 1);
    ASSERT_EQ(gateway.requests(701).size(), 1);
    const GatewayRequest r = gateway.requests(701).first();
    EXPECT_EQ(r.value("page"), QStringLiteral("1"));
    EXPECT_EQ(r.value("size"), QStringLiteral("3"));
    EXPECT_EQ(r.value("btype"), QStringLiteral("1"));
    EXPECT_EQ(r.value("taskClass"), QStringLiteral("1"));
    EXPECT_EQ(r.value("isEs"), QStringLiteral("1"));
    EXPECT_EQ(r.value("st"), QStringLiteral("3"));

    // Newest first: the release (twelve children) leads.
    ASSERT_EQ(list->count(), 3);
    const auto release = list->objectAtIndex(0).group;
    EXPECT_EQ(release->tkId, kRelease);
    EXPECT_EQ(release->count(), 11);  // the root and ten embedded children
    EXPECT_TRUE(release->hasMore());
    const auto root = release->objectAtIndex(0).task;
    EXPECT_TRUE(root->isRootShow);
    EXPECT_TRUE(root->hasChild);
    EXPECT_EQ(root->coId(), kCoId);
    // Eleven items and a load-more row for the release, then one row for each of the other two
    // groups.
    EXPECT_EQ(list->taskCount(), 12 + 1 + 1);

    // The first page dropped the company's stale row; the acceptance row of
    // the member's own task is kept (task 4, created and led by him).
    EXPECT_TRUE(stored(QStringLiteral("1") + kCoId).isEmpty());
    // The clean-up is limited to the requested company, so the other company's row survives.
    EXPECT_EQ(stored(QStringLiteral("120002")).size(), 1);
    const auto kept = db()->search<TaskData>(QVRDBWhere(QStringLiteral("userMid=? and temp=? and status=?"), {kMid, 0, 3}));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->tkId, QStringLiteral("7000000004"));

    // The next page appends and deletes nothing; the last one brings nothing.
    calls = 0;
    list->loadRootTasksFromServer([&](bool tasks) { ++calls, got = tasks; }, kCoId, 3, nullptr, 2);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_TRUE(got);
    EXPECT_EQ(list->count(), 6);
    // `kept` holds one row, so two stored rows are expected, the same as before this page.
    EXPECT_EQ(kept.size(), db()->rowCount<TaskData>(QVRDBWhere(QStringLiteral("userMid=? and temp=?"), {kMid, 0})) - 1);
    calls = 0;
    list->loadRootTasksFromServer([&](bool tasks) { ++calls, got = tasks; }, kCoId, 3, nullptr, 3);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_FALSE(got);
    // An empty but successful page still moves currentPage on, unlike a refused one.
    EXPECT_EQ(list->currentPage, 3);
}

TEST_F(TaskTest, RootPageFiltersAndFailures)
{
    auto filter = std::make_shared<TaskData>();
    filter->status = 2;
    filter->prinId = QStringLiteral("10003");
    filter->pjId = QStringLiteral("66");
    auto stale = std::make_shared<TaskData>();
    stale->tkId = QStringLiteral("77");
    stale->setCoId(kCoId);
    ASSERT_TRUE(stale->inserToStorage());
    auto list = TaskArray::newTaskArray(QStringLiteral("55"), 3, 4);
    int calls = 0;
    // Starts as true so that the false checked below must come from the callback.
    bool got = true;
    // An empty QVariant as the size makes the request use defaultPageSize().
    list->loadRootTasksFromServer([&](bool tasks) { ++calls, got = tasks; }, kCoId, QVariant(), filter, 5);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    // No task of that project: a first page still drops the stored rows.
    EXPECT_FALSE(got);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(stored(QStringLiteral("77")).isEmpty());
    const GatewayRequest r = gateway.requests(701).last();
    EXPECT_EQ(r.value("btype"), QStringLiteral("4"));
    // The filter's project wins over the "55" the list was created with.
    EXPECT_EQ(r.value("pjId"), QStringLiteral("66"));
    EXPECT_EQ(r.value("pj"), QStringLiteral("1"));
    EXPECT_FALSE(r.pairs.contains("isEs"));
    EXPECT_EQ(r.value("tstatus"), QStringLiteral("2"));
    EXPECT_EQ(r.value("prin"), QStringLiteral("10003"));
    EXPECT_EQ(r.value("size"), QString::number(TaskArray::defaultPageSize()));
    // The kind is sent one higher, so 3 becomes "4"; kinds past 4 give an empty string.
    for (const quint64 kind : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(TaskArray::btypeOf(kind), kind < 5 ? QString::number(kind + 1) : QString()) << kind;

    // A refused page keeps the list and its page and shows the server's text.
    QStringList shown;
    // The hook is static and captures the local `shown` by reference, so it is cleared at the end
    // of the test.
    TaskArray::setShowText([&](const QString &text) { shown.append(text); });
    gateway.on(701, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}}; });
    auto mine = TaskArray::newTaskArray(QString(), 0, 1);
    got = true;
    calls = 0;
    mine->loadRootTasksFromServer([&](bool tasks) { ++calls, got = tasks; }, kCoId, 3, nullptr, 2);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_FALSE(got);
    EXPECT_EQ(mine->currentPage, 1);
    EXPECT_EQ(mine->count(), 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("稍后再试")});
    // The guard is free again after a failure.
    calls = 0;
    // The gateway still refuses here; the callback arriving at all is what proves a new request
    // was let through.
    mine->loadRootTasksFromServer([&](bool) { ++calls; }, kCoId, 3, nullptr, 2);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    TaskArray::setShowText(nullptr);
}

TEST_F(TaskTest, ChildPagesFollowTheChildrenAGroupHolds)
{
    auto list = TaskArray::newTaskArray(QString(), 3, 1);  // all
    int calls = 0;
    // A page size of 1 brings in just the release group.
    list->loadRootTasksFromServer([&](bool) { ++calls; }, kCoId, 1, nullptr, 1);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    const auto release = list->objectAtIndex(0).group;
    ASSERT_EQ(release->tkId, kRelease);
    ASSERT_TRUE(release->hasMore());

    int done = 0;
    list->loadChildTasksFromServer(kRelease, [&] { ++done; }, kCoId, list->currentPage);
    // Tapped twice quickly: one request, one callback.
    list->loadChildTasksFromServer(kRelease, [&] { ++done; }, kCoId, list->currentPage);
    ASSERT_TRUE(waitUntil([&] { return done > 0; }));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(done, 1);
    const auto requests = gateway.requests(701);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.last().value("prId"), kRelease);
    EXPECT_EQ(requests.last().value("taskClass"), QStringLiteral("2"));
    EXPECT_EQ(requests.last().value("size"), QStringLiteral("10"));
    // The page comes from the children held, not from the page passed in: 11 items less the root
    // are 10 children, one full page of 10, so page 2 is next.
    EXPECT_EQ(requests.last().value("page"), QStringLiteral("2"));  // after the ten embedded
    // The root and twelve children: the 11 items held plus the 2 that were still to come.
    EXPECT_EQ(release->count(), 13);  // no child twice
    EXPECT_FALSE(release->hasMore());
    EXPECT_FALSE(release->downing);
    // Loading children leaves the root list's own page untouched.
    EXPECT_EQ(list->currentPage, 1);
    // A set drops duplicates, so 13 ids for 13 items means that no task appears twice.
    QSet<QString> ids;
    for (const auto &item : release->datas())
        ids.insert(item.task->tkId);
    EXPECT_EQ(ids.size(), 13);

    // An id no group has still asks and calls back; a failure calls back too.
    done = 0;
    list->loadChildTasksFromServer(QStringLiteral("7000000099"), [&] { ++done; }, kCoId, 1);
    ASSERT_TRUE(waitUntil([&] { return done > 0; }));
    // The unknown id does not create a group.
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(gateway.requests(701).size(), 3);
}
