/*
 * Exercises the post and reply records against the test database, from decoding an answer to the
 * strings they give for feeds, forms and storage keys. A post is made ready in one of two ways,
 * setupFromService after decoding or setupFromDb after reading a row, and the reply and praise
 * calls then work on the lists this filled. Replies have a table of their own, so the tests check
 * the post's list in memory and the stored rows separately.
 */
#include "WeiboFixture.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Weibo/Model/WeiboReplyStorageKeyModel.h"
#include "Profession/Weibo/Model/WeiboStorageKeyModel.h"

namespace {

// Keeps the list's order, so the comparisons below check the sequence of the replies as well as
// which ones are there.
QStringList replyIds(const QList<std::shared_ptr<WeiboReplyData>> &replies)
{
    QStringList out;
    for (const auto &reply : replies)
        out.append(reply->replyId);
    return out;
}

}  // namespace

TEST_F(WeiboTest, AnAnswersPostBringsItsRepliesPraiseAndMentionsInEitherForm)
{
    // Lists as arrays and as JSON text come to the same post.
    const QJsonArray replies{QJsonObject{{"replyId", "10"}, {"msgId", "88"}, {"mid", "10003"}, {"content", "十"}},
                             QJsonObject{{"replyId", "9"}, {"msgId", "88"}, {"mid", "10002"}, {"content", "九"}}};
    // One praiser for each way a name is found: 10002 brings an alias although the contacts know
    // her, 10003 brings no name, and 77777 is unknown to the contacts. The joined result is
    // therefore 李娜,王强,外人.
    const QJsonArray praisers{QJsonObject{{"mid", "10002"}, {"mName", "别名"}}, QJsonObject{{"mid", "10003"}},
                              QJsonObject{{"mid", "77777"}, {"mName", "外人"}}};
    const QJsonArray mans{QJsonObject{{"mid", "10001"}, {"name", "张伟"}}};
    const QJsonArray files{QJsonObject{{"id", "f1"}, {"url", "zo/pictures/office.jpg"}, {"type", "1"}}};
    for (const bool asText : {false, true}) {
        // In the second pass the decoder meets a compact JSON string in the place where the first
        // pass gave it a real array.
        const auto value = [&](const QJsonArray &a) -> QJsonValue {
            return asText ? QJsonValue(QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))) : QJsonValue(a);
        };
        // Both passes use post 88 with the same reply ids. Rows left by the first would let the
        // store checks of the second succeed even if nothing had been written.
        db()->deleteWithClass(QVRRecordClass::of<WeiboReplyData>(), QVRDBWhere());
        QJsonObject content = postJson("88");
        content.insert("replyList", value(replies));
        content.insert("praiseList", value(praisers));
        content.insert("tMans", value(mans));
        content.insert("files", value(files));
        auto post = RecordJson::decode<WeiboData>(json(content));
        // Set before setupFromService, because the replies stored during that call are expected to
        // carry this coId.
        post->setCoId(kCoId);
        post->setupFromService();
        EXPECT_EQ(post->tMansName, QStringLiteral("张伟"));
        const auto rows = post->replys();
        // Two replies and one leading row that joins the names of all praisers, so 2 + 1 = 3.
        ASSERT_EQ(rows.size(), 3);
        // Stored contacts win over the answer's; an unknown praiser keeps the answer's name.
        EXPECT_EQ(rows.first()->typeValue(), 1u);
        EXPECT_EQ(rows.first()->contentValue(), QStringLiteral("李娜,王强,外人"));
        EXPECT_EQ(replyIds(post->normalReplys()), (QStringList{"10", "9"}));  // the answer's order
        // The post itself goes into the store only further down, with inserToStorage, so these
        // reply rows must already have been written by setupFromService.
        EXPECT_EQ(replyIds(storedReplies("88")), (QStringList{"10", "9"})) << "replaced in the store";
        EXPECT_EQ(storedReplies("88").first()->coId(), kCoId);
        ASSERT_TRUE(post->inserToStorage());

        auto stored = db()->searchSingle<WeiboData>(QVRDBWhere(QStringLiteral("msgId=?"), {"88"}));
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->files.startsWith(QLatin1Char('['))) << "kept as JSON text";
        // The ids 10 and 9 tell the two kinds of sorting apart: as text "10" would come before
        // "9", which is also the answer's order and would hide a missing sort.
        stored->setupFromDb();
        // Numeric order of the ids: 9 before 10.
        EXPECT_EQ(replyIds(stored->normalReplys()), (QStringList{"9", "10"}));
        EXPECT_EQ(stored->replys().first()->contentValue(), QStringLiteral("李娜,王强,外人"));
        EXPECT_EQ(stored->displayFiles().size(), 1);
    }

    // No praisers: only the replies; an empty or odd tMans gives "name".
    for (const char *mansText : {"[]", "[\"x\"]", "oops"}) {
        // The three texts are an empty array, an array whose element is no object, and text that
        // is not JSON at all. Each falls back to the same name.
        auto plain = RecordJson::decode<WeiboData>(json(postJson("89")));
        plain->tMans = QString::fromLatin1(mansText);
        plain->setupFromDb();
        // Without praisers the leading row is left out altogether, so a post that has no replies
        // either gives an empty list and not one blank row.
        EXPECT_TRUE(plain->replys().isEmpty());
        EXPECT_FALSE(plain->isFavourAlready());
        EXPECT_EQ(plain->tMansName, QStringLiteral("name")) << mansText;
    }
}

