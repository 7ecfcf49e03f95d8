// Creating screens by identifier and named transitions.

#include "RecordingScreen.h"
#include "ScreenTestFixture.h"

#include "ui/ScreenRegistry.h"
#include "foundation/Log.h"

namespace {
// Kept at file level so that captureLog, a plain function without captures, can reach it.
QStringList logLines;
void captureLog(const QString &line) { logLines.append(line); }

// Remembers the segue it was asked to prepare, so a test can compare identifier and destination
// afterwards.
class SourceScreen : public ViewController {
public:
    QString preparedIdentifier;
    // A QPointer turns null if the destination is destroyed, so a later comparison does not use a
    // dangling address.
    QPointer<ViewController> preparedDestination;

protected:
    void prepareForSegue(const Segue &segue, QObject *) override
    {
        preparedIdentifier = segue.identifier;
        preparedDestination = segue.destination;
        // Goes through the property system, so it works for any destination class. The registry's
        // hook and the test both read this value back.
        segue.destination->setProperty("mid", "42");
    }
};
} // namespace

class ScreenRegistryTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        ScreenRegistry::shared().clear();
        logLines.clear();
        Log::setSink(captureLog);
    }
    void TearDown() override
    {
        // Takes the capturing sink out before the window closes, so teardown no longer writes to
        // logLines.
        Log::setSink(nullptr);
        ScreenRegistry::shared().clear();
        ScreenTestFixture::TearDown();
    }
    ScreenRegistry &registry = ScreenRegistry::shared();
};

TEST_F(ScreenRegistryTest, CreatesAFreshScreenPerCall)
{
    registry.registerScreen<ViewController>("Plain");
    ViewController *a = registry.instantiateViewControllerWithIdentifier("Plain");
    ViewController *b = registry.instantiateViewControllerWithIdentifier("Plain");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->screenIdentifier(), QString("Plain"));
    // Neither screen was given to a window or stack, so the test has to delete both itself.
    delete a;
    delete b;
}

TEST_F(ScreenRegistryTest, UnknownOrEmptyIdentifierGivesNullAndALogLine)
{
    EXPECT_EQ(registry.instantiateViewControllerWithIdentifier("Nowhere"), nullptr);
    EXPECT_EQ(registry.instantiateViewControllerWithIdentifier(QString()), nullptr);
    // A factory that returns null counts as a failure like an unknown or empty identifier: three
    // failed calls, three log lines.
    registry.registerScreen("Broken", [] { return static_cast<ViewController *>(nullptr); });
    EXPECT_EQ(registry.instantiateViewControllerWithIdentifier("Broken"), nullptr);
    ASSERT_EQ(logLines.size(), 3);
    EXPECT_TRUE(logLines.first().contains("Nowhere"));
}

TEST_F(ScreenRegistryTest, NavigationScreenWrapsItsRoot)
{
    registry.registerScreen<ViewController>("Root");
    registry.registerNavigationScreen("RootNav", "Root");
    auto *nav = qobject_cast<NavigationController *>(registry.instantiateViewControllerWithIdentifier("RootNav"));
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(nav->topViewController()->screenIdentifier(), QString("Root"));
    delete nav;
    // The missing root shows when the screen is created: the result is null, not a navigation
    // controller with an empty stack.
    registry.registerNavigationScreen("OrphanNav", "Missing");
    EXPECT_EQ(registry.instantiateViewControllerWithIdentifier("OrphanNav"), nullptr);
}

TEST_F(ScreenRegistryTest, PushSegueRunsPrepareBeforeTheDestinationAppears)
{
    QStringList journal;
    registry.registerScreen("Source", [] { return new SourceScreen(); });
    registry.registerScreen("Next", [&journal] { return new RecordingScreen("Next", &journal); });
    registry.registerSegue("NewAccount", "Next", Segue::Kind::Push, "Source");
    QString hookSaw;
    // Reads mid when the hook is called. Seeing "42" proves that the screen's own
    // prepareForSegue() ran before the hook.
    registry.setPrepareHook([&](const Segue &segue, QObject *) {
        hookSaw = segue.destination->property("mid").toString();
        journal.append("hook");
    });
    // Created through the registry so that it carries the screen identifier "Source", the name
    // given when the segue was registered.
    auto *source = static_cast<SourceScreen *>(registry.instantiateViewControllerWithIdentifier("Source"));
    host(source);
    ASSERT_TRUE(source->performSegue("NewAccount"));
    EXPECT_EQ(source->preparedIdentifier, QString("NewAccount"));
    EXPECT_EQ(hookSaw, QString("42"));
    // With "hook" as first entry, even "Next:load" comes later, so both preparation steps can
    // still influence what the destination loads.
    EXPECT_EQ(journal.first(), QString("hook")) << journal.join(", ").toStdString();
    EXPECT_EQ(navigation->topViewController(), source->preparedDestination.data());
    EXPECT_EQ(navigation->topViewController()->property("mid").toString(), QString("42"));
}

TEST_F(ScreenRegistryTest, ModalSegueAndUnknownSegue)
{
    registry.registerScreen<ViewController>("Help");
    registry.registerNavigationScreen("HelpNav", "Help");
    // Registered without a source identifier, and performed below from a screen made with plain
    // new.
    registry.registerSegue("ShowHelp", "HelpNav", Segue::Kind::Modal);
    auto *source = new SourceScreen();
    host(source);
    ASSERT_TRUE(source->performSegue("ShowHelp"));
    EXPECT_NE(qobject_cast<NavigationController *>(window->topViewController()), navigation.data());
    EXPECT_FALSE(source->performSegue("Nothing"));
    registry.registerSegue("PushNav", "HelpNav", Segue::Kind::Push);
    // Closes the modal screen first, so the refused push is tried with the source uncovered.
    // HelpNav creates a navigation controller, which makes performSegue() return false.
    window->topViewController()->dismissViewController(false);
    EXPECT_FALSE(source->performSegue("PushNav")) << "a navigation controller is never pushed";
}
