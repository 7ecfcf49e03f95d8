/*
 * Drives the reminder settings, the time wheels, the work-day editor and the punch alerts in a
 * real window against the fixture's gateway. A settings test opens the screen over a first one,
 * works its switches and wheel, and leaves by the back action, which is the moment edits are sent;
 * the opener hears of them through a callback once the server has agreed. Alerts and task
 * reminders compete for the same window and must take turns. The layout tests measure the texts as
 * drawn, at several widths and font sizes.
 */
#include "AttendanceFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../../platform/ui/HandInput.h"
#include "../../../platform/ui/WheelInput.h"

#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/AttendLocalAlertHandle.h"
#include "Profession/Attendance/Model/AttendSettingData.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Screens/AttendKuaijieViewController.h"
#include "Profession/Attendance/Screens/AttendPickerPane.h"
#include "Profession/Attendance/Screens/AttendWorkdayChooseTimeViewController.h"
#include "Profession/Attendance/Screens/AttendanceIndexViewController.h"
#include "Profession/Task/Screens/TaskAlertView.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "services/LocalNotification.h"
#include "services/UserNotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/OptionPicker.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <QDir>
#include <QFile>

namespace {

// The window as a picture in ZO_E2E_SCREENSHOT_DIR, when set.
void saveAttendShot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    // save() does not create directories, so the path has to exist first.
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

std::shared_ptr<AttendSettingData> oneShiftSetting()
{
    // In the remind fields and isAuto, 1 means on and 2 means off. Here the on-duty reminder is on
    // with 10 minutes and the off-duty one is off.
    auto s = std::make_shared<AttendSettingData>();
    s->remindOn = 1;
    s->onTime = 10;
    s->remindOff = 2;
    s->remindOffNoon = 1;  // a two-shift value the one-shift screen must not show
    s->offTimeNoon = 15;
    s->remindOnNoon = 2;
    s->isAuto = 2;
    return s;
}

// Two shifts, each reminder on with its own minutes.
std::shared_ptr<AttendSettingData> everyReminderOn()
{
    auto s = std::make_shared<AttendSettingData>();
    s->remindOn = 1;
    s->onTime = 10;
    s->remindOffNoon = 1;
    s->offTimeNoon = 15;
    s->remindOnNoon = 1;
    s->onTimeNoon = 20;
    s->remindOff = 1;
    s->offTime = 60;
    return s;
}

LocalNotification alertOf(int nfkey)
{
    // With nfkey 0 the entry is left out of userInfo, which gives a notification without a kind,
    // although the identifier still contains the 0.
    LocalNotification n;
    n.identifier = QStringLiteral("AttendAlert:%1:1").arg(nfkey);
    n.userInfo = {{"type", "AttendAlert"}, {"dayOrder", 1}};
    n.soundName = QString::fromLatin1(AttendLocalAlertHandle::kReminderSound);
    if (nfkey)
        n.userInfo.insert("nfkey", nfkey);
    return n;
}

// A press and release where the hand is, on whatever the window shows on top there.
void tapWindowAt(QWidget *window, QWidget *button)
{
    // A fatal check in a helper leaves just the helper; the calling test goes on and sees the
    // failure in its next expectations.
    ASSERT_TRUE(button);
    const QPoint at = button->mapTo(window, button->rect().center());
    // Asks the window which widget lies at that point instead of clicking the button directly. If
    // something covers the button, the cover gets the press and the test fails as a user's tap
    // would.
    QWidget *target = window->childAt(at);
    ASSERT_TRUE(target);
    ScreenTestHelpers::click(target, target->mapFrom(window, at));
}

// The panel is deleted once it has closed, so a caller that looks at it afterwards should keep it
// in a QPointer.
TaskAlertView *taskReminder(const QString &title)
{
    TaskAlertView *view = TaskAlertView::newAlertView();
    view->setTitleText(title);
    view->setTkId(QStringLiteral("77"));
    view->show();
    return view;
}

// The panel risen to its place (it slides up from below the window).
bool risen(TaskAlertView *panel)
{
    // Being in place is not enough: the panel is at rest when its top is kHeight above the lower
    // edge, and after that it must also say that it accepts taps. A press before that could be
    // lost.
    return waitUntil([panel] { return panel->panel()->y() == panel->height() - TaskAlertView::kHeight; }, 3000)
           && waitUntil([panel] { return panel->acceptsTaps(); }, 3000);
}

}  // namespace

