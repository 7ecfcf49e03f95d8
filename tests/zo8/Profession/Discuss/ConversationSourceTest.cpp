// The discussion module as the conversation list sees it: discussion rows
// get their discussion (stored, else fetched with 930), mute record and
// newest message from it; file marks of discussion messages.

#include "DiscussFixture.h"

#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"
#include "Profession/Message/Model/PelmoMsgRemindProtocol.h"
#include "ui/Label.h"

namespace {

// Builds a row in memory only, with an entity id but no entity, so calculateUnReadCount has to
// look the discussion up. The title "[会议]stored" is a marker: a test can tell from it whether the
// row was rewritten.
std::shared_ptr<PelmoMsgGroupData> discussionRow(const QString &dId)
{
    auto row = std::make_shared<PelmoMsgGroupData>();
    row->dataType = PelmoMsgGroupData::kTypeDiscuss;
    row->entityId = dId;
    row->title = QStringLiteral("[会议]stored");
    return row;
}

}  // namespace

TEST_F(DiscussTest, DiscussionRowsTakeTheirDiscussionFromTheModule)
{
    // Rows find their discussion through this global source and not through the fixture's pointer.
    // If the two were different objects, the checks on discuss below would say nothing about the
    // rows.
    ASSERT_EQ(ConversationDiscussionSource::current(), static_cast<ConversationDiscussionSource *>(discuss.get()));

    // Not stored: fetched once with 930, stored as the member's copy, shown.
    const auto row = discussionRow(kProduct);
    // The answer to the fetch comes later, so the entity is filled in after this call returns and
    // has to be waited for.
    row->calculateUnReadCount();
    ASSERT_TRUE(waitUntil([&] { return row->entity() != nullptr; }, 20000));
    EXPECT_EQ(gateway.requests(930).size(), 1);
    EXPECT_EQ(gateway.lastRequest(930)->value("dId"), kProduct);
    EXPECT_EQ(row->entity()->dId(), kProduct);
    EXPECT_EQ(row->title, QStringLiteral("[会议]产品讨论"));
    const auto copy = conversationCopyOf(kProduct);
    ASSERT_TRUE(copy);
    // The "[会议]" prefix belongs to the row's title; the stored discussion keeps the bare name.
    EXPECT_EQ(copy->getFullTitle(), QStringLiteral("产品讨论"));

    // Stored now: the next row asks nothing and carries mute and newest message.
    discuss->changeDiscussRemind(2, kProduct);
    auto older = discuss->createIMModel(kProduct, PelmoIMModel::Text);
    older->mid = QStringLiteral("10002");
    older->fromSelf = false;
    older->content = QStringLiteral("先看数据");
    ASSERT_TRUE(older->inserToStorage());
    auto failed = discuss->createIMModel(kProduct, PelmoIMModel::Text);
    failed->content = QStringLiteral("稍后发");
    failed->dataStatu = PelmoIMModel::StatuFailed;
    failed->talkId = db()->newIdforTable(QStringLiteral("DiscussProgressData"));
    ASSERT_TRUE(failed->inserToStorage());
    // The expectations on the newest entry rest on this order: the failed message has the higher
    // talkId, so it and not the received one must be picked.
    ASSERT_GT(failed->talkId, older->talkId);

    const auto again = discussionRow(kProduct);
    again->calculateUnReadCount();
    // Still the one request made for the first row. The stored copy answers at once, so the entity
    // is checked here without a wait.
    EXPECT_EQ(gateway.requests(930).size(), 1);
    ASSERT_TRUE(again->entity());
    ASSERT_TRUE(again->remindData());
    EXPECT_TRUE(again->remindData()->mute());
    const auto newest = discuss->newestEntry(kProduct);
    ASSERT_TRUE(newest);
    // The test never sets fromSelf on the failed message, while it had to clear it on the older
    // one.
    EXPECT_TRUE(newest->fromSelf);
    EXPECT_EQ(newest->dataStatu, PelmoIMModel::StatuFailed);
    EXPECT_EQ(newest->contentDescription, failed->contentDescription());

    DiscussMsgGroupTableViewCell cell;
    cell.resize(375, 68);
    cell.configuration(again);
    EXPECT_EQ(cell.title()->text(), QStringLiteral("产品讨论"));
    EXPECT_FALSE(cell.muteView()->isHidden());
    // The cell is never shown. Qt's isHidden tells whether a child widget itself was hidden,
    // whereas isVisible would also be false because of the parent.
    EXPECT_FALSE(cell.contentFailed()->isHidden());
    EXPECT_EQ(cell.contentFailed()->text(), failed->contentDescription());

    // Nothing of another discussion or member counts.
    EXPECT_FALSE(discuss->newestEntry(kWeekly));
    EXPECT_FALSE(discuss->remindData(kWeekly));
}

