// The reply input bar under a screen on the offscreen platform: where the
// row sits as the field grows and the emoji page takes the keyboard's
// place, what the owner hears, the send key's state, and the drafts kept
// until the owner reports a reply went.

#include "../../ChosenFontSizeFixture.h"
#include <QFontMetrics>
#include "ui/UIStyle.h"

#include "../../Core/Hub/FakeMainModule.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Profession/Share/WeiboToolBar.h"
#include "component/text/TextDraftStorage.h"
#include "component/text/UIExpandingTextView.h"
#include "component/text/UIExpandingTextViewInternal.h"

#include "../../../platform/ui/ScreenTestFixture.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/UIStyle.h"

#include <QDir>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

namespace {

// The tests show a reply bar over a host screen that records each report it gets, then type, press
// keys and switch between keyboard and emoji page. SetUp() prepares an empty draft table and a
// logged-in user before the bar is made, because showing the bar with a key loads the draft kept
// for that key. The cover heights the host collects are compared with the row's real geometry, so
// tests clear the list after showing the bar when only later changes matter.
class BarHost : public ViewController, public WeiboToolBarDelegate {
public:
    void weiboToolBarWillShow(WeiboToolBar *, float height) override { heights.append(int(height)); }
    void weiboToolBarWillHide(WeiboToolBar *) override { ++hides; }
    void weiboToolBarTextDidChange(WeiboToolBar *, const QString &text) override { texts.append(text); }
    void weiboToolBarAtButtonClickBlock(WeiboToolBar *) override { ++ats; }

    QList<int> heights;
    QStringList texts;
    int hides = 0;
    int ats = 0;
};

// The bar is a child of the host screen and also reports to it as its delegate, so one object
// gives both the geometry to compare with and the record of what was reported.
class WeiboToolBarTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        hub.setDbModule(QVRDBHelper::shareDBHelper());
        hub.login(QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("k"));
        QVRDBHelper::shareDBHelper()->createTableWithModelClass<PelmoObjectMemoryModel>();
        // The rows are deleted after the table is sure to exist, so a draft left by an earlier
        // test cannot turn up in a field expected to be empty.
        QVRDBHelper::shareDBHelper()->deleteWithClass(QVRRecordClass::of<PelmoObjectMemoryModel>(), QVRDBWhere());
        screen = new BarHost;
        host(screen);
        ScreenTestHelpers::settle();
        bar = WeiboToolBar::newToolBar();
        bar->setParent(screen);
        bar->setDelegate(screen);
    }

    static std::shared_ptr<PelmoBaseStorageKeyModel> key(const QString &msgId)
    {
        auto k = std::make_shared<PelmoBaseStorageKeyModel>();
        k->type = PelmoBaseStorageKeyModel::TypeWeiboReply;
        k->coId = msgId;  // stands for the post's part of the key
        return k;
    }
    static QString draftOf(const std::shared_ptr<PelmoBaseStorageKeyModel> &k)
    {
        TextDraftStorage::flush();
        return TextDraftStorage::load(TextDraftStorage::prepareKey(*k, 0)).value_or(QStringLiteral("<none>"));
    }
    void show(const std::shared_ptr<PelmoBaseStorageKeyModel> &k, WeiboToolBar::SendCallback callback = nullptr)
    {
        bar->showInView(screen, QStringLiteral("评论:"), k, std::move(callback));
        ScreenTestHelpers::settle();
    }
    // Typing goes to the inner text view, which is the widget that takes focus and key events; the
    // outer field only wraps it.
    void type(const QString &text)
    {
        bar->textView()->internalTextView()->setFocus();
        ScreenTestHelpers::typeText(bar->textView()->internalTextView(), text);
        ScreenTestHelpers::settle();
    }
    // Writes nothing unless the environment variable names a folder, so ordinary runs leave no
    // files behind.
    void saveShot(const QString &name) const
    {
        if (const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            window->grab().save(QDir(folder).filePath(name));
        }
    }
    // QRect::bottom() is the last row inside the rectangle; one more gives the edge that can be
    // compared with the screen's height.
    int rowBottom() const { return bar->inputRow()->geometry().bottom() + 1; }

    FakeMainModule hub;
    BarHost *screen = nullptr;
    WeiboToolBar *bar = nullptr;
};

}  // namespace

