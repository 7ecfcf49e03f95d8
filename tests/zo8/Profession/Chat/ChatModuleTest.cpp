/*
 * Runs chat sends, resends, page loads and injected lines against a scripted gateway and checks
 * both sides: the requests it recorded and the rows left in the database. Sending is asynchronous,
 * so a test starts a call, waits for the completion count or the message's dataStatu, and then
 * reads the results. A message moves from dataStatu 5 while sending to 0 once delivered or 6 once
 * failed, and a failed one can be resent. Attachments take an extra leg: an upload record, tied to
 * the message by relateTransportId, must yield an address before request 601 goes out. Tests that
 * replace the 601 answer must reinstall the usual one before expecting a success.
 */
#include "ChatFixture.h"

#include "Core/Model/File/PelmoUploadFileModel.h"

namespace {

// Counts completions. The block captures this, so a Done must outlive the sends it is given to.
// One instance can serve several sends, which is why later waits look for 2 and 3.
struct Done {
    int calls = 0;
    std::function<void()> block()
    {
        return [this] { ++calls; };
    }
};

}  // namespace

// A new message gets a provisional number, here 1 and then 2 while the first is still unanswered.
// The server's number takes its place in the stored row once the send succeeds.
TEST_F(ChatTest, ComposingNumbersProvisionallyAndATextGoesOutAlone)
{
    const auto first = module->createIMModel(kFriend, PelmoIMModel::Text);
    EXPECT_EQ(first->sendNo, QStringLiteral("1"));
    EXPECT_TRUE(first->fromSelf);
    // On a composed message friend_id is the sender and me_id the partner, the reverse of how the
    // names read.
    EXPECT_EQ(first->friend_id, kMid);
    EXPECT_EQ(first->me_id, kFriend);
    EXPECT_EQ(first->type, QStringLiteral("0"));
    first->content = QStringLiteral("你好");
    Done done;
    module->sendMessage(first, QVariant(), done.block());
    // Checked with no wait in between: the status is already 5 when sendMessage returns.
    EXPECT_EQ(first->dataStatu, 5);
    // The send can be looked up by talkId while it is under way; after completion the same lookup
    // finds nothing.
    EXPECT_TRUE(module->uploadData(first->talkId));
    // Composed before the first was answered.
    EXPECT_EQ(module->createIMModel(kFriend, PelmoIMModel::Text)->sendNo, QStringLiteral("2"));

    ASSERT_TRUE(waitUntil([&] { return done.calls == 1; }, 20000));
    EXPECT_FALSE(module->uploadData(first->talkId));
    EXPECT_EQ(gateway.requests(601).size(), 1);
    EXPECT_TRUE(requestsTo(QStringLiteral("fileUpload.do")).isEmpty());
    const auto request = *gateway.lastRequest(601);
    EXPECT_EQ(request.value("toMan"), kFriend);
    EXPECT_EQ(request.value("userId"), kMid);
    // playTime belongs to voice messages, so a text request must leave the key out altogether, not
    // send it empty.
    EXPECT_FALSE(request.pairs.contains("playTime"));
    EXPECT_EQ(contentOf(request).value("content").toString(), QStringLiteral("你好"));

    const auto row = storedTalk(first->talkId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->dataStatu, 0);
    EXPECT_EQ(row->reachStatu, 1);
    EXPECT_FALSE(row->local);
    // The stored number is compared with the one in the friend's inbox, so the provisional 1 must
    // be gone by now.
    EXPECT_EQ(row->sendNo, inbox->inbox(kFriend).value(0));  // the server's number
    const auto record = db()->searchSingle<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("send_no=?"), {row->sendNo}));
    // An own message also leaves a received row under the server's number. It is marked read from
    // the start, so it adds nothing to the unread count, and belongId names the partner, not the
    // sender.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->msgType, 13);
    EXPECT_EQ(record->readed, 1);
    EXPECT_EQ(record->belongId, kFriend);
    EXPECT_TRUE(db()->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMid, kFriend})));
}

