/*
 * Feeds hand-built approval messages to ApprovalMessageHandle and checks what each one leaves
 * behind: the stamps on the message itself, the stored approval, the notification row of that
 * approval, and the one conversation entry read through ApprovalModule::talkListEntry(). The small
 * builders below supply the JSON bodies, and approvalMessage() joins them with a btype. handle()
 * is called directly in the single-message tests, so where unread counts matter the message must
 * also be stored with keep(). The last test sends a whole pulled list through the engine instead
 * and reads the results back with SQL.
 */
#include "ApprovalFixture.h"

#include "Profession/Message/Model/PelmoMsgGroupData.h"

namespace {

// dStatus defaults to 13, a decided value, so a test can see whether the handler stores what the
// entity says or sets the member's decision back to pending (12).
QJsonObject approvalContent(const QString &aId, const QString &title, const QString &cId, int dStatus = 13)
{
    return QJsonObject{{"aId", aId}, {"title", title}, {"cId", cId}, {"aStatus", 1}, {"dStatus", dStatus}, {"aType", 1}};
}

// The title is the same fixed text in every reply and differs from the titles the approvals use,
// so a test can tell whether a row took its title from the reply or kept its own. The rpId is
// constant too; replies here are told apart by their text.
QJsonObject replyContent(const QString &aId, const QString &from, const QString &text)
{
    return QJsonObject{{"rpId", "7350000001"}, {"aId", aId}, {"mid", from}, {"content", text},
                       {"title", "回复里的标题"}, {"cDate", "1796000000000"}};
}

}  // namespace

TEST_F(ApprovalTest, TheHandlerTakesTheFourApprovalTypesAndStampsEach)
{
    // For a type that is not taken, category 0 and an empty belongId mean the message must come
    // back unstamped.
    struct Case {
        int btype;
        QJsonObject content;
        bool taken;
        int category;
        bool fromObject;
        QString belongId;
    };
    // A nudge names its approval in bId and has no aId, so the belongId expected for 1823 can only
    // come from bId.
    const QJsonObject nudge{{"bt", "24"}, {"bId", "7300000005"}, {"mid", "10002"}, {"title", "催办"}, {"content", "快点"}};
    // 1808 and 1820 sit directly beside taken types. A handler that tested for a range from 1807
    // to 1823 instead of the four exact values would take them and fail here.
    const QList<Case> cases{
        {1807, approvalContent("7300000004", "新审批", "10002"), true, 25, false, "7300000004"},
        {1821, replyContent("7300000004", "10003", "看过了"), true, 26, true, "7300000004"},
        {1822, replyContent("7300000004", "10003", "同意"), true, 27, false, "7300000004"},
        {1823, nudge, true, 28, false, "7300000005"},
        {1808, approvalContent("7300000006", "x", "10002"), false, 0, false, QString()},
        {1820, approvalContent("7300000006", "x", "10002"), false, 0, false, QString()},
    };
    ApprovalMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 21);
    for (const Case &c : cases) {
        const auto m = approvalMessage(c.btype, c.content);
        EXPECT_EQ(handle.handle(m), c.taken) << c.btype;
        EXPECT_EQ(m->msgType, c.category) << c.btype;
        EXPECT_EQ(m->belongId, c.belongId) << c.btype;
        // A refused message has no further stamps to compare, so the loop goes on to the next
        // case.
        if (!c.taken) {
            EXPECT_EQ(m->updateType, 0) << c.btype;
            continue;
        }
        EXPECT_EQ(m->updateType, 1) << c.btype;
        EXPECT_EQ(m->voiceType, 1) << c.btype;
        EXPECT_EQ(m->msgContentFromObject, c.fromObject) << c.btype;
        EXPECT_FALSE(m->couldInterMsgCenter) << c.btype;
        // The alert shows the server's ready-made warn_content, not the text inside the content
        // JSON.
        EXPECT_EQ(m->alert(), m->warn_content) << c.btype;
    }
}

