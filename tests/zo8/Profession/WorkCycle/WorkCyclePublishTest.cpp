/*
 * Drives the publish forms, the scope picker and the list of a label's people through real screens
 * in a window, with a gateway that plays the server. The fixture builds people, labels and circle
 * on that gateway and swaps the hub's sender and contact modules for fresh ones until the test
 * ends. A test opens a screen, fills it through its setters or by clicks, publishes, and then
 * reads the 1407 request, the stored post and the friends' inboxes. Sending goes on after the form
 * has closed, so the results are waited for and not read at once.
 */
#include "WorkCycleFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../TextBoxLines.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/WorkCycle/Publish/WorkCycleCreateOnlyTextViewController.h"
#include "Profession/WorkCycle/Publish/WorkCycleCreateViewController.h"
#include "Profession/WorkCycle/Publish/WorkCycleFormRow.h"
#include "Profession/WorkCycle/Publish/WrokCycleSelectScopeViewController.h"
#include "Profession/WorkCycle/Screens/WorkCycleRemindMansViewController.h"
#include "ui/TableView.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include "GatewayContacts.h"
#include "GatewayLabels.h"
#include "GatewayWorkCircle.h"

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "SourceTree.h"
#include "TestSupport.h"

// Publishing against the gateway's work circle: the login member 10001 with
// friends 10002 (in his label "同学") and 10003 (in no label).
class WorkCyclePublishTest : public WorkCycleTest {
protected:
    void SetUp() override
    {
        WorkCycleTest::SetUp();
        // The order is fixed: labels and circle are constructed with a reference to people, so
        // people has to exist first.
        people = std::make_unique<GatewayContacts>(gateway);
        for (const auto &[mid, name] :
             {std::pair{"10001", "张伟"}, std::pair{"10002", "李娜"}, std::pair{"10003", "王强"}})
            people->addPerson(QJsonObject{{"mid", mid}, {"mName", name}});
        people->addFriendship("10001", "10002");
        people->addFriendship("10001", "10003");
        labels = std::make_unique<GatewayLabels>(gateway, *people);
        labels->install();
        classmates = labels->addLabel(kMid, QStringLiteral("同学"), QString(), {QStringLiteral("10002")});
        // Member 10002 is in both labels and 10003 only in this one. The tests on repeated and
        // merged members depend on that overlap.
        colleagues = labels->addLabel(kMid, QStringLiteral("同事"), QString(), {QStringLiteral("10002"), QStringLiteral("10003")});
        circle = std::make_unique<GatewayWorkCircle>(gateway, *people, *inbox);
        circle->install();
        // Earlier label rows are removed so that the picker lists exactly the two labels stored
        // here, which the tests on row positions need.
        db()->deleteWithClass(QVRRecordClass::of<FriendLabelData>(), QVRDBWhere());
        storeLabel(classmates, QStringLiteral("同学"), {QStringLiteral("10002")});
        storeLabel(colleagues, QStringLiteral("同事"), {QStringLiteral("10002"), QStringLiteral("10003")});

        auto *hub = PelmoMainModule::mainModule();
        // The hub is shared by the whole process, so its modules are kept here and put back in
        // TearDown; otherwise later suites would run with this fixture's modules.
        savedOutbox = hub->msgSenderMoudle();
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        savedContacts = hub->contactModule();
        contactStore = std::make_shared<ContactModule>();
        hub->setContactModule(contactStore);
    }
    void TearDown() override
    {
        // The window goes first, so no screen is left when the modules and the gateway's helpers
        // disappear. The gateway stops before circle, labels and people are released, and those go
        // in reverse order of construction because the first two refer to people.
        window.reset();
        gateway.stop();
        auto *hub = PelmoMainModule::mainModule();
        hub->setMsgSenderMoudle(savedOutbox);
        hub->setContactModule(savedContacts);
        contactStore.reset();
        circle.reset();
        labels.reset();
        people.reset();
        WorkCycleTest::TearDown();
    }

