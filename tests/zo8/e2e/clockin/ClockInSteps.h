#pragma once

// Steps the clock-in whole-program tests share: opening "考勤" from the work
// bench as a member does, and screenshots after the screen has settled.

#include "../../component/control/media/MediaFakes.h"
#include "../E2eLaunch.h"

#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Attendance/Screens/AttendanceIndexViewController.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayAttendance.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"

#include <QTest>

namespace ClockInSteps {

// The seeded world with the log-in, the work bench and attendance, the run
// script's position, and a camera that answers when the test says.
struct SeededClockIn {
    FakeGateway gateway;
    GatewayAccount account{gateway};
    GatewayWorkBench bench{gateway};
    GatewayAttendance attendance{gateway};
    std::shared_ptr<FakeMediaPicker> camera = std::make_shared<FakeMediaPicker>();

    ::testing::AssertionResult start()
    {
        const auto started = E2eLaunch::startSeeded(gateway);
        if (!started)
            return started;
        account.install();
        bench.install();
        attendance.install();
        E2eLaunch::useSeededPosition();
        E2eLaunch::prepare(gateway.baseUrl());
        MediaPicker::setShared(camera);
        return ::testing::AssertionSuccess();
    }
    QJsonObject control(const QJsonObject &action)
    {
        return E2eLaunch::postControl(gateway, QStringLiteral("attendance"), action);
    }
    ~SeededClockIn() { MediaPicker::setShared(nullptr); }
};

inline void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    E2eLaunch::saveScreenshot(window, name);
}

// The screen of class T once it is on top and, when given, `ready` says so;
// null after the wait.
template <class T>
T *waitForTop(PelmoWindow *window, const std::function<bool(T *)> &ready = {})
{
    T *screen = nullptr;
    waitUntil([&] {
        screen = qobject_cast<T *>(ScreenTestHelpers::topScreen(window));
        return screen && (!ready || ready(screen));
    }, 20000);
    return screen && (!ready || ready(screen)) ? screen : nullptr;
}

// The work bench's tab, then its "考勤" entry; the clock-in screen once its
// day, device test and slot times have arrived, or null.
inline AttendanceIndexViewController *openClockIn(PelmoWindow *window)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return nullptr;
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    int entry = -1;
    if (!waitUntil([&] {
            work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
            if (!work)
                return false;
            work->update();
            const auto plugs = work->plugs();
            for (int i = 0; i < plugs.size(); ++i)
                entry = plugs.at(i)->plugName == QStringLiteral("考勤") ? i : entry;
            return entry >= 0;
        }, 20000))
        return nullptr;
    work->collectionView()->tapItem(IndexPath{0, entry});
    AttendanceIndexViewController *clockIn = nullptr;
    waitUntil([&] {
        clockIn = qobject_cast<AttendanceIndexViewController *>(ScreenTestHelpers::topScreen(window));
        return clockIn && clockIn->loadStatusFinish() && clockIn->loadNewDeviceFinish()
               && !clockIn->slotTimeLabel(1)->text().isEmpty();
    }, 20000);
    return clockIn;
}

}  // namespace ClockInSteps
