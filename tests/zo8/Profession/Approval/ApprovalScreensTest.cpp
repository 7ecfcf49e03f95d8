/*
 * Runs the approval screens in a real window against the fixture's test gateway and reads back
 * what the member would see. Each test opens a screen from its identifier, lets its requests be
 * answered, then acts through buttons, rows, notifications or direct calls and checks titles,
 * statuses, the red dot and the requests sent. Request counts add up over a whole test, so every
 * expected number builds on the steps before it. Messages are put through the handler and then
 * stored, in the order the notification list needs to count them.
 */
#include "../../ChosenFontSizeFixture.h"
#include "ui/UIStyle.h"
#include "ApprovalFixture.h"

#include "Profession/Approval/Screens/ApprovalListCell.h"
#include "Profession/Approval/Screens/ApprovalListViewController.h"
#include "Profession/Approval/Screens/ApprovalListWithImageCell.h"
#include "Profession/Approval/Screens/ApprovalMsgGroupViewController.h"
#include "Profession/Approval/Screens/ApprovalSearchViewController.h"
#include "Profession/Approval/Screens/HairApprovalViewController.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "component/control/attach/AvatarImageView.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Controls/CustomTypeButton.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/CustomSearchBar.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "component/control/CustomSearchDisplayController.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "Core/Network/NetErrorHandle.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QTest>

class ApprovalScreensTest : public ApprovalTest {
protected:
    void TearDown() override
    {
        // The window goes first, so that it no longer exists when the base fixture tears down.
        window.reset();
        ApprovalTest::TearDown();
    }

