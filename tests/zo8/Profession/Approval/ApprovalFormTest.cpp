/*
 * Checks the approval form from its rules up to its screen. The first tests need no gateway: they
 * drive the number rule, the form state and the cells directly. The ApprovalFormTest cases open a
 * real form in a window, let it load options and default approvers from the gateway, edit it
 * through its state, its cells or simulated keys, and then look at the request sent, the approval
 * the gateway holds and the screen left on top. Answers arrive asynchronously, so a test waits for
 * the state it needs before it edits or submits. The last cases stop and restart the gateway to
 * follow a filing through the outbox.
 */
#include "ApprovalFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../../platform/ui/HandInput.h"

#include "Profession/Approval/Form/AddApprovalViewController.h"
#include "Profession/Approval/Screens/ApprovalListViewController.h"
#include "Profession/Approval/Form/ApprovalDetailedTableViewCell.h"
#include "Profession/Approval/Form/ApprovalFormCells.h"
#include "Profession/Approval/Form/ApprovalFormState.h"
#include "Profession/Approval/Form/ApprovalNumberRule.h"
#include "Profession/Approval/Model/ApprovalDetailedListData.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/NetErrorHandle.h"

#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSourceWithArrow.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "UIKit/QVRTextView.h"
#include "UIKit/ZTTextField.h"
#include "foundation/UserDefaults.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/OptionPicker.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/control/zhihuirenTableViewCell.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QTest>

namespace {

using Row = ApprovalFormState::Row;

// Sets just the id and the name, which is what the state tests need for id lists and joined names.
// Nothing is stored, so the contact store does not know these people.
std::shared_ptr<ContactData> person(const QString &mid, const QString &name)
{
    auto p = std::make_shared<ContactData>();
    p->mid = mid;
    p->mName = name;
    return p;
}

// Gives option answers the shape takeOptions() reads: a list of maps with setId and dictValue. The
// literals go through fromUtf8 because the captions are Chinese.
QVariantList options(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QVariantList out;
    for (const auto &[id, value] : list)
        out.append(QVariantMap{{"setId", QString::fromUtf8(id)}, {"dictValue", QString::fromUtf8(value)}});
    return out;
}

}  // namespace