TEST_F(WeiboTest, PraiseChangesThePostOnceAndAlwaysStoresAWithdrawal)
{
    // Four calls leave two praisers: the second call for 张伟 adds nothing, 王强 is added by his id,
    // and 99999 is dropped.
    auto post = storePost(postJson("90"), false);
    post->setupFromDb();
    post->favour();  // the login member, 张伟
    post->favour();
    post->favour(QStringLiteral("10003"));
    post->favour(QStringLiteral("99999"));  // unknown to the contact store: not added
    EXPECT_TRUE(post->isFavourAlready());
    EXPECT_EQ(post->replys().first()->contentValue(), QStringLiteral("张伟,王强"));
    // A separate object read from the store. The test never stores the post after praising it, so
    // favour must have done that.
    auto stored = copies("90").first();
    const QString praised = stored->praiseList;
    EXPECT_EQ(RecordJson::list(praised).size(), 2);

    // Withdrawing a praise nobody gave still stores the post, unchanged.
    stored->setupFromDb();
    stored->cancelFavour(QStringLiteral("10002"));
    EXPECT_EQ(stored->praiseList, praised);
    stored->cancelFavour();
    // A second withdrawal changes nothing more, and in particular must not take 王强's praise with
    // it.
    stored->cancelFavour();
    EXPECT_FALSE(stored->isFavourAlready());
    auto again = copies("90").first();
    again->setupFromDb();
    EXPECT_EQ(again->replys().first()->contentValue(), QStringLiteral("王强"));
}

