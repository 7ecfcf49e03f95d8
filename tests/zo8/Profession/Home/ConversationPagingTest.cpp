// The conversation list read a page at a time: scrolling to its end brings
// the next page, the badge counts every conversation, a new message brings
// a row from beyond the loaded ones to the top, and marking all read reaches
// rows never loaded.

#include "HomeFixture.h"

#include "../../../platform/ui/HandInput.h"

#include "Core/Controls/BadgeView.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/Model/TalkData.h"

#include "foundation/NotificationCenter.h"

#include "TestSupport.h"

namespace {

// Partner id of the chat row at age i (0 newest).
QString partner(int i)
{
    return QStringLiteral("p%1").arg(i, 4, 10, QLatin1Char('0'));
}

}  // namespace

class PagingTest : public HomeTest {
protected:
    // `count` chat rows, one batch, newest first by their number.
    void addChats(int count)
    {
        QVRDBMapper::Records rows;
        for (int i = 0; i < count; ++i) {
            auto r = row(PelmoMsgGroupData::kTypeChat, partner(i));
            r->title = QStringLiteral("row %1").arg(partner(i));
            r->currentTime = QString::number(1700000000000LL + 100000 - i);
            r->setUserMid(kMid);
            rows.append(r);
        }
        ASSERT_TRUE(db()->insertToDB(rows));
    }

    bool loaded(const QString &id) const { return shownIds().contains(id); }

    QWidget *viewport() const { return list->tableView()->viewport(); }

    // The wheel turned towards the end, or the list dragged up, until the
    // last row is in view (or `limit` turns).
    void scrollToEnd(bool byWheel, int limit = 200)
    {
        const QPoint middle = viewport()->rect().center();
        for (int i = 0; i < limit; ++i) {
            const QList<IndexPath> visible = list->tableView()->indexPathsForVisibleRows();
            if (!visible.isEmpty() && visible.last().row == list->tableView()->numberOfRowsInSection(0) - 1
                && i > 0)
                return;
            if (byWheel)
                HandInput::wheel(viewport(), middle, -360);
            else
                HandInput::drag(viewport(), middle + QPoint(0, 200), middle - QPoint(0, 200));
            ScreenTestHelpers::settle();
        }
    }

    // The texts of the rows in view, top first.
    QStringList visibleTexts() const { return ScreenTestHelpers::tableRowTexts(list->tableView()); }
};

TEST_F(PagingTest, ScrollingToTheEndReadsTheNextPagesUpToTheOldestRow)
{
    addChats(130);
    for (const bool byWheel : {true, false}) {
        SCOPED_TRACE(byWheel ? "wheel" : "drag");
        showList();
        ASSERT_LE(list->datas().size(), PelmoViewController::kPageRows);
        EXPECT_FALSE(loaded(partner(129)));
        scrollToEnd(byWheel);
        // Every row read once, in order, the oldest shown at the end.
        ASSERT_EQ(list->datas().size(), 130 + 2);
        QStringList ids = shownIds();
        EXPECT_EQ(ids.indexOf(partner(60)) + 1, ids.indexOf(partner(61)));
        ids.removeAll(QString());
        EXPECT_EQ(int(ids.removeDuplicates()), 0);
        bool oldestInView = false;
        for (const IndexPath &path : list->tableView()->indexPathsForVisibleRows())
            oldestInView = oldestInView || list->datas().at(path.row)->friendId == partner(129);
        EXPECT_TRUE(oldestInView);
        window.reset();
        ScreenTestHelpers::settle();
    }
}

TEST_F(PagingTest, TheBadgeCountsUnreadMessagesOfRowsNotLoaded)
{
    // More conversations than the list ever holds; unread ones far below.
    addChats(1010);
    for (int i = 0; i < 3; ++i)
        store(PelmoMsgGroupData::kChatCategory, 0, 1, partner(1005));
    store(PelmoMsgGroupData::kChatCategory, 0, 1, partner(200));
    addRow(PelmoMsgGroupData::kTypeTask, QStringLiteral("t"), -5000000);
    store(3, 0, 1, QStringLiteral("task1"));
    store(4, 0, 1, QStringLiteral("task2"));
    // Read and the message centre's: not counted.
    store(PelmoMsgGroupData::kChatCategory, 1, 1, partner(300));
    store(PelmoMsgReceivedModel::kCategoryExterior, 0, 1, QString(), QString(), true);
    showList();
    EXPECT_FALSE(loaded(partner(200)));
    EXPECT_EQ(app->pelmoBadge()->badgeValue(), 3 + 1 + 2);
    EXPECT_EQ(list->badgeTotal(), 3 + 1 + 2);
}

