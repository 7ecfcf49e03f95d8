// The task form against the gateway through the outbox: new tasks (plain,
// voice only, child, project, from a chat), edits (publishing waits for the
// load), the recording state, the option buttons, and the sub-screens and
// editors it and the task detail open.

#include "../../../ChosenFontSizeFixture.h"
#include "../TaskFixture.h"
#include "../../Voice/VoiceFakes.h"
#include "../../Voice/VoiceFixtures.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Task/Form/TaskFieldScreens.h"
#include "Profession/Task/Form/TaskNewOrEditViewController.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Screens/TaskVoiceNotePanel.h"
#include "Profession/Voice/PlayAudio.h"
#include "Profession/Voice/RecordAudio.h"
#include "Profession/Voice/ZTVoiceView.h"

#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Network/PelmoFileParam.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "component/control/CheckBox.h"
#include "component/control/ControlScreens.h"
#include "component/control/DateInputTableViewCell.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <atomic>

#include "../../../../platform/ui/WheelInput.h"

// Runs the real task screens inside a window against a fake gateway and checks both what the
// screens show and what the gateway received. On top of the base fixture it puts a fresh outbox, a
// contact module, three stored colleagues and a fake recorder into shared places, and takes them
// out again after each test. Tests reach a screen through `open` or `openForm`, act on it or write
// to its task record, then wait for a numbered gateway request. The form and its sub-screens share
// one task record by pointer, so a change made by a screen or by a test is seen by the other.
class TaskFormTest : public TaskTest {
protected:
    // This static function hides the one of the base class, so the base setup has to be called by
    // name. The control screens are registered once for the suite, before a test asks the
    // controller manager for a screen.
    static void SetUpTestSuite()
    {
        TaskTest::SetUpTestSuite();
        ControlScreens::registerScreens();
    }
    // The order matters: the base prepares the environment first, then the modules, contacts and
    // recorder factory are put in place, and the window comes last so that screens find them when
    // they load.
    void SetUp() override
    {
        TaskTest::SetUp();
        auto *hub = PelmoMainModule::mainModule();
        // The main module outlives a single test. Its present outbox is kept here and put back in
        // TearDown, while the test works with a new one that holds no state from earlier tests.
        savedOutbox = hub->msgSenderMoudle();
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        // The three rows share the same user mid, the logged-in person whose contact list this is,
        // and differ in `mid`, the colleague. The people screen finds names through these rows, so
        // an id without a row, such as 99999, has no name to show.
        for (const auto &[mid, name] : {std::pair{kMid, QStringLiteral("张伟")}, std::pair{QStringLiteral("10002"), QStringLiteral("李娜")},
                                        std::pair{QStringLiteral("10003"), QStringLiteral("王强")}}) {
            auto person = std::make_shared<CompanyContactData>();
            person->setUserMid(kMid);
            person->mid = mid;
            person->setCoId(kCoId);
            person->mName = name;
            person->status = 1;
            person->inserToStorage();
        }
        // Requests of this contact module are answered with null, which leaves the rows stored
        // above as the source of names.
        contactStore = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
        PelmoMainModule::mainModule()->setContactModule(contactStore);
        // Two seconds of sound for the fake microphone. The voice test relies on this length when
        // it expects a `playTime` of 2 and a `vs` of 2.0.
        capture->pcm = VoiceFixtures::tone(2.0);
        // The factory is static and its lambda holds `this`, so it must be cleared before the
        // fixture goes. Each recorder it makes uses the fixture's fake capture and session instead
        // of real audio.
        TaskNewOrEditViewController::setRecorderFactory(
            [this](QObject *owner) { return new RecordAudio(owner, capture, session); });
        window = std::make_unique<Window>();
        home = new BaseNavViewController(new BaseViewController());
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    // Takes things down in the reverse direction: the window goes first and the event loop
    // settles, so that screens end while the modules and the recorder factory they may use are
    // still there. The base teardown runs last.
    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        // An empty function drops the lambda that points to this fixture; left in place, it would
        // be called with a dead `this` by a later form.
        TaskNewOrEditViewController::setRecorderFactory({});
        PelmoMainModule::mainModule()->setContactModule(nullptr);
        contactStore.reset();
        PelmoMainModule::mainModule()->setMsgSenderMoudle(savedOutbox);
        TaskTest::TearDown();
    }

