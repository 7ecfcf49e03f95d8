// The company screens' rules that need no server: the name and number
// patterns, the create form's checks, the successor of a left company and
// the row texts.

#include "../../ChosenFontSizeFixture.h"

#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Company/ChangemNoViewController.h"
#include "Profession/Company/CompanyLeaving.h"
#include "Profession/Company/CompanySupport.h"
#include "Profession/Company/NewCoViewController.h"
#include "Profession/Company/WorkCompanyListTableViewCell.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"

#include "ui/Button.h"
#include "ui/Label.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Every company gets the same user, so only id, status and name vary. Without a name, coName stays
// a null QString, which the row text test needs.
std::shared_ptr<CoInfoData> company(const QString &coId, qint64 status, const QString &name = QString())
{
    auto c = std::make_shared<CoInfoData>();
    c->setUserMid(QStringLiteral("10001"));
    c->setCoId(coId);
    c->status = status;
    c->coName = name;
    return c;
}

TEST(CompanyRules, TheCreateFormChecksBlankLengthAndCharactersInThatOrder)
{
    struct Case {
        QString typed;
        QString problem;
    };
    // The first failing check decides the answer. Blank input and the literal text null fail
    // first, then a single character fails on length. A name that is too long counts as
    // co_name_ill: 21 letters fail and 20 pass. Inner spaces and full-width brackets are accepted.
    const QList<Case> cases = {
        {QString(), "co_too_short"},
        {"   ", "co_too_short"},
        {"null", "co_too_short"},
        {"a", "co_name_short"},
        // Two units untrimmed, one letter once trimmed.
        {"a ", "co_name_ill"},
        {QString(21, QLatin1Char('a')), "co_name_ill"},
        {"a'b", "co_name_ill"},
        {"a+b", "co_name_ill"},
        {"数据é公司", "co_name_ill"},
        {QString(20, QLatin1Char('a')), ""},
        {"  示例 科技（杭州）  ", ""},
        {"张伟的《工作室》#1", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NewCoViewController::nameProblem(c.typed), c.problem) << c.typed.toStdString();
}

TEST(CompanyRules, TheNameAndNumberEditorsAcceptOnlyTheirPatterns)
{
    EXPECT_TRUE(CompanySupport::nameMatches("示例"));
    EXPECT_FALSE(CompanySupport::nameMatches("示"));
    EXPECT_FALSE(CompanySupport::nameMatches(QString(21, QChar(0x4E00))));
    EXPECT_FALSE(CompanySupport::nameMatches("Café"));
    // The refused numbers start with a digit, have only four characters, contain a hyphen, or run
    // to 21 letters. The accepted ones start with a letter and have six or seven characters.
    for (const char *refused : {"123456", "ab12", "abc-123", "abcdefghijklmnopqrstu"})
        EXPECT_FALSE(ChangemNoViewController::numberMatches(QString::fromLatin1(refused))) << refused;
    for (const char *accepted : {"abc123", "zo_lab8", "a12345"})
        EXPECT_TRUE(ChangemNoViewController::numberMatches(QString::fromLatin1(accepted))) << accepted;
}

TEST(CompanyRules, TheSuccessorIsTheFirstOtherCompanyThatIsNoApplication)
{
    // Ids must compare as numbers, because leaving 7 has to skip the entry written 007. Entry 2 is
    // passed over for its status of 2, so 3 is the successor. Leaving 3 gives 007, the first in
    // list order.
    const QList<std::shared_ptr<CoInfoData>> snapshot = {company("007", 1), company("2", 2), company("3", 3), company("4", 1)};
    EXPECT_EQ(CompanyLeaving::successor(snapshot, "7")->coId(), "3");
    EXPECT_EQ(CompanyLeaving::successor(snapshot, "3")->coId(), "007");
    // Null is a normal answer: nothing is left but an application, or the list is empty.
    EXPECT_EQ(CompanyLeaving::successor({company("1", 1), company("2", 2)}, "1"), nullptr);
    EXPECT_EQ(CompanyLeaving::successor({}, "1"), nullptr);
}

TEST(CompanyRules, RowTextsAndWidths)
{
    EXPECT_EQ(WorkCurrentCompanyTableViewCell::nameText(company("1", 2, "示例")),
              QStringLiteral("示例(<span style=\"color:#FF0000\">待审核</span>)"));
    // A missing name reads NULL beside the pending tag, but a joined company without a name gives
    // an empty text.
    EXPECT_EQ(WorkCurrentCompanyTableViewCell::nameText(company("1", 2)),
              QStringLiteral("NULL(<span style=\"color:#FF0000\">待审核</span>)"));
    // The text is shown as HTML, so a name's own markup characters have to be escaped.
    EXPECT_EQ(WorkCurrentCompanyTableViewCell::nameText(company("1", 1, "a<b")), QStringLiteral("a&lt;b"));
    EXPECT_EQ(WorkCurrentCompanyTableViewCell::nameText(company("1", 1)), QString());

    struct Width {
        int measured, screen, expected;
    };
    // The width is the measured text plus 1 while that fits in screen - 76, and otherwise screen -
    // 85. At 320 the limit is 244: 243 gives 244, but 244 would need 245 and drops to 235.
    for (const Width &w : QList<Width>{{243, 320, 244}, {244, 320, 235}, {298, 375, 299}, {299, 375, 290}, {337, 414, 338}, {338, 414, 329}})
        EXPECT_EQ(WorkCompanyListTableViewCell::nameWidthFor(w.measured, w.screen), w.expected) << w.measured << " " << w.screen;
}

// The work tab's header shows the company's name whole at every size: a
// grown name takes a second line above the number instead of "…".
TEST(CompanyRules, TheWorkHeaderShowsALongNameWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        for (const qint64 status : {qint64(1), qint64(2)}) {
            SCOPED_TRACE(std::string(c.name) + (status == 2 ? " applied" : ""));
            ChosenFontSize chosen(c.size);
            WorkCurrentCompanyTableViewCell cell;
            // The cell grows in proportion to the text: 100 at the standard 16, and 125 for a size
            // of 20.
            const int h = 100 * c.size / 16;
            cell.resize(375, h);
            const auto shown = company("1", status, QStringLiteral("示例科技有限公司"));
            shown->coNo = QStringLiteral("886001");
            cell.show();
            cell.configuration(shown);
            QCoreApplication::processEvents();
            const Label *name = cell.name();
            const Label *number = cell.mNo();
            QTextDocument doc;
            // QLabel::text() is what the label really draws, not what it was given. Passing it
            // through a document strips the colour markup, so that it compares as plain text.
            doc.setHtml(name->QLabel::text());
            const QString plain = doc.toPlainText();
            if (c.size == 16) {
                // At the standard size h is 100, so the name starts at x 77 and y 24 and the
                // number at y 54. The width is taken from the label itself and is not checked
                // here.
                EXPECT_EQ(name->geometry(), QRect(15 + 50 + 12, h / 2 - 26, name->width(), 24));
                EXPECT_EQ(number->y(), h / 2 + 4);
            } else {
                EXPECT_EQ(plain, QStringLiteral("示例科技有限公司") + (status == 2 ? QStringLiteral("(待审核)") : QString()));
                EXPECT_GE(name->height(), name->heightForWidth(name->width()));
            }
            EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(17));
            EXPECT_LE(name->geometry().bottom(), number->y());
            // QRect::bottom() is top + height - 1, so the last row inside the cell is h - 1.
            EXPECT_LE(number->geometry().bottom(), h - 1);
            EXPECT_GE(name->y(), 0);
            EXPECT_LT(name->geometry().right(), cell.switchCorporation()->x());
        }
    }
}

}  // namespace
