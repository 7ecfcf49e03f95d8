// The discussion list against the fake gateway: local rows then server
// pages with cursors, outbox rows, the filters, the long-press sheet by
// rights and status, and complete, restart, delete and leave.

#include "DiscussListFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"

#include "Profession/Discuss/List/DiscussApplyListSource.h"
#include "Profession/Discuss/List/DiscussCell.h"
#include "Profession/Discuss/List/DiscussListStore.h"
#include "Profession/Discuss/List/DiscussViewController.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "component/control/QVRNavBarTitleSubViewController.h"
#include "component/control/QVRTopPupopTableViewController.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include <QDateTime>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace {

using Records = DiscussViewController::Records;

std::shared_ptr<DiscussData> listRow(const QString &dId, int status, const QString &coId = QStringLiteral("20001"))
{
    auto d = std::make_shared<DiscussData>();
    d->dId = dId;
    d->status = status;
    d->title = QStringLiteral("会议") + dId;
    d->setCoId(coId);
    d->setUserMid(QStringLiteral("10001"));
    return d;
}

QStringList ids(const Records &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out.append(r->dId);
    return out;
}

std::shared_ptr<DiscussData> rowOf(const Records &rows, const QString &dId)
{
    for (const auto &r : rows)
        if (r->dId == dId)
            return r;
    return nullptr;
}

// Applications standing in for the join-applications list.
class FakeApplySource : public DiscussApplyListSource {
public:
    void setTableView(TableView *) override {}
    void setScrollDelegate(TableViewDelegate *) override {}
    void loadApplysDatasFromService(const QVariant &, PageLoaded complete) override
    {
        ++loads;
        complete(count);
    }
    int applyCount() const override { return count; }
    QVariant nextCursor() const override { return count ? QVariant(1) : QVariant(); }
    int numberOfRowsInSection(TableView *, int) override { return count; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &) override { return new TableViewCell(TableViewCell::CellStyle::Default, {}, table); }
    int count = 3;
    int loads = 0;
};

// The window as a picture in ZO_E2E_SCREENSHOT_DIR, when set.
void saveDiscussListShot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class ListOperations : public PelmoTableViewCellDelegate {
public:
    void tableViewCell(TableViewCell *, const QString &operation, const QVariant &) override { seen.append(operation); }
    QStringList seen;
};

}  // namespace

class DiscussListScreenTest : public DiscussListTest {
protected:
    DiscussViewController *openList()
    {
        auto *list = host<DiscussViewController>(DiscussViewController::kIdentifier);
        if (!list)
            return nullptr;
        // No test stores 14 rows beforehand, so these are the server's first
        // page. The data source is not asked: a discussion refresh that comes
        // meanwhile reads the rows again from the store and leaves it local.
        const bool loaded = waitUntil([list] { return list->datas().size() >= 14; });
        return loaded ? list : nullptr;
    }
};

TEST_F(DiscussListScreenTest, ServerPagesReplaceTheStoredStatusAndPageByTheSmallestId)
{
    ASSERT_TRUE(listRow(QStringLiteral("39999"), 2)->inserToStorage());   // gone from the server
    ASSERT_TRUE(listRow(QStringLiteral("30120"), 3)->inserToStorage());   // another status
    DiscussViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 14; }));
    EXPECT_EQ(list->datas().first()->dId, QStringLiteral("30118"));
    EXPECT_EQ(list->datas().last()->dId, QStringLiteral("30105"));
    const GatewayRequest first = listRequests().first();
    EXPECT_EQ(first.value("dstatus"), QStringLiteral("2"));
    EXPECT_EQ(first.value("size"), QStringLiteral("14"));
    EXPECT_FALSE(first.pairs.contains("nextId"));
    EXPECT_FALSE(first.pairs.contains("mCoId"));
    EXPECT_TRUE(list->footView()->hasMore());
    EXPECT_EQ(db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("dId=?"), {QStringLiteral("39999")})), 0);
    EXPECT_EQ(db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("dId=? and status=3"), {QStringLiteral("30120")})), 1);
    EXPECT_EQ(db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("status=2 and temp=0"))), 14);
    EXPECT_EQ(rows(list->tableView()), 14);

    // A short next page after the smallest id ends the paging.
    list->refreshControlBeginLoad(list->footView());
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 21; }));
    EXPECT_EQ(listRequests().last().value("nextId"), QStringLiteral("30105"));
    EXPECT_EQ(ids(list->datas()).mid(14), (QStringList{"30104", "30103", "30102", "30101", "30003", "30002", "30001"}));
    EXPECT_FALSE(list->footView()->hasMore());
    EXPECT_EQ(db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("status=2 and temp=0"))), 21);

    // A refresh asks for as many rows as are shown.
    list->refreshControlBeginLoad(list->headView());
    ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 3 && !list->loading(); }));
    EXPECT_EQ(listRequests().last().value("size"), QStringLiteral("21"));
    EXPECT_FALSE(listRequests().last().pairs.contains("nextId"));
}

