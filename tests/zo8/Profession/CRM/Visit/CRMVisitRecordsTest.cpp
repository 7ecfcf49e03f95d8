// Visit records, their replies and likes, drafts, storage keys and the
// per-record message-centre entry.

#include "CRMVisitFixture.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/CRM/Visit/Model/CRMBaseStorageKeyModel.h"

// Follows one record from server JSON into two stored rows, one for each value of temp, and back
// out again.
TEST_F(CRMVisitTest, ARecordFromTheServerKeepsItsListsAsTextAndTwoCopies)
{
    const QJsonArray likers{QJsonObject{{"mid", "10003"}, {"mName", "旧名字"}}};
    const QJsonArray replies{replyJson("9500000001", "9600000007", "10002", "收到")};
    auto record = recordOf(recordJson("9500000001", "10002", likers, replies));
    ASSERT_TRUE(record);
    // Owner and company are not in the server's JSON. They are set by hand before storing because
    // the primary key is made from them.
    record->setUserMid(kMid);
    record->setCoId(kCoId);
    EXPECT_TRUE(record->linesLimit());
    EXPECT_TRUE(record->praiseList.startsWith(QLatin1Char('[')));
    EXPECT_TRUE(record->files.startsWith(QLatin1Char('[')));
    // The likes row names everyone by the contact store's name.
    EXPECT_EQ(rowsOf(*record), (QStringList{"likes:王强", "9600000007"}));

    ASSERT_TRUE(record->inserToStorage());
    auto copy = std::make_shared<CRMVisitData>(*record);
    copy->temp = true;
    // The copy constructor also copies the key. Emptying it makes the key get built again from the
    // current fields; otherwise the copy could keep the first record's key and not become a second
    // row.
    copy->setPrimaryKey(QString());
    ASSERT_TRUE(copy->inserToStorage());
    EXPECT_EQ(copies("9500000001"), 2);
    // The key is owner, company, msgId and the temp digit joined by plus signs, so only the last
    // digit separates the two copies.
    EXPECT_EQ(copy->primaryKeyValue(), kMid + "+" + kCoId + "+9500000001+1");

    // Read back: lists rebuilt from their text, display state fresh.
    const auto back = stored("9500000001", true);
    ASSERT_TRUE(back);
    EXPECT_EQ(rowsOf(*back), (QStringList{"likes:王强", "9600000007"}));
    EXPECT_TRUE(back->linesLimit());
    // The display rows are derived from praiseList and replyList, so they must not be written out
    // as a field of their own.
    EXPECT_FALSE(back->toDictionary().contains(QStringLiteral("replys")));

    // Twenty-digit ids keep every digit.
    auto big = recordOf(QJsonObject{{"msgId", "12345678901234567890"}});
    // This id is above 9223372036854775807, the largest signed 64-bit number, and a double would
    // round it. It survives only if it stays text all the way.
    EXPECT_EQ(big->msgId, QStringLiteral("12345678901234567890"));
}

