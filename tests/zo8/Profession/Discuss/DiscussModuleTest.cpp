/*
 * Drives the discuss module against a scripted gateway and checks, after each call, the request
 * that went out, the rows left in the local database and the alerts or toasts shown. Module,
 * gateway, database and logs are fixture state that the steps of a test share, so later steps
 * build on earlier ones and their order matters. Network results arrive later, so a test polls
 * with waitUntil before it reads them; values set before a call returns are read at once. Handlers
 * set with gateway.on force failures, and installing a new GatewayDiscussion brings the normal
 * answers back.
 */
#include "DiscussFixture.h"

#include "Profession/Discuss/List/DiscussListStore.h"

#include "Core/Model/File/PelmoFileModel.h"

namespace {

// Only the id is filled in, so the names in the conversation title checked below cannot come from
// these objects.
std::shared_ptr<ContactData> invitedMember(const QString &mid)
{
    auto c = std::make_shared<ContactData>();
    c->mid = mid;
    return c;
}

QStringList ids(const DiscussListStore::Records &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out.append(r->dId);
    return out;
}

}  // namespace

TEST_F(DiscussTest, CreatingStoresTheCopyAndTheConversationEntry)
{
    // An empty member list is turned down locally: the alert is there as soon as the call returns
    // and no 904 request is made, so there is nothing to wait for.
    discuss->createDiscuss({}, kCoId, nullptr, nullptr);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("没有选中参与人")});
    EXPECT_TRUE(gateway.requests(904).isEmpty());

    discuss->createDiscuss({invitedMember(QStringLiteral("10002")), invitedMember(QStringLiteral("10003"))}, kCoId, nullptr, nullptr);
    // No callback is passed that could report the end of the creation, so the stored row serves as
    // the signal that the answer was handled.
    ASSERT_TRUE(waitUntil([] { return db()->rowCount<DiscussData>() > 0; }, 20000));
    const auto request = *gateway.lastRequest(904);
    // Only the two invited ids travel in tmans. The user is not among them, yet becomes prinId of
    // the copy and is named in the title, which lists three people.
    EXPECT_EQ(request.value("tmans"), QStringLiteral("10002,10003"));
    EXPECT_EQ(request.value("mCoId"), kCoId);
    const auto copy = db()->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("temp=?"), {1}));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->coId(), kCoId);
    EXPECT_EQ(copy->status, 2);
    EXPECT_EQ(copy->prinId, kMid);
    // Listed at once, as the discussion list reads its in-progress rows.
    EXPECT_TRUE(ids(DiscussListStore::readLocal(kMid, kCoId, 2, 0)).contains(copy->dId));
    const auto row = entry(copy->dId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lastMessage, QStringLiteral("发起了会议"));
    EXPECT_EQ(row->title, QStringLiteral("[会议]张伟、李娜、王强"));

    // The server's own notice of the new discussion keeps the one entry.
    pull(kMid);
    // The number of rows is checked, not just that one exists: a notice handled as a new
    // conversation would add a second row with the same entityId.
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("entityId=?"), {copy->dId})), 1);
    EXPECT_EQ(entry(copy->dId)->lastMessage, QStringLiteral("发起了会议"));

    // A refused creation shows the server's text and stores nothing.
    const int before = db()->rowCount<DiscussData>();
    discuss->createDiscuss({invitedMember(QStringLiteral("99999"))}, kCoId, nullptr, nullptr);
    // Nothing gets stored on a refusal, so the toast is the only sign that the answer came. This
    // works because no toast was raised earlier in the test; one would end the wait too soon.
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }, 20000));
    EXPECT_EQ(toasts.last(), QStringLiteral("参与人不存在"));
    EXPECT_EQ(db()->rowCount<DiscussData>(), before);
}