TEST_F(WeiboToolBarTest, TheRowGrowsUpToFiveLinesAndReportsEachGrowthOnce)
{
    show(key(QStringLiteral("1")));
    ASSERT_TRUE(bar->isShowing());
    EXPECT_EQ(rowBottom(), screen->height()) << "the keyboard stands in with height 0";
    // value(0) yields 0 when nothing was reported, so a missing report fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(screen->heights.value(0), WeiboToolBar::kRowHeight);
    // The report made by showing the bar is dropped, as the count at the end must match the
    // growths alone.
    screen->heights.clear();
    int lastHeight = bar->inputRow()->height();
    int growths = 0;
    QStringList lines{QStringLiteral("第1行")};
    for (int line = 2; line <= 8; ++line) {
        lines.append(QStringLiteral("第%1行").arg(line));
        bar->textView()->setText(lines.join(QLatin1Char('\n')));
        QTest::qWait(300);  // the field's growth settles
        ScreenTestHelpers::settle();
        const int height = bar->inputRow()->height();
        EXPECT_EQ(rowBottom(), screen->height()) << "the row grows upward, line " << line;
        EXPECT_GE(height, lastHeight) << line;
        // Only a real increase counts. Once the field has reached its limit, further lines leave
        // the height unchanged and add nothing here.
        growths += height > lastHeight ? 1 : 0;
        lastHeight = height;
    }
    saveShot(QStringLiteral("weibo_toolbar_grown.png"));
    // The field stops at its five-line limit; one report per growth, each
    // the row's cover of the host.
    EXPECT_GE(growths, 3);
    EXPECT_EQ(bar->textView()->height(), bar->textView()->maximumHeight());
    // Equal counts rule out both a repeated report during one growth and a report for the lines
    // added beyond the limit.
    ASSERT_EQ(screen->heights.size(), growths);
    // With a keyboard of height 0 the host is covered by the row alone, so the last report equals
    // the row's height.
    EXPECT_EQ(screen->heights.last(), lastHeight);
}

TEST_F(WeiboToolBarTest, TheRowsTextsAndKeysFollowTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // The expected sizes are scaled from a base of 16: a chosen size of 20, for instance,
        // gives 1.25, and a 15 pixel font becomes 18.75, rounded to 19.
        const double factor = c.size / 16.0;
        // The bar is built anew after the size is chosen, so the test does not depend on an
        // existing bar adapting itself. Deleting it also removes it from the screen's children.
        delete bar;
        bar = WeiboToolBar::newToolBar();
        bar->setParent(screen);
        bar->setDelegate(screen);
        show(key(QStringLiteral("5")));
        UIExpandingTextView *field = bar->textView();
        QPushButton *at = bar->atButton();
        QPushButton *send = bar->sendButton();
        EXPECT_EQ(field->placeholderLabel()->text(), QStringLiteral("评论:"));
        EXPECT_EQ(field->placeholderLabel()->font().pixelSize(), qRound(15 * factor));
        EXPECT_EQ(field->font().pixelSize(), qRound(15 * factor));
        EXPECT_EQ(send->font().pixelSize(), qRound(15 * factor));
        EXPECT_GE(send->width(), UIStyle::textWidth(send->font(), send->text()));
        EXPECT_GE(send->height(), send->fontMetrics().height());
        EXPECT_GE(field->height() + 3, QFontMetrics(field->font()).height());
        // The at button may carry no text, and then there is no font height it has to hold.
        if (!at->text().isEmpty()) {
            EXPECT_GE(at->height(), at->fontMetrics().height());
        }
        // Exact geometry is pinned at the base size only; at the other sizes the texts must merely
        // fit. In a row 375 wide the field would get 375 - 135 = 240, running from 72 to 312 and
        // leaving 63 for the send button's part.
        if (c.size == 16) {
            EXPECT_EQ(bar->inputRow()->height(), WeiboToolBar::kRowHeight);
            EXPECT_EQ(field->geometry(), QRect(72, 5, bar->inputRow()->width() - 135, WeiboToolBar::kFieldHeight));
            EXPECT_EQ(send->size(), QSize(48, 28));
        }
        // Left to right without overlap, all inside the row.
        const QList<QWidget *> order{at, bar->faceButton(), field, send};
        for (int i = 0; i < order.size(); ++i) {
            EXPECT_TRUE(bar->inputRow()->rect().contains(order.at(i)->geometry())) << i;
            if (i > 0) {
                // QRect::right() is the last column inside the rectangle, so neighbours that touch
                // without a gap still pass.
                EXPECT_LE(order.at(i - 1)->geometry().right(), order.at(i)->x()) << i;
            }
        }
    }
}

