/*
 * Checks that the height calculated for a chat message agrees with what its row needs when drawn.
 * Some tests compare calculated heights and sizes with fixed numbers or a direct layout of the
 * text; others build the row in the test window and measure its labels. In those the order
 * matters: choose the font size, settle, calculate the height, configure the row, settle again,
 * then measure. Screen width, stored font size and the text-height cache are shared state, so the
 * tests that store a size themselves remove it when they end.
 */
#include "ChatCellFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewFileCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewPlaceCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewReadCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewRedevnCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewSoundCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewURLCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewImageCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewTextCell.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "Profession/Chat/Cells/KDTalkTableViewVedioCell.h"
#include "Profession/Chat/Cells/PelmoSystemMsgTableViewCell.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/text/BaseTextParserHandle.h"

#include "Cache/QVRMemoryCache.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QtMath>

namespace {
const QString kLongText = QStringLiteral(
    "这是一条很长的消息，它会在气泡里折成好几行，用来检查行高是否等于排版高度加三十点。"
    "The quick brown fox jumps over the lazy dog, again and again, until the line wraps.");
}

TEST_F(ChatCellTest, RowHeightsByContentTypeAndScreenWidth)
{
    // The time header adds 35 in these rows: a place goes from 130 to 165, a file from 90 to 125,
    // an envelope from 97 to 132. picRadio is width over height as text: "0.5" gives a picture 150
    // high and a row of 160, "2" one 100 high and a row of 110. An empty ratio counts like the
    // portrait picture, 160 + 35 = 195.
    struct Case {
        const char *name;
        int width;
        int type;
        bool showTime;
        QString content;
        QString picRadio;
        float height;
    } cases[] = {
        {"portrait picture", 375, PelmoIMModel::Image, false, "k", "0.5", 160},
        {"picture without ratio, time", 375, PelmoIMModel::Image, true, "k", "", 195},
        {"landscape picture", 414, PelmoIMModel::Image, false, "k", "2", 110},
        {"voice", 375, PelmoIMModel::Voice, false, "", "", 50},
        {"place", 375, PelmoIMModel::Place, false, "{}", "", 130},
        {"place, time", 375, PelmoIMModel::Place, true, "{}", "", 165},
        {"video", 320, PelmoIMModel::Video, false, "{}", "", 155},
        {"file", 375, PelmoIMModel::File, false, "{}", "", 90},
        {"file, time", 375, PelmoIMModel::File, true, "{}", "", 125},
        {"read notice", 375, PelmoIMModel::ReadNotice, false, "n", "", 130},
        {"read notice, time", 414, PelmoIMModel::ReadNotice, true, "n", "", 165},
        {"envelope 414", 414, PelmoIMModel::RedEnvelope, false, "{}", "", 97},
        {"envelope 375, time", 375, PelmoIMModel::RedEnvelope, true, "{}", "", 132},
        {"envelope 320", 320, PelmoIMModel::RedEnvelope, false, "{}", "", 103},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The width has to be set before measuring, since an envelope row is 97 high at 414 and
        // 103 at 320.
        screenWidth(c.width);
        auto message = talk(c.type, false, c.content);
        message->showTime = c.showTime;
        message->picRadio = c.picRadio;
        EXPECT_FLOAT_EQ(KDTalkTableViewCell::calculate(*message), c.height);
    }
}

