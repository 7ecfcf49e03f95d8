/*
 * Registers the attendance report screens with ControllerManager under their identifiers, so that
 * a screen can be created by name without including its class.
 */
#include "AttendReportScreens.h"

#include "AttendRecordViewController.h"
#include "AttendReportSearchViewController.h"
#include "AttendReportViewController.h"
#include "AttendReportDetailsViewController.h"
#include "EquipmentDetailsViewController.h"
#include "IndividualAttendReportViewController.h"


#include "Core/Screens/ControllerManager.h"

namespace AttendReportScreens {

void registerScreens()
{
    // The report and search lists ask contains() for the literal
    // "IndividualAttendReportViewController" before they open a member, so kIdentifier has to stay
    // equal to it or a tapped row opens nothing.
    ControllerManager::registerScreen<IndividualAttendReportViewController>(
        IndividualAttendReportViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReportDetailsViewController>(AttendReportDetailsViewController::kIdentifier);
    ControllerManager::registerScreen<AttendRecordViewController>(AttendRecordViewController::kIdentifier);
    ControllerManager::registerScreen<EquipmentDetailsViewController>(EquipmentDetailsViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReportViewController>(AttendReportViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReportSearchViewController>(AttendReportSearchViewController::kIdentifier);
}

}  // namespace AttendReportScreens
