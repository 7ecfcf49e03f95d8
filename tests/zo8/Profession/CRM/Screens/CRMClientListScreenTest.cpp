// The client list driven as a member would: pages by screen width, panel
// choices into request fields, nearby mode, failures, picker mode, the add
// menu and the card scan.

#include "CRMScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/CRM/Cells/CRMDistanceMyClientListTableViewCell.h"
#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/CRM/Model/CRMLinkData.h"
#include "Profession/CRM/Screens/CRMClientScreeningView.h"
#include "Profession/CRM/Screens/CRMMyLientListcViewController.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "Core/Hub/AccountHooks.h"
#include "Profession/Account/UserModule.h"

#include "services/CardRecognitionClient.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>


namespace {

// Answers each recognition with the next scripted text.
class ScriptedCardReader : public CardRecognitionClient {
public:
    // The request is recorded before the callback runs, so whatever the callback sets off already
    // finds it in the record. With no answer scripted the callback gets a null string, the same
    // input as the "no result" case of the scan test.
    void recognize(const QByteArray &jpeg, const QString &language, const QString &apiKey,
                   ResultCallback callback) override
    {
        // The JPEG's size is kept instead of its bytes, enough to tell that the photo was encoded
        // to something.
        asked.append({jpeg.size(), language});
        keys.append(apiKey);
        // Answered at once, on the caller's thread.
        callback(answers.isEmpty() ? QString() : answers.takeFirst());
    }
    // Taken from the front, one for each recognition; the scan test refills it before every scan.
    QStringList answers;
    QList<QPair<qsizetype, QString>> asked;
    QStringList keys;
};

// Drives one list screen at a time through the fixture's gateway and maps, and reads the result
// from the last request sent and from the screen's own state.
class CRMClientListTest : public CRMScreensTest {
public:
    // Pushes a new list and waits for its first page request and for its filter panel. The second
    // wait matters to tests that use the panel, since the pointer may still be null just after the
    // push. The checks are EXPECT because ASSERT can only be used in a function returning void.
    CRMMyLientListcViewController *open(bool listMode = true)
    {
        list = new CRMMyLientListcViewController();
        // Picker mode. The properties and the callback are set before the push, so they are in
        // place when the screen loads. The callback gets a QVariant, from which the client pointer
        // is unpacked into handed.
        if (!listMode) {
            list->setProperty("type", false);
            list->setProperty("newClient", true);
            list->setFinishActionCallback([this](const QVariant &object) { handed.append(object.value<CRMClientDataPtr>()); });
        }
        home->pushViewController(list, false);
        EXPECT_TRUE(waitForRequests(1501, 1));
        EXPECT_TRUE(QTest::qWaitFor([this] { return list->clientScreening() != nullptr; }, 3000));
        return list;
    }
    // Section 0 holds the followers, 1 the statuses, 2 the customer classes and 3 the levels. A
    // tap only changes the panel's own choice; makeFollow() is what passes it on to the list.
    void tapPanel(int section, int row)
    {
        list->clientScreening()->collectionView()->tapItem(IndexPath(section, row));
    }
    // waitForRequests() takes a total, not an increment, so the count is read before the action
    // and one is added. A failed ASSERT leaves this helper but not the test that called it.
    void loadPageOne()
    {
        const int before = int(gateway.requests(1501).size());
        list->UpDataAction();
        ASSERT_TRUE(waitForRequests(1501, before + 1));
    }

