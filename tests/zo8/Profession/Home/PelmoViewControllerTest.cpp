// The conversation list: order with pins, the tab badge, the rows shown
// without a company, the swipe actions, deleting, marking all read and the
// jump to the next unread row.

#include "HomeFixture.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Controls/BadgeView.h"
#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"
#include "../../ChosenFontSizeFixture.h"
#include "ui/UIStyle.h"

#include "foundation/NotificationCenter.h"
#include "../../../platform/ui/HandInput.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QDateTime>
#include <QThread>

namespace {
// Keeps the order of ids, not of wanted, so a comparison checks the relative order of the named
// rows and ignores others that the list shows between them. A wanted id that is missing is dropped
// and one shown twice is kept twice, so both make a comparison with the full expected list fail.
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
    // The rows are added out of time order, 100, 300, 200, so the expected b, c, a can't come from
    // the order of insertion.
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("a"), 100);
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("b"), 300);
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("c"), 200);
    showList();
    const QStringList chats{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(only(shownIds(), chats), (QStringList{"b", "c", "a"}));

    // Looks the row up afresh on each call, since its place changes with every pin. Both returns
    // must have the same type for the lambda's result to be deduced, hence the spelled-out empty
    // pointer for an id that is not shown.
    auto find = [&](const QString &id) {
        for (const auto &r : list->datas())
            if (r->friendId == id)
                return r;
        return std::shared_ptr<PelmoMsgGroupData>();
    };
    list->stick(find(QStringLiteral("a")));
    list->stick(find(QStringLiteral("c")));
    // Not filtered through only(): the two pinned rows have to be ahead of every other row, not
    // just of the other chats. c was pinned after a and so leads it.
    EXPECT_EQ(shownIds().mid(0, 2), (QStringList{"c", "a"}));
    // stick() is a toggle: on a pinned row it takes the pin off. With its time of 100, a then
    // falls behind b at 300, while c stays on top although it is older than b.
    list->stick(find(QStringLiteral("a")));
    EXPECT_EQ(only(shownIds(), chats), (QStringList{"c", "b", "a"}));
    // The pin is stored: a fresh read keeps the order.
    list->setTalkList();
    EXPECT_EQ(shownIds().first(), QStringLiteral("c"));
}

TEST_F(HomeTest, TabBadgeCountsEveryRowButTheMessageCentre)
{
    addRow(PelmoMsgGroupData::kTypeChat, kFriend, 100);
    for (int i = 0; i < 3; ++i)
        store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    // These five belong to the message centre row alone. If they leaked into the tab badge it
    // would show 8 instead of 3.
    for (int i = 0; i < 5; ++i)
        store(PelmoMsgReceivedModel::kCategoryExterior, 0, 1, QString(), QString(), true);
    showList();
    for (const auto &r : list->datas())
        if (r->dataType == PelmoMsgGroupData::kTypeMessageCentre) {
            EXPECT_EQ(r->unReadCount, 5);
        }
    EXPECT_EQ(app->pelmoBadge()->badgeValue(), 3);
}

TEST_F(HomeTest, InvitationsAreShownOnlyWithACompany)
{
    // Reads the kinds from the list at each call, because the rows are compared before and after
    // the company changes.
    auto kinds = [&] {
        QList<quint64> k;
        for (const auto &r : list->datas())
            k.append(r->dataType);
        return k;
    };
    showList();
    EXPECT_TRUE(kinds().contains(PelmoMsgGroupData::kTypeInvite));
    EXPECT_TRUE(kinds().contains(PelmoMsgGroupData::kTypeMessageCentre));
    // The company is emptied before the notification goes out, so whoever answers it already finds
    // the new state.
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
    // This is the list's own object, so the pin made through the swipe action shows up in its
    // sortIndex and titles without another lookup.
    auto shown = list->datas().first();
    ASSERT_EQ(shown->friendId, kFriend);
    const IndexPath first{0, 0};
    // "置顶", then "删除" for a read chat ("标为未读" in between).
    QStringList titles = shown->rightButtons();
    ASSERT_EQ(titles.first(), QStringLiteral("置顶"));
    // The second argument is a position in rightButtons() as the row gives them at that moment.
    // Position 0 is the pin title, which has just been asserted.
    list->didTriggerRightUtilityButton(first, 0);
    EXPECT_GT(shown->sortIndex, 0);
    EXPECT_EQ(shown->rightButtons().first(), QStringLiteral("取消置顶"));
    // An index beyond the titles does nothing.
    const int rows = int(list->datas().size());
    list->didTriggerRightUtilityButton(first, 9);
    EXPECT_EQ(list->datas().size(), rows);
    // The titles are read again since pinning changed them, and the delete action is found by its
    // text because its position depends on which buttons the row offers.
    titles = shown->rightButtons();
    list->didTriggerRightUtilityButton(first, int(titles.indexOf(QStringLiteral("删除"))));
    EXPECT_EQ(list->datas().size(), rows - 1);
    // The data and the table have to shrink together. A table still reporting the old count would
    // ask for a row that no longer exists.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), rows - 1);
}

