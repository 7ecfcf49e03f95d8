// The client search driven as a member would: what the keyword, the
// condition, the sort and the filter send, nearby before a fix, a burst of
// searches with a late answer, and handing a client back.

#include "CRMScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/CRM/Cells/CRMDistanceMyClientListTableViewCell.h"
#include "Profession/CRM/Screens/CRMClientScreeningView.h"
#include "Profession/CRM/Screens/CRMDropMenuView.h"
#include "Profession/CRM/Screens/CRMNavSearchBar.h"
#include "Profession/CRM/Screens/CRMSearchViewController.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "UIKit/QVRAutoRefreshFootControl.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QThread>

namespace {

// Matches exactly one seeded client, which lets tests expect a single result where "139" fills a
// whole page.
const QString kOneMobile = QStringLiteral("13910000000");  // the first client's first contact person

// Presents the search over home in a navigation stack of its own and works it through its field,
// its sort list and its filter. Each test calls open() before any other helper, because they all
// go through search.
class CRMSearchTest : public CRMScreensTest {
public:
    // May be called again within a test once the earlier search has closed; search and presented
    // then point at the new screens. With pick set, a tapped client is handed to the callback
    // instead of opening its timeline. The filter view is not there at once, so the helper waits
    // up to 3 seconds for it.
    CRMSearchViewController *open(bool pick = false)
    {
        search = new CRMSearchViewController();
        if (pick) {
            search->setProperty("newClient", true);
            // A payload of another type would come out of the variant as a null pointer, so the
            // callers check the id as well as the count.
            search->setFinishActionCallback([this](const QVariant &object) { handed.append(object.value<CRMClientDataPtr>()); });
        }
        presented = new BaseNavViewController(search);
        home->topViewController()->presentViewController(presented, false);
        ScreenTestHelpers::settle();
        EXPECT_TRUE(QTest::qWaitFor([this] { return search->clientScreening() != nullptr; }, 3000));
        return search;
    }
    // Types the keyword into the field and presses return; waits for the answer.
    void searchFor(const QString &keyword, bool expectRequest = true)
    {
        // Counted before the typing, so that a request sent on return is the one waited for,
        // whatever was sent earlier in the test.
        const int before = int(gateway.requests(1501).size());
        search->navSearchBar()->textField()->clear();
        ScreenTestHelpers::typeText(search->navSearchBar()->textField(), keyword);
        ScreenTestHelpers::pressReturn(search->navSearchBar()->textField());
        if (expectRequest) {
            // A failed ASSERT leaves this helper but not the test that called it, whose own checks
            // still run.
            ASSERT_TRUE(waitForRequests(1501, before + 1));
        }
    }
    // Opens the sort list unless it is open already, then taps the row. Row 1 is sent as orderType
    // 2 and row 2 as orderType 3. It waits for no request, because a sort chosen before a position
    // is known sends none.
    void chooseSort(int row)
    {
        if (!search->sortsWhether())
            search->sortActiondo();
        ScreenTestHelpers::tapRow(search->sortTableView(), IndexPath(0, row));
        ScreenTestHelpers::settle();
    }