TEST_F(WeiboTest, RepliesAddAndDeleteInMemoryAndInTheStore)
{
    auto post = storePost(postJson("91"), false);
    post->setupFromDb();
    auto reply = std::make_shared<WeiboReplyData>();
    reply->replyId = QStringLiteral("501");
    reply->msgId = QStringLiteral("91");
    reply->mid = QStringLiteral("10002");
    post->addReply(reply);
    // A null reply is ignored; the list still holds one entry afterwards.
    post->addReply(nullptr);
    ASSERT_EQ(post->normalReplys().size(), 1);
    // Nothing above gives the reply a coId, yet its row has one, so it is filled in on the way to
    // the store.
    EXPECT_EQ(storedReplies("91").first()->coId(), kCoId);

    // A reply the post does not list still leaves the store.
    auto elsewhere = std::make_shared<WeiboReplyData>();
    elsewhere->replyId = QStringLiteral("502");
    elsewhere->msgId = QStringLiteral("91");
    // Stored directly and not through addReply, which leaves one reply in the post's list but two
    // rows in the table.
    ASSERT_TRUE(elsewhere->inserToStorage());
    post->deleteReply(elsewhere);
    // Deleting 502 goes by the store as well as the list: the rows drop from two to one, while 501
    // stays in both places until its own turn.
    EXPECT_EQ(post->normalReplys().size(), 1);
    EXPECT_EQ(storedReplies("91").size(), 1);
    post->deleteReply(reply);
    EXPECT_TRUE(post->normalReplys().isEmpty());
    EXPECT_TRUE(storedReplies("91").isEmpty());
}

