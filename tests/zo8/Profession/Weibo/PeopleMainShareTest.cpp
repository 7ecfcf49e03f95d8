/*
 * Checks a member's post page, from row arithmetic on bare WeiboData up to the page in a window
 * fed by a gateway that answers numbered requests. The plain tests call the static markDays and
 * calculate directly; most of the others post through circle or set a gateway answer, open the
 * page and wait until the data has arrived. open() keeps the window in a member, and the page it
 * returns is usable until that window is reset or replaced. Tests of font size and width compare
 * with values measured earlier in the same test, so the order of their loops matters.
 */
#include "WeiboFixture.h"
#include "../Share/Feed/AlbumRowChecks.h"

#include "Profession/Weibo/Cells/PeopleMainShareViewCell.h"
#include "Profession/Weibo/Screens/PeopleMainShareViewController.h"
#include "Profession/Weibo/Screens/WeiboDetailViewController.h"
#include "Profession/Weibo/Screens/WeiboMainTableViewCell.h"
#include "Profession/Weibo/Screens/WeiboViewControlle.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Network/NetworkUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QTest>
#include <atomic>

namespace {
constexpr int kPeopleWait = 20000;

// A created value of 0 gives the stamp "0", which serves as a post without a time; the cell test
// relies on it to see 00 and 0月.
std::shared_ptr<WeiboData> peoplePost(const QString &msgId, const QString &content, qint64 created = 0)
{
    auto p = std::make_shared<WeiboData>();
    p->msgId = msgId;
    p->content = content;
    p->gmtCreate = QString::number(created);
    return p;
}

// Takes a local date and hour instead of a fixed number, so the day a test writes down is the day
// the page's local dates show.
qint64 peopleAt(int year, int month, int day, int hour)
{
    return QVRTimeUtil::localDateTime(QDate(year, month, day), QTime(hour, 0)).toMSecsSinceEpoch();
}
}  // namespace

class PeopleMainShareTest : public WeiboTest {
protected:
    void SetUp() override
    {
        WeiboTest::SetUp();
        // Status is forced to true so that the page does not depend on the network state of the
        // machine that runs the test.
        NetworkUtil::setStatusOverride([] { return true; });
    }
    void TearDown() override
    {
        window.reset();
        WeiboTest::TearDown();
    }
    // Builds the page by its identifier and gives it contact and company before the window shows
    // it, so its first request can carry both. An empty coId leaves the company unset. Settling
    // the window does not mean that posts have arrived, so callers that need them still have to
    // wait.
    PeopleMainShareViewController *open(const QString &mid, const QString &coId = kCoId, int width = 375)
    {
        auto *page = qobject_cast<PeopleMainShareViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(PeopleMainShareViewController::kIdentifier));
        EXPECT_TRUE(page);
        auto contact = std::make_shared<ContactData>();
        contact->mid = mid;
        contact->mName = QStringLiteral("王亮");
        // A QVariant keeps the exact type it was given, so the contact is wrapped as the base
        // QVRJsonModelPtr; a ContactData pointer would be stored as a different type.
        page->setProperty("contact", QVariant::fromValue(QVRJsonModelPtr(contact)));
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(page, coId);
        // Assigning here destroys a window left from an earlier call, and pointers to its page
        // must not be used afterwards.
        window = std::make_unique<Window>();
        window->resize(width, 667);
        window->setRootViewController(new NavigationController(page));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return page;
    }
    std::unique_ptr<Window> window;
};

TEST(PeopleMainShareDays, ADateColumnOpensEachNewDay)
{
    // Three posts of one day, then one of the day before.
    auto a = peoplePost("4", "a", peopleAt(2026, 3, 5, 18)), b = peoplePost("3", "b", peopleAt(2026, 3, 5, 12)),
         c = peoplePost("2", "c", peopleAt(2026, 3, 5, 1)), d = peoplePost("1", "d", peopleAt(2026, 3, 4, 23));
    // nullptr means that no post stands above, so a opens a day. d was made just two hours before
    // c, but at 23:00 of the day before: the calendar date decides, not the gap.
    PeopleMainShareViewController::markDays({a, b, c, d}, nullptr);
    EXPECT_EQ((QList<bool>{a->showTime, b->showTime, c->showTime, d->showTime}), (QList<bool>{true, false, false, true}));

    // A later page continues from the post shown above it.
    auto e = peoplePost("0", "e", peopleAt(2026, 3, 4, 8)), f = peoplePost("-1", "f", peopleAt(2026, 3, 3, 8));
    // d is the post above, dated 4 March like e, so e gets no date column; without d the same day
    // would open twice.
    PeopleMainShareViewController::markDays({e, f}, d);
    EXPECT_FALSE(e->showTime);
    EXPECT_TRUE(f->showTime);
}

