/*
 * Ties the chat classes to the shared database, hub and screen registries. registerWithHub()
 * registers the record classes and then gives the hub makers rather than objects, so the chat
 * module and its message handler are built when a maker runs, not during registration. Screens go
 * in by class and identifier, and code elsewhere can then open them by that string alone.
 */
#include "ChatRegistration.h"

#include "ChatMessageHandle.h"
#include "ChatModule.h"
#include "History/TalkRemoteHistoryViewController.h"
#include "Link/ChatLinkViewController.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/TalkData.h"
#include "Screens/TalkBackgroundModeViewController.h"
#include "Screens/TalkViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

void ChatRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<TalkData>();
    DatabaseConfiguration::registerRecordClass<ChatRemindData>();
    DatabaseConfiguration::registerRecordClass<PelmoMsgGroupData>();
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Chat, [](PelmoMainModule &hub) {
        hub.setChatModule(std::make_shared<ChatModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Chat,
                                                  [] { return std::make_shared<ChatMessageHandle>(); });
    ControllerManager::registerScreen<TalkViewController>(TalkViewController::kIdentifier);
    ControllerManager::registerScreen<TalkBackgroundModeViewController>(TalkBackgroundModeViewController::kIdentifier);
    ControllerManager::registerScreen<ChatLinkViewController>(QStringLiteral("ChatLinkViewController"));
    ControllerManager::registerScreen<TalkRemoteHistoryViewController>(TalkRemoteHistoryViewController::kIdentifier);
}

std::shared_ptr<ChatModule> ChatRegistration::chatModule()
{
    // The hub hands the module out under a more general type. The cast gives null both when none
    // is set and when it is of another class, so callers test the result before use.
    return std::dynamic_pointer_cast<ChatModule>(PelmoMainModule::mainModule()->chatModule());
}
