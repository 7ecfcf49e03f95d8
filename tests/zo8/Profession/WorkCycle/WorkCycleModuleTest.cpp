/*
 * Runs the module's chose method with each kind of choice against a fake picker and checks which
 * screen ends up presented. The lambdas keep the evidence: step collects the publish screens
 * handed to the caller, and presentedTop finds the screen on show. The cases share one window, so
 * each has to leave nothing presented before the next begins.
 */
#include "WorkCycleFixture.h"

#include "../../component/control/media/MediaFakes.h"

#include "Profession/WorkCycle/WorkCycleModule.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

// Starting a post: the choice opens its picker, then the publish screen
// (stand-ins registered under the publish screens' identifiers).
TEST_F(WorkCycleTest, AChoiceOpensItsPickerAndThenThePublishScreen)
{
    for (const char *identifier : {WorkCycleModule::kCreateScreen, WorkCycleModule::kCreateTextScreen}) {
        // The registry outlives a single test, so an identifier that is already registered is left
        // as it is.
        if (!ControllerManager::contains(QLatin1String(identifier)))
            ControllerManager::registerScreen<BaseViewController>(QLatin1String(identifier));
    }
    MediaFakesScope fakes;
    auto window = std::make_unique<Window>();
    window->resize(375, 667);
    auto *host = new BaseViewController();
    auto *navigation = new NavigationController(host);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    ScreenTestHelpers::settle();

    WorkCycleModule module;
    QList<ViewController *> stepped;
    const auto step = [&](ViewController *publish) { stepped.append(publish); };
    const auto presentedTop = [&]() -> ViewController * {
        auto *stack = qobject_cast<BaseNavViewController *>(navigation->presentedViewController());
        // Null means either that nothing is presented or that the presented controller is no
        // BaseNavViewController, because qobject_cast passes null through.
        return stack ? stack->topViewController() : nullptr;
    };
    const auto dismiss = [&] {
        if (navigation->presentedViewController())
            navigation->dismissViewController(false);
        ScreenTestHelpers::settle();
    };

    // Text only: the text screen, without the caller's step.
    module.chose(host, QStringLiteral("文字"), step);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(presentedTop());
    EXPECT_TRUE(stepped.isEmpty());
    dismiss();

    // Backing out of the camera opens nothing.
    module.chose(host, QStringLiteral("拍照"), step);
    ScreenTestHelpers::settle();
    ASSERT_EQ(fakes.picker->requests.size(), 1);
    fakes.picker->cancel();
    EXPECT_FALSE(presentedTop());
    EXPECT_TRUE(stepped.isEmpty());

    // A photo: the publish screen gets it, the step runs first, no type.
    module.chose(host, QStringLiteral("拍照"), step);
    ScreenTestHelpers::settle();
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    fakes.picker->answerImage(photo);
    ASSERT_TRUE(waitUntil([&] { return presentedTop() != nullptr; }));
    // Exactly one entry shows that neither the text choice nor the cancelled camera ran the step.
    ASSERT_EQ(stepped.size(), 1);
    EXPECT_EQ(stepped.first(), presentedTop());
    EXPECT_TRUE(presentedTop()->property("file").isValid());
    EXPECT_NE(presentedTop()->property("type").toString(), QStringLiteral("1"));
    dismiss();

    // Anything else does nothing.
    module.chose(host, QStringLiteral("取消"), step);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(presentedTop());
    // Still two picker requests, the cancelled one and the answered one; the last choice opened no
    // picker.
    EXPECT_EQ(fakes.picker->requests.size(), 2);
    // Locals are destroyed in reverse order, so without this the module would go while the window
    // and its screens still stand.
    window.reset();
}
