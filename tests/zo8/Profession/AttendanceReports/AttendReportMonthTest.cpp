/*
 * Drives the attendance screens, from the month report and the member's own records to the device
 * details, against scripted gateway answers. A test first installs its answer with gateway.on,
 * then opens a screen on the navigation stack and waits until the answer has been shown. After
 * that it compares the request fields the gateway received with what the labels, rows and
 * properties of the next screen hold. Some answers are held back on purpose, so that they arrive
 * in the wrong order. Dates are mostly counted back from today's midnight, which SetUp stores in
 * first.
 */
#include "AttendReportFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../../platform/ui/HandInput.h"

#include "Profession/Attendance/Report/AttendRecordViewController.h"
#include "Profession/Attendance/Report/AttendReportDetailsViewController.h"
#include "Profession/Attendance/Report/AttendanceData.h"
#include "Profession/Attendance/Report/EquipmentDetailsData.h"
#include "Profession/Attendance/Report/EquipmentDetailsViewController.h"
#include "Profession/Attendance/Report/IndividualAttendReportHeadTableViewCell.h"
#include "Profession/Attendance/Report/IndividualAttendReportTableViewCell.h"
#include "Profession/Attendance/Report/IndividualAttendReportViewController.h"
#include "Profession/Attendance/Report/VNMonthSelectTool.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "Core/Screens/PelmoImage.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "ui/ProgressHUD.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <QJsonDocument>

#include <atomic>

namespace {

// Builds day rows from the newest backwards in steps of 24 hours. daysOf(3, first, 1) gives today,
// yesterday with extra 2, and the day before. The default of -1 matches no index, so no row is
// marked, and a count of 0 gives an empty array.
QJsonArray daysOf(int count, qint64 firstMidnight, int extraAt = -1)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        QJsonObject day{{"recordDate", QString::number(firstMidnight - i * 86400000LL)}, {"attendType", "1"},
                        {"statusOn", 1}, {"statusOff", 1}};
        if (i == extraAt)
            day.insert("extra", 2);
        out.append(day);
    }
    return out;
}

}  // namespace

class AttendReportMonthTest : public AttendReportTest {
protected:
    void SetUp() override
    {
        AttendReportTest::SetUp();
        first = midnight(QDate::currentDate());
    }

    // Opens the report and returns once its first load has finished, so callers can read requests
    // and cells at once. Without a row the screen runs in own mode; with one it reports on that
    // row's member. The keys are set as properties by name.
    IndividualAttendReportViewController *openReport(const std::shared_ptr<AttendanceData> &row, const QVariantMap &keys = {})
    {
        host(new ViewController());
        auto *screen = static_cast<IndividualAttendReportViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(IndividualAttendReportViewController::kIdentifier));
        // Row and keys are set before the push, so that the first request can already carry them.
        if (row)
            screen->setAttendData(row);
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            screen->setProperty(it.key().toUtf8().constData(), it.value());
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return screen->loadFinish(); }));
        ScreenTestHelpers::settle();
        return screen;
    }

    // Answers every report request until another script replaces it. The first page is filled to
    // the requested size, which tells the screen that more may follow; later pages hold 3 rows and
    // so end the list.
    void scriptMonth()
    {
        gateway.on(IndividualAttendReportViewController::kReport, [this](const GatewayRequest &r) {
            // Read anew at each request, so a test can switch between refusal and success by
            // changing monthFailure, without a new script.
            if (!monthFailure.isEmpty())
                return QJsonObject{{"ret", -1}, {"msg", monthFailure}};
            const int page = r.value("page").toInt();
            const int size = r.value("size").toInt();
            QJsonObject object{{"mid", r.value("memberId").isEmpty() ? kAdmin : r.value("memberId")}, {"coId", kCoId},
                               {"all", "21"}, {"leave", "2.5"}, {"noOn", "1"}, {"late", "3"}, {"early", "0"}, {"dName", "研发部"}};
            // Each page goes on where the one before ended: with a size of 20, page 2 starts 20
            // days before first. Index 1 of each page is the overtime day.
            object.insert("rList", daysOf(page == 1 ? size : 3, first - (page - 1) * size * 86400000LL, 1));
            return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", object}};
        });
    }

    qint64 first = 0;
    // While not empty, scriptMonth refuses with this text.
    QString monthFailure;
};