// Adds to the attendance fixture a notification center of its own, a switchable answer to the save
// request and a list of what the settings screen reported back. Tests change saveFailure to choose
// the outcome of the next save.
class AttendScreensTest : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        // Hands out the address of a member, so TearDown has to take it back before this object
        // goes.
        AttendAutoSignIn::setCenter(&center);
        // Reads saveFailure when the request comes in, so a test can change the outcome between
        // two saves without registering the handler again.
        gateway.on(AttendKuaijieViewController::kSaveSetting, [this](const GatewayRequest &) {
            if (!saveFailure.isEmpty())
                return QJsonObject{{"ret", -1}, {"msg", saveFailure}};
            return QJsonObject{{"ret", 0}, {"msg", ""}};
        });
        // The rebuild after a save finds no rule and leaves the schedule.
        gateway.on(AttendAutoSignIn::kDay, [](const GatewayRequest &) {
            return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", QJsonObject()}};
        });
        // Starts without a stored setting, so that finding one later means a save has gone
        // through.
        PelmoMainModule::mainModule()->dbModule()->deleteWithClass(QVRRecordClass::of<AttendSettingData>(), QVRDBWhere());
    }

    void TearDown() override
    {
        AttendAutoSignIn::setCenter(nullptr);
        AttendanceTest::TearDown();
    }

    // The screen pushed over a first screen, as the clock-in screen opens it.
    AttendKuaijieViewController *open(const std::shared_ptr<AttendSettingData> &setting, qint64 type,
                                      int width = Window::kPhoneWidth)
    {
        // A plain screen lies underneath, because the back action needs something to return to.
        host(new ViewController());
        // Resized before the screen is pushed, so that its first layout already happens at the
        // tested width.
        window->resize(width, window->height());
        auto *screen = new AttendKuaijieViewController();
        // Setting and type are in place before the screen shows, as they decide its rows. A null
        // setting makes the screen load one from the server.
        screen->setSettingData(setting);
        screen->setType(type);
        screen->setBackActionCallback([this](const QVariant &result) { callbacks << result.toMap(); });
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    // The bar's back button, as a tap on it runs it.
    void leave(AttendKuaijieViewController *screen)
    {
        // With edits the screen sends a save first, so the return to the single screen underneath
        // may come after the answer; hence the wait instead of an immediate check.
        screen->backAction();
        waitUntil([this] { return navigation->viewControllers().size() == 1; }, 5000);
        ScreenTestHelpers::settle();
    }

    UserNotificationCenter center;
    // The message of a refused save; while it is empty, saves succeed.
    QString saveFailure;
    // One map for each report to the opener, with the setting under "data". It stays empty when
    // nothing was saved.
    QList<QVariantMap> callbacks;
};

TEST_F(AttendScreensTest, SettingsLeftUntouchedSendNothing)
{
    auto setting = oneShiftSetting();
    auto *screen = open(setting, 1);
    EXPECT_EQ(screen->title(), QStringLiteral("打卡提醒设置"));
    EXPECT_TRUE(screen->remindSwitch(1)->isOn());
    EXPECT_EQ(screen->timeLabel(1)->text(), QStringLiteral("上班前10分钟"));
    // One shift: the day's off-duty decides section 1 row 1.
    EXPECT_FALSE(screen->remindSwitch(2)->isOn());
    EXPECT_FALSE(screen->timeLabel(2)->isVisible());
    saveAttendShot(window.get(), QStringLiteral("attend_settings_one_shift"));
    leave(screen);
    EXPECT_TRUE(gateway.requests(AttendKuaijieViewController::kSaveSetting).isEmpty());
    EXPECT_TRUE(callbacks.isEmpty());

    // Loaded from the server when the opener has none; still nothing sent.
    gateway.on(AttendKuaijieViewController::kLoadSetting, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", QJsonObject{{"isAuto", 1}, {"remindOn", 2}}}};
    });
    auto *loaded = open(nullptr, 1);
    // The switches show the loaded values once the answer is in, so the setting has to be there
    // before they are read.
    ASSERT_TRUE(waitUntil([&] { return loaded->settingData() != nullptr; }));
    EXPECT_TRUE(loaded->zidongdakaSwitch()->isOn());
    leave(loaded);
    // Covers both visits, as the gateway keeps the requests of the first one.
    EXPECT_TRUE(gateway.requests(AttendKuaijieViewController::kSaveSetting).isEmpty());
}