// Each row is one edit: the text before it, the caret position, the inserted text and the decimals
// allowed. refusal() judges the text that would result and returns an empty string when the edit
// may go ahead. That is why 9 before 12.34 passes, giving 912.34, while 5 behind it is refused as
// a third decimal.
TEST(ApprovalNumberRule, KeystrokesAsATable)
{
    const struct {
        QString current;
        int position;
        QString inserted;
        int decimals;
        QString message;
    } cases[] = {
        {"", 0, "", 2, ""},                                     // a deletion
        {"12", 2, "a", 2, "您输入的格式不正确"},
        {"12", 2, "1a", 2, "您输入的格式不正确"},               // a paste is checked whole
        {"", 0, ".", 2, "第一个数字不能为小数点"},
        {"", 0, "0", 2, ""},                                    // for amounts below 1
        {"0", 1, ".", 2, ""},
        {"0", 1, "5", 2, "第一个数字不能为0"},
        {"0.5", 0, "1", 2, ""},                                 // 10.5
        {"12.3", 4, ".", 2, "您已经输入过小数点了"},
        {"12.3", 4, "4", 2, ""},
        {"12.34", 5, "5", 2, "您最多输入两位小数"},
        {"12.34", 0, "9", 2, ""},                               // before the point
        {"7", 1, ".5", 1, ""},
        {"7.5", 3, "1", 1, "您最多输入1位小数"},
        {"", 0, "12.345", 2, "您最多输入两位小数"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApprovalNumberRule::refusal(c.current, c.position, c.inserted, c.decimals), c.message)
            << c.current.toStdString() << " + " << c.inserted.toStdString();
}

// The order of sections() fixes the section numbers that the form tests use in cellForRow(). In
// kind 3, for example, Cause is 0, Hours 1, Content 2, File 3 and Daka 4, so a row moved here
// moves those indexes too.
TEST(ApprovalFormState, SectionsPerKind)
{
    ApprovalFormState state;
    const struct {
        quint64 kind;
        QList<Row> rows;
    } cases[] = {
        {0, {Row::Theme, Row::Content, Row::File, Row::Approvers, Row::Notified}},
        {1, {Row::Theme, Row::Line, Row::AddLine, Row::Total, Row::File, Row::Approvers, Row::Notified}},
        {2, {Row::Theme, Row::Line, Row::AddLine, Row::Total, Row::File, Row::Approvers, Row::Notified}},
        {3, {Row::Cause, Row::Hours, Row::Content, Row::File, Row::Daka, Row::Approvers, Row::Notified}},
    };
    for (const auto &c : cases) {
        // One state object serves all the kinds, so sections() must depend on the current kind and
        // keep nothing from the kind before.
        state.approvalType = c.kind;
        QList<Row> rows;
        for (const auto &s : state.sections())
            rows.append(s.row);
        EXPECT_EQ(rows, c.rows) << c.kind;
        EXPECT_EQ(state.sections().last().headerHeight, 20);
    }
}

// Amounts are added as whole cents. The valid ones are 999999999999900 + 10 + 20 + 123456789012 =
// 1000123456788942 cents, printed as 10001234567889.42, so no binary fraction such as 0.1 can
// creep into the sum.
TEST(ApprovalFormState, TotalIsExactOverLongAmounts)
{
    ApprovalFormState state;
    state.approvalType = ApprovalFormState::kExpense;
    for (const char *money : {"9999999999999", "0.10", "0.20", "1234567890.12", "abc", ""}) {
        auto line = std::make_shared<ApprovalDetailedListData>();
        line->money = QString::fromLatin1(money);
        state.detailedData.append(line);
    }
    // 9999999999999 + 0.30 + 1234567890.12; malformed and empty count 0.
    EXPECT_EQ(state.totalText(), QStringLiteral("10001234567889.42"));
    EXPECT_EQ(ApprovalFormState::cents(QStringLiteral("0.1")), 10);
    // -1 is how cents() reports text that is not an amount, here because of the third decimal. A
    // caller has to test for it before adding; totalText() counts such a line as 0.
    EXPECT_EQ(ApprovalFormState::cents(QStringLiteral("1.234")), -1);
    EXPECT_EQ(ApprovalFormState::formatCents(5), QStringLiteral("0.05"));
}

// addLine() reports through its result whether a line was added: the twenty-first call returns
// false and leaves the list at 20. A new line starts with the first cost type already known and
// with a date, so both are filled before the member touches it.
TEST(ApprovalFormState, LinesAddDeleteAndTwentyAtMost)
{
    ApprovalFormState state;
    state.approvalType = ApprovalFormState::kExpense;
    state.classifyDatas = options({{"801", "交通费"}});
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(state.addLine());
    EXPECT_FALSE(state.addLine());
    EXPECT_EQ(state.detailedData.size(), 20);
    EXPECT_EQ(state.detailedData.first()->costValue, QStringLiteral("交通费"));
    EXPECT_GT(state.detailedData.first()->happenDate, 0);
    // The loop ends only because each deleteLine() really removes the line it is given. It leaves
    // an empty list, which linesRefusal() reports before it looks at any amount.
    while (!state.detailedData.isEmpty())
        state.deleteLine(state.detailedData.first());
    EXPECT_EQ(state.linesRefusal(), QStringLiteral("请添加明细~"));
    // The list is empty at this point, so the refusal comes from the modification kind and not
    // from the limit of twenty.
    state.approvalType = ApprovalFormState::kModification;
    EXPECT_FALSE(state.addLine());
}

// Option answers arrive in any order; the user's lines survive them all and
// the fresh line takes the first type once the type list arrives.
TEST(ApprovalFormState, OptionAnswersInAnyOrderKeepTheUsersLines)
{
    const QStringList keys{"approve_method", "attendance_reason", "approve_cost", "approve_type"};
    QStringList order = keys;
    // next_permutation stops at the last order in sorting sequence, so it visits all of them only
    // from a sorted start. Four keys give 4! = 24 orders, each run on a fresh state.
    std::sort(order.begin(), order.end());
    do {
        ApprovalFormState state;
        state.approvalType = ApprovalFormState::kExpense;
        bool typed = false;
        for (const QString &key : order) {
            state.takeOptions(key, options({{"1", key == QLatin1String("approve_cost") ? "交通费" : "x"}}));
            // Whichever answer comes first must already have created the fresh line, or first()
            // would have nothing to return. The amount typed and the second line added here stand
            // for the member's work, which the three later answers must leave alone.
            if (!typed) {
                state.detailedData.first()->money = QStringLiteral("12.5");
                ASSERT_TRUE(state.addLine());
                typed = true;
            }
        }
        ASSERT_EQ(state.detailedData.size(), 2) << order.join(',').toStdString();
        EXPECT_EQ(state.detailedData.first()->money, QStringLiteral("12.5"));
        // When approve_cost comes last, the line was made without a type and is given one
        // afterwards; when it comes first, the line starts with it. Both paths must end with the
        // same caption.
        EXPECT_EQ(state.detailedData.first()->costValue, QStringLiteral("交通费"));
        EXPECT_EQ(state.levelDatas.size(), 1);
        EXPECT_EQ(state.reasonTypes.size(), 1);
    } while (std::next_permutation(order.begin(), order.end()));

    // A copy keeps the lines it loaded.
    ApprovalFormState copy;
    copy.approvalType = ApprovalFormState::kExpense;
    // The copy mark is what suppresses the fresh line. The same kind without it would get a line
    // from this answer, and that line would end up among those loaded from the copied approval.
    copy.applyCloning = ApprovalFormState::kCopy;
    copy.takeOptions(QStringLiteral("approve_cost"), options({{"1", "a"}}));
    EXPECT_TRUE(copy.detailedData.isEmpty());
    // A chosen type is not overwritten.
    ApprovalFormState chosen;
    // An empty option list still counts as an answer and creates the line, which leaves its type
    // open for the id 9 set next. The answer after that offers id 1, which may fill an empty type
    // but not replace 9.
    chosen.takeOptions(QStringLiteral("attendance_reason"), {});
    chosen.detailedData.first()->costId = QStringLiteral("9");
    chosen.takeOptions(QStringLiteral("approve_cost"), options({{"1", "a"}}));
    EXPECT_EQ(chosen.detailedData.first()->costId, QStringLiteral("9"));
}

// Approvers and notified people each have a limit of nine, but the calls differ: addApprovers()
// appends to the list, while setNotified() replaces it. A refused call changes nothing, so the
// list remains usable after it.
TEST(ApprovalFormState, PeopleLimitsAndNames)
{
    ApprovalFormState state;
    QList<ApprovalFormState::Person> nine;
    for (int i = 0; i < 9; ++i)
        nine.append(person(QString::number(100 + i), QStringLiteral("P%1").arg(i)));
    EXPECT_TRUE(state.addApprovers(nine.mid(0, 8)));
    // These two are already among the eight, yet they count again: 8 + 2 = 10 is refused. Nothing
    // of the refused call stays, since one more person then gives exactly 9.
    EXPECT_FALSE(state.addApprovers(nine.mid(0, 2)));  // 10
    EXPECT_TRUE(state.addApprovers(nine.mid(8, 1)));   // exactly 9
    EXPECT_EQ(state.manDatas.size(), 9);
    EXPECT_TRUE(state.setNotified(nine));
    // Ten people are refused as a whole and not cut to nine; the nine set before stay in place.
    EXPECT_FALSE(state.setNotified(nine + QList<ApprovalFormState::Person>{person("200", "Q")}));
    EXPECT_EQ(state.zhihuirenArray.size(), 9);
    EXPECT_TRUE(state.setNotified(nine.mid(0, 3)));
    EXPECT_EQ(state.zhrText, QStringLiteral("P0,P1,P2"));
    EXPECT_TRUE(state.setNotified(nine.mid(0, 1)));
    EXPECT_EQ(state.zhrText, QStringLiteral("P0"));
    // An empty list is a valid choice and clears the joined names as well, so zhrText cannot show
    // people who were removed.
    EXPECT_TRUE(state.setNotified({}));
    EXPECT_EQ(state.zhrText, QString());
}

// submissionRefusal() returns the first reason not to send, or an empty string. The state is
// completed step by step, so each check sees the earlier conditions met. The same object then
// changes kind, to show that fields left from another kind stay out of the request.
TEST(ApprovalFormState, SubmissionChecksInOrderAndFieldsPerKind)
{
    ApprovalFormState state;
    // Spaces alone count as no title. The approvers are missing too, so this also shows that the
    // title is checked first.
    state.title = QStringLiteral("   ");
    EXPECT_EQ(state.submissionRefusal(), QStringLiteral("请输入审批标题"));
    state.title = QStringLiteral("买书");
    EXPECT_EQ(state.submissionRefusal(), QStringLiteral("请选择审批人"));
    state.manDatas = {person("10002", "李娜"), person("10003", "王强")};
    EXPECT_EQ(state.submissionRefusal(), QString());
    // hasPublish marks a filing under way. With everything else valid it is the one reason left,
    // and clearing it makes the form ready to send again.
    state.hasPublish = true;
    EXPECT_EQ(state.submissionRefusal(), QStringLiteral("请不要重复提交~"));
    state.hasPublish = false;
    state.zhihuirenArray = {person("10003", "王强")};

    // Kind 0 files with request 1807 and aType 1, so the number sent is not approvalType itself.
    // Comparing the whole map also proves that the empty content adds no field.
    EXPECT_EQ(state.requestCode(), 1807);
    EXPECT_EQ(state.requestFields(QString()),
              (QVariantMap{{"title", "买书"}, {"aType", "1"}, {"lMans", "10002,10003"}, {"lNMans", "10003"}}));

    state.approvalType = ApprovalFormState::kExpense;
    auto first = std::make_shared<ApprovalDetailedListData>();
    first->money = QStringLiteral("10");
    first->costId = QStringLiteral("801");
    // This line lacks both amount and type. The amount is reported first, and the type only once
    // the amount is there; the complete first line does not hide the second.
    auto second = std::make_shared<ApprovalDetailedListData>();
    state.detailedData = {first, second};
    EXPECT_EQ(state.linesRefusal(), QStringLiteral("金额不能为空~"));
    second->money = QStringLiteral("2");
    EXPECT_EQ(state.linesRefusal(), QStringLiteral("费用类别不能为空~"));
    second->costId = QStringLiteral("802");
    EXPECT_EQ(state.linesRefusal(), QString());
    state.content = QStringLiteral("not sent");
    // The content set just above must stay out, since an expense is described by its lines. They
    // travel in the single field info, as the text of a JSON array in list order.
    const QVariantMap expense = state.requestFields(QString());
    EXPECT_EQ(state.requestCode(), 1828);
    EXPECT_FALSE(expense.contains("content"));
    const QJsonArray info = QJsonDocument::fromJson(expense.value("info").toString().toUtf8()).array();
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info.at(1).toObject().value("costId").toString(), QStringLiteral("802"));

    state.approvalType = ApprovalFormState::kAttendance;
    state.title.clear();  // never tested in this kind
    state.content.clear();
    // The attendance title is built from the name given to requestFields(), so the cleared title
    // is no obstacle. The hours are sent with six decimals, 1.5 as 1.500000, and the types are
    // joined with commas.
    state.shiyouType = 3;
    state.hour = 1.5;
    state.aTypes = {"1", "4"};
    state.rDate = 1797000000000LL;
    EXPECT_EQ(state.submissionRefusal(), QString());
    EXPECT_EQ(state.requestCode(), 1833);
    EXPECT_EQ(state.requestFields(QStringLiteral("张伟")),
              (QVariantMap{{"title", "张伟的考勤审批"},
                           {"aType", "3"},
                           {"rDate", "1797000000000"},
                           {"aTypes", "1,4"},
                           {"reason", "3"},
                           {"duration", "1.500000"},
                           {"lMans", "10002,10003"},
                           {"lNMans", "10003"}}));

    // A modification has its own field builder. Beyond the lines it carries the id of the approval
    // to change and the real amount, neither of which was set for the earlier kinds.
    state.approvalType = ApprovalFormState::kModification;
    state.aId = QStringLiteral("7300000007");
    state.realAmount = QStringLiteral("11");
    const QVariantMap change = state.modificationFields(QStringLiteral("10001"));
    EXPECT_EQ(change.value("realamount"), QStringLiteral("11"));
    EXPECT_EQ(change.value("aId"), QStringLiteral("7300000007"));
    EXPECT_TRUE(change.contains("info"));
}

