/*
 * Drives a company's notice list in a window against the fake gateway and compares the screen with
 * the requests sent and the rows stored. A test stores what it needs, opens the screen, waits
 * until the first 401 answer has become the data source and then acts. Section 0 of the table
 * holds the row for failed sends, section 1 the notice cards. The gateway's request log runs
 * through a whole test, so tests that open the screen several times have to reckon with the
 * earlier requests. A screen belongs to its window and its pointer is not used once the window is
 * reset.
 */
#include "NoticeFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Notice/Screens/NoticeTableViewCell.h"
#include "Profession/Notice/Screens/NoticeTypeViewController.h"
#include "Profession/Notice/Screens/NoticeViewController.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontMetrics>

class NoticeScreenTest : public NoticeTest {
protected:
    void TearDown() override
    {
        // The screen goes first, while the gateway and the modules it works with are still there.
        window.reset();
        NoticeTest::TearDown();
    }
    NoticeViewController *open(int width = 375)
    {
        auto *screen = qobject_cast<NoticeViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(NoticeViewController::kIdentifier));
        // The company is set before the window shows the screen, so that the first load already
        // has it.
        UIViewControllerPelmo::setCoId(screen, QStringLiteral("20001"));
        window = std::make_unique<Window>();
        window->resize(width, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    // The first page's answer is in once the 401 went out and came back.
    bool firstPageIn(NoticeViewController *screen, int requests = 1)
    {
        return waitUntil([&] {
            // The count covers all 401 requests of the test, so a second opening passes 2. The
            // data source is checked as well because a logged request may still be waiting for its
            // answer.
            return gateway.requests(401).size() >= requests
                && UIViewControllerPelmo::dataSource(screen) == UIViewControllerPelmo::kDataSourceServer;
        });
    }
    // A notice send of the company that failed.
    static bool storeFailedSend()
    {
        // Id 0 stands in a notice that the server has not numbered yet.
        auto failed = PelmoMsgSenderModel::initWithObject(noticeOf(noticeJson("0", "失败")));
        failed->msgType = NoticeViewController::kOutboxType;
        failed->setUserMid(kMid);
        failed->setCoId(QStringLiteral("20001"));
        // Status 2 marks a failed send; 1, used further down, marks one still on its way.
        failed->setTransportStatus(2);
        return failed->inserToStorage();
    }
    static QStringList ids(NoticeViewController *screen)
    {
        QStringList out;
        for (const auto &n : screen->datas())
            out.append(QString::number(n->id));
        return out;
    }
    std::unique_ptr<Window> window;
};

TEST_F(NoticeScreenTest, TheStoreFirstThenTheServerPagedByTheLastId)
{
    // A stored copy from an earlier opening shows before the server answers.
    auto old = noticeOf(noticeJson("8999999999", "上次的"));
    // The record is decoded without an owner, so the user is set before it is stored.
    old->setUserMid(kMid);
    ASSERT_TRUE(old->inserToStorage());
    auto *screen = open();
    ASSERT_TRUE(firstPageIn(screen));
    ASSERT_EQ(screen->datas().size(), 14);
    EXPECT_FALSE(ids(screen).contains(QStringLiteral("8999999999")));  // replaced by the first page
    // The first page replaces the stored list copies as well as the shown ones: 14 rows, without
    // the earlier one.
    EXPECT_EQ(db()->rowCount<NoticeData>(QVRDBWhere(QStringLiteral("temp=0"))), 14);
    const auto first = gateway.requests(401).first();
    EXPECT_EQ(first.value("size"), QStringLiteral("14"));
    EXPECT_TRUE(first.value("nextId").isEmpty());
    // The next page asks after the last id shown and appends.
    const QString last = ids(screen).last();
    // Asks for the second page directly instead of scrolling the table to its end.
    screen->loadDataFromService(screen->nextId(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() > 14; }));
    EXPECT_EQ(gateway.requests(401).last().value("nextId"), last);
    // Index 14 is the first row of the second page. Its id must be lower than the last of the
    // first page, compared as numbers and not as text.
    EXPECT_LT(ids(screen).at(14).toLongLong(), last.toLongLong());
    EXPECT_EQ(screen->title(), QStringLiteral("公告"));
}