TEST_F(ApprovalTest, ANewApprovalIsStoredPendingAndAnnounced)
{
    // Both logs are created before handle() runs so that they catch its posts. The posts are
    // waited for at the end of this part and not read at once.
    NotificationLog listUpdates(ApprovalMessageHandle::kListUpdateNotification);
    NotificationLog rowsAdded(ApprovalMsgGroupData::kAddNotification);
    ApprovalMessageHandle handle;
    // Whatever the entity says, the member's decision is pending.
    const auto m = approvalMessage(1807, approvalContent("7300000004", "采购打印机", "10002", 13));
    ASSERT_TRUE(handle.handle(m));
    const auto approval = stored(QStringLiteral("7300000004"));
    ASSERT_TRUE(approval);
    EXPECT_EQ(approval->dStatus, 12);
    EXPECT_EQ(pending(), 1);
    const auto r = row(QStringLiteral("7300000004"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title, QStringLiteral("采购打印机"));
    EXPECT_EQ(r->cId, QStringLiteral("10002"));
    EXPECT_EQ(r->lastMessage, m->warn_content);
    // The row takes the message's own creation time, not the time at which it was handled.
    EXPECT_EQ(r->currentTime, m->gmtCreate);
    const auto entry = ApprovalModule::talkListEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, QStringLiteral("审批"));
    EXPECT_EQ(entry->lastMessage, m->warn_content);
    ASSERT_TRUE(waitUntil([&] { return !listUpdates.objects.isEmpty() && !rowsAdded.objects.isEmpty(); }));

    // Of a company the member does not belong to: taken, nothing stored.
    const auto foreign = approvalMessage(1807, approvalContent("7300000077", "外部", "10002"), kForeignCoId);
    EXPECT_TRUE(handle.handle(foreign));
    EXPECT_FALSE(stored(QStringLiteral("7300000077"), kForeignCoId));
    EXPECT_FALSE(row(QStringLiteral("7300000077"), kForeignCoId));
    // A message of a foreign company counts as taken but gets no category, while a stored 1807 is
    // stamped 25.
    EXPECT_EQ(foreign->msgType, 0);
}

TEST_F(ApprovalTest, RepliesDecisionsAndNudgesMakeOrUpdateTheApprovalsRow)
{
    ApprovalMessageHandle handle;
    // No row yet: the reply makes one, then shows the message's text; the
    // conversation entry shows the reply's own text.
    const auto reply = approvalMessage(1821, replyContent("7300000004", "10003", "我看过了"));
    ASSERT_TRUE(handle.handle(reply));
    auto r = row(QStringLiteral("7300000004"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cId, QStringLiteral("10003"));
    EXPECT_EQ(r->title, QStringLiteral("回复里的标题"));
    EXPECT_EQ(r->lastMessage, reply->warn_content);
    EXPECT_EQ(ApprovalModule::talkListEntry()->lastMessage, QStringLiteral("我看过了"));

    // A stored row keeps its title and avatar member through decisions and
    // nudges sent by others.
    ASSERT_TRUE(handle.handle(approvalMessage(1807, approvalContent("7300000005", "原标题", "10002"))));
    const auto deal = approvalMessage(1822, replyContent("7300000005", "10003", "同意"));
    ASSERT_TRUE(handle.handle(deal));
    QJsonObject nudgeContent{{"bt", "24"}, {"bId", "7300000005"}, {"mid", "10003"}, {"title", "别的标题"}, {"content", "催一下"}};
    const auto nudge = approvalMessage(1823, nudgeContent);
    bool nudged = false;
    // The result comes through the callback, which has run by the time the call returns: nudged is
    // read on the next line without waiting.
    handle.receiveApprovalShake(nudge, [&](bool ok) { nudged = ok; });
    EXPECT_TRUE(nudged);
    r = row(QStringLiteral("7300000005"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title, QStringLiteral("原标题"));
    EXPECT_EQ(r->cId, QStringLiteral("10002"));
    // Title and avatar member stay those of the 1807 message, while last text and time move on to
    // the nudge. A row thus says what the approval is and what happened to it last.
    EXPECT_EQ(r->lastMessage, nudge->warn_content);
    EXPECT_EQ(r->currentTime, nudge->gmtCreate);
    // Three messages have named this approval by now (1807, 1822 and 1823), and they must share
    // one row.
    EXPECT_EQ(db()->rowCount<ApprovalMsgGroupData>(QVRDBWhere(QStringLiteral("aId=?"), {QStringLiteral("7300000005")})), 1);
    EXPECT_EQ(ApprovalModule::talkListEntry()->lastMessage, QStringLiteral("催一下"));

    // A nudge of another kind changes nothing and stays unstamped.
    nudgeContent.insert("bt", "23");
    nudgeContent.insert("bId", "7300000009");
    const auto other = approvalMessage(1823, nudgeContent);
    // Preset to true so that the false expected below proves the callback ran and reported a
    // refusal.
    nudged = true;
    handle.receiveApprovalShake(other, [&](bool ok) { nudged = ok; });
    EXPECT_FALSE(nudged);
    EXPECT_EQ(other->msgType, 0);
    EXPECT_FALSE(row(QStringLiteral("7300000009")));

    // One conversation entry for every company.
    ASSERT_TRUE(handle.handle(approvalMessage(1822, replyContent("7300000044", "10003", "驳回"), kOtherCoId)));
    EXPECT_TRUE(row(QStringLiteral("7300000044"), kOtherCoId));
    // dataType 12 selects the approval entry in the conversation list. Two companies have
    // delivered messages by now, each with rows of its own, yet the entry stays single.
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("dataType=?"), {12})), 1);
}

