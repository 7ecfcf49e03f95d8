// The draft row and the reply row on the offscreen platform.

#include "../../../ChosenFontSizeFixture.h"
#include "CRMVisitFixture.h"

#include "Profession/CRM/Visit/Cells/CRMFeedHeadCells.h"
#include "Profession/CRM/Visit/Cells/CRMListTableViewCell.h"
#include "Profession/CRM/Visit/Cells/CRMMainReplyTableViewCell.h"
#include "Profession/CRM/Visit/Cells/CRMVisitListTableViewCell.h"
#include "Profession/CRM/Visit/Model/CRMVisitData.h"
#include "ui/Button.h"
#include "ui/ScreenTestHelpers.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "foundation/UserDefaults.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QtMath>

// Checks the draft row, the reply row, the follow-up header and the record row by configuring real
// cells and reading back their labels. For the rows whose height depends on text or font, the
// static measuring function is compared with what the laid-out cell needs. The chosen font size is
// shared state that measuring and drawing both read, so each test sets it before it measures.
// Comparisons of text heights allow one pixel for rounding.
TEST_F(CRMVisitTest, TheDraftRowShowsItsTimePlaceAndWhetherItIsOnTheServer)
{
    // Given in local time with 42 seconds, which the row leaves out: it shows "03-01 09:05".
    const qint64 firstOfMarch = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 42)).toMSecsSinceEpoch();
    struct Case {
        const char *id;
        const char *state;
    };
    // Only the id decides the state: an empty one reads as saved as a draft, one such as "880001"
    // as synchronised.
    for (const Case &c : {Case{"", "拜访记录，已存为草稿"}, Case{"880001", "拜访记录，已同步"}}) {
        auto draft = std::make_shared<CRMDraftData>();
        draft->id = QString::fromUtf8(c.id);
        draft->Place = QStringLiteral("03-01 09:05 晨光咖啡馆");
        draft->recordDate = QString::number(firstOfMarch);
        CRMListTableViewCell cell;
        cell.resize(375, CRMListTableViewCell::calculate(draft));
        cell.configuration(draft);
        EXPECT_EQ(cell.textLab()->text(), QString::fromUtf8(c.state));
        EXPECT_EQ(cell.visitTimeLab()->text(), QStringLiteral("03-01 09:05"));
        EXPECT_EQ(cell.visitAddLab()->text(), QStringLiteral("03-01 09:05 晨光咖啡馆"));
        EXPECT_EQ(CRMListTableViewCell::calculate(draft), 55);
    }
    // A draft without time or place leaves those labels as they were.
    CRMListTableViewCell reused;
    auto full = std::make_shared<CRMDraftData>();
    full->recordDate = QString::number(firstOfMarch);
    full->Place = QStringLiteral("旧地点");
    reused.configuration(full);
    reused.configuration(std::make_shared<CRMDraftData>());
    EXPECT_EQ(reused.visitAddLab()->text(), QStringLiteral("旧地点"));
    EXPECT_EQ(reused.textLab()->text(), QStringLiteral("拜访记录，已存为草稿"));
}

TEST_F(CRMVisitTest, ReplyRowsAreMeasuredWithTheFontTheyDrawWithAtEverySize)
{
    ChosenFontSize chosen(16, kMid);
    const auto shortReply = replyOf(replyJson("9500000001", "9600000001", "10002", QStringLiteral("好")));
    const auto longReply = replyOf(replyJson("9500000001", "9600000002", "10003", QString(120, QChar(0x4E2D))));
    // The text is 238 wide on a 320 screen and takes up the whole difference on a wider one: on
    // 375 it is 238 + 375 - 320 = 293.
    EXPECT_EQ(CRMMainReplyTableViewCell::textWidth(), 238 + QVRScreen::width() - 320);
    QList<int> longHeights;
    for (const int size : {16, 20}) {
        // The same reply objects are measured at both sizes, so a layout kept from size 16 must
        // not be used again at 20.
        chosen.set(size);
        const int height = CRMMainReplyTableViewCell::calculate(*longReply);
        EXPECT_GE(CRMMainReplyTableViewCell::calculate(*shortReply), CRMMainReplyTableViewCell::kMinimumHeight) << size;
        EXPECT_LT(CRMMainReplyTableViewCell::calculate(*shortReply), height) << size;
        // The drawn label needs what was measured.
        CRMMainReplyTableViewCell cell;
        cell.resize(QVRScreen::width(), height);
        cell.configuration(*longReply);
        EXPECT_EQ(cell.label()->font().pixelSize(), CRMMainReplyTableViewCell::textFont().pixelSize()) << size;
        // The row keeps 6 of its height for spacing, so the label must fit into the rest, give or
        // take one pixel.
        EXPECT_GE(height - 6, cell.label()->sizeHint().height() - 1) << size;
        // Makes sure the long text really takes up height, as a label with next to no height would
        // pass the check above.
        EXPECT_GT(cell.label()->sizeHint().height(), 25) << size;
        longHeights.append(height);
        // Dropping the cached layout measures the same again.
        CRMMainReplyTableViewCell::clearup({longReply});
        EXPECT_EQ(CRMMainReplyTableViewCell::calculate(*longReply), height) << size;
    }
    // Bigger type needs a taller row; equal heights would mean that the second pass had used the
    // first one's layout.
    EXPECT_GT(longHeights.at(1), longHeights.at(0));
}

