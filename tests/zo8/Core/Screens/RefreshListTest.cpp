// The paged list base: who is asked for which page, and when load-more stops.

#include "../../../platform/ui/HandInput.h"
#include "../../../platform/ui/ScreenTestFixture.h"

#include "Core/Screens/QVRHeadPageRefreshBaseViewController.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include "Network/NetworkUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/Label.h"
#include "ui/TableViewCell.h"

#include <QVariantList>

namespace {

// A list owner that answers pages of numbers; each request is noted and
// answered by the test through `answer`.
class PagedList : public QVRRefreshBaseViewController {
public:
    // The key is the nextId() value the base passed on. An invalid key means a request for the
    // newest page, a valid one asks for the records after it.
    struct Ask {
        QString from;  // "service" or "db"
        QVariant key;
    };
    // Kept in call order and not cleared by answer(), so an unchanged size proves that a scroll or
    // pull asked for nothing.
    QList<Ask> asks;
    // Holds one completion. A second request before answer() would overwrite the first, so the
    // tests answer a request before they provoke the next one.
    Completion pending;
    // Invalid until a test sets it, which stands for a list that shows no records yet.
    QVariant shownNextId;
    // Zero means no page size: then one record is enough to keep load-more on. With 10, a page of
    // 4 ends it.
    int fullPage = 0;

    // Stores the completion and does not run it, so the list stays in its loading state until
    // answer(). That gap lets the tests check the controls in mid-request.
    void loadDataFromService(const QVariant &nextId, Completion complete) override
    {
        asks.append({QStringLiteral("service"), nextId});
        pending = std::move(complete);
    }
    void loadDataFromDB(const QVariant &nextId, Completion complete) override
    {
        asks.append({QStringLiteral("db"), nextId});
        pending = std::move(complete);
    }
    QVariant nextId() override { return shownNextId; }
    int pageSize() const override { return fullPage; }

    // Finishes the pending request with the given result. With no request pending the assertion
    // ends only this helper, and the calling test runs on with a failure noted.
    void answer(const QVariant &records)
    {
        // Moved out and cleared before the call, so that a completion which starts another request
        // can store its own without having it wiped afterwards.
        Completion complete = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(complete);
        complete(records);
    }
};

// The values 0 to count - 1 carry no meaning for these tests. The number of records is what
// decides about load-more.
QVariantList page(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(i);
    return list;
}

// Offset 490 plus frame 500 reaches 990 of 1000, so the last 10 points are still below the edge.
// The list must already count this as the bottom.
QVRScrollMetrics atBottom()
{
    QVRScrollMetrics m;
    m.contentHeight = 1000;
    m.frameHeight = 500;
    m.contentOffsetY = 490;
    return m;
}

// A negative offset is the room opened above the first row: pulled(100) gives -100. These metrics
// go straight to the scroll handlers, with no mouse or real table movement involved.
QVRScrollMetrics pulled(double distance)
{
    QVRScrollMetrics m;
    m.contentHeight = 1000;
    m.frameHeight = 500;
    m.contentOffsetY = -distance;
    return m;
}

class RefreshList : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        list = new PagedList();
        host(list);
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        // The override is static and would outlast the fixture, so it is reset here. Otherwise the
        // offline test would make later tests read from the store.
        NetworkUtil::setStatusOverride({});
        ScreenTestFixture::TearDown();
    }
    PagedList *list = nullptr;
};

}  // namespace

TEST_F(RefreshList, ControlsAreMadeIdleWithTheSharedIndicatorInTheScreen)
{
    // Asserted, not expected, because the checks below go through both pointers.
    ASSERT_NE(list->headView(), nullptr);
    ASSERT_NE(list->footView(), nullptr);
    EXPECT_FALSE(list->headView()->loading());
    EXPECT_TRUE(list->footView()->hasMore());
    EXPECT_EQ(list->tableView()->tableFooterView(), list->footView());
    EXPECT_EQ(list->headView()->view()->parentWidget(), list->tableView()->pullSpace());
}

TEST_F(RefreshList, AsksItsOwnerForPagesAndStopsWhenAPageIsShort)
{
    // Set before the first answer, since the size of a page is judged when its records arrive.
    list->fullPage = 10;
    // A pull asks for the newest page.
    list->scrollViewDidEndDragging(pulled(100), false);
    ASSERT_EQ(list->asks.size(), 1);
    EXPECT_EQ(list->asks.at(0).from, QStringLiteral("service"));
    EXPECT_FALSE(list->asks.at(0).key.isValid());
    EXPECT_TRUE(list->headView()->loading());
    list->answer(page(10));
    EXPECT_FALSE(list->headView()->loading());
    EXPECT_TRUE(list->footView()->hasMore());

    // Scrolling to the bottom asks for the page after the last shown record.
    list->shownNextId = 10;
    // nextId() supplies the key for this request, so the test sets shownNextId before it scrolls,
    // as an owner would after adding a page.
    list->scrollViewDidScroll(atBottom());
    ASSERT_EQ(list->asks.size(), 2);
    EXPECT_EQ(list->asks.at(1).key, QVariant(10));
    EXPECT_TRUE(list->footView()->loading());
    list->scrollViewDidScroll(atBottom());  // still loading: nothing new
    EXPECT_EQ(list->asks.size(), 2);
    list->answer(page(10));

    list->shownNextId = 20;
    list->scrollViewDidScroll(atBottom());
    ASSERT_EQ(list->asks.size(), 3);
    list->answer(page(4));  // short: the end
    EXPECT_FALSE(list->footView()->hasMore());
    EXPECT_FALSE(list->footView()->loading());
    // The key 20 is still valid here, so it is the ended load-more alone that holds the request
    // back.
    list->scrollViewDidScroll(atBottom());
    EXPECT_EQ(list->asks.size(), 3);

    // A pull that brings records switches load-more on again.
    list->scrollViewDidEndDragging(pulled(120), false);
    list->answer(page(10));
    EXPECT_TRUE(list->footView()->hasMore());
}