    // Makes a screen by its identifier, gives it its company, lets `prepare` set its properties,
    // and only then pushes it, because the screen reads these values when it loads. An empty
    // `coId` leaves the company unset, which the chat and visibility tests need. The push is not
    // animated, and the settle lets the layout finish before the caller looks at the screen.
    template <class T = TaskNewOrEditViewController>
    T *open(const QString &identifier = TaskNewOrEditViewController::kIdentifier,
            const std::function<void(T *)> &prepare = {}, const QString &coId = kCoId)
    {
        auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        EXPECT_NE(screen, nullptr);
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(screen, coId);
        if (prepare)
            prepare(screen);
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    TaskNewOrEditViewController *openForm(const std::function<void(TaskNewOrEditViewController *)> &prepare = {})
    {
        return open<TaskNewOrEditViewController>(TaskNewOrEditViewController::kIdentifier, prepare);
    }
    // Waits up to 20 seconds for at least `count` requests of the type. The result of the wait is
    // not returned, so callers check the number or content themselves, and an exact count needs
    // its own expectation. The settle afterwards gives the screens a turn to handle what came
    // back.
    void waitForRequests(int itype, int count)
    {
        waitUntil([&] { return int(gateway.requests(itype).size()) >= count; }, 20000);
        ScreenTestHelpers::settle();
    }
    // A null request becomes an empty map, so a form that builds no request fails on the compared
    // fields instead of crashing the test.
    static QVariantMap params(const std::shared_ptr<ServiceParam> &param) { return param ? param->params() : QVariantMap(); }
    // Looks through the gateway's own tasks, not the local store, and returns the first with this
    // title. A null string means that the server has none, which is why callers assert that the
    // result is not empty before using it.
    QString idOfTitle(const QString &title) const
    {
        for (const QString &id : tasksGateway->taskIds())
            if (tasksGateway->task(id).value("title").toString() == title)
                return id;
        return QString();
    }
    // The record exists in memory only and is not written to storage. It serves as the parent
    // handed to a child form.
    static std::shared_ptr<TaskData> taskWith(const QString &tkId, const QString &pjId = QString())
    {
        auto task = std::make_shared<TaskData>();
        task->tkId = tkId;
        task->pjId = pjId;
        return task;
    }

    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
    std::shared_ptr<ContactModule> contactStore;
    // Shared pointers, because the recorders built by the factory use the same two fakes as the
    // fixture.
    std::shared_ptr<FakeAudioCapture> capture = std::make_shared<FakeAudioCapture>();
    std::shared_ptr<FakeAudioSession> session = std::make_shared<FakeAudioSession>();
    std::unique_ptr<Window> window;
    // The navigation controller at the root of `window`. The fixture does not delete it and does
    // not use it once the window has been reset.
    NavigationController *home = nullptr;
};

// Follows one task the whole way: the defaults of an empty form, the refusal of a blank title, the
// request of type 704, the server's id coming back into the record, and the conversation row
// written for it.
TEST_F(TaskFormTest, ANewTaskIsPublishedThroughTheOutboxAndReachesTheConversationRow)
{
    TaskNewOrEditViewController *form = openForm();
    ASSERT_FALSE(form->isEdit());
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("发布新任务"));
    const auto task = form->task();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->tkId, QStringLiteral("1")) << "no stored task: the provisional id is 1";
    EXPECT_EQ(task->vb, 2);
    // The person creating the task is its principal until another one is chosen.
    EXPECT_EQ(task->prinId, kMid);
    EXPECT_EQ(task->bDate, task->cDate);
    EXPECT_TRUE(task->eDate.isEmpty());
    ASSERT_NE(form->voiceView(), nullptr);
    EXPECT_EQ(form->personnelLab()->text(), QStringLiteral("人员"));
    EXPECT_EQ(form->degreeLab()->text(), QStringLiteral("普通任务"));

    // Blanks only: refused, nothing sent.
    form->textName()->setText(QStringLiteral("  \n "));
    form->btnPublishAction();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("任务描述不能为空"));

    form->textName()->setText(QStringLiteral("准备周五的评审材料"));
    // One press moves the task from normal to urgent, which goes out below as `tType` 2; a new
    // task starts at 0.
    form->btnDegreeBtn();
    EXPECT_EQ(form->degreeLab()->text(), QStringLiteral("紧急任务"));
    // `task` is the form's own record, so these three assignments stand in for the people and time
    // screens. The end lies 86400000 ms, one day, ahead of now.
    task->prinId = QStringLiteral("10003");
    task->tMans = QStringLiteral("10002,10003");
    task->eDate = QString::number(QDateTime::currentMSecsSinceEpoch() + 86400000LL);
    form->btnPublishAction();
    waitForRequests(704, 1);
    // The wait accepts one or more requests, so the exact count is checked apart. It also covers
    // the blank attempt above: had that been sent, there would be two.
    EXPECT_EQ(gateway.requests(704).size(), 1);
    const GatewayRequest sent = gateway.requests(704).last();
    EXPECT_EQ(sent.value("title"), QStringLiteral("准备周五的评审材料"));
    EXPECT_EQ(sent.value("prin"), QStringLiteral("10003"));
    EXPECT_EQ(sent.value("tType"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("vb"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("isSms"), QStringLiteral("0"));
    EXPECT_EQ(sent.value("originType"), QStringLiteral("0"));
    EXPECT_EQ(sent.value("tmans"), QStringLiteral("10002,10003"));
    // Both fields carry the ids; no names are sent under `tmanNames`.
    EXPECT_EQ(sent.value("tmanNames"), sent.value("tmans"));
    EXPECT_EQ(sent.value("mCoId"), kCoId);
    EXPECT_EQ(sent.value("eDate"), task->eDate);
    // The provisional id is local. It must not reach the server, which gives the new task its own.
    EXPECT_FALSE(sent.pairs.contains("tkId"));

    const QString created = idOfTitle(QStringLiteral("准备周五的评审材料"));
    ASSERT_FALSE(created.isEmpty());
    // The id is replaced in the same record the form handed out earlier, so the test sees it
    // through the pointer it already holds.
    EXPECT_TRUE(waitUntil([&] { return task->tkId == created; }, 20000)) << "the server's id replaces the provisional one";
    EXPECT_TRUE(waitUntil([&] { return row(created) != nullptr; }, 20000));
    EXPECT_EQ(row(created)->lastMessage, TaskModule::kPublishedText);
    // Publishing leaves exactly one outbox record of this message type. The last test of the file
    // uses the same query to show that a form left by going back writes none.
    const auto outbox = db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {4}));
    EXPECT_EQ(outbox.size(), 1);
    EXPECT_EQ(tasksGateway->task(created).value("tMans").toString(), QStringLiteral("10002,10003"));
}

// The next id is the highest stored one plus one: 7000000041 gives 7000000042. These numbers are
// beyond 32 bits, whose unsigned limit is 4294967295, so a narrower conversion on the way would
// change them. Another company has no stored task and starts at 1.
TEST_F(TaskFormTest, ProvisionalIdsFollowTheHighestStoredTaskOfTheCompanyAsSixtyFourBitNumbers)
{
    auto stored = std::make_shared<TaskData>();
    stored->tkId = QStringLiteral("7000000041");
    stored->setCoId(kCoId);
    stored->setUserMid(kMid);
    ASSERT_TRUE(stored->inserToStorage());
    EXPECT_EQ(TaskNewOrEditViewController::provisionalTkId(kCoId), QStringLiteral("7000000042"));
    EXPECT_EQ(TaskNewOrEditViewController::provisionalTkId(QStringLiteral("20002")), QStringLiteral("1"));
    // A company id that is text stays a value.
    EXPECT_EQ(TaskNewOrEditViewController::provisionalTkId(QStringLiteral("1' or '1'='1")), QStringLiteral("1"));
}