    // The members are stored with the label, as the contact sync leaves them.
    static void storeLabel(qint64 lid, const QString &title, const QStringList &members)
    {
        // The label's friends field holds its members as the text of a JSON array. The member id
        // doubles as the name, since these tests do not look at names from this field.
        QJsonArray people;
        for (const QString &mid : members)
            people.append(QJsonObject{{"mid", mid}, {"mName", mid}});
        auto label = std::make_shared<FriendLabelData>();
        label->friends = QString::fromUtf8(QJsonDocument(people).toJson(QJsonDocument::Compact));
        label->lid = lid;
        label->title = title;
        label->setUserMid(kMid);
        // A failed ASSERT returns from this helper only; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(label->inserToStorage());
    }
    // The publish screen presented over a root screen, as the module does.
    WorkCycleCreateViewController *open(const std::function<void(WorkCycleCreateViewController *)> &preset = {})
    {
        auto *screen = qobject_cast<WorkCycleCreateViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleCreateViewController::kIdentifier));
        // ASSERT needs a function that returns void, so a failure is recorded with EXPECT and
        // passed on as null. Callers check the pointer before using it.
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        // The preset runs before the screen is presented, so a value such as the link is already
        // in place when the form is first shown.
        if (preset)
            preset(screen);
        present(screen);
        return screen;
    }
    void present(ViewController *screen)
    {
        // Assigning a new window destroys the previous one, which lets a test call open or present
        // once per loop pass.
        window = std::make_unique<Window>();
        window->resize(375, 667);
        root = new ViewController;
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The screen gets a navigation stack of its own. Pickers are pushed inside that stack,
        // while presented only looks at the outer one and so stays true until the whole form is
        // dismissed.
        root->presentViewController(new BaseNavViewController(screen), false);
        ScreenTestHelpers::settle();
    }
    // The pointer clears itself when the navigation controller is destroyed, so asking after the
    // window has gone gives false and does not touch freed memory.
    bool presented() const { return navigation && navigation->presentedViewController() != nullptr; }
    static QVariant picture()
    {
        // The picked image travels as a shared pointer inside a QVariant, the form in which the
        // tests hand a picture to addFile.
        auto picked = std::make_shared<QVRImageSelectResult>();
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        picked->setImage(image);
        picked->setFilename(QStringLiteral("IMG_0001.JPG"));
        return QVariant::fromValue(picked);
    }
    static std::shared_ptr<ContactData> person(const QString &mid, const QString &name)
    {
        auto c = std::make_shared<ContactData>();
        c->mid = mid;
        c->mName = name;
        return c;
    }
    std::shared_ptr<FriendLabelData> label(qint64 lid)
    {
        // Only the id is set, which is enough for publishing: the request carries labels by
        // number.
        auto l = std::make_shared<FriendLabelData>();
        l->lid = lid;
        return l;
    }
    WrokCycleSelectScopeViewController *pushScope(WorkCycleCreateViewController *screen)
    {
        screen->scopeAction();
        ScreenTestHelpers::settle();
        // The picker is looked up on the form's own stack. The cast gives null if another screen
        // is on top, so callers assert the result first.
        return qobject_cast<WrokCycleSelectScopeViewController *>(screen->navigationController()->topViewController());
    }

    std::unique_ptr<GatewayContacts> people;
    std::unique_ptr<GatewayLabels> labels;
    std::unique_ptr<GatewayWorkCircle> circle;
    qint64 classmates = 0;
    qint64 colleagues = 0;
    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
    std::shared_ptr<ContactModuleProtocol> savedContacts;
    std::shared_ptr<ContactModule> contactStore;
    std::unique_ptr<Window> window;
    // Both objects are created with plain new and handed to the window's controller tree. QPointer
    // only watches them and turns null once they are destroyed.
    QPointer<ViewController> root;
    QPointer<NavigationController> navigation;
};

