#pragma once

// Attendance administration against the fake gateway: the attendance
// fixture with the attendance and administration gateways installed, the
// screens registered, and the login member chosen by the test together with
// his company role.

#include "../Attendance/AttendanceFixture.h"

#include "Core/Hub/AccountHooks.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/SignIn/SignInRegistration.h"

#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayValues.h"

#include "ui/ScreenTestHelpers.h"

class AttendAdminTest : public AttendanceTest {
protected:
    static inline const QString kAdmin = QStringLiteral("10001");    // role 3
    static inline const QString kMember = QStringLiteral("10002");   // role 1
    static inline const QString kManager = QStringLiteral("10003");  // role 2, attendance manager

    static void SetUpTestSuite()
    {
        AttendanceTest::SetUpTestSuite();
        static bool once = [] {
            AttendanceRegistration::registerScreens();
            // The report opens the sign-in trail screens.
            SignInRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        AttendanceTest::SetUp();
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        admin = std::make_unique<GatewayAttendanceAdmin>(gateway, *attendance);
        admin->install();
        savedRole = AccountHooks::shared().companyContactRole;
        loginAs(kAdmin, 3);
    }

    void TearDown() override
    {
        AccountHooks::shared().companyContactRole = savedRole;
        AttendanceTest::TearDown();
        admin.reset();
        attendance.reset();
    }

    void loginAs(const QString &mid, qint64 role)
    {
        gateway.setSessionKey(mid, kSessionKey);
        PelmoMainModule::mainModule()->loginUser()->mid = mid;
        AccountHooks::shared().companyContactRole = [mid, role](const QString &who,
                                                               const QString &) -> std::optional<qint64> {
            if (who == mid)
                return role;
            return std::nullopt;
        };
    }

    int sent(int itype) const { return int(gateway.requests(itype).size()); }

    // A department of the company as the device stores it.
    static std::shared_ptr<DepartmentData> storeDepartment(qint64 id, const QString &name)
    {
        auto d = std::make_shared<DepartmentData>();
        d->setUserMid(kMid);
        d->mid = kMid;
        d->setCoId(kCoId);
        d->departmentId = id;
        d->departmentName = name;
        EXPECT_TRUE(d->inserToStorage());
        return d;
    }

    // The answer of one request sent as the login member: the server's
    // message on a refusal, empty on success.
    QString refusalOf(int itype, const QVariantMap &fields = {})
    {
        auto param = ServiceParam::param(itype, kCoId);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            param->put(it.key(), it.value());
        bool done = false;
        QString message;
        AttendAdminRequests::send(
            param, [&](const QVRResponsePtr &) { done = true; },
            [&](const QVRResponsePtr &response) {
                message = AttendAdminRequests::errorText(response);
                done = true;
            });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return message;
    }

    std::unique_ptr<GatewayAttendance> attendance;
    std::unique_ptr<GatewayAttendanceAdmin> admin;
    std::function<std::optional<qint64>(const QString &, const QString &)> savedRole;
};