    // Shows the screen as the root of a navigation controller, so it can push others and has a
    // bar. The company is set before the window appears, because the lists are requested for that
    // company on opening. Each call replaces the window, so a screen returned by an earlier call
    // must not be used afterwards.
    template <class Screen>
    Screen *open(const QString &identifier, const QString &coId = QString())
    {
        auto *screen = qobject_cast<Screen *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(screen, coId);
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    // Waits until the gateway has answered `count` list requests and the
    // screen has taken them.
    void waitForLists(int count)
    {
        // The count is the total since the test began, not the number of new requests.
        ASSERT_TRUE(waitUntil([&] { return gateway.requests(1811).size() >= count; }));
        // The predicate is never true, so this always waits its full time. A request seen by the
        // gateway does not yet mean that the screen has its answer.
        waitUntil([] { return false; }, 150);
    }
    // Reads the cells and not the data behind them, so tests compare what is displayed. A row
    // without an approval cell adds an empty text, which keeps list positions equal to row
    // numbers; callers use indexOf() as a row.
    static QStringList titles(TableView *table)
    {
        QStringList out;
        for (int i = 0; i < table->numberOfRowsInSection(0); ++i) {
            auto *cell = dynamic_cast<ApprovalListCell *>(table->cellForRow({0, i}));
            out.append(cell ? cell->title()->text() : QString());
        }
        return out;
    }
    // Delivers a message through the handler and stores it as the engine would.
    void deliver(int btype, const QJsonObject &content)
    {
        const auto m = approvalMessage(btype, content);
        ASSERT_TRUE(handle.handle(m));
        keep(m);
    }

    ApprovalMessageHandle handle;
    std::unique_ptr<Window> window;
};

TEST_F(ApprovalScreensTest, CellStatusesPerTab)
{
    // nullptr stands for a status without text and is compared as an empty string.
    struct Case {
        qint64 aStatus;
        qint64 dStatus;
        const char *byApproval;  // mine, notified, search
        const char *forApprover; // to approve
        bool grey;
    };
    // While aStatus is 1 the two views differ: with dStatus 13 the applicant still sees 审批中 but
    // the approver 已同意. Once aStatus shows an outcome, both views show it whatever dStatus says,
    // as with {4, 12}, where a step still pending reads 已驳回.
    const Case cases[] = {
        {1, 12, "审批中", "待审批", false}, {1, 11, "审批中", "待审批", false}, {1, 13, "审批中", "已同意", true},
        {1, 14, "审批中", "已驳回", true},  {3, 13, "已通过", "已通过", true}, {4, 12, "已驳回", "已驳回", true},
        {8, 12, "已撤回", "已撤回", true},  {8, 13, "已撤回", "已撤回", true}, {2, 15, nullptr, nullptr, false},
    };
    for (const Case &c : cases) {
        ApprovalData a;
        a.aStatus = c.aStatus;
        a.dStatus = c.dStatus;
        const auto mine = ApprovalListCell::statusByApproval(a);
        const auto approver = ApprovalListCell::statusForApprover(a);
        EXPECT_EQ(mine.text, c.byApproval ? QString::fromUtf8(c.byApproval) : QString()) << c.aStatus << c.dStatus;
        EXPECT_EQ(approver.text, c.forApprover ? QString::fromUtf8(c.forApprover) : QString()) << c.aStatus << c.dStatus;
        if (c.forApprover && c.aStatus != 1) {
            EXPECT_EQ(approver.grey, c.grey);
        }
    }
    // An attendance exception is named after its applicant, empty when unknown.
    ApprovalData attendance;
    attendance.aType = ApprovalData::kAttendance;
    attendance.title = QStringLiteral("考勤异常说明");
    attendance.cId = QStringLiteral("99999");
    EXPECT_EQ(ApprovalListCell::titleOf(attendance), QStringLiteral("的考勤异常说明"));
    attendance.aType = ApprovalData::kGeneral;
    // The name is put in front for the attendance type only; the same title on a general approval
    // is left as it is.
    EXPECT_EQ(ApprovalListCell::titleOf(attendance), QStringLiteral("考勤异常说明"));
}

// A colleague who is no friend (or no longer one) is known only in the
// company: the attendance row names him and shows his picture from there.
TEST_F(ApprovalScreensTest, AnAttendanceRowNamesAColleagueWhoIsNoFriend)
{
    // Both contact tables are emptied, so the company record stored below is the only place the
    // name and picture can come from.
    db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
    db()->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
    auto colleague = std::make_shared<CompanyContactData>();
    colleague->setUserMid(kMid);
    colleague->mid = QStringLiteral("10002");
    colleague->setCoId(kOtherCoId);
    colleague->mName = QStringLiteral("李娜");
    colleague->mLogo = QStringLiteral("zo/avatar/lina.png");
    colleague->status = 1;
    ASSERT_TRUE(colleague->inserToStorage());
    // A contact module that looks people up in the database. Its service function returns null, so
    // the lookup has to manage with what is stored.
    const auto store = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
    // Remembers the current module when constructed and puts it back on leaving the scope, also
    // when an ASSERT returns early. It must therefore be declared before the module is replaced.
    struct Restore {
        std::shared_ptr<ContactModuleProtocol> before = PelmoMainModule::mainModule()->contactModule();
        ~Restore() { PelmoMainModule::mainModule()->setContactModule(before); }
    } restore;
    PelmoMainModule::mainModule()->setContactModule(store);

    auto attendance = std::make_shared<ApprovalData>();
    attendance->aType = ApprovalData::kAttendance;
    attendance->aStatus = ApprovalData::kInProgress;
    attendance->dStatus = ApprovalData::kPending;
    attendance->title = QStringLiteral("考勤异常说明");
    attendance->cId = QStringLiteral("10002");
    // Without the company there would be no telling in which one to look for member 10002.
    attendance->setCoId(kOtherCoId);
    EXPECT_EQ(ApprovalListCell::titleOf(*attendance), QStringLiteral("李娜的考勤异常说明"));
    ApprovalListWithImageCell cell;
    cell.configuration(attendance, 1);
    EXPECT_EQ(cell.title()->text(), QStringLiteral("李娜的考勤异常说明"));
    const auto shown = std::dynamic_pointer_cast<ContactData>(AvatarImageView::person(cell.headImage()));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mName, QStringLiteral("李娜"));
    // Clears the table again so that the colleague does not stay behind.
    db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
}