TEST_F(HomeTest, ARowSwipedAsideSlidesItsNameAndPreviewByTheButtons)
{
    addRow(PelmoMsgGroupData::kTypeChat, kFriend, 900, QStringLiteral("李娜"));
    showList();
    auto *cell = qobject_cast<PelmoBaseMsgGroupTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    // Maps a part into the coordinates of the cell, so the rectangles can be compared even if the
    // parts sit in different nested widgets.
    const auto inRow = [cell](QWidget *part) { return QRect(part->mapTo(cell, QPoint(0, 0)), part->size()); };
    // The three places are taken before the drag and are the reference for the slide. Whole
    // rectangles are kept, not just left edges, so a part that shrinks instead of moving is
    // noticed too.
    const QRect name = inRow(cell->title());
    const QRect preview = inRow(cell->content());
    const QRect time = inRow(cell->time());
    ASSERT_GT(name.width(), 100);

    // A finger drags the row to the left.
    QWidget *viewport = list->tableView()->viewport();
    // The drag is centred on the middle of the row and runs from 120 right of it to 120 left of
    // it, 240 pixels in all. The points are in viewport coordinates because that is the widget
    // given to HandInput.
    const QPoint mid = cell->mapTo(viewport, cell->rect().center());
    HandInput::drag(viewport, mid + QPoint(120, 0), mid - QPoint(120, 0), 8, 10);
    ScreenTestHelpers::settle();
    ASSERT_FALSE(cell->swipeActionButtons().isEmpty());
    // The distance the row has to move is the summed width of its buttons. With two buttons of 80,
    // for instance, it would be 160, and a name starting at 70 would then start at -90.
    int slide = 0;
    for (Button *button : cell->swipeActionButtons())
        slide += button->width();
    // Name, preview and time slide whole; the buttons take the room they left.
    EXPECT_EQ(inRow(cell->title()), name.translated(-slide, 0));
    EXPECT_EQ(inRow(cell->content()), preview.translated(-slide, 0));
    EXPECT_EQ(inRow(cell->time()), time.translated(-slide, 0));
    // The last button in the list is the leftmost one: its left edge lies exactly where the slid
    // content ends, at the cell's width less all the buttons.
    EXPECT_EQ(cell->swipeActionButtons().last()->geometry().left(), cell->width() - slide);
}

TEST_F(HomeTest, DeletingMatchesTheShownRowByKind)
{
    addRow(PelmoMsgGroupData::kTypeTask, QStringLiteral("t"), 500);
    showList();
    const int rows = int(list->datas().size());
    // Another object of the same kind removes the shown tasks row.
    auto other = row(PelmoMsgGroupData::kTypeTask, QStringLiteral("t"));
    // This object was neither stored nor handed to the list, so the deletion can't rely on
    // comparing pointers. It carries the same user as the stored row.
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
    // The list is already showing here, so the row has to reach it through the announcement of the
    // new row, not through the first read.
    auto fresh = addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("new"), 5000);
    ScreenTestHelpers::settle();
    ASSERT_EQ(list->datas().size(), rows + 1);
    EXPECT_EQ(list->datas().first()->friendId, QStringLiteral("new"));
    // Hands the same row straight to the handler a second time. The list has to recognise it and
    // keep its count, otherwise a repeated announcement would show a conversation twice.
    list->addMsgGroupData(Notification{PelmoMsgGroupData::kAddNotification, QVariant::fromValue(QVRJsonModelPtr(fresh)), {}});
    EXPECT_EQ(list->datas().size(), rows + 1);
}

