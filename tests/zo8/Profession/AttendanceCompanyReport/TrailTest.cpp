// The trail screens: drawing over tables of stays, the rows' texts, the
// map screen and the detail screen against the gateway, and who may read
// whose trail.

#include "../AttendanceReports/AttendReportFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "GatewayAttendanceCompanyReport.h"

#include "Profession/SignIn/Trail/TrailCells.h"
#include "Profession/SignIn/Trail/TrailData.h"
#include "Profession/SignIn/Trail/TrailDetailViewController.h"
#include "Profession/SignIn/Trail/TrailMapDrawing.h"
#include "Profession/SignIn/Trail/TrailMapViewController.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QFontInfo>

using TrailMapDrawing::arrowDegree;

TEST(TrailDrawing, ArrowsTakeTheTrueBearingInEveryQuadrant)
{
    const QGeoCoordinate from(30.0, 120.0);
    const QList<std::pair<QGeoCoordinate, int>> cases{
        {{30.01, 120.01}, 40}, {{29.99, 120.01}, 139}, {{30.01, 119.99}, 319}, {{29.99, 119.99}, 220},
        {{30.0, 120.5}, 89},   {{30.01, 120.0}, 0},    {{29.99, 120.0}, 180},  {{30.0, 120.01}, 89},
        {{30.0, 120.0}, 0},
    };
    for (const auto &[to, degree] : cases) {
        SCOPED_TRACE(to.toString().toStdString());
        EXPECT_EQ(arrowDegree(from, to), degree);
    }
}

TEST(TrailDrawing, StaysBecomeSegmentsWithStartArrowsAndEnd)
{
    const QGeoCoordinate p(30.0, 120.0), q(30.01, 120.01), r(30.02, 120.0);
    const auto three = TrailMapDrawing::plan({p, q, r});
    ASSERT_EQ(three.markers.size(), 4);
    EXPECT_EQ(three.markers[0].type, RouteAnnotation::kReportSpot);
    EXPECT_EQ(three.markers[0].coordinate, p);
    EXPECT_EQ(three.markers[0].degree, 40);
    EXPECT_EQ(three.markers[1].type, RouteAnnotation::kStart);
    EXPECT_EQ(three.markers[1].title, QStringLiteral("起点"));
    EXPECT_EQ(three.markers[2].coordinate, q);
    EXPECT_EQ(three.markers[2].type, RouteAnnotation::kReportSpot);
    EXPECT_EQ(three.markers[3].type, RouteAnnotation::kEnd);
    EXPECT_EQ(three.markers[3].coordinate, r);
    EXPECT_EQ(three.markers[3].title, QStringLiteral("终点"));
    EXPECT_EQ(three.segments, (QList<QList<QGeoCoordinate>>{{p, q}, {q, r}}));

    const auto one = TrailMapDrawing::plan({p});
    ASSERT_EQ(one.markers.size(), 1);
    EXPECT_EQ(one.markers[0].type, RouteAnnotation::kStart);
    EXPECT_TRUE(one.markers[0].title.isEmpty());
    EXPECT_EQ(one.segments, (QList<QList<QGeoCoordinate>>{{p}}));

    const auto same = TrailMapDrawing::plan({p, p});
    EXPECT_EQ(same.markers[0].degree, 0);
    EXPECT_TRUE(TrailMapDrawing::plan({}).markers.isEmpty());
}

TEST(TrailDrawing, StayAndMovingTimesAndTheDayTitle)
{
    EXPECT_EQ(TrailMapDrawing::stayText(30000), QStringLiteral("1分"));
    EXPECT_EQ(TrailMapDrawing::stayText(-60000), QStringLiteral("1分"));
    EXPECT_EQ(TrailMapDrawing::stayText(3599999), QStringLiteral("59分"));
    EXPECT_EQ(TrailMapDrawing::stayText(3600000), QStringLiteral("1时\n0分"));
    EXPECT_EQ(TrailMapDrawing::moveText(30000), QStringLiteral("移动1分钟"));
    EXPECT_EQ(TrailMapDrawing::moveText((2 * 60 + 5) * 60000), QStringLiteral("移动2时5分钟"));
    const qint64 day = QDateTime(QDate(2026, 3, 4), QTime(10, 0)).toMSecsSinceEpoch();
    EXPECT_EQ(TrailMapDrawing::dayTitle(day, 1999), QStringLiteral("2026-03-04  轨迹总长1公里"));
    EXPECT_EQ(TrailMapDrawing::dayTitle(day, 999), QStringLiteral("2026-03-04  轨迹总长0公里"));
}