// The same Done is passed to three sends in turn, each awaited before the next begins, so
// lastRequest and last() refer to the message just sent.
TEST_F(ChatTest, AttachmentsUploadFirstWithTheirRequestAndFields)
{
    // Image: 602 first, 601 carries the uploaded address; the ratio is kept.
    const auto image = module->createIMModel(kFriend, PelmoIMModel::Image);
    Done done;
    module->sendMessage(image, picture(64, 32), done.block());
    // Width over height in six decimals: 64 / 32 gives 2.000000. It is set before sendMessage
    // returns, as is the upload's id below.
    EXPECT_EQ(image->picRadio, QStringLiteral("2.000000"));
    EXPECT_GT(image->relateTransportId, 0u);
    ASSERT_TRUE(waitUntil([&] { return done.calls == 1; }, 30000));
    const auto uploads = requestsTo(QStringLiteral("fileUpload.do"));
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].itype, 602);
    EXPECT_EQ(uploads[0].value("fileType"), QStringLiteral("1"));
    const auto sent = *gateway.lastRequest(601);
    const QString address = contentOf(sent).value("content").toString();
    EXPECT_FALSE(address.isEmpty());
    // The uploaded address also replaces the content of the stored message, so the row and the
    // request agree.
    EXPECT_EQ(storedTalk(image->talkId)->content, address);

    // Voice: playTime in six decimals on 601, whole seconds on 605.
    const auto voice = module->createIMModel(kFriend, PelmoIMModel::Voice);
    // 3.7 tells cutting off from rounding: the upload must say 3, where rounding would give 4,
    // while the message request keeps 3.700000.
    voice->vs = 3.7f;
    module->sendMessage(voice, documentCopy(QStringLiteral("voice.amr")), done.block());
    ASSERT_TRUE(waitUntil([&] { return done.calls == 2; }, 30000));
    const auto voiceUpload = requestsTo(QStringLiteral("fileUpload.do")).last();
    EXPECT_EQ(voiceUpload.itype, 605);
    EXPECT_EQ(voiceUpload.value("playTime"), QStringLiteral("3"));
    EXPECT_EQ(voiceUpload.value("fileType"), QStringLiteral("2"));
    EXPECT_EQ(gateway.lastRequest(601)->value("playTime"), QStringLiteral("3.700000"));

    // Place: content at once, no upload.
    const auto place = module->createIMModel(kFriend, PelmoIMModel::Place);
    EXPECT_EQ(place->type, QStringLiteral("4"));
    place->content = QStringLiteral(R"({"addr":"Office","lat":"31.2","lon":"121.4"})");
    module->sendMessage(place, QVariant(), done.block());
    ASSERT_TRUE(waitUntil([&] { return done.calls == 3; }, 20000));
    // Still the two uploads of the image and the voice message; the place added none.
    EXPECT_EQ(requestsTo(QStringLiteral("fileUpload.do")).size(), 2);
    EXPECT_EQ(contentOf(*gateway.lastRequest(601)).value("type").toString(), QStringLiteral("4"));
}

