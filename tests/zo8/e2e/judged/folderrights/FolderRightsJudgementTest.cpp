// 权限配置 keeps its edits until it is left and the save confirmed: the
// stale-screen judgement leaves it alone while it holds some, and still
// names it when the folder's rights changed on the server under an
// unedited one (the screen reads them once, as it loads).

#include "../../../Profession/FileSystem/FileAuthFixture.h"

#include "Profession/Contact/Screens/FileAuthMemberListCell.h"
#include "Profession/FileSystem/Cells/FileAuthCells.h"
#include "Profession/FileSystem/Screens/FileAuthMemberListViewController.h"

#include "ScreenJudge.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

TEST_F(FileAuthTest, TheJudgementLeavesEditedRightsAloneAndNamesRightsChangedOnTheServer)
{
    ScreenJudge::watchShownScreens();
    struct Row {
        const char *name;
        bool edited;           // lina added to the download right by hand
        bool changedOnServer;  // the rights saved by another admin meanwhile
        StaleComparison::Outcome expected;
    };
    const Row rows[] = {
        {"edited here", true, false, StaleComparison::Skipped},
        {"changed on the server", false, true, StaleComparison::Stale},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *screen = openRights(kSecret);
        ASSERT_TRUE(screen->auth());
        window->resize(375, 667);
        if (row.edited) {
            ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {1, 1}));
            ScreenTestHelpers::settle();
            auto *list = qobject_cast<FileAuthMemberListViewController *>(topScreen());
            ASSERT_TRUE(pickerAdds(list, screen->downloaders(), kLina));
            ASSERT_TRUE(UIViewControllerPelmo::backBtn(list));
            ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(list));
            ASSERT_TRUE(until([&] { return topScreen() == screen; }));
            ScreenTestHelpers::settle();
        }
        if (row.changedOnServer) {
            const QJsonObject saved =
                ask(1117, kMid,
                    {{"classifyId", rights->idOf(kSecret)},
                     {"isPublic", "2"},
                     {"managers", "10001,"},
                     {"downs", R"([{"mid":"10002","type":1}])"},
                     {"views", R"([{"dpId":30003,"type":2},{"mid":"10003","type":1}])"}});
            ASSERT_EQ(saved.value("ret").toInt(-1), 0);
        }
        auto *download = static_cast<FileAuthDetialCell *>(screen->tableView()->cellForRow({1, 1}));
        ASSERT_TRUE(download);
        EXPECT_EQ(download->detialL()->text(),
                  row.edited ? QStringLiteral("销售部,10003,李娜") : QStringLiteral("10003,销售部"));
        QString finding;
        EXPECT_EQ(ScreenJudge::compareWithFresh(screen, FileAuthorityViewController::kIdentifier, window->size(),
                                                &finding),
                  row.expected)
            << finding.toStdString();
        if (row.expected == StaleComparison::Stale) {
            EXPECT_NE(finding.indexOf(QStringLiteral("\u00ab10003,销售部\u00bb where the same screen opened afresh shows \u00ab李娜\u00bb")), -1)
                << finding.toStdString();
        }
        window.reset();
        ScreenTestHelpers::settle();
    }
}
