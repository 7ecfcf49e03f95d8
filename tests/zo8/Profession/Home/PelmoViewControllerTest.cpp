// The conversation list: order with pins, the tab badge, the rows shown
// without a company, the swipe actions, deleting, marking all read and the
// jump to the next unread row.

#include "HomeFixture.h"

#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Core/Controls/BadgeView.h"
#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"

#include "foundation/NotificationCenter.h"

namespace {
QStringList only(const QStringList &ids, const QStringList &wanted)
{
    QStringList kept;
    for (const QString &id : ids)
        if (wanted.contains(id))
            kept.append(id);
    return kept;
}
}  // namespace

TEST_F(HomeTest, PinnedRowsLeadLastPinnedFirstAndUnpinnedRowsGoBackByTime)
{
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("a"), 100);
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("b"), 300);
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("c"), 200);
    showList();
    const QStringList chats{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(only(shownIds(), chats), (QStringList{"b", "c", "a"}));

    auto find = [&](const QString &id) {
        for (const auto &r : list->datas())
            if (r->friendId == id)
                return r;
        return std::shared_ptr<PelmoMsgGroupData>();
    };
    list->stick(find(QStringLiteral("a")));
    list->stick(find(QStringLiteral("c")));
    EXPECT_EQ(shownIds().mid(0, 2), (QStringList{"c", "a"}));
    list->stick(find(QStringLiteral("a")));
    EXPECT_EQ(only(shownIds(), chats), (QStringList{"c", "b", "a"}));
    // The pin is stored: a fresh read keeps the order.
    list->setTalkList();
    EXPECT_EQ(shownIds().first(), QStringLiteral("c"));
}

TEST_F(HomeTest, TabBadgeCountsEveryRowButTheMessageCentre)
{
    addRow(PelmoMsgGroupData::kTypeChat, kFriend, 100);
    showList();
    for (const auto &r : list->datas())
        r->unReadCount = r->dataType == PelmoMsgGroupData::kTypeChat ? 3 : (r->dataType == PelmoMsgGroupData::kTypeMessageCentre ? 5 : 0);
    list->reloadData();
    EXPECT_EQ(app->pelmoBadge()->badgeValue(), 3);
}

TEST_F(HomeTest, InvitationsAreShownOnlyWithACompany)
{
    auto kinds = [&] {
        QList<quint64> k;
        for (const auto &r : list->datas())
            k.append(r->dataType);
        return k;
    };
    showList();
    EXPECT_TRUE(kinds().contains(PelmoMsgGroupData::kTypeInvite));
    EXPECT_TRUE(kinds().contains(PelmoMsgGroupData::kTypeMessageCentre));
    setCompany(QString());
    NotificationCenter::defaultCenter().post(PelmoMainModule::kCurrentCompanyChangeNotification);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(kinds().contains(PelmoMsgGroupData::kTypeInvite));
    EXPECT_TRUE(kinds().contains(PelmoMsgGroupData::kTypeMessageCentre));
}

TEST_F(HomeTest, SwipeActionsFollowTheRowTitles)
{
    auto chat = addRow(PelmoMsgGroupData::kTypeChat, kFriend, 900);
    showList();
    auto shown = list->datas().first();
    ASSERT_EQ(shown->friendId, kFriend);
    const IndexPath first{0, 0};
    // "置顶", then "删除" for a read chat ("标为未读" in between).
    QStringList titles = shown->rightButtons();
    ASSERT_EQ(titles.first(), QStringLiteral("置顶"));
    list->didTriggerRightUtilityButton(first, 0);
    EXPECT_GT(shown->sortIndex, 0);
    EXPECT_EQ(shown->rightButtons().first(), QStringLiteral("取消置顶"));
    // An index beyond the titles does nothing.
    const int rows = int(list->datas().size());
    list->didTriggerRightUtilityButton(first, 9);
    EXPECT_EQ(list->datas().size(), rows);
    titles = shown->rightButtons();
    list->didTriggerRightUtilityButton(first, int(titles.indexOf(QStringLiteral("删除"))));
    EXPECT_EQ(list->datas().size(), rows - 1);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), rows - 1);
}

