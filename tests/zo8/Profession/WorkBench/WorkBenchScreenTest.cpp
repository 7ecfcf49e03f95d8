// The work-bench tab: where entries sit, the cells, the company checks and
// opening each kind of entry.

#include "../../Core/App/AppTestFixture.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Public/BrowseViewController.h"
#include "Profession/Public/PublicRegistration.h"
#include "Profession/WorkBench/PlugCustomManager.h"
#include "Profession/WorkBench/PlugManageViewController.h"
#include "Profession/WorkBench/WorkBenchRegistration.h"
#include "Profession/WorkBench/WorkPlugCells.h"
#include "Profession/WorkBench/WorkPlugOpener.h"
#include "Profession/WorkBench/WorkViewController.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"
#include "Core/Model/Company/CoInfoData.h"
#include "utils/ChosenFontScale.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "Core/Controls/BadgeView.h"

#include "ui/AlertView.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include "SourceTree.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTextDocument>

namespace {

// Up to six entries the bench lists rows, two to a section. At seven it turns into one grid
// section whose cells fill up to eight. In both forms a last section with one item follows, the
// row with the buttons, which stands for no entry and so answers -1.
TEST(WorkBenchLayoutTest, SectionsItemsAndEntriesByNumberOfEntries)
{
    struct Case {
        int n;
        int sections;
        QList<int> items;
        QList<QList<int>> entries;  // entry index per item, section by section
    };
    // Six and seven are the two sides of the change of form. Three shows an odd count: entries 0
    // and 1 share a section, entry 2 has one to itself, and -1 closes the list. Seven leaves the
    // eighth grid cell blank, also -1, while eight fills it.
    const Case cases[] = {
        {0, 1, {1}, {{-1}}},
        {1, 2, {1, 1}, {{0}, {-1}}},
        {3, 3, {2, 1, 1}, {{0, 1}, {2}, {-1}}},
        {6, 4, {2, 2, 2, 1}, {{0, 1}, {2, 3}, {4, 5}, {-1}}},
        {7, 2, {8, 1}, {{0, 1, 2, 3, 4, 5, 6, -1}, {-1}}},
        {8, 2, {8, 1}, {{0, 1, 2, 3, 4, 5, 6, 7}, {-1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        // These two checks stop the test on a mismatch, because the counts bound the loops below
        // and QList::at must not be asked for an index past its end.
        ASSERT_EQ(WorkBenchLayout::sections(c.n, true), c.sections);
        for (int s = 0; s < c.sections; ++s) {
            ASSERT_EQ(WorkBenchLayout::items(c.n, true, s), c.items.at(s));
            for (int i = 0; i < c.items.at(s); ++i)
                EXPECT_EQ(WorkBenchLayout::entryAt(c.n, s, i), c.entries.at(s).at(i));
        }
    }
    // With the second argument false the nine entries do not matter: one section stays, with no
    // items, so that its header can still show.
    EXPECT_EQ(WorkBenchLayout::sections(9, false), 1);
    EXPECT_EQ(WorkBenchLayout::items(9, false, 0), 0);
}

// The sizes follow the window's width, and the first header follows the chosen font size.
TEST(WorkBenchLayoutTest, SizesAndHeaders)
{
    // A grid cell is a quarter of the width, rounded, and its height keeps the proportion 105 to
    // 375. At 320 that is 80 by 89.6, rounded to 90; at 414 it is 103.5 by 115.92, giving 104 by
    // 116.
    EXPECT_EQ(WorkBenchLayout::itemSize(7, 0, 320), QSize(80, 90));
    EXPECT_EQ(WorkBenchLayout::itemSize(7, 0, 375), QSize(94, 105));
    EXPECT_EQ(WorkBenchLayout::itemSize(7, 0, 414), QSize(104, 116));
    // List rows take the full width and are 44 high. The closing row is 58 high in both forms,
    // whether it is section 3 after six entries or section 1 after the grid.
    EXPECT_EQ(WorkBenchLayout::itemSize(6, 2, 375), QSize(375, 44));
    EXPECT_EQ(WorkBenchLayout::itemSize(6, 3, 375), QSize(375, 58));
    EXPECT_EQ(WorkBenchLayout::itemSize(7, 1, 375), QSize(375, 58));
    // The company header grows with the font size: 100 at 16 becomes 100 * 20 / 16 = 125 at 20.
    // With the flag false it is 440 high instead.
    EXPECT_EQ(WorkBenchLayout::headerHeight(3, 0, true, 16), 100);
    EXPECT_EQ(WorkBenchLayout::headerHeight(3, 0, true, 20), 125);
    EXPECT_EQ(WorkBenchLayout::headerHeight(0, 0, false, 16), 440);
    // Later sections of the list keep a gap of 20 above them; the closing row under a grid has
    // none.
    EXPECT_EQ(WorkBenchLayout::headerHeight(6, 2, true, 16), 20);
    EXPECT_EQ(WorkBenchLayout::headerHeight(7, 1, true, 16), 0);
}

// Both cell kinds split one value over two badges: a positive count goes to the number badge, and
// -1 goes to the red dot, meaning something is new without a count. The badge that is not used
// must be back at 0.
TEST(WorkBenchCellsTest, BadgesAndReuse)
{
    WorkPlugInCollectionViewCell grid;
    WorkPlugInLessQuantityCollectionViewCell row;
    // The order matters, since the same two cells take each value in turn. The 5 after -1 shows
    // that the dot is cleared, and the 0 at the end shows that the number is.
    const struct {
        int value, number, dot;
    } cases[] = {{-1, 0, -1}, {5, 5, 0}, {0, 0, 0}};
    for (const auto &c : cases) {
        grid.setBadgeValue(c.value);
        row.setBadgeValue(c.value);
        EXPECT_EQ(grid.badge->badgeValue(), c.number);
        EXPECT_EQ(grid.redBadge->badgeValue(), c.dot);
        EXPECT_EQ(row.badge->badgeValue(), c.number);
        EXPECT_EQ(row.redBadge->badgeValue(), c.dot);
    }
    // The cell is first moved away from its resting state in several ways, so that each check
    // after prepareForReuse has something to find undone.
    grid.setBadgeValue(3);
    grid.setTag(WorkPlugInCollectionViewCell::kFillerTag);
    grid.editBtn->show();
    grid.setShowEditRect(true);
    EXPECT_FALSE(grid.topLine->isHidden());
    grid.prepareForReuse();
    EXPECT_EQ(grid.tag(), 0);
    EXPECT_TRUE(grid.editBtn->isHidden());
    EXPECT_FALSE(grid.showEditRect());
    EXPECT_TRUE(grid.topLine->isHidden());
    EXPECT_EQ(grid.badge->badgeValue(), 0);
    // The offsets for logo and name must stand at 10 and 5 after reuse, or a cell would carry
    // another layout into its next entry.
    EXPECT_EQ(grid.logoY, 10);
    EXPECT_EQ(grid.nameTop, 5);
}

// The demo world offers on the bench only entries that open something.
TEST(WorkPlugOpenerTest, EverySeededBuiltInEntryOpensAScreen)
{
    QFile file(testingFile(QStringLiteral("world.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray plugs = QJsonDocument::fromJson(file.readAll()).object().value("workbench").toObject().value("plugs").toArray();
    // An empty list would let the loop below pass without checking a single entry.
    ASSERT_FALSE(plugs.isEmpty());
    for (const QJsonValue &v : plugs) {
        const QJsonObject o = v.toObject();
        PelmoModulePlugData plug;
        // The type goes in along with the number because the feature is worked out from both:
        // "customer" gives feature 20 with type 1 and 0 with type 2.
        plug.plugType = o.value("plugType").toInt();
        plug.plugSource = o.value("plugSource").toInt();
        plug.setPlugNo(o.value("plugNo").toString());
        // Web applications and entries from other sources are passed over, since they do not open
        // through the table of built-in screens that targetFor answers from.
        if (plug.plugType != PelmoModulePlugData::kTypeScreen || plug.plugSource != PelmoModulePlugData::kSourceBuiltIn)
            continue;
        EXPECT_FALSE(WorkPlugOpener::targetFor(plug.moduleType()).identifier.isEmpty()) << qPrintable(plug.plugName);
    }
}

// targetFor maps a feature number to a screen identifier, a title and whether the screen is shown
// modally. webAddress joins an application's address with its ticket.
TEST(WorkPlugOpenerTest, FeatureScreensAndWebAddresses)
{
    EXPECT_EQ(WorkPlugOpener::targetFor(3).title, QStringLiteral("任务"));
    // Features 16 and 21 are two numbers for one screen, so a change to one entry of the table
    // must be made to the other too.
    EXPECT_EQ(WorkPlugOpener::targetFor(16).identifier, WorkPlugOpener::targetFor(21).identifier);
    EXPECT_EQ(WorkPlugOpener::targetFor(22).identifier, QStringLiteral("AttendanceIndexViewController"));
    EXPECT_EQ(WorkPlugOpener::targetFor(22).title, QStringLiteral("考勤"));
    EXPECT_TRUE(WorkPlugOpener::targetFor(14).modal);
    EXPECT_FALSE(WorkPlugOpener::targetFor(3).modal);
    // These features have no screen. An empty identifier is the answer for "nothing to open",
    // which callers have to expect; 0 is the feature of an entry whose number is unknown.
    for (qint64 none : {8, 13, 15, 17, 18, 0})
        EXPECT_TRUE(WorkPlugOpener::targetFor(none).identifier.isEmpty()) << none;

    // The ticket follows "?" when the address has no query yet and "&" when it has one, and the
    // line end after a ticket is dropped. An empty address, or one whose scheme is neither http
    // nor https, gives an empty result even when there is a ticket.
    const struct {
        const char *url, *ticket, *expected;
    } cases[] = {
        {"http://a.example/app", "t=1", "http://a.example/app?t=1"},
        {"https://a.example/app?x=2", "t=1\n", "https://a.example/app?x=2&t=1"},
        {"", "t=1", ""},
        {"javascript:alert(1)", "t=1", ""},
        {"file:///etc/passwd", "t=1", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkPlugOpener::webAddress(QString::fromLatin1(c.url), QString::fromLatin1(c.ticket)),
                  QString::fromLatin1(c.expected))
            << c.url;
}

// Runs the tab in a real window on top of the app fixture. The bench reads its entries from this
// object's list at the time it asks, so a test adds entries first and then calls host(), which
// updates the tab. Company and login state come from the hub of the base fixture.
class WorkBenchScreenTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        // The font size is read from the process's own hub, made on first
        // use; make it before the fixture installs the test hub.
        PelmoMainModule::mainModule();
        AppTestFixture::SetUp();
        // The real screens are registered first. The two added after them are bare controllers
        // that carry their identifier as object name, which is how a test can tell which screen
        // was opened.
        PublicRegistration::registerScreens();
        WorkBenchRegistration::registerScreens();
        ControllerManager::registerScreen(QStringLiteral("TaskListViewController"), [] {
            auto *screen = new ViewController();
            screen->setObjectName(QStringLiteral("TaskListViewController"));
            return screen;
        });
        ControllerManager::registerScreen(QStringLiteral("StatisticsViewController"), [] {
            auto *screen = new ViewController();
            screen->setObjectName(QStringLiteral("StatisticsViewController"));
            return screen;
        });
        // The source captures this object and is set on the class itself, so it would outlive the
        // test; TearDown has to take it away again.
        PlugCustomManager::setSource([this](const QString &) { return entries; });
        // A layout saved by an earlier test would change the order and the choice of entries, so
        // each test starts with none.
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getVisiblePlugs(kMid, kCoId));
        // The ticket answered contains the entry's number, so the final address shows which entry
        // the request was made for.
        gateway.on(364, [](const GatewayRequest &r) {
            return ok({{QStringLiteral("object"), QStringLiteral("ticket=") + r.value(QStringLiteral("plugNo"))}});
        });
        gateway.on(350, [](const GatewayRequest &) { return ok({{QStringLiteral("object"), QJsonObject()}}); });
        makeWindow();
    }
    // Undoes SetUp from the outside in: the source that points here, an alert still open, then the
    // screens, and last what the base fixture set up beneath them.
    void TearDown() override
    {
        PlugCustomManager::setSource(nullptr);
        if (AlertView *alert = ScreenTestHelpers::visibleAlert(window.get()))
            alert->dismiss();
        window->setRootViewController(nullptr);
        AppTestFixture::TearDown();
    }
    // Adds an entry to the list the bench reads and returns the same record, so a test can also
    // open it directly. Type 1 is a built-in screen and type 2 a web application, which needs the
    // address.
    std::shared_ptr<PelmoModulePlugData> entry(const QString &no, const QString &name, qint64 type = 1,
                                               const QString &url = {})
    {
        auto plug = std::make_shared<PelmoModulePlugData>();
        plug->plugType = type;
        plug->setPlugNo(no);
        plug->plugName = name;
        plug->plugUrl = url;
        entries.append(plug);
        return plug;
    }
    // Puts a new tab on a new navigation stack and makes it the window's root. Every call replaces
    // nav as well, so a loop has to use the tab and the stack of its own round.
    WorkViewController *host()
    {
        auto *work = new WorkViewController();
        nav = new NavigationController(work);
        window->setRootViewController(nav);
        ScreenTestHelpers::settle();
        // The update comes after the window has settled, so the tab holds the entries and company
        // of this moment when the test gets it.
        work->update();
        return work;
    }
    // The login member's company as stored, under that name with its number.
    std::shared_ptr<CoInfoData> storeCompany(const QString &name)
    {
        auto company = std::make_shared<CoInfoData>();
        company->setUserMid(kMid);
        company->setCoId(kCoId);
        company->coName = name;
        company->coNo = QStringLiteral("886001");
        company->status = 1;
        // Going through the hub, not straight to the database, lets an open tab hear about the
        // company.
        hub.addCos(company);
        return company;
    }
    // The header row the tab shows.
    static WorkCurrentCompanyTableViewCell *shownHeader(WorkViewController *work)
    {
        // More than one header can exist below the tab at a time, so the visible one is taken. The
        // result is null when none is visible, and callers assert on it before use.
        WorkCurrentCompanyTableViewCell *header = nullptr;
        for (auto *h : work->findChildren<WorkCurrentCompanyTableViewCell *>())
            if (h->isVisible())
                header = h;
        return header;
    }
    // Gives the open alert's text, or an empty string when there is none. The alert stays open, so
    // a test that expects a second one has to dismiss the first.
    QString alertMessage()
    {
        ScreenTestHelpers::settle();
        AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
        return alert ? alert->message() : QString();
    }

    PlugCustomManager::Plugs entries;
    // Set by host(); null until then.
    NavigationController *nav = nullptr;
};

// Two states block the bench in different ways: without a company it shows no entries at all,
// while a pending application shows them but stops them from opening.
TEST_F(WorkBenchScreenTest, CompanyChecksComeFirst)
{
    entry(QStringLiteral("task"), QStringLiteral("任务"));
    // An empty company number logs the member in without a company.
    logIn(QString());
    WorkViewController *work = host();
    EXPECT_EQ(work->collectionView()->numberOfSections(), 1);
    EXPECT_EQ(work->collectionView()->numberOfItemsInSection(0), 0);
    // The check also raises the alert itself, which is why the message can be read right after it.
    EXPECT_FALSE(WorkPlugOpener::passesCompanyChecks());
    EXPECT_EQ(alertMessage(), QStringLiteral("请先加入或创建你的企业"));
    // If this alert stayed, the next reading could find it in place of the pending one.
    ScreenTestHelpers::visibleAlert(window.get())->dismiss();

    // Logging in again with the default company makes the entry appear; the status set on the
    // login data is what holds it back.
    logIn()->joinStatus = LoginUserData::kJoinPending;
    work->update();
    ScreenTestHelpers::settle();
    ASSERT_EQ(work->plugs().size(), 1) << qPrintable(hub.coId());
    // One row for the entry and the closing row with its buttons.
    ASSERT_EQ(work->collectionView()->numberOfSections(), 2);
    // The last row beside its buttons: the pending alert still comes.
    work->collectionView()->tapItem(IndexPath{0, 0});
    EXPECT_EQ(alertMessage(), QStringLiteral("你申请正在审核中，请耐心等候"));
    // Only the tab itself is on the stack, so the tap was stopped before a screen was pushed.
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(WorkBenchScreenTest, BuiltInEntriesOpenTheirScreensAndBlankCellsNothing)
{
    logIn();
    entry(QStringLiteral("task"), QStringLiteral("任务"));
    entry(QStringLiteral("stats"), QStringLiteral("统计"));
    entry(QStringLiteral("talk"), QStringLiteral("聊天"));
    // Five fillers with a number that no feature has bring the bench over the limit of six, so
    // that it shows a grid with a blank cell.
    for (const char *name : {"a", "b", "c", "d", "e"})
        entry(QStringLiteral("x"), QString::fromLatin1(name), 1);
    WorkViewController *work = host();
    // "统计" leaves the bench: seven entries, a grid of eight.
    ASSERT_EQ(work->plugs().size(), 7);
    EXPECT_EQ(work->collectionView()->numberOfItemsInSection(0), 8);
    // Cell 7 is the blank one, and cell 1 is "聊天", whose feature 8 has no screen. Neither tap may
    // push anything.
    work->collectionView()->tapItem(IndexPath{0, 7});
    work->collectionView()->tapItem(IndexPath{0, 1});
    EXPECT_EQ(nav->viewControllers().size(), 1);
    work->collectionView()->tapItem(IndexPath{0, 0});
    ASSERT_EQ(nav->viewControllers().size(), 2);
    EXPECT_EQ(nav->viewControllers().last()->title(), QStringLiteral("任务"));

    // "统计" has no cell to tap, so it is opened from the test's own list. Its screen is modal: it
    // is looked for as the window's top screen, not on the navigation stack.
    WorkPlugOpener::open(work, entries.at(1));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::topScreen(window.get()));
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get())->objectName(), QStringLiteral("StatisticsViewController"));
}

TEST_F(WorkBenchScreenTest, ReadMarkingStaysInTheCurrentCompany)
{
    logIn();
    hub.dbModule()->createTableWithModelClass<PelmoMsgReceivedModel>();
    // Rows left by another test would upset the exact counts below.
    hub.dbModule()->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
    int sendNo = 0;
    // Two companies with two kinds of message each make four rows, of which a condition may match
    // exactly one.
    for (const QString &coId : {kCoId, QStringLiteral("elsewhere")})
        for (int kind : {1, 23}) {
            auto m = std::make_shared<PelmoMsgReceivedModel>();
            m->send_no = QString::number(++sendNo);
            m->msgType = kind;
            m->setUserMid(kMid);
            m->setCoId(coId);
            ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{m}));
        }
    for (int which : {1, 19}) {
        // The condition names the messages that opening this feature marks as read: kind 1 for
        // feature 1 and kind 23 for feature 19, in the current company. Without the company part
        // each search would find two rows.
        const auto where = WorkPlugOpener::readMarking(which);
        ASSERT_TRUE(where);
        const auto rows = hub.dbModule()->search<PelmoMsgReceivedModel>(*where);
        ASSERT_EQ(rows.size(), 1) << which;
        EXPECT_EQ(rows.first()->coId(), kCoId);
        EXPECT_EQ(rows.first()->msgType, which == 1 ? 1 : 23);
    }
    // Feature 3 has no messages to mark, so there is no condition at all, which differs from a
    // condition that matches nothing.
    EXPECT_FALSE(WorkPlugOpener::readMarking(3));
}

TEST_F(WorkBenchScreenTest, AWebApplicationOpensOnceItsTicketArrives)
{
    logIn();
    // The address already has a query, so the ticket must be joined with "&".
    entry(QStringLiteral("reimburse"), QStringLiteral("报销"), 2, QStringLiteral("http://127.0.0.1:1/app?x=1"));
    entry(QStringLiteral("evil"), QStringLiteral("坏"), 2, QStringLiteral("javascript:alert(1)"));
    WorkViewController *work = host();
    // The second tap falls while the first ticket is still on its way. It must neither ask again
    // nor open a second browser.
    work->collectionView()->tapItem(IndexPath{0, 0});
    work->collectionView()->tapItem(IndexPath{0, 0});
    EXPECT_EQ(nav->viewControllers().size(), 1);
    ASSERT_TRUE(waitUntil([this] { return nav->viewControllers().size() == 2; }));
    auto *browser = qobject_cast<BrowseViewController *>(nav->viewControllers().last());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url(), QStringLiteral("http://127.0.0.1:1/app?x=1&ticket=reimburse"));
    EXPECT_TRUE(browser->hideRightButton());
    // Waiting a little longer gives a second request or a second browser the time to show up
    // before the counts are taken.
    settle();
    EXPECT_EQ(count(364), 1);
    EXPECT_EQ(gateway.lastRequest(364)->value(QStringLiteral("mCoId")), kCoId);

