/*
 * Exercises the approval detail screen, its table cells, its approver editor and its attachment
 * grid. The plain tests build cells or call static size functions directly, several of them once
 * per chosen font size. The fixture tests open the whole screen in a window, act through its
 * methods, and then wait on the event loop, because answers arrive later. They check three sides
 * of one action: the request the gateway recorded, the gateway's own record, and what the screen
 * shows. The gateway's handlers and request log are shared within a test, so handlers are swapped
 * before the action they affect, and request counts are taken beforehand and compared afterwards.
 */
#include "ApprovalFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Approval/Detail/ApprovalDakaCells.h"
#include "Profession/Approval/Detail/ApprovalDetailCells.h"
#include "Profession/Approval/Detail/ApprovalDetialViewController.h"
#include "Profession/Approval/Detail/ApprovalProgressCells.h"
#include "Profession/Approval/Detail/QVRShowImageControlInApproval.h"
#include "Profession/Approval/Detail/editPeopleViewController.h"
#include "Profession/Approval/Model/ApprovalDetailedData.h"
#include "Profession/Approval/Model/ApprovalProgressData.h"
#include "Profession/Approval/Model/ApprovalStorageKeyModel.h"
#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/Share/WeiboToolBar.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/CustomAlertViewController.h"
#include "component/text/TextDraftStorage.h"

#include "UIKit/QVRTextView.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QFontMetrics>

#include <QFontMetricsF>
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

// Adds to the base fixture one window with a navigation stack, and helpers that act on the screen
// the way its own controls do. The base supplies the ids and the gateways the tests talk to.
class ApprovalDetailTest : public ApprovalTest {
protected:
    // The window goes first, so that the screens shown in it are closed before the base fixture
    // takes down what it set up.
    void TearDown() override
    {
        window.reset();
        ApprovalTest::TearDown();
    }

    // Opens the detail by id over a list stand-in, as the notification list does.
    ApprovalDetialViewController *open(const QString &aId, std::function<void()> dealt = {})
    {
        // An empty controller lies under the detail, so the stack still has a screen to show when
        // the detail closes itself, as it does after a withdrawal.
        auto *root = new ViewController();
        window = std::make_unique<Window>();
        auto *navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The screen is made by its identifier, and its inputs are set as properties before the
        // push, so that the id is there when the screen first loads.
        auto *screen = qobject_cast<ApprovalDetialViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(ApprovalDetialViewController::kIdentifier));
        screen->setProperty("aId", aId);
        // The property holds exactly a std::function<void()>. A lambda passed to open() has
        // already become one at the parameter, and a QVariant made from the bare lambda would have
        // another type.
        if (dealt)
            screen->setProperty("dealCallBack", QVariant::fromValue(dealt));
        UIViewControllerPelmo::setCoId(screen, kCoId);
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        // The result of the wait is dropped, so a load that never completes still returns a
        // screen. Tests that depend on the loaded record assert loadComplete() themselves.
        waitUntil([screen] { return screen->loadComplete(); });
        return screen;
    }
    static QString draft(const QString &aId, const QString &replyId)
    {
        // The key joins the approval's id with the reply's id; an empty reply id stands for the
        // reply to the approval itself. Flushing first lets the load see what was just typed. No
        // draft and an empty draft both come back as an empty string.
        ApprovalBaseStorageKeyModel key(aId, replyId);
        TextDraftStorage::flush();
        return TextDraftStorage::load(TextDraftStorage::prepareKey(key, 0)).value_or(QString());
    }
    // Opens the reply bar (for `reply` or the approval), types and sends.
    void sendReply(ApprovalDetialViewController *screen, const QString &text,
                   const std::shared_ptr<ApprovalReplyData> &reply = nullptr)
    {
        // A null reply opens the bar for the approval itself; otherwise it opens for that reply.
        // The choice also decides which draft key the text belongs to and whether the request
        // carries upId.
        if (reply)
            screen->shareCellReplyForReply(nullptr, reply, screen->data());
        else
            screen->shareCellReplyForShare(nullptr, screen->data());
        // Replaces the whole text, including a draft the bar may have restored on opening, so what
        // is sent is exactly `text`.
        screen->toolBar()->internalTextView()->setPlainText(text);
        screen->toolBar()->send();
    }

    // The approver editor from the detail's menu; null when it did not open.
    editPeopleViewController *openEditor(ApprovalDetialViewController *screen)
    {
        // print() brings up the menu sheet, and the entry is then picked by its title. An approval
        // whose menu lacks that entry yields null here instead of a wait.
        screen->print();
        if (!ScreenTestHelpers::chooseSheetItem(QStringLiteral("修改审批/知会人"), window.get()))
            return nullptr;
        // The wait goes by object name and its result is not checked; if another screen is still
        // on top, the cast below gives null, which callers assert on.
        waitUntil([this] { return ScreenTestHelpers::topScreen(window.get())->objectName() == "editPeopleViewController"; });
        return qobject_cast<editPeopleViewController *>(ScreenTestHelpers::topScreen(window.get()));
    }

    // Empty until open() is called. Another open() replaces the window, so a screen pointer from
    // an earlier call must not be used after that.
    std::unique_ptr<Window> window;
};

