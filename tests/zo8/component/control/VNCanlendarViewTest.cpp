// The day bar driven as a person would: stepping days, opening the month
// grid over a screen, browsing, picking and closing, on a fixed clock.

#include "component/control/VNCanlendarView.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Button.h"
#include "ui/ScreenTestHelpers.h"

#include <QPointer>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QTimeZone kBarZone("Asia/Shanghai");

QDateTime barDay(int y, int m, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi), kBarZone);
}

struct PickRecorder : VNCanlendarDelegate {
    QList<QDateTime> picks;
    void canlendarDidFinishiPickingDate(const QDateTime &date) override { picks.append(date); }
};

class VNCanlendarViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVRTimeUtil::setTimeZone(kBarZone);
        setNow(barDay(2015, 8, 15, 10, 30));  // a Saturday
        screen = std::make_unique<QWidget>();
        screen->resize(375, 667);
        screen->show();
    }
    void TearDown() override
    {
        view.reset();
        screen.reset();
        QVRTimeUtil::setClock({});
        QVRTimeUtil::setTimeZone(QTimeZone());
    }
    void setNow(const QDateTime &now)
    {
        const qint64 seconds = now.toSecsSinceEpoch();
        QVRTimeUtil::setClock([seconds] { return seconds; });
    }
    VNCanlendarView *make(const QDateTime &today = {})
    {
        view.reset(VNCanlendarView::defaultCalendar(QPoint(0, 0), today, screen.get()));
        view->setDelegate(&recorder);
        view->setContainerVC(screen.get());
        view->show();
        ScreenTestHelpers::settle();
        return view.get();
    }
    QStringList grid() const
    {
        QStringList cells;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) {
                Button *b = view->dayButtonForWeekCount(r, c);
                cells.append(b->isHidden() ? QString() : b->titleForState(Button::Normal));
            }
        return cells;
    }
    Button *cell(const QString &title) const
    {
        for (int tag = 0; tag < 42; ++tag) {
            Button *b = view->dayButtonForWeekCount(tag / 7, tag % 7);
            if (!b->isHidden() && b->titleForState(Button::Normal) == title)
                return b;
        }
        return nullptr;
    }
    QWidget *dim() const { return screen->findChild<QWidget *>(QStringLiteral("calendarDim")); }

    std::unique_ptr<QWidget> screen;
    std::unique_ptr<VNCanlendarView> view;
    PickRecorder recorder;
};

TEST_F(VNCanlendarViewTest, GridFollowsTheMonthShape)
{
    struct Case {
        QDateTime day;
        int rows;
        int blanks;
        int days;
    };
    const Case cases[] = {
        {barDay(2015, 8, 15), 6, 6, 31},  // 31 days from a Saturday
        {barDay(2015, 2, 10), 4, 0, 28},  // 28 days from a Sunday
        {barDay(2016, 2, 10), 5, 1, 29},  // leap February from a Monday
        {barDay(2015, 9, 10), 5, 2, 30},
    };
    const int side = (375 - 20) / 7;
    for (const Case &c : cases) {
        make(c.day);
        view->showOrHideDetial();
        const QStringList cells = grid();
        SCOPED_TRACE(c.day.toString().toStdString());
        EXPECT_EQ(view->weekRows(), c.rows);
        EXPECT_EQ(cells.indexOf(QStringLiteral("1")), c.blanks);
        EXPECT_EQ(cells.count(QString()), 42 - c.days);
        EXPECT_EQ(cells.value(c.blanks + c.days - 1), QString::number(c.days));
        EXPECT_EQ(view->detialView()->height(), 44 + side * c.rows + 10);
        EXPECT_EQ(view->detialView()->geometry().top(), 45);
    }
}

TEST_F(VNCanlendarViewTest, DayStepsReportMidnightAcrossTheYear)
{
    make(barDay(2015, 1, 1, 14, 0));
    EXPECT_EQ(view->title(), QStringLiteral("2015年1月1日"));
    view->leftClick();
    ASSERT_EQ(recorder.picks.size(), 1);
    EXPECT_EQ(recorder.picks.at(0), barDay(2014, 12, 31));
    EXPECT_EQ(view->title(), QStringLiteral("2014年12月31日"));
    view->rightClick();
    view->rightClick();
    EXPECT_EQ(recorder.picks.last(), barDay(2015, 1, 2));
    // The grid then opens on the stepped day's month with it selected.
    view->showOrHideDetial();
    EXPECT_EQ(view->selectedButton(), cell(QStringLiteral("2")));
}