TEST_F(NoticeScreenTest, ThePageSizeFollowsTheScreenWidth)
{
    const QList<std::pair<int, QString>> cases{{320, "14"}, {375, "14"}, {414, "20"}};
    // Each opening adds one 401 request to the log, so the three widths wait for 1, 2 and 3
    // requests.
    int sent = 0;
    for (const auto &[width, size] : cases) {
        auto *screen = open(width);
        ASSERT_TRUE(firstPageIn(screen, ++sent)) << width;
        EXPECT_EQ(gateway.requests(401).last().value("size"), size) << width;
        window.reset();
    }
}

// The counterpart to the replacing first page: when the server answers with no notices, the stored
// ones stay on screen and in the table.
TEST_F(NoticeScreenTest, AnEmptyFirstPageKeepsTheListAndPendingAndFailedSendsShow)
{
    // A category with no notices on the server: its first page is empty.
    auto stored = noticeOf(noticeJson("8999999998", "旧存"));
    stored->clId = QStringLiteral("9199999999");
    stored->setUserMid(kMid);
    ASSERT_TRUE(stored->inserToStorage());
    // A notice of that category being sent, and three failed sends.
    auto pending = noticeOf(noticeJson("0", "发送中"));
    pending->clId = QStringLiteral("9199999999");
    auto sending = PelmoMsgSenderModel::initWithObject(pending);
    sending->msgType = NoticeViewController::kOutboxType;
    sending->setUserMid(kMid);
    sending->setCoId(QStringLiteral("20001"));
    sending->setTransportStatus(1);
    ASSERT_TRUE(sending->inserToStorage());
    // These failed sends carry category 91001, not the one opened, and still count: failures are
    // announced for the company, whatever category is shown.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(storeFailedSend());
    auto category = std::make_shared<NoticeTypeData>();
    category->clId = QStringLiteral("9199999999");
    category->name = QStringLiteral("空分类");
    // Built by hand instead of through open(), because the category has to be set before the
    // screen is shown.
    auto *screen = qobject_cast<NoticeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(NoticeViewController::kIdentifier));
    screen->setType(category);
    UIViewControllerPelmo::setCoId(screen, QStringLiteral("20001"));
    window = std::make_unique<Window>();
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(firstPageIn(screen));
    EXPECT_EQ(gateway.requests(401).last().value("clId"), QStringLiteral("9199999999"));
    EXPECT_EQ(screen->title(), QStringLiteral("空分类"));
    const QStringList titles = [&] {
        QStringList out;
        for (const auto &n : screen->datas())
            out.append(n->title);
        return out;
    }();
    EXPECT_EQ(titles, (QStringList{"发送中", "旧存"}));  // pending first; the store kept
    EXPECT_TRUE(screen->datas().first()->local);
    // The pending notice lives in the outbox table, so the notice table still has just the one
    // stored row.
    EXPECT_EQ(db()->rowCount<NoticeData>(QVRDBWhere(QStringLiteral("temp=0"))), 1);
    // Three failures share a single row; their number is in failedCount().
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(screen->failedCount(), 3);
    // A pending card answers a tap with a toast and offers no menu.
    screen->didSelectRow(screen->tableView(), {1, 0});
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), NoticeViewController::kPendingText);
    screen->longPressAt(0);
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
}

