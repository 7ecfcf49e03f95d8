#include "SignInRegistration.h"

#include "AttendMessageHandle.h"
#include "LocationTracker.h"
#include "Model/SignInData.h"
#include "Model/SignInDraftData.h"
#include "Screens/AttendSingInRecordViewController.h"
#include "Screens/AttendSomeoneSignInRecordViewController.h"
#include "Screens/ReportedPositionTableViewController.h"
#include "Screens/SignInHistoryViewController.h"
#include "Screens/SignInNewRecordViewController.h"
#include "Screens/SignInSomeOneHistoryViewController.h"
#include "Trail/TrailDetailViewController.h"
#include "Trail/TrailMapViewController.h"

#include "Core/App/PelmoPositionReport.h"
#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"

void SignInRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<SignInData>();
    DatabaseConfiguration::registerRecordClass<SignInDraftData>();
    DatabaseConfiguration::registerRecordClass<PelmoAddressModel>();
    PelmoPositionReport::setTrackerFactory([] { return std::make_shared<LocationTracker>(); });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Attend,
                                                  [] { return std::make_shared<AttendMessageHandle>(); });
}

void SignInRegistration::registerScreens()
{
    // The trail screens read the same viewing range as the attendance report.
    ControllerManager::registerScreen<TrailMapViewController>(TrailMapViewController::kIdentifier);
    ControllerManager::registerScreen<TrailDetailViewController>(TrailDetailViewController::kIdentifier);
    ControllerManager::registerScreen<SignInNewRecordViewController>(SignInNewRecordViewController::kIdentifier);
    ControllerManager::registerScreen<SignInHistoryViewController>(SignInHistoryViewController::kIdentifier);
    ControllerManager::registerScreen<AttendSingInRecordViewController>(AttendSingInRecordViewController::kIdentifier);
    ControllerManager::registerScreen<AttendSomeoneSignInRecordViewController>(
        AttendSomeoneSignInRecordViewController::kIdentifier);
    ControllerManager::registerScreen<SignInSomeOneHistoryViewController>(SignInSomeOneHistoryViewController::kIdentifier);
    ControllerManager::registerScreen<ReportedPositionTableViewController>(
        ReportedPositionTableViewController::kIdentifier);
}
