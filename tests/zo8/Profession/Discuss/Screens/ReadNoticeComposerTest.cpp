/*
 * Drives the notice composer against the fake gateway: a test opens it for a discussion, fills it
 * through its own controls, sends, and then looks at the requests with code 932, the toasts and
 * the stored messages. The composer is presented over a root screen, so its disappearance is the
 * sign that a send or a step back has finished. Sending runs asynchronously, which is why the
 * checks wait on the composer closing, on its repeat flag or on a toast. The outbox sits in the
 * shared main module and is swapped around the tests.
 */
#include "../../../TypedFaceFixture.h"
#include "NoticeScreenFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Profession/Discuss/Screens/ChatReadViewController.h"
#include "Profession/Discuss/Screens/ReadToolBarController.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"

#include "ui/TextField.h"

#include <QImage>

class ReadNoticeComposerTest : public NoticeScreenTest {
protected:
    void SetUp() override
    {
        NoticeScreenTest::SetUp();
        auto *hub = PelmoMainModule::mainModule();
        savedOutbox = hub->msgSenderMoudle();
        // The main module is shared between tests, so a fresh outbox goes in here and the earlier
        // one is kept for TearDown. Entries queued by one test then can't be worked on by the
        // sender of the next.
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    }
    void TearDown() override
    {
        // The base fixture tears down while the test's own outbox is still installed; the saved
        // one returns only after that.
        NoticeScreenTest::TearDown();
        PelmoMainModule::mainModule()->setMsgSenderMoudle(savedOutbox);
    }

    // The composer presented over a root screen, as the chat screen does.
    ChatReadViewController *openComposer(const QString &dId)
    {
        auto carrier = std::make_shared<DiscussProgressData>();
        carrier->gCoId = kCoId;
        carrier->setCoId(kCoId);
        carrier->dId = dId;
        auto *composer = qobject_cast<ChatReadViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChatReadViewController")));
        // ASSERT_TRUE can't be used in a function that returns a value, so the failure is recorded
        // here and null is returned for the caller to assert on.
        EXPECT_NE(composer, nullptr);
        if (!composer)
            return nullptr;
        // The discussion is passed as a Qt property, by name, and before presenting, so that the
        // composer has it when it appears.
        composer->setProperty("discussData", QVariant::fromValue(carrier));
        // Built once per test: a second call presents over the same root, which the draft test
        // needs for its three composers. Root is set only in this branch, so a window created some
        // other way first would leave it null.
        if (!window) {
            window = std::make_unique<Window>();
            root = new ViewController;
            navigation = new NavigationController(root);
            window->setRootViewController(navigation);
            window->makeKeyAndVisible();
        }
        root->presentViewController(new BaseNavViewController(composer), false);
        ScreenTestHelpers::settle();
        return composer;
    }
    // Also false before the first composer is opened, as navigation is still null then.
    bool composerOpen() const { return navigation && navigation->presentedViewController() != nullptr; }
    QString toast() const { return ScreenTestHelpers::visibleToastText(window.get()); }

    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
    // Clears itself when the controller is destroyed, so it doesn't dangle once the window is
    // gone.
    QPointer<ViewController> root;
};

TEST_F(ReadNoticeComposerTest, ChecksRunInOrderAndASecondTapIsRefused)
{
    contacts->add(kMid, QStringLiteral("张伟"));
    auto *composer = openComposer(kWeekly);
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->navigationItem()->title(), "通告");
    EXPECT_EQ(composer->textField()->text(), "张伟发了一条通告，请你读一下!");
    EXPECT_TRUE(composer->addFileController()->isHidden());
    EXPECT_EQ(composer->textView()->placeholder(), "输入内容");

    // The title is prefilled at this point, so only the text is missing. The next send has the
    // text but an emptied title, so each refusal has exactly one cause.
    composer->sendAction();
    EXPECT_EQ(toast(), "请输入内容~");
    composer->textField()->setText(QString());
    composer->textView()->setText(QStringLiteral("周五例会改到三点"));
    composer->sendAction();
    EXPECT_EQ(toast(), "请输入标题~");
    EXPECT_TRUE(requestsOf(932).isEmpty());

    composer->textField()->setText(QStringLiteral("例会通知"));
    // Has to exist before the send, or the notification posted on success would be missed.
    NotificationLog reads(DiscussModule::kReadProgressNotification);
    composer->sendAction();
    // The flag is up as soon as sendAction returns, while the request is still under way. The
    // second tap runs into it, and the single 932 request checked below shows that nothing more
    // was sent.
    EXPECT_TRUE(composer->repeat());
    composer->sendAction();
    EXPECT_EQ(toast(), "请不要重复提交~");

    ASSERT_TRUE(waitFor([&] { return !composerOpen(); }));
    ASSERT_EQ(requestsOf(932).size(), 1);
    const GatewayRequest sent = requestsOf(932).first();
    EXPECT_EQ(sent.value("title"), "例会通知");
    EXPECT_EQ(sent.value("content"), "周五例会改到三点");
    EXPECT_EQ(sent.value("dId"), kWeekly);
    // With no file attached the key is left out altogether, not sent empty.
    EXPECT_FALSE(sent.pairs.contains("fiIds"));
    EXPECT_EQ(reads.objects.size(), 1);

    // The notice joins the discussion's local messages as our own.
    std::shared_ptr<DiscussProgressData> own;
    for (const auto &m : progress(kWeekly))
        if (m->contentType == 7)
            own = m;
    ASSERT_TRUE(own);
    EXPECT_EQ(own->content, "例会通知");
    EXPECT_TRUE(own->fromSelf);
    EXPECT_EQ(own->msgType, "3");
    EXPECT_FALSE(own->readId.isEmpty());
    // The server posted the notice's message with the same rpId.
    const QJsonObject posted = discussGateway->messages(kWeekly).last();
    EXPECT_EQ(posted.value("rpId").toString(), own->rpId);
    EXPECT_EQ(posted.value("readId").toString(), own->readId);
    EXPECT_EQ(posted.value("msgType").toString(), "3");
}

