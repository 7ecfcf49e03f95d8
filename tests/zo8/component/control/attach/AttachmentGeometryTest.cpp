/*
 * Checks the attachment grid's arithmetic with plain entries, without building a view. Expected
 * values are written in terms of three scaled sides and repeated for screen widths of 320, 375 and
 * 414 points, so one table covers them all. The tests go from the scaled sides to whole grids,
 * single cells, frames and finally heights computed straight from JSON. That last step is compared
 * with the grid control's own reading of the same text, because the two must agree on a list's
 * height.
 */
#include "component/control/attach/AttachmentGeometry.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "Core/Model/File/PelmoFileModel.h"

#include <gtest/gtest.h>

using namespace AttachmentGeometry;

namespace {

// A ratio of 0 stands for an unknown shape; the layout then uses the whole box.
Entry pic(double ratio = 0)
{
    Entry e;
    e.type = QStringLiteral("1");
    e.image = true;
    e.picRadio = ratio;
    return e;
}

// Leaves the image flag unset, so the entry is laid out by its type text alone.
Entry typed(const char *type)
{
    Entry e;
    e.type = QString::fromLatin1(type);
    return e;
}

QList<Entry> repeat(const Entry &e, int n)
{
    return QList<Entry>(n, e);
}

struct Sides {
    int screen, s70, s120, s200;
};

// Each side is the base value times width / 320, cut to a whole number. On 414 points 70 gives
// 90.5625 and 200 gives 258.75, so rounding to nearest would yield 91 and 259 instead of 90 and
// 258.
const Sides kScreens[] = {{320, 70, 120, 200}, {375, 82, 140, 234}, {414, 90, 155, 258}};

}  // namespace

TEST(AttachmentGeometry, ScaledSidesTruncateToWholePoints)
{
    for (const Sides &s : kScreens) {
        const Scale sc(s.screen);
        EXPECT_EQ(sc.s70, s.s70) << s.screen;
        EXPECT_EQ(sc.s120, s.s120) << s.screen;
        EXPECT_EQ(sc.s200, s.s200) << s.screen;
    }
}

// Grid width and height, cell sizes, at each of the three screen widths.
TEST(AttachmentGeometry, GridSizesOverTheListCases)
{
    for (const Sides &s : kScreens) {
        const Scale sc(s.screen);
        const double s70 = s.s70, s120 = s.s120, s200 = s.s200;
        struct Case {
            const char *name;
            QList<Entry> list;
            bool singleLine;
            double width;
            double height;
            bool horizontal;
        };
        // Heights add up by group: pictures and videos take rows of squares, and other files and
        // voices add 50 for each group present, not for each entry. On 320 points a video with two
        // voices is 120 + 50 = 170 high, while a picture with a file and a voice is 120 + 100 =
        // 220. Four pictures use two columns, 2 * 70 + 5 = 145 wide; five use three, 220 wide.
        const Case cases[] = {
            {"five pictures", repeat(pic(), 5), false, 3 * s70 + 10, 2 * s70 + 5, false},
            {"four pictures", repeat(pic(), 4), false, 2 * s70 + 5, 2 * s70 + 5, false},
            {"three pictures and a file", repeat(pic(), 3) << typed("4"), false, 3 * s70 + 10, s70 + 50, false},
            {"two pictures", repeat(pic(), 2), false, 2 * s70 + 5, s70, false},
            {"lone picture", {pic(2)}, false, s200, s120, true},
            {"lone video", {typed("3")}, false, s70, s70, true},
            {"lone other file", {typed("4")}, false, 50, 50, true},
            {"two other files", repeat(typed("4"), 2), false, s200, 50, false},
            {"voices only", repeat(typed("2"), 2), false, s200, 50, false},
            {"files and voices", {typed("4"), typed("2")}, false, 2 * s70 + 5, 100, false},
            {"picture and voice", {pic(), typed("2")}, false, 2 * s70 + 5, s120 + 50, false},
            {"video and two voices", {typed("3"), typed("2"), typed("2")}, false, 2 * s70 + 5, s120 + 50, false},
            {"picture, file and voice", {pic(), typed("4"), typed("2")}, false, 3 * s70 + 10, s120 + 100, false},
            {"two pictures, file and voice", {pic(), pic(), typed("4"), typed("2")}, false, 2 * s70 + 5,
             s70 + 100, false},
            {"three pictures, file and voice", {pic(), pic(), pic(), typed("4"), typed("2")}, false, 3 * s70 + 10,
             s70 + 100, false},
            // An unknown type: a voice for the width, an attachment for the height.
            {"picture and unknown type", {pic(), typed("7")}, false, 2 * s70 + 5, s120 + 50, false},
            {"picture, unknown and voice", {pic(), typed("7"), typed("2")}, false, 2 * s70 + 5, s120 + 100, false},
            {"single line, three pictures", repeat(pic(), 3), true, 3 * s70 + 10, s70, true},
            {"empty", {}, false, 0, 0, false},
        };
        for (const Case &c : cases) {
            // Starts as the opposite of the expected value, so the check fails if the function
            // leaves the flag unwritten.
            bool horizontal = !c.horizontal;
            EXPECT_DOUBLE_EQ(widthForFiles(c.list, c.singleLine, sc, &horizontal), c.width) << c.name << s.screen;
            EXPECT_EQ(horizontal, c.horizontal) << c.name << s.screen;
            EXPECT_DOUBLE_EQ(heightForFiles(c.list, sc), c.height) << c.name << s.screen;
        }
    }
}