TEST(PeopleMainShareCell, RowHeightsAddEachPartOnce)
{
    const QString files = QStringLiteral(R"([{"id":"f1","url":"a.jpg","mime":"image/jpeg","name":"a.jpg"}])");
    // The picture height is asked from the control itself, so the expected sums hold whatever
    // height it gives the grid.
    const double grid = QVRShowImageControl::heightForFileStr(files);
    ASSERT_GT(grid, 0);
    auto plain = peoplePost("9", QStringLiteral("周会纪要"));
    // A text-only row is the text plus 15; taking the 15 off yields the text height under the
    // current font, which the cases then reuse.
    const float text = PeopleMainShareViewCell::calculate(*plain) - 15;
    ASSERT_GT(text, 0);
    struct Case {
        const char *name;
        bool showTime;
        const char *addr;
        bool link;
        bool withFiles;
        bool withText;
        double expected;
    };
    // A new day adds 20, a place 30, a link 55, and text above a grid a gap of 5, which falls away
    // without text. With day and place a row is text + 20 + 30 + 15 = text + 65. A link shuts out
    // the files, so its case adds 55 and no grid height.
    const Case cases[] = {
        {"text only", false, "", false, false, true, text + 15},
        {"new day", true, "", false, false, true, text + 20 + 15},
        {"new day and place", true, "科技园", false, false, true, text + 20 + 30 + 15},
        {"link ignores files", false, "", true, true, true, text + 55 + 15},
        {"grid and text", false, "", false, true, true, text + grid + 5 + 15},
        {"grid without text", false, "", false, true, false, grid + 15},
    };
    for (const Case &c : cases) {
        auto p = peoplePost("9", c.withText ? QStringLiteral("周会纪要") : QString());
        p->showTime = c.showTime;
        p->addr = QString::fromUtf8(c.addr);
        p->type = c.link ? WeiboData::kLinkType : 0;
        if (c.withFiles)
            p->files = files;
        EXPECT_FLOAT_EQ(PeopleMainShareViewCell::calculate(*p), float(c.expected)) << c.name;
    }
}

TEST_F(PeopleMainShareTest, TheCellShowsTheDateFoldsLongTextAndSkipsUnchangedLayouts)
{
    auto *page = open("10002");
    TableView *table = page->tableView();
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += QStringLiteral("第%1行内容\n").arg(i);
    auto p = peoplePost("77", longText, peopleAt(2026, 3, 5, 9));
    p->showTime = true;
    PeopleMainShareViewCell cell;
    cell.setTableView(table);
    cell.configuration(p);
    EXPECT_EQ(cell.timeDay()->text(), QStringLiteral("05"));
    EXPECT_EQ(cell.timeMonth()->text(), QStringLiteral("3月"));
    EXPECT_FALSE(cell.timeview()->isHidden());
    EXPECT_FALSE(cell.btnAll()->isHidden());
    EXPECT_EQ(cell.btnAll()->titleForState(Button::Normal), QStringLiteral("全文"));
    const float folded = PeopleMainShareViewCell::calculate(*p);
    cell.configuration(p);
    EXPECT_EQ(cell.layouts(), 1) << "the same post in the same fold state is not laid out again";

    // limitAction flips linesLimit on the post, and the height calculation reads the same post, so
    // row height and cell follow one state. The cell is configured again before its title is
    // checked.
    cell.limitAction();
    EXPECT_FALSE(p->linesLimit());
    cell.configuration(p);
    EXPECT_EQ(cell.btnAll()->titleForState(Button::Normal), QStringLiteral("收起"));
    EXPECT_GT(PeopleMainShareViewCell::calculate(*p), folded);
    cell.limitAction();
    EXPECT_TRUE(p->linesLimit());

    // Five lines or fewer: no fold button; no stamp: 00 and 0月.
    auto shortPost = peoplePost("78", QStringLiteral("短"));
    shortPost->showTime = true;
    cell.configuration(shortPost);
    EXPECT_TRUE(cell.btnAll()->isHidden());
    EXPECT_EQ(cell.timeDay()->text(), QStringLiteral("00"));
    EXPECT_EQ(cell.timeMonth()->text(), QStringLiteral("0月"));
    shortPost->showTime = false;
    cell.configuration(peoplePost("79", QStringLiteral("短")));
    EXPECT_TRUE(cell.timeview()->isHidden());

    // Same id and fold state, new text or a place: the row shows them.
    const int laidOut = cell.layouts();
    // Id 79 and the fold state match the post already in the cell, so these two alone must not be
    // enough to skip a layout: the changed text has to count as well. In the next step the text
    // stays and the added place must show.
    auto edited = peoplePost("79", QStringLiteral("改过的内容"));
    cell.configuration(edited);
    EXPECT_EQ(cell.layouts(), laidOut + 1);
    EXPECT_EQ(cell.content()->text(), QStringLiteral("改过的内容"));
    edited = peoplePost("79", QStringLiteral("改过的内容"));
    edited->addr = QStringLiteral("西湖");
    cell.configuration(edited);
    EXPECT_FALSE(cell.labelMap()->isHidden());
    EXPECT_EQ(cell.labelMap()->text(), QStringLiteral("西湖"));
}