// The menu depends on three numbers alone, so a table covers it without a screen. Printing is
// offered in each case, even for all zeros.
TEST(ApprovalDetailMenu, EntriesByRelationStateAndKind)
{
    const QString clone = QStringLiteral("克隆"), people = QStringLiteral("修改审批/知会人"),
                  modify = QStringLiteral("修改"), print = QStringLiteral("打印");
    // With mType 1, cloning is offered for aType 1 and 2 in states 1, 4 and 8, but not for aType
    // 3, and editing people only in state 1. With mType 2 or 3, state 1 gives one editing entry:
    // modify for aType 2, people for the others. In states 3 and 4 those two are left with
    // printing.
    const struct {
        qint64 mType, aStatus, aType;
        QStringList entries;
    } cases[] = {
        {1, 1, 1, {clone, people, print}}, {1, 1, 2, {clone, people, print}}, {1, 1, 3, {people, print}},
        {1, 3, 3, {print}},                {1, 4, 1, {clone, print}},         {1, 8, 2, {clone, print}},
        {2, 1, 1, {people, print}},        {3, 1, 3, {people, print}},        {2, 1, 2, {modify, print}},
        {3, 1, 2, {modify, print}},        {2, 3, 1, {print}},                {3, 4, 2, {print}},
        {0, 0, 0, {print}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApprovalDetialViewController::menuEntries(c.mType, c.aStatus, c.aType), c.entries)
            << c.mType << "/" << c.aStatus << "/" << c.aType;
}

TEST(ApprovalDetailCells, ReasonHoursAndClockRecords)
{
    ApprovalShiyouCell reason;
    const QStringList texts{QStringLiteral("事由：外出"), QStringLiteral("事由：出差"), QStringLiteral("事由：请假"),
                            QStringLiteral("事由：其他")};
    // Codes start at 1 and the list at 0, hence code - 1: code 3 must show texts[2].
    for (int code = 1; code <= 4; ++code) {
        reason.setShiyouType(code);
        EXPECT_EQ(reason.shiyouLabel()->text(), texts[code - 1]);
    }
    reason.setShiyouType(5);  // unknown: unchanged
    EXPECT_EQ(reason.shiyouLabel()->text(), texts[3]);

    ApprovalShichangCell hours;
    // The hours are shown with one decimal even when whole, so 3 reads 3.0 and not 3.
    hours.setHour(2.5f);
    EXPECT_EQ(hours.hourLabel()->text(), QStringLiteral("请假：2.5小时"));
    hours.setHour(3.0f);
    EXPECT_EQ(hours.hourLabel()->text(), QStringLiteral("请假：3.0小时"));

    // Local midnight of the record's day. Times are milliseconds since the epoch written as text:
    // at(8, 58) is midnight plus 538 minutes, or 32,280,000 ms.
    const qint64 day = QDateTime(QDate(2026, 12, 15), QTime(0, 0)).toMSecsSinceEpoch();
    const auto at = [day](int h, int m) { return QString::number(day + (h * 60 + m) * 60000LL); };
    // The expected text is the status words, a space and the time in brackets, so a record with
    // nothing to remark on starts with a space. The word for a late mark follows the kind, not the
    // type: type 2 with kind 3 still reads as late, while kind 4 reads as leaving early. Midnight
    // ending the day counts as the same day; one minute later gets the next-day prefix. Without a
    // time the text says which clocking did not happen, and kind 7 gives nothing.
    const struct {
        QString type, kind, time, locus, late;
        QString status;
    } records[] = {
        {"1", "1", at(8, 58), "", "", QStringLiteral(" (08:58)")},
        {"1", "1", at(9, 12), "2", "2", QStringLiteral("范围外 迟到 (09:12)")},
        {"2", "4", at(17, 0), "", "2", QStringLiteral("早退 (17:00)")},
        {"2", "3", at(9, 1), "", "2", QStringLiteral("迟到 (09:01)")},
        {"1", "2", QString::number(day + 86400000LL), "", "", QStringLiteral(" (00:00)")},
        {"1", "2", QString::number(day + 86400000LL + 60000), "", "", QStringLiteral(" 次日(00:01)")},
        {"2", "4", "", "", "", QStringLiteral("未签退")},
        {"1", "1", "", "", "", QStringLiteral("未签到")},
        {"1", "7", "", "", "", QString()},
    };
    for (const auto &r : records) {
        AttendRecordData record;
        record.type = r.type;
        record.attendType = r.kind;
        record.attendTime = r.time;
        record.locusStatus = r.locus;
        record.timeStatus = r.late;
        // The day each time is compared with; the next-day prefix depends on it.
        record.recordDate = day;
        EXPECT_EQ(ApprovalDakaDetialCell::statusText(record), r.status) << r.kind.toStdString() << r.time.toStdString();
    }
    // A record that has an address but no time must not show the address, since nobody clocked in
    // or out there. The on/off label is still filled, from the type.
    ApprovalDakaDetialCell row;
    auto missing = std::make_shared<AttendRecordData>();
    missing->type = QStringLiteral("2");
    missing->attendType = QStringLiteral("4");
    missing->addr = QStringLiteral("somewhere");
    row.configuration(missing);
    EXPECT_EQ(row.onOffLabel()->text(), QStringLiteral("下班"));
    EXPECT_TRUE(row.locationLabel()->text().isEmpty());
}

// The detail's texts are drawn at the screen layer's sizes, the same unit as
// every other screen's, and the rows measured in the font they draw.
TEST(ApprovalDetailCells, TextsTakeTheDesignedSizeTimesTheChosenScale)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The chosen size lasts for one pass of the loop and is set before the cell is built, so
        // fonts and measures in that pass use the same scale.
        ChosenFontSize chosen(c.size);
        auto approval = std::make_shared<ApprovalData>();
        approval->content = QStringLiteral("短");
        ApprovalRootCell cell;
        cell.configuration(approval);
        // The designed size is for a chosen size of 16 and scales from there: a chosen size of 20
        // would give 14 * 20 / 16 = 17.5, rounded to 18.
        EXPECT_EQ(cell.contentLab()->font().pixelSize(), qRound(14 * c.size / 16.0));
        EXPECT_EQ(cell.caption()->font().pixelSize(), qRound(14 * c.size / 16.0));
        EXPECT_EQ(ApprovalReplyTableViewCell::replyFont().pixelSize(), qRound(14 * c.size / 16.0));
        // The row is one line plus 23, but never under 44: a line of 21 or less stays at 44, and a
        // line of 25 needs 48. The tolerance of 1 covers the rounding of the font's height.
        const int line = QFontMetrics(cell.contentLab()->font()).height();
        EXPECT_NEAR(ApprovalRootCell::calculate(*approval), qMax(44, line + 23), 1.0);
    }
}