    // Replaced by every open(), so a test that pops the screen opens another before using this
    // again.
    CRMMyLientListcViewController *list = nullptr;
    QList<CRMClientDataPtr> handed;
};

// A full page of 14 leaves the footer offering more. With 20 followed clients, say, page 2 would
// bring 6, the footer would stop, and the list would hold 20.
TEST_F(CRMClientListTest, PagesOfFourteenUntilAShortPage)
{
    open();
    const auto first = gateway.lastRequest(1501);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value("mid"), kMid);
    EXPECT_EQ(first->value("mCoId"), kCoId);
    EXPECT_EQ(first->value("page"), "1");
    EXPECT_EQ(first->value("size"), "14");
    // A field without a value is left out, not sent empty. fMid is missing too, although a new
    // panel has the login member chosen: the panel's choices reach the request only after
    // makeFollow().
    for (const char *absent : {"busiStatuss", "info", "fMid", "type", "distance", "pointx"})
        EXPECT_FALSE(first->pairs.contains(QLatin1String(absent))) << absent;
    EXPECT_EQ(list->datas().size(), 14);
    EXPECT_TRUE(list->footView()->hasMore());
    EXPECT_EQ(list->navigationItem()->title(), QStringLiteral("客户"));

    int pages = 1;
    // One request goes out per page, so pages serves both as the page number expected and as the
    // request total to wait for. The limit of 10 ends the loop if the footer never stops offering
    // more.
    while (list->footView()->hasMore() && pages < 10) {
        list->refreshControlBeginLoad(list->footView());
        ASSERT_TRUE(waitForRequests(1501, ++pages));
        EXPECT_EQ(lastField("page"), QString::number(pages));
    }
    const QList<QJsonObject> all = crm->clients();
    // The expected total is counted from the fixture's own clients. mids is a comma-separated list
    // and is split before the search, so that an id matches whole and not as part of a longer one.
    const int followed = int(std::count_if(all.cbegin(), all.cend(), [](const QJsonObject &c) {
        return c.value("mids").toString().split(',').contains(kMid);
    }));
    EXPECT_EQ(list->datas().size(), followed);
    EXPECT_FALSE(list->footView()->hasMore());
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(list->tableView()).value(0).isEmpty(), false);
}

// The cases share one panel and build on each other, so their order matters. Statuses 3 and 1 are
// chosen in the second case, the third removes 3, and the 1 that is left still filters the clients
// checked after the loop.
TEST_F(CRMClientListTest, PanelChoicesBecomeRequestFields)
{
    open();
    const struct {
        const char *name;
        std::function<void(CRMClientListTest *)> choose;
        QMap<QString, QString> sent;  // "<absent>" for a field left out
    } cases[] = {
        // First use: the login member is the chosen follower.
        {"follower at first use", [](CRMClientListTest *) {}, {{"fMid", kMid}, {"busiStatuss", "<absent>"}}},
        {"statuses in tap order",
         [](CRMClientListTest *t) {
             // Rows count from 0 and status codes from 1, so row 2 sends "3" and row 0 sends "1".
             // The codes keep the order of the taps, hence "3,1".
             t->tapPanel(1, 2);
             t->tapPanel(1, 0);
         },
         {{"busiStatuss", "3,1"}, {"fMid", kMid}}},
        {"a status tapped again drops out", [](CRMClientListTest *t) { t->tapPanel(1, 2); }, {{"busiStatuss", "1"}}},
        {"follower tapped again is cleared", [](CRMClientListTest *t) { t->tapPanel(0, 0); }, {{"fMid", "<absent>"}}},
        {"item options",
         [](CRMClientListTest *t) {
             // The level is tapped before the class, yet info lists the class first: options are
             // grouped by the panel's sections, whatever the order of taps between them.
             t->tapPanel(3, 1);
             t->tapPanel(2, 0);
         },
         {{"info", R"([{"dictKey":"customer_class","dictValue":"重点客户"},{"dictKey":"customer_level","dictValue":"B级"}])"}}},
    };
    for (const auto &c : cases) {
        c.choose(this);
        // Read after the taps and before makeFollow(), so that the request waited for is the one
        // the confirmation sends.
        const int before = int(gateway.requests(1501).size());
        list->clientScreening()->makeFollow();
        ASSERT_TRUE(waitForRequests(1501, before + 1)) << c.name;
        for (auto it = c.sent.cbegin(); it != c.sent.cend(); ++it) {
            if (it.value() == QLatin1String("<absent>"))
                EXPECT_FALSE(lastHas(it.key())) << c.name << " " << qPrintable(it.key());
            else
                EXPECT_EQ(lastField(it.key()), it.value()) << c.name << " " << qPrintable(it.key());
        }
    }
    // The answer holds only what the filter lets through.
    for (const auto &client : list->datas())
        EXPECT_EQ(client->busiStatus, QStringLiteral("1"));

    // A reset keeps the filter out of the next page and loads nothing itself.
    const int before = int(gateway.requests(1501).size());
    // The list learns of the reset although it sends nothing, which is why the page loaded
    // afterwards lacks all three fields.
    list->clientScreening()->resetFollow();
    // That no request follows can only be shown by giving a stray one time to arrive.
    QTest::qWait(200);
    EXPECT_EQ(int(gateway.requests(1501).size()), before);
    loadPageOne();
    for (const char *absent : {"busiStatuss", "info", "fMid"})
        EXPECT_FALSE(lastHas(QLatin1String(absent))) << absent;
}