TEST_F(PagingTest, ARefreshInTheBackgroundKeepsCountingRowsNotLoaded)
{
    // Unread chat and discussion messages of rows far below the loaded ones,
    // of a row shown, and of a partner without a row (not counted).
    addChats(300);
    for (int i = 0; i < 3; ++i)
        store(PelmoMsgGroupData::kChatCategory, 0, 1, partner(290));
    addRow(PelmoMsgGroupData::kTypeDiscuss, QStringLiteral("d1"), -5000000);
    store(PelmoMsgGroupData::kDiscussCategory, 0, 1, QStringLiteral("d1"));
    store(PelmoMsgGroupData::kDiscussCategory, 0, 1, QStringLiteral("d1"));
    store(PelmoMsgGroupData::kChatCategory, 0, 1, QStringLiteral("nobody"));
    showList();
    ASSERT_FALSE(loaded(partner(290)));
    ASSERT_EQ(list->badgeTotal(), 3 + 2);
    // A new message for a shown chat row and for the discussion, refreshed
    // as a running pull refreshes the screen.
    receiveChat(partner(1), QStringLiteral("新消息"), 300000);
    store(PelmoMsgGroupData::kDiscussCategory, 0, 1, QStringLiteral("d1"));
    NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification, 64);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(waitUntil([&] { return !list->refreshing(); }));
    ASSERT_FALSE(list->datas().isEmpty());
    EXPECT_EQ(list->datas().first()->friendId, partner(1));
    EXPECT_EQ(list->badgeTotal(), 3 + 2 + 1 + 1);
    EXPECT_EQ(app->pelmoBadge()->badgeValue(), 3 + 2 + 1 + 1);
}

TEST_F(PagingTest, ANewMessageForARowNotLoadedBringsItToTheTop)
{
    addChats(130);
    // Screen refreshes are read off the main thread; a burst of them (a
    // pull page after page) is taken as one or two passes.
    enum class Refresh { List, Screen, ScreenBurst, Named };
    int n = 0;
    for (const Refresh refresh : {Refresh::List, Refresh::Screen, Refresh::ScreenBurst, Refresh::Named}) {
        SCOPED_TRACE(int(refresh));
        showList();
        const QString id = partner(100 + n);
        ASSERT_FALSE(loaded(id));
        const int badge = app->pelmoBadge()->badgeValue();
        receiveChat(id, QStringLiteral("新消息 %1").arg(n), 200000 + n);
        if (refresh == Refresh::List) {
            NotificationCenter::defaultCenter().post(PelmoViewController::kUpdateNotification);
        } else if (refresh == Refresh::Screen || refresh == Refresh::ScreenBurst) {
            for (int i = 0; i < (refresh == Refresh::Screen ? 1 : 8); ++i) {
                NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification, 64);
                ScreenTestHelpers::settle();
            }
        } else {
            auto named = row(PelmoMsgGroupData::kTypeChat, id);
            named->setUserMid(kMid);
            NotificationCenter::defaultCenter().post(PelmoViewController::kUpdateNotification,
                                                     QVariant::fromValue(QVRJsonModelPtr(named)));
        }
        ScreenTestHelpers::settle();
        ASSERT_TRUE(waitUntil([&] { return !list->refreshing(); }));
        ASSERT_FALSE(list->datas().isEmpty());
        EXPECT_EQ(list->datas().first()->friendId, id);
        EXPECT_EQ(list->datas().first()->unReadCount, 1);
        EXPECT_EQ(app->pelmoBadge()->badgeValue(), badge + 1);
        EXPECT_LE(list->datas().size(), PelmoViewController::kPageRows + 1);
        EXPECT_TRUE(visibleTexts().value(0).contains(QStringLiteral("新消息 %1").arg(n)))
            << visibleTexts().join(QLatin1Char('|')).toStdString();
        window.reset();
        ScreenTestHelpers::settle();
        ++n;
    }
}

TEST_F(PagingTest, MarkAllReadFromTheMenuClearsRowsNotLoaded)
{
    addChats(1010);
    store(PelmoMsgGroupData::kChatCategory, 0, 1, partner(1003));
    store(PelmoMsgGroupData::kChatCategory, 0, 1, partner(120));
    store(PelmoMsgGroupData::kChatCategory, 0, 1, partner(1));
    showList();
    ASSERT_EQ(app->pelmoBadge()->badgeValue(), 3);
    ASSERT_FALSE(loaded(partner(120)));
    // The plus button, then the menu's last entry.
    auto *plus = list->findChild<QWidget *>(QStringLiteral("rightBtn"));
    if (!plus)
        plus = nav->findChild<QWidget *>(QStringLiteral("rightBtn"));
    ASSERT_NE(plus, nullptr);
    ScreenTestHelpers::click(plus);
    ScreenTestHelpers::settle();
    ASSERT_NE(list->shortCutTool()->pupopView(), nullptr);
    TableView *menu = ScreenTestHelpers::findTable(list->shortCutTool()->pupopView());
    ASSERT_NE(menu, nullptr);
    const int entry = int(ScreenTestHelpers::tableRowTexts(menu).indexOf(QStringLiteral("全部已读")));
    ASSERT_GE(entry, 0) << ScreenTestHelpers::tableRowTexts(menu).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(menu, IndexPath{0, entry}));
    waitUntil([&] { return !list->markingAllRead() && app->pelmoBadge()->badgeValue() == 0; }, 20000);
    EXPECT_EQ(stored(QStringLiteral("userMid=? and msgType=? and readed=0"), {kMid, PelmoMsgGroupData::kChatCategory}),
              0);
    EXPECT_EQ(app->pelmoBadge()->badgeValue(), 0);
}
