// The feed input toolbar under a composer screen on the offscreen platform:
// which board lies under the bar as its buttons are pressed, where the bar
// sits, topics, the mention scope, the recording overlay and the place
// picker's answer.

#include "ShareToolBarTestHost.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Chat/InputBar/ShareToolContainerView.h"
#include "Profession/Voice/ZTVoiceView.h"
#include "component/control/emoji/KDEmojiPageView.h"

#include "../../../platform/ui/ScreenTestFixture.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/QVRScreen.h"
#include "ui/ScreenRegistry.h"

#include <QPushButton>
#include <QTest>

namespace {

// These tests press the toolbar's buttons by object name on a host composer screen and check which
// board opens, where the bar sits and what the host is told. A test calls open() first, because
// bar(), hostHeight() and press() all go through the screen that open() remembers. The host builds
// its bar while its view loads and passes its own settings on at that point, so a special host is
// configured before it is handed to open(). Boards slide in and out, so state flags are checked at
// once while final geometry is waited for.
class ShareToolBarTest : public ScreenTestFixture {
protected:
    // The default argument is evaluated on each call, so a plain open() makes a new host every
    // time. Settling afterwards lets the view load, which is when the host creates the bar.
    ShareToolBarTestHost *open(ShareToolBarTestHost *screen = new ShareToolBarTestHost)
    {
        host(screen);
        ScreenTestHelpers::settle();
        hostScreen = screen;
        return screen;
    }

    RecordingShareToolBar *bar() const { return hostScreen->bar; }
    int hostHeight() const { return hostScreen->height(); }

    // The ASSERT inside this helper only returns from the helper itself: after a button that is
    // not found the calling test fails but still runs on.
    void press(const QString &name)
    {
        QWidget *root = bar();
        // These five names are looked up on the whole bar; other names, such as btnPlace, are
        // looked up on the container board.
        if (name != QLatin1String("btnKeyword") && name != QLatin1String("btnSign") && name != QLatin1String("btnVoice")
            && name != QLatin1String("btnAt") && name != QLatin1String("btnTopic"))
            root = bar()->containerView();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(root, name)) << qPrintable(name);
    }

    // A QPointer turns null when the screen is destroyed, so it cannot keep pointing at the host
    // of an earlier round.
    QPointer<ShareToolBarTestHost> hostScreen;
};

} // namespace

