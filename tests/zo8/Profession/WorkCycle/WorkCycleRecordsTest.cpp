/*
 * Checks the work circle's post records without opening a screen. Each test builds a post from
 * JSON with postOf, changes it through its own methods, and compares what replyIds lists with the
 * text fields and with the copy that stored reads back. The display list joins two JSON texts,
 * praiseList and replyList: praise becomes one leading line and the replies follow. Adding or
 * deleting a reply writes the post to the store, while praise changes only the object in memory,
 * so the tests check the two paths separately.
 */
#include "WorkCycleFixture.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Public/PelmoURLModel.h"

namespace {
// One mid is text and the other a number, so both forms must be read. The expected line is
// "李娜,外人": for 10002 the contact's name replaces the old one carried here, while 10099 keeps the
// name from the JSON.
const QJsonArray kTwoPraisers{QJsonObject{{"mid", "10002"}, {"mName", "旧名"}},
                              QJsonObject{{"mid", 10099}, {"mName", "外人"}}};
}  // namespace

TEST_F(WorkCycleTest, TheDisplayListHeadsWithThePraiseLineAndKeepsReplyOrder)
{
    // Lists as the server sends them (arrays) and as stored (text) read alike.
    const auto fromArrays = postOf(postJson("2345", "10002", kTwoPraisers,
                                            {replyJson("2345", "7", "10003"), replyJson("2345", "3", "10001")}));
    // Stops the test here, since the lines below dereference the post.
    ASSERT_TRUE(fromArrays);
    // The replies stay as sent, 7 before 3: neither the ids nor the authors reorder them.
    EXPECT_EQ(replyIds(*fromArrays), (QStringList{"praise:李娜,外人", "7", "3"}));
    ASSERT_TRUE(fromArrays->inserToStorage());
    const auto back = stored("2345", false);
    ASSERT_TRUE(back);
    EXPECT_EQ(replyIds(*back), replyIds(*fromArrays));
    // The first record is the praise line, which has no reply of its own behind it but still
    // carries the id of its post.
    EXPECT_EQ(back->replyRecords().first()->msgId, QStringLiteral("2345"));

    // Praise only: exactly the praise line. Nothing: no list. Broken text: empty.
    EXPECT_EQ(replyIds(*postOf(postJson("1", "10002", kTwoPraisers))).size(), 1);
    EXPECT_TRUE(postOf(postJson("1"))->replys().isEmpty());
    // Starts from a valid post and spoils only the two texts, so the empty result comes from the
    // parsing and not from a missing post.
    auto broken = postOf(postJson("1"));
    broken->praiseList = QStringLiteral("[{");
    broken->replyList = QStringLiteral("nope");
    EXPECT_TRUE(broken->replys().isEmpty());
}

TEST_F(WorkCycleTest, AddingAndDeletingRepliesKeepsTextAndStoreInStep)
{
    const auto post = postOf(postJson("2345", "10002", kTwoPraisers,
                                      {replyJson("2345", "12", "10003"), replyJson("2345", "13", "10001"),
                                       replyJson("2345", "14", "10002")}));
    ASSERT_TRUE(post->inserToStorage());

    // Same id by value, and the praise line, change nothing.
    post->addReply(replyOf(replyJson("2345", "012", "10002", "重复")));
    // Type 1 marks a record as the praise line. Such a record is built for display and must not
    // enter the reply list when it is handed back to addReply.
    auto praise = std::make_shared<WorkCycleReplyData>();
    praise->type = 1;
    post->addReply(praise);
    EXPECT_EQ(replyIds(*post), (QStringList{"praise:李娜,外人", "12", "13", "14"}));

    post->addReply(replyOf(replyJson("2345", "15", "10001", "新的")));
    // The name 外人 occurs only in the praise data, so finding it here would mean that the praise
    // line had been written into the reply text.
    EXPECT_FALSE(post->replyList.contains(QStringLiteral("外人")));
    // The test did not save after addReply, so the fifth entry in the stored copy shows that
    // addReply saves by itself.
    EXPECT_EQ(replyIds(*stored("2345", false)), (QStringList{"praise:李娜,外人", "12", "13", "14", "15"}));

    struct Case {
        const char *replyId;
        QStringList left;
    };
    // The cases run in order on the same post, so each list starts from what the case before left.
    // From 12, 13, 14, 15 the first removes 13, the next three match nothing, and "0015" equals 15
    // by value, which leaves 12 and 14.
    const Case cases[] = {
        {"13", {"praise:李娜,外人", "12", "14", "15"}},  // the middle one, wherever it sits
        {"0", {"praise:李娜,外人", "12", "14", "15"}},   // no id names nothing, not the praise line
        {"", {"praise:李娜,外人", "12", "14", "15"}},
        {"99", {"praise:李娜,外人", "12", "14", "15"}},
        {"0015", {"praise:李娜,外人", "12", "14"}},
    };
    for (const Case &c : cases) {
        post->deleteReply(replyOf(replyJson("2345", QString::fromLatin1(c.replyId), "10001")));
        EXPECT_EQ(replyIds(*post), c.left) << c.replyId;
        // The stored copy is read again after each case, so a deletion that changed only the
        // object in memory would show here.
        EXPECT_EQ(replyIds(*stored("2345", false)), c.left) << c.replyId;
    }

    // The last reply of a post without praise: an empty JSON list is stored.
    const auto lone = postOf(postJson("77", "10002", {}, {replyJson("77", "5", "10003")}));
    ASSERT_TRUE(lone->inserToStorage());
    lone->deleteReply(replyOf(replyJson("77", "5", "10003")));
    EXPECT_EQ(QJsonDocument::fromJson(stored("77", false)->replyList.toUtf8()).array().size(), 0);
    EXPECT_TRUE(stored("77", false)->replys().isEmpty());
}

