// The sign-in history against the gateway: paging by date with the sizes a
// first page and a load-more ask for, the cached list (replaced only by an
// accepted first page, read on offline), and the record rows.

#include "../../ChosenFontSizeFixture.h"
#include "SignInFixture.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/SignIn/Model/SignInDraftData.h"
#include "Profession/Attendance/Screens/AttendFilterTool.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"
#include "Profession/SignIn/Screens/AttendSignInRecordCell.h"
#include "component/control/VNDatePicker.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "Profession/SignIn/Screens/SignInDepartHeadCell.h"
#include "Profession/SignIn/Screens/SignInDraftTableViewCell.h"
#include "Profession/SignIn/Screens/SignInHistoryViewController.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "Profession/Public/PublicRegistration.h"
#include "component/text/CoreLabelLinkHandle.h"

#include "Network/NetworkUtil.h"
#include "Profession/Public/Place/PlaceScreens.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "ui/ProgressHUD.h"
#include "ui/Label.h"
#include "GatewayValues.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "ui/UIStyle.h"
#include "ui/ImageView.h"
#include "ui/ScreenTestHelpers.h"

#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QFontInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextLayout>
#include <QtMath>

#include "../../../platform/ui/WheelInput.h"

namespace {

// Records a day apart, the newest first when served.
constexpr qint64 kFirstDay = 1450000000000;
// One day in milliseconds, the unit the gateway's dates use. Being 64-bit, it also keeps `i *
// kDay` in seed() from being worked out as an int, where 25 days in milliseconds is already close
// to the limit.
constexpr qint64 kDay = 86400000;

}  // namespace

// The gateway's store plays the server and the local table behind db() is the list's cache. The
// cases change the one under its mutex, read the other directly, and compare both with what the
// screen shows.
class SignInHistoryTest : public SignInGatewayTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use db() and signIn. Sign-ins
        // and drafts are then deleted from local storage, so the exact counts expected of
        // cachedIds() start from nothing.
        SignInGatewayTest::SetUp();
        db()->deleteWithClass(QVRRecordClass::of<SignInData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<SignInDraftData>(), QVRDBWhere());
        // Only the records each case seeds.
        auto store = signIn->store();
        // The store is shared with the gateway, so the cases hold its mutex while touching
        // `signIns`. The guard lasts to the end of its scope, which is why later cases wrap such
        // changes in a block of their own before opening a screen.
        std::lock_guard lock(store->mutex);
        store->signIns.clear();
    }

    // `count` records from day `from` on; older ones than the stored go first.
    void seed(int count, int from = 0)
    {
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        for (int n = 0; n < count; ++n) {
            // The number fixes the whole record: i = 2 gives siId 50002, the place 客户2 and a date
            // two days after kFirstDay. Odd numbers belong to kMid and even ones to 10002; a
            // negative odd number leaves -1, which still counts as true.
            const int i = from + n;
            const QString when = QString::number(kFirstDay + i * kDay);
            // The store is kept oldest first. With `from` negative the new records go in at 0, 1,
            // 2 and so on, ahead of the stored ones: seed(30, -30) puts 49970 to 49999 before
            // 50000. Otherwise they are appended.
            store->signIns.insert(from < 0 ? n : store->signIns.size(), QJsonObject{{"siId", QString::number(50000 + i)},
                                              {"mid", i % 2 ? kMid : QStringLiteral("10002")},
                                              {"adName", QStringLiteral("客户%1").arg(i)},
                                              {"addr", QStringLiteral("文一路%1号").arg(i)},
                                              {"pointx", "30.27"},
                                              {"pointy", "120.15"},
                                              {"comm", QStringLiteral("拜访 %1").arg(i)},
                                              {"cdate", when},
                                              {"sdate", when}});
        }
    }

    // Hosts a new list and returns once a list request is known and there are rows or no HUD is
    // left. Rows may come from the cache, and an earlier request of the same case already meets
    // the first wait, so a case that opens a second list waits for its own row count afterwards.
    SignInHistoryViewController *open()
    {
        auto *screen = new SignInHistoryViewController();
        host(screen);
        EXPECT_TRUE(waitUntil([&] { return !gateway.requests(GatewaySignIn::kRecords).isEmpty(); }));
        EXPECT_TRUE(waitUntil([&] { return !screen->records().isEmpty() || !ProgressHUD::allHUDsForView(screen).size(); }));
        ScreenTestHelpers::settle();
        return screen;
    }

    int sent() const { return int(gateway.requests(GatewaySignIn::kRecords).size()); }
    // Dereferences the last list request without a check, so it is for use after open() or another
    // step that has sent one.
    GatewayRequest last() const { return *gateway.lastRequest(GatewaySignIn::kRecords); }

    // Drives the list through its foot control, as pulling up would. The waits are left unchecked:
    // a page that adds no rows still ends the first one through the request count, and the caller
    // states what it expects of the rows.
    void loadMore(SignInHistoryViewController *screen)
    {
        const int before = int(screen->records().size());
        const int requests = sent();
        screen->refreshControlBeginLoad(screen->footView());
        // Either sign will do, new rows or a new request. The request count moves when the call
        // goes out, which can be before its rows are in, so the HUD wait and settle() follow.
        waitUntil([&] { return screen->records().size() != before || sent() != requests; });
        waitUntil([&] { return ProgressHUD::allHUDsForView(screen).isEmpty(); });
        ScreenTestHelpers::settle();
    }

    // Unlike loadMore(), this insists on a new request and does not look at the row count, because
    // a reload of 25 records gives 25 again and the size would tell nothing.
    void refresh(SignInHistoryViewController *screen)
    {
        const int requests = sent();
        screen->refreshControlBeginLoad(screen->headView());
        EXPECT_TRUE(waitUntil([&] { return sent() > requests; }));
        waitUntil([&] { return ProgressHUD::allHUDsForView(screen).isEmpty(); });
        ScreenTestHelpers::settle();
    }

    // Reads the cache past the screen, newest first, so that a case can tell what is stored from
    // what is shown. The limit of 1000 is far above what the cases seed.
    QStringList cachedIds() const
    {
        QStringList ids;
        for (const auto &r : db()->search<SignInData>(QVRDBWhere(), QStringLiteral("cdate desc"), 0, 1000, false))
            ids << r->siId;
        return ids;
    }
};

