// The inline voice views: bubble widths, the tap protocol with the owner,
// and the playing state carried by the entry.

#include "../../ChosenFontSizeFixture.h"
#include "Profession/Voice/ZTVoiceBubbleView.h"
#include "Profession/Voice/ZTVoicePlay.h"
#include "Profession/Voice/ZTVoicePlayCollectionViewCell.h"
#include "Profession/Voice/ZTVoicePlayDelete.h"

#include "Core/Model/WorkProgressData.h"
#include "Core/Screens/PelmoImage.h"
#include "ui/ImageView.h"
#include "ui/ScreenTestHelpers.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Keeps the ready callback instead of answering it. The test chooses when the answer comes and
// whether it is yes or no, and can look at the state in between.
class VoiceOwner : public QObject, public ZTVoicePlayDelete {
public:
    void voicePlayViewPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &,
                                      ReadyCallback readyCallback) override
    {
        calls.append(QStringLiteral("play"));
        pending = std::move(readyCallback);
    }
    void voicePlayViewStopPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &) override
    {
        calls.append(QStringLiteral("stop"));
    }
    void voicePlayViewPlayModeChange(QWidget *, const std::shared_ptr<WorkProgressData> &) override {}
    QStringList calls;
    ReadyCallback pending;
};

std::shared_ptr<WorkProgressData> entry(double playTime, const QString &files = QString())
{
    auto data = std::make_shared<WorkProgressData>();
    data->playTime = playTime;
    data->files = files;
    return data;
}

// Puts a type 1 file before the voice file of type 2, so the voice is not simply the first file of
// the list.
QString voiceFiles(int seconds)
{
    return QStringLiteral(R"([{"url":"pic","type":"1","playTime":0},{"url":"v","type":"2","playTime":%1}])")
        .arg(seconds);
}

}  // namespace

TEST(ZTVoicePlayTest, BubbleWidthGrowsWithLength)
{
    // The bubble grows fast at first and then slowly: 90 pixels over the first 30 seconds, 30 over
    // the next 30. The widths agree with 70 + 120 * (1 - (1 - s/60)^2); for 12.5 seconds that is
    // 70 + 44.8, cut to 114.
    for (const auto &[seconds, width] : QList<QPair<double, int>>{{0, 70}, {30, 160}, {60, 190}, {12.5, 114}}) {
        ZTVoicePlay view;
        view.data = entry(seconds);
        view.layoutAnimation();
        EXPECT_EQ(view.backView()->width(), width) << seconds;
        EXPECT_EQ(view.backView()->height(), 40);
        // The view cuts the fraction off, so 12.5 seconds reads 12''. The cell, going by its
        // entry's length, rounds instead.
        EXPECT_EQ(view.timedurationlabel()->text(), QStringLiteral("%1''").arg(int(seconds)));
        EXPECT_EQ(view.timedurationlabel()->x(), width + 60);
    }
}

TEST(ZTVoicePlayTest, CellBubbleWidthAndNarrowCells)
{
    struct Case {
        int seconds;
        int cellWidth;
        int bubble;
    };
    // The cell's bubble starts at 50 instead of 70 and grows by the same amounts, to 140 and 170.
    // The 200-pixel cell shows the limit: 60 seconds would take 170 but gets 147.
    for (const Case &c : {Case{0, 300, 50}, Case{60, 300, 170}, Case{60, 200, 147}, Case{30, 300, 140}}) {
        ZTVoicePlayCollectionViewCell cell;
        cell.resize(c.cellWidth, 60);
        cell.data = entry(c.seconds, voiceFiles(c.seconds));
        cell.configuration({{"url", "v"}, {"type", "2"}, {"playTime", c.seconds}});
        EXPECT_EQ(cell.backView()->width(), c.bubble) << c.seconds << " in " << c.cellWidth;
        EXPECT_EQ(cell.timedurationlabel()->x(), c.bubble + 10);
    }
}