TEST_F(HomeTest, DeletingMatchesTheShownRowByKind)
{
    addRow(PelmoMsgGroupData::kTypeTask, QStringLiteral("t"), 500);
    showList();
    const int rows = int(list->datas().size());
    // Another object of the same kind removes the shown tasks row.
    auto other = row(PelmoMsgGroupData::kTypeTask, QStringLiteral("t"));
    other->setUserMid(kMid);
    list->deleteTalkData(other);
    EXPECT_EQ(list->datas().size(), rows - 1);
    for (const auto &r : list->datas())
        EXPECT_NE(r->dataType, PelmoMsgGroupData::kTypeTask);
}

TEST_F(HomeTest, NewRowNotificationInsertsOnceInOrder)
{
    showList();
    const int rows = int(list->datas().size());
    auto fresh = addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("new"), 5000);
    ScreenTestHelpers::settle();
    ASSERT_EQ(list->datas().size(), rows + 1);
    EXPECT_EQ(list->datas().first()->friendId, QStringLiteral("new"));
    list->addMsgGroupData(Notification{PelmoMsgGroupData::kAddNotification, QVariant::fromValue(QVRJsonModelPtr(fresh)), {}});
    EXPECT_EQ(list->datas().size(), rows + 1);
}

TEST_F(HomeTest, MarkAllReadWorksOnASnapshotAndRecountsAfterwards)
{
    addRow(PelmoMsgGroupData::kTypeChat, kFriend, 100);
    store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    showList();
    auto chat = list->datas().first();
    for (const auto &r : list->datas())
        if (r->dataType == PelmoMsgGroupData::kTypeChat)
            chat = r;
    ASSERT_EQ(chat->unReadCount, 2);
    list->markAllReaded();
    EXPECT_TRUE(list->markingAllRead());
    // A message arriving while the marking runs is counted when it ends
    // or stays unread, never lost from the count.
    store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    waitUntil([&] { return !list->markingAllRead(); }, 20000);
    ASSERT_FALSE(list->markingAllRead());
    EXPECT_EQ(chat->unReadCount, stored(QStringLiteral("userMid=? and msgType=? and readed=0"),
                                        {kMid, PelmoMsgGroupData::kChatCategory}));
    EXPECT_LE(chat->unReadCount, 1);
}

TEST_F(HomeTest, JumpToUnreadWalksFromTheLastVisibleRowThenWraps)
{
    for (int i = 0; i < 60; ++i)
        addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), 1000 - i);
    showList();
    auto rows = list->datas();
    for (const auto &r : rows)
        r->unReadCount = 0;
    rows.at(1)->unReadCount = 2;
    rows.at(40)->unReadCount = 1;
    list->jumpToUnread();
    ScreenTestHelpers::settle();
    auto firstVisible = [&] {
        const auto cells = list->tableView()->visibleCells();
        return cells.isEmpty() ? -1 : list->tableView()->indexPathForCell(cells.first()).row;
    };
    EXPECT_EQ(firstVisible(), 40);
    list->jumpToUnread();
    ScreenTestHelpers::settle();
    // Nothing below the visible rows: back to the first unread row.
    EXPECT_EQ(firstVisible(), 1);
}

TEST_F(HomeTest, AThousandRowsKeepCellsOnlyForTheRowsInView)
{
    QVRDBMapper::Records rows;
    for (int i = 0; i < 1000; ++i) {
        auto r = row(PelmoMsgGroupData::kTypeTask, QStringLiteral("m%1").arg(i));
        r->title = QStringLiteral("row %1").arg(i);
        r->currentTime = QString::number(1700000000000LL + i);
        r->setUserMid(kMid);
        rows.append(r);
    }
    db()->insertToDB(rows);
    showList();
    ASSERT_EQ(list->datas().size(), 1000);
    list->tableView()->scrollToRow(IndexPath{0, 500}, TableView::ScrollPosition::Top, false);
    ScreenTestHelpers::settle();
    const int cells = int(list->tableView()->findChildren<PelmoBaseMsgGroupTableViewCell *>().size());
    EXPECT_LT(cells, 40);
}
