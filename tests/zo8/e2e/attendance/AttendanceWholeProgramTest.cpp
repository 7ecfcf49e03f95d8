// The whole program against the seeded world: zhangwei logs in, takes his
// position at the run script's fixed place and sends one punch built by the
// attendance core; the gateway records it on time and in range from the
// device the login named. A device made new through the control route is
// then refused without a selfie.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppLifeCycle.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/AttendPunchRequest.h"
#include "Profession/Attendance/VNTimeCenter.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayAttendance.h"
#include "TestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

struct Answer {
    bool done = false;
    bool ok = false;
    QString msg;
};

// Sends a punch of the kind after asking the server's time, as every
// sender does; the answer once it is in.
Answer punch(int kind, const PelmoAddressModel &place)
{
    auto answer = std::make_shared<Answer>();
    VNTimeCenter::getServerTime([answer, kind, place](const QVariant &serverTime) {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        hub->networkModule()->baseNetworkTask(
            AttendPunchRequest::param(hub->coId(), kind, serverTime, false, place),
            [answer](const QVRResponsePtr &) {
                answer->ok = true;
                answer->done = true;
            },
            [answer](const QVRResponsePtr &response) {
                if (const auto model = std::dynamic_pointer_cast<PelmoResponseModel>(response))
                    answer->msg = model->msg;
                answer->done = true;
            });
    });
    waitUntil([answer] { return answer->done; }, 15000);
    return *answer;
}

}  // namespace

TEST(AttendanceWholeProgram, PunchAtTheFixedPlaceIsOnTimeAndANewDeviceNeedsASelfie)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayAttendance &attendance = run.install<GatewayAttendance>();
    E2eLaunch::useSeededPosition();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    const auto login = gateway.lastRequest(202);
    ASSERT_TRUE(login);

    // The seeded rule starts at the gateway's start; this test wants nine.
    ASSERT_EQ(E2eLaunch::postControl(gateway, QStringLiteral("attendance"),
                                     {{"action", "rule"}, {"rId", "5001"}, {"onTime", "09:00"}, {"offTime", "18:00"}})
                  .value("ret")
                  .toInt(),
              0);
    // Five to nine on the gateway's clock, today.
    const qint64 nineLess5 = QDateTime(QDate::currentDate(), QTime(8, 55)).toMSecsSinceEpoch();
    ASSERT_EQ(E2eLaunch::postControl(gateway, QStringLiteral("attendance"),
                                     {{"action", "clock"}, {"now", QString::number(nineLess5)}})
                  .value("ret")
                  .toInt(),
              0);

    // The position as the clock-in screen takes it.
    PelmoAddressModel place;
    bool located = false;
    NSMapUtil::getUserLocation([&](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        if (!success || !fix || located)
            return;
        place.pointx = QString::asprintf("%f", fix->coordinate.latitude());
        place.pointy = QString::asprintf("%f", fix->coordinate.longitude());
        if (result)
            place.addr = result->address;
        located = true;
    });
    ASSERT_TRUE(waitUntil([&] { return located; }, 10000));
    EXPECT_EQ(place.pointx, "30.274100");

    const Answer first = punch(1, place);
    ASSERT_TRUE(first.ok) << qPrintable(first.msg);
    const auto sent = gateway.lastRequest(GatewayAttendance::kPunch);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value("mac"), login->value("mobileId"));
    EXPECT_EQ(sent->value("recordDate"), QVRTimeUtil::getTodayStamp());
    const qint64 today = QVRTimeUtil::getTodayStamp().toLongLong();
    const QJsonObject day = attendance.day(QStringLiteral("10001"), today);
    EXPECT_EQ(day.value("statusOn").toInt(), 1);
    EXPECT_EQ(day.value("locusErrOn").toInt(), 1);
    EXPECT_EQ(day.value("modelErrOn").toInt(), 1);
    EXPECT_NEAR(day.value("gmtOn").toString().toLongLong(), nineLess5, 60000);

    // Made new, the same device may not punch without a selfie.
    ASSERT_EQ(E2eLaunch::postControl(gateway, QStringLiteral("attendance"),
                                     {{"action", "newDevice"}, {"mid", "10001"}})
                  .value("ret")
                  .toInt(),
              0);
    const Answer second = punch(2, place);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.msg, QStringLiteral("新设备需要自拍验证"));
    EXPECT_FALSE(attendance.day(QStringLiteral("10001"), today).contains("gmtOff"));
    E2eLaunch::waitForQuiet(gateway);
}