    // Back to a stack of one, so the last check can tell whether the next tap pushed something.
    nav->popToRootViewController(false);
    work->collectionView()->tapItem(IndexPath{0, 1});
    // The ticket is asked for before the address is judged, so even this entry makes a request.
    // Its address then comes out empty and no browser opens.
    ASSERT_TRUE(waitForRequests(364, 2));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

}  // namespace

namespace {

// The header's name as the window shows it: whole, or on one line cut with
// its ellipsis inside its box.
void expectNameShownInItsBox(const WorkCurrentCompanyTableViewCell *header, const QString &name, bool whole)
{
    const Label *label = header->name();
    // The text is taken from QLabel itself because that is the string being painted, which can
    // carry markup and an ellipsis. The document strips the markup, so the comparison is with
    // plain text.
    QTextDocument doc;
    doc.setHtml(label->QLabel::text());
    const QString shown = doc.toPlainText();
    if (whole) {
        EXPECT_EQ(shown, name);
    } else {
        // A cut name must be a true beginning of the full one: "示例科技…" without its last character
        // is "示例科技", which the name starts with.
        EXPECT_TRUE(shown == name || (shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1))))
            << shown.toStdString();
    }
    // On one line the width decides whether the text fits; on several lines it is the height
    // needed at the label's width. The extra pixel allows for rounding.
    if (label->numberOfLines() == 1) {
        EXPECT_LE(UIStyle::textWidth(label->font(), shown), label->contentsRect().width() + 1) << shown.toStdString();
    } else {
        EXPECT_LE(label->heightForWidth(label->width()), label->height() + 1);
    }
    EXPECT_EQ(label->font().pixelSize(), ChosenFontScale::rounded(17));
    // Name, number and switch must keep apart: the name ends where the number begins, the number
    // ends inside the header, and the name stops left of the switch.
    EXPECT_LE(label->geometry().bottom(), header->mNo()->y());
    EXPECT_LE(header->mNo()->geometry().bottom(), header->height() - 1);
    EXPECT_LT(label->geometry().right(), header->switchCorporation()->x());
}

}  // namespace