// The three tabs' titles whole at the chosen size in every phone width, and
// the red dot past the pending tab's title, clear of the next tab's.
TEST_F(ApprovalScreensTest, TheTabsTitlesShowWholeWithTheRedDotPastThePendingOneAtEverySize)
{
    contacts->role = 3;
    // The area the text covers, taken as centred in the tab. A tab at x 125, 125 wide, with 60
    // pixels of text gives 125 + 32 = 157 as its left edge and 216 as its right.
    const auto titleBox = [](const Button *tab) {
        const int textWidth = UIStyle::textWidth(tab->font(), tab->text());
        return QRect(tab->x() + (tab->width() - textWidth) / 2, 0, textWidth, tab->height());
    };
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            // Set before the screen is opened, so that its controls are built at this size.
            ChosenFontSize chosen(c.size);
            auto *screen = open<ApprovalListViewController>(ApprovalListViewController::kIdentifier, kCoId);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            ASSERT_TRUE(waitUntil([&] { return screen->xiaohongdianView()->isVisible(); }, 5000));
            for (const char *name : {"faqiBtn", "shenpiBtn", "zhihuiBtn"}) {
                auto *each = screen->findChild<Button *>(QString::fromLatin1(name));
                ASSERT_TRUE(each);
                // The title shown equals the full text only when nothing was cut to fit the width.
                EXPECT_EQ(each->shownTitle(), each->text()) << name;
                // The tab font is 17 pixels at size 16 and grows in proportion, with one pixel
                // allowed for rounding. A size of 20 gives 21.25, so at least 20.25 is asked for.
                EXPECT_GE(each->font().pixelSize(), 17 * c.size / 16.0 - 1) << name;
            }
            Button *tab = screen->shenpiBtn();
            const QRect dot = screen->xiaohongdianView()->geometry();
            EXPECT_GT(dot.left(), titleBox(tab).right());
            EXPECT_LT(dot.right(), titleBox(screen->findChild<Button *>(QStringLiteral("zhihuiBtn"))).left());
            // The dot may reach past its tab by no more than 8 pixels, its own width at the normal
            // size.
            EXPECT_LE(dot.right(), tab->geometry().right() + 8);
            if (c.size == 16 && width == 375) {
                // At 375 each tab is 125 wide, so the dot starts at 2 * 125 - 22 = 228, inside the
                // second tab, which ends at 250.
                EXPECT_EQ(dot, QRect(2 * (screen->width() / 3) - 22, 10, 8, 8));
            }
        }
    }
}

// 管理 on the bar takes the size of the bar's other text keys at every
// chosen size: whole, and never above the bar's title.
TEST_F(ApprovalScreensTest, TheManageKeyKeepsTheBarsKeySizeAtEverySize)
{
    // Role 3 brings the 管理 key onto the bar; with role 2 it is absent.
    contacts->role = 3;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // A plain screen with an ordinary text key supplies the size to compare with, so the test
        // holds no pixel number per font size.
        ViewController other;
        UIViewControllerPelmo::setRightBtn(&other, QStringLiteral("保存"), [] {});
        const QFont keyFont = UIViewControllerPelmo::rightBtn(&other)->font();
        open<ApprovalListViewController>(ApprovalListViewController::kIdentifier, kCoId);
        auto *manage = qobject_cast<Button *>(ScreenTestHelpers::findButton(window.get(), QStringLiteral("管理")));
        ASSERT_TRUE(manage);
        NavigationBar *bar = qobject_cast<NavigationController *>(window->rootViewController())->navigationBar();
        const QLabel *title = nullptr;
        // The text alone is not enough, as the label must also be visible. With several matches
        // the last one is kept, and without any the pointer stays null and the ASSERT stops the
        // test.
        for (const QLabel *label : bar->findChildren<QLabel *>())
            title = label->text() == QStringLiteral("审批") && label->isVisible() ? label : title;
        ASSERT_TRUE(title);
        EXPECT_EQ(manage->font().pixelSize(), keyFont.pixelSize());
        EXPECT_LT(QFontInfo(manage->font()).pixelSize(), QFontInfo(title->font()).pixelSize());
        EXPECT_EQ(manage->shownTitle(), QStringLiteral("管理"));
        // The key's rectangle is moved into the bar's coordinates first, since its own position is
        // relative to its parent.
        EXPECT_TRUE(bar->rect().contains(QRect(manage->mapTo(bar, QPoint()), manage->size())));
        if (c.size == 16) {
            EXPECT_EQ(manage->size(), QSize(40, 40));
        }
    }
}