TEST(TrailRecords, StaysReadTheirPlaceAndCoordinates)
{
    auto stay = QVRJsonModel::objectFromDictionary<TrailLocationList>(
        QVariantMap{{"sTime", 1700000000000LL}, {"pointy", "120.5"}, {"addr", ""}, {"adName", "x"}});
    EXPECT_EQ(stay->sTime, QStringLiteral("1700000000000"));
    EXPECT_EQ(stay->coordinate().latitude(), 0);
    EXPECT_EQ(stay->coordinate().longitude(), 120.5);
    EXPECT_EQ(stay->address(), nullptr);
    stay->addr = QStringLiteral("南塘路10号");
    ASSERT_TRUE(stay->address());
    EXPECT_EQ(stay->address()->adName, QStringLiteral("x"));

    TrailLocationLineTableViewCell cell;
    auto next = std::make_shared<TrailLocationList>();
    next->sTime = QString::number(1700000000000LL + 3 * 60000);
    stay->eTime = QString::number(1700000000000LL + 60000);
    EXPECT_EQ(TrailLocationLineTableViewCell::calculate(stay.get(), next.get()), 130);
    EXPECT_EQ(TrailLocationLineTableViewCell::calculate(stay.get(), nullptr), 87);
    cell.configuration(stay, next);
    EXPECT_EQ(cell.movetime()->text(), QStringLiteral("移动2分钟"));
    EXPECT_FALSE(cell.movetime()->isHidden());
    cell.configuration(stay, nullptr);
    EXPECT_TRUE(cell.movetime()->isHidden());
    EXPECT_TRUE(cell.moveImage()->isHidden());
    QString operation;
    cell.delegate = [&](const QString &name, const std::shared_ptr<TrailLocationList> &shown) {
        operation = name;
        EXPECT_EQ(shown, stay);
    };
    cell.showLocation();
    EXPECT_EQ(operation, QStringLiteral("lookPlace"));
}

class TrailScreenTest : public AttendReportTest {
protected:
    void SetUp() override
    {
        AttendReportTest::SetUp();
        company = std::make_unique<GatewayAttendanceCompanyReport>(gateway, *attendance, *admin, nullptr);
        company->install();
    }

    void TearDown() override
    {
        AttendReportTest::TearDown();
        company.reset();
    }

    TrailMapViewController *open()
    {
        host(new ViewController());
        auto *screen = static_cast<TrailMapViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TrailMapViewController::kIdentifier));
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    // The admin's detail of yesterday.
    TrailDetailViewController *openDetail()
    {
        host(new ViewController());
        auto *screen = static_cast<TrailDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TrailDetailViewController::kIdentifier));
        screen->setProperty("mid", kAdmin);
        screen->setProperty("localeDate", QDateTime::currentDateTime().addDays(-1));
        navigation->pushViewController(screen, false);
        return screen;
    }

    std::unique_ptr<GatewayAttendanceCompanyReport> company;
};

TEST_F(TrailScreenTest, ShowsTheOwnDayAsStaysAndDrawsItOnTheMap)
{
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return sent(TrailMapViewController::kStays) == 1; }));
    EXPECT_EQ(screen->mid(), kAdmin);
    const GatewayRequest ask = gateway.requests(TrailMapViewController::kStays).first();
    EXPECT_EQ(ask.value("trMid"), kAdmin);
    EXPECT_EQ(ask.value("page"), "1");
    // Yesterday's seeded day is whole: two stays.
    screen->btnAction(103);
    ASSERT_TRUE(waitUntil([&] { return screen->trailList().size() == 2; }));
    EXPECT_EQ(gateway.requests(TrailMapViewController::kStays).last().value("trDate"),
              QString::number(screen->localeDate().toSecsSinceEpoch() * 1000));
    EXPECT_TRUE(screen->trailTimeAndDistance()->currentTitle().contains(QStringLiteral("轨迹总长1公里")));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);

    screen->btnAction(102);
    ASSERT_TRUE(waitUntil([&] { return screen->polylineMap().size() == 2; }));
    EXPECT_EQ(screen->drawn().segments.size(), 1);
    EXPECT_EQ(screen->drawn().markers.size(), 3);
    EXPECT_EQ(screen->mapView()->polylines().size(), 1);
    EXPECT_EQ(screen->mapView()->pinIds().size(), 3);
    EXPECT_EQ(screen->mapView()->zoomLevel(), 14);
    // Back to the list: nothing is asked again.
    const int asked = sent(TrailMapViewController::kStays);
    screen->btnAction(101);
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent(TrailMapViewController::kStays), asked);

    screen->enlargeAction();
    EXPECT_EQ(screen->mapView()->geometry(), screen->rect());
    screen->shrinkAction();
    EXPECT_EQ(screen->mapView()->geometry().left(), TrailMapViewController::kLeft);
}

TEST_F(TrailScreenTest, TheDayBarShowsItsTitlesWholeAtEveryFontSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *screen = open();
        screen->btnAction(103);
        ASSERT_TRUE(waitUntil([&] { return screen->trailList().size() == 2; }));
        ScreenTestHelpers::settle();
        Button *title = screen->trailTimeAndDistance();
        ASSERT_TRUE(title->currentTitle().contains(QStringLiteral("轨迹总长")));
        const QList<Button *> bar = title->parentWidget()->findChildren<Button *>();
        ASSERT_EQ(bar.size(), 3);
        for (const Button *button : bar) {
            SCOPED_TRACE(button->currentTitle().toStdString());
            EXPECT_EQ(button->shownTitle(), button->currentTitle());
            for (const Button *other : bar)
                EXPECT_TRUE(other == button || !other->geometry().intersects(button->geometry()));
        }
        const QWidget *top = title->parentWidget();
        EXPECT_GE(screen->tableView()->y(), top->geometry().bottom() + 1);
        if (c.size == 16) {
            EXPECT_EQ(title->geometry(), QRect(80, 0, screen->width() - 160, TrailMapViewController::kTop));
            EXPECT_EQ(screen->tableView()->y(), TrailMapViewController::kTop);
        }
    }
}