// A day's first post with a long text and a place on the colleague's page:
// the date column, the fold button and the place line take the chosen size
// and show whole; at the standard size the column keeps its boxes.
TEST_F(PeopleMainShareTest, TheDateFoldAndPlaceTakeTheChosenSizeAndShowWhole)
{
    auto *page = open("10002");
    QString longText;
    for (int i = 0; i < 6; ++i)
        longText += QStringLiteral("第%1行\n").arg(i);
    auto p = peoplePost("80", longText, peopleAt(2026, 3, 5, 9));
    p->addr = QStringLiteral("西湖文化广场");
    p->showTime = true;
    AlbumRowStandard standard;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is chosen before the cell is built and its height worked out, since both follow
        // it. As locals end in reverse order, the cell is gone before the chosen size is.
        ChosenFontSize chosen(c.size);
        PeopleMainShareViewCell cell;
        cell.setTableView(page->tableView());
        const int height = int(PeopleMainShareViewCell::calculate(*p));
        cell.resize(375, height);
        cell.configuration(p);
        cell.show();
        ScreenTestHelpers::settle();
        EXPECT_EQ(cell.content()->font().pixelSize(), ChosenFontScale::rounded(15));
        expectAlbumRowShowsWhole(cell, height, c.size, standard);
        if (c.size == 16) {
            // The day box of 28 and the month box of 28 fill the column's 56. The column ends at
            // 10 + 56 = 66 and the text starts at 70, which leaves 4 between them.
            EXPECT_EQ(cell.timeview()->geometry(), QRect(10, 20, 56, 44));
            EXPECT_EQ(cell.timeDay()->geometry(), QRect(0, 0, 28, 30));
            EXPECT_EQ(cell.timeMonth()->geometry(), QRect(28, 10, 28, 16));
            EXPECT_EQ(cell.content()->x(), 70);
        }
    }
}

// The post texts keep the standard size's right margin at every size: the
// text column narrows as the grown date column pushes it right.
TEST_F(PeopleMainShareTest, ThePostTextsKeepTheirRightMarginAtEverySize)
{
    circle->act({{"from", "10002"}, {"action", "post"}, {"content", QString(60, QChar(0x5BBD))}});
    // -1 fails the comparison with a margin of at least 25, so the loop depends on the standard
    // size coming first in kFontSizes and setting the value that later sizes are held to.
    int standardMargin = -1;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *page = open("10002");
        ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRowsInSection(0) > 0; }, kPeopleWait));
        ScreenTestHelpers::settle();
        auto *cell = qobject_cast<PeopleMainShareViewCell *>(page->tableView()->cellForRow(IndexPath{0, 0}));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->content()->isVisible());
        const QRect text(cell->content()->mapTo(window.get(), QPoint(0, 0)), cell->content()->size());
        // QRect::right() is the last pixel inside, hence the - 1: in a window of 375, a text whose
        // last pixel is 349 leaves 375 - 1 - 349 = 25.
        const int margin = window->width() - 1 - text.right();
        if (c.size == 16)
            standardMargin = margin;
        EXPECT_GE(margin, 25);
        EXPECT_EQ(margin, standardMargin);
        EXPECT_GE(text.left(), cell->timeview()->mapTo(window.get(), QPoint(cell->timeview()->width(), 0)).x());
        EXPECT_LE(cell->content()->geometry().bottom(), cell->height()) << "the narrower text grows its row";
        // Closed inside the loop, so the page is gone before chosen ends and the next size is set.
        window.reset();
    }
}

