/*
 * Drives a shown text view through its public calls and synthetic key presses, checking the
 * document it holds against the text it reports. Emoji codes such as [微笑] go in as text, sit in
 * the document as one image each and come back out as codes, so document positions and text
 * positions differ. Mentions are appended as blocks whose ranges the view tracks until they are
 * deleted or edited. The fixture gives each test a fresh view, so no text, cursor or handler
 * carries over.
 */
#include "UIKit/QVRFaceMap.h"
#include "UIKit/QVRTextView.h"
#include "UIKit/QVRTextViewDelegate.h"
#include "UIKit/QVRUIKit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSmile = QStringLiteral("[微笑]");
const QString kStrong = QStringLiteral("[强]");

class QVRTextViewTest : public ::testing::Test {
protected:
    // The view has to be shown: the placeholder test reads isVisible(), which is false for any
    // child of a hidden parent.
    void SetUp() override
    {
        view.resize(300, 30);
        view.show();
    }
    void backspace() { QTest::keyClick(&view, Qt::Key_Backspace); }
    QVRTextView view;
};

TEST(QVRUIKitResources, FaceMapAndImagesAreInTheBundle)
{
    const QVRFaceMap &map = QVRFaceMap::builtIn();
    // A fatal check, because the loop below would pass on an empty map without testing anything.
    ASSERT_GE(map.count(), 50);
    EXPECT_EQ(map.keyForValue(kSmile), QStringLiteral("f000"));
    EXPECT_TRUE(map.keyForValue(QStringLiteral("[没有]")).isNull());
    for (const QString &key : map.keys()) {
        // The key is printed on failure, and EXPECT lets the loop go on, so one run names every
        // faulty entry.
        EXPECT_TRUE(QVRFaceMap::regularForExpression().match(map.valueForKey(key)).hasMatch()) << qPrintable(key);
        EXPECT_FALSE(QVRUIKit::imageNamed(key).isNull()) << qPrintable(key);
    }
    EXPECT_FALSE(QVRUIKit::imageNamed(QStringLiteral("head_refresh_IndicatorView@2x.png")).isNull());
    // f000 is a key with an image, as the loop has just checked, so null here comes from the path
    // in front of it.
    EXPECT_TRUE(QVRUIKit::imageNamed(QStringLiteral("../f000")).isNull());
    EXPECT_TRUE(QVRUIKit::imageNamed(QStringLiteral("nowhere")).isNull());
}

TEST_F(QVRTextViewTest, CodesBecomeImagesAndReadBackAsCodes)
{
    // The third row has a space inside the brackets, an unknown name and a missing closing
    // bracket. None becomes an image, and all three stay as typed.
    const struct {
        QString text;
        int images;
    } cases[] = {
        {QStringLiteral("a") + kSmile + QStringLiteral("b"), 1},
        {kSmile + kStrong, 2},
        {QStringLiteral("[微 笑] [不是表情] [微笑"), 0},
        {QStringLiteral("第一行\n") + kSmile, 1},
    };
    for (const auto &c : cases) {
        view.setText(c.text);
        EXPECT_EQ(view.attachmentCount(), c.images) << qPrintable(c.text);
        EXPECT_EQ(view.text(), c.text);
    }
    view.setText(QStringLiteral("a") + kSmile + QStringLiteral("b"));
    // characterCount() includes the final paragraph separator, hence the minus one. What is left
    // is a, one image and b: 3 positions for a text of 6 characters.
    EXPECT_EQ(view.document()->characterCount() - 1, 3);
}

TEST_F(QVRTextViewTest, BlankTextAnswersNull)
{
    // Null, empty, whitespace and the literal words null and (null) all read back as a null
    // string, so isNull() is enough to recognise blank input.
    for (const QString &text : {QString(), QStringLiteral(""), QStringLiteral("   \n "), QStringLiteral("null"),
                                QStringLiteral("(null)")}) {
        view.setText(text);
        EXPECT_TRUE(view.text().isNull()) << qPrintable(text);
    }
}

TEST_F(QVRTextViewTest, AppendAndRemoveEmojiAtTheCursor)
{
    int changes = 0;
    view.setDidChangeHandler([&changes] { ++changes; });
    view.setText(QStringLiteral("ab"));
    QTextCursor cursor = view.textCursor();
    // Position 1 lies between a and b, so the emoji must go in at the cursor and not at the end.
    cursor.setPosition(1);
    view.setTextCursor(cursor);
    view.appendAttachmentText(kSmile);
    EXPECT_EQ(view.text(), QStringLiteral("a") + kSmile + QStringLiteral("b"));
    // The image takes one position, so the cursor moves from 1 to 2 although the text grew by four
    // characters.
    EXPECT_EQ(view.textCursor().position(), 2);
    // An unknown code is dropped, not inserted as plain text, and it adds nothing to the change
    // count: two changes for three calls.
    view.appendAttachmentText(QStringLiteral("[没有这个]"));
    EXPECT_EQ(view.text(), QStringLiteral("a") + kSmile + QStringLiteral("b"));
    EXPECT_EQ(changes, 2);
    view.removeLastAttachmentText();
    EXPECT_EQ(view.text(), QStringLiteral("ab"));
    // At position 0 there is nothing before the cursor, so the removal leaves the text alone.
    cursor.setPosition(0);
    view.setTextCursor(cursor);
    view.removeLastAttachmentText();
    EXPECT_EQ(view.text(), QStringLiteral("ab"));
}