// Every reminder's minutes stand by its switch, clear of its title, and the
// note under the automatic switch stays whole inside the window, at every
// phone width and size.
TEST_F(AttendScreensTest, RemindersMinutesStandByTheirSwitchesAtEveryWidthAndSize)
{
    const auto setting = everyReminderOn();
    for (const FontSizeCase &size : {kFontSizes[0], kFontSizes[2]}) {
        ChosenFontSize chosen(size.size);
        for (const int width : {320, 375, 414}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(size.name).arg(width).toStdString());
            auto *screen = open(setting, 2, width);
            // Makes sure the window really took the width; the measurements below would otherwise
            // describe another one.
            ASSERT_EQ(window->width(), width);
            // The targets follow the day: 1 is the on-duty reminder, 2 the noon off-duty, 3 the
            // noon on-duty and 4 the off-duty one.
            for (int target = 1; target <= 4; ++target) {
                SCOPED_TRACE(target);
                Label *time = screen->timeLabel(target);
                ASSERT_TRUE(time->isVisibleTo(window.get()));
                auto *row = qobject_cast<TableViewCell *>(time->parentWidget()->parentWidget());
                ASSERT_TRUE(row);
                // The width the full text needs in this font. Comparing it with the label's box
                // tells whether the text had to be shortened.
                const int textWidth = time->fontMetrics().horizontalAdvance(time->text());
                const QRect box(time->mapTo(window.get(), QPoint(0, 0)), time->size());
                const int switchLeft = screen->remindSwitch(target)->mapTo(window.get(), QPoint(0, 0)).x();
                EXPECT_GE(box.width(), textWidth);
                EXPECT_LT(box.right(), switchLeft);
                // Together with the line above this leaves a band of 20 pixels: with the switch at
                // x = 300, the label's right edge may lie from 280 to 299.
                EXPECT_GE(box.right(), switchLeft - 20) << "the minutes stand away from their switch";
                // Beside the title or on a line of their own under it, inside the row.
                const Label *title = row->textLabel();
                // Takes the width of the title's text and not of its label, because the label may
                // reach further across the row than its words do.
                const QRect titleBox(title->mapTo(window.get(), QPoint(0, 0)),
                                     QSize(title->fontMetrics().horizontalAdvance(title->text()),
                                           title->fontMetrics().height()));
                // The minutes are aligned to the right and centred in height, so the rectangle is
                // built back from the right edge. QRect::right() is the last pixel inside, hence
                // the + 1: with a right edge of 289 and a text 90 wide it starts at 200.
                const QRect drawn(box.right() + 1 - textWidth, box.center().y() - time->fontMetrics().height() / 2,
                                  textWidth, time->fontMetrics().height());
                EXPECT_FALSE(drawn.intersects(titleBox)) << "the minutes are drawn over the title";
                EXPECT_GE(title->height(), title->fontMetrics().height());
                const QRect rowBox(row->mapTo(window.get(), QPoint(0, 0)), row->size());
                EXPECT_TRUE(rowBox.contains(drawn) && rowBox.contains(titleBox));
                // The fixed height of 44 is demanded at size 16 alone; at another size the row may
                // grow to hold its texts.
                if (size.size == 16) {
                    EXPECT_EQ(row->height(), 44);
                }
            }
            Label *note = nullptr;
            // Found by its opening words, so a change to the note's text has to be repeated here.
            for (Label *label : screen->findChildren<Label *>())
                if (label->text().startsWith(QStringLiteral("上班前后2小时内")))
                    note = label;
            ASSERT_TRUE(note && note->isVisibleTo(window.get()));
            const QRect noteBox(note->mapTo(window.get(), QPoint(0, 0)), note->size());
            EXPECT_GE(noteBox.left(), 0);
            EXPECT_LE(noteBox.right(), width - 1);
            // heightForWidth() is the height the wrapped text needs at this width; a lower label
            // would lose its last line.
            EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the note is cut";
            if (size.size == 16) {
                EXPECT_EQ(screen->heightForFooterInSection(screen->tableView(), 0), 44);
            }
        }
    }
}

// The row holding a reminder's minutes, and the minutes as drawn in the window.
TableViewCell *rowOf(Label *time)
{
    // The label sits two levels below its row. If that nesting changes, the cast gives null and
    // the callers' checks stop the test.
    return qobject_cast<TableViewCell *>(time->parentWidget()->parentWidget());
}