TEST_F(ChatCellTest, TextHeightsFollowTheChosenFontSize)
{
    // One laid-out line counts 51 (86 with a time header) up to the standard
    // size and grows with its line above it; two lines count their laid-out
    // height.
    const QString key = UserDefaultsKeyManager::getFontSelect(PelmoMainModuleProtocol::currentMid(), QString());
    // The newline forces two lines at each of the sizes, whatever the width.
    const QString twoLines = QStringLiteral("好\n好");
    for (const char *size : {"12", "", "20", "30"}) {
        SCOPED_TRACE(size);
        // The empty entry stands for a user who has chosen nothing: the key is removed rather than
        // set to an empty string.
        if (*size)
            UserDefaults::standardUserDefaults().setString(key, QString::fromLatin1(size));
        else
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
        // A changed size applies from the next turn of the event loop.
        ScreenTestHelpers::settle();
        // toInt() of the empty entry is 0, so an unset size falls with 12 on the side of the
        // standard 16.
        const bool large = QByteArray(size).toInt() > 16;
        for (const QString &text : {QStringLiteral("好"), QStringLiteral("Hello, one line"), QString()}) {
            auto line = talk(PelmoIMModel::Text, false, text);
            const float one = KDTalkTableViewCell::calculate(*line);
            // Empty text stays at 51 even at size 30. For other text at the larger sizes a lower
            // bound is checked, because the exact height depends on the font.
            if (large && !text.isEmpty())
                EXPECT_GT(one, 51) << text.toStdString();
            else
                EXPECT_FLOAT_EQ(one, 51) << text.toStdString();
            line->showTime = true;
            // The time line's 35 points grow with a larger time.
            if (large)
                EXPECT_GT(KDTalkTableViewCell::calculate(*line), one + 35) << text.toStdString();
            else
                EXPECT_FLOAT_EQ(KDTalkTableViewCell::calculate(*line), one + 35) << text.toStdString();
        }
        const auto size2 = QVRCoreLabelString::calculateSize(twoLines, KDTalkTableViewCell::messageFont(),
                                                             KDTalkTableViewCell::messageTextWidth(), 0,
                                                             BaseTextParserHandle::shareHandle(), QVariant());
        ASSERT_EQ(size2->lines, 2);
        // Two lines do not use the one-line figure of 51: the row is their laid-out height plus
        // 30.
        EXPECT_FLOAT_EQ(KDTalkTableViewCell::calculate(*talk(PelmoIMModel::Text, false, twoLines)),
                        float(30 + size2->height));
    }
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
    ScreenTestHelpers::settle();
}

TEST_F(ChatCellTest, LongTextAndLinkHeightsFollowTheLayoutAndTheBoxWidth)
{
    for (int width : {320, 375, 414}) {
        SCOPED_TRACE(width);
        screenWidth(width);
        auto message = talk(PelmoIMModel::Text, true, kLongText);
        // The text width is the screen's less 130: 190, 245 and 284 for the three screens. This
        // measurement is made apart from the row's to give the expected height.
        const auto size = QVRCoreLabelString::calculateSize(kLongText, KDTalkTableViewCell::messageFont(), width - 130.0,
                                                            0, BaseTextParserHandle::shareHandle(), QVariant());
        // The 51 of a single line is 30 + 21, so a height below 21 would fall under the one-line
        // rule and the plain sum in the next check would not apply.
        ASSERT_GE(size->height, 21);
        EXPECT_FLOAT_EQ(KDTalkTableViewCell::calculate(*message), float(30 + size->height));
        // The row and the text row read one cache entry, which clearup drops.
        const QString key = QVRCoreLabelString::cacheKey(kLongText, KDTalkTableViewCell::messageFont(), width - 130.0,
                                                         0, BaseTextParserHandle::shareHandle(), QVariant(), false);
        // The key is built from text, font, width and parser. If clearup formed it with another
        // width or font, the entry would survive and the second check would fail.
        EXPECT_TRUE(QVRCoreLabelString::shareHegihtCache().objectForKey(key).isValid());
        KDTalkTableViewCell::clearup({message});
        EXPECT_FALSE(QVRCoreLabelString::shareHegihtCache().objectForKey(key).isValid());
    }

    // A link on a 320-point screen measures in a 197-point box, its title in
    // whole points; a short summary still counts 60.
    screenWidth(320);
    EXPECT_EQ(KDTalkTableViewCell::wideContentWidth(), 197);
    auto link = talk(PelmoIMModel::Link, false, jsonText({{"title", "T"}, {"content", "s"}, {"url", "https://a.example"}}));
    // The title is measured in the 17-point font inside the 197-point box and then rounded up. A
    // height of 20.3 would count as 21, giving a row of 30 + 21 + 60 = 111, or 146 with the 35 of
    // the time header.
    const qreal title = QFontMetricsF(UIStyle::font(17)).boundingRect(QRectF(0, 0, 197, 45), Qt::TextWordWrap, "T").height();
    EXPECT_FLOAT_EQ(KDTalkTableViewCell::calculate(*link), float(30 + qCeil(title) + 60));
    link->showTime = true;
    EXPECT_FLOAT_EQ(KDTalkTableViewCell::calculate(*link), float(65 + qCeil(title) + 60));
    screenWidth(414);
    // No single margin gives these widths: the box is 123 narrower than the screen at 320 and 375
    // but 150 narrower at 414.
    EXPECT_EQ(KDTalkTableViewCell::wideContentWidth(), 264);
    screenWidth(375);
    EXPECT_EQ(KDTalkTableViewCell::wideContentWidth(), 252);
}