TEST_F(VNCanlendarViewTest, OpeningPickingAndClosing)
{
    make();
    EXPECT_EQ(view->title(), QStringLiteral("2015年8月15日"));
    EXPECT_EQ(view->detialView()->parentWidget(), nullptr);

    ScreenTestHelpers::click(view->findChild<Button *>(QStringLiteral("monthLabel")));
    ASSERT_TRUE(view->showDetial());
    EXPECT_EQ(view->detialView()->parentWidget(), screen.get());
    ASSERT_NE(dim(), nullptr);
    EXPECT_EQ(view->selectedButton(), cell(QStringLiteral("15")));

    // Browsing months tells nobody; the buttons now page months.
    view->rightClick();
    EXPECT_EQ(view->month(), 9);
    EXPECT_EQ(view->selectedButton(), nullptr);
    ScreenTestHelpers::click(cell(QStringLiteral("3")));
    EXPECT_FALSE(view->showDetial());
    EXPECT_EQ(view->detialView()->parentWidget(), nullptr);
    ASSERT_EQ(recorder.picks.size(), 1);
    EXPECT_EQ(recorder.picks.at(0), barDay(2015, 9, 3));
    EXPECT_EQ(view->title(), QStringLiteral("2015年9月3日"));

    // The same day again reports again.
    view->showOrHideDetial();
    view->dayClick(view->selectedButton());
    EXPECT_EQ(recorder.picks.size(), 2);
    EXPECT_EQ(recorder.picks.at(1), barDay(2015, 9, 3));

    // A tap on the dimmed area closes without a report.
    view->showOrHideDetial();
    view->leftClick();
    ASSERT_NE(dim(), nullptr);
    ScreenTestHelpers::click(dim());
    ScreenTestHelpers::settle();
    EXPECT_FALSE(view->showDetial());
    EXPECT_EQ(dim(), nullptr);
    EXPECT_EQ(recorder.picks.size(), 2);
    EXPECT_EQ(view->title(), QStringLiteral("2015年8月3日"));
}

// The month panel lies on the screen while open; a screen that lays its
// calendar over the list again (a turn of the phone) puts the calendar
// after the panel among its children, so the panel goes first when the
// screen is closed, and the calendar must not free it again.
TEST_F(VNCanlendarViewTest, AScreenClosedWithTheMonthsOpenFreesThePanelOnce)
{
    auto *host = new QWidget;
    host->resize(375, 667);
    host->show();
    auto *calendar = VNCanlendarView::defaultCalendar(QPoint(0, 0), {}, host);
    calendar->setContainerVC(host);
    calendar->show();
    ScreenTestHelpers::settle();
    ScreenTestHelpers::click(calendar->findChild<Button *>(QStringLiteral("monthLabel")));
    ASSERT_TRUE(calendar->showDetial());
    QPointer<QWidget> panel = calendar->detialView();
    ASSERT_EQ(panel->parentWidget(), host);
    calendar->raise();
    QPointer<VNCanlendarView> gone(calendar);
    delete host;
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(gone.isNull());
}

TEST_F(VNCanlendarViewTest, BrowsedDayStaysInsideTheShownMonth)
{
    make(barDay(2015, 1, 31));
    view->showOrHideDetial();
    view->rightClick();
    EXPECT_EQ(view->title(), QStringLiteral("2015年2月28日"));
    view->hideDetail();
    view->rightClick();
    EXPECT_EQ(recorder.picks.last(), barDay(2015, 3, 1));
    // Across a year boundary the kept day becomes the 1st.
    view->showOrHideDetial();
    for (int i = 0; i < 10; ++i)
        view->rightClick();
    EXPECT_EQ(view->title(), QStringLiteral("2016年1月1日"));
}

TEST_F(VNCanlendarViewTest, TodayMarkFollowsTheClock)
{
    make();
    view->showOrHideDetial();
    // Today's number wins over the weekend grey, only in today's month.
    EXPECT_EQ(cell(QStringLiteral("15"))->titleColorForState(Button::Normal), QColor(0x1E, 0xAC, 0xFA));
    EXPECT_EQ(cell(QStringLiteral("16"))->titleColorForState(Button::Normal), QColor(Qt::lightGray));
    EXPECT_EQ(cell(QStringLiteral("17"))->titleColorForState(Button::Normal), QColor(0x38, 0x38, 0x38));
    view->hideDetail();
    setNow(barDay(2015, 8, 16, 0, 5));
    view->showOrHideDetial();
    EXPECT_EQ(cell(QStringLiteral("16"))->titleColorForState(Button::Normal), QColor(0x1E, 0xAC, 0xFA));
    EXPECT_EQ(cell(QStringLiteral("15"))->titleColorForState(Button::Normal), QColor(Qt::lightGray));
    view->rightClick();
    EXPECT_NE(cell(QStringLiteral("16"))->titleColorForState(Button::Normal), QColor(0x1E, 0xAC, 0xFA));
}

}  // namespace
