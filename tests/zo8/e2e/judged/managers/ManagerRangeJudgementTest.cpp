// 考勤管理员设置 keeps the people and the range chosen through its pickers
// until 完成: the stale-screen judgement leaves it alone while it holds a
// choice, and compares an untouched one with a fresh copy on the same entry.

#include "../../../Profession/AttendanceAdmin/AttendAdminFixture.h"

#include "Profession/Attendance/Admin/AttendanceManagerAddAndEditViewController.h"
#include "Profession/Attendance/Model/ManageResultData.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ScreenJudge.h"

#include "ui/NavigationController.h"

TEST_F(AttendAdminTest, TheJudgementLeavesAManagersChosenRangeAloneUntilItIsSaved)
{
    ScreenJudge::watchShownScreens();
    storeDepartment(12, QStringLiteral("研发部"));
    const std::shared_ptr<DepartmentData> head = storeDepartment(13, QStringLiteral("总经办"));
    struct Row {
        const char *name;
        bool chosen;  // the range picker answered 总经办 alone
        StaleComparison::Outcome expected;
    };
    const Row rows[] = {
        {"as it opened", false, StaleComparison::Same},
        {"a range chosen", true, StaleComparison::Skipped},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto entry = std::make_shared<ManageResultData>();
        entry->mid = kManager;
        entry->setCoId(kCoId);
        entry->manList = QStringLiteral(R"([{"type": 2, "did": 12}, {"type": 2, "did": 13}])");
        entry->ManageResult = QStringLiteral("2");
        entry->auId = QStringLiteral("901");
        host(new ViewController());
        window->resize(375, 667);
        auto *editor = new AttendanceManagerAddAndEditViewController();
        editor->setProperty("manageResult", 0);
        editor->setProperty("mrData", QVariant::fromValue(entry));
        UIViewControllerPelmo::setCoId(editor, kCoId);
        navigation->pushViewController(editor, false);
        ScreenTestHelpers::settle();
        if (row.chosen)
            editor->setChosenRange(false, {head});
        EXPECT_EQ(editor->rangeText().simplified(), row.chosen ? QStringLiteral("总经办") : QStringLiteral("研发部,总经办"));
        QString finding;
        EXPECT_EQ(ScreenJudge::compareWithFresh(editor, AttendanceManagerAddAndEditViewController::kIdentifier,
                                                window->size(), &finding),
                  row.expected)
            << finding.toStdString();
        window.reset();
        ScreenTestHelpers::settle();
    }
}
