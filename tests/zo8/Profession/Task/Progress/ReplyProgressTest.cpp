// The task progress composer against the gateway: drafts kept and restored,
// the place strip, a recording dropped on leaving, the empty checks of a new
// entry and of a reply, what goes to the server and into the outbox (with
// place, mentions and voice), and the notice after a success. The login
// member (zhangwei) is the sales task's principal.

#include "../TaskFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../TextBoxLines.h"
#include "../../ProgressTestSupport.h"
#include "../../../TypedFaceFixture.h"
#include "../../Voice/VoiceFakes.h"
#include "../../Voice/VoiceFixtures.h"

#include "Profession/Task/Detail/TaskDetailPorgressViewController.h"
#include "Profession/Task/Detail/TaskProgressChildTableViewCell.h"
#include "Profession/Task/Detail/TaskProgressRootTableViewCell.h"
#include "Profession/Task/Progress/ReplyProgressViewController.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Public/Place/QVRMapPlaceShowView.h"
#include "Profession/Chat/InputBar/ShareToolBarController.h"
#include "Profession/Voice/RecordAudio.h"
#include "Profession/Voice/ZTVoiceView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/text/TextDraftStorage.h"
#include "GatewayValues.h"
#include "TestSupport.h"
#include "../../../../platform/ui/HandInput.h"

#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "foundation/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QImage>
#include <QScopeGuard>

// Follows an entry from the composer to its ends: the publish request at the gateway, the outbox
// record with its local entry, and the progress list on the tab or the server. A test opens the
// composer directly with open(), or goes through the detail screen and its buttons, as a hand
// would. Publishing closes the composer while the sending goes on, so later results are polled
// with waitUntil instead of being read at once. Drafts, outbox and request lists outlive a single
// composer, so tests that open several must allow for what the earlier ones left.
class ReplyProgressTest : public ProgressComposerTest<TaskTest, ReplyProgressViewController, 706, 6> {
protected:
    // The two ids in tMans are the people the composer offers for a mention; the titles test
    // expects exactly these, in this order.
    static std::shared_ptr<TaskData> salesTask()
    {
        auto task = std::make_shared<TaskData>();
        task->tkId = kSales;
        task->setCoId(kCoId);
        task->tMans = QStringLiteral("10002,10003");
        task->tmRemind = QStringLiteral("1");
        return task;
    }
    // Only the ids and the author are filled in. prId stays empty, so a test that answers a reply
    // has to set the root's id itself.
    static std::shared_ptr<TaskProgressData> entry(const QString &rpId, const QString &author)
    {
        auto e = std::make_shared<TaskProgressData>();
        e->tkId = kSales;
        e->rpId = rpId;
        e->mid = author;
        return e;
    }
    static QVariant picture() { return pickedPicture(QStringLiteral("IMG_0001.JPG")); }
    // Each call builds a new object with the same values, so a test may pass one and compare what
    // is shown with another. The coordinates are text and are compared as text.
    static std::shared_ptr<PelmoAddressModel> place()
    {
        auto p = std::make_shared<PelmoAddressModel>();
        p->adName = QStringLiteral("国贸大厦");
        p->addr = QStringLiteral("建国门外大街1号");
        p->city = QStringLiteral("北京市");
        p->pointx = QStringLiteral("39.9");
        p->pointy = QStringLiteral("116.4");
        return p;
    }

    // Opens the composer as the task screens do: modal, in its own navigation.
    ReplyProgressViewController *open(const std::shared_ptr<TaskData> &task, const std::shared_ptr<TaskProgressData> &answered = nullptr)
    {
        // A null argument leaves its property unset instead of storing a null model. That gives
        // three ways to open: task alone for a new entry, task and entry for a reply, entry alone
        // for a reply whose task id must come from the entry.
        return present([&](ReplyProgressViewController *composer) {
            if (task)
                composer->setProperty("tkData", QVariant::fromValue(QVRJsonModelPtr(task)));
            if (answered)
                composer->setProperty("progressData", QVariant::fromValue(QVRJsonModelPtr(answered)));
        });
    }
    // The sales task's detail as the window's root.
    TaskDetailViewController *openDetail()
    {
        auto task = std::make_shared<TaskData>();
        // The id is all the detail gets; it loads the rest, so callers wait for loaded() before
        // they use the screen.
        task->tkId = kSales;
        auto *detail = qobject_cast<TaskDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskDetailViewController::kIdentifier));
        detail->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        window->setRootViewController(new NavigationController(detail));
        return detail;
    }
    // The sales task's detail on its progress tab, once the tab lists at
    // least `entries` entries; null when it does not.
    TaskDetailPorgressViewController *openProgress(qsizetype entries, TaskDetailViewController **shown = nullptr)
    {
        TaskDetailViewController *detail = openDetail();
        // Handed out before the waiting, so the caller has the detail even if the tab never fills
        // and null comes back.
        if (shown)
            *shown = detail;
        // The order matters: the tab button is pressed only after the detail has loaded, and a
        // failure of either ends here.
        if (!waitUntil([detail] { return detail->loaded(); }) || !ScreenTestHelpers::pressButton(detail, QStringLiteral("btnProgress")))
            return nullptr;
        auto *tab = qobject_cast<TaskDetailPorgressViewController *>(detail->tabScreen(TaskDetailViewController::Progress));
        // progressDatas() is an optional without a value until a list is there, so it is tested
        // before its size is read.
        const bool listed =
            tab && waitUntil([&] { return tab->progressDatas() && tab->progressDatas()->size() >= entries; }, 20000);
        return listed ? tab : nullptr;
    }
    static std::shared_ptr<TaskProgressData> localEntryOf(const std::shared_ptr<PelmoMsgSenderModel> &record)
    {
        // The cast gives null when the record carries another kind of entity, which is why tests
        // assert the result before reading it.
        return std::dynamic_pointer_cast<TaskProgressData>(record->entityObject());
    }

};