// The count is read once and the later waits add to it: 1 for the fix, 2 for switching off, 3 for
// the status filter, 4 for switching on again and 5 for the next page. A step added in between
// shifts all that follow.
TEST_F(CRMClientListTest, NearbyModeWaitsForAPositionAndClearsTheStatusChoice)
{
    open();
    Button *km = list->headSearchBarView()->kmBut();
    // Before any fix: the switch stays on, nothing is asked until the fix.
    const int before = int(gateway.requests(1501).size());
    km->click();
    QTest::qWait(200);
    EXPECT_TRUE(km->isSelected());
    EXPECT_EQ(int(gateway.requests(1501).size()), before);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("正在定位中，请稍等"));
    // The load put off by the click goes out now, without a second click.
    maps->fix(kHereLat, kHereLon);
    ASSERT_TRUE(waitForRequests(1501, before + 1));
    EXPECT_EQ(lastField("type"), "2");
    // Switching off goes back to the ordinary list, so the nearby fields must leave the request
    // even though the position is still known.
    km->click();
    ASSERT_TRUE(waitForRequests(1501, before + 2));
    EXPECT_FALSE(lastHas("type"));
    EXPECT_FALSE(lastHas("pointx"));

    // With a position and a status chosen.
    tapPanel(1, 3);
    list->clientScreening()->makeFollow();
    ASSERT_TRUE(waitForRequests(1501, before + 3));
    EXPECT_EQ(lastField("busiStatuss"), "4");
    // The position is known by now, so the click asks at once. Nearby mode and a status filter
    // exclude each other: the code 4 just sent has to vanish from the request and from the panel's
    // choice as well, or the panel would show a filter that is not applied.
    km->click();
    ASSERT_TRUE(waitForRequests(1501, before + 4));
    EXPECT_EQ(lastField("type"), "2");
    EXPECT_EQ(lastField("distance"), "10");
    // pointx carries the latitude and pointy the longitude, both with six decimals; 120.1551 could
    // not be a latitude, which ends at 90.
    EXPECT_EQ(lastField("pointx"), "30.274100");
    EXPECT_EQ(lastField("pointy"), "120.155100");
    EXPECT_FALSE(lastHas("busiStatuss"));
    EXPECT_TRUE(list->clientScreening()->followDatas().isEmpty());
    ASSERT_FALSE(list->datas().isEmpty());
    EXPECT_FALSE(list->datas().first()->distance.isEmpty());
    // Nearby rows use a cell class of their own. The cast gives null for any other class, so this
    // fails if the ordinary cell is still in use.
    EXPECT_TRUE(qobject_cast<CRMDistanceMyClientListTableViewCell *>(list->tableView()->cellForRow(IndexPath(0, 0))));
    // Load-more keeps the nearby fields.
    list->refreshControlBeginLoad(list->footView());
    ASSERT_TRUE(waitForRequests(1501, before + 5));
    EXPECT_EQ(lastField("page"), "2");
    EXPECT_EQ(lastField("type"), "2");
}