// Follows a deletion from the menu through the confirmation to the server and the store, then
// repeats the opening with a role that may not delete.
TEST_F(NoticeScreenTest, DeleteIsOfferedByRoleAndDone)
{
    // The role is set before the screen opens, and so is the lower one for the second opening.
    contacts->role = 3;
    ASSERT_TRUE(PelmoMainModule::mainModule()->loginUser());
    PelmoMainModule::mainModule()->loginUser()->joinStatus = 1;
    auto *screen = open();
    ASSERT_TRUE(firstPageIn(screen));
    const auto target = screen->datas().first();
    // zhangwei is of role 3: the menu offers 删除 and 克隆.
    screen->longPressAt(0);
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()).contains(QStringLiteral("克隆")), true);
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get()));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    // contains() compares shared pointers, so this asks whether that very object has left the
    // list. Holding it in target keeps its id readable for the two checks below.
    ASSERT_TRUE(waitUntil([&] { return !screen->datas().contains(target); }));
    EXPECT_FALSE(noticeGateway->noticeIds().contains(QString::number(target->id)));
    EXPECT_EQ(db()->rowCount<NoticeData>(QVRDBWhere(QStringLiteral("id=?"), {target->id})), 0);

    // A member of role 1 gets no menu; the server refuses him too.
    contacts->role = 1;
    window.reset();
    auto *plain = open();
    // The first opening has already logged a 401 request, so this one waits for the second.
    ASSERT_TRUE(firstPageIn(plain, 2));
    plain->longPressAt(0);
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
    EXPECT_LT(noticeGateway->noticeIds().size(), 30);
}

TEST_F(NoticeScreenTest, TheCategoryOverlayIsKeptPerMemberAndCompany)
{
    const QString key = UserDefaultsKeyManager::getNoticeTypeDataKey(kMid, QStringLiteral("20001"));
    // The setting is stored outside the database tables that the fixture empties, so a value left
    // by an earlier test is overwritten here.
    UserDefaults::standardUserDefaults().setBool(key, false);
    auto *screen = open();
    ASSERT_TRUE(screen->subController());
    EXPECT_FALSE(screen->overlayShown());
    // The four categories are loaded although the overlay is still hidden; showing it does not
    // have to start the load.
    ASSERT_TRUE(waitUntil([&] { return screen->subController()->datas().size() == 4; }));
    EXPECT_EQ(gateway.requests(406).last().value("size"), QStringLiteral("10"));
    screen->rightBarItemAction();
    EXPECT_TRUE(screen->overlayShown());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(key));
    // The next opening shows it again; hiding is remembered too.
    window.reset();
    // A new screen object, so the overlay state can come only from the stored setting.
    auto *again = open();
    EXPECT_TRUE(again->overlayShown());
    again->rightBarItemAction();
    EXPECT_FALSE(again->overlayShown());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(key));
    // Another company keeps its own choice.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(
        UserDefaultsKeyManager::getNoticeTypeDataKey(kMid, QStringLiteral("20002"))));
}

