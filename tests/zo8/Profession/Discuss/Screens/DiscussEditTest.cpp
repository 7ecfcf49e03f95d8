/*
 * Runs the discussion information page, its title and memo editors and the join reason editor
 * against a scripted gateway. page() opens the page, which loads its record with request 902;
 * edits then go out as 915 and 918, completing and restarting as 909 and 910, leaving as 925. The
 * tests compare the page's own record, the stored row and the gateway's copy, which must agree
 * after a success and keep the old value after a refusal. Going back hands the record and a map of
 * flags to callbacks, which the fixture keeps in returned and finished. The last two tests cover
 * text sizes.
 */
#include "../../../ChosenFontSizeFixture.h"
#include "DiscussScreensFixture.h"

#include "Profession/Discuss/Screens/DiscussEditViewController.h"
#include "Profession/Discuss/Screens/DiscussSearchCells.h"
#include "Profession/Discuss/Screens/DiscussTextEditors.h"
#include "../../../e2e/census/FontCensus.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Picker/ContactCollectionViewCell.h"

#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"
#include <QScrollBar>

namespace {

// The page over a first screen, once 902 has answered (or failed).
class DiscussEditTest : public DiscussScreensTest {
protected:
    // The wait ends as soon as the record has a title. If a stored row already supplies one, that
    // can be before 902 has answered, so a test that needs the answer itself must wait for the
    // request. Pass false where no title is bound to arrive.
    DiscussEditViewController *page(const QString &dId, bool waitForServer = true)
    {
        auto *screen = new DiscussEditViewController();
        screen->setProperty("dId", dId);
        screen->setBackActionCallback([this](const QVariant &record) { returned = unwrap(record); });
        screen->setFinishActionCallback([this](const QVariant &flags) { finished = flags.toMap(); });
        open(screen);
        if (waitForServer) {
            EXPECT_TRUE(waitUntil([&] { return screen->discuss() && !screen->discuss()->title.isEmpty(); }, 20000));
        }
        return screen;
    }
    // One row count per section, in order, so a single comparison checks both which sections exist
    // and how long they are.
    static QList<int> rows(DiscussEditViewController *screen)
    {
        QList<int> out;
        for (int s = 0; s < screen->tableView()->numberOfSections(); ++s)
            out.append(screen->tableView()->numberOfRowsInSection(s));
        return out;
    }
    static std::shared_ptr<DiscussData> unwrap(const QVariant &v) { return DiscussScreenSupport::unwrap(v); }
    std::shared_ptr<DiscussData> stored(const QString &dId) const
    {
        // Looks only at rows of the login member and gives null when there is none, which the
        // leaving test relies on.
        return db()->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {kMid, dId}));
    }
    void refuse(int itype)
    {
        // Replaces the answer for this request type from here on, so a test makes its successful
        // changes first. The msg text is what the page is expected to show as a toast.
        gateway.on(itype, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "服务器拒绝"}}; });
    }

    // Filled by the callbacks when a page goes back. They stay null and empty until then, so a
    // test calls backAction() before it reads them.
    std::shared_ptr<DiscussData> returned;
    QVariantMap finished;
};

TEST_F(DiscussEditTest, SectionsAndRowsFollowTheViewer)
{
    struct Case {
        const char *name;
        QString dId;
        QList<int> rows;
        bool addSwitchEnabled;
        QString button;
    };
    const QList<Case> cases{
        // Manager: title, manager and code rows; complete and delete buttons.
        {"manager", kWeekly, {1, 3, 4, 4, 2, 2}, true, QStringLiteral("删除会议")},
        // Member of a discussion where only the manager adds: no code row.
        {"member who may not add", kProduct, {1, 2, 4, 4, 2, 1}, false, QStringLiteral("退出会议")},
        // Member who may add.
        {"member who may add", kUntitled, {1, 3, 4, 4, 2, 1}, false, QStringLiteral("退出会议")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *screen = page(c.dId);
        ASSERT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(rows(screen), c.rows);
        EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("会议信息"));
        ASSERT_TRUE(screen->switchCouldAddMan());
        EXPECT_EQ(screen->switchCouldAddMan()->isEnabled(), c.addSwitchEnabled);
        EXPECT_FALSE(screen->switchSound()->isOn());
        // The record from the server is stored as the list row.
        ASSERT_TRUE(stored(c.dId));
        EXPECT_EQ(stored(c.dId)->temp, false);
        // A late answer of 902 may reload the rows meanwhile.
        screen->tableView()->scrollToRow({5, c.rows.last() - 1});
        EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::findButton(screen, c.button) != nullptr; }, 5000));
    }
}