TEST_F(HomeTest, ARefreshAfterANewMessageMovesOnlyItsRowWithItsPreviewAndCount)
{
    // The times run from 100 for f0 to 600 for f5, so the rows show from f5 down to f0.
    for (int i = 0; i < 6; ++i)
        addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("f%1").arg(i), 100 * (i + 1));
    // With a time of 10 this is the oldest row of all, so only its sortIndex can bring it to the
    // top. It is written back to storage because showList() comes later and has to find the pin
    // there.
    auto pinned = addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("pinned"), 10);
    pinned->sortIndex = 5;
    ASSERT_TRUE(pinned->updateToStorage());
    // At 50 it is older than f0 and newer than the pinned row, which puts it last among the
    // unpinned chats.
    auto gone = addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("gone"), 50);
    showList();
    const QStringList chats{"f0", "f1", "f2", "f3", "f4", "f5", "pinned", "gone"};
    const QStringList before = only(shownIds(), chats);
    ASSERT_EQ(before, (QStringList{"pinned", "f5", "f4", "f3", "f2", "f1", "f0", "gone"}));

    // A message from the partner of f2 arrives and is stored as the chat
    // handler stores it; another screen deletes one row and stores a new one.
    auto talk = std::make_shared<TalkData>();
    talk->friendId = QStringLiteral("f2");
    talk->contentType = PelmoIMModel::Text;
    talk->content = QStringLiteral("明天上午开会");
    // 9000 is later than every other row, so f2 has to climb over f5, but it must still stay below
    // the pinned row.
    talk->time = QString::number(1700000000000LL + 9000);
    talk->setUserMid(kMid);
    // The key is drawn from the table's counter first, and the insert then uses the talkId that is
    // already set.
    talk->talkId = QVRDBHelper::shareDBHelper()->newIdforTable(QStringLiteral("TalkData"));
    ASSERT_TRUE(talk->insertNewKeyedToStorage(QStringLiteral("talkId")));
    PelmoMsgGroupData::updateChatRow(talk);
    // Two unread records for f2 alone. They give the count of 2 checked below, and the rows of f5
    // and f0 must stay at 0.
    store(PelmoMsgReceivedModel::kCategoryChat, 0, 1, QStringLiteral("f2"));
    store(PelmoMsgReceivedModel::kCategoryChat, 0, 1, QStringLiteral("f2"));
    ASSERT_TRUE(db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(),
                                      QVRDBWhere(QStringLiteral("friendId=?"), {gone->friendId})));
    // Built by hand and inserted into the database directly instead of with addRow(), so the list
    // learns of it only through the refresh. Its time of 20 places it at the very end.
    auto other = row(PelmoMsgGroupData::kTypeChat, QStringLiteral("other"));
    other->title = QStringLiteral("row other");
    other->currentTime = QString::number(1700000000000LL + 20);
    other->setUserMid(kMid);
    ASSERT_TRUE(db()->insertToDB(other));
    // Lets go of the test's own reference, so the row checked later does not depend on this object
    // being held here.
    other.reset();
    // The one signal the list gets for all the changes above: a moved row, a deleted one and a new
    // one. They have to be taken up in a single refresh.
    NotificationCenter::defaultCenter().post(PelmoViewController::kUpdateNotification);
    ScreenTestHelpers::settle();

    const QStringList after{"pinned", "f2", "f5", "f4", "f3", "f1", "f0", "other"};
    // The expected list is also the filter, so the comparison proves that all eight rows are
    // present and in this order. The deleted row would be filtered out unnoticed, hence its own
    // check next.
    EXPECT_EQ(only(shownIds(), after), after);
    EXPECT_FALSE(shownIds().contains(QStringLiteral("gone")));
    const int at = int(shownIds().indexOf(QStringLiteral("f2")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(list->datas().at(at)->unReadCount, 2);
    // What the user sees in that row.
    list->tableView()->scrollToRow(IndexPath{0, at}, TableView::ScrollPosition::Top, false);
    ScreenTestHelpers::settle();
    auto *cell = qobject_cast<PelmoBaseMsgGroupTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, at}));
    ASSERT_NE(cell, nullptr);
    // The chat cell reads the newest message off the main thread.
    for (int i = 0; i < 100 && !cell->content()->text().contains(QStringLiteral("明天上午开会")); ++i) {
        QThread::msleep(5);
        ScreenTestHelpers::settle();
    }
    EXPECT_TRUE(cell->content()->text().contains(QStringLiteral("明天上午开会"))) << cell->content()->text().toStdString();
    EXPECT_EQ(cell->unreadView()->badgeValue(), 2);
    // The newest and the oldest of the untouched chats stand for the rest: unread messages of f2
    // must not be counted on rows around it.
    for (const QString &id : {QStringLiteral("f5"), QStringLiteral("f0")}) {
        const int i = int(shownIds().indexOf(id));
        ASSERT_GE(i, 0);
        EXPECT_EQ(list->datas().at(i)->unReadCount, 0) << id.toStdString();
    }
}