// One cell object takes several lines in turn, as a table does when it reuses cells.
// configuration() must therefore set every text and every lock again, and the fields write
// straight into the line given last.
TEST(ApprovalDetailedTableViewCell, RowsDatesAndReadOnlyLines)
{
    const auto items = [](std::initializer_list<const char *> keys) {
        QVariantList out;
        for (const char *key : keys)
            out.append(QVariantMap{{"dictKey", QString::fromLatin1(key)}, {"status", 1}});
        return out;
    };
    // The height is 160 plus 44 for each optional row. The five keys below give 336 = 160 + 4 ×
    // 44, so one of them brings no row, and a repeated key counts twice: 160 + 2 × 44 = 248.
    EXPECT_EQ(ApprovalDetailedTableViewCell::calculate({}), 160);
    const QVariantList all = items({"approve_method", "approve_type", "approve_source", "approve_unit", "approve_cost"});
    EXPECT_EQ(ApprovalDetailedTableViewCell::calculate(all), 336);
    EXPECT_EQ(ApprovalDetailedTableViewCell::calculate(items({"approve_unit", "approve_unit"})), 248);

    ApprovalDetailedTableViewCell cell;
    cell.resize(375, 336);
    auto line = std::make_shared<ApprovalDetailedListData>();
    cell.configuration(line, {});
    EXPECT_EQ(cell.time()->titleForState(Button::Normal), QStringLiteral("报销时间"));
    EXPECT_EQ(cell.expenseType()->titleForState(Button::Normal), QStringLiteral("费用类型"));
    // The cell is never shown in this test, so isVisible() would be false for every child.
    // isVisibleTo() asks whether the child would appear if the cell did.
    EXPECT_FALSE(cell.methodPaymentView()->isVisibleTo(&cell));
    line->happenDate = QDateTime(QDate(2026, 3, 1), QTime(10, 0)).toMSecsSinceEpoch();
    line->paymentMethodValue = QStringLiteral("现金");
    cell.configuration(line, all);
    EXPECT_EQ(cell.time()->titleForState(Button::Normal), QStringLiteral("3月1日"));
    EXPECT_TRUE(cell.methodPaymentView()->isVisibleTo(&cell));
    EXPECT_EQ(cell.paymentMethodLab()->text(), QStringLiteral("现金"));

    // Typing writes into the line; the amount is cut at 13 characters.
    cell.moneyField()->setFocus();
    QTest::keyClicks(cell.moneyField(), QStringLiteral("12345678901234"));
    // Fourteen digits were typed; the last one is dropped from the field and so never reaches the
    // line.
    EXPECT_EQ(line->money, QStringLiteral("1234567890123"));
    cell.sourcesFunds()->setText(QStringLiteral("自筹"));
    EXPECT_EQ(line->source, QStringLiteral("自筹"));
    cell.contentLab()->setText(QString(1100, QLatin1Char('a')));
    // 1100 characters are cut to 1024 here, a longer limit than the 1000 of the general form's
    // content.
    EXPECT_EQ(line->content.size(), 1024);

    // Read-only in a modification, but the type can still be chosen.
    line->editApproval = QStringLiteral("editApproval");
    cell.configuration(line, all);
    EXPECT_TRUE(cell.moneyField()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(cell.time()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(cell.expenseType()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A reused cell shows the next line, not the last one's text.
    auto other = std::make_shared<ApprovalDetailedListData>();
    cell.configuration(other, all);
    EXPECT_TRUE(cell.moneyField()->text().isEmpty());
    // The lock from the line before has to be lifted as well as its text cleared, or a reused cell
    // would refuse input on a line that is open.
    EXPECT_FALSE(cell.moneyField()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The form's own texts and fields take the member's chosen size, and the
// total row's captions stay whole at it.
TEST(ApprovalFormCells, TextsFollowTheChosenSizeAndTheTotalCaptionsStayWhole)
{
    // Scales a size designed for 16 to the chosen one and rounds it. For a chosen 22, a designed
    // 15 gives 20.625 and so 21 pixels, and a designed 14 gives 19.25 and so 19.
    const auto at = [](double designed, int size) { return qRound(designed * size / 16.0); };
    // Holds the caption-to-amount distances measured at size 16. value() returns 0 for a caption
    // not stored yet, so a size that runs before 16 is only required to have no overlap.
    QHash<QString, int> standardGaps;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Declared before the cells, so they are created and destroyed while the size is in force;
        // it ends with each pass of the loop.
        ChosenFontSize chosen(c.size);
        ApprovalThemeCell theme;
        EXPECT_EQ(theme.titleTextField()->font().pixelSize(), at(16, c.size));

        ApprovalTotalCell total;
        total.resize(375, 44);
        total.configuration(QStringLiteral("1234.00"), true, QStringLiteral("1234.00"), false, {});
        // Positions and widths are measured from here on, so the cell has to be shown and its
        // layout settled first.
        total.show();
        ScreenTestHelpers::settle();
        EXPECT_EQ(total.rMoney()->font().pixelSize(), at(16, c.size));
        const QWidget *amounts[] = {total.tMoney(), total.rMoney()};
        for (const QString &caption : {QStringLiteral("合计"), QStringLiteral("实际金额")}) {
            const Label *label = nullptr;
            for (const Label *shown : total.findChildren<Label *>())
                label = shown->text() == caption ? shown : label;
            // Captions are found by their text because the cell offers no accessor for them here;
            // a changed caption would stop the test at this point.
            ASSERT_TRUE(label) << qPrintable(caption);
            EXPECT_GE(label->width(), UIStyle::textWidth(label->font(), caption)) << qPrintable(caption);
            // The amount keeps at least the standard size's distance from its caption.
            const int gap = amounts[caption.size() == 2 ? 0 : 1]->x() - label->x() - UIStyle::textWidth(label->font(), caption);
            if (c.size == 16) {
                standardGaps[caption] = gap;
            } else {
                EXPECT_GE(gap, standardGaps.value(caption)) << qPrintable(caption);
            }
            if (c.size == 16) {
                EXPECT_EQ(label->width(), caption.size() == 2 ? 40 : 70);
            }
        }
        // QRect::right() is the last pixel inside, one less than x plus width. The standard box
        // ends at 257 + 103 = 360, so right() is 359 in a cell of 375, which keeps the 15 points
        // free.
        EXPECT_LE(total.rMoney()->geometry().right(), total.width() - 15);
        if (c.size == 16) {
            EXPECT_EQ(total.tMoney()->geometry(), QRect(55, 0, 127, 44));
            EXPECT_EQ(total.rMoney()->geometry(), QRect(257, 0, 103, 44));
        }

        // The longest total the lines allow shows whole at the grown sizes,
        // apart from the real amount and its caption.
        const QString longest = QStringLiteral("19999999999998.00");
        total.configuration(longest, true, QStringLiteral("9999999999999"), false, {});
        // rowHeight() is asked again at the current size, because the row may grow to make room
        // for a long amount; at 16 it must stay 44.
        total.resize(375, ApprovalTotalCell::rowHeight(true));
        ScreenTestHelpers::settle();
        const Label *realCaption = nullptr;
        for (const Label *shown : total.findChildren<Label *>())
            realCaption = shown->text() == QStringLiteral("实际金额") ? shown : realCaption;
        // Measures the text itself and not the label box, since an empty part of the box may lie
        // over its neighbours without harm. The cast reads the text held by QLabel, whatever
        // Label's own text() returns.
        const QRect amountInk(total.tMoney()->pos(),
                              QSize(UIStyle::textWidth(total.tMoney()->font(), static_cast<const QLabel *>(total.tMoney())->text()),
                                    total.tMoney()->height()));
        EXPECT_FALSE(amountInk.intersects(realCaption->geometry()));
        EXPECT_FALSE(amountInk.intersects(total.rMoney()->geometry()));
        EXPECT_GE(total.rMoney()->x(), realCaption->geometry().right());
        EXPECT_LE(total.rMoney()->geometry().bottom(), total.height() - 1);
        // A height below the font's would cut the digits at the top or bottom even where the width
        // is enough.
        for (const QWidget *amount : amounts)
            EXPECT_GE(amount->height(), QFontMetrics(amount->font()).height());
        if (c.size == 16) {
            EXPECT_EQ(total.height(), 44);
        } else {
            EXPECT_EQ(static_cast<const QLabel *>(total.tMoney())->text(), longest);
            EXPECT_GE(total.rMoney()->width(),
                      UIStyle::textWidth(total.rMoney()->font(), total.rMoney()->text()) + 4);
        }

        ApprovalDetailedTableViewCell line;
        EXPECT_EQ(line.expenseType()->font().pixelSize(), at(15, c.size));
        EXPECT_EQ(line.time()->font().pixelSize(), at(15, c.size));
        EXPECT_EQ(line.methodPaymentView()->font().pixelSize(), at(15, c.size));
        EXPECT_EQ(line.paymentMethodLab()->font().pixelSize(), at(15, c.size));
        EXPECT_EQ(line.deletebtn()->font().pixelSize(), at(14, c.size));
        EXPECT_EQ(line.moneyField()->font().pixelSize(), at(16, c.size));
        EXPECT_EQ(line.contentLab()->font().pixelSize(), at(16, c.size));
    }
}

// A line's 删除 shows its title whole beside the description at every size;
// 50 × 44, 15 points from the right, at the standard size.
TEST(ApprovalFormCells, TheDeleteKeyOfALineShowsItsTitleWhole)
{
    // Both the title and the space beside it are tested, because a wider key must take its room
    // from the description and not run over it. At 16 the box starts at width − 65: 50 for the key
    // and 15 for the margin.
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        ApprovalDetailedTableViewCell line;
        line.resize(375, ApprovalDetailedTableViewCell::kFixedHeight);
        line.show();
        ScreenTestHelpers::settle();
        const Button *remove = line.deletebtn();
        ASSERT_TRUE(remove->isVisible());
        EXPECT_EQ(remove->shownTitle(), QStringLiteral("删除"));
        EXPECT_LE(remove->geometry().right(), line.contentView()->width() - 15);
        EXPECT_LE(line.contentLab()->geometry().right(), remove->x());
        if (c.size == 16) {
            EXPECT_EQ(remove->geometry(), QRect(line.contentView()->width() - 65, 102, 50, 44));
        }
    }
}

// Opens real forms on top of the approval fixture. The hub's outbox and contact modules are
// replaced for each test and put back afterwards, and three colleagues are stored so that member
// ids resolve to people.
class ApprovalFormTest : public ApprovalTest {
protected:
    // Seeded: wangqiang's expense approval, agreed by lina, waiting for the login member.
    static inline const QString kMonitors = QStringLiteral("7300000007");
    // Seeded: the login member's passed expense approval.
    static inline const QString kTrip = QStringLiteral("7300000002");

    void SetUp() override
    {
        ApprovalTest::SetUp();
        auto *hub = PelmoMainModule::mainModule();
        savedOutbox = hub->msgSenderMoudle();
        // A new outbox module for each test, so no sending state is shared through it; the former
        // one is kept to be put back in tearDown.
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        // The colleagues the form resolves its member ids to.
        const QList<QPair<QString, QString>> colleagues{
            {"10001", "张伟"}, {"10002", "李娜"}, {"10003", "王强"}};
        for (const auto &[mid, name] : colleagues) {
            // Stored under the login member and kCoId, the company open() uses by default. The
            // form looks ids up there, and an id without such an entry is dropped from its people.
            auto c = std::make_shared<CompanyContactData>();
            c->setUserMid(kMid);
            c->mid = mid;
            c->setCoId(kCoId);
            c->mName = name;
            c->status = 1;
            ASSERT_TRUE(c->inserToStorage());
        }
        savedContacts = hub->contactModule();
        // The service function does nothing and returns null, so this module sends no contact
        // request and works from the entries stored above.
        contactStore = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
        hub->setContactModule(contactStore);
    }
    void TearDown() override
    {
        // The window goes first, so the screens in it are gone before the modules they use are
        // exchanged.
        window.reset();
        PelmoMainModule::mainModule()->setMsgSenderMoudle(savedOutbox);
        PelmoMainModule::mainModule()->setContactModule(savedContacts);
        contactStore.reset();
        ApprovalTest::TearDown();
    }

    // Builds the stack root, second, form, so a test can tell where a filing returns to: with the
    // push key the form goes back to second, without it to root. Calling it again replaces the
    // window, and pointers to the earlier form must not be used after that.
    AddApprovalViewController *open(const QVariantMap &keys, const QString &coId = kCoId)
    {
        root = new ViewController();
        second = new ViewController();
        window = std::make_unique<Window>();
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(second, false);
        auto *form = qobject_cast<AddApprovalViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(AddApprovalViewController::kIdentifier));
        // The keys are set as named Qt properties, the way the caller of a screen hands over its
        // input. This happens before the push, so the form has them when it appears.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            form->setProperty(it.key().toUtf8().constData(), it.value());
        // An empty company id leaves the form without one, so that it has to take the login
        // member's current company itself.
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(form, coId);
        navigation->pushViewController(form, false);
        ScreenTestHelpers::settle();
        return form;
    }
    static QStringList mids(const QList<ApprovalFormState::Person> &people)
    {
        QStringList out;
        for (const auto &p : people)
            out.append(p->mid);
        return out;
    }

    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
    std::shared_ptr<ContactModuleProtocol> savedContacts;
    std::shared_ptr<ContactModule> contactStore;
    std::unique_ptr<Window> window;
    // Plain pointers into the current window, set again by each open(). They are valid only until
    // the window is reset.
    ViewController *root = nullptr;
    ViewController *second = nullptr;
    NavigationController *navigation = nullptr;
};

TEST_F(ApprovalFormTest, BlankGeneralFormLoadsDefaultsAndFilesOnce)
{
    auto *form = open({{"approvalType", 0}, {"ApplyCloning", 0}, {"push", "push"}});
    EXPECT_EQ(form->title(), QStringLiteral("发起审批"));
    EXPECT_EQ(form->numberOfSections(form->tableView()), 5);
    // The default approvers come with the answer to 1831, so nothing about people can be checked
    // before this wait ends.
    ASSERT_TRUE(waitUntil([form] { return !form->state().manDatas.isEmpty(); }));
    EXPECT_EQ(gateway.lastRequest(1831)->value("aType"), QStringLiteral("1"));
    EXPECT_EQ(mids(form->state().manDatas), QStringList{"10002"});
    EXPECT_EQ(form->state().zhrText, QStringLiteral("王强"));
    // The notified row says what its names are.
    auto *notified = qobject_cast<zhihuirenTableViewCell *>(form->tableView()->cellForRow({4, 0}));
    ASSERT_TRUE(notified);
    EXPECT_EQ(notified->captionLab()->text(), QStringLiteral("知会人"));
    EXPECT_TRUE(notified->captionLab()->isVisible());
    EXPECT_EQ(notified->zhrLab()->text(), QStringLiteral("王强"));
    EXPECT_LE(notified->captionLab()->geometry().right(), notified->zhrLab()->geometry().left());

    // A member the contact store does not know is left out.
    const QVariantMap withStranger{{"approvalMans", QVariantList{QVariantMap{{"mid", "99999"}}, QVariantMap{{"mid", "10002"}}}}};
    // Feeds an answer straight into the state: 99999 has no stored contact and is skipped, while
    // 10002 after it is still taken.
    form->state().takeDefaults(withStranger);
    EXPECT_EQ(mids(form->state().manDatas), QStringList{"10002"});

    form->submitApproval();  // no title
    // A refused submission stops in the form itself, so no request has gone out.
    EXPECT_EQ(gateway.requests(1807).size(), 0);
    auto *theme = qobject_cast<ApprovalThemeCell *>(form->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(theme);
    // The general content stops at 1000 characters.
    auto *content = qobject_cast<ApprovalContentCell *>(form->tableView()->cellForRow({1, 0}));
    ASSERT_TRUE(content);
    content->contentTextView()->setText(QString(1100, QLatin1Char('x')));
    EXPECT_EQ(form->state().content.size(), 1000);
    // Emptied again on purpose: the request below is expected to have no content field at all,
    // rather than an empty one.
    content->contentTextView()->setText(QString());
    theme->titleTextField()->setText(QStringLiteral("买书"));
    // The first call sets hasPublish at once, before any answer, which is what stops the second.
    // The count is checked again after the form has closed, when a late second request would show.
    form->submitApproval();
    form->submitApproval();  // the repeat guard
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1807).size() == 1; }));
    const GatewayRequest sent = gateway.requests(1807).first();
    EXPECT_EQ(sent.value("title"), QStringLiteral("买书"));
    EXPECT_EQ(sent.value("lMans"), QStringLiteral("10002"));
    EXPECT_EQ(sent.value("lNMans"), QStringLiteral("10003"));
    EXPECT_FALSE(sent.pairs.contains("content"));
    // Reached from the list: back to the second screen.
    ASSERT_TRUE(waitUntil([this] { return navigation->topViewController() == second; }));
    EXPECT_EQ(gateway.requests(1807).size(), 1);
    // The newest gateway id must also have a local row, which shows that filing updates the
    // member's own approval list.
    EXPECT_TRUE(row(approvalsGateway->approvalIds().last()));
}