TEST_F(ShareToolBarTest, ButtonsMoveTheBarBetweenKeyboardAndBoards)
{
    // The presses in before bring the bar into a starting state, and button is the press under
    // test. The remaining fields are the state expected after it; keyboard means that no board
    // lies under the bar.
    struct Case {
        QStringList before;
        QString button;
        unsigned showType;
        bool keyboard;
        bool container;
        bool emoji;
        bool voice;
    };
    // Pressing the button of the open board a second time goes back to the keyboard, showType 0.
    // The buttons are not symmetric, though: btnKeyword pressed over the emoji board gives the
    // keyboard (0), while over the voice board it opens the container board (1).
    const QList<Case> cases{
        {{}, "btnKeyword", 1, false, true, false, false},
        {{"btnKeyword"}, "btnKeyword", 0, true, false, false, false},
        {{}, "btnSign", 2, false, false, true, false},
        {{"btnSign"}, "btnSign", 0, true, false, false, false},
        {{"btnSign"}, "btnKeyword", 0, true, false, false, false},
        {{"btnKeyword"}, "btnSign", 2, false, false, true, false},
        {{"btnVoice"}, "btnSign", 2, false, false, true, false},
        {{}, "btnVoice", 3, false, false, false, true},
        {{"btnVoice"}, "btnVoice", 0, true, false, false, false},
        {{"btnVoice"}, "btnKeyword", 1, false, true, false, false},
        {{"btnKeyword"}, "btnVoice", 3, false, false, false, true},
        {{"btnSign"}, "btnVoice", 3, false, false, false, true},
        {{"btnKeyword", "btnKeyword"}, "btnKeyword", 1, false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.before.join(',') + " then " + c.button));
        // Every case starts on a new screen, so no board or press of the previous case leaks into
        // its starting state.
        open();
        for (const QString &name : c.before)
            press(name);
        press(c.button);
        EXPECT_EQ(bar()->showType(), c.showType);
        // The button is checked for any of the three boards, not just for its own, so it reads as
        // "a board is open".
        EXPECT_EQ(bar()->btnKeyword()->isChecked(), c.showType != 0);
        EXPECT_EQ(bar()->containerView()->showing(), c.container);
        EXPECT_EQ(bar()->emojiView()->showing(), c.emoji);
        EXPECT_EQ(bar()->voiceView()->showing(), c.voice);
        // height() on the bar is the space it covers together with the board, while its geometry
        // stays 44 high. With a board of 216 under it, height() gives 216 + 44 = 260 and the top
        // edge lies 260 above the host's bottom; with the keyboard both figures are 44.
        const int under = c.keyboard ? 0 : ShareToolBarController::kBoardHeight;
        EXPECT_EQ(bar()->height(), under + 44.0);
        EXPECT_EQ(bar()->geometry(), QRect(0, hostHeight() - under - 44, 375, 44));
        const QRect board(0, hostHeight() - 216, 375, 216);
        // showing() is true as soon as the press is handled, but the board reaches its final frame
        // only when the slide ends, hence the polling.
        if (c.container) {
            EXPECT_TRUE(waitUntil([&] { return bar()->containerView()->geometry() == board; }, 2000));
        }
        if (c.emoji) {
            EXPECT_TRUE(waitUntil([&] { return bar()->emojiView()->geometry() == board; }, 2000));
        }
        if (c.voice) {
            EXPECT_TRUE(waitUntil([&] { return bar()->voiceView()->geometry() == board; }, 2000));
        }
        // The old window has to go before the next round opens another one, and settling lets the
        // pending events of the teardown run.
        window.reset();
        ScreenTestHelpers::settle();
    }
}

TEST_F(ShareToolBarTest, KeyboardLeavingRestsTheBarOnTheBottomOrOnTheOpenBoard)
{
    open();
    hostScreen->textView->setFocus();
    // btnTopic serves to put the bar into its keyboard state, covering only its own 44, before the
    // keyboard is told to leave.
    press("btnTopic");
    ASSERT_EQ(bar()->showType(), 0u);
    ASSERT_EQ(bar()->height(), 44.0);

    bar()->keyboardWillHide();
    // Position and reported height part here: with showType 0 the bar rests on the bottom edge,
    // yet height() already answers 260.
    EXPECT_EQ(bar()->y(), hostHeight() - 44);
    EXPECT_EQ(bar()->height(), 260.0);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge where
    // the bar must begin.
    EXPECT_EQ(hostScreen->placeStrip->geometry().bottom() + 1, bar()->y());

    // With a board open the same call leaves the bar on top of that board, at 216 + 44 = 260 from
    // the bottom.
    bar()->setShowType(1);
    bar()->keyboardWillHide();
    EXPECT_EQ(bar()->y(), hostHeight() - 260);
    EXPECT_EQ(bar()->showType(), 1u);

    // A value outside the table changes nothing on screen.
    bar()->setShowType(7);
    EXPECT_TRUE(bar()->containerView()->showing());
    EXPECT_TRUE(bar()->btnKeyword()->isChecked());
}