TEST_F(DiscussEditTest, AStrangerSeesNoButtonsAndTheServersRefusal)
{
    // Stored, but the gateway does not count zhangwei as a member.
    auto record = std::make_shared<DiscussData>();
    record->dId = kPublic;
    record->title = QStringLiteral("市场推广交流");
    record->prinId = QStringLiteral("10002");
    // The login member 10001 is neither the manager nor in this list, so the page has no sixth
    // section and shows no button.
    record->tMans = QStringLiteral(R"([{"mid":"10002"},{"mid":"10003"}])");
    ASSERT_TRUE(record->inserToStorage());
    auto *screen = page(kPublic, false);
    // The stored title would satisfy the wait in page() at once, so the request itself is counted
    // instead.
    ASSERT_TRUE(waitUntil([&] { return count(902) == 1; }, 20000));
    EXPECT_EQ(rows(screen), (QList<int>{1, 2, 4, 4, 1}));

    // Listed in the record though the contact store cannot name him: the
    // buttons stay.
    contacts->people.remove(kMid);
    record = std::make_shared<DiscussData>();
    record->dId = QStringLiteral("39998");
    record->title = QStringLiteral("旧会议");
    record->prinId = QStringLiteral("10002");
    // Now 10001 is in the list. Membership has to come from these ids, not from the names the
    // contact store can resolve, and the sixth section with its one button is back.
    record->tMans = QStringLiteral(R"([{"mid":"10002"},{"mid":"10001"}])");
    ASSERT_TRUE(record->inserToStorage());
    auto *listed = page(QStringLiteral("39998"), false);
    EXPECT_EQ(rows(listed), (QList<int>{1, 2, 4, 4, 1, 1}));

    // Nothing stored and nothing loaded: five sections of empty fields.
    auto *empty = page(QStringLiteral("39999"), false);
    EXPECT_EQ(rows(empty), (QList<int>{1, 2, 4, 4, 1}));
}

TEST_F(DiscussEditTest, ClearingTheRecordsIsReportedOnTheWayBack)
{
    auto *screen = page(kWeekly);
    auto line = discuss->createIMModel(kWeekly, PelmoIMModel::Text);
    line->rpId = QStringLiteral("1");
    line->setUserMid(kMid);
    ASSERT_TRUE(line->inserToStorage());
    // Proves that the line was really stored; otherwise the empty list after clearing would prove
    // nothing.
    ASSERT_EQ(progress(kWeekly).size(), 1);

    // Cancelling changes nothing.
    screen->emptyChatRecords();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消")));
    EXPECT_EQ(progress(kWeekly).size(), 1);
    screen->emptyChatRecords();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("清空聊天记录")));
    EXPECT_TRUE(progress(kWeekly).isEmpty());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("记录已清空~"));

    // Going back is what delivers the outcome: the flags carry emptyRecord, and the record goes
    // through the other callback.
    screen->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(finished.value(QStringLiteral("emptyRecord")), QVariant(true));
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->dId, kWeekly);
}

TEST_F(DiscussEditTest, TitleChangesAreStoredOrPutBack)
{
    auto *screen = page(kWeekly);
    // Adds another row for the same member and discussion. The new title must reach both, hence
    // the count of 2 below.
    storeCopy(kWeekly);
    // The title editor hands its text back; the page shows it at once.
    screen->editDiscussTitle();
    auto *editor = qobject_cast<DiscussTitleEditViewController *>(navigation->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("周例会"));
    editor->textField()->setText(QStringLiteral("周会（新）"));
    editor->finishAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    // The page takes the new title without waiting for the server. The request, the stored rows
    // and the conversation entry follow later and are polled for one by one.
    EXPECT_EQ(screen->discuss()->title, QStringLiteral("周会（新）"));
    ASSERT_TRUE(waitUntil([&] { return gateway.lastRequest(915).has_value(); }, 20000));
    EXPECT_EQ(gateway.lastRequest(915)->value("edName"), QStringLiteral("title"));
    // Both of the login member's rows and the conversation entry follow.
    ASSERT_TRUE(waitUntil([&] {
        return db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("dId=? and title=?"), {kWeekly, QStringLiteral("周会（新）")})) == 2;
    }, 20000));
    ASSERT_TRUE(waitUntil([&] { return entry(kWeekly) && entry(kWeekly)->title == QStringLiteral("[会议]周会（新）"); }, 20000));
    EXPECT_EQ(discussGateway->discussion(kWeekly).value("title").toString(), QStringLiteral("周会（新）"));

    // A refusal puts the old title back and says why; nothing is stored.
    refuse(915);
    screen->editDiscussTitle();
    editor = qobject_cast<DiscussTitleEditViewController *>(navigation->topViewController());
    editor->textField()->setText(QStringLiteral("不会生效"));
    editor->finishAction();
    // The page shows the new text first, so the old title coming back marks the moment the refusal
    // was handled. Only then are the toast and the stored row worth reading.
    ASSERT_TRUE(waitUntil([&] { return screen->discuss()->title == QStringLiteral("周会（新）"); }, 20000));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("服务器拒绝"));
    EXPECT_EQ(stored(kWeekly)->title, QStringLiteral("周会（新）"));
}

