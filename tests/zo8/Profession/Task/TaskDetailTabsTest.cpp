// The detail's tabs against the gateway: progress from the store and the
// server, paging, deletes and their refusals; the entry row's heights and
// states; files listed and deleted; members, the principal change and the
// member list's search and rights. The login member (zhangwei, role 3) is
// the sales task's principal.

#include "TaskFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../ProgressTestSupport.h"

#include "Profession/Task/Detail/TaskDetailFileViewController.h"
#include "Profession/Task/Detail/TaskDetailManViewController.h"
#include "Profession/Task/Detail/TaskDetailPorgressViewController.h"
#include "Profession/Task/Detail/TaskMemberListTableViewCell.h"
#include "Profession/Task/Detail/TaskMembersListViewController.h"
#include "Profession/Task/Detail/TaskProgressChildTableViewCell.h"
#include "Profession/Task/Detail/TaskProgressRootTableViewCell.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "UIKit/RichText/QVRCoreLabel.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "foundation/AppFolders.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include <QFile>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QTest>
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/FileTransfer/Model/WorkFileData.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/MessageCentre/PelmoMsgCells.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Image/CacheImageView.h"
#include "component/control/attach/AvatarImageView.h"
#include "ui/Label.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

// The colleagues are in the contact store: the members tab shows only people
// it knows.
class TaskDetailTabsTest : public ProgressPeopleTest<TaskTest> {
protected:
    using Entry = TaskDetailPorgressViewController::Entry;

    // Builds the screen from a task that carries only its id, so everything else has to be loaded.
    // The screen lives in the fixture's window, and a second call replaces that window, so
    // pointers from an earlier call should not be used afterwards. The wait is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    TaskDetailViewController *open(const QString &tkId)
    {
        auto task = std::make_shared<TaskData>();
        task->tkId = tkId;
        auto *screen = qobject_cast<TaskDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskDetailViewController::kIdentifier));
        // The pointer is stored under its base type QVRJsonModelPtr. QVariant remembers the exact
        // type it was given, so a TaskData pointer put in directly would be a different type to
        // the reader.
        screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        EXPECT_TRUE(waitUntil([screen] { return screen->loaded(); }, 20000));
        return screen;
    }
    // The sales task's members tab, shown with its two members loaded.
    TaskDetailManViewController *showMembersTab()
    {
        // Failures in this helper are non-fatal, so wrapping the call in ASSERT_NO_FATAL_FAILURE
        // does not catch a missing tab. Callers have to test the returned pointer as well.
        TaskDetailViewController *detail = open(kSales);
        auto *members = qobject_cast<TaskDetailManViewController *>(detail->tabScreen(TaskDetailViewController::Man));
        EXPECT_NE(members, nullptr);
        if (!members)
            return nullptr;
        // The list is tested for presence before its size, because it holds no value until the
        // members have loaded.
        EXPECT_TRUE(waitUntil([&] { return members->manDatas() && members->manDatas()->size() == 2; }, 20000));
        // The loaded task may pick its own first tab: press the members tab until it shows.
        EXPECT_TRUE(waitUntil([&] {
            // The press is part of the polled condition, so it is repeated on every round until
            // the tab is visible. A single press could be overridden by a load that finishes after
            // it.
            ScreenTestHelpers::pressButton(detail, QStringLiteral("btnMan"));
            return members->isVisible();
        }, 5000));
        return members;
    }
    TaskDetailPorgressViewController *progressOf(TaskDetailViewController *detail, qsizetype atLeast)
    {
        // The cast gives null for a missing or different tab. The condition below checks for that,
        // so a wrong tab ends in a failed wait and a null result instead of a crash.
        auto *tab = qobject_cast<TaskDetailPorgressViewController *>(detail->tabScreen(TaskDetailViewController::Progress));
        // atLeast is a lower bound, and the condition does not tell stored entries from the
        // server's. A test that depends on the server's answer has to wait for that separately.
        EXPECT_TRUE(waitUntil([&] { return tab && tab->progressDatas() && tab->progressDatas()->size() >= atLeast; }, 20000));
        return tab;
    }
    static QStringList rpIds(const TaskDetailPorgressViewController *tab)
    {
        // A list that has not loaded counts as empty here. value_or returns its own list, which
        // the range-for keeps alive for the whole loop.
        QStringList out;
        for (const Entry &e : tab->progressDatas().value_or(TaskDetailPorgressViewController::Entries()))
            out.append(e->rpId);
        return out;
    }
    static Entry entryOf(const TaskDetailPorgressViewController *tab, const QString &rpId)
    {
        // Needs a loaded list, since it is dereferenced unchecked; progressOf waits for that. The
        // result points at the tab's own entry, so later changes to its replies show through it.
        // An unknown id gives null.
        for (const Entry &e : *tab->progressDatas())
            if (e->rpId == rpId)
                return e;
        return nullptr;
    }
};