TEST_F(WorkCyclePublishTest, APicturePostToALabelIsPublishedOnceWithItsPlaceAndReachesTheLabel)
{
    auto *screen = open();
    ASSERT_TRUE(screen);
    // Text alone is not enough here.
    screen->textView()->setText(QStringLiteral("周末爬山"));
    // The form refuses to publish without a picture and stays open with its text, so the rest of
    // the test goes on with the same screen.
    screen->publishAction();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), "请选择你要分享的图片！");
    EXPECT_TRUE(presented());

    screen->addFileController()->addFile(picture());
    auto place = std::make_shared<PelmoAddressModel>();
    place->adName = QStringLiteral("香山");
    place->addr = QStringLiteral("北京海淀");
    place->pointx = QStringLiteral("116.2");
    place->pointy = QStringLiteral("39.9");
    screen->setAddress(place);
    EXPECT_EQ(screen->addrRow()->value(), "香山");
    // Scope 3 with one label and its member ids should appear in the request as isPub "3", the
    // label's number in labels, and "10002" in mids.
    screen->setScopeResult(3, {label(classmates)}, std::make_shared<QStringList>(QStringList{"10002"}));
    EXPECT_EQ(screen->scopeRow()->value(), "部分人可见");
    // The reminded friend is set after the scope, because choosing a limiting scope clears friends
    // chosen earlier.
    screen->setContacts({person("10002", "李娜")});
    const qsizetype before = circle->postIds().size();
    const qsizetype linaBefore = inbox->inbox("10002").size();
    const qsizetype wangBefore = inbox->inbox("10003").size();
    // Two quick taps hand over one post.
    screen->publishAction();
    screen->publishAction();
    ASSERT_TRUE(waitUntil([&] { return !presented(); }));
    // The form closes before the picture has been uploaded and the post made, so this second,
    // longer wait covers the request and the new post.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1407).isEmpty() && circle->postIds().size() == before + 1; }, 30000));
    ScreenTestHelpers::settle();
    // Two taps and one request: the second call to publishAction has to be ignored while the first
    // is under way.
    ASSERT_EQ(gateway.requests(1407).size(), 1);
    const GatewayRequest sent = gateway.requests(1407).first();
    EXPECT_EQ(sent.value("content"), "周末爬山");
    EXPECT_EQ(sent.value("isPub"), "3");
    EXPECT_EQ(sent.value("labels"), QString::number(classmates));
    EXPECT_EQ(sent.value("mids"), "10002");
    EXPECT_EQ(sent.value("s"), "2");
    EXPECT_EQ(sent.value("adName"), "香山");
    EXPECT_EQ(sent.value("pointx"), "116.2");
    EXPECT_FALSE(sent.value("fiIds").isEmpty());
    // Parameters without a value are left out of the request altogether and not sent as empty
    // strings.
    EXPECT_FALSE(sent.pairs.contains("link"));
    EXPECT_FALSE(sent.pairs.contains("coId"));

    const QJsonObject posted = circle->post(circle->postIds().first());
    EXPECT_EQ(posted.value("files").toArray().size(), 1);
    // Only the member of the chosen label hears of the post. 10003 is a friend too, but is not in
    // that label, so that inbox keeps its size.
    EXPECT_EQ(inbox->inbox("10002").size(), linaBefore + 1);
    EXPECT_EQ(inbox->inbox("10003").size(), wangBefore);
}

