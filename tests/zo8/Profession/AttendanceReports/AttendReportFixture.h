#pragma once

// Reading one member's attendance against the fake gateway: the
// administration fixture (attendance and administration gateways, screens
// registered, the login member chosen with his role) with the member report
// gateway installed. Tests script single answers with gateway.on() where
// they need exact days.

#include "../AttendanceAdmin/AttendAdminFixture.h"

#include "GatewayAttendanceReports.h"

#include "Core/Controls/CustomTypeButton.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/NavigationItem.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

class AttendReportTest : public AttendAdminTest {
protected:
    void SetUp() override
    {
        AttendAdminTest::SetUp();
        reports = std::make_unique<GatewayAttendanceReports>(gateway, *attendance, *admin);
        reports->install();
    }

    void TearDown() override
    {
        AttendAdminTest::TearDown();
        reports.reset();
    }

    static qint64 midnight(const QDate &date) { return QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch(); }

    // The title of the bar's right button; empty without one.
    static QString rightTitle(ViewController *screen)
    {
        if (!screen->navigationItem()->rightBarButtonItem() || !UIViewControllerPelmo::rightBtn(screen))
            return {};
        return UIViewControllerPelmo::rightBtn(screen)->currentTitle();
    }

    // Answers `itype` with the object (or failure text) the test holds.
    void answer(int itype, const QJsonObject *object, const QString *failure = nullptr)
    {
        gateway.on(itype, [object, failure](const GatewayRequest &) {
            if (failure && !failure->isEmpty())
                return QJsonObject{{"ret", -1}, {"msg", *failure}};
            return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", *object}};
        });
    }

    std::unique_ptr<GatewayAttendanceReports> reports;
};