TEST_F(ChatCellTest, ThumbnailSizesFollowTheRatio)
{
    // The ratio is width over height. Up to 1 the height is 150 and the width follows, 0.75 * 150
    // = 112.5; above 1 the width is 200 and the height follows, so 1.25 gives 160, which is more
    // than 150. A ratio of 0 cannot be scaled from and has its own sizes, 50 by 50 for a picture
    // and 112 by 150 for a video.
    struct Case {
        float ratio;
        QSizeF picture;
        QSizeF video;
    } cases[] = {
        {0, {50, 50}, {112, 150}},        {0.5f, {75, 150}, {75, 150}},   {0.75f, {112.5, 150}, {112.5, 150}},
        {1, {150, 150}, {150, 150}},      {1.25f, {200, 160}, {200, 160}}, {2, {200, 100}, {200, 100}},
        {16.0f / 9, {200, 112.5}, {200, 112.5}}, {10, {200, 20}, {200, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(KDTalkImageContent::imageSize(c.ratio), c.picture);
        EXPECT_EQ(KDTalkVedioContent::imageSize(c.ratio), c.video);
    }
}

TEST_F(ChatCellTest, SystemLineHeightsAndBacking)
{
    screenWidth(320);
    auto line = talk(PelmoIMModel::DisplayText, false, QString());
    // Empty text still counts 18, and the time header adds 34 here rather than the bubbles' 35: 18
    // + 34 = 52. The factory must give the same figure as the cell.
    EXPECT_FLOAT_EQ(PelmoSystemMsgTableViewCell::calculate(*line), 18);
    line->showTime = true;
    EXPECT_FLOAT_EQ(PelmoSystemMsgTableViewCell::calculate(*line), 52);
    EXPECT_FLOAT_EQ(KDTalkCellFactory::heightForMessage(*line), 52);

    PelmoSystemMsgTableViewCell cell;
    cell.configuration(line);
    const qreal timeWidth = cell.timeWidth();
    EXPECT_GT(timeWidth, 10);
    EXPECT_DOUBLE_EQ(cell.backWidth(), 10);
    EXPECT_DOUBLE_EQ(cell.backHeight(), 10);
    EXPECT_FALSE(cell.timeLabel()->isHidden());

    // Wraps at W - 80 and stops measuring at 1000 points.
    auto longLine = talk(PelmoIMModel::DisplayText, false, QString(4000, QChar(u'撤')));
    EXPECT_FLOAT_EQ(PelmoSystemMsgTableViewCell::calculate(*longLine), 1018);
    cell.configuration(longLine);
    // The limit is 240 points of text on a 320-point screen plus the 10 that the backing has even
    // with no text.
    EXPECT_LE(cell.backWidth(), 250);
    EXPECT_TRUE(cell.timeLabel()->isHidden());
    EXPECT_DOUBLE_EQ(cell.timeWidth(), timeWidth);  // kept while hidden
}

// At every font size a text bubble of one line holds its text whole (as wide
// and as high as the text drawn in the label's own font) and the row holds
// the bubble, on both sides, in a one-to-one chat and in a discussion.
TEST_F(ChatCellTest, AOneLineBubbleHoldsItsTextWholeAtEveryFontSize)
{
    const QString key = UserDefaultsKeyManager::getFontSelect(PelmoMainModuleProtocol::currentMid(), QString());
    // A scope guard, because a failed ASSERT leaves the function at once and would skip a plain
    // cleanup at the end, leaving the size for the next test.
    const auto restore = qScopeGuard([key] {
        UserDefaults::standardUserDefaults().removeObjectForKey(key);
        ScreenTestHelpers::settle();
    });
    // Latin, Chinese, an emoticon code, an emoji outside the 16-bit range and a twelve-character
    // line that comes close to the full width: they can differ in line height as well as in width.
    const QString texts[] = {QStringLiteral("ok"), QStringLiteral("好"), QStringLiteral("明天见[微笑]"),
                             QStringLiteral("😀"), QStringLiteral("这一条消息刚好占满一整行")};
    for (const int size : {14, 16, 18, 20, 22}) {
        UserDefaults::standardUserDefaults().setString(key, QString::number(size));
        // A changed size applies from the next turn of the event loop.
        ScreenTestHelpers::settle();
        for (const qint64 talkType : {0, 1}) {
            for (const bool self : {false, true}) {
                for (const QString &text : texts) {
                    SCOPED_TRACE(QStringLiteral("size %1, talk type %2, %3, %4")
                                     .arg(size)
                                     .arg(talkType)
                                     .arg(self ? "sent" : "received", text)
                                     .toStdString());
                    auto message = talk(PelmoIMModel::Text, self, text);
                    std::unique_ptr<KDTalkTableViewCell> row;
                    if (self)
                        row = std::make_unique<KDTalkTableViewTextRightCell>();
                    else
                        row = std::make_unique<KDTalkTableViewTextLeftCell>(QStringLiteral("textLeftCell"), talkType);
                    const int height = qCeil(KDTalkCellFactory::heightForMessage(*message, talkType));
                    // The row gets a parent while the unique_ptr still owns it. Its destructor
                    // takes it out of the window, so the window does not delete it a second time.
                    row->setParent(window.get());
                    row->setGeometry(0, 0, 375, height);
                    row->show();
                    row->configuration(message);
                    ScreenTestHelpers::settle();
                    auto *label = static_cast<QVRCoreLabel *>(row->content());
                    // Laid out in the font the label really has, not the one the height was
                    // computed with, so a mismatch between the two shows up as a box that is too
                    // small.
                    const auto drawn = QVRCoreLabelString::calculate(text, label->font(),
                                                                         KDTalkTableViewCell::messageTextWidth(), 0,
                                                                         BaseTextParserHandle::shareHandle(), QVariant());
                    ASSERT_TRUE(drawn);
                    // size() counts UTF-16 units: the emoji is 2 and the emoticon text 7. The
                    // twelve-character line is let off, since at size 22 it needs about 12 * 22 =
                    // 264 points, more than the 245 a 375-point screen leaves for text, and wraps.
                    if (text.size() < 8) {
                        EXPECT_EQ(drawn->numberOfTotalLines(), 1);
                    }
                    EXPECT_GE(label->height(), qCeil(drawn->height()));
                    EXPECT_GE(label->width(), qCeil(drawn->miniWidth()));
                    EXPECT_TRUE(row->backView()->rect().contains(label->geometry()))
                        << label->geometry().x() << "," << label->geometry().y() << " " << label->width() << "x"
                        << label->height() << " in " << row->backView()->width() << "x" << row->backView()->height();
                    // bottom() and right() name the last point inside a rectangle, so a bubble
                    // that fills the row ends at height - 1, and 374 is the last column of 375.
                    EXPECT_LE(row->backView()->geometry().bottom(), height - 1)
                        << "bubble " << row->backView()->geometry().bottom() << ", row " << height;
                    EXPECT_LE(row->backView()->geometry().right(), 374);
                    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), size);
                }
            }
        }
    }
}