// Opened at one width and turned to another, the posts lay out across the
// new width as on a page opened at it: the texts wrap at the new width and
// the pictures stay inside the text's column (the grey box), each row as
// high as it needs.
TEST_F(PeopleMainShareTest, ThePostsFollowTheWindowsWidthWhenItTurns)
{
    // The picture post is made first, so the long text posted after it is the newest and takes row
    // 0, and the pictures are in row 1.
    QJsonArray pictures;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        pictures.append(QJsonObject{{"id", name}, {"url", name}, {"name", name}, {"mime", "image/jpeg"}, {"type", "1"}});
    circle->act({{"from", "10002"}, {"action", "post"}, {"content", QStringLiteral("三张图")}, {"uploaded", pictures}});
    circle->act({{"from", "10002"}, {"action", "post"}, {"content", QString(60, QChar(0x5BBD))}});
    struct Shown {
        QRect text, grid, lastPicture;
        int height = 0;
        bool operator==(const Shown &) const = default;
    };
    // Measures rows 0 and 1 as they are laid out now. A row without a cell in view cannot be
    // measured, so the table is first scrolled past the cover. ASSERT macros need a function
    // returning void; this lambda returns a list, so it records the failure and hands back a short
    // list, which the callers' size checks catch.
    const auto shown = [](PeopleMainShareViewController *page) {
        QList<Shown> rows;
        TableView *table = page->tableView();
        // The two newest posts in view, below the cover.
        table->setContentOffsetY(table->rectForRow(IndexPath{0, 0}).y());
        ScreenTestHelpers::settle();
        for (int row = 0; row < 2; ++row) {
            auto *cell = qobject_cast<PeopleMainShareViewCell *>(table->cellForRow(IndexPath{0, row}));
            if (!cell) {
                ADD_FAILURE() << "row " << row << " not shown";
                return rows;
            }
            Shown one{cell->content()->geometry(), QRect(), QRect(), cell->height()};
            if (cell->imageControl()->isVisible()) {
                one.grid = cell->imageControl()->geometry();
                // The pictures' rectangles are relative to the image control, which is why the
                // last one is later held against grid.width() and not grid.right(). An empty QRect
                // has right() == -1, so the first visible picture replaces it.
                for (const QWidget *picture : cell->imageControl()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (picture->isVisible() && picture->geometry().right() > one.lastPicture.right())
                        one.lastPicture = picture->geometry();
            }
            rows.append(one);
        }
        return rows;
    };
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        ChosenFontSize chosen(size);
        // Reference layouts for this font size, one per width, taken from pages opened at that
        // width. They must be complete before the turns start, because a turned page is compared
        // with the entry for its new width.
        QHash<int, QList<Shown>> opened;
        for (const int width : {320, 375, 414}) {
            auto *page = open("10002", kCoId, width);
            ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRowsInSection(0) >= 2; }, kPeopleWait));
            ASSERT_EQ(page->datas().at(1)->content, QStringLiteral("三张图"));
            opened.insert(width, shown(page));
            ASSERT_EQ(opened.value(width).size(), 2);
            window.reset();
        }
        // The first number is the width at opening, the rest are turns: narrower, wider and back
        // to the start, then a single widening. The return to 375 would reveal a layout that keeps
        // something of the widths between.
        for (const QList<int> &turns : {QList<int>{375, 320, 414, 375}, QList<int>{320, 375}}) {
            auto *page = open("10002", kCoId, turns.first());
            ASSERT_TRUE(waitUntil([&] { return page->tableView()->numberOfRowsInSection(0) >= 2; }, kPeopleWait));
            ScreenTestHelpers::settle();
            for (const int width : turns.mid(1)) {
                SCOPED_TRACE(QStringLiteral("%1 turned to %2").arg(turns.first()).arg(width).toStdString());
                window->resize(width, 667);
                ScreenTestHelpers::settle();
                const QList<Shown> rows = shown(page);
                ASSERT_EQ(rows.size(), 2);
                for (int row = 0; row < 2; ++row) {
                    SCOPED_TRACE(row);
                    const Shown &now = rows.at(row), &fresh = opened.value(width).at(row);
                    EXPECT_EQ(now.text, fresh.text);
                    EXPECT_EQ(now.height, fresh.height);
                    EXPECT_LE(now.text.right(), width - 26);
                    EXPECT_LE(now.text.bottom(), now.height);
                    if (row == 1) {
                        EXPECT_EQ(now.grid, fresh.grid);
                        EXPECT_EQ(now.lastPicture, fresh.lastPicture);
                        EXPECT_LT(now.lastPicture.right(), now.grid.width());
                        EXPECT_LE(now.grid.right(), now.text.right());
                    }
                }
            }
            window.reset();
        }
    }
}

