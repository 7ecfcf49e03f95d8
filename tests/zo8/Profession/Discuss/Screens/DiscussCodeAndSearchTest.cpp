/*
 * Runs two discussion screens against a scripted gateway: the card that draws a discussion's QR
 * code, and the search whose rows lead to a join application or a deletion. Card tests wait for
 * isSuccess() or a refusal toast, then decode the code from the screen and from the saved picture.
 * Search tests wait for searchComplete() and compare the rows with the fields sent in requests
 * 926, 927 and 907. The tests that loop over the font sizes set the size first and then build a
 * fresh screen for that round, so the layout is made at that size.
 */
#include "DiscussScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Image/QVRPhotoAlbum.h"
#include "Profession/Discuss/Screens/DiscussCodeViewController.h"
#include "Profession/Discuss/Screens/DiscussSearchCells.h"
#include "Profession/Discuss/Screens/DiscussSearchViewController.h"
#include "Profession/Public/PelmoQRCodeTool.h"

#include "foundation/UserDefaults.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

class DiscussCodeTest : public DiscussScreensTest {
protected:
    // The record travels as a wrapped QVariant in the "discuss" property and is set before open(),
    // so the screen already has its discussion when it is shown.
    DiscussCodeViewController *card(const QString &dId)
    {
        auto *screen = new DiscussCodeViewController();
        screen->setProperty("discuss", DiscussScreenSupport::wrap(serverDiscussion(dId)));
        return open(screen);
    }
    void TearDown() override
    {
        // The path is set through a static call and so outlives the test object, while the
        // QTemporaryDir it names is deleted when the test body ends. Without this reset a later
        // test would still point at the deleted directory.
        QVRPhotoAlbum::setPath(QString());
        DiscussScreensTest::TearDown();
    }
};

TEST_F(DiscussCodeTest, TheCodeIsDrawnKeptAndSavedWithTheCard)
{
    const QString key = UserDefaultsKeyManager::getDiscussCodeImageKey(kMid, kUntitled);
    // The code image is kept in the user defaults under a key for this member and this discussion.
    // Removing it first means the check for stored bytes below can only be met by this run; the
    // removal at the end keeps the image from reaching later tests.
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
    QTemporaryDir album;
    QVRPhotoAlbum::setPath(album.path());
    auto *screen = card(kUntitled);
    // An untitled discussion shows its members' names.
    EXPECT_EQ(screen->name()->text(), QStringLiteral("王强、张伟"));
    // The code arrives asynchronously. This is an ASSERT because the decoding and the saving below
    // need a finished image.
    ASSERT_TRUE(waitUntil([&] { return screen->isSuccess(); }, 20000));
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(screen->codeImage()->image()), QStringLiteral("https://qr.zo8.example/d/30003"));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(key).toByteArray().isEmpty());
    screen->loogTap(true);
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("保存图片"), window.get()));
    // The temporary album starts empty, so the first file to appear in it is the saved card and
    // its name need not be known.
    ASSERT_TRUE(waitUntil([&] { return !QDir(album.path()).entryList(QDir::Files).isEmpty(); }, 20000));
    const QImage saved(QDir(album.path()).filePath(QDir(album.path()).entryList(QDir::Files).first()));
    // The whole card, not the code alone.
    EXPECT_GE(saved.height(), screen->backView()->height());
    // Decoding the file again shows that the code is still readable after the card was drawn into
    // a picture and written to disk.
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(saved), QStringLiteral("https://qr.zo8.example/d/30003"));
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

TEST_F(DiscussCodeTest, WithoutACodeThereIsNothingToSave)
{
    auto *screen = card(kPublic);  // not a member: refused
    // The refusal has to be in before the long press, so that the press meets a card whose code
    // has failed and not one still loading. The next toast is read without a wait, so loogTap()
    // must raise it before it returns.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("你不是会议参与人"); }, 20000));
    screen->loogTap(true);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("二维码加载失败无法保存图片~"));
    EXPECT_FALSE(ScreenTestHelpers::visibleActionSheet(window.get()));
    EXPECT_FALSE(screen->isSuccess());
}