TEST_F(ReplyProgressTest, TitlesAndMentionPeopleFollowTheTaskAndTheAnsweredEntry)
{
    auto *fresh = open(salesTask());
    EXPECT_EQ(fresh->title(), QStringLiteral("新进展"));
    EXPECT_EQ(fresh->textView()->placeholder(), QStringLiteral("发表你对该任务的新进展"));
    QStringList offered;
    for (const auto &p : fresh->toolBarController()->atContactInfo())
        offered.append(p->mid);
    // The member himself is missing here because both ids have a contact; he is offered only when
    // no listed id has one.
    EXPECT_EQ(offered, QStringList({"10002", "10003"}));
    leave(fresh);

    auto *reply = open(salesTask(), entry("7100000001", "10003"));
    EXPECT_EQ(reply->title(), QStringLiteral("回复进展"));
    EXPECT_EQ(reply->textView()->placeholder(), QStringLiteral("发表你对该进展的回复"));
}

// The entry box holds as many lines at the chosen size as at the standard
// one, empty and grown to its most by a long text, the attachments below
// it; the standard size keeps its 70 and 120 points.
TEST_F(ReplyProgressTest, TheEntryBoxHoldsItsLinesAtEverySize)
{
    // Both live outside the loop so that each sees its box at every size; two objects keep the
    // empty and the full measurements apart.
    BoxLinesAtEverySize empty;
    BoxLinesAtEverySize full;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is set before the composer opens, so the box is built with it, and it lasts
        // until the round ends.
        ChosenFontSize chosen(c.size);
        auto *composer = open(salesTask());
        QVRTextView *box = composer->textView();
        ASSERT_TRUE(box->isVisible());
        empty.check(box, c.size, 17, 70);
        box->setFocus();
        // Real key strokes, ten lines with a Return after each, make the box grow the way typing
        // does, up to its limit.
        for (int line = 0; line < 10; ++line) {
            ASSERT_TRUE(ScreenTestHelpers::typeText(box, QStringLiteral("进展")));
            QTest::keyClick(box, Qt::Key_Return);
        }
        ScreenTestHelpers::settle();
        full.check(box, c.size, 17, 120);
        EXPECT_LT(box->geometry().bottom(), composer->addFileView()->y());
        // Leaving stores a text as the draft, and the next round would get it back in a box that
        // has to start empty.
        box->clear();
        leave(composer);
    }
}

TEST_F(ReplyProgressTest, MentionPeopleFallBackToTheMemberHimselfThenToNobody)
{
    // tMans may be ids with commas, a JSON array of objects with a mid, or a JSON array of ids.
    // Ids without a contact are dropped: 10002 and 99999 give 10002 alone. When nobody is left the
    // member steps in, so "99998,99999" gives kMid. In the last case 88888 has no contact either,
    // and the list stays empty.
    const struct {
        QString tMans;
        QString me;
        QStringList expected;
    } cases[] = {
        {"10003,10002", kMid, {"10003", "10002"}},
        {R"([{"mid":"10002"},{"mid":"99999"}])", kMid, {"10002"}},
        {R"(["10003"])", kMid, {"10003"}},
        {"99998,99999", kMid, {kMid}},
        {"", kMid, {kMid}},
        {"99999", QStringLiteral("88888"), {}},
    };
    for (const auto &c : cases) {
        QStringList got;
        // A static function, so the cases run without opening a composer.
        for (const auto &p : ReplyProgressViewController::mentionPeople(c.tMans, kCoId, c.me))
            got.append(p->mid);
        EXPECT_EQ(got, c.expected) << c.tMans.toStdString();
    }
}