TEST_F(DiscussListScreenTest, OutboxRowsComeFirstOpenNothingAndFiltersSwitchTheStatus)
{
    auto pending = listRow(QString(), 2);
    pending->title = QStringLiteral("正在创建的会议");
    auto entry = PelmoMsgSenderModel::initWithObject(pending);
    entry->msgType = 7;
    entry->setTransportStatus(1);
    ASSERT_TRUE(entry->inserToStorage());
    // Another kind of entry is not a discussion.
    auto other = PelmoMsgSenderModel::initWithObject(listRow(QStringLiteral("1"), 2));
    other->msgType = 6;
    other->setTransportStatus(1);
    ASSERT_TRUE(other->inserToStorage());

    // Stored text naming another class, or none the store knows, rebuilds nothing here.
    for (const QString &named : {QStringLiteral("DiscussShowData"), QStringLiteral("QObject")}) {
        auto forged = PelmoMsgSenderModel::initWithObject(listRow(QStringLiteral("2"), 2));
        forged->msgType = 7;
        forged->entityClassName = named;
        forged->setTransportStatus(1);
        ASSERT_TRUE(forged->inserToStorage());
    }

    DiscussViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 15; }));
    EXPECT_TRUE(list->datas().first()->local);
    EXPECT_EQ(list->datas().first()->title, QStringLiteral("正在创建的会议"));
    // The local row is never a cursor.
    EXPECT_EQ(DiscussListStore::cursor(list->datas()), 30105);
    list->tableView()->tapRow(IndexPath{0, 0});
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    // An entry whose state changes while shown is added on top, once.
    auto later = listRow(QString(), 2);
    later->title = QStringLiteral("刚发起的会议");
    auto laterEntry = PelmoMsgSenderModel::initWithObject(later);
    laterEntry->msgType = 7;
    const Notification changed{QStringLiteral("QVRTransportStatuChangeNotification"),
                               QVariant::fromValue<QVRJsonModelPtr>(laterEntry), {}};
    list->uploadStatusChanged(changed);
    list->uploadStatusChanged(changed);
    ASSERT_EQ(list->datas().size(), 16);
    EXPECT_EQ(list->datas().first()->title, QStringLiteral("刚发起的会议"));

    // No join-applications list: two filters only.
    const auto section = list->topPupopView()->sections().value(0);
    ASSERT_TRUE(section);
    ASSERT_EQ(section->items.size(), 2);
    EXPECT_EQ(section->selectItem->title, QStringLiteral("进行中"));

    list->finishSelectItem(DiscussViewController::kStatusCompleted);
    ASSERT_TRUE(waitUntil([&] {
        return list->datas().size() == 14
            && std::all_of(list->datas().cbegin(), list->datas().cend(), [](const auto &d) { return d->status == 3; });
    }));
    EXPECT_EQ(listRequests().last().value("dstatus"), QStringLiteral("3"));
    EXPECT_EQ(list->titleView()->titleLabel()->text(), QStringLiteral("已完成"));
    // The outbox entry is in progress: not listed here, nor added while "已完成" shows.
    EXPECT_FALSE(list->datas().first()->local);
    list->uploadStatusChanged(changed);
    EXPECT_EQ(list->datas().size(), 14);
}

