/*
 * Fills the static registries that the rest of the program looks the colleague circle up in.
 * registerWithHub covers the outbox look-up, the record classes and the message handler;
 * registerScreens covers the screens. Neither method calls the other, so a start-up that wants
 * both has to call both. No object of the class is needed and nothing is kept here.
 */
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
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void WeiboRegistration::registerWithHub()
{
    // A post cut off before its answer: the member's own newest posts show
    // whether the server made it. (Kind 0 is shared; the request tells.)
    OutboxSentLookup::Match posted;
    // The look-up is filled from the unanswered request itself: its mid goes out as oid, and the
    // size of 10 limits how many posts are asked for.
    posted.requestCode = int(WeiboPublishViewController::kPublishRequest);
    posted.listCode = 503;
    posted.list = [](ServiceParam &param, const QJsonObject &request) {
        param.put(QStringLiteral("oid"), OutboxSentLookup::textOf(request.value("mid")));
        param.setSize(10);
    };
    // Both pairs carry the same name on either side, so the order within a pair makes no
    // difference here. A field compared later needs its own pair.
    posted.same = {{QStringLiteral("content"), QStringLiteral("content")}, {QStringLiteral("mid"), QStringLiteral("mid")}};
    posted.madeAt = QStringLiteral("gmtCreate");
    OutboxSentLookup::install(WeiboPublishViewController::kOutboxType, posted);
    DatabaseConfiguration::registerRecordClass<WeiboData>();
    DatabaseConfiguration::registerRecordClass<WeiboReplyData>();
    DatabaseConfiguration::registerRecordClass<WeiboTypeData>();
    DatabaseConfiguration::registerRecordClass<WeiboHeadImageData>();
    DatabaseConfiguration::registerRecordClass<AttentionElementData>();
    // A factory is registered rather than an object, so no handler is built at this point; every
    // call of the lambda makes a new one.
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Share,
                                                  [] { return std::make_shared<ShareMessageHandle>(); });
}

void WeiboRegistration::registerScreens()
{
    // Each screen is registered under the kIdentifier of its own class, so the key stays defined
    // in one place. A further screen needs a line here and its include above.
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
