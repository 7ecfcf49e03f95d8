/*
 * Checks the heights and visible parts of the feed's and the detail screen's cells, configured
 * from records without loading a screen. Heights come from static calculate() methods that need
 * only the record, and those with a shared counterpart are tested as a difference from it, so a
 * change to the shared rule does not break them. Where parts are inspected, the cell is first
 * resized to its own calculated height, then configured, shown and settled, because visibility and
 * geometry count only after layout. Posts by 10001 are the login member's own; 10002 stands for
 * someone else.
 */
#include "WorkCycleFixture.h"

#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"
#include "Profession/WorkCycle/Cells/WorkCycleDetailCells.h"
#include "Profession/WorkCycle/Cells/WorkCycleTableViewCell.h"

#include "UIKit/RichText/QVRCoreLabel.h"
#include "Core/Screens/ControllerManager.h"
#include "ui/Button.h"
#include "ui/ViewController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"

#include <QtMath>

namespace {

// A bare post with no reminders, replies or place, so whatever a test adds accounts for the
// difference it measures.
std::shared_ptr<WorkCycleData> cyclePost(const QString &author, quint64 authority = 1)
{
    auto post = std::make_shared<WorkCycleData>();
    post->msgId = QStringLiteral("2345");
    post->mid = author;
    post->content = QStringLiteral("周末去爬山");
    post->authority = authority;
    return post;
}

// The first list names the login member along with 10003, the second only 10003. The pair
// separates a reader who was reminded from one who was not.
const QString kRemindsMe = QStringLiteral(R"([{"mid":"10001"},{"mid":"10003"}])");
const QString kRemindsOther = QStringLiteral(R"([{"mid":"10003"}])");

}  // namespace

// Subtracts the shared cell's height from this cell's for the same post, so the text's own height
// cancels out and only the additions remain: 20 for a mention line, 3 for the wider gap above
// replies.
TEST_F(WorkCycleTest, FeedRowsAddTheMentionLineAndAWiderReplyGapToTheSharedRule)
{
    struct Case {
        const char *name;
        QString author;
        QString warnMans;
        bool replies;
        bool failedLocal;
        float extra;  // over the shared praise cell's height
        QString mention;
    };
    // Who reads decides the line. The author sees the names he reminded, a reminded reader sees
    // only that he is meant, even though 10003 is in the list too, and another reader gets no line
    // and no height.
    const Case cases[] = {
        {"plain", "10002", {}, false, false, 0, {}},
        {"author reminding", "10001", kRemindsOther, false, false, 20, "提到了:王强"},
        {"reminded reader", "10002", kRemindsMe, false, false, 20, "提到了我"},
        {"other reader", "10002", kRemindsOther, false, false, 0, {}},
        {"with replies", "10002", {}, true, false, 3, {}},
        {"failed local", "10001", {}, true, true, 0, {}},
    };
    for (const Case &c : cases) {
        auto post = cyclePost(c.author);
        post->warnMans = c.warnMans;
        if (c.replies)
            post->replyList = QStringLiteral(R"([{"replyId":"1","mid":"10002","content":"好"}])");
        // A post that is local with transport status 2 counts as failed. The case has replies as
        // well, yet its extra is 0: the failure takes away the 3 that replies would add.
        if (c.failedLocal) {
            post->local = true;
            post->transportStatus = 2;
        }
        EXPECT_FLOAT_EQ(WorkCycleTableViewCell::calculate(*post) - PelmoShareWithFavourTableViewCell::calculate(*post),
                        c.extra)
            << c.name;
        EXPECT_EQ(WorkCycleTableViewCell::mentionText(*post), c.mention) << c.name;
    }
    // The reply area alone: 10 above the rows, 33 for a failed post.
    auto withReply = cyclePost("10002");
    withReply->replyList = QStringLiteral(R"([{"replyId":"1","mid":"10002","content":"好"}])");
    EXPECT_FLOAT_EQ(WorkCycleTableViewCell::heightForReply(*withReply),
                    PelmoShareWithFavourTableViewCell::heightForReply(*withReply) + 3);
    // Without replies the area has no height at all, so the gap must not be added on its own.
    EXPECT_FLOAT_EQ(WorkCycleTableViewCell::heightForReply(*cyclePost("10002")), 0);
}

