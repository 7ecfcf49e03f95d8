// "新的同事": stored applications first, then the server's for the screen's
// company; rows by state and role; agreeing and refusing with what the
// server answers; clearing and deleting only what the list shows.

#include "InviteScreensFixture.h"

#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"

#include "component/control/CustomAlertViewController.h"

#include "ui/ImageView.h"
#include "ui/TextField.h"

#include <QPointer>
#include <chrono>
#include <thread>

namespace {

// Adds waiting and a one-row setup to the invitation fixture. Statuses as the tests use them: 2
// pending, 3 joined, 4 refused, 5 withdrawn.
class JoinApplicationsTest : public InviteScreensTest {
protected:
    // Keeps the list's order, so a comparison checks the order as well as the content.
    QStringList ids(NewContactViewController *screen) const
    {
        QStringList out;
        for (const auto &a : screen->array())
            out << a->id;
        return out;
    }
    // The list shows that many applications, their rows laid out.
    static bool rows(NewContactViewController *screen, int count)
    {
        // The count alone isn't enough for reading cells, which is why pending layout is run after
        // it. On a timeout it returns false, and the caller's ASSERT stops before a missing cell
        // is used.
        const bool ok = waitUntil([&] { return screen->array().size() == count; }, 5000);
        ScreenTestHelpers::settle();
        return ok;
    }
    // One pending application on the screen, its answer to 803 set.
    NewContactViewController *onePending(int ret, const QString &message)
    {
        // Nothing stored from an earlier case shows before the answer.
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<NewContactData>(), QVRDBWhere());
        serverList({applicationJson(QStringLiteral("p1"), 2, QStringLiteral("刘洋"), QStringLiteral("我是新来的"))});
        decision(ret, message);
        return openApplications();
    }
};

}  // namespace

TEST_F(JoinApplicationsTest, StoredRowsOfThisCompanyShowAndStayWhenTheListIsRefused)
{
    // Of the four rows, s4 and s2 belong to both this company and this member. "other" fails on
    // the company and "theirs" on the owner, so each condition is tested by itself.
    application(QStringLiteral("s4"), 4, QStringLiteral("黄涛"), QStringLiteral("请用真实姓名"));
    application(QStringLiteral("s2"), 2, QStringLiteral("陈静"));
    application(QStringLiteral("other"), 2, QStringLiteral("别家"), {}, kOtherCompany);
    application(QStringLiteral("theirs"), 2, QStringLiteral("他人"), {}, kCompany, QStringLiteral("someone-else"));
    answer(NewContactViewController::kList, {}, QStringLiteral("服务器忙"));

    NewContactViewController *screen = openApplications();
    // s2 comes first although s4 was stored first: the screen puts the rows in its own order. Both
    // are still there after the refused request.
    EXPECT_EQ(ids(screen), QStringList({"s2", "s4"}));
    EXPECT_TRUE(waitUntil([] { return ScreenTestHelpers::visibleToastText() == QStringLiteral("服务器忙"); }, 3000));
    const GatewayRequest request = *gateway.lastRequest(NewContactViewController::kList);
    EXPECT_EQ(request.value("mCoId"), kCompany);
    EXPECT_EQ(request.value("size"), QString("1000"));
}

TEST_F(JoinApplicationsTest, TheServersListReplacesOnlyThisCompanysStoredRows)
{
    application(QStringLiteral("old"), 2, QStringLiteral("旧的"));
    application(QStringLiteral("other"), 2, QStringLiteral("别家"), {}, kOtherCompany);
    // n2 is sent before n1, so the check below also shows that the server's order is kept.
    serverList({applicationJson(QStringLiteral("n2"), 2, QStringLiteral("陈静")),
                applicationJson(QStringLiteral("n1"), 3, QStringLiteral("刘洋"))});

    NewContactViewController *screen = openApplications();
    // Compares the whole list and not its length, since the stored "old" row may be on show until
    // the answer arrives.
    ASSERT_TRUE(waitUntil([&] { return ids(screen) == QStringList({"n2", "n1"}); }, 5000)) << ids(screen).join(',').toStdString();
    EXPECT_EQ(stored(QStringLiteral("old")), nullptr);
    ASSERT_NE(stored(QStringLiteral("n1")), nullptr);
    // The answer carries no owner. Without one the row would not be found again for this member,
    // so the screen has to set it while storing.
    EXPECT_EQ(stored(QStringLiteral("n1"))->userMid(), kMe);
    EXPECT_EQ(stored(QStringLiteral("n1"))->coId(), kCompany);
    EXPECT_NE(stored(QStringLiteral("other")), nullptr);
    EXPECT_FALSE(UIViewControllerPelmo::noDataView(screen)->isVisible());

    // An empty answer empties the list and shows the empty picture.
    serverList({});
    NewContactViewController *again = openApplications();
    ASSERT_TRUE(waitUntil([&] { return again->array().isEmpty(); }, 5000));
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(again)->isVisible());
    EXPECT_EQ(stored(QStringLiteral("n1")), nullptr);
}

