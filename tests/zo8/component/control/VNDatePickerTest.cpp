// The day pop-up: the answer is always the chosen day's local midnight, and
// closing it any other way answers nothing.

#include "component/control/VNDatePicker.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/DatePicker.h"
#include "ui/ScreenTestHelpers.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QTimeZone kPopupDayZone("Asia/Shanghai");

TEST(VNDatePickerTest, AnswersMidnightOrNothing)
{
    QVRTimeUtil::setTimeZone(kPopupDayZone);
    auto host = std::make_unique<QWidget>();
    host->resize(375, 603);
    host->show();
    std::unique_ptr<VNDatePicker> picker(VNDatePicker::newDatePicker());
    QStringList answers;
    picker->setFinishCallBack([&answers](const QString &day) { answers << day; });

    picker->showInView(host.get());
    EXPECT_EQ(picker->parentWidget(), host.get());
    ASSERT_NE(picker->dimView(), nullptr);
    picker->datePicker()->setDate(QDateTime(QDate(2016, 2, 29), QTime(23, 59), kPopupDayZone));
    picker->confirmAction();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.at(0), QString::number(QDateTime(QDate(2016, 2, 29), QTime(0, 0), kPopupDayZone).toMSecsSinceEpoch()));
    EXPECT_EQ(picker->parentWidget(), nullptr);

    // A tap on the dimmed area closes without an answer.
    picker->showInView(host.get());
    ScreenTestHelpers::click(picker->dimView());
    ScreenTestHelpers::settle();
    EXPECT_EQ(picker->parentWidget(), nullptr);
    EXPECT_EQ(answers.size(), 1);
    QVRTimeUtil::setTimeZone(QTimeZone());
}

}  // namespace