TEST_F(ReplyProgressTest, DraftsComeBackAndAnEmptiedTextLeavesTheStoredOne)
{
    auto *composer = open(salesTask());
    composer->textView()->setPlainText(QStringLiteral("客户已确认报价 "));
    // at() puts the name into the text as it is shown and remembers whom it stands for; the token
    // with the phone number appears only when the tool is asked for the text to send.
    composer->toolBarController()->atContactTool()->at(ContactData::getContact("10003", kCoId), composer->textView());
    composer->addFileView()->addFile(picture());
    leave(composer);
    // Writes waiting drafts out now, so the composer opened next reads the stored text.
    TextDraftStorage::flush();
    ASSERT_TRUE(waitUntil([&] { return closed(composer); }));

    composer = open(salesTask());
    EXPECT_TRUE(composer->textView()->toPlainText().startsWith(QStringLiteral("客户已确认报价 @王强")));
    EXPECT_EQ(composer->addFileView()->getFilesCount(), 1);
    // The restored mention is sent as a mention again.
    EXPECT_TRUE(composer->toolBarController()->atContactTool()->getAtStringWithTextView(composer->textView())
                    .contains(QStringLiteral("@[王强:13912345678]")));

    // Emptying the text and leaving keeps the text stored before.
    composer->textView()->setPlainText(QString());
    // An empty text does not overwrite the draft, so the next composer shows the text from the
    // first round again.
    leave(composer);
    TextDraftStorage::flush();
    composer = open(salesTask());
    EXPECT_TRUE(composer->textView()->toPlainText().startsWith(QStringLiteral("客户已确认报价")));

    // A reply keeps its draft apart from the task's.
    leave(composer);
    // Same task, but with an answered entry: neither the text nor the picture of the task's draft
    // may turn up here.
    auto *reply = open(salesTask(), entry("7100000001", "10003"));
    EXPECT_TRUE(reply->textView()->toPlainText().isEmpty());
    EXPECT_EQ(reply->addFileView()->getFilesCount(), 0);
}

TEST_F(ReplyProgressTest, APlaceShowsAboveTheBarAndRemovingItKeepsItOffTheEntry)
{
    auto *composer = open(salesTask());
    EXPECT_FALSE(composer->placeView()->isVisible());
    // Called the way the tool bar reports a choice: a model sets the place, null takes it away.
    composer->shareToolBarSelectPlace(composer->toolBarController(), place());
    EXPECT_TRUE(composer->placeView()->isVisible());
    EXPECT_EQ(composer->placeView()->placeLabel()->text(), place()->addrDescription());
    EXPECT_LE(composer->placeView()->geometry().bottom(), composer->toolBarController()->y());

    composer->shareToolBarSelectPlace(composer->toolBarController(), nullptr);
    EXPECT_FALSE(composer->placeView()->isVisible());
    EXPECT_FALSE(composer->address());

    // The strip's own close button drops the place as well.
    composer->shareToolBarSelectPlace(composer->toolBarController(), place());
    composer->placeView()->btnCloseAction();
    EXPECT_FALSE(composer->address());
    // With the place gone the entry would be empty and refused, so it needs a text to go out at
    // all.
    composer->textView()->setPlainText(QStringLiteral("到现场了"));
    composer->publicAction();
    ASSERT_TRUE(waitUntil([&] { return !published().isEmpty(); }));
    // The key itself must be missing; an empty value would not pass.
    EXPECT_FALSE(published().first().pairs.contains("addr"));
}

TEST_F(ReplyProgressTest, EmptyEntriesAndRepliesAreRefusedAndOthersGoOut)
{
    // A row holds whether it is a reply, what the composer contains, and the refusal expected,
    // where an empty refusal means it goes out. A new entry may consist of a place or a picture
    // alone. A reply needs text: with only a place or a picture it is refused with a message of
    // its own, different from the one for nothing at all.
    expectEmptyChecks({{false, Nothing, QStringLiteral("内容不能为空!")},
                       {false, PlaceOnly, {}},
                       {false, PictureOnly, {}},
                       {true, Nothing, QStringLiteral("内容不能为空!")},
                       {true, PlaceOnly, QStringLiteral("回复内容不能为空!")},
                       {true, PictureOnly, QStringLiteral("回复内容不能为空!")},
                       {true, TextOnly, {}}},
                      [&](bool reply) { return open(salesTask(), reply ? entry("7100000001", "10003") : nullptr); },
                      place(), picture(), QStringLiteral("收到"));
    // Every send has ended before the next test counts requests.
    EXPECT_TRUE(waitUntil([&] {
        // A status below 2 counts as still under way; 3 is the value other tests wait for as sent.
        // One unfinished record is enough to keep waiting.
        for (const auto &record : outboxRecords())
            if (record->transportStatus() < 2)
                return false;
        return true;
    }, 20000));
}

