// The input side of the one-to-one chat against the fake gateway: sending a
// text, hold-to-talk over a fake microphone, messages arriving from another
// thread, and the list kept above the input bar.

#include "ChatScreenFixture.h"
#include "../../Voice/VoiceFakes.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Profession/Chat/InputBar/FaceToolBoard.h"
#include "component/control/emoji/KDEmojiPageView.h"
#include "Profession/Voice/RecordAudio.h"

#include "../FailedMarkSupport.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"
#include "Network/NetworkUtil.h"

#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QtMath>

namespace {

class ChatInputTest : public ChatScreenTest {
protected:
    TalkViewController *open() { return openTalk(); }
    // The chat opened and one of its bar's keys tapped by hand.
    TalkViewController *openAndTap(QPushButton *(FaceToolBar::*key)() const)
    {
        TalkViewController *talk = open();
        QPushButton *button = (talk->faceToolBar()->*key)();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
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

TEST_F(ChatInputTest, TheRedMarkOfAFailedTextSaysWhyItFailed)
{
    // In this order: the last stops the gateway.
    const struct {
        const char *name;
        std::function<void()> cut;
        const char *why;
    } cases[] = {
        {"refused by the server",
         [this] { gateway.on(601, [](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "对方已不是你的好友"}}; }); },
         "对方已不是你的好友"},
        {"no network", [] { NetworkUtil::setStatusOverride([] { return false; }); }, "网络没有开启!"},
        {"the gateway away",
         [this] {
             NetworkUtil::setStatusOverride({});
             gateway.stop();
         },
         "网络连接异常，请检查网络设置是否正常!"},
    };
    const quint16 port = gateway.port();
    TalkViewController *talk = open();
    QList<std::pair<qint64, QString>> failed;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.cut();
        ASSERT_TRUE(talk->sendTextAction(QString::fromUtf8(c.name)));
        const auto sent = talk->chatArray.last();
        ASSERT_TRUE(waitUntil([&] { return sent->dataStatu == PelmoIMModel::StatuFailed; }, 20000));
        ActionSheet *sheet = tapFailedMark(talk, sent, window.get());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), QString::fromUtf8(c.why));
        EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()), (QStringList{QStringLiteral("重发"), QStringLiteral("删除"), QStringLiteral("取消")}));
        ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get());
        ScreenTestHelpers::settle();
        failed.append({sent->talkId, QString::fromUtf8(c.why)});
    }
    NetworkUtil::setStatusOverride({});

    // The gateway back and pulled from, the chat left and opened again:
    // each still says why it failed.
    const int asked = gateway.requestCount();
    ASSERT_TRUE(gateway.start(port));
    engine()->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return gateway.requestCount() > asked; }, 20000));
    window.reset();
    ScreenTestHelpers::settle();
    talk = open();
    for (const auto &[talkId, why] : failed) {
        SCOPED_TRACE(why.toStdString());
        std::shared_ptr<PelmoIMModel> sent;
        for (const auto &shown : talk->chatArray)
            if (shown->talkId == talkId)
                sent = shown;
        ASSERT_TRUE(sent);
        ActionSheet *sheet = tapFailedMark(talk, sent, window.get());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), why);
        ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get());
        ScreenTestHelpers::settle();
    }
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
    EXPECT_FALSE(talk->hasNewMessage());

    // A reader far up the list gets the pill instead of a jump; the newest
    // row coming into view takes it away.
    QList<KDTalkTableCellDelegate::Message> many;
    for (int i = 0; i < 40; ++i)
        many << at(t0 + 700000 + i);
    talk->receiveNewDatas(many);
    talk->tableView()->setContentOffsetY(0);
    ScreenTestHelpers::settle();
    talk->receiveNewData(at(t0 + 800000));
    EXPECT_TRUE(talk->hasNewMessage());
    ASSERT_TRUE(talk->messageAlertView());
    EXPECT_TRUE(talk->messageAlertView()->isVisible());
    talk->tableView()->scrollToRow(IndexPath{0, int(talk->chatArray.size()) - 1}, TableView::ScrollPosition::Bottom);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(talk->hasNewMessage());
    EXPECT_FALSE(talk->messageAlertView()->isVisible());
}