    CRMSearchViewController *search = nullptr;
    NavigationController *presented = nullptr;
    // Filled by the callback that open(true) sets, one entry for each client handed back.
    QList<CRMClientDataPtr> handed;
};

// The request counts are totals for the whole test: 1 for the first search, 2 after loading more,
// 3 after the outbox reload, and still 3 after the empty keyword.
TEST_F(CRMSearchTest, NothingIsAskedUntilAKeywordIsSearched)
{
    open();
    // A request set off by opening would need a moment to arrive, so the count is taken after 200
    // ms.
    QTest::qWait(200);
    EXPECT_EQ(gateway.requests(1501).size(), 0);
    EXPECT_EQ(search->navSearchBar()->searchCondition(), QStringLiteral("客户"));
    EXPECT_EQ(search->navSearchBar()->textField()->placeholder(), QStringLiteral("按客户/联系人"));
    EXPECT_TRUE(search->searchClientDatas().isEmpty());
    EXPECT_TRUE(presented->isNavigationBarHidden());

    searchFor(QStringLiteral("139"));
    const auto first = gateway.lastRequest(1501);
    EXPECT_EQ(first->value("keyword"), "139");
    EXPECT_EQ(first->value("type"), "3");
    EXPECT_EQ(first->value("orderType"), "1");
    EXPECT_EQ(first->value("page"), "1");
    EXPECT_EQ(first->value("size"), "14");
    EXPECT_EQ(first->value("mCoId"), kCoId);
    EXPECT_FALSE(first->pairs.contains("distance"));
    // As many clients came back as the size of 14 asked for, and the foot control still offers
    // more.
    EXPECT_EQ(search->searchClientDatas().size(), 14);
    EXPECT_TRUE(search->footView()->hasMore());
    // Stands for pulling the foot control: the same keyword is asked for again with the page one
    // higher.
    search->refreshControlBeginLoad(search->footView());
    ASSERT_TRUE(waitForRequests(1501, 2));
    EXPECT_EQ(lastField("page"), "2");
    EXPECT_EQ(lastField("keyword"), "139");

    // A client saved through the outbox reloads the first page.
    auto saved = std::make_shared<PelmoMsgSenderModel>();
    // The screen takes a message with this type and transport status as a saved client. Page 2 was
    // loaded last, so page 1 in the next request shows that the list starts over.
    saved->msgType = 22;
    saved->setTransportStatus(3);
    search->uploadStatusChanged({QStringLiteral("QVRTransportStatuChangeNotification"),
                                 QVariant::fromValue<QVRJsonModelPtr>(saved), {}});
    ASSERT_TRUE(waitForRequests(1501, 3));
    EXPECT_EQ(lastField("page"), "1");

    // An empty keyword clears the results and sends nothing.
    searchFor(QString(), false);
    // searchFor was told to expect no request and has not waited, so this pause gives an unwanted
    // one time to show up.
    QTest::qWait(200);
    EXPECT_EQ(gateway.requests(1501).size(), 3);
    EXPECT_TRUE(search->searchClientDatas().isEmpty());
}

// The cases share one screen and run in order, so each starts from the condition and sort the
// previous ones left. The checks after the loop rely on this: the condition comes from the third
// case and the sort from the last two.
TEST_F(CRMSearchTest, ConditionsAndSortsGoIntoTheRequest)
{
    open();
    // The position has to be known before the nearby case, which would otherwise wait for it and
    // send nothing.
    maps->fix(kHereLat, kHereLon);
    QTest::qWait(50);
    // sent names just the fields a case is about. The value "<absent>" stands for a field that
    // must be missing from the request.
    const struct {
        const char *name;
        std::function<void(CRMSearchTest *)> choose;
        QMap<QString, QString> sent;
    } cases[] = {
        {"region", [](CRMSearchTest *t) { t->search->navSearchBar()->menuItemClick(QStringLiteral("地区")); },
         {{"type", "4"}, {"orderType", "1"}}},
        {"follower", [](CRMSearchTest *t) { t->search->navSearchBar()->menuItemClick(QStringLiteral("跟进人")); },
         {{"type", "5"}}},
        {"client", [](CRMSearchTest *t) { t->search->navSearchBar()->menuItemClick(QStringLiteral("客户/联系人")); },
         {{"type", "3"}}},
        {"recently changed", [](CRMSearchTest *t) { t->chooseSort(1); }, {{"orderType", "2"}, {"distance", "<absent>"}}},
        {"nearby",
         [](CRMSearchTest *t) { t->chooseSort(2); },
         {{"orderType", "3"}, {"distance", "10"}, {"pointx", "30.274100"}, {"pointy", "120.155100"}}},
        {"the chosen sort again", [](CRMSearchTest *t) { t->chooseSort(2); }, {{"orderType", "3"}}},
    };
    // Choosing a condition empties the field and sends nothing, so each case types a keyword and
    // searches before the request is read.
    for (const auto &c : cases) {
        c.choose(this);
        searchFor(QStringLiteral("1"));
        for (auto it = c.sent.cbegin(); it != c.sent.cend(); ++it) {
            // A missing field is checked with lastHas, because lastField returns a value either
            // way.
            if (it.value() == QLatin1String("<absent>"))
                EXPECT_FALSE(lastHas(it.key())) << c.name << " " << qPrintable(it.key());
            else
                EXPECT_EQ(lastField(it.key()), it.value()) << c.name << " " << qPrintable(it.key());
        }
    }
    EXPECT_EQ(search->navSearchBar()->textField()->placeholder(), QStringLiteral("按客户/联系人"));
    EXPECT_EQ(search->sortLsb()->text(), QStringLiteral("附近的客户"));
    // Choosing the sort already in force keeps it and still closes the list.
    EXPECT_FALSE(search->sortsWhether());
    ASSERT_FALSE(search->searchClientDatas().isEmpty());
    // Sorting by distance uses its own cell class; the cast gives null for a cell of any other
    // class.
    EXPECT_TRUE(qobject_cast<CRMDistanceMyClientListTableViewCell *>(search->tableView()->cellForRow(IndexPath(0, 0))));

    // A condition empties the field and searches nothing by itself.
    const int before = int(gateway.requests(1501).size());
    search->navSearchBar()->menuItemClick(QStringLiteral("地区"));
    EXPECT_TRUE(search->navSearchBar()->textField()->text().isEmpty());
    EXPECT_EQ(search->navSearchBar()->textField()->placeholder(), QStringLiteral("按地区"));
    QTest::qWait(150);
    EXPECT_EQ(int(gateway.requests(1501).size()), before);
}

// The order matters: a search first, so that there is a keyword to repeat, then the nearby sort
// with no position known. The choice is kept as orderType 3 while the request is held back, and
// the fix alone sets it off, without another tap.
TEST_F(CRMSearchTest, NearbyBeforeAFixWaitsForIt)
{
    open();
    searchFor(QStringLiteral("1"));
    chooseSort(2);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("正在定位中，请稍等"));
    EXPECT_TRUE(search->sortsWhether());
    EXPECT_EQ(search->nearby(), "3");
    // Acts on the sort list, which was left open, to show that the wait for a position goes on
    // regardless.
    search->sortActiondo();
    QTest::qWait(200);
    // The one request is that of searchFor above; choosing the sort has added none.
    EXPECT_EQ(gateway.requests(1501).size(), 1);
    EXPECT_TRUE(search->waitingForPosition());
    maps->fix(kHereLat, kHereLon);
    ASSERT_TRUE(waitForRequests(1501, 2));
    EXPECT_EQ(lastField("orderType"), "3");
    EXPECT_EQ(lastField("pointx"), "30.274100");
    EXPECT_FALSE(search->waitingForPosition());
}