TEST_F(WorkCycleTest, PraiseAddsKnownMembersOnceAndTheLastWithdrawalDropsTheLine)
{
    // This post is never inserted, which is what lets the later check on the store prove that
    // praising does not save.
    const auto post = postOf(postJson("2345", "10002", {}, {replyJson("2345", "12", "10003")}));
    post->favour(QStringLiteral("10003"));
    post->favour(QStringLiteral("10003"));
    post->favour(QStringLiteral("55555"));  // the contact store cannot name him
    EXPECT_EQ(replyIds(*post), (QStringList{"praise:王强", "12"}));
    // Asks about the login member alone: 王强's praise does not count as his.
    EXPECT_FALSE(post->isFavourAlready());
    // Without an argument the praise is the login member's, and it is appended after the names
    // already there.
    post->favour();
    EXPECT_TRUE(post->isFavourAlready());
    EXPECT_EQ(replyIds(*post), (QStringList{"praise:王强,张伟", "12"}));

    post->cancelFavour(QStringLiteral("10003"));
    EXPECT_EQ(replyIds(*post), (QStringList{"praise:张伟", "12"}));
    post->cancelFavour();
    EXPECT_EQ(replyIds(*post), (QStringList{"12"}));
    EXPECT_EQ(QJsonDocument::fromJson(post->praiseList.toUtf8()).array().size(), 0);
    // An empty text would also parse to an array of size 0, so this check is what shows that an
    // empty JSON list is left behind.
    EXPECT_FALSE(post->praiseList.isEmpty());
    // Praise is not saved by the record: its callers save.
    EXPECT_FALSE(stored("2345", false));

    // A copy builds its own list: praising the copy leaves the original's
    // praise line as it was.
    post->favour(QStringLiteral("10003"));
    // Reading the list before the copy is made matters: a list shared by the two objects would
    // then show the copy's new name in the original.
    ASSERT_EQ(replyIds(*post), (QStringList{"praise:王强", "12"}));
    WorkCycleData copy(*post);
    copy.favour();
    EXPECT_EQ(replyIds(copy), (QStringList{"praise:王强,张伟", "12"}));
    EXPECT_EQ(replyIds(*post), (QStringList{"praise:王强", "12"}));
}