TEST_F(AttendReportMonthTest, OwnModeAsksForItsMonthAndOpensDaysForHandling)
{
    scriptMonth();
    auto *screen = openReport(nullptr);
    EXPECT_TRUE(screen->ownMode());
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("我的考勤"));
    const GatewayRequest firstAsk = gateway.requests(IndividualAttendReportViewController::kReport).first();
    // In own mode the screen does not send an id at first; it learns the member from the answer's
    // mid.
    EXPECT_FALSE(firstAsk.pairs.contains(QStringLiteral("memberId")));
    EXPECT_EQ(firstAsk.value("year"), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(firstAsk.value("month"), QString::number(QDate::currentDate().month()));
    EXPECT_EQ(firstAsk.value("page"), QStringLiteral("1"));
    const int size = firstAsk.value("size").toInt();
    EXPECT_EQ(size, AttendAdminRequests::pageSize());
    // A full page leaves hasMore true, because the screen cannot know yet whether the month goes
    // on.
    EXPECT_EQ(screen->datas().size(), size);
    EXPECT_TRUE(screen->footView()->hasMore());

    auto *head = qobject_cast<IndividualAttendReportHeadTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(head);
    // The answer holds bare numbers as text, and the head cell adds the unit: "21" becomes 21
    // days, "2.5" hours, "3" times.
    EXPECT_EQ(head->chuqinLabel()->text(), QStringLiteral("21天"));
    EXPECT_EQ(head->qingjiaLabel()->text(), QStringLiteral("2.5小时"));
    EXPECT_EQ(head->chidaoLabel()->text(), QStringLiteral("3次"));
    EXPECT_EQ(head->normal()->text(), QStringLiteral("研发部"));
    EXPECT_EQ(head->time()->text(),
              QStringLiteral("%1年%2月").arg(QDate::currentDate().year()).arg(QDate::currentDate().month()));
    EXPECT_DOUBLE_EQ(IndividualAttendReportHeadTableViewCell::height(20), 148.75);

    // The second day is an overtime day.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {1, 1}));
    // Screens are told apart by object name, which is their identifier. topScreen() is tested
    // first because it may be null while the push is under way.
    ASSERT_TRUE(waitUntil([&] { return topScreen() && topScreen()->objectName() == AttendReportDetailsViewController::kIdentifier; }));
    ViewController *detail = topScreen();
    // The request named no member, so this id can only come from the answer's mid.
    EXPECT_EQ(detail->property("memberId").toString(), kAdmin);
    EXPECT_EQ(detail->property("allowEdit").toString(), QStringLiteral("1"));
    EXPECT_EQ(detail->property("extra").toString(), QStringLiteral("2"));
    // Row 1 is one day before the newest, so the tapped row and not the first one was handed over.
    EXPECT_EQ(detail->property("rDate").toLongLong(), first - 86400000LL);

    // After the first answer the member's id travels with every page.
    navigation->popViewController(false);
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitUntil([&] { return screen->currentPage() == 2; }));
    EXPECT_EQ(gateway.requests(IndividualAttendReportViewController::kReport).last().value("memberId"), kAdmin);
    EXPECT_FALSE(screen->footView()->hasMore());
    // The second page is appended to the first. Its 3 rows are fewer than the size asked for, so
    // the footer stops offering more.
    EXPECT_EQ(screen->datas().size(), size + 3);
}