TEST_F(CRMClientListTest, ANearbyRowKeepsItsDistanceClearOfTheNameAtEveryFontSize)
{
    auto client = std::make_shared<CRMClientData>();
    client->customerName = QStringLiteral("杭州云图科技有限公司");
    client->distance = QStringLiteral("315.4");
    // Where a label's text is drawn, centred in its box as it is laid out.
    const auto drawn = [](const Label *label) {
        // The text's own rectangle is measured because a label's box can be larger than what is
        // drawn in it. QLabel::text() is named explicitly to measure what the base label holds,
        // not what Label's text() returns.
        const QFontMetrics metrics(label->font());
        const QSize size(UIStyle::textWidth(label->font(), label->QLabel::text()), metrics.ascent() + metrics.descent());
        return QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, label->geometry());
    };
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Set before the height is worked out and the cell is made, so both follow the same size.
        // It goes out of scope with each turn, before the next size is chosen.
        ChosenFontSize chosen(c.size);
        const int height = CRMClientRequests::clientRowHeight(client);
        if (c.size == 16) {
            EXPECT_EQ(height, CRMMyClientListTableViewCell::kHeight);
        }
        CRMDistanceMyClientListTableViewCell cell;
        cell.resize(375, height);
        cell.configuration(client);
        ASSERT_EQ(cell.distanceLab()->text(), QStringLiteral("距离315m"));
        // QRect::bottom() is the last row inside the rectangle, so the check below lets the two
        // texts share up to two pixel rows. A name ending at row 29 passes with a distance
        // starting at 28, and fails with one starting at 27.
        const QRect name = drawn(cell.clientName());
        const QRect distance = drawn(cell.distanceLab());
        // The two lines' boxes touch by as much at the standard size.
        EXPECT_LE(name.bottom(), distance.top() + 1) << name.bottom() << " over " << distance.top();
        EXPECT_LE(distance.bottom(), cell.contentView()->height());
    }
}