// A message sent from a screen over the list (a picture forwarded from a
// project) rewrites its row without a word to the list: the list is in time
// order again when it shows, with that row on top.
TEST_F(HomeTest, BackOnTheListARowChangedMeanwhileIsInItsPlace)
{
    for (int i = 0; i < 4; ++i)
        addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("f%1").arg(i), 100 * (i + 1));
    showList();
    // Stores a message and rewrites its conversation row, but posts no update to the list. A
    // failing ASSERT in here leaves only the lambda, so the test goes on to the order checks,
    // which then fail as well.
    const auto chat = [&](const QString &friendId, qint64 time) {
        auto talk = std::make_shared<TalkData>();
        talk->friendId = friendId;
        talk->contentType = PelmoIMModel::Text;
        talk->content = QStringLiteral("转发的图片");
        talk->time = QString::number(1700000000000LL + time);
        talk->setUserMid(kMid);
        talk->talkId = QVRDBHelper::shareDBHelper()->newIdforTable(QStringLiteral("TalkData"));
        ASSERT_TRUE(talk->insertNewKeyedToStorage(QStringLiteral("talkId")));
        PelmoMsgGroupData::updateChatRow(talk);
        ScreenTestHelpers::settle();
    };
    // A first message of a new partner: his row comes to the list.
    chat(QStringLiteral("fnew"), 450);
    const QStringList chats{"f0", "f1", "f2", "f3", "fnew"};
    ASSERT_EQ(only(shownIds(), chats), (QStringList{"fnew", "f3", "f2", "f1", "f0"}));
    // A plain screen covers the list, so the next message changes a row while the list is not on
    // top.
    nav->pushViewController(new ViewController(), false);
    ScreenTestHelpers::settle();

    // Meanwhile f0, then the new partner again, had messages.
    chat(QStringLiteral("f0"), 9000);
    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), list);
    // f0 was the last row with its time of 100 and is first with 9000. The others keep their
    // order, so the return must not shuffle rows that did not change.
    EXPECT_EQ(only(shownIds(), chats), (QStringList{"f0", "fnew", "f3", "f2", "f1"}));
    nav->pushViewController(new ViewController(), false);
    ScreenTestHelpers::settle();
    // 9500 beats the 9000 of f0, so this second round moves a row that is already near the top. It
    // shows that the order is restored at each return, not just at the first.
    chat(QStringLiteral("fnew"), 9500);
    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    ScreenTestHelpers::settle();
    EXPECT_EQ(only(shownIds(), chats), (QStringList{"fnew", "f0", "f3", "f2", "f1"}));

    // What the user sees: the first chat row of the table is the new partner's.
    const int at = int(shownIds().indexOf(QStringLiteral("fnew")));
    ASSERT_GE(at, 0);
    EXPECT_FALSE(shownIds().mid(0, at).contains(QStringLiteral("f0")));
    auto *cell = qobject_cast<PelmoBaseMsgGroupTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, at}));
    ASSERT_NE(cell, nullptr);
    // The cell has to hold the very object that the list has at this index. A table not reloaded
    // after the sort would still show the former row here.
    EXPECT_EQ(cell->model(), list->datas().at(at));
    EXPECT_EQ(list->datas().at(at)->currentTime, QString::number(1700000000000LL + 9500));
}

