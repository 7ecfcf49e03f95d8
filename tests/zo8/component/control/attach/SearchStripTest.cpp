/*
 * Checks the search strip first through its size functions, for a table of lists at three screen
 * widths, and then through a live strip whose cells and frame are compared with the same
 * arithmetic. Sizes build on a unit u, which is 50 scaled to the screen, and on gaps of 5 between
 * thumbnails. The live strip must also cut a long list short and rebuild its cells whenever a list
 * is set.
 */
#include "component/control/attach/AttachmentGeometry.h"
#include "component/control/attach/ZTSearchShowCollectionView.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Voice/ZTVoicePlayCollectionViewCell.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace AttachmentGeometry;

namespace {

Entry item(const char *type = "1")
{
    Entry e;
    e.type = QString::fromLatin1(type);
    e.image = e.type == QLatin1String("1");
    return e;
}

// The tail goes in as raw JSON text, so it may hold several objects separated by commas.
QString pictures(int n, const QString &tail = QString())
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts.append(QStringLiteral(R"({"url":"p%1","type":"1"})").arg(i));
    if (!tail.isEmpty())
        parts.append(tail);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

}  // namespace

TEST(SearchStrip, SizesOverTheListCases)
{
    for (int screen : {320, 375, 414}) {
        const int u = Scale(screen).s(50);
        // The unit grows with screen / 320 and loses its fraction: 50 * 375 / 320 = 58.6 gives 58,
        // and 50 * 414 / 320 = 64.7 gives 64.
        EXPECT_EQ(u, screen == 320 ? 50 : screen == 375 ? 58 : 64);
        struct Case {
            const char *name;
            QList<Entry> list;
            double width;
            double height;
            bool horizontal;
        };
        // Five thumbnails with four gaps give 5 * u + 20, and a sixth adds nothing. A files row
        // and a voice row add 50 each to the height, however many entries they stand for. A voice
        // next to pictures widens the strip to three units, 3 * u + 10, even when there is one
        // picture.
        const Case cases[] = {
            {"six pictures", QList<Entry>(6, item()), 5.0 * u + 20, double(u), false},
            {"five pictures", QList<Entry>(5, item()), 5.0 * u + 20, double(u), false},
            {"one file", {item("4")}, 50, 50, true},
            {"two pictures and a voice", {item(), item(), item("2")}, 3.0 * u + 10, u + 50.0, false},
            {"three voices", QList<Entry>(3, item("2")), double(u), 50, false},
            {"picture, two files, voice", {item(), item("4"), item("4"), item("2")}, 3.0 * u + 10, u + 100.0, false},
            {"unknown type with a picture", {item(), item("7")}, 2.0 * u + 5, u + 50.0, false},
            {"empty", {}, 0, 0, false},
        };
        for (const Case &c : cases) {
            // Starts as the opposite of the expected value, so the check fails if width leaves it
            // unwritten.
            bool horizontal = !c.horizontal;
            EXPECT_DOUBLE_EQ(Strip::width(c.list, u, &horizontal), c.width) << c.name << screen;
            EXPECT_EQ(horizontal, c.horizontal) << c.name << screen;
            EXPECT_DOUBLE_EQ(Strip::height(c.list, u), c.height) << c.name << screen;
        }
        EXPECT_DOUBLE_EQ(Strip::voiceWidth(2, u), 2.0 * u + 5);
        EXPECT_DOUBLE_EQ(Strip::voiceWidth(3, u), u);
        for (const char *none : {"", "[]", "not json"})
            EXPECT_DOUBLE_EQ(Strip::heightForFileStr(QString::fromLatin1(none), u), 0);
    }
}

TEST(SearchStrip, ShowsFiveThumbnailsAtMostAndReloadsEveryTime)
{
    ZTSearchShowCollectionView strip;
    strip.smallTag = 3;
    const int u = ZTSearchShowCollectionView::unit();
    strip.setImagesFileStr(pictures(6, QStringLiteral(R"({"url":"f.pdf","type":"4"},{"url":"s.amr","type":"2"})")));
    // The file and the voice are not counted here: files() holds the six pictures.
    EXPECT_EQ(strip.files().size(), 6);
    ASSERT_EQ(strip.cells().size(), 7);  // four pictures, more, files, voice
    auto *more = qobject_cast<ZTSearchShowMoreCell *>(strip.cells()[4]);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->moreCount()->text(), QStringLiteral("共6张"));
    auto *first = qobject_cast<QVRShowImageCell *>(strip.cells()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->loadedAddress(), QStringLiteral("p0&th=3"));
    // Rows are 5 apart: the files cell starts at u + 5 and is 50 high, which puts the voice at u +
    // 5 + 50 + 5 = u + 60.
    EXPECT_EQ(strip.cells()[5]->geometry(), QRect(0, u + 5, 50, 50));
    EXPECT_EQ(strip.cells()[6]->geometry(), QRect(0, u + 60, u, 50));
    EXPECT_EQ(strip.size(), QSize(5 * u + 20, u + 100));
    // Display only: a tap opens nothing.
    first->tap();

    const int reloads = strip.reloadCount();
    // Setting the very same list must rebuild the cells, unlike in QVRShowImageControl, which
    // keeps them.
    strip.setImagesFileStr(strip.fileStr());
    EXPECT_EQ(strip.reloadCount(), reloads + 1);

    strip.setImagesFileStr(QStringLiteral("[]"));
    EXPECT_TRUE(strip.cells().isEmpty());
    EXPECT_EQ(strip.size(), QSize(0, 0));
}