// Covers the paths a resend can take: a finished upload is reused, a missing upload record fails
// the message, and a link has no upload to look for.
TEST_F(ChatTest, FailedUploadsSendNothingAndResendsPickTheirPath)
{
    gateway.onUploadRaw([](const GatewayRequest &) {
        GatewayResponse out;
        out.status = 500;
        return out;
    });
    const auto image = module->createIMModel(kFriend, PelmoIMModel::Image);
    module->sendMessage(image, picture(), nullptr);
    // No completion block was passed, so the wait watches the status on the message object itself.
    ASSERT_TRUE(waitUntil([&] { return image->dataStatu == 6; }, 30000));
    EXPECT_EQ(storedTalk(image->talkId)->dataStatu, 6);
    EXPECT_TRUE(gateway.requests(601).isEmpty());

    // A refused item fails at once, with no request either.
    const auto file = module->createIMModel(kFriend, PelmoIMModel::File);
    module->sendMessage(file, QStringLiteral("/nonexistent/missing.pdf"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return file->dataStatu == 6; }, 10000));
    EXPECT_TRUE(gateway.requests(601).isEmpty());

    // Resending after the upload finished elsewhere: only the message request.
    const auto record = storedUpload(qint64(image->relateTransportId));
    ASSERT_TRUE(record);
    // Turns the failed upload into a finished one by hand. The resend must then send this url as
    // the message content.
    record->url = QStringLiteral("uploads/done.jpg");
    record->setTransportStatus(3);
    // Has to be stored before the resend below, or the record would still describe a failed
    // upload.
    db()->updateToDB(record, QVRDBWhere(QStringLiteral("transportId=?"), {record->transportId()}));
    // The failed image upload has already left requests behind, so later checks compare with this
    // count instead of with zero.
    const int uploadsBefore = requestsTo(QStringLiteral("fileUpload.do")).size();
    module->sendMessageRetry(image);
    EXPECT_EQ(image->dataStatu, 5);
    ASSERT_TRUE(waitUntil([&] { return image->dataStatu == 0; }, 20000));
    EXPECT_EQ(requestsTo(QStringLiteral("fileUpload.do")).size(), uploadsBefore);
    EXPECT_EQ(contentOf(*gateway.lastRequest(601)).value("content").toString(), QStringLiteral("uploads/done.jpg"));

    // Upload record gone: failed at once instead of sending forever.
    const auto lost = module->createIMModel(kFriend, PelmoIMModel::Image);
    // Built by hand because sendMessage would create an upload record. It needs an id and a stored
    // row, since the outcome is read back by talkId.
    lost->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
    lost->relateTransportId = 987654;
    lost->dataStatu = 6;
    lost->inserToStorage();
    module->sendMessageRetry(lost);
    // No wait here: the resend settles the message before it returns, and must not leave it at 5.
    EXPECT_EQ(lost->dataStatu, 6);
    EXPECT_EQ(storedTalk(lost->talkId)->dataStatu, 6);

    // A failed link goes straight to the message request.
    gateway.on(601, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "不能发送"}}; });
    const auto link = module->createIMModel(kFriend, PelmoIMModel::Link);
    link->content = QStringLiteral(R"({"url":"https://example.com","title":"Ex"})");
    module->sendMessage(link, QVariant(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return link->dataStatu == 6; }, 20000));
    // The msg text of the gateway's refusal is what the user sees as a toast.
    EXPECT_TRUE(toasts.contains(QStringLiteral("不能发送")));
    // Puts the usual 601 answer back; with the refusal still in place the resend would fail again.
    chatGateway->install();
    module->sendMessageRetry(link);
    ASSERT_TRUE(waitUntil([&] { return link->dataStatu == 0; }, 20000));
    EXPECT_EQ(requestsTo(QStringLiteral("fileUpload.do")).size(), uploadsBefore);
}

// Three rows, own at 5, received at 5 and own at 0, go in; only the first changes, giving 6, 5, 0.
// At 6 the message can be resent.
TEST_F(ChatTest, LaunchRepairFailsOnlyOwnSendingMessages)
{
    for (const auto &[fromSelf, statu] : {std::pair{true, 5}, {false, 5}, {true, 0}}) {
        auto t = std::make_shared<TalkData>();
        t->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
        t->fromSelf = fromSelf;
        t->dataStatu = statu;
        t->friendId = kFriend;
        // No owner is set on these rows, yet they are found under kMid below. The expected list
        // relies on them coming back in insertion order.
        t->inserToStorage();
    }
    module->correctionLaunching();
    QList<int> statuses;
    for (const auto &t : talks(kMid))
        statuses.append(t->dataStatu);
    EXPECT_EQ(statuses, (QList<int>{6, 5, 0}));
}

TEST_F(ChatTest, FileDownloadMarkChangesOnlyTheMembersMessage)
{
    // This is 2^62 + 1, and the other id is one higher. As doubles both would round to 2^62, so
    // the test also notices ids that lose digits on the way to the store.
    const qint64 own = 4611686018427387905LL;
    const qint64 others = own + 1;
    for (const auto &[id, owner] : {std::pair{own, kMid}, {others, kFriend}}) {
        auto t = std::make_shared<TalkData>();
        t->talkId = id;
        t->friendId = owner == kMid ? kFriend : kMid;
        t->isDownload = QStringLiteral("1");
        // The owner must be set before the insert, because it decides whose message this is.
        t->setUserMid(owner);
        t->inserToStorage();
    }
    module->setFileDownloadMark(own, QStringLiteral("2"));
    // A matching talkId is not enough: this row belongs to kFriend while kMid is signed in, so its
    // mark must stay 1.
    module->setFileDownloadMark(others, QStringLiteral("2"));
    EXPECT_EQ(talks(kMid).first()->isDownload, QStringLiteral("2"));
    EXPECT_EQ(talks(kFriend).first()->isDownload, QStringLiteral("1"));
}