TEST_F(SignInHistoryTest, PagesByDateWithTheSizesOfTheList)
{
    // Days 0 to 24, ids 50000 to 50024. The first page is 50024 down to 50015, so the first
    // load-more has to continue from day 15, the date of the tenth row.
    seed(25);
    auto *screen = open();
    EXPECT_EQ(last().value("size"), QStringLiteral("10"));
    EXPECT_TRUE(last().value("nextDate").isEmpty());
    ASSERT_EQ(screen->records().size(), 10);
    EXPECT_EQ(screen->records().first()->siId, QStringLiteral("50024"));

    // Load-more asks 10 older than the last shown, until a short page.
    loadMore(screen);
    EXPECT_EQ(last().value("size"), QStringLiteral("10"));
    EXPECT_EQ(last().value("nextDate"), QString::number(kFirstDay + 15 * kDay));
    // This page starts below day 5 and brings the last five records. Five is fewer than the ten
    // asked for, and that is what clears hasMore().
    loadMore(screen);
    ASSERT_EQ(screen->records().size(), 25);
    EXPECT_FALSE(screen->footView()->hasMore());

    // A refresh asks for what is shown, held between 10 and 40.
    refresh(screen);
    EXPECT_EQ(last().value("size"), QStringLiteral("25"));
    EXPECT_TRUE(last().value("nextDate").isEmpty());
    EXPECT_EQ(screen->records().size(), 25);
    // The refresh before this got the full 25 it asked for, so load-more can go on from there into
    // the older records.
    seed(30, -30);  // older ones: 55 in the gateway now
    for (int i = 0; i < 4; ++i)
        loadMore(screen);
    // The list grows from 25 to 35, 45 and 55. It has to pass 40 before the refresh below, or the
    // upper limit on the size would not come into play.
    ASSERT_GT(screen->records().size(), 40);
    refresh(screen);
    EXPECT_EQ(last().value("size"), QStringLiteral("40"));
}