TEST_F(ReplyProgressTest, ANewEntryWithPlaceAndMentionReachesTheServerAndTheTabHears)
{
    QStringList heard;
    // The notice carries the task's id as its object, which tells a listener whose progress
    // changed.
    const int observer = NotificationCenter::defaultCenter().addObserver(
        ReplyProgressViewController::kPublishedNotification,
        [&](const Notification &note) { heard.append(note.object.toString()); });
    // A failed ASSERT returns from the test early. The guard removes the observer on that path
    // too, since its lambda refers to the local list, which is gone after the return.
    const auto guard = qScopeGuard([&] { NotificationCenter::defaultCenter().removeObserver(observer); });

    auto *composer = open(salesTask());
    composer->textView()->setPlainText(QStringLiteral("报价已发 "));
    composer->toolBarController()->atContactTool()->at(ContactData::getContact("10002", kCoId), composer->textView());
    composer->shareToolBarSelectPlace(composer->toolBarController(), place());
    // Read before publishing, because the composer closes there and the text is needed for the
    // comparisons below.
    const QString typed = composer->textView()->toPlainText();
    composer->publicAction();
    // Closed at once, before the server answers.
    EXPECT_TRUE(closed(composer));

    ASSERT_TRUE(waitUntil([&] { return !published().isEmpty(); }));
    const GatewayRequest sent = published().first();
    EXPECT_EQ(sent.value("tkId"), kSales);
    EXPECT_FALSE(sent.pairs.contains("upId"));
    EXPECT_EQ(sent.value("s"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("adName"), QStringLiteral("国贸大厦"));
    EXPECT_EQ(sent.value("pointx"), QStringLiteral("39.9"));
    EXPECT_EQ(sent.value("pointy"), QStringLiteral("116.4"));
    // The server gets the mention as the tool's token, the local entry the text shown.
    EXPECT_EQ(sent.value("content").trimmed(), QStringLiteral("报价已发 @[李娜:13800000002]"));
    // The shown text has just the name, the sent one the token with the number; equal texts would
    // mean the mention went out as plain words.
    EXPECT_NE(sent.value("content"), typed);

    const auto records = outboxRecords();
    ASSERT_EQ(records.size(), 1);
    const auto local = localEntryOf(records.first());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->content, typed);
    EXPECT_EQ(local->tkId, kSales);
    EXPECT_EQ(local->mid, kMid);
    EXPECT_EQ(local->source, QStringLiteral("2"));
    // The local entry keeps under px what the request calls pointx.
    EXPECT_EQ(local->px, QStringLiteral("39.9"));
    EXPECT_EQ(local->adName, QStringLiteral("国贸大厦"));
    EXPECT_TRUE(local->up_mid.isEmpty());
    EXPECT_TRUE(local->root) << "the tab lists it as a pending entry";
    EXPECT_FALSE(local->cDate.isEmpty());

    // The notice follows the server's success, not the closing of the composer, so it is waited
    // for. The list must then hold the task id exactly once.
    ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }, 20000));
    EXPECT_EQ(heard, QStringList{kSales});
    // The server now holds the entry; the task's latest entry was asked for.
    EXPECT_TRUE(waitUntil([&] { return !gateway.requests(703).isEmpty(); }, 20000));
}