// Each case sets properties on a fresh form and reads the request it would send, without sending
// it. The table covers where the parent, project, visibility and source fields come from.
TEST_F(TaskFormTest, RequestFieldsFollowParentProjectAndSource)
{
    struct Case {
        const char *name;
        std::function<void(TaskNewOrEditViewController *)> prepare;
        QVariantMap expected;
        // Checked against the form's record rather than the request, because just one case lists
        // `vb` among its expected parameters.
        qint64 vb;
    };
    const QString chatSource = QStringLiteral("{\"fmMid\":\"10002\",\"toMid\":\"10001\",\"sendNo\":\"88\"}");
    // A child takes the project of its parent (31) but keeps visibility 2. A project set on the
    // form itself (32) turns the visibility to 3, and when both are given it wins over the
    // parent's, so the third case sends 32 and not 31.
    const Case cases[] = {
        {"child of a project task",
         [](TaskNewOrEditViewController *f) { f->setProperty("taskPid", QVariant::fromValue(QVRJsonModelPtr(taskWith("7000000001", "31")))); },
         {{"prId", "7000000001"}, {"pjId", "31"}},
         2},
        {"inside a project",
         [](TaskNewOrEditViewController *f) { f->setProperty("pjId", QStringLiteral("32")); },
         {{"pjId", "32"}, {"vb", "3"}},
         3},
        {"child with the form's project winning",
         [](TaskNewOrEditViewController *f) {
             f->setProperty("taskPid", QVariant::fromValue(QVRJsonModelPtr(taskWith("7000000001", "31"))));
             f->setProperty("pjId", QStringLiteral("32"));
         },
         {{"prId", "7000000001"}, {"pjId", "32"}},
         3},
        {"from a chat message",
         [chatSource](TaskNewOrEditViewController *f) {
             f->setProperty("name", QStringLiteral("明天把合同发给客户"));
             f->setProperty("souceType", 1);
             f->setProperty("source", chatSource);
         },
         {{"originType", "1"}, {"originObject", chatSource}, {"title", "明天把合同发给客户"}},
         2},
    };
    for (const Case &c : cases) {
        TaskNewOrEditViewController *form = openForm(c.prepare);
        // The chat case arrives with its title filled from `name`, and that title is one of its
        // expected values, so it must not be overwritten. The other forms start empty and get a
        // plain title.
        if (form->textName()->text().isEmpty())
            form->textName()->setText(QStringLiteral("任务"));
        EXPECT_EQ(form->task()->vb, c.vb) << c.name;
        const QVariantMap sent = params(form->publishRequest());
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(sent.value(it.key()).toString(), it.value().toString()) << c.name << " " << it.key().toStdString();
        // Without a parent the field has to be absent. Comparing values would not show this, since
        // a missing key and an empty value both read as an empty string.
        if (!c.expected.contains("prId")) {
            EXPECT_FALSE(sent.contains("prId")) << c.name;
        }
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(TaskFormTest, AChatMessageFormIsPublishedInTheCurrentCompany)
{
    // The chat opener gives no company: the session's current one is used.
    const auto user = PelmoMainModule::mainModule()->loginUser();
    ASSERT_NE(user, nullptr);
    // The login user is shared with later tests, so its company is remembered. Between the change
    // and the restore there are only EXPECT checks in this body; a failing ASSERT would return
    // early and leave the changed company behind.
    const QString savedCompany = user->coId();
    user->setCoId(kCoId);
    auto *form = open<TaskNewOrEditViewController>(
        TaskNewOrEditViewController::kIdentifier,
        [](TaskNewOrEditViewController *f) {
            f->setProperty("name", QStringLiteral("核对发票"));
            f->setProperty("souceType", 1);
            f->setProperty("source", QStringLiteral("{\"fmMid\":\"10002\",\"toMid\":\"10001\",\"sendNo\":\"9\"}"));
        },
        QString());
    EXPECT_EQ(form->textName()->text(), QStringLiteral("核对发票"));
    EXPECT_EQ(form->companyId(), kCoId);
    form->btnPublishAction();
    waitForRequests(704, 1);
    // Put back only after the request has arrived, so that the whole publishing runs while `kCoId`
    // is the current company.
    user->setCoId(savedCompany);
    EXPECT_EQ(gateway.requests(704).last().value("mCoId"), kCoId);
    const QString created = idOfTitle(QStringLiteral("核对发票"));
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(tasksGateway->task(created).value("originType").toInt(), 1);
}

// Records a note through the panel, checks that the form is locked meanwhile, then publishes
// without typing anything. The title is then made from the time and the recorded file travels as
// an upload.
TEST_F(TaskFormTest, AVoiceOnlyTaskIsTitledByTimeAndUploadsItsNote)
{
    TaskNewOrEditViewController *form = openForm();
    ZTVoiceView *panel = form->voiceView();
    ASSERT_NE(panel, nullptr);
    ScreenTestHelpers::click(panel->voiceImg());
    ASSERT_TRUE(form->isVoice());
    ASSERT_NE(form->voiceBackView(), nullptr);
    EXPECT_TRUE(form->voiceBackView()->isVisible());

    // While recording the options and publishing do nothing.
    form->btnDegreeBtn();
    EXPECT_EQ(form->task()->tType, 0);
    form->btnTimeAction();
    // Two controllers are the root and the form, so the time screen was not pushed.
    EXPECT_EQ(home->viewControllers().size(), 2);
    // Nothing is checked right here. The exact count of one 704 request after the real publishing
    // shows that this press sent nothing.
    form->btnPublishAction();

    // The panel's timer step is called by hand, so the recording moves on without waiting for real
    // time.
    for (int i = 0; i < 10; ++i)
        panel->timeAction();
    ScreenTestHelpers::click(panel->voiceImg());
    ASSERT_FALSE(form->isVoice());
    ASSERT_FALSE(panel->VoiceFilePath().isEmpty());
    // The covering view goes away some time after the recording stops, hence the wait for a null
    // pointer instead of a direct check.
    EXPECT_TRUE(waitUntil([&] { return form->voiceBackView() == nullptr; }, 5000));

    // Taken before publishing, as a lower bound for the time in the title. The prefix `[语音] ` is
    // five characters long, so `mid(5)` below leaves just the time, which is compared as text.
    const QString before = QVRTimeUtil::getTimeStr1WithoutYear(QDateTime::currentMSecsSinceEpoch());
    // The voice part is named by the file's own name, never its local path.
    const auto probe = form->publishRequest();
    ASSERT_NE(probe, nullptr);
    const auto part = probe->fileParams().value(QStringLiteral("uploadFile"));
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->fileName.contains(QLatin1Char('/')));
    EXPECT_EQ(part->filePath, panel->VoiceFilePath());
    form->btnPublishAction();
    waitForRequests(704, 1);
    ASSERT_EQ(gateway.requests(704).size(), 1) << "nothing was sent while recording";
    const GatewayRequest sent = gateway.requests(704).last();
    EXPECT_TRUE(sent.value("title").startsWith(QStringLiteral("[语音] ")));
    EXPECT_GE(sent.value("title").mid(5), before);
    EXPECT_EQ(sent.value("isVoice"), QStringLiteral("1"));
    // Both lengths come out as the two seconds of the fixture's tone, one compared as whole-number
    // text and the other as a decimal.
    EXPECT_EQ(sent.value("playTime"), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(sent.value("vs").toDouble(), 2.0);
    EXPECT_FALSE(sent.value("fiIds").isEmpty());
    // The upload went with 605 and the voice kind.
    bool voiceUpload = false;
    // Goes through the requests of all types, because the upload is recognised by its endpoint
    // together with its type 605.
    for (const GatewayRequest &upload : gateway.requests())
        voiceUpload |= upload.endpoint == QLatin1String("fileUpload.do") && upload.itype == 605;
    EXPECT_TRUE(voiceUpload);
    const QString created = idOfTitle(sent.value("title"));
    ASSERT_FALSE(created.isEmpty());
    const QJsonArray files = tasksGateway->task(created).value("files").toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().toObject().value("type").toString(), QStringLiteral("2"));
}

TEST_F(TaskFormTest, AnEditPublishesOnlyAfterItsLoad)
{
    // The load is held: before its answer nothing goes, whatever is typed.
    std::atomic<bool> released{false};
    // The usual handler is kept and called after the release, so the form receives the normal
    // answer, only later. `load` is copied into the new handler, while `released` is held by
    // reference, so the handler must be done before this function ends; waiting for `loaded()`
    // sees to that.
    const FakeGateway::RawHandler load = gateway.rawHandler(702);
    gateway.onRaw(702, [&, load](const GatewayRequest &r) {
        gateway.waitFor(20000, [&] { return released.load(); });
        return load(r);
    });
    // Setting `tkId` is what turns the form into an edit. Such a form has another title and no
    // voice panel.
    TaskNewOrEditViewController *form = openForm([](TaskNewOrEditViewController *f) { f->setProperty("tkId", kMeeting); });
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("编辑任务"));
    EXPECT_EQ(form->voiceView(), nullptr);
    // Typed before the load is released. The answer replaces this text with the server's title, as
    // checked after the wait.
    form->textName()->setText(QStringLiteral("提前发布"));
    form->btnPublishAction();
    EXPECT_FALSE(form->loaded());
    EXPECT_EQ(home->topViewController(), form) << "the form stays until its task is loaded";
    released = true;
    // The flag is set first and the waiters are woken second, so the handler finds it true when it
    // looks again.
    gateway.notifyWaiters();
    ASSERT_TRUE(waitUntil([&] { return form->loaded(); }, 20000));
    EXPECT_EQ(form->textName()->text(), serverTask(kMeeting).value("title").toString());
    // The early press was dropped, not kept for later: no edit goes out once the load is done.
    EXPECT_EQ(gateway.requests(705).size(), 0);

    // The urgency comes from the stored task, so the test compares before and after the press
    // instead of assuming a starting value.
    const qint64 urgency = form->task()->tType;
    form->btnDegreeBtn();
    EXPECT_NE(form->task()->tType, urgency);
    form->textName()->setText(QStringLiteral("季度会议改到周四"));
    form->btnPublishAction();
    waitForRequests(705, 1);
    const GatewayRequest sent = gateway.requests(705).last();
    EXPECT_EQ(sent.value("tkId"), kMeeting);
    // An edit names its task by `tkId` and leaves out the company and voice fields that a new task
    // sends.
    EXPECT_FALSE(sent.pairs.contains("mCoId"));
    EXPECT_FALSE(sent.pairs.contains("isVoice"));
    EXPECT_TRUE(waitUntil([&] { return row(kMeeting) && row(kMeeting)->lastMessage == TaskModule::kEditedText; }, 20000));
    EXPECT_EQ(serverTask(kMeeting).value("title").toString(), QStringLiteral("季度会议改到周四"));
}