TEST_F(DiscussEditTest, AMemberReadsTheMemoOnly)
{
    auto *screen = page(kProduct);
    screen->editDiscussRemark();
    auto *memo = qobject_cast<DiscussRemarkEditViewController *>(navigation->topViewController());
    ASSERT_TRUE(memo);
    EXPECT_FALSE(memo->textView()->isEditable());
    EXPECT_FALSE(ScreenTestHelpers::findButton(navigation, QStringLiteral("完成")));

    // The manager edits it; the empty memo goes without "content".
    auto *own = page(kWeekly);
    own->editDiscussRemark();
    memo = qobject_cast<DiscussRemarkEditViewController *>(navigation->topViewController());
    ASSERT_TRUE(memo && memo->textView()->isEditable());
    memo->textView()->setText(QString());
    memo->finishAction();
    ASSERT_TRUE(answered(915));
    // An empty text is sent by leaving its key out, while edName still names the field, so the
    // request continues to say which field was edited.
    EXPECT_FALSE(gateway.lastRequest(915)->pairs.contains("content"));
    EXPECT_EQ(gateway.lastRequest(915)->value("edName"), QStringLiteral("content"));
}

TEST_F(DiscussEditTest, SwitchesGoBackWhenRefused)
{
    auto *screen = page(kWeekly);
    // Mute on: "2", stored and handed to the mute record.
    screen->switchSound()->setOn(true);
    // The switch shows its new position at once, so the stored row is what tells that the server
    // accepted it.
    ASSERT_TRUE(waitUntil([&] { return stored(kWeekly)->remind == QStringLiteral("2"); }, 20000));
    EXPECT_EQ(gateway.lastRequest(918)->value("remind"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] {
        // The mute state is kept in two places: as the text "2" in the discussion row and as the
        // number 2 in a separate mute record. Both have to change.
        const auto mute = db()->searchSingle<DiscussRemindData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}));
        return mute && mute->remind == 2;
    }, 20000));

    // Add right off: "2"; the server keeps it.
    screen->switchCouldAddMan()->setOn(false);
    ASSERT_TRUE(waitUntil([&] { return stored(kWeekly)->addMan == 2; }, 20000));
    EXPECT_EQ(gateway.lastRequest(915)->value("addMan"), QStringLiteral("2"));
    EXPECT_EQ(discussGateway->discussion(kWeekly).value("addMan").toInt(), 2);

    // Refused: the record and the switch go back, nothing is stored.
    refuse(918);
    refuse(915);
    screen->switchSound()->setOn(false);
    // setOn(false) has just turned the switch off, so finding it on again means the refusal was
    // handled. The add switch below is checked the same way in the other direction.
    ASSERT_TRUE(waitUntil([&] { return screen->switchSound()->isOn(); }, 20000));
    EXPECT_EQ(screen->discuss()->remind, QStringLiteral("2"));
    screen->switchCouldAddMan()->setOn(true);
    ASSERT_TRUE(waitUntil([&] { return !screen->switchCouldAddMan()->isOn(); }, 20000));
    EXPECT_EQ(screen->discuss()->addMan, 2);
    EXPECT_EQ(stored(kWeekly)->addMan, 2);
    screen->backAction();
    ScreenTestHelpers::settle();
    // The record handed to the previous screen must carry the restored value, or that screen would
    // go on with a right the server refused to change.
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->addMan, 2);
}