namespace {

// Rows of the picture with ink in them, inside the tag's outline.
int inkHeight(const QImage &picture)
{
    int top = -1, bottom = -1;
    for (int y = 3; y < picture.height() - 3; ++y)
        for (int x = 3; x < picture.width() - 3; ++x)
            if (qAlpha(picture.pixel(x, y)) > 128) {
                // top keeps the first inked row while bottom moves on with each later one. One
                // pixel is enough for a row, hence the break.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

TEST_F(AttendReportMonthTest, DayTagsTakeTheChosenSizeAndStayInTheirRow)
{
    // A late day away from the place on a new device, its noon off-duty missed.
    gateway.on(IndividualAttendReportViewController::kReport, [this](const GatewayRequest &) {
        // Each of the four fields that are off gives one tag: statusOn, locusErrOn, modelErrOn and
        // statusOffNoon. The other punches are normal and must add none.
        const QJsonObject day{{"recordDate", QString::number(first)}, {"attendType", "2"}, {"statusOn", 2},
                              {"statusOffNoon", 0}, {"statusOnNoon", 1}, {"statusOff", 1}, {"locusErrOn", 2},
                              {"modelErrOn", 2}};
        QJsonObject object{{"mid", kAdmin}, {"coId", kCoId}, {"all", "1"}, {"rList", QJsonArray{day}}};
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", object}};
    });
    // Only the number of words is compared with the tags found; the texts name what the tags say.
    const QStringList words{"迟到", "范围外", "新设备", "未签退"};
    // Ink heights at size 16, by image name, as the measure for the other sizes. The case of 16
    // has to run before them, because a missing name yields 0 and would make the comparison below
    // meaningless.
    QHash<QString, int> standardInk;
    for (const FontSizeCase &size : kFontSizes) {
        SCOPED_TRACE(size.name);
        // Chosen before the screen opens, so that the row is built with this size.
        ChosenFontSize chosen(size.size);
        auto *screen = openReport(nullptr);
        auto *row = qobject_cast<IndividualAttendReportTableViewCell *>(screen->tableView()->cellForRow({1, 0}));
        ASSERT_TRUE(row);
        // Row and tags are both measured in window coordinates; otherwise contains and intersects
        // would compare different origins.
        const QRect rowBox = HandInput::seenIn(row, window.get());
        QList<ImageView *> tags;
        // The row holds other pictures too, so tags are picked by the start of their image name.
        for (auto *view : row->findChildren<ImageView *>())
            if (PelmoImage::imageName(view).startsWith(QLatin1String("icon_")))
                tags << view;
        ASSERT_EQ(tags.size(), words.size());
        QList<QRect> boxes;
        for (ImageView *tag : tags) {
            const QString name = PelmoImage::imageName(tag);
            SCOPED_TRACE(name.toStdString());
            const QRect box = HandInput::seenIn(tag, window.get());
            EXPECT_TRUE(rowBox.contains(box)) << "the tag leaves its row";
            // Each tag is held against those before it, which covers every pair once.
            for (const QRect &other : boxes)
                EXPECT_FALSE(other.intersects(box)) << "tags drawn over each other";
            boxes << box;
            // The word as drawn: at 9 points times the chosen size.
            const int ink = inkHeight(tag->grab().toImage());
            if (size.size == 16) {
                standardInk.insert(name, ink);
                EXPECT_EQ(box.height(), 14);
            } else {
                // Ink has to grow with the font, less one pixel for rounding: 8 pixels at size 16
                // must be at least 8 * 20 / 16 - 1 = 9 at size 20.
                EXPECT_GE(ink, standardInk.value(name) * size.size / 16 - 1) << "the word stays small";
            }
        }
        navigation->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(AttendReportMonthTest, ReportModeShowsTheRangeUntilAMonthIsPicked)
{
    scriptMonth();
    // A row with a mid puts the screen in report mode, and this id goes out with the very first
    // request.
    auto row = std::make_shared<AttendanceData>();
    row->mid = kMember;
    const qint64 from = midnight(QDate(2026, 3, 2));
    const qint64 to = midnight(QDate(2026, 3, 9));
    // from and to are midnights in milliseconds passed as text; the request carries them unchanged
    // as fromDate and toDate.
    auto *screen = openReport(row, {{"year", "2026"}, {"month", "3"}, {"from", QString::number(from)}, {"to", QString::number(to)}});
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("个人考勤报表"));
    const GatewayRequest ask = gateway.requests(IndividualAttendReportViewController::kReport).first();
    EXPECT_EQ(ask.value("memberId"), kMember);
    EXPECT_EQ(ask.value("fromDate"), QString::number(from));
    EXPECT_EQ(ask.value("toDate"), QString::number(to));
    auto *head = qobject_cast<IndividualAttendReportHeadTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->time()->text(), QStringLiteral("3月2日-3月9日"));
    EXPECT_EQ(PelmoImage::imageName(head->mLog()), QStringLiteral("people.png"));

    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {1, 0}));
    ASSERT_TRUE(waitUntil([&] { return topScreen() && topScreen()->objectName() == AttendReportDetailsViewController::kIdentifier; }));
    // A day opened from a report must not be editable. A property that was never set and one set
    // to empty text both count as that.
    EXPECT_FALSE(topScreen()->property("allowEdit").isValid() && !topScreen()->property("allowEdit").toString().isEmpty());
    navigation->popViewController(false);

    // The panel: twice "月份" opens and closes; the dimmed area closes without a request.
    const int asked = sent(IndividualAttendReportViewController::kReport);
    screen->selectMonth();
    EXPECT_TRUE(screen->showSelect());
    screen->selectMonth();
    EXPECT_FALSE(screen->showSelect());
    screen->selectMonth();
    // The click lands 10 pixels from the left and bottom edges of the dimmed view, away from the
    // panel.
    ScreenTestHelpers::click(screen->dimView(), QPoint(10, screen->dimView()->height() - 10));
    EXPECT_FALSE(screen->showSelect());
    EXPECT_TRUE(screen->selectView()->isHidden());
    screen->selectMonth();
    // The arrows only turn the year in the panel, here from 2026 to 2024. The request goes out
    // when a month is picked, so the count stays the same until monthClick.
    screen->leftClick();
    screen->leftClick();
    EXPECT_EQ(screen->monthLabel()->text(), QStringLiteral("2024年"));
    EXPECT_EQ(sent(IndividualAttendReportViewController::kReport), asked);
    screen->monthClick(3);
    ASSERT_TRUE(waitUntil([&] { return sent(IndividualAttendReportViewController::kReport) == asked + 1; }));
    const GatewayRequest picked = gateway.requests(IndividualAttendReportViewController::kReport).last();
    EXPECT_EQ(picked.value("year"), QStringLiteral("2024"));
    EXPECT_EQ(picked.value("month"), QStringLiteral("3"));
    // A picked month replaces the range. If fromDate still travelled, the request would ask for
    // March 2024 and for days in 2026 at once.
    EXPECT_FALSE(picked.pairs.contains(QStringLiteral("fromDate")));
    // The cell is fetched again on every try, since a reload may put another one in place of the
    // head read above.
    ASSERT_TRUE(waitUntil([&] {
        auto *cell = qobject_cast<IndividualAttendReportHeadTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
        return cell && cell->time()->text() == QStringLiteral("2024年3月");
    }));
}

TEST_F(AttendReportMonthTest, AFailedLoadMoreAsksForTheSamePageAndAStaleMonthIsDropped)
{
    scriptMonth();
    auto *screen = openReport(nullptr);
    // Set only after the first page has loaded, so that just the load of page 2 is refused.
    monthFailure = QStringLiteral("网络繁忙");
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == monthFailure; }));
    // The page number moves on only with an answer. Had the refusal raised it to 2, the retry
    // would ask for page 3 and the rows between would be lost.
    EXPECT_EQ(screen->currentPage(), 1);
    monthFailure.clear();
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitUntil([&] { return screen->currentPage() == 2; }));
    const auto asks = gateway.requests(IndividualAttendReportViewController::kReport);
    EXPECT_EQ(asks[asks.size() - 2].value("page"), QStringLiteral("2"));
    EXPECT_EQ(asks.last().value("page"), QStringLiteral("2"));

    // Two quick picks answered in reverse order: the earlier month's late
    // answer is dropped, its rows never shown.
    std::atomic<bool> sixShown{false};
    gateway.on(IndividualAttendReportViewController::kReport, [&](const GatewayRequest &r) {
        // The answer for May waits until June is on screen, which forces the reverse order. The
        // row counts tell the two apart: 2 for May, 4 for June.
        const bool five = r.value("month") == QLatin1String("5");
        if (five)
            gateway.waitFor(20000, [&] { return sixShown.load(); });
        QJsonObject object{{"mid", kAdmin}, {"rList", daysOf(five ? 2 : 4, first)}};
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", object}};
    });
    screen->monthClick(5);
    screen->monthClick(6);
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 4; }));
    // The flag is set before the waiters are woken, so that a woken waiter finds its condition
    // true.
    sixShown = true;
    gateway.notifyWaiters();
    // Waiting for the drop count proves that the late answer has arrived. Without it the row check
    // below could pass simply because May was still on its way.
    ASSERT_TRUE(waitUntil([&] { return screen->droppedAnswers() == 1; }));
    EXPECT_EQ(screen->datas().size(), 4);
    EXPECT_EQ(screen->monthSelect(), 6);

    // Two loads of the shown month, the later refused: the earlier still shows.
    std::atomic<int> calls{0};
    std::atomic<bool> refused{false};
    gateway.on(IndividualAttendReportViewController::kReport, [&](const GatewayRequest &) {
        // calls++ returns the old value, so exactly one request sees 0 and is held back; those
        // after it are refused at once.
        if (calls++ > 0)
            return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("请勿重复提交")}};
        gateway.waitFor(20000, [&] { return refused.load(); });
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", QJsonObject{{"mid", kAdmin}, {"rList", daysOf(3, first)}}}};
    });
    // Both loads ask for the same month, so here the earlier answer is late but not out of date.
    screen->refreshControlBeginLoad(screen->headView());
    screen->refreshControlBeginLoad(screen->headView());
    // The toast shows that the refusal came first; only then is the held answer let go.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("请勿重复提交"); }));
    refused = true;
    gateway.notifyWaiters();
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 3; }));
    // Still the one drop from May: a refused later load must not make the earlier answer count as
    // stale, or the screen would keep its old rows.
    EXPECT_EQ(screen->droppedAnswers(), 1);
}