TEST_F(WeiboToolBarTest, SendKeysFollowTheTextAndReturnSendsOnlyText)
{
    int sent = 0;
    show(key(QStringLiteral("2")), [&] { ++sent; });
    EXPECT_FALSE(bar->sendButton()->isEnabled());
    // The row and the emoji page each have a send button, and both have to follow the same text.
    EXPECT_FALSE(bar->emojiView()->sendButton()->isEnabled());
    type(QStringLiteral("a"));
    EXPECT_TRUE(bar->sendButton()->isEnabled());
    EXPECT_TRUE(bar->emojiView()->sendButton()->isEnabled());
    EXPECT_EQ(screen->texts.last(), QStringLiteral("a"));
    QTest::keyClick(bar->textView()->internalTextView(), Qt::Key_Backspace);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(bar->sendButton()->isEnabled());
    EXPECT_FALSE(bar->emojiView()->sendButton()->isEnabled());

    // Blanks: the return key sends nothing and breaks no line.
    type(QStringLiteral("   "));
    QTest::keyClick(bar->textView()->internalTextView(), Qt::Key_Return);
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(bar->text().contains(QLatin1Char('\n')));
    EXPECT_TRUE(bar->isShowing());
    // The blanks typed before are still in the field, so the text becomes three blanks and the
    // character. That is why the check after the send trims it.
    type(QStringLiteral("好"));
    QTest::keyClick(bar->textView()->internalTextView(), Qt::Key_Return);
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent, 1);
    // Sending hides the bar but leaves the text in the field, so the owner can still fetch it from
    // there.
    EXPECT_FALSE(bar->isShowing());
    EXPECT_EQ(bar->text().trimmed(), QStringLiteral("好")) << "the owner reads the text after the send";

    screen->ats = 0;
    show(key(QStringLiteral("2")));
    bar->atButton()->click();
    EXPECT_EQ(screen->ats, 1);
}