TEST_F(AttendScreensTest, AReminderTurnedOnAgainShowsItsMinutesWhole)
{
    ChosenFontSize chosen(kFontSizes[2].size);
    auto setting = oneShiftSetting();
    setting->remindOff = 1;
    setting->offTime = 10;
    auto *screen = open(setting, 1, 320);
    HandInput::tap(screen->remindSwitch(2), screen->remindSwitch(2)->rect().center());
    ScreenTestHelpers::settle();
    ASSERT_FALSE(screen->remindSwitch(2)->isOn());
    leave(screen);
    ASSERT_EQ(callbacks.size(), 1);
    // The setting travels as a pointer to the base model inside a QVariant, so it is taken out as
    // that type and then cast; another model would give null.
    const auto saved = std::dynamic_pointer_cast<AttendSettingData>(callbacks.first().value("data").value<QVRJsonModelPtr>());
    ASSERT_TRUE(saved);

    // The saved setting has the reminder off, so this screen opens with the minutes hidden.
    // Turning the switch on must make room for a label that had none in the first layout, at the
    // narrowest width.
    screen = open(saved, 1, 320);
    HandInput::tap(screen->remindSwitch(2), screen->remindSwitch(2)->rect().center());
    ScreenTestHelpers::settle();
    ASSERT_TRUE(screen->pickerShown());
    QTest::qWait(400);  // the wheel slides up
    QAbstractButton *ok = ScreenTestHelpers::findButton(window.get(), QStringLiteral("确定"));
    ASSERT_TRUE(ok);
    // Confirms without turning the wheel, which takes the 10 minutes it starts on.
    HandInput::tap(ok, ok->rect().center());
    ScreenTestHelpers::settle();
    Label *time = screen->timeLabel(2);
    ASSERT_TRUE(time->isVisibleTo(window.get()));
    EXPECT_EQ(time->text(), QStringLiteral("下班后10分钟"));
    EXPECT_GE(time->width(), time->fontMetrics().horizontalAdvance(time->text())) << "the minutes are cut";
    // Label::text() gives the full text, QLabel::text() what is really drawn. The two differ once
    // the label has shortened its text.
    EXPECT_EQ(time->QLabel::text(), time->text()) << "drawn with an ellipsis";
    saveAttendShot(window.get(), QStringLiteral("attend_settings_turned_on_again"));
}

TEST_F(AttendScreensTest, TwoShiftRowsOpenAtTheHeightTheirMinutesNeed)
{
    ChosenFontSize chosen(kFontSizes[2].size);
    const auto setting = everyReminderOn();
    for (const int width : {375, 414}) {
        SCOPED_TRACE(width);
        auto *screen = open(setting, 2, width);
        // Row heights as first laid out, before any resize, kept in the order of the targets.
        QList<int> opened;
        for (int target = 1; target <= 4; ++target) {
            SCOPED_TRACE(target);
            Label *time = screen->timeLabel(target);
            TableViewCell *row = rowOf(time);
            ASSERT_TRUE(row && time->isVisibleTo(window.get()));
            const QRect title = HandInput::seenIn(row->textLabel(), window.get());
            const QRect minutes = HandInput::seenIn(time, window.get());
            // Beside the title, the minutes need no more than the standard row.
            if (minutes.top() < title.bottom() && title.top() < minutes.bottom()) {
                EXPECT_EQ(row->height(), 44);
            }
            opened << row->height();
        }
        // A live resize there and back lays the rows out as they opened.
        window->resize(width + 1, window->height());
        ScreenTestHelpers::settle();
        window->resize(width, window->height());
        ScreenTestHelpers::settle();
        for (int target = 1; target <= 4; ++target)
            EXPECT_EQ(rowOf(screen->timeLabel(target))->height(), opened.value(target - 1)) << target;
        leave(screen);
    }
}