// A rename another administrator made reaches the open tab: the header shows
// the longer name whole at the grown sizes (on two lines), with an ellipsis
// at the standard one, in every width the window takes.
TEST_F(WorkBenchScreenTest, TheHeaderShowsARenamedCompanyInItsBoxAtEverySizeAndWidth)
{
    logIn();
    entry(QStringLiteral("task"), QStringLiteral("任务"));
    const QString renamed = QStringLiteral("示例科技有限12公司");
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            // The size is chosen before the tab is built, so the header is laid out at that size
            // from the start. The object lives for this round.
            ChosenFontSize chosen(c.size, kMid);
            window->resize(width, 667);
            // Every round begins with the short name again, since the round before left the
            // renamed company in the hub.
            const auto company = storeCompany(QStringLiteral("示例科技"));
            WorkViewController *work = host();
            ScreenTestHelpers::settle();
            // The new name goes on a copy and reaches the tab through the hub, as a change from
            // elsewhere would. Editing the first object would not show that the tab listens.
            auto renamedCompany = std::make_shared<CoInfoData>(*company);
            renamedCompany->coName = renamed;
            hub.addCos(renamedCompany);
            ScreenTestHelpers::settle();
            // Gives delayed work in the tab time to run, so that the header found next is the one
            // built for the new name.
            QTest::qWait(50);
            ScreenTestHelpers::settle();
            WorkCurrentCompanyTableViewCell *header = shownHeader(work);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->width(), work->collectionView()->viewport()->width());
            // Above 16 the header has room for a second line, so the name must be whole; at 16 an
            // ellipsis is allowed.
            expectNameShownInItsBox(header, renamed, c.size > 16);
        }
    }
}