// Runs a chain of changes on one record. Each step starts from the rows the step before left
// behind, so steps cannot be reordered or dropped without changing the expected rows after them.
TEST_F(CRMVisitTest, LikesAndRepliesStayInStepWithTheStoredLists)
{
    auto record = recordOf(recordJson("9500000002"));
    record->setCoId(kCoId);
    // With no likes there is no likes row at all, not one with an empty name list.
    EXPECT_TRUE(record->replyRecords().isEmpty());

    struct Step {
        const char *what;
        std::function<void(CRMVisitData &)> act;
        QStringList rows;
    };
    // The steps below capture this lambda by reference, so it has to stay in the same scope as the
    // list.
    const auto reply = [](const char *id, const char *mid) {
        return replyOf(replyJson("9500000002", QString::fromLatin1(id), QString::fromLatin1(mid)));
    };
    // All likes share one row, which comes first, with the names joined by commas. Repeats are
    // recognised by id: reply 31 comes a second time with another mid and is still not added.
    // Removing something that is not there, or a reply with an empty id, changes nothing. When the
    // last like goes, its row goes too, leaving just "32".
    const QList<Step> steps{
        {"a like of a record without likes", [](CRMVisitData &r) { r.favour(QStringLiteral("10002")); }, {"likes:李娜"}},
        {"the same like again", [](CRMVisitData &r) { r.favour(QStringLiteral("10002")); }, {"likes:李娜"}},
        {"a member the store does not know",
         [](CRMVisitData &r) { r.favour(QStringLiteral("88888"), QStringLiteral("访客")); }, {"likes:李娜,访客"}},
        {"a reply", [&](CRMVisitData &r) { r.addReplyRecord(reply("31", "10003")); }, {"likes:李娜,访客", "31"}},
        {"the same reply id again", [&](CRMVisitData &r) { r.addReplyRecord(reply("31", "10002")); },
         {"likes:李娜,访客", "31"}},
        {"a second reply goes last", [&](CRMVisitData &r) { r.addReplyRecord(reply("32", "10002")); },
         {"likes:李娜,访客", "31", "32"}},
        {"withdrawing an unknown member's like", [](CRMVisitData &r) { r.cancelFavour(QStringLiteral("88888")); },
         {"likes:李娜", "31", "32"}},
        {"withdrawing a like never given", [](CRMVisitData &r) { r.cancelFavour(QStringLiteral("10003")); },
         {"likes:李娜", "31", "32"}},
        {"deleting a reply without id", [&](CRMVisitData &r) { r.deleteReplyRecord(reply("", "10003")); },
         {"likes:李娜", "31", "32"}},
        {"deleting a reply", [&](CRMVisitData &r) { r.deleteReplyRecord(reply("31", "10003")); }, {"likes:李娜", "32"}},
        {"the last like", [](CRMVisitData &r) { r.cancelFavour(QStringLiteral("10002")); }, {"32"}},
        {"the last reply", [&](CRMVisitData &r) { r.deleteReplyRecord(reply("32", "10002")); }, {}},
    };
    for (const Step &step : steps) {
        step.act(*record);
        EXPECT_EQ(rowsOf(*record), step.rows) << step.what;
        // A fresh object read from the stored texts shows the same.
        auto reread = recordOf(QJsonObject{{"msgId", "9500000002"}});
        // Given the same company as the first record, so the two differ only in how their rows
        // came about: one was edited in place, the other built from the texts.
        reread->setCoId(kCoId);
        reread->praiseList = record->praiseList;
        reread->replyList = record->replyList;
        EXPECT_EQ(rowsOf(*reread), step.rows) << step.what;
        EXPECT_FALSE(record->replyList.contains(QStringLiteral("\"type\":2"))) << step.what;
    }
    // Emptied lists are stored as the text of an empty array, not as an empty string.
    EXPECT_EQ(record->praiseList, QStringLiteral("[]"));
    EXPECT_EQ(record->replyList, QStringLiteral("[]"));
}

// Checks the answers a record gives about itself: liked by the login member, deletable, place,
// time, and the people in warnMans. Called without an id, favour() and cancelFavour() act for the
// login member.
TEST_F(CRMVisitTest, TheLoginMembersLikeAndTheRecordsOwnAnswers)
{
    auto record = recordOf(recordJson("9500000003", kMid));
    EXPECT_FALSE(record->isFavourAlready());
    record->favour();
    EXPECT_TRUE(record->isFavourAlready());
    record->cancelFavour();
    EXPECT_FALSE(record->isFavourAlready());
    // Two records alike but for their writer: the login member's own can be deleted, the one by
    // 10002 cannot.
    EXPECT_TRUE(record->couldDelete());
    EXPECT_FALSE(recordOf(recordJson("9500000003", "10002"))->couldDelete());

    // No place without an address, whatever the coordinate; no time without a date.
    record->px = QStringLiteral("31.2");
    record->py = QStringLiteral("121.4");
    // The coordinate is set and the address text is not, so address() gives null. Callers have to
    // test the pointer before reading a place from it.
    EXPECT_FALSE(record->address());
    record->addr = QStringLiteral("上海市黄浦区滨江路10号");
    record->adName = QStringLiteral("晨光咖啡馆");
    ASSERT_TRUE(record->address());
    EXPECT_EQ(record->address()->pointx, QStringLiteral("31.2"));
    EXPECT_FALSE(record->timeString().isNull());
    record->recordDate.clear();
    // A null QString, which is stricter than an empty one: isNull() is false for a string that is
    // merely empty.
    EXPECT_TRUE(record->timeString().isNull());

    record->warnMans = QStringLiteral("[{\"mid\":\"10002\",\"mName\":\"李娜\"},{\"mid\":\"10001\",\"mName\":\"张伟\"},3]");
    // The last array element is the number 3, not an object. It is passed over without spoiling
    // the rest, so the two names come out in list order.
    EXPECT_EQ(record->tManNames(), QStringLiteral("李娜,张伟"));
    EXPECT_TRUE(record->tManMine());
    record->warnMans = QStringLiteral("not json");
    // Text that does not parse counts as no people at all: a null name string and no match for the
    // login member.
    EXPECT_TRUE(record->tManNames().isNull());
    EXPECT_FALSE(record->tManMine());

    // An unknown writer: no title, an avatar reference without a key.
    auto stranger = recordOf(recordJson("9500000004", "77777"));
    EXPECT_TRUE(stranger->displayTitle().isNull());
    EXPECT_EQ(stranger->displayImage().source, 0);
    EXPECT_TRUE(stranger->displayImage().image.isEmpty());
    EXPECT_EQ(recordOf(recordJson("9500000004", "10002"))->displayTitle(), QStringLiteral("李娜"));
}