TEST_F(PeopleMainShareTest, ListsTheMembersPostsPageAfterPageAndOpensThem)
{
    // Twelve posts are more than one page, so a second request is needed. The other member's post
    // comes last and is the newest, so a list that ignored the member would show it on top.
    for (int i = 0; i < 12; ++i)
        circle->act({{"from", "10002"}, {"action", "post"}, {"content", QStringLiteral("王亮的第%1条").arg(i)}});
    circle->act({{"from", "10003"}, {"action", "post"}, {"content", QStringLiteral("别人的")}});
    auto *page = open("10002");
    ASSERT_TRUE(waitUntil([&] { return page->hasGetData(); }, kPeopleWait));
    // Read after the first answer arrived and before load-more is called, so the last 503 request
    // belongs to the opening page. Its empty nextId marks the first page.
    const GatewayRequest first = gateway.requests(503).last();
    EXPECT_EQ(first.value("oid"), QStringLiteral("10002"));
    EXPECT_EQ(first.value("size"), QString::number(PeopleMainShareViewController::pageLength()));
    EXPECT_EQ(first.value("mCoId"), kCoId);
    EXPECT_TRUE(first.value("nextId").isEmpty());
    const auto shown = page->datas();
    ASSERT_EQ(shown.size(), PeopleMainShareViewController::pageLength());
    for (const auto &p : shown)
        EXPECT_EQ(p->mid, QStringLiteral("10002"));
    EXPECT_TRUE(shown.first()->showTime);
    EXPECT_TRUE(page->footView()->hasMore()) << "more than 9 posts at opening";
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), shown.size());
    EXPECT_TRUE(copies(shown.first()->msgId).isEmpty()) << "the page stores no posts";

    // Load-more asks after the last post and appends the new rows.
    bool more = false;
    // The callback writes to a local by reference, so the test has to wait for it before going on.
    page->loadDataFromService(page->nextId(), [&more](const QVariant &) { more = true; });
    ASSERT_TRUE(waitUntil([&] { return more; }, kPeopleWait));
    EXPECT_EQ(gateway.requests(503).last().value("nextId"), shown.last()->msgId);
    ASSERT_GT(page->datas().size(), shown.size());
    // The list holds shared pointers, so this compares identity: load-more must append and must
    // not replace the objects already shown.
    EXPECT_EQ(page->datas().mid(0, shown.size()), shown);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), page->datas().size());
    for (const auto &p : page->datas())
        EXPECT_EQ(p->mid, QStringLiteral("10002"));
    const auto listed = page->datas();

    // A failed load-more keeps the rows.
    gateway.on(503, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("服务繁忙")}}; });
    bool ended = false;
    page->loadDataFromService(page->nextId(), [&ended](const QVariant &) { ended = true; });
    ASSERT_TRUE(waitUntil([&] { return ended; }, kPeopleWait));
    EXPECT_EQ(page->datas(), listed);

    // A tap opens the post in the page's company.
    page->didSelectRow(page->tableView(), IndexPath{0, 1});
    auto *detail = qobject_cast<WeiboDetailViewController *>(page->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    // The second row was tapped, so a handler that ignored the index and opened the first post
    // would fail here.
    EXPECT_EQ(detail->msgId(), shown.at(1)->msgId);
    EXPECT_EQ(UIViewControllerPelmo::coId(detail), kCoId);
    saveShot(window.get(), QStringLiteral("weibo_people.png"));
}

