// The emoji keyboard's layout at several screen widths, its face numbering
// and what its taps report.

#include "component/control/emoji/KDEmojiPageView.h"

#include "UIKit/QVRFaceMap.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

#include "TestSupport.h"
#include "../../../../platform/ui/HandInput.h"

#include <gtest/gtest.h>

#include <functional>

#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

QVRFaceMap faces(int count, int missing = -1)
{
    QVRFaceMap map;
    for (int i = 0; i < count; ++i)
        if (i != missing)
            map.insert(KDEmojiPageView::keyForIndex(i), QStringLiteral("[面%1]").arg(i));
    return map;
}

struct Recorder : KDEmojiPageViewDelegate {
    QStringList calls;
    void emojiPageViewIconClick(KDEmojiPageView *, const QString &code) override
    {
        calls << (code.isNull() ? QStringLiteral("icon:nil") : QStringLiteral("icon:") + code);
    }
    void emojiPageViewDeleteClick(KDEmojiPageView *) override { calls << QStringLiteral("delete"); }
    void emojiPageViewSendClick(KDEmojiPageView *) override { calls << QStringLiteral("send"); }
};

TEST(KDEmojiPageViewTest, LayoutFollowsTheScreenWidth)
{
    const struct {
        int width, perRow, perPage, firstDeleteX;
    } cases[] = {{320, 7, 20, 269}, {375, 8, 23, 313}, {414, 9, 26, 357}, {360, 7, 20, 269}};
    for (const auto &c : cases) {
        EXPECT_EQ(KDEmojiPageView::rowCountForWidth(c.width), c.perRow) << c.width;
        EXPECT_EQ(KDEmojiPageView::pageCountForWidth(c.width), c.perPage) << c.width;
        EXPECT_EQ(KDEmojiPageView::deleteFrameForPage(0, c.width), QRect(c.firstDeleteX, 106, 44, 44)) << c.width;
    }
    EXPECT_EQ(KDEmojiPageView::deleteFrameForPage(2, 320), QRect(2 * 320 + 269, 106, 44, 44));
    // Face 20 opens the second page on a 320-point screen; 27 is its row 1.
    EXPECT_EQ(KDEmojiPageView::frameForIndex(20, 320), QRect(325, 10, 44, 44));
    EXPECT_EQ(KDEmojiPageView::frameForIndex(27, 320), QRect(325, 58, 44, 44));
    EXPECT_EQ(KDEmojiPageView::frameForIndex(22, 375), QRect(5 + 6 * 44, 10 + 2 * 48, 44, 44));

    EXPECT_EQ(KDEmojiPageView::imageNameForIndex(7), QStringLiteral("f007.png"));
    EXPECT_EQ(KDEmojiPageView::keyForIndex(42), QStringLiteral("f042"));
    EXPECT_EQ(KDEmojiPageView::imageNameForIndex(100), QStringLiteral("f100@2x.png"));
    EXPECT_EQ(KDEmojiPageView::keyForIndex(100), QStringLiteral("f100@2x"));
}

TEST(KDEmojiPageViewTest, PagesHoldEveryFaceWithADeleteKeyEach)
{
    QWidget host;
    const QVRFaceMap map = faces(105);
    KDEmojiPageView view(QRect(0, 0, 320, 216), &host, 320, &map);
    EXPECT_EQ(view.numberOfPages(), 6);
    EXPECT_EQ(view.pageControl()->numberOfPages(), 6);
    EXPECT_EQ(view.scrollView()->contentSize(), QSize(6 * 320, 216));
    const auto buttons = view.scrollView()->contentView()->findChildren<QPushButton *>();
    int deletes = 0;
    QPushButton *last = nullptr;
    for (QPushButton *button : buttons) {
        if (button->objectName() == QStringLiteral("backFace"))
            ++deletes;
        else if (button->property("tag").toInt() == 204)
            last = button;
    }
    EXPECT_EQ(deletes, 6);
    ASSERT_TRUE(last);  // face 104 on the last page
    EXPECT_EQ(last->geometry().x() / 320, 5);

    // The kit's own map fills whole pages from face 0 on.
    KDEmojiPageView kit(QRect(0, 0, 375, 216), &host, 375);
    EXPECT_EQ(kit.numberOfPages(), (QVRFaceMap::builtIn().count() + 22) / 23);
}

