// Heights, controls by entry state and rights, the delete sheet and alerts,
// the name line, the place screen and the enlarged text of progress rows.

#include "WorkTalkFixture.h"

#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Public/Place/PlaceScreens.h"
#include "Profession/Public/Place/ShowPlaceMapViewController.h"
#include "Profession/Chat/WorkTalk/WorkTalkLeftCell.h"
#include "Profession/Chat/WorkTalk/WorkTalkRightCell.h"
#include "Profession/Chat/WorkTalk/WorkTalkTextOverlay.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

// Measures the text part of a row alone, with the font, width and parser that the cell class
// itself gives out. Expected heights therefore follow a change of the cell's font or width, and
// the tests add only the fixed parts.
float textHeight(const QString &text)
{
    return float(QVRCoreLabelString::calculateSize(text, WorkTalkCell::contentFont(), WorkTalkCell::contentWidth(), 0,
                                                   BaseTextParserHandle::shareHandle(), QVariant())
                     ->height);
}

// A file list with one entry. The same string gives both the expected grid height and the files of
// the entry, so the two cannot drift apart.
const QString kOnePicture =
    QStringLiteral(R"([{"id":"1","url":"https://f.example/a.jpg","type":"1","picRadio":1.5}])");

TEST_F(WorkTalkTest, HeightAddsPlaceOnAddressAndGridOnFiles)
{
    // The grid height is asked of the picture control instead of being written as a number. The
    // assertion ends the test on a zero grid, because the picture cases would then check little
    // more than the 5 points of spacing.
    const float grid = float(QVRShowImageControl::heightForFileStr(kOnePicture));
    ASSERT_GT(grid, 0);
    struct Case {
        const char *name;
        QString text, addr, adName, files;
        float extra;
    };
    // Each expected height is text height + 70 + extra. The last case sums both additions: grid +
    // 5 for the picture and 30 for the place. The 30 depends on the address and not on the place
    // name, and "[]" adds nothing, so the 5 comes with a real grid and not with a non-empty
    // string.
    const QList<Case> cases{
        {"empty", {}, {}, {}, {}, 0},
        {"address without name", {}, "建国门外大街1号", {}, {}, 30},
        {"name without address", {}, {}, "国贸大厦", {}, 0},
        {"one picture", {}, {}, {}, kOnePicture, grid + 5},
        {"empty file list", {}, {}, {}, "[]", 0},
        {"text, picture and place", "进展顺利", "建国门外大街1号", "国贸大厦", kOnePicture, grid + 5 + 30},
    };
    for (const Case &c : cases) {
        auto progress = entry("me", c.text);
        progress->addr = c.addr;
        progress->adName = c.adName;
        progress->files = c.files;
        EXPECT_FLOAT_EQ(WorkTalkCell::calculate(*progress), textHeight(c.text) + 70 + c.extra) << c.name;
    }
    // The cases above take their text height from the same calculation, so they would also pass if
    // it ignored the text. This comparison shows that 200 characters really make a higher row than
    // one.
    EXPECT_GT(WorkTalkCell::calculate(*entry("me", QString(200, QChar(u'长')))),
              WorkTalkCell::calculate(*entry("me", "短")));
}

TEST_F(WorkTalkTest, ControlsFollowEntryStateAndRights)
{
    struct Case {
        const char *name;
        std::shared_ptr<FakeProgress> progress;
        int role;
        bool failed, deleteShown, replyShown, replyEnabled;
    };
    // Keeps the failed status 2 in the outbox record but clears the local flag. The matching case
    // expects the look of a sent entry, so a failed record counts only together with the flag.
    auto notLocal = pending(2);
    notLocal->local = false;
    // An own failed entry swaps delete and reply for the failed view, while a sending one keeps
    // both but has reply disabled. For an entry of somebody else, role 1 shows no delete button
    // and roles 2 and 4 do. The replyEnabled value of the failed case is not checked, as its
    // button is hidden.
    const QList<Case> cases{
        {"own sending", pending(1), 1, false, true, true, false},
        {"own failed", pending(2), 1, true, false, false, false},
        {"own sent", pending(3), 1, false, true, true, true},
        {"own, failed record but not local", notLocal, 1, false, true, true, true},
        {"another's, member", entry("li"), 1, false, false, true, true},
        {"another's, department administrator", entry("li"), 2, false, true, true, true},
        {"another's, company administrator", entry("li"), 4, false, true, true, true},
    };
    for (const Case &c : cases) {
        hub.setRole("co1", c.role);
        WorkTalkLeftCell cell;
        show(&cell, c.progress);
        // The cell is configured but never put on screen, so isVisible() would be false for every
        // child. isVisibleTo(&cell) asks instead whether the child would appear if the cell did.
        EXPECT_EQ(cell.failedView()->isVisibleTo(&cell), c.failed) << c.name;
        EXPECT_EQ(cell.btnDelete()->isVisibleTo(&cell), c.deleteShown) << c.name;
        EXPECT_EQ(cell.btnReply()->isVisibleTo(&cell), c.replyShown) << c.name;
        if (c.replyShown) {
            EXPECT_EQ(cell.btnReply()->isEnabled(), c.replyEnabled) << c.name;
        }
    }
}

TEST_F(WorkTalkTest, ReusedRowShowsTheNextMembersEntryAfresh)
{
    // Role 3 lets the member delete the entry of another, which the second half relies on. The
    // first entry leaves the row with a disabled reply button and a selected bubble, and the next
    // entry has to undo both.
    hub.setRole("co1", 3);
    WorkTalkRightCell cell;
    show(&cell, pending(1));
    ASSERT_FALSE(cell.btnReply()->isEnabled());
    cell.longPressAction();
    ASSERT_EQ(cell.bubble()->imageName(), cell.imgSelect());
    ScreenTestHelpers::visibleActionSheet()->dismiss();
    ScreenTestHelpers::settle();

    // Follows the order in which a table recycles a row: prepareForReuse first, then a new entry
    // through show(). The new entry differs in author, reply target and text, so anything left
    // over from the first one shows up in the checks.
    cell.prepareForReuse();
    auto other = entry("li", "另一位同事的进展");
    other->up_mid = "zhang";
    show(&cell, other);
    EXPECT_TRUE(cell.btnReply()->isEnabled());
    EXPECT_TRUE(cell.btnDelete()->isVisibleTo(&cell));
    EXPECT_EQ(cell.bubble()->imageName(), cell.imgNormal());
    EXPECT_EQ(cell.name()->text(), "李娜 回复 张强");
    EXPECT_EQ(cell.content()->text(), "另一位同事的进展");
    EXPECT_FALSE(cell.imageControl()->isVisibleTo(&cell));

    // The fixture adds only "me", "li" and "zhang" as contacts, so this author is not found. The
    // name line must then be empty and not still read "李娜 回复 张强".
    cell.prepareForReuse();
    show(&cell, entry("unknown"));
    EXPECT_TRUE(cell.name()->text().isEmpty()) << "an unknown author keeps no earlier name";
}

TEST_F(WorkTalkTest, NameShowsReplyTargetOnlyWhenFoundInTheCompany)
{
    struct Case {
        QString target, expected;
    };
    // The targets are none, a contact of the company and an id that is no contact. The last one
    // drops the whole reply part, so the line reads "李娜" and the raw id is not shown.
    for (const Case &c : QList<Case>{{{}, "李娜"}, {"zhang", "李娜 回复 张强"}, {"stranger", "李娜"}}) {
        auto progress = entry("li");
        progress->up_mid = c.target;
        WorkTalkLeftCell cell;
        show(&cell, progress);
        EXPECT_EQ(cell.name()->text(), c.expected) << c.target.toStdString();
    }
}

TEST_F(WorkTalkTest, PlaceLineShowsOnPlaceName)
{
    auto progress = entry("li");
    progress->adName = "国贸大厦";
    WorkTalkLeftCell cell;
    show(&cell, progress);
    EXPECT_TRUE(cell.placeView()->isVisibleTo(&cell));
    EXPECT_EQ(cell.placeLabel()->text(), "国贸大厦");
    // Changes the same entry object and configures the cell a second time, so the line has to be
    // hidden again and not just left hidden. Visibility follows the place name, whereas the row
    // height in calculate() follows the address: an entry with only an address gets 30 points more
    // but no place line.
    progress->adName.clear();
    progress->addr = "建国门外大街1号";
    cell.configuration(progress);
    EXPECT_FALSE(cell.placeView()->isVisibleTo(&cell));
}

TEST_F(WorkTalkTest, PlaceOpensTheMapScreenWithTheEntrysPlace)
{
    PlaceScreens::registerScreens();
    // show() hands the row this screen as its container, so placing the screen in a navigation
    // lets the test find the opened map on top of that stack.
    auto *navigation = new NavigationController(screen);
    auto progress = entry("li");
    progress->adName = "国贸大厦";
    progress->addr = "建国门外大街1号";
    progress->px = "39.9";
    progress->py = "116.4";
    WorkTalkLeftCell cell;
    show(&cell, progress);
    cell.btnPlaceAction();
    auto *map = qobject_cast<ShowPlaceMapViewController *>(navigation->topViewController());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->address());
    EXPECT_EQ(map->address()->addr, "建国门外大街1号");
    EXPECT_EQ(map->address()->pointx, "39.9");
    EXPECT_EQ(map->address()->pointy, "116.4");
    // TearDown deletes whatever this pointer holds. If it were not null, the screen would be
    // deleted a second time after the navigation has gone.
    screen = nullptr;  // the navigation owns it now
    delete navigation;
}