TEST_F(DiscussListScreenTest, PendingReviewFilterHandsTheTableToTheApplicationsList)
{
    FakeApplySource *source = nullptr;
    DiscussApplyListSource::setMaker([&source]() -> std::unique_ptr<DiscussApplyListSource> {
        auto made = std::make_unique<FakeApplySource>();
        source = made.get();
        return made;
    });
    DiscussViewController *list = openList();
    DiscussApplyListSource::setMaker({});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topPupopView()->sections().value(0)->items.size(), 3);
    list->finishSelectItem(DiscussViewController::kStatusPending);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->loads, 1);
    EXPECT_EQ(rows(list->tableView()), 3);
    EXPECT_FALSE(list->footView()->hasMore());
    // Back to the discussions.
    list->finishSelectItem(DiscussViewController::kStatusInProgress);
    ASSERT_TRUE(waitUntil([&] { return rows(list->tableView()) == 14 && !list->datas().isEmpty(); }));
}

TEST_F(DiscussListScreenTest, ARowsTextsTakeTheChosenSizeAndTheRowGrowsToHoldThem)
{
    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *cell = new DiscussCell();
        cell->setParent(window.get());
        auto d = listRow(QStringLiteral("30001"), 2);
        d->lastProgress = QStringLiteral("明天十点开会");
        d->cDate = QString::number(QDateTime(QDate(2026, 3, 9), QTime(9, 30)).toMSecsSinceEpoch());
        cell->configuration(d);
        cell->setGeometry(0, 0, window->width(), DiscussCell::height());
        cell->show();
        ScreenTestHelpers::settle();
        if (c.size == 16) {
            EXPECT_EQ(DiscussCell::height(), 60);
        }
        const QList<FontCensus::Text> texts = FontCensus::read(cell);
        ASSERT_EQ(texts.size(), 3);  // title, last progress, time
        for (const FontCensus::Text &t : texts) {
            const int standard = t.path.contains(QStringLiteral("lableTitle")) ? 16 : 13;
            EXPECT_EQ(t.pixels, qRound(standard * c.size / 16.0)) << qPrintable(t.path);
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.path) << " " << qPrintable(t.cut);
        }
        delete cell;
    }
}

TEST_F(DiscussListScreenTest, SheetFollowsRightsAndStatusAndReportsTheChosenOperation)
{
    const QString me = kMid;
    const QString lina = QStringLiteral("10002");
    struct Case {
        QString cId, prinId;
        int status, role, tag;
        QStringList buttons;
    };
    const QList<Case> cases = {
        {me, me, 2, 1, DiscussCell::kSheetManage, {"删除", "完成", "选择会议标签", "取消"}},
        {me, me, 3, 1, DiscussCell::kSheetManage, {"删除", "重启", "选择会议标签", "取消"}},
        {me, me, 4, 1, 0, {}},
        {me, lina, 2, 1, DiscussCell::kSheetDelete, {"删除", "选择会议标签", "取消"}},
        {lina, lina, 2, 2, DiscussCell::kSheetDelete, {"删除", "选择会议标签", "取消"}},
        {lina, me, 2, 1, DiscussCell::kSheetLabel, {"选择会议标签", "取消"}},
    };
    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    DiscussCell cell;
    ListOperations operations;
    cell.setDelegate(&operations);
    for (const Case &c : cases) {
        contacts->role = c.role;
        auto d = listRow(QStringLiteral("30001"), c.status);
        d->cId = c.cId;
        d->prinId = c.prinId;
        cell.configuration(d);
        EXPECT_EQ(DiscussCell::sheetTag(*d), c.tag) << qPrintable(c.cId + c.prinId) << c.status;
        ActionSheet *sheet = cell.longPressAction();
        EXPECT_EQ(sheet ? sheet->buttonTitles() : QStringList(), c.buttons);
        if (sheet)
            sheet->clickButton(sheet->cancelButtonIndex());
    }
    EXPECT_TRUE(operations.seen.isEmpty());

    // The status is read again when a button is pressed.
    contacts->role = 1;
    auto mine = listRow(QStringLiteral("30001"), 2);
    mine->cId = mine->prinId = me;
    cell.configuration(mine);
    ActionSheet *sheet = cell.longPressAction();
    ASSERT_TRUE(sheet);
    mine->status = 3;
    sheet->clickButton(1);
    cell.actionSheetClicked(DiscussCell::kSheetManage, 0);
    cell.actionSheetClicked(DiscussCell::kSheetManage, 2);
    cell.actionSheetClicked(DiscussCell::kSheetLabel, 0);
    EXPECT_EQ(operations.seen, (QStringList{DiscussCell::kOperationRestart, DiscussCell::kOperationDelete,
                                            DiscussCell::kOperationLabel, DiscussCell::kOperationLabel}));
    cell.setDelegate(nullptr);
    cell.actionSheetClicked(DiscussCell::kSheetManage, 0);
    EXPECT_EQ(operations.seen.size(), 4);
}