TEST_F(RefreshList, EmptyOrNonListResultsEndLoadMoreWithoutAPageSize)
{
    // An empty list, an invalid value, a map and a plain number: each must be taken as a page
    // without records, with no page size to compare against.
    const QList<QVariant> nothing = {QVariant(QVariantList()), QVariant(), QVariant(QVariantMap{{"a", 1}}), QVariant(7)};
    for (const QVariant &result : nothing) {
        // The round before left load-more off. Without this the scroll would ask for nothing and
        // answer() would find no completion.
        list->footView()->setHasMore(true);
        list->shownNextId = 5;
        list->scrollViewDidScroll(atBottom());
        list->answer(result);
        EXPECT_FALSE(list->footView()->hasMore()) << result.typeName();
    }
    list->footView()->setHasMore(true);
    list->scrollViewDidScroll(atBottom());
    // The counterpart: fullPage is still 0, so a single record does not count as a short page.
    list->answer(page(1));
    EXPECT_TRUE(list->footView()->hasMore());
}

TEST_F(RefreshList, NothingShownEndsTheFooterAtOnceAndOfflineReadsTheStore)
{
    // shownNextId is still invalid, so there is no record to load after. The footer must not be
    // left spinning for a request that was never made.
    list->scrollViewDidScroll(atBottom());
    EXPECT_TRUE(list->asks.isEmpty());
    EXPECT_FALSE(list->footView()->loading());

    NetworkUtil::setStatusOverride([] { return false; });
    // The scroll above left load-more on, so giving the list a key is enough for the next scroll
    // to ask.
    list->shownNextId = QStringLiteral("k9");
    list->scrollViewDidScroll(atBottom());
    ASSERT_EQ(list->asks.size(), 1);
    EXPECT_EQ(list->asks.at(0).from, QStringLiteral("db"));
    EXPECT_EQ(list->asks.at(0).key, QVariant(QStringLiteral("k9")));
    // Ends the load from the store first. The offline override stays in force, which makes the
    // pull below show that the network state does not redirect a refresh.
    list->answer(page(3));

    // A pull always goes to the service.
    list->scrollViewDidEndDragging(pulled(100), false);
    EXPECT_EQ(list->asks.last().from, QStringLiteral("service"));
}

TEST_F(RefreshList, StatusBarTapRefreshesOnlyWhenNoRefreshRuns)
{
    list->scrollViewDidScrollToTop();
    EXPECT_EQ(list->asks.size(), 1);
    // The first refresh is unanswered, so both this tap and the long pull after it must be
    // dropped. A second request would replace the pending completion.
    list->scrollViewDidScrollToTop();
    list->scrollViewDidEndDragging(pulled(200), false);
    EXPECT_EQ(list->asks.size(), 1);
    // With the refresh finished, the pull of 50 below can be turned down only for its distance and
    // not because a refresh still runs.
    list->answer(page(2));
    // A short pull does not refresh.
    list->scrollViewDidEndDragging(pulled(50), false);
    EXPECT_EQ(list->asks.size(), 1);
}

TEST_F(RefreshList, APullWithTheMouseOnTheTableRefreshes)
{
    TableView *table = list->tableView();
    // Unlike the tests that call the handlers directly, this one sends a drag of 180 points down
    // the viewport, so the table itself has to report the pull to the list.
    ScreenTestHelpers::drag(table->viewport(), QPoint(100, 20), QPoint(100, 200));
    ScreenTestHelpers::settle();
    ASSERT_EQ(list->asks.size(), 1);
    EXPECT_EQ(list->asks.at(0).from, QStringLiteral("service"));
}

namespace {

// A list below a strip of tabs, as the task and sign-in lists are.
class StripList : public PagedList {
public:
    QWidget *strip = new QWidget(this);
    int numberOfRowsInSection(TableView *, int) override { return 20; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QString(), table);
        cell->textLabel()->setText(QStringLiteral("row %1").arg(path.row));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }

protected:
    // The base runs first and the geometry set here last, so this layout wins. At a height of 667
    // the strip takes 44 and the table the remaining 623.
    void resizeEvent(QResizeEvent *event) override
    {
        PagedList::resizeEvent(event);
        strip->setGeometry(0, 0, width(), 44);
        tableView()->setGeometry(0, 44, width(), height() - 44);
    }
};

}  // namespace