// Each case fills one field of a new message, sends it without a file and compares the request
// with the expected pairs. The second half of the check matters as much: content keys that a case
// does not list must be absent from the request.
TEST_F(DiscussTest, EachContentTypeGoesOutWithItsKeys)
{
    storeCopy(kWeekly);
    struct Case {
        const char *name;
        int contentType;
        std::function<void(DiscussProgressData &)> fill;
        QMap<QString, QString> pairs;
    };
    // The fill functions capture these two by reference, so they must be declared before the table
    // and outlive the loop. Both are expected back in the request character for character.
    const QString place = QStringLiteral(R"({"addr":"中关村","pointx":"39.9","pointy":"116.3"})");
    const QString link = QStringLiteral(R"({"title":"周报","url":"http://a.example/"})");
    const Case cases[] = {
        {"text", PelmoIMModel::Text, [](DiscussProgressData &m) { m.content = QStringLiteral("大家好"); },
         {{"content", QStringLiteral("大家好")}}},
        {"place", PelmoIMModel::Place, [&](DiscussProgressData &m) { m.locusContent = place; }, {{"locusContent", place}}},
        {"link", PelmoIMModel::Link, [&](DiscussProgressData &m) { m.link = link; }, {{"link", link}}},
        {"envelope", PelmoIMModel::RedEnvelope, [](DiscussProgressData &m) { m.universal = QStringLiteral("{\"envId\":\"1\"}"); },
         {{"universal", QStringLiteral("{\"envId\":\"1\"}")}, {"msgType", QStringLiteral("4")}}},
        // A forward: the attachment is on the server already.
        {"forwarded picture", PelmoIMModel::Image,
         [](DiscussProgressData &m) { m.content = QStringLiteral(R"({"id":"zo/pictures/office.jpg","url":"zo/pictures/office.jpg","type":"1"})"); },
         {{"fiIds", QStringLiteral("zo/pictures/office.jpg")}}},
        {"forwarded file without id", PelmoIMModel::File,
         [](DiscussProgressData &m) { m.content = QStringLiteral(R"({"url":"zo/docs/plan.pdf","type":"4"})"); },
         {{"fiUrls", QStringLiteral("zo/docs/plan.pdf")}}},
    };
    for (const Case &c : cases) {
        // Without this, a request left over from the previous case could satisfy the checks on the
        // last 906 or hide a missing one.
        gateway.clearRequests();
        auto message = discuss->createIMModel(kWeekly, c.contentType);
        c.fill(*message);
        int done = 0;
        discuss->sendMessage(message, QVariant(), [&] { ++done; });
        // The status turns to 5 inside sendMessage itself. It has to be read before the wait, as
        // the answer moves the message on.
        EXPECT_EQ(message->dataStatu, 5) << c.name;
        ASSERT_TRUE(waitUntil([&] { return done == 1; }, 20000)) << c.name;
        // A forward names its file in the JSON of content, so no upload may happen even though the
        // type is a picture or a file.
        EXPECT_TRUE(requestsTo(QStringLiteral("fileUpload.do")).isEmpty()) << c.name;
        const auto sent = *gateway.lastRequest(906);
        EXPECT_EQ(sent.value("dId"), kWeekly);
        for (auto it = c.pairs.cbegin(); it != c.pairs.cend(); ++it)
            EXPECT_EQ(sent.value(it.key()), it.value()) << c.name << " " << qPrintable(it.key());
        // For a forward the content JSON is translated, not sent. With
        // "id":"zo/pictures/office.jpg" the request carries fiIds and no content; with only
        // "url":"zo/docs/plan.pdf" it carries fiUrls instead.
        for (const char *key : {"content", "locusContent", "link", "universal", "fiIds", "fiUrls"}) {
            if (!c.pairs.contains(key)) {
                EXPECT_FALSE(sent.pairs.contains(key)) << c.name << " " << key;
            }
        }
        // The row is found by talkId, the local key, because rpId is not known until the server
        // has answered.
        const auto row = storedProgress(message->talkId);
        ASSERT_TRUE(row) << c.name;
        EXPECT_EQ(row->dataStatu, 0) << c.name;
        EXPECT_FALSE(row->local) << c.name;
        // On success the row takes over the id the server gave the message, besides losing its
        // local mark and going to status 0.
        EXPECT_EQ(row->rpId, discussGateway->messages(kWeekly).last().value("rpId").toString()) << c.name;
    }
    // The server's time arrives one request later.
    const auto last = progress(kWeekly).last();
    ASSERT_TRUE(waitUntil([&] { return !storedProgress(last->talkId)->cDate.isEmpty(); }, 20000));
    EXPECT_EQ(storedProgress(last->talkId)->cDate, discussGateway->messages(kWeekly).last().value("cDate").toString());
    // The list entry shows the last case of the table, the forwarded file, so reordering the cases
    // changes the expected text.
    EXPECT_EQ(entry(kWeekly)->lastMessage, QStringLiteral("张伟:[文件]"));
}

// Here the file itself is handed to sendMessage, which makes two requests in order: the upload,
// then the 906 message that refers to the uploaded file by id. The callback runs once, after both.
TEST_F(DiscussTest, AttachmentsUploadFirstAndTheMessageNamesTheFile)
{
    storeCopy(kWeekly);
    // The code is compared with itype of the upload request, the two strings with its fileType and
    // playTime values.
    struct Case {
        const char *name;
        int contentType;
        QVariant file;
        float vs;
        int uploadCode;
        QString fileType;
        QString playTime;
    } cases[] = {
        {"picture", PelmoIMModel::Image, picture(64, 32), 0, 911, QStringLiteral("1"), QString()},
        {"voice", PelmoIMModel::Voice, QVariant(documentCopy(QStringLiteral("voice.amr"))), 3.9f, 912,
         QStringLiteral("2"), QStringLiteral("3")},
        {"file", PelmoIMModel::File, QVariant(documentCopy(QStringLiteral("plan.pdf"))), 0, 914, QStringLiteral("4"),
         QString()},
    };
    for (const Case &c : cases) {
        gateway.clearRequests();
        auto message = discuss->createIMModel(kWeekly, c.contentType);
        message->vs = c.vs;
        int done = 0;
        discuss->sendMessage(message, c.file, [&] { ++done; });
        ASSERT_TRUE(waitUntil([&] { return done == 1; }, 30000)) << c.name;
        const auto uploads = requestsTo(QStringLiteral("fileUpload.do"));
        ASSERT_EQ(uploads.size(), 1) << c.name;
        EXPECT_EQ(uploads[0].itype, c.uploadCode) << c.name;
        EXPECT_EQ(uploads[0].value("fileType"), c.fileType) << c.name;
        EXPECT_EQ(uploads[0].value("playTime"), c.playTime) << c.name;
        const auto sent = *gateway.lastRequest(906);
        EXPECT_FALSE(sent.value("fiIds").isEmpty()) << c.name;
        EXPECT_FALSE(sent.pairs.contains("content")) << c.name;
        const auto row = storedProgress(message->talkId);
        // The row must hold the same id as the message that went out, and its file model must
        // agree, so that the sender's record and the server's point to one file.
        EXPECT_EQ(row->fileId, sent.value("fiIds")) << c.name;
        ASSERT_TRUE(row->fileFileModel()) << c.name;
        EXPECT_EQ(row->fileFileModel()->id, row->fileId) << c.name;
        // What other members receive decodes to the same kind.
        auto delivered = DiscussJson::decode<DiscussProgressData>(discussGateway->messages(kWeekly).last().toVariantMap());
        // Decoding only fills the fields; the content type is worked out by this separate call,
        // which therefore has to come before the comparison.
        delivered->configureContentType();
        EXPECT_EQ(delivered->contentType, c.contentType) << c.name;
    }
}

// Follows a message through its states: 5 while sending, 6 after a failure, 0 once the server has
// accepted it. The same object is sent, refused and retried, so every step starts from the state
// the previous one left.
TEST_F(DiscussTest, FailedSendsAreRetriedAndLaunchMarksLeftoversFailed)
{
    storeCopy(kWeekly);
    // From here on every send is refused. The handler stays in place until install() further down
    // registers the normal ones again.
    gateway.on(906, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("发送失败")}}; });
    auto message = discuss->createIMModel(kWeekly, PelmoIMModel::Text);
    message->content = QStringLiteral("稍后重发");
    discuss->sendMessage(message, QVariant(), nullptr);
    // No callback is given, but the module updates the caller's own object, so its status can be
    // polled.
    ASSERT_TRUE(waitUntil([&] { return message->dataStatu == 6; }, 20000));
    EXPECT_TRUE(toasts.contains(QStringLiteral("发送失败")));
    EXPECT_EQ(storedProgress(message->talkId)->dataStatu, 6);
    EXPECT_TRUE(storedProgress(message->talkId)->local);

    // A retry whose look-up gets no answer sends nothing: the server may
    // have the message already. It stays failed for a later 重发.
    gateway.on(903, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("busy")}}; });
    // Requests are not cleared in this test, so the counts before the retry are the baseline for
    // what it adds.
    const qsizetype sends = gateway.requests(906).size();
    const qsizetype asked = gateway.requests(903).size();
    discuss->sendMessageRetry(message);
    // The message is already at 6 when the retry begins, so the status alone proves little. The
    // grown 903 count shows that the look-up was really made.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(903).size() > asked && message->dataStatu == 6; }, 20000));
    // The condition never holds, so this simply lets the full time pass. A request that must not
    // come cannot be waited for; a late 906 gets its chance to appear before the count is
    // compared.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(gateway.requests(906).size(), sends);

    // Replaces the failing answers for both 903 and 906, so the next retry can look the message up
    // and then send it.
    discussGateway = std::make_unique<GatewayDiscussion>(gateway, *inbox);
    discussGateway->install();
    discuss->sendMessageRetry(message);
    // Like a first send, a retry puts the message back to 5 before it returns.
    EXPECT_EQ(message->dataStatu, 5);
    ASSERT_TRUE(waitUntil([&] { return storedProgress(message->talkId)->dataStatu == 0; }, 20000));
    EXPECT_EQ(gateway.lastRequest(906)->value("content"), QStringLiteral("稍后重发"));
    EXPECT_FALSE(storedProgress(message->talkId)->rpId.isEmpty());

    // A forward that failed is resent from its kept request.
    gateway.on(906, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("发送失败")}}; });
    auto forward = discuss->createIMModel(kWeekly, PelmoIMModel::Image);
    forward->content = QStringLiteral(R"({"id":"zo/pictures/office.jpg","url":"zo/pictures/office.jpg","type":"1"})");
    discuss->sendMessage(forward, QVariant(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return forward->dataStatu == 6; }, 20000));
    discussGateway = std::make_unique<GatewayDiscussion>(gateway, *inbox);
    discussGateway->install();
    discuss->sendMessageRetry(forward);
    ASSERT_TRUE(waitUntil([&] { return storedProgress(forward->talkId)->dataStatu == 0; }, 20000));
    // The resent request names the same file id as the first attempt, although the retry is given
    // nothing but the message.
    EXPECT_EQ(gateway.lastRequest(906)->value("fiIds"), QStringLiteral("zo/pictures/office.jpg"));

    // Left sending by an earlier run: own messages fail, others' are untouched.
    auto own = discuss->createIMModel(kWeekly, PelmoIMModel::Text);
    // The row is written directly, without sendMessage, to imitate what an interrupted run leaves
    // behind. The local key must then be assigned by hand before the insert.
    own->talkId = db()->newIdforTable(QStringLiteral("DiscussProgressData"));
    own->dataStatu = 5;
    ASSERT_TRUE(own->inserToStorage());
    auto theirs = discuss->createIMModel(kWeekly, PelmoIMModel::Text);
    theirs->talkId = db()->newIdforTable(QStringLiteral("DiscussProgressData"));
    // New models count as the user's own, so this flag has to be cleared. It is the difference
    // that decides the outcome, as both rows are at status 5.
    theirs->fromSelf = false;
    theirs->dataStatu = 5;
    ASSERT_TRUE(theirs->inserToStorage());
    // Works on stored rows and is finished when it returns, so the results are read back from the
    // database without a wait.
    discuss->correctionLaunching();
    EXPECT_EQ(storedProgress(own->talkId)->dataStatu, 6);
    EXPECT_EQ(storedProgress(theirs->talkId)->dataStatu, 5);
}