TEST_F(DiscussEditTest, CompletingAndRestartingToggleTheButton)
{
    // Both answers are fixed here: completing with 909 succeeds and restarting with 910 is
    // refused, so one pass covers the change of status and its absence.
    gateway.on(909, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    gateway.on(910, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "x"}}; });
    auto *screen = page(kWeekly);
    screen->completeDiscuss();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(waitUntil([&] { return screen->discuss()->status == 3; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return stored(kWeekly)->status == 3; }, 20000));
    // The first button row is the one that changes: once the status is 3 it offers the restart in
    // place of completing.
    screen->tableView()->scrollToRow({5, 0});
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ScreenTestHelpers::findButton(screen, QStringLiteral("重启会议")));
    // A refused restart keeps the status.
    screen->reStartDiscuss();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(answered(910));
    // The condition is never true, so this is a plain pause of 300 ms in which events still run.
    // Status 3 is also the value before the refusal, so there is no change to wait for, only time
    // for a wrong one to appear.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(screen->discuss()->status, 3);
}

TEST_F(DiscussEditTest, AMemberLeavesAndBothPagesClose)
{
    // list, chat, information page
    host(new ViewController());
    // The page is pushed by hand here because page() would not put a chat screen under it. With
    // three screens on the stack, leaving must close two of them.
    auto *chat = new ViewController();
    navigation->pushViewController(chat, false);
    auto *screen = new DiscussEditViewController();
    screen->setProperty("dId", kProduct);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(waitUntil([&] { return screen->discuss() && !screen->discuss()->title.isEmpty(); }, 20000));
    QPointer<DiscussEditViewController> alive(screen);
    screen->leaveDisscus();
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->title(), QStringLiteral("退出当前会议后，将不再接收此会议信息"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    // From 3 screens to 1: the information page goes together with the chat below it, since the
    // member no longer belongs to that discussion.
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }, 20000));
    EXPECT_EQ(gateway.lastRequest(925)->value("dId"), kProduct);
    EXPECT_FALSE(stored(kProduct));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("你已退出会议“产品讨论”"));
}

}  // namespace

// The memo and the join reason show and take what is typed at 16 points
// times the chosen size, as the signature editor does; each box holds as
// many lines as at 标准, where it keeps its standard height, and stays on
// the screen.
TEST_F(DiscussEditTest, TheMemoAndTheJoinReasonTakeTheChosenSize)
{
    // Lets one loop drive two screens of different classes. make and text of an entry belong
    // together, because text casts statically to the class that make creates. standardHeight is
    // the height of the box at size 16.
    struct Editor {
        const char *name;
        int standardHeight;
        std::function<ViewController *()> make;
        std::function<TextView *(ViewController *)> text;
    };
    const Editor editors[] = {
        {"备忘录", 200,
         [] {
             auto *memo = new DiscussRemarkEditViewController();
             memo->setProperty("remark", QStringLiteral("周一例会"));
             return memo;
         },
         [](ViewController *screen) { return static_cast<DiscussRemarkEditViewController *>(screen)->textView(); }},
        {"加入会议", 120, [] { return new DiscussInputVerificationViewController(); },
         [](ViewController *screen) {
             return static_cast<DiscussInputVerificationViewController *>(screen)->textView();
         }},
    };
    for (const Editor &e : editors) {
        // Set in the round for size 16 and compared in all rounds of this editor, so size 16 has
        // to come first in kFontSizes; a larger size before it would be compared with 0.
        int standardLines = 0;
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(std::string(e.name) + " " + c.name);
            ChosenFontSize chosen(c.size);
            ViewController *screen = open(e.make());
            TextView *text = e.text(screen);
            ASSERT_TRUE(text->isVisible());
            const QString before = text->text();
            // What the member reads before typing: the memo or the reason's
            // placeholder, whole and at the chosen size.
            for (const FontCensus::Text &t : FontCensus::read(screen)) {
                SCOPED_TRACE(qPrintable(t.path));
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
                // Only texts inside the box are held to the chosen size. Other texts on the
                // screen, such as titles, are checked for cuts alone.
                if (t.path.startsWith(QStringLiteral("TextView"))) {
                    EXPECT_GE(t.pixels, QFontInfo(ChosenFontScale::font(16)).pixelSize());
                }
            }
            QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->viewport()->rect().center());
            // The click puts the caret where it lands, which may be inside the memo's text. Moving
            // to the end makes the typed " go" follow what was there before.
            text->moveCursor(QTextCursor::End);
            QTest::keyClicks(text->viewport(), QStringLiteral(" go"));
            EXPECT_EQ(text->text(), before + QStringLiteral(" go"));
            const QFontInfo shown(text->document()->defaultFont());
            EXPECT_EQ(shown.pixelSize(), QFontInfo(ChosenFontScale::font(16)).pixelSize());
            // Lines typed until the box scrolls: as many show as at 标准.
            text->clear();
            // Counts the lines that fit. Pass 0 types the first line and each later pass adds one;
            // if the eighth line is the first to cause scrolling, the loop stops with held at 7.
            // The limit of 40 ends it for a box that never scrolls.
            int held = 0;
            for (; held < 40; ++held) {
                if (held > 0)
                    QTest::keyClick(text->viewport(), Qt::Key_Return);
                QTest::keyClicks(text->viewport(), QStringLiteral("go"));
                ScreenTestHelpers::settle();
                if (text->verticalScrollBar()->maximum() > 0)
                    break;
            }
            if (c.size == 16)
                standardLines = held;
            EXPECT_EQ(held, standardLines);
            // A larger size makes the box taller to hold the same number of lines, and its lower
            // edge must still lie on the screen.
            EXPECT_LE(text->mapTo(screen, QPoint(0, text->height())).y(), screen->height());
            if (c.size == 16) {
                EXPECT_EQ(shown.pixelSize(), QFontInfo(UIStyle::font(16)).pixelSize());
                EXPECT_EQ(text->height(), e.standardHeight);
            }
            window.reset();
            ScreenTestHelpers::settle();
        }
    }
}