TEST_F(WeiboToolBarTest, TheEmojiPageTakesTheKeyboardsPlaceAndGivesItBack)
{
    show(key(QStringLiteral("3")));
    screen->heights.clear();
    bar->faceButton()->click();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(bar->emojiShowing());
    EXPECT_TRUE(bar->emojiView()->isVisible());
    // The bar's own area, which holds the page, fills the bottom kHeight of the screen, and the
    // row stands directly on top of it.
    EXPECT_EQ(bar->geometry().top(), screen->height() - WeiboToolBar::kHeight);
    EXPECT_EQ(rowBottom(), screen->height() - WeiboToolBar::kHeight);
    EXPECT_EQ(screen->hides, 1) << "the owner hears the keyboard go";
    // The reported cover is now the page plus the row, where with the keyboard it was the row
    // alone.
    EXPECT_EQ(screen->heights.last(), WeiboToolBar::kHeight + WeiboToolBar::kRowHeight);
    // The face button shows what the next press will bring: the keyboard image while the page is
    // open, the face image once it is closed.
    EXPECT_EQ(bar->faceButton()->property("imageName").toString(), QStringLiteral("chatting_setmode_keyboard_btn_normal"));

    saveShot(QStringLiteral("weibo_toolbar_emoji.png"));
    // A face goes in at the caret; the page's delete takes it out.
    bar->emojiPageViewIconClick(bar->emojiView(), QStringLiteral("[微笑]"));
    EXPECT_EQ(bar->text(), QStringLiteral("[微笑]"));
    EXPECT_TRUE(bar->sendButton()->isEnabled());
    // A single delete removes all four characters of the face's text, not just the closing
    // bracket.
    bar->emojiPageViewDeleteClick(bar->emojiView());
    EXPECT_TRUE(bar->text().isEmpty());

    bar->faceButton()->click();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(bar->emojiShowing());
    EXPECT_FALSE(bar->emojiView()->isVisible());
    EXPECT_EQ(rowBottom(), screen->height());
    EXPECT_EQ(screen->heights.last(), WeiboToolBar::kRowHeight);
    EXPECT_EQ(bar->faceButton()->property("imageName").toString(), QStringLiteral("chatting_setmode_biaoqing_btn_normal"));

    // Hidden by setHidden, the bar no longer follows the focus.
    bar->setHidden(true);
    // The count is taken after setHidden(), so a report caused by the hiding itself does not
    // disturb the check; only the loss of focus that follows is tested.
    const int hides = screen->hides;
    bar->textView()->internalTextView()->clearFocus();
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->hides, hides);
}

TEST_F(WeiboToolBarTest, DraftsStayUntilTheOwnerReportsTheReplyWent)
{
    const auto first = key(QStringLiteral("4"));
    const auto second = key(QStringLiteral("5"));
    show(first);
    type(QStringLiteral("未发完"));
    // Hiding the bar is what puts the unfinished text away under the key it was shown with.
    bar->hideWithAnimation(false);
    bar->hideWithAnimation(false);  // not shown: nothing happens
    EXPECT_EQ(draftOf(first), QStringLiteral("未发完"));

    show(second);
    EXPECT_TRUE(bar->text().isEmpty()) << "another key, another draft";
    // The bar is still showing for the second key here, so the first key's draft is not loaded. It
    // has to be hidden before it can be shown for another key, as the next two steps do.
    show(first);
    EXPECT_TRUE(bar->text().isEmpty()) << "shown already: only the callback changes";
    bar->hideWithAnimation(false);
    show(first);
    EXPECT_EQ(bar->text(), QStringLiteral("未发完"));

    // A send the owner reports failed keeps the draft; a good one clears it.
    bool ok = false;
    // The bar is already on screen, so this call only swaps in the callback. It captures ok by
    // reference and reads it when the send happens.
    bar->showInView(screen, QStringLiteral("评论:"), first, [&] {
        if (ok)
            WeiboToolBar::draftSent(*first);
    });
    // With ok false the callback does not call draftSent(), so the stored text survives the send
    // and comes back at the next show.
    bar->send();
    EXPECT_EQ(draftOf(first), QStringLiteral("未发完"));
    show(first);
    EXPECT_EQ(bar->text(), QStringLiteral("未发完"));
    ok = true;
    bar->showInView(screen, QStringLiteral("评论:"), first, [&] {
        if (ok)
            WeiboToolBar::draftSent(*first);
    });
    bar->send();
    // The bar has been hidden by the send as well, so this also shows that hiding does not write
    // the sent text back as a new draft.
    EXPECT_EQ(draftOf(first), QStringLiteral("<none>"));
    // The field still held the sent text; showing it with a key that has no draft must empty it.
    show(first);
    EXPECT_TRUE(bar->text().isEmpty());

    // Without a key the field keeps what it holds.
    type(QStringLiteral("x"));
    bar->hideWithAnimation(false);
    // With a null key there is no draft to look up, so the field is neither filled nor emptied.
    show(nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("x"));
}