TEST(AttachmentGeometry, CellSizes)
{
    for (const Sides &s : kScreens) {
        const Scale sc(s.screen);
        const double s70 = s.s70, s120 = s.s120, s200 = s.s200;
        const Entry none;
        // Several items: squares; a lone item with other files: the whole box.
        EXPECT_EQ(cellSize(CellKind::Item, pic(), repeat(pic(), 3), false, sc), QSizeF(s70, s70));
        // The voice is not counted as a second item: the picture is still alone among the items
        // and gets the full box.
        EXPECT_EQ(cellSize(CellKind::Item, pic(), {pic(), typed("2")}, false, sc), QSizeF(s200, s120));
        EXPECT_EQ(cellSize(CellKind::Item, typed("3"), {typed("3")}, false, sc), QSizeF(s70, s70));
        // A fixed size that does not grow with the screen, unlike the squares.
        EXPECT_EQ(cellSize(CellKind::Attachment, none, {typed("4")}, false, sc), QSizeF(60, 50));
        // With the flag set the square is 45 points at each of the three widths, instead of the
        // scaled side.
        EXPECT_EQ(cellSize(CellKind::Item, pic(), repeat(pic(), 3), true, sc), QSizeF(45, 45));
        struct VoiceCase {
            QList<Entry> list;
            double width;
        };
        // The voice cell's width depends on the whole list. On 320 points a picture with one voice
        // gives 145, and a second voice or a second picture raises it to 220. Two pictures with a
        // file give 140, without the gap of 5, and four pictures with a file give 145. The height
        // is 50 throughout.
        const VoiceCase voices[] = {
            {{pic(), typed("2")}, 2 * s70 + 5},
            {{pic(), typed("2"), typed("2")}, 3 * s70 + 10},
            {{pic(), pic(), typed("2")}, 3 * s70 + 10},
            {{pic(), pic(), typed("4"), typed("2")}, 2 * s70},
            {QList<Entry>(4, pic()) << typed("4") << typed("2"), 2 * s70 + 5},
            {{pic(), typed("4"), typed("2")}, 3 * s70 + 10},
            {{typed("2")} , 3 * s70 + 10},
        };
        for (const VoiceCase &v : voices)
            EXPECT_EQ(cellSize(CellKind::Voice, none, v.list, false, sc), QSizeF(v.width, 50)) << s.screen;
    }
}

