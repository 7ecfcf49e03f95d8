#include "AttendReportScreens.h"

#include "AttendRecordViewController.h"
#include "AttendReportSearchViewController.h"
#include "AttendReportViewController.h"
#include "AttendReportDetailsViewController.h"
#include "EquipmentDetailsViewController.h"
#include "IndividualAttendReportViewController.h"

#include "Profession/SignIn/Trail/TrailDetailViewController.h"
#include "Profession/SignIn/Trail/TrailMapViewController.h"

#include "Core/Screens/ControllerManager.h"

namespace AttendReportScreens {

void registerScreens()
{
    ControllerManager::registerScreen<IndividualAttendReportViewController>(
        IndividualAttendReportViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReportDetailsViewController>(AttendReportDetailsViewController::kIdentifier);
    ControllerManager::registerScreen<AttendRecordViewController>(AttendRecordViewController::kIdentifier);
    ControllerManager::registerScreen<EquipmentDetailsViewController>(EquipmentDetailsViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReportViewController>(AttendReportViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReportSearchViewController>(AttendReportSearchViewController::kIdentifier);
    // The trail screens read the same viewing range as the report.
    ControllerManager::registerScreen<TrailMapViewController>(TrailMapViewController::kIdentifier);
    ControllerManager::registerScreen<TrailDetailViewController>(TrailDetailViewController::kIdentifier);
}

}  // namespace AttendReportScreens