TEST_F(TaskDetailTabsTest, ProgressShowsTheServerPageNewestFirstAndPagesByNextId)
{
    // Sixteen entries with wangqiang's eleven: two pages of ten.
    for (int i = 0; i < 11; ++i)
        tasksGateway->apply(QJsonObject{{"action", "progress"}, {"tkId", kSales}, {"from", "10003"}, {"text", QStringLiteral("第%1条").arg(i)}});
    // Eleven entries added to the five already there make sixteen: ten on the first page and six
    // on the second.
    TaskDetailPorgressViewController *tab = progressOf(open(kSales), 10);
    ASSERT_NE(tab, nullptr);
    QStringList ids = rpIds(tab);
    EXPECT_EQ(ids.size(), 10);
    // Order is judged by id, strictly falling, so a duplicate would fail too. The ids are compared
    // as 64-bit numbers because values such as 7100000001 do not fit in 32 bits.
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids.at(i - 1).toLongLong(), ids.at(i).toLongLong());
    EXPECT_EQ(gateway.requests(703).last().value("prViewType"), QStringLiteral("2"));
    // The paging key is the id of the last entry shown, the smallest so far; the next page
    // continues below it.
    EXPECT_EQ(tab->nextId().toLongLong(), ids.last().toLongLong());

    bool more = false;
    // The callback passes the raw page to mayHaveMore. With six entries on a page of ten the
    // answer should be false, so the list would stop asking.
    tab->loadDataFromService(tab->nextId(), [&](const QVariant &page) { more = tab->mayHaveMore(page); });
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas()->size() == 16; }, 20000));
    EXPECT_FALSE(more);
    // ids was copied before the second page arrived, so its last element is still the end of the
    // first page, which is the key the request must have carried.
    EXPECT_EQ(gateway.requests(703).last().value("nextId"), ids.last());
    // The oldest entry comes with its reply, stored with it.
    EXPECT_EQ(entryOf(tab, "7100000001")->replys.value_or(TaskDetailPorgressViewController::Entries()).size(), 1);

    // Scrolling the list slides the container's header away; the top brings
    // it back.
    auto *detail = qobject_cast<TaskDetailViewController *>(tab->fatherController());
    ASSERT_NE(detail, nullptr);
    // Scrolling is tested after the second page is in, when the list is long enough to move well
    // away from its top.
    tab->tableView()->scrollToRow(IndexPath{1, 12});
    ScreenTestHelpers::settle();
    EXPECT_TRUE(detail->headHidden());
    // An offset of 10 is almost at the top and the header still stays away. Only offset 0 brings
    // it back, so a small upward scroll does not make it flicker.
    tab->tableView()->setContentOffsetY(10);
    EXPECT_TRUE(detail->headHidden());
    tab->tableView()->setContentOffsetY(0);
    EXPECT_FALSE(detail->headHidden());

    // A later visit shows the newest ten stored entries at once; a refused
    // first page leaves them.
    gateway.on(703, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}}; });
    TaskDetailPorgressViewController *again = progressOf(open(kSales), 10);
    ASSERT_NE(again, nullptr);
    // The first visit made two requests, one for each page. The third is the refused one from this
    // visit, so waiting for it makes sure the refusal really took place.
    EXPECT_TRUE(waitUntil([&] { return gateway.requests(703).size() >= 3; }, 20000));
    // Lets the refusal be handled before the list is compared; otherwise the check could pass on
    // the stored entries before the answer had any chance to clear them.
    ScreenTestHelpers::settle();
    // Sixteen entries were loaded earlier, yet only the first ten ids are expected: a new visit
    // starts again at one page.
    EXPECT_EQ(rpIds(again), ids);
}

TEST_F(TaskDetailTabsTest, TheBannerOpensTheUnreadProgressNoticesWithTheirAuthorsNameAndAvatar)
{
    // Done before the task is opened, so that the message screens are registered by the time the
    // banner is pressed.
    registerMessageScreens();
    // lina has an avatar; she and wangqiang reported progress on the sales task.
    ASSERT_NO_FATAL_FAILURE(giveAvatar(QStringLiteral("10002"), QStringLiteral("lina_logo")));
    // The at values set the order the notices are expected in. With 3000 for lina, 2000 for
    // wangqiang and 1000 for the task message below, newest first reads lina, wangqiang, lina.
    const struct {
        QString from;
        QString rpId;
        QString at;
    } notices[] = {{"10002", "9100000001", "3000"}, {"10003", "9100000002", "2000"}};
    for (const auto &n : notices) {
        auto m = taskMessage(705,
                             QJsonObject{{"tkId", kSales}, {"rpId", n.rpId}, {"mid", n.from}, {"content", "样品已寄出"},
                                         {"cDate", "1700000000500"}, {"prId", "0"}},
                             4);
        // belongId ties the message to the sales task, and setCoId to the company. Both are set
        // before keep, so the kept message already carries them.
        m->belongId = kSales;
        m->gmtCreate = n.at;
        m->setCoId(kCoId);
        keep(m);
    }
    // And the task itself, last changed by lina.
    auto assigned = taskMessage(704, QJsonObject{{"tkId", kSales}, {"title", "整理季度销售报表"}, {"mdId", "10002"}}, 3);
    assigned->belongId = kSales;
    assigned->gmtCreate = QStringLiteral("1000");
    assigned->setCoId(kCoId);
    keep(assigned);
    TaskDetailPorgressViewController *tab = progressOf(open(kSales), 1);
    ASSERT_NE(tab, nullptr);
    // Two progress notices and one task message are waiting, hence the banner's count of three.
    // lina is expected twice because senders are listed per message and not merged per person.
    ScreenTestHelpers::settle();
    // lina's avatar is asked for; wangqiang has none and keeps the placeholder.
    expectBannerOpensSenders(tab->tableView(), window.get(), QStringLiteral("3条新消息"),
                             {QStringLiteral("李娜"), QStringLiteral("王强"), QStringLiteral("李娜")},
                             {QStringLiteral("lina_logo"), QString(), QStringLiteral("lina_logo")});
}

