// The label list: title and stored labels by mode (a hostile company id
// stays a value), the server's pages and the more threshold, deleting,
// and choosing labels as units inside a picker.

#include "FriendLabelScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Friend/Label/FriendLabellistTableViewCell.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace {

// Pasted unquoted into SQL text, this id would close the quote and make the condition true for
// other rows as well. A mode that lists exactly the label stored under it has therefore compared
// it as a plain value.
const QString kHostile = QStringLiteral("1' or '1'='1");

class FriendLabelListTest : public FriendLabelScreensTest {
protected:
    // Each option is set only when given, and before the caller hosts the screen, so the first
    // load already sees it. With neither option the screen is the plain list of all labels.
    FriendLabelListViewController *list(const QString &onlyFriend = {}, const QString &coId = {})
    {
        auto *screen = new FriendLabelListViewController();
        if (!onlyFriend.isEmpty())
            screen->setOnlyFriend(onlyFriend);
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(screen, coId);
        return screen;
    }
    // Fills in nothing but the id, which is what the picker cases compare stored labels with.
    static std::shared_ptr<CoInfoData> companyRecord(const QString &coId)
    {
        auto c = std::make_shared<CoInfoData>();
        c->setCoId(coId);
        return c;
    }
    // Answers 1254 with `count` labels numbered from `first`.
    void answerPage(int count, qint64 first = 1)
    {
        QJsonArray page;
        // Ids and titles run together: a count of 5 from 101 gives L101 to L105, so a second page
        // can continue the first without a duplicate id.
        for (int i = 0; i < count; ++i)
            page.append(labelJson(first + i, QStringLiteral("L%1").arg(first + i)));
        answer(1254, {{QStringLiteral("list"), page}});
    }
};

}  // namespace

// Walks one stored set of four labels through the modes: type 0 browses, the two flags together
// pick, and scope, company and onlyFriend narrow the rows. The ids ascend in the order in which
// the rows are expected.
TEST_F(FriendLabelListTest, TitleAndStoredLabelsFollowTheMode)
{
    storedLabel(1, QStringLiteral("朋友"));
    storedLabel(2, QStringLiteral("本公司"), kCompany);
    storedLabel(3, QStringLiteral("别家"), kOtherCompany);
    storedLabel(4, QStringLiteral("怪名公司"), kHostile);
    // Browsing asks the server next; refused, the stored rows stay.
    answer(1254, {}, QStringLiteral("稍后再试"));
    const int picking = NavContactViewController::kMultipleChoice | NavContactViewController::kLabels;
    // Empty rows mean that the mode must build no query at all, not that a query finds nothing.
    struct Case {
        const char *what;
        int type;
        int scope;
        QString onlyFriend;
        QString screenCompany;
        QString pickerCompany;
        QString title;
        QStringList rows;
    } cases[] = {
        {"browsing", 0, 0, {}, {}, {}, "所有标签", {"朋友", "本公司", "别家", "怪名公司"}},
        {"a company's labels", 0, 0, {}, kCompany, {}, "企业标签", {"本公司"}},
        {"friend title, all stored rows", 0, 0, "onlyFriend", {}, {}, "好友标签", {"朋友", "本公司", "别家", "怪名公司"}},
        {"picker of the contacts root", picking, 1, {}, {}, kCompany, "所有标签", {"朋友", "本公司"}},
        {"picker of one company", picking, 3, {}, {}, kCompany, "所有标签", {"本公司"}},
        {"hostile company stays a value", picking, 3, {}, {}, kHostile, "所有标签", {"怪名公司"}},
        {"picker company without id", picking, 3, {}, {}, {}, "所有标签", {}},
        {"picker of friends", picking, 2, {}, {}, {}, "好友标签", {"朋友"}},
        {"friend page of another picker", picking, 0, "onlyFriend", {}, {}, "好友标签", {"朋友"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *screen = list(c.onlyFriend, c.screenCompany);
        // A null company id hosts the stack without a company record, which leaves scope 3 with
        // nothing to filter by.
        hostPicker(screen, c.type, c.scope, c.pickerCompany.isNull() ? nullptr : companyRecord(c.pickerCompany));
        EXPECT_EQ(screen->navigationItem()->title(), c.title);
        // Stored rows may arrive after hosting, so they are awaited. An empty list can't be
        // awaited the same way: it would pass at once, before any load had run. That case checks
        // instead that there is no where clause.
        if (!c.rows.isEmpty())
            EXPECT_TRUE(waitUntil([&] { return titlesOf(screen->datas()) == c.rows; }, 5000))
                << titlesOf(screen->datas()).join(',').toStdString();
        else
            EXPECT_FALSE(screen->_where().has_value());
        // The bar button and the swipe actions belong to browsing; a picker must offer neither,
        // whatever its scope.
        const bool browsing = c.type == 0;
        EXPECT_EQ(screen->navigationItem()->rightBarButtonItem() != nullptr, browsing);
        EXPECT_EQ(screen->trailingSwipeActions(screen->tableView(), IndexPath{0, 0}).isEmpty(), !browsing);
    }
    // Three of the nine cases have type 0, which is where the 3 comes from; the six pickers work
    // from stored labels.
    EXPECT_TRUE(sent(1254, 3));
    // The requested size is 1000, although a page of 100 already counts as possibly having more.
    for (const GatewayRequest &r : gateway.requests(1254))
        EXPECT_EQ(r.value("size"), "1000");
}

TEST_F(FriendLabelListTest, TheServersFirstPageReplacesTheStoredLabelsAndAHundredMayHaveMore)
{
    // Neither 900 nor 901 occurs in the answered pages, so a stored count equal to the page size
    // means both rows went, the other company's included.
    storedLabel(900, QStringLiteral("旧的"));
    storedLabel(901, QStringLiteral("别家"), kOtherCompany);
    // The rounds share one table. The second starts with the 100 labels of the first and must end
    // with 99, so a merge that left L100 behind would fail; the third must empty the table.
    for (int count : {100, 99, 0}) {
        SCOPED_TRACE(count);
        // Cleared before hosting, so that first() below is this round's request and not an earlier
        // one.
        gateway.clearRequests();
        answerPage(count);
        auto *screen = list();
        hostPicker(screen, 0, 0);
        // Stored rows can be on screen before the answer arrives, so the counts are read only once
        // the source has become 2.
        ASSERT_TRUE(waitUntil([&] { return UIViewControllerPelmo::dataSource(screen) == 2; }, 5000));
        EXPECT_EQ(screen->datas().size(), count);
        EXPECT_EQ(screen->footView()->hasMore(), count >= 100);
        EXPECT_EQ(storedTitles().size(), count);
        // A first page names no label to continue after; compare the load-more request below.
        EXPECT_TRUE(gateway.requests(1254).first().value("nextId").isEmpty());
        EXPECT_EQ(UIViewControllerPelmo::noDataView(screen)->isVisibleTo(screen), count == 0);
    }

    // Load-more asks after the last label and keeps what was shown.
    answerPage(100);
    auto *screen = list();
    hostPicker(screen, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 100; }, 5000));
    // The next answer has to be in place before the load is started, or the same first page would
    // come again.
    answerPage(5, 101);
    gateway.clearRequests();
    // Calls the footer's callback directly, so the test doesn't depend on scrolling to the end.
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 105; }, 5000));
    // The cursor is the id of the last label shown: L100 gives "100". The five new labels join the
    // hundred, on screen and in storage, and since 5 is below 100 no further page is offered.
    EXPECT_EQ(gateway.requests(1254).first().value("nextId"), "100");
    EXPECT_EQ(storedTitles().size(), 105);
    EXPECT_FALSE(screen->footView()->hasMore());
}