// The broad search is sent first and answered last, so its full page would replace the single
// client if late answers were shown.
TEST_F(CRMSearchTest, OnlyTheLatestSearchIsShown)
{
    open();
    // A copy of the present handler: onRaw puts the new one in its place, and the new one still
    // needs the old to make the real answer.
    const FakeGateway::RawHandler raw = gateway.rawHandler(1501);
    gateway.onRaw(1501, [raw](const GatewayRequest &r) {
        // The broad search answers late.
        if (r.value("keyword") == QLatin1String("139"))
            QThread::msleep(700);
        return raw(r);
    });
    const int before = int(gateway.requests(1501).size());
    // Searches directly and not through searchFor, which would wait for the first request and let
    // the screen settle before the second goes out.
    search->navSearchBar()->textField()->setText(QStringLiteral("139"));
    search->searchBarSearchButtonClicked(search->navSearchBar());
    // Lets the first request leave before the second, so that the two go out in a known order.
    QTest::qWait(50);
    search->navSearchBar()->textField()->setText(kOneMobile);
    search->searchBarSearchButtonClicked(search->navSearchBar());
    ASSERT_TRUE(waitForRequests(1501, before + 2));
    // Longer than the 700 ms delay, so the late answer has come in by the time the results are
    // read.
    QTest::qWait(1200);
    ASSERT_EQ(search->searchClientDatas().size(), 1);
    EXPECT_EQ(search->searchClientDatas().first()->customerId, crm->clients().first().value("customerId").toString());
}

// Confirming sends a request at once, while resetting sends none and leaves the panel open; the
// cleared filter shows only in the next search.
TEST_F(CRMSearchTest, FilterConfirmNarrowsResetClears)
{
    open();
    searchFor(QStringLiteral("1"));
    search->screeningActiondo();
    EXPECT_TRUE(search->screeningWhether());
    CollectionView *grid = search->clientScreening()->collectionView();
    // The values are sent in the order of the taps, each one higher than its item: items 2 and 0
    // give "3,1".
    grid->tapItem(IndexPath(1, 2));
    grid->tapItem(IndexPath(1, 0));
    search->clientScreening()->makeFollow();
    // Two in total: the search above and the one that confirming the filter sends by itself.
    ASSERT_TRUE(waitForRequests(1501, 2));
    EXPECT_EQ(lastField("busiStatuss"), "3,1");
    // Nobody was picked in the grid, yet the logged-in member's id goes along with the confirmed
    // filter.
    EXPECT_EQ(lastField("fMid"), kMid);
    EXPECT_EQ(search->screeningLab()->textColor(), QColor(0x27, 0x84, 0xCD));
    for (const auto &client : search->searchClientDatas())
        EXPECT_TRUE(client->busiStatus == "3" || client->busiStatus == "1");
    // The panel does not have to be closed at once, so its state is polled for up to 2 seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !search->screeningWhether(); }, 2000));

    search->screeningActiondo();
    search->clientScreening()->resetFollow();
    QTest::qWait(200);
    EXPECT_EQ(gateway.requests(1501).size(), 2);
    EXPECT_TRUE(search->screeningWhether());
    // The same keyword again, so the filter fields are all that can differ from the confirmed
    // request.
    searchFor(QStringLiteral("1"));
    for (const char *absent : {"busiStatuss", "info", "fMid"})
        EXPECT_FALSE(lastHas(QLatin1String(absent))) << absent;
}