// The id belongs to no task on the gateway, so the load is answered without one. The form then
// stays unloaded, and neither typing nor pressing publish may write over anything.
TEST_F(TaskFormTest, AFailedLoadLeavesNothingToPublish)
{
    TaskNewOrEditViewController *form = openForm([](TaskNewOrEditViewController *f) { f->setProperty("tkId", QStringLiteral("7999999999")); });
    waitForRequests(702, 1);
    // There is no event to wait for when something should not happen, so a fixed pause gives a
    // wrong result time to show. The same holds for the pause after the press.
    QTest::qWait(100);
    EXPECT_FALSE(form->loaded());
    form->textName()->setText(QStringLiteral("覆盖"));
    form->btnPublishAction();
    QTest::qWait(200);
    EXPECT_EQ(gateway.requests(705).size(), 0);
    EXPECT_EQ(home->topViewController(), form) << "the form stays open";
}

// Checks which captions and lit icons follow from the record. A lit button is recognised by the
// `:lit` ending of its object name.
TEST_F(TaskFormTest, OptionButtonsShowTheRecord)
{
    TaskNewOrEditViewController *form = openForm();
    const auto task = form->task();
    struct Case {
        const char *name;
        std::function<void(TaskData &)> change;
        QString people;
        bool peopleLit, timeLit, moreLit;
    };
    // The cases share one record and run in order, each undoing the change before it: the second
    // principal clears the participants, the end resets the principal, SMS clears the end, and
    // visibility clears SMS. A new case has to do the same. The number in the caption counts
    // participants, so another principal lights the icon without adding one.
    const Case cases[] = {
        {"defaults", [](TaskData &) {}, "人员", false, false, false},
        {"three participants", [](TaskData &t) { t.tMans = QStringLiteral("10002,10003,10004"); }, "人员(3)", true, false, false},
        {"another principal", [](TaskData &t) { t.tMans.clear(); t.prinId = QStringLiteral("10002"); }, "人员", true, false, false},
        {"an end", [](TaskData &t) { t.prinId = kMid; t.eDate = QStringLiteral("1767225600000"); }, "人员", false, true, false},
        {"SMS", [](TaskData &t) { t.eDate.clear(); t.isSms = 1; }, "人员", false, false, true},
        {"visibility", [](TaskData &t) { t.isSms = 0; t.vb = 1; }, "人员", false, false, true},
    };
    for (const Case &c : cases) {
        c.change(*task);
        // Writing to the record does not by itself redraw the buttons; this call brings them in
        // line with it.
        form->UpdateDisplayBtn(task);
        EXPECT_EQ(form->personnelLab()->text(), c.people) << c.name;
        EXPECT_EQ(form->btnPersonnel()->objectName().endsWith(":lit"), c.peopleLit) << c.name;
        EXPECT_EQ(form->btnTime()->objectName().endsWith(":lit"), c.timeLit) << c.name;
        EXPECT_EQ(form->btnMore()->objectName().endsWith(":lit"), c.moreLit) << c.name;
    }
}