TEST_F(DiscussListScreenTest, CompleteRestartDeleteAndLeaveActOnlyWhenTheServerAccepts)
{
    DiscussViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 14; }));
    // 30116 is led by the member, 30118 by wangqiang.
    const auto led = rowOf(list->datas(), QStringLiteral("30116"));
    const auto notLed = rowOf(list->datas(), QStringLiteral("30118"));
    ASSERT_TRUE(led && notLed);

    list->completeAction(notLed);
    ASSERT_TRUE(waitUntil([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("只有管理员可以操作"));
    EXPECT_TRUE(rowOf(list->datas(), QStringLiteral("30118")));
    EXPECT_EQ(listGateway->status(QStringLiteral("30118")), 2);

    list->completeAction(led);
    ASSERT_TRUE(waitUntil([&] { return !rowOf(list->datas(), QStringLiteral("30116")); }));
    EXPECT_EQ(listGateway->status(QStringLiteral("30116")), 3);
    EXPECT_EQ(gateway.lastRequest(909)->value("dId"), QStringLiteral("30116"));
    EXPECT_FALSE(gateway.lastRequest(909)->pairs.contains("mCoId"));
    EXPECT_EQ(db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("dId=? and status=3"), {QStringLiteral("30116")})), 1);

    // 已完成 already holds 30119-30134. The stored 30116 shows only until the
    // server's first page, the 14 newest, replaces it; it comes with the next.
    list->finishSelectItem(DiscussViewController::kStatusCompleted);
    ASSERT_TRUE(waitUntil([&] {
        return list->datas().size() == 14
            && std::all_of(list->datas().cbegin(), list->datas().cend(), [](const auto &d) { return d->status == 3; });
    }));
    EXPECT_EQ(list->datas().first()->dId, QStringLiteral("30134"));
    EXPECT_FALSE(rowOf(list->datas(), QStringLiteral("30116")));
    EXPECT_TRUE(list->footView()->hasMore());
    list->refreshControlBeginLoad(list->footView());
    ASSERT_TRUE(waitUntil([&] { return rowOf(list->datas(), QStringLiteral("30116")) != nullptr; }));
    EXPECT_EQ(ids(list->datas()).mid(14), (QStringList{"30120", "30119", "30116"}));
    EXPECT_EQ(listRequests().last().value("nextId"), QStringLiteral("30121"));
    list->restartAction(rowOf(list->datas(), QStringLiteral("30116")));
    ASSERT_TRUE(waitUntil([&] { return !rowOf(list->datas(), QStringLiteral("30116")); }));
    EXPECT_EQ(listGateway->status(QStringLiteral("30116")), 2);

    // The manager is asked about deleting, anyone else about leaving.
    list->finishSelectItem(DiscussViewController::kStatusInProgress);
    ASSERT_TRUE(waitUntil([&] { return rowOf(list->datas(), QStringLiteral("30113")) && rowOf(list->datas(), QStringLiteral("30115")); }));
    list->tableViewCell(nullptr, DiscussCell::kOperationDelete, QVariant::fromValue(rowOf(list->datas(), QStringLiteral("30115"))));
    AlertView *leave = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->title(), QStringLiteral("退出当前会议后，将不再接收此会议信息"));
    leave->clickButton(0);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(rowOf(list->datas(), QStringLiteral("30115")));
    list->sureDelete()->clickButton(1);
    ASSERT_TRUE(waitUntil([&] { return !rowOf(list->datas(), QStringLiteral("30115")); }));
    EXPECT_EQ(gateway.lastRequest(925)->value("dId"), QStringLiteral("30115"));

    list->tableViewCell(nullptr, DiscussCell::kOperationDelete, QVariant::fromValue(rowOf(list->datas(), QStringLiteral("30113"))));
    AlertView *remove = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->title(), QStringLiteral("你确定删除此会议吗？"));
    remove->clickButton(1);
    ASSERT_TRUE(waitUntil([&] { return !rowOf(list->datas(), QStringLiteral("30113")); }));
    EXPECT_EQ(gateway.lastRequest(907)->value("dId"), QStringLiteral("30113"));
    EXPECT_EQ(db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("dId=? and temp=0"), {QStringLiteral("30113")})), 0);
}

