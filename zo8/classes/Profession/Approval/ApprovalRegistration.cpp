/*
 * Connects approvals to the hub, the database configuration, the outbox and the screen registry.
 * registerWithHub() hands over the record classes, a maker for the module, a factory for the
 * message handler and the rule for recognising a filing that was already sent. registerScreens()
 * is a separate step that loads the image resource and then registers each screen under its
 * identifier.
 */
#include "ApprovalRegistration.h"

#include "ApprovalMessageHandle.h"
#include "ApprovalModule.h"
#include "Detail/ApprovalDetialViewController.h"
#include "Detail/editPeopleViewController.h"
#include "Form/AddApprovalViewController.h"
#include "Model/ApprovalData.h"
#include "Model/ApprovalMsgGroupData.h"
#include "Model/ApprovalReplyData.h"
#include "Screens/ApprovalListViewController.h"
#include "Screens/ApprovalMsgGroupViewController.h"
#include "Screens/ApprovalSearchViewController.h"
#include "Screens/HairApprovalViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

void ApprovalRegistration::registerWithHub()
{
    DatabaseConfiguration::registerRecordClass<ApprovalData>();
    DatabaseConfiguration::registerRecordClass<ApprovalReplyData>();
    DatabaseConfiguration::registerRecordClass<ApprovalMsgGroupData>();
    // The maker stores its module in the hub it is given; approvalModule() below and the message
    // handler both fetch it from there.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Approval, [](PelmoMainModule &hub) {
        hub.setApprovalModule(std::make_shared<ApprovalModule>());
    });
    // A factory and not a finished object: each call builds a new handler, which can be replaced
    // freely because it keeps no approval state of its own.
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Approval,
                                                  [] { return std::make_shared<ApprovalMessageHandle>(); });
    // A filing cut off before its answer: the member's recent approvals
    // show whether the server made it.
    OutboxSentLookup::Match filed;
    // The three pairs compare title, type and content, each under the same name on both sides, and
    // gmtCreate supplies the creation time. The rule is installed under the form's outbox kind, so
    // it belongs to filings made there.
    filed.listCode = 1830;
    filed.same = {{QStringLiteral("title"), QStringLiteral("title")},
                  {QStringLiteral("aType"), QStringLiteral("aType")},
                  {QStringLiteral("content"), QStringLiteral("content")}};
    filed.madeAt = QStringLiteral("gmtCreate");
    OutboxSentLookup::install(AddApprovalViewController::kFormOutboxKind, filed);
}

// Outside any namespace: the resource's initialiser is a global function.
static void initApprovalDetailImages()
{
    // Qt resources linked in from a static library are not registered unless this macro is run.
    // Its argument has to match the base name of the resource file.
    Q_INIT_RESOURCE(ApprovalDetailImages);
}

void ApprovalRegistration::registerScreens()
{
    // Done before the screens are registered, so the images are available by the time one of them
    // is built.
    initApprovalDetailImages();
    // The class and the identifier must belong together on each line, since the identifier is the
    // key under which the screen is registered.
    ControllerManager::registerScreen<ApprovalMsgGroupViewController>(ApprovalMsgGroupViewController::kIdentifier);
    ControllerManager::registerScreen<ApprovalListViewController>(ApprovalListViewController::kIdentifier);
    ControllerManager::registerScreen<ApprovalSearchViewController>(ApprovalSearchViewController::kIdentifier);
    ControllerManager::registerScreen<HairApprovalViewController>(HairApprovalViewController::kIdentifier);
    ControllerManager::registerScreen<ApprovalDetialViewController>(ApprovalDetialViewController::kIdentifier);
    ControllerManager::registerScreen<ApprovalPrintViewController>(ApprovalPrintViewController::kIdentifier);
    ControllerManager::registerScreen<editPeopleViewController>(editPeopleViewController::kIdentifier);
    ControllerManager::registerScreen<AddApprovalViewController>(AddApprovalViewController::kIdentifier);
}

std::shared_ptr<ApprovalModule> ApprovalRegistration::approvalModule()
{
    // Read from the hub on each call; no copy is kept here, so a module set later is picked up.
    return PelmoMainModule::mainModule()->approvalModule();
}