TEST_F(ScreenTestFixture, APullMovesTheRowsDownAndShowsTheIndicatorOnlyInTheRoomItOpens)
{
    auto *list = new StripList();
    host(list);
    ScreenTestHelpers::settle();
    TableView *table = list->tableView();
    QWidget *viewport = table->viewport();
    ASSERT_EQ(window->size(), QSize(375, 667));
    // With the table at the very top, the checks against the strip would prove nothing.
    ASSERT_GT(table->geometry().top(), 0) << "the list lies below the strip";
    QWidget *indicator = list->headView()->view();
    // 64 is still too short to refresh and 120 is enough. The refreshing case also answers its
    // request, so the list is back at rest when the loop ends.
    const struct {
        int pull;
        bool refreshes;
    } cases[] = {{40, false}, {64, false}, {120, true}};
    for (const auto &c : cases) {
        const QPoint from(150, 60);
        // The drag is not ended here, so the open room can be measured. The release further down
        // decides whether a refresh starts.
        HandInput::drag(viewport, from, from + QPoint(0, c.pull), 6, 0, false);
        // The table follows the hand one to one, without damping: a pull of 40 gives an offset of
        // -40.
        EXPECT_EQ(table->contentOffsetY(), -c.pull) << c.pull;
        const TableViewCell *first = table->cellForRow({0, 0});
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->geometry().top(), c.pull) << c.pull << ": the rows follow the pull";
        const QRect seen = HandInput::seenIn(indicator, list);
        // At 40 the indicator may still be out of sight, so its place is checked only if some of
        // it is seen. From 64 on it has to be visible.
        if (!seen.isEmpty()) {
            EXPECT_TRUE(table->geometry().contains(seen)) << c.pull << ": inside the list";
            EXPECT_FALSE(seen.intersects(list->strip->geometry())) << c.pull << ": not over the strip";
            EXPECT_LE(seen.bottom(), table->geometry().top() + c.pull) << c.pull << ": not over the first row";
        }
        if (c.pull >= 64) {
            EXPECT_FALSE(seen.isEmpty()) << c.pull << ": the indicator shows in the room";
        }

        HandInput::release(viewport, from + QPoint(0, c.pull));
        EXPECT_EQ(list->headView()->loading(), c.refreshes) << c.pull;
        QTest::qWait(600);
        // While it refreshes, the list rests with room left open for the spinner. After a short
        // pull it closes fully. The offset is negative, so subtracting it below adds the room to
        // the table's top.
        const int rest = c.refreshes ? -QVRPullRefreshHeadControl::kRestingSpace : 0;
        EXPECT_EQ(table->contentOffsetY(), rest) << c.pull << ": the list comes to rest";
        if (c.refreshes) {
            const QRect resting = HandInput::seenIn(indicator, list);
            EXPECT_FALSE(resting.isEmpty());
            EXPECT_TRUE(table->geometry().contains(resting));
            EXPECT_LE(resting.bottom(), table->geometry().top() - rest) << "spinning above the first row";
            // The room stays open until the request is answered, so only now can the list return
            // to offset 0.
            list->answer(page(3));
            QTest::qWait(600);
            EXPECT_EQ(table->contentOffsetY(), 0);
            EXPECT_TRUE(HandInput::seenIn(indicator, list).isEmpty()) << "gone with the room";
        }
    }
}

namespace {

// A list growing upwards (a chat) with rows enough to scroll.
class EarlierPages : public QVRHeadPageRefreshBaseViewController {
public:
    int numberOfRowsInSection(TableView *, int) override { return 30; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QString(), table);
        cell->textLabel()->setText(QStringLiteral("message %1").arg(path.row));
        return cell;
    }
};

}  // namespace

TEST_F(ScreenTestFixture, TheLoadEarlierSpinnerSitsAboveTheFirstRowInTheRoomAPullOpens)
{
    auto *list = new EarlierPages();
    host(list);
    ScreenTestHelpers::settle();
    TableView *table = list->tableView();
    QWidget *head = list->headView();
    ASSERT_NE(head, nullptr);
    for (const int pull : {20, 60}) {
        const QPoint from(150, 200);
        HandInput::drag(table->viewport(), from, from + QPoint(0, pull), 6, 0, false);
        EXPECT_EQ(table->contentOffsetY(), -pull);
        // Measured in the viewport, not in the list, so the first row's top is simply the pull
        // distance.
        const QRect seen = HandInput::seenIn(head, table->viewport());
        EXPECT_FALSE(seen.isEmpty()) << pull;
        EXPECT_GE(seen.top(), 0) << pull;
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a pull of 20
        // the spinner ends at 19 and the first table row starts at 20.
        EXPECT_EQ(seen.bottom() + 1, pull) << pull << ": just above the first row";
        HandInput::release(table->viewport(), from + QPoint(0, pull));
        QTest::qWait(350);
        EXPECT_TRUE(HandInput::seenIn(head, table->viewport()).isEmpty()) << pull << ": gone with the room";
    }
}