TEST_F(FriendLabelListTest, DeletingRemovesTheRowOnlyWhenTheServerAgrees)
{
    storedLabel(1, QStringLiteral("留下"));
    storedLabel(2, QStringLiteral("删掉"));
    // With the load refused, the two stored labels stay as the rows to delete.
    answer(1254, {}, QStringLiteral("稍后再试"));
    auto *screen = list();
    hostPicker(screen, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 2; }, 5000));
    // The refused load's toast first: on a slow machine it came late and
    // covered the deletion's.
    ASSERT_TRUE(toastShows(QStringLiteral("稍后再试")));

    answer(1257, {}, QStringLiteral("标签不存在"));
    // Row 1 is label 2, as rows follow the ids. The handler is called directly in place of a swipe
    // and tap.
    auto actions = screen->trailingSwipeActions(screen->tableView(), IndexPath{0, 1});
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().title, "删除");
    actions.first().handler(IndexPath{0, 1});
    EXPECT_TRUE(toastShows(QStringLiteral("标签不存在")));
    // The refusal's toast has been seen by now, so the answer was handled and the row survived it.
    EXPECT_EQ(screen->datas().size(), 2);

    answer(1257);
    // The actions are asked for again, so this deletion goes through the row as it stands after
    // the refusal.
    screen->trailingSwipeActions(screen->tableView(), IndexPath{0, 1}).first().handler(IndexPath{0, 1});
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 1; }, 5000));
    EXPECT_EQ(gateway.requests(1257).last().value("labelId"), "2");
    // The label has no company, and the key must then be absent rather than sent empty.
    EXPECT_FALSE(gateway.requests(1257).last().pairs.contains("mCoId"));
    EXPECT_EQ(storedTitles(), QStringList{"留下"});
}