TEST_F(TaskDetailTabsTest, DeletingAnEntryOrReplyAsksTheServerAndARefusalPutsItBack)
{
    // The first part runs against the gateway's usual handler, which accepts the delete; the
    // refusal is installed only for the second part.
    TaskDetailPorgressViewController *tab = progressOf(open(kSales), 4);
    ASSERT_NE(tab, nullptr);
    const qsizetype count = tab->progressDatas()->size();

    // A reply: wangqiang's under lina's first entry.
    const Entry root = entryOf(tab, "7100000001");
    ASSERT_TRUE(root && root->replys && root->replys->size() == 1);
    // The reply is gone before the server has answered, which is why the next check needs no wait.
    // It can be seen through root because root is the same object the tab holds.
    tab->deleteProgress(root->replys->first());
    EXPECT_TRUE(root->replys->isEmpty());
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(708).size() == 1; }, 20000));
    // Ids above 2^31 go whole.
    EXPECT_EQ(gateway.requests(708).last().value("rpId"), QStringLiteral("7100000002"));

    // Refused: the entry comes back at its place.
    gateway.on(708, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "没有权限删除该进展"}}; });
    // Taken after the reply was deleted and before the entry is, so it holds the exact order a
    // refused delete has to restore.
    const QStringList before = rpIds(tab);
    tab->deleteProgress(root);
    // The entry also leaves the list at once. Checking count - 1 here gives the later wait for
    // count a meaning: the entry was really away and came back.
    EXPECT_EQ(tab->progressDatas()->size(), count - 1);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(708).size() == 2; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas()->size() == count; }, 20000));
    // Compares the whole order and not only the number, so an entry put back at the end or at the
    // top would fail.
    EXPECT_EQ(rpIds(tab), before);
}

TEST_F(TaskDetailTabsTest, AnEntryStillUploadingComesFirstAndItsDeleteStaysLocal)
{
    // The member's outbox: a root of this task being sent, one of another
    // task, and a reply being sent under lina's first entry.
    const auto record = [&](qint64 transport, const QJsonObject &entity, quint64 status) {
        // The records are written to the store directly and before the screen opens, so the tab
        // finds them on its first load. Nothing is sent through the outbox in this test.
        auto r = std::make_shared<PelmoMsgSenderModel>();
        r->setTransportId(transport);
        r->setUserMid(kMid);
        r->setCoId(kCoId);
        r->msgType = 6;
        r->setTransportStatus(status);
        r->entity = json(entity);
        EXPECT_TRUE(db()->insertToDB(r));
        return r;
    };
    // The three records differ in how they are placed: 801 is a root of this task, 802 a root of
    // another task, and 803 names its parent in prId. Only 801 may appear as an entry of its own.
    record(801, QJsonObject{{"tkId", kSales}, {"root", true}, {"content", "发送中"}, {"mid", kMid}}, 1);
    record(802, QJsonObject{{"tkId", kMeeting}, {"root", true}, {"content", "别的任务"}, {"mid", kMid}}, 1);
    record(803, QJsonObject{{"tkId", kSales}, {"prId", "7100000001"}, {"content", "回复中"}, {"mid", kMid}}, 1);
    TaskDetailPorgressViewController *tab = progressOf(open(kSales), 5);
    ASSERT_NE(tab, nullptr);
    // Waits until the list comes from the server. The entry being sent has to survive that
    // replacement, and checking earlier would only prove what the store read gives.
    ASSERT_TRUE(waitUntil([&] { return UIViewControllerPelmo::dataSource(tab) == UIViewControllerPelmo::kDataSourceServer; }, 20000));
    const Entry pending = tab->progressDatas()->first();
    EXPECT_EQ(pending->content, QStringLiteral("发送中"));
    EXPECT_TRUE(pending->local);
    // Exactly one local entry proves that 802 was filtered out by its task and that 803 was not
    // listed as a root.
    EXPECT_EQ(std::count_if(tab->progressDatas()->cbegin(), tab->progressDatas()->cend(),
                            [](const Entry &e) { return e->local; }),
              1);

    // From the store, the reply being sent hangs under its entry.
    tab->loadDataFromDB(QVariant(), {});
    const auto replies = entryOf(tab, "7100000001")->replys.value_or(TaskDetailPorgressViewController::Entries());
    ASSERT_FALSE(replies.isEmpty());
    EXPECT_EQ(replies.last()->content, QStringLiteral("回复中"));

    tab->deleteProgress(tab->progressDatas()->first());
    ScreenTestHelpers::settle();
    // The first place now belongs to an entry from the server, so the local one left the list
    // without an answer being needed.
    EXPECT_FALSE(tab->progressDatas()->first()->local);
    EXPECT_TRUE(gateway.requests(708).isEmpty());
    // The outbox record has to go as well. If it stayed in the table, the next read of the store
    // would bring the deleted entry back.
    EXPECT_EQ(db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("transportId=?"), {QStringLiteral("801")})), 0);
}