// The long press and both alerts, answered by their titles.
TEST_F(WorkTalkTest, LongPressSheetAndAlertsDispatchByTitle)
{
    hub.setRole("co1", 1);
    {
        // The bubble changes to its selected picture even when the member has no right to delete
        // and no sheet opens. The selection is thus independent of the sheet.
        WorkTalkRightCell cell;
        show(&cell, entry("li"));
        cell.longPressAction();
        EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(), nullptr) << "a member may not delete another's entry";
        EXPECT_EQ(cell.bubble()->imageName(), cell.imgSelect());
    }
    {
        hub.setRole("co1", 4);
        WorkTalkRightCell cell;
        // The hub has role 4 for "co1", but the row gets an empty company. The administrator's
        // right must not reach a row that does not name the company.
        show(&cell, entry("li"), QString());
        cell.longPressAction();
        EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(), nullptr) << "a row without company counts as role 1";
    }
    WorkTalkRightCell cell;
    show(&cell, entry("me"));
    cell.longPressAction();
    ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitles(), QStringList({"删除", "取消"}));
    // Choices are made by title, so these strings must match the button titles exactly. Cancelling
    // the sheet restores the normal bubble and does not lead on to the alert.
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem("取消"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(cell.bubble()->imageName(), cell.imgNormal());
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(), nullptr);

    // Choosing delete in the sheet only opens a second question. Cancelling that alert must leave
    // the list of recorded calls empty.
    cell.longPressAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem("删除"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(cell.bubble()->imageName(), cell.imgNormal());
    AlertView *alert = ScreenTestHelpers::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "删除进展");
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton("取消"));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(screen->calls.isEmpty());

    // Third pass, confirmed this time. The list was empty up to here, so comparing it with a
    // single "delete" also shows that the screen was told once.
    cell.longPressAction();
    ScreenTestHelpers::chooseSheetItem("删除");
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton("确定"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->calls, QStringList{"delete"});
    EXPECT_EQ(screen->last, cell.progress());
}