TEST_F(JoinApplicationsTest, RowsShowTheirStateAndOnlyAdministratorsGetButtons)
{
    // joinReason stays empty in this row, so the text checked further down can come from
    // refuseReason alone.
    QJsonObject refused = applicationJson(QStringLiteral("r"), 4, QStringLiteral("黄涛"));
    refused.insert(QStringLiteral("refuseReason"), QStringLiteral("请用真实姓名"));
    serverList({applicationJson(QStringLiteral("p"), 2, QStringLiteral("陈静")),
                applicationJson(QStringLiteral("j"), 3, QStringLiteral("刘洋"), QStringLiteral("我是新来的")), refused,
                applicationJson(QStringLiteral("w"), 5, QStringLiteral("吴霞"), QStringLiteral("朋友推荐")),
                applicationJson(QStringLiteral("x"), 9, QStringLiteral("未知"))});
    // The role changes the pending row only: "申请中" for role 1, buttons for 2 and 4. The other rows
    // read the same for everybody, and the unknown status 9 shows an empty state text.
    const struct {
        quint64 role;
        QStringList states;
    } cases[] = {
        {1, {"申请中", "已加入", "已拒绝", "已取消", ""}},
        {2, {"buttons", "已加入", "已拒绝", "已取消", ""}},
        {4, {"buttons", "已加入", "已拒绝", "已取消", ""}},
    };
    for (const auto &c : cases) {
        myRole(c.role);
        NewContactViewController *screen = openApplications();
        ASSERT_TRUE(rows(screen, 5));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shown(screen, i), c.states.at(i)) << "role " << c.role << " row " << i;
    }
    NewContactViewController *screen = openApplications();
    ASSERT_TRUE(rows(screen, 5));
    // No reason: the name in the middle; a reason (the refusal's for a
    // refused row) raises it; a withdrawn row shows none.
    const struct {
        int row;
        QString reason;
        int offset;
    } lines[] = {{0, "", 0}, {1, "我是新来的", -11}, {2, "请用真实姓名", -11}, {3, "", 0}};
    for (const auto &l : lines) {
        EXPECT_EQ(row(screen, l.row)->tvReason()->text(), l.reason) << l.row;
        EXPECT_EQ(row(screen, l.row)->nameCenterConstraint(), l.offset) << l.row;
    }
}

TEST_F(JoinApplicationsTest, AgreeingKeepsWhatTheServerSays)
{
    myRole(2);
    // The answer's code decides what is stored, not the button pressed. For example, agreeing to
    // an application that was withdrawn in the meantime stores 5 and shows "已取消". With -1 nothing
    // is known about the outcome, so the row stays pending with its buttons.
    const struct {
        int ret;
        const char *message;
        const char *shows;
        quint64 stored;
    } cases[] = {
        {0, "", "已加入", 3},
        {NewContactViewController::kWithdrawn, "对方已取消申请", "已取消", 5},
        {NewContactViewController::kAlreadyRefused, "该申请已被拒绝", "已拒绝", 4},
        {NewContactViewController::kAlreadyJoined, "该用户已加入企业", "已加入", 3},
        {-1, "服务器忙", "buttons", 2},
    };
    for (const auto &c : cases) {
        // Without this, the request of the round before would satisfy the wait for this round's.
        gateway.clearRequests();
        NewContactViewController *screen = onePending(c.ret, QString::fromUtf8(c.message));
        ASSERT_TRUE(rows(screen, 1));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(row(screen, 0), QStringLiteral("同意")));
        ASSERT_TRUE(sent(NewContactViewController::kDecide)) << c.ret;
        const GatewayRequest request = *gateway.lastRequest(NewContactViewController::kDecide);
        // 1 stands for agreeing; the refusal test expects 2 in the same field.
        EXPECT_EQ(request.value("optype"), QString("1"));
        EXPECT_EQ(request.value("id"), QString("p1"));
        EXPECT_EQ(request.value("mCoId"), kCompany);
        EXPECT_TRUE(waitUntil([&] { return shown(screen, 0) == QString::fromUtf8(c.shows); }, 5000))
            << c.ret << " shows " << shown(screen, 0).toStdString();
        // Read directly after the row shows its result, without another wait, so the store must be
        // up to date by the time the row changes.
        EXPECT_EQ(stored(QStringLiteral("p1"))->status, c.stored) << c.ret;
        // Of the five cases, this one must also tell the member what the server said.
        if (c.ret < 0) {
            EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText() == QString::fromUtf8(c.message); }, 3000))
                << c.ret;
        }
    }
}