TEST(ApprovalDetailCells, TheReplyButtonShowsItsTitleWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto approval = std::make_shared<ApprovalData>();
        approval->aNo = QStringLiteral("1");
        Detailed2TableViewCell cell;
        // The cell gets the height its own measure returns, as it would in the table; a fixed
        // height could hide a button that no longer fits.
        cell.resize(375, int(Detailed2TableViewCell::calculate(*approval)));
        cell.configuration(approval);
        cell.show();
        ScreenTestHelpers::settle();
        const Button *reply = cell.replyBut();
        const QRect box = reply->geometry();
        // The button has to hold its title in both directions without reaching the applicant's
        // label on its left, the right edge of the content or anything below 88.
        EXPECT_GE(box.width(), reply->sizeHint().width());
        EXPECT_GE(box.height(), QFontMetrics(reply->font()).height());
        EXPECT_LE(cell.shenqingren()->geometry().right(), box.left());
        EXPECT_LE(box.right(), cell.contentView()->width());
        EXPECT_LE(box.bottom(), 88);
        // At the standard size the box is pinned exactly: 60 wide starting 70 from the right edge,
        // which leaves a margin of 10. At other sizes only the limits above apply.
        if (c.size == 16) {
            EXPECT_EQ(box, QRect(cell.contentView()->width() - 70, 51, 60, 30));
        }
    }
}

TEST(ApprovalDetailCells, HeightsFromTheDataAlone)
{
    // An empty step is 49 high when it is itself passed as the second argument and 30 higher when
    // that argument is null. A remark adds to the height by its text.
    ApprovalProgressData step;
    EXPECT_DOUBLE_EQ(ApprovalProgressTableViewCell::calculate(step, &step), 49);
    EXPECT_DOUBLE_EQ(ApprovalProgressTableViewCell::calculate(step, nullptr), 79);
    step.content = QStringLiteral("同意");
    EXPECT_GT(ApprovalProgressTableViewCell::calculate(step, &step), 54);

    // Without content the row takes no height at all; with any content it is at least 44.
    ApprovalData approval;
    EXPECT_DOUBLE_EQ(ApprovalRootCell::calculate(approval), 0);
    approval.content = QStringLiteral("短");
    const double oneLine = ApprovalRootCell::calculate(approval);
    EXPECT_GE(oneLine, 44);
    // Each of the 400 letters becomes a character and a space, so the text is 800 long and is
    // bound to wrap over many lines.
    approval.content = QString(400, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("长 "));
    EXPECT_GT(ApprovalRootCell::calculate(approval), oneLine + 100);

    // The cell is built from blocks of 44: three make 132, and a list of notified people, kept as
    // JSON text, adds a fourth for 176. Each reply then adds its own measured height plus 10.
    EXPECT_DOUBLE_EQ(Detailed2TableViewCell::calculate(approval), 132);
    approval.lNMans = QStringLiteral("[\"10002\",\"10003\"]");
    EXPECT_DOUBLE_EQ(Detailed2TableViewCell::calculate(approval), 176);
    auto reply = std::make_shared<ApprovalReplyData>();
    reply->rpId = QStringLiteral("1");
    reply->content = QStringLiteral("好");
    approval.addReply(reply);
    EXPECT_DOUBLE_EQ(Detailed2TableViewCell::calculate(approval), 176 + ApprovalReplyTableViewCell::calculate(*reply) + 10);

    // One line of 44 is the minimum, and each field that has text adds another: four fields give 5
    // * 44 = 220, and the remark makes it 264.
    ApprovalDetailedData line;
    EXPECT_DOUBLE_EQ(Detailed1TableViewCell::calculate(line), 44);
    line.paymentMethodType = line.paymentType = line.source = line.opposite = QStringLiteral("x");
    EXPECT_DOUBLE_EQ(Detailed1TableViewCell::calculate(line), 220);
    line.content = QStringLiteral("备注");
    EXPECT_DOUBLE_EQ(Detailed1TableViewCell::calculate(line), 264);
}

