/*
 * Gives each test a root screen in a 375 by 667 window and pushes the screen under test over it. A
 * test configures its screen, passes it to open(), drives it through fakes, and then reads
 * callbacks and returned, which the finish callback fills. Derived classes that override SetUp()
 * call this one first, since open() needs the hosted navigation stack.
 */
#pragma once

// Hosts a place screen on a navigation stack over a plain root, with the
// map fakes installed, and saves screenshots when ZO_PLACE_SCREENSHOT_DIR
// names a folder.

#include "../../../../platform/ui/ScreenTestFixture.h"
#include "PlaceFakes.h"

#include "Core/Model/Place/PelmoAddressModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

class PlaceScreenFixture : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        root = new ViewController();
        host(root);
        window->resize(375, 667);
    }
    // Pushes the screen over the root; its finish callback records results.
    template <typename T>
    T *open(T *screen)
    {
        screen->setFinishActionCallback([this](const QVariant &value) {
            // The count is kept apart from the value because a finish without a place leaves
            // returned null, just as no call does.
            ++callbacks;
            returned = value.value<PelmoAddressModelPtr>();
        });
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // Polls in real time, unlike the fake clock, and keeps events running between checks; false
    // means the condition did not hold within ms.
    static bool waitFor(const std::function<bool()> &done, int ms = 3000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    bool hasButton(const QString &title) const { return ScreenTestHelpers::findButton(window.get(), title) != nullptr; }
    void shoot(const QString &name)
    {
        ScreenTestHelpers::settle();
        const QString folder = qEnvironmentVariable("ZO_PLACE_SCREENSHOT_DIR");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // Without coordinates or a time, so a screen can recognise this place by its texts only.
    static PelmoAddressModelPtr attached(const QString &adName)
    {
        auto place = std::make_shared<PelmoAddressModel>();
        place->adName = adName;
        place->addr = QStringLiteral("杭州市西湖区某路1号");
        return place;
    }

    MapFakes fakes;
    ViewController *root = nullptr;
    int callbacks = 0;
    PelmoAddressModelPtr returned;
};
