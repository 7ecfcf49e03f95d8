// The draft attachment key, the month calendar and the guide page.

#include "CRMRecordEditorFixture.h"

#include "Profession/CRM/Visit/Editor/CRMCalendarView.h"
#include "Profession/CRM/Visit/Editor/CRMVisitGuidePageViewController.h"

#include "ui/ScrollView.h"

#include <QTimeZone>

// The key is mid, company, 13, 0, 0 and draft id joined by "+", with the server id appended only
// if it has one. Draft 13 with server id 9700000001 ends in "13+9700000001", a local draft 12 in
// "12".
TEST(CRMBaseStoraageKeymodelTest, KeysByDraftAndServerId)
{
    struct Case {
        const char *name;
        QString draftId, msgId, coId;
        QString tail;  // after "mid+"
    };
    // A server id of blanks counts as none and adds no part. A null draft id or company is written
    // as "(null)", so the positions of the other parts do not shift.
    const QList<Case> cases = {
        {"local draft", "12", QString(), "20001", "20001+13+0+0+12"},
        {"server draft", "13", "9700000001", "20001", "20001+13+0+0+13+9700000001"},
        {"blank server id", "14", "   ", "20001", "20001+13+0+0+14"},
        {"no draft id, no company", QString(), QString(), QString(), "(null)+13+0+0+(null)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CRMBaseStoraageKeymodel key(c.draftId, c.msgId);
        // The company is set after construction, so formatKey() has to build the text from the
        // current fields when it is called.
        key.coId = c.coId;
        EXPECT_EQ(key.formatKey(), key.mid + QLatin1Char('+') + c.tail);
    }
    // The key changes when a draft gets its server id.
    EXPECT_NE(CRMBaseStoraageKeymodel(QStringLiteral("1"), QString()).hashedKey(),
              CRMBaseStoraageKeymodel(QStringLiteral("1"), QStringLiteral("9")).hashedKey());
}

namespace {

// The default time has odd seconds on purpose of the checks: a timestamp that loses them can be
// told from one that keeps them. Local time is used throughout.
QDateTime at(int y, int m, int d, int h = 9, int min = 30, int s = 41)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone::systemTimeZone());
}

// Returns a raw pointer; the tests put it into a unique_ptr, which deletes the view at the end of
// each case.
CRMCalendarView *calendar(const QDateTime &today, int width = 375)
{
    return CRMCalendarView::defaultCalendar(QPoint(), today, nullptr, width);
}

// Collects the titles in tag order, which is also day order. The view is never put on screen, so
// isHidden(), a button's own state, is asked instead of isVisible().
QStringList shownDays(CRMCalendarView *view)
{
    QStringList out;
    for (int tag = 1; tag <= CRMCalendarView::kDayButtons; ++tag)
        if (!view->buttonWithTag(tag)->isHidden())
            out << view->buttonWithTag(tag)->titleForState(Button::Normal);
    return out;
}

}  // namespace

// A step that crosses a year sets the day to 1; a step inside the year keeps it. The timestamp
// follows neither.
TEST(CRMCalendarViewTest, MonthStepsAcrossYears)
{
    struct Step {
        const char *name;
        QDateTime today;
        int steps;  // negative: back
        int year, month, day;
    };
    // In the last case November 2024 plus 14 months takes 2 steps to January 2025 and 12 more to
    // January 2026. From May, two steps back end in March with day 17 intact.
    const QList<Step> steps = {
        {"back from January", at(2024, 1, 17), -1, 2023, 12, 1},
        {"forward from December", at(2023, 12, 20), 1, 2024, 1, 1},
        {"inside a year keeps the day", at(2024, 5, 17), -2, 2024, 3, 17},
        {"a year and more forward", at(2024, 11, 9), 14, 2026, 1, 1},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<CRMCalendarView> view(calendar(s.today));
        for (int i = 0; i < std::abs(s.steps); ++i)
            s.steps < 0 ? view->leftMonthClick() : view->rightMonthClick();
        EXPECT_EQ(view->year(), s.year);
        EXPECT_EQ(view->month(), s.month);
        EXPECT_EQ(view->day(), s.day);
        EXPECT_EQ(view->monthLabel()->text(), QStringLiteral("%1年%2月").arg(s.year).arg(s.month));
        // The selection and the timestamp stay.
        EXPECT_EQ(view->timestamp(), QString::number(s.today.toSecsSinceEpoch() * 1000));
    }
}