TEST_F(TaskDetailTabsTest, StartingAnotherVoiceStopsTheFirst)
{
    TaskDetailPorgressViewController *tab = progressOf(open(kSales), 2);
    ASSERT_NE(tab, nullptr);
    const Entry a = tab->progressDatas()->at(0);
    const Entry b = tab->progressDatas()->at(1);
    tab->voicePlayViewPalySoundAction(nullptr, a, {});
    // The state is set to 1 by hand, so that the 0 expected after the second start can only come
    // from the controller resetting the first entry.
    a->soundStatu = 1;
    tab->voicePlayViewPalySoundAction(nullptr, b, {});
    EXPECT_EQ(a->soundStatu, 0);
    EXPECT_EQ(tab->playData(), b);
    b->soundStatu = 1;
    // The status call names no entry. It applies to the one held by playData, which is b at this
    // point, so b's state is the one reset.
    tab->PlayStatus(2);
    EXPECT_EQ(b->soundStatu, 0);
    // Stopping also lets go of the current entry, so a later status call has no old entry to
    // change.
    tab->voicePlayViewStopPalySoundAction(nullptr, b);
    EXPECT_EQ(tab->playData(), nullptr);
}

TEST(TaskProgressRows, HeightsAndStatesFollowTheEntry)
{
    auto reply = [](const QString &text) {
        auto r = std::make_shared<TaskProgressData>();
        r->content = text;
        r->mid = QStringLiteral("10002");
        return r;
    };
    auto entry = std::make_shared<TaskProgressData>();
    entry->root = true;
    entry->content = QStringLiteral("今天去客户现场核对了数字");
    // Baseline height with text only. Later checks add to this number instead of fixing a pixel
    // value, so they hold whatever the font's line height is.
    const float plain = TaskProgressRootTableViewCell::calculate(*entry);
    // Without replies the area is 0 high and not 7: the padding exists only when there is
    // something to pad.
    EXPECT_EQ(TaskProgressRootTableViewCell::heightForReply(*entry), 0);

    // Replies: 7 plus their heights, each 4 above its text; once more the
    // gap the row keeps above the area.
    entry->replys = QList<std::shared_ptr<TaskProgressData>>{reply("收到"), reply("好的，我来补充")};
    float replies = 7;
    for (const auto &r : *entry->replys)
        replies += TaskProgressChildTableViewCell::calculate(*r);
    EXPECT_FLOAT_EQ(TaskProgressRootTableViewCell::heightForReply(*entry), replies);
    // The 7 counts twice: once inside replies and once as the gap above the area. With reply
    // heights h1 and h2 the row is plain + 7 + (7 + h1 + h2).
    EXPECT_FLOAT_EQ(TaskProgressRootTableViewCell::calculate(*entry), plain + 7 + replies);
    EXPECT_GT(TaskProgressChildTableViewCell::calculate(*reply(QStringLiteral("收到"))), 4);

    // A place adds its line.
    entry->addr = QStringLiteral("北京市海淀区中关村大街27号");
    entry->adName = QStringLiteral("中关村大厦");
    // The place adds a fixed 30 whatever the length of the address, and leaves the reply part
    // unchanged.
    EXPECT_FLOAT_EQ(TaskProgressRootTableViewCell::calculate(*entry), plain + 30 + 7 + replies);

    TableView table(TableView::Style::Plain);
    TaskProgressRootTableViewCell cell;
    entry->starLevel = 3;
    cell.configuration(entry);
    // The cell is never put on a screen, so isVisible would be false for all its children.
    // isVisibleTo asks whether the child would show if the cell did.
    EXPECT_TRUE(cell.scoreView()->isVisibleTo(&cell));
    QList<bool> selected;
    for (Button *star : cell.stars())
        selected.append(star->property("selected").toBool());
    // Three stars fill from the left, leaving the last two of the five unselected.
    EXPECT_EQ(selected, (QList<bool>{true, true, true, false, false}));
    EXPECT_TRUE(cell.btnPlace()->isVisibleTo(&cell));
    // The constant is the reply height plus 59. The bare entry below gives 59 alone, which shows
    // that this part does not depend on the replies.
    EXPECT_EQ(cell.replyAreaConstant(), int(replies) + 59);
    // The cell supplies the rows of its own reply list, one for each reply, and answers without
    // needing the table.
    EXPECT_EQ(cell.numberOfRowsInSection(nullptr, 0), 2);

    // Reused for an entry without stars or place.
    auto bare = std::make_shared<TaskProgressData>();
    bare->root = true;
    bare->content = QStringLiteral("语音说明一下口径");
    // The same cell is configured again on purpose. Stars, place and reply area were all set by
    // the first entry, so configuration has to clear them and not only fill in what an entry has.
    cell.configuration(bare);
    EXPECT_FALSE(cell.scoreView()->isVisibleTo(&cell));
    EXPECT_FALSE(cell.btnPlace()->isVisibleTo(&cell));
    EXPECT_EQ(cell.replyAreaConstant(), 59);
}

TEST(TaskProgressRows, MentionTokensReadAsNames)
{
    // Entries from the server carry the tokens the composer sent.
    expectMentionTokensReadAsNames<TaskProgressData, TaskProgressRootTableViewCell, TaskProgressChildTableViewCell>(
        QStringLiteral("@[王强:wangqiang] 数字已核对，@[标签：财务：4] 请确认"),
        QStringLiteral("@王强 数字已核对，@财务 请确认"));
}

