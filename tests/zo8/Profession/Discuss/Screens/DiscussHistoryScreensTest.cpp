// The server history browser and the history search against the fake
// gateway: paging both ways, highlighting a hit, withdraw and delete rights,
// and searching.

#include "DiscussChatScreensFixture.h"

#include "Profession/Discuss/Screens/DiscussProgressSearchViewController.h"
#include "Profession/Discuss/Screens/DiscussRemoteProgressViewController.h"
#include "Profession/Discuss/Screens/DiscussChatSupport.h"
#include "Core/Screens/ControllerManager.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "ui/SearchBar.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "component/control/QVRNavBarTitleRemindViewController.h"

#include <QThread>

namespace {

// Builds a browser that is not shown yet, so a test can set everything before the first page is
// asked for. Without prevId it starts at the newest messages; with prevId and selectId it starts
// at a search hit.
DiscussRemoteProgressViewController *browserFor(const std::shared_ptr<DiscussData> &discussion,
                                               const QVariant &prevId = {}, const QVariant &selectId = {})
{
    auto *screen = qobject_cast<DiscussRemoteProgressViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(DiscussRemoteProgressViewController::kIdentifier));
    screen->setProperty("tkData", QVariant::fromValue(discussion));
    screen->setProperty("couldSearch", true);
    // An id that was not given is left unset on the screen, rather than written as an invalid
    // value.
    if (prevId.isValid())
        screen->setProperty("prevId", prevId);
    if (selectId.isValid())
        screen->setProperty("selectId", selectId);
    return screen;
}

}  // namespace

class DiscussHistoryTest : public DiscussChatScreensTest {};