TEST_F(WeiboTest, APostAnswersTheFeedAndMessageCentreContracts)
{
    const QString picture = R"([{"id":"1","type":"1"}])";
    const QString voice = R"([{"id":"1","type":"2"}])";
    const QString other = R"([{"id":"1","type":"4"}])";
    // Content with real text wins, then the type in files picks the label, then the address does.
    // "  null " counts as no text, so with a type 1 file it gives [图片]. Types 2, 3 and 4 give
    // [语音], [视频] and [文件], an address alone gives [位置], and nothing at all gives an empty summary.
    struct Case {
        QString content, files, addr, summary;
    } cases[] = {
        {"你好", picture, "", "你好"},           {"  null ", picture, "", "[图片]"}, {"", voice, "", "[语音]"},
        {"", R"([{"type":"3"}])", "", "[视频]"}, {"", other, "", "[文件]"},         {"", "", "某地", "[位置]"},
        {"", "", "", QString()},
    };
    for (const Case &c : cases) {
        WeiboData post;
        post.content = c.content;
        post.files = c.files;
        post.addr = c.addr;
        EXPECT_EQ(post.contentDescription(), c.summary) << c.content.toStdString() << c.files.toStdString();
    }

    // The author is 10002 and not the login member, so that the role and the authorship can be
    // tested apart as grounds for deleting.
    auto post = RecordJson::decode<WeiboData>(json(postJson("92", "10002")));
    post->setCoId(kCoId);
    // Only "1" opens a post; an empty flag counts as closed.
    for (const auto &[flag, open] : {std::pair{"1", true}, {"2", false}, {"", false}}) {
        post->isPublic = QString::fromLatin1(flag);
        EXPECT_EQ(post->isOpen(), open) << flag;
    }
    EXPECT_EQ(post->displayTitle(), QStringLiteral("李娜"));
    EXPECT_EQ(post->displayImage().image, QStringLiteral("zo/avatar/lina.png"));
    EXPECT_EQ(post->displayContent(), QStringLiteral("周会纪要"));
    EXPECT_FALSE(post->timeString().isEmpty());
    EXPECT_FALSE(post->address());
    EXPECT_FALSE(post->showsLink());
    EXPECT_FALSE(post->couldDelete()) << "neither author nor administrator";
    contacts->role = 2;
    EXPECT_TRUE(post->couldDelete());
    // Back to the role that could not delete a moment ago, so the next check rests on authorship
    // alone.
    contacts->role = 1;
    post->mid = kMid;
    EXPECT_TRUE(post->couldDelete());

    post->type = WeiboData::kLinkType;
    post->link = QStringLiteral(R"({"title":"新闻","url":"http://example.org/a"})");
    post->addr = QStringLiteral("北京市朝阳区");
    post->adName = QStringLiteral("国贸");
    post->px = QStringLiteral("39.9");
    EXPECT_TRUE(post->showsLink());
    // A link post shows this fixed text although its content is still 周会纪要.
    EXPECT_EQ(post->displayContent(), QStringLiteral("URL分享"));
    ASSERT_TRUE(post->urlModel());
    EXPECT_EQ(post->urlModel()->title, QStringLiteral("新闻"));
    ASSERT_TRUE(post->address());
    EXPECT_EQ(post->address()->adName, QStringLiteral("国贸"));
    EXPECT_EQ(post->address()->pointx, QStringLiteral("39.9"));
    // Valid JSON, but an array and no object, so there is no link model to give.
    post->link = QStringLiteral("[]");
    EXPECT_FALSE(post->urlModel());

    // The outbox's form carries the replies, not the key; a publish answer gives the id.
    const QVariantMap form = post->toDictionary();
    EXPECT_TRUE(form.contains(QStringLiteral("replys")));
    EXPECT_FALSE(form.contains(QStringLiteral("primaryKey")));
    WeiboData answered;
    answered.id = QStringLiteral("5000000123");
    // The answer carries the new number in id, while the post keeps it in msgId; uploadFinish
    // moves it across and replaces the 92 from before.
    post->uploadFinish(answered);
    EXPECT_EQ(post->msgId, QStringLiteral("5000000123"));
}

TEST_F(WeiboTest, KeysNameTheOwnerPostAndCopyAndDraftsStayApart)
{
    WeiboData post;
    post.setUserMid(QStringLiteral("1001"));
    post.msgId = QStringLiteral("88");
    // Owner, post and copy flag are joined with "+". The flag keeps a temporary copy from
    // overwriting the ordinary row of the same post.
    EXPECT_EQ(post.primaryKeyValue(), QStringLiteral("1001+88+temp=0"));
    post.temp = true;
    // Clearing the key makes the next read build it from the fields again, now with temp set.
    post.setPrimaryKey(QString());
    EXPECT_EQ(post.primaryKeyValue(), QStringLiteral("1001+88+temp=1"));
    WeiboData unsent;
    unsent.setUserMid(QStringLiteral("1001"));
    // Without a msgId that part is left out entirely, separator included.
    EXPECT_EQ(unsent.primaryKeyValue(), QStringLiteral("1001+temp=0"));
    WeiboReplyData reply;
    reply.replyId = QStringLiteral("9");
    EXPECT_EQ(reply.primaryKeyValue(), QStringLiteral("9"));
    // The opposite of the post's form, which leaves primaryKey out.
    EXPECT_FALSE(reply.toDictionary().contains(QStringLiteral("context")));
    EXPECT_TRUE(reply.toDictionary().contains(QStringLiteral("primaryKey")));

    WeiboStorageKeyModel draft;
    draft.contentType = 1;
    draft.tag = 7;
    // Here a part without a value is written as "(null)" and not dropped, so the later parts keep
    // their positions. The last two are contentType 1 and tag 7; the 2 before them is a 3 in the
    // reply keys below.
    EXPECT_EQ(draft.formatKey(), kMid + QStringLiteral("+(null)+2+1+7"));
    WeiboReplyStorageKeyModel comment(QStringLiteral("88"), QString());
    comment.contentType = 1;
    WeiboReplyStorageKeyModel answer(QStringLiteral("88"), QStringLiteral("9"));
    answer.contentType = 1;
    // A comment on the post has no replyId and ends in "(null)", an answer to reply 9 ends in "9".
    // Two drafts under the same post therefore never share a key.
    EXPECT_EQ(comment.formatKey(), kMid + QStringLiteral("+(null)+3+1+0+88+(null)"));
    EXPECT_EQ(answer.formatKey(), kMid + QStringLiteral("+(null)+3+1+0+88+9"));
    // Two models built separately from the same ids must agree, or a draft could not be found
    // again through a new model.
    EXPECT_EQ(WeiboReplyStorageKeyModel(QStringLiteral("88"), QStringLiteral("9")).formatKey(),
              WeiboReplyStorageKeyModel(QStringLiteral("88"), QStringLiteral("9")).formatKey());
}