TEST_F(WorkCyclePublishTest, AVideoPostLeftWhileItsStillIsTakenGoesCleanly)
{
    auto *screen = open();
    ASSERT_TRUE(screen);
    // The screen is expected to be destroyed during the test, so it is watched through a pointer
    // that turns null and is not reached through the raw one afterwards.
    QPointer<WorkCycleCreateViewController> guard(screen);
    // The hand leaves at once after choosing the video: back, then the
    // alert's leave, before the video's still can be ready.
    QTimer::singleShot(0, [this] {
        if (QAbstractButton *back = ScreenTestHelpers::findButton(window.get(), QStringLiteral("返回")))
            QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    });
    QTimer::singleShot(5, [this] {
        if (AlertView *alert = ScreenTestHelpers::visibleAlert(window.get()))
            if (QAbstractButton *leave = ScreenTestHelpers::findButton(alert, alert->buttonTitleAtIndex(1 - alert->cancelButtonIndex())))
                QTest::mouseClick(leave, Qt::LeftButton, {}, leave->rect().center());
    });
    screen->addFileController()->addFile(
        QVariantMap{{QStringLiteral("QVRVedioSelectFilePath"), testingFile(QStringLiteral("files/meeting.mp4"))}});
    // Choosing the video does not wait for its still: the screen is still there.
    ASSERT_TRUE(guard) << "the screen went while the video was being added";
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }, 10000)) << "the hand's back and leave close the screen";
    // More time passes after the screen has gone, so that work still running on the still can
    // finish without it.
    QTest::qWait(200);
    EXPECT_FALSE(presented());
}

TEST_F(WorkCyclePublishTest, ALinkPostSendsTheLinkWithoutUploadsAndARefusalShowsTheServersMessage)
{
    auto link = std::make_shared<PelmoURLModel>();
    link->title = QStringLiteral("产品发布会");
    link->url = QStringLiteral("http://example.com/launch");
    // The link is set through the preset, so the form opens in its link shape: the picture area is
    // hidden and the link's title shown.
    auto *screen = open([&](WorkCycleCreateViewController *s) { s->setUrlModel(link); });
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->addFileController()->isHidden());
    EXPECT_FALSE(screen->urlView()->isHidden());
    EXPECT_EQ(screen->urlTitle()->text(), "产品发布会");
    const qsizetype before = circle->postIds().size();
    screen->publishAction();
    ASSERT_TRUE(waitUntil([&] { return circle->postIds().size() == before + 1; }, 30000));
    const GatewayRequest sent = gateway.requests(1407).first();
    EXPECT_EQ(sent.value("type"), "2");
    EXPECT_TRUE(sent.value("link").contains("example.com/launch"));
    // With no text typed, content is missing from the request and the link alone makes the post;
    // no picture is required in this shape.
    EXPECT_FALSE(sent.pairs.contains("content"));
    EXPECT_FALSE(sent.pairs.contains("fiIds"));
    EXPECT_TRUE(gateway.requests(501).isEmpty());
    // The scope was never touched, so the post goes out with the public default.
    EXPECT_EQ(sent.value("isPub"), "1");
}

TEST_F(WorkCyclePublishTest, AScopeThatLimitsWhoSeesClearsRemindedFriendsWithItsNotice)
{
    struct Case {
        quint64 scope;
        const char *notice;  // null: the friends stay
    };
    // The scopes run from 1, public, through 2, private, to 3 and 4, which name labels that may or
    // may not see the post. Only public keeps the friends; each of the others has a notice.
    const Case cases[] = {
        {1, nullptr},
        {2, "谁可以看选择私密时，不支持@人"},
        {3, "谁可以看选择部分可见时，需要重新选择提到的人"},
        {4, "谁可以看选择部分不可见时，需要重新选择提到的人"},
    };
    auto *screen = open();
    ASSERT_TRUE(screen);
    for (const Case &c : cases) {
        // Each pass starts again from the public scope and puts both friends back, because the
        // pass before may have cleared them. Without this the notice would have nothing to clear.
        screen->setScopeResult(1, {}, nullptr);
        screen->setContacts({person("10002", "李娜"), person("10003", "王强")});
        EXPECT_EQ(screen->atRow()->value(), "李娜,王强");
        // Labels go along only with scopes 3 and 4; private and public get an empty list.
        screen->setScopeResult(c.scope, c.scope > 2 ? QList{label(classmates)} : QList<std::shared_ptr<FriendLabelData>>(),
                               nullptr);
        ScreenTestHelpers::settle();
        AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
        if (!c.notice) {
            EXPECT_FALSE(alert) << c.scope;
            EXPECT_EQ(screen->contacts().size(), 2) << c.scope;
            continue;
        }
        ASSERT_TRUE(alert) << c.scope;
        EXPECT_EQ(alert->message(), QString::fromUtf8(c.notice));
        // The friends are checked after the notice has been answered, and both the list and the
        // row's text must be empty by then.
        alert->clickButton(0);
        EXPECT_TRUE(screen->contacts().isEmpty()) << c.scope;
        EXPECT_TRUE(screen->atRow()->value().isEmpty()) << c.scope;
    }
    // A private post reminds nobody: the remind row only explains why.
    screen->setScopeResult(2, {}, nullptr);
    // No friends are chosen at this point, so the same message appears on the attempt itself and
    // not only when a choice is lost.
    screen->remindAction();
    ScreenTestHelpers::settle();
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "谁可以看选择私密时，不支持@人");
    alert->clickButton(0);
}