TEST_F(ReplyProgressTest, AReplyToAReplyNamesItAndItsAuthor)
{
    // Wangqiang's entry and lina's reply under it, on the server.
    const QJsonObject root = tasksGateway->apply(QJsonObject{{"action", "progress"}, {"tkId", kSales}, {"from", "10003"}, {"text", "样品到了"}});
    const QString rootId = root.value("rpId").toString();
    // The rpId passed in makes this a reply under that entry; without it the gateway would add
    // another root, as in the call before.
    const QJsonObject answer = tasksGateway->apply(
        QJsonObject{{"action", "progress"}, {"tkId", kSales}, {"from", "10002"}, {"text", "好的"}, {"rpId", rootId}});
    const QString replyId = answer.value("rpId").toString();
    ASSERT_FALSE(replyId.isEmpty());

    // Opened from the tab, the composer has no task of its own in this case.
    auto answered = entry(replyId, "10002");
    // The answered reply carries its root's id; the composer needs it to place the pending entry.
    answered->prId = rootId;
    auto *composer = open(nullptr, answered);
    composer->textView()->setPlainText(QStringLiteral("谢谢"));
    composer->publicAction();
    ASSERT_TRUE(waitUntil([&] { return !published().isEmpty(); }));
    // upId names the reply that was answered, not the root above it. The task id can only come
    // from the answered entry, since no task was given.
    EXPECT_EQ(published().first().value("upId"), replyId);
    EXPECT_EQ(published().first().value("tkId"), kSales);
    const auto local = localEntryOf(outboxRecords().first());
    EXPECT_EQ(local->up_mid, QStringLiteral("10002"));
    // Pending, it hangs under the root of the reply it answers.
    EXPECT_FALSE(local->root);
    // Not replyId: an answer to a reply is listed beside it under the same root, not one level
    // deeper.
    EXPECT_EQ(local->prId, rootId);
    // Sent, the server lists it under the root, naming the reply's author.
    ASSERT_TRUE(waitUntil([&] { return outboxRecords().first()->transportStatus() == 3u; }));
    // The entry made in this test stands last in the server's list. Its two replies are the one
    // set up above and the one just sent, in that order.
    const QJsonArray replies = tasksGateway->progressOf(kSales).last().value("childReplys").toArray();
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies.last().toObject().value("up_mid").toString(), QStringLiteral("10002"));
}

TEST_F(ReplyProgressTest, AVoiceNoteUploadsLastWithItsLengthAndARecordingIsNeverSent)
{
    auto capture = std::make_shared<FakeAudioCapture>();
    // Eight seconds of tone, longer than the 7.2 seconds recorded below, so the sound does not run
    // out first.
    capture->pcm = VoiceFixtures::tone(8.0);
    auto session = std::make_shared<FakeAudioSession>();
    auto *composer = open(salesTask());
    ZTVoiceView *voice = composer->toolBarController()->voiceView();
    ASSERT_TRUE(voice);
    // The recorder is swapped before the first tap, so recording takes the prepared tone and needs
    // no microphone.
    voice->setRecorder(new RecordAudio(voice, capture, session));
    composer->addFileView()->addFile(picture());

    // The same tap starts and stops: this one begins the recording, the one after the ticks ends
    // it.
    voice->tapAction();
    ASSERT_TRUE(voice->record()->isRecording());
    // While recording nothing is sent.
    composer->publicAction();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(composer), QStringLiteral("正在录音中~"));
    // A refused publish must leave no record behind, or the unfinished note would be sent later
    // from the outbox.
    EXPECT_TRUE(outboxRecords().isEmpty());

    // The ticks are given by hand, 0.2 seconds each, so 36 of them make 7.2 seconds without
    // waiting. The uploads then carry whole seconds, 7.
    for (int i = 0; i < 36; ++i)  // 7.2 seconds
        voice->timeAction();
    voice->tapAction();
    // The path is filled once the recording has ended; an empty one would mean there is no note to
    // send.
    ASSERT_FALSE(voice->VoiceFilePath().isEmpty());
    composer->publicAction();
    ASSERT_TRUE(waitUntil([&] { return !published().isEmpty(); }, 20000));
    const QList<GatewayRequest> pictures = gateway.requests(711);
    const QList<GatewayRequest> voices = gateway.requests(605);
    // With a voice note present the picture does not use its own upload code 711; it goes as 605
    // as well and carries the note's playTime.
    ASSERT_EQ(pictures.size(), 0);
    ASSERT_EQ(voices.size(), 2);  // the picture, then the note, under 605
    for (const GatewayRequest &upload : voices)
        EXPECT_EQ(upload.value("playTime"), QStringLiteral("7"));
    EXPECT_TRUE(std::any_of(voices.cbegin(), voices.cend(),
                            [](const GatewayRequest &upload) { return upload.value("fileType") == QStringLiteral("2"); }));
    // fiIds joins the uploaded files' keys with commas in sending order, so the note's .amr key
    // has to be the second of two.
    const QStringList keys = published().first().value("fiIds").split(QLatin1Char(','));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_TRUE(keys.last().endsWith(QStringLiteral(".amr"))) << keys.last().toStdString();
}

TEST_F(ReplyProgressTest, LeavingWhileRecordingDropsTheRecording)
{
    auto capture = std::make_shared<FakeAudioCapture>();
    capture->pcm = VoiceFixtures::tone(3.0);
    auto *composer = open(salesTask());
    ZTVoiceView *voice = composer->toolBarController()->voiceView();
    voice->setRecorder(new RecordAudio(voice, capture, std::make_shared<FakeAudioSession>()));
    voice->tapAction();
    ASSERT_TRUE(voice->record()->isRecording());
    RecordAudio *recorder = voice->record();
    // Turns null if the recorder is destroyed, where the plain pointer would dangle. That lets the
    // check below tell a stopped recorder from one that is gone.
    QPointer<RecordAudio> alive(recorder);
    // No event loop runs between this call and the checks, so they see the state backAction()
    // itself leaves.
    composer->backAction();
    // Stopped before the screen goes.
    ASSERT_TRUE(alive);
    EXPECT_FALSE(alive->isRecording());
}