TEST(KDEmojiPageViewTest, TapsReportTheFaceCodeDeleteAndSend)
{
    QWidget host;
    const QVRFaceMap map = faces(30, 3);
    KDEmojiPageView view(QRect(0, 0, 375, 216), &host, 375, &map);
    // No delegate: taps do nothing.
    view.iconClick(101);
    view.deleteClick();

    Recorder recorder;
    view.setDelegate(&recorder);
    view.iconClick(101);
    view.iconClick(103);  // no entry in the map
    view.deleteClick();
    view.sendButton()->click();
    EXPECT_EQ(recorder.calls, (QStringList{"icon:[面1]", "icon:nil", "delete", "send"}));

    view.pageChange(1);
    EXPECT_EQ(view.currentPage(), 1);
}

TEST(KDEmojiPageViewTest, ShowAndHideWithinTheOwnersView)
{
    QWidget host;
    host.resize(375, 600);
    const QVRFaceMap map = faces(10);
    KDEmojiPageView view(QRect(0, 0, 375, 216), nullptr, 375, &map);
    view.showInView(&host, QRect(0, 384, 375, 216));
    EXPECT_TRUE(view.showing());
    EXPECT_EQ(view.parentWidget(), &host);
    bool called = false;
    view.hide([&] { called = true; });
    EXPECT_FALSE(view.showing());
    // Shown again before the slide ended: it stays, and the block still runs.
    view.showInView(&host, QRect(0, 384, 375, 216));
    ASSERT_TRUE(waitUntil([&] { return called; }, 5000));
    EXPECT_FALSE(view.isHidden());
}

}  // namespace

TEST(KDEmojiPageViewTest, PagesTurnByADragOverTheFacesByTheWheelAndByTheDots)
{
    // The board at the foot of a phone-sized window, three pages of faces;
    // a gesture from the first page, then the page the user sees.
    struct Case {
        const char *name;
        std::function<void(KDEmojiPageView *)> gesture;
        int page;
        QStringList calls;
    };
    const QPoint face(120, 60);  // face 10: third column of the second row
    const auto dot = [](KDEmojiPageView *board, int i) {
        PageControl *dots = board->pageControl();
        const int left = (dots->width() - (3 * 7 + 2 * 9)) / 2;
        return dots->mapTo(board, QPoint(left + i * 16 + 3, dots->height() / 2));
    };
    const Case cases[] = {
        {"tap a face", [face](KDEmojiPageView *b) { HandInput::tap(b, face); }, 0, {"icon:[面10]"}},
        {"drag left from a face", [face](KDEmojiPageView *b) { HandInput::drag(b, face + QPoint(200, 0), face); }, 1, {}},
        {"two drags left", [face](KDEmojiPageView *b) {
             HandInput::drag(b, face + QPoint(200, 0), face);
             HandInput::drag(b, face + QPoint(200, 0), face);
         }, 2, {}},
        {"short drag left", [face](KDEmojiPageView *b) { HandInput::drag(b, face + QPoint(30, 0), face); }, 0, {}},
        {"wheel down a notch", [face](KDEmojiPageView *b) { HandInput::wheel(b, face, -120); }, 1, {}},
        {"wheel down two notches", [face](KDEmojiPageView *b) { HandInput::wheel(b, face, -120); HandInput::wheel(b, face, -120); }, 2, {}},
        {"wheel up on the first page", [face](KDEmojiPageView *b) { HandInput::wheel(b, face, 120); }, 0, {}},
        {"tap the third dot", [dot](KDEmojiPageView *b) { HandInput::tap(b, dot(b, 2)); }, 2, {}},
        {"tap the second dot", [dot](KDEmojiPageView *b) { HandInput::tap(b, dot(b, 1)); }, 1, {}},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.resize(375, 667);
        const QVRFaceMap map = faces(60);
        auto *board = new KDEmojiPageView(QRect(0, 667 - KDEmojiPageView::kHeight, 375, KDEmojiPageView::kHeight), &window,
                                          375, &map);
        Recorder recorder;
        board->setDelegate(&recorder);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(board->numberOfPages(), 3);
        c.gesture(board);
        QTest::qWait(200);  // a paged scroll comes to rest
        EXPECT_EQ(board->scrollView()->contentOffset(), QPoint(375 * c.page, 0)) << c.name;
        EXPECT_EQ(board->currentPage(), c.page) << c.name << ": the dots show the page";
        EXPECT_EQ(recorder.calls, c.calls) << c.name << ": a drag over the faces picks none";
    }
}
