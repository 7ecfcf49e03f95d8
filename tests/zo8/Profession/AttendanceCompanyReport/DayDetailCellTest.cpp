// The punch shown as a feed post: tags, missing punches, approvals, the
// operations it reports and its height.

#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Attendance/Report/AttendReportDetailsTableViewCell.h"

#include "ui/Button.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<AttendRecordDetailsData> punch(const QString &kind)
{
    auto r = std::make_shared<AttendRecordDetailsData>();
    r->onOff = kind;
    r->gmt = QDateTime(QDate::currentDate(), QTime(9, 20)).toMSecsSinceEpoch();
    r->modelErr = 1;
    r->model = QStringLiteral("iPhone 8");
    r->addr = QStringLiteral("南塘路10号");
    return r;
}

struct Seen {
    QStringList operations;
    QVariantList objects;
};

void listen(AttendReportDetailsTableViewCell &cell, Seen &seen)
{
    cell.delegate = [&seen](const QString &operation, const QVariant &object) {
        seen.operations << operation;
        seen.objects << object;
    };
}

}  // namespace

TEST(AttendDayFeedCell, TagsSitLeftToRightAndMarkExceptions)
{
    AttendReportDetailsTableViewCell cell;
    Seen seen;
    listen(cell, seen);
    auto r = punch(QStringLiteral("1"));
    r->status = 2;
    r->locusErr = 2;
    r->modelErr = 2;
    r->extra = 2;
    cell.configuration(r);
    const QList<QPair<QString, int>> expected{{"icon_chidao.png", 85}, {"icon_fanweiwai.png", 114},
                                              {"icon_xinshebei.png", 153}, {"icon_jiaban.png", 192}};
    EXPECT_EQ(cell.tags(), expected);
    EXPECT_TRUE(cell.hasException());
    EXPECT_TRUE(cell.equipmentModel()->isHidden());
    // Outside edit mode the host is asked for the punch with its record.
    ASSERT_EQ(seen.operations, QStringList{QStringLiteral("openEdit")});
    EXPECT_EQ(std::dynamic_pointer_cast<AttendRecordDetailsData>(seen.objects.first().value<std::shared_ptr<QVRJsonModel>>()), r);

    // A known device that was only new: no exception, no ask.
    seen = {};
    auto quiet = punch(QStringLiteral("2"));
    quiet->modelErr = 2;
    cell.configuration(quiet);
    EXPECT_FALSE(cell.hasException());
    EXPECT_TRUE(seen.operations.isEmpty());
    EXPECT_EQ(cell.onOffLabel()->text(), QStringLiteral("下班"));
}

TEST(AttendDayFeedCell, AMissingPunchAndAnApprovedOne)
{
    AttendReportDetailsTableViewCell cell;
    Seen seen;
    listen(cell, seen);
    auto missing = punch(QStringLiteral("2"));
    missing->gmt = 0;
    EXPECT_EQ(AttendReportDetailsTableViewCell::calculate(*missing), 103);
    cell.configuration(missing);
    EXPECT_EQ(cell.content()->text(), QStringLiteral("未打卡"));
    EXPECT_TRUE(cell.labelPlace()->isHidden());
    EXPECT_TRUE(cell.equipmentDetails()->isHidden());
    EXPECT_EQ(seen.operations, QStringList{QStringLiteral("openEdit")});
    EXPECT_TRUE(cell.addApprovalBtn()->isHidden());

    // With the right to file one, the button files an approval for the kind.
    seen = {};
    cell.allowEdit = true;
    cell.edit = true;
    cell.configuration(missing);
    EXPECT_FALSE(cell.addApprovalBtn()->isHidden());
    EXPECT_FALSE(cell.selectBtn()->isHidden());
    EXPECT_TRUE(seen.operations.isEmpty());
    cell.approvalClick();
    cell.selectBtnClick();
    EXPECT_EQ(seen.operations, (QStringList{QStringLiteral("addApproval"), QStringLiteral("selectClick")}));
    EXPECT_EQ(seen.objects.first().toString(), QStringLiteral("2"));
    EXPECT_TRUE(missing->isSelected);

    // An approved punch is no exception and opens its approval.
    seen = {};
    auto approved = punch(QStringLiteral("2"));
    approved->gmt = 0;
    approved->approveIdOff = QStringLiteral("a77");
    cell.configuration(approved);
    EXPECT_FALSE(cell.hasException());
    EXPECT_TRUE(cell.selectBtn()->isHidden());
    EXPECT_TRUE(seen.operations.isEmpty());
    cell.approvalClick();
    EXPECT_EQ(seen.operations, QStringList{QStringLiteral("lookApproval")});
    EXPECT_EQ(seen.objects.first().toString(), QStringLiteral("a77"));
}

TEST(AttendDayFeedCell, ALongRemarkAddsToTheHeight)
{
    auto shortOne = punch(QStringLiteral("1"));
    shortOne->common = QStringLiteral("到了");
    auto longOne = punch(QStringLiteral("1"));
    longOne->common = QStringLiteral("一行\n二行\n三行\n四行\n五行\n六行\n七行");
    EXPECT_GT(AttendReportDetailsTableViewCell::calculate(*longOne),
              AttendReportDetailsTableViewCell::calculate(*shortOne) + 25);
    auto noPlace = punch(QStringLiteral("1"));
    noPlace->common = shortOne->common;
    noPlace->addr.clear();
    EXPECT_EQ(AttendReportDetailsTableViewCell::calculate(*shortOne) - AttendReportDetailsTableViewCell::calculate(*noPlace), 15);
}