// A refusal from the server has to undo hasPublish and leave the form on top with its input.
// Otherwise the member could not correct the filing or send it again.
TEST_F(ApprovalFormTest, ARefusedFilingLeavesTheFormReadyToSendAgain)
{
    auto *form = open({{"approvalType", 0}, {"ApplyCloning", 0}});
    ASSERT_TRUE(waitUntil([form] { return !form->state().manDatas.isEmpty(); }));
    form->state().title = QStringLiteral("买书");
    // Replaces the gateway's answer to 1807 alone; the other requests keep theirs. Calling
    // install() later puts the real answer back.
    gateway.on(1807, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("审批人不是该企业成员")}};
    });
    form->submitApproval();
    EXPECT_TRUE(form->state().hasPublish);
    ASSERT_TRUE(waitUntil([form] { return !form->state().hasPublish; }, 20000));
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), form);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("审批人不是该企业成员"));

    approvalsGateway->install();  // the real answers again
    form->submitApproval();
    ASSERT_TRUE(waitUntil([this] { return navigation->topViewController() == root; }, 20000));
    EXPECT_EQ(approvalsGateway->approval(approvalsGateway->approvalIds().last(), kMid).value("title").toString(),
              QStringLiteral("买书"));
}

// Follows an expense from its options through two lines to the approval the gateway holds. Cell
// actions are called on the form by name with the line as value, so no cell is needed to trigger
// them.
TEST_F(ApprovalFormTest, ExpenseFormLoadsItemsAndFilesItsLines)
{
    auto *form = open({{"approvalType", 1}, {"ApplyCloning", 0}});
    EXPECT_EQ(form->numberOfSections(form->tableView()), 7);
    // Six option requests go out and are answered one by one, so each list is waited for by its
    // size instead of assuming an order.
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1825).size() == 6; }));
    ASSERT_TRUE(waitUntil([form] { return form->state().industryDatas.size() == 2 && form->state().reasonTypes.size() == 4; }));
    ASSERT_TRUE(waitUntil([form] { return form->state().classifyDatas.size() == 4; }));
    EXPECT_EQ(form->state().rMoneyStr, QStringLiteral("已开启"));
    ASSERT_EQ(form->state().detailedData.size(), 1);
    const auto line = form->state().detailedData.first();
    EXPECT_EQ(line->costValue, QStringLiteral("交通费"));
    // The source item is disabled: three rows of 44.
    EXPECT_EQ(form->heightForRow(form->tableView(), {1, 0}), 160 + 3 * 44);

    // An empty option list reports; a choice sets id and caption.
    form->state().levelDatas.clear();
    form->tableViewCell(nullptr, QStringLiteral("ApprovalMethodPayment"), QVariant::fromValue(line));
    EXPECT_FALSE(ScreenTestHelpers::visibleActionSheet(window.get()));
    form->tableViewCell(nullptr, QStringLiteral("ApprovalPayment"), QVariant::fromValue(line));
    auto *sheet = ScreenTestHelpers::visibleActionSheet(window.get());
    ASSERT_TRUE(sheet);
    sheet->clickButton(1);
    EXPECT_EQ(line->paymentTypeId, QStringLiteral("822"));
    EXPECT_EQ(line->paymentTypeValue, QStringLiteral("报销"));

    // The date panel stores the picked day.
    form->tableViewCell(nullptr, QStringLiteral("ApprovalTime"), QVariant::fromValue(line));
    ASSERT_TRUE(form->datePanelShown());
    form->datePick()->setDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // Despite its name, this confirms the date panel: it stores the picked day in the line that
    // opened the panel and closes it.
    form->selectAddressProvince();
    EXPECT_FALSE(form->datePanelShown());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(line->happenDate).date(), QDate(2026, 12, 1));

    auto *theme = qobject_cast<ApprovalThemeCell *>(form->tableView()->cellForRow({0, 0}));
    theme->titleTextField()->setText(QStringLiteral("出差"));
    form->submitApproval();
    EXPECT_EQ(gateway.requests(1828).size(), 0);  // no amount
    line->money = QStringLiteral("120.5");
    // The added line takes the first cost type by itself, so it needs only an amount to pass the
    // checks.
    form->addDetailedAction();
    form->state().detailedData.last()->money = QStringLiteral("0.5");
    // The amounts were written into the state and not typed, so the table has to be reloaded
    // before the total row can show 120.5 + 0.5 = 121.00. The scroll makes sure the row has a
    // cell.
    form->tableView()->reloadData();
    form->tableView()->scrollToRow({3, 0});
    auto *total = qobject_cast<ApprovalTotalCell *>(form->tableView()->cellForRow({3, 0}));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->tMoney()->text(), QStringLiteral("121.00"));
    EXPECT_TRUE(total->realShown());
    // Nobody has typed a real amount, so it follows the total.
    EXPECT_EQ(total->rMoney()->text(), QStringLiteral("121.00"));
    form->submitApproval();
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1828).size() == 1; }));
    EXPECT_EQ(gateway.requests(1828).first().value("lMans"), QStringLiteral("10002,10003"));
    ASSERT_TRUE(waitUntil([this] { return navigation->topViewController() == root; }));
    const QJsonObject filed = approvalsGateway->approval(approvalsGateway->approvalIds().last(), kMid);
    EXPECT_EQ(filed.value("amount").toString(), QStringLiteral("121.00"));
    EXPECT_EQ(filed.value("detailList").toArray().at(0).toObject().value("paymentTypeValue").toString(),
              QStringLiteral("报销"));
}