TEST(ApprovalDetailCells, TheApproversNameEndsAboveThePendingBadge)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        ApprovalProgressData step;
        // Measured inside the loop, after the size is chosen, because the row has to grow with the
        // font to keep the name and the badge apart.
        const int height = int(ApprovalProgressTableViewCell::calculate(step, &step));
        if (c.size == 16) {
            EXPECT_EQ(height, 49);
        }
        ApprovalProgressTableViewCell row;
        row.resize(375, height);
        row.show();
        ScreenTestHelpers::settle();
        const Label *name = row.nameApprovaler();
        const Label *badge = row.timeLabel();
        EXPECT_EQ(name->font().pixelSize(), qRound(14 * c.size / 16.0));
        EXPECT_EQ(badge->font().pixelSize(), qRound(11 * c.size / 16.0));
        // The name is drawn centred in its label, one line of its font high.
        const double textBottom = name->geometry().center().y() + QFontMetricsF(name->font()).height() / 2;
        // Half a pixel is allowed because the label's centre is a whole pixel while half the
        // font's height need not be.
        EXPECT_LE(textBottom, badge->geometry().top() + 0.5);
        EXPECT_LE(badge->geometry().bottom(), height);
        EXPECT_GE(badge->height(), QFontMetrics(badge->font()).height());
    }
}

TEST(ApprovalDetailCells, TheContentIsLaidOutAtTheWidthItIsMeasuredAt)
{
    // Texts that end near the line's end, one character more each time: the
    // row is as high as its measure, the label as wide, and so every line
    // the label needs fits.
    ApprovalData approval;
    // One row serves all the texts, so the test also shows that a reused row is laid out afresh
    // for each new content.
    ApprovalRootCell row;
    row.resize(375, 44);
    row.show();
    QString text = QStringLiteral("采购办公用品一批");
    for (int i = 0; i < 40; ++i) {
        // Every third character is a wide one and the rest are narrow digits, so the line's end
        // moves in uneven steps and the break falls at different points.
        text += i % 3 ? QStringLiteral("1") : QStringLiteral("价");
        approval.content = text + QStringLiteral("，已附报价单");
        // The height is set from the measure before the content goes in, as a table would do it.
        row.resize(375, int(ApprovalRootCell::calculate(approval)));
        row.configuration(std::make_shared<ApprovalData>(approval));
        ScreenTestHelpers::settle();
        const Label *label = row.contentLab();
        // Measures again at the width the label really got. If calculate() assumed a wider label
        // than the layout gives, some text here would need one line more than its height allows.
        const double needed = ApprovalDetailSizes::measured(approval.content, 14, label->width());
        EXPECT_LE(needed, label->height() + 0.5) << qPrintable(approval.content) << " at " << label->width();
        EXPECT_LE(label->geometry().right(), 375);
    }
}

TEST_F(ApprovalDetailTest, TheAmountHeaderTakesTheChosenSizeAndGrowsWithIt)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *screen = open(QStringLiteral("7300000002"));
        ASSERT_TRUE(screen->loadComplete());
        // The amount is checked for visibility first, because the sizes of a hidden header would
        // say nothing.
        ASSERT_TRUE(screen->moneyLab()->isVisible());
        const QWidget *header = screen->moneyLab()->parentWidget();
        struct Line {
            const Label *label;
            double designed;
        };
        // Each label is paired with its designed size at 16. The name in the trace tells which of
        // the three failed.
        for (const Line &line : {Line{screen->money(), 13}, Line{screen->moneyLab(), 24}, Line{screen->rMony(), 16}}) {
            SCOPED_TRACE(line.label->objectName().toStdString());
            EXPECT_EQ(line.label->font().pixelSize(), qRound(line.designed * c.size / 16.0));
            // Within the pixel the designed boxes are short of a line at the standard size.
            EXPECT_GE(line.label->height(), QFontMetrics(line.label->font()).height() - 1);
            EXPECT_LE(line.label->geometry().bottom(), header->height());
        }
        EXPECT_LE(screen->money()->geometry().bottom(), screen->moneyLab()->geometry().top());
        if (c.size == 16) {
            EXPECT_EQ(header->height(), ApprovalDetialViewController::kHeaderHeight);
            EXPECT_EQ(screen->moneyLab()->geometry(), QRect(20, 36, header->width() / 2, 34));
        }
        // Closes the screen while this pass's size is still chosen. open() alone would build the
        // next window before letting go of the old one.
        window.reset();
    }
}