TEST_F(SignInHistoryTest, CacheFollowsOnlyAcceptedFirstPages)
{
    // Twelve records make a first page of ten and a second of two. The cache then holds twelve,
    // since load-more adds its page to the stored ones instead of replacing them.
    seed(12);
    auto *first = open();
    ASSERT_EQ(first->records().size(), 10);
    loadMore(first);
    EXPECT_EQ(cachedIds().size(), 12);
    // Takes the first screen down, so that the next one cannot inherit its rows and has to get
    // them from the cache.
    window.reset();
    ScreenTestHelpers::settle();

    // The next opening shows the cache before the server answers; a refused
    // first page leaves both the list and the cache as they were.
    gateway.on(GatewaySignIn::kRecords, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("服务繁忙")); });
    auto *second = open();
    // Ten rows although the cache holds twelve: the opening reads one page of it. As the gateway
    // refuses the list now, these rows can only be stored ones.
    ASSERT_TRUE(waitUntil([&] { return second->records().size() == 10; }));
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("服务繁忙"); }));
    EXPECT_EQ(second->records().size(), 10);
    EXPECT_EQ(cachedIds().size(), 12);

    // Offline, load-more reads on from the cache instead of asking.
    NetworkUtil::setStatusOverride([] { return false; });
    // With the request count unchanged at the end, the two further rows must have come from the
    // cache. The last is 50000, the oldest one seeded.
    const int requests = sent();
    second->refreshControlBeginLoad(second->footView());
    ASSERT_TRUE(waitUntil([&] { return second->records().size() == 12; }));
    EXPECT_EQ(sent(), requests);
    EXPECT_EQ(second->records().last()->siId, QStringLiteral("50000"));
    NetworkUtil::setStatusOverride([] { return true; });
}

TEST_F(SignInHistoryTest, AcceptedFirstPageReplacesTheCachedList)
{
    seed(3);
    open();
    ASSERT_EQ(cachedIds().size(), 3);
    window.reset();
    ScreenTestHelpers::settle();
    {
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        // The store is oldest first, so this drops 50000. The block releases the mutex before the
        // next opening asks the gateway for the same records.
        store->signIns.removeFirst();
    }
    auto *screen = open();
    // The three cached rows may be up when open() returns, so the case waits for the answer to
    // bring the list down to two. The cache has to lose 50000 as well, which merging the new page
    // into the old rows would not do.
    ASSERT_TRUE(waitUntil([&] { return screen->records().size() == 2; }));
    EXPECT_EQ(cachedIds(), (QStringList{QStringLiteral("50002"), QStringLiteral("50001")}));
}

TEST_F(SignInHistoryTest, AColleaguesNewSignInShowsOnceTheListShowsAgain)
{
    seed(2);
    auto *screen = open();
    ASSERT_EQ(screen->records().size(), 2);
    // 10002 signs in: nothing tells this member's client.
    seed(1, 2);
    NavigationController *navigation = screen->navigationController();
    ASSERT_NE(navigation, nullptr);
    // Covers the list with an empty screen and uncovers it again, both without animation. Coming
    // back into view is the one thing that happens to the list here, so the third row shows that
    // it asks again at that point.
    navigation->pushViewController(new ViewController(), false);
    ScreenTestHelpers::settle();
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return screen->records().size() == 3; }));
    EXPECT_EQ(screen->records().first()->siId, QStringLiteral("50002"));
}