// The card fits the window at every size, its title at 16 × the chosen
// scale whole above the code, on as many lines as it takes (a long one
// pushes the code down); at the standard size on a 375-point window it
// keeps its designed place.
TEST_F(DiscussCodeTest, TheCardFitsTheWindowWithItsTitleAtTheChosenSize)
{
    // The titles have 14 and 16 full-width characters. At 16 pixels they need about 224 and 256
    // points, so in the designed width of 230 the first fits one line and the second wraps; both
    // must still fit the designed height of 56.
    const QString titles[] = {QStringLiteral("市场部第三季度产品推广周例会"), QStringLiteral("第三季度华东区销售数据复盘周例会")};
    for (const QString &title : titles) {
        for (const FontSizeCase &c : kFontSizes) {
            for (const int width : {375, 320}) {
                SCOPED_TRACE(title.toStdString() + " " + c.name + " " + std::to_string(width));
                ChosenFontSize chosen(c.size);
                auto record = serverDiscussion(kWeekly);
                record->title = title;
                auto *screen = new DiscussCodeViewController();
                screen->setProperty("discuss", DiscussScreenSupport::wrap(record));
                open(screen);
                // The width changes after the screen is already up, so the card has to lay itself
                // out again. settle() lets that happen before anything is measured.
                window->resize(width, 667);
                ScreenTestHelpers::settle();
                const QWidget *cardView = screen->backView();
                const Label *name = screen->name();
                // The card's rectangle in window coordinates. QRect::right() is the last column
                // inside, hence the "- 1" in the comparisons: a card at x 20 and 335 wide ends at
                // 354, and a 375-point window at 374.
                const QRect inWindow(cardView->mapTo(window.get(), QPoint()), cardView->size());
                EXPECT_GE(inWindow.left(), 0);
                EXPECT_LE(inWindow.right(), window->width() - 1);
                EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(16));
                EXPECT_LE(name->geometry().right(), cardView->width() - 1);
                EXPECT_LE(name->geometry().bottom(), screen->codeImage()->y());
                EXPECT_GE(screen->codeImage()->x(), 0);
                EXPECT_LE(screen->codeImage()->geometry().right(), cardView->width() - 1);
                EXPECT_LE(screen->codeImage()->geometry().bottom(), cardView->height() - 1);
                EXPECT_EQ(screen->codeImage()->width(), DiscussCodeViewController::kCodeSide);
                // The designed place is pinned for the standard size and the wider window only: 20
                // + 335 + 20 = 375, so the card has equal margins on both sides. Other rounds need
                // only satisfy the general bounds above.
                if (c.size == 16 && width == 375) {
                    EXPECT_EQ(cardView->geometry(), QRect(20, 30, 335, 380));
                    EXPECT_EQ(name->geometry(), QRect(90, 20, 230, 56));
                }
                for (const FontCensus::Text &t : FontCensus::read(screen)) {
                    SCOPED_TRACE(qPrintable(t.path));
                    EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
                }
                // The qualified call reads the string QLabel itself holds, so a title shortened
                // for drawing would differ from the record's.
                EXPECT_EQ(name->QLabel::text(), record->title);  // whole
                EXPECT_GE(name->height(), name->heightForWidth(name->width()));
                EXPECT_LE(cardView->mapTo(window.get(), QPoint(0, cardView->height())).y(), window->height());
                // The window goes while the chosen size is still in force, so the old screen is
                // gone before the size object ends and the next round begins with a new window.
                window.reset();
                ScreenTestHelpers::settle();
            }
        }
    }
}