TEST_F(TaskDetailTabsTest, FilesListNewestFirstAndADeleteNeedsTheServer)
{
    TaskDetailViewController *detail = open(kSales);
    auto *files = qobject_cast<TaskDetailFileViewController *>(detail->tabScreen(TaskDetailViewController::File));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(waitUntil([&] { return files->fileDatas().size() == 4; }, 20000));
    // The size is compared as text, since that is how the request carries it, and against pageRows
    // so the test follows the tab's own page size.
    EXPECT_EQ(gateway.requests(720).last().value("size"), QString::number(TaskDetailFileViewController::pageRows()));
    // Rows are held as variants that may be a stored file or an upload still in the outbox, so the
    // type has to be checked before the row is used as a file.
    const auto newest = std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(files->fileDatas().first()));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->name, QStringLiteral("meeting.mp4"));

    // Refused: the row stays; accepted: it goes.
    gateway.on(721, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "没有权限删除该文件"}}; });
    files->deleteFile(newest);
    // deleteFile only raises a question. The request goes out after the confirm button is pressed,
    // so each delete here needs this step.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(721).size() == 1; }, 20000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(files->fileDatas().size(), 4);
    // Installs the task gateway's own handlers again, replacing the refusal, so the same delete
    // can now succeed.
    tasksGateway->install();
    files->deleteFile(newest);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return files->fileDatas().size() == 3; }, 20000));
    EXPECT_EQ(gateway.requests(721).last().value("tfId"), newest->tfId);
}

// A file row's "刚刚" is told anew when its tab is chosen again and when the
// member comes back to the task.
TEST_F(TaskDetailTabsTest, AFileRowsAgeIsToldAnewWhenItShowsAgain)
{
    const qint64 made = QDateTime::currentSecsSinceEpoch();
    // Twenty seconds after the file was made, which still reads as just now.
    qint64 now = made + 20;
    // The clock reads now through a reference, so adding to the variable moves time on without
    // sleeping.
    QVRTimeUtil::setClock([&now] { return now; });
    // Declared after now, so it is destroyed first: the clock is reset before the variable it
    // refers to goes away, even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { QVRTimeUtil::setClock({}); });
    gateway.on(720, [made](const GatewayRequest &) {
        return QJsonObject{{"ret", 0},
                           {"list", QJsonArray{QJsonObject{{"tfId", "1"}, {"name", "new.txt"}, {"url", "zo/t/new.txt"},
                                                           {"type", "4"}, {"mid", "10002"},
                                                           {"cdate", QString::number(made * 1000)}}}}};
    });
    TaskDetailViewController *detail = open(kSales);
    auto *files = qobject_cast<TaskDetailFileViewController *>(detail->tabScreen(TaskDetailViewController::File));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("文件")));
    ASSERT_TRUE(waitUntil([&] { return files->fileDatas().size() == 1; }, 20000));
    ScreenTestHelpers::settle();
    const auto ageShown = [&] {
        // The row is looked up anew on each call, since a reload may have replaced the cell. A
        // missing or hidden cell gives an empty text, which fails the contains checks.
        auto *cell = qobject_cast<FileSingleTableViewCell *>(files->tableView()->cellForRow({0, 0}));
        return cell && cell->isVisible() ? cell->size()->text() : QString();
    };
    ASSERT_TRUE(ageShown().contains(QStringLiteral("刚刚"))) << qPrintable(ageShown());

    ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("进展")));
    // Time moves while another tab is showing. The age is now 20 + 120 = 140 seconds, two full
    // minutes, and only showing the row again can bring the text up to date.
    now += 120;
    ASSERT_TRUE(ScreenTestHelpers::pressButton(detail, QStringLiteral("文件")));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ageShown().contains(QStringLiteral("2分钟前"))) << qPrintable(ageShown());

    detail->navigationController()->pushViewController(new ViewController, false);
    ScreenTestHelpers::settle();
    // Now 200 seconds, three full minutes. This time the whole task screen is covered by another
    // one, so the tab itself is never chosen again.
    now += 60;
    detail->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ageShown().contains(QStringLiteral("3分钟前"))) << qPrintable(ageShown());
}

TEST_F(TaskDetailTabsTest, ThreeFilesPickedAtOnceShowAtTheTopAndComeBackAsTheTasksFiles)
{
    auto *hub = PelmoMainModule::mainModule();
    const auto savedOutbox = hub->msgSenderMoudle();
    // A sender module of its own keeps this test's uploads apart from whatever the shared one
    // holds. The guard puts the old one back on every way out, including a failed ASSERT.
    hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    const auto restore = qScopeGuard([&] { hub->setMsgSenderMoudle(savedOutbox); });
    TaskDetailViewController *detail = open(kSales);
    auto *files = qobject_cast<TaskDetailFileViewController *>(detail->tabScreen(TaskDetailViewController::File));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(waitUntil([&] { return files->fileDatas().size() == 4; }, 20000));
    QVariantList picked;
    for (const char *name : {"notes.txt", "plan.pdf", "minutes.docx"}) {
        const QString target = AppFolders::documentsSubfolder(QStringLiteral("picked")) + QLatin1Char('/') + QLatin1String(name);
        // QFile::copy does not overwrite, so a file left by an earlier run would make the copy
        // fail.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("files/")) + QLatin1String(name), target));
        picked.append(target);
    }
    files->uploadFiles(picked);
    // Checked without waiting: the three uploads join the four files as soon as they are picked, 4
    // + 3 = 7.
    ASSERT_EQ(files->fileDatas().size(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(files->fileDatas().at(i))), nullptr);
    // Each file attached on its own, with the task's id.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(728).size() == 3; }, 15000));
    EXPECT_EQ(gateway.requests(728).first().value("tkId"), kSales);
    ASSERT_TRUE(waitUntil([&] {
        // One copy of the list is used for the size and for both iterators, so they all belong to
        // the same list. The size must still be 7 when the uploads have turned into files, which
        // rules out an upload standing beside its finished file.
        const QVariantList rows = files->fileDatas();
        return rows.size() == 7 && std::all_of(rows.cbegin(), rows.cend(), [](const QVariant &row) {
                   return std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(row)) != nullptr;
               });
    }, 15000));
}