TEST_F(SignInHistoryTest, RecordRowsHeightsAndTaps)
{
    // The measuring font is built as the row's note has it, the standard font with the size from
    // noteFontSize(), so that `oneLine` follows the cell if that size changes.
    const QFont font = [] {
        QFont f = UIStyle::font(15);
        f.setPointSizeF(AttendSignInRecordCell::noteFontSize());
        return f;
    }();
    // The height of one line of 签到成功 at the note's width, 375 less 83, that is 292. It serves as
    // the yardstick below because a note with nothing to say is measured as this text.
    const double oneLine = QVRCoreLabelString::calculateSize(QStringLiteral("签到成功"), font, 375 - 83, 0, nullptr,
                                                             QVariant())->height;
    struct Case {
        const char *comm;
        bool photos;
    };
    // Empty, blank and the two spellings of null all count as no note and get the height of one
    // line. The last row adds a photo, which brings a gap of 10 and the grid.
    const Case cases[] = {{"", false}, {"null", false}, {"(null)", false}, {"  ", false}, {"", true}};
    for (const Case &c : cases) {
        SignInData record;
        record.comm = QString::fromUtf8(c.comm);
        if (c.photos)
            record.files = QStringLiteral("[{\"fiId\":\"1\",\"fileName\":\"a.jpg\",\"fileType\":\"jpg\",\"width\":\"400\",\"height\":\"300\"}]");
        const double grid = QVRShowImageControl::heightForFileStr(record.files);
        SCOPED_TRACE(c.comm);
        EXPECT_NEAR(AttendSignInRecordCell::calculate(record), 102 + oneLine + (c.photos ? 10 + grid : 0), 0.5);
        if (c.photos) {
            // A grid of 0 would let the photo row pass with no more than the gap added, so the
            // grid must have a height of its own.
            EXPECT_GT(grid, 0);
        }
    }

    // Done ahead of the tap on the place at the end of the case, which has to find the map screen.
    PlaceScreens::registerScreens();
    seed(2);
    auto *screen = open();
    ASSERT_EQ(screen->records().size(), 2);
    TableView *table = screen->tableView();
    // Section 2 holds the records; 0 is the department row and 1 the drafts. Row 0 is the newest
    // of the two seeded, number 1, hence 客户1 and a time one day after kFirstDay.
    auto *row = qobject_cast<AttendSignInRecordCell *>(table->cellForRow(IndexPath{2, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->placeLabel()->text(), QStringLiteral("客户1"));
    EXPECT_EQ(row->timeLabel()->text(), QVRTimeUtil::getTimeStr1WithoutYear(kFirstDay + kDay));
    EXPECT_TRUE(row->clientVisitImage()->isHidden());
    // The place opens on the map.
    row->placeTapAction();
    ASSERT_TRUE(waitUntil([&] { return topScreen() != screen; }));
    EXPECT_EQ(QString::fromLatin1(topScreen()->metaObject()->className()), QStringLiteral("ShowPlaceMapViewController"));
}

TEST_F(SignInHistoryTest, LinkInTheNoteOpensTheBrowser)
{
    // Comes before the click, which has to find the browser screen.
    PublicRegistration::registerScreens();
    seed(1);
    {
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        store->signIns[0][QStringLiteral("comm")] = QStringLiteral("见 http://127.0.0.1/x");
    }
    // The shared link handle last served a screen that is gone.
    CoreLabelLinkHandle::shareHandle()->setController(nullptr);
    auto *screen = open();
    auto *row = qobject_cast<AttendSignInRecordCell *>(screen->tableView()->cellForRow(IndexPath{2, 0}));
    ASSERT_NE(row, nullptr);
    QVRCoreLabel *note = row->contentLabel();
    // A negative x means no link found yet. The scan starts at 1, so a hit is never negative, and
    // both loops stop at the first one.
    QPoint at(-1, -1);
    // Asks the label itself where its link lies, in steps of two pixels. The click then lands on
    // the link whatever the font makes of the text before it.
    for (int y = 1; y < note->height() && at.x() < 0; y += 2)
        for (int x = 1; x < note->width() && at.x() < 0; x += 2)
            if (note->linkAtPoint(QPointF(x, y)))
                at = QPoint(x, y);
    ASSERT_GE(at.x(), 0);
    QTest::mouseClick(note, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil([&] { return topScreen() != screen; }));
    EXPECT_EQ(QString::fromLatin1(topScreen()->metaObject()->className()), QStringLiteral("BrowseViewController"));
}

TEST_F(SignInHistoryTest, FilterPanelChoosesRangeAndMemberForTheSearch)
{
    seed(4);
    auto *screen = open();
    ASSERT_EQ(screen->records().size(), 4);
    screen->searchAction();
    AttendFilterTool *panel = screen->filterTool();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), screen);
    {
        // One field with the magnifier inside it: the panel's border for its
        // search bar frames neither the magnifier nor the field.
        ScreenTestHelpers::settle();
        auto *bar = panel->findChild<SearchBar *>();
        ASSERT_NE(bar, nullptr);
        // The bar is drawn into an image and two points are looked at, the field's left edge at
        // half height and the magnifier's left edge just below its top. mapTo() turns them into
        // the bar's coordinates. A frame around either would put another colour there than white.
        const QImage shot = bar->grab().toImage();
        QWidget *field = bar->textField();
        auto *icon = field->parentWidget()->findChild<QLabel *>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(shot.pixelColor(field->mapTo(bar, QPoint(0, field->height() / 2))), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(icon->mapTo(bar, QPoint(0, 2))), QColor(Qt::white));
    }
    // With this button hidden on the history's panel, the taps below go through statusClick()
    // instead of the mouse.
    EXPECT_TRUE(panel->statusButton(1)->isHidden());

    // Status buttons: one at most, a second tap clears.
    struct Tap {
        // The codes tapped in order and the status left at the end, where 0 stands for none. For
        // 3, 3, 5 the first tap selects 3, the second clears it and the third selects 5.
        QList<int> codes;
        int selected;
    };
    const Tap taps[] = {{{1}, 1}, {{1, 1}, 0}, {{1, 6}, 6}, {{3, 3, 5}, 5}};
    for (const Tap &t : taps) {
        // Starts each row without a status, otherwise the 1 left by the first row would be cleared
        // by the next row's first tap.
        panel->resetAction();
        for (int code : t.codes)
            panel->statusClick(code);
        EXPECT_EQ(panel->selectStatus(), t.selected);
    }
    panel->resetAction();

    // The default range: this month's first day to today, both at midnight.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(panel->fromDate(), QString::number(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)).toMSecsSinceEpoch()));
    EXPECT_EQ(panel->toDate(), QString::number(QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch()));
    panel->datepicker1Action();
    ASSERT_NE(panel->picker(), nullptr);
    // The time of day is there to be dropped: 18:30 on the 20th has to come out of fromDate() as
    // midnight of that day.
    panel->picker()->datePicker()->setDate(QDateTime(QDate(2015, 12, 20), QTime(18, 30)));
    panel->picker()->confirmAction();
    const QString from = QString::number(QDateTime(QDate(2015, 12, 20), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(panel->fromDate(), from);
    EXPECT_EQ(panel->datePicker1()->titleForState(Button::Normal), QStringLiteral("2015-12-20"));

    const int requests = sent();
    panel->confirmAction();
    // Confirming takes the panel off the screen but leaves the object alive; its toDate() is still
    // read below to compare with the request.
    EXPECT_EQ(panel->parentWidget(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return sent() > requests; }));
    EXPECT_TRUE(screen->searchMode());
    EXPECT_EQ(last().value("fromDate"), from);
    EXPECT_EQ(last().value("toDate"), panel->toDate());
    // No member was picked, so the search is for everyone, and it starts from the first page with
    // no nextDate.
    EXPECT_TRUE(last().value("oid").isEmpty());
    EXPECT_TRUE(last().value("nextDate").isEmpty());
    // A search lists records only: no drafts.
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 0);
}