TEST_F(WorkCycleTest, AFeedRowShowsScopeMarksAndPutsTheMentionLineAboveTheTimeRow)
{
    struct Case {
        const char *name;
        QString author;
        quint64 authority;
        bool lock;
        bool mans;
    };
    // The lock marks authority 2. The people button marks 3 and 4, but only for the author: a
    // reader of a post with authority 4 must not learn that it is hidden from somebody.
    const Case cases[] = {
        {"public", "10001", 1, false, false},   {"private", "10001", 2, true, false},
        {"shown to, author", "10001", 3, false, true}, {"hidden from, author", "10001", 4, false, true},
        {"hidden from, reader", "10002", 4, false, false},
    };
    // The scope's people list stands in registered (it is a screen of its own).
    if (!ControllerManager::contains(QStringLiteral("WorkCycleRemindMansViewController")))
        ControllerManager::registerScreen<ViewController>(QStringLiteral("WorkCycleRemindMansViewController"));
    for (const Case &c : cases) {
        WorkCycleTableViewCell cell;
        const auto post = cyclePost(c.author, c.authority);
        // The list names the login member, so the mention line appears in every case, whether he
        // is the author or a reader.
        post->warnMans = kRemindsMe;
        post->addr = QStringLiteral("北京市海淀区买卖街40号");
        post->adName = QStringLiteral("香山公园");
        // The calculated height is a float; rounding it up keeps a fraction of a pixel from
        // cutting off the last row.
        cell.resize(375, qCeil(WorkCycleTableViewCell::calculate(*post)));
        cell.configuration(post);
        cell.show();
        ScreenTestHelpers::settle();
        EXPECT_EQ(cell.lockView()->isVisible(), c.lock) << c.name;
        EXPECT_EQ(cell.btnMans()->isVisible(), c.mans) << c.name;
        ASSERT_TRUE(cell.atsLabel()->isVisible()) << c.name;
        // Under the text, the time row below it.
        const QRect mention = cell.atsLabel()->geometry();
        // QRect::bottom() is the last pixel inside the box, so boxes that touch pass and
        // overlapping by more than that pixel fails.
        EXPECT_GE(mention.top(), cell.content()->geometry().bottom()) << c.name;
        EXPECT_GE(cell.time()->geometry().top(), mention.bottom()) << c.name;
        EXPECT_LE(cell.time()->geometry().bottom(), cell.height()) << c.name;
        // The place line under the text, named by the place.
        EXPECT_TRUE(cell.labelPlace()->isVisible()) << c.name;
        // The post has both an address and a place name, and the name is the one shown.
        EXPECT_EQ(cell.labelPlace()->text(), QStringLiteral("香山公园")) << c.name;
        EXPECT_LE(cell.labelPlace()->geometry().bottom(), mention.top()) << c.name;
    }
}

TEST_F(WorkCycleTest, DetailRowsMeasureFromTheirRecords)
{
    // One line: the line (at least 17) and 33; more lines grow the row.
    WorkCycleReplyData shortReply;
    shortReply.mid = QStringLiteral("10002");
    shortReply.content = QStringLiteral("好");
    const float oneLine = WorkCycleDetailReplyTableViewCell::calculate(shortReply);
    // The lower bound is 17 + 33 = 50. Staying under 70 leaves the line up to 37, enough for font
    // differences but not for a second line of ordinary height.
    EXPECT_GE(oneLine, 50);
    EXPECT_LT(oneLine, 70);
    WorkCycleReplyData longReply = shortReply;
    longReply.content = QString(400, QChar(0x597D));
    EXPECT_GT(WorkCycleDetailReplyTableViewCell::calculate(longReply), oneLine * 2);

    // The praise line: at least 30, its text and 10 when taller than 20.
    WorkCycleReplyData praise;
    praise.type = 1;
    praise.content = QStringLiteral("李娜,王强");
    const float names = WorkCycleDetailFavourTableViewCell::calculate(praise);
    // A line of up to 20 gives the minimum of 30, and a taller one its own height plus 10. A
    // result under 40 therefore means the names took less than 30.
    EXPECT_GE(names, 30);
    EXPECT_LT(names, 40);
    praise.content = QString(300, QChar(0x5F20));
    EXPECT_GT(WorkCycleDetailFavourTableViewCell::calculate(praise), names * 2);

    const auto post = cyclePost("10002");
    EXPECT_FLOAT_EQ(WorkCycleDetailHeadTableViewCell::calculate(*post),
                    PelmoBaseShareSingleHeadTableViewCell::calculate(*post) + 35);
    // The delete button shows on the member's own post only.
    for (const char *author : {"10001", "10002"}) {
        WorkCycleDetailHeadTableViewCell head;
        const auto own = cyclePost(QLatin1String(author));
        head.resize(375, qCeil(WorkCycleDetailHeadTableViewCell::calculate(*own)));
        head.configurationWith(own);
        head.show();
        ScreenTestHelpers::settle();
        EXPECT_EQ(head.btnDelete()->isVisible(), QLatin1String(author) == kMid) << author;
        // The action toggles: the first call shows the reply controls and the second hides them,
        // whoever wrote the post.
        head.btnReplyAction();
        EXPECT_TRUE(head.isReplyShown());
        head.btnReplyAction();
        EXPECT_FALSE(head.isReplyShown());
    }
}

TEST_F(WorkCycleTest, ARecycledDetailReplyRowShowsNothingOfTheReplyBefore)
{
    auto reply = std::make_shared<WorkCycleReplyData>();
    reply->mid = QStringLiteral("10002");
    reply->content = QStringLiteral("好");
    reply->gmtCreate = QStringLiteral("1700000000000");
    WorkCycleDetailReplyTableViewCell cell;
    cell.resize(375, qCeil(WorkCycleDetailReplyTableViewCell::calculate(*reply)));
    cell.configuration(reply, nullptr);
    cell.show();
    ScreenTestHelpers::settle();
    // The fields must be filled before reuse, or finding them empty afterwards would prove
    // nothing.
    ASSERT_FALSE(cell.name()->text().isEmpty());
    ASSERT_FALSE(cell.time()->text().isEmpty());
    // Reuse has to clear name, time and picture itself, so that the next reply's row never shows
    // the previous author, not even until its own data is set.
    cell.prepareForReuse();
    EXPECT_TRUE(cell.name()->text().isEmpty());
    EXPECT_TRUE(cell.time()->text().isEmpty());
    EXPECT_TRUE(cell.mlogo()->image().isNull());
}