// One call, deleteDiscuss, serves both cases and picks the request from the user's part in the
// discussion. Locally the result is the same: the copy and the list entry both go.
TEST_F(DiscussTest, TheManagerDeletesOthersLeave)
{
    for (const QString &dId : {kWeekly, kProduct}) {
        storeCopy(dId);
        discuss->discussHavePublish(conversationCopyOf(dId));
        ASSERT_TRUE(entry(dId));
    }
    struct Case {
        QString dId;
        int code;
    } cases[] = {{kWeekly, 907}, {kProduct, 925}};
    for (const Case &c : cases) {
        const auto copy = DiscussModule::conversationCopy(c.dId);
        ASSERT_TRUE(copy);
        // The optional tells "not answered yet" from an answer of false, which a plain bool could
        // not.
        std::optional<bool> result;
        discuss->deleteDiscuss(copy, [&](bool ok, const std::shared_ptr<PelmoResponseModel> &) { result = ok; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
        EXPECT_TRUE(*result);
        EXPECT_EQ(gateway.requests(c.code).size(), 1) << c.code;
        EXPECT_EQ(gateway.lastRequest(c.code)->value("dId"), c.dId);
        EXPECT_FALSE(DiscussModule::conversationCopy(c.dId));
        EXPECT_FALSE(entry(c.dId));
    }
    // The server side shows the difference: 907 removed the discussion itself, while after 925 it
    // still exists and only the user has left its tMans.
    EXPECT_TRUE(discussGateway->discussion(kWeekly).isEmpty());
    EXPECT_FALSE(discussGateway->discussion(kProduct).value("tMans").toString().contains(kMid));

    // Refused (lina's discussion is gone for the user now): NO and the answer.
    auto gone = serverDiscussion(kUntitled);
    gone->dId = QStringLiteral("39999");
    // With another person as manager, the user is treated as an ordinary participant, and the id
    // is one the gateway refuses.
    gone->prinId = QStringLiteral("10003");
    std::optional<bool> result;
    std::shared_ptr<PelmoResponseModel> answer;
    discuss->deleteDiscuss(gone, [&](bool ok, const std::shared_ptr<PelmoResponseModel> &a) {
        result = ok;
        answer = a;
    });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
    EXPECT_FALSE(*result);
    // The server's answer is passed on for a refusal too, so the caller can show its message.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->msg, QStringLiteral("你不是会议参与人"));
}

TEST_F(DiscussTest, AnUnknownDiscussionIsFetchedAndAGoneOneLeavesTheList)
{
    // No copy of this discussion is stored first, unlike in the other tests. That is what makes
    // the module ask for it with a 930 request before it can list the message.
    auto first = discuss->createIMModel(kUntitled, PelmoIMModel::Text);
    first->mid = QStringLiteral("10003");
    first->content = QStringLiteral("你好");
    discuss->discussProgressPublish(first, QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return entry(kUntitled) != nullptr; }, 20000));
    EXPECT_EQ(gateway.lastRequest(930)->value("dId"), kUntitled);
    const auto row = entry(kUntitled);
    // This discussion has no title of its own, so the member names stand in for it after the
    // prefix.
    EXPECT_EQ(row->title, QStringLiteral("[会议]王强、张伟"));
    EXPECT_EQ(row->lastMessage, QStringLiteral("王强:你好"));
    EXPECT_EQ(row->coId(), kCoId);
    EXPECT_TRUE(DiscussModule::conversationCopy(kUntitled));

    // A withdrawn first message makes a group-chat title.
    auto withdrawn = discuss->createIMModel(kProduct, PelmoIMModel::Text);
    discuss->discussProgressPublish(withdrawn);
    ASSERT_TRUE(waitUntil([&] { return entry(kProduct) != nullptr; }, 20000));
    EXPECT_EQ(entry(kProduct)->title, QStringLiteral("[群聊]产品讨论"));

    // -657: nothing is listed and the list refreshes.
    auto orphan = discuss->createIMModel(QStringLiteral("39999"), PelmoIMModel::Text);
    // The log has to exist before the publish, or a refresh sent early would be missed.
    NotificationLog refreshes(DiscussModule::kMsgGroupNotification);
    discuss->discussProgressPublish(orphan, QString());
    // Three is the total for the whole test, one 930 request for each of the three discussions.
    // Another publish of an unknown discussion above would change it.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(930).size() == 3 && !refreshes.objects.isEmpty(); }, 20000));
    EXPECT_FALSE(entry(QStringLiteral("39999")));
}