TEST_F(TaskDetailTabsTest, ARefusedPrincipalChangeOrAddPutsTheTaskBack)
{
    TaskDetailViewController *detail = open(kSales);
    auto *members = qobject_cast<TaskDetailManViewController *>(detail->tabScreen(TaskDetailViewController::Man));
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(waitUntil([&] { return members->manDatas() && members->manDatas()->size() == 2; }, 20000));
    EXPECT_TRUE(members->couldEdit());
    const auto lina = ContactData::getContact(QStringLiteral("10002"), kCoId);
    ASSERT_NE(lina, nullptr);

    gateway.on(727, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "没有权限"}}; });
    gateway.on(725, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "没有权限"}}; });
    // The change is shown before the server answers. lina was not a member, so making her
    // principal also adds her, and the list goes from two to three.
    members->changePrincipal(lina);
    EXPECT_EQ(members->task()->prinId, QStringLiteral("10002"));
    EXPECT_EQ(members->manDatas()->size(), 3);
    ASSERT_TRUE(waitUntil([&] { return members->task()->prinId == QStringLiteral("10001"); }, 20000));
    // The refusal has to undo both effects, the principal and the added member; restoring only the
    // id would leave lina in the list.
    EXPECT_EQ(members->manDatas()->size(), 2);
    EXPECT_EQ(gateway.requests(727).last().value("prin"), QStringLiteral("10002"));

    members->_addContacts({lina}, nullptr);
    EXPECT_EQ(members->manDatas()->size(), 3);
    ASSERT_TRUE(waitUntil([&] { return members->manDatas()->size() == 2; }, 20000));
    EXPECT_EQ(gateway.requests(725).last().value("tmans"), QStringLiteral("10002"));

    // Accepted: the server's members again.
    tasksGateway->install();
    members->_addContacts({lina}, nullptr);
    // The first member request came from opening the tab and the second follows the accepted add.
    // The list is tested for presence again because it may be without a value during the reload.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(724).size() >= 2 && members->manDatas() && members->manDatas()->size() == 3; }, 20000));
}

TEST_F(TaskDetailTabsTest, TheMemberListSearchesEveryNameAndOffersRemovalByRight)
{
    const auto wang = ContactData::getContact(QStringLiteral("10003"), kCoId);
    const auto me = ContactData::getContact(QStringLiteral("10001"), kCoId);
    ASSERT_TRUE(wang && me);
    const QList<std::shared_ptr<ContactData>> people{me, wang};
    // An empty search matches nobody rather than everybody.
    EXPECT_TRUE(MembersListScreen::matching(people, QString()).isEmpty());
    EXPECT_EQ(MembersListScreen::matching(people, wang->displayName()), QList<std::shared_ptr<ContactData>>{wang});
    // Found by a part of the mobile or e-mail only, once.
    EXPECT_EQ(MembersListScreen::matching(people, QStringLiteral("912345")), QList<std::shared_ptr<ContactData>>{wang});
    EXPECT_EQ(MembersListScreen::matching(people, QStringLiteral("wangqiang@")), QList<std::shared_ptr<ContactData>>{wang});
    // Both people share this part of the address, so the search returns each of them once.
    EXPECT_EQ(MembersListScreen::matching(people, QStringLiteral("zo8.example")).size(), 2);

    // Editors see "移除" on others only; a viewer on nobody.
    TaskData task;
    task.cId = QStringLiteral("10002");
    task.prinId = QStringLiteral("10001");
    task.setCoId(kCoId);
    // The login member is this task's principal and may therefore edit. wang can be removed, while
    // the next line shows that the same editor gets no such button on his own row.
    EXPECT_EQ(TaskMemberListTableViewCell::rightButtonTitles(&task, *wang), QStringList{QStringLiteral("移除")});
    EXPECT_TRUE(TaskMemberListTableViewCell::rightButtonTitles(&task, *me).isEmpty());
    task.prinId = QStringLiteral("10003");
    // The principal and the company have both changed and the creator id is someone else's, so
    // nothing gives the login member a right to edit this task.
    task.setCoId(QStringLiteral("20002"));
    EXPECT_TRUE(TaskMemberListTableViewCell::rightButtonTitles(&task, *wang).isEmpty());
}