TEST_F(SignInHistoryTest, FilterDaysTurnedOnTheWheelAndARangeThatEndsBeforeItBegins)
{
    seed(2);
    auto *screen = open();
    screen->searchAction();
    AttendFilterTool *panel = screen->filterTool();
    ASSERT_NE(panel, nullptr);
    const QDate today = QDate::currentDate();
    const auto midnight = [](const QDate &day) { return QString::number(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()); };
    // Day titles carry no leading zeros: 1 March 2026 reads 2026-3-1.
    const auto title = [](const QDate &day) { return QString::asprintf("%d-%d-%d", day.year(), day.month(), day.day()); };
    // The user taps a day button, turns the pop-up's wheels and confirms it.
    const auto choose = [&](Button *day, int column, int notches) {
        ScreenTestHelpers::click(day);
        VNDatePicker *popup = panel->picker();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->isVisible());
        WheelInput::turn(popup->datePicker()->picker(), column, notches);
        ASSERT_TRUE(ScreenTestHelpers::pressButton(popup, QStringLiteral("确定")));
    };
    struct Case {
        const char *name;
        Button *day;
        int column;
        int notches;
        // Both ends of the range as they should stand after the row's turn, including the end that
        // was not touched.
        QDate from;
        QDate to;
        bool searches;
    };
    // The pop-up's wheels start on today and keep the last day chosen.
    const QList<Case> cases{
        {"a first day a year after the last", panel->datePicker1(), 0, 1, today.addYears(1), today, false},
        {"the last day a year after that", panel->datePicker2(), 0, 1, today.addYears(1), today.addYears(2), true},
    };
    // The rows share one open panel and depend on their order. The first moves the start a year
    // ahead, past an end still on today, and is refused. The second turns the end one notch on
    // from the day last chosen, today plus one year, to plus two, and the range is in order again.
    for (const Case &c : cases) {
        choose(c.day, c.column, c.notches);
        EXPECT_EQ(panel->fromDate(), midnight(c.from)) << c.name;
        EXPECT_EQ(panel->toDate(), midnight(c.to)) << c.name;
        EXPECT_EQ(panel->datePicker1()->titleForState(Button::Normal), title(c.from)) << c.name;
        const int requests = sent();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(panel, QStringLiteral("确定"))) << c.name;
        if (c.searches) {
            EXPECT_EQ(panel->parentWidget(), nullptr) << c.name;
            ASSERT_TRUE(waitUntil([&] { return sent() > requests; })) << c.name;
            EXPECT_EQ(last().value("fromDate"), midnight(c.from)) << c.name;
            EXPECT_EQ(last().value("toDate"), midnight(c.to)) << c.name;
        } else {
            // A refused range shows its reason, keeps the panel on the screen for another try and
            // sends no request.
            EXPECT_EQ(ScreenTestHelpers::visibleToastText(screen->window()), QStringLiteral("开始日期不能晚于结束日期"))
                << c.name;
            EXPECT_EQ(panel->parentWidget(), screen) << c.name << ": the panel stays";
            EXPECT_EQ(sent(), requests) << c.name;
        }
    }
}