// The screen works on a setting of its own. A refused save therefore leaves the opener's object
// and the table as they were, while an accepted one reaches the server, the table and the callback
// with the same values.
TEST_F(AttendScreensTest, SavedEditsReachTheOpenerOnlyAfterTheServerTookThem)
{
    auto setting = oneShiftSetting();
    auto *screen = open(setting, 1);
    // Turning the off-duty reminder on starts it at 10 and opens the wheel there.
    screen->remindSwitch(2)->setOn(true);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(screen->pickerShown());
    EXPECT_EQ(screen->pickerView()->selectedOption(0), QStringLiteral("10"));
    QTest::qWait(400);  // the wheel slides up
    saveAttendShot(window.get(), QStringLiteral("attend_settings_picker"));
    // The wheel goes in steps of five from 5, so row 4 stands for 5 + 4 * 5 = 25 minutes.
    screen->pickerView()->selectRow(4, 0);
    screen->chooseTime();
    EXPECT_EQ(screen->timeLabel(2)->text(), QStringLiteral("下班后25分钟"));
    screen->zidongdakaSwitch()->setOn(true);
    screen->remindSwitch(1)->setOn(false);

    // A refused save closes the screen, shows why and changes nothing.
    saveFailure = QStringLiteral("设置保存失败");
    leave(screen);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), saveFailure);
    EXPECT_TRUE(callbacks.isEmpty());
    // This is the opener's object: it still says off, although the screen had both switches turned
    // on when it closed.
    EXPECT_EQ(setting->remindOff, 2);
    EXPECT_EQ(setting->isAuto, 2);
    // The table is written after the server's agreement, so there is no row yet.
    EXPECT_FALSE(AttendSettingData::currentMemberSetting());

    saveFailure.clear();
    // Opened from the unchanged setting, so none of the earlier edits are left and the off-duty
    // reminder has to be turned on again.
    screen = open(setting, 1);
    screen->remindSwitch(2)->setOn(true);
    screen->chooseTime();
    screen->remindSwitch(1)->setOn(false);
    leave(screen);
    const auto sent = gateway.lastRequest(AttendKuaijieViewController::kSaveSetting);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value("onRemind"), "2");
    // A reminder that is turned off sends no minutes, although the setting had 10.
    EXPECT_TRUE(sent->value("onTime").isEmpty());
    EXPECT_EQ(sent->value("offRemind"), "1");
    EXPECT_EQ(sent->value("offTime"), "10");
    // Still off: the automatic switch was turned on in the refused round and not touched in this
    // one.
    EXPECT_EQ(sent->value("isAuto"), "2");
    // The setting has values for the noon reminders, but with one shift they are not sent.
    EXPECT_TRUE(sent->value("offRemindNoon").isEmpty());
    EXPECT_TRUE(sent->value("onRemindNoon").isEmpty());
    ASSERT_EQ(callbacks.size(), 1);
    EXPECT_FALSE(callbacks.first().value("isOn").toBool());
    const auto saved = std::dynamic_pointer_cast<AttendSettingData>(callbacks.first().value("data").value<QVRJsonModelPtr>());
    ASSERT_TRUE(saved);
    // The opener receives a new object and has to take it over; the one it passed in does not
    // change.
    EXPECT_NE(saved, setting);
    EXPECT_EQ(saved->remindOn, 2);
    // Turning the reminder off has also reset its 10 minutes to 0.
    EXPECT_EQ(saved->onTime, 0);
    EXPECT_EQ(saved->offTime, 10);
    const auto stored = AttendSettingData::currentMemberSetting();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->offTime, 10);
    // Saving rebuilds the reminders from today's rule.
    EXPECT_TRUE(waitUntil([&] { return !gateway.requests(AttendAutoSignIn::kDay).isEmpty(); }));
}