TEST_F(ApprovalScreensTest, TabsLoadOnceAndTheRedDotCountsTheListsCompany)
{
    contacts->role = 3;
    auto *screen = open<ApprovalListViewController>(ApprovalListViewController::kIdentifier, kCoId);
    // The mine tab and the pending refresh.
    waitForLists(2);
    EXPECT_EQ(screen->title(), QStringLiteral("审批"));
    EXPECT_EQ(screen->ownerType(), 0);
    EXPECT_TRUE(ScreenTestHelpers::findButton(window.get(), QStringLiteral("管理")));
    EXPECT_EQ(titles(screen->tableView()),
              (QStringList{QStringLiteral("季度团建费用"), QStringLiteral("申请调休一天"), QStringLiteral("上海出差报销")}));
    EXPECT_FALSE(screen->activity()->isAnimating());
    // Two approvals of the list's company wait for the member.
    EXPECT_TRUE(screen->xiaohongdianView()->isVisible());
    EXPECT_EQ(pending(), 2);

    screen->btnShenpiAction();
    waitForLists(3);
    // The to-approve tab asks with mType 2 and the mine tab with mType 1.
    EXPECT_EQ(gateway.requests(1811).last().value("mType"), QStringLiteral("2"));
    const QStringList approve = titles(screen->tableView());
    EXPECT_EQ(approve.size(), 4);
    auto *first = dynamic_cast<ApprovalListWithImageCell *>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status()->text(), QStringLiteral("待审批"));
    // Tapping the shown tab, or going back to a loaded one, asks nothing.
    screen->btnShenpiAction();
    screen->btnFaqiAction();
    screen->btnShenpiAction();
    waitUntil([] { return false; }, 150);
    // Still the three requests from before: going back to a loaded tab shows the rows it already
    // holds.
    EXPECT_EQ(gateway.requests(1811).size(), 3);
    EXPECT_EQ(titles(screen->tableView()), approve);

    // The dot follows the stored rows of the list's company only.
    db()->deleteWithClass(QVRRecordClass::of<ApprovalData>(), QVRDBWhere(QStringLiteral("coId=?"), {kCoId}));
    // Pending just like those that lit the dot, but of another company. A count that ignored the
    // company would keep the dot visible.
    auto other = std::make_shared<ApprovalData>();
    other->aId = QStringLiteral("55");
    other->setCoId(kOtherCoId);
    other->aStatus = 1;
    other->dStatus = 12;
    ASSERT_TRUE(other->inserToStorage());
    // The rows were changed directly in the database, so the screen has to be told to count again.
    screen->calculationCount();
    EXPECT_FALSE(screen->xiaohongdianView()->isVisible());

    // A new approval message refreshes the stored rows and the dot, and the
    // shown tab takes it on top of the rows it showed.
    approvalsGateway->apply({{"action", "file"}, {"from", "10002"}, {"title", "新的报销"}, {"approvers", kMid}});
    // Two requests are expected on top of the three so far, one for the stored pending rows and
    // one for the shown tab, which makes five.
    deliver(1807, approvalsGateway->approval(approvalsGateway->approvalIds().last(), kMid));
    waitForLists(5);
    EXPECT_TRUE(screen->xiaohongdianView()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return titles(screen->tableView()) == QStringList{QStringLiteral("新的报销")} + approve; }, 5000))
        << titles(screen->tableView()).join(QLatin1Char(',')).toStdString();

    // After a decision on the detail the mine and to-approve lists reload.
    screen->dealReload();
    // Five before, plus one each for the mine and the to-approve list.
    waitForLists(7);
    EXPECT_EQ(titles(screen->tableView()).first(), QStringLiteral("新的报销"));

    // A sent approval reloads the mine list; other outbox news does not.
    auto sent = std::make_shared<PelmoMsgSenderModel>();
    // A reload needs both msgType 21 and transport status 3. The first post has only the status
    // and the second only the type, so the count stays at 7; the third has both and makes it 8.
    sent->msgType = 14;
    sent->setTransportStatus(3);
    screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(sent)), {}});
    sent->msgType = 21;
    sent->setTransportStatus(2);
    screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(sent)), {}});
    waitUntil([] { return false; }, 150);
    EXPECT_EQ(gateway.requests(1811).size(), 7);
    sent->setTransportStatus(3);
    screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(sent)), {}});
    waitForLists(8);
    EXPECT_EQ(gateway.requests(1811).last().value("mType"), QStringLiteral("1"));
}