// The date panel's 确定 shows whole above wheels at the chosen size; the
// standard size keeps the designed boxes; a tap on 确定 stores the day.
TEST_F(ApprovalFormTest, TheDatePanelShowsItsKeyWholeAndItsWheelsAtTheChosenSizeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // Each size gets a new form, so that the panel is created with the size already in force.
        auto *form = open({{"approvalType", 1}, {"ApplyCloning", 0}});
        ASSERT_TRUE(waitUntil([form] { return form->state().detailedData.size() == 1; }));
        const auto line = form->state().detailedData.first();
        form->tableViewCell(nullptr, QStringLiteral("ApprovalTime"), QVariant::fromValue(line));
        ScreenTestHelpers::settle();
        ASSERT_TRUE(form->datePanelShown());
        auto *done = window->findChild<Button *>(QStringLiteral("approvalDateDone"));
        ASSERT_NE(done, nullptr);
        const QWidget *panel = done->parentWidget();
        DatePicker *wheels = form->datePick();
        EXPECT_EQ(done->shownTitle(), QStringLiteral("确定"));
        EXPECT_GE(done->height(), QFontMetrics(done->font()).height());
        // The three edges checked here keep the key inside the panel and above the wheels, and the
        // panel resting on the bottom of its parent. bottom() is the last pixel inside, hence the
        // − 1.
        EXPECT_LE(done->geometry().right(), panel->width() - 10);
        EXPECT_LE(done->geometry().bottom(), wheels->y() - 1);
        EXPECT_EQ(panel->geometry().bottom(), panel->parentWidget()->height() - 1);
        const OptionPicker *picker = wheels->picker();
        // The rows of the wheels are designed at 20, so a chosen 22 gives 27.5, rounded to 28. The
        // rows grow with the font, and the number visible at once must still fit into the wheels'
        // height.
        EXPECT_EQ(picker->rowFont().pixelSize(), qRound(20 * c.size / 16.0));
        EXPECT_GE(picker->rowHeight(), QFontMetrics(picker->rowFont()).height());
        EXPECT_LE(picker->rowHeight() * OptionPicker::kVisibleRows, wheels->height());
        if (c.size == 16) {
            EXPECT_EQ(done->geometry(), QRect(panel->width() - 70, 0, 60, 40));
            EXPECT_EQ(wheels->geometry(), QRect(0, 40, panel->width(), 216));
            EXPECT_EQ(panel->height(), 240);
        }
        wheels->setDate(QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
        // A real tap at the centre of the key, so a view lying over it would be noticed, which a
        // direct call of the action would not show.
        HandInput::tap(done, done->rect().center());
        ScreenTestHelpers::settle();
        EXPECT_FALSE(form->datePanelShown());
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(line->happenDate).date(), QDate(2026, 12, 2));
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(ApprovalFormTest, TheTotalRowFollowsAnAmountAsItIsTyped)
{
    auto *form = open({{"approvalType", 1}, {"ApplyCloning", 0}});
    // rMoneyStr arrives with the options and decides whether the real amount is shown, so the rows
    // are reloaded only after it is known.
    ASSERT_TRUE(waitUntil([form] { return form->state().detailedData.size() == 1 && !form->state().rMoneyStr.isEmpty(); }));
    form->tableView()->reloadData();
    ScreenTestHelpers::settle();
    auto *line = qobject_cast<ApprovalDetailedTableViewCell *>(form->tableView()->cellForRow({1, 0}));
    auto *total = qobject_cast<ApprovalTotalCell *>(form->tableView()->cellForRow({3, 0}));
    ASSERT_TRUE(line && total);
    // Both cells are fetched once and kept: the total must change in the row already on screen.
    // Reloading the table on every key would put the field being typed into at risk.
    ASSERT_TRUE(ScreenTestHelpers::typeText(line->moneyField(), QStringLiteral("12.5")));
    EXPECT_EQ(total->tMoney()->text(), QStringLiteral("12.50"));
    EXPECT_EQ(total->rMoney()->text(), QStringLiteral("12.50"));
    QTest::keyClick(line->moneyField(), Qt::Key_Backspace);
    // After the backspace the field holds 12. with a bare point, which still counts as 12.00 and
    // not as a malformed amount.
    EXPECT_EQ(total->tMoney()->text(), QStringLiteral("12.00"));
}

// Two amounts of 13 digits total more than 13 characters: the real amount
// copies the whole total and shows it whole at 特大, while typing into an
// editable one still stops at 13.
TEST_F(ApprovalFormTest, TheRealAmountShowsTheWholeTotalOfLongAmounts)
{
    // Set before the form opens, so all its cells are created at the largest size tested here.
    ChosenFontSize chosen(22);
    auto *form = open({{"approvalType", 1}, {"ApplyCloning", 0}});
    ASSERT_TRUE(waitUntil([form] { return form->state().detailedData.size() == 1 && !form->state().rMoneyStr.isEmpty(); }));
    form->addDetailedAction();
    form->tableView()->reloadData();
    ScreenTestHelpers::settle();
    for (int row : {0, 1}) {
        // At this size a line may lie outside the visible part, so each is scrolled to and its
        // cell fetched again before typing.
        form->tableView()->scrollToRow({1, row});
        ScreenTestHelpers::settle();
        auto *line = qobject_cast<ApprovalDetailedTableViewCell *>(form->tableView()->cellForRow({1, row}));
        ASSERT_TRUE(line) << row;
        ASSERT_TRUE(ScreenTestHelpers::typeText(line->moneyField(), QStringLiteral("9999999999999")));
    }
    form->tableView()->scrollToRow({3, 0});
    ScreenTestHelpers::settle();
    auto *total = qobject_cast<ApprovalTotalCell *>(form->tableView()->cellForRow({3, 0}));
    ASSERT_TRUE(total);
    // 2 × 9999999999999 = 19999999999998, which with its decimals is 17 characters. The limit of
    // 13 therefore applies to typing, not to an amount the form fills in itself.
    EXPECT_EQ(total->tMoney()->text(), QStringLiteral("19999999999998.00"));
    EXPECT_EQ(total->rMoney()->text(), total->tMoney()->text());
    EXPECT_EQ(form->state().realAmount, total->tMoney()->text());
    // The text must fit between the field's own margins, so they are taken off the width.
    const QMargins inside = total->rMoney()->textMargins();
    EXPECT_LE(UIStyle::textWidth(total->rMoney()->font(), total->rMoney()->text()),
              total->rMoney()->width() - inside.left() - inside.right());

    QString typed;
    // The same cell is configured again as editable with an empty real amount. The callback must
    // receive the text after the cut, so that the state never holds more than the field shows.
    total->configuration(QStringLiteral("0.00"), true, QString(), true, [&typed](const QString &text) { typed = text; });
    total->rMoney()->setFocus();
    QTest::keyClicks(total->rMoney(), QStringLiteral("12345678901234"));
    EXPECT_EQ(total->rMoney()->text(), QStringLiteral("1234567890123"));
    EXPECT_EQ(typed, QStringLiteral("1234567890123"));
}

// ApplyCloning 1 takes just the people of the earlier approval, and 2 takes its title and lines
// too. Neither may have its people replaced by the defaults.
TEST_F(ApprovalFormTest, ReuseTakesPeopleOnlyAndCloneTakesEverything)
{
    auto *reuse = open({{"approvalType", 1}, {"ApplyCloning", 1}, {"aId", kTrip}});
    ASSERT_TRUE(waitUntil([reuse] { return !reuse->state().manDatas.isEmpty(); }));
    // The people come from the approval named by aId, so the defaults are never asked for; their
    // answer could otherwise replace them.
    EXPECT_EQ(gateway.requests(1831).size(), 0);
    EXPECT_EQ(mids(reuse->state().manDatas), QStringList{"10003"});
    EXPECT_TRUE(reuse->state().title.isEmpty());
    ASSERT_TRUE(waitUntil([reuse] { return reuse->state().detailedData.size() == 1; }));  // the fresh line
    EXPECT_TRUE(reuse->state().detailedData.first()->money.isEmpty());

    auto *clone = open({{"approvalType", 1}, {"ApplyCloning", 2}, {"aId", kTrip}, {"push", "push"}});
    ASSERT_TRUE(waitUntil([clone] { return !clone->state().title.isEmpty(); }));
    // The first form made six option requests and the clone makes six more, hence 12. Waiting for
    // all of them gives late answers their chance to disturb the copied lines.
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1825).size() >= 12; }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(clone->state().title, QStringLiteral("上海出差报销"));
    ASSERT_EQ(clone->state().detailedData.size(), 2);  // the answers leave a copy's lines
    EXPECT_EQ(clone->state().detailedData.first()->money, QStringLiteral("1100.50"));
    // Without the read-only mark, the copied lines can be edited in the new approval.
    EXPECT_TRUE(clone->state().detailedData.first()->editApproval.isEmpty());
}