// The company number shows whole at every size and width, on a second line
// where one is too short, under the name (whole or ending in its ellipsis)
// and inside the header, left of the switch.
TEST_F(WorkBenchScreenTest, TheHeaderShowsTheCompanyNumberWholeAtEverySizeAndWidth)
{
    logIn();
    entry(QStringLiteral("task"), QStringLiteral("任务"));
    // The longer name takes more room above the number, which must not be pushed out of the header
    // by it.
    const QString names[] = {QStringLiteral("示例科技"), QStringLiteral("示例科技有限12公司")};
    for (const QString &name : names) {
        for (const int width : {320, 375}) {
            for (const FontSizeCase &c : kFontSizes) {
                SCOPED_TRACE(QStringLiteral("%1 %2 at %3").arg(name, QString::fromUtf8(c.name)).arg(width).toStdString());
                ChosenFontSize chosen(c.size, kMid);
                window->resize(width, 667);
                storeCompany(name);
                WorkViewController *work = host();
                ScreenTestHelpers::settle();
                WorkCurrentCompanyTableViewCell *header = shownHeader(work);
                ASSERT_TRUE(header);
                const Label *number = header->mNo();
                EXPECT_EQ(number->font().pixelSize(), ChosenFontScale::rounded(13));
                EXPECT_EQ(number->QLabel::text(), QStringLiteral("企业佩莫号:886001"));
                // The height needed at the present width has to fit, which catches a second line
                // cut off at the bottom; the check after it catches a single line cut off at the
                // side.
                EXPECT_LE(number->heightForWidth(number->width()), number->height() + 1);
                if (number->numberOfLines() == 1) {
                    EXPECT_LE(UIStyle::textWidth(number->font(), number->text()), number->contentsRect().width() + 1);
                }
                EXPECT_LT(number->geometry().right(), header->switchCorporation()->x());
                expectNameShownInItsBox(header, name, false);
                // The census reads the header's texts as painted. A cut that is not empty fails
                // with the path of the label it belongs to.
                for (const FontCensus::Text &t : FontCensus::read(header)) {
                    SCOPED_TRACE(qPrintable(t.path));
                    EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
                }
                // The designed place at the standard size: one line that starts 4 below the
                // middle, so y is 54 in a header 100 high.
                if (c.size == 16) {
                    EXPECT_EQ(number->numberOfLines(), 1);
                    EXPECT_EQ(number->y(), header->height() / 2 + 4);
                }
            }
        }
    }
}