// Runs the same search twice, first as a picker and then as a plain search, and compares both
// outcomes with one client id.
TEST_F(CRMSearchTest, ResultsGoBackToThePickerOrOpenTheTimeline)
{
    open(true);
    searchFor(kOneMobile);
    ASSERT_EQ(search->searchClientDatas().size(), 1);
    const QString id = search->searchClientDatas().first()->customerId;
    ASSERT_TRUE(ScreenTestHelpers::tapRow(search->tableView(), IndexPath(0, 0)));
    // Gives the search time to close after handing the client back; the check below expects home
    // on top again.
    QTest::qWait(300);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first()->customerId, id);
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), home->topViewController());

    open();
    searchFor(kOneMobile);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(search->tableView(), IndexPath(0, 0)));
    ScreenTestHelpers::settle();
    EXPECT_EQ(presented->topViewController()->objectName(), QStringLiteral("CRMFollowRecordViewController"));
    EXPECT_EQ(presented->topViewController()->property("customerId").toString(), id);
    // Popped without animation, so that the search is on top again before Cancel is pressed.
    presented->popViewController(false);
    ScreenTestHelpers::settle();

    // Cancel closes the search.
    search->navSearchBar()->btnCancelClick();
    QTest::qWait(300);
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), home->topViewController());
}

// Opens a new search for each font size and closes it at the end of the round, since the next
// open() presents from home again.
TEST_F(CRMSearchTest, TheBarsKeysShowTheirWholeTitlesAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Chosen before open(), so that the bar is built with this size; the object lives until
        // the end of the round.
        ChosenFontSize chosen(c.size);
        open();
        CRMNavSearchBar *bar = search->navSearchBar();
        const int w = bar->width();
        // Exact places are fixed for size 16 alone. With a bar 375 wide, the field runs from 80 to
        // 316 (80 + 237 - 1), between the condition key ending at 75 and Cancel starting at 321.
        if (c.size == 16) {
            EXPECT_EQ(bar->btnDownDrop()->geometry(), QRect(6, 0, 70, 44));
            EXPECT_EQ(bar->btnCancel()->geometry(), QRect(w - 54, 0, 50, 44));
            EXPECT_EQ(bar->textField()->geometry(), QRect(80, 7, w - 138, 30));
        }
        // The last condition is 客户/联系人, so the menu tap further down on 地区 is a real change.
        for (const QString &condition : {QStringLiteral("跟进人"), QStringLiteral("地区"), QStringLiteral("客户/联系人")}) {
            bar->menuItemClick(condition);
            ScreenTestHelpers::settle();
            // shownTitle is compared with the title that was set, so a title cut short to fit its
            // key fails here.
            for (const Button *key : {bar->btnDownDrop(), bar->btnCancel()})
                EXPECT_EQ(key->shownTitle().toStdString(), key->titleForState(Button::Normal).toStdString()) << qPrintable(condition);
            const QRect field = bar->textField()->geometry();
            EXPECT_GT(field.left(), bar->btnDownDrop()->geometry().right()) << qPrintable(condition);
            EXPECT_LT(field.right(), bar->btnCancel()->geometry().left()) << qPrintable(condition);
            EXPECT_GE(field.width(), 150) << qPrintable(condition);
            EXPECT_LE(bar->btnCancel()->geometry().right(), w);
        }
        // The condition menu shows its entries whole and takes a tap on one.
        bar->btnDropDownClick();
        ScreenTestHelpers::settle();
        auto *menu = window->findChild<CRMDropMenuView *>(QStringLiteral("CRMDropMenuView"));
        ASSERT_TRUE(menu);
        const auto entries = menu->findChildren<Button *>();
        ASSERT_EQ(entries.size(), 3);
        for (const Button *entry : entries) {
            EXPECT_EQ(entry->shownTitle().toStdString(), entry->titleForState(Button::Normal).toStdString());
            // An entry's geometry is in its parent's coordinates, which is why it is compared with
            // the menu's own rect.
            EXPECT_TRUE(menu->rect().contains(entry->geometry()));
            if (c.size == 16) {
                EXPECT_EQ(entry->size(), QSize(130, 40));
            }
        }
        ScreenTestHelpers::click(entries.at(1));
        ScreenTestHelpers::settle();
        EXPECT_EQ(bar->searchCondition(), QStringLiteral("地区"));
        // A tap on the title's middle closes the search.
        ScreenTestHelpers::click(bar->btnCancel());
        // Closing takes a while, so it is polled; the next round depends on home being on top.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenTestHelpers::topScreen(window.get()) == home->topViewController(); }, 3000));
    }
}

}  // namespace