TEST_F(ApprovalDetailTest, AnApproverDecidesOnceAndARefusalLeavesTheBarUsable)
{
    // Counts the calls of the screen's callback, which must come once for a decision that went
    // through and not at all for a refused one.
    int dealt = 0;
    auto *screen = open(kSupplies, [&dealt] { ++dealt; });
    ASSERT_TRUE(screen->loadComplete());
    EXPECT_EQ(screen->title(), QStringLiteral("我的审批"));
    EXPECT_FALSE(screen->viewDeal()->isHidden());
    EXPECT_TRUE(screen->viewChehui()->isHidden());
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 6);
    ASSERT_TRUE(stored(kSupplies));

    // Refused first: the server's text, and the bar works again.
    gateway.on(1822, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("还没有轮到你审批")}};
    });
    screen->agreeClick();
    ASSERT_TRUE(screen->alertAgree());
    screen->disagreeClick();  // one dialog at a time
    EXPECT_FALSE(screen->alertDisAgree());
    // Confirming with an empty remark sends the decision. hadDeal() is set at once and blocks
    // further decisions until the answer comes; a refusal has to clear it, or the approver could
    // not try again.
    screen->AlertViewConfirmWithMsssage(screen->alertAgree(), QString());
    EXPECT_TRUE(screen->hadDeal());
    ASSERT_TRUE(waitUntil([screen] { return !screen->hadDeal(); }));
    EXPECT_EQ(dealt, 0);

    approvalsGateway->install();  // the real answers again
    screen->agreeClick();
    screen->AlertViewConfirmWithMsssage(screen->alertAgree(), QString());
    // The same click that opened a dialog before must do nothing while the request is on its way,
    // or one approver could decide twice.
    screen->agreeClick();  // under way: nothing opens
    EXPECT_FALSE(screen->alertAgree());
    ASSERT_TRUE(waitUntil([&dealt] { return dealt == 1; }));
    const GatewayRequest sent = gateway.requests(1822).last();
    // Agreement is sent as 13, the value the gateway later holds as this member's dStatus. An
    // empty remark is left out of the request altogether, not sent as an empty field.
    EXPECT_EQ(sent.value("aStatus"), QStringLiteral("13"));
    EXPECT_FALSE(sent.pairs.contains(QStringLiteral("content")));
    // The shown record changes first, then the reload finishes and the bar goes. Waiting for both
    // keeps the check of the gateway's record from running early.
    ASSERT_TRUE(waitUntil([screen] { return screen->data()->dStatus == ApprovalData::kAgreed; }));
    ASSERT_TRUE(waitUntil([screen] { return screen->loadComplete() && screen->viewDeal()->isHidden(); }));
    EXPECT_EQ(approvalsGateway->approval(kSupplies, kMid).value("dStatus").toInt(), 13);
}

// A colleague's change to the shown approval reads it again; the approver's
// bar stays while it does, and stays when that read fails.
TEST_F(ApprovalDetailTest, AChangeToTheShownApprovalKeepsTheApproversBarWhileItIsReadAgain)
{
    auto *screen = open(kSupplies);
    ASSERT_TRUE(screen->loadComplete());
    ASSERT_FALSE(screen->viewDeal()->isHidden());

    // The count is taken before the announcement, so that the wait below can tell the new read
    // from the one made on opening.
    const qsizetype asked = gateway.requests(1816).size();
    // The handler in place until now is kept, so that the second half of the test can restore it.
    const auto detail = gateway.loseAnswers(1816);
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Approval, kSupplies);
    // Checked at once, before any answer could arrive, and again after the request was made:
    // hiding the bar during a reload would take the decision away from the approver.
    EXPECT_FALSE(screen->viewDeal()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1816).size() > asked; }));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(screen->viewDeal()->isHidden());
    EXPECT_TRUE(screen->viewChehui()->isHidden());

    // Once it can be read, the applicant's withdrawal takes the bar away.
    gateway.onRaw(1816, detail);
    // The withdrawal goes straight to the gateway in the applicant's name, so the screen learns of
    // it only through the announcement. That the bar goes now shows it was not merely stuck.
    const QString applicant = approvalsGateway->approval(kSupplies, kMid).value("cId").toString();
    ASSERT_EQ(approvalsGateway->apply(QJsonObject{{"action", "withdraw"}, {"aId", kSupplies}, {"from", applicant}})
                  .value("ret")
                  .toInt(),
              0);
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Approval, kSupplies);
    EXPECT_TRUE(waitUntil([screen] { return screen->viewDeal()->isHidden(); }));
    EXPECT_TRUE(screen->viewChehui()->isHidden());
}

TEST_F(ApprovalDetailTest, TheApplicantWithdrawsAfterConfirming)
{
    int dealt = 0;
    auto *screen = open(kLeave, [&dealt] { ++dealt; });
    // The viewer is the applicant here, so the screen offers withdrawal and nudging.
    EXPECT_TRUE(screen->title().endsWith(QStringLiteral("的审批")));
    EXPECT_FALSE(screen->viewChehui()->isHidden());
    EXPECT_TRUE(screen->canShake());

    const int before = gateway.requests(1822).size();
    screen->chehuiBtnClick();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    // Nothing is expected to happen, so the condition is never true and the event loop simply runs
    // for 100 ms, long enough for a wrongly sent request to show up in the count.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(gateway.requests(1822).size(), before);

    screen->chehuiBtnClick();
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get())->title(), QStringLiteral("是否撤回该审批？"));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitUntil([&dealt] { return dealt == 1; }));
    // Withdrawal is sent as 8 through the same request as a decision, and 8 is also the state the
    // approval ends in. The screen then closes itself.
    EXPECT_EQ(gateway.requests(1822).last().value("aStatus"), QStringLiteral("8"));
    EXPECT_EQ(approvalsGateway->approval(kLeave, kMid).value("aStatus").toInt(), 8);
    ASSERT_TRUE(waitUntil([this, screen] { return ScreenTestHelpers::topScreen(window.get()) != screen; }));
}

