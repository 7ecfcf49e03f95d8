#include "AttendanceRegistration.h"

#include "AttendAutoSignIn.h"
#include "Model/AttendHolidayDayData.h"
#include "Model/AttendSettingData.h"
#include "Model/AttendanceRuleData.h"
#include "Model/ReportRuleData.h"

#include "Core/Database/DatabaseConfiguration.h"

void AttendanceRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<AttendSettingData>();
    DatabaseConfiguration::registerRecordClass<AttendanceRuleData>();
    DatabaseConfiguration::registerRecordClass<AttendHolidayDayData>();
    DatabaseConfiguration::registerRecordClass<ReportRuleData>();
    AttendAutoSignIn::install();
}

void AttendanceRegistration::registerScreens()
{
}