TEST_F(ApprovalTest, NotificationRowsCountMarkAndDeleteTheirApprovalsMessages)
{
    ApprovalMessageHandle handle;
    QList<Messages::value_type> kept;
    // Two messages belong to 7300000004 and one to 7300000008, which gives the unread counts 2 and
    // 1 checked below. Each is handled before it is kept, because handle() stamps the belongId by
    // which the stored messages are found again.
    for (const auto &m : {approvalMessage(1807, approvalContent("7300000004", "采购", "10002")),
                          approvalMessage(1821, replyContent("7300000004", "10003", "好")),
                          approvalMessage(1821, replyContent("7300000008", "10003", "别的审批"))}) {
        ASSERT_TRUE(handle.handle(m));
        keep(m);
    }
    const auto r = row(QStringLiteral("7300000004"));
    ASSERT_TRUE(r);
    // A fresh row is only flagged for counting; its unReadCount is brought up to date by
    // calculateUnReadCount().
    EXPECT_TRUE(r->shouldCalculateAgain);
    r->calculateUnReadCount();
    EXPECT_EQ(r->unReadCount, 2);
    // The mark-as-read button is offered while something is unread. With a count of 2 both buttons
    // show, and after marking only the delete button is left.
    EXPECT_EQ(r->rightButtons(), (QStringList{QStringLiteral("标记已读"), QStringLiteral("删除")}));
    r->markReadedAlready();
    // Checked before the recount, so marking must already have changed the live row. The recount
    // that follows shows that the stored messages were marked as well.
    EXPECT_EQ(r->rightButtons(), QStringList{QStringLiteral("删除")});
    r->calculateUnReadCount();
    EXPECT_EQ(r->unReadCount, 0);
    const auto other = row(QStringLiteral("7300000008"));
    other->calculateUnReadCount();
    EXPECT_EQ(other->unReadCount, 1);  // another approval keeps its count

    other->deleteMessages();
    EXPECT_FALSE(row(QStringLiteral("7300000008")));
    // Deleting a row takes its stored messages along, matched by belongId.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("belongId=?"), {QStringLiteral("7300000008")})), 0);
    // A row without any member still has a picture, the stock one.
    EXPECT_EQ(ApprovalMsgGroupData().displayImage().image, QStringLiteral("people.png"));
}