TEST_F(SignInHistoryTest, CachedRecordsKeepTheirPhotoHeights)
{
    seed(1);
    {
        auto store = signIn->store();
        std::lock_guard lock(store->mutex);
        // The files go in as the gateway serves them, an array of objects, while the height cases
        // above give a record its files as text.
        store->signIns.first().insert(
            "files", QJsonArray{QJsonObject{{"id", "zo/pictures/office.jpg"}, {"url", "zo/pictures/office.jpg"},
                                            {"name", "office.jpg"}, {"mime", "image/jpeg"}, {"type", "1"}}});
    }
    auto *screen = open();
    ASSERT_EQ(screen->records().size(), 1);
    // The height from the served record is the reference; the copy read back from the cache has to
    // give the same, or rows would change height between the cached and the served list.
    const double served = AttendSignInRecordCell::calculate(*screen->records().first());
    const auto cached = db()->search<SignInData>(QVRDBWhere(), QString(), 0, 10, false);
    ASSERT_EQ(cached.size(), 1);
    // Equal heights alone would also hold for two copies without photos, so the cached one must
    // have its files.
    EXPECT_TRUE(cached.first()->filesArray().has_value());
    EXPECT_NEAR(AttendSignInRecordCell::calculate(*cached.first()), served, 0.5);
}

TEST_F(SignInHistoryTest, DepartmentRowCountsTodayAndNarrowsTheList)
{
    seed(3);
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->summary().isEmpty(); }));
    // Checks the form of the line and leaves the two numbers open, since the case does not set
    // them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^今日:外出\\d+人/共\\d+人$")).match(screen->summary()).hasMatch());
    EXPECT_TRUE(gateway.lastRequest(SignInHistoryViewController::kSummary)->value("departmentId").isEmpty());
    ScreenTestHelpers::settle();
    auto *row = qobject_cast<SignInDepartHeadCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->departLabel()->text(), QStringLiteral("全体员工"));
    EXPECT_TRUE(row->detialLabel()->isVisibleTo(row));
    // The department's name sits at 17 while the count shows below it. At the end of the case,
    // with the count hidden, it moves down to 27.
    EXPECT_EQ(row->departTopCons(), 17);
    EXPECT_FALSE(screen->property("unsavedInput").toBool());

    // A department: the list and the count keep to it; everyone lists all.
    struct Choice {
        bool everyone;
        const char *caption;
        const char *sentId;
    };
    const Choice choices[] = {{false, "上海门店", "30003"}, {true, "全体员工", ""}};
    for (const Choice &c : choices) {
        const int records = sent();
        const int summaries = int(gateway.requests(SignInHistoryViewController::kSummary).size());
        // Both rounds pass the same id and name. With `everyone` set these have to be ignored: the
        // caption goes back to 全体员工 and the id is sent empty.
        screen->departmentChosen(c.everyone, 30003, QStringLiteral("上海门店"));
        // A choice reloads two things, the list and today's count. Both requests have to be out
        // before their departmentId is compared, or the last one of the round before would be
        // read.
        ASSERT_TRUE(waitUntil([&] {
            return sent() > records && gateway.requests(SignInHistoryViewController::kSummary).size() > summaries;
        }));
        EXPECT_EQ(screen->departCaption(), QString::fromUtf8(c.caption));
        // A department chosen is this list's alone, no state a fresh one knows.
        EXPECT_EQ(screen->property("unsavedInput").toBool(), !c.everyone);
        EXPECT_EQ(last().value("departmentId"), QString::fromUtf8(c.sentId));
        EXPECT_EQ(gateway.lastRequest(SignInHistoryViewController::kSummary)->value("departmentId"),
                  QString::fromUtf8(c.sentId));
        waitUntil([&] { return ProgressHUD::allHUDsForView(screen).isEmpty(); });
    }

    // An answer without "all" hides the line.
    gateway.on(SignInHistoryViewController::kSummary, [](const GatewayRequest &) {
        // An accepted answer that has the signed-in number but not the total. The summary then
        // becomes empty instead of showing half a line.
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", QJsonObject{{"signin", 3}}}};
    });
    screen->loadSignInInfo();
    ASSERT_TRUE(waitUntil([&] { return screen->summary().isEmpty(); }));
    ScreenTestHelpers::settle();
    // The row is looked up again, as the table may have put another cell in its place since the
    // summary changed.
    row = qobject_cast<SignInDepartHeadCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->detialLabel()->isVisibleTo(row));
    EXPECT_EQ(row->departTopCons(), 27);

    // A search drops the department row and the department from the list.
    screen->departmentChosen(false, 30003, QStringLiteral("上海门店"));
    waitUntil([&] { return ProgressHUD::allHUDsForView(screen).isEmpty(); });
    screen->searchAction();
    const int records = sent();
    screen->filterTool()->confirmAction();
    ASSERT_TRUE(waitUntil([&] { return sent() > records; }));
    EXPECT_TRUE(last().value("departmentId").isEmpty());
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 0);
    // The flag stays set in search mode, although the request no longer names the department.
    EXPECT_TRUE(screen->property("unsavedInput").toBool());
}