// The members row is a tap target as a whole: beside the avatars too, where
// the grid has no item, the finger opens the member list.
TEST_F(TaskDetailTabsTest, ATapBesideTheAvatarsOpensTheMemberList)
{
    TaskDetailManViewController *members = nullptr;
    ASSERT_NO_FATAL_FAILURE(members = showMembersTab());
    ASSERT_TRUE(members && members->isVisible());
    // The row and its grid come with the tab's layout, later on a busy machine.
    CollectionView *grid = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        ScreenTestHelpers::settle();
        TableViewCell *row = members->tableView()->cellForRow(IndexPath{0, 1});
        // Set again on every round, so a grid found in a row that has since been rebuilt is not
        // carried over.
        grid = row ? row->findChild<CollectionView *>(QStringLiteral("collectionView")) : nullptr;
        return grid && grid->isVisible();
    }, 5000)) << "tab shown " << members->isVisible() << " row " << (members->tableView()->cellForRow(IndexPath{0, 1}) != nullptr)
               << " grid " << (grid != nullptr) << " rows " << members->tableView()->numberOfRowsInSection(0);
    // Two avatars and the add cell sit on the left; the right end is empty.
    const QPoint empty(grid->viewport()->width() - 12, grid->viewport()->height() / 2);
    // Makes sure the point is really bare. If an item lay there, the click would test the item's
    // own action and not the row's.
    ASSERT_EQ(grid->viewport()->childAt(empty), nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_TRUE(waitUntil([&] {
        return qobject_cast<TaskMembersListViewController *>(ScreenTestHelpers::topScreen(window.get())) != nullptr;
    }, 5000));
}

// A member renamed while the members tab shows: the principal's row and the
// members' grid read the new name with no input from the viewer.
TEST_F(TaskDetailTabsTest, TheMembersTabFollowsARename)
{
    TaskDetailManViewController *members = nullptr;
    ASSERT_NO_FATAL_FAILURE(members = showMembersTab());
    ASSERT_TRUE(members && members->isVisible());
    // Collects the text of every label that shows in the tab, so the check covers the principal's
    // row and the grid without depending on how either is built.
    const auto shown = [&] {
        ScreenTestHelpers::settle();
        QStringList texts;
        for (QWidget *w : members->tableView()->findChildren<QWidget *>())
            if (auto *label = qobject_cast<Label *>(w); label && label->isVisibleTo(members))
                texts.append(label->text());
        return texts.join(u'|');
    };
    const QStringList everyone = {QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("10003")};
    QStringList before;
    for (const auto &person : *members->manDatas())
        before.append(person->displayName());
    // The old name has to be on screen first; otherwise a tab that was merely slow to load could
    // show the new name without ever having followed a change.
    ASSERT_TRUE(waitUntil([&] { return shown().contains(before.first()); }, 5000)) << qPrintable(shown());

    // Every colleague renamed in the store, as a contacts update stores them.
    for (const QString &mid : everyone) {
        auto renamed = std::dynamic_pointer_cast<CompanyContactData>(ContactData::getContact(mid, kCoId));
        ASSERT_TRUE(renamed);
        // The copy is renamed, not the contact that was looked up. The tab may hold that same
        // object, and changing it would let the new name appear without any update.
        auto fresh = std::make_shared<CompanyContactData>(*renamed);
        fresh->mName = renamed->mName + QStringLiteral("新");
        ASSERT_TRUE(fresh->updateToStorage());
        // Comes after the store update: cleared earlier, the cache could be filled again with the
        // old name.
        contactStore->clearCacheForMid(mid, kCoId);
    }
    // Announced once, after all three are stored, so a refresh that follows finds every new name.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
    for (const QString &name : std::as_const(before))
        EXPECT_TRUE(waitUntil([&] { return shown().contains(name + QStringLiteral("新")); }, 5000))
            << qPrintable(name) << " in " << qPrintable(shown());
}

// The members tab's principal row and its publisher line take the chosen
// size and show whole; at the standard size they keep their boxes.
TEST_F(TaskDetailTabsTest, ThePrincipalsRowShowsWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Created before the screen so that the screen is built at this size, and kept until the
        // end of the round.
        ChosenFontSize chosen(c.size);
        TaskDetailManViewController *members = showMembersTab();
        ASSERT_NE(members, nullptr);
        ScreenTestHelpers::settle();
        TableViewCell *row = members->tableView()->cellForRow(IndexPath{0, 0});
        ASSERT_NE(row, nullptr);
        const Label *caption = nullptr;
        // The caption is found by its wording, while the name and the button are found by object
        // name.
        for (const Label *label : row->findChildren<Label *>())
            if (label->text() == QStringLiteral("负责人"))
                caption = label;
        const auto *name = row->findChild<Label *>(QStringLiteral("principalName"));
        const auto *change = row->findChild<Button *>(QStringLiteral("chargeMan"));
        ASSERT_TRUE(caption && name && change);
        EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(15));
        EXPECT_EQ(members->companylab()->font().pixelSize(), ChosenFontScale::rounded(12));
        // text() returns the label's full text and QLabel::text() what is drawn, so the two are
        // equal only when nothing was cut.
        EXPECT_EQ(caption->QLabel::text(), caption->text());
        EXPECT_GE(name->width(), UIStyle::textWidth(name->font(), name->text()));
        // Together with the next check this fixes the order caption, name, button from left to
        // right with no overlap, which larger fonts could otherwise cause.
        EXPECT_LE(caption->geometry().right(), name->x());
        EXPECT_LE(name->geometry().right(), change->x());
        EXPECT_EQ(change->shownTitle(), QStringLiteral("更换"));
        EXPECT_GE(change->height(), QFontMetrics(change->font()).ascent() + QFontMetrics(change->font()).descent() - 3);
        if (c.size == 16) {
            const int w = row->contentView()->width();
            const int h = row->contentView()->height();
            // At the standard size the layout is exact: the caption takes x 15 to 75 and the name
            // starts 5 further on. The button, 60 wide and starting at w - 75, leaves the same
            // margin of 15 on the right.
            EXPECT_EQ(caption->geometry(), QRect(15, 0, 60, h));
            EXPECT_EQ(name->x(), 80);
            EXPECT_EQ(change->geometry(), QRect(w - 75, (h - 30) / 2, 60, 30));
        }
        // The window is closed while the chosen size still applies, so this round's screen never
        // sees the size change back.
        window.reset();
    }
}