TEST_F(ApprovalDetailTest, RepliesKeepTheirDraftsAndDeletesGoBackInPlace)
{
    auto *screen = open(kSupplies);
    // The same shared record is held throughout; replies are added to and taken from it in place,
    // which is why its size can be watched below.
    const auto approval = screen->data();
    const int seeded = approval->replys.size();
    ASSERT_GE(seeded, 1);

    // Over the limit: nothing sent, the text kept under its key.
    const int before = gateway.requests(1821).size();
    sendReply(screen, QString(1001, QLatin1Char('a')));
    EXPECT_EQ(gateway.requests(1821).size(), before);
    EXPECT_EQ(draft(kSupplies, QString()).size(), 1001);

    // Exactly the limit goes; the draft is gone and the reply listed.
    sendReply(screen, QString(1000, QLatin1Char('b')));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1821).size() == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return approval->replys.size() == seeded + 1; })) << approval->replys.size();
    EXPECT_TRUE(draft(kSupplies, QString()).isEmpty());
    EXPECT_EQ(approval->replys.last()->mid, kMid);

    // An answer to a reply carries upId; a refused one keeps its own draft.
    const auto first = approval->replys.first();
    sendReply(screen, QStringLiteral("收到"), first);
    ASSERT_TRUE(waitUntil([&] { return approval->replys.size() == seeded + 2; }));
    // upId is the id of the reply being answered, while the new entry in the list keeps that
    // reply's author in up_mid.
    EXPECT_EQ(gateway.requests(1821).last().value("upId"), first->rpId);
    EXPECT_EQ(approval->replys.last()->up_mid, first->mid);
    gateway.on(1821, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("失败")}}; });
    sendReply(screen, QStringLiteral("再说一句"), first);
    ASSERT_TRUE(waitUntil([&] { return draft(kSupplies, first->rpId) == QStringLiteral("再说一句"); }));
    // The refused answer was kept under its reply's key only; a shared key would offer it as a
    // reply to the approval as well.
    EXPECT_TRUE(draft(kSupplies, QString()).isEmpty());
    screen->shareCellReplyForReply(nullptr, first, approval);
    EXPECT_EQ(screen->toolBar()->text(), QStringLiteral("再说一句"));
    screen->shareCellHideTool(nullptr);

    // A refused delete puts the reply back where it was.
    gateway.on(1818, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("没有权限")}}; });
    // The reply leaves the list at once, before the server has answered, and comes back at its old
    // index when the answer is a refusal. Being first in the list, it would show up as misplaced
    // if it were merely appended.
    screen->shareCellDeleteReply(nullptr, first, approval);
    EXPECT_NE(approval->replys.first(), first);
    ASSERT_TRUE(waitUntil([&] { return approval->replys.first() == first; }));
    EXPECT_EQ(approval->replys.size(), seeded + 2);
}

TEST_F(ApprovalDetailTest, MentionsListThePeopleOfTheApprovalButTheViewer)
{
    auto *screen = open(kSupplies);  // lina's, zhangwei approver, wangqiang approver and notified
    // The viewer is left out, but a person with two roles is listed twice, so the number of
    // entries is not the number of people.
    const QStringList mids = screen->mentionMids();
    EXPECT_FALSE(mids.contains(kMid));
    ASSERT_FALSE(mids.isEmpty());
    EXPECT_EQ(mids.first(), QStringLiteral("10002"));
    EXPECT_EQ(mids.count(QStringLiteral("10003")), 2);  // approver and notified, not merged
}