TEST_F(DiscussListScreenTest, MergeKeepsShownRowsPutsOutboxFirstAndTheNewestMergeWins)
{
    auto shown = listRow(QStringLiteral("5000000003"), 2);
    shown->title = QStringLiteral("shown");
    auto again = listRow(QStringLiteral("5000000003"), 2);
    again->title = QStringLiteral("again");
    auto older = listRow(QStringLiteral("5000000001"), 2);
    auto sending = listRow(QString(), 2);
    sending->local = true;
    sending->relateTransportId = 7;

    const Records next = DiscussListStore::merge({shown}, {again, older}, false, {});
    EXPECT_EQ(ids(next), (QStringList{"5000000003", "5000000001"}));
    EXPECT_EQ(next.first()->title, QStringLiteral("shown"));
    const Records first = DiscussListStore::merge({shown}, {older, again}, true, {sending});
    EXPECT_EQ(first.first(), sending);
    EXPECT_EQ(first.at(1), again);
    EXPECT_EQ(DiscussListStore::cursor(first), 5000000001LL);
    EXPECT_EQ(DiscussListStore::cursor({sending}), 0);

    // Merges begun later decide the rows, whichever finishes last.
    DiscussViewController *list = openList();
    ASSERT_TRUE(list);
    Records many;
    for (int i = 0; i < 300; ++i)
        many.append(listRow(QString::number(40000 + i), 2));
    for (int round = 0; round < 5; ++round) {
        list->loadComplete(many, true);
        list->loadComplete(Records{older}, true);
        ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 1; }));
        ScreenTestHelpers::settle();
        QTest::qWait(20);
        EXPECT_EQ(list->datas().size(), 1);
    }

    // A local read begun before a page lands (a message arriving during a
    // refresh) holds older rows: it never replaces the page, nor cuts it short.
    for (int round = 0; round < 5; ++round) {
        list->loadComplete(many, true);
        ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 300; }));
        auto read = std::make_shared<bool>(false);
        list->loadDataFromDb([read](const Records &) { *read = true; });
        list->loadComplete(Records{older}, true);
        ASSERT_TRUE(waitUntil([&] { return *read; }));
        ScreenTestHelpers::settle();
        QTest::qWait(20);
        EXPECT_EQ(ids(list->datas()), QStringList{older->dId});
    }

    // One asked for while a next page is being merged (a message arriving as
    // the page comes) waits for it, so it reads and keeps the longer list.
    list->refreshControlBeginLoad(list->headView());
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 14 && !list->loading(); }));
    const Records page{listRow(QStringLiteral("30104"), 2), listRow(QStringLiteral("30103"), 2)};
    for (const auto &r : page)
        ASSERT_TRUE(r->inserToStorage());
    auto read = std::make_shared<std::optional<Records>>();
    list->loadComplete(page, false);
    list->loadDataFromDb([read](const Records &rows) { *read = rows; });
    ASSERT_TRUE(waitUntil([&] { return read->has_value(); }));
    EXPECT_EQ((*read)->size(), 16);
    ScreenTestHelpers::settle();
    QTest::qWait(20);
    EXPECT_EQ(list->datas().size(), 16);
    EXPECT_EQ(ids(list->datas()).mid(14), (QStringList{"30104", "30103"}));
}