// The length beside the bubble takes the chosen size and its box grows so
// the text shows whole; the standard size keeps the designed 40 x 20 box.
TEST(ZTVoicePlayTest, TheLengthTakesTheChosenSizeWhole)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        ZTVoicePlay view;
        view.data = entry(6);
        view.layoutAnimation();
        ZTVoicePlayCollectionViewCell cell;
        cell.resize(300, 60);
        cell.data = entry(6, voiceFiles(6));
        cell.configuration({{"type", "2"}, {"playTime", 6}});
        for (const QLabel *label : {view.timedurationlabel(), cell.timedurationlabel()}) {
            EXPECT_EQ(label->text(), QStringLiteral("6''"));
            // The designed text is 12 pixels at the standard size of 16 and scales with the chosen
            // one; a chosen size of 20 would give 15.
            EXPECT_EQ(label->font().pixelSize(), qRound(12 * c.size / 16.0));
            const QFontMetrics metrics(label->font());
            EXPECT_GE(label->height(), metrics.height());
            // Measured with 60'' although the label shows 6'', so the box has room for a two-digit
            // length too.
            EXPECT_GE(label->width(), metrics.horizontalAdvance(QStringLiteral("60''")));
            if (c.size == 16) {
                EXPECT_EQ(label->size(), QSize(40, 20));
            }
        }
    }
}

TEST(ZTVoicePlayTest, CellLabelRules)
{
    ZTVoicePlayCollectionViewCell cell;
    cell.resize(300, 60);
    // The entry says 7.6 and its file 7, so the text tells which of the two was used: 7'' comes
    // from the file, 8'' from the entry.
    cell.data = entry(7.6, voiceFiles(7));
    cell.configuration({{"type", "2"}, {"playTime", 7}});
    EXPECT_EQ(cell.timedurationlabel()->text(), QStringLiteral("7''"));
    // A file without a length keeps what the label showed.
    cell.configuration({{"type", "2"}, {"playTime", 0}});
    EXPECT_EQ(cell.timedurationlabel()->text(), QStringLiteral("7''"));
    // Without a file: the entry's length, rounded.
    cell.configuration({});
    EXPECT_EQ(cell.timedurationlabel()->text(), QStringLiteral("8''"));
}

TEST(ZTVoicePlayTest, TapPlaysAndStopsThroughTheOwner)
{
    VoiceOwner owner;
    ZTVoicePlay view;
    view.controller = &owner;
    view.data = entry(5);
    view.layoutAnimation();
    view.show();

    ScreenTestHelpers::click(view.backView());
    EXPECT_EQ(owner.calls, QStringList({"play"}));
    ASSERT_TRUE(owner.pending);
    // The tap alone does not change the state. It becomes 2, playing, only once the owner has
    // answered yes.
    EXPECT_EQ(view.data->soundStatu, 0);
    owner.pending(true);
    EXPECT_EQ(view.data->soundStatu, 2);
    EXPECT_TRUE(view.isIconAnimating());
    // Saves a picture only when the environment names a folder; the checks do not depend on it.
    if (const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        view.resize(220, 50);
        view.grab().save(folder + QStringLiteral("/voice_inline_playing.png"));
    }

    // Stopping needs no answer: the state is back at 0 and the icon is still as soon as the tap
    // returns.
    view.tapAction();
    EXPECT_EQ(owner.calls, QStringList({"play", "stop"}));
    EXPECT_EQ(view.data->soundStatu, 0);
    EXPECT_FALSE(view.isIconAnimating());
    EXPECT_EQ(PelmoImage::imageName(view.playImage()), QStringLiteral("ReceiverVoiceNodePlaying@2x.png"));

    view.tapAction();
    // A refusal leaves the entry at 0, so the next tap would ask to play again.
    owner.pending(false);
    EXPECT_EQ(view.data->soundStatu, 0);

    // Another state: nothing happens.
    view.data->soundStatu = 1;
    // State 1 is neither idle (0) nor playing (2). The last "play" in the list below comes from
    // the refused tap, not from this one.
    view.tapAction();
    EXPECT_EQ(owner.calls, QStringList({"play", "stop", "play"}));
}

