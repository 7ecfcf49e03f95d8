// The CRM message handler and module: which messages it takes, both record
// copies, the fetch of a missing message copy, the "客户" conversation row
// and draft deletions scoped to the member.

#include "CRMVisitFixture.h"

// A taken message gets updateType 1 even when its content is of no use, and 1500 and 1503 are
// taken too, with msgType left at 0. A refused message must come back as it was.
TEST_F(CRMVisitTest, TheHandlerTakesTheFourCrmTypesAndFilesThem)
{
    CRMMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 19);
    struct Case {
        const char *btype;
        bool taken;
        int msgType;
        int voiceType;
    };
    const Case cases[] = {
        {"1508", true, 23, 0}, {"1511", true, 23, 1}, {"1513", true, 23, 1}, {"1533", true, 0, 0},
        {"1500", true, 0, 0},  {"1503", true, 0, 0},
        {"1509", false, 0, 0}, {"1510", false, 0, 0}, {"1512", false, 0, 0}, {"x", false, 0, 0},
    };
    for (const Case &c : cases) {
        // Content that is no JSON object is taken all the same and stores nothing.
        const auto m = crmMessage(QString::fromLatin1(c.btype), {}, QStringLiteral("提醒"));
        // Valid JSON, but an array, so there are no record fields to read from it.
        m->content = QStringLiteral("[1]");
        // A starting value other than the 1 a taken message gets, so that an untouched message can
        // be told from a handled one.
        m->updateType = 64;
        EXPECT_EQ(handle.handle(m), c.taken) << c.btype;
        EXPECT_EQ(m->updateType, c.taken ? 1 : 64) << c.btype;
        EXPECT_EQ(m->msgType, c.msgType) << c.btype;
        EXPECT_EQ(m->voiceType, c.voiceType) << c.btype;
    }
    EXPECT_EQ(db()->rowCount<CRMVisitData>(), 0);
    // Content without a record id must not lead to a fetch either.
    EXPECT_TRUE(gateway.requests(GatewayCrmVisits::kRecordRequest).isEmpty());
}

// A record is kept twice, as a list copy (temp false) and as a message copy (temp true). A second
// push replaces both, so the count stays at 2 and does not grow to 4.
TEST_F(CRMVisitTest, ARecordPushedTwiceLeavesOneCopyOfEachKindWithTheSecondVersion)
{
    CRMMessageHandle handle;
    auto first = crmMessage("1508", recordJson("9500000101"), QStringLiteral("李娜提交了拜访记录"));
    ASSERT_TRUE(handle.handle(first));
    EXPECT_EQ(first->belongId, QStringLiteral("9500000101"));
    EXPECT_TRUE(first->msgContentFromObject);
    EXPECT_TRUE(first->couldInterMsgCenter);
    QJsonObject changed = recordJson("9500000101");
    changed.insert("content", "改过的");
    // Sent without an alert text, and so kept out of the message centre, yet its new content still
    // has to reach the stored copies.
    auto silent = crmMessage("1508", changed, QString(), 0);
    ASSERT_TRUE(handle.handle(silent));
    EXPECT_FALSE(silent->couldInterMsgCenter);
    EXPECT_EQ(copies("9500000101"), 2);
    for (const bool temp : {false, true}) {
        ASSERT_TRUE(stored("9500000101", temp)) << temp;
        EXPECT_EQ(stored("9500000101", temp)->content, QStringLiteral("改过的")) << temp;
        EXPECT_EQ(stored("9500000101", temp)->coId(), kCoId) << temp;
    }
    // Records do not move the conversation row.
    EXPECT_FALSE(conversationRow());
}