TEST_F(WorkCycleTest, KeysOfCopiesAndDrafts)
{
    // The key is made of the user's mid, the post's id and the temp flag, here 1001, 2345 and 0. A
    // draft therefore does not share a key with the sent post of the same id.
    const auto post = postOf(postJson("2345"));
    post->setUserMid(QStringLiteral("1001"));
    EXPECT_EQ(post->primaryKeyValue(), QStringLiteral("1001+2345+0"));
    post->temp = true;
    // With the set key emptied, the value is derived again from the current fields, and temp turns
    // the last part from 0 to 1.
    post->setPrimaryKey(QString());
    EXPECT_EQ(post->primaryKeyValue(), QStringLiteral("1001+2345+1"));

    struct Case {
        QString msgId, replyId, key;
    };
    // The parts are positional: the post's id is the sixth and the reply's id the seventh. A null
    // id is written as "(null)" and not dropped, so the parts keep their places.
    const Case cases[] = {
        {"2345", QString(), kMid + "+(null)+12+0+0+2345+(null)"},
        {"2345", "88", kMid + "+(null)+12+0+0+2345+88"},
        {QString(), QString(), kMid + "+(null)+12+0+0+(null)+(null)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkCycleReplyStorageKeyModel(c.msgId, c.replyId).formatKey(), c.key);
    EXPECT_NE(WorkCycleReplyStorageKeyModel("2345", "88").hashedKey(),
              WorkCycleReplyStorageKeyModel("2345", "89").hashedKey());

    // Never columns, never copied.
    for (const char *name : {"linesLimit", "willDisplay", "replys"}) {
        EXPECT_FALSE(post->couldInsertToDb(QLatin1String(name))) << name;
        EXPECT_FALSE(post->propertyCouldCopy(QLatin1String(name))) << name;
    }
    // The counterpart to the loop above: replyList is a real column, so the filter does not simply
    // refuse each name.
    EXPECT_TRUE(post->couldInsertToDb(QStringLiteral("replyList")));
    EXPECT_FALSE(WorkCycleReplyData().couldInsertToDb(QStringLiteral("context")));
}

TEST_F(WorkCycleTest, ThePostAnswersTheFeedAndMessageContracts)
{
    auto post = postOf(postJson("2345", kMid));
    EXPECT_TRUE(post->linesLimit());
    EXPECT_TRUE(post->isOpen());
    EXPECT_TRUE(post->couldDelete());
    // The same post by another member cannot be deleted, so the answer depends on the author.
    EXPECT_FALSE(postOf(postJson("2345", "10002"))->couldDelete());
    EXPECT_EQ(post->displayTitle(), QStringLiteral("张伟"));
    EXPECT_EQ(post->displayMainKey(), QStringLiteral("2345"));
    EXPECT_FALSE(post->address());

    post->labelIds = QStringLiteral("5,9");
    EXPECT_EQ(post->friendLabelIds(), (QStringList{"5", "9"}));
    EXPECT_FALSE(postOf(postJson("1"))->hasFriendLabelIds());

    // The name "x" gives way to the contact's 王强, and the entry without a name is filled in as 张伟.
    // The list holds 10001, the login member, so tManMine is true as well.
    post->warnMans = QStringLiteral(R"([{"mid":"10003","mName":"x"},{"mid":"10001"}])");
    EXPECT_EQ(post->tManNames(), QStringLiteral("王强,张伟"));
    EXPECT_TRUE(post->tManMine());
    EXPECT_TRUE(postOf(postJson("1"))->tManNames().isNull());

    post->type = 2;
    post->link = QStringLiteral(R"({"url":"https://example.org/a","title":"标题"})");
    ASSERT_TRUE(post->urlModel());
    EXPECT_EQ(post->urlModel()->title, QStringLiteral("标题"));
    EXPECT_TRUE(post->showsLink());
    EXPECT_EQ(post->displayContent(), QStringLiteral("URL分享"));
    // Valid JSON, but an array and not an object. No model may come of it, nor may the one parsed
    // from the former link be returned.
    post->link = QStringLiteral("[1]");
    EXPECT_FALSE(post->urlModel());

    // Being local is not a failure by itself; it takes transport status 2 as well.
    post->local = true;
    EXPECT_FALSE(post->uploadFailed());
    post->transportStatus = 2;
    EXPECT_TRUE(post->uploadFailed());

    struct Case {
        QString content, files, addr, summary;
    };
    // Text wins over files, and files are named by type, given as text or as a number. A list with
    // types 3 and 1 reads as a video, the unlisted type 9 as a plain file, and the address is used
    // when text and files are both empty.
    const Case cases[] = {
        {"文字", R"([{"type":"3"}])", "", "文字"},
        {"", R"([{"type":"3"},{"type":"1"}])", "", "[视频]"},
        {"", R"([{"type":1}])", "", "[图片]"},
        {"", R"([{"type":"2"}])", "", "[语音]"},
        {"", R"([{"type":"9"}])", "", "[文件]"},
        {"", "", "建国门外大街1号", "[位置]"},
        {"", "", "", QString()},
    };
    for (const Case &c : cases) {
        WorkCycleData p;
        p.content = c.content;
        p.files = c.files;
        p.addr = c.addr;
        EXPECT_EQ(p.contentDescription(), c.summary) << c.files.toStdString();
    }
}