TEST(ZTVoicePlayTest, CellTapsAndReuse)
{
    VoiceOwner owner;
    ZTVoicePlayCollectionViewCell cell;
    cell.resize(300, 60);
    cell.data = entry(3, voiceFiles(3));
    cell.configuration({{"type", "2"}, {"playTime", 3}});

    // The search results' cells have no owner: a tap does nothing.
    cell.tapAction();
    EXPECT_EQ(cell.data->soundStatu, 0);

    cell.controller = &owner;
    cell.tapAction();
    owner.pending(true);
    EXPECT_EQ(cell.data->soundStatu, 2);
    EXPECT_TRUE(cell.isIconAnimating());
    // Compares the first 26 characters, up to and including the 00, and leaves open which picture
    // of the animation is showing.
    EXPECT_EQ(PelmoImage::imageName(cell.playImage()).left(26), QStringLiteral("ReceiverVoiceNodePlaying00"));

    // A cell handed back for reuse must carry over neither the running icon nor the tap of its
    // former entry.
    cell.prepareForReuse();
    EXPECT_FALSE(cell.isIconAnimating());
    EXPECT_FALSE(cell.backView()->answersTaps());

    // A late answer for a cell that is gone changes the entry only.
    auto data = entry(3, voiceFiles(3));
    auto *gone = new ZTVoicePlayCollectionViewCell;
    gone->data = data;
    gone->controller = &owner;
    gone->tapAction();
    // The cell goes before the owner answers. The callback may then touch only the entry, which
    // `data` here keeps alive.
    delete gone;
    owner.pending(true);
    EXPECT_EQ(data->soundStatu, 2);
}

// A feed reloads its list as the player stops, deleting the cell tapped
// while the tap is still being handled: the owner still gets the entry, and
// nothing is drawn on the cell that went.
TEST(ZTVoicePlayTest, ACellDeletedByItsOwnerDuringTheTap)
{
    struct Reloading : VoiceOwner {
        void voicePlayViewPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data,
                                          ReadyCallback readyCallback) override
        {
            // Deletes the cell before `data` is read. The reference stays good only if the tap
            // code holds its own pointer to the entry, outside the cell.
            delete view;
            VoiceOwner::voicePlayViewPalySoundAction(view, data, std::move(readyCallback));
            received = data;
        }
        void voicePlayViewStopPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data) override
        {
            delete view;
            VoiceOwner::voicePlayViewStopPalySoundAction(view, data);
            received = data;
        }
        std::shared_ptr<WorkProgressData> received;
    };
    // 0 sends the tap down the play path and 2 down the stop path; the owner deletes the cell in
    // both.
    for (const int status : {0, 2}) {
        Reloading owner;
        auto data = entry(3, voiceFiles(3));
        data->soundStatu = status;
        // Not deleted in this test, because the owner does that during the click. `cell` must not
        // be used after it.
        auto *cell = new ZTVoicePlayCollectionViewCell;
        cell->resize(300, 60);
        cell->data = data;
        cell->controller = &owner;
        cell->configuration({{"type", "2"}, {"playTime", 3}});
        cell->show();
        ScreenTestHelpers::click(cell->backView());
        EXPECT_EQ(owner.calls, QStringList({status == 0 ? QStringLiteral("play") : QStringLiteral("stop")}));
        EXPECT_EQ(owner.received, data);
        if (status == 0) {
            // The answer comes when the cell is long gone, yet it must still mark the entry as
            // playing.
            owner.pending(true);
            EXPECT_EQ(data->soundStatu, 2);
        } else {
            // The entry returns to idle even though the cell that was tapped no longer exists.
            EXPECT_EQ(data->soundStatu, 0);
        }
    }
}