// Turns an outbox entry into a record for display. The same entry object is reused with changed
// fields, so every call must read it afresh.
TEST_F(CRMVisitTest, AnOutboxEntryBecomesALocalRecordOrNothing)
{
    PelmoMsgSenderModel entry;
    entry.entity = QStringLiteral("[1,2]");
    // This is valid JSON but an array. Only an object can become a record, so the result is null.
    EXPECT_FALSE(CRMVisitData::localDataForSenderModel(entry));
    entry.entity = QStringLiteral("{\"content\":\"草稿里的拜访\",\"source\":\"2\",\"msgId\":\"\"}");
    entry.setTransportStatus(2);
    const auto failed = CRMVisitData::localDataForSenderModel(entry);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->local);
    // Status 2 reads as a failed upload, while status 1 further down does not. The flag follows
    // the entry's transport status, not its JSON.
    EXPECT_TRUE(failed->uploadFailed());
    EXPECT_EQ(failed->content, QStringLiteral("草稿里的拜访"));
    entry.setTransportStatus(1);
    EXPECT_FALSE(CRMVisitData::localDataForSenderModel(entry)->uploadFailed());
}

// Covers a reply's type, its context, which is built once and then kept, and the round trip
// through a dictionary.
TEST_F(CRMVisitTest, RepliesReadTheirTypeWithoutChangingItAndLeaveTheContextOut)
{
    auto reply = replyOf(replyJson("9500000001", "9600000001", "10002"));
    EXPECT_EQ(reply->type(), CRMVisitReplyData::kReplyType);
    EXPECT_FALSE(reply->isPraiseLine());
    // Built once: later changes of the people do not rebuild it.
    const QVariant context = reply->context();
    EXPECT_TRUE(context.isValid());
    // Changed after the first context() call on purpose: a context built anew on each call could
    // now differ from the one kept above.
    reply->upReplyerId = QStringLiteral("10003");
    EXPECT_EQ(reply->context(), context);

    const QVariantMap dictionary = reply->replyDictionary();
    // The context is a display value made from the other fields, so it stays out of what is
    // written.
    EXPECT_FALSE(dictionary.contains(QStringLiteral("context")));
    const auto back = QVRJsonModel::objectFromDictionary<CRMVisitReplyData>(dictionary);
    ASSERT_TRUE(back);
    // Includes upReplyerId, which was changed above, so the dictionary must carry the current
    // 10003 even though the kept context was built before the change.
    for (const char *field : {"replyId", "msgId", "mid", "content", "gmtCreate", "upReplyerId"})
        EXPECT_EQ(back->valueForKey(QLatin1String(field)), reply->valueForKey(QLatin1String(field))) << field;
    EXPECT_EQ(back->type(), reply->type());

    EXPECT_EQ(reply->displayTitle(), QStringLiteral("李娜"));
    // The main key is the id of the visit record the reply belongs to, not the reply's own id.
    EXPECT_EQ(reply->displayMainKey(), QStringLiteral("9500000001"));
    EXPECT_TRUE(replyOf(replyJson("1", "2", "77777"))->displayTitle().isNull());
}