// An administrator's 管理 keeps the bar's key size at every chosen size,
// like the bar's title: whole, and never above the title.
TEST_F(CRMClientListTest, TheManageKeyKeepsItsSizeUnderTheBarsTitle)
{
    // The user module and the role answer are in place before open(), so the screen finds an
    // administrator when it decides on the key.
    hub.setUserModule(std::make_shared<UserModule>());
    AccountHooks &hooks = AccountHooks::shared();
    const auto kept = hooks.companyContactRole;
    hooks.companyContactRole = [](const QString &, const QString &) { return std::optional<qint64>(3); };
    // The hooks are shared by the whole process. The guard puts them back on every way out,
    // including the early return of a failed ASSERT.
    const auto restore = qScopeGuard([&] {
        hooks.companyContactRole = kept;
        hub.setUserModule(std::shared_ptr<UserModule>());
    });
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // A new screen for each size, so the key and the title are built with that size already
        // chosen.
        open();
        auto *manage = qobject_cast<Button *>(ScreenTestHelpers::findButton(window.get(), QStringLiteral("purviewManage")));
        ASSERT_TRUE(manage);
        NavigationBar *bar = home->navigationBar();
        const QLabel *title = bar->findChild<QLabel *>(QStringLiteral("navigationTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), QStringLiteral("客户"));
        // QFontInfo tells the size of the font really in use, where QFont would tell the size
        // asked for.
        EXPECT_EQ(QFontInfo(manage->font()).pixelSize(), 16);
        EXPECT_LT(QFontInfo(manage->font()).pixelSize(), QFontInfo(title->font()).pixelSize());
        EXPECT_EQ(manage->shownTitle(), QStringLiteral("管理"));
        // The key's corner is mapped into the bar's coordinates first, since its own position is
        // relative to its parent.
        EXPECT_TRUE(bar->rect().contains(QRect(manage->mapTo(bar, QPoint()), manage->size())));
        if (c.size == 16) {
            EXPECT_EQ(manage->size(), QSize(40, 40));
        }
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The search bar's 附近 keeps its title beside its picture at every chosen
// size, and the search entry starts after it.
TEST_F(CRMClientListTest, TheNearbySwitchShowsItsTitleWholeAtEveryFontSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        open();
        CRMHeadSearchBarView *bar = list->headSearchBarView();
        Button *km = bar->kmBut();
        ASSERT_TRUE(km->isVisible());
        EXPECT_EQ(km->shownTitle(), QStringLiteral("附近"));
        // geometry() is relative to the parent, so these comparisons rely on the controls being
        // siblings. right() is the last column inside, so neighbours may share one pixel column.
        EXPECT_LE(km->geometry().right(), bar->btnTapSearch()->geometry().left());
        EXPECT_LE(bar->btnTapSearch()->geometry().right(), bar->filterButton()->geometry().left());
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CRMClientListTest, NoNearbyClientSaysSo)
{
    open();
    // The position is given before the switch is tapped, so the request goes out directly. It lies
    // far from the fixture's clients, and the empty answer brings the message.
    maps->fix(45.0, 90.0);
    QTest::qWait(50);
    list->headSearchBarView()->kmBut()->click();
    ASSERT_TRUE(waitForRequests(1501, 2));
    EXPECT_TRUE(list->datas().isEmpty());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("附近没有客户"));
}

TEST_F(CRMClientListTest, AFailedPageKeepsTheClientsShown)
{
    open();
    const auto shown = list->datas();
    ASSERT_FALSE(shown.isEmpty());
    // The failure is set up after open(), so there are clients on screen to lose.
    gateway.on(1501, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("服务器忙")}};
    });
    // The footer asks for a further page and the header for the first one again. The header is the
    // harder case: the old clients may not be dropped before a good answer has come. The casts
    // give both controls one type for the list.
    for (QVRRefreshControlProtocol *control :
         {static_cast<QVRRefreshControlProtocol *>(list->footView()), static_cast<QVRRefreshControlProtocol *>(list->headView())}) {
        const int before = int(gateway.requests(1501).size());
        list->refreshControlBeginLoad(control);
        ASSERT_TRUE(waitForRequests(1501, before + 1));
        EXPECT_EQ(list->datas(), shown);
        EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("服务器忙"));
    }
}

TEST_F(CRMClientListTest, RowsOpenTheTimelineOrGoBackToThePicker)
{
    open();
    const CRMClientDataPtr client = list->datas().first();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath(0, 0)));
    ScreenTestHelpers::settle();
    ASSERT_EQ(top()->objectName(), QStringLiteral("CRMFollowRecordViewController"));
    EXPECT_EQ(top()->property("customerId").toString(), client->customerId);
    EXPECT_EQ(top()->property("customerName").toString(), client->customerName);
    home->popToRootViewController(false);
    ScreenTestHelpers::settle();

    open(false);
    // Read before the tap, because choosing a client closes the picker.
    const QString picked = list->datas().value(1)->customerId;
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath(0, 1)));
    QTest::qWait(400);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first()->customerId, picked);
    EXPECT_NE(top()->objectName(), CRMMyLientListcViewController::kIdentifier);
}