TEST_F(ReplyProgressTest, TheDetailsButtonOpensTheComposerForTheTask)
{
    TaskDetailViewController *detail = openDetail();
    ASSERT_TRUE(waitUntil([detail] { return detail->loaded(); }));
    detail->selectTab(TaskDetailViewController::Progress);
    detail->addAction();
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<ReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    ASSERT_TRUE(composer->tkData());
    EXPECT_EQ(composer->tkData()->tkId, kSales);
    // No answered entry: the button starts a new entry, not a reply.
    EXPECT_FALSE(composer->progressData());
}

TEST_F(ReplyProgressTest, APictureReplyToTheLastEntryShowsAboveTheBottomBar)
{
    TaskDetailViewController *detail = nullptr;
    // The server's first page: more entries than the list shows at once.
    auto *tab = openProgress(5, &detail);
    ASSERT_TRUE(tab);
    TableView *table = tab->tableView();
    ScreenTestHelpers::settle();
    // Down to the oldest entry, by the wheel.
    const QPoint middle(table->viewport()->width() / 2, table->viewport()->height() / 2);
    // The pause after each round gives the list time to catch up before the wheel goes on, so the
    // end reached is the real one.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i)
            HandInput::wheel(table->viewport(), middle, -360);
        QTest::qWait(300);
        ScreenTestHelpers::settle();
    }
    // Counted after the scrolling, in case the list has grown on the way.
    const int last = int(tab->progressDatas()->size()) - 1;
    // The id is kept, not the row, because the list may be rebuilt when the reply arrives.
    const QString answered = tab->progressDatas()->at(last)->rpId;
    // Entries are in section 1. The cell must exist, that is, the row must have been scrolled into
    // view, before its button can be pressed.
    TableViewCell *cell = table->cellForRow(IndexPath{1, last});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(cell, QStringLiteral("btnReply")));
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<ReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    ASSERT_TRUE(ScreenTestHelpers::typeText(composer->textView(), QStringLiteral("现场照片")));
    // A photo as a camera takes it: its reply is taller than the list's foot.
    auto photo = std::make_shared<QVRImageSelectResult>();
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    photo->setImage(image);
    photo->setFilename(QStringLiteral("IMG_0002.JPG"));
    composer->addFileView()->addFile(QVariant::fromValue(photo));
    // The send button belongs to the navigation bar around the composer, so the search starts at
    // the navigation controller.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(composer->navigationController(), QStringLiteral("发送")));

    // Once the list has the reply from the server (newest first), its entry
    // ends above the bar.
    const auto replied = [&] {
        // An empty list stands in while the tab has no value, so a poll during a reload simply
        // fails and is tried again.
        const auto entries = tab->progressDatas().value_or(TaskDetailPorgressViewController::Entries());
        // Done when the newest reply of the answered entry is the member's own and no longer
        // local. The pending copy shown at first does not count, as its layout may still change.
        for (const auto &e : entries)
            if (e->rpId == answered)
                return e->replys.value_or(TaskDetailPorgressViewController::Entries()).size()
                       > qsizetype(0) && e->replys->first()->mid == kMid && !e->replys->first()->local;
        return false;
    };
    ASSERT_TRUE(waitUntil(replied, 20000));
    ScreenTestHelpers::settle();
    QTest::qWait(200);
    int row = -1;
    for (int i = 0; i < tab->progressDatas()->size(); ++i)
        if (tab->progressDatas()->at(i)->rpId == answered)
            row = i;
    // rectForRow() counts from the top of the content, so the scroll offset comes off first: a row
    // at 900 with an offset of 600 stands at 300 in the viewport. Both it and the bar are then
    // mapped to the window, as they have different parents.
    const QRect inTable = table->rectForRow(IndexPath{1, row}).translated(0, -table->contentOffsetY());
    const QRect seen(table->viewport()->mapTo(window.get(), inTable.topLeft()), inTable.size());
    const QWidget *bar = detail->findChild<QWidget *>(QStringLiteral("bottomView"));
    // A hidden bar has no meaningful position, and the comparison would prove nothing.
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_LE(seen.bottom(), bar->mapTo(window.get(), QPoint(0, 0)).y()) << "the reply stays under the bar";
}