TEST_F(WorkCyclePublishTest, TheScopePickerListsLabelsUnderThePartialScopeAndReturnsTheirMembers)
{
    auto *screen = open();
    ASSERT_TRUE(screen);
    auto *picker = pushScope(screen);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->navigationItem()->title(), "谁可以看");

    const QStringList base{"CellPublic", "CellPrivacy", "CellPartCansee", "CellCannotSee"};
    struct Case {
        quint64 scope;
        QStringList rows;
        QString checked;
    };
    // The label rows and the row for creating one stand directly under the chosen partial scope.
    // Under scope 3 the labels are rows 3 and 4 and "CellCannotSee" moves down to 6; under scope 4
    // it stays at 3 and the labels are rows 4 and 5.
    const Case cases[] = {
        {1, base, "CellPublic"},
        {3, {"CellPublic", "CellPrivacy", "CellPartCansee", "CellLabel", "CellLabel", "CellCreateLabel", "CellCannotSee"},
         "CellPartCansee"},
        {4, {"CellPublic", "CellPrivacy", "CellPartCansee", "CellCannotSee", "CellLabel", "CellLabel", "CellCreateLabel"},
         "CellCannotSee"},
    };
    for (const Case &c : cases) {
        picker->setScope(c.scope);
        picker->loadLabels();
        EXPECT_EQ(picker->rowKinds(), c.rows) << c.scope;
        // The ticks are gathered over all rows, so a second ticked row would fail the comparison
        // as much as a missing one.
        QStringList checked;
        for (WorkCycleFormRow *row : picker->rows())
            if (row->checked())
                checked << row->objectName();
        EXPECT_EQ(checked, QStringList{c.checked}) << c.scope;
    }

    // Marks on scope 4 go when scope 3 is chosen; choosing 3 again keeps them.
    picker->setScope(4);
    picker->loadLabels();
    // Under scope 4, row 4 is the first label, which is entry 0 of datas.
    picker->selectRow(4);
    EXPECT_TRUE(picker->datas().at(0)->selected);
    // Row 2 is "CellPartCansee", so this changes the scope to 3 and the mark has to go: labels
    // picked for hiding a post must not turn into labels that may see it.
    picker->selectRow(2);
    EXPECT_EQ(picker->scope(), 3u);
    EXPECT_FALSE(picker->datas().at(0)->selected);
    // The labels have moved up by one, so row 3 is now the first label. Choosing row 2 again
    // afterwards does not change the scope and leaves the mark alone.
    picker->selectRow(3);
    picker->selectRow(2);
    EXPECT_TRUE(picker->datas().at(0)->selected);

    // A label added meanwhile is listed and the marks stay.
    storeLabel(labels->addLabel(kMid, QStringLiteral("家人"), QString(), {QStringLiteral("10003")}),
               QStringLiteral("家人"), {QStringLiteral("10003")});
    // The row is looked up by its kind because its position depends on the scope and on the number
    // of labels.
    picker->selectRow(picker->rowKinds().indexOf("CellCreateLabel"));
    picker->loadLabels();
    EXPECT_EQ(picker->datas().size(), 3);
    // Loading the labels again replaces the list, yet the mark on the first one has to carry over.
    EXPECT_TRUE(picker->datas().at(0)->selected);

    // Both labels marked: the ids of both arrive before the screen returns,
    // shared members repeated.
    picker->selectRow(4);
    picker->sureAction();
    waitUntil([&] { return screen->navigationController()->topViewController() == screen; }, 3000);
    ASSERT_TRUE(waitUntil([&] { return screen->navigationController()->topViewController() == screen; }, 20000));
    EXPECT_EQ(screen->scope(), 3u);
    ASSERT_EQ(screen->scopeDatas().size(), 2);
    ASSERT_TRUE(screen->scopeContactMids());
    QStringList mids = *screen->scopeContactMids();
    mids.sort();
    // One label gives 10002 and the other gives 10002 and 10003. The list is joined without
    // removing repeats, and sorting makes the order of arrival irrelevant.
    EXPECT_EQ(mids, (QStringList{"10002", "10002", "10003"}));
    EXPECT_EQ(screen->scopeRow()->value(), "部分人可见");
}

