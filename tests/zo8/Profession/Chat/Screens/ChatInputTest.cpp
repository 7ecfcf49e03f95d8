// The input side of the one-to-one chat against the fake gateway: sending a
// text, hold-to-talk over a fake microphone, messages arriving from another
// thread, and the list kept above the input bar.

#include "../ChatFixture.h"
#include "../../Voice/VoiceFakes.h"

#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Voice/RecordAudio.h"

#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QThread>
#include <QtMath>

namespace {

class ChatInputTest : public ChatTest {
protected:
    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        ChatTest::TearDown();
    }

    TalkViewController *open()
    {
        auto *talk = new TalkViewController;
        talk->mid = kFriend;
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(talk));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return talk;
    }

    // A recorder over a fake microphone; no samples makes the stop fail.
    RecordAudio *fakeRecorder(TalkViewController *talk, const QByteArray &pcm)
    {
        capture = std::make_shared<FakeAudioCapture>();
        capture->pcm = pcm;
        auto *record = new RecordAudio(nullptr, capture, std::make_shared<FakeAudioSession>());
        talk->setRecord(record);
        return record;
    }

    static bool toastShown(QWidget *screen, const QString &text)
    {
        for (const ProgressHUD *hud : screen->findChildren<ProgressHUD *>())
            if (hud->labelText() == text)
                return true;
        return false;
    }

    std::unique_ptr<Window> window;
    std::shared_ptr<FakeAudioCapture> capture;
};

TEST_F(ChatInputTest, ATextIsShownSendingThenSentAndBlankTextsAreRefused)
{
    TalkViewController *talk = open();
    for (const char *blank : {"", "  \n ", " null", "(null)"})
        EXPECT_FALSE(talk->sendTextAction(QString::fromLatin1(blank))) << blank;
    EXPECT_TRUE(talk->chatArray.isEmpty());

    ASSERT_TRUE(talk->sendTextAction(QStringLiteral("你好[微笑]")));
    ASSERT_EQ(talk->chatArray.size(), 1);
    const auto sent = talk->chatArray.last();
    EXPECT_TRUE(sent->fromSelf);
    EXPECT_TRUE(sent->showTime);
    EXPECT_EQ(sent->dataStatu, PelmoIMModel::StatuSending);
    ASSERT_TRUE(waitUntil([&] { return sent->dataStatu == PelmoIMModel::StatuDone; }, 10000));
    const auto requests = gateway.requests(601);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().value("toMan"), kFriend);
    EXPECT_EQ(contentOf(requests.first()).value("content").toString(), QStringLiteral("你好[微笑]"));
    // The stored row is the shown one.
    EXPECT_TRUE(storedTalk(sent->talkId));
}

TEST_F(ChatInputTest, HoldToTalkSendsCancelsAndDropsAFailedRecording)
{
    TalkViewController *talk = open();
    QByteArray pcm(16000 * 2, '\0');  // two seconds of 8 kHz samples
    for (int i = 0; i < pcm.size() / 2; ++i)
        reinterpret_cast<qint16 *>(pcm.data())[i] = qint16(8000 * qSin(i / 8.0));
    fakeRecorder(talk, pcm);

    // Held and released inside: the placeholder row becomes the sent voice.
    talk->voiceRecordBeginRecord(nullptr);
    ASSERT_EQ(talk->chatArray.size(), 1);
    const auto voice = talk->chatArray.last();
    EXPECT_EQ(voice->contentType, PelmoIMModel::Voice);
    EXPECT_EQ(voice->soundStatu, 1);
    EXPECT_TRUE(talk->record()->isRecording());
    talk->voiceRecordEndRecord(nullptr, 1.6f);
    EXPECT_EQ(voice->soundStatu, 0);
    EXPECT_FLOAT_EQ(voice->vs, 1.6f);
    ASSERT_TRUE(waitUntil([&] { return voice->dataStatu == PelmoIMModel::StatuDone; }, 10000));
    EXPECT_EQ(gateway.requests(605).size(), 1);
    EXPECT_EQ(gateway.requests(601).size(), 1);

    // Too short, and released outside the box: the row goes, nothing is sent.
    talk->voiceRecordBeginRecord(nullptr);
    ASSERT_EQ(talk->chatArray.size(), 2);
    talk->voiceRecordRecordTimeSmall(nullptr);
    EXPECT_EQ(talk->chatArray.size(), 1);
    EXPECT_FALSE(talk->record()->isRecording());
    talk->voiceRecordBeginRecord(nullptr);
    talk->voiceRecordWillCancelRecord(nullptr);
    talk->voiceRecordCancelRecord(nullptr);
    EXPECT_EQ(talk->chatArray.size(), 1);

    // A stop that yields no file: the failure toast and no placeholder left.
    fakeRecorder(talk, QByteArray());
    talk->voiceRecordBeginRecord(nullptr);
    ASSERT_EQ(talk->chatArray.size(), 2);
    talk->voiceRecordEndRecord(nullptr, 3.0f);
    EXPECT_EQ(talk->chatArray.size(), 1);
    EXPECT_FALSE(talk->recordData());
    EXPECT_TRUE(toastShown(talk, TalkViewController::kRecordFailedToast));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(gateway.requests(601).size(), 1);
    EXPECT_EQ(gateway.requests(605).size(), 1);
}

TEST_F(ChatInputTest, MessagesFromAnotherThreadArriveWithTheirHeaders)
{
    TalkViewController *talk = open();
    const auto at = [](qint64 time, int type = PelmoIMModel::Text) {
        auto m = std::make_shared<TalkData>();
        m->friendId = kFriend;
        m->time = QString::number(time);
        m->contentType = type;
        return KDTalkTableCellDelegate::Message(m);
    };
    const qint64 t0 = 1700000000000;
    const auto first = at(t0), same = at(t0 + 300000), later = at(t0 + 600001, PelmoIMModel::Image);
    QThread *worker = QThread::create([&] { talk->receiveNewDatas({first, same, later}); });
    worker->start();
    // The caller waits for the main thread, so the list is complete when it ends.
    ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }, 10000));
    delete worker;
    ASSERT_EQ(talk->chatArray.size(), 3);
    EXPECT_TRUE(first->showTime);   // the first into an empty list
    EXPECT_FALSE(same->showTime);   // exactly five minutes later
    EXPECT_TRUE(later->showTime);   // more than five minutes later
    EXPECT_EQ(talk->imageTalks.last(), later);
}

TEST_F(ChatInputTest, TheListStaysAboveTheBar)
{
    TalkViewController *talk = open();
    TableView *table = talk->tableView();
    FaceToolBar *bar = talk->faceToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->toolBar()->geometry().bottom() + 1, talk->height());
    EXPECT_EQ(table->geometry().bottom() + 1, bar->toolBar()->y());

    // A short list moves up only as far as its last row needs.
    talk->sendTextMassage(QStringLiteral("一"));
    bar->setShowType(3);
    const int needed = bar->toolBar()->y() - table->contentHeight();
    EXPECT_EQ(table->y(), std::min(0, needed));
    EXPECT_GE(table->y() + table->contentHeight(), 0);

    // A long list sits on the bar.
    for (int i = 0; i < 30; ++i)
        talk->sendTextMassage(QStringLiteral("第%1条").arg(i));
    bar->setShowType(2);
    EXPECT_EQ(table->geometry().bottom() + 1, bar->toolBar()->y());
    bar->dismissKeyBoard();
    EXPECT_EQ(table->geometry().bottom() + 1, bar->toolBar()->y());
    EXPECT_EQ(bar->toolBar()->geometry().bottom() + 1, talk->height());
}

}  // namespace