TEST_F(AttendReportMonthTest, MyRecordsFollowTheMonthBar)
{
    // A fixed day in January makes one step back cross the year. It is set before the screen is
    // made, because the month bar starts from it.
    VNMonthSelectTool::setToday([] { return QDateTime(QDate(2026, 1, 20), QTime(9, 0)); });
    gateway.on(AttendRecordViewController::kRecords, [this](const GatewayRequest &r) {
        // December has no days, and other months fill the page. The rows are dated from the real
        // today and not from the fixed one; the checks here use only their number and the extra
        // mark on row 0.
        const int count = r.value("month") == QLatin1String("12") ? 0 : r.value("size").toInt();
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"list", daysOf(count, first, 0)}};
    });
    host(new ViewController());
    auto *screen = static_cast<AttendRecordViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendRecordViewController::kIdentifier));
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(waitUntil([&] { return !screen->datas().isEmpty(); }));
    const GatewayRequest ask = gateway.requests(AttendRecordViewController::kRecords).first();
    EXPECT_EQ(ask.value("memberId"), ask.value("mid"));
    EXPECT_EQ(ask.value("year"), QStringLiteral("2026"));
    EXPECT_EQ(ask.value("month"), QStringLiteral("1"));
    EXPECT_TRUE(screen->footView()->hasMore());

    screen->selectTool()->leftClick();
    ASSERT_TRUE(waitUntil([&] { return screen->datas().isEmpty(); }));
    const GatewayRequest back = gateway.requests(AttendRecordViewController::kRecords).last();
    // One step left from January 2026 has to change the year along with the month.
    EXPECT_EQ(back.value("year"), QStringLiteral("2025"));
    EXPECT_EQ(back.value("month"), QStringLiteral("12"));
    EXPECT_FALSE(screen->footView()->hasMore());
    ScreenTestHelpers::settle();
    ImageView *empty = UIViewControllerPelmo::noDataView(screen);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());

    screen->selectTool()->rightClick();
    ASSERT_TRUE(waitUntil([&] { return !screen->datas().isEmpty(); }));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, 0}));
    ASSERT_TRUE(waitUntil([&] { return topScreen() && topScreen()->objectName() == AttendReportDetailsViewController::kIdentifier; }));
    // From this screen the value is "allow", while the report in own mode passes "1".
    EXPECT_EQ(topScreen()->property("allowEdit").toString(), QStringLiteral("allow"));
    EXPECT_EQ(topScreen()->property("extra").toString(), QStringLiteral("2"));
    // The replaced clock is static and outlives the test, so it is cleared for the tests that
    // follow.
    VNMonthSelectTool::setToday({});
}