TEST_F(WorkCyclePublishTest, APartialScopeWithoutALabelStaysAndPublicReturnsAtOnce)
{
    auto *screen = open();
    ASSERT_TRUE(screen);
    auto *picker = pushScope(screen);
    ASSERT_TRUE(picker);
    // The picker opens with the public scope, where no label rows are shown, so row 3 is the
    // hiding scope.
    picker->selectRow(3);  // "CellCannotSee"
    picker->sureAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), "请选择标签");
    EXPECT_EQ(screen->navigationController()->topViewController(), picker);
    // The choice lives in the picker until it is accepted; the form still has its old scope.
    EXPECT_EQ(screen->scope(), 1u);

    // The first two rows stand above the label rows, so row 1 is private whatever partial scope
    // was chosen before.
    picker->selectRow(1);  // "CellPrivacy": no "确定" needed
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    EXPECT_EQ(screen->scope(), 2u);
    // Leaving a partial scope must not bring labels along with it.
    EXPECT_TRUE(screen->scopeDatas().isEmpty());
    EXPECT_EQ(screen->scopeRow()->value(), "私密");
}

// A visibility chosen on the form is the member's own until the post goes:
// the form says it holds input, so a fresh, empty form is not held up to it
// as the same screen.
TEST_F(WorkCyclePublishTest, AScopeChosenByHandIsInputTheFormHoldsUntilItIsSent)
{
    auto *screen = open();
    ASSERT_TRUE(screen);
    // Real clicks are used here, not scopeAction and selectRow, so that the change reaches the
    // form the way a member's own choice does.
    ScreenTestHelpers::click(screen->scopeRow());
    ScreenTestHelpers::settle();
    auto *picker = qobject_cast<WrokCycleSelectScopeViewController *>(screen->navigationController()->topViewController());
    ASSERT_TRUE(picker);
    // Checked first because the next step reads the entry at index 1, which must exist.
    ASSERT_GT(picker->rows().size(), 1);
    ScreenTestHelpers::click(picker->rows().at(1));  // 私密: no 确定 needed
    ScreenTestHelpers::settle();
    ASSERT_EQ(screen->navigationController()->topViewController(), screen);
    EXPECT_EQ(screen->scopeRow()->value(), "私密");
    // The flag is read by property name and must be set although no text or picture was entered:
    // the scope alone counts as input.
    EXPECT_TRUE(screen->property("unsavedInput").toBool());
}