TEST_F(CRMClientListTest, AddMenuOffersItsFourEntries)
{
    open();
    list->rightBtnClickAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(list->pupopView());
    QStringList titles;
    for (const auto &item : list->pupopView()->items())
        titles.append(item->title);
    EXPECT_EQ(titles, (QStringList{"新建客户", "通讯录导入", "扫描名片", "批量导入"}));

    // The entries' actions are run directly from the menu built once above, so it need not be
    // opened again. Entry 2, the card scan, has its own test below; entry 0 comes last because
    // nothing here leaves the form it opens.
    list->pupopView()->items().at(3)->selectAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(top()->objectName(), QStringLiteral("CRMBatchTransmitViewController"));
    EXPECT_EQ(top()->navigationItem()->title(), QStringLiteral("批量导入"));
    home->popViewController(false);
    ScreenTestHelpers::settle();

    list->pupopView()->items().at(1)->selectAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(top()->objectName(), QStringLiteral("CRMPhoneViewController"));
    EXPECT_EQ(top()->property("type").toInt(), 4);
    home->popViewController(false);
    ScreenTestHelpers::settle();

    list->pupopView()->items().at(0)->selectAction();
    ScreenTestHelpers::settle();
    ViewController *shown = ScreenTestHelpers::topScreen(window.get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->objectName(), QStringLiteral("CRMClientNewOrEditTabelViewController"));
}

TEST_F(CRMClientListTest, ACardScanOpensTheFormFilledOrSaysItFailed)
{
    auto reader = std::make_shared<ScriptedCardReader>();
    // Put in place before any scan, so that no recognition goes out to the real service.
    CardRecognitionClient::setShared(reader);
    open();
    QImage photo(800, 500, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is encoded.
    photo.fill(Qt::white);
    // Success takes a JSON object whose code is the string "0". A numeric 0 counts as a failure
    // like any other, even with a name present.
    const struct {
        const char *name;
        QString answer;
    } failures[] = {
        {"no result", QString()},
        {"no JSON object", QStringLiteral("[1]")},
        {"refused", QStringLiteral(R"({"code": "1", "name": ["陈晓明"]})")},
        {"code as a number", QStringLiteral(R"({"code": 0, "name": ["陈晓明"]})")},
    };
    for (const auto &f : failures) {
        reader->answers = {f.answer};
        list->parseVCardString(photo);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("名片识别失败！"); }, 3000))
            << f.name;
        EXPECT_EQ(top(), list) << f.name;
        // Every case waits for the same message, so this one is given time to go; left on screen,
        // it would satisfy the next case's wait.
        QTest::qWait(1100);
    }
    // Four scans gave four recognitions: a failure is not retried.
    ASSERT_EQ(reader->asked.size(), 4);
    EXPECT_EQ(reader->asked.first().second, QStringLiteral("chns"));
    EXPECT_GT(reader->asked.first().first, 0);

    // The fields are lists and the first entry is used. The company becomes the customer's name,
    // the address adName and the web address the summary, while the person's name, title and
    // mobile make up one link. The second name, "x", adds no second link.
    reader->answers = {QStringLiteral(R"({"code": "0", "name": ["陈晓明", "x"], "title": ["经理"], "mobile": ["13900000001"],
        "comp": ["杭州星辰科技有限公司"], "degree": [], "web": ["example.com"], "addr": ["滨江路10号"]})")};
    list->parseVCardString(photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != list; }, 3000));
    EXPECT_EQ(top()->objectName(), QStringLiteral("CRMClientNewOrEditTabelViewController"));
    const auto client = top()->property("client").value<CRMClientDataPtr>();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->customerName, QStringLiteral("杭州星辰科技有限公司"));
    EXPECT_EQ(client->adName, QStringLiteral("滨江路10号"));
    EXPECT_EQ(client->summary, QStringLiteral("网址：example.com"));
    const auto links = top()->property("links").value<QList<CRMLinkDataPtr>>();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first()->linkName, QStringLiteral("陈晓明"));
    EXPECT_EQ(links.first()->linkPosition, QStringLiteral("经理"));
    EXPECT_EQ(links.first()->linkMobile, QStringLiteral("13900000001"));
    EXPECT_TRUE(links.first()->linkSummary.isEmpty());
    // The shared client outlives this test, so the scripted reader is taken out again.
    CardRecognitionClient::setShared(nullptr);
}

}  // namespace