TEST_F(HomeTest, TheListItsCountsAndTheReceivePathReadOnIndexes)
{
    // The statements as the list, its counts, a received chat message and
    // the start issue them: none walks a table or sorts what grows with the
    // store.
    DatabaseConfiguration::createTables();
    // The entries are literal texts, so a statement changed elsewhere is covered only when its
    // text is changed here as well. Where one sorts by sortIndex+0, that is an expression to
    // SQLite: an index on the bare column can't give this order, it has to be built on the same
    // expression.
    const char *const statements[] = {
        "select primaryKey from PelmoMsgGroupData where userMid=? order by sortIndex+0 desc,currentTime desc limit 1000",
        "select primaryKey from PelmoMsgGroupData where userMid=? and dataType!=? order by sortIndex+0 desc,currentTime "
        "desc limit 1000",
        "select rowid,* from PelmoMsgGroupData where userMid=? and friendId=? and dataType=? limit 1",
        "select rowid,* from PelmoMsgGroupData where userMid=? and entityId=? and dataType=? limit 1",
        "select count(rowid) from PelmoMsgGroupData where userMid=? and dataType=?",
        "select count(rowid) from PelmoMsgReceivedModel where userMid=? and readed=0 and warn_type=1 and msgType=? and "
        "belongId=?",
        "select belongId, count(*) from PelmoMsgReceivedModel where userMid=? and readed=0 and warn_type=1 and msgType=? "
        "group by belongId",
        "select count(rowid) from PelmoMsgReceivedModel where userMid=? and readed=0 and warn_type=1 and "
        "couldInterMsgCenter=?",
        // The badge's total: chats and discussions joined to their rows, a
        // feature's messages when it has a row.
        "select count(*) from PelmoMsgGroupData g join PelmoMsgReceivedModel m on m.userMid=g.userMid and m.msgType=? "
        "and m.readed=0 and m.warn_type=1 and m.belongId=g.friendId where g.userMid=? and g.dataType=?",
        "select count(*) from PelmoMsgGroupData g join PelmoMsgReceivedModel m on m.userMid=g.userMid and m.msgType=? "
        "and m.readed=0 and m.warn_type=1 and m.belongId=g.entityId where g.userMid=? and g.dataType=?",
        "select case when exists(select 1 from PelmoMsgGroupData where userMid=? and dataType=?) then (select count(*) "
        "from PelmoMsgReceivedModel where userMid=? and readed=0 and warn_type=1 and msgType in (?,?)) else 0 end",
        "select rowid,* from PelmoMsgReceivedModel where userMid=? and warn_type=1 and couldInterMsgCenter=? order by "
        "gmtCreate desc limit 1",
        "select primaryKey from PelmoMsgReceivedModel where userMid=? and send_no in (?,?,?)",
        "select rowid,* from ChatRemindData where userMid=? and friendId=? limit 1",
        "select count(rowid) from TalkData where userMid=? and sendNo=? and dataStatu=?",
        "select talkId from TalkData where talkId in (?) limit 1",
        // At every start: the counters' largest keys, the own messages
        // left in sending, the newest change of the stored contacts.
        "select max(cast(talkId as integer)) from TalkData",
        "select max(cast(talkId as integer)) from DiscussProgressData",
        "update TalkData set dataStatu=6 where dataStatu=5 and fromSelf=1",
        "update DiscussProgressData set dataStatu=6 where dataStatu=5 and fromSelf=1",
        "select max(modifyTime) from CompanyContactData where userMid=? and coId=?",
        "select max(modifyTime) from FriendContactData where userMid=?",
    };
    for (const char *statement : statements) {
        const QString sql = QString::fromLatin1(statement);
        // One value for each placeholder, so a statement with userMid and three send_no marks gets
        // four. What the values are hardly matters, as the statements are only explained and never
        // run. For the same reason the updates in the list change no row.
        const QVariantList values(sql.count(QLatin1Char('?')), QVariant(1));
        QStringList steps;
        db()->readExecuteDB(
            [&](QVRDatabase *d) {
                // SQLite answers with one line for each step of the plan, and the fourth column,
                // index 3, holds its description. If the statement can't be prepared, for instance
                // because a column is gone, no steps are gathered and the check for an empty plan
                // reports it.
                auto rs = d->executeQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
                while (rs && rs->next())
                    steps << rs->stringForColumnIndex(3);
            },
            QString());
        // In these descriptions SEARCH means that an index narrows the rows down, while SCAN means
        // walking a whole table or index. The latter gets slower with every stored message, so it
        // fails the test.
        const QString plan = steps.join(QLatin1Char('|'));
        EXPECT_FALSE(plan.isEmpty()) << statement;
        // A select of scalar subqueries scans its one constant row.
        EXPECT_FALSE(QString(plan).remove(QLatin1String("SCAN CONSTANT ROW")).contains(QLatin1String("SCAN")))
            << statement << " -> " << plan.toStdString();
        // SQLite names a temporary B-tree when it has to sort or group the rows itself. With a
        // fitting index they already come in order, and the limit can stop the reading early.
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << statement << " -> " << plan.toStdString();
    }
}