class DiscussSearchTest : public DiscussScreensTest {
protected:
    // With an id the screen looks that discussion up by itself once opened; without one it sends
    // nothing until loadDatasFromServer() is called. The id and the company id are both set before
    // open(), and the company id goes out as mCoId.
    DiscussSearchViewController *search(const QString &dId = QString())
    {
        auto *screen = new DiscussSearchViewController();
        if (!dId.isEmpty())
            screen->setProperty("dId", dId);
        UIViewControllerPelmo::setCoId(screen, kCoId);
        return open(screen);
    }
    // Searches for the text and waits for its results.
    bool found(DiscussSearchViewController *screen, const QString &text)
    {
        // Meant for a text that has matches: a search without results leaves datas() empty, so the
        // wait runs its full 20 seconds and gives false. Callers use it on a fresh screen, where
        // no earlier rows can satisfy the condition.
        screen->loadDatasFromServer(text);
        return waitUntil([&] { return screen->searchComplete() && !screen->datas().isEmpty(); }, 20000);
    }
    static DiscussSearchCell *row(DiscussSearchViewController *screen, int index)
    {
        // Null when the row has no cell or the cell is of another type, such as the prompt row
        // shown while typing.
        return dynamic_cast<DiscussSearchCell *>(screen->tableView()->cellForRow({0, index}));
    }
};

TEST_F(DiscussSearchTest, TypedSearchesWrapTheTextAndTheReasonFilesAnApplication)
{
    auto *screen = search();
    screen->searchBar()->setText(QStringLiteral("   "));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);  // blanks: no prompt
    screen->searchBar()->setText(QStringLiteral("市场"));
    // Typing alone only offers one prompt row. The request goes out with the loadDatasFromServer()
    // call below.
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(ScreenTestHelpers::cellText(screen->tableView()->cellForRow({0, 0})), QStringLiteral("搜索：“市场”"));
    screen->loadDatasFromServer(screen->searchBar()->text());
    ASSERT_TRUE(waitUntil([&] { return screen->searchComplete(); }, 20000));
    const auto sent = gateway.lastRequest(926);
    EXPECT_EQ(sent->value("keyword"), QStringLiteral("%市场%"));
    EXPECT_FALSE(sent->pairs.contains("dId"));
    EXPECT_EQ(sent->value("mCoId"), kCoId);
    ASSERT_EQ(screen->datas().size(), 1);
    EXPECT_EQ(row(screen, 0)->btnRight()->text(), QStringLiteral("加入"));

    // Tap: the reason screen; an empty reason goes without "joinReason".
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    ScreenTestHelpers::settle();
    auto *reason = qobject_cast<DiscussInputVerificationViewController *>(navigation->topViewController());
    ASSERT_TRUE(reason);
    reason->textView()->setText(QStringLiteral("想了解推广"));
    EXPECT_FALSE(reason->placeholder()->isVisible());
    // Emptying the box again brings the placeholder back and makes this an application without a
    // reason, which is why 927 must leave the "joinReason" key out entirely.
    reason->textView()->setText(QString());
    EXPECT_TRUE(reason->placeholder()->isVisibleTo(reason->textView()));
    reason->finishAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    // The reason screen closes without waiting for the server, so the row's status is polled: 2
    // means the application is waiting for approval.
    ASSERT_TRUE(waitUntil([&] { return screen->datas().first()->joinStatus == 2; }, 20000));
    EXPECT_FALSE(gateway.lastRequest(927)->pairs.contains("joinReason"));
    EXPECT_EQ(row(screen, 0)->btnRight()->text(), QStringLiteral("等待审核"));
    // The manager hears of it (919).
    EXPECT_EQ(inbox->inbox(QStringLiteral("10002")).size(), 1);

    // A second application is refused; the row stays waiting.
    screen->apply(screen->datas().first(), QStringLiteral("再试"));
    // joinStatus is 2 before and after this attempt, so the toast and not the row tells when the
    // refusal has arrived.
    ASSERT_TRUE(waitUntil([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }, 20000));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("已申请，请等待审核"));

    // An empty search sends "%%" and finds every discussion.
    screen->loadDatasFromServer(QString());
    // searchComplete() may still be true from the first search, so the wait asks for the second
    // request and for more rows than the single one found before.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(926).size() == 2 && screen->datas().size() > 1; }, 20000));
    EXPECT_EQ(gateway.lastRequest(926)->value("keyword"), QStringLiteral("%%"));
}