// In a modification the title and the set of lines are fixed, while approvers and the real amount
// may change. deleteMidsArr holds those who have already agreed, and the form compares the
// remaining approvers with it before sending.
TEST_F(ApprovalFormTest, ModificationIsReadOnlyAndAsksWhenOnlyDecidedApproversRemain)
{
    auto *form = open({{"approvalType", 2}, {"ApplyCloning", 2}, {"aId", kMonitors}, {"push", "push"}});
    EXPECT_EQ(form->title(), QStringLiteral("修改审批"));
    ASSERT_TRUE(waitUntil([form] { return form->state().manDatas.size() == 2; }));
    EXPECT_EQ(form->state().deleteMidsArr, QStringList{"10002"});  // agreed; the login member is pending
    // The applicant cannot be chosen as an approver of his own approval.
    form->tableView()->reloadData();
    QStringList fixed;
    // The set is optional, so an unset one is read as empty and the check below fails instead of
    // the program.
    for (const auto &p : form->grid()->unDeSelectContacts.value_or(QList<ApprovalFormState::Person>()))
        fixed.append(p->mid);
    EXPECT_TRUE(fixed.contains("10003"));
    const int lines = int(form->state().detailedData.size());
    form->addDetailedAction();
    EXPECT_EQ(form->state().detailedData.size(), lines);
    form->tableView()->reloadData();
    auto *theme = qobject_cast<ApprovalThemeCell *>(form->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->titleTextField()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Only lina (agreed) left: the confirmation first; cancelling sends nothing.
    form->state().deleteApprover(QStringLiteral("10001"));
    form->submitApproval();
    auto *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("所有审批人已同意,此项审批将会通过,确定修改?"));
    alert->clickButton(alert->cancelButtonIndex());
    // Cancelling must leave the form free to send; a hasPublish still set would block the
    // submission further down.
    EXPECT_FALSE(form->state().hasPublish);
    EXPECT_EQ(gateway.requests(1829).size(), 0);

    form->state().addApprovers({ContactData::getContact(QStringLiteral("10001"), kCoId)});
    form->state().realAmount = QStringLiteral("99.5");
    form->submitApproval();
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1829).size() == 1; }));
    const GatewayRequest sent = gateway.requests(1829).first();
    // The approver taken back is appended at the end, so the order sent is now 10002, 10001.
    EXPECT_EQ(sent.value("lMans"), QStringLiteral("10002,10001"));
    EXPECT_EQ(sent.value("realamount"), QStringLiteral("99.5"));
    EXPECT_TRUE(sent.pairs.contains("info"));
    ASSERT_TRUE(waitUntil([this] { return navigation->topViewController() == second; }));
    EXPECT_EQ(approvalsGateway->approval(kMonitors, kMid).value("realAmount").toString(), QStringLiteral("99.5"));
}