TEST_F(ApprovalDetailTest, RowsFollowTheNewRecordWhenItsRepliesFail)
{
    auto *screen = open(kSupplies);
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 6);
    // The approval changes kind on the server; its replies then fail.
    gateway.on(1815, [this](const GatewayRequest &r) {
        QJsonObject object = approvalsGateway->approval(r.value("aId"), r.value("mid"));
        object.insert("aType", 3);
        object.insert("attendanceList", QJsonArray{QJsonObject{{"type", "1"}, {"attendType", "1"}}});
        return QJsonObject{{"ret", 0}, {"object", object}};
    });
    gateway.on(1816, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("网络不好")}}; });
    screen->update();
    // The new record is in place although the second read failed. The table has to count its
    // sections from it, 8 instead of 6, or rows would be asked for by the old layout with the new
    // data.
    ASSERT_TRUE(waitUntil([screen] { return screen->data()->aType == ApprovalData::kAttendance; }));
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 8);
    // One clock record makes two rows: a leading row of 30 and the record's own row of 55.
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 4), 2);
    EXPECT_EQ(screen->heightForRow(screen->tableView(), {4, 0}), 30);
    EXPECT_EQ(screen->heightForRow(screen->tableView(), {4, 1}), 55);
    EXPECT_EQ(screen->heightForHeaderInSection(screen->tableView(), 5), 20);
    ASSERT_TRUE(waitUntil([this] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
}

TEST_F(ApprovalDetailTest, TheGatewayRefusesWhatTheMemberMayNotDo)
{
    // The login member's own requests (the request's member is the signed one).
    const auto refused = [](qint64 itype, const QVariantMap &fields) {
        auto param = ServiceParam::param(itype, kCoId);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            param->put(it.key(), it.value());
        int calls = 0;
        bool failed = false;
        PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
            param, [&](const QVRResponsePtr &) { ++calls; },
            [&](const QVRResponsePtr &) {
                ++calls;
                failed = true;
            });
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }));
        return failed;
    };
    // A request that must succeed comes first, so the refusals after it cannot be explained by a
    // helper that always fails.
    EXPECT_FALSE(refused(1815, {{"aId", kSupplies}}));
    EXPECT_TRUE(refused(1815, {{"aId", "7300099999"}}));
    // The server keeps the limit of 1000 characters too, not only the reply bar. The next request
    // names a reply that this approval does not have.
    EXPECT_TRUE(refused(1821, {{"aId", kSupplies}, {"content", QString(1001, QLatin1Char('x'))}}));
    EXPECT_TRUE(refused(1821, {{"aId", kSupplies}, {"content", "x"}, {"upId", "1"}}));
    EXPECT_TRUE(refused(1822, {{"aId", kSupplies}, {"aStatus", "8"}}));  // not the applicant
    EXPECT_TRUE(refused(1822, {{"aId", kSupplies}, {"aStatus", "3"}}));
    EXPECT_TRUE(refused(1823, {{"aId", kSupplies}}));  // only the applicant nudges
    EXPECT_FALSE(refused(1823, {{"aId", kLeave}}));

    // Other members, through the same rules.
    const auto apply = [this](const QJsonObject &event) { return approvalsGateway->apply(event).value("ret").toInt(); };
    EXPECT_LT(apply({{"action", "decide"}, {"from", "10003"}, {"aId", kSupplies}}), 0);  // not his turn
    // The order matters: the reply has to exist before it can be refused to another member, and
    // the author's delete comes after that because it uses the reply up.
    const QString rpId = approvalsGateway->apply({{"action", "reply"}, {"from", "10003"}, {"aId", kSupplies}, {"text", "x"}})
                             .value("rpId")
                             .toString();
    EXPECT_LT(apply({{"action", "deleteReply"}, {"from", "10002"}, {"aId", kSupplies}, {"rpId", rpId}}), 0);  // role 1
    EXPECT_EQ(apply({{"action", "deleteReply"}, {"from", "10003"}, {"aId", kSupplies}, {"rpId", rpId}}), 0);  // author
    EXPECT_TRUE(refused(1818, {{"rpId", rpId}}));  // gone already
}

TEST_F(ApprovalDetailTest, TheEditorKeepsDecidedApproversAndItsLimits)
{
    auto *screen = open(kSupplies);
    auto *editor = openEditor(screen);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), QStringLiteral("修改审批人/知会人"));
    EXPECT_TRUE(editor->deleteMidsArr().isEmpty());  // nobody decided yet

    const auto person = [](const QString &mid) {
        auto p = std::make_shared<ContactData>();
        p->mid = mid;
        p->mName = mid;
        return p;
    };
    // Ids from 10100 to 10109, apart from those the approval already uses.
    QList<editPeopleViewController::Person> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(person(QString::number(10100 + i)));
    const int before = editor->manDatas().size();
    // Fills the list up to exactly ten, so with two approvers it adds eight. The refusal is for
    // the whole batch and leaves the list as it was, which puts the limit at nine.
    EXPECT_FALSE(editor->addApprovers(ten.mid(0, 10 - before)));
    EXPECT_EQ(editor->manDatas().size(), before);
    EXPECT_FALSE(editor->setNotified(ten));
    // Nine is the most that may be notified; nine names joined by commas hold eight commas. The
    // empty list afterwards is accepted and clears them.
    EXPECT_TRUE(editor->setNotified(ten.mid(0, 9)));
    EXPECT_EQ(editor->zhrText().count(QLatin1Char(',')), 8);
    EXPECT_TRUE(editor->setNotified({}));
    ASSERT_TRUE(editor->addApprovers({person("10003"), person("10001")}));
    // Leaves only the two just named. Their order in the list is the order of the chain that is
    // sent.
    for (const auto &p : editor->manDatas()) {
        if (p->mid != QStringLiteral("10003") && p->mid != QStringLiteral("10001"))
            editor->deleteApprover(p);
    }

    // Taken before saving, so that the wait further down proves the detail read the approval again
    // after the editor closed.
    const int loads = gateway.requests(1815).size();
    editor->achieveAction();
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1829).size() == 1; }));
    const GatewayRequest sent = gateway.requests(1829).first();
    EXPECT_EQ(sent.value("lMans"), QStringLiteral("10003,10001"));
    // With nobody left to notify, the field is omitted rather than sent empty.
    EXPECT_FALSE(sent.pairs.contains(QStringLiteral("lNMans")));
    ASSERT_TRUE(waitUntil([this, screen] { return ScreenTestHelpers::topScreen(window.get()) == screen; }));
    ASSERT_TRUE(waitUntil([this, loads] { return gateway.requests(1815).size() > loads; }));
    const QJsonArray steps = approvalsGateway->approval(kSupplies, kMid).value("lMans").toArray();
    // The gateway has replaced the chain with the two people in the order sent, and the first of
    // them stands at 12.
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(0).toObject().value("mid").toString(), QStringLiteral("10003"));
    EXPECT_EQ(steps.at(0).toObject().value("dStatus").toString(), QStringLiteral("12"));
}