// The follow-up header's client name and contact persons take the chosen
// size, and the row grows so that both lines of persons still show.
TEST_F(CRMVisitTest, TheFollowUpHeaderGrowsWithTheChosenSize)
{
    const QString people = QStringLiteral("张三丰、李四海、王五福、赵六顺、钱七宝、孙八方、周九州、吴十全、郑十一");
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMid);
        CRMFollowHeadTableViewCell cell;
        // Measured after the size is chosen and before the cell is built, as a table asks for a
        // row's height first.
        const int height = CRMFollowHeadTableViewCell::heightFor(people);
        cell.resize(QVRScreen::width(), height);
        cell.configuration(QStringLiteral("上海某某贸易有限公司"), people);
        cell.show();
        ScreenTestHelpers::settle();
        const Label *company = cell.companysLab();
        const Label *linkMan = cell.linkManLab();
        // Sizes scale from a base of 16 and are rounded: at 20 the name gets 17 * 20 / 16 = 21.25,
        // so 21, and the contact persons 17.5, so 18.
        EXPECT_EQ(company->font().pixelSize(), qRound(17 * c.size / 16.0));
        EXPECT_EQ(linkMan->font().pixelSize(), qRound(14 * c.size / 16.0));
        EXPECT_GE(company->height(), QFontMetrics(company->font()).height() - 1);
        // Room for two lines is needed, as the long list of persons does not fit on one.
        EXPECT_GE(linkMan->height(), 2 * QFontMetrics(linkMan->font()).lineSpacing() - 1);
        EXPECT_LE(company->geometry().bottom(), linkMan->geometry().top());
        EXPECT_LE(linkMan->geometry().bottom(), height);
        // Without contact persons the row is shorter, but the client's name must still end inside
        // it.
        EXPECT_GT(CRMFollowHeadTableViewCell::heightFor(QString()), company->geometry().bottom());
        // At the base size the scaled layout has to match the fixed heights and positions exactly,
        // so scaling changes nothing for a member who keeps 16.
        if (c.size == 16) {
            EXPECT_EQ(height, CRMFollowHeadTableViewCell::kLinkManHeight);
            EXPECT_EQ(CRMFollowHeadTableViewCell::heightFor(QString()), CRMFollowHeadTableViewCell::kHeight);
            EXPECT_EQ(linkMan->geometry(), QRect(15, 44, QVRScreen::width() - 30, 40));
        }
    }
}

// A short name shows whole at every size; a long one gives way to the
// record's kind and status, which always show whole.
TEST_F(CRMVisitTest, ARecordRowShowsTheStatusWholeAndTheClientsNameAsFarAsItFits)
{
    ChosenFontSize chosen(16, kMid);
    const QString longName = QStringLiteral("杭州示例贸易进出口集团股份有限公司华东区域分公司");
    for (const FontSizeCase &c : kFontSizes) {
        chosen.set(c.size);
        // The same row is built with a name that fits and one that does not, at each size, so both
        // branches below are run.
        for (const QString &name : {QStringLiteral("杭州示例贸易"), longName}) {
            SCOPED_TRACE(std::string(c.name) + " " + name.toStdString());
            auto record = std::make_shared<CRMVisitData>();
            record->content = QStringLiteral("回访");
            record->customerName = name;
            record->recordDate = QStringLiteral("1000");
            record->type = QStringLiteral("1");
            record->busiStatus = QStringLiteral("2");
            CRMVisitListTableViewCell cell;
            cell.setCType(QStringLiteral("1"));
            cell.configuration(record);
            // The measured height may have a fraction; rounding up keeps the last pixel row from
            // being cut off.
            cell.resize(QVRScreen::width(), qCeil(CRMVisitListTableViewCell::calculate(*record)));
            cell.show();
            ScreenTestHelpers::settle();
            Button *client = cell.companyBut();
            Label *plan = cell.planLab();
            ASSERT_TRUE(client->isVisibleTo(&cell));
            EXPECT_EQ(plan->QLabel::text(), QStringLiteral("拜访记录 · 意向"));
            // The text's own width is compared with the label's, so a shortened status would fail
            // here even though its text is complete.
            EXPECT_LE(UIStyle::textWidth(plan->font(), plan->text()), plan->width());
            EXPECT_LE(plan->geometry().right(), cell.width());
            // The name has to end where the status begins, so it is the name that gives up room.
            EXPECT_LE(client->geometry().right(), plan->geometry().left());
            if (name == longName) {
                // U+2026 is the ellipsis: the long name is shown cut short, while the short one
                // has to match in full.
                EXPECT_TRUE(client->shownTitle().endsWith(QChar(0x2026))) << client->shownTitle().toStdString();
            } else {
                EXPECT_EQ(client->shownTitle(), name);
            }
            EXPECT_GE(client->height(), client->fontMetrics().height()) << client->height();
            EXPECT_GE(plan->height(), plan->fontMetrics().height());
            // The time row below the client line does not overlap it.
            EXPECT_GE(cell.time()->geometry().top(), client->geometry().bottom());
        }
    }
}