TEST_F(AttendScreensTest, TwoShiftsSaveTheNoonFieldsAndTheWheelOpensOnTheStoredMinutes)
{
    auto setting = oneShiftSetting();
    // Gives the day's off-duty 7 minutes next to the 15 of the noon one, so the labels show which
    // field each row reads.
    setting->remindOff = 1;
    setting->offTime = 7;
    auto *screen = open(setting, 2);
    EXPECT_TRUE(screen->remindSwitch(2)->isOn());  // the noon off-duty now
    EXPECT_EQ(screen->timeLabel(2)->text(), QStringLiteral("下班后15分钟"));
    EXPECT_EQ(screen->timeLabel(4)->text(), QStringLiteral("下班后7分钟"));
    saveAttendShot(window.get(), QStringLiteral("attend_settings_two_shifts"));
    // How stored minutes find their row: 7 is not on the wheel and opens on 5, zero and negative
    // values open on 10, and 75 is held at the last row, 60.
    const struct {
        qint64 stored;
        QString row;
    } wheel[] = {{7, "5"}, {0, "10"}, {-3, "10"}, {60, "60"}, {75, "60"}};
    for (const auto &w : wheel) {
        // Written straight into the screen's own setting, as the wheel cannot produce values such
        // as 7 or -3.
        screen->settingData()->offTime = w.stored;
        screen->showPicker(4);
        EXPECT_EQ(screen->pickerView()->selectedOption(0), w.row) << w.stored;
        screen->hidePicker();
        ScreenTestHelpers::settle();
    }
    // The loop has left 75 stored, so the wheel opens on 60, and confirming it makes 60 the value
    // that is sent below.
    screen->showPicker(4);
    screen->chooseTime();
    leave(screen);
    const auto sent = gateway.lastRequest(AttendKuaijieViewController::kSaveSetting);
    ASSERT_TRUE(sent);
    // With two shifts the noon fields do go out, unlike in the one-shift save.
    EXPECT_EQ(sent->value("offRemindNoon"), "1");
    EXPECT_EQ(sent->value("offTimeNoon"), "15");
    EXPECT_EQ(sent->value("onRemindNoon"), "2");
    EXPECT_EQ(sent->value("offRemind"), "1");
    EXPECT_EQ(sent->value("offTime"), "60");
}

TEST_F(AttendScreensTest, PunchNoticeAndTaskReminderComeOneAtATime)
{
    host(new ViewController());
    // The screens must be registered before "查看" is tapped, as this button opens the clock-in
    // screen.
    AttendanceRegistration::registerScreens();
    AttendLocalAlertHandle *handle = AttendLocalAlertHandle::shareIntances();
    // Looks the presented screen up anew at each call and gives null when nothing is presented or
    // another screen comes first, so it can be used directly as a condition.
    const auto presentedIndex = [this] {
        auto *presented = dynamic_cast<NavigationController *>(navigation->presentedViewController());
        return presented ? dynamic_cast<AttendanceIndexViewController *>(presented->viewControllers().value(0)) : nullptr;
    };

    // The notice first: the reminder waits, and "查看" opens the clock-in screen.
    handle->didReceiveLocalNotification(alertOf(90));
    // A QPointer becomes null when the panel is deleted, which is how the test later sees that it
    // has really gone.
    QPointer<TaskAlertView> panel = taskReminder(QStringLiteral("周报"));
    ScreenTestHelpers::settle();
    AlertView *notice = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), QStringLiteral("自动打卡成功！"));
    ASSERT_TRUE(panel);
    // The panel exists but is held back while the notice is up; it must not be dropped, since it
    // appears as soon as the notice is answered.
    EXPECT_FALSE(panel->isVisible());
    tapWindowAt(window.get(), ScreenTestHelpers::findButton(notice, QStringLiteral("查看")));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
    EXPECT_TRUE(presentedIndex());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    // The panel takes taps after it has risen, so the close button is not pressed before.
    ASSERT_TRUE(risen(panel));
    tapWindowAt(window.get(), ScreenTestHelpers::findButton(panel, QStringLiteral("关闭")));
    EXPECT_TRUE(waitUntil([&] { return !panel; }, 3000));
    // Clears the clock-in screen away, so that the second order starts from the same state as the
    // first.
    navigation->presentedViewController()->dismissViewController(false);
    ScreenTestHelpers::settle();

    // The reminder first: the notice waits until the panel has gone.
    panel = taskReminder(QStringLiteral("月报"));
    handle->didReceiveLocalNotification(alertOf(90));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
    ASSERT_TRUE(risen(panel));
    tapWindowAt(window.get(), ScreenTestHelpers::findButton(panel, QStringLiteral("关闭")));
    // The notice may appear some time after the tap, once the panel has finished closing; the next
    // check confirms that the panel no longer exists by then.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; }, 3000));
    EXPECT_FALSE(panel);
    tapWindowAt(window.get(), ScreenTestHelpers::findButton(ScreenTestHelpers::visibleAlert(window.get()),
                                                            QStringLiteral("查看")));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(presentedIndex());
    navigation->presentedViewController()->dismissViewController(false);
    ScreenTestHelpers::settle();
}