// Walks the 15 weekly messages in both directions. The first page brings the newest 10, an earlier
// pull the other 5, and a later pull brings messages that are already there.
TEST_F(DiscussHistoryTest, PagesEarlierAndLaterMessagesOnceEach)
{
    const QStringList all = serverIds(kWeekly);
    ASSERT_EQ(all.size(), 15);
    auto *browser = browserFor(serverDiscussion(kWeekly));
    show(browser);
    ASSERT_TRUE(waitUntil([&] { return browser->chatArray.size() == 10 && !browser->downing(); }, 10000));
    // Ids run from oldest to newest, so the first page is positions 5 to 14 of the 15.
    EXPECT_EQ(ids(browser), all.mid(5));
    EXPECT_EQ(browser->talkType, 1);
    EXPECT_TRUE(browser->headView()->hasMore());
    EXPECT_TRUE(browser->chatArray.last()->showTime || browser->chatArray.first()->showTime);

    // A pull while a page is on its way sends nothing and ends that pull.
    const auto sent = gateway.requests(903).size();
    browser->refreshControlBeginLoad(browser->headView());
    browser->refreshControlBeginLoad(browser->footView());
    EXPECT_FALSE(browser->footView()->loading());
    ASSERT_TRUE(waitUntil([&] { return !browser->downing() && browser->chatArray.size() == 15; }, 10000));
    // Two pulls were made but one request went out: the head pull started a page, and the foot
    // pull came while it was under way.
    EXPECT_EQ(gateway.requests(903).size(), sent + 1);
    // The oldest message shown, at position 5, marks where the earlier page ends. The answer holds
    // positions 0 to 4, which completes the list and leaves nothing earlier to offer.
    EXPECT_EQ(gateway.requests(903).last().value("prevId"), all.at(5));
    EXPECT_EQ(ids(browser), all);
    EXPECT_FALSE(browser->headView()->hasMore());

    // A later page repeating shown messages adds none of them again.
    gateway.on(903, [&](const GatewayRequest &) {
        QJsonArray list;
        // Positions 12 to 14, the last three messages, all of which are on the screen by now.
        for (const QJsonObject &m : discussGateway->messages(kWeekly).mid(12))
            list.append(m);
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    const auto asked = gateway.requests(903).size();
    browser->refreshControlBeginLoad(browser->footView());
    // Waits for the new request as well as for idleness, since a browser that had not begun the
    // load would also look idle.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(903).size() > asked && !browser->downing(); }, 10000));
    EXPECT_EQ(ids(browser), all);
    // The answer brought nothing new, so the foot stops offering more instead of asking for the
    // same messages again and again.
    EXPECT_FALSE(browser->footView()->hasMore());
}

// Opens the browser twice at a chosen message: once at one that exists, and once at an id the
// server does not hold.
TEST_F(DiscussHistoryTest, OpensAtASearchHitOrSaysItIsGone)
{
    const QStringList all = serverIds(kWeekly);
    const qint64 hit = all.at(7).toLongLong();
    // prevId is a bound that is itself left out, so hit + 1 makes the page end with the hit. With
    // hit alone the page would stop one message short of it.
    auto *browser = browserFor(serverDiscussion(kWeekly), hit + 1, hit);
    show(browser);
    ASSERT_TRUE(waitUntil([&] { return !browser->chatArray.isEmpty() && !browser->downing(); }, 10000));
    // The page ends at position 7 of the list, so the hit is the last row and the one marked as
    // selected.
    EXPECT_EQ(ids(browser).last(), all.at(7));
    EXPECT_TRUE(browser->chatArray.last()->selected);
    EXPECT_FALSE(showing(DiscussRemoteProgressViewController::kGoneText));

    // No message has an id as low as 999, so the page comes back empty and the screen has to say
    // so instead of showing a blank list.
    auto *gone = browserFor(serverDiscussion(kWeekly), qint64(1000), qint64(999));
    show(gone);
    ASSERT_TRUE(waitUntil([&] { return showing(DiscussRemoteProgressViewController::kGoneText); }, 10000));
    EXPECT_TRUE(gone->chatArray.isEmpty());
    EXPECT_FALSE(gone->headView()->hasMore());
}

// First tries the rule for who may delete on bare messages, then has the browser delete one
// message with success and one that the server refuses.
TEST_F(DiscussHistoryTest, DeleteRightsAndTheDeletedLine)
{
    using DiscussChatSupport::couldDelete;
    const auto weekly = serverDiscussion(kWeekly);    // managed by the login member
    const auto product = serverDiscussion(kProduct);  // managed by another
    DiscussProgressData own, theirs, envelope;
    own.fromSelf = true;
    theirs.mid = QStringLiteral("10002");
    envelope.fromSelf = true;
    envelope.contentType = DiscussChatSupport::kEnvelopeType;
    // The rows read as follows: one's own message can go at role 1; an envelope stays even for its
    // sender, the manager, at role 4; another's message can go for the discussion's manager at
    // role 1, and for others from role 3 upwards.
    struct Case {
        const DiscussProgressData *message;
        const DiscussData *discussion;
        int role;
        bool expected;
    } cases[] = {
        {&own, product.get(), 1, true},      {&envelope, weekly.get(), 4, false},
        {&theirs, weekly.get(), 1, true},    {&theirs, product.get(), 1, false},
        {&theirs, product.get(), 2, false},  {&theirs, product.get(), 3, true},
        {&theirs, product.get(), 4, true},
    };
    for (const Case &c : cases) {
        // The rule reads the role from the shared contacts object, so it is set anew for each row.
        contacts->role = c.role;
        EXPECT_EQ(couldDelete(*c.message, c.discussion), c.expected) << c.role;
    }
    // Back to role 1, so the deletion below is allowed because the member manages the weekly
    // discussion and not because of a high role.
    contacts->role = 1;

    // The manager deletes a member's message; the stored copy follows.
    auto *browser = browserFor(weekly);
    show(browser);
    ASSERT_TRUE(waitUntil([&] { return browser->chatArray.size() == 10 && !browser->downing(); }, 10000));
    std::shared_ptr<DiscussProgressData> target;
    // Picks a message from someone else that is not deleted and is of plain content. The loop does
    // not stop at a match, so the last one is taken.
    for (const auto &m : browser->chatArray) {
        auto p = std::dynamic_pointer_cast<DiscussProgressData>(m);
        if (p && !p->fromSelf && p->type == 0 && p->contentType == 0)
            target = p;
    }
    ASSERT_TRUE(target);
    // Puts a copy of the shown message into local storage under talkId 77, the number it is read
    // back by later. It keeps the same rpId, the id the delete request sends.
    auto stored = std::make_shared<DiscussProgressData>(*target);
    stored->setUserMid(kMid);
    stored->talkId = 77;
    stored->setPrimaryKey(QString());
    ASSERT_TRUE(stored->inserToStorage());
    // Kept now because the deletion writes the login member's id over target->mid.
    const QString author = target->mid;
    browser->talkTableCellDeleteAction(nullptr, target);
    ASSERT_TRUE(waitUntil([&] { return target->type == 1; }, 10000));
    EXPECT_EQ(gateway.requests(908).last().value("rpId"), target->rpId);
    EXPECT_EQ(target->content, DiscussChatSupport::kDeletedText);
    // The shown message and the stored one differ on purpose here: the one on screen takes the id
    // of the member who deleted it, while the stored row below keeps its author.
    EXPECT_EQ(target->mid, kMid);
    const auto line = storedProgress(77);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, 1);
    EXPECT_EQ(line->content, DiscussChatSupport::kDeletedText);
    EXPECT_EQ(line->mid, author);

    // Refused by the server: nothing changes.
    auto *other = browserFor(product);
    show(other);
    ASSERT_TRUE(waitUntil([&] { return !other->chatArray.isEmpty() && !other->downing(); }, 10000));
    std::shared_ptr<DiscussProgressData> kept;
    for (const auto &m : other->chatArray) {
        auto p = std::dynamic_pointer_cast<DiscussProgressData>(m);
        if (p && !p->fromSelf && p->type == 0)
            kept = p;
    }
    // The product discussion is managed by another member, so the refusal is tried on a message
    // the login member has no right to at role 1.
    ASSERT_TRUE(kept);
    const QString before = kept->content;
    gateway.on(908, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("没有删除权限")}};
    });
    const auto refused = gateway.requests(908).size();
    other->talkTableCellDeleteAction(nullptr, kept);
    // This tells that the request arrived, not that its answer was handled. The wait for the
    // refusal text on the next line does that, and so the unchanged content and type mean
    // something.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(908).size() == refused + 1; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return showing(QStringLiteral("没有删除权限")); }, 10000));
    EXPECT_EQ(kept->content, before);
    EXPECT_EQ(kept->type, 0);
}