TEST_F(ShareToolBarTest, FocusOfTheTextViewStandsForTheKeyboard)
{
    open();
    // Qt gives a widget keyboard focus only in an active window, so the focus checks below mean
    // nothing before activation has arrived.
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }, 5000));
    press("btnKeyword");
    ASSERT_TRUE(bar()->containerView()->showing());

    // A tap into the text: the keyboard (height 0) replaces the board.
    QTest::mouseClick(hostScreen->textView->viewport(), Qt::LeftButton);
    // No method of the bar is called here; gaining focus alone must close the container board and
    // take showType from 1 back to 0.
    ASSERT_TRUE(waitUntil([&] { return hostScreen->textView->hasFocus(); }, 2000));
    EXPECT_EQ(bar()->showType(), 0u);
    EXPECT_FALSE(bar()->containerView()->showing());
    EXPECT_FALSE(bar()->btnKeyword()->isChecked());
    EXPECT_EQ(bar()->y(), hostHeight() - 44);
    EXPECT_EQ(bar()->height(), 44.0);

    // Pressing a bar button keeps the focus; another input takes it away.
    press("btnAt");
    EXPECT_TRUE(hostScreen->textView->hasFocus());
    hostScreen->titleField->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return hostScreen->titleField->hasFocus(); }, 2000));
    // Losing focus to the title leads to the same two values as a direct keyboardWillHide() call
    // with showType 0.
    EXPECT_EQ(bar()->height(), 260.0);
    EXPECT_EQ(bar()->y(), hostHeight() - 44);

    // The read-notice composer hides the bar while its title is edited;
    // editing the text brings it back.
    bar()->hide();
    hostScreen->textView->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return hostScreen->textView->hasFocus(); }, 2000));
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->height(), 44.0);
}

TEST_F(ShareToolBarTest, ContainerBoardLeavesTheViewOnlyWhenItsSlideOutEnds)
{
    open();
    ShareToolContainerView *board = bar()->containerView();
    QWidget *view = hostScreen;
    const QRect frame(0, view->height() - 216, 375, 216);
    // Counts the completion calls of hide(), which tell a slide-out that ended from one that was
    // cut short.
    int hidden = 0;

    board->showInView(view, frame, {});
    EXPECT_TRUE(board->showing());
    // Checked before events are processed, so this is the starting frame of the slide: full width,
    // zero height, at the host's bottom edge.
    EXPECT_EQ(board->geometry(), QRect(0, view->height(), 375, 0)) << "grows from the bottom edge";
    ASSERT_TRUE(waitUntil([&] { return board->geometry() == frame; }, 2000));

    // A show during the slide-out cuts it short: the board stays.
    board->hide([&] { ++hidden; });
    // showing() turns false when the hide starts, while the board is still a child of the view; it
    // says nothing about the end of the slide.
    EXPECT_FALSE(board->showing());
    board->showInView(view, frame, {});
    ASSERT_TRUE(waitUntil([&] { return board->geometry() == frame; }, 2000));
    // Waits on after the board is back in its frame, so that a late completion of the cancelled
    // slide-out would still be caught by the two checks below.
    QTest::qWait(300);
    EXPECT_EQ(board->parentWidget(), view);
    EXPECT_EQ(hidden, 0);

    board->hide([&] { ++hidden; });
    ASSERT_TRUE(waitUntil([&] { return hidden == 1; }, 2000));
    // The end of a slide-out detaches the board from the view instead of only making it invisible.
    EXPECT_EQ(board->parentWidget(), nullptr);
    board->hide([&] { ++hidden; });
    QTest::qWait(300);
    EXPECT_EQ(hidden, 1) << "a board out of view has nothing to hide";
}

TEST_F(ShareToolBarTest, RefusedVoiceShowsAToastAndKeepsTheState)
{
    auto *screen = new ShareToolBarTestHost;
    // Must be set before open(): the host hands it to the bar's setShowVoice() while loading, and
    // true there is what makes btnVoice refuse.
    screen->refuseVoice = true;
    open(screen);
    // Both rounds share one screen. The first presses btnVoice on the untouched bar; the second
    // opens the container board first, so showType is 1 before the refused press and must still be
    // 1 after it.
    for (const QStringList &before : {QStringList{}, QStringList{"btnKeyword"}}) {
        for (const QString &name : before)
            press(name);
        const unsigned was = bar()->showType();
        press("btnVoice");
        EXPECT_EQ(bar()->showType(), was);
        EXPECT_FALSE(bar()->voiceView()->showing());
        EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("同事圈现不支持发语音~"));
    }
}