TEST_F(ApprovalTest, TheMembersOwnApprovalGetsARowOnce)
{
    auto mine = std::make_shared<ApprovalData>();
    mine->aId = QStringLiteral("7300000020");
    mine->title = QStringLiteral("我的审批");
    mine->cId = kMid;
    mine->mid = kMid;
    mine->setCoId(kCoId);
    module->approvalHavePublish(mine);
    // A null approval is accepted and ignored.
    module->approvalHavePublish(nullptr);
    auto r = row(QStringLiteral("7300000020"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lastMessage, ApprovalModule::kPublishedText);
    EXPECT_EQ(r->title, QStringLiteral("我的审批"));
    // The stored text is changed first, because a second publish that wrote the row again would
    // otherwise leave the same text and go unnoticed.
    r->lastMessage = QStringLiteral("后来的消息");
    ASSERT_TRUE(r->updateToStorage());
    module->approvalHavePublish(mine);  // an existing row stays as it is
    EXPECT_EQ(row(QStringLiteral("7300000020"))->lastMessage, QStringLiteral("后来的消息"));
    EXPECT_EQ(ApprovalModule::talkListEntry()->lastMessage, ApprovalModule::kPublishedText);
}

TEST_F(ApprovalTest, APulledGroupIsWrittenInOneTransactionAndSeesItsOwnRows)
{
    // One pull as the engine groups it: two new approvals, replies and a
    // decision on the first, a nudge on the second.
    QJsonArray list;
    // Raised before each use, so the six messages are numbered 6001 to 6006. The decision is the
    // fifth, hence the text ending in 6005 expected for the first approval's row.
    int sendNo = 6000;
    const auto add = [&](int btype, const QJsonObject &content) {
        list.append(QJsonObject{{"send_no", QString::number(++sendNo)}, {"btype", QString::number(btype)},
                                {"content", json(content)}, {"warn_type", 1}, {"voiceType", 1},
                                {"warn_content", QStringLiteral("第%1条").arg(sendNo)},
                                {"gmtCreate", QString::number(1797000000000LL + sendNo)}, {"coId", kCoId}});
    };
    add(1807, approvalContent("7300000101", "成批", "10002"));
    add(1807, approvalContent("7300000102", "同批", "10002"));
    add(1821, replyContent("7300000101", "10003", "一"));
    add(1821, replyContent("7300000101", "10003", "二"));
    add(1822, replyContent("7300000101", "10003", "同意"));
    // The nudge's title differs from the approval's, so the stored title checked below shows that
    // the row kept its own.
    add(1823, QJsonObject{{"bt", "24"}, {"bId", "7300000102"}, {"mid", "10002"}, {"title", "别的"}, {"content", "催"}});
    waitUntil([] { return false; }, 50);  // posts left by earlier tests
    NotificationLog entries(PelmoMsgGroupData::kAddNotification);
    NotificationLog rows(ApprovalMsgGroupData::kAddNotification);
    NotificationLog updates(ApprovalMessageHandle::kListUpdateNotification);
    // The engine returns the acknowledged messages as comma-separated text; six parts mean that
    // none of the group was left out.
    const QString acknowledged = engine()->handleMessages(
        *PelmoMsgReceiveModule::messagesFromList(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    EXPECT_EQ(acknowledged.split(QLatin1Char(',')).size(), 6);
    // The result of the wait is not asserted. The separate expectations after it show which of the
    // three logs is off.
    waitUntil([&] { return entries.objects.size() == 1 && rows.objects.size() == 2 && !updates.objects.isEmpty(); });
    // Six messages touch the conversation entry but announce it once, and each approval's row is
    // announced once, by the message that made it.
    EXPECT_EQ(entries.objects.size(), 1);
    EXPECT_EQ(rows.objects.size(), 2);
    EXPECT_FALSE(updates.objects.isEmpty());
    // The decision in the group comes from member 10003, so the member's own step on the first
    // approval stays pending and both approvals count.
    EXPECT_EQ(pending(), 2);
    EXPECT_EQ(db()->rowCount<ApprovalMsgGroupData>(), 2);
    // As stored, not only as the live objects hold it.
    const auto storedText = [](const char *sql) { return db()->executeScalarWithSQL(QString::fromLatin1(sql), {}, QString()); };
    EXPECT_EQ(storedText("select lastMessage from ApprovalMsgGroupData where aId='7300000101'"), QStringLiteral("第6005条"));
    EXPECT_EQ(storedText("select title from ApprovalMsgGroupData where aId='7300000102'"), QStringLiteral("同批"));
    // The entry shows the nudge's own content, whereas its warn_content would have read 第6006条.
    EXPECT_EQ(storedText("select lastMessage from PelmoMsgGroupData where dataType=12"), QStringLiteral("催"));
    // The first approval has four unread messages: the approval itself, two replies and the
    // decision.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ApprovalMsgGroupData::unreadWhere(QStringLiteral("7300000101"))), 4);
    // The row the list took is the one that changed.
    EXPECT_EQ(row(QStringLiteral("7300000101"))->lastMessage, QStringLiteral("第6005条"));
}