// Loading a page reports received messages as read, one report for each send number. Message 800
// gives one, 802 with its second number 8020 gives two, and voice message 801 and the own message
// give none.
TEST_F(ChatTest, LocalPagesReportUnreadReceivedMessagesOnce)
{
    ChatMessageHandle handle;
    handle.handle(received("601", "800", chatJson(kFriend, kMid, "text")));
    handle.handle(received("601", "801", chatJson(kFriend, kMid, "voice", "2")));
    handle.handle(received("601", "802", chatJson(kFriend, kMid, "two numbers", "0", QString(), "8020")));
    const auto own = module->createIMModel(kFriend, PelmoIMModel::Text);
    own->content = QStringLiteral("mine");
    gateway.on(601, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}}; });
    module->sendMessage(own, QVariant(), nullptr);
    // The failed own message is the fourth row of the page and must not be reported.
    ASSERT_TRUE(waitUntil([&] { return own->dataStatu == 6; }, 20000));

    QList<std::shared_ptr<TalkData>> page;
    GatewayOutbox outbox(gateway);
    outbox.hold(603);  // the reports wait in the outbox
    module->loadDatasFromDB(kFriend, 0, [&](const QList<std::shared_ptr<TalkData>> &p) { page = p; });
    ASSERT_TRUE(waitUntil([&] { return !page.isEmpty(); }, 10000));
    ASSERT_EQ(page.size(), 4);
    EXPECT_EQ(page.first()->sendNo, QStringLiteral("800"));  // oldest first
    // The upload queue sends one at a time: one report held, three entries.
    const auto reports = [&] { return db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=9"))); };
    ASSERT_TRUE(waitUntil([&] { return outbox.heldCount(603) == 1 && reports() == 3; }, 10000));
    // Loaded again while they wait: the outbox holds them, nothing new.
    page.clear();
    module->loadDatasFromDB(kFriend, 0, [&](const QList<std::shared_ptr<TalkData>> &p) { page = p; });
    ASSERT_TRUE(waitUntil([&] { return !page.isEmpty(); }, 10000));
    // The condition is never true, so this is a plain 300 ms pause that gives a wrongly repeated
    // report time to show up.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(reports(), 3);
    outbox.release(603);
    ASSERT_TRUE(waitUntil(
        [&] {
            // Three reports but two messages: the two numbers of 802 belong to one row, and the
            // voice message stays unmarked.
            return db()->rowCount<TalkData>(QVRDBWhere(QStringLiteral("reachStatu=2 and fromSelf=0"))) == 2
                && gateway.requests(603).size() == 3;
        },
        20000));
    QStringList contents;
    for (const auto &r : gateway.requests(603))
        contents.append(r.value("content"));
    // Sorted so that the order of arrival does not matter. 8020|3 comes before 802|3 because the
    // digit 0 sorts before the bar.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"800|3", "8020|3", "802|3"}));
    // Loaded after the reports ended: nothing more.
    page.clear();
    module->loadDatasFromDB(kFriend, 0, [&](const QList<std::shared_ptr<TalkData>> &p) { page = p; });
    ASSERT_TRUE(waitUntil([&] { return !page.isEmpty(); }, 10000));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(gateway.requests(603).size(), 3);
    const auto entries = db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=9")));
    // Entries stay in the table after they were sent, so the count is still three and the retry
    // flag can be read.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries.first()->failedAutoRetry);
}