TEST_F(ApprovalFormTest, AttendanceFormWorksInTheCurrentCompany)
{
    const auto user = PelmoMainModule::mainModule()->loginUser();
    ASSERT_TRUE(user);
    const QString before = user->coId();
    user->setCoId(kCoId);
    // The login member is shared with the other tests, so the guard puts the company back even
    // when an ASSERT leaves the function early.
    const auto restore = qScopeGuard([user, before] { user->setCoId(before); });
    // The rule id is stored per member and company. The form reads it from there and sends it as
    // ruId when it asks for the attendance defaults.
    UserDefaults::standardUserDefaults().setObject(UserDefaultsKeyManager::getRuId(kMid, kCoId), QStringLiteral("55"));
    QVariantList records;
    QJsonArray photos;
    // Twelve photos go in and nine are kept by the form. They travel as JSON text inside the
    // record, not as a list.
    for (int i = 0; i < 12; ++i)
        photos.append(QJsonObject{{"id", QStringLiteral("p%1.jpg").arg(i)}, {"url", QStringLiteral("p%1.jpg").arg(i)},
                                  {"type", "1"}});
    const QString files = QString::fromUtf8(QJsonDocument(photos).toJson(QJsonDocument::Compact));
    // A gmt of 0 is a record without a clock-in, shown as such and with an empty address. The
    // second record has both.
    records.append(QVariantMap{{"gmt", 0}, {"files", files}});
    records.append(QVariantMap{{"gmt", 1797000000000LL}, {"addr", QStringLiteral("西湖区")}});
    auto *form = open({{"approvalType", 3}, {"aTypes", QStringList{"1", "4"}}, {"rDate", 1797000000000LL},
                       {"attendDataArray", records}},
                      QString());
    EXPECT_EQ(form->title(), QStringLiteral("异常考勤说明"));
    EXPECT_EQ(form->state().coId, kCoId);
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1831).size() == 1; }));
    EXPECT_EQ(gateway.requests(1831).first().value("ruId"), QStringLiteral("55"));
    EXPECT_EQ(gateway.requests(1831).first().value("aType"), QStringLiteral("3"));
    EXPECT_EQ(form->attendImages().size(), 9);
    auto *daka = qobject_cast<ApprovalDakaCell *>(form->tableView()->cellForRow({4, 0}));
    ASSERT_TRUE(daka);
    EXPECT_EQ(daka->timeLabel()->text(), QStringLiteral("未打卡"));
    EXPECT_TRUE(daka->addrLabel()->text().isEmpty());

    // Leave hours open for 请假 only.
    EXPECT_EQ(form->heightForRow(form->tableView(), {1, 0}), 44);
    form->chooseShiyou();
    auto *sheet = ScreenTestHelpers::visibleActionSheet(window.get());
    ASSERT_TRUE(sheet);
    sheet->clickButton(0);  // 外出
    EXPECT_EQ(form->state().shiyouType, 1);
    EXPECT_EQ(form->heightForRow(form->tableView(), {1, 0}), 0);
    form->chooseShiyou();
    sheet = ScreenTestHelpers::visibleActionSheet(window.get());
    sheet->clickButton(sheet->cancelButtonIndex());
    // Cancelling the sheet must keep the reason chosen before, not fall back to the first or to
    // none.
    EXPECT_EQ(form->state().shiyouType, 1);
    form->state().shiyouType = 3;

    // Hours typed by hand: one decimal, 24 at most.
    form->chooseHour();
    sheet = ScreenTestHelpers::visibleActionSheet(window.get());
    sheet->clickButton(5);
    auto *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    QLineEdit *field = alert->textFieldAtIndex(0);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("25"));
    // After the 2 the second key would make 25, which is brought down to 24 in the field instead
    // of being refused.
    EXPECT_EQ(field->text(), QStringLiteral("24"));
    field->setText(QStringLiteral("7.5"));
    alert->clickButton(1);
    EXPECT_DOUBLE_EQ(form->state().hour, 7.5);

    // The defaults have to arrive before the approvers are replaced; an answer coming later would
    // overwrite the one chosen here.
    ASSERT_TRUE(waitUntil([form] { return !form->state().manDatas.isEmpty(); }));
    form->state().manDatas = {ContactData::getContact(QStringLiteral("10002"), kCoId)};
    form->submitApproval();
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1833).size() == 1; }, 20000));
    const GatewayRequest sent = gateway.requests(1833).first();
    // The title comes from the login member's name, and mCoId is the company the form found by
    // itself, since open() was given none.
    EXPECT_EQ(sent.value("title"), QStringLiteral("张伟的考勤审批"));
    EXPECT_EQ(sent.value("duration"), QStringLiteral("7.500000"));
    EXPECT_EQ(sent.value("aTypes"), QStringLiteral("1,4"));
    EXPECT_EQ(sent.value("mCoId"), kCoId);
}

// The explanation box keeps the size of its row while the member types, one
// line or many.
TEST_F(ApprovalFormTest, TheExplanationBoxKeepsItsSizeWhileTyping)
{
    const auto user = PelmoMainModule::mainModule()->loginUser();
    ASSERT_TRUE(user);
    const QString before = user->coId();
    user->setCoId(kCoId);
    const auto restore = qScopeGuard([user, before] { user->setCoId(before); });
    auto *form = open({{"approvalType", 3}, {"aTypes", QStringList{"1"}}, {"rDate", 1797000000000LL}}, QString());
    ASSERT_EQ(form->title(), QStringLiteral("异常考勤说明"));
    auto *content = qobject_cast<ApprovalContentCell *>(form->tableView()->cellForRow({2, 0}));
    ASSERT_TRUE(content);
    // The size is taken before any key and compared twice: after the first key, when a box that
    // fits itself to its text would shrink, and after many lines, when it would grow.
    QVRTextView *box = content->contentTextView();
    const QSize size = box->size();
    ASSERT_GT(size.height(), 60);
    // In a scrolling text view, mouse events are handled by the viewport, so the tap goes there
    // and the focus is then expected on the box.
    QWidget *viewport = box->viewport();
    HandInput::tap(viewport, QPoint(10, 10));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("w"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(box->size(), size) << "after the first key";
    for (int line = 0; line < 6; ++line) {
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("daka"));
    }
    ScreenTestHelpers::settle();
    EXPECT_EQ(box->size(), size) << "after seven lines";
    // Six returns make seven lines, which shows that the text really grew while the box did not.
    EXPECT_EQ(box->toPlainText().count(QLatin1Char('\n')), 6);
}

TEST_F(ApprovalFormTest, ARefusedKeyShowsOneAlertAtATimeAndTheNextTapReachesItsField)
{
    const auto user = PelmoMainModule::mainModule()->loginUser();
    ASSERT_TRUE(user);
    const QString before = user->coId();
    const auto restore = qScopeGuard([user, before] { user->setCoId(before); });
    // Counts only visible alerts, since a dismissed one may still exist as a child of the window
    // for a while.
    const auto shownAlerts = [this] {
        int n = 0;
        for (AlertView *alert : window->findChildren<AlertView *>())
            n += alert->isVisible();
        return n;
    };
    const auto tapAt = [](QWidget *widget) {
        HandInput::tap(widget, widget->rect().center());
        ScreenTestHelpers::settle();
    };
    // Key by key into the focused field, Chinese characters as a keyboard
    // that writes them sends them.
    const auto typeKeys = [](const QString &text) {
        for (const QChar c : text) {
            // The focus is read anew for every key, because the first refusal may move it to the
            // alert. The remaining keys then go where a real keyboard would send them, not into
            // the field.
            QWidget *focused = QApplication::focusWidget();
            if (!focused)
                return;
            if (c.unicode() < 0x80)
                QTest::keyClick(focused, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        ScreenTestHelpers::settle();
    };
    struct Case {
        const char *name;
        // Opens the form and focuses the guarded field with a tap; gives the
        // field, the alerts its own screen shows, and the field tapped next.
        std::function<QLineEdit *(int &alertsBefore, QWidget *&next)> open;
        QString typed;
        QString typedAfter;
        // Used only where the field tapped next is the guarded field itself; in the other case
        // that field must simply stay empty.
        QString heldAfter;
    };
    const Case cases[] = {
        {"报销 → 金额", [&](int &alertsBefore, QWidget *&next) -> QLineEdit * {
             auto *form = open({{"approvalType", 1}, {"ApplyCloning", 0}});
             EXPECT_TRUE(waitUntil([form] { return form->state().classifyDatas.size() == 4; }));
             form->tableView()->scrollToRow({1, 0});
             auto *cell = qobject_cast<ApprovalDetailedTableViewCell *>(form->tableView()->cellForRow({1, 0}));
             if (!cell)
                 return nullptr;
             ScreenTestHelpers::settle();
             tapAt(cell->moneyField());
             alertsBefore = 0;
             next = cell->contentLab()->viewport();
             return cell->moneyField();
         },
         QStringLiteral("abc高铁往返"), QStringLiteral("12"), QStringLiteral("12")},
        {"请假时长 → 手动输入", [&](int &alertsBefore, QWidget *&next) -> QLineEdit * {
             user->setCoId(kCoId);
             auto *form = open({{"approvalType", 3}, {"aTypes", QStringList{"1"}}, {"rDate", 1797000000000LL}},
                               QString());
             form->state().shiyouType = 3;
             form->chooseHour();
             if (!ScreenTestHelpers::chooseSheetItem(QStringLiteral("手动输入"), window.get()))
                 return nullptr;
             ScreenTestHelpers::settle();
             AlertView *input = ScreenTestHelpers::visibleAlert(window.get());
             if (!input)
                 return nullptr;
             // The hours are typed into an alert of their own, so one is already showing and a
             // refusal makes two.
             alertsBefore = 1;
             next = input->textFieldAtIndex(0);
             tapAt(next);
             return input->textFieldAtIndex(0);
         },
         QStringLiteral("abc-5"), QStringLiteral("5"), QStringLiteral("5")},
    };
    for (const Case &c : cases) {
        int alertsBefore = 0;
        QWidget *next = nullptr;
        QLineEdit *field = c.open(alertsBefore, next);
        ASSERT_TRUE(field) << c.name;
        ASSERT_EQ(QApplication::focusWidget(), field)
            << c.name << ": " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName() + QLatin1Char(' ') + QApplication::focusWidget()->metaObject()->className()) : "none");
        typeKeys(c.typed);
        // All the keys but the first arrive while the refusal is showing, and they must not stack
        // further alerts on it. The field stays empty too, although the second case ends with a 5
        // that would be valid.
        EXPECT_EQ(shownAlerts(), alertsBefore + 1) << c.name << ": one refusal, however many keys it refused";
        AlertView *refusal = ScreenTestHelpers::visibleAlert(window.get());
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message(), QStringLiteral("您输入的格式不正确")) << c.name;
        EXPECT_TRUE(field->text().isEmpty()) << c.name << ": " << qPrintable(field->text());
        // One tap on "确定" and nothing of the refusal is left over the page.
        QAbstractButton *ok = ScreenTestHelpers::findButton(refusal, QStringLiteral("确定"));
        ASSERT_TRUE(ok) << c.name;
        tapAt(ok);
        EXPECT_EQ(shownAlerts(), alertsBefore) << c.name;
        // The next tap lands on the field it aims at, and typing goes there.
        tapAt(next);
        QWidget *focused = QApplication::focusWidget();
        // Qt may give the focus to the widget tapped, to a child of it or, for a viewport, to the
        // text view around it, so all three count as reached.
        EXPECT_TRUE(focused == next || (focused && next->isAncestorOf(focused)) || focused == next->parentWidget())
            << c.name << ": focus on " << (focused ? focused->metaObject()->className() : "nothing");
        typeKeys(c.typedAfter);
        EXPECT_EQ(shownAlerts(), alertsBefore) << c.name;
        if (next == field)
            EXPECT_EQ(field->text(), c.heldAfter) << c.name;
        else
            EXPECT_TRUE(field->text().isEmpty()) << c.name << ": " << qPrintable(field->text());
        // Clears what this case opened, including the hours alert, so the next case counts its
        // alerts from a new window.
        for (AlertView *alert : window->findChildren<AlertView *>())
            alert->dismiss();
        window.reset();
        ScreenTestHelpers::settle();
    }
}

