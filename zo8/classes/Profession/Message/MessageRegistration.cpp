/*
 * Connects the messaging classes to the hub and the screen manager. The modules are not built
 * here: the hub receives makers that create each one and set it on the hub passed in, so
 * registration has to come before the hub runs them.
 */
#include "MessageRegistration.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/Exterior/ExteriorMessageHandle.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Message/PelmoNotificaitonModule.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

void MessageRegistration::registerWithHub()
{
    // Makes the received message known to the database configuration as a record class.
    DatabaseConfiguration::registerRecordClass<PelmoMsgReceivedModel>();
    // The receive module is the only one constructed with a pointer to its hub.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::MsgReceive, [](PelmoMainModule &hub) {
        hub.setMsgReceiveModule(std::make_shared<PelmoMsgReceiveModule>(&hub));
    });
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::MsgSender, [](PelmoMainModule &hub) {
        hub.setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    });
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Notification, [](PelmoMainModule &hub) {
        hub.setNotificationModule(std::make_shared<PelmoNotificaitonModule>());
    });
    // Unlike the makers above, this factory returns the handler and leaves storing it to the
    // caller.
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Exterior,
                                                  [] { return std::make_shared<ExteriorMessageHandle>(); });
}

void MessageRegistration::registerScreens()
{
    // Entities of the colleague category, found by name (the friend one's
    // is the contact feature's).
    QVRRecordClass::of<ContactData>();
    // The string is the key the screen is registered under, so code that opens it by name must use
    // the same spelling.
    ControllerManager::registerScreen<PelmoMessageViewController>(QStringLiteral("PelmoMessageViewController"));
}