TEST_F(TrailScreenTest, AnAnswerForAnotherMemberOrDayIsDropped)
{
    auto *screen = open();
    // Yesterday's seeded day has stays at any hour; today's start later in
    // the morning.
    screen->btnAction(103);
    ASSERT_TRUE(waitUntil([&] { return screen->trailList().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return sent(TrailMapViewController::kStays) == 2; }));
    ScreenTestHelpers::settle();
    // Today's first answer is dropped too when it came after the switch.
    const int dropped = screen->droppedAnswers();
    screen->loadDataFromServiceWithPage(1, {});
    screen->btnAction(103);
    ASSERT_TRUE(waitUntil([&] { return screen->droppedAnswers() >= dropped + 1; }));
    ASSERT_TRUE(waitUntil([&] { return sent(TrailMapViewController::kStays) == 4; }));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(waitUntil([&] { return screen->trailList().isEmpty() && screen->droppedAnswers() == dropped + 1; }));
}

TEST_F(TrailScreenTest, AMemberWithoutRangeListsHimselfAndIsToldAtTheDepartmentButton)
{
    loginAs(kMember, 1);
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return sent(TrailMapViewController::kRange) == 1; }));
    // His own day is asked (its stays depend on the hour).
    ASSERT_TRUE(waitUntil([&] { return sent(TrailMapViewController::kStays) == 1; }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(TrailMapViewController::kStays).first().value("trMid"), kMember);
    EXPECT_EQ(screen->mid(), kMember);
    EXPECT_TRUE(screen->manageDeparts().isEmpty());
    EXPECT_FALSE(screen->manageWhole());
    screen->deptBtnAction();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("你未被分配查看权限~"));
}

TEST_F(TrailScreenTest, TheGatewayGivesTrailsOnlyWithinTheRange)
{
    const QString today = QString::number(QDateTime::currentDateTime().toSecsSinceEpoch() * 1000);
    loginAs(kMember, 1);
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kStays, {{"trMid", kMember}, {"trDate", today}}), QString());
    for (int itype : {GatewayAttendanceCompanyReport::kStays, GatewayAttendanceCompanyReport::kDayStays})
        EXPECT_EQ(refusalOf(itype, {{"trMid", kAdmin}, {"trDate", today}}), QStringLiteral("无权查看"));
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kReports, {{"memberId", kAdmin}, {"trDate", today}}),
              QStringLiteral("无权查看"));
    loginAs(kManager, 2);
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kDayStays, {{"trMid", kAdmin}, {"trDate", today}}), QString());
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kDayStays, {{"trMid", kMember}, {"trDate", today}}),
              QStringLiteral("无权查看"));
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kDayStays, {{"trMid", kAdmin}, {"trDate", "today"}}),
              QStringLiteral("参数有误"));
}

TEST_F(TrailScreenTest, TheDetailListsTheDaysReportsWithTheDistance)
{
    TrailDetailViewController *screen = openDetail();
    ASSERT_TRUE(waitUntil([&] { return !screen->detailData().isEmpty(); }));
    EXPECT_EQ(screen->detailData().size(), AttendAdminRequests::pageSize());
    EXPECT_EQ(gateway.requests(TrailDetailViewController::kReports).first().value("memberId"), kAdmin);
    EXPECT_TRUE(screen->trailTimeAndDistance()->currentTitle().endsWith(QStringLiteral("公里")));
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitUntil([&] { return screen->currentPage() == 2 && screen->detailData().size() > AttendAdminRequests::pageSize(); }));
}

TEST_F(TrailScreenTest, DetailRowsGrowTheirTimePlaceAndDeviceWithTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        TrailDetailViewController *screen = openDetail();
        ASSERT_TRUE(waitUntil([&] { return !screen->detailData().isEmpty(); }));
        ScreenTestHelpers::settle();
        TableViewCell *row = screen->tableView()->cellForRow(IndexPath{0, 0});
        ASSERT_TRUE(row);
        if (c.size == 16) {
            EXPECT_EQ(row->height(), 55);
        }
        int shown = 0;
        for (const Label *label : row->findChildren<Label *>()) {
            if (label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            ++shown;
            EXPECT_GE(QFontInfo(label->font()).pixelSize(), qRound(12 * c.size / 16.0));
            EXPECT_GE(label->height() + 3, label->fontMetrics().ascent() + label->fontMetrics().descent());
            EXPECT_LE(label->mapTo(row, QPoint(0, label->height())).y(), row->height());
        }
        EXPECT_GE(shown, 2);
    }
}