TEST(AttachmentGeometry, LonePictureFitsTheBox)
{
    const Scale sc(320);
    struct Case {
        double ratio;
        QSizeF size;
        double height;
    };
    // The ratio is width over height, and the box is 200 by 120, about 1.67. Below that the height
    // limits: 0.75 gives 120 * 0.75 = 90 wide. Above it the width limits: 2 gives 200 / 2 = 100
    // high.
    const Case cases[] = {{0.75, {90, 120}, 120}, {1.5, {180, 120}, 120}, {2, {200, 100}, 100}, {0, {200, 120}, 120}};
    for (const Case &c : cases) {
        EXPECT_EQ(singleImageSize(pic(c.ratio), sc), c.size) << c.ratio;
        EXPECT_EQ(cellSize(CellKind::Item, pic(c.ratio), {pic(c.ratio)}, false, sc), c.size) << c.ratio;
        const Entry e = pic(c.ratio);
        EXPECT_DOUBLE_EQ(singleImageHeight(&e, sc), c.height) << c.ratio;
        // The grid keeps the whole box whatever the ratio.
        EXPECT_DOUBLE_EQ(heightForFiles({e}, sc), 120);
    }
    // On 375 points the box ratio is 234 / 140, and 1.5 stays below it.
    EXPECT_EQ(singleImageSize(pic(1.5), Scale(375)), QSizeF(210, 140));
    // Not a picture: the whole box; not a record: s(70).
    EXPECT_EQ(singleImageSize(typed("3"), sc), QSizeF(200, 120));
    EXPECT_DOUBLE_EQ(singleImageHeight(nullptr, sc), 70);
}

TEST(AttachmentGeometry, FramesAndPoints)
{
    const Scale sc(375);
    const double step = 82 + 5;
    // Index 4 in three columns is the second row's middle place, so both offsets are one step of
    // 87.
    EXPECT_EQ(pointAtIndex(4, 9, sc), QPointF(step, step));
    EXPECT_EQ(pointAtIndex(3, 4, sc), QPointF(step, step));  // two columns for four
    EXPECT_EQ(frameForFile(2, repeat(pic(), 5), sc), QRectF(2 * step, 0, 82, 82));
    // The rest of the list takes the place after the items.
    const QList<Entry> mixed = {pic(), typed("4"), pic(), pic()};
    // The three pictures fill places 0 to 2, so the file at list index 1 goes to place 3. With
    // four entries there are two columns, which puts it in the second row and second column.
    EXPECT_EQ(frameForFile(1, mixed, sc), QRectF(step, step, 82, 82));
    // List index 2 is the second picture and takes place 1, since the file before it is not
    // counted.
    EXPECT_EQ(frameForFile(2, mixed, sc), QRectF(step, 0, 82, 82));
    EXPECT_EQ(frameForFile(0, {pic(2)}, sc), QRectF(0, 0, 234, 117));
    EXPECT_EQ(frameForFile(0, {typed("3")}, sc), QRectF(0, 0, 60, 50));
}

TEST(AttachmentGeometry, HeightFromTextMatchesTheGridsReading)
{
    const Scale sc(320);
    // Empty text, an empty array, text that is not JSON and an object in place of an array all
    // count as no attachments.
    for (const char *empty : {"", "[]", "not json", "{\"type\":1}"})
        EXPECT_DOUBLE_EQ(heightForFileStr(QString::fromLatin1(empty), sc), 0) << empty;
    EXPECT_DOUBLE_EQ(heightForFileStr(QVariant(), sc), 0);

    // Numbers where the record keeps text, a picture known only by its
    // address, elements that are not objects skipped.
    const QString json = QStringLiteral(
        R"([{"url":"a.png","type":0},{"url":"k1","type":1,"picRadio":"1.5"},3,)"
        R"({"url":"v","type":"3"},{"url":"f.pdf","type":4},{"url":"s.amr","type":2}])");
    QVRShowImageControl::FileList files;
    ASSERT_TRUE(QVRShowImageControl::readFiles(json, &files));
    // Six elements were given; the bare number 3 is dropped and the other five remain.
    ASSERT_EQ(files.size(), 5);
    EXPECT_DOUBLE_EQ(heightForFileStr(json, sc), heightForFiles(entries(files), sc));
    // The two pictures and the video share one row of 70; the file group and the voice group add
    // 50 each.
    EXPECT_DOUBLE_EQ(heightForFileStr(json, sc), 70 + 50 + 50);

    // A list of maps reads the same way as its text.
    QVariantList maps;
    for (const auto &f : files)
        maps.append(f->toDictionary());
    EXPECT_DOUBLE_EQ(heightForFileStr(maps, sc), 170);
}