TEST_F(JoinApplicationsTest, AnAnswerArrivingAfterTheScreenLeftIsStillKept)
{
    myRole(2);
    for (const char *button : {"同意", "拒绝"}) {
        NewContactViewController *screen = onePending(0, {});
        ASSERT_TRUE(rows(screen, 1));
        // The server answers after the member has left the list.
        gateway.on(NewContactViewController::kDecide, [](const GatewayRequest &) {
            // The delay leaves time to press the button and leave the screen before the answer
            // comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return QJsonObject{{QStringLiteral("ret"), 0}};
        });
        gateway.clearRequests();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(row(screen, 0), QString::fromUtf8(button)));
        // Refusing first opens a prompt and sends when that is confirmed; agreeing sends at once
        // and has no prompt.
        if (screen->customAlert())
            screen->customAlert()->confirm();
        // The pointer turns null when the screen is destroyed. Waiting for that makes sure the
        // result isn't kept by a screen that is merely out of view.
        QPointer<NewContactViewController> gone(screen);
        nav->popViewController(false);
        ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }, 3000));
        const quint64 expected = QString::fromUtf8(button) == QStringLiteral("同意") ? 3 : 4;
        // With the screen gone, the database is the one place left to look: 3 after agreeing, 4
        // after refusing.
        EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("p1"))->status == expected; }, 5000)) << button;
    }
}

TEST_F(JoinApplicationsTest, AnAnswerShowsOnTheRowAlsoWhenTheListWasReadAgain)
{
    myRole(2);
    // The stored row gives the member something to agree to before the server's list has arrived.
    application(QStringLiteral("p1"), 2, QStringLiteral("刘洋"));
    // The list's answer comes while the agreement is on its way.
    gateway.on(NewContactViewController::kList, [](const GatewayRequest &) {
        // 200 ms for the list against 600 ms for the decision: the list is replaced while the
        // decision is still under way. The list still says 2, as the server sent it before
        // deciding.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return QJsonObject{{QStringLiteral("ret"), 0},
                           {QStringLiteral("list"), QJsonArray{applicationJson(QStringLiteral("p1"), 2, QStringLiteral("刘洋"))}}};
    });
    gateway.on(NewContactViewController::kDecide, [](const GatewayRequest &) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return QJsonObject{{QStringLiteral("ret"), 0}};
    });
    auto *screen = open<NewContactViewController>(NewContactViewController::kIdentifier, [](NewContactViewController *s) {
        UIViewControllerPelmo::setCoId(s, kCompany);
    });
    ASSERT_TRUE(rows(screen, 1));
    // Kept to compare the objects themselves, since the old and the new row both have the id p1.
    const auto first = screen->array().first();
    screen->btAgreeClick(0);
    // A different object shows that the list has been read again. The decision must then find its
    // row in the new list; changing the object it started from would leave the visible row
    // pending.
    ASSERT_TRUE(waitUntil([&] { return screen->array().first() != first; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return shown(screen, 0) == QStringLiteral("已加入"); }, 5000)) << shown(screen, 0).toStdString();
    EXPECT_EQ(stored(QStringLiteral("p1"))->status, 3u);
}