TEST_F(AttendScreensTest, ReminderAlertsReplaceEachOtherAndOpenOnlyByTheirButton)
{
    host(new ViewController());
    AttendLocalAlertHandle *handle = AttendLocalAlertHandle::shareIntances();
    // A notification without nfkey names no kind of reminder and must not raise an alert.
    handle->didReceiveLocalNotification(alertOf(0));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));

    // Two alerts come in directly one after the other. The title checked below belongs to 89, so
    // the later one has taken the place of the first instead of waiting behind it.
    handle->didReceiveLocalNotification(alertOf(88));
    handle->didReceiveLocalNotification(alertOf(89));
    ScreenTestHelpers::settle();
    AlertView *shown = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), QStringLiteral("下班啦，快去打卡哦！"));
    EXPECT_EQ(shown->buttonTitles(), (QStringList{"取消", "去打卡"}));
    // Its sound is one of ours, shipped with the program.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/custom_alert.caf")));
    saveAttendShot(window.get(), QStringLiteral("attend_reminder_alert"));
    // The button presents the clock-in screen for the current company.
    AttendanceRegistration::registerScreens();
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("去打卡"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
    // The clock-in screen is presented over the navigation and not pushed, so the stack still has
    // its one screen.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    auto *presented = dynamic_cast<NavigationController *>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    ViewController *index = presented->viewControllers().value(0);
    EXPECT_NE(dynamic_cast<AttendanceIndexViewController *>(index), nullptr);
    // The notification carries no company, so the screen must have taken the current one.
    EXPECT_EQ(UIViewControllerPelmo::coId(index), kCoId);
    presented->dismissViewController(false);
    ScreenTestHelpers::settle();

    handle->didReceiveLocalNotification(alertOf(90));
    ScreenTestHelpers::settle();
    shown = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), QStringLiteral("自动打卡成功！"));
    EXPECT_EQ(shown->buttonTitles(), (QStringList{"取消", "查看"}));
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
}

TEST_F(AttendScreensTest, TimeWheelsLieUnderTheirConfirmButtonAndTurnByHand)
{
    host(new ViewController());
    // The positions checked below are worked out for this window size.
    ASSERT_EQ(window->size(), QSize(375, 667));
    QStringList hours, minutes, reminders;
    // Hours and minutes are padded to two digits, so 7 reads "07".
    for (int h = 0; h < 24; ++h)
        hours << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    for (int m = 0; m < 60; ++m)
        minutes << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    for (int m = 5; m <= 60; m += 5)
        reminders << QStringLiteral("%1分钟").arg(m);
    struct Case {
        const char *name;
        QList<QStringList> columns;
    };
    // Covers wheels of one, two and three columns, the numbers the attendance screens use.
    const Case cases[] = {
        {"上班时间 of a rule", {hours, minutes}},
        {"下班时间 across midnight", {{QStringLiteral("当日"), QStringLiteral("次日")}, hours, minutes}},
        {"打卡提醒设置", {reminders}},
    };
    const auto inWindow = [this](QWidget *w) { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); };
    for (const Case &c : cases) {
        AttendPickerPane pane;
        // No row has the index -1, so the final check can tell a confirm that never ran from one
        // on the first row.
        int confirmed = -1;
        pane.show(window.get(), c.columns, [&] { confirmed = pane.picker()->selectedRow(0); });
        QTest::qWait(400);  // the panel slides up
        OptionPicker *wheel = pane.picker();
        ASSERT_TRUE(wheel) << c.name;
        QAbstractButton *ok = ScreenTestHelpers::findButton(window.get(), QStringLiteral("确定"));
        ASSERT_TRUE(ok) << c.name;
        const QRect wheelRect = inWindow(wheel);
        const QRect okRect = inWindow(ok);
        // Where the two overlapped, a tap meant for the button could land on the wheel.
        EXPECT_FALSE(okRect.intersects(wheelRect)) << c.name << ": 确定 " << okRect.y() << "+" << okRect.height()
                                                   << " over the wheel from " << wheelRect.y();
        EXPECT_TRUE(window->rect().contains(wheelRect)) << c.name;
        // The wheel ends at the window's lower edge: in a window 667 high its 216 pixels run from
        // y = 451 to 666, and 666 is what QRect::bottom() gives.
        EXPECT_EQ(wheelRect.bottom(), window->rect().bottom()) << c.name;
        EXPECT_EQ(wheelRect.height(), 216) << c.name;
        // A hand turns the first wheel a row on and taps 确定.
        WheelInput::turn(wheel, 0, 1);
        // Checked before the tap, so that a failure shows whether the wheel or the button is at
        // fault.
        EXPECT_EQ(wheel->selectedRow(0), 1) << c.name;
        HandInput::tap(ok, ok->rect().center());
        ScreenTestHelpers::settle();
        EXPECT_EQ(confirmed, 1) << c.name;
        // Closed inside the pass, while the variables its callback refers to still exist.
        pane.close();
        ScreenTestHelpers::settle();
    }
}