TEST_F(DiscussTest, MuteAndGroupIconRecords)
{
    storeCopy(kWeekly);
    discuss->discussHavePublish(conversationCopyOf(kWeekly));
    // Taken before the mute changes on purpose. The check further down reads the setting through
    // this same object, so a screen need not fetch the entry again to see it.
    const auto live = DiscussModule::talkListEntry(kWeekly);  // as a screen holds it
    discuss->changeDiscussRemind(1, kWeekly);
    discuss->changeDiscussRemind(2, kWeekly);
    auto mute = db()->searchSingle<DiscussRemindData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}));
    ASSERT_TRUE(mute);
    // The later of the two changes wins; 2 is the value that mute() reports as muted.
    EXPECT_EQ(mute->remind, 2);
    discuss->changeDiscussRemind(0, kWeekly);  // no value: the stored one stays
    EXPECT_EQ(db()->searchSingle<DiscussRemindData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}))->remind, 2);
    ASSERT_TRUE(live && live->remindData());
    EXPECT_TRUE(live->remindData()->mute());

    // A member's new avatar drops exactly the icons that show him.
    const auto icon = [](const QString &dId, const QString &ids) {
        auto r = std::make_shared<DiscussShowData>();
        r->dId = dId;
        r->manIds = ids;
        r->iconStrs = QStringLiteral("[]");
        EXPECT_TRUE(r->inserToStorage());
    };
    icon(QStringLiteral("1"), QStringLiteral(R"(["12","5"])"));
    // Id 123 begins with 12, so a plain text search for 12 would drop this icon by mistake. Row 3
    // holds 12 as a bare number at the end of the list and must still be found.
    icon(QStringLiteral("2"), QStringLiteral(R"(["123","5"])"));
    icon(QStringLiteral("3"), QStringLiteral(R"(["5",12])"));
    icon(QStringLiteral("4"), QStringLiteral(R"(["7"])"));
    discuss->refreshIconByMid(QStringLiteral("12"));
    QStringList left;
    for (const auto &r : db()->search<DiscussShowData>(QVRDBWhere(), QStringLiteral("dId")))
        left.append(r->dId);
    EXPECT_EQ(left, (QStringList{"2", "4"}));
    // In an SQL LIKE pattern a percent sign matches everything. Taken as an id it matches nobody,
    // so both remaining rows stay.
    discuss->refreshIconByMid(QStringLiteral("%"));
    EXPECT_EQ(db()->rowCount<DiscussShowData>(), 2);

    // Members changed: the record takes the new set.
    auto d = serverDiscussion(kWeekly);
    d->dId = QStringLiteral("4");
    // The id was set to 4 so that the call meets the surviving row, whose members were only 7. It
    // also had an empty iconStrs, so the three entries below show that the icons were rebuilt
    // along with manIds.
    discuss->refreshIconByDiscuss(*d);
    const auto changed = db()->searchSingle<DiscussShowData>(QVRDBWhere(QStringLiteral("dId=?"), {QStringLiteral("4")}));
    EXPECT_EQ(changed->status, 2);
    EXPECT_EQ(changed->manIds, d->manIds);
    EXPECT_EQ(DiscussJson::list(changed->iconStrs).size(), 3);
}