// At every font size a short note stays on one line, whole inside its label
// and the row, as drawn: the layout the label draws has one line at the
// label's width.
TEST_F(SignInHistoryTest, AShortNoteStaysOnOneLineAtEveryFontSize)
{
    ChosenFontSize chosen;
    for (const int size : {14, 16, 18, 20, 22}) {
        for (const QString &note : {QStringLiteral("ok"), QStringLiteral("a"), QStringLiteral("好的")}) {
            SCOPED_TRACE(QStringLiteral("size %1, %2").arg(size).arg(note).toStdString());
            chosen.set(size);
            seed(1);
            {
                auto store = signIn->store();
                std::lock_guard lock(store->mutex);
                store->signIns[0][QStringLiteral("comm")] = note;
            }
            auto *screen = open();
            ASSERT_TRUE(waitUntil([&] { return screen->records().size() == 1; }));
            ScreenTestHelpers::settle();
            auto *row = qobject_cast<AttendSignInRecordCell *>(screen->tableView()->cellForRow(IndexPath{2, 0}));
            ASSERT_NE(row, nullptr);
            QVRCoreLabel *label = row->contentLabel();
            ASSERT_EQ(label->text(), note);
            // What the label really draws, as opposed to what was measured for it beforehand. Both
            // the total and the frame have to give one line, so that a wrapped or cut note is
            // noticed.
            const auto drawn = label->match();
            ASSERT_TRUE(drawn && drawn->ctFrame());
            EXPECT_EQ(drawn->numberOfTotalLines(), 1);
            EXPECT_EQ(drawn->ctFrame()->lineCount(), 1);
            // The label's sizes are whole pixels and the layout's are not. The width is rounded
            // up, as a text 30.4 wide needs 31 to stay on its line; the height may fall short by a
            // fraction.
            EXPECT_GE(label->width(), qCeil(drawn->miniWidth()));
            EXPECT_GE(label->height(), qFloor(drawn->height()));
            // QRect's bottom() and right() name the last pixel inside: a label at 10 with a height
            // of 20 ends at 29. That is why the right edge is held against the width less one.
            EXPECT_LE(label->geometry().bottom(), row->placeLabel()->geometry().top());
            EXPECT_LE(label->geometry().right(), row->contentView()->width() - 1);
            window.reset();
            ScreenTestHelpers::settle();
            // seed(1) makes record 50000 in each round, so the cache and the store are both
            // emptied. Otherwise the next round would find two records where it waits for one, or
            // show the last round's note from the cache.
            db()->deleteWithClass(QVRRecordClass::of<SignInData>(), QVRDBWhere());
            auto store = signIn->store();
            std::lock_guard lock(store->mutex);
            store->signIns.clear();
        }
    }
}

