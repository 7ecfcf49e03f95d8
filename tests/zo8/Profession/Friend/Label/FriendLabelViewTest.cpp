// The label tag view: the height estimate and the flow layout over widths
// and titles, the field's width, and the return and backspace keys.

#include "Profession/Friend/Label/FriendLabelButton.h"
#include "Profession/Friend/Label/FriendLabelView.h"
#include "component/control/__LabelEditTextField.h"
#include "component/control/__LabelEditTextFieldDelegate.h"

#include <gtest/gtest.h>

namespace {

// Ids count up from 1 in title order. The labels are held in memory only, as the view needs no
// database.
FriendLabelList labelsTitled(const QStringList &titles)
{
    FriendLabelList out;
    qint64 lid = 1;
    for (const QString &title : titles) {
        auto label = std::make_shared<FriendLabelData>();
        label->title = title;
        label->lid = lid++;
        out.append(label);
    }
    return out;
}

const QString kLong = QStringLiteral("一个很长很长很长很长的标签名字");

// Keeps what the view reports. A tap and a second backspace both arrive as a selection; the view
// leaves its own tags alone and expects its owner to act.
struct Recorder : FriendLabelViewDelegate {
    void FriendLabelViewDidSelect(FriendLabelView *, const FriendLabelDataPtr &label) override { chosen.append(label); }
    void FriendLabelViewCreateLabel(FriendLabelView *, const QString &name) override { created.append(name); }
    FriendLabelList chosen;
    QStringList created;
};

}  // namespace

// A line is 30 high with gaps of 5, so the height is 5 + 35 per line: 5, 40, 75. Two 40-wide tags
// end at 5+40+5+40 = 90 and fit a width of 100; a third would end at 135 and wraps. The field
// needs at least 68: after one tag it ends at 50+68 = 118, which fits below 124-5 = 119 but not
// below 95.
TEST(FriendLabelView, HeightEstimateCountsLinesAsTheLayoutDoes)
{
    const int longTag = FriendLabelButton::tagWidth(kLong);
    // The last two cases need a tag wider than the 40 of an empty title, or they would not measure
    // the text.
    ASSERT_GT(longTag, 40);
    // Empty titles make 40-wide tags whatever the font.
    struct Case {
        const char *what;
        QStringList titles;
        double width;
        bool field;
        int height;
    } cases[] = {
        {"nothing", {}, 100, false, 5},
        {"field alone", {}, 100, true, 40},
        {"one tag", {""}, 100, false, 40},
        {"two fill one line", {"", ""}, 100, false, 40},
        {"third wraps", {"", "", ""}, 100, false, 75},
        {"field wraps after a tag", {""}, 100, true, 75},
        {"field fits after a tag", {""}, 124, true, 40},
        {"tag as wide as the room starts on line two", {kLong}, double(longTag + 10), false, 75},
        {"and one narrower fits", {kLong}, double(longTag + 11), false, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FriendLabelView::heightFor(labelsTitled(c.titles), c.width, c.field), c.height);
    }
}

// Lays out real buttons and compares the lowest edge with heightFor, so that a change to one
// calculation without the other fails.
TEST(FriendLabelView, LayoutFlowsTagsAndTheFieldLikeTheEstimate)
{
    struct Case {
        QStringList titles;
        int width;
        bool field;
    } cases[] = {
        {{"朋友", "同事", "家人", "驴友", "大学同学", "很长的一个标签"}, 200, true},
        {{"", "", ""}, 100, false},
        {{kLong, "a"}, 120, true},
        {{}, 300, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.titles.join(',').toStdString());
        FriendLabelView view(c.field);
        view.resize(c.width, 400);
        view.setLabels(labelsTitled(c.titles));
        // The view is never shown, so the layout has to be run by hand.
        view.layoutSubviews();
        // Starts at the top margin, which is also the height of a view with neither tags nor
        // field.
        int bottom = 5;
        for (FriendLabelButton *button : view.labelButtons()) {
            // QRect::right() is x + width - 1, hence the +1 to get the true edge; bottom() below
            // is the same.
            EXPECT_LE(button->geometry().right() + 1, c.width - 5);
            EXPECT_GE(button->x(), 5);
            bottom = std::max(bottom, button->geometry().bottom() + 1 + 5);
        }
        if (c.field)
            bottom = std::max(bottom, view.inputTextField()->geometry().bottom() + 1 + 5);
        EXPECT_EQ(bottom, FriendLabelView::heightFor(labelsTitled(c.titles), c.width, c.field));
    }
    // A tag wider than the view is cut to the room and stands alone.
    FriendLabelView narrow(false);
    narrow.resize(60, 200);
    narrow.setLabels(labelsTitled({kLong}));
    narrow.layoutSubviews();
    // The room is 60 - 5 - 5 = 50. A tag that fills it does not fit on line one, so it starts on
    // line two at 5+30+5 = 40.
    EXPECT_EQ(narrow.labelButtons().first()->geometry(), QRect(5, 40, 50, 30));
}