TEST_F(PeopleMainShareTest, AnEmptyFirstAnswerShowsTheEmptyImageOnlyAfterItCame)
{
    auto *page = open("10009");
    ImageView *empty = UIViewControllerPelmo::noDataView(page);
    ASSERT_TRUE(empty);
    ASSERT_TRUE(waitUntil([&] { return page->hasGetData(); }, kPeopleWait));
    // The answer is in by now, and the reload makes the table look at its row count again.
    // Visibility is asked relative to the table, so hidden ancestors above it do not matter.
    page->tableView()->reloadData();
    EXPECT_TRUE(page->datas().isEmpty());
    EXPECT_TRUE(empty->isVisibleTo(page->tableView()));
}

TEST_F(PeopleMainShareTest, OwnPageHasNoFollowButtonAnotherIsFollowedAndUnfollowed)
{
    std::atomic<int> status{1};
    gateway.on(831, [&status](const GatewayRequest &r) {
        return QJsonObject{{"ret", 0},
                           {"object", QJsonObject{{"mid", r.value("memberId")}, {"attentStatus", status.load()}}}};
    });
    auto *own = open(kMid);
    ASSERT_TRUE(waitUntil([&] { return own->hasGetData(); }, kPeopleWait));
    ScreenTestHelpers::settle();
    // On the user's own page no follow state is asked for: 515 goes out and 831 does not.
    EXPECT_TRUE(gateway.requests(831).isEmpty());
    EXPECT_FALSE(gateway.requests(515).isEmpty());
    EXPECT_TRUE(own->btnAttention()->isHidden());

    auto *page = open("10002");
    ASSERT_TRUE(waitUntil([&] { return page->employee() != nullptr; }, kPeopleWait));
    EXPECT_EQ(gateway.requests(831).last().value("memberId"), QStringLiteral("10002"));
    EXPECT_EQ(gateway.requests(831).last().value("mCoId"), kCoId);
    Button *button = page->btnAttention();
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->titleForState(Button::Normal), QStringLiteral("取消关注"));
    page->btAttentionAction();
    ASSERT_TRUE(waitUntil([&] { return button->titleForState(Button::Normal) == QStringLiteral("关注"); }, kPeopleWait));
    EXPECT_EQ(gateway.requests(511).last().value("status"), QStringLiteral("2"));

    // A refusal changes nothing.
    gateway.on(511, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("操作失败")}}; });
    page->btAttentionAction();
    // A refusal leaves the title as it is, so there is no change to wait for. The test waits for
    // the second 511 request instead, then settles to let the answer be handled before it checks
    // that nothing moved.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(511).size() == 2; }, kPeopleWait));
    ScreenTestHelpers::settle();
    EXPECT_EQ(button->titleForState(Button::Normal), QStringLiteral("关注"));
    EXPECT_EQ(page->employee()->attentStatus, 2);
}

// The follow button keeps 96 × 30 at the standard size and grows with its
// title at the larger ones, whole in both states and inside the header.
TEST_F(PeopleMainShareTest, TheFollowButtonShowsItsWholeTitleAtEverySize)
{
    // The answer is state 1 whatever was clicked before, so the page starts from 取消关注 again at
    // each font size.
    gateway.on(831, [](const GatewayRequest &r) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"mid", r.value("memberId")}, {"attentStatus", 1}}}};
    });
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *page = open("10002");
        ASSERT_TRUE(waitUntil([&] { return page->employee() != nullptr; }, kPeopleWait));
        ScreenTestHelpers::settle();
        Button *button = page->btnAttention();
        // The order matters: the first pass ends with a click that unfollows, and the second pass
        // expects the title which that click produced.
        for (const QString &title : {QStringLiteral("取消关注"), QStringLiteral("关注")}) {
            SCOPED_TRACE(title.toStdString());
            ASSERT_EQ(button->currentTitle(), title);
            ASSERT_TRUE(button->isVisible());
            EXPECT_EQ(button->shownTitle(), title);
            EXPECT_GE(button->height(), QFontMetrics(button->font()).height());
            EXPECT_LE(button->geometry().bottom(), page->weiboHeadView()->height() - 1);
            if (c.size == 16) {
                EXPECT_EQ(button->geometry(), QRect(15, WeiboHeadView::kCoverHeight + 46, 96, 30));
            }
            if (title == QStringLiteral("取消关注")) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                ASSERT_TRUE(waitUntil([&] { return button->currentTitle() == QStringLiteral("关注"); }, kPeopleWait));
                ScreenTestHelpers::settle();
            }
        }
        window.reset();
    }
}