TEST_F(ApprovalScreensTest, AnOrdinaryMemberSeesOnlyTheAddButton)
{
    contacts->role = 2;
    auto *screen = open<ApprovalListViewController>(ApprovalListViewController::kIdentifier, kCoId);
    waitForLists(2);
    EXPECT_FALSE(ScreenTestHelpers::findButton(window.get(), QStringLiteral("管理")));
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().size(), 1);
    // The add button opens the start menu with the list's company.
    screen->addApproval();
    ScreenTestHelpers::settle();
    auto *menu = qobject_cast<HairApprovalViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(menu);
    // The menu is told how it was opened and later hands this value on to the form in its keys.
    EXPECT_EQ(menu->push(), QStringLiteral("push"));
    EXPECT_EQ(UIViewControllerPelmo::coId(menu), kCoId);
}

TEST_F(ApprovalScreensTest, TheStartMenuOffersRecentApprovalsAndHandsTheFormItsKeys)
{
    auto *menu = open<HairApprovalViewController>(HairApprovalViewController::kIdentifier, kCoId);
    ASSERT_TRUE(waitUntil([&] { return menu->data().size() == 3; }));
    EXPECT_EQ(menu->title(), QStringLiteral("发审批"));
    EXPECT_EQ(gateway.requests(1830).last().value("mid"), kMid);
    EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 3);

    // approvalType is the value expected in the keys; aType tells which recent approval, if any,
    // they are made from.
    struct Case {
        qint64 aType;  // 0: a start action
        qint64 approvalType;
        bool push;
    };
    for (const Case c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 0, true}, Case{2, 1, false}, Case{3, 1, true}}) {
        menu->setPush(c.push ? QStringLiteral("push") : QString());
        std::shared_ptr<ApprovalData> recent;
        if (c.aType) {
            recent = std::make_shared<ApprovalData>();
            recent->aType = c.aType;
            recent->aId = QStringLiteral("7300000002");
        }
        // A recent approval of aType 1 opens form type 0, and aType 2 or 3 opens type 1. Without a
        // recent approval the case gives the type itself.
        const qint64 type = recent ? (recent->aType == 1 ? 0 : 1) : c.approvalType;
        const QVariantMap keys = menu->formKeys(recent, type);
        EXPECT_EQ(keys.value("approvalType").toLongLong(), c.approvalType) << c.aType;
        // A recent approval hands over its aId together with ApplyCloning 1. A start action gives
        // 0 and no aId key at all, so the form can test for the key.
        EXPECT_EQ(keys.value("ApplyCloning").toInt(), recent ? 1 : 0);
        EXPECT_EQ(keys.contains("aId"), bool(recent));
        EXPECT_EQ(keys.value("push").toString(), c.push ? QStringLiteral("push") : QString());
    }
    // The general action opens the form with the menu's company and keys.
    menu->setPush(QString());
    menu->generalApprovalAction();
    ViewController *form = ScreenTestHelpers::topScreen(window.get());
    // Were nothing pushed, the top screen would still be the menu and the checks below would read
    // the wrong object.
    ASSERT_NE(form, menu);
    EXPECT_EQ(form->objectName(), QStringLiteral("AddApprovalViewController"));
    // The keys reach the form as properties of the same name.
    EXPECT_EQ(form->property("approvalType").toLongLong(), 0);
    EXPECT_EQ(UIViewControllerPelmo::coId(form), kCoId);
    form->navigationController()->popViewController(false);

    // A refused list leaves it empty and says why.
    gateway.on(1830, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "你不是该企业成员"}}; });
    // The refusing answer is in place before the menu opens, because the menu asks for its list on
    // opening.
    auto *again = open<HairApprovalViewController>(HairApprovalViewController::kIdentifier, kCoId);
    ASSERT_TRUE(waitUntil([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    EXPECT_TRUE(again->data().isEmpty());
}

TEST_F(ApprovalScreensTest, TheSearchPagesWithTheKeywordOfTheLastSearch)
{
    auto *search = open<ApprovalSearchViewController>(ApprovalSearchViewController::kIdentifier);
    EXPECT_EQ(search->title(), QStringLiteral("审批搜索"));
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(search)->isVisibleTo(search));
    // Pages of one record: the last search's keyword repeats.
    gateway.on(1811, [](const GatewayRequest &r) {
        // Each answer holds the next lower id: no nextId gives 7300000003, and nextId 7300000003
        // gives 7300000002. From 7300000001 on the list is empty. The title echoes the keyword.
        const qint64 after = r.value("nextId").toLongLong();
        QJsonArray list;
        if (after == 0 || after > 7300000001LL)
            list.append(QJsonObject{{"aId", QString::number(after ? after - 1 : 7300000003LL)}, {"title", r.value("keyword")},
                                    {"aStatus", 1}, {"dStatus", 12}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    // The field has the keys as soon as the screen shows.
    window->activateWindow();
    ScreenTestHelpers::settle();
    // The keys go to whatever widget has the focus, so the text found in the search bar proves
    // that the bar had it without a click.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_TRUE(ScreenTestHelpers::typeText(QApplication::focusWidget(), QStringLiteral("采购")));
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("采购"));
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->resultArray().size() == 1; }));
    EXPECT_FALSE(UIViewControllerPelmo::noDataView(search)->isVisibleTo(search));
    // A search is not tied to a tab, so it sends no mType.
    EXPECT_FALSE(gateway.requests(1811).last().pairs.contains("mType"));
    search->searchBar()->setText(QStringLiteral("改过的"));  // not searched
    // Asks for the next page as pulling the foot of the list would.
    search->refreshControlBeginLoad(search->footView());
    ASSERT_TRUE(waitUntil([&] { return search->resultArray().size() == 2; }));
    const GatewayRequest next = gateway.requests(1811).last();
    EXPECT_EQ(next.value("keyword"), QStringLiteral("采购"));
    // The next page is asked for with the id and both statuses of the last row held, and with the
    // keyword that found it, not the text now in the field.
    EXPECT_EQ(next.value("nextId"), QStringLiteral("7300000003"));
    EXPECT_EQ(next.value("aStatus"), QStringLiteral("1"));
    EXPECT_EQ(next.value("dStatus"), QStringLiteral("12"));
    // A short page ends the paging.
    EXPECT_FALSE(search->footView()->hasMore());
}

TEST_F(ApprovalScreensTest, TheNotificationListAddsMarksAndOpensRows)
{
    // Two messages on the same approval, delivered before the screen opens, give one row with two
    // unread.
    deliver(1807, approvalsGateway->approval(kSupplies, kMid));
    deliver(1821, QJsonObject{{"aId", kSupplies}, {"rpId", "9"}, {"mid", "10003"}, {"content", "好"}, {"title", "采购办公用品"}});
    auto *screen = open<ApprovalMsgGroupViewController>(ApprovalMsgGroupViewController::kIdentifier);
    EXPECT_EQ(screen->title(), QStringLiteral("审批"));
    ASSERT_EQ(screen->datas().size(), 1);
    // This is the object the list itself holds, so flags the screen sets later can be read through
    // it.
    auto held = std::dynamic_pointer_cast<ApprovalMsgGroupData>(screen->datas().first());
    EXPECT_EQ(held->unReadCount, 2);

    // A new row arrives once; a row already listed is not added again.
    deliver(1822, QJsonObject{{"aId", kLeave}, {"mid", "10002"}, {"content", "同意"}, {"title", "申请调休一天"}});
    ASSERT_TRUE(waitUntil([&] { return screen->datas().size() == 2; }));
    // The same row is announced a second time; the list has to recognise it and stay at two.
    NotificationCenter::defaultCenter().post(ApprovalMsgGroupData::kAddNotification,
                                             QVariant::fromValue(QVRJsonModelPtr(row(kLeave))));
    EXPECT_EQ(screen->datas().size(), 2);
    // The row of the latest message comes first.
    EXPECT_EQ(std::dynamic_pointer_cast<ApprovalMsgGroupData>(screen->datas().first())->aId, kLeave);
    // Deleting an id not listed changes nothing; a listed one goes.
    NotificationCenter::defaultCenter().post(ApprovalMsgGroupData::kDeleteNotification, QStringLiteral("1"));
    EXPECT_EQ(screen->datas().size(), 2);

    // Refreshes only for the approval bit.
    held->shouldCalculateAgain = false;
    EXPECT_FALSE(screen->shouldUpdateForPushData(PelmoViewControllerUpdate::Task));
    EXPECT_FALSE(held->shouldCalculateAgain);
    EXPECT_TRUE(screen->shouldUpdateForPushData(PelmoViewControllerUpdate::MessageCentre));
    EXPECT_TRUE(held->shouldCalculateAgain);
    // Rebuilding the list must keep the newest row on top.
    screen->update();
    EXPECT_EQ(std::dynamic_pointer_cast<ApprovalMsgGroupData>(screen->datas().first())->aId, kLeave);

    // Opening a row reads only that approval's messages and opens its
    // detail by id.
    const int supplies = std::dynamic_pointer_cast<ApprovalMsgGroupData>(screen->datas().at(0))->aId == kSupplies ? 0 : 1;
    // The row number was looked up by approval id, as the order depends on the messages' times.
    screen->didSelectRow(screen->tableView(), {0, supplies});
    ViewController *detail = ScreenTestHelpers::topScreen(window.get());
    ASSERT_NE(detail, screen);
    EXPECT_EQ(detail->objectName(), QStringLiteral("ApprovalDetialViewController"));
    EXPECT_EQ(detail->property("aId").toString(), kSupplies);
    screen->navigationController()->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == screen; }));
    // Opening a row marks its messages as read in the database; the other approval keeps its one
    // unread message.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ApprovalMsgGroupData::unreadWhere(kSupplies)), 0);
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ApprovalMsgGroupData::unreadWhere(kLeave)), 1);
    // A row gone meanwhile: a notice.
    screen->didSelectRow(screen->tableView(), {0, 7});
    // Row 7 lies beyond the two listed, as if the row had gone between display and tap. The screen
    // has to check the index and show a notice.
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), ApprovalMsgGroupViewController::kGoneText);
    // The list is read straight after the post, so the deletion has to be done by the time post()
    // returns.
    NotificationCenter::defaultCenter().post(ApprovalMsgGroupData::kDeleteNotification, kLeave);
    EXPECT_EQ(screen->datas().size(), 1);
}