// Times past midnight are kept as hours beyond 24, while the wheel and the row show them as a day
// and a normal hour. The test goes through both directions and then through the check that guards
// finishing.
TEST_F(AttendScreensTest, WorkdayTimesOfACustomDayAcrossMidnight)
{
    host(new ViewController());
    auto *screen = new AttendWorkdayChooseTimeViewController();
    // With this type the day opens as a day off, so its one row offers to make it a working day.
    screen->daytype = 2;
    // Local midnight of the edited day. Both the title "3-1" and the date "2024-03-01" in the
    // result come from it.
    screen->timeStamp = QString::number(QDateTime(QDate(2024, 3, 1), QTime(0, 0)).toMSecsSinceEpoch());
    QList<QVariant> finished;
    screen->setFinishActionCallback([&](const QVariant &result) { finished << result; });
    navigation->pushViewController(screen, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->title(), QStringLiteral("3-1"));
    EXPECT_EQ(screen->rowTitles(), QStringList{QStringLiteral("设成工作日")});
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath(0, 0)));
    EXPECT_EQ(screen->rowTitles(), (QStringList{"上班时间", "下班时间", "切换到一天2次上下班", "设成休息日"}));
    EXPECT_EQ(screen->dayData->type, 1);

    // The off-duty time chosen as 02:30 on the next day.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath(0, 1)));
    OptionPicker *wheel = screen->pane()->picker();
    ASSERT_TRUE(wheel);
    ASSERT_EQ(wheel->numberOfColumns(), 3);
    // The columns are day, hour and minute. Row 1 of the first means the next day, so 24 + 2 hours
    // and 30 minutes are stored as "26:30" and shown as 次日02:30.
    wheel->selectRow(1, 0);
    wheel->selectRow(2, 1);
    wheel->selectRow(30, 2);
    screen->chooseCustomTime();
    EXPECT_EQ(screen->dayData->offDTime, "26:30");
    EXPECT_EQ(screen->rowValue(1), QStringLiteral("次日02:30"));
    // Opening the wheel again has to split "26:30" back into next day, 2 and 30. The argument
    // counts the times from 1, so 2 is the row with index 1.
    screen->showChooseTime(2);
    EXPECT_EQ(screen->pane()->picker()->selectedRow(0), 1);
    EXPECT_EQ(screen->pane()->picker()->selectedRow(1), 2);
    EXPECT_EQ(screen->pane()->picker()->selectedRow(2), 30);
    QTest::qWait(400);  // the wheel slides up
    saveAttendShot(window.get(), QStringLiteral("attend_workday_time_wheel"));
    screen->pane()->close();
    // The first on-duty time has no day column.
    screen->showChooseTime(1);
    EXPECT_EQ(screen->pane()->picker()->numberOfColumns(), 2);
    screen->pane()->close();

    // Two pairs restore the defaults; a break of no length is refused.
    screen->switchMode();
    EXPECT_EQ(screen->dayData->offDTimeNoon, "11:30");
    EXPECT_EQ(screen->dayData->offDTime, "18:00");
    // The noon off-duty is 11:30 as well, so the break would last no time at all. finishSet() then
    // shows a message and does not call back.
    screen->dayData->onDTimeNoon = QStringLiteral("11:30");
    screen->finishSet();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("请正确设置上下班时间"));
    // A break from 11:30 to 13:30 is in order, and the same screen can finish after the refusal.
    screen->dayData->onDTimeNoon = QStringLiteral("13:30");
    screen->finishSet();
    ASSERT_EQ(finished.size(), 1);
    const auto day = std::dynamic_pointer_cast<AttendWorkdayData>(finished.first().value<QVRJsonModelPtr>());
    ASSERT_TRUE(day);
    EXPECT_EQ(day->rDate, "2024-03-01");
    EXPECT_EQ(day->attendType, 2);
    EXPECT_EQ(day->type, 1);
}