TEST_F(DiscussSearchTest, ResultRowsGrowTheirNameAndDateWithTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *screen = search();
        ASSERT_TRUE(found(screen, QStringLiteral("市场")));
        ScreenTestHelpers::settle();
        DiscussSearchCell *cell = row(screen, 0);
        ASSERT_NE(cell, nullptr);
        // The date is 12 points at the standard size and scales with the choice: a size of 22
        // gives 16.5, rounded to 17. QFontInfo reports the font really used, not the one asked
        // for.
        EXPECT_EQ(QFontInfo(cell->time()->font()).pixelSize(), qRound(12 * c.size / 16.0));
        if (c.size == 16) {
            EXPECT_EQ(cell->height(), DiscussSearchViewController::kRowHeight);
        }
        // A line's box may be up to 3 points lower than its text, as at the
        // standard size.
        for (const Label *label : {cell->name(), cell->time()}) {
            EXPECT_GE(label->height() + 3, label->fontMetrics().ascent() + label->fontMetrics().descent());
            EXPECT_LE(label->geometry().bottom(), cell->height() - 1);
        }
        EXPECT_LE(cell->name()->geometry().bottom(), cell->time()->y());
    }
}

// After a join request the row's 等待审核 shows whole at every size and
// width, the name giving way; found again later, the row still waits.
TEST_F(DiscussSearchTest, TheWaitingStateShowsWholeAndTheNameGivesWay)
{
    // The gateway keeps the application while the window is rebuilt in each round. Only the first
    // round applies, as a second application would be refused; later rounds must get the waiting
    // state from the search answer.
    bool applied = false;
    for (const FontSizeCase &c : kFontSizes) {
        ChosenFontSize chosen(c.size);
        for (const int width : {375, 320}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width));
            auto *screen = search();
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            ASSERT_TRUE(found(screen, QStringLiteral("市场")));
            ScreenTestHelpers::settle();
            if (!applied) {
                ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
                ScreenTestHelpers::settle();
                auto *reason = qobject_cast<DiscussInputVerificationViewController *>(navigation->topViewController());
                ASSERT_TRUE(reason);
                reason->finishAction();
                ASSERT_TRUE(waitUntil([&] { return screen->datas().first()->joinStatus == 2; }, 20000));
                ScreenTestHelpers::settle();
                applied = true;
            }
            DiscussSearchCell *cell = row(screen, 0);
            ASSERT_NE(cell, nullptr);
            Label *state = cell->btnRight();
            ASSERT_TRUE(state->isVisible());
            EXPECT_EQ(state->text(), QStringLiteral("等待审核"));
            for (const FontCensus::Text &t : FontCensus::read(cell)) {
                // Only the state's text must be uncut. The name in the same cell is allowed to be
                // shortened to make room for it.
                if (t.text == QStringLiteral("等待审核")) {
                    EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
                }
            }
            EXPECT_GE(state->width(), UIStyle::textWidth(state->font(), state->text()));
            EXPECT_LE(state->geometry().right(), cell->contentView()->width() - 1);
            EXPECT_LE(cell->name()->geometry().right(), state->x());
            if (c.size == 16 && width == 375) {
                // The state ends at 270 + 90 = 360, which leaves 15 points to the edge of a
                // 375-point row.
                EXPECT_EQ(state->geometry(), QRect(270, 15, 90, 30));
                EXPECT_EQ(cell->name()->width(), 200);
            }
            window.reset();
            ScreenTestHelpers::settle();
        }
    }
}