// Tags number the grid from 1, row by row, with Sunday first, so firstTag is the weekday column of
// the 1st. The rows are (firstTag - 1 + days) / 7 rounded up: March 2025 gives (6 + 31) / 7, so 6
// rows, and February 2015 gives 28 / 7, so 4.
TEST(CRMCalendarViewTest, TheRowsAMonthFills)
{
    struct Month {
        const char *name;
        int year, month;
        int days, firstTag, rows;
    };
    const QList<Month> months = {
        {"31 days from a Saturday", 2025, 3, 31, 7, 6},
        {"common February from a Sunday", 2015, 2, 28, 1, 4},
        {"leap February", 2024, 2, 29, 5, 5},
        {"common February", 2023, 2, 28, 4, 5},
    };
    for (const Month &m : months) {
        SCOPED_TRACE(m.name);
        std::unique_ptr<CRMCalendarView> view(calendar(at(m.year, m.month, 1)));
        const QStringList days = shownDays(view.get());
        EXPECT_EQ(days.size(), m.days);
        EXPECT_EQ(days.last(), QString::number(m.days));
        EXPECT_EQ(view->filledRows(), m.rows);
        EXPECT_FALSE(view->buttonWithTag(m.firstTag)->isHidden());
        EXPECT_EQ(view->buttonWithTag(m.firstTag)->titleForState(Button::Normal), QStringLiteral("1"));
        // A month that begins on Sunday has no button before its first day; tag 0 yields null and
        // must not be dereferenced.
        if (m.firstTag > 1) {
            EXPECT_TRUE(view->buttonWithTag(m.firstTag - 1)->isHidden());
        }
    }
    std::unique_ptr<CRMCalendarView> view(calendar(at(2024, 2, 1)));
    // The grid has 42 buttons, 6 rows of 7. Tags just outside 1 to 42 give null.
    EXPECT_EQ(view->buttonWithTag(0), nullptr);
    EXPECT_EQ(view->buttonWithTag(43), nullptr);
}

TEST(CRMCalendarViewTest, ATappedDaysWeekdayTimestampAndHighlight)
{
    // 2024-03-16 is a Saturday, 2024-03-17 a Sunday, 2024-03-20 a Wednesday.
    struct Tap {
        const char *name;
        int day, weekday;
    };
    // Weekdays count from Saturday as 0 through Sunday as 1 to Wednesday as 4, unlike Qt, where
    // Monday is 1 and Sunday 7.
    const QList<Tap> taps = {{"Saturday", 16, 0}, {"Sunday", 17, 1}, {"Wednesday", 20, 4}};
    const QDateTime today = at(2024, 3, 5, 14, 25, 59);
    for (const Tap &t : taps) {
        SCOPED_TRACE(t.name);
        std::unique_ptr<CRMCalendarView> view(calendar(today));
        // Before a tap the weekday is 0, the same value as for Saturday, so it does not show by
        // itself whether a day was tapped.
        EXPECT_EQ(view->weekday(), 0);
        // The opening timestamp is in milliseconds and keeps the 59 seconds of today.
        EXPECT_EQ(view->timestamp(), QString::number(today.toSecsSinceEpoch() * 1000));
        EXPECT_EQ(view->selectBtn()->titleForState(Button::Normal), QStringLiteral("5"));
        // The button is searched by its title because its tag depends on the month: March 2024
        // starts on a Friday, tag 6, which puts day 16 at tag 21.
        Button *button = nullptr;
        for (int tag = 1; tag <= CRMCalendarView::kDayButtons && !button; ++tag)
            if (!view->buttonWithTag(tag)->isHidden()
                && view->buttonWithTag(tag)->titleForState(Button::Normal) == QString::number(t.day))
                button = view->buttonWithTag(tag);
        ASSERT_TRUE(button);
        view->dayClick(button);
        EXPECT_EQ(view->weekday(), t.weekday);
        EXPECT_EQ(view->day(), t.day);
        EXPECT_EQ(view->selectBtn(), button);
        // A tap combines the chosen day with the hour and minute of today and drops the seconds:
        // 14:25:59 becomes 14:25:00 on the tapped day.
        EXPECT_EQ(view->timestamp(), QString::number(at(2024, 3, t.day, 14, 25, 0).toMSecsSinceEpoch()));
        // Elsewhere nothing is highlighted; back in March the tapped day is again.
        view->rightMonthClick();
        EXPECT_EQ(view->selectBtn(), nullptr);
        view->leftMonthClick();
        // The same button object is expected again, since the grid is refilled for each month and
        // not rebuilt.
        EXPECT_EQ(view->selectBtn(), button);
    }
}