// A reply the server refused, or whose answer was lost, stays on the open
// progress under its entry: refused, it is marked and sent again from its
// row; lost, the server is asked and the reply settles as sent. Either way
// the server holds it once.
TEST_F(ReplyProgressTest, AReplyRefusedOrWithItsAnswerLostStaysOnTheOpenProgressAndReachesTheServerOnce)
{
    struct Case {
        const char *name;
        bool refused;
    };
    for (const Case &c : {Case{"refused", true}, Case{"answer lost", false}}) {
        SCOPED_TRACE(c.name);
        // Saved before either case replaces it, so the working handler can be put back later.
        const FakeGateway::RawHandler publish = gateway.rawHandler(706);
        // The refusal replaces the handler, so the request is counted as published but nothing is
        // stored on the server.
        if (c.refused)
            gateway.on(706, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "服务繁忙"}}; });
        else
            gateway.loseAnswers(706);
        auto *tab = openProgress(1);
        ASSERT_TRUE(tab);
        ScreenTestHelpers::settle();
        TableView *table = tab->tableView();
        const QString answered = tab->progressDatas()->first()->rpId;
        ASSERT_TRUE(ScreenTestHelpers::pressButton(table->cellForRow(IndexPath{1, 0}), QStringLiteral("btnReply")));
        ScreenTestHelpers::settle();
        auto *composer = qobject_cast<ReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
        ASSERT_TRUE(composer);
        // The case name makes the text unique to its round; otherwise the reply left by the first
        // round would be counted in the second.
        const QString text = QStringLiteral("已联系客户 %1").arg(QLatin1String(c.name));
        ASSERT_TRUE(ScreenTestHelpers::typeText(composer->textView(), text));
        // Requests add up over both rounds, so every count below is relative to this one.
        const qsizetype before = published().size();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(composer->navigationController(), QStringLiteral("发送")));
        ASSERT_TRUE(waitUntil([&] { return published().size() == before + 1; }));

        // The reply rows of the answered entry as the list shows them.
        const auto shownReplies = [&](QStringList *failed) {
            QStringList texts;
            ScreenTestHelpers::settle();
            int row = -1;
            const auto entries = tab->progressDatas().value_or(TaskDetailPorgressViewController::Entries());
            for (int i = 0; i < entries.size(); ++i)
                if (entries.at(i)->rpId == answered)
                    row = i;
            // If the entry or its cell is not there at the moment, the result is an empty list and
            // the polling caller tries again.
            auto *root = row < 0 ? nullptr : qobject_cast<TaskProgressRootTableViewCell *>(table->cellForRow(IndexPath{1, row}));
            TableView *replies = root ? root->tableReply() : nullptr;
            // Asks whether the reply table is hidden within its cell, whatever covers the screen
            // above it.
            if (!replies || !replies->isVisibleTo(root))
                return texts;
            for (int i = 0; i < replies->numberOfRowsInSection(0); ++i) {
                auto *cell = qobject_cast<TaskProgressChildTableViewCell *>(replies->cellForRow(IndexPath{0, i}));
                if (!cell || !cell->workData())
                    continue;
                texts << cell->workData()->content;
                if (failed && cell->failedLabel()->isVisibleTo(cell))
                    *failed << cell->workData()->content;
            }
            return texts;
        };
        // Counts the server's replies with this text, so a reply stored twice gives 2 and not just
        // a yes.
        const auto onServer = [&] { return GatewayValues::repliesHolding(tasksGateway->progressOf(kSales), text); };

        if (c.refused) {
            QStringList failed;
            ASSERT_TRUE(waitUntil([&] {
                // The lambda runs again on every poll; without clearing, the marks of earlier
                // polls would add up.
                failed.clear();
                return shownReplies(&failed).count(text) == 1 && failed == QStringList{text};
            }, 20000)) << "the refused reply stays, marked";
            // The server must accept again before the row is tapped, or the second sending would
            // be refused like the first.
            gateway.onRaw(706, publish);
            // The hand taps the reply: sent again from its row.
            int row = -1;
            for (int i = 0; i < tab->progressDatas()->size(); ++i)
                if (tab->progressDatas()->at(i)->rpId == answered)
                    row = i;
            auto *root = qobject_cast<TaskProgressRootTableViewCell *>(table->cellForRow(IndexPath{1, row}));
            ASSERT_TRUE(root);
            // The newest reply comes first, so the refused one is row 0 of the entry's reply
            // table.
            ASSERT_TRUE(ScreenTestHelpers::tapRow(root->tableReply(), IndexPath{0, 0}));
            ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleActionSheet(window.get()); }));
            ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("重新发送"), window.get()));
        }
        // All four must hold in the same poll: one copy on the server, one on screen, no failure
        // mark, and the record settled as sent. They come about at different moments, so checking
        // them one by one could catch a state in between.
        ASSERT_TRUE(waitUntil([&] {
            QStringList failed;
            return onServer() == 1 && shownReplies(&failed).count(text) == 1 && failed.isEmpty()
                   && outboxRecords().last()->transportStatus() == 3u;
        }, 20000)) << shownReplies(nullptr).join(QLatin1Char('|')).toStdString();
        // Shown once, from the server now.
        EXPECT_TRUE(waitUntil([&] {
            for (const auto &root : tab->progressDatas().value_or(TaskDetailPorgressViewController::Entries()))
                for (const auto &reply : root->replys.value_or(TaskDetailPorgressViewController::Entries()))
                    if (reply->content == text && !reply->local)
                        return true;
            return false;
        }, 20000));
        EXPECT_EQ(shownReplies(nullptr).count(text), 1);
        EXPECT_EQ(onServer(), 1);
        // Refused gives two requests, the refused one and the one sent from the row.
        EXPECT_EQ(published().size(), before + (c.refused ? 2 : 1)) << "a lost answer is looked up, not sent again";
        // Puts the working handler back for the next round; after a refusal it is already in place
        // and this changes nothing.
        gateway.onRaw(706, publish);
    }
}

