#include "AttendanceRegistration.h"

#include "Model/AttendSettingData.h"
#include "Model/AttendanceRuleData.h"

#include "Core/Database/DatabaseConfiguration.h"

void AttendanceRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<AttendSettingData>();
    DatabaseConfiguration::registerRecordClass<AttendanceRuleData>();
}