// Starts by storing both copies through a push, so that replies and likes find their record here
// and nothing is fetched. The conversation row then moves with each newer message, whether or not
// that message changes the record.
TEST_F(CRMVisitTest, RepliesAndLikesReachBothCopiesAndTheConversationRow)
{
    CRMMessageHandle handle;
    ASSERT_TRUE(handle.handle(crmMessage("1508", recordJson("9500000102", kMid))));
    // Set up before the first reply, because that reply creates the conversation row and so sets
    // off the notification.
    NotificationLog added(PelmoMsgGroupData::kAddNotification);

    auto reply = crmMessage("1511", replyJson("9500000102", "9600000101", "10002", "价格再谈谈"),
                            QStringLiteral("李娜回复了拜访记录"));
    ASSERT_TRUE(handle.handle(reply));
    EXPECT_EQ(reply->alert(), QStringLiteral("李娜回复了拜访记录"));
    EXPECT_FALSE(reply->msgContentFromObject);
    auto row = conversationRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, QStringLiteral("客户"));
    // The preview of a reply is the reply's own text; that of a like, further down, is the alert
    // text.
    EXPECT_EQ(row->lastMessage, QStringLiteral("价格再谈谈"));
    // The object announced to the conversation list takes the later previews.
    ASSERT_EQ(added.objects.size(), 1);
    // Kept to the end of the repeated messages: it must show the later preview too, which means
    // the announced object itself is updated and not just the stored row.
    const auto shown = std::dynamic_pointer_cast<PelmoMsgGroupData>(added.objects.first().value<QVRJsonModelPtr>());
    ASSERT_TRUE(shown);

    // A like from a member already among the likers, and a repeated reply:
    // the copies stay, the row still moves.
    auto like = crmMessage("1513", replyJson("9500000102", "", "10003"), QStringLiteral("王强赞了拜访记录"));
    ASSERT_TRUE(handle.handle(like));
    ASSERT_TRUE(handle.handle(crmMessage("1513", replyJson("9500000102", "", "10003"), QStringLiteral("又赞了"))));
    ASSERT_TRUE(handle.handle(crmMessage("1511", replyJson("9500000102", "9600000101", "10002", "重复的"))));
    // 王强 liked twice and the reply came twice, yet each copy lists one like and one reply.
    for (const bool temp : {false, true})
        EXPECT_EQ(rowsOf(*stored("9500000102", temp)), (QStringList{"likes:王强", "9600000101"})) << temp;
    EXPECT_EQ(conversationRow()->lastMessage, QStringLiteral("重复的"));
    EXPECT_EQ(shown->lastMessage, QStringLiteral("重复的"));
    // Four messages moved the row by now, and it is still a single one.
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("dataType=11"))), 1);
    EXPECT_TRUE(gateway.requests(GatewayCrmVisits::kRecordRequest).isEmpty());

    // A like from a member the contact store does not know, named by the message.
    QJsonObject stranger = replyJson("9500000102", "", "88888");
    // The id is not among the stored colleagues, so the name shown with the like has to come from
    // the message.
    stranger.insert("mName", "外部顾问");
    ASSERT_TRUE(handle.handle(crmMessage("1513", stranger, QStringLiteral("外部顾问赞了拜访记录"))));
    EXPECT_EQ(rowsOf(*stored("9500000102", true)).first(), QStringLiteral("likes:王强,外部顾问"));
    EXPECT_EQ(conversationRow()->lastMessage, QStringLiteral("外部顾问赞了拜访记录"));

    // An older message handled later leaves the newer preview.
    QJsonObject older = replyJson("9500000102", "9600000102", "10002", "更早的回复");
    // Earlier than the messages handled before it. The reply is still filed under the record; only
    // the preview goes by time and not by order of arrival.
    older.insert("gmtCreate", "1600000000000");
    ASSERT_TRUE(handle.handle(crmMessage("1511", older)));
    EXPECT_EQ(conversationRow()->lastMessage, QStringLiteral("外部顾问赞了拜访记录"));
    EXPECT_EQ(rowsOf(*stored("9500000102", false)).last(), QStringLiteral("9600000102"));
}

// The record exists on the server but was never pushed, so the reply alone sets off the fetch, and
// the message copy appears some time after handle() has returned.
TEST_F(CRMVisitTest, AReplyToARecordWithoutMessageCopyFetchesItWithTheCompany)
{
    const QString msgId = visits->recordIds().first();
    // Kept to compare with the stored copy, which must hold the server's content.
    const QJsonObject server = visits->record(msgId);
    CRMMessageHandle handle;
    ASSERT_TRUE(handle.handle(crmMessage("1511", replyJson(msgId, "9600009999", "10002", "跟进一下"))));
    ASSERT_TRUE(waitUntil([&] { return bool(stored(msgId, true)); }, 20000));
    const auto requests = gateway.requests(GatewayCrmVisits::kRecordRequest);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().value(QStringLiteral("msgId")), msgId);
    EXPECT_EQ(requests.first().value(QStringLiteral("mCoId")), kCoId);
    EXPECT_EQ(stored(msgId, true)->content, server.value("content").toString());
    // The list copy is not made by this path.
    EXPECT_FALSE(stored(msgId, false));

    // A like for a record nobody may fetch changes nothing and asks once.
    ASSERT_TRUE(handle.handle(crmMessage("1513", replyJson("1", "", "10002"), QStringLiteral("赞"))));
    // The count is a total: one request for the first record and one for this like.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(GatewayCrmVisits::kRecordRequest).size() == 2; }, 20000));
    EXPECT_FALSE(stored(QStringLiteral("1"), true));
}