// Goes through the life of a search: typing, hits, typing again, opening a hit in the browser, and
// a search the server refuses.
TEST_F(DiscussHistoryTest, SearchListsHitsAndOpensTheBrowserAtOne)
{
    auto *search = qobject_cast<DiscussProgressSearchViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(DiscussProgressSearchViewController::kIdentifier));
    search->setProperty("discuss", QVariant::fromValue(serverDiscussion(kWeekly)));
    show(search);
    TableView *table = search->tableView();
    // Without a keyword the table is empty. Typing gives it one row that offers the search, and a
    // finished search replaces that row with the hits.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    search->searchBar()->setText(QStringLiteral("周五"));
    search->searchBarTextDidChange(QStringLiteral("周五"));
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->cellForRow({0, 0})->textLabel()->text(), QStringLiteral("搜索：“周五”"));

    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete; }, 10000));
    EXPECT_EQ(gateway.requests(903).last().value("keyword"), QStringLiteral("周五"));
    ASSERT_FALSE(search->datas.isEmpty());
    // The loop would pass on an empty list, which is why the hits are asserted to be there first.
    for (const auto &hit : search->datas)
        EXPECT_TRUE(hit->content.contains(QStringLiteral("周五"))) << hit->content.toStdString();
    EXPECT_EQ(table->numberOfRowsInSection(0), search->datas.size());

    // Typing again hides the hits at once.
    search->searchBarTextDidChange(QStringLiteral("周五x"));
    // One row again, the offer to search for the new text; hits of the old keyword must not stand
    // under a changed one.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete; }, 10000));
    search->searchBar()->setText(QStringLiteral("周五"));
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return !search->datas.isEmpty(); }, 10000));

    // Remembered before the tap, to compare with the ids the browser is given.
    const qint64 id = search->datas.first()->rpId.toLongLong();
    ScreenTestHelpers::tapRow(table, {0, 0});
    ScreenTestHelpers::settle();
    auto *browser = qobject_cast<DiscussRemoteProgressViewController *>(nav->topViewController());
    ASSERT_NE(browser, nullptr);
    // The same bound as in the test that opens at a hit: id + 1 lets the page end with the hit
    // itself, which is then the last row and selected.
    EXPECT_EQ(browser->prevId.toLongLong(), id + 1);
    EXPECT_EQ(browser->selectId.toLongLong(), id);
    ASSERT_TRUE(waitUntil([&] { return !browser->chatArray.isEmpty() && !browser->downing(); }, 10000));
    EXPECT_TRUE(browser->chatArray.last()->selected);

    // A refused search keeps the pending row and shows the server's word.
    gateway.on(903, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("搜索暂不可用")}};
    });
    // Takes the browser away so the search screen is on top again for the refused search.
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    search->searchBarTextDidChange(QStringLiteral("周五"));
    search->searchBarSearchButtonClicked();
    EXPECT_TRUE(waitUntil([&] { return showing(QStringLiteral("搜索暂不可用")); }, 10000));
    // An answer with ret -1 does not count as a finished search, so the flag must remain false
    // after the message has been shown.
    EXPECT_FALSE(search->searchComplete);
}