TEST_F(DiscussListScreenTest, TitleMenuChangesOnlyTheFilterAndAHeldRowOpensOnlyTheSheet)
{
    // Stand-ins for the screens a stray tap or focus would open.
    for (const QString &id : {QStringLiteral("DiscussProgressViewController"), QStringLiteral("DiscussSearchViewController")})
        if (!ControllerManager::contains(id))
            ControllerManager::registerScreen(id, [] { return new ViewController(); });
    DiscussViewController *list = openList();
    ASSERT_TRUE(list);
    QVRTopPupopTableViewController *menu = list->topPupopView();
    // Choosing from the menu, twice over: the filter changes and no other screen opens.
    for (const QString &choice : {QStringLiteral("已完成"), QStringLiteral("进行中")}) {
        ScreenTestHelpers::click(list->titleView()->button());
        QTest::qWait(QVRTopPupopTableViewController::kAnimationMs + 100);
        TableViewCell *row = nullptr;
        TableViewCell *current = nullptr;
        for (int i = 0; i < menu->tableView()->numberOfRowsInSection(0); ++i) {
            TableViewCell *cell = menu->tableView()->cellForRow(IndexPath{0, i});
            if (cell && ScreenTestHelpers::cellText(cell).contains(choice))
                row = cell;
            else if (cell && ScreenTestHelpers::cellText(cell).contains(list->titleView()->titleLabel()->text()))
                current = cell;
        }
        ASSERT_TRUE(row) << qPrintable(choice);
        // The current filter is marked dark under its white title, not blank.
        ASSERT_TRUE(current);
        EXPECT_LT(qGray(current->grab().toImage().pixel(3, 3)), 0x40) << qPrintable(choice);
        saveDiscussListShot(window.get(), QStringLiteral("discuss-list-menu-") + choice);
        ScreenTestHelpers::click(row);
        QTest::qWait(QVRTopPupopTableViewController::kAnimationMs + 100);
        ScreenTestHelpers::settle();
        EXPECT_EQ(navigation->viewControllers().size(), 1) << qPrintable(choice);
        EXPECT_EQ(list->titleView()->titleLabel()->text(), choice);
    }
    ASSERT_TRUE(waitUntil([&] { return !list->datas().isEmpty() && list->datas().first()->status == 2; }));

    // Held past the long press, the row opens the sheet and not the chat. A
    // reload of the row under the finger cancels a hold (as it should), so a
    // loaded machine may need a second press.
    for (int attempt = 0; attempt < 3 && !ScreenTestHelpers::visibleActionSheet(); ++attempt) {
        auto *held = qobject_cast<DiscussCell *>(list->tableView()->cellForRow(IndexPath{0, 0}));
        ASSERT_TRUE(held);
        // The finger rests on the title, as a real press does.
        QWidget *under = held->lableTitle();
        const QPoint at = under->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, under->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(under, &press);
        waitUntil([] { return ScreenTestHelpers::visibleActionSheet() != nullptr; }, TableView::kPressHoldMs + 2000);
        QMouseEvent release(QEvent::MouseButtonRelease, at, under->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        if (held == qobject_cast<DiscussCell *>(list->tableView()->cellForRow(IndexPath{0, 0})))
            QApplication::sendEvent(under, &release);
        ScreenTestHelpers::settle();
        // A cancelled hold released is a tap: back to the list and again.
        if (!ScreenTestHelpers::visibleActionSheet() && navigation->viewControllers().size() > 1) {
            navigation->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
    ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet();
    ASSERT_TRUE(sheet);
    saveDiscussListShot(window.get(), QStringLiteral("discuss-list-held-row"));
    EXPECT_TRUE(sheet->buttonTitles().contains(QStringLiteral("选择会议标签")));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    sheet->clickButton(sheet->cancelButtonIndex());
}

TEST_F(DiscussListScreenTest, RowsShowTheNewestStoredMessageAndItsTime)
{
    window = std::make_unique<Window>();
    window->makeKeyAndVisible();
    const qint64 created = QDateTime(QDate(2026, 12, 11), QTime(9, 0)).toMSecsSinceEpoch();
    const qint64 later = QDateTime(QDate(2026, 12, 16), QTime(18, 30)).toMSecsSinceEpoch();
    auto d = listRow(QStringLiteral("30077"), 2);
    d->lastProgress = QStringLiteral("周五见");
    d->cDate = QString::number(created);

    DiscussCell cell;
    cell.configuration(d);
    EXPECT_EQ(cell.labelLastProgress()->text(), QStringLiteral("周五见")) << "nothing stored: the server's summary";
    EXPECT_EQ(cell.labelTime()->text(), QVRTimeUtil::getTimeStr1WithoutYear(created));

    for (qint64 talkId : {1, 2}) {
        auto message = std::make_shared<DiscussProgressData>();
        message->dId = d->dId;
        message->setUserMid(kMid);
        message->talkId = talkId;
        message->content = talkId == 1 ? QStringLiteral("先到先说") : QStringLiteral("改到周六");
        message->time = QString::number(later + talkId);
        ASSERT_TRUE(message->inserToStorage());
    }
    cell.configuration(d);
    EXPECT_EQ(cell.labelLastProgress()->text(), QStringLiteral("改到周六"));
    EXPECT_EQ(cell.labelTime()->text(), QVRTimeUtil::getTimeStr1WithoutYear(later + 2));
}