// Rebuilds the list for each font size and measures the first row's name.
TEST_F(FriendLabelListTest, RowsGrowTheirNameWithTheChosenSize)
{
    storedLabel(1, QStringLiteral("朋友"));
    answer(1254, {}, QStringLiteral("稍后再试"));
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Declared before the screen so that the size holds while the cells are built; it lives
        // for one round.
        ChosenFontSize chosen(c.size, kMe);
        auto *screen = list();
        hostPicker(screen, 0, 0, nullptr);
        ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 1; }, 5000));
        ScreenTestHelpers::settle();
        auto *row = static_cast<FriendLabellistTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
        ASSERT_TRUE(row);
        // The name is 16 pixels at the base size of 16 and scales in proportion, so a chosen size
        // of 20 gives 20.
        EXPECT_EQ(row->name()->font().pixelSize(), qRound(16 * c.size / 16.0));
        // The fixed row height is claimed for the base size only. For the others it is enough that
        // the name is at least one text line high.
        if (c.size == 16) {
            EXPECT_EQ(row->height(), FriendLabellistTableViewCell::kHeight);
        }
        EXPECT_GE(row->name()->height(), row->name()->fontMetrics().height());
    }
}

TEST_F(FriendLabelListTest, InsideAPickerLabelsAreTickedAsUnits)
{
    auto chosenBefore = storedLabel(1, QStringLiteral("已选"));
    // A count of 0 is the point of this label: its tick button must show but be disabled, and its
    // title must end in (0).
    storedLabel(2, QStringLiteral("空的"), {}, 0);
    storedLabel(3, QStringLiteral("朋友"));
    auto *screen = list();
    const int type = NavContactViewController::kMultipleChoice | NavContactViewController::kLabels;
    // Built by hand because hostPicker makes the stack the window's root at once, whereas the
    // earlier choice and the select bar must be set before the list first loads.
    nav = new NavContactViewController(screen, type);
    nav->setScope(2);
    nav->setSelectLabels({chosenBefore});
    nav->setupSelectBar();
    window->setRootViewController(nav);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 3; }, 5000));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(screen->datas().at(0)->selected);
    auto *empty = static_cast<FriendLabellistTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->btnSelect()->isVisible());
    EXPECT_FALSE(empty->btnSelect()->isEnabled());
    EXPECT_EQ(empty->name()->text(), "空的(0)");

    auto *pal = static_cast<FriendLabellistTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 2}));
    // The same action ticks and unticks: the first call appends the label after the one chosen
    // before, the second takes it off again.
    pal->btnSelectAction();
    EXPECT_EQ(titlesOf(nav->selectLabels()), (QStringList{"已选", "朋友"}));
    // Looked up again, since the table may have replaced the cell after the first tick.
    pal = static_cast<FriendLabellistTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 2}));
    pal->btnSelectAction();
    EXPECT_EQ(titlesOf(nav->selectLabels()), QStringList{"已选"});
    // Picking sends nothing and offers the label without editing.
    screen->tableView()->tapRow(IndexPath{0, 0});
    ScreenTestHelpers::settle();
    auto *detail = qobject_cast<FriendLabelDetailAndEditViewController *>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->couldEdit());
    EXPECT_TRUE(gateway.requests(1254).isEmpty());
}

TEST_F(FriendLabelListTest, AFriendDeletedBelowTheListCountsOneFewerOnComingBack)
{
    // labelJson counts one friend; the insert below overwrites that with 2, so the later drop to 1
    // can be seen.
    QJsonObject hiking = labelJson(7, QStringLiteral("驴友"));
    hiking.insert(QStringLiteral("fCount"), 2);
    answer(1254, {{QStringLiteral("list"), QJsonArray{hiking}}});
    auto *screen = list();
    hostPicker(screen, 0, 0);
    // Gives an empty string while the row has no cell yet, so the waits can poll it from the
    // start.
    const auto shown = [&] {
        auto *cell = qobject_cast<FriendLabellistTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
        return cell ? cell->name()->text() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return shown() == QStringLiteral("驴友(2)"); }, 5000));

    // His profile, opened over the list, deletes him; the server counts one.
    nav->pushViewController(new ViewController(), false);
    ScreenTestHelpers::settle();
    // The lower count is in place before the deletion and the way back, so a reload started by
    // either finds it.
    hiking.insert(QStringLiteral("fCount"), 1);
    answer(1254, {{QStringLiteral("list"), QJsonArray{hiking}}});
    auto gone = std::make_shared<FriendContactData>();
    gone->fmid = QStringLiteral("f1");
    ContactModule::shared()->deleteFriendContact(gone);
    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    EXPECT_TRUE(waitUntil([&] { return shown() == QStringLiteral("驴友(1)"); }, 5000)) << qPrintable(shown());
}
