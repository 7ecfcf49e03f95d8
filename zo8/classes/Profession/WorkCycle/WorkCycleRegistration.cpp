/*
 * Connects the work circle to the rest of the program in two steps: registerWithHub installs its
 * outbox lookup, record class, module, message handler and marks source, and registerScreens fills
 * the screen factory. The hub receives lambdas that build the module and handler when it calls
 * them, not finished objects. The screens must be registered before WorkCycleModule asks the
 * factory for one.
 */
#include "WorkCycleRegistration.h"

#include "Model/WorkCycleData.h"
#include "WorkCycleMarksSource.h"
#include "WorkCycleMessageHandle.h"
#include "WorkCycleModule.h"
#include "Publish/WorkCycleCreateOnlyTextViewController.h"
#include "Publish/WorkCycleCreateViewController.h"
#include "Publish/WrokCycleSelectScopeViewController.h"
#include "Screens/WorkCycleAlbumViewController.h"
#include "Screens/WorkCycleDetailViewController.h"
#include "Screens/WorkCycleListViewController.h"
#include "Screens/WorkCycleRemindMansViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

void WorkCycleRegistration::registerWithHub()
{
    // A post cut off before its answer: the member's own newest posts show
    // whether the server made it.
    OutboxSentLookup::Match posted;
    // The lookup is described as data: which list to request, which fields must agree, and which
    // field holds the creation time.
    posted.listCode = 1408;
    posted.list = [](ServiceParam &param, const QJsonObject &request) {
        // The owner of the list comes from the interrupted request's own mid, so the lookup
        // follows the member who posted, with ten entries requested.
        param.put(QStringLiteral("oid"), OutboxSentLookup::textOf(request.value("mid")));
        param.setSize(10);
    };
    // Content alone could match another member's post, so mid has to agree as well.
    posted.same = {{QStringLiteral("content"), QStringLiteral("content")}, {QStringLiteral("mid"), QStringLiteral("mid")}};
    posted.madeAt = QStringLiteral("gmtCreate");
    OutboxSentLookup::install(WorkCycleCreateViewController::kOutboxType, posted);
    DatabaseConfiguration::registerRecordClass<WorkCycleData>();
    // Each run of the maker creates a new module and hands it to the hub that called it.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::WorkCycle, [](PelmoMainModule &hub) {
        hub.setWorkCycleModule(std::make_shared<WorkCycleModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::WorkCycle,
                                                  [] { return std::make_shared<WorkCycleMessageHandle>(); });
    SettingMarksSource::setShared(std::make_shared<WorkCycleMarksSource>());
}

void WorkCycleRegistration::registerScreens()
{
    ControllerManager::registerScreen<WorkCycleListViewController>(WorkCycleListViewController::kIdentifier);
    ControllerManager::registerScreen<WorkCycleDetailViewController>(WorkCycleDetailViewController::kIdentifier);
    ControllerManager::registerScreen<WorkCycleAlbumViewController>(WorkCycleAlbumViewController::kIdentifier);
    ControllerManager::registerScreen<WorkCycleRemindMansViewController>(
        WorkCycleRemindMansViewController::kIdentifier);
    // WorkCycleModule opens this screen and the text-only one by its own string constants, which
    // must equal the identifiers registered here.
    ControllerManager::registerScreen<WorkCycleCreateViewController>(WorkCycleCreateViewController::kIdentifier);
    ControllerManager::registerScreen<WorkCycleCreateOnlyTextViewController>(
        WorkCycleCreateOnlyTextViewController::kIdentifier);
    ControllerManager::registerScreen<WrokCycleSelectScopeViewController>(
        WrokCycleSelectScopeViewController::kIdentifier);
}