namespace {

// A grid cell shows its entry's name at the chosen size, whole (on a second
// line where one is too short), inside the cell.
void expectNameWholeInItsCell(WorkPlugInCollectionViewCell *cell, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    const Label *label = cell->name;
    EXPECT_EQ(label->font().pixelSize(), ChosenFontScale::font(13).pixelSize());
    // An ellipsis has to be ruled out first, because a shortened name would pass the height check
    // that follows.
    EXPECT_FALSE(label->QLabel::text().contains(QChar(0x2026))) << qPrintable(label->QLabel::text());
    EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->height());
    EXPECT_LT(label->geometry().bottom(), cell->height());
    EXPECT_GT(label->y(), cell->mLogo->geometry().bottom());
    for (const FontCensus::Text &t : FontCensus::read(cell))
        EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.path) << ' ' << qPrintable(t.cut);
}

// Every entry of a grid, scrolled to as a hand would, then checked.
int expectGridNamesWhole(CollectionView *grid, int section)
{
    int named = 0;
    for (int i = 0; i < grid->numberOfItemsInSection(section); ++i) {
        // A cell may not exist until it is scrolled into view, so each item is brought there
        // before it is asked for.
        grid->scrollToItem(IndexPath{section, i});
        ScreenTestHelpers::settle();
        auto *cell = qobject_cast<WorkPlugInCollectionViewCell *>(grid->cellForItem(IndexPath{section, i}));
        // Blank cells and cells of another kind are passed over and not counted. Callers must
        // compare the returned count with what they expect, or a grid with no names would pass.
        if (!cell || cell->name->text().isEmpty())
            continue;
        ++named;
        expectNameWholeInItsCell(cell, cell->name->text());
    }
    return named;
}

}  // namespace