TEST_F(HomeTest, MarkAllReadWorksOnASnapshotAndRecountsAfterwards)
{
    addRow(PelmoMsgGroupData::kTypeChat, kFriend, 100);
    store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    showList();
    // The first row only gives the variable its type and a value. The loop then replaces it with
    // the chat row, which need not be first.
    auto chat = list->datas().first();
    for (const auto &r : list->datas())
        if (r->dataType == PelmoMsgGroupData::kTypeChat)
            chat = r;
    ASSERT_EQ(chat->unReadCount, 2);
    list->markAllReaded();
    // The call returns while the marking is still going on, and this has to hold at once. The
    // record stored next therefore falls into the running marking.
    EXPECT_TRUE(list->markingAllRead());
    // A message arriving while the marking runs is counted when it ends
    // or stays unread, never lost from the count.
    store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    waitUntil([&] { return !list->markingAllRead(); }, 20000);
    ASSERT_FALSE(list->markingAllRead());
    // A chat is marked once its reports are stored, and the list recounted.
    waitUntil([&] { return chat->unReadCount <= 1 && !list->refreshing(); }, 10000);
    // Either outcome is allowed for the late message, 0 or 1, as long as the row agrees with what
    // the store holds as unread.
    EXPECT_EQ(chat->unReadCount, stored(QStringLiteral("userMid=? and msgType=? and readed=0"),
                                        {kMid, PelmoMsgGroupData::kChatCategory}));
    // The two messages stored before the marking must be read by now, so only the late one may be
    // left.
    EXPECT_LE(chat->unReadCount, 1);
}

TEST_F(HomeTest, JumpToUnreadWalksFromTheLastVisibleRowThenWraps)
{
    // The times fall from 1000 to 941, so p00 is on top and the number in an id equals the row's
    // place among these chats. The padding to two digits gives p07 for 7.
    for (int i = 0; i < 60; ++i)
        addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), 1000 - i);
    showList();
    // This copies the container but not the rows: the pointers lead to the objects the list shows.
    // Setting their counts takes effect there without storing any message.
    auto rows = list->datas();
    for (const auto &r : rows)
        r->unReadCount = 0;
    // Row 1 is in view from the start and row 40 is far below. The first jump has to pass over the
    // former although it is unread too.
    rows.at(1)->unReadCount = 2;
    rows.at(40)->unReadCount = 1;
    list->jumpToUnread();
    ScreenTestHelpers::settle();
    // Gives the row number of the topmost visible cell, or -1 when there is none, which matches
    // neither expected row.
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
    // The rows are gathered and written in one call before the list is shown, so the list finds
    // all of them at its first read and no single row has to be announced.
    for (int i = 0; i < 1000; ++i) {
        auto r = row(PelmoMsgGroupData::kTypeTask, QStringLiteral("m%1").arg(i));
        r->title = QStringLiteral("row %1").arg(i);
        r->currentTime = QString::number(1700000000000LL + i);
        r->setUserMid(kMid);
        rows.append(r);
    }
    db()->insertToDB(rows);
    showList();
    // Each page as the list nears its end.
    for (int i = 0; i < 100 && list->datas().size() < 1000; ++i) {
        list->tableView()->scrollToRow(IndexPath{0, int(list->datas().size()) - 1}, TableView::ScrollPosition::Bottom,
                                       false);
        ScreenTestHelpers::settle();
    }
    ASSERT_EQ(list->datas().size(), 1000);
    list->tableView()->scrollToRow(IndexPath{0, 500}, TableView::ScrollPosition::Top, false);
    ScreenTestHelpers::settle();
    // findChildren() also counts hidden cells, so cells that are kept for reuse and not shown are
    // included in the number.
    const int cells = int(list->tableView()->findChildren<PelmoBaseMsgGroupTableViewCell *>().size());
    EXPECT_LT(cells, 40);
}