TEST_F(ChatInputTest, TheListStaysAboveTheBar)
{
    // At every size the list ends on the bar's row, which grows with its
    // field at a grown size.
    for (const FontSizeCase &c : kLargeFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        TalkViewController *talk = open();
        QWidget *row = talk->faceToolBar()->toolBar();
        EXPECT_GT(row->height(), 44);
        EXPECT_EQ(row->geometry().bottom() + 1, talk->height());
        EXPECT_EQ(talk->tableView()->geometry().bottom() + 1, row->y());
    }
    TalkViewController *talk = open();
    TableView *table = talk->tableView();
    FaceToolBar *bar = talk->faceToolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->toolBar()->height(), 44);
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

// The ＋ panel closes on any touch above the bar: a bubble, the empty part
// of the list, a drag of the list; the bar's own ＋ opens it again.
TEST_F(ChatInputTest, ATouchAboveTheBarClosesTheToolPanel)
{
    TalkViewController *talk = open();
    for (int i = 0; i < 3; ++i)
        talk->sendTextMassage(QStringLiteral("第%1条").arg(i));
    ScreenTestHelpers::settle();
    TableView *table = talk->tableView();
    FaceToolBar *bar = talk->faceToolBar();
    enum Touch { Bubble, Empty, Drag };
    for (Touch touch : {Bubble, Empty, Drag}) {
        SCOPED_TRACE(int(touch));
        ScreenTestHelpers::click(bar->addButton());
        ScreenTestHelpers::settle();
        ASSERT_EQ(bar->showType(), 3u);
        TableViewCell *cell = table->cellForRow(IndexPath{0, int(talk->chatArray.size()) - 1});
        ASSERT_TRUE(cell);
        switch (touch) {
        case Bubble:
            ScreenTestHelpers::click(cell, QPoint(cell->width() - 60, cell->height() / 2));
            break;
        case Empty:
            ASSERT_LT(table->y() + table->contentHeight() + 10, bar->toolBar()->y());
            ScreenTestHelpers::click(table->viewport(), QPoint(table->width() / 2, table->contentHeight() + 10));
            break;
        case Drag:
            ScreenTestHelpers::drag(cell, QPoint(40, cell->height() / 2), QPoint(40, cell->height() / 2 - 80));
            break;
        }
        ScreenTestHelpers::settle();
        EXPECT_EQ(bar->showType(), 0u);
        EXPECT_EQ(bar->toolBar()->geometry().bottom() + 1, talk->height());
    }
}

// The face panel's 发送 takes 15 points at the chosen size and shows whole
// inside its key, also once the window is resized while the faces show: the
// key keeps to the right edge and the first page's faces and delete key sit
// where a screen of the new width puts them.
TEST_F(ChatInputTest, TheFacePanelsSendKeyTakesTheChosenSizeAndFollowsTheWindow)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        TalkViewController *talk = openAndTap(&FaceToolBar::faceButton);
        auto *pages = talk->findChild<KDEmojiPageView *>();
        ASSERT_TRUE(pages);
        ASSERT_TRUE(pages->isVisible());
        QPushButton *send = pages->sendButton();
        for (const int width : {375, 320, 414}) {
            SCOPED_TRACE(width);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            ASSERT_EQ(pages->width(), width);
            int read = 0;
            for (const FontCensus::Text &t : FontCensus::read(pages)) {
                if (t.text != QStringLiteral("发送"))
                    continue;
                ++read;
                EXPECT_GE(t.pixels, qFloor(15 * c.size / 16.0));
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
            }
            EXPECT_EQ(read, 1);
            auto *title = send->findChild<QLabel *>();
            ASSERT_TRUE(title);
            EXPECT_TRUE(send->rect().contains(title->geometry()));
            EXPECT_LE(UIStyle::textWidth(title->font(), title->text()), title->width());
            EXPECT_LE(QFontMetrics(title->font()).height(), title->height());
            EXPECT_EQ(send->mapTo(talk, QPoint(send->width(), 0)).x(), width);
            // The first page: its faces and its delete key inside the window.
            EXPECT_EQ(pages->rowCount(), KDEmojiPageView::rowCountForWidth(width));
            int onFirstPage = 0;
            for (QPushButton *key : pages->scrollView()->contentView()->findChildren<QPushButton *>()) {
                const QVariant tag = key->property("tag");
                const bool firstPageFace = tag.isValid() && tag.toInt() - KDEmojiPageView::kFirstTag < pages->pageCount();
                if (!firstPageFace && key->geometry() != KDEmojiPageView::deleteFrameForPage(0, width))
                    continue;
                ++onFirstPage;
                const QRect shown(key->mapTo(talk, QPoint()), key->size());
                EXPECT_GE(shown.left(), 0);
                EXPECT_LE(shown.right(), width - 1);
            }
            EXPECT_EQ(onFirstPage, pages->pageCount() + 1);
        }
        window->resize(375, 667);
    }
}