// At every font size the department row and a draft's row show their texts
// at that size, whole inside the row.
TEST_F(SignInHistoryTest, TheDepartmentAndDraftRowsTakeTheChosenSizeAndStayWhole)
{
    ChosenFontSize chosen;
    auto draft = std::make_shared<SignInDraftData>();
    // The draft gets its id before it is stored. It lives in local storage and not in the gateway,
    // so it outlasts window.reset() and serves both sizes.
    draft->draftId = db()->newIdforTable(SignInDraftData::kTable);
    draft->setCoId(kCoId);
    draft->adName = QStringLiteral("总部大楼");
    draft->setSdate(QString::number(QDateTime(QDate(2026, 3, 1), QTime(8, 5)).toMSecsSinceEpoch()));
    ASSERT_TRUE(draft->inserToStorage());
    seed(1);
    QMap<int, QList<int>> pixels;
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        auto *screen = open();
        // Today's count comes in its own answer, after the rows or before.
        const auto head = [&] {
            return qobject_cast<SignInDepartHeadCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
        };
        // The row counts are tested before head() asks for a cell, and head() looks the cell up
        // afresh at each poll. Waiting for the count's label matters for the end of the case,
        // which pairs the two sizes' labels by position.
        ASSERT_TRUE(waitUntil([&] { return screen->tableView()->numberOfRowsInSection(0) > 0
                                           && screen->tableView()->numberOfRowsInSection(1) > 0
                                           && head() && !head()->detialLabel()->isHidden(); }));
        ScreenTestHelpers::settle();
        auto *depart = head();
        auto *row = qobject_cast<SignInDraftTableViewCell *>(screen->tableView()->cellForRow(IndexPath{1, 0}));
        ASSERT_TRUE(depart && row);
        if (size == 16) {
            // 55 is the draft row's height at the standard size. At 22 the height is left open and
            // the labels just have to fit.
            EXPECT_EQ(row->height(), 55);
        }
        EXPECT_EQ(depart->height(), SignInDepartHeadCell::kHeight);
        QList<int> sizes;
        for (const Label *label : {depart->departLabel(), depart->detialLabel(), row->addr(), row->time()}) {
            if (label->isHidden() || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            // text() is not virtual in QLabel, so the cast reads the text the base label holds. It
            // has to be the same as the one Label reports, which it would not be if a shortened
            // text were put on show.
            EXPECT_EQ(static_cast<const QLabel *>(label)->text(), label->text());
            EXPECT_GE(label->height(), label->fontMetrics().height());
            EXPECT_GE(label->geometry().top(), 0);
            EXPECT_LE(label->geometry().bottom(), label->parentWidget()->height() - 1);
            // QFontInfo gives the size of the font in use, in pixels, where the QFont would give
            // the size requested.
            sizes << QFontInfo(label->font()).pixelSize();
        }
        EXPECT_GE(sizes.size(), 3);
        pixels[size] = sizes;
        window.reset();
        ScreenTestHelpers::settle();
    }
    ASSERT_EQ(pixels[22].size(), pixels[16].size());
    // From 16 to 22 the sizes should grow by 1.375. Asking for 5/4 in whole numbers leaves room
    // for rounding: a 15 pixel text must reach 18 and is due about 21.
    for (int i = 0; i < pixels[16].size(); ++i)
        EXPECT_GE(pixels[22].value(i), pixels[16].value(i) * 5 / 4) << i;
}

// At every font size a record's name, place and time take that size and
// show whole, one below the other, inside the row.
TEST_F(SignInHistoryTest, ARecordsNamePlaceAndTimeTakeTheChosenSizeAndStayWhole)
{
    ChosenFontSize chosen;
    seed(1);
    for (const int size : {16, 20, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        auto *screen = open();
        ASSERT_TRUE(waitUntil([&] { return screen->records().size() == 1; }));
        ScreenTestHelpers::settle();
        // The width checks below depend on how wide the row is, so the window's size is pinned
        // first.
        ASSERT_EQ(window->size(), QSize(375, 667));
        auto *row = qobject_cast<AttendSignInRecordCell *>(screen->tableView()->cellForRow(IndexPath{2, 0}));
        ASSERT_NE(row, nullptr);
        // Without a name the label would pass the width check whatever its font, so an empty one
        // is given a short name to measure.
        if (row->nameLabel()->text().isEmpty())
            row->nameLabel()->setText(QStringLiteral("张伟"));
        ASSERT_EQ(row->placeLabel()->text(), QStringLiteral("客户0"));
        ASSERT_FALSE(row->timeLabel()->text().isEmpty());
        const struct {
            const Label *label;
            // The pixel size of the text when the chosen size is 16. The others scale from it: 15
            // at 22 gives 20.625, so 21, and 13 at 20 gives 16.25, so 16.
            int standard;
        } parts[] = {{row->nameLabel(), 15}, {row->placeLabel(), 13}, {row->timeLabel(), 12}};
        for (const auto &part : parts) {
            const Label *label = part.label;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(QFontInfo(label->font()).pixelSize(), qRound(part.standard * size / 16.0));
            EXPECT_GE(label->height(), label->fontMetrics().height());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
            EXPECT_GE(label->geometry().top(), 0);
            EXPECT_LE(label->geometry().bottom(), row->contentView()->height() - 1);
        }
        // From top to bottom the row reads name, note, place, time. Each bottom is compared with
        // the next top, so a text that grows with the font may not run into the one below.
        EXPECT_LE(row->nameLabel()->geometry().bottom(), row->contentLabel()->geometry().top());
        EXPECT_LE(row->contentLabel()->geometry().bottom(), row->placeLabel()->geometry().top());
        EXPECT_LE(row->placeLabel()->geometry().bottom(), row->timeLabel()->geometry().top());
        window.reset();
        ScreenTestHelpers::settle();
    }
}