namespace {
// A label shows its text whole: as wide as the text's line (or, wrapping,
// as high as the text laid out in its width, up to its lines) and a full
// line high.
void expectWhole(const Label *label, const char *what)
{
    SCOPED_TRACE(what);
    const QFontMetricsF metrics(label->font());
    EXPECT_GE(label->height(), qCeil(metrics.height()));
    if (label->numberOfLines() == 1) {
        EXPECT_GE(label->width(), qCeil(metrics.horizontalAdvance(label->text())));
    } else {
        // 10000 stands for no limit on height, so the rectangle shows how far the text really runs
        // when wrapped to the label's width.
        const QRectF used = metrics.boundingRect(QRectF(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
        const int lines = label->numberOfLines();
        // Zero lines means no limit, and then the full height is needed. Otherwise the need stops
        // at the line count: text wrapping to 60 in a two-line label with a spacing of 20 needs
        // 40. The fraction is dropped, so a label may be short by less than a point.
        EXPECT_GE(label->height(), qFloor(lines ? std::min(used.height(), lines * metrics.lineSpacing()) : used.height()));
    }
}
}  // namespace

// The time line, a discussion sender's name and a link card's title and
// summary take the chosen size; each box holds its text whole, one above
// the other, and the row's height holds them all.
TEST_F(ChatCellTest, TimeNameAndLinkCardFollowTheChosenFontSize)
{
    const QString key = UserDefaultsKeyManager::getFontSelect(PelmoMainModuleProtocol::currentMid(), QString());
    const auto restore = qScopeGuard([key] {
        UserDefaults::standardUserDefaults().removeObjectForKey(key);
        ScreenTestHelpers::settle();
    });
    const QString link = jsonText({{"title", "季度经营分析会议纪要与下一阶段的工作安排"},
                                   {"content", "请各部门负责人在周五前提交本部门的季度总结"},
                                   {"url", "https://a.example/p"}});
    for (const int size : {12, 16, 20, 22}) {
        UserDefaults::standardUserDefaults().setString(key, QString::number(size));
        // A changed size applies from the next turn of the event loop.
        ScreenTestHelpers::settle();
        for (const int type : {int(PelmoIMModel::Text), int(PelmoIMModel::Link)}) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", type " << type);
            auto message = talk(type, false, type == PelmoIMModel::Text ? QStringLiteral("好") : link);
            message->showTime = true;
            std::unique_ptr<KDTalkTableViewLeftCell> row;
            KDTalkURLContent *card = nullptr;
            if (type == PelmoIMModel::Text) {
                row = std::make_unique<KDTalkTableViewTextLeftCell>(QStringLiteral("textLeftCell"), 1);
            } else {
                // The typed pointer is needed to fetch the card, which the base class pointer
                // `row` is not used for; `row` owns the object from reset on. For a text row
                // `card` stays null and the card checks are skipped.
                auto *left = new KDTalkTableViewURLLeftCell(QStringLiteral("urlLeftCell"), 1);
                card = left->card();
                row.reset(left);
            }
            // The talk type must match the one the rows were built with, because a discussion row
            // also has to hold the sender's name.
            const int height = qCeil(KDTalkCellFactory::heightForMessage(*message, 1));
            row->setParent(window.get());
            row->setGeometry(0, 0, 375, height);
            row->show();
            row->configuration(message);
            row->nameLabel()->setText(QStringLiteral("张伟"));
            ScreenTestHelpers::settle();

            Label *time = row->timeLabel();
            // 12 is the size at the standard 16 and scales with the choice: 12 gives 9, 20 gives
            // 15, and 22 gives 16.5, rounded to 17. The title and summary scale the same way from
            // 17 and 14.
            EXPECT_EQ(QFontInfo(time->font()).pixelSize(), qRound(12.0 * size / 16));
            EXPECT_EQ(time->text(), QVRTimeUtil::getTimeStrStyle2(message->time.toLongLong()));
            expectWhole(time, "time");
            EXPECT_TRUE(row->timeView()->rect().contains(time->geometry()));
            if (size <= 16) {
                EXPECT_EQ(time->height(), 23);
            }

            Label *name = row->nameLabel();
            EXPECT_EQ(QFontInfo(name->font()).pixelSize(), qRound(12.0 * size / 16));
            expectWhole(name, "name");
            EXPECT_GE(name->y(), row->timeView()->geometry().bottom() + 1);
            EXPECT_LE(name->geometry().bottom(), row->backView()->y());
            EXPECT_LE(row->backView()->geometry().bottom(), height - 1);

            if (card) {
                EXPECT_EQ(QFontInfo(card->title()->font()).pixelSize(), qRound(17.0 * size / 16));
                EXPECT_EQ(QFontInfo(card->contentLabel()->font()).pixelSize(), qRound(14.0 * size / 16));
                expectWhole(card->title(), "title");
                expectWhole(card->contentLabel(), "summary");
                const QRect bubble = row->backView()->rect();
                EXPECT_TRUE(bubble.contains(card->title()->geometry()));
                EXPECT_TRUE(bubble.contains(card->contentLabel()->geometry()));
            }
        }
    }
}