// The text-only screen with the page fetch replaced: each answer of the
// preview, as a table.
// Both post forms' text boxes hold as many lines at the chosen size as at
// the standard one, the picture form's rows following below; the standard
// size keeps the designed boxes.
TEST_F(WorkCyclePublishTest, ThePostBoxesHoldTheirLinesAtEverySize)
{
    // One checker for each text box, kept outside the loop so that the same object sees its box at
    // every size.
    BoxLinesAtEverySize lines[2];
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is set before the screens are created, so they are built and laid out with it.
        // The object lives for one pass of the loop.
        ChosenFontSize chosen(c.size);
        auto *pictures = open();
        ASSERT_TRUE(pictures);
        auto *text = qobject_cast<WorkCycleCreateOnlyTextViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleCreateOnlyTextViewController::kIdentifier));
        ASSERT_TRUE(text);
        // The text form is pushed onto the picture form's stack, so one window serves both. The
        // picture form is covered but its geometry can still be read.
        pictures->navigationController()->pushViewController(text, false);
        ScreenTestHelpers::settle();
        lines[0].check(pictures->textView(), c.size, 17, 115);
        lines[1].check(text->textView(), c.size, 17, 160);
        // In Qt a rectangle's bottom is y plus height minus one, so a box at 0 with height 115
        // ends at 114 and the next may start at 115. Hence the minus one: touching is allowed,
        // overlapping is not.
        EXPECT_LE(pictures->textView()->geometry().bottom(), pictures->addFileController()->y() - 1);
        EXPECT_LE(pictures->addFileController()->geometry().bottom(), pictures->addrRow()->y() - 1);
        if (c.size == 16) {
            // At size 16 the first row's position is pinned exactly, 125 plus the height of the
            // picture area. The other sizes only need to keep the order.
            EXPECT_EQ(pictures->addrRow()->y(), 125 + int(pictures->addFileController()->height()));
        }
    }
}

TEST_F(WorkCyclePublishTest, TextPostsAreRefusedWhenEmptyAndAnAddressBecomesALinkThatKeepsTheText)
{
    struct Case {
        const char *name;
        QString text;
        int fetchOk;           // -1: no fetch expected, 0: fails, 1: succeeds
        QString alertChoice;   // on failure
        QString type, content;
    };
    // The address stands in the middle of the sentence, so the form has to cut it out for the
    // fetch and still send the whole text as content.
    const QString linked = QStringLiteral("看看 https://example.com/a 这个");
    const Case cases[] = {
        {"plain text", QStringLiteral("下班了"), -1, {}, {}, QStringLiteral("下班了")},
        {"address, preview loads", linked, 1, {}, QStringLiteral("2"), linked},
        {"address, preview fails, text sent", linked, 0, QStringLiteral("原文发送"), {}, linked},
        {"no http address is not fetched", QStringLiteral("ftp://example.com/x"), -1, {}, {},
         QStringLiteral("ftp://example.com/x")},
    };
    for (const Case &c : cases) {
        auto *screen = qobject_cast<WorkCycleCreateOnlyTextViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleCreateOnlyTextViewController::kIdentifier));
        ASSERT_TRUE(screen);
        QStringList fetched;
        // The replacement notes the address and answers before it returns, so the preview's
        // outcome comes from the table and no page is loaded. A failure passes a null link.
        screen->setFetch([&](WorkCycleCreateOnlyTextViewController *, const QString &address,
                             WorkCycleCreateOnlyTextViewController::FetchComplete complete) {
            fetched << address;
            auto link = std::make_shared<PelmoURLModel>();
            link->title = QStringLiteral("示例");
            link->url = address;
            complete(c.fetchOk == 1, c.fetchOk == 1 ? link : nullptr);
        });
        present(screen);
        // Only the first case tries the empty inputs. It then publishes from the same screen,
        // which shows that a refusal leaves the form usable.
        if (c.fetchOk < 0 && c.text == QStringLiteral("下班了")) {
            // Blanks and the word "null" are no content.
            for (const QString &empty : {QStringLiteral("  \n "), QStringLiteral("null")}) {
                screen->textView()->setText(empty);
                screen->publishAction();
                EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), "内容不能为空");
            }
        }
        // Requests add up over the cases, so each one compares with the count taken just before it
        // publishes.
        const qsizetype before = gateway.requests(1407).size();
        screen->textView()->setText(c.text);
        screen->publishAction();
        // The second call stands for a double tap; neither a second fetch nor a second post may
        // come of it.
        screen->publishAction();
        // Only the failing preview asks what to do. The choice made here sends the text as typed,
        // without a link.
        if (!c.alertChoice.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; })) << c.name;
            EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(), "网页抓取失败");
            ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(c.alertChoice, window.get())) << c.name;
        }
        ASSERT_TRUE(waitUntil([&] { return gateway.requests(1407).size() > before; }, 20000)) << c.name;
        ScreenTestHelpers::settle();
        EXPECT_EQ(gateway.requests(1407).size(), before + 1) << c.name;
        const GatewayRequest sent = gateway.requests(1407).last();
        // A text without an http address, such as the ftp case, must not reach the fetch at all;
        // the others reach it once.
        EXPECT_EQ(fetched.size(), c.fetchOk < 0 ? 0 : 1) << c.name;
        if (c.fetchOk >= 0) {
            EXPECT_EQ(fetched.first(), "https://example.com/a") << c.name;
        }
        EXPECT_EQ(sent.value("type"), c.type) << c.name;
        // The link parameter goes together with type 2, so it is present only in the case where
        // the preview loads.
        EXPECT_EQ(sent.pairs.contains("link"), c.type == "2") << c.name;
        EXPECT_EQ(sent.value("content"), c.content) << c.name;
        EXPECT_EQ(sent.value("isPub"), "1") << c.name;
        for (const char *absent : {"labels", "mids", "fiIds", "adName"})
            EXPECT_FALSE(sent.pairs.contains(QLatin1String(absent))) << c.name << absent;
        EXPECT_FALSE(presented()) << c.name;
    }
}