// The cards' date, title and summary take the chosen size; the badge and
// the title strip grow by what their lines grow and the row holds the card.
// At the standard size the badge is 23 high, the card starts at 35 and the
// strip is the picture's lowest 30 points.
TEST_F(NoticeScreenTest, CardsTakeTheChosenSizeAndHoldTheirTexts)
{
    // Keeps for each label its height and line height at size 16. That size has to come first in
    // kFontSizes: for a missing name value() gives 0 and 0, and the check below would ask for no
    // more than the line height less one.
    QHash<QString, QPair<int, int>> standard;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Made before the screen so that the labels are built with this size; it lasts until the
        // end of the round, after the window has gone.
        ChosenFontSize chosen(c.size, kMid);
        auto *screen = open();
        ASSERT_TRUE(firstPageIn(screen));
        TableView *table = screen->tableView();
        ScreenTestHelpers::settle();
        auto *card = qobject_cast<NoticeTableViewCell *>(table->cellForRow(IndexPath{1, 0}));
        ASSERT_NE(card, nullptr);
        const Label *date = card->dateLabel();
        const Label *title = card->titleLabel();
        const Label *summary = card->abstractLabel();
        EXPECT_EQ(date->font().pixelSize(), ChosenFontScale::rounded(12));
        EXPECT_EQ(title->font().pixelSize(), ChosenFontScale::rounded(17));
        EXPECT_EQ(summary->font().pixelSize(), ChosenFontScale::rounded(15));
        for (const auto &[name, box] : {std::pair<QString, const Label *>{"date", date}, {"title", title}}) {
            SCOPED_TRACE(name.toStdString());
            const int line = QFontMetrics(box->font()).height();
            if (c.size == 16)
                standard.insert(name, {box->height(), line});
            else
                EXPECT_GE(box->height(), standard.value(name).first + line - standard.value(name).second - 1);
        }
        EXPECT_GE(date->width(), QFontMetrics(date->font()).horizontalAdvance(date->text()));
        // Measures the summary wrapped at the label's real width; the 100000 is just a height that
        // no text reaches, so nothing is clipped in the measure.
        const QRect wrapped = QFontMetrics(summary->font())
                                  .boundingRect(QRect(0, 0, summary->width(), 100000), Qt::TextWordWrap, summary->text());
        EXPECT_GE(summary->height(), wrapped.height());
        // A strip that grows upwards must not leave its parent at the top.
        EXPECT_GE(title->y(), 0);
        const QWidget *back = summary->parentWidget();
        // QRect::bottom() is the last row inside the rectangle. At the standard size the date ends
        // at 5 + 23 - 1 = 27 and the card starts at 35.
        EXPECT_GE(back->y(), date->geometry().bottom());
        EXPECT_LE(back->geometry().bottom(), table->rectForRow(IndexPath{1, 0}).height());
        if (c.size == 16) {
            EXPECT_EQ(date->geometry().y(), 5);
            EXPECT_EQ(date->height(), 23);
            EXPECT_EQ(back->y(), 35);
            EXPECT_EQ(title->geometry(), QRect(8, 110, back->width() - 28, 30));
        }
        window.reset();
    }
}

// The failed-sends row: its count and 查看 take the chosen size and show
// whole; at the standard size 查看 is 65 × 30, 15 points from the right.
TEST_F(NoticeScreenTest, TheFailedSendsRowTakesTheChosenSize)
{
    // Stored once before the loop; each opening finds the same single failure, hence the fixed
    // text with a 1 below.
    ASSERT_TRUE(storeFailedSend());
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMid);
        auto *screen = open();
        ASSERT_TRUE(firstPageIn(screen));
        TableViewCell *row = screen->tableView()->cellForRow(IndexPath{0, 0});
        ASSERT_NE(row, nullptr);
        const Label *message = nullptr;
        for (const Label *label : row->findChildren<Label *>())
            if (label->text() == QStringLiteral("1条发送失败"))
                message = label;
        // From here to the end of the loop body this variable hides the open() method.
        const auto *open = qobject_cast<Button *>(ScreenTestHelpers::findButton(row, QStringLiteral("查看")));
        ASSERT_TRUE(message && open);
        EXPECT_EQ(message->font().pixelSize(), ChosenFontScale::rounded(15));
        EXPECT_GE(message->width(), UIStyle::textWidth(message->font(), message->text()));
        EXPECT_EQ(open->shownTitle(), QStringLiteral("查看"));
        EXPECT_GE(open->width(), UIStyle::textWidth(open->font(), open->currentTitle()));
        EXPECT_GE(open->height(), QFontMetrics(open->font()).ascent() + QFontMetrics(open->font()).descent() - 3);
        // With the inclusive bottom(), 59 keeps the button within the first 60 points; at the
        // standard size it ends at 15 + 30 - 1 = 44.
        EXPECT_LE(open->geometry().bottom(), 59);
        // Compared with the end of the text and not of the label, since the label may be wider
        // than its words.
        EXPECT_GE(open->x(), message->geometry().left() + UIStyle::textWidth(message->font(), message->text()));
        if (c.size == 16) {
            // The 80 are the button's 65 points and the 15 points of margin to its right.
            EXPECT_EQ(open->geometry(), QRect(row->contentView()->width() - 80, 15, 65, 30));
        }
        window.reset();
    }
}