TEST_F(ShareToolBarTest, QuickVoiceToggleKeepsTheBoardOnScreen)
{
    open();
    // The three presses go to the voice board, back to the keyboard and to the voice board again
    // with no wait between them, so the last one arrives while the board is still sliding out.
    press("btnVoice");
    press("btnVoice");
    press("btnVoice");
    const QRect board(0, hostHeight() - 216, 375, 216);
    ASSERT_TRUE(waitUntil([&] { return bar()->voiceView()->geometry() == board; }, 2000));
    // Longer than the slide-out the last press cut short.
    QTest::qWait(400);
    // A slide-out that ran to its end would have detached the board, so the parent is checked as
    // well as the visibility.
    EXPECT_EQ(bar()->voiceView()->parentWidget(), hostScreen.data());
    EXPECT_TRUE(bar()->voiceView()->isVisible());
}

TEST_F(ShareToolBarTest, EmojiBoardWritesAndSendsOnlyWithText)
{
    open();
    press("btnSign");
    KDEmojiPageView *board = bar()->emojiView();
    QPushButton *send = board->sendButton();
    // Reads the property anew on each call, because the image changes together with the enabled
    // state.
    const auto sendImage = [&] { return send->property("imageName").toString(); };
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(sendImage(), QStringLiteral("EmotionsSendBtnGrey_ios7@2x.png"));

    // A face alone is text enough.
    board->iconClick(KDEmojiPageView::kFirstTag);
    EXPECT_FALSE(hostScreen->textView->text().isEmpty());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(sendImage(), QStringLiteral("EmotionsSendBtnGrey_ios_sel@2x.png"));
    send->click();
    EXPECT_EQ(hostScreen->sends, 1);

    // One delete takes out the whole face, however it is written in the text, and the send button
    // goes grey again with the empty field.
    board->deleteClick();
    EXPECT_EQ(hostScreen->textView->toPlainText(), QString());
    EXPECT_FALSE(send->isEnabled());

    // White space counts for sending (only the length is looked at); text
    // the host puts in itself counts once it says so.
    hostScreen->textView->setText(QStringLiteral("  "));
    bar()->textViewDidChange(hostScreen->textView);
    EXPECT_TRUE(send->isEnabled());
    hostScreen->textView->setText(QString());
    bar()->textViewDidChange(hostScreen->textView);
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(ShareToolBarTest, TopicIsAppendedWithTheCursorBetweenTheSigns)
{
    struct Case {
        QString text;
        QString expected;
    };
    // Blanks and the literal word "null" are treated as no text and replaced, while real text is
    // kept and the signs go behind it.
    const QList<Case> cases{
        {"", "##"},
        {"   ", "##"},
        {"null", "##"},
        {"abc", "abc##"},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        hostScreen->textView->setText(c.text);
        // The cursor is moved to the start so that appending can be told from inserting at the
        // cursor: "abc" must become "abc##" and not "##abc".
        QTextCursor start = hostScreen->textView->textCursor();
        start.movePosition(QTextCursor::Start);
        hostScreen->textView->setTextCursor(start);
        press("btnTopic");
        EXPECT_EQ(hostScreen->textView->text(), c.expected);
        const QTextCursor cursor = hostScreen->textView->textCursor();
        EXPECT_FALSE(cursor.hasSelection());
        // The position in the document is converted to one in text(), as the two can count
        // differently. For "abc##", five characters long, the expected place is 4, between the two
        // signs; for "##" it is 1.
        EXPECT_EQ(hostScreen->textView->documentToTextPosition(cursor.position()), c.expected.size() - 1);
        EXPECT_EQ(bar()->showType(), 0u);
        EXPECT_EQ(bar()->height(), 44.0) << "the text view has the keyboard";
    }
}

TEST_F(ShareToolBarTest, MentionScopeFollowsGivenPeopleThenTheCompany)
{
    // The hub is shared by the whole process, so the test clears stored companies before it
    // starts, and at the end clears them again and logs the user out.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    auto user = std::make_shared<LoginUserData>();
    user->mid = QStringLiteral("31001");
    hub->setLoginUser(user);
    hub->dbModule()->createTableWithModelClass<CoInfoData>();
    hub->dbModule()->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere());
    hub->addCoses({});

    auto company = std::make_shared<CoInfoData>();
    // The same id as the logged-in user's mid; this is what makes the record a company of that
    // user.
    company->setUserMid(QStringLiteral("31001"));
    company->setCoId(QStringLiteral("41001"));
    company->coName = QStringLiteral("杭州一号");
    auto person = std::make_shared<ContactData>();
    person->mid = QStringLiteral("31002");

    // Nobody given and no company of the user: the whole contacts root.
    auto *screen = new ShareToolBarTestHost;
    open(screen);
    press("btnAt");
    // The optional is empty until the bar asks for the picker, and reading through an empty one
    // would be undefined, so this check has to stop the test.
    ASSERT_TRUE(bar()->mention);
    EXPECT_EQ(bar()->mention->scope, 0u);
    EXPECT_EQ(bar()->mention->company, nullptr);

    // No company id: the user's stored company.
    ASSERT_TRUE(hub->dbModule()->insertToDB(company));
    press("btnAt");
    EXPECT_EQ(bar()->mention->scope, 3u);
    ASSERT_NE(bar()->mention->company, nullptr);
    EXPECT_EQ(bar()->mention->company->coId(), QStringLiteral("41001"));
    EXPECT_TRUE(bar()->mention->source.isEmpty());

    // The company named, and given people winning over it.
    for (const bool withPeople : {false, true}) {
        window.reset();
        ScreenTestHelpers::settle();
        screen = new ShareToolBarTestHost;
        screen->coIdForBar = QStringLiteral("41001");
        if (withPeople)
            screen->people = {person};
        open(screen);
        press("btnAt");
        ASSERT_TRUE(bar()->mention);
        EXPECT_EQ(bar()->mention->scope, withPeople ? 4u : 3u);
        EXPECT_EQ(bar()->mention->company == nullptr, withPeople);
        EXPECT_EQ(bar()->mention->source.size(), withPeople ? 1 : 0);
    }
    hub->dbModule()->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere());
    hub->addCoses({});
    hub->setLoginUser(nullptr);
}