// The ＋ panel follows the window as it is resized while open: its tools
// sit where a screen of the new width puts them, every one inside the
// window, the captions whole at the chosen size under their tools.
TEST_F(ChatInputTest, TheToolPanelFollowsTheWindowWhenItIsResized)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        TalkViewController *talk = openAndTap(&FaceToolBar::addButton);
        FaceToolBar *bar = talk->faceToolBar();
        ASSERT_EQ(bar->showType(), 3u);
        QWidget *panel = bar->mediaView();
        for (const int width : {375, 320, 414}) {
            SCOPED_TRACE(width);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            ASSERT_EQ(talk->width(), width);
            EXPECT_EQ(panel->geometry(), QRect(0, talk->height() - FaceToolBar::toolPanelHeight(), width,
                                               FaceToolBar::toolPanelHeight()));
            EXPECT_EQ(bar->toolBar()->geometry().bottom() + 1, panel->y());
            const QList<QPushButton *> tools = panel->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_EQ(tools.size(), 5);
            for (int i = 0; i < tools.size(); ++i) {
                EXPECT_EQ(tools[i]->geometry(), FaceToolBoard::slotFor(i, width).button) << i;
                EXPECT_LE(tools[i]->geometry().right(), width - 1) << i;
            }
            int captions = 0;
            for (const FontCensus::Text &t : FontCensus::read(panel)) {
                if (t.key)
                    continue;
                SCOPED_TRACE(qPrintable(t.path));
                ++captions;
                EXPECT_GE(t.pixels, qFloor(12 * c.size / 16.0));
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
            }
            EXPECT_EQ(captions, tools.size());
            for (QLabel *caption : panel->findChildren<QLabel *>()) {
                const QPushButton *tool = panel->findChild<QPushButton *>(caption->text());
                ASSERT_TRUE(tool) << qPrintable(caption->text());
                EXPECT_NEAR(caption->geometry().center().x(), tool->geometry().center().x(), 1) << qPrintable(caption->text());
                EXPECT_GE(caption->x(), 0);
                EXPECT_LE(caption->geometry().right(), width - 1);
                EXPECT_LE(caption->geometry().bottom(), panel->height() - 1);
            }
        }
        window->resize(375, 667);
    }
}

}  // namespace

// A place goes out with its address and its name each in its own field, and
// the receiver reads both back.
TEST_F(ChatInputTest, APlaceIsSentWithItsAddressAndItsName)
{
    TalkViewController *talk = open();
    const struct {
        const char *name;
        const char *address;
        const char *sentAddress;
    } cases[] = {
        {"听涛社区医院", "听涛路18号", "听涛路18号"},
        {"西湖", "", "西湖"},  // no address: the name stands for it
    };
    int sent = 0;
    for (const auto &c : cases) {
        auto place = std::make_shared<PelmoAddressModel>();
        place->adName = QString::fromUtf8(c.name);
        place->addr = QString::fromUtf8(c.address);
        place->pointx = QStringLiteral("30.25");
        place->pointy = QStringLiteral("120.15");
        talk->sendPlaceMessage(place);
        ASSERT_TRUE(waitUntil([&] { return gateway.requests(601).size() > sent; }, 10000)) << c.name;
        const QJsonObject content = QJsonDocument::fromJson(
            contentOf(gateway.requests(601).at(sent++)).value("content").toString().toUtf8()).object();
        EXPECT_EQ(content.value("addr").toString(), QString::fromUtf8(c.sentAddress)) << c.name;
        EXPECT_EQ(content.value("adName").toString(), QString::fromUtf8(c.name)) << c.name;
        const auto received = std::make_shared<TalkData>();
        received->content = QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact));
        EXPECT_EQ(received->address()->adName, QString::fromUtf8(c.name)) << c.name;
        EXPECT_EQ(received->address()->addr, QString::fromUtf8(c.sentAddress)) << c.name;
    }
}
