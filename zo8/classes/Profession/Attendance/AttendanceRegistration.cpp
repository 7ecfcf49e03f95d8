#include "AttendanceRegistration.h"

#include "Admin/AttendNotAttendViewController.h"
#include "Admin/AttendSingInManageViewController.h"
#include "Admin/AttendanceManagerAddAndEditViewController.h"
#include "Admin/AttendanceManagerAndAttendanceResultListViewController.h"
#include "Admin/AttendanceRuleSettingViewController.h"
#include "Admin/AttendanceRulesManageViewController.h"
#include "AttendAutoSignIn.h"
#include "Model/AttendHolidayDayData.h"
#include "Model/AttendSettingData.h"
#include "Model/AttendanceRuleData.h"
#include "Model/ManageResultData.h"
#include "Model/ReportRuleData.h"
#include "Report/AttendReportScreens.h"
#include "Rules/AttendHolidayData.h"
#include "Rules/AttendRuleScreens.h"
#include "Screens/AttendAddReasonViewController.h"
#include "Screens/AttendKuaijieViewController.h"
#include "Screens/AttendReasonViewController.h"
#include "Screens/AttendTakePhotoViewController.h"
#include "Screens/AttendanceIndexViewController.h"
#include "Screens/AttendWorkdayChooseTimeViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Screens/ControllerManager.h"

void AttendanceRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<AttendSettingData>();
    DatabaseConfiguration::registerRecordClass<AttendanceRuleData>();
    DatabaseConfiguration::registerRecordClass<AttendHolidayDayData>();
    DatabaseConfiguration::registerRecordClass<AttendHolidayData>();
    DatabaseConfiguration::registerRecordClass<ReportRuleData>();
    DatabaseConfiguration::registerRecordClass<ManageResultData>();
    AttendAutoSignIn::install();
}

void AttendanceRegistration::registerScreens()
{
    ControllerManager::registerScreen<AttendanceIndexViewController>(AttendanceIndexViewController::kIdentifier);
    ControllerManager::registerScreen<AttendKuaijieViewController>(AttendKuaijieViewController::kIdentifier);
    ControllerManager::registerScreen<AttendWorkdayChooseTimeViewController>(
        AttendWorkdayChooseTimeViewController::kIdentifier);
    ControllerManager::registerScreen<AttendTakePhotoViewController>(AttendTakePhotoViewController::kIdentifier);
    ControllerManager::registerScreen<AttendAddReasonViewController>(AttendAddReasonViewController::kIdentifier);
    ControllerManager::registerScreen<AttendReasonViewController>(AttendReasonViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceRuleSettingViewController>(
        AttendanceRuleSettingViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceRulesManageViewController>(
        AttendanceRulesManageViewController::kIdentifier);
    ControllerManager::registerScreen<AttendNotAttendViewController>(AttendNotAttendViewController::kIdentifier);
    ControllerManager::registerScreen<AttendSingInManageViewController>(AttendSingInManageViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceManagerAndAttendanceResultListViewController>(
        AttendanceManagerAndAttendanceResultListViewController::kIdentifier);
    ControllerManager::registerScreen<AttendanceManagerAddAndEditViewController>(
        AttendanceManagerAddAndEditViewController::kIdentifier);
    AttendReportScreens::registerScreens();
    AttendRuleScreens::registerScreens();
}