TEST_F(WorkTalkTest, LeftRowButtonsAskThroughTheirAlerts)
{
    WorkTalkLeftCell cell;
    // A failed entry hides its reply button, but the actions are called directly here, so
    // replyAction still runs. It reaches the screen at once, without an alert.
    auto failed = pending(2);
    show(&cell, failed);
    cell.replyAction();
    EXPECT_EQ(screen->calls, QStringList{"reply"});

    struct Case {
        std::function<void()> press;
        QString alertTitle, answer, call;
    };
    // Both actions are answered once with confirm and once with cancel. An empty call means that
    // the screen must hear nothing.
    const QList<Case> cases{
        {[&] { cell.reSendAction(); }, "再次发送", "确定", "resend"},
        {[&] { cell.reSendAction(); }, "再次发送", "取消", {}},
        {[&] { cell.deleteAction(); }, "删除进展", "确定", "delete"},
        {[&] { cell.deleteAction(); }, "删除进展", "取消", {}},
    };
    for (const Case &c : cases) {
        // Only the calls are cleared between cases. The last entry stays from the case before,
        // which is why it is compared only when a call is expected.
        screen->calls.clear();
        c.press();
        AlertView *alert = ScreenTestHelpers::visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), c.alertTitle);
        EXPECT_EQ(alert->buttonTitles(), QStringList({"取消", "确定"}));
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(c.answer));
        ScreenTestHelpers::settle();
        EXPECT_EQ(screen->calls, c.call.isEmpty() ? QStringList() : QStringList{c.call}) << c.alertTitle.toStdString();
        if (!c.call.isEmpty()) {
            EXPECT_EQ(screen->last, failed);
        }
    }

    // A gone screen gets nothing.
    cell.deleteAction();
    // The alert is still open when its screen is deleted, so the confirmation arrives with nobody
    // to receive it and must pass without touching the deleted screen. The pointer is set to null
    // because TearDown deletes it too.
    delete screen;
    screen = nullptr;
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton("确定"));
    ScreenTestHelpers::settle();
}