// The info tab's times at 320: whole beside their captions, on a second line
// when the size leaves no room for them on one.
TEST_F(TaskDetailTabsTest, TheInfoTabsTimesShowWholeAtEverySizeAndWidth)
{
    for (const FontSizeCase &c : kFontSizes) {
        for (const int width : {320, 375}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.name).arg(width).toStdString());
            ChosenFontSize chosen(c.size);
            TaskDetailViewController *detail = open(kMeeting);
            // The resize comes after opening, so the tab has to lay itself out again for the new
            // width.
            window->resize(width, 568);
            ScreenTestHelpers::settle();
            auto *tab = detail->findChild<Button *>(QStringLiteral("btnDetail"));
            ASSERT_TRUE(tab && tab->isVisible());
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            ASSERT_EQ(detail->currentTab(), TaskDetailViewController::Detail);
            for (const char *name : {"cellBeginTime", "cellEndTime"}) {
                SCOPED_TRACE(name);
                // The tab is built again when the server's copy arrives.
                QWidget *row = nullptr;
                ASSERT_TRUE(waitUntil([&] {
                    // Older copies of the row may still exist beside the new one, so only a row
                    // that shows in the window is taken.
                    for (QWidget *each : detail->findChildren<QWidget *>(QString::fromLatin1(name)))
                        if (each->isVisibleTo(window.get()))
                            row = each;
                    return row != nullptr;
                }));
                ScreenTestHelpers::settle();
                auto *value = row->findChild<Label *>(QString::fromLatin1(name) + QStringLiteral("Value"));
                ASSERT_NE(value, nullptr);
                EXPECT_TRUE(value->text().contains(QLatin1Char(':'))) << value->text().toStdString();
                EXPECT_EQ(value->QLabel::text(), value->text()) << "shown cut";
                // The label must be tall enough for its text wrapped at its actual width, which is
                // what catches a second line that is cut off.
                EXPECT_GE(value->height(), value->heightForWidth(value->width()));
                EXPECT_LE(value->geometry().bottom(), row->height());
                for (const QString &part : value->text().split(QLatin1Char(' '))) {
                    // Each part between spaces has to fit on one line by itself, so a wrap can
                    // fall between date and time but never inside one of them.
                    EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(part));
                }
                if (c.size == 16) {
                    // At the standard size the row keeps its height of 44 at both widths.
                    EXPECT_EQ(row->height(), 44);
                }
            }
            window.reset();
        }
    }
}

TEST_F(TaskDetailTabsTest, RepliesShowNewestFirstFromTheServerAndFromTheStoreAlike)
{
    // Passing rpId makes each of these a reply to that entry rather than a new entry. They are
    // applied in order, so the second one is the newer.
    for (const char *text : {"第一条回复", "第二条回复"})
        ASSERT_EQ(tasksGateway->apply(QJsonObject{{"action", "progress"}, {"tkId", kSales}, {"from", "10003"},
                                                  {"rpId", "7100000001"}, {"text", QString::fromUtf8(text)}})
                      .value("ret")
                      .toInt(),
                  0);
    const auto replies = [](const TaskDetailPorgressViewController *tab) {
        QStringList out;
        // An entry that is not in the list gives no replies, so the wait below simply goes on
        // until it is there.
        if (const Entry root = entryOf(tab, "7100000001"))
            for (const Entry &reply : root->replys.value_or(TaskDetailPorgressViewController::Entries()))
                out.append(reply->content);
        return out;
    };
    TaskDetailPorgressViewController *tab = progressOf(open(kSales), 1);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitUntil([&] { return replies(tab).size() == 3; }, 20000));
    const QStringList fromServer = replies(tab);
    // The third reply is the one the entry already had. Only the two new ones are compared by
    // text, and they must come in reverse order of sending.
    EXPECT_EQ(fromServer.mid(0, 2), (QStringList{"第二条回复", "第一条回复"}));

    // A later visit whose first page is refused shows what the store read.
    gateway.on(703, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}}; });
    // The count is taken before the second visit, so the wait below means one more request,
    // however many the first visit made.
    const qsizetype asked = gateway.requests(703).size();
    TaskDetailPorgressViewController *again = progressOf(open(kSales), 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(waitUntil([&] { return gateway.requests(703).size() > asked; }, 20000));
    ScreenTestHelpers::settle();
    // The full list is compared, so the store has to give the same three replies in the same order
    // as the server did.
    EXPECT_EQ(replies(again), fromServer);
}