// Checks that the keys tell things apart: a draft by its draftId and id, a reply draft by its
// record and reply.
TEST_F(CRMVisitTest, DraftAndReplyKeysNameOneThingEach)
{
    CRMDraftData draft;
    draft.setUserMid(kMid);
    draft.setCoId(kCoId);
    draft.draftId = QStringLiteral("5");
    // With no id yet, the key still ends in a plus sign, so the number of its parts stays the
    // same.
    EXPECT_EQ(draft.primaryKeyValue(), kMid + "+" + kCoId + "+5+0+");
    draft.id = QStringLiteral("880001");
    // Setting id alone is not enough for a key that was already asked for. It is emptied first so
    // that the next read builds it with the new id at the end.
    draft.setPrimaryKey(QString());
    EXPECT_EQ(draft.primaryKeyValue(), kMid + "+" + kCoId + "+5+0+880001");
    draft.addressText = QStringLiteral("{\"adName\":\"晨光咖啡馆\",\"addr\":\"滨江路10号\",\"pointx\":\"31.2\"}");
    ASSERT_TRUE(draft.address());
    EXPECT_EQ(draft.address()->adName, QStringLiteral("晨光咖啡馆"));
    // The address is held as text in addressText, but the dictionary carries it under the name
    // address.
    EXPECT_TRUE(draft.toDictionary().contains(QStringLiteral("address")));

    const CRMBaseStorageKeyModel toRecord(QStringLiteral("9500000001"), QString());
    const CRMBaseStorageKeyModel toReply(QStringLiteral("9500000001"), QStringLiteral("9600000001"));
    const CRMBaseStorageKeyModel other(QStringLiteral("9500000002"), QString());
    EXPECT_EQ(toRecord.type, 13u);
    const QString recordKey = toRecord.formatKey();
    const QString replyKey = toReply.formatKey();
    // section() from 0 to -2 gives everything but the last part, so "a+b+c" yields "a+b". The keys
    // for a record and for a reply to it therefore share their start and differ in the last part
    // only.
    EXPECT_EQ(recordKey.section(QLatin1Char('+'), 0, -2), replyKey.section(QLatin1Char('+'), 0, -2));
    EXPECT_NE(recordKey, replyKey);
    EXPECT_NE(recordKey, other.formatKey());
}

// Stores an entry and five messages, then checks which of them count as unread for this entry and
// what deleting it takes along.
TEST_F(CRMVisitTest, AMessageCentreEntryCountsItsRecordsUnreadMessagesOnly)
{
    auto entry = std::make_shared<CRMVisitMsgGroupdata>();
    entry->msgId = QStringLiteral("9500000005");
    entry->mid = QStringLiteral("77777");
    entry->setCoId(kCoId);
    // Created before the insert, since the log can only hold notifications posted while it exists.
    NotificationLog added(CRMVisitMsgGroupdata::kAddNotification);
    ASSERT_TRUE(entry->inserToStorage());
    EXPECT_EQ(added.objects.size(), 1);
    EXPECT_TRUE(entry->shouldCalculateAgain);
    // An unknown writer: the application's picture.
    EXPECT_EQ(entry->displayImage().source, 1);
    EXPECT_EQ(entry->displayImage().image, QStringLiteral("people.png"));
    entry->setFixedValue(true);
    // The setter has no lasting effect for this class: fixedValue() still answers false after
    // being given true.
    EXPECT_FALSE(entry->fixedValue());

    // Only the number, read flag, type and record id vary between the messages. Owner and warn
    // type are the same, so a difference in counting comes from those arguments.
    const auto message = [](const char *sendNo, int readed, int msgType, const char *belongId) {
        auto m = received(QStringLiteral("1511"), QString::fromLatin1(sendNo), QStringLiteral("{}"),
                          QString::fromLatin1(belongId));
        m->setUserMid(kMid);
        m->warn_type = 1;
        m->readed = readed;
        m->msgType = msgType;
        EXPECT_TRUE(m->inserToStorage());
    };
    message("1", 0, 23, "9500000005");
    message("2", 0, 24, "9500000005");
    message("3", 1, 23, "9500000005");  // read
    message("4", 0, 23, "9500000006");  // another record
    message("5", 0, 3, "9500000005");   // another feature
    entry->calculateUnReadCount();
    // Messages 1 and 2 count: both are unread, belong to this record and have type 23 or 24. Each
    // of the other three breaks exactly one of these conditions.
    EXPECT_EQ(entry->unReadCount(), 2);
    EXPECT_EQ(entry->rightButtons(), (QStringList{"标记已读", "删除"}));

    entry->deleteMessages();
    // Two of the five messages go, and the entry's own row goes with them, so three messages
    // remain.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(), 3);
    EXPECT_EQ(db()->rowCount<CRMVisitMsgGroupdata>(), 0);
    entry->calculateUnReadCount();
    // After the recount the button for marking as read is gone, and only deletion is offered. The
    // buttons depend on the unread count, so recount before asking for them.
    EXPECT_EQ(entry->rightButtons(), (QStringList{"删除"}));
}
