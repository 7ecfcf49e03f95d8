// The chosen-size judgement over the sizes a run goes through: a screen made
// at the largest size that draws one of its texts as on the standard size is
// a finding; sizes read while another size was chosen, by the run or by the
// member on the font screen, are no standard to judge by.

#include "ChosenSizeJudgement.h"
#include "ScreenJudge.h"

#include "ui/Label.h"
#include "ui/ViewController.h"

#include <QFont>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr quint64 kStandard = ChosenSizeJudgement::kStandardSize;
constexpr quint64 kLargest = ChosenSizeJudgement::kLargestSize;

// One screen of the same class each time, shown at the size chosen when it
// is made, with a tab caption and a title in their pixel sizes (0: absent).
struct Step {
    quint64 madeAt;
    quint64 judgedAt;  // the size chosen when the judgement reads it
    int tabPixels;
    int titlePixels;
};

void addLabel(ViewController &screen, const char *text, int pixels, int y)
{
    if (pixels <= 0)
        return;
    auto *label = new Label(QString::fromUtf8(text), &screen);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setTextFont(font);
    label->setFont(font);
    label->setGeometry(10, y, 200, 30);
}

}  // namespace

TEST(ChosenSizeJudgement, NamesATextLeftAtTheStandardSizeOnlyAgainstSizesReadAtTheStandardSize)
{
    struct Case {
        const char *name;
        std::vector<Step> steps;
        const char *finding;  // what the last step's line holds; empty: none
    };
    const Case cases[] = {
        {"the tab kept at the standard size beside a title that grew",
         {{kStandard, kStandard, 14, 17}, {kLargest, kLargest, 14, 23}},
         "draws \u00ab子任务 (14 px)\u00bb as at the standard size"},
        {"both grew", {{kStandard, kStandard, 14, 17}, {kLargest, kLargest, 19, 23}}, ""},
        // The member chose the largest size on the font screen before the
        // run did: that screen's tab at 19 px is no standard size, so the
        // tab that grew to 19 px later is not named as kept.
        {"the tab first read at the largest size the member chose",
         {{kStandard, kStandard, 0, 17}, {kLargest, kLargest, 19, 0}, {kLargest, kLargest, 19, 23}},
         ""},
        {"a screen made at the largest size and read after the member went back to the standard",
         {{kStandard, kStandard, 0, 17}, {kLargest, kStandard, 19, 0}, {kLargest, kLargest, 19, 23}},
         ""},
        // One made before the largest size was chosen keeps its fonts until
        // it is made again.
        {"a screen made at the standard size and read at the largest",
         {{kStandard, kStandard, 14, 17}, {kStandard, kLargest, 14, 23}}, ""},
        {"a screen made at a larger size than the standard",
         {{kStandard, kStandard, 14, 17}, {18, 18, 16, 19}, {kLargest, kLargest, 19, 23}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChosenSizeJudgement judgement;
        std::vector<std::unique_ptr<ViewController>> screens;
        QString line;
        for (const Step &step : c.steps) {
            auto screen = std::make_unique<ViewController>();
            screen->resize(375, 667);
            addLabel(*screen, "子任务", step.tabPixels, 100);
            addLabel(*screen, "任务详情", step.titlePixels, 10);
            judgement.noteShown(screen.get(), step.madeAt);
            line = judgement.judge(screen.get(), ScreenJudge::textWidgets(screen.get(), screen->rect()), step.judgedAt);
            screens.push_back(std::move(screen));
        }
        if (*c.finding)
            EXPECT_TRUE(line.contains(QString::fromUtf8(c.finding))) << line.toStdString();
        else
            EXPECT_TRUE(line.isEmpty()) << line.toStdString();
    }
}