TEST_F(JoinApplicationsTest, ARefusalShowsAtOnceAndIsStoredOnlyWhenAccepted)
{
    // Role 3 isn't in the table of the state test, so this covers the remaining role with the
    // right to decide.
    myRole(3);
    // The refusal is shown before the server answers, so the last two cases have to correct the
    // row: to "已取消" when it was withdrawn, and back to the buttons when the request failed.
    const struct {
        int ret;
        const char *reason;
        const char *shows;
        quint64 stored;
    } cases[] = {
        {0, "", "已拒绝", 4},
        {0, "名额已满", "已拒绝", 4},
        {NewContactViewController::kWithdrawn, "", "已取消", 5},
        {-1, "名额已满", "buttons", 2},
    };
    for (const auto &c : cases) {
        gateway.clearRequests();
        NewContactViewController *screen = onePending(c.ret, QStringLiteral("服务器忙"));
        ASSERT_TRUE(rows(screen, 1));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(row(screen, 0), QStringLiteral("拒绝"))) << c.ret;
        CustomAlertViewController *prompt = screen->customAlert();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->alertTitle(), QStringLiteral("拒绝理由(可不填)"));
        prompt->textField()->setText(QString::fromUtf8(c.reason));
        prompt->confirm();
        EXPECT_EQ(screen->customAlert(), nullptr);
        // Checked straight after confirm(), before waiting for anything: the row already reads
        // refused while the database still holds 2. A wait in front of these lines could let the
        // answer in, and the stored status would then no longer be 2.
        EXPECT_EQ(shown(screen, 0), QStringLiteral("已拒绝"));
        EXPECT_EQ(stored(QStringLiteral("p1"))->status, 2u);
        ASSERT_TRUE(sent(NewContactViewController::kDecide));
        const GatewayRequest request = *gateway.lastRequest(NewContactViewController::kDecide);
        EXPECT_EQ(request.value("optype"), QString("2"));
        // An empty reason is left out of the request altogether, not sent as an empty value.
        EXPECT_EQ(request.pairs.contains("refuseReason"), !QString::fromUtf8(c.reason).isEmpty());
        // The store is waited for before the row, because the row's "已拒绝" is on show from the
        // start and says nothing about the answer having arrived.
        EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("p1"))->status == c.stored; }, 5000)) << c.ret;
        EXPECT_TRUE(waitUntil([&] { return shown(screen, 0) == QString::fromUtf8(c.shows); }, 5000)) << c.ret;
    }
    // Cancelling the prompt changes nothing.
    NewContactViewController *screen = onePending(0, {});
    ASSERT_TRUE(rows(screen, 1));
    // Clears what opening the screen has sent, so the last check concerns the cancelled prompt
    // alone.
    gateway.clearRequests();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(row(screen, 0), QStringLiteral("拒绝")));
    screen->customAlert()->cancel();
    EXPECT_EQ(screen->customAlert(), nullptr);
    EXPECT_EQ(shown(screen, 0), QStringLiteral("buttons"));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(NewContactViewController::kDecide).isEmpty());
}

TEST_F(JoinApplicationsTest, NoRequestWithoutTheRightsOrForARowThatIsGone)
{
    myRole(1);
    NewContactViewController *screen = onePending(0, {});
    ASSERT_TRUE(rows(screen, 1));
    // Role 1 gets no buttons, so the handlers are called directly. They must check the role
    // themselves and not rely on the buttons being hidden.
    screen->btAgreeClick(0);
    EXPECT_EQ(alertText(), QStringLiteral("需要管理员才能审核哦~~"));
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));
    screen->btDisAgreeClick(0);
    EXPECT_EQ(alertText(), QStringLiteral("需要管理员才能审核哦~~"));
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));
    // The refusal has to stop before its prompt opens, not only before the request is sent.
    EXPECT_EQ(screen->customAlert(), nullptr);

    // The role changes while the screen stays open. The clicks below no longer bring up the
    // administrator alert, so the role is looked up at each click.
    myRole(2);
    // The list has one row, so index 3 lies outside it, as when a row disappears between drawing
    // and pressing. Agreeing tells the member that it failed; refusing opens no prompt.
    screen->btAgreeClick(3);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("操作失败"));
    screen->btDisAgreeClick(3);
    EXPECT_EQ(screen->customAlert(), nullptr);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(NewContactViewController::kDecide).isEmpty());
}

TEST_F(JoinApplicationsTest, ClearingAndDeletingTouchOnlyWhatTheListShows)
{
    // These two are stored but not listed, one for its company and one for its owner. They share
    // the table with the listed rows, so a deletion with too wide a condition would take them
    // along.
    application(QStringLiteral("other"), 2, QStringLiteral("别家"), {}, kOtherCompany);
    application(QStringLiteral("theirs"), 2, QStringLiteral("他人"), {}, kCompany, QStringLiteral("someone-else"));
    serverList({applicationJson(QStringLiteral("a"), 2, QStringLiteral("陈静")),
                applicationJson(QStringLiteral("b"), 2, QStringLiteral("刘洋")),
                applicationJson(QStringLiteral("c"), 4, QStringLiteral("黄涛"))});
    NewContactViewController *screen = openApplications();
    ASSERT_TRUE(rows(screen, 3));

    // Index 1 is b. It must leave both the list and the database, while a and c stay in their
    // order.
    screen->deleteRow(1);
    EXPECT_EQ(ids(screen), QStringList({"a", "c"}));
    EXPECT_EQ(stored(QStringLiteral("b")), nullptr);
    EXPECT_NE(stored(QStringLiteral("a")), nullptr);

    // The button is looked for in the navigation controller because it sits in the bar, outside
    // the screen's own view.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen->navigationController(), QStringLiteral("清空")));
    EXPECT_TRUE(ScreenTestHelpers::sheetItemTitles().contains(QStringLiteral("清空所有新同事")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("清空所有新同事")));
    EXPECT_TRUE(screen->array().isEmpty());
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
    EXPECT_EQ(stored(QStringLiteral("a")), nullptr);
    EXPECT_EQ(stored(QStringLiteral("c")), nullptr);
    // Clearing empties the screen, but not the table behind it.
    EXPECT_NE(stored(QStringLiteral("other")), nullptr);
    EXPECT_NE(stored(QStringLiteral("theirs")), nullptr);
}