// Drafts that share the id or the counter must survive unless the member and the company agree as
// well. The deletion names 880001 and 5, which fits the first of the five rows.
TEST_F(CRMVisitTest, ADraftDeletionRemovesOnlyTheMembersDraftInTheCompany)
{
    // Stores a draft whose key is made of owner, company, draftId, a 0 and id: the first one
    // becomes 10001+20001+5+0+880001.
    const auto draft = [](const char *owner, const char *coId, const char *draftId, const char *id) {
        auto d = std::make_shared<CRMDraftData>();
        d->setUserMid(QString::fromLatin1(owner));
        d->setCoId(QString::fromLatin1(coId));
        d->draftId = QString::fromLatin1(draftId);
        d->id = QString::fromLatin1(id);
        EXPECT_TRUE(d->inserToStorage());
    };
    draft("10001", "20001", "5", "880001");  // the one meant
    draft("10002", "20001", "5", "880001");  // another member's
    draft("10001", "20009", "6", "880001");  // another company's
    draft("10001", "20001", "5", "880002");  // same local counter, other draft
    draft("10001", "20001", "7", "");        // only on this device
    CRMMessageHandle handle;
    ASSERT_TRUE(handle.handle(crmMessage("1533", QJsonObject{{"msgId", "880001"}, {"draftId", "5"}})));
    // Sorted by key so that the rows come in a fixed order, whatever the order they were stored
    // in.
    const auto left = db()->search<CRMDraftData>(QVRDBWhere(), QStringLiteral("primaryKey"));
    QStringList keys;
    for (const auto &d : left)
        keys.append(d->primaryKeyValue());
    EXPECT_EQ(keys, (QStringList{"10001+20001+5+0+880002", "10001+20001+7+0+", "10001+20009+6+0+880001",
                                 "10002+20001+5+0+880001"}));
    // Nothing matches: nothing goes.
    ASSERT_TRUE(handle.handle(crmMessage("1533", QJsonObject{{"msgId", "999"}, {"draftId", "7"}})));
    // The draft with counter 7 has an empty id, so a matching draftId is not enough to delete it.
    EXPECT_EQ(db()->rowCount<CRMDraftData>(), 4);
}

// Covers a null reply, a record whose message copy is stored, and one that has to be fetched, then
// the deletion of an entry on request.
TEST_F(CRMVisitTest, ModuleEntriesComeFromTheMessageCopyOrTheServerAndGoOnRequest)
{
    const auto module = PelmoMainModule::mainModule()->crmMoudule();
    ASSERT_TRUE(module);
    // A null reply must be accepted and leave no entry behind.
    module->CRMCommentOn(nullptr);
    EXPECT_EQ(db()->rowCount<CRMVisitMsgGroupdata>(), 0);

    // From the stored message copy.
    CRMMessageHandle handle;
    ASSERT_TRUE(handle.handle(crmMessage("1508", recordJson("9500000103", "10002"))));
    module->CRMCommentOn(replyOf(replyJson("9500000103", "9600000103", "10003", "第一条")));
    auto entry = db()->searchSingle<CRMVisitMsgGroupdata>(QVRDBWhere(QStringLiteral("msgId=?"), {"9500000103"}));
    ASSERT_TRUE(entry);
    // The entry joins two sources: lastMessage comes from the reply and content from the stored
    // record.
    EXPECT_EQ(entry->lastMessage, QStringLiteral("第一条"));
    EXPECT_EQ(entry->content, QStringLiteral("上门拜访"));
    module->CRMCommentOn(replyOf(replyJson("9500000103", "9600000104", "10003", "第二条")));
    // A second reply to the same record adds no second entry.
    EXPECT_EQ(db()->rowCount<CRMVisitMsgGroupdata>(), 1);

    // From the server when nothing is stored.
    const QString msgId = visits->recordIds().at(1);
    // Another of the server's records, with no push handled for it, so no message copy is here to
    // build the entry from.
    auto reply = replyOf(replyJson(msgId, "9600000105", "10002", "服务器的"));
    reply->setCoId(kCoId);
    module->CRMCommentOn(reply);
    ASSERT_TRUE(waitUntil(
        [&] { return db()->rowCount<CRMVisitMsgGroupdata>(QVRDBWhere(QStringLiteral("msgId=?"), {msgId})) == 1; },
        20000));
    // The fetch leaves a message copy behind as well as the entry.
    EXPECT_TRUE(stored(msgId, true));

    NotificationLog deleted(CRMVisitMsgGroupdata::kDeleteNotification);
    module->deleteCRMList(QStringLiteral("9500000103"));
    // The entry is gone as soon as the call returns, while the notification may come later and is
    // waited for.
    EXPECT_EQ(db()->rowCount<CRMVisitMsgGroupdata>(QVRDBWhere(QStringLiteral("msgId=?"), {"9500000103"})), 0);
    ASSERT_TRUE(waitUntil([&] { return deleted.objects.size() == 1; }, 20000));
    // The notification carries the record's msgId as its object, not the deleted entry.
    EXPECT_EQ(deleted.objects.first().toString(), QStringLiteral("9500000103"));
}