// A face chosen on the keyboard reaches the server as its code.
TEST_F(ReadNoticeComposerTest, AFaceFromTheKeyboardIsSentAsItsCode)
{
    contacts->add(kMid, QStringLiteral("张伟"));
    auto *composer = openComposer(kWeekly);
    ASSERT_TRUE(composer);
    // The title keeps its prefilled line, so the typed text alone is enough to pass the checks
    // before sending.
    typeWithAFace(composer->textView());
    composer->sendAction();
    ASSERT_TRUE(waitFor([&] { return !composerOpen(); }));
    ASSERT_EQ(requestsOf(932).size(), 1);
    EXPECT_EQ(requestsOf(932).first().value("content"), kTypedWithAFace);
}

TEST_F(ReadNoticeComposerTest, APictureGoesUpFirstAndTheNoticeNamesItWithoutContent)
{
    auto *composer = openComposer(kWeekly);
    ASSERT_TRUE(composer);
    auto picked = std::make_shared<QVRImageSelectResult>();
    // Made in memory and wrapped as a picker's result, so no image file is needed on disk.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picked->setImage(picture);
    picked->setFilename(QStringLiteral("IMG_0001.JPG"));
    composer->addFileController()->addFile(QVariant::fromValue(picked));
    EXPECT_FALSE(composer->addFileController()->isHidden());

    composer->sendAction();
    // Waits up to 30 seconds, because the upload has to finish before the notice itself goes out.
    ASSERT_TRUE(waitFor([&] { return !composerOpen(); }, 30000));
    const GatewayRequest sent = requestsOf(932).first();
    // An attachment makes up for the missing text: the send isn't refused, and the content key is
    // absent.
    EXPECT_FALSE(sent.pairs.contains("content"));
    ASSERT_FALSE(sent.value("fiIds").isEmpty());
    // The upload ran before the notice, as the outbox's kind 7.
    const auto entries = db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {7}));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->transportStatus(), 3u);
}

TEST_F(ReadNoticeComposerTest, AFailedSendKeepsTheFormAndAllowsAnotherTry)
{
    gateway.on(932, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "发布失败"}}; });
    auto *composer = openComposer(kWeekly);
    composer->textView()->setText(QStringLiteral("内容"));
    composer->sendAction();
    ASSERT_TRUE(waitFor([&] { return toast() == "发布失败"; }));
    // The lowered flag lets the next tap through instead of answering it with the repeat toast.
    EXPECT_FALSE(composer->repeat());
    EXPECT_TRUE(composerOpen());
    EXPECT_EQ(composer->textView()->toPlainText(), "内容");
}

TEST_F(ReadNoticeComposerTest, TheUnsentContentIsKeptPerDiscussion)
{
    auto *first = openComposer(kWeekly);
    first->textView()->setText(QStringLiteral("只给周例会的草稿"));
    first->backAction();
    ASSERT_TRUE(waitFor([&] { return !composerOpen(); }));

    auto *other = openComposer(kProduct);
    // An empty text can't be waited for. The draft comes back asynchronously, so this pause gives
    // one wrongly shared between discussions time to show up.
    ScreenTestHelpers::settle();
    QTest::qWait(200);
    EXPECT_TRUE(other->textView()->toPlainText().isEmpty());
    other->backAction();
    ASSERT_TRUE(waitFor([&] { return !composerOpen(); }));

    auto *again = openComposer(kWeekly);
    ASSERT_TRUE(waitFor([&] { return again->textView()->toPlainText() == "只给周例会的草稿"; }));
}

TEST_F(ReadNoticeComposerTest, SentAgainAfterALostAnswerTheNoticeIsFoundNotMadeTwice)
{
    // The server takes the first notice but its answer is lost; the member
    // taps 发送 again on the open form.
    const FakeGateway::RawHandler publish = gateway.rawHandler(932);
    int published = 0;
    gateway.onRaw(932, [&](const GatewayRequest &r) {
        GatewayResponse answer = publish(r);
        if (++published == 1)
            answer = GatewayResponse::json(QJsonObject{}, 502);
        return answer;
    });
    auto *composer = openComposer(kWeekly);
    ASSERT_TRUE(composer);
    composer->textField()->setText(QStringLiteral("停电通知"));
    composer->textView()->setText(QStringLiteral("周五下午停电"));
    composer->sendAction();
    // The flag drops when the first attempt has ended; a tap before that would be refused as a
    // repeat.
    ASSERT_TRUE(waitFor([&] { return !composer->repeat(); }));
    EXPECT_FALSE(toast().isEmpty()) << "the failure says why";
    ASSERT_TRUE(composerOpen());

    composer->sendAction();
    ASSERT_TRUE(waitFor([&] { return !composerOpen(); }));
    // The counter rises with each 932 request, so 1 means that the second tap closed the composer
    // without publishing again.
    EXPECT_EQ(published, 1) << "sent once";
    int copies = 0;
    for (const QJsonObject &m : discussGateway->messages(kWeekly))
        copies += m.value("msgType").toString() == QLatin1String("3") && m.value("content").toString().contains(QStringLiteral("停电通知"));
    EXPECT_EQ(copies, 1);
}