// Sends a real mouse click to the middle of each caption, so the test fails if the label swallows
// the tap or has no action of its own. `name` doubles as the caption expected before the tap.
TEST_F(TaskFormTest, TheCaptionOfAnOptionTakesItsTapAsTheIconDoes)
{
    struct Case {
        const char *name;
        std::function<Label *(TaskNewOrEditViewController *)> caption;
        std::function<bool(TaskNewOrEditViewController *)> answered;
    };
    const Case cases[] = {
        {"人员", [](TaskNewOrEditViewController *f) { return f->personnelLab(); },
         [this](TaskNewOrEditViewController *) {
             return qobject_cast<TaskPersonnelListViewController *>(ScreenTestHelpers::topScreen(window.get())) != nullptr;
         }},
        {"普通任务", [](TaskNewOrEditViewController *f) { return f->degreeLab(); },
         [](TaskNewOrEditViewController *f) { return f->degreeLab()->text() != QStringLiteral("普通任务"); }},
    };
    for (const Case &c : cases) {
        TaskNewOrEditViewController *form = openForm();
        Label *caption = c.caption(form);
        ASSERT_EQ(caption->text(), QString::fromUtf8(c.name));
        QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
        ScreenTestHelpers::settle();
        EXPECT_TRUE(c.answered(form)) << c.name;
        // The first case leaves the people screen open above the form, so going back one step
        // would not be enough. The answer is checked before this, while the form still exists.
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The option row on a phone's width at the chosen size: each caption shows
// whole and every button lies inside the form's box.
void expectTheOptionRowWhole(TaskNewOrEditViewController *form)
{
    ScreenTestHelpers::settle();
    // `QLabel::text()` is the text the widget really holds for drawing, and `text()` is the
    // caption as it was set. They differ when a caption is shortened to fit, and the width check
    // catches one that is merely cut off.
    for (Label *caption : {form->personnelLab(), form->degreeLab()}) {
        EXPECT_EQ(caption->QLabel::text().toStdString(), caption->text().toStdString());
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString();
    }
    QWidget *box = form->findChild<QWidget *>(QStringLiteral("backView"));
    ASSERT_NE(box, nullptr);
    // The box itself has to end within the form. Otherwise options could lie inside the box and
    // still be off the screen.
    EXPECT_LE(box->mapTo(form, QPoint(box->width(), 0)).x(), form->width());
    // The list type is spelled out because buttons and labels are different classes, from which a
    // plain braced list could not deduce one element type.
    for (QWidget *option : std::initializer_list<QWidget *>{form->btnPersonnel(), form->personnelLab(), form->btnDegree(),
                                                           form->degreeLab(), form->btnTime(), form->btnMore()}) {
        // Positions are mapped into the box first, as an option's own geometry is relative to its
        // direct parent, which need not be the box.
        const QRect inBox(option->mapTo(box, QPoint(0, 0)), option->size());
        EXPECT_TRUE(box->rect().contains(inBox)) << option->objectName().toStdString();
    }
}

// Twelve participants and an urgent task: the longest captions.
void longestCaptions(TaskNewOrEditViewController *form)
{
    // Gives the ids 10002 to 10013. Most have no stored contact, which does not matter here
    // because the caption uses their count.
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QString::number(10002 + i);
    form->task()->tMans = twelve.join(QLatin1Char(','));
    form->UpdateDisplayBtn(form->task());
    // The button switches the urgency, so this helper expects a form that still shows a normal
    // task; on an urgent one the click would switch it back.
    QTest::mouseClick(form->btnDegree(), Qt::LeftButton);
    ScreenTestHelpers::settle();
    // A failing ASSERT leaves just this helper, not the calling test, which then goes on with the
    // captions it has.
    ASSERT_EQ(form->personnelLab()->text(), QStringLiteral("人员(12)"));
    ASSERT_EQ(form->degreeLab()->text(), QStringLiteral("紧急任务"));
}

// Tries each font size at three phone widths. The window is resized before the form opens, so this
// covers the first layout; following a change of width is tested separately below.
TEST_F(TaskFormTest, OptionCaptionsShowWholeOnEveryWidthAndSize)
{
    const QList<QSize> windows{{320, 568}, {375, 667}, {414, 736}};
    for (const FontSizeCase &c : kFontSizes) {
        // The chosen size applies for the lifetime of this object, so it must stay a named
        // variable that lives until the end of the loop body.
        ChosenFontSize chosen(c.size);
        for (const QSize &size : windows) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.width()));
            window->resize(size);
            ScreenTestHelpers::settle();
            TaskNewOrEditViewController *form = openForm();
            longestCaptions(form);
            expectTheOptionRowWhole(form);
            home->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// A caption is whole the moment it changes, before any later layout pass
// (a sheet or a screen may be drawn over the form in between).
TEST_F(TaskFormTest, OptionCaptionsAreWholeTheMomentTheyChange)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // Loaded and not shown yet, as a form presented from a sheet is.
        std::unique_ptr<ViewController> loaded(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskNewOrEditViewController::kIdentifier));
        UIViewControllerPelmo::setCoId(loaded.get(), kCoId);
        // Loads the view without pushing or showing it, so no window has laid it out yet. The test
        // owns this controller, since no navigation stack has taken it, and destroys it before
        // opening the next form.
        loaded->loadViewIfNeeded();
        EXPECT_EQ(qobject_cast<TaskNewOrEditViewController *>(loaded.get())->personnelLab()->QLabel::text(), QStringLiteral("人员"));
        loaded.reset();
        TaskNewOrEditViewController *form = openForm();
        // Nothing settles between this click and the check that follows, nor after the update of
        // the people caption. A settle would run a layout pass and hide a caption that is
        // shortened until then.
        QTest::mouseClick(form->btnDegree(), Qt::LeftButton);
        EXPECT_EQ(form->degreeLab()->QLabel::text(), QStringLiteral("紧急任务"));
        form->task()->tMans = QStringLiteral("10002,10003,10004,10005,10006,10007,10008,10009,10010,10011,10012,10013");
        form->UpdateDisplayBtn(form->task());
        EXPECT_EQ(form->personnelLab()->QLabel::text(), QStringLiteral("人员(12)"));
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The window turned while the form shows, with the attachment sheet over it:
// the row and the voice panel below follow it.
TEST_F(TaskFormTest, OptionCaptionsFollowTheWindowTurnedUnderASheet)
{
    for (const FontSizeCase &c : kFontSizes) {
        ChosenFontSize chosen(c.size);
        window->resize(375, 667);
        ScreenTestHelpers::settle();
        TaskNewOrEditViewController *form = openForm();
        longestCaptions(form);
        // The add cell is found by its kind and not by its position among the attachment cells.
        const auto cells = form->addFileControl()->findChildren<QVRAddFileCell *>();
        const auto add = std::find_if(cells.begin(), cells.end(), [](QVRAddFileCell *cell) { return cell->kind() == QVRAddFileCell::Kind::Add; });
        ASSERT_NE(add, cells.end());
        QTest::mouseClick(*add, Qt::LeftButton);
        ScreenTestHelpers::settle();
        ASSERT_NE(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
        // Goes narrower, then wider, then back to the starting width, while the same form and
        // sheet stay open. The row has to shrink and grow again without being built anew.
        for (const QSize &size : {QSize(320, 568), QSize(414, 736), QSize(375, 667)}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.width()));
            window->resize(size);
            expectTheOptionRowWhole(form);
            EXPECT_EQ(form->voiceView()->width(), size.width());
        }
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The end is tried one minute before the begin and then equal to it. A refusal must leave the
// record untouched and must not call the finish callback, which `handed` shows by staying invalid.
TEST_F(TaskFormTest, TheTimeScreenRefusesAnEndBeforeTheBegin)
{
    auto task = std::make_shared<TaskData>();
    task->bDate = QStringLiteral("1767225600000");  // 2026-01-01 00:00 UTC
    QVariant handed;
    auto *times = open<TaskTimeListViewController>(TaskTimeListViewController::kIdentifier, [&](TaskTimeListViewController *s) {
        s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        s->setFinishActionCallback([&](const QVariant &v) { handed = v; });
    });
    const QDateTime begin = QDateTime::fromMSecsSinceEpoch(task->bDate.toLongLong());
    EXPECT_EQ(times->cellBeginTime()->dateValue(), begin);
    // An empty `eDate` shows as an invalid date, not as the beginning of the epoch.
    EXPECT_FALSE(times->cellEndTime()->dateValue().isValid());

    times->cellEndTime()->setDateValue(begin.addSecs(-60));
    EXPECT_FALSE(times->achieveAction());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("结束时间不能小于开始时间~"));
    EXPECT_TRUE(task->eDate.isEmpty());
    EXPECT_FALSE(handed.isValid());

    times->cellEndTime()->setDateValue(begin);
    EXPECT_TRUE(times->achieveAction()) << "an end equal to the begin is accepted";
    EXPECT_EQ(task->eDate, task->bDate);
    EXPECT_TRUE(handed.isValid());
}

TEST_F(TaskFormTest, TheDeadlineRowTakesTheDayAndHourTurnedOnItsWheels)
{
    auto task = std::make_shared<TaskData>();
    // Built from local time, as is the expected value at the end, so the result does not depend on
    // the time zone of the machine.
    task->eDate = QString::number(QDateTime(QDate(2026, 12, 30), QTime(18, 14)).toMSecsSinceEpoch());
    QVariant handed;
    auto *times = open<TaskTimeListViewController>(TaskTimeListViewController::kIdentifier, [&](TaskTimeListViewController *s) {
        s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        s->setFinishActionCallback([&](const QVariant &v) { handed = v; });
    });
    DateInputTableViewCell *deadline = times->cellEndTime();
    EXPECT_EQ(deadline->detailLabel()->text(), QStringLiteral("2026-12-30 18:14"));
    // Each row holds its wheels' value; how the wheels were turned does not matter.
    struct Turn {
        const char *name;
        std::function<void(OptionPicker *)> turn;
        QString shown;
    };
    // The second turn starts from the result of the first. From 30 18:14, one day and two hours
    // forward give 31 20:14; then dragging the minutes up by three rows gives 17, and dragging the
    // hour down takes it from 20 back to 19. Columns 2, 3 and 4 are day, hour and minute.
    const QList<Turn> turns{
        {"the mouse wheel over the day and the hour",
         [](OptionPicker *w) {
             WheelInput::turn(w, 2, 1);
             WheelInput::turn(w, 3, 2);
         },
         QStringLiteral("2026-12-31 20:14")},
        {"a drag up of the minutes and back down on the hour",
         [](OptionPicker *w) {
             WheelInput::drag(w, 4, -3 * w->rowHeight());
             WheelInput::drag(w, 3, 35);
         },
         QStringLiteral("2026-12-31 19:17")},
    };
    for (const Turn &t : turns) {
        ASSERT_TRUE(ScreenTestHelpers::tapRow(times->tableView(), IndexPath{0, 1})) << t.name;
        OptionPicker *wheels = deadline->datePicker()->picker();
        ASSERT_TRUE(wheels->isVisible()) << t.name;
        t.turn(wheels);
        ASSERT_TRUE(ScreenTestHelpers::pressButton(deadline->inputAccessoryView(), QStringLiteral("完成"))) << t.name;
        EXPECT_EQ(deadline->detailLabel()->text(), t.shown) << t.name;
        // Opened again, the wheels stand on the value the row shows.
        ASSERT_TRUE(ScreenTestHelpers::tapRow(times->tableView(), IndexPath{0, 1})) << t.name;
        // Splitting `2026-12-31 20:14` gives 2026, 12, 31, 20 and 14, so the index of each part
        // equals the number of its wheel. The third entry shown by a wheel is the one it stands
        // on.
        const QStringList parts = t.shown.split(QRegularExpression("[- :]"));
        EXPECT_EQ(wheels->shownOptions(2).value(2), parts.at(2) + QStringLiteral("日")) << t.name;
        EXPECT_EQ(wheels->shownOptions(3).value(2), parts.at(3)) << t.name;
        EXPECT_EQ(wheels->shownOptions(4).value(2), parts.at(4)) << t.name;
        // Closes the wheels without taking a value, so the next turn starts from what the row
        // shows.
        ASSERT_TRUE(ScreenTestHelpers::pressButton(deadline->inputAccessoryView(), QStringLiteral("取消"))) << t.name;
    }
    // The bar's "完成" hands the times back.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("完成")));
    EXPECT_EQ(task->eDate, QString::number(QDateTime(QDate(2026, 12, 31), QTime(19, 17)).toMSecsSinceEpoch()));
    EXPECT_TRUE(handed.isValid());
}

// The id 99999 has no stored contact. The screen leaves it out of the names but must not drop it
// from the record just by being opened.
TEST_F(TaskFormTest, ThePeopleScreenKeepsUnknownIdsUntilParticipantsAreChosenAgain)
{
    auto task = std::make_shared<TaskData>();
    task->prinId = QStringLiteral("10003");
    task->tMans = QStringLiteral("10002,99999");
    auto *people = open<TaskPersonnelListViewController>(TaskPersonnelListViewController::kIdentifier,
                                                        [&](TaskPersonnelListViewController *s) {
                                                            s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
                                                        });
    EXPECT_EQ(people->labelPrint()->text(), QStringLiteral("王强"));
    EXPECT_EQ(people->textJoinMan()->text(), QStringLiteral("李娜"));
    EXPECT_EQ(task->tMans, QStringLiteral("10002,99999"));

    // No value means that the chooser was left without a choice, whereas an empty list, used
    // further down, means that nobody was chosen and clears the participants to a null string.
    people->participantsChosen(std::nullopt);
    EXPECT_EQ(task->tMans, QStringLiteral("10002,99999")) << "backing out keeps the list";
    auto lina = ContactData::getContact(QStringLiteral("10002"), kCoId);
    auto zhang = ContactData::getContact(kMid, kCoId);
    ASSERT_TRUE(lina && zhang);
    // Ids and names follow the order of the given list, and the new choice replaces the old one
    // entirely, including the unknown id.
    people->participantsChosen(QList<std::shared_ptr<ContactData>>{zhang, lina});
    EXPECT_EQ(task->tMans, QStringLiteral("10001,10002"));
    EXPECT_EQ(people->textJoinMan()->text(), QStringLiteral("张伟,李娜"));
    people->participantsChosen(QList<std::shared_ptr<ContactData>>{});
    EXPECT_TRUE(task->tMans.isNull());
    people->principalChosen(lina);
    EXPECT_EQ(task->prinId, QStringLiteral("10002"));
    EXPECT_EQ(people->labelPrint()->text(), QStringLiteral("李娜"));
}

// Separates two ways of saving: SMS and visibility go into the record as soon as they are changed,
// while the remark stays in its text field until the screen is finished.
TEST_F(TaskFormTest, TheMoreScreenWritesSmsAndVisibilityAtOnceAndTheRemarkOnFinish)
{
    auto task = std::make_shared<TaskData>();
    task->vb = 1;
    task->content = QStringLiteral("旧备注");
    auto *more = open<TaskMoreListViewController>(TaskMoreListViewController::kIdentifier, [&](TaskMoreListViewController *s) {
        s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        s->setProperty("pjId", QStringLiteral("31"));
    });
    EXPECT_EQ(more->labelVisual()->text(), QStringLiteral("所有同事可见"));
    EXPECT_EQ(more->textDetail()->text(), QStringLiteral("旧备注"));
    ScreenTestHelpers::click(more->btnSms());
    EXPECT_EQ(task->isSms, 1);

    more->openVisibility();
    ScreenTestHelpers::settle();
    auto *picker = qobject_cast<TaskVisibilitySelectViewController *>(home->topViewController());
    ASSERT_NE(picker, nullptr);
    // These are the rows that the visibility picker shows for a project without a company, as in
    // the table of the next test. The record holds 1, whose row is missing here, so nothing is
    // ticked.
    EXPECT_EQ(picker->rowTexts(), QStringList({"项目成员可见", "任务成员可见"}));
    EXPECT_TRUE(picker->tickedText().isEmpty()) << "every colleague is not offered here";
    picker->didSelectRow(picker->tableView(), IndexPath{0, 0});
    ScreenTestHelpers::settle();
    EXPECT_EQ(task->vb, 3);
    EXPECT_EQ(more->labelVisual()->text(), QStringLiteral("项目成员可见"));

    more->textDetail()->setText(QStringLiteral("新备注"));
    // Goes back without finishing. From here on the test reads the record and no longer the
    // screen, which has been popped.
    home->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(task->isSms, 1) << "kept after going back";
    EXPECT_EQ(task->content, QStringLiteral("旧备注")) << "the remark waits for 完成";
}

TEST_F(TaskFormTest, VisibilityRowsByCompanyAndProject)
{
    struct Case {
        bool company;
        const char *pjId;
        qint64 vb;
        QStringList rows;
        QString ticked;
    };
    // The company adds the row for all colleagues, the project adds the row for its members, and
    // the row for task members is there in each case. The value 7 matches no row and leaves
    // nothing ticked.
    const Case cases[] = {
        {true, "31", 3, {"所有同事可见", "项目成员可见", "任务成员可见"}, "项目成员可见"},
        {true, "", 1, {"所有同事可见", "任务成员可见"}, "所有同事可见"},
        {false, "31", 2, {"项目成员可见", "任务成员可见"}, "任务成员可见"},
        {false, "", 7, {"任务成员可见"}, ""},
    };
    for (const Case &c : cases) {
        auto *picker = open<TaskVisibilitySelectViewController>(
            TaskVisibilitySelectViewController::kIdentifier,
            [&](TaskVisibilitySelectViewController *s) {
                s->setProperty("vb", QVariant::fromValue(c.vb));
                s->setProperty("pjId", QString::fromLatin1(c.pjId));
            },
            c.company ? kCoId : QString());
        EXPECT_EQ(picker->rowTexts(), c.rows) << c.vb;
        EXPECT_EQ(picker->tickedText(), c.ticked) << c.vb;
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
    EXPECT_EQ(TaskVisibilitySelectViewController::valueOf(QStringLiteral("所有同事可见")), 1);
    EXPECT_EQ(TaskVisibilitySelectViewController::valueOf(QStringLiteral("项目成员可见")), 3);
    // A text that is none of the known rows falls back to 2, the value whose row is the one for
    // task members.
    EXPECT_EQ(TaskVisibilitySelectViewController::valueOf(QStringLiteral("其他")), 2);
}

TEST_F(TaskFormTest, TitleAndRemarkEditorsByTheirMarker)
{
    // The title editor is read-only with the marker; the remark editor is
    // editable only with it.
    struct Case {
        QString identifier;
        QString key;
        bool marker;
        bool editable;
    };
    const Case cases[] = {
        {TaskDetailEditTitleViewController::kIdentifier, "title", true, false},
        {TaskDetailEditTitleViewController::kIdentifier, "title", false, true},
        {TaskDetailEditRemarkViewController::kIdentifier, "remark", true, true},
        {TaskDetailEditRemarkViewController::kIdentifier, "remark", false, false},
    };
    for (const Case &c : cases) {
        QVariant handed;
        auto *editor = open<TaskTextEditScreen>(c.identifier, [&](TaskTextEditScreen *s) {
            // The property name differs by editor, `title` or `remark`, so it comes from the case.
            s->setProperty(c.key.toLatin1().constData(), QStringLiteral("原文"));
            if (c.marker)
                s->setProperty("edit", QStringLiteral("edit"));
            s->setFinishActionCallback([&](const QVariant &v) { handed = v; });
        });
        EXPECT_EQ(editor->textView()->text(), QStringLiteral("原文"));
        EXPECT_EQ(editor->textView()->isEditable(), c.editable) << c.identifier.toStdString() << c.marker;
        EXPECT_EQ(editor->hasFinishButton(), c.editable);
        if (c.editable) {
            editor->textView()->setText(QString());
            editor->finishAction();
            ScreenTestHelpers::settle();
            // The callback has to be called even for an empty text; an unset variant would mean
            // that clearing the text was lost.
            EXPECT_TRUE(handed.isValid());
            EXPECT_EQ(handed.toString(), QString()) << "an empty text goes back as it is";
        } else {
            // A read-only editor offers no finish button, so the test leaves it by going back.
            home->popViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// The title, remark and more screens' inputs take the chosen size (15 at
// the standard one).
TEST_F(TaskFormTest, TextInputsTakeTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *title = open<TaskTextEditScreen>(TaskDetailEditTitleViewController::kIdentifier,
                                               [](TaskTextEditScreen *s) { s->setProperty("title", QStringLiteral("原文")); });
        // The expected size is computed from 15 with the size in force, so the same check holds
        // for each entry of the table.
        EXPECT_EQ(title->textView()->font().pixelSize(), ChosenFontScale::rounded(15));
        auto task = std::make_shared<TaskData>();
        auto *more = open<TaskMoreListViewController>(TaskMoreListViewController::kIdentifier, [&](TaskMoreListViewController *s) {
            s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        });
        EXPECT_EQ(more->textDetail()->font().pixelSize(), ChosenFontScale::rounded(15));
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(TaskFormTest, TheDetailEditsItsTitleThroughTheEditorAndOpensTheChildForm)
{
    auto given = std::make_shared<TaskData>();
    // Only the id is given. The title and the rest come with the detail's own load, which the test
    // waits for before editing.
    given->tkId = kMeeting;
    auto *detail = open<TaskDetailViewController>(TaskDetailViewController::kIdentifier, [&](TaskDetailViewController *s) {
        s->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(given)));
    });
    ASSERT_TRUE(waitUntil([&] { return detail->loaded(); }, 20000));
    detail->editTitle();
    ScreenTestHelpers::settle();
    auto *editor = qobject_cast<TaskDetailEditTitleViewController *>(home->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->textView()->isEditable()) << "zhangwei created the task";
    editor->textView()->setText(QStringLiteral("年度会议筹备（新）"));
    editor->finishAction();
    waitForRequests(723, 1);
    // The request changes a single field: `edName` says which one, and the new value travels under
    // that field's own name.
    const GatewayRequest sent = gateway.requests(723).last();
    EXPECT_EQ(sent.value("edName"), QStringLiteral("title"));
    EXPECT_EQ(sent.value("title"), QStringLiteral("年度会议筹备（新）"));
    EXPECT_TRUE(waitUntil([&] { return detail->task()->title == QStringLiteral("年度会议筹备（新）"); }, 20000));

    // "发任务" of the sub-task tab opens the form for a child of this task.
    detail->selectTab(TaskDetailViewController::SonTask);
    detail->addAction();
    ScreenTestHelpers::settle();
    // The form is presented over the detail and not pushed, so it is looked up as the top screen
    // of the window and dismissed at the end. Its request is built to read the parent's id but is
    // not sent.
    auto *form = qobject_cast<TaskNewOrEditViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_NE(form, nullptr);
    form->textName()->setText(QStringLiteral("子任务一"));
    EXPECT_EQ(params(form->publishRequest()).value("prId").toString(), kMeeting);
    form->dismissViewController(false);
}

// Up to 58 the text shows the seconds with two digits. From 59 on it reads `00:60` and stays
// there, so 75 gives the same text.
TEST(TaskVoiceNote, LengthText)
{
    for (const auto &[seconds, text] : {std::pair{0, "00:00"}, std::pair{9, "00:09"}, std::pair{10, "00:10"},
                                        std::pair{58, "00:58"}, std::pair{59, "00:60"}, std::pair{75, "00:60"}})
        EXPECT_EQ(TaskVoiceNotePanel::lengthText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(TaskVoiceNote, PlaysThroughThePlayerAndGoesBackToItsLength)
{
    auto playback = std::make_shared<FakeAudioPlayback>();
    auto session = std::make_shared<FakeAudioSession>();
    QWidget host;
    host.resize(375, 60);
    // Both the panel and its player hang on `host` through their parents, so they go with it at
    // the end of the test.
    auto *panel = new TaskVoiceNotePanel(&host);
    panel->setGeometry(0, 0, 375, 40);
    auto *player = new PlayAudio(panel, playback, session);
    panel->setPlayer(player);
    panel->setVoice(QStringLiteral("zo/voice/voice.amr"), 9);
    // The panel has to be visible first, because hiding it later is what stops the playing.
    host.show();
    EXPECT_EQ(panel->timeLab()->text(), QStringLiteral("00:09"));
    EXPECT_EQ(panel->ProgressView()->width(), 0) << "an idle bar is empty";

    panel->ksbfAction();
    EXPECT_TRUE(panel->btnKsbf()->isSelected());
    EXPECT_TRUE(panel->playing());
    // Unknown duration: bar and label stay.
    panel->display();
    EXPECT_EQ(panel->paceTarget(), 0);
    EXPECT_EQ(panel->timeLab()->text(), QStringLiteral("00:09"));

    // This status ends the playing: the button, the bar and the label return to the idle look,
    // with the voice's full length of nine seconds again.
    panel->PlayStatus(1);
    EXPECT_FALSE(panel->playing());
    EXPECT_FALSE(panel->btnKsbf()->isSelected());
    EXPECT_EQ(panel->ProgressView()->width(), 0);
    EXPECT_EQ(panel->timeLab()->text(), QStringLiteral("00:09"));

    // Hiding the panel (its screen left) stops the playing.
    panel->ksbfAction();
    ASSERT_TRUE(panel->playing());
    // Hiding the host hides its child as well, so the panel learns of it without being hidden
    // itself.
    host.hide();
    EXPECT_FALSE(panel->playing());
    EXPECT_FALSE(panel->btnKsbf()->isSelected());
}

// Presents the form inside its own navigation controller instead of pushing it through `open`,
// since going back must dismiss the whole presentation. The typed text must reach neither the
// gateway nor the outbox.
TEST_F(TaskFormTest, BackLeavesThePresentedFormAndKeepsNothing)
{
    auto *form = qobject_cast<TaskNewOrEditViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TaskNewOrEditViewController::kIdentifier));
    ASSERT_NE(form, nullptr);
    UIViewControllerPelmo::setCoId(form, kCoId);
    // The form may be destroyed while it is being dismissed. This pointer then turns null, and the
    // wait below compares against it without touching a dead object.
    QPointer<TaskNewOrEditViewController> alive(form);
    home->topViewController()->presentViewController(new BaseNavViewController(form), false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(ScreenTestHelpers::topScreen(window.get()), form);
    form->textName()->setText(QStringLiteral("不保存的描述"));
    form->backAction();
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) != alive.data(); }, 20000));
    EXPECT_EQ(gateway.requests(704).size(), 0);
    // The outbox is checked besides the gateway, because a stored message could still be sent
    // later although no request has arrived yet.
    EXPECT_TRUE(db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {4})).isEmpty());
}