// The people of a post's labels: each once, a failing label with its toast,
// a tap opening the friend's profile.
TEST_F(WorkCyclePublishTest, TheScopeMembersListShowsEachPersonOnceAndOpensTheirProfile)
{
    if (!ControllerManager::contains(QStringLiteral("FriendDetailInfoViewController")))
        ControllerManager::registerScreen<BaseViewController>(QStringLiteral("FriendDetailInfoViewController"));
    auto *screen = qobject_cast<WorkCycleRemindMansViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WorkCycleRemindMansViewController::kIdentifier));
    ASSERT_TRUE(screen);
    // The middle number belongs to no label made here, so its request fails. It stands between two
    // good ones to show that a failure does not stop the label after it.
    screen->setProperty("labels", QStringList{QString::number(classmates), QStringLiteral("987654"),
                                              QString::number(colleagues)});
    window = std::make_unique<Window>();
    window->resize(375, 667);
    auto *stack = new NavigationController(screen);
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    // One request goes out for each label, three in all. The good ones bring 10002, then 10002 and
    // 10003, which merge into two people.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1252).size() == 3 && screen->datas().size() == 2; }, 20000));
    ScreenTestHelpers::settle();
    QStringList mids;
    for (const auto &person : screen->datas())
        mids << person->mid;
    // Sorted so that the check does not depend on which answer arrives first.
    mids.sort();
    EXPECT_EQ(mids, (QStringList{"10002", "10003"}));
    // The failed label still has to tell the member something, although the other people are
    // listed.
    EXPECT_FALSE(ScreenTestHelpers::visibleToastText(window.get()).isEmpty());

    screen->didSelectRow(screen->tableView(), IndexPath(0, 0));
    ScreenTestHelpers::settle();
    // The profile must have been pushed before its property is read; otherwise the check would ask
    // the list itself.
    ASSERT_NE(stack->topViewController(), screen);
    EXPECT_EQ(stack->topViewController()->property("friendMid").toString(), screen->datas().first()->mid);
}