// The member grid on a 320-wide window: the member changed his size with
// the page open below another screen, and back on it the grid is laid out
// again as a colleague renames himself. Each name takes the size now chosen
// (12 points at the standard size) and shows whole in the room its item now
// has (50 points at the standard size, as before).
TEST_F(DiscussEditTest, MemberNamesFollowASizeChosenWhileThePageWasOpen)
{
    // Three-character names test the room: at the standard size they need about 3 × 12 = 36
    // points, at size 22 about 50, which would leave nothing to spare in the standard item of 50.
    contacts->add(QStringLiteral("10001"), QStringLiteral("张伟李"), QStringLiteral("zo/avatar/zhangwei.png"));
    contacts->add(QStringLiteral("10002"), QStringLiteral("李娜王"), QStringLiteral("zo/avatar/lina.png"));
    // item is the expected width at the size changed to, not the one started from: 50 at size 16
    // and 70 at 22. renamed differs from case to case, so a name left from an earlier round cannot
    // end the wait below.
    const struct {
        int from;
        int to;
        int item;
        QString renamed;
    } cases[] = {{22, 16, 50, QStringLiteral("王强张")}, {16, 22, 70, QStringLiteral("王强李")},
                 {20, 22, 70, QStringLiteral("王强赵")}};
    for (const auto &c : cases) {
        const std::string label = std::to_string(c.from) + " to " + std::to_string(c.to);
        ChosenFontSize chosen(c.from);
        auto *screen = page(kWeekly);
        window->resize(320, 667);
        ScreenTestHelpers::settle();
        // Another screen covers the page, so the size changes while the page is hidden and the
        // page must catch up after it returns.
        navigation->pushViewController(new ViewController(), false);
        ScreenTestHelpers::settle();
        chosen.set(c.to);
        navigation->popViewController(false);
        ScreenTestHelpers::settle();
        ASSERT_EQ(navigation->topViewController(), screen);
        // The new name is put in the contact store before the change is announced, so a page that
        // reacts to the announcement already finds it there.
        contacts->add(QStringLiteral("10003"), c.renamed, QStringLiteral("zo/avatar/wangqiang.png"));
        PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
        // Collected anew on each call, because the cells may be replaced while the grid is laid
        // out again. Hidden cells are left out, as they are not part of the grid the member sees.
        const auto shown = [screen] {
            QList<ContactCollectionViewCell *> members;
            for (ContactCollectionViewCell *member : screen->findChildren<ContactCollectionViewCell *>())
                if (member->isVisible())
                    members << member;
            return members;
        };
        // The page asks the server again (902) and lays its grid out anew.
        ASSERT_TRUE(waitUntil(
            [&] {
                for (ContactCollectionViewCell *member : shown())
                    if (member->name()->text() == c.renamed)
                        return true;
                return false;
            },
            20000))
            << label;
        ScreenTestHelpers::settle();
        QStringList names;
        for (ContactCollectionViewCell *member : shown()) {
            const Label *name = member->name();
            names << name->text();
            // Label's own text and the string held by QLabel must be the same; a name shortened to
            // fit its item would make them differ.
            EXPECT_EQ(name->text(), name->QLabel::text()) << label;
            EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(12)) << label;
            EXPECT_EQ(member->width(), c.item) << label;
        }
        // Both lists are sorted because the test is about which names show, not about their order
        // in the grid.
        names.sort();
        QStringList expected{QStringLiteral("张伟李"), QStringLiteral("李娜王"), c.renamed};
        expected.sort();
        EXPECT_EQ(names, expected) << label;
    }
}