TEST_F(QVRTextViewTest, OneBackspaceRemovesAMentionWhole)
{
    view.setText(QStringLiteral("你好"));
    // The trailing space belongs to the block, so one key press must take four characters.
    view.appendBlockText(QStringLiteral("@张三 "));
    ASSERT_EQ(view.textBlockRanges().size(), 1);
    view.moveCursor(QTextCursor::End);
    backspace();
    EXPECT_EQ(view.text(), QStringLiteral("你好"));
    EXPECT_TRUE(view.textBlockRanges().isEmpty());
    // Elsewhere a backspace deletes one character.
    backspace();
    EXPECT_EQ(view.text(), QStringLiteral("你"));
}

TEST_F(QVRTextViewTest, MentionAfterEmojiStillGoesWhole)
{
    view.setText(kSmile + QStringLiteral("好") + kStrong);
    view.appendBlockText(QStringLiteral("@李四 "));
    const QVRTextRange block = view.textBlockRanges().constFirst();
    // The location counts characters of the reported text, not document positions: 4 + 1 + 3 = 8,
    // where the document has only 3 positions before the mention.
    EXPECT_EQ(block.location, kSmile.size() + 1 + kStrong.size());
    view.moveCursor(QTextCursor::End);
    backspace();
    // Deleting with the text location unconverted would miss the mention, so both emoji and the
    // character between them are checked.
    EXPECT_EQ(view.text(), kSmile + QStringLiteral("好") + kStrong);
    EXPECT_EQ(view.attachmentCount(), 2);
}

TEST_F(QVRTextViewTest, EditedMentionIsNoLongerABlock)
{
    view.appendBlockText(QStringLiteral("@王五 "));
    view.moveCursor(QTextCursor::End);
    QTest::keyClicks(&view, QStringLiteral("x"));
    EXPECT_EQ(view.textBlockRanges().size(), 1);
    QTextCursor cursor = view.textCursor();
    // Position 2 is between 王 and 五, inside the block. Typing after the block left it tracked, but
    // a deletion inside it ends the tracking.
    cursor.setPosition(2);
    view.setTextCursor(cursor);
    backspace();
    EXPECT_TRUE(view.textBlockRanges().isEmpty());
    // With no block left to protect, removing the single character at the start is allowed.
    EXPECT_TRUE(view.shouldChangeTextInRange(QVRTextRange{0, 1}, QString()));
}

// Records each height it is told and can refuse a change through allow.
class HeightOwner : public QVRTextViewDelegate {
public:
    bool allow = true;
    QList<double> told;
    bool textViewHeightWillChange(QVRTextView *, double) override { return allow; }
    void textViewHeightDidChange(QVRTextView *, double height) override { told.append(height); }
};

TEST_F(QVRTextViewTest, HeightFollowsContentWithinBounds)
{
    HeightOwner owner;
    view.setQvrDelegate(&owner);
    view.setText(QStringLiteral("短"));
    const int oneLine = view.height();
    EXPECT_GE(oneLine, 30);
    EXPECT_LT(oneLine, 100);
    // The new minimum is above the height of one line, so the short text that follows gets exactly
    // 60.
    view.setMinHeight(60);
    view.setText(QStringLiteral("也短"));
    EXPECT_EQ(view.height(), 60);
    view.setMinHeight(30);
    QString longText;
    for (int i = 0; i < 30; ++i)
        longText += QStringLiteral("很长的一行文字\n");
    view.setText(longText);
    EXPECT_EQ(view.height(), 100);
    ASSERT_FALSE(owner.told.isEmpty());
    // The delegate hears the height after clamping, 100, and not the height of the thirty lines.
    EXPECT_DOUBLE_EQ(owner.told.constLast(), 100);
    view.setText(QStringLiteral("一\n二\n"));
    EXPECT_GE(view.height(), 30);
    EXPECT_LE(view.height(), 100);

    const int kept = view.height();
    // The same long text that reached 100 above now leaves the height as it was, because the owner
    // refuses the change.
    owner.allow = false;
    view.setText(longText);
    EXPECT_EQ(view.height(), kept);
}

TEST_F(QVRTextViewTest, PlaceholderShowsOnlyWhileEmpty)
{
    view.setPlaceholder(QStringLiteral("说点什么"));
    EXPECT_EQ(view.placeholderLabel()->text(), QStringLiteral("说点什么"));
    EXPECT_TRUE(view.placeholderLabel()->isVisible());
    // An image alone counts as content, so the placeholder goes even though no character was
    // typed.
    view.appendAttachmentText(kSmile);
    EXPECT_FALSE(view.placeholderLabel()->isVisible());
    view.setText(QString());
    EXPECT_TRUE(view.placeholderLabel()->isVisible());
}

TEST_F(QVRTextViewTest, FontChangeKeepsEmojiAndEmptiesBlankText)
{
    view.setText(QStringLiteral("x") + kSmile);
    QFont big = view.textFont();
    big.setPixelSize(30);
    view.setTextFont(big);
    EXPECT_EQ(view.text(), QStringLiteral("x") + kSmile);
    EXPECT_EQ(view.attachmentCount(), 1);
    view.setText(QStringLiteral("   "));
    view.setTextFont(big);
    // This looks at the document itself, since text() would answer null for leftover spaces too.
    EXPECT_TRUE(view.document()->isEmpty());
}

TEST_F(QVRTextViewTest, CopyGivesCodes)
{
    view.setText(QStringLiteral("a") + kSmile);
    view.selectAll();
    // The caller owns the returned data, so the smart pointer frees it.
    std::unique_ptr<QMimeData> data(view.createMimeDataFromSelection());
    EXPECT_EQ(data->text(), QStringLiteral("a") + kSmile);
}

} // namespace