TEST_F(AttendReportMonthTest, DeviceDetailsShowBothDevicesOrNothing)
{
    QJsonObject device{{"model", "HUAWEI P40"}, {"mac", "ab12"}, {"oModel", "iPhone 8"}, {"oMac", "cd34"}, {"files", ""}};
    // The script keeps a pointer to device and reads it at each request, so device has to live as
    // long as requests may come.
    answer(EquipmentDetailsViewController::kDevice, &device);
    const auto openDevice = [&](const QString &mrId) {
        host(new ViewController());
        auto *screen = static_cast<EquipmentDetailsViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(EquipmentDetailsViewController::kIdentifier));
        // A null id leaves the property unset, which stands for a screen opened without a record;
        // an empty but non-null text would still be set.
        if (!mrId.isNull())
            screen->setProperty("mrId", mrId);
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    };
    auto *blank = openDevice(QString());
    // Without an id there is nothing to ask for, so the screen stays blank and silent: no request,
    // no content, no toast.
    EXPECT_EQ(sent(EquipmentDetailsViewController::kDevice), 0);
    EXPECT_TRUE(blank->content()->isHidden());
    EXPECT_TRUE(ScreenTestHelpers::visibleToastText(window.get()).isEmpty());

    auto *screen = openDevice(QStringLiteral("10001_1_1"));
    ASSERT_TRUE(waitUntil([&] { return !screen->content()->isHidden(); }));
    EXPECT_EQ(gateway.requests(EquipmentDetailsViewController::kDevice).last().value("mrId"), QStringLiteral("10001_1_1"));
    EXPECT_EQ(screen->modelNew()->text(), QStringLiteral("型号:HUAWEI P40"));
    EXPECT_EQ(screen->IDNew()->text(), QStringLiteral("ID:ab12"));
    EXPECT_EQ(screen->oidModel()->text(), QStringLiteral("型号:iPhone 8"));
    EXPECT_EQ(screen->oidID()->text(), QStringLiteral("ID:cd34"));
    // Empty text in files means no photos, not a broken picture.
    EXPECT_TRUE(screen->image()->files().isEmpty());

    // A success without an object is not a refusal: the content stays hidden and the placeholder
    // for no data appears.
    gateway.on(EquipmentDetailsViewController::kDevice, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"msg", ""}};
    });
    auto *none = openDevice(QStringLiteral("10001_1_2"));
    ASSERT_TRUE(waitUntil([&] { return UIViewControllerPelmo::noDataView(none) && UIViewControllerPelmo::noDataView(none)->isVisible(); }));
    EXPECT_TRUE(none->content()->isHidden());
}

