/*
 * Hooks the clock-in ranking into the app in two independent static steps: one hands the message
 * record class to the database configuration, the other binds six screen classes to their own
 * identifier strings. Code that wants one of these screens asks ControllerManager by identifier,
 * so the binding must be in place before the first such request.
 */
#include "AttendRankRegistration.h"

#include "AttendRankAlertViewController.h"
#include "AttendRankDetialViewController.h"
#include "AttendRankMsgViewController.h"
#include "AttendRankShareViewController.h"
#include "AttendRankViewController.h"
#include "PraiseListViewController.h"
#include "Model/AttendRankMsgGroupData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Screens/ControllerManager.h"

void AttendRankRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<AttendRankMsgGroupData>();
}

void AttendRankRegistration::registerScreens()
{
    ControllerManager::registerScreen<AttendRankMsgViewController>(AttendRankMsgViewController::kIdentifier);
    ControllerManager::registerScreen<AttendRankViewController>(AttendRankViewController::kIdentifier);
    ControllerManager::registerScreen<AttendRankDetialViewController>(AttendRankDetialViewController::kIdentifier);
    ControllerManager::registerScreen<PraiseListViewController>(PraiseListViewController::kIdentifier);
    ControllerManager::registerScreen<AttendRankAlertViewController>(AttendRankAlertViewController::kIdentifier);
    ControllerManager::registerScreen<AttendRankShareViewController>(AttendRankShareViewController::kIdentifier);
}