// At every size the rows show the name, the reason and the buttons at the
// chosen size, whole: the row grows with its two lines and each button fits
// its title; the standard row keeps its 60 points and 50 × 28 buttons.
TEST_F(JoinApplicationsTest, RowsTakeTheChosenSizeAndGrowWithIt)
{
    myRole(2);
    serverList({applicationJson(QStringLiteral("p"), 2, QStringLiteral("陈静"), QStringLiteral("我是新来的")),
                applicationJson(QStringLiteral("j"), 3, QStringLiteral("刘洋"), QStringLiteral("朋友推荐"))});
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Has to be in place before the screen opens, since the rows take their fonts from it. The
        // expected pixel sizes below go through ChosenFontScale and follow the same choice.
        ChosenFontSize chosen(c.size, kMe);
        NewContactViewController *screen = openApplications();
        ASSERT_TRUE(rows(screen, 2));
        for (int i = 0; i < 2; ++i) {
            CellNewContact *cell = row(screen, i);
            ASSERT_TRUE(cell);
            ASSERT_TRUE(cell->isVisible());
            EXPECT_EQ(cell->tvName()->font().pixelSize(), ChosenFontScale::rounded(16));
            EXPECT_EQ(cell->tvReason()->font().pixelSize(), ChosenFontScale::rounded(12));
            EXPECT_GE(cell->tvName()->y(), 0);
            // The name must end above the reason and the reason inside the row. QRect's bottom()
            // is y + height - 1, so height() - 1 is the last line of pixels that still belongs to
            // the cell.
            EXPECT_LE(cell->tvName()->geometry().bottom(), cell->tvReason()->y());
            EXPECT_LE(cell->tvReason()->geometry().bottom(), cell->height() - 1);
            // Looks at every text found in the cell, so labels not named above are checked for
            // cutting and shortening too.
            for (const FontCensus::Text &t : FontCensus::read(cell)) {
                SCOPED_TRACE(qPrintable(t.path));
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
                EXPECT_FALSE(t.shortened) << qPrintable(t.text);
            }
        }
        CellNewContact *pending = row(screen, 0);
        for (Button *button : {pending->btAgree(), pending->btDisAg()}) {
            ASSERT_TRUE(button->isVisible());
            EXPECT_EQ(button->font().pixelSize(), ChosenFontScale::rounded(13));
            // The title has to leave at least 8 of the button's width free: a 50 wide button takes
            // a title of up to 42.
            EXPECT_LE(UIStyle::textWidth(button->font(), button->currentTitle()), button->width() - 8);
            EXPECT_GE(button->height(), button->fontMetrics().height());
            // The name must end before either button begins, so a larger font may not push it
            // under them.
            EXPECT_LT(pending->tvName()->geometry().right(), button->x());
        }
        EXPECT_LT(pending->btAgree()->geometry().right(), pending->btDisAg()->x());
        // The standard size is pinned to exact numbers, so changes made for larger fonts can't
        // shift the usual layout. The name's width is 375 - 10 - 108 - 8 - 60 = 189, so from x =
        // 60 it reaches to 249. At the other sizes the row only has to be taller than 60.
        if (c.size == 16) {
            EXPECT_EQ(pending->height(), 60);
            EXPECT_EQ(pending->btAgree()->size(), QSize(50, 28));
            EXPECT_EQ(pending->tvName()->geometry(), QRect(60, 8, 375 - 10 - 108 - 8 - 60, 22));
        } else {
            EXPECT_GT(pending->height(), 60);
        }
        // Leaves the screen before the chosen size goes out of scope, so the next round starts
        // from the same place and the opened screens don't pile up.
        ScreenTestHelpers::pressBack(nav);
        ScreenTestHelpers::settle();
    }
}