TEST_F(ApprovalScreensTest, TheRowsFollowWhatChangedWhileTheMemberWasOnTheDetail)
{
    auto *screen = open<ApprovalListViewController>(ApprovalListViewController::kIdentifier, kCoId);
    waitForLists(2);
    // Looks the row up by title each time, because a reload can move rows or replace their cells.
    // A title no longer listed gives an empty text.
    const auto statusOf = [&](const QString &title) {
        const int row = int(titles(screen->tableView()).indexOf(title));
        auto *cell = row < 0 ? nullptr : dynamic_cast<ApprovalListCell *>(screen->tableView()->cellForRow({0, row}));
        return cell ? cell->status()->text() : QString();
    };
    const QString leave = QStringLiteral("申请调休一天");
    ASSERT_EQ(statusOf(leave), QStringLiteral("审批中"));
    const auto openAndBack = [&](const QString &title) {
        ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, int(titles(screen->tableView()).indexOf(title))}));
        ScreenTestHelpers::settle();
        ViewController *detail = ScreenTestHelpers::topScreen(window.get());
        // Stops here if the tap opened nothing; otherwise the back button would be looked for on
        // the list itself.
        ASSERT_NE(detail, screen);
        // Gives the detail time to load the approval before it is left again, since its fresh
        // state is what the row should follow.
        waitUntil([] { return false; }, 300);
        ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(detail));
        ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == screen; }));
    };
    // lina agrees to the member's leave while he reads it.
    ASSERT_EQ(approvalsGateway->apply({{"action", "decide"}, {"from", "10002"}, {"aId", kLeave}, {"decision", 13}}).value("ret").toInt(), 0);
    // The test delivers no message about this decision, so the list has to take the change from
    // the visit to the detail.
    openAndBack(leave);
    EXPECT_TRUE(waitUntil([&] { return statusOf(leave) == QStringLiteral("已通过"); })) << qPrintable(statusOf(leave));

    // The member decides on the detail: the to-approve row follows.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen, QStringLiteral("待我审批")));
    waitUntil([] { return false; }, 300);
    // value(0) gives an empty title for an empty list, so the status check below fails cleanly and
    // no index goes out of range.
    const QString supplies = titles(screen->tableView()).value(0);
    ASSERT_EQ(statusOf(supplies), QStringLiteral("待审批"));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, 0}));
    ScreenTestHelpers::settle();
    ViewController *detail = ScreenTestHelpers::topScreen(window.get());
    // The button is waited for, as it need not be there the moment the detail appears.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::findButton(detail, QStringLiteral("同意")); }));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("同意")));
    ScreenTestHelpers::settle();
    // The confirmation is searched for in the whole window and not only within the detail.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("确定")));
    // Going back before the decision has reached the gateway would test nothing.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1822).isEmpty(); }));
    waitUntil([] { return false; }, 300);
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(detail));
    // Any status other than pending will do, including the empty one statusOf() gives when the row
    // has left the list.
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == screen && statusOf(supplies) != QStringLiteral("待审批"); }));
}