// Starts two searches back to back and delays the answer to the first, so that it may arrive when
// the second is already shown.
TEST_F(DiscussHistoryTest, AnOlderSearchAnswerNeverReplacesANewerOne)
{
    auto *search = qobject_cast<DiscussProgressSearchViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(DiscussProgressSearchViewController::kIdentifier));
    search->setProperty("discuss", QVariant::fromValue(serverDiscussion(kWeekly)));
    show(search);
    // The first keyword is answered late, after the second.
    const auto answer = [hit = discussGateway->messages(kWeekly).first()](const QString &text) {
        // A real message with just its content changed, so each answer has all the fields the
        // screen reads and can be told apart by its text.
        QJsonObject found = hit;
        found.insert("content", text);
        return QJsonObject{{"ret", 0}, {"list", QJsonArray{found}}};
    };
    const QJsonObject older = answer(QStringLiteral("旧的结果"));
    const QJsonObject newer = answer(QStringLiteral("新的结果"));
    // The answers are captured by value, because this handler may still be sleeping when the code
    // that follows has moved on.
    gateway.on(903, [older, newer](const GatewayRequest &r) {
        if (r.value("keyword") == QStringLiteral("旧")) {
            QThread::msleep(1500);
            return older;
        }
        return newer;
    });
    // Called directly and without a wait in between, so the second search starts while the first
    // is unanswered.
    search->loadDatasFromServer(QStringLiteral("旧"));
    search->loadDatasFromServer(QStringLiteral("新"));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(903).size() == 2 && search->searchComplete; }, 10000));
    // Whatever came first, the answer shown at the end is the newer search's.
    waitUntil([&] { return gateway.requests(903).size() > 2; }, 2500);
    // The pause above lasts 2500 ms as no third request is expected, longer than the 1500 ms
    // delay, so a late first answer has had its chance to overwrite the list.
    ASSERT_EQ(search->datas.size(), 1);
    EXPECT_EQ(search->datas.first()->content, QStringLiteral("新的结果"));
}

// A reminder value of 2 means muted. A missing record, 0 and 1 all leave reminders on.
TEST_F(DiscussHistoryTest, TheMuteMarkShowsOnlyForMuted)
{
    struct Case {
        qint64 remind;  // -1: no record
        bool remindOn;
    } cases[] = {{-1, true}, {1, true}, {0, true}, {2, false}};
    for (const Case &c : cases) {
        // Each round starts with no reminder records. Otherwise the value of the round before
        // would still be found, and a round without a record could not be tried.
        db()->deleteWithClass(QVRRecordClass::of<DiscussRemindData>(), QVRDBWhere());
        if (c.remind >= 0) {
            auto record = std::make_shared<DiscussRemindData>();
            record->dId = kWeekly;
            record->remind = c.remind;
            ASSERT_TRUE(record->inserToStorage());
        }
        auto *chat = new DiscussProgressViewController;
        // The discussion is handed over directly, so the title does not have to wait for a server
        // answer to know which reminder record to read.
        chat->setProperty("tkData", QVariant::fromValue(serverDiscussion(kWeekly)));
        chat->setProperty("coId", kCoId);
        // The detail answer would store the server's own setting.
        gateway.on(902, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", ""}}; });
        // The refusal of 902 has to be in place before the screen is shown, or the stored value
        // under test could be replaced.
        show(chat);
        EXPECT_EQ(chat->remidTitle()->remind(), c.remindOn) << c.remind;
    }
}