TEST(FriendLabelView, FieldGrowsWithTheNameUpToTheLineEnd)
{
    FriendLabelView view(true);
    view.resize(300, 100);
    view.setLabels({});
    __LabelEditTextField *field = view.inputTextField();
    // With only an empty name the field keeps its minimum width.
    EXPECT_EQ(view.widthForTextField(), 68);
    // The field's text carries a leading space that is not part of the name.
    field->setText(QStringLiteral(" ") + QString(8, 'm'));
    const float some = view.widthForTextField();
    EXPECT_GT(some, 68);
    field->setText(QStringLiteral(" ") + QString(200, 'm'));
    // Two hundred letters exceed the line, so the width stops 5 short of the view's right edge.
    EXPECT_EQ(view.widthForTextField(), float(300 - field->x() - 5));
    FriendLabelView shown(false);
    EXPECT_EQ(shown.widthForTextField(), 0);
}

TEST(FriendLabelView, ReturnHandsOnlyARealNameAndBackspaceTwiceTheLastTag)
{
    FriendLabelView view(true);
    view.resize(300, 100);
    Recorder recorder;
    view.setDelegate(&recorder);
    __LabelEditTextField *field = view.inputTextField();
    // Behind the leading space these are empty, blank, or the words null and (null), none of which
    // counts as a name. The field still goes back to its single space.
    for (const char *blank : {" ", "   ", " null", " (null)"}) {
        field->setText(QString::fromUtf8(blank));
        field->textDelegate()->textFieldShouldReturn();
        EXPECT_EQ(field->text(), " ");
    }
    EXPECT_TRUE(recorder.created.isEmpty());
    field->setText(QStringLiteral(" 驴友 2"));
    field->textDelegate()->textFieldShouldReturn();
    // The leading space is dropped, the one inside the name stays.
    EXPECT_EQ(recorder.created, QStringList{QStringLiteral("驴友 2")});
    EXPECT_EQ(field->text(), " ");

    // No tags: nothing. Then the first backspace marks, the second hands over.
    field->textDelegate()->textFieldShouldChangeCharacters(QString(), true);
    EXPECT_TRUE(recorder.chosen.isEmpty());
    const FriendLabelList labels = labelsTitled({"a", "b"});
    view.setLabels(labels);
    field->textDelegate()->textFieldShouldChangeCharacters(QString(), true);
    // The mark is the warning step: nothing is reported until the next backspace.
    EXPECT_TRUE(view.labelButtons().last()->willDelete());
    EXPECT_TRUE(recorder.chosen.isEmpty());
    field->textDelegate()->textFieldShouldChangeCharacters(QString(), true);
    ASSERT_EQ(recorder.chosen.size(), 1);
    // The same object as in the list comes back, not a copy, and the mark is gone although the tag
    // is still there.
    EXPECT_EQ(recorder.chosen.first(), labels.last());
    EXPECT_FALSE(view.labelButtons().last()->willDelete());
    // A new list clears a mark.
    field->textDelegate()->textFieldShouldChangeCharacters(QString(), true);
    view.setLabels(labels);
    EXPECT_FALSE(view.labelButtons().last()->willDelete());
}