// With the server away a list keeps what it showed and says the connection
// failed instead of showing "no data"; once the server answers again the
// list that failed loads by itself.
TEST_F(ApprovalScreensTest, AListThatFailsWhileTheServerIsAwayKeepsItsRowsAndLoadsOnceItIsBack)
{
    auto *screen = open<ApprovalListViewController>(ApprovalListViewController::kIdentifier, kCoId);
    waitForLists(2);
    // Kept for comparison with the rows after the failed reload.
    const QStringList mine = titles(screen->tableView());
    ASSERT_EQ(mine.size(), 3);
    // May be null when no such view was made, hence the pointer test in the checks below.
    ImageView *noData = UIViewControllerPelmo::noDataView(screen);

    // Remembered so that the gateway can return on the same port, the one the client keeps
    // calling.
    const quint16 port = gateway.port();
    gateway.stop();
    // A reload of the shown tab fails: its rows stay.
    screen->dealReload();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == NetErrorHandle::kConnectionText; }));
    EXPECT_EQ(titles(screen->tableView()), mine);
    // A tab never loaded fails: empty, but not "no data".
    auto *pendingTab = ScreenTestHelpers::findButton(window.get(), QStringLiteral("待我审批"));
    ASSERT_NE(pendingTab, nullptr);
    QTest::mouseClick(pendingTab, Qt::LeftButton);
    // The load has failed once listState() is 2, and ownerType() 1 confirms that the to-approve
    // tab is the one shown.
    ASSERT_TRUE(waitUntil([&] { return screen->listState() == 2 && screen->ownerType() == 1; }));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(titles(screen->tableView()).isEmpty());
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));

    // Taken before the gateway returns, so a higher number at the end proves that the list was
    // asked for again.
    const int asked = gateway.requests(1811).size();
    ASSERT_TRUE(gateway.start(port));
    // Any answer of the server tells that it is back.
    engine()->loadUnreadMsg(QString());
    // Nothing is tapped or reloaded by the test here: the four to-approve rows can only come from
    // the screen's own retry, which is given a longer time limit.
    EXPECT_TRUE(waitUntil([&] { return titles(screen->tableView()).size() == 4; }, 20000))
        << titles(screen->tableView()).join(QLatin1Char(',')).toStdString();
    EXPECT_GT(gateway.requests(1811).size(), asked);
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));
}