// The 14 entries of a company, on the tab's grid and on 应用设置 reached from
// its 应用设置 button: every name whole at every size and phone width, the
// cells growing for a second line; at the standard size on 375 the cells
// keep their designed sizes.
TEST_F(WorkBenchScreenTest, GridNamesShowWholeAtEverySizeAndWidth)
{
    logIn();
    // "统计" is not among them, because the bench can leave it out and the count of 14 would no
    // longer hold.
    const char *names[] = {"任务", "微会议", "项目", "咨询造价项目", "审批", "考勤", "公告",
                           "文件", "客户", "客户拜访", "同事圈", "报销", "轨迹", "日程安排"};
    for (const char *name : names)
        entry(QStringLiteral("x"), QString::fromUtf8(name));
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            ChosenFontSize chosen(c.size, kMid);
            window->resize(width, 667);
            storeCompany(QStringLiteral("示例科技"));
            WorkViewController *work = host();
            ScreenTestHelpers::settle();
            CollectionView *grid = work->collectionView();
            EXPECT_EQ(expectGridNamesWhole(grid, 0), 14);
            // The same size the layout test gives for a width of 375, so growing for long names
            // must not touch the standard case.
            if (c.size == 16 && width == 375) {
                EXPECT_EQ(grid->rectForItem(IndexPath{0, 0}).size(), QSize(94, 105));
            }

            // The closing row is the one item of the last section, whatever form the bench has
            // taken.
            const IndexPath last{grid->numberOfSections() - 1, 0};
            grid->scrollToItem(last);
            ScreenTestHelpers::settle();
            auto *assist = qobject_cast<WorkPlugAssistCenterViewCell *>(grid->cellForItem(last));
            ASSERT_TRUE(assist);
            QTest::mouseClick(assist->settingButton, Qt::LeftButton);
            QTest::qWait(400);  // the push slides in
            ScreenTestHelpers::settle();
            auto *manage = qobject_cast<PlugManageViewController *>(ScreenTestHelpers::topScreen(window.get()));
            ASSERT_TRUE(manage);
            int named = 0;
            // The settings screen may spread the entries over several sections, so the names are
            // added up before they are compared with 14.
            for (int s = 0; s < manage->collectionView()->numberOfSections(); ++s)
                named += expectGridNamesWhole(manage->collectionView(), s);
            EXPECT_EQ(named, 14);
            if (c.size == 16 && width == 375) {
                EXPECT_EQ(manage->collectionView()->rectForItem(IndexPath{0, 0}).size(),
                          PlugManageViewController::itemSize(375));
            }
        }
    }
}

