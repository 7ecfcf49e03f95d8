/*
 * Ties the identifiers of the rule editor and its side screens to their classes in
 * ControllerManager, so that a screen can be created from its identifier alone.
 */
#include "AttendRuleScreens.h"

#include "AttendCustomWorkdayViewController.h"
#include "AttendHolidayViewController.h"
#include "AttendRuleSideScreens.h"
#include "AttendanceEditRuleViewController.h"

#include "Core/Screens/ControllerManager.h"

namespace AttendRuleScreens {

// Has to run before one of these screens is asked for by identifier, as the work-day screen does
// when it opens the holiday list or the custom days. A new screen of this group needs its own line
// here.
void registerScreens()
{
    ControllerManager::registerScreen<AttendanceEditRuleViewController>(AttendanceEditRuleViewController::kIdentifier);
    ControllerManager::registerScreen<AttendEditTitleViewController>(AttendEditTitleViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceWorkdayViewController>(AttendanceWorkdayViewController::kIdentifier);
    ControllerManager::registerScreen<AttendWuchaViewController>(AttendWuchaViewController::kIdentifier);
    ControllerManager::registerScreen<AttendRuleLocusListViewController>(AttendRuleLocusListViewController::kIdentifier);
    ControllerManager::registerScreen<AttendMemberListViewController>(AttendMemberListViewController::kIdentifier);
    ControllerManager::registerScreen<AttendHolidayViewController>(AttendHolidayViewController::kIdentifier);
    ControllerManager::registerScreen<AttendCustomWorkdayViewController>(AttendCustomWorkdayViewController::kIdentifier);
}

}  // namespace AttendRuleScreens