namespace {
struct FeedRow : WeiboMainTableViewCell {
    using WeiboMainTableViewCell::lookContact;
};
}  // namespace

TEST_F(PeopleMainShareTest, TheFeedAvatarOpensThePersonalPage)
{
    auto *feed = qobject_cast<WeiboViewControlle *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WeiboViewControlle::kIdentifier));
    ASSERT_TRUE(feed);
    UIViewControllerPelmo::setCoId(feed, kCoId);
    window = std::make_unique<Window>();
    window->resize(375, 667);
    window->setRootViewController(new NavigationController(feed));
    window->makeKeyAndVisible();
    ScreenTestHelpers::settle();
    FeedRow row;
    row.setContainerViewController(feed);
    auto author = std::make_shared<ContactData>();
    author->mid = QStringLiteral("10002");
    row.lookContact(author);
    // lookContact sets the avatar's target; the tap then opens that screen, and the author arrives
    // there as its contact.
    EXPECT_EQ(AvatarImageView::target(row.mLogo()), PeopleMainShareViewController::kIdentifier);
    AvatarImageView::tapAction(row.mLogo());
    ScreenTestHelpers::settle();
    auto *page = qobject_cast<PeopleMainShareViewController *>(feed->navigationController()->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->contact());
    EXPECT_EQ(page->contact()->mid, QStringLiteral("10002"));
    ASSERT_TRUE(waitUntil([&] { return page->hasGetData(); }, kPeopleWait));
    // The feed's own first page may be answered after the page's.
    QStringList asked;
    for (const GatewayRequest &request : gateway.requests(503))
        asked << request.value("oid");
    EXPECT_TRUE(asked.contains(QStringLiteral("10002"))) << asked.join(QLatin1Char(',')).toStdString();
}

TEST_F(PeopleMainShareTest, ThePlaceLineOpensTheMapOnATapButNotAtTheEndOfADrag)
{
    // The place line opens its map by this name. A plain ViewController takes the name when
    // nothing is registered under it, and the check keeps an existing registration in place.
    if (!ControllerManager::contains(QStringLiteral("ShowPlaceMapViewController")))
        ControllerManager::registerScreen<ViewController>(QStringLiteral("ShowPlaceMapViewController"));
    auto *root = new ViewController();
    window = std::make_unique<Window>();
    window->resize(375, 667);
    window->setRootViewController(new NavigationController(root));
    window->makeKeyAndVisible();
    ScreenTestHelpers::settle();
    // root is the cell's parent and so deletes it; it is also the container from which the map is
    // opened.
    auto *cell = new PeopleMainShareViewCell(root);
    cell->setContainerViewController(root);
    auto p = peoplePost("80", QStringLiteral("在西湖"));
    p->addr = QStringLiteral("杭州市西湖区");
    cell->configuration(p);
    cell->resize(375, int(PeopleMainShareViewCell::calculate(*p)));
    cell->show();
    ScreenTestHelpers::settle();
    Label *place = cell->labelMap();
    ASSERT_TRUE(place->isVisible());

    // Pressed on the line, released 200 points further up: a scroll.
    QTest::mousePress(place, Qt::LeftButton, {}, QPoint(5, 5));
    // From y = 5 to y = -195 is 200 points, far outside the line. The label receives the release
    // all the same, so it has to tell from the position that this was no tap.
    QTest::mouseRelease(place, Qt::LeftButton, {}, QPoint(5, -195));
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), root);

    QTest::mouseClick(place, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) != root; }));
    EXPECT_TRUE(ScreenTestHelpers::topScreen(window.get())->property("address").isValid());
}