// The file, place, voice, video, read-notice and red-envelope bubbles' texts
// take the chosen size; each shows whole inside its row, which grows with
// them. At the standard size every box keeps its designed place.
TEST_F(ChatCellTest, BubbleTextsFollowTheChosenFontSize)
{
    struct Text {
        const Label *label;
        double points;
        QRect standard;  // in its parent, at the standard size
    };
    using Made = std::pair<KDTalkTableViewCell *, std::shared_ptr<PelmoIMModel>>;
    // `make` runs inside the size loop, so a row is built after the size is chosen, and its raw
    // pointer is taken over by a unique_ptr there. `texts` casts the row back without a check, so
    // the two lambdas of a case must name matching classes.
    struct Case {
        const char *name;
        std::function<Made()> make;
        std::function<QList<Text>(KDTalkTableViewCell *)> texts;
    };
    const auto file = jsonText({{"name", "季度报告.pdf"}, {"fileSize", "1025"}, {"url", "https://f.example/a.pdf"}, {"type", "4"}});
    const Case cases[] = {
        {"file received",
         [&] { return Made(new KDTalkTableViewFileLeftCell(QStringLiteral("fileLeftCell"), 1), talk(PelmoIMModel::File, false, file)); },
         [](KDTalkTableViewCell *row) {
             auto *cell = static_cast<KDTalkTableViewFileLeftCell *>(row);
             return QList<Text>{{cell->nameLabel(), 14, QRect(70, 0, 182, 40)},
                                {cell->sizeLabel(), 12, QRect(70, 40, 80, 20)},
                                {cell->downloadLabel(), 12, QRect(150, 40, 102, 20)}};
         }},
        {"file sent",
         [&] { return Made(new KDTalkTableViewFileRightCell, talk(PelmoIMModel::File, true, file)); },
         [](KDTalkTableViewCell *row) {
             auto *cell = static_cast<KDTalkTableViewFileRightCell *>(row);
             return QList<Text>{{cell->nameLabel(), 14, QRect(70, 0, 177, 40)},
                                {cell->sizeLabel(), 12, QRect(70, 40, 100, 20)}};
         }},
        {"place",
         [] { return Made(new KDTalkTableViewPlaceRightCell,
                  talk(PelmoIMModel::Place, true, jsonText({{"addr", "建国门外大街1号"}, {"lat", "39.9"}, {"lon", "116.3"}}))); },
         [](KDTalkTableViewCell *row) {
             return QList<Text>{{static_cast<KDTalkTableViewPlaceRightCell *>(row)->placeLabel(), 12, QRect(0, 60, 100, 40)}};
         }},
        {"voice",
         [] {
             auto message = talk(PelmoIMModel::Voice, false);
             message->vs = 59;
             return Made(new KDTalkTableViewSoundLeftCell(QStringLiteral("soundLeftCell"), 0), message);
         },
         [](KDTalkTableViewCell *row) {
             // The x and y are read from the label itself, so for this box the size alone is
             // pinned; the video and read-notice entries do the same for some of their numbers.
             const Label *length = row->findChild<KDTalkSoundParts *>()->timedurationlabel();
             return QList<Text>{{length, 12, QRect(length->x(), length->y(), 40, 20)}};
         }},
        {"video",
         [] { return Made(new KDTalkTableViewVedioLeftCell,
                  talk(PelmoIMModel::Video, false, jsonText({{"url", "v.mp4"}, {"playTime", 125}}))); },
         [](KDTalkTableViewCell *row) {
             const Label *seconds = static_cast<KDTalkTableViewVedioLeftCell *>(row)->vedio()->sizeLabel();
             return QList<Text>{{seconds, 13, QRect(seconds->x(), seconds->y(), 112, 20)}};
         }},
        {"read notice",
         [] { return Made(new KDTalkTableViewReadRightCell, talk(PelmoIMModel::ReadNotice, true, QStringLiteral("周五下午三点开会"))); },
         [](KDTalkTableViewCell *row) {
             KDTalkReadContent *notice = static_cast<KDTalkTableViewReadRightCell *>(row)->notice();
             const Label *text = notice->contentLabel();
             return QList<Text>{{text, 16, QRect(text->x(), 10, text->width(), 60)},
                                {notice->readLabel(), 13, QRect(0, 5, 34, 23)}};
         }},
        {"red envelope",
         [] { return Made(new KDTalkTableViewRedevnLeftCell,
                  talk(PelmoIMModel::RedEnvelope, false, jsonText({{"envId", "p1"}, {"envName", "佩莫红包"}, {"envMsg", "恭喜发财"}}))); },
         [](KDTalkTableViewCell *row) {
             KDTalkRedevnContent *envelope = static_cast<KDTalkTableViewRedevnLeftCell *>(row)->envelope();
             return QList<Text>{{envelope->titleL(), 16, QRect(60, 15, 170, 20)},
                                {envelope->caption(), 12, QRect(60, 37, 160, 20)},
                                {envelope->brand(), 10, QRect(18, 67, 80, 20)}};
         }},
    };
    // A few designed boxes are a little shorter than their line, or reach
    // past the bubble, at the standard size: at a larger one they may fall
    // short, or reach past, by no more.
    QHash<QString, int> standardShort, standardPast;
    // value() gives 0 for a key that has not been recorded. A size visited before 16 must
    // therefore show its text with no shortfall, and the allowance applies to sizes visited after
    // it.
    for (const FontSizeCase &size : kFontSizes) {
        ChosenFontSize chosen(size.size);
        ScreenTestHelpers::settle();
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << size.name << " " << c.name);
            auto [made, message] = c.make();
            std::unique_ptr<KDTalkTableViewCell> row(made);
            const int height = qCeil(KDTalkCellFactory::heightForMessage(*message, 1));
            row->setParent(window.get());
            row->setGeometry(0, 0, 375, height);
            row->show();
            row->configuration(message);
            ScreenTestHelpers::settle();
            for (const Text &t : c.texts(row.get())) {
                SCOPED_TRACE(t.label->text().toStdString());
                // One case can have several labels, so the text is part of the key. It has to come
                // out the same at each size for the lookup to find the standard figures.
                const QString key = QLatin1String(c.name) + t.label->text();
                EXPECT_EQ(QFontInfo(t.label->font()).pixelSize(), qRound(t.points * size.size / 16));
                const QFontMetrics metrics(t.label->font());
                const int lines = t.label->numberOfLines() == 1 ? 1 : 2;
                // Positive means missing height. For a two-line label with 18-point lines in a
                // 40-point box it is 36 - 40 = -4, which is no shortfall.
                const int shortBy = lines * metrics.height() - t.label->height();
                // The cast reads the text that QLabel itself holds, where U+2026 would mean the
                // text had been cut and an ellipsis put in.
                EXPECT_FALSE(static_cast<const QLabel *>(t.label)->text().contains(QChar(0x2026)));
                const QRect inRow(t.label->mapTo(row.get(), QPoint(0, 0)), t.label->size());
                EXPECT_GE(inRow.top(), 0);
                EXPECT_LE(inRow.bottom(), height - 1);
                // How far it reaches past the views it lies in.
                int past = 0;
                // Walks from the label's parent up to the row, leaving out the row itself, which
                // was checked above. Overhang at the sides is not counted: a box ending at 62 in a
                // view whose last point is 59 gives 3.
                for (const QWidget *up = t.label->parentWidget(); up && up != row.get(); up = up->parentWidget()) {
                    const QRect inUp(t.label->mapTo(up, QPoint(0, 0)), t.label->size());
                    past = std::max({past, inUp.bottom() - up->rect().bottom(), up->rect().top() - inUp.top()});
                }
                if (size.size == 16) {
                    EXPECT_EQ(t.label->geometry(), t.standard);
                    // A box with room to spare has a negative shortfall. Stored as it is, it would
                    // demand the same spare room at the other sizes, so it is recorded as 0.
                    standardShort.insert(key, qMax(0, shortBy));
                    standardPast.insert(key, past);
                } else {
                    EXPECT_LE(shortBy, standardShort.value(key));
                    EXPECT_LE(past, standardPast.value(key));
                }
            }
        }
    }
}