TEST_F(HomeTest, SwipedReadMarksKeepTheTabBadgeAtTheRowsSum)
{
    // 张伟 one unread, 李娜 five, the task row one: the tab shows 7.
    addRow(PelmoMsgGroupData::kTypeChat, QStringLiteral("zw"), 300, QStringLiteral("张伟"));
    addRow(PelmoMsgGroupData::kTypeChat, kFriend, 200, QStringLiteral("李娜"));
    addRow(PelmoMsgGroupData::kTypeTask, QString(), 100, QStringLiteral("任务"));
    store(PelmoMsgGroupData::kChatCategory, 0, 1, QStringLiteral("zw"));
    for (int i = 0; i < 5; ++i)
        store(PelmoMsgGroupData::kChatCategory, 0, 1, kFriend);
    store(3, 0, 1, QStringLiteral("task-1"));
    showList();
    window->resize(375, 667);
    ScreenTestHelpers::settle();

    // Leaves the message centre out, as the tab badge does, so both numbers can be compared
    // directly.
    const auto rowsSum = [&] {
        int sum = 0;
        for (const auto &r : list->datas())
            if (r->dataType != PelmoMsgGroupData::kTypeMessageCentre)
                sum += r->unReadCount;
        return sum;
    };
    // A finger swipes the titled row aside and taps the button.
    const auto swipeAndTap = [&](const QString &rowTitle, const QString &button) {
        // The row is searched anew for each step and matched by either title, since the shown one
        // may differ from the stored one. If it is not found, the ASSERT leaves the lambda before
        // anything is swiped.
        int at = -1;
        for (int i = 0; i < list->datas().size(); ++i)
            if (list->datas().at(i)->title == rowTitle || list->datas().at(i)->displayTitle() == rowTitle)
                at = i;
        ASSERT_GE(at, 0) << rowTitle.toStdString();
        list->tableView()->scrollToRow(IndexPath{0, at}, TableView::ScrollPosition::Top, false);
        ScreenTestHelpers::settle();
        auto *cell = qobject_cast<PelmoBaseMsgGroupTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, at}));
        ASSERT_TRUE(cell);
        QWidget *viewport = list->tableView()->viewport();
        const QPoint mid = cell->mapTo(viewport, cell->rect().center());
        HandInput::drag(viewport, mid + QPoint(120, 0), mid - QPoint(120, 0), 8, 10);
        ScreenTestHelpers::settle();
        // The button is found by its text, because the texts change with the row's state. If the
        // swipe opened nothing, or the state offers another action, this stays null and the lambda
        // ends at the ASSERT.
        Button *hit = nullptr;
        for (Button *b : cell->swipeActionButtons())
            if (b->currentTitle() == button)
                hit = b;
        ASSERT_TRUE(hit) << button.toStdString();
        HandInput::tap(hit, hit->rect().center());
        ScreenTestHelpers::settle();
        // The refresh the marking asks for reads off the main thread.
        ASSERT_TRUE(waitUntil([&] { return !list->refreshing(); }));
    };
    ASSERT_EQ(rowsSum(), 7);
    ASSERT_EQ(app->pelmoBadge()->badgeValue(), 7);

    // The steps build on each other and can't be reordered. From 7, reading 张伟 gives 6 and marking
    // him unread gives 7 again, then the task row takes off 1, 李娜 takes off 5, and 张伟 once more
    // leaves 0.
    const struct {
        const char *row;
        const char *button;
        int sum;
    } steps[] = {
        {"张伟", "标记已读", 6},
        {"张伟", "标为未读", 7},
        {"任务", "标记已读", 6},
        {"李娜", "标记已读", 1},
        {"张伟", "标记已读", 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.row) + " " + step.button);
        swipeAndTap(QString::fromUtf8(step.row), QString::fromUtf8(step.button));
        // A chat is marked once its reports are stored, and the list recounted.
        waitUntil(
            [&] {
                // The sum and the badge may be updated at different moments, so all three
                // conditions have to hold together. After a timeout the checks below still run and
                // report the actual numbers.
                return rowsSum() == step.sum && app->pelmoBadge()->badgeValue() == step.sum && !list->refreshing();
            },
            10000);
        EXPECT_EQ(rowsSum(), step.sum);
        EXPECT_EQ(app->pelmoBadge()->badgeValue(), step.sum);
    }
}