// The farthest any pixel of the button's middle (where the title is drawn)
// lies from its background, sampled beside the title.
int titleDistanceFromBackground(Button *button)
{
    // RGB32 drops the alpha channel, so the distances compare plain colours. The grabbed picture
    // is in device pixels, so positions given in points must be multiplied by the ratio.
    const QImage drawn = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = drawn.devicePixelRatio();
    const int middle = int(drawn.height() / 2);
    // The sample lies 8 points from the left edge at half height, or at pixel 16 with a ratio of
    // 2. The title must not reach that far, or its own colour would be taken for the background.
    const QColor background = drawn.pixelColor(int(8 * ratio), middle);
    int farthest = 0;
    // Only the middle half in each direction is scanned, which keeps the button's edges and
    // corners out of the result.
    for (int y = int(drawn.height() / 4); y < drawn.height() * 3 / 4; ++y) {
        for (int x = drawn.width() / 4; x < drawn.width() * 3 / 4; ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            const int dr = pixel.red() - background.red();
            const int dg = pixel.green() - background.green();
            const int db = pixel.blue() - background.blue();
            // Straight-line distance in RGB, from 0 for equal colours to 441 between black and
            // white. The maximum is kept because text strokes have blended edges; an average would
            // sink with the background around them.
            farthest = std::max(farthest, int(std::sqrt(double(dr * dr + dg * dg + db * db))));
        }
    }
    return farthest;
}

TEST_F(DiscussSearchTest, TheJoinButtonTitleStandsOutOfItsBackground)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *screen = search();
        ASSERT_TRUE(found(screen, QStringLiteral("市场")));
        ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
        ScreenTestHelpers::settle();
        auto *reason = qobject_cast<DiscussInputVerificationViewController *>(navigation->topViewController());
        ASSERT_TRUE(reason);
        Button *join = reason->btnJoin();
        ASSERT_TRUE(join->isVisible());
        EXPECT_EQ(join->shownTitle(), QStringLiteral("申请加入"));
        // Blue on the blue background stays within about 90; white lies
        // about 200 away.
        EXPECT_GE(titleDistanceFromBackground(join), 160);
        // The join button was only drawn, never pressed, so no application exists and the next
        // round can open the reason screen from the same row.
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(DiscussSearchTest, AScannedCodeLooksUpOneDiscussionOnce)
{
    auto *screen = search(kWeekly);
    ASSERT_TRUE(waitUntil([&] { return screen->searchComplete(); }, 20000));
    const auto sent = gateway.lastRequest(926);
    EXPECT_EQ(sent->value("dId"), kWeekly);
    EXPECT_FALSE(sent->pairs.contains("keyword"));
    ASSERT_EQ(screen->datas().size(), 1);
    // Status 1 is a discussion the member already belongs to, so the row offers neither 加入 nor
    // 等待审核 and its right label stays hidden.
    EXPECT_EQ(screen->datas().first()->joinStatus, 1u);
    EXPECT_FALSE(row(screen, 0)->btnRight()->isVisibleTo(row(screen, 0)));
    // The id serves one lookup and is then cleared. If it stayed, the typed search below would
    // carry it too.
    EXPECT_TRUE(screen->dId().isEmpty());
    // Afterwards a typed search carries no id.
    screen->loadDatasFromServer(QStringLiteral("周"));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(926).size() == 2; }, 20000));
    EXPECT_FALSE(gateway.lastRequest(926)->pairs.contains("dId"));
}

TEST_F(DiscussSearchTest, ALongPressAsksByTheManagerRuleAndDeletes)
{
    auto *screen = search(kWeekly);
    ASSERT_TRUE(waitUntil([&] { return screen->searchComplete(); }, 20000));
    row(screen, 0)->longPress();
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert());
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->title(), QStringLiteral("你确定删除此会议吗？"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消")));
    // No 907 may exist yet: the request belongs to 确定 alone, and 取消 must leave the row in place
    // for the second long press.
    EXPECT_FALSE(gateway.lastRequest(907));
    row(screen, 0)->longPress();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(waitUntil([&] { return screen->datas().isEmpty(); }, 20000));
    EXPECT_EQ(gateway.lastRequest(907)->value("dId"), kWeekly);

    // Someone else's discussion, as a plain member: nothing to offer.
    auto *other = search(kProduct);
    ASSERT_TRUE(waitUntil([&] { return other->searchComplete(); }, 20000));
    row(other, 0)->longPress();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert());
}

}  // namespace
