// The single project entry a notice opens: the notice names the project and
// the root; the entry is loaded by its id (above 2^31) with its replies from
// "childReplys" or, when that is empty, "tsReplys"; a reply deleted at once
// and put back when the server refuses.

#include "../ProjectFixture.h"

#include "Profession/Project/Progress/ProjectProgressRootTableViewCell.h"
#include "Profession/Project/Progress/ProjectSingleDetailProgressViewController.h"

#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QTest>

// The window is a member because a screen has to stay shown while a test waits for answers, after
// openEntry has returned. Treat a screen pointer as good only until the window is replaced or
// reset.
class ProjectSingleProgressTest : public ProjectTest {
protected:
    void TearDown() override
    {
        // The window goes while the gateway still runs, and settle() lets what is left of the
        // screen finish; the base then stops the gateway and frees its project answers. In the
        // other order a screen could still ask a gateway that is gone.
        window.reset();
        ScreenTestHelpers::settle();
        ProjectTest::TearDown();
    }
    // Sets the ids before the window is shown, so the screen has them when it appears. It returns
    // without waiting for the answer: callers wait on progress() or replies(). A second call
    // replaces the first window, so the earlier screen must not be used after it.
    ProjectSingleDetailProgressViewController *openEntry(const QString &rpId)
    {
        auto *screen = qobject_cast<ProjectSingleDetailProgressViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(ProjectSingleDetailProgressViewController::kIdentifier));
        EXPECT_TRUE(screen);
        screen->setProperty("pjId", kOffice);
        screen->setProperty("rpId", rpId);
        UIViewControllerPelmo::setCoId(screen, kCoId);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        return screen;
    }
    // -1 means that no entry is loaded yet, 0 an entry without replies (an absent list counts as
    // empty), so a pending load is not mistaken for an empty answer.
    static int replies(const ProjectSingleDetailProgressViewController *screen)
    {
        return screen->progress() ? int(screen->progress()->replys.value_or(QList<std::shared_ptr<ProjectProgressData>>()).size()) : -1;
    }
    std::unique_ptr<Window> window;
};

TEST_F(ProjectSingleProgressTest, RepliesComeFromChildReplysOrElseTsReplys)
{
    // The third case fixes what counts as empty: "[]" is a text of two characters, so it is taken
    // as given and yields 0 replies although tsReplys holds one.
    const struct {
        QJsonValue childReplys;
        QJsonValue tsReplys;
        int expected;
    } cases[] = {
        {QJsonArray{QJsonObject{{"rpId", "8100000901"}, {"content", "一"}}}, QJsonValue(), 1},
        {QString(), R"([{"rpId":"8100000902","content":"二"},{"rpId":"8100000903","content":"三"}])", 2},
        {"[]", R"([{"rpId":"8100000904","content":"四"}])", 0},
    };
    for (const auto &c : cases) {
        gateway.on(808, [&](const GatewayRequest &r) {
            QJsonObject entry = entryJson(kOffice, r.value("rpId"), "主条目");
            // QJsonValue() is null and leaves the key out. QString() makes a JSON string, not a
            // null, so in the second case the key is sent with an empty text.
            if (!c.childReplys.isUndefined() && !c.childReplys.isNull())
                entry.insert("childReplys", c.childReplys);
            if (!c.tsReplys.isUndefined() && !c.tsReplys.isNull())
                entry.insert("tsReplys", c.tsReplys);
            return QJsonObject{{"ret", 0}, {"list", QJsonArray{entry}}};
        });
        // Cut to 32 bits, 8100000900 would become 3805033604, so an id squeezed through an int on
        // the way would fail the check after the loop.
        auto *screen = openEntry(QStringLiteral("8100000900"));
        ASSERT_TRUE(waitUntil([&] { return screen->progress() != nullptr; }));
        EXPECT_EQ(replies(screen), c.expected);
        EXPECT_EQ(screen->title(), QStringLiteral("项目动态"));
    }
    // The id went whole.
    EXPECT_EQ(gateway.requests(808).last().value("rpId"), QStringLiteral("8100000900"));
}

TEST_F(ProjectSingleProgressTest, ARefusedReplyDeletionPutsTheReplyBack)
{
    // The world's first office entry carries two replies.
    const QJsonObject root = projectsGateway->progressOf(kOffice).first();
    auto *screen = openEntry(root.value("rpId").toString());
    ASSERT_TRUE(waitUntil([&] { return replies(screen) == 2; }));
    gateway.on(812, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "没有权限删除该进展"}}; });
    // A shared pointer of the test's own, so the reply can still be read after the screen has
    // dropped it from the list.
    const auto reply = screen->progress()->replys->first();
    screen->deleteReply(reply);
    // Read straight after the call, without a wait: the 1 is the removal made ahead of the
    // server's answer. The refusal (ret -1) then brings the count back to 2.
    EXPECT_EQ(replies(screen), 1);
    ASSERT_TRUE(waitUntil([&] { return replies(screen) == 2; }));
    EXPECT_EQ(gateway.requests(812).last().value("rpId"), reply->rpId);
}

// The entry's own reply button (the one on its row) answers the entry; it
// was shown and did nothing.
TEST_F(ProjectSingleProgressTest, TheEntrysReplyButtonOpensTheComposerForTheEntry)
{
    const QJsonObject root = projectsGateway->progressOf(kOffice).first();
    auto *screen = openEntry(root.value("rpId").toString());
    ASSERT_TRUE(waitUntil([&] { return screen->progress() != nullptr; }));
    ScreenTestHelpers::settle();
    auto *row = screen->findChild<ProjectProgressRootTableViewCell *>();
    ASSERT_TRUE(row);
    // Looked up inside the row, so a button of the same name elsewhere on the screen cannot be
    // taken for it.
    auto *reply = row->findChild<Button *>(QStringLiteral("btnReply"));
    ASSERT_TRUE(reply && reply->isVisible());
    QTest::mouseClick(reply, Qt::LeftButton);
    ScreenTestHelpers::settle();
    ViewController *top = ScreenTestHelpers::topScreen(window.get());
    ASSERT_TRUE(top);
    EXPECT_STREQ(top->metaObject()->className(), "ProjectReplyProgressViewController");
    const auto answered = top->property("progressData").value<QVRJsonModelPtr>();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->valueForKey(QStringLiteral("rpId")).toString(), root.value("rpId").toString());
}

TEST_F(ProjectSingleProgressTest, ANoticeNamesTheProjectAndTheRootItOpens)
{
    // A root (whose root the server writes as "0") and a reply under it.
    const struct {
        QJsonObject entry;
        // The root has prId "0", so its key is its own rpId. The reply 8100000011 has prId
        // 8100000007 and gives that, since a reply is shown under its root.
        QString childKey;
    } cases[] = {
        {entryJson(kOffice, "8100000007", "水电改造已完成"), "8100000007"},
        {[] {
             QJsonObject reply = entryJson(kOffice, "8100000011", "收到");
             reply.insert("prId", "8100000007");
             return reply;
         }(),
         "8100000007"},
    };
    for (const auto &c : cases) {
        // No handler runs here: both keys have to come from the content the notice itself carries.
        const auto notice = projectMessage(820, c.entry, 8);
        const QVRJsonModelPtr entity = notice->object();
        const auto *display = dynamic_cast<const PelmoMessageDisplayProtocol *>(entity.get());
        ASSERT_TRUE(display);
        EXPECT_EQ(display->displayMainKey(), kOffice);
        EXPECT_EQ(display->displayChildKey(), c.childKey);
    }
}
