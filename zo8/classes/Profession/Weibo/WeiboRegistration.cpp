#include "WeiboRegistration.h"

#include "Model/AttentionElementData.h"
#include "Model/WeiboData.h"
#include "Model/WeiboHeadImageData.h"
#include "Model/WeiboReplyData.h"
#include "Model/WeiboTypeData.h"
#include "Screens/ContactAttentionsViewController.h"
#include "Screens/PeopleMainShareViewController.h"
#include "Screens/WeiboAlertSettingViewController.h"
#include "Screens/WeiboAtMeViewController.h"
#include "Screens/WeiboDetailViewController.h"
#include "Screens/WeiboMainViewController.h"
#include "Screens/WeiboMyAttentionViewController.h"
#include "Screens/WeiboPublishViewController.h"
#include "Screens/WeiboTypeViewController.h"
#include "Screens/WeiboViewControlle.h"
#include "ShareMessageHandle.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void WeiboRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<WeiboData>();
    DatabaseConfiguration::registerRecordClass<WeiboReplyData>();
    DatabaseConfiguration::registerRecordClass<WeiboTypeData>();
    DatabaseConfiguration::registerRecordClass<WeiboHeadImageData>();
    DatabaseConfiguration::registerRecordClass<AttentionElementData>();
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Share,
                                                  [] { return std::make_shared<ShareMessageHandle>(); });
}

void WeiboRegistration::registerScreens()
{
    ControllerManager::registerScreen<WeiboTypeViewController>(WeiboTypeViewController::kIdentifier);
    ControllerManager::registerScreen<WeiboViewControlle>(WeiboViewControlle::kIdentifier);
    ControllerManager::registerScreen<WeiboMainViewController>(WeiboMainViewController::kIdentifier);
    ControllerManager::registerScreen<WeiboMyAttentionViewController>(WeiboMyAttentionViewController::kIdentifier);
    ControllerManager::registerScreen<WeiboAtMeViewController>(WeiboAtMeViewController::kIdentifier);
    ControllerManager::registerScreen<WeiboPublishViewController>(WeiboPublishViewController::kIdentifier);
    ControllerManager::registerScreen<WeiboDetailViewController>(WeiboDetailViewController::kIdentifier);
    ControllerManager::registerScreen<WeiboAlertSettingViewController>(WeiboAlertSettingViewController::kIdentifier);
    ControllerManager::registerScreen<ContactAttentionsViewController>(ContactAttentionsViewController::kIdentifier);
    ControllerManager::registerScreen<PeopleMainShareViewController>(PeopleMainShareViewController::kIdentifier);
}