// Injected lines count as sent by the partner and are numbered locally, here 1 and 2.
TEST_F(ChatTest, InjectedLinesAndHistoryFollowTheirSenderRules)
{
    module->simulateChatMsg(QStringLiteral("欢迎"), kFriend);
    const auto lines = talks(kMid);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->friendId, kFriend);
    EXPECT_FALSE(lines[0]->fromSelf);
    const auto record = db()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("local=1")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->send_no, QStringLiteral("1"));
    // Unread counts select warn_type 1, so this line can count as unread, while the system line
    // below gets 0 and stays out.
    EXPECT_EQ(record->warn_type, 1);
    module->simulateChatSystemMsg(QStringLiteral("系统"), kFriend);
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no=? and warn_type=0"), {"2"})), 1);

    // A server message sharing a local line's number is still taken.
    inbox->queue(kMid, {{"btype", 601}, {"content", QJsonDocument::fromJson(chatJson(kFriend, kMid, "x").toUtf8()).object()}});
    // Read before the pull, so that a local row can be given the very number the server message
    // will arrive with.
    const QString serverNo = inbox->inbox(kMid).value(0);
    PelmoMsgReceivedModel clash;
    clash.send_no = serverNo;
    // This flag sets the row apart from a real received one; a local row must not make the pull
    // drop the server's message as already taken.
    clash.local = true;
    clash.btype = QStringLiteral("601");
    clash.setUserMid(kMid);
    db()->insertToDB(std::make_shared<PelmoMsgReceivedModel>(clash));
    pull(kMid);
    EXPECT_EQ(db()->rowCount<TalkData>(QVRDBWhere(QStringLiteral("sendNo=?"), {serverNo})), 1);

    // History: me_id is the sender.
    QList<std::shared_ptr<RemoteTalkData>> history;
    // A separate flag, because an empty list is an answer too and waiting for entries would hide
    // it behind a timeout.
    bool answered = false;
    module->loadDatasFromService(kFriend, QVariant(), QVariant(),
                                 [&](const QList<std::shared_ptr<RemoteTalkData>> &list, const QVRResponsePtr &) {
                                     history = list;
                                     answered = true;
                                 });
    ASSERT_TRUE(waitUntil([&] { return answered; }, 20000));
    ASSERT_EQ(history.size(), 3);
    EXPECT_FALSE(history[0]->fromSelf);
    EXPECT_EQ(history[0]->friendId, kFriend);
    EXPECT_TRUE(history[1]->fromSelf);
    EXPECT_EQ(history[1]->friendId, kFriend);
    // Compared as numbers, since as text 10 would sort before 9. The history runs from oldest to
    // newest.
    EXPECT_LT(history[0]->msgId.toLongLong(), history[2]->msgId.toLongLong());
    // Loading history leaves no rows behind; the records exist only in the list handed over.
    EXPECT_EQ(db()->rowCount<RemoteTalkData>(), 0);
}

// The first change creates the record, with 2 for muted. The second must update that same record,
// so the count stays at one while mute() turns false.
TEST_F(ChatTest, MuteRecordIsCreatedOnceAndChangedOnlyWhenDifferent)
{
    module->changeChatRemind(2, kMid, kFriend);
    auto stored = db()->search<ChatRemindData>(QVRDBWhere(QStringLiteral("friendId=?"), {kFriend}));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0]->mute());
    module->changeChatRemind(1, kMid, kFriend);
    stored = db()->search<ChatRemindData>(QVRDBWhere(QStringLiteral("friendId=?"), {kFriend}));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored[0]->mute());
}

TEST_F(ChatTest, StatusChangeFromAnotherThreadIsStoredFirstAndAnnouncedOnMain)
{
    auto talk = std::make_shared<TalkData>();
    talk->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
    // Stored first, because the observer reads the row back and uses it without a null check.
    talk->inserToStorage();
    QList<bool> onMain;
    int storedAtPost = -1;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        PelmoIMModel::kStatuChangeNotification, [&](const Notification &n) {
            // Late announcements of earlier tests' messages are not this one's.
            if (std::dynamic_pointer_cast<TalkData>(n.object.value<QVRJsonModelPtr>()) != talk)
                return;
            onMain.append(isMainThread());
            // Read inside the observer to catch the store as it is at the moment of the post. A
            // value of 5 or less would mean the announcement came before the write.
            storedAtPost = storedTalk(talk->talkId)->dataStatu;
        });
    // Atomic because the worker thread writes it while the main thread polls it.
    std::atomic<bool> returned = false;
    DispatchQueue::globalQueue()->async([&] {
        talk->setDataStatuWithKVO(6);
        returned = true;
    });
    // Waits for both ends: the worker must be finished with the captured locals, and the post must
    // have reached the main thread.
    ASSERT_TRUE(waitUntil([&] { return returned && !onMain.isEmpty(); }, 10000));
    // The observer refers to locals of this test, so it has to go before they do.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(onMain, QList<bool>{true});
    EXPECT_EQ(storedAtPost, 6);
    EXPECT_FALSE(talk->showTime);
    EXPECT_FALSE(talk->shouldShowTime());
}