TEST_F(HomeTest, ARowsTitleTakesTheRoomUpToItsTimeAtEverySizeAndWidth)
{
    const QString longTitle = QStringLiteral("华东区数字化转型项目季度复盘与下一阶段工作安排讨论");
    // Today's time is short, an old one long.
    const qint64 minuteAgo = QDateTime::currentMSecsSinceEpoch() - 1700000000000LL - 60000;
    addRow(PelmoMsgGroupData::kTypeTask, QString(), minuteAgo, longTitle);
    addRow(PelmoMsgGroupData::kTypeProject, QString(), 300, longTitle);
    addRow(PelmoMsgGroupData::kTypeNotice, QString(), 200, QStringLiteral("公告"));
    showList();
    const auto inRow = [](QWidget *part, QWidget *cell) { return QRect(part->mapTo(cell, QPoint(0, 0)), part->size()); };
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            // The size is chosen before the reload, so that the cells are laid out with it, and it
            // lasts for this round of the loop only.
            ChosenFontSize chosen(c.size, kMid);
            window->resize(width, 667);
            list->tableView()->reloadData();
            ScreenTestHelpers::settle();
            int checked = 0;
            for (int at = 0; at < int(list->datas().size()); ++at) {
                auto *cell = qobject_cast<PelmoBaseMsgGroupTableViewCell *>(list->tableView()->cellForRow(IndexPath{0, at}));
                ASSERT_TRUE(cell);
                const QString whole = cell->model()->displayTitle();
                // The list shows other rows as well. They are skipped, and the counter makes sure
                // that the three rows meant here were really among those examined.
                if (whole != longTitle && whole != QStringLiteral("公告"))
                    continue;
                ++checked;
                const Label *title = cell->title();
                const Label *time = cell->time();
                ASSERT_FALSE(time->text().isEmpty());
                SCOPED_TRACE(qPrintable(time->text()));
                EXPECT_EQ(title->font().pixelSize(), ChosenFontScale::rounded(16));
                const QRect titleBox = inRow(cell->title(), cell);
                const QRect timeBox = inRow(cell->time(), cell);
                // The time shows whole at the row's end, its text where its box starts.
                const int timeText = UIStyle::textWidth(time->font(), time->text());
                EXPECT_LE(timeText, timeBox.width());
                // The box may be at most one pixel wider than its text, which leaves room for
                // rounding but not for a fixed width that would take space from the title.
                EXPECT_LE(timeBox.width() - timeText, 1);
                // QRect::right() is the last pixel inside the box, not the one after it. In a cell
                // 320 wide it is 309, which leaves the ten pixels 310 to 319 free.
                EXPECT_EQ(timeBox.right(), cell->width() - 11);
                // The title reaches the time less a gap of 4, never over it.
                EXPECT_EQ(timeBox.left() - titleBox.right() - 1, 4);
                // The qualified call reads the text that QLabel itself holds. The checks below
                // need this one, with its ellipsis, and not the whole title.
                const QString shown = title->QLabel::text();
                EXPECT_LE(UIStyle::textWidth(title->font(), shown), title->contentsRect().width());
                if (whole == longTitle) {
                    // The long title has to be cut at every width and size tried here, and the cut
                    // has to end in the ellipsis character.
                    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
                    // Cut only where one more character would not fit.
                    EXPECT_GT(UIStyle::textWidth(title->font(), shown) + title->font().pixelSize() + 1,
                              title->contentsRect().width());
                } else {
                    EXPECT_EQ(shown, QStringLiteral("公告"));
                }
            }
            // Without this count the loop would also pass if the rows were missing, because rows
            // with other titles are skipped silently.
            EXPECT_EQ(checked, 3);
        }
    }
}