TEST(CRMCalendarViewTest, TheWideWindowTakesTheSecondLayout)
{
    std::unique_ptr<CRMCalendarView> narrow(calendar(at(2024, 3, 5), 375));
    // The limit itself already counts as wide.
    std::unique_ptr<CRMCalendarView> wide(calendar(at(2024, 3, 5), CRMCalendarView::kWideScreen));
    EXPECT_FALSE(narrow->wideLayout());
    EXPECT_TRUE(wide->wideLayout());
    EXPECT_GT(wide->width(), narrow->width());
}

TEST_F(CRMRecordEditorTest, TheGuidePageMarksItselfSeenAndPresentsANewVisit)
{
    const QString key = UserDefaultsKeyManager::getVisitSettings(kMid, kCoId);
    // A "yes" left by an earlier run would satisfy the check below even if the page stored
    // nothing. The key is removed again at the end for the same reason.
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
    auto *feed = new BaseViewController();
    // The feed goes in before the guide so that it is the second screen of the stack, the one the
    // editor returns to.
    home->pushViewController(feed, false);
    auto *guide = qobject_cast<CRMVisitGuidePageViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(CRMVisitGuidePageViewController::kIdentifier));
    ASSERT_TRUE(guide);
    home->pushViewController(guide, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(guide->navigationItem()->title(), QStringLiteral("拜访记录和沟通记录说明"));
    EXPECT_TRUE(guide->navigationItem()->hidesBackButton());
    EXPECT_GE(guide->scrollView()->contentSize().height(), guide->scrollView()->height());

    ASSERT_TRUE(ScreenTestHelpers::pressButton(guide, QStringLiteral("newVisit")));
    ScreenTestHelpers::settle();
    // The mark is stored for this user and company, and it is set by the time the editor is up.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(key), QStringLiteral("yes"));
    ASSERT_TRUE(presented());
    auto *editor = qobject_cast<CRMNewVisitAndFollowRegisterViewController *>(
        ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisit());
    EXPECT_TRUE(editor->draftType());
    // Leaving the editor brings the stack back to its second screen (the feed).
    editor->backAction();
    // Leaving asks for confirmation first; without the press the editor would stay presented.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->topViewController() == feed; }, 20000));
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

// The gaps stop changing at both ends: 480 and 568 share the smallest values, 736 and 900 the
// largest. At 667 the middle gap is 39 and the outer two are 47.
TEST(CRMVisitGuidePageTest, GapsFollowTheWindowHeight)
{
    struct Case {
        int height, g1, g2, g3;
    };
    for (const Case &c : {Case{480, 20, 15, 20}, Case{568, 20, 15, 20}, Case{667, 47, 39, 47},
                          Case{736, 65, 55, 65}, Case{900, 65, 55, 65}}) {
        SCOPED_TRACE(c.height);
        const auto gaps = CRMVisitGuidePageViewController::gapsFor(c.height);
        EXPECT_EQ(gaps.height1, c.g1);
        EXPECT_EQ(gaps.height2, c.g2);
        EXPECT_EQ(gaps.height3, c.g3);
    }
}