// The word 切换 under the switch's arrows belongs to the switch: a tap on it
// opens the company list, as the arrows do; a tap on the name still opens
// the company's information.
TEST_F(WorkBenchScreenTest, ATapOnTheSwitchsCaptionOpensTheCompanyList)
{
    for (const char *id : {"CompanyListViewController", "CompanyInfoViewController"})
        ControllerManager::registerScreen(QString::fromLatin1(id), [id] {
            auto *screen = new ViewController();
            screen->setObjectName(QString::fromLatin1(id));
            return screen;
        });
    logIn();
    entry(QStringLiteral("task"), QStringLiteral("任务"));
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMid);
        storeCompany(QStringLiteral("示例科技"));
        WorkViewController *work = host();
        ScreenTestHelpers::settle();
        // Each case holds a function and not a widget, because the header is found anew for each
        // tap and a stored widget could belong to an old one.
        const struct {
            QWidget *(*target)(WorkCurrentCompanyTableViewCell *);
            const char *opens;
        } taps[] = {{[](WorkCurrentCompanyTableViewCell *h) -> QWidget * { return h->switchCaption(); },
                     "CompanyListViewController"},
                    {[](WorkCurrentCompanyTableViewCell *h) -> QWidget * { return h->switchCorporation(); },
                     "CompanyListViewController"},
                    {[](WorkCurrentCompanyTableViewCell *h) -> QWidget * { return h->name(); },
                     "CompanyInfoViewController"}};
        for (const auto &tap : taps) {
            // The tab builds its header again when it comes back on top.
            WorkCurrentCompanyTableViewCell *header = shownHeader(work);
            ASSERT_TRUE(header);
            QWidget *target = tap.target(header);
            ASSERT_TRUE(target->isVisible());
            // The click goes to the window at the target's centre, so Qt decides which widget
            // receives it. Sent straight to the caption, it would not show whether something else
            // lies on top.
            const QPoint centre = target->mapTo(window.get(), target->rect().center());
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
            ScreenTestHelpers::settle();
            // The push is animated; the stack is read once it has come to rest.
            QTest::qWait(400);
            ScreenTestHelpers::settle();
            ASSERT_EQ(nav->viewControllers().size(), 2) << tap.opens;
            EXPECT_EQ(nav->viewControllers().last()->objectName().toStdString(), tap.opens);
            // The next tap needs the tab on top and a stack of one, since a size of two is what
            // shows that a screen was opened.
            nav->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}
