#pragma once

// Attendance against the fake gateway: the browser tests' fixture (hub,
// gateway with the seeded world, zhangwei logged in) with the program's
// tables and upload module, and zhangwei's company as the current one.

#include "../Public/PublicFixture.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Profession/Attendance/AttendanceRegistration.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"

class AttendanceTest : public PublicGatewayTest {
protected:
    static inline const QString kCoId = QStringLiteral("20001");

    static void SetUpTestSuite()
    {
        // Punch photos go through the program's upload module.
        static bool uploads = [] {
            FileTransferRegistration::registerWithHub();
            return true;
        }();
        Q_UNUSED(uploads)
        PublicGatewayTest::SetUpTestSuite();
        static bool once = [] {
            AttendanceRegistration::registerWithHub();
            DatabaseConfiguration::baseConfiguration();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        PublicGatewayTest::SetUp();
        PelmoMainModule::mainModule()->loginUser()->setCoId(kCoId);
    }
};