TEST_F(DiscussTest, ARefusedFetchLeavesTheRowAsItIs)
{
    // -657: the member may not see it.
    const auto row = discussionRow(QStringLiteral("39999"));
    row->calculateUnReadCount();
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(930).size() == 1; }, 20000));
    bool called = false;
    discuss->requestDiscussion(QStringLiteral("39999"), [&](const auto &) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(930).size() == 2; }, 20000));
    // A condition that is never true makes this a plain pause of 300 ms. The request count can
    // rise before the refusal has been dealt with, so checking straight away could pass too early.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(called);
    EXPECT_FALSE(row->entity());
    EXPECT_EQ(row->title, QStringLiteral("[会议]stored"));
    EXPECT_FALSE(conversationCopyOf(QStringLiteral("39999")));
}

TEST_F(DiscussTest, FileMarksTouchOnlyThatMessageOfTheMember)
{
    // Stores one file message for the given discussion and owner and returns its talkId. It uses
    // EXPECT_TRUE because gtest's ASSERT macros return without a value, which a lambda returning
    // an id cannot do.
    const auto message = [&](const QString &dId, const QString &owner) {
        auto m = discuss->createIMModel(dId, PelmoIMModel::File);
        m->isDownload = QStringLiteral("1");
        m->setUserMid(owner);
        m->talkId = db()->newIdforTable(QStringLiteral("DiscussProgressData"));
        EXPECT_TRUE(m->inserToStorage());
        return m->talkId;
    };
    const qint64 mine = message(kWeekly, kMid);
    const qint64 otherDiscussion = message(kProduct, kMid);
    const qint64 otherMember = message(kWeekly, QStringLiteral("10009"));
    // flag() below searches by talkId alone, so a shared id could make it read another message's
    // mark.
    ASSERT_TRUE(mine != otherDiscussion && mine != otherMember);
    discuss->setFileDownloadMark(mine, kWeekly, QStringLiteral("2"));
    // The same talkId in another discussion stays.
    discuss->setFileDownloadMark(otherDiscussion, kWeekly, QStringLiteral("2"));
    // Here the discussion is right and only the owner, 10009, differs, so the member condition
    // alone has to stop the change.
    discuss->setFileDownloadMark(otherMember, kWeekly, QStringLiteral("2"));
    const auto flag = [](qint64 talkId) {
        const auto row = db()->searchSingle<DiscussProgressData>(QVRDBWhere(QStringLiteral("talkId=?"), {talkId}));
        return row ? row->isDownload : QStringLiteral("missing");
    };
    EXPECT_EQ(flag(mine), QStringLiteral("2"));
    EXPECT_EQ(flag(otherDiscussion), QStringLiteral("1"));
    EXPECT_EQ(flag(otherMember), QStringLiteral("1"));
    // Through the hub, as the file screens call it.
    PelmoMainModule::mainModule()->discussModule()->setFileDownloadMark(otherDiscussion, kProduct, QStringLiteral("2"));
    // The row that kept "1" when addressed under kWeekly changes under its own discussion, so the
    // earlier call failed to match because of the dId.
    EXPECT_EQ(flag(otherDiscussion), QStringLiteral("2"));
}