// An approver who takes himself off the chain is told so when the detail
// reloads, not that the approval is gone.
TEST_F(ApprovalDetailTest, AnApproverWhoRemovesHimselfIsToldHeIsNoLongerOnIt)
{
    auto *screen = open(kSupplies);
    auto *editor = openEditor(screen);
    ASSERT_TRUE(editor);
    for (const auto &p : editor->manDatas()) {
        if (p->mid == kMid)
            editor->deleteApprover(p);
    }
    // Saves by pressing the visible button, whereas the test before calls the action directly, so
    // the button's connection is covered too.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("完成")));
    ASSERT_TRUE(waitUntil([this, screen] { return ScreenTestHelpers::topScreen(window.get()) == screen; }));
    Label *error = nullptr;
    // The label is looked up on each pass, since it may only come into being once the reload
    // fails. The pointer is set when the wait succeeds and can be used after it.
    ASSERT_TRUE(waitUntil([&] {
        error = screen->findChild<Label *>(QStringLiteral("errorLabel"));
        return error && error->isVisible();
    }));
    EXPECT_EQ(error->text(), QStringLiteral("你已不是此审批的审批人或知会人"));
}

TEST(ApprovalAttachmentGrid, SquaresRowsAndWidthsByScreenWidth)
{
    // Makes n files of one type with distinct urls; the type matters because a single file's width
    // depends on it.
    const auto files = [](int n, const QString &type) {
        QVRShowImageControlInApproval::FileList out;
        for (int i = 0; i < n; ++i) {
            auto f = std::make_shared<PelmoFileModel>();
            f->type = type;
            f->url = QStringLiteral("zo/f%1").arg(i);
            out.append(f);
        }
        return out;
    };
    // The sides agree with 30 scaled by the screen's width over 320 and cut to a whole number: 414
    // gives 38.8, so 38.
    const struct {
        int screen, side, perRow;
    } screens[] = {{320, 30, 7}, {375, 35, 7}, {414, 38, 8}};
    for (const auto &s : screens) {
        EXPECT_EQ(QVRShowImageControlInApproval::side(s.screen), s.side) << s.screen;
        EXPECT_EQ(QVRShowImageControlInApproval::perRow(s.screen), s.perRow) << s.screen;
        const int k = s.perRow, c = s.side;
        // No files take no height. Rows are 5 apart with nothing after the last, so on a 320
        // screen seven files are 30 high and eight are 2 * 30 + 5 = 65.
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::heightForCount(0, s.screen), 0);
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::heightForCount(k, s.screen), c);
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::heightForCount(k + 1, s.screen), 2 * c + 5);
        // One row of exactly k fits k squares; more rows take the full row.
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::widthForFiles(files(k, "4"), s.screen), k * c + (k - 1) * 5);
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::widthForFiles(files(k + 1, "4"), s.screen), k * c + 10);
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::widthForFiles(files(2, "4"), s.screen), 2 * c + 5);
        // A lone file of type 4 takes one square plus 5, while a lone file of type 1 gets a wide
        // box that scales with the screen: 375 / 320 * 284 = 332.8, cut to 332.
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::widthForFiles(files(1, "4"), s.screen), c + 5);
        EXPECT_DOUBLE_EQ(QVRShowImageControlInApproval::widthForFiles(files(1, "1"), s.screen), int(s.screen / 320.0 * 284));
        // Indexes start at 0, so index k is the first square of the second row. On a 320 screen
        // that is x 5, y 35, with a side of 30.
        EXPECT_EQ(QVRShowImageControlInApproval::frameAt(k, s.screen), QRect(5, c + 5, c, c));
    }
}

TEST_F(ApprovalDetailTest, AFileSquareOpensTheFileScreen)
{
    // The file screen has to be registered under this name before the tap, so that it can be made
    // from its identifier.
    ControllerManager::registerScreen<FilePreviewViewController>(QStringLiteral("FilePreviewViewController"));
    auto *screen = open(kSupplies);  // a picture, a video and a file
    // The cell stands outside the table and borrows the open screen as its container, which gives
    // it a navigation stack to push the file screen on.
    DetailedFileTableViewCell cell;
    cell.setContainerViewController(screen);
    cell.configuration(screen->data());
    QVRShowImageControlInApproval *grid = cell.imageControl();
    ASSERT_EQ(grid->files().size(), 3);
    // The squares follow the order of the files, and the class of each depends on its file's type.
    // The plain file is the third, so index 2 is the one tapped below.
    EXPECT_TRUE(qobject_cast<QVRShowImageCell *>(grid->cells().at(0)));
    EXPECT_TRUE(qobject_cast<QVRShowVideoCell *>(grid->cells().at(1)));
    EXPECT_FALSE(qobject_cast<QVRBaseShowFileCell *>(grid->cells().at(2)));
    grid->tapFile(2);
    ASSERT_TRUE(waitUntil([this, screen] { return ScreenTestHelpers::topScreen(window.get()) != screen; }));
    EXPECT_TRUE(qobject_cast<FilePreviewViewController *>(ScreenTestHelpers::topScreen(window.get())));
}
