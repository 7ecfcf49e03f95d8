/*
 * Stores and finds the clock-in setting of whoever is logged in. Both directions select the row by
 * the hub's mid and coId at the time of the call, so a change of member or company changes which
 * row they reach.
 */
#include "AttendSettingData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"

QVR_MODEL_DEFINE(AttendSettingData)
PELMO_DATABASE_TABLE(AttendSettingData)

namespace {

QVRDBWhere currentMemberCondition()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return QVRDBWhere(QStringLiteral("mid = ? and coId = ?"), {hub->mid(), hub->coId()});
}

}  // namespace

QString AttendSettingData::createPrimaryKey() const
{
    return mid + QLatin1Char('+') + coId();
}

bool AttendSettingData::storeForCurrentMember(const std::shared_ptr<AttendSettingData> &setting)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!setting || !db)
        return false;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // The caller's own object is changed here, even if storing then fails.
    setting->mid = hub->mid();
    setting->setCoId(hub->coId());
    // Drops any key the setting carried from another member or company.
    setting->setPrimaryKey(QString());
    const auto stored = db->searchSingle<AttendSettingData>(currentMemberCondition());
    return stored ? setting->updateToStorage() : setting->inserToStorage();
}

std::shared_ptr<AttendSettingData> AttendSettingData::currentMemberSetting()
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db)
        return nullptr;
    // Null means either no database or no row; callers cannot tell which.
    return db->searchSingle<AttendSettingData>(currentMemberCondition());
}