// A face chosen on the keyboard stays its code on the entry the open tab
// shows at once, as on the one sent (it showed "周报￼1" until reloaded).
TEST_F(ReplyProgressTest, AFaceFromTheKeyboardIsItsCodeOnTheEntryShownAtOnce)
{
    auto *composer = open(salesTask());
    typeWithAFace(composer->textView());
    composer->publicAction();
    EXPECT_TRUE(closed(composer));
    // Read right after publishing, so this is the entry the tab shows before any answer.
    const auto records = outboxRecords();
    ASSERT_EQ(records.size(), 1);
    const auto local = localEntryOf(records.first());
    ASSERT_TRUE(local);
    // The local entry and the request are held to the same constant, so neither may carry the
    // picture's placeholder character.
    EXPECT_EQ(local->content, kTypedWithAFace);
    ASSERT_TRUE(waitUntil([&] { return !published().isEmpty(); }));
    EXPECT_EQ(published().first().value("content"), kTypedWithAFace);
}

// A reply waiting to be sent (the server away) reads as it will once sent,
// naming whom it answers: "张伟回复…:", not "张伟:".
TEST_F(ReplyProgressTest, AWaitingReplyNamesWhomItAnswersAsASentOneDoes)
{
    auto *tab = openProgress(1);
    ASSERT_TRUE(tab);
    ScreenTestHelpers::settle();
    const auto answered = tab->progressDatas()->first();
    // The name is looked up and not written out, because the first entry's author depends on what
    // the gateway lists.
    const auto author = PelmoMainModuleProtocol::mainModule()->contact(answered->mid, kCoId);
    ASSERT_TRUE(author);
    // Stopped only now: the tab needs the server to list the entry, and the reply must find it
    // gone so that it stays waiting.
    gateway.stop();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(tab->tableView()->cellForRow(IndexPath{1, 0}), QStringLiteral("btnReply")));
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<ReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    const QString text = QStringLiteral("下午再联系客户");
    ASSERT_TRUE(ScreenTestHelpers::typeText(composer->textView(), text));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(composer->navigationController(), QStringLiteral("发送")));
    // Both values go in with one arg() call, so a percent sign with a digit in the name could not
    // be taken for the second place.
    const QString expected = QStringLiteral("张伟回复%1:%2").arg(author->displayName, text);
    QStringList drawn;
    EXPECT_TRUE(waitUntil([&] {
        // Emptied on every poll, so a failure prints just the rows drawn last.
        drawn.clear();
        ScreenTestHelpers::settle();
        auto *root = qobject_cast<TaskProgressRootTableViewCell *>(tab->tableView()->cellForRow(IndexPath{1, 0}));
        TableView *replies = root ? root->tableReply() : nullptr;
        // A missing reply table ends the loop at once. A cell whose label has no match yet is
        // passed over and read on a later poll.
        for (int i = 0; replies && i < replies->numberOfRowsInSection(0); ++i)
            if (auto *cell = qobject_cast<TaskProgressChildTableViewCell *>(replies->cellForRow(IndexPath{0, i}));
                cell && cell->content()->match())
                drawn << cell->content()->match()->attrString().string();
        // The whole drawn line must be equal, so a row without the answered name does not pass.
        return drawn.contains(expected);
    }, 20000)) << drawn.join(QLatin1Char('|')).toStdString();
}
