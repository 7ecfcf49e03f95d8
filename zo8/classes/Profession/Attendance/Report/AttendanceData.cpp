#include "AttendanceData.h"

#include "Profession/Attendance/Model/AttendRecordData.h"

#include "Foundation/QVRFoundationString.h"

QVR_MODEL_DEFINE(AttendanceData)

std::shared_ptr<AttendRecordData> AttendanceData::todayRecordList() const
{
    if (!todayRecord.isValid() || todayRecord.isNull())
        return nullptr;
    return QVRFoundationString::singleObject<AttendRecordData>(todayRecord);
}