TEST_F(ShareToolBarTest, RecordingOverlaySwallowsClicksUntilTheBoardReportsTheEnd)
{
    open();
    press("btnVoice");
    ZTVoiceView *voice = bar()->voiceView();
    QWidget *keyWindow = QVRScreen::keyWindow();
    ASSERT_NE(keyWindow, nullptr);
    EXPECT_EQ(bar()->voiceBackView(), nullptr);

    // The recording callbacks are called directly with the board as sender, so no sound is
    // recorded.
    bar()->ZTVoiceRecordBeginRecord(voice);
    QPointer<QWidget> overlay = bar()->voiceBackView();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->parentWidget(), keyWindow);
    // The overlay leaves the bottom 216 free, the height of the voice board, so the board can
    // still be used to end the recording.
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, QVRScreen::width(), QVRScreen::height() - 216));
    // childAt() answers with the topmost visible child at a point, so getting the overlay at a
    // spot of the text view shows that clicks there no longer reach the text.
    const QPoint onTheText = hostScreen->textView->mapTo(keyWindow, QPoint(5, 5));
    EXPECT_EQ(keyWindow->childAt(onTheText), overlay.data());

    bar()->ZTVoiceRecordCancelRecord(voice);
    // Cancelling detaches the overlay but does not destroy it, which is what allows it to be used
    // again.
    EXPECT_EQ(overlay->parentWidget(), nullptr);
    EXPECT_NE(keyWindow->childAt(onTheText), overlay.data());

    // The next recording reuses it; a delete takes it away too.
    bar()->ZTVoiceRecordBeginRecord(voice);
    EXPECT_EQ(bar()->voiceBackView(), overlay.data());
    EXPECT_EQ(overlay->parentWidget(), keyWindow);
    EXPECT_TRUE(overlay->isVisible());
    bar()->ZTVoiceRecordDeleteRecord(voice);
    EXPECT_EQ(overlay->parentWidget(), nullptr);
}

