#include "ChatFixture.h"

// Two members on one device, one after the other: A sends a text and a
// picture, B pulls both and reads them, A pulls B's read report.
TEST_F(ChatTest, TwoMembersTalkAndTheReadReportComesBackAsAReceipt)
{
    const auto text = module->createIMModel(kFriend, PelmoIMModel::Text);
    text->content = QStringLiteral("下午三点开会");
    module->sendMessage(text, QVariant(), nullptr);
    const auto image = module->createIMModel(kFriend, PelmoIMModel::Image);
    module->sendMessage(image, picture(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return text->dataStatu == 0 && image->dataStatu == 0; }, 30000));
    EXPECT_EQ(inbox->inbox(kFriend).size(), 2);

    loginAs(kFriend, kFriendKey);
    pull(kFriend);
    const auto got = talks(kFriend);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0]->friendId, kMid);
    EXPECT_FALSE(got[0]->fromSelf);
    EXPECT_EQ(got[0]->content, QStringLiteral("下午三点开会"));
    EXPECT_EQ(got[1]->contentType, PelmoIMModel::Image);
    EXPECT_EQ(got[1]->content, storedTalk(image->talkId)->content);
    EXPECT_EQ(got[0]->sendNo, text->sendNo);

    QList<std::shared_ptr<TalkData>> page;
    module->loadDatasFromDB(kMid, 0, [&](const QList<std::shared_ptr<TalkData>> &p) { page = p; });
    ASSERT_TRUE(waitUntil([&] { return inbox->inbox(kMid).size() == 2; }, 20000));
    EXPECT_EQ(page.size(), 2);

    loginAs(kMid, kSessionKey);
    pull(kMid);
    EXPECT_EQ(storedTalk(text->talkId)->reachStatu, 2);
    EXPECT_EQ(storedTalk(image->talkId)->reachStatu, 2);
}

// A file already on the server (a company file) goes out on the first try,
// a picture or a document alike.
TEST_F(ChatTest, AFileAlreadyOnTheServerIsSentAtOnce)
{
    const struct {
        const char *name;
        const char *mime;
    } cases[] = {{"合同.pdf", "application/pdf"}, {"现场.jpg", "image/jpeg"}};
    int sent = 0;
    for (const auto &c : cases) {
        auto file = std::make_shared<PelmoFileModel>();
        file->name = QString::fromUtf8(c.name);
        file->mime = QString::fromLatin1(c.mime);
        file->url = QStringLiteral("fs/%1").arg(++sent);
        const auto message = module->createIMModel(kFriend, PelmoIMModel::File);
        module->sendMessage(message, QVariant::fromValue(QVRJsonModelPtr(file)), nullptr);
        ASSERT_TRUE(waitUntil([&] { return message->dataStatu != PelmoIMModel::StatuSending; }, 30000)) << c.name;
        EXPECT_EQ(message->dataStatu, 0) << c.name;
        EXPECT_EQ(gateway.requests(601).size(), sent) << c.name;
    }
    EXPECT_EQ(inbox->inbox(kFriend).size(), 2);
}

// Two pictures sent together reach the server in the order they were sent,
// even when the second one is ready first; a text sent after them waits for
// them.
TEST_F(ChatTest, MessagesSentTogetherKeepTheirOrderWhateverTheUploadsTake)
{
    const auto first = module->createIMModel(kFriend, PelmoIMModel::Image);
    // The large one takes longer to prepare than the small one after it.
    module->sendMessage(first, picture(3000, 2000), nullptr);
    const auto second = module->createIMModel(kFriend, PelmoIMModel::Image);
    module->sendMessage(second, picture(16, 16), nullptr);
    const auto text = module->createIMModel(kFriend, PelmoIMModel::Text);
    text->content = QStringLiteral("两张图");
    module->sendMessage(text, QVariant(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return first->dataStatu == 0 && second->dataStatu == 0 && text->dataStatu == 0; },
                          30000));

    loginAs(kFriend, kFriendKey);
    pull(kFriend);
    const auto got = talks(kFriend);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0]->content, storedTalk(first->talkId)->content);
    EXPECT_EQ(got[1]->content, storedTalk(second->talkId)->content);
    EXPECT_EQ(got[2]->content, QStringLiteral("两张图"));
}