// Calls the gateway's handlers directly, without the form, which would refuse several of these
// filings before sending them. It pins down the messages other tests rely on.
TEST_F(ApprovalFormTest, GatewayRefusesBadFilings)
{
    // The pairs are taken by value, so adding the member id does not change the table. The
    // answer's body is parsed as the client would receive it.
    const auto file = [this](int code, QMap<QString, QString> pairs) {
        pairs.insert("mid", kMid);
        GatewayRequest r;
        r.itype = code;
        r.pairs = pairs;
        const auto handler = gateway.rawHandler(code);
        return QJsonDocument::fromJson(handler(r).body).object();
    };
    // Ten ids, one over the limit. Eight of them are not stored as colleagues, yet the expected
    // message is about the number, so that check comes before membership.
    const QString ten = QStringLiteral("10002,10003,1,2,3,4,5,6,7,8");
    const QString line = QStringLiteral("[{\"money\":\"%1\",\"costId\":\"801\"}]");
    QString twentyOne = QStringLiteral("[");
    // Builds 21 lines, one over the limit, with a comma before each but the first. The amounts are
    // valid, so the number of lines is the one thing to refuse.
    for (int i = 0; i < 21; ++i)
        twentyOne += QStringLiteral("%1{\"money\":\"1\"}").arg(i ? "," : "");
    twentyOne += QLatin1Char(']');
    const struct {
        int code;
        QMap<QString, QString> pairs;
        QString msg;
    } cases[] = {
        {1807, {{"lMans", "10002"}}, "请输入审批标题"},
        {1807, {{"title", "t"}}, "请选择审批人"},
        {1807, {{"title", "t"}, {"lMans", ten}}, "审批人和知会人最多9人"},
        {1807, {{"title", "t"}, {"lMans", "10002"}, {"lNMans", ten}}, "审批人和知会人最多9人"},
        {1807, {{"title", "t"}, {"lMans", "99999"}}, "审批人不是该企业成员"},
        {1807, {{"title", "t"}, {"lMans", "10002"}, {"fiIds", "uploads/1/x.jpg"}}, "附件不存在"},
        {1828, {{"title", "t"}, {"lMans", "10002"}, {"info", line.arg("")}}, "金额不正确"},
        {1828, {{"title", "t"}, {"lMans", "10002"}, {"info", line.arg("1.234")}}, "金额不正确"},
        {1828, {{"title", "t"}, {"lMans", "10002"}, {"info", twentyOne}}, "明细最多二十个"},
        {1831, {{"aType", "3"}}, "考勤规则不存在"},
        {1825, {{"dictKey", "approve_unknown"}}, "字典不存在"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(file(c.code, c.pairs).value("msg").toString(), c.msg) << c.code << " " << c.msg.toStdString();
    // Another company's member cannot file in this one.
    QMap<QString, QString> foreign{{"title", "t"}, {"lMans", "10002"}, {"mCoId", kForeignCoId}};
    // The title and the approver are the same kind of values as above; the foreign company is what
    // makes this one fail.
    EXPECT_EQ(file(1807, foreign).value("ret").toInt(), -1);
}

// 提交 pressed three times while the server cannot be reached: each says
// so and the form keeps one outbox entry; once the server is back one more
// 提交 files one approval, and nothing is left to offer at the next launch.
TEST_F(ApprovalFormTest, TapsWhileTheServerIsAwayKeepOneEntryAndFileOneApprovalOnceItIsBack)
{
    auto *form = open({{"approvalType", 0}, {"ApplyCloning", 0}});
    ASSERT_TRUE(waitUntil([form] { return !form->state().manDatas.isEmpty(); }));
    form->state().title = QStringLiteral("三次提交");
    const auto entries = [] {
        return db()->search<PelmoMsgSenderModel>(
            QVRDBWhere(QStringLiteral("msgType=?"), {AddApprovalViewController::kFormOutboxKind}));
    };
    // The port is remembered so that the gateway can come back at the address the form already
    // uses.
    const quint16 port = gateway.port();
    gateway.stop();
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("提交")));
        ASSERT_TRUE(waitUntil([form] { return !form->state().hasPublish; }, 20000)) << tap;
        EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), NetErrorHandle::kConnectionText) << tap;
        // Each failed try must reuse the form's entry. A new entry per tap would leave three
        // filings waiting, and each could later be sent as an approval of its own.
        EXPECT_EQ(entries().size(), 1) << tap;
        EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), form);
    }
    ASSERT_TRUE(gateway.start(port));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("提交")));
    ASSERT_TRUE(waitUntil([this] { return navigation->topViewController() == root; }, 20000));
    // The tries made while the gateway was stopped never reached it, so the one counted is the
    // successful filing.
    EXPECT_EQ(gateway.requests(1807).size(), 1);
    ASSERT_EQ(entries().size(), 1);
    // The entry is kept after success and only changes its status. offer() must pass over an entry
    // with status 3, which the next lines check.
    EXPECT_EQ(entries().first()->transportStatus(), 3u);
    PelmoOutboxFailures::offer(window.get(), kMid);
    // An alert that must not appear cannot be waited for, so a short fixed pause gives it time to
    // show up.
    QTest::qWait(300);
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
}

// A filing whose send failed stays on top of the approvals list, marked
// "发送失败"; "重新发送" there files it once and the row goes.
TEST_F(ApprovalFormTest, AFailedFilingStaysOnTopOfTheListAndIsFiledOnceFromThere)
{
    auto *form = open({{"approvalType", 0}, {"ApplyCloning", 0}});
    ASSERT_TRUE(waitUntil([form] { return !form->state().manDatas.isEmpty(); }));
    form->state().title = QStringLiteral("列表里重发");
    const quint16 port = gateway.port();
    gateway.stop();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("提交")));
    // hasPublish turning false marks the end of the failed try; only then is the entry in the
    // state the list is to show.
    ASSERT_TRUE(waitUntil([form] { return !form->state().hasPublish; }, 20000));

    auto *list = qobject_cast<ViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ApprovalListViewController::kIdentifier));
    ASSERT_TRUE(list);
    UIViewControllerPelmo::setCoId(list, kCoId);
    navigation->pushViewController(list, false);
    ScreenTestHelpers::settle();
    // Looks the rows up on every call instead of keeping pointers, because the list may rebuild or
    // delete them after a resend.
    const auto rows = [list] { return list->findChildren<QWidget *>(QStringLiteral("failedSend")); };
    ASSERT_EQ(rows().size(), 1);
    QStringList texts;
    for (Label *label : rows().first()->findChildren<Label *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("列表里重发"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("发送失败")));

    ASSERT_TRUE(gateway.start(port));
    // The key is searched for inside the failed row, so no other key with the same title can be
    // pressed by mistake.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(rows().first(), QStringLiteral("重新发送")));
    ASSERT_TRUE(waitUntil([this] { return gateway.requests(1807).size() == 1; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return rows().isEmpty(); }, 5000));
    // The row is gone by now; the pause leaves room for a second request, which would mean that
    // the approval had been filed twice.
    QTest::qWait(300);
    EXPECT_EQ(gateway.requests(1807).size(), 1);
}