namespace {

// Stands in for the map picker: keeps what it was opened with.
class FakePlacePicker : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(PelmoAddressModelPtr address MEMBER address)
public:
    // The class is local to this file, so the bar cannot name its type; the place arrives through
    // the property of this name.
    PelmoAddressModelPtr address;
};

} // namespace

TEST_F(ShareToolBarTest, PlacePickerAnswerReachesTheHost)
{
    // Registered before the button is pressed, so that the bar, which asks for the screen by name,
    // gets the fake. The registration is taken back at the end, as the registry is shared.
    ControllerManager::registerScreen(QStringLiteral("GetPlaceMapViewController"),
                                      [] { return new FakePlacePicker; });
    open();
    press("btnKeyword");
    press("btnPlace");
    ScreenTestHelpers::settle();
    // The cast gives null if any other screen is on top, so the check below also covers a picker
    // that never opened.
    auto *picker = qobject_cast<FakePlacePicker *>(topScreen());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->address, nullptr);

    auto place = std::make_shared<PelmoAddressModel>();
    place->adName = QStringLiteral("西湖");
    // The answer travels as a QVariant holding the shared pointer. Bar and host must end up with
    // this very object, as the comparisons below are by pointer.
    picker->finishActionCallback()(QVariant::fromValue(place));
    EXPECT_EQ(bar()->address(), place);
    ASSERT_EQ(hostScreen->places.size(), 1);
    EXPECT_EQ(hostScreen->places.first(), place);
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    // Opened again it shows the place; removing it reaches the host as none.
    press("btnKeyword");
    press("btnPlace");
    ScreenTestHelpers::settle();
    picker = qobject_cast<FakePlacePicker *>(topScreen());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->address, place);
    // An empty QVariant stands for "no place". The host is still told, so its list grows to two
    // with a null entry at the end.
    picker->finishActionCallback()(QVariant());
    EXPECT_EQ(bar()->address(), nullptr);
    ASSERT_EQ(hostScreen->places.size(), 2);
    EXPECT_EQ(hostScreen->places.last(), nullptr);
    ScreenRegistry::shared().unregisterScreen(QStringLiteral("GetPlaceMapViewController"));
}

TEST_F(ShareToolBarTest, LayoutWithoutAttachmentsDropsTheFileButtons)
{
    for (const QString &layout : {QString::fromLatin1(ShareToolBarController::kLayout),
                                 QString::fromLatin1(ShareToolBarController::kLayoutCannotAddFile)}) {
        SCOPED_TRACE(qPrintable(layout));
        open(new ShareToolBarTestHost(layout));
        // One flag gives the expectation for all three file buttons: present in the full layout,
        // absent in the other.
        const bool files = layout == QLatin1String(ShareToolBarController::kLayout);
        for (const char *name : {"btnImage", "btnVideo", "btnFile"})
            EXPECT_EQ(ScreenTestHelpers::findButton(bar()->containerView(), QString::fromLatin1(name)) != nullptr, files);
        EXPECT_NE(ScreenTestHelpers::findButton(bar()->containerView(), QStringLiteral("btnPlace")), nullptr);
        EXPECT_NE(bar()->btnKeyword(), nullptr);
        // The qualified call reads the widget's real height, since height() on the bar itself
        // answers with the covered space.
        EXPECT_EQ(bar()->QWidget::height(), 44);
        window.reset();
        ScreenTestHelpers::settle();
    }
}

#include "ShareToolBarControllerTest.moc"