// 我的考勤's month bar follows a live resize: the › arrow stays at the
// window's right edge.
TEST_F(AttendReportMonthTest, MyRecordsMonthBarFollowsTheWindowWhenItIsResized)
{
    gateway.on(AttendRecordViewController::kRecords, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"list", QJsonArray{}}};
    });
    host(new ViewController());
    auto *screen = static_cast<AttendRecordViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendRecordViewController::kIdentifier));
    navigation->pushViewController(screen, false);
    ScreenTestHelpers::settle();
    // The same screen is resized twice, and going from 414 down to 320 shows that the bar also
    // shrinks.
    for (const int width : {414, 320}) {
        SCOPED_TRACE(width);
        window->resize(width, 667);
        ScreenTestHelpers::settle();
        VNMonthSelectTool *bar = screen->selectTool();
        EXPECT_EQ(bar->width(), width);
        auto *right = bar->findChild<QWidget *>(QStringLiteral("monthRight"));
        ASSERT_TRUE(right && right->isVisible());
        // The mapped point is just past the arrow's last pixel, so it equals the window's width:
        // an arrow 40 wide in a window of 320 starts at 280.
        EXPECT_EQ(right->mapTo(window.get(), QPoint(right->width(), 0)).x(), width);
        const QRect caption(bar->monthLabel()->mapTo(window.get(), QPoint(0, 0)), bar->monthLabel()->size());
        // The caption's middle may be one pixel off, because both halves are rounded down. A
        // caption 81 wide at 120 has its middle at 120 + 40 = 160, exactly half of 320.
        EXPECT_LE(std::abs(caption.left() + caption.width() / 2 - width / 2), 1);
    }
}