TEST(WorkTalkExpressionText, CodesOfTheFaceMapBecomePictures)
{
    using Piece = WorkTalkExpressionPiece;
    struct Case {
        QString text;
        QList<Piece> pieces;
    };
    // A piece with an empty second part is plain text, otherwise that part names the picture. In
    // "[[微笑]]" only the inner code matches, so the outer brackets remain as the text pieces "["
    // and "]". An unknown code and one with a space inside stay in one undivided text piece, and
    // adjacent codes leave no empty piece between them.
    const QList<Case> cases{
        {"[微笑]", {{"[微笑]", "f000"}}},
        {"好[微笑][大哭]的", {{"好", {}}, {"[微笑]", "f000"}, {"[大哭]", "f009"}, {"的", {}}}},
        {"[不存在]和[微 笑]", {{"[不存在]和[微 笑]", {}}}},
        {"[[微笑]]", {{"[", {}}, {"[微笑]", "f000"}, {"]", {}}}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkTalkTextOverlay::expressionText(c.text), c.pieces) << c.text.toStdString();
}

TEST_F(WorkTalkTest, DoubleTapEnlargesTextInOneSharedView)
{
    // An entry without text opens nothing. This is checked first, while no shared view exists that
    // could hide a wrong result.
    WorkTalkLeftCell empty;
    show(&empty, entry("li", QString()));
    empty.doubleClickAction();
    EXPECT_EQ(WorkTalkTextOverlay::current(), nullptr);

    WorkTalkLeftCell first;
    show(&first, entry("li", "好[微笑]"));
    WorkTalkRightCell second;
    show(&second, entry("me", QString(60, QChar(u'长'))));

    first.doubleClickAction();
    WorkTalkTextOverlay *overlay = WorkTalkTextOverlay::current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->parentWidget(), window.get());
    EXPECT_EQ(overlay->textAlignment(), Qt::AlignHCenter);
    EXPECT_GT(overlay->topInset(), 0) << "a short text is centred vertically";
    // The picture counts as one character in the plain text of the document, so "好[微笑]" gives 1 +
    // 1 = 2. An unreplaced code would give 5.
    EXPECT_EQ(overlay->textView()->toPlainText().size(), 2) << "the code became one picture";
    if (const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(QStringLiteral("work_talk_enlarged.png")));
    }

    // The second row must take over the existing view: same pointer, one instance in the window.
    // Its 60 characters turn the alignment to the left, and the later return to the short text
    // turns it back to centred, so alignment is set anew for each text.
    second.doubleClickAction();
    EXPECT_EQ(WorkTalkTextOverlay::current(), overlay);
    EXPECT_EQ(overlay->textAlignment(), Qt::AlignLeft);
    EXPECT_EQ(window->findChildren<WorkTalkTextOverlay *>().size(), 1);

    // A real double click on the label goes to the shared view too, not to
    // a view of the label's own.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first.content(), &doubleClick);
    EXPECT_EQ(WorkTalkTextOverlay::current(), overlay);
    EXPECT_EQ(overlay->textAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(first.content()->fullScreenView(), nullptr);

    // A single tap closes the view. Both the shared pointer and the widget in the window must be
    // gone, or the next double tap could meet a stale one.
    overlay->handlesingleClickTapFrom();
    ScreenTestHelpers::settle();
    EXPECT_EQ(WorkTalkTextOverlay::current(), nullptr);
    EXPECT_TRUE(window->findChildren<WorkTalkTextOverlay *>().isEmpty());
}

}  // namespace
