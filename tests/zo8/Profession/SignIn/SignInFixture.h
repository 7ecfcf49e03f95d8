#pragma once

// Field sign-in against the fake gateway with the attendance and sign-in
// features installed: zhangwei logged in with his company current, the
// upload module plugged in, map fakes for fixes and geocoding, and a photo
// screen stand-in that hands back a picture (or none).

#include "../Public/PublicFixture.h"
#include "../Public/Place/PlaceFakes.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Attendance/AttendanceRegistration.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/SignIn/SignInRegistration.h"

#include "GatewayAttendance.h"
#include "GatewayMessages.h"
#include "GatewaySignIn.h"

#include <QImage>

// The photo screen as the sign-in screen uses it: "signInAddImage" by key
// and a finish callback taking the picture.
class FakePhotoScreen : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(bool signInAddImage MEMBER signInAddImage)
    Q_PROPERTY(bool fromSignIn MEMBER fromSignIn)
public:
    static inline QPointer<FakePhotoScreen> last;
    FakePhotoScreen() { last = this; }
    bool signInAddImage = false;
    bool fromSignIn = false;
    // Confirms with a picture (or closes without one) and dismisses itself.
    void finish(bool withPicture)
    {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        if (const auto done = finishActionCallback())
            done(withPicture ? QVariant::fromValue(picture) : QVariant());
        dismissViewController(false);
    }
};

class SignInGatewayTest : public PublicGatewayTest {
protected:
    static inline const QString kCoId = QStringLiteral("20001");
    static inline const QGeoCoordinate kPlace{30.2741, 120.1551};

    static void SetUpTestSuite()
    {
        static bool once = [] {
            FileTransferRegistration::registerWithHub();
            PublicGatewayTest::SetUpTestSuite();
            AttendanceRegistration::registerWithHub();
            SignInRegistration::registerWithHub();
            SignInRegistration::registerScreens();
            DatabaseConfiguration::baseConfiguration();
            ControllerManager::registerScreen<FakePhotoScreen>(QStringLiteral("AttendTakePhotoViewController"));
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        PublicGatewayTest::SetUp();
        PelmoMainModule::mainModule()->loginUser()->setCoId(kCoId);
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        signIn = std::make_unique<GatewaySignIn>(gateway, *attendance, *messages);
        signIn->install();
        fakes.search->reverse = [](const QGeoCoordinate &c) {
            return resultAround(c, QStringLiteral("杭州市西湖区文一路8号"), {QStringLiteral("总部大楼")});
        };
    }

    void TearDown() override
    {
        signIn.reset();
        messages.reset();
        attendance.reset();
        PublicGatewayTest::TearDown();
    }

    static QVRDBHelper *db() { return PelmoMainModule::mainModule()->dbModule(); }

    // Answers the fix and its reverse geocoding.
    void locate(const QGeoCoordinate &at = kPlace)
    {
        fakes.fix(at.latitude(), at.longitude());
        fakes.search->answerAll();
    }

    // Makes the gateway count this member's devices as new.
    void deviceIsNew() { attendance->apply(QJsonObject{{"action", "newDevice"}, {"mid", kMid}}); }

    MapFakes fakes;
    std::unique_ptr<GatewayAttendance> attendance;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewaySignIn> signIn;
};
